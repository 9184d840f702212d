/*
 * Checks how an inventory of the items on the board is matched against orders. Add registers what
 * lies on the board; IsObtainable then takes matching items for one order, uses them up and
 * records what is lacking as a low, medium, high or urgent need, from which ChooseNextType picks
 * what to bring next. Since these calls change the inventory, their order decides the results, and
 * the tests build a new inventory for each case. Item priorities are data outside the inventory,
 * which the tests edit through CoordsScope.
 */
#include "game/items/menu/AvailableItems.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/dishes/SnackItem.h"
#include "game/items/dishes/ToasterItem.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

using DishTestSupport::BuildDish;
using DishTestSupport::CombinerScope;
using DishTestSupport::CoordsScope;

namespace {

using Needs = std::map<int32_t, int32_t>;

// Copies the counts into a std::map, which compares with a braced literal and which gtest can
// print.
Needs Listed(const TypeCounts& counts)
{
    Needs listed;
    for (const auto [type, count] : counts)
        listed[type] = count;
    return listed;
}

// Priorities of the ranking tests: the small cup is a medium need, the large cup a high one, the
// large side container and cheese urgent; the small side container keeps 0 (low); the large
// sundae cup cannot ride the belt; a small vanilla shake lends its 20 to whatever ends its chain.
void SetPriorities(CoordsScope& coords)
{
    // The tests below place priority 0 in the low list, 1 and 5 in medium, 10 to 50 in high and
    // 150 or more in urgent, as long as the type was never registered. Changing one of these
    // values can move its type to another list and break the expected rows.
    coords.Edit(ItemType::SmallDrinkCont).availPri = 5;
    coords.Edit(ItemType::LargeDrinkCont).availPri = 50;
    coords.Edit(ItemType::LargeSideCont).availPri = 150;
    coords.Edit(ItemType::Cheese).availPri = 150;
    coords.Edit(ItemType::Bacon).availPri = 150;
    coords.Edit(ItemType::Onions).availPri = 200;
    coords.Edit(ItemType::TopBun).availPri = 1;
    coords.Edit(ItemType::LargeSundaeCont).conveyor = false;
    coords.Edit(ItemType::SmallVanillaShake).availPri = 20;
    coords.Edit(ItemType::PotatoBaked).availPri = 30;
}

RefPtr<Item> Plain(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

// An inventory over the ranking priorities that records what it hands over, and the board items
// it lists, kept alive for the test.
struct Inventory {
    Inventory()
    {
        SetPriorities(coords);
        available.recordTaken = true;
    }
    void Put(const RefPtr<Item>& item)
    {
        board.push_back(item);
        available.Add(*item);
    }

    // Declared before the inventory, so it is destroyed after it and the edited priorities outlast
    // the inventory's use of them.
    CoordsScope coords;
    AvailableItems available {nullptr};
    std::vector<RefPtr<Item>> board;
};

struct PlainRow {
    const char* name;
    // Registered in this order; the orders are then asked one after another on the same inventory,
    // so an earlier order can use up what a later one wants.
    std::vector<int32_t> board;
    std::vector<int32_t> orders;
    std::vector<bool> obtainable;
    // Types of the items handed over, in the order they were taken.
    std::vector<int32_t> takenTypes;
    // Type to number of times it was missing, for low, medium and high alike.
    Needs low;
    Needs medium;
    Needs high;
    // Unlike the other three lists, this one holds the priority of the type and not a count.
    Needs urgent;
};

// An order with no exact match walks down a chain of types, for example shake, unmixed shake, cup,
// and takes the first one on the board. If none is there, only the last type of the chain is
// recorded as missing.
TEST(AvailableItems, PlainOrdersAreMatchedDownTheReductionChainsAndMissingNeedsRanked)
{
    // A missing shake asks for the cup with the shake's priority of 20, which is high, while a
    // missing cola leaves the cup at its own 5, which is medium. In the cheese row the first order
    // uses up the only cheese; the second fails, but cheese had been registered, so its priority
    // of 150 does not make it urgent.
    static const PlainRow rows[] = {
        {"a shake order takes the finished shake first",
         {ItemType::SmallVanillaShakePre, ItemType::SmallVanillaShake},
         {ItemType::SmallVanillaShake},
         {true},
         {ItemType::SmallVanillaShake},
         {},
         {},
         {},
         {}},
        {"an unmixed shake stands in for the shake",
         {ItemType::SmallVanillaShakePre},
         {ItemType::SmallVanillaShake},
         {true},
         {ItemType::SmallVanillaShakePre},
         {},
         {},
         {},
         {}},
        {"a cup stands in for the drink",
         {ItemType::SmallDrinkCont},
         {ItemType::SmallCola},
         {true},
         {ItemType::SmallDrinkCont},
         {},
         {},
         {},
         {}},
        {"a float goes down through the vanilla shake and the cola",
         {ItemType::SmallCola},
         {ItemType::SmallVanillaColaFloat},
         {true},
         {ItemType::SmallCola},
         {},
         {},
         {},
         {}},
        {"without a cup the end of the chain is missing, not the shake",
         {},
         {ItemType::SmallVanillaShake},
         {false},
         {},
         {},
         {},
         {{ItemType::SmallDrinkCont, 1}},
         {}},
        {"a missing cup of priority 5 is a medium need",
         {},
         {ItemType::SmallCola},
         {false},
         {},
         {},
         {{ItemType::SmallDrinkCont, 1}},
         {},
         {}},
        {"priority 50 is a high need, counted per order",
         {},
         {ItemType::LargeCola, ItemType::LargeOrangeSoda, ItemType::LargeCola},
         {false, false, false},
         {},
         {},
         {},
         {{ItemType::LargeDrinkCont, 3}},
         {}},
        {"priority 0 is a low need",
         {},
         {ItemType::SmallFries, ItemType::SmallOnionRings},
         {false, false},
         {},
         {{ItemType::SmallSideCont, 2}},
         {},
         {},
         {}},
        {"priority 150 with nothing registered is urgent",
         {},
         {ItemType::LargeFries},
         {false},
         {},
         {},
         {},
         {},
         {{ItemType::LargeSideCont, 150}}},
        {"the second of two orders for one item misses; registered types are low needs",
         {ItemType::Cheese},
         {ItemType::Cheese, ItemType::Cheese},
         {true, false},
         {ItemType::Cheese},
         {{ItemType::Cheese, 1}},
         {},
         {},
         {}},
        {"a type the belt cannot bring is never missing",
         {},
         {ItemType::LargeVanillaSundae},
         {true},
         {},
         {},
         {},
         {},
         {}},
        {"no-item orders count as covered", {}, {ItemTypeNone, 264}, {true, true}, {}, {}, {}, {}, {}},
        {"each order takes its own item",
         {ItemType::Lettuce, ItemType::Tomato, ItemType::Lettuce},
         {ItemType::Lettuce, ItemType::Lettuce, ItemType::Tomato, ItemType::Lettuce},
         {true, true, true, false},
         {ItemType::Lettuce, ItemType::Lettuce, ItemType::Tomato},
         {{ItemType::Lettuce, 1}},
         {},
         {},
         {}},
    };
    for (const PlainRow& row : rows) {
        SCOPED_TRACE(row.name);
        Inventory inventory;
        AvailableItems& available = inventory.available;
        for (int32_t t : row.board)
            inventory.Put(Plain(t));
        std::vector<bool> obtainable;
        for (int32_t t : row.orders) {
            // CreateItem is not asked for 264; the number is written into an item made without a
            // type, so IsObtainable meets it directly.
            const RefPtr<Item> order = Plain(t == 264 ? ItemTypeNone : t);
            if (t == 264)
                order->type = 264;
            obtainable.push_back(available.IsObtainable(*order));
        }
        EXPECT_EQ(obtainable, row.obtainable);
        std::vector<int32_t> takenTypes;
        for (const RefPtr<Item>& item : available.taken)
            takenTypes.push_back(item->type);
        EXPECT_EQ(takenTypes, row.takenTypes);
        // All four lists are compared, so a need filed under a wrong rank or under two ranks fails
        // the row.
        EXPECT_EQ(Listed(available.needLow), row.low);
        EXPECT_EQ(Listed(available.needMedium), row.medium);
        EXPECT_EQ(Listed(available.needHigh), row.high);
        EXPECT_EQ(Listed(available.needUrgent), row.urgent);
    }
}

TEST(AvailableItems, ARegisteredTypeIsALowNeedWhateverItsPriority)
{
    CoordsScope coords;
    SetPriorities(coords);
    AvailableItems available(nullptr);
    const RefPtr<Item> bacon = Plain(ItemType::Bacon);
    available.Add(*bacon);
    EXPECT_EQ(Listed(available.availableCounts), (Needs {{ItemType::Bacon, 1}}));
    const RefPtr<Item> order = Plain(ItemType::Bacon);
    // The single bacon satisfies the first call and is gone at the second, although it is the same
    // order object.
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_FALSE(available.IsObtainable(*order));
    EXPECT_TRUE(available.missing);
    // Bacon has priority 150 and would be urgent, had it never been on the board.
    EXPECT_EQ(Listed(available.needLow), (Needs {{ItemType::Bacon, 1}}));
    EXPECT_TRUE(available.needUrgent.empty());
    // Low needs alone do not count as pending.
    EXPECT_FALSE(available.HasPendingItems());
}

TEST(AvailableItems, ItemsWithPowerupsAreTakenLast)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<Item> first = Plain(ItemType::Tomato);
    // A count of 1 is enough to place the oldest tomato behind the two plain ones.
    first->powerupCount = 1;
    const RefPtr<Item> second = Plain(ItemType::Tomato);
    const RefPtr<Item> third = Plain(ItemType::Tomato);
    third->powerupCount = 2;
    const RefPtr<Item> fourth = Plain(ItemType::Tomato);
    for (const RefPtr<Item>& item : {first, second, third, fourth})
        available.Add(*item);
    const RefPtr<Item> order = Plain(ItemType::Tomato);
    // Each call takes one tomato, and four calls use up all four, so taken shows the complete
    // order of preference.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(available.IsObtainable(*order));
    // Plain ones newest first, then the power-up ones in the order they came.
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {fourth, second, first, third}));
}

