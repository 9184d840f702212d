// A running level whose customers are seated ticks without allocating: what the main loop does a
// hundred times a second while a player works the kitchen.

#include "tools/calibrate/LevelPlay.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn::calibrate {

namespace {

int32_t SeatedCount(const Board& board)
{
    int32_t seated = 0;
    for (const CustomerSlot& slot : board.GetSlots())
        seated += slot.customer && slot.customer->walkStep == 0 ? 1 : 0;
    return seated;
}

// Nobody runs out of patience while the ticks are counted.
void HoldWaits(Board& board)
{
    for (const CustomerSlot& slot : board.GetSlots()) {
        if (slot.customer)
            slot.customer->wait = std::min(slot.customer->wait, 600);
    }
}

} // namespace

TEST(SeatedTicks, ALevelWithItsCustomersSeatedTicksWithoutAllocating)
{
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    // A lunch of the fifth restaurant: four seats, the robot and its belt, the soda machines, the
    // fryers and the ice cream machines.
    std::string error;
    const std::unique_ptr<Board> board = playground.Start({ LevelKind::Expert, 61 }, error);
    ASSERT_NE(board, nullptr) << error;
    const int32_t seats = static_cast<int32_t>(board->GetSlots().size());
    ASSERT_EQ(seats, 4);
    // Every seat taken, then long enough for the robot to fill the belt.
    for (int32_t tick = 0; tick < 5000 && SeatedCount(*board) < seats; ++tick) {
        HoldWaits(*board);
        board->Tick();
    }
    for (int32_t tick = 0; tick < 1000; ++tick) {
        HoldWaits(*board);
        board->Tick();
    }
    ASSERT_EQ(SeatedCount(*board), seats);

    size_t allocations = 0;
    for (int32_t tick = 0; tick < 500; ++tick) {
        HoldWaits(*board);
        test::StartCountingAllocations();
        board->Tick();
        allocations += test::StopCountingAllocations();
    }
    EXPECT_TRUE(board->running);
    EXPECT_EQ(SeatedCount(*board), seats);
    EXPECT_EQ(allocations, 0u);
}

} // namespace Vorn::calibrate
