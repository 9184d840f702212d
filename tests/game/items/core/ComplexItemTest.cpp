/*
 * Checks the behaviour shared by composite dishes: accepting parts, counting them in a tally,
 * sorting, matching, cloning, pointing out a wrong ingredient and placing dips. A minimal dish
 * class stands in for real ones; its one rule reads the tally and its layout step just counts
 * calls, so a test can tell when a refresh ran. Children and tally are two views of one dish and
 * are checked together, since a part outside the dish's type set becomes a child without being
 * counted. Tests that need layers or icon points register a coordinate table by address and clear
 * it again afterwards.
 */
#include "game/items/core/ComplexItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t Foreign = ItemType::SmallVanillaSundae; // not in the sandwich set

// The two types TestDish allows once. The length is passed by hand in IsValid, so a longer list
// needs a new count there too.
constexpr int32_t SingleBuns[] = {ItemType::BottomBun, ItemType::TopBun};

// A dish over the sandwich set that allows each bun once and counts its layouts.
class TestDish : public ComplexItem {
public:
    explicit TestDish(int32_t dishType = ItemType::Sandwich)
        : ComplexItem(dishType, GetDishTypeSet(dishType))
    {
    }
    // Judges the tally and not the children, so a part outside the type set cannot make the dish
    // invalid.
    bool IsValid() override { return !tally.HasDuplicateAmong(SingleBuns, 2); }
    // Moves nothing. Positions set by hand in a test therefore survive a refresh, and a test that
    // wants dips placed has to call for it directly.
    void Arrange() override { ++arranged; }
    // Passes the dish type on so that the new dish gets the same type set. The clone test relies
    // on it to get a TestDish back.
    ComplexItem* CreateEmpty() override { return new TestDish(type); }

    int32_t arranged = 0;
};

// Adds without the rules, so a test may start from any list of parts, even one holding a foreign
// type. The parts are still sorted by layer, so the child order follows the list only where the
// layers are equal.
RefPtr<TestDish> MakeDish(const std::vector<int32_t>& types)
{
    RefPtr<TestDish> dish(new TestDish());
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        EXPECT_TRUE(dish->AddItem(*part, false));
    }
    return dish;
}

std::vector<int32_t> ChildTypes(const ComplexItem& dish)
{
    std::vector<int32_t> types;
    for (const RefPtr<Item>& child : dish.children)
        types.push_back(child->type);
    return types;
}

// Gives the listed types their layers in an item-coordinates table for one scope.
class LayerScope {
public:
    explicit LayerScope(const std::vector<std::pair<int32_t, int32_t>>& layers)
    {
        for (const auto& [itemType, itemLayer] : layers)
            table.Edit(itemType)->layer = itemLayer;
        SetItemCoordsTable(&table);
    }
    ~LayerScope() { SetItemCoordsTable(nullptr); }

private:
    ItemCoordsTable table;
};

} // namespace

TEST(ComplexItem, AcceptsOrRefusesAnOfferedItem)
{
    struct Row {
        const char* name;
        std::vector<int32_t> start;
        int32_t offered;
        bool withTest;
        bool expected;
        std::vector<int32_t> children;
    };
    // Each row offers one item to a prepared dish. The last two rows show that skipping the test
    // overrides both grounds for refusal, a broken rule and a type outside the set, but that a
    // foreign type still leaves the tally alone.
    static const Row rows[] = {
        {"member on an empty dish", {}, ItemType::BottomBun, true, true, {ItemType::BottomBun}},
        {"repeatable member",
         {ItemType::BottomBun, ItemType::BeefPatty},
         ItemType::BeefPatty,
         true,
         true,
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::BeefPatty}},
        {"second bottom bun is refused",
         {ItemType::BottomBun},
         ItemType::BottomBun,
         true,
         false,
         {ItemType::BottomBun}},
        {"type outside the set is refused", {ItemType::BottomBun}, Foreign, true, false, {ItemType::BottomBun}},
        {"without the test a refused member still joins",
         {ItemType::BottomBun},
         ItemType::BottomBun,
         false,
         true,
         {ItemType::BottomBun, ItemType::BottomBun}},
        {"without the test a foreign type joins uncounted",
         {ItemType::BottomBun},
         Foreign,
         false,
         true,
         {ItemType::BottomBun, Foreign}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TestDish> dish = MakeDish(row.start);
        // Taken before the offer, because some rows start with the offered type already counted.
        const int32_t countBefore = dish->tally.GetCount(row.offered);
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->AddItem(*offered, row.withTest), row.expected);
        EXPECT_EQ(ChildTypes(*dish), row.children);
        // Joining and being counted are separate: a foreign part can be accepted and still add
        // nothing to the count.
        const bool counted = row.expected && row.offered != Foreign;
        EXPECT_EQ(dish->tally.GetCount(row.offered), countBefore + (counted ? 1 : 0));
        // The item is marked as a part only once it has joined, so a refused item can still be
        // used on its own.
        EXPECT_EQ(offered->isPart, row.expected);
    }
}

