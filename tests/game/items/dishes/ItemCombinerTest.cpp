/*
 * Exercises a combiner that joins two items into a dish, creates items by type and links dish
 * classes to each other. Init fills an ordered list of prototypes and records in the dish type
 * sets which earlier classes a later one can absorb; Combine then extends a dish or starts the
 * first class that takes both items. The type sets outlive each test's combiner, so a scope object
 * saves their links before Init and puts them back at the end. The conveyor flags in force when
 * Init runs decide the links.
 */
#include "game/items/dishes/ItemCombiner.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/PizzaItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

// The dish sets live for the whole run; a combiner's links are undone when the test ends.
class LinkRestoreScope {
public:
    // Has to be constructed before Init or any clearing of the lists, since it copies what they
    // hold at that moment. Declared ahead of the combiner, it is destroyed after it and so writes
    // the saved lists back last.
    LinkRestoreScope()
    {
        for (int32_t t = FirstDishType; t <= LastDishType; ++t)
            saved.push_back(GetDishTypeSet(t)->absorbs);
    }
    ~LinkRestoreScope()
    {
        // The lists were saved in ascending type order, so the subtraction turns a type back into
        // its position: 246 gives entry 0 and 253 gives entry 7. This needs FirstDishType to be
        // 246; with another first type, sets would get each other's lists.
        for (int32_t t = FirstDishType; t <= LastDishType; ++t)
            GetDishTypeSet(t)->absorbs = saved[static_cast<size_t>(t - 246)];
    }

private:
    std::vector<std::vector<int32_t>> saved;
};

// A coordinates table in which only the listed types ride a conveyor.
class ConveyorScope {
public:
    explicit ConveyorScope(const std::vector<int32_t>& riding)
    {
        for (int32_t t = 0; t < ItemCoordsTable::RecordCount; ++t)
            table.Edit(t)->conveyor = false;
        for (int32_t t : riding)
            table.Edit(t)->conveyor = true;
        SetItemCoordsTable(&table);
    }
    // The installed pointer refers to a member of this object, so it is withdrawn in the
    // destructor body, before the table itself is destroyed.
    ~ConveyorScope() { SetItemCoordsTable(nullptr); }

private:
    ItemCoordsTable table;
};

// Needs a combiner that has been through Init, and a dish type: otherwise CreateItem yields a
// plain item and the cast to ComplexItem is invalid. The parts are added with the dish's rules on,
// so a list that breaks them shows up as a failure. EXPECT_TRUE is used because the ASSERT macros
// return without a value and cannot stand in a function that returns one.
RefPtr<Item> MakeDish(ItemCombiner& combiner, int32_t dishType, const std::vector<int32_t>& parts)
{
    RefPtr<Item> dish;
    combiner.CreateItem(dish, dishType);
    for (int32_t t : parts) {
        RefPtr<Item> part(CreateItem(t));
        EXPECT_TRUE(static_cast<ComplexItem&>(*dish).AddItem(*part, true));
    }
    return dish;
}

std::vector<int32_t> ChildTypes(const Item& item)
{
    std::vector<int32_t> types;
    for (const RefPtr<Item>& child : static_cast<const ComplexItem&>(item).children)
        types.push_back(child->type);
    return types;
}

} // namespace