TEST(AvailableItems, BreadOnAToasterTrayIsToastTakenWithTheTray)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    RefPtr<ToasterItem> tray = BuildDish(RefPtr<ToasterItem>(new ToasterItem()), {ItemType::Bread, ItemType::Donut});
    available.Add(*tray);
    // The tray itself is no dish on offer; bread counts as toast, the donut as itself.
    for (const auto& list : available.dishLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(Listed(available.availableCounts), (Needs {{ItemType::Donut, 1}, {ItemType::Toast, 1}}));
    const RefPtr<Item> order = Plain(ItemType::Toast);
    EXPECT_TRUE(available.IsObtainable(*order));
    ASSERT_EQ(available.taken.size(), 1u);
    // What is handed over is the tray that holds the bread, not the bread itself.
    EXPECT_EQ(available.taken[0].Get(), tray.Get());
    // The tray held one bread, so its toast is used up.
    EXPECT_FALSE(available.IsObtainable(*order));
}

TEST(AvailableItems, ARestrictedInventoryKeepsOnlyPlainIngredients)
{
    AvailableItems available(nullptr);
    // Set before the items are added, because the counts are read straight after Add and have to
    // be filtered by then.
    available.restricted = true;
    const RefPtr<SandwichItem> dish =
        BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {ItemType::BottomBun, ItemType::TopBun});
    const RefPtr<Item> tomato = Plain(ItemType::Tomato);
    const RefPtr<Item> cup = Plain(ItemType::SmallDrinkCont);
    const RefPtr<Item> cola = Plain(ItemType::SmallCola);
    available.Add(*dish);
    available.Add(*tomato);
    // The second argument offers the cup as a small cola, and it is left out just as the finished
    // cola is.
    available.Add(*cup, ItemType::SmallCola);
    available.Add(*cola);
    for (const auto& list : available.dishLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(Listed(available.availableCounts), (Needs {{ItemType::Tomato, 1}}));
}

