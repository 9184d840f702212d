#include "game/items/dishes/ItemCombiner.h"

#include "tests/game/items/DishTestIds.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/dishes/PizzaItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

// The dish sets live for the whole run; a combiner's links are undone when the test ends.
class LinkRestoreScope {
public:
    LinkRestoreScope()
    {
        for (int32_t t = 246; t <= 262; ++t)
            saved.push_back(GetDishTypeSet(t)->absorbs);
    }
    ~LinkRestoreScope()
    {
        for (int32_t t = 246; t <= 262; ++t)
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
    ~ConveyorScope() { SetItemCoordsTable(nullptr); }

private:
    ItemCoordsTable table;
};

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

TEST(ItemCombiner, TwoPlainItemsStartTheEarliestDishThatTakesBoth)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();
    struct Row {
        const char* name;
        int32_t offered;
        int32_t there;
        int32_t dishType; // 153: no dish
    };
    static const Row rows[] = {
        {"bun on a patty", BottomBun, BeefPatty, SandwichType},
        {"lettuce on tomato is a sandwich, which comes first", Lettuce, Tomato, SandwichType},
        {"two dips are a sandwich, which comes first", Ketchup, Mustard, SandwichType},
        {"croutons on lettuce", Croutons, Lettuce, SaladType},
        {"mushrooms on bacon bits", Mushrooms, BaconBits, None},
        {"fries with a dip", SmallFries, Ketchup, FryType},
        {"a dip on a container", Ranch, SmallSideCont, FryType},
        {"celery on a nugget", Celery, Nugget, SnackType},
        {"a wing on a nugget", Wing, Nugget, None},
        {"two top buns", TopBun, TopBun, None},
        {"two fries portions", SmallFries, LargeFries, None},
        {"fries on a bun", SmallFries, BottomBun, None},
        {"a sundae on a bun", SmallVanillaSundae, BottomBun, None},
        {"a cherry on a sundae", Cherry, SmallVanillaSundae, SundaeType},
        {"a dip on a sundae is a sundae, as no earlier dish takes a sundae", Ketchup, SmallVanillaSundae, SundaeType},
        {"butter on toast", Butter, Toast, BreakfastSideType},
        {"a pie on a plate", ApplePie, PlateEntree, DessertType},
        {"berries on a cake", Strawberries, CheeseCake, DessertType},
        {"bacon on an egg", Bacon, EggFried, BreakfastSandwichType},
        {"an egg on a hashbrown", EggFried, Hashbrown, BreakfastType},
        {"cream on a waffle", WhipCream, Waffle, BreakfastType},
        {"butter on a pancake: the side dish takes no pancake", Butter, Pancake, BreakfastType},
        {"two waffles", Waffle, Waffle, BreakfastType},
        {"a steak on a plate", SteakGrilled, PlateEntree, DinnerType},
        {"a roll on a plate is a dinner, which comes before the clown plate", SplitTopRoll, PlateEntree, DinnerType},
        {"raw carrots on raw peas", CarrotsRaw, PeasRaw, DinnerType},
        {"a plate on raw carrots", PlateEntree, CarrotsRaw, None},
        {"cheese on pizza dough", DinnerCheese, PizzaDough, PizzaType},
        {"cream on raw dough", WhipCream, PizzaDough, None},
        {"bacon bits on soup", BaconBits, ChickenSoup, SoupType},
        {"an apple on oatmeal", Apples, OatmealBowl, CerealType},
        {"two berries", Blueberries, Strawberries, None},
        {"bread beside a raw muffin", Bread, EnglishMuffinRaw, ToasterType},
        {"cream on hot chocolate", WhipCream, HotChocolate, MugType},
        {"onions on a plate", Onions, PlateEntree, ClownPlateType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> offered(CreateItem(row.offered));
        RefPtr<Item> there(CreateItem(row.there));
        there->SetPosition(70.0f, 30.0f);
        there->slotIndex = 4;
        RefPtr<Item> checked;
        EXPECT_EQ(combiner.Combine(*offered, *there, true, checked), row.dishType != None);
        EXPECT_FALSE(checked);
        EXPECT_FALSE(offered->isPart);

        RefPtr<Item> result;
        ASSERT_EQ(combiner.Combine(*offered, *there, false, result), row.dishType != None);
        if (row.dishType == None) {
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
    RefPtr<Item> dish = MakeDish(combiner, SandwichType, {BottomBun, BeefPatty});
    dish->SetPosition(10.0f, 20.0f);
    RefPtr<Item> cheese(CreateItem(Cheese));
    RefPtr<Item> result;
    EXPECT_TRUE(combiner.Combine(*cheese, *dish, true, result));
    EXPECT_FALSE(result);
    EXPECT_EQ(ChildTypes(*dish), (std::vector<int32_t> {BottomBun, BeefPatty}));
    ASSERT_TRUE(combiner.Combine(*cheese, *dish, false, result));
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(ChildTypes(*dish), (std::vector<int32_t> {BottomBun, BeefPatty, Cheese}));
    EXPECT_EQ(dish->x, 10.0f);

    // The dish dropped on a plain item it takes moves to the item's place.
    RefPtr<Item> lettuce(CreateItem(Lettuce));
    lettuce->SetPosition(90.0f, 60.0f);
    lettuce->slotIndex = 2;
    ASSERT_TRUE(combiner.Combine(*dish, *lettuce, false, result));
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(dish->x, 90.0f);
    EXPECT_EQ(dish->y, 60.0f);
    EXPECT_EQ(dish->slotIndex, 2);
    EXPECT_EQ(static_cast<ComplexItem&>(*dish).tally.GetCount(Lettuce), 1);

    // A dish refused by its own rules: no dish takes a second bottom bun.
    RefPtr<Item> bun(CreateItem(BottomBun));
    RefPtr<Item> none;
    EXPECT_FALSE(combiner.Combine(*bun, *dish, false, none));
    EXPECT_FALSE(none);
    EXPECT_EQ(static_cast<ComplexItem&>(*dish).tally.GetCount(BottomBun), 1);
}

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
        {"no shared member rides", {BottomBun, SmallFries, Croutons}, {}, {}},
        {"only lettuce rides", {Lettuce}, {SandwichType}, {}},
        {"one dip rides", {Mustard}, {SandwichType}, {SandwichType, SaladType}},
        {"all ride", {BottomBun, Lettuce, Ketchup, Mustard, Ranch, SmallFries}, {SandwichType},
         {SandwichType, SaladType}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkRestoreScope links;
        ConveyorScope conveyor(row.riding);
        for (int32_t t : {SandwichType, SaladType, FryType})
            GetDishTypeSet(t)->absorbs.clear();
        ItemCombiner combiner;
        combiner.Init();
        EXPECT_EQ(GetDishTypeSet(SaladType)->absorbs, row.saladTakes);
        EXPECT_EQ(GetDishTypeSet(FryType)->absorbs, row.fryTakes);
        EXPECT_TRUE(GetDishTypeSet(SandwichType)->absorbs.empty()) << "earlier classes never take later ones";
        const bool linked = !row.fryTakes.empty();

        // A two-dip sandwich dropped on fries goes into a fry dish only when linked.
        RefPtr<Item> dips = MakeDish(combiner, SandwichType, {Ketchup, Mustard});
        RefPtr<Item> fries(CreateItem(SmallFries));
        RefPtr<Item> result;
        ASSERT_EQ(combiner.Combine(*dips, *fries, false, result), linked);
        if (linked) {
            EXPECT_EQ(result->type, FryType);
            EXPECT_EQ(static_cast<ComplexItem&>(*result).tally.total, 3);
            EXPECT_EQ(ChildTypes(*result).size(), 3u);
        }
    }
}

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
        {"a sandwich", SandwichType, true, true},
        {"a fry dish", FryType, true, true},
        {"a salad", SaladType, true, true},
        {"a snack tray", SnackType, true, true},
        {"a sundae", SundaeType, true, true},
        {"a breakfast plate", BreakfastType, true, true},
        {"a breakfast sandwich", BreakfastSandwichType, true, true},
        {"a breakfast side", BreakfastSideType, true, true},
        {"a cereal bowl", CerealType, true, true},
        {"a clown plate", ClownPlateType, true, true},
        {"a dessert", DessertType, true, true},
        {"a dinner", DinnerType, true, true},
        {"a mug", MugType, true, true},
        {"a pizza", PizzaType, true, true},
        {"a soup", SoupType, true, true},
        {"a toaster tray", ToasterType, true, true},
        {"the group item is plain", GroupType, true, false},
        {"plain cheese", Cheese, true, false},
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
    combiner.CreateItem(pizza, PizzaType);
    EXPECT_TRUE(static_cast<PizzaItem&>(*pizza).baked) << "customers order baked pizzas";
    EXPECT_EQ(combiner.GetIngredientSet(SandwichType), GetDishTypeSet(SandwichType));
    EXPECT_EQ(combiner.GetIngredientSet(DinnerType), GetDishTypeSet(DinnerType));
    EXPECT_EQ(combiner.GetIngredientSet(GroupType), nullptr);
    EXPECT_EQ(combiner.GetIngredientSet(Cheese), nullptr);

    combiner.Clear();
    EXPECT_EQ(combiner.GetIngredientSet(SandwichType), nullptr);
    RefPtr<Item> bun(CreateItem(BottomBun));
    RefPtr<Item> patty(CreateItem(BeefPatty));
    RefPtr<Item> result;
    EXPECT_FALSE(combiner.Combine(*bun, *patty, false, result));
    RefPtr<Item> plain;
    combiner.CreateItem(plain, SandwichType);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->IsComplex());
}

