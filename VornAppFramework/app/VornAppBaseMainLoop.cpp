#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/StartTimeline.h"
#include "VornAppFramework/crash/CrashHandler.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Vorn {

namespace {

// A long stall never causes more than this much catch-up.
constexpr double MaxPendingMs = 200.0;
constexpr int32_t CatchUpBlockMs = 1000;
// While the loading may sleep the main loop, a pass never yields more than this to it.
constexpr int64_t MaxLoadingYieldMs = 250;
// Refresh-driven timing counts as unreliable after this many too-fast seconds in a row.
constexpr uint32_t FastSecondMaxMs = 800;
constexpr int32_t FastStrikeLimit = 3;

// Raises stepDepth for the length of one pass.
class StepDepthScope {
public:
    explicit StepDepthScope(int32_t& depth) : stepDepth(depth) { ++stepDepth; }
    ~StepDepthScope() { --stepDepth; }
    StepDepthScope(const StepDepthScope&) = delete;
    StepDepthScope& operator=(const StepDepthScope&) = delete;

private:
    int32_t& stepDepth;
};

class RedrawScope {
public:
    explicit RedrawScope(bool& flag) : inRedraw(flag) { inRedraw = true; }
    ~RedrawScope() { inRedraw = false; }
    RedrawScope(const RedrawScope&) = delete;
    RedrawScope& operator=(const RedrawScope&) = delete;

private:
    bool& inRedraw;
};

// Truncates toward zero like a plain conversion to int, but clamps to the int32 range first:
// a tiny speed multiplier makes the period huge, and converting that would be undefined.
int64_t TruncateToInt32(double value)
{
    constexpr double Lowest = std::numeric_limits<int32_t>::min();
    constexpr double Highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, Lowest, Highest));
}

// The timing values of one pass.
struct PassTiming {
    bool syncToRefresh = false;
    // Wall milliseconds per update.
    double period = 0.0;
    // Updates per frame.
    double step = 1.0;
};

PassTiming ComputeTiming(const VornAppBase& app)
{
    PassTiming timing;
    timing.syncToRefresh = !app.playingDemo && app.vsyncTiming && !app.redrawSkipped && !app.vsyncUnreliable
                           && (!app.isPhysWindowed || (app.waitForVSync && app.softVSync));
    if (app.vsyncTiming) {
        timing.period = 1000.0 / app.refreshRate / app.updateMultiplier;
        timing.step = 1000.0 / (static_cast<double>(app.updateInterval) * app.refreshRate);
    } else {
        timing.period = app.updateInterval / app.updateMultiplier;
        timing.step = 1.0;
    }
    return timing;
}

// Moves the wall time since the last reading into pendingMs.
void AdvanceUpdateClock(VornAppBase& app)
{
    const uint32_t now = host::TickCountMs();
    if (app.lastClockTime != 0) {
        const uint32_t deltaMs = now - app.lastClockTime;
        app.pendingMs = std::min(app.pendingMs + deltaMs, MaxPendingMs);
        if (app.catchUpBlockMs > 0)
            app.catchUpBlockMs = static_cast<int32_t>(std::max<int64_t>(0, int64_t { app.catchUpBlockMs } - deltaMs));
    }
    app.lastClockTime = now;
}

// Sleeps when the loop may; false when the loop is run by someone else (runMainLoop clear), who
// gets control back instead.
bool SleepIfAllowed(VornAppBase& app, int64_t milliseconds)
{
    if (!app.runMainLoop)
        return false;
    host::SleepMs(static_cast<uint32_t>(milliseconds));
    AddStartWaitMs(static_cast<uint32_t>(milliseconds));
    return true;
}

// Sleeps like SleepIfAllowed, in short slices that end early once the loading thread is done,
// so that its end is seen within a slice rather than after the whole yield.
bool YieldToLoadingThread(VornAppBase& app, int64_t milliseconds)
{
    if (!app.runMainLoop)
        return false;
    constexpr int64_t SliceMs = 4;
    for (int64_t left = milliseconds; left > 0 && !app.loadingThreadDone.load(std::memory_order_acquire);
         left -= SliceMs) {
        const auto slice = static_cast<uint32_t>(std::min(left, SliceMs));
        host::SleepMs(slice);
        AddStartWaitMs(slice);
    }
    return true;
}