// Where several classes would take a pair, the prototype order decides: ketchup and mustard also
// fit the later salad and fry dishes, but the sandwich comes first. Moving a class in that order
// can therefore change the expected results here.
TEST(ItemCombiner, TwoPlainItemsStartTheEarliestDishThatTakesBoth)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();
    struct Row {
        const char* name;
        int32_t offered;
        int32_t there;
        int32_t dishType; // ItemTypeNone: no dish
    };
    static const Row rows[] = {
        {"bun on a patty", ItemType::BottomBun, ItemType::BeefPatty, ItemType::Sandwich},
        {"lettuce on tomato is a sandwich, which comes first", ItemType::Lettuce, ItemType::Tomato, ItemType::Sandwich},
        {"two dips are a sandwich, which comes first", ItemType::Ketchup, ItemType::Mustard, ItemType::Sandwich},
        {"croutons on lettuce", ItemType::Croutons, ItemType::Lettuce, ItemType::Salad},
        {"mushrooms on bacon bits", ItemType::Mushrooms, ItemType::BaconBits, ItemTypeNone},
        {"fries with a dip", ItemType::SmallFries, ItemType::Ketchup, ItemType::Fry},
        {"a dip on a container", ItemType::Ranch, ItemType::SmallSideCont, ItemType::Fry},
        {"celery on a nugget", ItemType::Celery, ItemType::ChickenNugget, ItemType::Snack},
        {"a wing on a nugget", ItemType::ChickenWing, ItemType::ChickenNugget, ItemTypeNone},
        {"two top buns", ItemType::TopBun, ItemType::TopBun, ItemTypeNone},
        {"two fries portions", ItemType::SmallFries, ItemType::LargeFries, ItemTypeNone},
        {"fries on a bun", ItemType::SmallFries, ItemType::BottomBun, ItemTypeNone},
        {"a sundae on a bun", ItemType::SmallVanillaSundae, ItemType::BottomBun, ItemTypeNone},
        {"a cherry on a sundae", ItemType::Cherry, ItemType::SmallVanillaSundae, ItemType::Sundae},
        {"a dip on a sundae is a sundae, as no earlier dish takes a sundae", ItemType::Ketchup,
         ItemType::SmallVanillaSundae, ItemType::Sundae},
        {"butter on toast", ItemType::Butter, ItemType::Toast, ItemType::BreakfastSide},
        {"a pie on a plate", ItemType::ApplePie, ItemType::PlateEntree, ItemType::Dessert},
        {"berries on a cake", ItemType::Strawberries, ItemType::CheeseCake, ItemType::Dessert},
        {"bacon on an egg", ItemType::Bacon, ItemType::EggFried, ItemType::BreakfastSandwich},
        {"an egg on a hashbrown", ItemType::EggFried, ItemType::Hashbrown, ItemType::Breakfast},
        {"cream on a waffle", ItemType::WhipCream, ItemType::Waffle, ItemType::Breakfast},
        {"butter on a pancake: the side dish takes no pancake", ItemType::Butter, ItemType::Pancake,
         ItemType::Breakfast},
        {"two waffles", ItemType::Waffle, ItemType::Waffle, ItemType::Breakfast},
        {"a steak on a plate", ItemType::SteakGrilled, ItemType::PlateEntree, ItemType::Dinner},
        {"a roll on a plate is a dinner, which comes before the clown plate", ItemType::SplitTopRoll,
         ItemType::PlateEntree, ItemType::Dinner},
        {"raw carrots on raw peas", ItemType::CarrotsRaw, ItemType::PeasRaw, ItemType::Dinner},
        {"a plate on raw carrots", ItemType::PlateEntree, ItemType::CarrotsRaw, ItemTypeNone},
        {"cheese on pizza dough", ItemType::DinnerCheese, ItemType::PizzaDough, ItemType::Pizza},
        {"cream on raw dough", ItemType::WhipCream, ItemType::PizzaDough, ItemTypeNone},
        {"bacon bits on soup", ItemType::BaconBits, ItemType::ChickenSoup, ItemType::Soup},
        {"an apple on oatmeal", ItemType::Apples, ItemType::OatmealBowl, ItemType::Cereal},
        {"two berries", ItemType::Blueberries, ItemType::Strawberries, ItemTypeNone},
        {"bread beside a raw muffin", ItemType::Bread, ItemType::EnglishMuffinRaw, ItemType::Toaster},
        {"cream on hot chocolate", ItemType::WhipCream, ItemType::HotChocolate, ItemType::Mug},
        {"onions on a plate", ItemType::Onions, ItemType::PlateEntree, ItemType::ClownPlate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> offered(CreateItem(row.offered));
        RefPtr<Item> there(CreateItem(row.there));
        // The place is given to the item already there and not to the offered one, so the result
        // shows whose place a new dish inherits.
        there->SetPosition(70.0f, 30.0f);
        there->slotIndex = 4;
        RefPtr<Item> checked;
        // With the third argument true, Combine only answers. The same two items go into the real
        // call below, so the trial has to leave them free.
        EXPECT_EQ(combiner.Combine(*offered, *there, true, checked), row.dishType != ItemTypeNone);
        EXPECT_FALSE(checked);
        EXPECT_FALSE(offered->isPart);

        RefPtr<Item> result;
        ASSERT_EQ(combiner.Combine(*offered, *there, false, result), row.dishType != ItemTypeNone);
        if (row.dishType == ItemTypeNone) {
            EXPECT_FALSE(result);
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->type, row.dishType);
        EXPECT_TRUE(result->IsComplex());
        EXPECT_EQ(result->x, 70.0f);
        EXPECT_EQ(result->y, 30.0f);
        EXPECT_EQ(result->slotIndex, 4);
        std::vector<int32_t> parts = ChildTypes(*result);
        // Which of the two items the new dish took in first does not matter here, so both lists
        // are sorted before they are compared.
        std::sort(parts.begin(), parts.end());
        std::vector<int32_t> expected {row.offered, row.there};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(parts, expected);
    }
}

