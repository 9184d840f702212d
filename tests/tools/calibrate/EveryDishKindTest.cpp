// The scripted player, acting only through the stations and the pointer, builds and serves every
// dish kind each restaurant's customers order, in the restaurant's own generated kitchens; it puts
// a dish together in the hand from the parts the belt brings, bakes pizzas, and, still learning a
// kind, takes longer over it.

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/board/stations/SandwichStation.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::calibrate {

namespace {

constexpr int32_t MealCount = 3;
// Ample time for a kitchen to make one of each kind, one customer after another.
constexpr int32_t MaxTicks = 300000;
// Customers who wait long enough for every dish to be cooked.
constexpr int32_t Patience = 30000;

// One ordered item of each kind (an item type, a dish's class) of a meal.
using KindsOrdered = std::map<int32_t, RefPtr<Item>>;

// The first lunch's board with one customer, who orders a burger with cheese.
std::unique_ptr<Board> OneBurgerOrdered(LevelPlayground& playground)
{
    std::string error;
    std::unique_ptr<Board> board = playground.Start({ LevelKind::Story, 1 }, error);
    EXPECT_NE(board, nullptr) << error;
    if (board == nullptr)
        return nullptr;
    board->EditQueue().clear();
    RefPtr<SandwichItem> burger;
    BuildSandwichFromCode(burger, "c");
    RefPtr<Customer> customer(new Customer());
    customer->SetPatience(Patience, 800);
    customer->AddOrderItem(*burger, false);
    board->EditQueue().push_back(customer);
    customer->OnAddedToBoard(*board);
    board->expected = 1;
    return board;
}

// Plays the board to its end; the tick the customer was served at, and whether the work station
// ever held an item.
std::pair<int32_t, bool> PlayToServe(Board& board, ScriptedPlayer& player)
{
    Station* table = board.FindStationById("workstation");
    bool tableUsed = false;
    int32_t servedAt = -1;
    for (int32_t tick = 0; board.running && tick < MaxTicks; ++tick) {
        player.Act();
        board.Tick();
        std::vector<RefPtr<Item>> held;
        if (table != nullptr)
            table->CollectItems(held);
        tableUsed = tableUsed || !held.empty();
        if (servedAt < 0 && board.served > 0)
            servedAt = tick;
    }
    return { servedAt, tableUsed };
}

} // namespace

TEST(EveryDishKind, ABurgerIsPutTogetherInTheHandFromTheBeltsPartsAndLearnedSlowly)
{
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    const std::unique_ptr<Board> first = OneBurgerOrdered(playground);
    ASSERT_NE(first, nullptr);
    ScriptedPlayer sure(*first, PlayerSkill {}, 1, PlayerHands::ThroughStations);
    const auto [servedAt, tableUsed] = PlayToServe(*first, sure);
    EXPECT_EQ(first->served, 1);
    EXPECT_GE(servedAt, 0);
    EXPECT_FALSE(tableUsed) << "the bun in the hand goes onto the patty, the cheese and the top bun on the belt";

    // A slow player who has built burgers before, and one who has not: the second thinks three
    // seconds longer before each of its moves, the first to take the bun and each that puts the
    // next part on (a wait for a part still to come on the belt may take some of that time).
    const PlayerSkill learner { 200, 1.0f, false, 300, 3 };
    int32_t served[2] = {};
    for (const bool known : { true, false }) {
        const std::unique_ptr<Board> board = OneBurgerOrdered(playground);
        ASSERT_NE(board, nullptr);
        ScriptedPlayer player(*board, learner, 1, PlayerHands::ThroughStations);
        if (known)
            player.KnowKinds({ ItemType::Sandwich });
        served[known ? 0 : 1] = PlayToServe(*board, player).first;
        EXPECT_EQ(board->served, 1);
    }
    EXPECT_GE(served[1] - served[0], 2 * learner.learningTicks);
}

TEST(EveryDishKind, ThroughTheStationsThePlayerBuildsAndServesEveryDishKindOfEveryRestaurant)
{
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    for (int32_t restaurant = 1; restaurant <= datagen::RestaurantCount; ++restaurant) {
        // What the restaurant's customers order, per meal: the queues of all its story and
        // expert levels, as each level draws it.
        KindsOrdered kinds[MealCount];
        for (const LevelKind kind : { LevelKind::Story, LevelKind::Expert }) {
            for (int32_t n = 0; n < datagen::LevelsPerRestaurant; ++n) {
                const int32_t index = (restaurant - 1) * datagen::LevelsPerRestaurant + n;
                std::string error;
                const std::unique_ptr<Board> board = playground.Start({ kind, index }, error);
                ASSERT_NE(board, nullptr) << index << ": " << error;
                for (const RefPtr<Customer>& customer : board->GetQueue()) {
                    for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
                        for (const OrderEntry& entry : *order)
                            kinds[index % MealCount].emplace(entry.item->type, RefPtr<Item>(entry.item->Clone()));
                    }
                }
            }
        }
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            // The restaurant's last expert level of the meal stands every station its families need.
            const LevelRef level { LevelKind::Expert, restaurant * datagen::LevelsPerRestaurant - MealCount + meal };
            SCOPED_TRACE(LevelKey(level));
            std::string error;
            const std::unique_ptr<Board> board = playground.Start(level, error);
            ASSERT_NE(board, nullptr) << error;
            // One customer for each kind, each ordering just that.
            board->EditQueue().clear();
            std::set<int32_t> wanted;
            for (const auto& [type, item] : kinds[meal]) {
                RefPtr<Customer> customer(new Customer());
                customer->SetPatience(Patience, 800);
                customer->AddOrderItem(*item->Clone(), false);
                board->EditQueue().push_back(customer);
                customer->OnAddedToBoard(*board);
                wanted.insert(type);
            }
            board->expected = static_cast<int32_t>(wanted.size());
            ASSERT_GT(board->expected, 0);
            ScriptedPlayer player(*board, PlayerSkill {}, 1, PlayerHands::ThroughStations);
            for (int32_t tick = 0; board->running && tick < MaxTicks; ++tick) {
                player.Act();
                board->Tick();
            }
            EXPECT_FALSE(board->running);
            EXPECT_EQ(board->lost, 0);
            EXPECT_EQ(board->served, board->expected);
            // The kinds still waiting, seated or queued, name what the player could not make.
            std::set<int32_t> unserved;
            for (const CustomerSlot& slot : board->GetSlots()) {
                if (slot.customer && !slot.customer->done) {
                    for (const OrderEntry& entry : slot.customer->firstOrder)
                        unserved.insert(entry.item->type);
                }
            }
            for (const RefPtr<Customer>& customer : board->GetQueue()) {
                for (const OrderEntry& entry : customer->firstOrder)
                    unserved.insert(entry.item->type);
            }
            EXPECT_TRUE(unserved.empty()) << testing::PrintToString(unserved);
        }
    }
}