TEST(ComplexItem, CanAcceptWithTestOnlyNeverChangesTheTally)
{
    struct Row {
        const char* name;
        int32_t offered;
        bool expected;
    };
    static const Row rows[] = {
        {"allowed member", ItemType::Lettuce, true},
        {"refused member", ItemType::BottomBun, false},
        {"foreign type", Foreign, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TestDish> dish = MakeDish({ItemType::BottomBun, ItemType::BeefPatty});
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->CanAccept(*offered, true), row.expected);
        // The tally has one slot per type of the set, in set order: slot 0 is the bottom bun, slot
        // 1 the patty. IsValid sees nothing but this tally, so a trial that counts the offered
        // item must leave no trace, whether the answer is yes or no.
        EXPECT_EQ(dish->tally.counts, (std::vector<int32_t> {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(dish->tally.total, 2);
        EXPECT_EQ(dish->children.size(), 2u);
    }
}

TEST(ComplexItem, AddingADishOfTheSameTypeMovesItsPartsAndSumsTheTallies)
{
    RefPtr<TestDish> dish = MakeDish({ItemType::BottomBun, ItemType::BeefPatty});
    RefPtr<TestDish> other = MakeDish({ItemType::Cheese, ItemType::BeefPatty, ItemType::Lettuce});
    // The other dish is taken apart: its three parts become direct children behind the two already
    // there, and no nested dish remains.
    ASSERT_TRUE(dish->AddItem(*other, true));
    EXPECT_EQ(ChildTypes(*dish),
              (std::vector<int32_t> {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::BeefPatty,
                                     ItemType::Lettuce}));
    // Patties add up to 1 + 1 = 2 in slot 1, while cheese and lettuce bring one each to slots 3
    // and 4, so the total is 2 + 3 = 5.
    EXPECT_EQ(dish->tally.counts, (std::vector<int32_t> {1, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dish->tally.total, 5);

    // The refused dish would bring a second bottom bun: nothing changes.
    RefPtr<TestDish> refused = MakeDish({ItemType::BottomBun});
    EXPECT_FALSE(dish->AddItem(*refused, true));
    EXPECT_EQ(dish->children.size(), 5u);
    EXPECT_EQ(dish->tally.total, 5);
    EXPECT_EQ(dish->tally.GetCount(ItemType::BottomBun), 1);

    // A dish of another class that the set does not take in is refused.
    RefPtr<TestDish> salad(new TestDish(ItemType::Salad));
    RefPtr<Item> lettuce(CreateItem(ItemType::Lettuce));
    ASSERT_TRUE(salad->AddItem(*lettuce, false));
    EXPECT_FALSE(dish->CanAccept(*salad, true));
}

TEST(ComplexItem, RefreshesOncePerHold)
{
    RefPtr<TestDish> dish(new TestDish());
    RefPtr<Item> a(CreateItem(ItemType::BottomBun));
    ASSERT_TRUE(dish->AddItem(*a, true));
    EXPECT_EQ(dish->arranged, 1) << "an add without a hold refreshes at once";

    // Clears the traces of the first add, so the counts below speak for the held updates alone.
    dish->arranged = 0;
    dish->changed = false;
    // Holds nest. Three parts are added under two of them, and the single refresh comes when the
    // second hold ends.
    dish->BeginUpdate();
    dish->BeginUpdate();
    for (int32_t t : {ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun}) {
        RefPtr<Item> part(CreateItem(t));
        ASSERT_TRUE(dish->AddItem(*part, true));
    }
    EXPECT_EQ(dish->arranged, 0);
    dish->EndUpdate(false);
    EXPECT_EQ(dish->arranged, 0) << "one hold is still open";
    dish->EndUpdate(false);
    EXPECT_EQ(dish->arranged, 1);
    EXPECT_FALSE(dish->changed);
    dish->EndUpdate(false);
    EXPECT_EQ(dish->updateHolds, 0);
    EXPECT_EQ(dish->arranged, 1) << "ending with no hold does nothing";

    // Force ends every hold at once.
    dish->BeginUpdate();
    dish->BeginUpdate();
    dish->BeginUpdate();
    RefPtr<Item> lettuce(CreateItem(ItemType::Lettuce));
    ASSERT_TRUE(dish->AddItem(*lettuce, true));
    dish->EndUpdate(true);
    EXPECT_EQ(dish->updateHolds, 0);
    EXPECT_EQ(dish->arranged, 2);

    // Ending a hold with nothing changed does not refresh.
    dish->BeginUpdate();
    dish->EndUpdate(false);
    EXPECT_EQ(dish->arranged, 2);
}

TEST(ComplexItem, SortsChildrenByLayerKeepingTheOrderOfEqualLayers)
{
    // Cheese and patty share layer 5. The cheese is added first and must stay first, although the
    // patty comes earlier in set order, so the result shows that the sort is stable and does not
    // fall back on the set.
    LayerScope layers({{ItemType::BottomBun, 1},
                       {ItemType::BeefPatty, 5},
                       {ItemType::Cheese, 5},
                       {ItemType::TopBun, 9},
                       {ItemType::Tomato, 3}});
    RefPtr<TestDish> dish =
        MakeDish({ItemType::TopBun, ItemType::Cheese, ItemType::BeefPatty, ItemType::BottomBun, ItemType::Tomato});
    EXPECT_EQ(ChildTypes(*dish),
              (std::vector<int32_t> {ItemType::BottomBun, ItemType::Tomato, ItemType::Cheese, ItemType::BeefPatty,
                                     ItemType::TopBun}));
    // Both answers follow the sorted order: the bottom bun was added fourth but has the lowest
    // layer.
    EXPECT_EQ(dish->GetFirstChildType(), ItemType::BottomBun);
    EXPECT_EQ(dish->GetBaseType(), ItemType::BottomBun);
}

TEST(ComplexItem, MatchesByTally)
{
    struct Row {
        const char* name;
        std::vector<int32_t> dish;
        std::vector<int32_t> otherDish; // empty: the other is the plain item below
        int32_t plain;
        bool expected;
    };
    // Child order does not matter, but the counts do. A plain item equals a dish only if that dish
    // consists of this one part; an item that merely carries the dish's own type does not match.
    static const Row rows[] = {
        {"same parts in another order",
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese},
         {ItemType::Cheese, ItemType::BottomBun, ItemType::BeefPatty},
         0,
         true},
        {"one part more",
         {ItemType::BottomBun, ItemType::BeefPatty},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::BeefPatty},
         0,
         false},
        {"one part differs",
         {ItemType::BottomBun, ItemType::Lettuce},
         {ItemType::BottomBun, ItemType::Tomato},
         0,
         false},
        {"one-part dish and its plain item", {ItemType::Cheese}, {}, ItemType::Cheese, true},
        {"one-part dish and another plain item", {ItemType::Cheese}, {}, ItemType::Lettuce, false},
        {"two-part dish and a plain item it holds", {ItemType::Cheese, ItemType::Lettuce}, {}, ItemType::Cheese, false},
        {"a plain item of the dish type", {ItemType::Cheese}, {}, ItemType::Sandwich, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TestDish> dish = MakeDish(row.dish);
        // The plain column is read only when otherDish is empty, so the 0 in the other rows is a
        // filler.
        RefPtr<Item> other = row.otherDish.empty() ? RefPtr<Item>(CreateItem(row.plain))
                                                   : RefPtr<Item>(MakeDish(row.otherDish));
        EXPECT_EQ(dish->Matches(*other), row.expected);
    }
}

TEST(ComplexItem, CloneCopiesClassTallyAndPartsWithoutRefreshing)
{
    // The foreign part makes three children but a tally total of 2, so the copy has to take both
    // over as they are.
    RefPtr<TestDish> dish = MakeDish({ItemType::BottomBun, ItemType::BeefPatty, Foreign});
    dish->SetPosition(30.0f, 40.0f);
    // Values that no layout would produce. They reach the copy only if Clone copies each part's
    // place and layer and does not work them out again.
    dish->children[1]->SetPosition(2.0f, -7.0f);
    dish->children[1]->layer = 12;
    dish->highlightTicks = 50;
    dish->tintAlpha = 90;

    RefPtr<Item> copy(dish->Clone());
    auto* copyDish = dynamic_cast<TestDish*>(copy.Get());
    ASSERT_NE(copyDish, nullptr);
    // The copy is a TestDish, so its own counter proves that cloning ran no layout.
    EXPECT_EQ(copyDish->arranged, 0);
    EXPECT_EQ(copyDish->x, 30.0f);
    EXPECT_EQ(copyDish->y, 40.0f);
    EXPECT_EQ(ChildTypes(*copyDish), (std::vector<int32_t> {ItemType::BottomBun, ItemType::BeefPatty, Foreign}));
    EXPECT_EQ(copyDish->tally.counts, dish->tally.counts);
    EXPECT_EQ(copyDish->tally.total, 2);
    EXPECT_EQ(copyDish->tally.GetTypeSet(), dish->tally.GetTypeSet());
    // The parts are copied too, not shared, so changing a part of the copy leaves the first dish
    // alone.
    EXPECT_NE(copyDish->children[1].Get(), dish->children[1].Get());
    EXPECT_EQ(copyDish->children[1]->x, 2.0f);
    EXPECT_EQ(copyDish->children[1]->y, -7.0f);
    EXPECT_EQ(copyDish->children[1]->layer, 12);
    // A highlight in progress stays behind: the copy starts with no ticks and no tint.
    EXPECT_EQ(copyDish->highlightTicks, 0);
    EXPECT_EQ(copyDish->tintAlpha, 0);
    EXPECT_TRUE(copyDish->Matches(*dish));
}

TEST(ComplexItem, PointsOutTheWrongIngredient)
{
    struct Row {
        const char* name;
        std::vector<int32_t> served;
        std::vector<int32_t> ordered;
        bool expected;
        int32_t servedHighlight; // ItemTypeNone: none
        int32_t orderedHighlight;
    };
    // The mark goes on the dish that holds the odd part: on the served dish for an extra, on the
    // ordered one for something missing. In the third row patty and tomato are both extra; the
    // tomato is the first child, but the patty has the earlier slot in the set and is the one
    // marked.
    static const Row rows[] = {
        {"served holds an extra part",
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Lettuce},
         {ItemType::BottomBun, ItemType::BeefPatty},
         true,
         ItemType::Lettuce,
         153},
        {"served lacks a part",
         {ItemType::BottomBun, ItemType::BeefPatty},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Tomato},
         true,
         153,
         ItemType::Tomato},
        {"the first extra in set order",
         {ItemType::Tomato, ItemType::BeefPatty, ItemType::BottomBun},
         {ItemType::BottomBun},
         true,
         ItemType::BeefPatty,
         153},
        {"same parts",
         {ItemType::BottomBun, ItemType::Cheese},
         {ItemType::Cheese, ItemType::BottomBun},
         false,
         153,
         153},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TestDish> served = MakeDish(row.served);
        RefPtr<TestDish> ordered = MakeDish(row.ordered);
        EXPECT_EQ(MarkWrongIngredient(*served, *ordered), row.expected);
        EXPECT_EQ(served->highlightType, row.servedHighlight);
        // A mark starts its countdown at 100 ticks, and the dish without a mark stays at 0.
        EXPECT_EQ(served->highlightTicks, row.servedHighlight == 153 ? 0 : 100);
        EXPECT_EQ(ordered->highlightType, row.orderedHighlight);
        EXPECT_EQ(ordered->highlightTicks, row.orderedHighlight == 153 ? 0 : 100);
    }

    // Against a plain item: the first child of another type; the plain item may come first.
    RefPtr<TestDish> dish = MakeDish({ItemType::Cheese, ItemType::Cheese, ItemType::Lettuce});
    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    // The plain item has no parts to mark, so the mark lands on the dish even though the dish is
    // passed second. The two cheeses agree with the item and the lettuce is the first that does
    // not.
    EXPECT_TRUE(MarkWrongIngredient(*cheese, *dish));
    EXPECT_EQ(dish->highlightType, ItemType::Lettuce);
    RefPtr<TestDish> allCheese = MakeDish({ItemType::Cheese});
    EXPECT_FALSE(allCheese->MarkWrongIngredient(*cheese));
    RefPtr<Item> lettuce(CreateItem(ItemType::Lettuce));
    // Two plain items differ here, but neither has a part that could be pointed out, so the answer
    // is false.
    EXPECT_FALSE(MarkWrongIngredient(*cheese, *lettuce));
}

TEST(ComplexItem, PointingOutBlinksCountsDownAndStopsOnHover)
{
    RefPtr<TestDish> dish = MakeDish({ItemType::BottomBun, ItemType::Lettuce});
    RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    // Gives the dish a real mark, on the lettuce, before the loop sets the ticks by hand.
    ASSERT_TRUE(dish->MarkWrongIngredient(*bun));
    struct Row {
        int32_t ticks;
        bool on;
    };
    // The mark is on while ticks / 20 in whole numbers is even: 99 and 80 give 4, 59 gives 2, 19
    // gives 0. It is off for 100, which gives 5, and for 79 and 60, which give 3. Zero ticks would
    // also count as even but means the mark has run out, so it is off as well.
    static const Row rows[] = {{100, false}, {99, true}, {80, true}, {79, false}, {60, false}, {59, true},
                               {20, false},  {19, true}, {1, true},  {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ticks);
        dish->highlightTicks = row.ticks;
        EXPECT_EQ(dish->IsHighlightOn(), row.on);
        EXPECT_EQ(dish->IsFlashing(), row.on);
    }
    dish->highlightTicks = 50;
    dish->Update();
    EXPECT_EQ(dish->highlightTicks, 49);
    // While the dish is highlighted, one update ends the mark at once and does not count down from
    // 49.
    dish->highlighted = true;
    dish->Update();
    EXPECT_EQ(dish->highlightTicks, 0);

    dish->highlightTicks = 30;
    // Ends the mark early and also clears its type, so no later reader finds an old ingredient
    // there.
    dish->StopFlash();
    EXPECT_EQ(dish->highlightTicks, 0);
    EXPECT_EQ(dish->highlightType, 153);
}

TEST(ComplexItem, FindsChildrenAndSharedIngredients)
{
    RefPtr<TestDish> dish = MakeDish({ItemType::BeefPatty, ItemType::Cheese, ItemType::BeefPatty, Foreign});
    // Sets the first patty apart from the second, which lets HasChild be checked for type and
    // variant together: the cheese has the right type but not variant 4.
    dish->children[0]->variant = 4;
    EXPECT_EQ(dish->FindLastChildOfType(ItemType::BeefPatty), dish->children[2].Get());
    EXPECT_EQ(dish->FindLastChildOfType(ItemType::Lettuce), nullptr);
    EXPECT_EQ(dish->FindLastChildOfType(Foreign), nullptr) << "an uncounted type is not looked for";
    EXPECT_TRUE(dish->HasChild(ItemType::BeefPatty, 4));
    EXPECT_FALSE(dish->HasChild(ItemType::Cheese, 4));

    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    RefPtr<Item> tomato(CreateItem(ItemType::Tomato));
    EXPECT_TRUE(dish->SharesIngredient(*cheese));
    EXPECT_FALSE(dish->SharesIngredient(*tomato));
    // A single common type is enough; the tomato that this dish lacks does not matter.
    EXPECT_TRUE(dish->SharesIngredient(*MakeDish({ItemType::Tomato, ItemType::Cheese})));
    EXPECT_FALSE(dish->SharesIngredient(*MakeDish({ItemType::Tomato, ItemType::Lettuce})));

    ItemCoordsTable table;
    // The foreign part is the last child, so as an icon it has to be skipped for the patty before
    // it to be the top one.
    table.Edit(Foreign)->icon = true;
    SetItemCoordsTable(&table);
    EXPECT_EQ(dish->GetTopChild(), dish->children[2].Get()) << "the icon child is passed over";
    table.Edit(ItemType::BeefPatty)->icon = true;
    table.Edit(ItemType::Cheese)->icon = true;
    EXPECT_EQ(dish->GetTopChild(), nullptr);
    // The table is a local variable, so the pointer is cleared before it goes out of scope.
    SetItemCoordsTable(nullptr);

    // A dish without children must answer each of these without touching a child: null, 153 for no
    // type, and a height of 0.
    RefPtr<TestDish> empty(new TestDish());
    EXPECT_EQ(empty->GetFirstChild(), nullptr);
    EXPECT_EQ(empty->GetBaseType(), 153);
    EXPECT_EQ(empty->GetTopExtent(), 0);
}

TEST(ComplexItem, StandsDipsInARowAboutTheIconPoint)
{
    ItemCoordsTable table;
    table.Edit(ItemType::BottomBun)->condimentIconX = 40; // the icon point is (40 + x, 10 + y - 8)
    table.Edit(ItemType::BottomBun)->condimentIconY = 10;
    SetItemCoordsTable(&table);
    struct Row {
        const char* name;
        std::vector<int32_t> dips;
        std::vector<FPoint> expected; // per dip child, in child order
    };
    // With the base at (100, 50) the icon point is (140, 52). One dip stands at 140 - 7 = 133. Two
    // stand at 125 and 140. Three stand at 118, 133 and 148, the middle one 4 higher at 48. The
    // first dip in child order is the leftmost.
    static const Row rows[] = {
        {"one dip at minus 7", {ItemType::Ketchup}, {{133, 52}}},
        {"two dips at 0 and minus 15", {ItemType::Ketchup, ItemType::Mustard}, {{125, 52}, {140, 52}}},
        {"three dips at plus 8, minus 7 raised, minus 22", {ItemType::Ketchup, ItemType::Mustard, ItemType::Ranch},
         {{118, 52}, {133, 48}, {148, 52}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TestDish> dish = MakeDish({ItemType::BottomBun});
        for (int32_t dip : row.dips) {
            RefPtr<Item> part(CreateItem(dip));
            ASSERT_TRUE(dish->AddItem(*part, false));
        }
        // Moved after the dips have joined. Arrange does nothing in this class, so the dips pick
        // up the new base position through the direct call that follows.
        dish->children[0]->SetPosition(100.0f, 50.0f);
        dish->ArrangeDipsOver(*dish->children[0]);
        for (size_t i = 0; i < row.dips.size(); ++i) {
            SCOPED_TRACE(i);
            // Index 0 is the base. No layers are set in the table, so the dips follow it in the
            // order they were added.
            EXPECT_EQ(dish->children[i + 1]->x, row.expected[i].x);
            EXPECT_EQ(dish->children[i + 1]->y, row.expected[i].y);
        }
        EXPECT_EQ(dish->children[0]->x, 100.0f) << "the base stays";
    }
    SetItemCoordsTable(nullptr);
}

TEST(ComplexItem, MilkTurnsTheFirstOatmealBowlAndRebuildsTheTally)
{
    constexpr int32_t Topping = 50;
    RefPtr<TestDish> dish(new TestDish(ItemType::Cereal));
    // The topping goes in first, so the bowl is the second child and has to be found by its type,
    // not its position.
    for (int32_t t : {Topping, ItemType::OatmealBowl}) {
        RefPtr<Item> part(CreateItem(t));
        ASSERT_TRUE(dish->AddItem(*part, false));
    }
    EXPECT_TRUE(dish->AddMilkToOatmeal(true));
    EXPECT_EQ(dish->children[1]->type, ItemType::OatmealBowl) << "a test changes nothing";

    EXPECT_TRUE(dish->AddMilkToOatmeal(false));
    // The bowl changes its type in place, with no child added or removed. The tally must follow:
    // one count moves from the plain bowl to the milk bowl and the total stays at 2.
    EXPECT_EQ(dish->children[1]->type, ItemType::OatmealMilkBowl);
    EXPECT_EQ(dish->tally.GetCount(ItemType::OatmealBowl), 0);
    EXPECT_EQ(dish->tally.GetCount(ItemType::OatmealMilkBowl), 1);
    EXPECT_EQ(dish->tally.total, 2);
    EXPECT_FALSE(dish->AddMilkToOatmeal(true)) << "no plain bowl is left";
}

TEST(ComplexItem, UnionRectCoversBothCornersOfAnEmptyRectangle)
{
    struct Row {
        const char* name;
        Rect a;
        Rect b;
        Rect expected;
    };
    // Rectangles are given as x, y, width and height. The empty one at the origin still counts as
    // a point, so the first union starts at (0, 0) and reaches 10 + 4 = 14 and 5 + 3 = 8. In the
    // second row the edges run from -5 to 10, which makes 15 each way.
    static const Row rows[] = {
        {"empty at the origin and one apart", {0, 0, 0, 0}, {10, 5, 4, 3}, {0, 0, 14, 8}},
        {"overlapping", {-5, -5, 10, 10}, {0, 0, 10, 10}, {-5, -5, 15, 15}},
        {"one inside the other", {0, 0, 20, 20}, {5, 5, 2, 2}, {0, 0, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UnionRect(row.a, row.b), row.expected);
        // The same union with the arguments swapped, since the order must not matter even when one
        // rectangle is empty.
        EXPECT_EQ(UnionRect(row.b, row.a), row.expected);
    }
}

} // namespace Vorn
