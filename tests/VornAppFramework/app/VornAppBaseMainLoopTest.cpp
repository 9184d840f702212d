#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

// Far from 0, which the update clock takes for "never read".
constexpr uint32_t StartMs = 100000;
// Enough passes for any scenario here; a loop that needs more is stuck.
constexpr int MaxPasses = 200000;

// A platform whose answers the tests set and whose calls they count.
class ScriptedPlatform : public Platform {
public:
    using Platform::Platform;

    bool PumpMessages() override
    {
        ++pumps;
        return false;
    }
    bool RedrawDisplay(const Rect* /*updateRect*/) override
    {
        ++presents;
        return presentSucceeds;
    }
    bool IsMinimized() override { return windowMinimized; }
    // The death tests read the box from the standard error stream.
    int32_t MessageBox(const DualString& text, const DualString& /*caption*/, int32_t /*flags*/,
                       bool /*ownedByMainWindow*/) override
    {
        std::fprintf(stderr, "box: %s\n", text.ToNarrowString().c_str());
        return 1;
    }

    // Lets the game go on again at the check that comes once the clock has reached resumeAtMs.
    void CheckScreenSaver(uint32_t nowMs) override
    {
        ++screenSaverChecks;
        if (resumeAtMs != 0 && nowMs >= resumeAtMs)
            app->updatesSuspended = false;
    }

    int pumps = 0;
    int presents = 0;
    int screenSaverChecks = 0;
    uint32_t resumeAtMs = 0;
    bool presentSucceeds = true;
    bool windowMinimized = false;
};

class CountingMusic : public MusicInterface {
public:
    explicit CountingMusic(int* updateCounter) : updates(updateCounter) {}
    void Update() override { ++*updates; }

    int* updates = nullptr;
};

using test::TrackedWidget;

class LoopApp : public VornAppBase {
public:
    LoopApp()
    {
        auto scriptedPlatform = std::make_unique<ScriptedPlatform>(this);
        scripted = scriptedPlatform.get();
        platform = std::move(scriptedPlatform);
    }

    bool Redraw(bool full) override
    {
        redrawUpdateCounts.push_back(updateCount);
        return VornAppBase::Redraw(full);
    }
    int SetDisplayMode(int /*mode*/) override
    {
        ++displayModeCalls;
        if (!displayModeResults.empty()) {
            const int result = displayModeResults.front();
            displayModeResults.pop_front();
            return result;
        }
        return displayModeResult;
    }
    void SwitchScreenMode(bool toWindowed, bool /*to3D*/, bool /*force*/) override { switchedTo.push_back(toWindowed); }
    void LoadingThreadCompleted() override { ++loadingCompletions; }
    // An update that takes workMs of (test clock) time.
    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (workMs > 0)
            host::SleepMs(workMs);
    }
    void PreTerminate() override { std::fprintf(stderr, "shutting down\n"); }

    bool Pass()
    {
        bool updated = false;
        return RunAppStep(updated);
    }

    ScriptedPlatform* scripted = nullptr;
    std::vector<int32_t> redrawUpdateCounts;
    int displayModeCalls = 0;
    int displayModeResult = 0;
    // Answered first, one per call, before displayModeResult.
    std::deque<int> displayModeResults;
    std::vector<bool> switchedTo;
    int loadingCompletions = 0;
    uint32_t workMs = 0;
};

class MainLoop : public ::testing::Test {
protected:
    // The clock is installed before the application reads it in its constructor.
    host::TestClock clock { StartMs };
    host::TestClockScope clockScope = host::InstallTestClock(clock);
    LoopApp app;

    void SetUp() override { app.ResetUpdateTimer(false); }

    // Runs passes until the loop sleeps (the test clock moves); the updates they made.
    int UpdatesUntilSleep()
    {
        const uint32_t before = clock.NowMs();
        const int32_t countBefore = app.updateCount;
        for (int pass = 0; pass < MaxPasses && clock.NowMs() == before; ++pass)
            app.Pass();
        EXPECT_NE(clock.NowMs(), before) << "the loop never slept";
        return app.updateCount - countBefore;
    }

