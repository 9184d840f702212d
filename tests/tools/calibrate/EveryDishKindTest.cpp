// The scripted player, acting only through the stations and the pointer, builds and serves every
// dish kind each restaurant's customers order, in the restaurant's own generated kitchens.

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/items/core/Item.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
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

} // namespace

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

} // namespace Vorn::calibrate
