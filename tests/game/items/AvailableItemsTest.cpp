/*
 * Tests an inventory of board items that answers whether an order can be made from them. Items are
 * first registered with Add; IsObtainable then matches one order at a time, uses up what it takes
 * and files what is lacking in four need maps, from low to urgent. ChooseNextType picks a type to
 * supply from those maps. Since each question changes the inventory, the order of calls matters,
 * and a repeated order may get a different answer. The larger tests run tables of rows, each row
 * with an inventory of its own.
 */
#include "game/items/AvailableItems.h"

#include "tests/game/items/DishTestIds.h"
#include "tests/game/items/DishTestSupport.h"

#include "game/items/DinnerItem.h"
#include "game/items/SaladItem.h"
#include "game/items/SandwichItem.h"
#include "game/items/SnackItem.h"
#include "game/items/ToasterItem.h"

#include "VornAppFramework/app/TwisterRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

using namespace DishTestIds;
using DishTestSupport::BuildDish;
using DishTestSupport::CombinerScope;
using DishTestSupport::CoordsScope;

namespace {

// Item types used as keys in the expected need maps, so their numeric order matters: ties and
// random draws are settled by ascending type, and the small cup (19) comes before the large one
// (20).
constexpr int32_t SmallDrinkCont = 19;
constexpr int32_t LargeDrinkCont = 20;
constexpr int32_t LargeSundaeCont = 24;
constexpr int32_t SmallCola = 92;
constexpr int32_t LargeCola = 93;
constexpr int32_t LargeOrangeSoda = 95;
constexpr int32_t SmallVanillaColaFloat = 98;
constexpr int32_t SmallVanillaShakePre = 106;
constexpr int32_t SmallVanillaShake = 112;
constexpr int32_t ChickenPatty = 2;

using Needs = std::map<int32_t, int32_t>;

// Priorities of the ranking tests: the small cup is a medium need, the large cup a high one, the
// large side container and cheese urgent; the small side container keeps 0 (low); the large
// sundae cup cannot ride the belt; a small vanilla shake lends its 20 to whatever ends its chain.
void SetPriorities(CoordsScope& coords)
{
    // The tests expect a missing type of priority 0 to be a low need, 1 or 5 a medium one, 10, 20,
    // 30 or 50 a high one, and 150 or 200 an urgent one. Changing a value here can move a type to
    // another map and break expectations in several tests.
    coords.Edit(SmallDrinkCont).availPri = 5;
    coords.Edit(LargeDrinkCont).availPri = 50;
    coords.Edit(LargeSideCont).availPri = 150;
    coords.Edit(Cheese).availPri = 150;
    coords.Edit(Bacon).availPri = 150;
    // Above the 150 shared by cheese, bacon and the large side container, so that onions win as
    // soon as they are missing too.
    coords.Edit(Onions).availPri = 200;
    // Low enough to be a medium need by itself, which lets the carried-item test see the priority
    // being raised.
    coords.Edit(TopBun).availPri = 1;
    coords.Edit(LargeSundaeCont).conveyor = false;
    coords.Edit(SmallVanillaShake).availPri = 20;
    coords.Edit(PotatoBaked).availPri = 30;
}

RefPtr<Item> Plain(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

// An inventory over the ranking priorities that records what it hands over, and the board items
// it lists, kept alive for the test.
struct Inventory {
    // The members are built before this body runs, so the priorities are edited after the
    // inventory exists but before any item is added to it.
    Inventory()
    {
        SetPriorities(coords);
        // Makes the inventory list in taken what it uses for orders. Tests that never read taken
        // leave this off.
        available.recordTaken = true;
    }
    // Keeps board in step with the order of registration, so a row can name an item by its index
    // in board.
    void Put(const RefPtr<Item>& item)
    {
        board.push_back(item);
        available.Add(*item);
    }

    // Declared first, so it is built before the inventory and destroyed after it.
    CoordsScope coords;
    AvailableItems available {nullptr};
    std::vector<RefPtr<Item>> board;
};

// One case: the board is registered in order, then the orders are asked one after another of the
// same inventory, so earlier orders use up items that later ones might want.
struct PlainRow {
    const char* name;
    std::vector<int32_t> board;
    std::vector<int32_t> orders;
    // One answer per order, in the same sequence as orders.
    std::vector<bool> obtainable;
    // Types of the items handed over, in the order they were taken.
    std::vector<int32_t> takenTypes;
    // The low, medium and high maps go from item type to the number of times it was missing.
    Needs low;
    Needs medium;
    Needs high;
    // Holds the priority of the missing type, not a count: one order for large fries gives 150 for
    // the large side container.
    Needs urgent;
};

// An order is looked for as itself first, then as each earlier stage it can be made from. If none
// is on the board, the last stage is recorded as missing: a small vanilla shake with nothing on
// the board asks for the small cup (19). With one cheese and two cheese orders, the first is
// covered and the second is a low need of 1, although cheese has priority 150.
TEST(AvailableItems, PlainOrdersAreMatchedDownTheReductionChainsAndMissingNeedsRanked)
{
    static const PlainRow rows[] = {
        {"a shake order takes the finished shake first", {SmallVanillaShakePre, SmallVanillaShake},
         {SmallVanillaShake}, {true}, {SmallVanillaShake}, {}, {}, {}, {}},
        {"an unmixed shake stands in for the shake", {SmallVanillaShakePre}, {SmallVanillaShake}, {true},
         {SmallVanillaShakePre}, {}, {}, {}, {}},
        {"a cup stands in for the drink", {SmallDrinkCont}, {SmallCola}, {true}, {SmallDrinkCont}, {}, {}, {}, {}},
        {"a float goes down through the vanilla shake and the cola", {SmallCola}, {SmallVanillaColaFloat}, {true},
         {SmallCola}, {}, {}, {}, {}},
        {"without a cup the end of the chain is missing, not the shake", {}, {SmallVanillaShake}, {false}, {}, {},
         {}, {{SmallDrinkCont, 1}}, {}},
        {"a missing cup of priority 5 is a medium need", {}, {SmallCola}, {false}, {}, {}, {{SmallDrinkCont, 1}}, {},
         {}},
        {"priority 50 is a high need, counted per order", {}, {LargeCola, LargeOrangeSoda, LargeCola},
         {false, false, false}, {}, {}, {}, {{LargeDrinkCont, 3}}, {}},
        {"priority 0 is a low need", {}, {SmallFries, SmallOnionRings}, {false, false}, {}, {{SmallSideCont, 2}}, {},
         {}, {}},
        {"priority 150 with nothing registered is urgent", {}, {LargeFries}, {false}, {}, {}, {}, {},
         {{LargeSideCont, 150}}},
        {"the second of two orders for one item misses; registered types are low needs", {Cheese},
         {Cheese, Cheese}, {true, false}, {Cheese}, {{Cheese, 1}}, {}, {}, {}},
        {"a type the belt cannot bring is never missing", {}, {LargeVanillaSundae}, {true}, {}, {}, {}, {}, {}},
        {"no-item orders count as covered", {}, {None, 264}, {true, true}, {}, {}, {}, {}, {}},
        {"each order takes its own item", {Lettuce, Tomato, Lettuce}, {Lettuce, Lettuce, Tomato, Lettuce},
         {true, true, true, false}, {Lettuce, Lettuce, Tomato}, {{Lettuce, 1}}, {}, {}, {}},
    };
    for (const PlainRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new inventory for each row keeps items and needs from leaking into the next one.
        Inventory inventory;
        AvailableItems& available = inventory.available;
        for (int32_t t : row.board)
            inventory.Put(Plain(t));
        std::vector<bool> obtainable;
        for (int32_t t : row.orders) {
            // The item is created as None and then has its type overwritten with 264, so the row
            // covers both types that count as no item.
            const RefPtr<Item> order = Plain(t == 264 ? None : t);
            if (t == 264)
                order->type = 264;
            // Must be called once per order and in sequence, because a covered order removes its
            // item from what the next one can use.
            obtainable.push_back(available.IsObtainable(*order));
        }
        EXPECT_EQ(obtainable, row.obtainable);
        std::vector<int32_t> takenTypes;
        for (const RefPtr<Item>& item : available.taken)
            takenTypes.push_back(item->type);
        EXPECT_EQ(takenTypes, row.takenTypes);
        // All four maps are compared whole, so a need filed under the wrong rank fails twice: once
        // where it is lacking and once where it is extra.
        EXPECT_EQ(available.needLow, row.low);
        EXPECT_EQ(available.needMedium, row.medium);
        EXPECT_EQ(available.needHigh, row.high);
        EXPECT_EQ(available.needUrgent, row.urgent);
    }
}

// Bacon has priority 150 and would be urgent if it had never been on the board. Having been
// registered once, it drops to a low need even after the only piece is used up.
TEST(AvailableItems, ARegisteredTypeIsALowNeedWhateverItsPriority)
{
    CoordsScope coords;
    SetPriorities(coords);
    AvailableItems available(nullptr);
    const RefPtr<Item> bacon = Plain(Bacon);
    available.Add(*bacon);
    EXPECT_EQ(available.availableCounts, (Needs {{Bacon, 1}}));
    const RefPtr<Item> order = Plain(Bacon);
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_FALSE(available.IsObtainable(*order));
    EXPECT_TRUE(available.missing);
    EXPECT_EQ(available.needLow, (Needs {{Bacon, 1}}));
    EXPECT_TRUE(available.needUrgent.empty());
    // A low need by itself does not count as pending, though missing is already set.
    EXPECT_FALSE(available.HasPendingItems());
}

// The power-up counts are 1, 0, 2, 0 in order of registration, so the plain second and fourth
// items go before the first and third. All four share one type, so the expected list holds the
// items themselves.
TEST(AvailableItems, ItemsWithPowerupsAreTakenLast)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<Item> first = Plain(Tomato);
    first->powerupCount = 1;
    const RefPtr<Item> second = Plain(Tomato);
    const RefPtr<Item> third = Plain(Tomato);
    third->powerupCount = 2;
    const RefPtr<Item> fourth = Plain(Tomato);
    for (const RefPtr<Item>& item : {first, second, third, fourth})
        available.Add(*item);
    const RefPtr<Item> order = Plain(Tomato);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(available.IsObtainable(*order));
    // Plain ones newest first, then the power-up ones in the order they came.
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {fourth, second, first, third}));
}