TEST(AvailableItems, TheCarriedItemIsNotCountedButMakesItsDishUrgentEnough)
{
    CoordsScope coords;
    SetPriorities(coords);
    AvailableItems available(nullptr);
    const RefPtr<Item> carried = Plain(ItemType::BottomBun);
    const RefPtr<Item> patty = Plain(ItemType::BeefPatty);
    // Named before Add, so that Add can leave the carried bun out of the counts; the patty alone
    // is counted.
    available.specialItem = carried;
    available.Add(*carried);
    available.Add(*patty);
    EXPECT_EQ(Listed(available.availableCounts), (Needs {{ItemType::BeefPatty, 1}}));
    const RefPtr<SandwichItem> order = BuildDish(RefPtr<SandwichItem>(new SandwichItem()),
                                                 {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun});
    // The order fails for want of a top bun, but the carried bottom bun is still used for it,
    // which specialTaken reports.
    EXPECT_FALSE(available.IsObtainable(*order));
    EXPECT_TRUE(available.specialTaken);
    // The top bun has priority 1, raised to 10 because the carried bun went into this order.
    EXPECT_TRUE(available.needMedium.empty());
    EXPECT_EQ(Listed(available.needHigh), (Needs {{ItemType::TopBun, 1}}));
}

// One sandwich order against a board of dishes and loose items. There is no field for high needs,
// since the test expects none in any row.
struct DishRow {
    const char* name;
    // Dishes on the board, each a list of parts, registered in order.
    std::vector<std::vector<int32_t>> dishes;
    // Registered after the dishes, so the indices in takenDishes stay valid for the board.
    std::vector<int32_t> plain;
    std::vector<int32_t> order;
    bool obtainable;
    // Indices into dishes of the dishes taken, then the types of the plain items taken.
    std::vector<size_t> takenDishes;
    std::vector<int32_t> takenPlain;
    Needs low;
    Needs medium;
    Needs urgent;
};