bool IsFastForwarding(const VornAppBase& app)
{
    return app.playingDemo && (app.updateCount < app.fastForwardTo || app.fastForwardToMarker);
}

// The update holds only for a record the demo has read and keeps for an operation to take: the
// loading thread agrees with the demo and nothing else holds the updates.
bool DemoRecordWaits(const VornAppBase& app)
{
    return app.playingDemo && !app.demoBroken && !app.demoNeedHeader && app.updateCount == app.lastDemoUpdate
        && app.loadingCompleted == app.demoLoadingDone && !app.updatesSuspended && !app.minimizedPause;
}

// The updates owed to a step above one update per frame, then the fractional update.
void RunFrameRemainder(VornAppBase& app, double step, bool countAsUndrawn)
{
    app.updateFraction += step - 1.0;
    app.ProcessDelayedDeletes();
    while (app.updateFraction >= 1.0) {
        app.ProcessDemo();
        if (countAsUndrawn)
            ++app.nonDrawCount;
        if (!app.UpdateApp())
            break;
        app.ProcessDelayedDeletes();
        app.updateFraction -= 1.0;
    }
    app.UpdateFramesPartial(static_cast<float>(step));
    app.ProcessDelayedDeletes();
}

// The timing check: one second of game time (100 updates at 10 ms) that took 800 ms or less of
// wall time, three times in a row, means refresh-driven timing runs too fast; it stays off.
void CheckUpdateRate(VornAppBase& app, uint32_t now)
{
    const int32_t interval = std::max(app.updateInterval, 1);
    if (++app.rateCheckCount < (interval + 999) / interval)
        return;
    if (now - app.lastRateCheck <= FastSecondMaxMs) {
        if (++app.fastStrikes >= FastStrikeLimit)
            app.vsyncUnreliable = true;
    } else {
        app.fastStrikes = 0;
    }
    app.lastRateCheck = now;
    app.rateCheckCount = 0;
}

// A redraw that presented nothing.
bool SkipRedraw(VornAppBase& app)
{
    app.updatedSinceRedraw = false;
    app.redrawSkipped = true;
    return false;
}

// Lets the widget manager draw its dirty widgets onto the screen image; true when it drew any.
bool DrawWidgets(VornAppBase& app)
{
    RedrawScope scope(app.inRedraw);
    // Images drawn from in this frame record it as their last-drawn frame.
    CurrentDrawFrame = app.updateCount;
    return app.widgetManager->DrawScreen();
}

// The custom cursor image of the current kind, centred on the widget manager's mouse position,
// over the frame just drawn; nothing while the mouse is outside the window or the kind has no
// image.
void DrawCustomCursor(VornAppBase& app)
{
    WidgetManager& manager = *app.widgetManager;
    if (!app.mouseIn || manager.screenImage == nullptr || app.cursorKind < 0 ||
        app.cursorKind >= static_cast<int32_t>(app.cursorImages.size()))
        return;
    Image* image = app.cursorImages[static_cast<size_t>(app.cursorKind)];
    if (image == nullptr)
        return;
    Graphics g(manager.screenImage);
    // Logical coordinates land on the screen image as the widgets' do.
    g.Translate(-manager.mouseDestRect.x, -manager.mouseDestRect.y);
    g.DrawImage(image, manager.lastMouseX - image->GetWidth() / 2, manager.lastMouseY - image->GetHeight() / 2);
}

} // namespace