// The conversion happens at registration: the bread is counted under Toast, and an order for toast
// finds it there.
TEST(AvailableItems, BreadOnAToasterTrayIsToastTakenWithTheTray)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    RefPtr<ToasterItem> tray = BuildDish(RefPtr<ToasterItem>(new ToasterItem()), {Bread, Donut});
    available.Add(*tray);
    // The tray itself is no dish on offer; bread counts as toast, the donut as itself.
    for (const auto& list : available.dishLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(available.availableCounts, (Needs {{Donut, 1}, {Toast, 1}}));
    const RefPtr<Item> order = Plain(Toast);
    EXPECT_TRUE(available.IsObtainable(*order));
    ASSERT_EQ(available.taken.size(), 1u);
    // What is handed over is the whole tray, not the bread lying on it.
    EXPECT_EQ(available.taken[0].Get(), tray.Get());
    // There was one slice, so the same order fails the second time.
    EXPECT_FALSE(available.IsObtainable(*order));
}

TEST(AvailableItems, ARestrictedInventoryKeepsOnlyPlainIngredients)
{
    AvailableItems available(nullptr);
    // Set before the first Add, because the filter works at registration: the sandwich, the cup
    // and the cola never reach the lists or counts.
    available.restricted = true;
    const RefPtr<SandwichItem> dish = BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {BottomBun, TopBun});
    const RefPtr<Item> tomato = Plain(Tomato);
    const RefPtr<Item> cup = Plain(SmallDrinkCont);
    const RefPtr<Item> cola = Plain(SmallCola);
    available.Add(*dish);
    available.Add(*tomato);
    // The cup comes with SmallCola as a second argument and is still left out.
    available.Add(*cup, SmallCola);
    available.Add(*cola);
    for (const auto& list : available.dishLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(available.availableCounts, (Needs {{Tomato, 1}}));
}