// Dishes are tried first, and one that holds a part the order lacks cannot be used: with cheese in
// it, the finished sandwich stays on the board and the loose parts are taken.
TEST(AvailableItems, SandwichOrdersAreCoveredByDishesThenByParts)
{
    // In the row for missing parts the dish covers the bottom bun and one of three patties. The
    // two patties left are a low need of 2, the top bun with priority 1 is medium and bacon with
    // 150 is urgent. Where two part-built sandwiches fit together, the newer and larger one is
    // taken first.
    static const DishRow rows[] = {
        {"a finished sandwich",
         {{ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun}},
         {},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         true,
         {0},
         {},
         {},
         {},
         {}},
        {"of two equal sandwiches the newer is taken",
         {{ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
          {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun}},
         {},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         true,
         {1},
         {},
         {},
         {},
         {}},
        {"a bigger sandwich does not fit the order",
         {{ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun}},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         true,
         {},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         {},
         {},
         {}},
        {"two part-built sandwiches together",
         {{ItemType::TopBun}, {ItemType::BottomBun, ItemType::BeefPatty}},
         {},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun},
         true,
         {1, 0},
         {},
         {},
         {},
         {}},
        {"a part-built sandwich and loose parts",
         {{ItemType::BottomBun, ItemType::BeefPatty}},
         {ItemType::Cheese, ItemType::TopBun},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun},
         true,
         {0},
         {ItemType::Cheese, ItemType::TopBun},
         {},
         {},
         {}},
        {"what no dish or part covers is missing by type and count",
         {{ItemType::BottomBun, ItemType::BeefPatty}},
         {},
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::BeefPatty, ItemType::BeefPatty, ItemType::Bacon,
          ItemType::TopBun},
         false,
         {0},
         {},
         {{ItemType::BeefPatty, 2}},
         {{ItemType::TopBun, 1}},
         {{ItemType::Bacon, 150}}},
        {"an order for an empty sandwich needs nothing", {}, {}, {}, true, {}, {}, {}, {}, {}},
    };
    for (const DishRow& row : rows) {
        SCOPED_TRACE(row.name);
        Inventory inventory;
        AvailableItems& available = inventory.available;
        for (const std::vector<int32_t>& parts : row.dishes)
            inventory.Put(BuildDish(RefPtr<SandwichItem>(new SandwichItem()), parts));
        for (int32_t t : row.plain)
            inventory.Put(Plain(t));
        const RefPtr<SandwichItem> order = BuildDish(RefPtr<SandwichItem>(new SandwichItem()), row.order);
        EXPECT_EQ(available.IsObtainable(*order), row.obtainable);
        std::vector<RefPtr<Item>> expected;
        for (size_t i : row.takenDishes)
            expected.push_back(inventory.board[i]);
        // Loose items and dishes are collected separately, so a row fixes the order within each
        // group but not between them.
        std::vector<int32_t> takenPlain;
        for (const RefPtr<Item>& item : available.taken) {
            if (!item->IsComplex())
                takenPlain.push_back(item->type);
        }
        std::vector<RefPtr<Item>> takenDishes;
        for (const RefPtr<Item>& item : available.taken) {
            if (item->IsComplex())
                takenDishes.push_back(item);
        }
        EXPECT_EQ(takenDishes, expected);
        EXPECT_EQ(takenPlain, row.takenPlain);
        EXPECT_EQ(Listed(available.needLow), row.low);
        EXPECT_EQ(Listed(available.needMedium), row.medium);
        EXPECT_EQ(Listed(available.needUrgent), row.urgent);
        EXPECT_TRUE(available.needHigh.empty());
    }
}