TEST(ItemCombiner, ADishTakesTheOtherItemAndTakesItsPlace)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();

    // A plain item dropped on a dish that takes it: the dish stays where it was.
    RefPtr<Item> dish = MakeDish(combiner, ItemType::Sandwich, {ItemType::BottomBun, ItemType::BeefPatty});
    dish->SetPosition(10.0f, 20.0f);
    RefPtr<Item> cheese(CreateItem(ItemType::Cheese));
    RefPtr<Item> result;
    EXPECT_TRUE(combiner.Combine(*cheese, *dish, true, result));
    EXPECT_FALSE(result);
    EXPECT_EQ(ChildTypes(*dish), (std::vector<int32_t> {ItemType::BottomBun, ItemType::BeefPatty}));
    ASSERT_TRUE(combiner.Combine(*cheese, *dish, false, result));
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(ChildTypes(*dish), (std::vector<int32_t> {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese}));
    EXPECT_EQ(dish->x, 10.0f);

    // The dish dropped on a plain item it takes moves to the item's place.
    RefPtr<Item> lettuce(CreateItem(ItemType::Lettuce));
    lettuce->SetPosition(90.0f, 60.0f);
    lettuce->slotIndex = 2;
    // The roles are now reversed: the dish is the moved item and the lettuce is the target. The
    // same sandwich object goes from (10, 20) to (90, 60) and slot 2, and counts the lettuce in
    // its tally.
    ASSERT_TRUE(combiner.Combine(*dish, *lettuce, false, result));
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(dish->x, 90.0f);
    EXPECT_EQ(dish->y, 60.0f);
    EXPECT_EQ(dish->slotIndex, 2);
    EXPECT_EQ(static_cast<ComplexItem&>(*dish).tally.GetCount(ItemType::Lettuce), 1);

    // A dish refused by its own rules: no dish takes a second bottom bun.
    RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    // A fresh handle is needed because result still holds the sandwich, and the check is that a
    // refusal leaves an empty handle empty.
    RefPtr<Item> none;
    EXPECT_FALSE(combiner.Combine(*bun, *dish, false, none));
    EXPECT_FALSE(none);
    EXPECT_EQ(static_cast<ComplexItem&>(*dish).tally.GetCount(ItemType::BottomBun), 1);
}