TEST(AvailableItems, TheCarriedItemIsNotCountedButMakesItsDishUrgentEnough)
{
    CoordsScope coords;
    SetPriorities(coords);
    AvailableItems available(nullptr);
    const RefPtr<Item> carried = Plain(BottomBun);
    const RefPtr<Item> patty = Plain(BeefPatty);
    // Set before the items are added, so that adding the carried bun leaves it out of the counts.
    available.specialItem = carried;
    available.Add(*carried);
    available.Add(*patty);
    EXPECT_EQ(available.availableCounts, (Needs {{BeefPatty, 1}}));
    const RefPtr<SandwichItem> order = BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {BottomBun, BeefPatty, TopBun});
    // The carried bun and the patty cover two of the three parts; the missing top bun makes the
    // order fail, yet the carried item is still marked as taken.
    EXPECT_FALSE(available.IsObtainable(*order));
    EXPECT_TRUE(available.specialTaken);
    // The top bun has priority 1, raised to 10 because the carried bun went into this order.
    EXPECT_TRUE(available.needMedium.empty());
    EXPECT_EQ(available.needHigh, (Needs {{TopBun, 1}}));
}

// One case for a single sandwich order. There is no column for high needs, as the test expects
// that map to be empty in every row.
struct DishRow {
    const char* name;
    // Dishes on the board, each a list of parts, registered in order.
    std::vector<std::vector<int32_t>> dishes;
    // Loose items, registered after all the dishes.
    std::vector<int32_t> plain;
    std::vector<int32_t> order;
    bool obtainable;
    // Indices into dishes of the dishes taken, then the types of the plain items taken.
    std::vector<size_t> takenDishes;
    // Types in the order they were taken.
    std::vector<int32_t> takenPlain;
    Needs low;
    Needs medium;
    Needs urgent;
};

