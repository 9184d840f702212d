/*
 * Tests the stopwatch and the profiler on a clock that moves only when told to, so durations come
 * out exact and can be compared as text. A profile is global: ProfileStart empties it, samples add
 * to it while it runs, and after ProfileStop the entries and the report are read. The installed
 * clock's scope has to live as long as the measuring does.
 */
#include "VornAppFramework/devtools/Profiler.h"

#include "VornAppFramework/devtools/TickStopwatch.h"
#include "host/time/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

constexpr uint64_t NsPerMs = 1000000;

// Runs a script of samples on the test clock: each step advances the clock, then adds a sample.
struct Step {
    uint32_t advanceMs;
    const char* name;
    bool isStart;
};

// A step's time passes before its sample, so it belongs to whatever section was open until then.
// The tail counts towards the total time but comes after the last sample.
void RunProfile(host::TestClock& clock, std::initializer_list<Step> steps, uint32_t tailMs)
{
    ProfileStart();
    for (const Step& step : steps) {
        clock.AdvanceMs(step.advanceMs);
        ProfileAddSample(step.name, step.isStart);
    }
    clock.AdvanceMs(tailMs);
    ProfileStop();
}

TEST(TickStopwatch, MeasuresMillisecondsWhileRunningAndKeepsThemWhenStopped)
{
    host::TestClock clock(1000);
    auto scope = host::InstallTestClock(clock);
    TickStopwatch watch;
    EXPECT_DOUBLE_EQ(watch.GetDuration(), 0.0);
    watch.Start();
    clock.AdvanceNs(2500000); // 2.5 ms
    EXPECT_DOUBLE_EQ(watch.GetDuration(), 2.5);
    clock.AdvanceMs(10);
    watch.Stop();
    clock.AdvanceMs(100);
    EXPECT_FALSE(watch.running);
    // 2.5 ms and 10 ms while running; the 100 ms after the stop are left out.
    EXPECT_DOUBLE_EQ(watch.GetDuration(), 12.5);
    watch.Stop(); // not running: unchanged
    EXPECT_DOUBLE_EQ(watch.GetDuration(), 12.5);
}

TEST(Profiler, ReportLineForThreeCallsOf25MsIn200Ms)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock,
               { { 10, "X", true }, { 10, "X", false }, { 20, "X", true }, { 5, "X", false }, { 50, "X", true },
                 { 10, "X", false } },
               95);
    // The steps and the tail add up to 200 ms. X was open for 10 + 5 + 10 = 25 ms, which is 12.5
    // percent of that and 8.33 on average over three calls.
    EXPECT_EQ(ProfileReport(), "Total Time: 200.00\n"
                               "X (3 calls, %12.50 time): 25.00 (8.33 avg, 10.00 longest)\n");
    EXPECT_FALSE(ProfileIsEnabled());
}

TEST(Profiler, NestedStartsCountCallsButOnlyTheOuterSpan)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock, { { 0, "Draw", true }, { 3, "Draw", true }, { 4, "Draw", false }, { 5, "Draw", false } }, 0);
    const ProfileEntry* entry = ProfileFindEntry("Draw");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->calls, 2);
    EXPECT_EQ(entry->depth, 0);
    // The outer start is at 0 and its end at 3 + 4 + 5 = 12 ms. The inner pair raises the call
    // count but adds no time of its own, or 4 ms would be counted twice.
    EXPECT_DOUBLE_EQ(entry->totalMs, 12.0);
    EXPECT_DOUBLE_EQ(entry->longest, 12.0);
}

TEST(Profiler, NamesDifferingInCaseShareTheFirstSpellingAndStrayEndsAreIgnored)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock,
               { { 0, "Update", false }, { 0, "draw", true }, { 4, "DRAW", false }, { 0, "Apply", true },
                 { 6, "APPLY", false } },
               10);
    // An end without a start must not even create an entry.
    EXPECT_EQ(ProfileFindEntry("Update"), nullptr);
    EXPECT_EQ(ProfileReport(), "Total Time: 20.00\n"
                               "Apply (1 calls, %30.00 time): 6.00 (6.00 avg, 6.00 longest)\n"
                               "draw (1 calls, %20.00 time): 4.00 (4.00 avg, 4.00 longest)\n");
}

TEST(Profiler, SamplesAreTakenOnlyWhileEnabledAndAStartForgetsTheLastProfile)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock, { { 0, "A", true }, { 1, "A", false } }, 0);
    ASSERT_NE(ProfileFindEntry("A"), nullptr);

    // With true the old profile is dropped as usual, but profiling stays off, so the sample for B
    // is ignored.
    ProfileStart(true);
    EXPECT_FALSE(ProfileIsEnabled());
    EXPECT_EQ(ProfileFindEntry("A"), nullptr);
    ProfileAddSample("B", true);
    ProfileFlush();
    EXPECT_EQ(ProfileFindEntry("B"), nullptr);

    ProfileStart();
    {
        // The inner block ends the section before ProfileStop; a section still open at the stop
        // would get no time.
        ProfileScope section("C");
        clock.AdvanceMs(7);
    }
    ProfileStop();
    const ProfileEntry* entry = ProfileFindEntry("C");
    ASSERT_NE(entry, nullptr);
    EXPECT_DOUBLE_EQ(entry->totalMs, 7.0);
}

TEST(Profiler, AnEmptyProfileReportsItsTotalOnly)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock, {}, 0);
    EXPECT_EQ(ProfileReport(), "Total Time: 0.00\n");
    // One tick is one nanosecond on the test clock: 1000 * 1000000 per second.
    EXPECT_EQ(GetCpuTicksPerSecond(), 1000 * NsPerMs);
}

TEST(Profiler, ASectionStillOpenAtTheStopCountsItsCallButNoTime)
{
    host::TestClock clock;
    auto scope = host::InstallTestClock(clock);
    RunProfile(clock, { { 0, "Open", true } }, 50);
    // Calls are counted at the start and time is added at the end, so the missing end leaves one
    // call with 0 ms in a total of 50.
    EXPECT_EQ(ProfileReport(), "Total Time: 50.00\n"
                               "Open (1 calls, %0.00 time): 0.00 (0.00 avg, 0.00 longest)\n");
}

} // namespace
} // namespace Vorn
