/*
 * Checks the tick, counter and sleep functions against an installed test clock, which moves only
 * when advanced or slept on, and once against the real counter.
 */
#include "host/time/Time.h"

#include <gtest/gtest.h>

namespace Vorn::host {
namespace {

TEST(Time, InstalledTestClockDrivesTicksCounterAndSleep)
{
    TestClock clock(1000);
    const auto scope = InstallTestClock(clock);
    EXPECT_EQ(TickCountMs(), 1000u);
    EXPECT_EQ(PerformanceCounter(), 1000u * 1000000u);

    SleepMs(250);
    EXPECT_EQ(TickCountMs(), 1250u);
    clock.AdvanceNs(1500000);
    // The clock stands at 1251.5 ms: ticks drop the fraction, while the nanosecond counter keeps
    // it.
    EXPECT_EQ(TickCountMs(), 1251u);
    EXPECT_EQ(PerformanceCounter(), 1251500000u);
    EXPECT_EQ(PerformanceFrequency(), 1000000000u);
}

TEST(Time, MillisecondClockWrapsAt32Bits)
{
    TestClock clock(0xFFFFFFF0u);
    const auto scope = InstallTestClock(clock);
    const uint32_t before = TickCountMs();
    clock.AdvanceMs(0x20);
    const uint32_t after = TickCountMs();
    EXPECT_EQ(after, 0x10u);
    // Unsigned subtraction gives the elapsed time across the wrap: 0x10 - 0xFFFFFFF0 is 0x20.
    EXPECT_EQ(after - before, 0x20u);
}

TEST(Time, ScopesRestoreThePreviousClock)
{
    TestClock outer(10);
    TestClock inner(500);
    const auto outerScope = InstallTestClock(outer);
    {
        const auto innerScope = InstallTestClock(inner);
        SleepMs(5);
        EXPECT_EQ(TickCountMs(), 505u);
    }
    EXPECT_EQ(TickCountMs(), 10u);
    // The sleep moved only the inner clock, from 500 to 505.
    EXPECT_EQ(inner.NowMs(), 505u);
}

TEST(Time, RealCounterNeverRunsBackwards)
{
    const uint64_t first = PerformanceCounter();
    SleepMs(0);
    EXPECT_GE(PerformanceCounter(), first);
}

} // namespace
} // namespace Vorn::host