TEST(AvailableItems, PartsNoStationHandsOutAreNeverMissing)
{
    AvailableItems available(nullptr);
    const RefPtr<Item> tray = Plain(ItemType::SnackTray);
    const RefPtr<Item> nugget = Plain(ItemType::ChickenNugget);
    available.Add(*tray);
    available.Add(*nugget);
    // The snack counts the tray's front (173) as a part of its own.
    const RefPtr<SnackItem> order =
        BuildDish(RefPtr<SnackItem>(new SnackItem()), {ItemType::SnackTray, ItemType::ChickenNugget});
    // Guards the premise: the front is in the order's tally though no such item was added to the
    // inventory.
    ASSERT_EQ(order->tally.GetCount(ItemType::SnackTrayFront), 1);
    EXPECT_TRUE(available.IsObtainable(*order));
    // The second call lacks tray and nugget, and the needs list only these two; the tray front
    // stays out.
    EXPECT_FALSE(available.IsObtainable(*order));
    EXPECT_EQ(Listed(available.needLow), (Needs {{ItemType::SnackTray, 1}, {ItemType::ChickenNugget, 1}}));
}

TEST(AvailableItems, DinnerPartsFollowTheirRawSources)
{
    CoordsScope coords;
    SetPriorities(coords);
    // Asking does not use up the order, so the same object serves both blocks with its full list
    // of parts.
    const RefPtr<DinnerItem> order =
        BuildDish(RefPtr<DinnerItem>(new DinnerItem()), {ItemType::PlateEntree, ItemType::PotatoBaked});
    {
        AvailableItems available(nullptr);
        available.recordTaken = true;
        const RefPtr<Item> plate = Plain(ItemType::PlateEntree);
        const RefPtr<Item> potato = Plain(ItemType::PotatoRaw);
        available.Add(*plate);
        available.Add(*potato);
        EXPECT_TRUE(available.IsObtainable(*order));
        EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {plate, potato}));
        // Both types were on the board, so the second order's lack is a low need.
        EXPECT_FALSE(available.IsObtainable(*order));
        EXPECT_EQ(Listed(available.needLow), (Needs {{ItemType::PlateEntree, 1}, {ItemType::PotatoRaw, 1}}));
        EXPECT_TRUE(available.needHigh.empty());
    }
    {
        // Recorded as the raw potato, with the baked potato's priority of 30.
        AvailableItems available(nullptr);
        // This inventory has registered nothing, so the priorities decide the rank here.
        EXPECT_FALSE(available.IsObtainable(*order));
        EXPECT_EQ(Listed(available.needLow), (Needs {{ItemType::PlateEntree, 1}}));
        EXPECT_EQ(Listed(available.needHigh), (Needs {{ItemType::PotatoRaw, 1}}));
    }
}

TEST(AvailableItems, RawVegetablesOnTheBoardCoverABoiledVegetableDinner)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<DinnerItem> raw =
        BuildDish(RefPtr<DinnerItem>(new DinnerItem()), {ItemType::CarrotsRaw, ItemType::PeasRaw});
    const RefPtr<Item> plate = Plain(ItemType::PlateEntree);
    available.Add(*raw);
    available.Add(*plate);
    // The index moves by two for each dish type counted from 246, and the odd list of the dinner
    // pair is the one that has to hold the raw vegetables.
    ASSERT_FALSE(available.dishLists[2 * (ItemType::Dinner - 246) + 1].empty());
    const RefPtr<DinnerItem> order = BuildDish(RefPtr<DinnerItem>(new DinnerItem()),
                                               {ItemType::PlateEntree, ItemType::CarrotsBoiled, ItemType::PeasBoiled});
    // The raw dinner stands for both boiled vegetables at once, and the plate, which it lacks,
    // comes from the loose items.
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {RefPtr<Item>(raw), plate}));
}