bool VornAppBase::UpdateStep()
{
    platform->ApplyPendingResize();

    if (errorPending) {
        if (!pendingError.Empty()) {
            // An error found off the main thread: show it here, shut down in order, then end the
            // process as an error.
            Popup(pendingError, false);
            Shutdown();
            DoExit(1);
        }
        Shutdown();
        // A shut-down application must not update or draw any more; the next pass ends the loop.
        if (shutdown) {
            stepState = 3;
            return true;
        }
    }

    const PassTiming timing = ComputeTiming(*this);

    if (IsFastForwarding(*this)) {
        if (!fastForwardMuted && !showFastForwardFrame) {
            fastForwardMuted = true;
            Mute(true);
        }
        if (!fastForwardFrameTimed) {
            fastForwardFrameTimed = true;
            lastFastForwardFrameMs = host::TickCountMs();
            lastFastForwardFrameUpdate = updateCount;
        }
        while (IsFastForwarding(*this)) {
            ResetUpdateTimer(false);
            const int32_t countBefore = updateCount;
            if (UpdateApp())
                RunFrameRemainder(*this, timing.step, false);
            const uint32_t now = host::TickCountMs();
            const bool frameDue = fastForwardFrameUpdates > 0
                                      ? updateCount - lastFastForwardFrameUpdate >= fastForwardFrameUpdates
                                      : now - lastFastForwardFrameMs >= 1000;
            if (frameDue || showFastForwardFrame) {
                showFastForwardFrame = false;
                lastFastForwardFrameMs = now;
                lastFastForwardFrameUpdate = updateCount;
                Redraw(false);
                stepState = 3;
                return true;
            }
            if (updateCount == countBefore) {
                stepState = 3;
                // A record the demo keeps for an operation of the next pass (a file read, a
                // setting) is taken there at once; a sleep here per record made a busy machine's
                // replay crawl.
                if (DemoRecordWaits(*this))
                    return true;
                // No update could run yet (the loading thread has not caught up with the demo):
                // wait a moment instead of spinning on the window's events.
                return SleepIfAllowed(*this, 1);
            }
        }
    }
    if (fastForwardMuted) {
        fastForwardMuted = false;
        if (soundManager != nullptr)
            soundManager->StopAllSounds();
        Unmute(true);
    }

    // Paused, and a speed of 0 or below, run no update but still end the pass with one interval
    // of sleep: the next pass pumps the window messages again, and the loop does not spin.
    if (paused || updateMultiplier <= 0.0) {
        stepState = 3;
        ProcessDelayedDeletes();
        return SleepIfAllowed(*this, std::max(updateInterval, 0));
    }
    // Stopped for the desktop's screen saver, likewise: the failed updates would otherwise spin a
    // core while nobody watches. The redraw draws nothing then, but still asks the screen-saver
    // check (once a second) whether the game may go on.
    if (updatesSuspended) {
        Redraw(false);
        stepState = 3;
        ProcessDelayedDeletes();
        return SleepIfAllowed(*this, std::max(updateInterval, 0));
    }

    const uint32_t now = host::TickCountMs();
    if (!timing.syncToRefresh)
        AdvanceUpdateClock(*this);

    bool wait = true;
    if (stepState == 1) {
        ++nonDrawCount;
        const bool drawDue = nonDrawCount >= TruncateToInt32(std::ceil(updateMultiplier * 10.0));
        if (!drawDue || !loadingCompleted) {
            bool updateDue = pendingMs >= timing.period;
            if (timing.syncToRefresh) {
                // Right after a frame, so the update is ready for the next one.
                const double threshold = static_cast<double>(TruncateToInt32(timing.period * 0.75));
                updateDue = !updatedSinceRedraw || pendingMs >= threshold;
            }
            if (updateDue) {
                wait = false;
                if (!playingDemo && updateMultiplier == 1.0)
                    CheckUpdateRate(*this, now);
                if (UpdateApp())
                    stepState = 2;
                updatedSinceRedraw = true;
            }
        }
    } else if (stepState == 2) {
        wait = false;
        stepState = 3;
        RunFrameRemainder(*this, timing.step, true);
        if (timing.syncToRefresh)
            pendingMs = std::max(pendingMs - timing.period - 0.2, 0.0);
        else
            pendingMs -= timing.period;
        if (catchUpBlockMs > 0)
            pendingMs = 0.0;
    }

    int64_t sleptMs = 0;
    if (wait) {
        stepState = 3;
        nonDrawCount = 0;
        if (updatedSinceRedraw) {
            Redraw(false);
        } else if (const int64_t sleepMs = TruncateToInt32(timing.period - pendingMs); sleepMs > 0) {
            if (!SleepIfAllowed(*this, sleepMs))
                return false;
            sleptMs = sleepMs;
        }
    }

    // Give the loading thread most of the processor: twice the time this pass worked, less what
    // it already slept.
    if (loadingSleep && !loadingCompleted) {
        const int64_t elapsedMs = host::TickCountMs() - now;
        const int64_t extraMs = std::min(2 * (elapsedMs - sleptMs) - sleptMs, MaxLoadingYieldMs);
        if (extraMs >= 0 && !YieldToLoadingThread(*this, extraMs))
            return false;
    }
    ProcessDelayedDeletes();
    return true;
}