// Pizzas are put together from dough, sauce, cheese and a topping, then baked in an oven, and
// customers order them baked, their sauce and cheese hidden under the crust, so the parts of an
// ordered pizza do not stand in the order they go on; peas and carrots are boiled in the two pots
// and plated together. Each scene starts a dinner kitchen as a play may leave it and orders, one
// customer each, catalogue entries; every customer is served.
TEST(EveryDishKind, ThroughTheStationsThePlayerBakesPizzasAndPlatesPeasAndCarrots)
{
    constexpr int32_t CheesePizza = 89;
    constexpr int32_t PeasAndCarrots = 106;
    constexpr int32_t ChickenPlate = 94;
    constexpr int32_t SteakPlate = 95;
    struct Scene {
        const char* name;
        std::vector<int32_t> entries;
        // Finished food a machine holds, by the machine's id.
        std::vector<std::pair<const char*, int32_t>> machines;
        // The work station holds a cheese pizza put together, still to be baked.
        bool pizzaOnTable;
    };
    static const Scene scenes[] = {
        { "every pizza, and a second cheese pizza put together while the first bakes; peas and carrots",
          { CheesePizza, 90, 91, 92, 93, PeasAndCarrots, CheesePizza }, {}, false },
        { "both pots hold carrots: the carrots go onto the plate, and the peas boil in the pot they free",
          { PeasAndCarrots },
          { { "pot1", ItemType::CarrotsBoiled }, { "pot2", ItemType::CarrotsBoiled } }, false },
        { "a pizza waits for the ovens, whose grilled food waits for plates on the one work station",
          { CheesePizza, SteakPlate, ChickenPlate },
          { { "oven1", ItemType::SteakGrilled }, { "oven2", ItemType::ChickenGrilled } }, true },
    };
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // The third restaurant's last expert dinner: the ovens and pots of the pizzas and vegetables.
        std::string error;
        const std::unique_ptr<Board> board = playground.Start({ LevelKind::Expert, 3 * datagen::LevelsPerRestaurant - 1 }, error);
        ASSERT_NE(board, nullptr) << error;
        for (const auto& [id, type] : scene.machines) {
            Station* machine = board->FindStationById(id);
            ASSERT_NE(machine, nullptr) << id;
            const RefPtr<Item> food(CreateItem(type));
            ASSERT_TRUE(machine->AcceptDrop(*food, false, nullptr)) << id;
        }
        if (scene.pizzaOnTable) {
            auto* table = dynamic_cast<SandwichStation*>(board->FindStationById("workstation"));
            ASSERT_NE(table, nullptr);
            RefPtr<Item> pizza;
            table->SetItem(MakePizza(pizza, ItemTypeNone, false).Get());
        }
        board->EditQueue().clear();
        for (const int32_t entry : scene.entries) {
            const MenuItemInfo* info = GetItemCatalog().GetItemInfo(entry);
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(info->prototype);
            RefPtr<Customer> customer(new Customer());
            customer->SetPatience(Patience, 800);
            customer->AddOrderItem(*info->prototype->Clone(), false);
            board->EditQueue().push_back(customer);
            customer->OnAddedToBoard(*board);
        }
        board->expected = static_cast<int32_t>(scene.entries.size());
        // Every customer is seated, each order shown, before the player looks: none of what the
        // machines hold is surplus.
        const auto seated = [&board] {
            int32_t count = 0;
            for (const CustomerSlot& slot : board->GetSlots())
                count += slot.customer && slot.customer->IsOrderShown() ? 1 : 0;
            return count;
        };
        const int32_t seats = std::min(board->expected, static_cast<int32_t>(board->GetSlots().size()));
        for (int32_t tick = 0; seated() < seats && tick < MaxTicks; ++tick)
            board->Tick();
        ScriptedPlayer player(*board, PlayerSkill {}, 1, PlayerHands::ThroughStations);
        for (int32_t tick = 0; board->running && tick < MaxTicks; ++tick) {
            player.Act();
            board->Tick();
        }
        EXPECT_FALSE(board->running);
        EXPECT_EQ(board->served, board->expected);
        EXPECT_EQ(board->lost, 0);
    }
}

} // namespace Vorn::calibrate