// A later class is linked to an earlier one when a member they share rides the conveyor. Riding
// types that belong to one class alone link nothing, as bun, fries and croutons show in the first
// row. Mustard on its own is enough to link salad to sandwich and fry to both. In the last row
// several shared members ride, yet each link is listed once.
TEST(ItemCombiner, LinksFollowTheConveyorFlagsOfSharedMembers)
{
    struct Row {
        const char* name;
        std::vector<int32_t> riding;
        std::vector<int32_t> saladTakes;
        std::vector<int32_t> fryTakes;
    };
    // Salads share lettuce, tomato and the dips with sandwiches; fry dishes share only the dips
    // with both.
    static const Row rows[] = {
        {"no shared member rides", {ItemType::BottomBun, ItemType::SmallFries, ItemType::Croutons}, {}, {}},
        {"only lettuce rides", {ItemType::Lettuce}, {ItemType::Sandwich}, {}},
        {"one dip rides", {ItemType::Mustard}, {ItemType::Sandwich}, {ItemType::Sandwich, ItemType::Salad}},
        {"all ride",
         {ItemType::BottomBun, ItemType::Lettuce, ItemType::Ketchup, ItemType::Mustard, ItemType::Ranch,
          ItemType::SmallFries},
         {ItemType::Sandwich},
         {ItemType::Sandwich, ItemType::Salad}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkRestoreScope links;
        ConveyorScope conveyor(row.riding);
        // The lists are emptied after the scope has saved them and before Init runs, so the
        // comparisons see only links made from this row's flags.
        for (int32_t t : {ItemType::Sandwich, ItemType::Salad, ItemType::Fry})
            GetDishTypeSet(t)->absorbs.clear();
        ItemCombiner combiner;
        combiner.Init();
        EXPECT_EQ(GetDishTypeSet(ItemType::Salad)->absorbs, row.saladTakes);
        EXPECT_EQ(GetDishTypeSet(ItemType::Fry)->absorbs, row.fryTakes);
        EXPECT_TRUE(GetDishTypeSet(ItemType::Sandwich)->absorbs.empty()) << "earlier classes never take later ones";
        const bool linked = !row.fryTakes.empty();

        // A two-dip sandwich dropped on fries goes into a fry dish only when linked.
        RefPtr<Item> dips = MakeDish(combiner, ItemType::Sandwich, {ItemType::Ketchup, ItemType::Mustard});
        RefPtr<Item> fries(CreateItem(ItemType::SmallFries));
        RefPtr<Item> result;
        // Without the link there is no way to join the two: a sandwich takes no fries, and the fry
        // dish may not absorb the sandwich.
        ASSERT_EQ(combiner.Combine(*dips, *fries, false, result), linked);
        if (linked) {
            EXPECT_EQ(result->type, ItemType::Fry);
            // Two dips and the fries make three. Three children as well as a tally of three show
            // that the sandwich was broken up; kept whole, it would leave two children.
            EXPECT_EQ(static_cast<ComplexItem&>(*result).tally.total, 3);
            EXPECT_EQ(ChildTypes(*result).size(), 3u);
        }
    }
}

// Types 0 and 263 still give an item, while -1 and 264 leave the handle empty. CreateItem returns
// the handle it was given in both cases, which is why the addresses are compared before the
// contents.
TEST(ItemCombiner, CreatesItemsAndAnswersSetsByType)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();
    struct Row {
        const char* name;
        int32_t type;
        bool made;
        bool complex;
    };
    static const Row rows[] = {
        {"a sandwich", ItemType::Sandwich, true, true},
        {"a fry dish", ItemType::Fry, true, true},
        {"a salad", ItemType::Salad, true, true},
        {"a snack tray", ItemType::Snack, true, true},
        {"a sundae", ItemType::Sundae, true, true},
        {"a breakfast plate", ItemType::Breakfast, true, true},
        {"a breakfast sandwich", ItemType::BreakfastSandwich, true, true},
        {"a breakfast side", ItemType::BreakfastSide, true, true},
        {"a cereal bowl", ItemType::Cereal, true, true},
        {"a clown plate", ItemType::ClownPlate, true, true},
        {"a dessert", ItemType::Dessert, true, true},
        {"a dinner", ItemType::Dinner, true, true},
        {"a mug", ItemType::Mug, true, true},
        {"a pizza", ItemType::Pizza, true, true},
        {"a soup", ItemType::Soup, true, true},
        {"a toaster tray", ItemType::Toaster, true, true},
        {"the group item is plain", ItemType::Group, true, false},
        {"plain cheese", ItemType::Cheese, true, false},
        {"the first type", 0, true, false},
        {"the last type", 263, true, false},
        {"one past the last", 264, false, false},
        {"negative", -1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> item;
        EXPECT_EQ(&combiner.CreateItem(item, row.type), &item);
        ASSERT_EQ(static_cast<bool>(item), row.made);
        if (!row.made)
            continue;
        EXPECT_EQ(item->type, row.type);
        EXPECT_EQ(item->IsComplex(), row.complex);
        if (row.complex) {
            EXPECT_TRUE(ChildTypes(*item).empty());
        }
    }
    RefPtr<Item> pizza;
    combiner.CreateItem(pizza, ItemType::Pizza);
    EXPECT_TRUE(static_cast<PizzaItem&>(*pizza).baked) << "customers order baked pizzas";
    EXPECT_EQ(combiner.GetIngredientSet(ItemType::Sandwich), GetDishTypeSet(ItemType::Sandwich));
    EXPECT_EQ(combiner.GetIngredientSet(ItemType::Dinner), GetDishTypeSet(ItemType::Dinner));
    EXPECT_EQ(combiner.GetIngredientSet(ItemType::Group), nullptr);
    EXPECT_EQ(combiner.GetIngredientSet(ItemType::Cheese), nullptr);

    // After Clear no sets are answered, a bun and a patty no longer combine, and the sandwich type
    // yields a plain item. Code that casts a created dish to ComplexItem therefore depends on Init
    // having run.
    combiner.Clear();
    EXPECT_EQ(combiner.GetIngredientSet(ItemType::Sandwich), nullptr);
    RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    RefPtr<Item> patty(CreateItem(ItemType::BeefPatty));
    RefPtr<Item> result;
    EXPECT_FALSE(combiner.Combine(*bun, *patty, false, result));
    RefPtr<Item> plain;
    combiner.CreateItem(plain, ItemType::Sandwich);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->IsComplex());
}