void VornAppBase::UpdateFrames()
{
    ++updateCount;
    // Held while no dialog can be made: a save may fail before the game's dialogs are loaded.
    if (!saveFailurePending.Empty() && CanMakeDialogs()) {
        const DualString lines = saveFailurePending;
        saveFailurePending = DualString();
        static_cast<void>(DoDialog(SaveFailedDialogId, true, GetString("SAVE_FAILED_HEADER", "Progress Not Saved"),
                                   lines, GetDialogDefaults().okLabel, 3));
    }
    if (!minimized)
        widgetManager->UpdateFrame();
    if (musicInterface != nullptr)
        musicInterface->Update();
    CleanSharedImages();
}

bool VornAppBase::UpdateApp()
{
    if (updatesSuspended || minimizedPause)
        return false;
    if (playingDemo && !demoBroken) {
        // The demo and the real loading thread must agree before time may move on.
        if (demoLoadingDone)
            CompleteLoadingThread();
        if (loadingCompleted != demoLoadingDone)
            return false;
        if (updateCount == lastDemoUpdate) {
            const uint32_t now = std::max<uint32_t>(host::TickCountMs(), 1);
            if (demoHeldSinceMs == 0)
                demoHeldSinceMs = now;
            if (now - demoHeldSinceMs < demoHoldLimitMs)
                return false;
            StopDemoPlayback("the game made no use of the record it waits for within " +
                             std::to_string(demoHoldLimitMs / 1000) + " s, so it no longer follows the recording");
            demoHeldSinceMs = 0;
            return false;
        }
        demoHeldSinceMs = 0;
    } else if (CompleteLoadingThread() && recordingDemo) {
        WriteDemoTimingBlock(9, false);
    }
    UpdateFrames();
    if (crashRequested)
        RaiseDeveloperCrash();
    return true;
}

void VornAppBase::UpdateFramesPartial(float fraction)
{
    if (vsyncTiming && !minimized)
        widgetManager->UpdateFrameF(fraction);
}

void VornAppBase::SafeDeleteLater(Widget* object)
{
    deferredDeletes.emplace_back(stepDepth, object);
}

void VornAppBase::ProcessDelayedDeletes()
{
    // Unlink before deleting: a destructor may queue further objects.
    for (auto entry = deferredDeletes.begin(); entry != deferredDeletes.end();) {
        if (entry->first < stepDepth) {
            ++entry;
            continue;
        }
        Widget* object = entry->second;
        entry = deferredDeletes.erase(entry);
        delete object;
    }
}

void VornAppBase::ResetUpdateTimer(bool blockCatchUp)
{
    pendingMs = 0.0;
    lastClockTime = host::TickCountMs();
    if (blockCatchUp)
        catchUpBlockMs = CatchUpBlockMs;
}