    // Runs passes while the clock is within the next spanMs; the updates they made.
    int UpdatesOver(uint32_t spanMs)
    {
        const uint32_t start = clock.NowMs();
        const int32_t countBefore = app.updateCount;
        int pass = 0;
        for (; pass < MaxPasses && clock.NowMs() - start <= spanMs; ++pass)
            app.Pass();
        EXPECT_LT(pass, MaxPasses) << "the clock stopped moving";
        return app.updateCount - countBefore;
    }
};

TEST_F(MainLoop, OneSecondGivesExactlyOneHundredUpdates)
{
    EXPECT_EQ(UpdatesOver(1000), 100);
    // No drift over a longer run: ten seconds, a thousand updates.
    UpdatesOver(8990);
    EXPECT_EQ(app.updateCount, 1000);
}

TEST_F(MainLoop, StallCatchesUpAtMostTwoHundredMilliseconds)
{
    UpdatesOver(500);
    clock.AdvanceMs(5000);
    // 200 ms at 10 ms per update, run back to back, not 500.
    EXPECT_EQ(UpdatesUntilSleep(), 20);
    EXPECT_LE(app.pendingMs, 10.0);
    // Then the normal pace again; the sleep that ended the catch-up made the first update due.
    EXPECT_EQ(UpdatesOver(990), 100);
}

TEST_F(MainLoop, ResetWithBlockStopsCatchUpForOneSecond)
{
    UpdatesOver(100);
    app.ResetUpdateTimer(true);
    EXPECT_EQ(app.pendingMs, 0.0);
    EXPECT_EQ(app.catchUpBlockMs, 1000);

    clock.AdvanceMs(500);
    // One update for the stall, its pending rest is dropped.
    EXPECT_EQ(UpdatesUntilSleep(), 1);
    EXPECT_EQ(app.pendingMs, 0.0);
    EXPECT_EQ(app.catchUpBlockMs, 500);

    // The block runs out on this stall's clock reading, so this one is caught up.
    clock.AdvanceMs(600);
    EXPECT_EQ(UpdatesUntilSleep(), 20);
    EXPECT_EQ(app.catchUpBlockMs, 0);
}

TEST_F(MainLoop, DoubleSpeedHalvesThePeriod)
{
    app.updateMultiplier = 2.0;
    EXPECT_EQ(UpdatesOver(1000), 200);
}

TEST_F(MainLoop, DoubleSpeedForcesARedrawDuringCatchUpOnceLoaded)
{
    app.updateMultiplier = 2.0;
    UpdatesOver(100);
    clock.AdvanceMs(5000);

    // Still loading: the 40 catch-up updates run without a frame.
    app.redrawUpdateCounts.clear();
    const int32_t start = app.updateCount;
    EXPECT_EQ(UpdatesUntilSleep(), 40);
    ASSERT_FALSE(app.redrawUpdateCounts.empty());
    EXPECT_EQ(app.redrawUpdateCounts.front(), start + 40);

    // Loaded: a frame is drawn on the 20th pass in a row that wanted an update.
    app.loadingCompleted = true;
    clock.AdvanceMs(5000);
    app.redrawUpdateCounts.clear();
    const int32_t loadedStart = app.updateCount;
    EXPECT_EQ(UpdatesUntilSleep(), 40);
    ASSERT_GE(app.redrawUpdateCounts.size(), 2u);
    EXPECT_EQ(app.redrawUpdateCounts[0], loadedStart + 19);
    EXPECT_EQ(app.redrawUpdateCounts[1], loadedStart + 38);
}