// The order carries meaning: Combine prefers the earlier class for a pair, and absorbing goes from
// later classes to earlier ones. Counted from 0, the pizza stands at index 10, which the last
// check relies on.
TEST(ItemCombiner, HoldsTheSixteenPrototypesInTheirOrder)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();
    std::vector<int32_t> order;
    for (const RefPtr<ComplexItem>& prototype : combiner.prototypes)
        order.push_back(prototype->type);
    EXPECT_EQ(
        order,
        (std::vector<int32_t> {ItemType::Sandwich, ItemType::Salad, ItemType::Fry, ItemType::Snack,
                               ItemType::BreakfastSide, ItemType::Dessert, ItemType::BreakfastSandwich,
                               ItemType::Breakfast, ItemType::Sundae, ItemType::Dinner, ItemType::Pizza, ItemType::Soup,
                               ItemType::Cereal, ItemType::Toaster, ItemType::Mug, ItemType::ClownPlate}));
    EXPECT_FALSE(static_cast<PizzaItem&>(*combiner.prototypes[10]).baked) << "players build unbaked pizzas";
}

// The expected lists name earlier classes in prototype order, and the comparison checks that order
// too. Coming later is not enough for a link: the toaster tray has thirteen classes before it and
// takes none of them, because it shares no member with them.
TEST(ItemCombiner, WhenEverySharedMemberRidesEachLaterClassTakesTheEarlierOnesItOverlaps)
{
    LinkRestoreScope links;
    for (int32_t t = FirstDishType; t <= LastDishType; ++t)
        GetDishTypeSet(t)->absorbs.clear();
    ItemCombiner combiner;
    combiner.Init(); // no coordinates table: every type rides
    struct Row {
        const char* name;
        int32_t dishType;
        std::vector<int32_t> takes;
    };
    static const Row rows[] = {
        {"sandwich", ItemType::Sandwich, {}},
        {"salad", ItemType::Salad, {ItemType::Sandwich}},
        {"fry dish", ItemType::Fry, {ItemType::Sandwich, ItemType::Salad}},
        {"snack tray", ItemType::Snack, {ItemType::Sandwich, ItemType::Salad, ItemType::Fry}},
        {"breakfast side", ItemType::BreakfastSide, {}},
        {"dessert", ItemType::Dessert, {}},
        {"breakfast sandwich", ItemType::BreakfastSandwich, {ItemType::Sandwich}},
        {"breakfast plate",
         ItemType::Breakfast,
         {ItemType::BreakfastSide, ItemType::Dessert, ItemType::BreakfastSandwich}},
        {"sundae",
         ItemType::Sundae,
         {ItemType::Sandwich, ItemType::Salad, ItemType::Fry, ItemType::Snack, ItemType::BreakfastSide}},
        {"dinner", ItemType::Dinner, {ItemType::Salad, ItemType::Dessert, ItemType::Breakfast}},
        {"pizza", ItemType::Pizza, {ItemType::Salad, ItemType::Dinner}},
        {"soup", ItemType::Soup, {ItemType::Salad, ItemType::Dinner, ItemType::Pizza}},
        {"cereal", ItemType::Cereal, {ItemType::Dessert, ItemType::Breakfast}},
        {"toaster tray", ItemType::Toaster, {}},
        {"mug", ItemType::Mug, {}},
        {"clown plate", ItemType::ClownPlate, {ItemType::Dinner}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetDishTypeSet(row.dishType)->absorbs, row.takes);
    }

    // Whipped cream with berries is a dessert; on a waffle the whole dessert joins a breakfast.
    RefPtr<Item> dessert = MakeDish(combiner, ItemType::Dessert, {ItemType::WhipCream, ItemType::Strawberries});
    RefPtr<Item> waffle(CreateItem(ItemType::Waffle));
    RefPtr<Item> result;
    // The breakfast's list names Dessert, so cream and berries move over and join the waffle: 2 +
    // 1 = 3 parts. Cereal may absorb desserts as well, but it stands later in the order.
    ASSERT_TRUE(combiner.Combine(*dessert, *waffle, false, result));
    EXPECT_EQ(result->type, ItemType::Breakfast);
    EXPECT_EQ(static_cast<ComplexItem&>(*result).tally.total, 3);
}

} // namespace Vorn