TEST(ItemCombiner, HoldsTheSixteenPrototypesInTheirOrder)
{
    LinkRestoreScope links;
    ItemCombiner combiner;
    combiner.Init();
    std::vector<int32_t> order;
    for (const RefPtr<ComplexItem>& prototype : combiner.prototypes)
        order.push_back(prototype->type);
    EXPECT_EQ(order, (std::vector<int32_t> {SandwichType, SaladType, FryType, SnackType, BreakfastSideType, DessertType,
                                            BreakfastSandwichType, BreakfastType, SundaeType, DinnerType, PizzaType,
                                            SoupType, CerealType, ToasterType, MugType, ClownPlateType}));
    EXPECT_FALSE(static_cast<PizzaItem&>(*combiner.prototypes[10]).baked) << "players build unbaked pizzas";
}

TEST(ItemCombiner, WhenEverySharedMemberRidesEachLaterClassTakesTheEarlierOnesItOverlaps)
{
    LinkRestoreScope links;
    for (int32_t t = 246; t <= 262; ++t)
        GetDishTypeSet(t)->absorbs.clear();
    ItemCombiner combiner;
    combiner.Init(); // no coordinates table: every type rides
    struct Row {
        const char* name;
        int32_t dishType;
        std::vector<int32_t> takes;
    };
    static const Row rows[] = {
        {"sandwich", SandwichType, {}},
        {"salad", SaladType, {SandwichType}},
        {"fry dish", FryType, {SandwichType, SaladType}},
        {"snack tray", SnackType, {SandwichType, SaladType, FryType}},
        {"breakfast side", BreakfastSideType, {}},
        {"dessert", DessertType, {}},
        {"breakfast sandwich", BreakfastSandwichType, {SandwichType}},
        {"breakfast plate", BreakfastType, {BreakfastSideType, DessertType, BreakfastSandwichType}},
        {"sundae", SundaeType, {SandwichType, SaladType, FryType, SnackType, BreakfastSideType}},
        {"dinner", DinnerType, {SaladType, DessertType, BreakfastType}},
        {"pizza", PizzaType, {SaladType, DinnerType}},
        {"soup", SoupType, {SaladType, DinnerType, PizzaType}},
        {"cereal", CerealType, {DessertType, BreakfastType}},
        {"toaster tray", ToasterType, {}},
        {"mug", MugType, {}},
        {"clown plate", ClownPlateType, {DinnerType}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetDishTypeSet(row.dishType)->absorbs, row.takes);
    }

    // Whipped cream with berries is a dessert; on a waffle the whole dessert joins a breakfast.
    RefPtr<Item> dessert = MakeDish(combiner, DessertType, {WhipCream, Strawberries});
    RefPtr<Item> waffle(CreateItem(Waffle));
    RefPtr<Item> result;
    ASSERT_TRUE(combiner.Combine(*dessert, *waffle, false, result));
    EXPECT_EQ(result->type, BreakfastType);
    EXPECT_EQ(static_cast<ComplexItem&>(*result).tally.total, 3);
}

} // namespace Vorn