TEST(AvailableItems, ADishOfAClassThatAbsorbsAnotherTakesThatDish)
{
    CombinerScope combiner;
    const std::vector<int32_t>& absorbs = GetDishTypeSet(ItemType::Salad)->absorbs;
    // Stops here if a salad does not absorb sandwiches, because the match below depends on it.
    ASSERT_NE(std::find(absorbs.begin(), absorbs.end(), ItemType::Sandwich), absorbs.end());
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<SandwichItem> sandwich =
        BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {ItemType::Lettuce, ItemType::Tomato});
    available.Add(*sandwich);
    const RefPtr<SaladItem> order =
        BuildDish(RefPtr<SaladItem>(new SaladItem()), {ItemType::Lettuce, ItemType::Tomato});
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {RefPtr<Item>(sandwich)}));
}

TEST(AvailableItems, TheNextTypeIsTheMostUrgentThenADrawFromTheHighestRank)
{
    CoordsScope coords;
    SetPriorities(coords);
    {
        AvailableItems available(nullptr);
        EXPECT_EQ(available.ChooseNextType(), ItemTypeNone);
        EXPECT_EQ(available.GetUrgentType(), ItemTypeNone);
        const RefPtr<Item> fries = Plain(ItemType::SmallFries);
        const RefPtr<Item> cola = Plain(ItemType::SmallCola);
        // Called for its side effect of recording the missing container; the result does not
        // matter.
        available.IsObtainable(*fries);
        EXPECT_EQ(available.ChooseNextType(), ItemType::SmallSideCont);
        available.IsObtainable(*cola);
        // The cup's medium need now outranks the low one recorded before it.
        EXPECT_EQ(available.ChooseNextType(), ItemType::SmallDrinkCont);
    }
    {
        AvailableItems available(nullptr);
        // The large cola adds a high need, which is passed over as long as something is urgent.
        for (int32_t t : {ItemType::LargeCola, ItemType::Cheese, ItemType::Bacon, ItemType::LargeFries})
            available.IsObtainable(*Plain(t));
        // Cheese, bacon and the side container share 150: the lowest type wins.
        EXPECT_TRUE(available.HasPendingItems());
        EXPECT_EQ(available.GetUrgentType(), ItemType::Cheese);
        EXPECT_EQ(available.ChooseNextType(), ItemType::Cheese);
        // Onions have priority 200, so they beat the 150 of the three others although they were
        // asked for last.
        available.IsObtainable(*Plain(ItemType::Onions));
        EXPECT_EQ(available.ChooseNextType(), ItemType::Onions);
    }
    {
        AvailableItems available(nullptr);
        // The shake lends its 20 to the small cup and makes it a high need. The small cola and the
        // fries add lesser needs, which the draw has to ignore.
        for (int32_t t : {ItemType::LargeCola, ItemType::SmallVanillaShake, ItemType::SmallCola, ItemType::SmallFries})
            available.IsObtainable(*Plain(t));
        ASSERT_EQ(Listed(available.needHigh), (Needs {{ItemType::SmallDrinkCont, 1}, {ItemType::LargeDrinkCont, 1}}));
        // The counts play no part: the key at the drawn position, keys ascending.
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            // Seeding twice gives the test and ChooseNextType the same random number. This works
            // only while ChooseNextType draws once and takes the remainder by the number of types,
            // here two; the small cup has the lower type and comes first.
            SRand(seed);
            const int32_t expected = Rand() % 2 == 0 ? ItemType::SmallDrinkCont : ItemType::LargeDrinkCont;
            SRand(seed);
            EXPECT_EQ(available.ChooseNextType(), expected);
        }
    }
}

TEST(AvailableItems, TheInventoryKeepsWhatItHoldsAliveAfterTheBoardDropsIt)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    int32_t count = 0;
    {
        const RefPtr<Item> patty = Plain(ItemType::ChickenPatty);
        ASSERT_NE(patty.Get(), nullptr);
        available.Add(*patty);
        // Read while the local pointer still exists: one reference is the test's, the other the
        // inventory's.
        count = patty->GetRefCount();
    }
    EXPECT_EQ(count, 2);
    // By now the test's own pointer is gone, and only the inventory has kept the patty alive.
    const RefPtr<Item> order = Plain(ItemType::ChickenPatty);
    EXPECT_TRUE(available.IsObtainable(*order));
    ASSERT_EQ(available.taken.size(), 1u);
    EXPECT_EQ(available.taken[0]->type, ItemType::ChickenPatty);
}

} // namespace

} // namespace Vorn