// A speed of 0 or below, like a pause, must neither update nor freeze: messages are still pumped
// and queued events taken, and every timing pass sleeps one update interval instead of spinning.
TEST_F(MainLoop, StoppedLoopKeepsPumpingAndSleepsOneIntervalPerPass)
{
    struct Row {
        const char* name;
        double multiplier;
        bool paused;
    };
    static const Row rows[] = {
        { "speed 0", 0.0, false },
        { "negative speed", -1.0, false },
        { "paused", 1.0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopApp stopped;
        stopped.ResetUpdateTimer(false);
        stopped.updateMultiplier = row.multiplier;
        stopped.paused = row.paused;
        stopped.inputQueue.push_back(InputEvent {});
        stopped.inputQueue.push_back(InputEvent {});

        const uint32_t start = clock.NowMs();
        for (int pass = 0; pass < 30; ++pass)
            EXPECT_TRUE(stopped.Pass());
        // Two passes take the events, then each pair of passes is a pump and a 10 ms sleep.
        EXPECT_EQ(stopped.updateCount, 0);
        EXPECT_TRUE(stopped.inputQueue.empty());
        EXPECT_EQ(stopped.scripted->pumps, 16);
        EXPECT_EQ(clock.NowMs() - start, 140u);

        // Run by someone else, the pass hands control back instead of sleeping.
        stopped.runMainLoop = false;
        stopped.stepState = 1;
        EXPECT_FALSE(stopped.UpdateStep());
        EXPECT_EQ(clock.NowMs() - start, 140u);
    }
}

TEST_F(MainLoop, PassThatWouldSleepReturnsFalseWhenTheLoopIsRunElsewhere)
{
    app.runMainLoop = false;
    app.updatedSinceRedraw = false;
    app.stepState = 1;
    const uint32_t start = clock.NowMs();
    EXPECT_FALSE(app.UpdateStep());
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_EQ(app.stepState, 3);

    // The pass machine itself reports the pass as done, without an update and without sleeping.
    app.stepState = 1;
    bool updated = true;
    EXPECT_TRUE(app.RunAppStep(updated));
    EXPECT_FALSE(updated);
    EXPECT_EQ(clock.NowMs(), start);
}

TEST_F(MainLoop, InputPhaseTakesOneEventPerPassThenMovesOn)
{
    app.inputQueue.push_back(InputEvent { 11, 5, 6, 0.0f, 0.0f, 0 });
    app.inputQueue.push_back(InputEvent { 16, 0, 0, 0.0f, 0.0f, 'a' });

    EXPECT_TRUE(app.Pass());
    EXPECT_EQ(app.inputQueue.size(), 1u);
    EXPECT_EQ(app.stepState, 0);
    EXPECT_TRUE(app.Pass());
    EXPECT_TRUE(app.inputQueue.empty());
    EXPECT_EQ(app.stepState, 0);
    EXPECT_TRUE(app.Pass());
    EXPECT_EQ(app.stepState, 1);
    EXPECT_EQ(app.scripted->pumps, 3);
    EXPECT_EQ(app.stepDepth, 0);
}

// A modal dialog's loop runs passes one level deeper than the handler that opened it; an object
// queued at a depth is deleted only when a pass at that depth or a shallower one ends.
TEST_F(MainLoop, DeferredDeletionWaitsForItsOwnDepth)
{
    bool destroyed = false;
    app.stepDepth = 2;
    app.SafeDeleteLater(new TrackedWidget(&destroyed));

    // A nested loop's passes at depth 3, covering every state, several updates included.
    app.stepDepth = 2;
    for (int pass = 0; pass < 40; ++pass)
        app.Pass();
    clock.AdvanceMs(100);
    for (int pass = 0; pass < 40; ++pass)
        app.Pass();
    EXPECT_GT(app.updateCount, 0);
    EXPECT_FALSE(destroyed);

    // Back at depth 2: the next timing pass ends with the deletion.
    app.stepDepth = 1;
    for (int pass = 0; pass < 4 && !destroyed; ++pass)
        app.Pass();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(app.deferredDeletes.empty());
    app.stepDepth = 0;
}

TEST_F(MainLoop, MinimisedUpdateCountsAndUpdatesTheMusicButNotTheWidgets)
{
    int musicUpdates = 0;
    app.musicInterface = std::make_unique<CountingMusic>(&musicUpdates);
    app.minimized = true;
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_EQ(app.widgetManager->updateCount, 0);
    app.minimized = false;
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_EQ(app.updateCount, 2);
    EXPECT_EQ(musicUpdates, 2);
    EXPECT_EQ(app.widgetManager->updateCount, 1);
}

// Stopped for the desktop's screen saver, the loop sleeps an interval a pass instead of spinning on
// refused updates, keeps pumping, asks the screen-saver check once a second, and updates again as
// soon as the check lets it.
TEST_F(MainLoop, AScreenSaverStopSleepsAndIsAskedOnceASecondUntilItEnds)
{
    app.updatesSuspended = true;
    app.loadingCompleted = true;
    const uint32_t start = clock.NowMs();
    app.scripted->resumeAtMs = start + 3000;
    int passes = 0;
    while (app.updatesSuspended && passes < MaxPasses) {
        app.Pass();
        ++passes;
    }
    ASSERT_FALSE(app.updatesSuspended);
    EXPECT_EQ(app.updateCount, 0);
    EXPECT_EQ(app.scripted->screenSaverChecks, 4) << "at 0, 1, 2 and 3 seconds";
    // A pump and a 10 ms sleep for each pair of passes over the 3 s.
    EXPECT_LE(passes, 2 * 300 + 2);
    EXPECT_GE(app.scripted->pumps, 300);
    EXPECT_GT(UpdatesOver(100), 0) << "updates again";
}

TEST_F(MainLoop, UpdateIsRefusedWhileSuspendedOrPausedForMinimising)
{
    app.updatesSuspended = true;
    EXPECT_FALSE(app.UpdateApp());
    app.updatesSuspended = false;
    app.minimizedPause = true;
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_EQ(app.updateCount, 0);
}

TEST_F(MainLoop, EndedLoadingThreadIsCompletedByTheNextUpdate)
{
    app.loadingThreadStarted = true;
    app.loadingThreadRunning = true;
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_EQ(app.loadingCompletions, 0);

    app.loadingThreadDone = true;
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_EQ(app.loadingCompletions, 1);
    EXPECT_TRUE(app.loadingCompleted);
    EXPECT_FALSE(app.loadingThreadRunning);
    EXPECT_EQ(app.updateCount, 3);
}

TEST_F(MainLoop, PlayedDemoHoldsTimeUntilItsLoadingAgrees)
{
    app.playingDemo = true;
    app.lastDemoUpdate = 1000;
    // The demo's loading ended, the real one has not: no update.
    app.demoLoadingDone = true;
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_EQ(app.updateCount, 0);

    app.loadingThreadDone = true;
    EXPECT_TRUE(app.UpdateApp());
    EXPECT_TRUE(app.loadingCompleted);
    EXPECT_EQ(app.loadingCompletions, 1);

    // The demo holds no record beyond this update.
    app.lastDemoUpdate = app.updateCount;
    EXPECT_FALSE(app.UpdateApp());
}

// Twice what the pass worked, less what it slept, at most 250 ms; only while the loading may
// sleep the loop and is not complete, and not once the loading thread has ended.
TEST_F(MainLoop, WhileLoadingEveryPassYieldsTimeToTheLoadingThread)
{
    struct Row {
        const char* name;
        double pendingMs;
        uint32_t workMs;
        bool loadingSleep;
        bool completed;
        bool threadDone;
        uint32_t passTakesMs;
    };
    static const Row rows[] = {
        { "sleeping pass", 0.0, 0, true, false, false, 10 },
        { "short update", 10.0, 40, true, false, false, 40 + 80 },
        { "long update", 10.0, 200, true, false, false, 200 + 250 },
        { "sleep not allowed", 10.0, 40, false, false, false, 40 },
        { "loading complete", 10.0, 40, true, true, true, 40 },
        { "thread ended, not yet seen", 10.0, 40, true, false, true, 40 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopApp loading;
        loading.ResetUpdateTimer(false);
        loading.loadingThreadRunning = !row.completed;
        loading.loadingThreadDone = row.threadDone;
        loading.loadingCompleted = row.completed;
        loading.loadingSleep = row.loadingSleep;
        loading.updatedSinceRedraw = false;
        loading.pendingMs = row.pendingMs;
        loading.workMs = row.workMs;
        loading.stepState = 1;
        const uint32_t start = clock.NowMs();
        EXPECT_TRUE(loading.UpdateStep());
        EXPECT_EQ(clock.NowMs() - start, row.passTakesMs);
    }

    // Run by someone else, the pass hands control back instead of yielding.
    app.loadingThreadRunning = true;
    app.loadingSleep = true;
    app.workMs = 40;
    app.pendingMs = 10.0;
    app.stepState = 1;
    const uint32_t start = clock.NowMs();
    app.runMainLoop = false;
    EXPECT_FALSE(app.UpdateStep());
    EXPECT_EQ(clock.NowMs() - start, 40u);
}

TEST_F(MainLoop, TimingCheckGivesUpRefreshTimingAfterThreeFastSeconds)
{
    struct Row {
        const char* name;
        uint32_t secondTookMs;
        double multiplier;
        bool playing;
        bool unreliable;
    };
    static const Row rows[] = {
        { "fast", 800, 1.0, false, true },
        { "one past the limit", 801, 1.0, false, false },
        { "other speed", 500, 1.5, false, false },
        { "demo playback", 500, 1.0, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopApp checked;
        checked.updateMultiplier = row.multiplier;
        checked.playingDemo = row.playing;
        checked.lastDemoUpdate = -1;
        for (int second = 0; second < 3; ++second) {
            // The 100th update of a game second arrives secondTookMs after the previous check.
            checked.rateCheckCount = 99;
            checked.lastRateCheck = clock.NowMs() - row.secondTookMs;
            checked.pendingMs = 100.0;
            checked.lastClockTime = clock.NowMs();
            checked.stepState = 1;
            checked.UpdateStep();
        }
        EXPECT_EQ(checked.vsyncUnreliable, row.unreliable);
    }
}

TEST_F(MainLoop, SlowSecondClearsTheStrikes)
{
    app.fastStrikes = 2;
    app.rateCheckCount = 99;
    app.lastRateCheck = clock.NowMs() - 1000;
    app.pendingMs = 100.0;
    app.stepState = 1;
    app.UpdateStep();
    EXPECT_EQ(app.fastStrikes, 0);
    EXPECT_EQ(app.rateCheckCount, 0);
    EXPECT_EQ(app.lastRateCheck, clock.NowMs());
    EXPECT_FALSE(app.vsyncUnreliable);
}

TEST_F(MainLoop, PendingShutdownRequestEndsTheLoopWithoutAnotherUpdate)
{
    app.stepState = 1;
    clock.AdvanceMs(50);
    app.errorPending = true;
    EXPECT_TRUE(app.UpdateStep());
    EXPECT_TRUE(app.shutdown);
    EXPECT_EQ(app.updateCount, 0);
    EXPECT_EQ(app.scripted->presents, 0);
    EXPECT_FALSE(app.Pass());
}

using MainLoopDeathTest = MainLoop;

TEST_F(MainLoopDeathTest, PendingErrorIsShownThenTheProgramShutsDownWithCodeOne)
{
    app.pendingError = "Failed to load image: title";
    app.errorPending = true;
    app.stepState = 1;
    EXPECT_EXIT(app.UpdateStep(), ::testing::ExitedWithCode(1),
                "box: Failed to load image: title.*shutting down");
}

TEST_F(MainLoop, MainLoopRunsUntilShutDown)
{
    class StoppingApp : public LoopApp {
    public:
        void UpdateFrames() override
        {
            LoopApp::UpdateFrames();
            // A modal dialog's end sets exitLoop alone; the main loop goes on after it.
            if (updateCount == 5)
                exitLoop = true;
            if (updateCount == 10)
                shutdown = true;
        }
    };
    StoppingApp stopping;
    stopping.ResetUpdateTimer(false);
    stopping.MainLoop();
    EXPECT_EQ(stopping.updateCount, 10);
    EXPECT_FALSE(stopping.exitLoop);
}

TEST_F(MainLoop, UpdateAppUntilChangeRunsToTheNextUpdate)
{
    clock.AdvanceMs(30);
    EXPECT_TRUE(app.UpdateAppUntilChange());
    EXPECT_EQ(app.updateCount, 1);

    app.exitLoop = true;
    EXPECT_FALSE(app.UpdateAppUntilChange());
    EXPECT_EQ(app.updateCount, 1);
}

TEST_F(MainLoop, FastForwardRunsDemoUpdatesWithoutWaiting)
{
    app.playingDemo = true;
    app.lastDemoUpdate = -1;
    app.fastForwardTo = 50;
    app.stepState = 1;
    const uint32_t start = clock.NowMs();
    EXPECT_TRUE(app.UpdateStep());
    EXPECT_EQ(app.updateCount, 50);
    EXPECT_FALSE(app.fastForwardMuted);
    EXPECT_LE(clock.NowMs() - start, 10u);

    // A frame is asked for: one update, one redraw, the pass ends.
    app.fastForwardTo = 100;
    app.showFastForwardFrame = true;
    app.redrawUpdateCounts.clear();
    EXPECT_TRUE(app.UpdateStep());
    EXPECT_EQ(app.updateCount, 51);
    EXPECT_EQ(app.redrawUpdateCounts, std::vector<int32_t> { 51 });
    EXPECT_FALSE(app.showFastForwardFrame);
    // Stepping frame by frame keeps the sound.
    EXPECT_FALSE(app.fastForwardMuted);
}

// A fast-forward that cannot update waits a millisecond for the loading thread, but not for a
// record the demo keeps for an operation of the next pass: a replay has hundreds of those, and a
// sleep for each made it crawl on a busy machine.
TEST_F(MainLoop, FastForwardWaitsForTheLoadingThreadOnlyNotForADueRecord)
{
    struct Case {
        const char* what;
        bool demoLoadingDone;
        uint32_t waitedMs;
    };
    const Case cases[] = {
        {"a record due for the next pass", false, 0},
        {"the demo's loading done, the thread's not yet", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopApp played;
        played.ResetUpdateTimer(false);
        played.playingDemo = true;
        played.fastForwardTo = 50;
        played.lastDemoUpdate = 0;
        played.demoNeedHeader = false;
        played.demoLoadingDone = c.demoLoadingDone;
        played.stepState = 1;
        const uint32_t start = clock.NowMs();
        EXPECT_TRUE(played.UpdateStep());
        EXPECT_EQ(played.updateCount, 0);
        EXPECT_EQ(played.stepState, 3);
        EXPECT_EQ(clock.NowMs() - start, c.waitedMs);
    }
}

// Fast-forwarding 300 updates that each take workMs: by default a frame shows once a second of
// wall time, so a slower machine draws more of them; paced by updates, every machine draws the
// frames of the same updates.
TEST_F(MainLoop, FastForwardFramesPacedByUpdatesDoNotDependOnTheMachinesSpeed)
{
    struct Case {
        const char* what;
        int32_t frameUpdates;
        uint32_t workMs;
        std::vector<int32_t> frames;
    };
    const Case cases[] = {
        {"a second of wall time, fast machine", 0, 0, {}},
        {"a second of wall time, 25 ms an update", 0, 25, {40, 80, 120, 160, 200, 240, 280}},
        {"every 100 updates, fast machine", 100, 0, {100, 200, 300}},
        {"every 100 updates, 25 ms an update", 100, 25, {100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopApp played;
        played.ResetUpdateTimer(false);
        played.playingDemo = true;
        played.lastDemoUpdate = -1;
        // One update more, so that the frame the loop draws once the fast-forward is over is
        // told apart from those it draws while it lasts.
        played.fastForwardTo = 301;
        played.fastForwardFrameUpdates = c.frameUpdates;
        played.workMs = c.workMs;
        played.stepState = 1;
        for (int pass = 0; pass < MaxPasses && played.updateCount < 301; ++pass)
            played.UpdateStep();
        EXPECT_EQ(played.updateCount, 301);
        std::vector<int32_t> frames = played.redrawUpdateCounts;
        frames.erase(std::remove(frames.begin(), frames.end(), 301), frames.end());
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(MainLoop, CleanSharedImagesDropsOnlyUnreferencedEntries)
{
    auto* unreferenced = new MemoryImage(&app);
    app.sharedImages[{ "A", "" }].image = unreferenced;
    app.sharedImages[{ "B", "" }].refCount = 2;
    app.CleanSharedImages();
    EXPECT_EQ(app.sharedImages.size(), 2u) << "nothing is cleaned before a count fell to 0";
    EXPECT_EQ(app.imageSet.count(unreferenced), 1u);

    app.sharedImagesDirty = true;
    app.CleanSharedImages();
    EXPECT_EQ(app.sharedImages.size(), 1u);
    EXPECT_EQ(app.sharedImages.count({ "B", "" }), 1u);
    EXPECT_FALSE(app.sharedImagesDirty);
    EXPECT_TRUE(app.imageSet.empty()) << "the unreferenced image is deleted with its entry";
}

TEST_F(MainLoop, RedrawPresentsAChangeAndOtherwiseOnceASecond)
{
    // Nothing drawn, a frame shown less than a second ago: skipped.
    EXPECT_FALSE(app.Redraw(false));
    EXPECT_TRUE(app.redrawSkipped);
    EXPECT_FALSE(app.updatedSinceRedraw);
    EXPECT_EQ(app.scripted->presents, 0);

    clock.AdvanceMs(1000);
    EXPECT_TRUE(app.Redraw(false));
    EXPECT_FALSE(app.redrawSkipped);
    EXPECT_EQ(app.lastPresentTime, clock.NowMs());
    EXPECT_EQ(app.scripted->presents, 1);

    // A full redraw always presents; a moved custom cursor does too.
    EXPECT_TRUE(app.Redraw(true));
    app.cursorDirty = true;
    EXPECT_TRUE(app.Redraw(false));
    EXPECT_EQ(app.scripted->presents, 3);

    app.updatesSuspended = true;
    EXPECT_FALSE(app.Redraw(true));
    EXPECT_EQ(app.scripted->presents, 3);
}

// A cursor change asks for one frame, whether the cursor is drawn by the frame or is the system's;
// after it, a loop with nothing dirty presents only the once-a-second frame.
TEST_F(MainLoop, IdleLoopAfterACursorChangePresentsOnceThenOnceASecond)
{
    struct Case {
        const char* name;
        bool customCursors;
    };
    for (const Case row : { Case { "system cursor", false }, Case { "custom cursor", true } }) {
        SCOPED_TRACE(row.name);
        app.customCursors = row.customCursors;
        EXPECT_TRUE(app.Redraw(true));
        const int before = app.scripted->presents;
        app.cursorDirty = true;
        EXPECT_TRUE(app.Redraw(false));
        EXPECT_FALSE(app.cursorDirty);
        EXPECT_EQ(app.scripted->presents, before + 1);

        // Five seconds of updates with nothing dirty: five frames, not five hundred.
        EXPECT_GE(UpdatesOver(5000), 500);
        EXPECT_LE(app.scripted->presents, before + 1 + 5);
    }
}

TEST_F(MainLoop, CustomCursorIsDrawnCentredOnTheMouseOverTheFrame)
{
    MemoryImage screen;
    screen.SetBits(std::vector<uint32_t>(32 * 32, 0xFF000000u), 32, 32);
    MemoryImage cursor;
    cursor.SetBits(std::vector<uint32_t>(9, 0xFFFF0000u), 3, 3);
    app.widgetManager->screenImage = &screen;
    app.cursorImages[1] = &cursor;
    app.cursorKind = 1;
    app.customCursors = true;
    app.widgetManager->MouseMove(10, 20);
    const auto pixel = [&screen](int x, int y) { return screen.GetBits()[y * 32 + x]; };

    // Outside the window nothing is drawn.
    EXPECT_TRUE(app.Redraw(true));
    EXPECT_EQ(pixel(10, 20), 0xFF000000u);

    app.mouseIn = true;
    EXPECT_TRUE(app.Redraw(true));
    EXPECT_FALSE(app.cursorDirty);
    for (int y = 18; y <= 22; ++y) {
        for (int x = 8; x <= 12; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const bool inside = x >= 9 && x <= 11 && y >= 19 && y <= 21;
            EXPECT_EQ(pixel(x, y), inside ? 0xFFFF0000u : 0xFF000000u);
        }
    }
    app.widgetManager->screenImage = nullptr;
}

TEST_F(MainLoop, WhileLoadingAtMostAboutOneFramePerFiftyMilliseconds)
{
    app.loadingThreadStarted = true;
    EXPECT_TRUE(app.Redraw(true));
    // A moved cursor would otherwise be shown at once.
    clock.AdvanceMs(20);
    app.cursorDirty = true;
    EXPECT_FALSE(app.Redraw(false));
    clock.AdvanceMs(30);
    app.cursorDirty = true;
    EXPECT_TRUE(app.Redraw(false));
}

TEST_F(MainLoop, LostDisplayIsRetriedAndRecoveredAtMostOnceASecond)
{
    app.scripted->presentSucceeds = false;
    EXPECT_TRUE(app.Redraw(true));
    EXPECT_TRUE(app.displayLost);
    EXPECT_EQ(app.displayModeCalls, 1);

    // While lost, a redraw only retries presenting; unfocused, recovery waits a second.
    EXPECT_FALSE(app.Redraw(true));
    EXPECT_EQ(app.scripted->presents, 2);
    EXPECT_EQ(app.displayModeCalls, 1);
    clock.AdvanceMs(1001);
    app.Redraw(true);
    EXPECT_EQ(app.displayModeCalls, 2);

    // Not while minimised.
    clock.AdvanceMs(1001);
    app.scripted->windowMinimized = true;
    app.Redraw(true);
    EXPECT_EQ(app.displayModeCalls, 2);
    app.scripted->windowMinimized = false;

    // A windowed display that cannot come back goes full screen while focused.
    app.hasFocus = true;
    app.displayModeResult = 6;
    app.Redraw(true);
    EXPECT_EQ(app.displayModeCalls, 3);
    EXPECT_EQ(app.switchedTo, std::vector<bool> { false });
    EXPECT_TRUE(app.switchedToFullScreen);

    app.scripted->presentSucceeds = true;
    EXPECT_FALSE(app.Redraw(true));
    EXPECT_FALSE(app.displayLost);
    EXPECT_EQ(app.lastDisplayRecoveryMs, 0u);
    EXPECT_TRUE(app.Redraw(true));
}

// A lost display whose recovery finds the 3D renderer failing switches 3D off and initialises
// again; one that cannot be scaled is tried again without the preferred size; any other failure
// waits for the next present.
TEST_F(MainLoop, FailedRecoveryFallsBackTo2DOrWithoutThePreferredSize)
{
    DDInterface display(&app, 0);
    struct Detach {
        LoopApp& owner;
        ~Detach() { owner.display = nullptr; }
    } detach { app };
    app.display = &display;
    display.is3D = true;
    app.hasFocus = true;
    app.scripted->presentSucceeds = false;

    app.displayModeResults = { DisplayResultUnknown, DisplayResultOk };
    app.Present(nullptr);
    EXPECT_FALSE(display.is3D);
    EXPECT_TRUE(app.is3DChanged);
    EXPECT_EQ(app.displayModeCalls, 2);
    EXPECT_TRUE(app.switchedTo.empty());

    app.usePreferredSize = true;
    app.preferredWidth = 1000;
    app.preferredHeight = 750;
    app.displayModeResult = DisplayResultDisplayScaleFail;
    app.Present(nullptr);
    EXPECT_EQ(app.displayModeCalls, 3);
    EXPECT_EQ(app.preferredWidth, 0);
    EXPECT_EQ(app.preferredHeight, 0);
    EXPECT_EQ(app.switchedTo.size(), 1u);
    EXPECT_TRUE(app.usePreferredSize);

    app.displayModeResult = DisplayResultSurfaceFail;
    app.Present(nullptr);
    EXPECT_EQ(app.displayModeCalls, 4);
    EXPECT_EQ(app.switchedTo.size(), 1u);
    EXPECT_TRUE(app.displayLost);
}

} // namespace
} // namespace Vorn