bool VornAppBase::Redraw(bool full)
{
    if (inRedraw)
        return false;
    if (displayLost) {
        Present(nullptr);
        return SkipRedraw(*this);
    }
    UpdateDebugOverlay();

    const uint32_t drawStart = host::TickCountMs();
    if (drawStart - lastScreenSaverCheckMs >= 1000) {
        lastScreenSaverCheckMs = drawStart;
        platform->CheckScreenSaver(drawStart);
    }
    if (updatesSuspended)
        return SkipRedraw(*this);

    const bool drawCursor = customCursors || playingDemo;
    const bool redrawAll = fullRedraw || drawCursor;
    if (full || (redrawAll && widgetManager->IsDirty()))
        widgetManager->MarkAllDirty();
    bool drew = DrawWidgets(*this);

    if (!full) {
        const uint32_t now = host::TickCountMs();
        if (!drew && now - lastPresentTime < 1000 && !cursorDirty && !(showOverlay && overlayChanged))
            return SkipRedraw(*this);
        if (static_cast<int32_t>(now - nextPresentTime) < 0)
            return SkipRedraw(*this);
        if (!drew && redrawAll) {
            widgetManager->MarkAllDirty();
            drew = DrawWidgets(*this);
        }
    }
    redrawSkipped = false;

    if (showOverlay && widgetManager->screenImage != nullptr) {
        Graphics g(widgetManager->screenImage);
        DrawDebugOverlay(g);
    }
    if (drawCursor)
        DrawCustomCursor(*this);

    if (waitForVSync && isPhysWindowed && softVSync && display != nullptr) {
        const uint32_t sinceLastMs = host::TickCountMs() - lastPresentTime;
        const int64_t frameTimeMs = display->framePeriod;
        if (sinceLastMs < frameTimeMs) {
            host::SleepMs(static_cast<uint32_t>(frameTimeMs - sinceLastMs));
            AddStartWaitMs(static_cast<uint32_t>(frameTimeMs - sinceLastMs));
        }
    }

    lastPresentTime = host::TickCountMs();
    Present(nullptr);
    if (!framePresented) {
        framePresented = true;
        MarkStartStep("first frame");
    }
    // The frame shows the cursor and the overlay as they are now. A system cursor change sets the
    // flag too; left set, it would present every pass of an idle loop.
    cursorDirty = false;
    overlayChanged = false;
    AdvanceUpdateClock(*this);

    // While loading, at most about one frame per 50 ms is shown, so the loading thread keeps the
    // processor.
    const uint32_t now = host::TickCountMs();
    if (loadingThreadStarted && !loadingThreadDone) {
        nextPresentTime += std::max<uint32_t>(now - drawStart, 15) + 35;
        if (static_cast<int32_t>(nextPresentTime - now) < 0)
            nextPresentTime = now;
    } else {
        nextPresentTime = now;
    }
    updatedSinceRedraw = false;
    return true;
}

void VornAppBase::Present(const Rect* updateRect)
{
    if (inRedraw || shutdown || updatesSuspended)
        return;
    if (platform->RedrawDisplay(updateRect)) {
        displayLost = false;
        lastDisplayRecoveryMs = 0;
        return;
    }

    displayLost = true;
    const uint32_t now = host::TickCountMs();
    const bool mayRecover = hasFocus || (now - lastDisplayRecoveryMs > 1000 && isPhysWindowed);
    if (!mayRecover || platform->IsMinimized() || minimized)
        return;
    // The display initialisation hands the widget manager the new screen image.
    widgetManager->screenImage = nullptr;
    lastDisplayRecoveryMs = now;
    const int result = SetDisplayMode(0);
    if (result == 0)
        return;
    // A windowed display that cannot come back (6) is replaced by full screen while focused.
    if (windowed && result == 6) {
        if (hasFocus && !forceWindowed) {
            SetWindowed(false);
            switchedToFullScreen = true;
        }
        return;
    }
    // A renderer that cannot come back gives way to software drawing; a display that cannot be
    // scaled retries once without the preferred size; anything else waits for the next present.
    if (result == DisplayResultUnknown) {
        Set3D(false, true);
        return;
    }
    HandleDisplayError(result);
}

void VornAppBase::MainLoop()
{
    while (!shutdown) {
        exitLoop = false;
        UpdateAppUntilChange();
    }
}

bool VornAppBase::RunAppStep(bool& updated)
{
    updated = false;
    if (exitLoop)
        return false;
    if (stepState == 3)
        stepState = 0;
    StepDepthScope depth(stepDepth);

    if (stepState == 0) {
        platform->PumpMessages();
        ProcessDemo();
        if (inputQueue.empty())
            stepState = 1;
        else
            ProcessInputQueue(true);
        return true;
    }
    if (throttleState == 2) {
        if (!SleepIfAllowed(*this, std::max(updateInterval, 0)))
            return false;
        stepState = 3;
        return true;
    }
    if (throttleState == 1) {
        throttleState = 2;
        UpdateApp();
        UpdateFramesPartial(1.0f);
        Redraw(false);
        return true;
    }
    const int32_t countBefore = updateCount;
    UpdateStep();
    updated = updateCount != countBefore;
    return true;
}

bool VornAppBase::UpdateAppUntilChange()
{
    bool updated = false;
    if (!RunAppStep(updated))
        return false;
    // A later pass that ends the loop still reports the passes before it.
    while (!updated) {
        if (!RunAppStep(updated))
            return true;
    }
    return true;
}

} // namespace Vorn