// Whole or part-built sandwiches are used first, provided they hold nothing the order lacks, and
// loose parts fill the rest. In the row with missing parts, the dish covers the bottom bun and one
// of three patties; that leaves two patties as a low need, the top bun as a medium one and bacon
// as urgent with its 150.
TEST(AvailableItems, SandwichOrdersAreCoveredByDishesThenByParts)
{
    static const DishRow rows[] = {
        {"a finished sandwich", {{BottomBun, BeefPatty, TopBun}}, {}, {BottomBun, BeefPatty, TopBun}, true, {0}, {},
         {}, {}, {}},
        {"of two equal sandwiches the newer is taken", {{BottomBun, BeefPatty, TopBun}, {BottomBun, BeefPatty, TopBun}},
         {}, {BottomBun, BeefPatty, TopBun}, true, {1}, {}, {}, {}, {}},
        {"a bigger sandwich does not fit the order", {{BottomBun, BeefPatty, Cheese, TopBun}}, {BottomBun, BeefPatty, TopBun},
         {BottomBun, BeefPatty, TopBun}, true, {}, {BottomBun, BeefPatty, TopBun}, {}, {}, {}},
        {"two part-built sandwiches together", {{TopBun}, {BottomBun, BeefPatty}}, {}, {BottomBun, BeefPatty, TopBun},
         true, {1, 0}, {}, {}, {}, {}},
        {"a part-built sandwich and loose parts", {{BottomBun, BeefPatty}}, {Cheese, TopBun},
         {BottomBun, BeefPatty, Cheese, TopBun}, true, {0}, {Cheese, TopBun}, {}, {}, {}},
        {"what no dish or part covers is missing by type and count", {{BottomBun, BeefPatty}}, {},
         {BottomBun, BeefPatty, BeefPatty, BeefPatty, Bacon, TopBun}, false, {0}, {}, {{BeefPatty, 2}},
         {{TopBun, 1}}, {{Bacon, 150}}},
        {"an order for an empty sandwich needs nothing", {}, {}, {}, true, {}, {}, {}, {}, {}},
    };
    for (const DishRow& row : rows) {
        SCOPED_TRACE(row.name);
        Inventory inventory;
        AvailableItems& available = inventory.available;
        // The dishes have to go in before the plain items, because takenDishes indexes board
        // directly.
        for (const std::vector<int32_t>& parts : row.dishes)
            inventory.Put(BuildDish(RefPtr<SandwichItem>(new SandwichItem()), parts));
        for (int32_t t : row.plain)
            inventory.Put(Plain(t));
        const RefPtr<SandwichItem> order = BuildDish(RefPtr<SandwichItem>(new SandwichItem()), row.order);
        EXPECT_EQ(available.IsObtainable(*order), row.obtainable);
        std::vector<RefPtr<Item>> expected;
        for (size_t i : row.takenDishes)
            expected.push_back(inventory.board[i]);
        // The taken list mixes dishes and loose parts. It is split by IsComplex, so the sequence
        // within each kind is checked but not how the two are interleaved.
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
        EXPECT_EQ(available.needLow, row.low);
        EXPECT_EQ(available.needMedium, row.medium);
        EXPECT_EQ(available.needUrgent, row.urgent);
        EXPECT_TRUE(available.needHigh.empty());
    }
}

