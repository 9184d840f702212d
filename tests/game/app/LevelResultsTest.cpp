/*
 * Checks that a reset spares one counter, and that powerup counts land in six neighbouring
 * counters, with kinds outside 0 to 5 dropped on writing and read as 0.
 */
#include "game/app/LevelResults.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(LevelResults, AResetClearsAllButTheThirdCounterAndTheText)
{
    LevelResults results;
    // Counter i starts at i + 1, so none is zero beforehand and index 2 holds the 3 that must
    // survive.
    for (int32_t i = 0; i < LevelResults::CounterCount; ++i)
        results.counters[static_cast<size_t>(i)] = i + 1;
    results.text = DualString("kept?");
    results.Reset();
    for (int32_t i = 0; i < LevelResults::CounterCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results.counters[static_cast<size_t>(i)], i == 2 ? 3 : 0);
    }
    EXPECT_TRUE(results.text.Empty());
}

TEST(LevelResults, PowerupCountsAreCounters11To16AndOtherKindsAreIgnored)
{
    LevelResults results;
    results.SetPowerupCount(0, 4);
    results.SetPowerupCount(5, 9);
    results.SetPowerupCount(-1, 7);
    results.SetPowerupCount(6, 7);
    EXPECT_EQ(results.counters[10], 4);
    EXPECT_EQ(results.counters[15], 9);
    EXPECT_EQ(results.GetPowerupCount(0), 4);
    EXPECT_EQ(results.GetPowerupCount(5), 9);
    EXPECT_EQ(results.GetPowerupCount(6), 0);
    EXPECT_EQ(results.GetPowerupCount(-1), 0);
    // 4 + 9 = 13, so the writes for kinds -1 and 6 changed nothing.
    int32_t sum = 0;
    for (int32_t value : results.counters)
        sum += value;
    EXPECT_EQ(sum, 13) << "no other counter was touched";
}

} // namespace
} // namespace Vorn
