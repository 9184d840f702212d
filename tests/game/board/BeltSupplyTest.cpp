// What the robot puts on the belt while a level of the generated set is played: a belt that is
// full of parts no seated customer's order needs, while seated customers miss what the robot could
// bring, keeps them waiting for nothing.

#include "tools/calibrate/LevelPlay.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/items/menu/AvailableItems.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace Vorn::calibrate {

namespace {

constexpr int32_t MaxStarvedTicks = 50;

struct BeltWatch {
    // Ticks the belt was starved (IsStarved).
    int32_t starvedTicks = 0;
    // Belt item type -> ticks it rode a starved belt.
    std::map<int32_t, int32_t> starvedTypes;
    int32_t served = 0;
    // Ticks the belt stood full while a seated order lacked a kind it carried none of (LacksAKind).
    int32_t lackingTicks = 0;
    int32_t ticks = 0;
};

template <typename T> T* FindStation(Board& board)
{
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (auto* found = dynamic_cast<T*>(station.Get()))
            return found;
    }
    return nullptr;
}

// The line reaches back to the robot: it takes no new item, or the robot waits with one. A line
// that stands still for the player's aim (a hold after a take, an item under the pointer) keeps
// the robot waiting by design, whatever it would bring: those ticks do not count.
bool LineStandsFull(const ConveyorBelt& belt, const ChefTron& robot)
{
    if (belt.IsHolding() || belt.GetAimedItem() != nullptr)
        return false;
    const bool robotWaits = robot.GetCarried() != nullptr && robot.GetProgress() >= static_cast<float>(GetBeltSpacing());
    return !belt.CanAcceptNewItem() || robotWaits;
}

// The seated customers whose order shows ask the table for it.
void AskSeatedCustomers(Board& board, AvailableItems& table)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        if (slot.customer && !slot.customer->done && slot.customer->IsOrderShown())
            slot.customer->CanRobotServe(table);
    }
}

// The line stands full, no belt item is one a seated customer's open order needs, and some seated
// order lacks what the robot could bring.
bool IsStarved(Board& board, ConveyorBelt& belt, const ChefTron& robot)
{
    if (!LineStandsFull(belt, robot))
        return false;
    // What the seated customers' open orders take from everything the board holds. The newest
    // registered is taken first, so the belt goes first: its item counts only when nothing else
    // on the board covers the need.
    AvailableItems table(&board);
    table.recordTaken = true;
    table.specialItem = RefPtr<Item>(board.GetCarriedItem());
    belt.CollectItemTypes(table);
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station.Get() != &belt)
            station->CollectItemTypes(table);
    }
    if (Item* carried = board.GetCarriedItem())
        table.Add(*carried);
    AskSeatedCustomers(board, table);
    for (const RefPtr<Item>& item : table.taken) {
        for (const RefPtr<Item>& riding : belt.GetItems()) {
            if (riding.Get() == item.Get())
                return false;
        }
    }
    return !table.needLow.empty() || !table.needMedium.empty() || !table.needHigh.empty() || !table.needUrgent.empty();
}

// The line stands full while a seated customer's open order lacks a kind that no belt item is.
bool LacksAKind(Board& board, ConveyorBelt& belt, const ChefTron& robot)
{
    if (!LineStandsFull(belt, robot))
        return false;
    AvailableItems table(&board);
    table.specialItem = RefPtr<Item>(board.GetCarriedItem());
    for (const RefPtr<Station>& station : board.GetStations())
        station->CollectItemTypes(table);
    if (Item* carried = board.GetCarriedItem())
        table.Add(*carried);
    AskSeatedCustomers(board, table);
    for (const TypeCounts* needs : { &table.needUrgent, &table.needHigh, &table.needMedium, &table.needLow }) {
        for (const auto need : *needs) {
            const auto& riding = belt.GetItems();
            if (std::none_of(riding.begin(), riding.end(), [&](const RefPtr<Item>& item) { return item->type == need.first; }))
                return true;
        }
    }
    return false;
}

BeltWatch PlayWatched(LevelPlayground& playground, const LevelRef& level, Skill skill, uint32_t seed)
{
    BeltWatch watch;
    std::string error;
    const std::unique_ptr<Board> board = playground.Start(level, error);
    EXPECT_NE(board, nullptr) << error;
    if (board == nullptr)
        return watch;
    auto* belt = FindStation<ConveyorBelt>(*board);
    auto* robot = FindStation<ChefTron>(*board);
    EXPECT_NE(belt, nullptr);
    EXPECT_NE(robot, nullptr);
    if (belt == nullptr || robot == nullptr)
        return watch;
    SRand(seed);
    ScriptedPlayer player(*board, GetPlayerSkill(skill), seed, PlayerHands::ThroughStations);
    for (int32_t tick = 0; tick < 200000 && board->running; ++tick) {
        player.Act();
        board->Tick();
        if (LacksAKind(*board, *belt, *robot))
            ++watch.lackingTicks;
        if (IsStarved(*board, *belt, *robot)) {
            ++watch.starvedTicks;
            for (const RefPtr<Item>& riding : belt->GetItems())
                ++watch.starvedTypes[riding->type];
        }
    }
    watch.served = board->served;
    watch.ticks = board->levelTick;
    return watch;
}

} // namespace

TEST(BeltSupply, TheBeltNeverStandsFullOfWhatNoSeatedCustomerNeeds)
{
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    struct Row {
        const char* name;
        int32_t index;
        Skill skill;
        uint32_t seed;
    };
    // Plays in which the robot once stocked the belt full for customers still to come, while
    // those seated lacked eggs, sausage or buns.
    static const Row rows[] = {
        { "the first restaurant's last breakfast, practised", 12, Skill::Practised, 3 },
        { "the first restaurant's last breakfast, new", 12, Skill::New, 1 },
        { "the second restaurant's first lunch, practised", 16, Skill::Practised, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BeltWatch watch = PlayWatched(playground, { LevelKind::Story, row.index }, row.skill, row.seed);
        EXPECT_GT(watch.served, 0);
        std::string riding;
        for (const auto& [type, ticks] : watch.starvedTypes)
            riding += " type " + std::to_string(type) + " for " + std::to_string(ticks) + " ticks;";
        // The scripted player clears a belt that keeps it idle after a second; a moment's shortfall
        // (an order met from another item than the one counted) is no starving.
        EXPECT_LT(watch.starvedTicks, MaxStarvedTicks) << "the full belt held only" << riding;
    }
}

// A belt full of parts the seated customers need can still keep them waiting: two burgers' buns,
// lettuce and tomato fill it while no patty rides. A new player, who clears such a belt late,
// meets it in the second restaurant's first days.
TEST(BeltSupply, TheBeltSeldomStandsFullWithoutAKindTheSeatedCustomersLack)
{
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    // Before the robot brought the missing kind first, these stood so 20 and 26 % of the time.
    constexpr int32_t MostLackingPercent = 18;
    for (const int32_t index : { 16, 19 }) {
        SCOPED_TRACE("story level index " + std::to_string(index));
        int32_t lacking = 0;
        int32_t ticks = 0;
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            const BeltWatch watch = PlayWatched(playground, { LevelKind::Story, index }, Skill::New, seed);
            EXPECT_GT(watch.served, 0);
            lacking += watch.lackingTicks;
            ticks += watch.ticks;
        }
        ASSERT_GT(ticks, 0);
        EXPECT_LE(lacking * 100, MostLackingPercent * ticks) << lacking << " of " << ticks << " ticks";
    }
}

} // namespace Vorn::calibrate