TEST(AvailableItems, PartsNoStationHandsOutAreNeverMissing)
{
    AvailableItems available(nullptr);
    const RefPtr<Item> tray = Plain(SnackTray);
    const RefPtr<Item> nugget = Plain(Nugget);
    available.Add(*tray);
    available.Add(*nugget);
    // The snack counts the tray's front (173) as a part of its own.
    const RefPtr<SnackItem> order = BuildDish(RefPtr<SnackItem>(new SnackItem()), {SnackTray, Nugget});
    // Makes sure the order really contains the extra part; without it the checks below would prove
    // nothing.
    ASSERT_EQ(order->tally.GetCount(SnackTrayFront), 1);
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_FALSE(available.IsObtainable(*order));
    // The second try lacks the tray and the nugget, and the tray's front is not listed with them.
    EXPECT_EQ(available.needLow, (Needs {{SnackTray, 1}, {Nugget, 1}}));
}

// A baked potato in an order can be met by a raw one on the board, and when it is missing the need
// is recorded under the raw type, not the baked one. The same order is put to two separate
// inventories.
TEST(AvailableItems, DinnerPartsFollowTheirRawSources)
{
    constexpr int32_t PotatoRaw = 67;
    CoordsScope coords;
    SetPriorities(coords);
    const RefPtr<DinnerItem> order = BuildDish(RefPtr<DinnerItem>(new DinnerItem()), {PlateEntree, PotatoBaked});
    {
        AvailableItems available(nullptr);
        available.recordTaken = true;
        const RefPtr<Item> plate = Plain(PlateEntree);
        const RefPtr<Item> potato = Plain(PotatoRaw);
        available.Add(*plate);
        available.Add(*potato);
        EXPECT_TRUE(available.IsObtainable(*order));
        EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {plate, potato}));
        // Both types were on the board, so the second order's lack is a low need.
        EXPECT_FALSE(available.IsObtainable(*order));
        EXPECT_EQ(available.needLow, (Needs {{PlateEntree, 1}, {PotatoRaw, 1}}));
        EXPECT_TRUE(available.needHigh.empty());
    }
    {
        // Recorded as the raw potato, with the baked potato's priority of 30.
        AvailableItems available(nullptr);
        EXPECT_FALSE(available.IsObtainable(*order));
        // The plate was given no priority by SetPriorities and ends up as a low need here.
        EXPECT_EQ(available.needLow, (Needs {{PlateEntree, 1}}));
        EXPECT_EQ(available.needHigh, (Needs {{PotatoRaw, 1}}));
    }
}

// The boiled carrots and peas of the order are matched by a dinner holding them raw, and the plate
// is then added from the loose items.
TEST(AvailableItems, RawVegetablesOnTheBoardCoverABoiledVegetableDinner)
{
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<DinnerItem> raw = BuildDish(RefPtr<DinnerItem>(new DinnerItem()), {CarrotsRaw, PeasRaw});
    const RefPtr<Item> plate = Plain(PlateEntree);
    available.Add(*raw);
    available.Add(*plate);
    // The dish lists come in pairs, one pair for each dish type counted from 246, and this dinner
    // must be in the second list of its pair. A type of 248, for example, would have lists 4 and
    // 5.
    ASSERT_FALSE(available.dishLists[2 * (DinnerType - 246) + 1].empty());
    const RefPtr<DinnerItem> order =
        BuildDish(RefPtr<DinnerItem>(new DinnerItem()), {PlateEntree, CarrotsBoiled, PeasBoiled});
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {RefPtr<Item>(raw), plate}));
}

// The sandwich on the board holds just what the salad order asks for, and is handed over whole
// although it is of another class.
TEST(AvailableItems, ADishOfAClassThatAbsorbsAnotherTakesThatDish)
{
    CombinerScope combiner;
    const std::vector<int32_t>& absorbs = GetDishTypeSet(SaladType)->absorbs;
    // The test rests on salad absorbing sandwiches, so it stops here if the table of dish types no
    // longer says so.
    ASSERT_NE(std::find(absorbs.begin(), absorbs.end(), SandwichType), absorbs.end());
    AvailableItems available(nullptr);
    available.recordTaken = true;
    const RefPtr<SandwichItem> sandwich = BuildDish(RefPtr<SandwichItem>(new SandwichItem()), {Lettuce, Tomato});
    available.Add(*sandwich);
    const RefPtr<SaladItem> order = BuildDish(RefPtr<SaladItem>(new SaladItem()), {Lettuce, Tomato});
    EXPECT_TRUE(available.IsObtainable(*order));
    EXPECT_EQ(available.taken, (std::vector<RefPtr<Item>> {RefPtr<Item>(sandwich)}));
}

// Urgent needs are settled by the highest priority and then the lowest type, without a draw.
// Otherwise the type is drawn from the highest rank that has entries: a low need is returned while
// it stands alone, and a medium one displaces it.
TEST(AvailableItems, TheNextTypeIsTheMostUrgentThenADrawFromTheHighestRank)
{
    CoordsScope coords;
    SetPriorities(coords);
    {
        AvailableItems available(nullptr);
        EXPECT_EQ(available.ChooseNextType(), None);
        EXPECT_EQ(available.GetUrgentType(), None);
        const RefPtr<Item> fries = Plain(SmallFries);
        const RefPtr<Item> cola = Plain(SmallCola);
        // The answer is ignored; the call is made for the need it records.
        available.IsObtainable(*fries);
        EXPECT_EQ(available.ChooseNextType(), SmallSideCont);
        available.IsObtainable(*cola);
        EXPECT_EQ(available.ChooseNextType(), SmallDrinkCont);
    }
    {
        AvailableItems available(nullptr);
        for (int32_t t : {LargeCola, Cheese, Bacon, LargeFries})
            available.IsObtainable(*Plain(t));
        // Cheese, bacon and the side container share 150: the lowest type wins.
        EXPECT_TRUE(available.HasPendingItems());
        EXPECT_EQ(available.GetUrgentType(), Cheese);
        EXPECT_EQ(available.ChooseNextType(), Cheese);
        // Onions bring 200 against the 150 of the others, so they win although cheese has the
        // lower type.
        available.IsObtainable(*Plain(Onions));
        EXPECT_EQ(available.ChooseNextType(), Onions);
    }
    {
        AvailableItems available(nullptr);
        for (int32_t t : {LargeCola, SmallVanillaShake, SmallCola, SmallFries})
            available.IsObtainable(*Plain(t));
        // The shake raises the small cup to 20, a high need beside the large cup's 50. The cola's
        // own need for the small cup is medium and the fries' need is low, so neither takes part
        // in the draw.
        ASSERT_EQ(available.needHigh, (Needs {{SmallDrinkCont, 1}, {LargeDrinkCont, 1}}));
        // The counts play no part: the key at the drawn position, keys ascending.
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            // The generator is seeded twice with the same value: once to work out the expected
            // draw, and once so that ChooseNextType starts from the same state. An extra Rand call
            // inside it before the draw would shift the result. Remainder 0 means type 19,
            // remainder 1 type 20.
            SRand(seed);
            const int32_t expected = Rand() % 2 == 0 ? SmallDrinkCont : LargeDrinkCont;
            SRand(seed);
            // The loop asks the same inventory six times, so it relies on choosing a type leaving
            // the needs as they were.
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
        const RefPtr<Item> patty = Plain(ChickenPatty);
        ASSERT_NE(patty.Get(), nullptr);
        available.Add(*patty);
        // Copied out, because the test's own pointer is gone after this block. The expected 2 is
        // that pointer plus the reference held by the inventory.
        count = patty->GetRefCount();
    }
    EXPECT_EQ(count, 2);
    const RefPtr<Item> order = Plain(ChickenPatty);
    // By now the inventory holds the last reference to the patty, so matching it and reading its
    // type show that it was kept alive.
    EXPECT_TRUE(available.IsObtainable(*order));
    ASSERT_EQ(available.taken.size(), 1u);
    EXPECT_EQ(available.taken[0]->type, ChickenPatty);
}

} // namespace

} // namespace Vorn
