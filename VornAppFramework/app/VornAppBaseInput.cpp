/*
 * Takes in window events, queues them, and acts on them later from the main loop. PostInputEvent
 * notes focus and modifier keys at once and queues the event through QueueInputEvent.
 * ProcessInputQueue then takes events off in order, records them while a demo is recorded, and
 * passes them to the widget manager, the platform or the window-state methods. Focus and
 * minimizing meet in UpdateActive, which drives the counted mute, and changes of the mouse, cursor
 * kind or images meet in ApplyCursor. The rest handles links, the clipboard and the debug keys,
 * with special cases for demo recording and playback.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/devtools/Profiler.h"
#include "VornAppFramework/devtools/TickStopwatch.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/time/Time.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// A blocked loop, the link watch's quiet time and its two verdicts, in milliseconds.
constexpr uint32_t BlockedLoopMs = 500;
constexpr uint32_t UrlQuietMs = 5000;
constexpr uint32_t UrlOpenedMs = 8000;
constexpr uint32_t UrlFailedMs = 12000;

// Demo mouse records hold 12-bit unsigned positions.
constexpr int32_t MaxMouseCoordinate = 4095;

// The range test needs the mouse types numbered in one run from LeftDown to MouseMove;
// MouseMoveOther lies apart and is tested by itself.
bool IsMouseEvent(int32_t type)
{
    return (type >= InputEventType::LeftDown && type <= InputEventType::MouseMove) ||
           type == InputEventType::MouseMoveOther;
}

// The widget manager's button code of a button event; 0 for a move.
int ButtonCodeOf(int32_t type)
{
    // The sign tells left from right and the size counts the clicks, so a right double click is
    // -2; the middle button has 3 to itself.
    switch (type) {
    case InputEventType::LeftDown:
    case InputEventType::LeftUp:
        return 1;
    case InputEventType::RightDown:
    case InputEventType::RightUp:
        return -1;
    case InputEventType::MiddleDown:
    case InputEventType::MiddleUp:
        return 3;
    case InputEventType::LeftDoubleClick:
        return 2;
    case InputEventType::RightDoubleClick:
        return -2;
    default:
        return 0;
    }
}

// The range ends at RightDoubleClick, so that event counts as a press: it captures the mouse and
// reaches MouseDown with code -2.
bool IsButtonDown(int32_t type)
{
    return type >= InputEventType::LeftDown && type <= InputEventType::RightDoubleClick;
}

bool IsButtonUp(int32_t type)
{
    return type >= InputEventType::LeftUp && type <= InputEventType::MiddleUp;
}

bool WidgetKeyHeld(const WidgetManager& manager, int32_t key)
{
    return manager.keyDown[static_cast<size_t>(key)];
}

} // namespace

// Returns true when the event is dealt with here and the window system should do nothing more,
// with 0 stored in result if given. False does not mean dropped: most types are queued and still
// return false.
bool VornAppBase::PostInputEvent(int32_t type, int32_t param, int32_t x, int32_t y, int32_t* result)
{
    if (type < 0 || type > InputEventType::Last)
        return false;
    if (type == InputEventType::Activate) {
        // While playing, activation comes from the demo.
        if (playingDemo)
            return false;
        // Focus is noted before the popup check, so hasFocus stays current even when a popup keeps
        // the event out of the queue. The active flag follows later, in UpdateActive.
        hasFocus = param != 0;
    }
    if (popupActive)
        return false;

    const bool keyDownEvent = type == InputEventType::KeyDown || type == InputEventType::SysKeyDown;
    const bool keyUpEvent = type == InputEventType::KeyUp || type == InputEventType::SysKeyUp;
    if (keyDownEvent || keyUpEvent) {
        // The modifiers are updated before KeyHook runs, so a press of Ctrl itself already arrives
        // there with ctrlDown set.
        if (param == host::VK_CONTROL)
            ctrlDown = keyDownEvent;
        else if (param == host::VK_MENU)
            altDown = keyDownEvent;
        else if (param == host::VK_SHIFT)
            shiftDown = keyDownEvent;
        // A key the hook claims is not queued, so neither the widgets nor a demo recording see it.
        if (keyDownEvent && KeyHook(param, ctrlDown, altDown)) {
            if (result != nullptr)
                *result = 0;
            return true;
        }
    }

    // While playing, the real keyboard drives only the playback controls.
    // A playback dialog takes the keyboard itself.
    if (playingDemo && !demoDialogOpen && type == InputEventType::Char)
        DemoPlaybackKey(param);
    // ProcessInputQueue ignores live keys during playback, so the debug keys have to be served
    // here. The return value does not matter, since the widgets will not get the key anyway.
    if (playingDemo && !demoDialogOpen && type == InputEventType::KeyDown)
        DebugKey(param);

    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.param = param;
    // The result is ignored: an event the queue turns away still gets the return value of its type
    // below.
    QueueInputEvent(event);

    switch (type) {
    case InputEventType::ShowState:
        minimizedNow = param == 0;
        return false;
    case InputEventType::SysKeyDown:
        // Alt+F4 is left to the window system, which turns it into a close request.
        if (param == host::VK_F4)
            return false;
        break;
    // The hook runs now, but the shutdown waits until ProcessInputQueue reaches the queued event.
    // Returning true keeps the window system from closing the window by itself.
    case InputEventType::Close:
        CloseHook();
        break;
    default:
        return false;
    }
    if (result != nullptr)
        *result = 0;
    return true;
}

void InputQueue::push_back(const InputEvent& event)
{
    // With no storage yet, 0 equals 0, so the first push allocates 64 slots; later growth gives
    // 128, 256 and so on.
    if (count == slots.size()) {
        // The events move to the front of storage twice as large, oldest first.
        std::vector<InputEvent> larger(std::max<size_t>(slots.size() * 2, 64));
        for (size_t i = 0; i < count; ++i)
            larger[i] = At(i);
        slots = std::move(larger);
        head = 0;
    }
    // The mask wraps the index only because the size is a power of two. With 64 slots, head 62 and
    // count 3, the event goes to 65 & 63 = 1.
    slots[(head + count) & (slots.size() - 1)] = event;
    ++count;
}

void InputQueue::pop_front()
{
    // The caller must check that the queue is not empty; the assert is absent from builds with
    // NDEBUG.
    assert(count > 0);
    head = (head + 1) & (slots.size() - 1);
    --count;
}

void InputQueue::clear()
{
    // The slots stay allocated for the next events; only the position and the count are reset.
    head = 0;
    count = 0;
}

// Returns false when the event is dropped because a popup is up or the queue makes it pointless.
bool VornAppBase::QueueInputEvent(const InputEvent& event)
{
    if (popupActive)
        return false;
    if (!inputQueue.empty()) {
        // Nothing is queued behind a Close, so a waiting Close is the last event in the queue.
        if (inputQueue.back().type == InputEventType::Close)
            return false;
        // Only neighbouring timers merge, so a slow loop does not pile them up. A timer that
        // follows a key event is still queued and keeps its place in the order.
        if (event.type == InputEventType::Timer && inputQueue.back().type == InputEventType::Timer)
            return false;
        const auto isDisplayNotice = [](const InputEvent& queued) {
            return queued.type == InputEventType::DisplayChange || queued.type == InputEventType::ColorChange;
        };
        // ProcessInputQueue treats both notices alike, so one of either kind anywhere in the queue
        // stands for the new one.
        if (isDisplayNotice(event) && std::any_of(inputQueue.begin(), inputQueue.end(), isDisplayNotice))
            return false;
    }
    inputQueue.push_back(event);
    return true;
}

// Returns true while events remain. The main loop passes oneOnly, so each of its passes handles
// one event, and it goes on to updating only once the queue is empty.
bool VornAppBase::ProcessInputQueue(bool oneOnly)
{
    while (!inputQueue.empty()) {
        // The event is copied before it is popped, because a handler may queue more events and a
        // full queue moves to new storage.
        InputEvent event = inputQueue.front();
        inputQueue.pop_front();
        const int32_t type = event.type;
        if (IsMouseEvent(type)) {
            // A demo keeps positions in 12 unsigned bits; live play sees the same clamped value,
            // so that a replay matches it.
            event.x = std::clamp(event.x, 0, MaxMouseCoordinate);
            event.y = std::clamp(event.y, 0, MaxMouseCoordinate);
        }
        // Recorded before it takes effect, so a mouse-enter or mouse-leave block written by the
        // handling below follows its event in the demo.
        if (recordingDemo && !shutdown)
            RecordInputEvent(type, event.param, event.x, event.y);

        // During playback live events are taken off the queue and otherwise ignored, unless a
        // playback dialog needs them. Close is handled after this block and works in either case.
        if (!playingDemo || demoDialogOpen) {
            switch (type) {
            case InputEventType::ShowState:
                if (!shutdown) {
                    SetMinimized(event.param == 0);
                    if (event.param == 2)
                        Maximized();
                }
                break;
            case InputEventType::Moved:
                if (windowed)
                    platform->SaveWindowPosition();
                break;
            case InputEventType::Timer:
                if (!crashed && mainLoopActive) {
                    const uint32_t now = host::TickCountMs();
                    // A gap of more than 500 ms between timer events means the loop was blocked,
                    // so the quiet time starts over. The unsigned difference stays right when the
                    // tick count wraps.
                    if (now - lastTimerTick > BlockedLoopMs)
                        inactiveSince = now;
                    lastTimerTick = now;
                    // A verdict needs more than 5 s without a stall. Without focus the link counts
                    // as opened after 8 s; with focus it counts as failed after 12 s. If a stall
                    // ends 6 s after opening, the unfocused verdict comes only after 11 s.
                    if (urlPending && now - inactiveSince > UrlQuietMs) {
                        if (now - urlOpenTick > UrlOpenedMs && !hasFocus)
                            UrlOpened(pendingUrl);
                        else if (now - urlOpenTick > UrlFailedMs && hasFocus)
                            UrlOpenFailed(pendingUrl);
                    }
                    const bool inWindow = platform->IsMouseInWindow(false);
                    // Polling notices the mouse leaving the window, when no further mouse event
                    // may arrive. Block 7 records an entry and block 8 an exit.
                    if (inWindow != mouseIn) {
                        if (recordingDemo && !shutdown)
                            WriteDemoTimingBlock(inWindow ? 7 : 8, false);
                        if (!inWindow) {
                            int32_t cursorX = 0;
                            int32_t cursorY = 0;
                            platform->GetCursorPos(cursorX, cursorY);
                            widgetManager->SetRawMousePos(cursorX, cursorY);
                            widgetManager->MapMouse(cursorX, cursorY);
                            widgetManager->MouseExit(cursorX, cursorY);
                        }
                        mouseIn = inWindow;
                        ApplyCursor();
                    }
                }
                break;
            case InputEventType::KeyDown:
            case InputEventType::SysKeyDown:
                // Takes the time of the last timer event rather than the clock, so it is only as
                // fine as the timer.
                lastInputTick = lastTimerTick;
                // Alt+Enter switches between window and full screen. The key does not reach the
                // widgets even when the switch is not allowed.
                if (type == InputEventType::SysKeyDown && event.param == host::VK_RETURN) {
                    if (!switchedToFullScreen && !forceWindowed) {
                        SetWindowed(!windowed);
                        // Key-up events can get lost during the switch, which would leave Alt
                        // held.
                        ClearKeyStates();
                    }
                    break;
                }
                if (event.param == 'D' && WidgetKeyHeld(*widgetManager, host::VK_CONTROL) &&
                    WidgetKeyHeld(*widgetManager, host::VK_MENU))
                    debugKeysEnabled = !debugKeysEnabled;
                // A key reaches the widgets unless debug keys are on and DebugKey returns true.
                // The D that toggles them gets false there, so the widgets see it too.
                if (!debugKeysEnabled || !DebugKey(event.param))
                    widgetManager->KeyDown(event.param);
                break;
            case InputEventType::KeyUp:
            case InputEventType::SysKeyUp:
                lastInputTick = lastTimerTick;
                widgetManager->KeyUp(event.param);
                break;
            case InputEventType::Char:
                lastInputTick = lastTimerTick;
                widgetManager->KeyChar(static_cast<char16_t>(event.param));
                break;
            case InputEventType::Wheel:
                // Whole division: 240 gives 2, -120 gives -1, and a step below 120 gives 0.
                widgetManager->MouseWheel(event.param / 120);
                break;
            case InputEventType::DisplayChange:
            case InputEventType::ColorChange:
                widgetManager->NotifyAll();
                widgetManager->MarkAllDirty();
                break;
            case InputEventType::Activate:
                if (!crashed && !shutdown) {
                    UpdateActive();
                    if (hasFocus && !windowed)
                        widgetManager->MarkAllDirty();
                    // Losing focus while a link is pending is taken as the browser coming to the
                    // front, without waiting for the timer's verdict.
                    if (urlPending && !hasFocus)
                        UrlOpened(pendingUrl);
                }
                break;
            default:
                if (!IsMouseEvent(type))
                    break;
                // A plain move leaves the pause in place; the other mouse events end it.
                if (minimizedPause && type != InputEventType::MouseMove)
                    SetMinimizedPause(false);
                if (crashed)
                    break;
                {
                    // A move to the position already known is not counted as player input; a click
                    // on the same spot is.
                    const bool sameMove = type == InputEventType::MouseMove &&
                                          widgetManager->rawMouseX == event.x && widgetManager->rawMouseY == event.y;
                    if (!sameMove)
                        lastInputTick = lastTimerTick;
                    // The unmapped position is stored, because the test above compares the next
                    // event with it.
                    widgetManager->SetRawMousePos(event.x, event.y);
                    int mouseX = event.x;
                    int mouseY = event.y;
                    widgetManager->MapMouse(mouseX, mouseY);
                    widgetManager->SetMousePosF(static_cast<float>(mouseX), static_cast<float>(mouseY));
                    widgetManager->MouseMove(mouseX, mouseY);
                    // A mouse event counts as an entry at once, without waiting for the timer's
                    // poll.
                    if (!mouseIn) {
                        if (recordingDemo && !shutdown)
                            WriteDemoTimingBlock(7, false);
                        mouseIn = true;
                        ApplyCursor();
                    }
                    if (IsButtonDown(type)) {
                        // Capture keeps the release coming to this window when a drag ends outside
                        // it.
                        platform->CaptureMouse();
                        widgetManager->MouseDown(mouseX, mouseY, ButtonCodeOf(type));
                    } else if (IsButtonUp(type)) {
                        widgetManager->MouseUp(mouseX, mouseY, ButtonCodeOf(type));
                        // Checked after MouseUp, so the capture lasts until the last button is up:
                        // with left and right held, releasing left keeps it.
                        if (widgetManager->heldButtons == 0)
                            platform->ReleaseMouse();
                    }
                }
                break;
            }
        }
        if (type == InputEventType::Close) {
            demoClosed = true;
            Shutdown();
        }
        if (oneOnly)
            break;
    }
    return !inputQueue.empty();
}

void VornAppBase::ClearKeyStates()
{
    // Key state is held twice, in the widget manager's table and in the flags PostInputEvent
    // keeps, and both must be cleared together.
    if (widgetManager != nullptr)
        widgetManager->keyDown.fill(false);
    ctrlDown = false;
    altDown = false;
    shiftDown = false;
}

void VornAppBase::SetMinimized(bool minimize)
{
    // Acting only on a change keeps each automatic Mute paired with one Unmute. With
    // muteOnLostFocus, minimizing a focused window mutes twice, here and in UpdateActive (count
    // 2), and restoring it with focus takes both back (count 0).
    if (minimize == minimized)
        return;
    minimized = minimize;
    if (minimize) {
        if (muteOnLostFocus)
            Mute(true);
    } else {
        if (muteOnLostFocus)
            Unmute(true);
        widgetManager->MarkAllDirty();
    }
    UpdateActive();
}

void VornAppBase::UpdateActive()
{
    const bool nowActive = hasFocus && !minimized;
    if (nowActive == active)
        return;
    // Stored before the hooks run, so a nested call finds no change and returns.
    active = nowActive;
    if (active) {
        if (muteOnLostFocus)
            Unmute(true);
        widgetManager->GotFocus();
        GotFocus();
    } else {
        if (muteOnLostFocus)
            Mute(true);
        widgetManager->LostFocus();
        LostFocus();
        platform->ReleaseMouse();
        widgetManager->ReleaseMouseCapture();
    }
}

// While the pause is set, UpdateApp refuses to run, so game time stands still.
void VornAppBase::SetMinimizedPause(bool pause)
{
    if (pause == minimizedPause)
        return;
    minimizedPause = pause;
    // Its own pause flag, so that music a mute paused stays paused when the window comes back.
    if (pause) {
        if (musicInterface != nullptr)
            musicInterface->SetPaused(true);
        if (soundManager != nullptr)
            soundManager->SetPaused(true);
        return;
    }
    // Drops the time spent paused, so the updates do not try to catch up on it.
    ResetUpdateTimer(false);
    // If the application is still suspended, the flag is cleared but music and sounds stay paused.
    if (suspended)
        return;
    if (musicInterface != nullptr)
        musicInterface->SetPaused(false);
    if (soundManager != nullptr)
        soundManager->SetPaused(false);
}

void VornAppBase::Mute(bool automatic)
{
    // The count may come from the stored settings at any size; it must not wrap.
    if (muteCount == std::numeric_limits<int32_t>::max())
        return;
    ++muteCount;
    if (automatic)
        ++autoMuteCount;
    // Setting each volume to its stored value sends it again, and the setters send 0 while muted.
    // The stored value is kept for Unmute.
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
    // Only the first of several nested mutes pauses the music.
    if (muteCount == 1 && muteStopsMusic && musicInterface != nullptr)
        musicInterface->PauseAllMusic();
}

void VornAppBase::Unmute(bool automatic)
{
    // An Unmute without a matching Mute leaves the count at 0 instead of going negative.
    if (muteCount > 0) {
        --muteCount;
        if (automatic && autoMuteCount > 0)
            --autoMuteCount;
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
    if (muteCount == 0 && muteStopsMusic && musicInterface != nullptr)
        musicInterface->ResumeAllMusic();
}

void VornAppBase::SetMusicVolume(double volume)
{
    musicVolume = volume;
    if (musicInterface != nullptr)
        musicInterface->SetVolume(IsMuted() ? 0.0 : volume);
}

void VornAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager != nullptr)
        soundManager->SetVolume(IsMuted() ? 0.0 : volume);
}

// Music and effects toggle separately: with music at 0 and effects at 0.5, one call restores the
// saved music volume and silences the effects.
void VornAppBase::ToggleSound()
{
    if (GetMusicVolume() != 0.0) {
        savedMusicVolume = GetMusicVolume();
        SetMusicVolume(0.0);
    } else {
        SetMusicVolume(savedMusicVolume);
    }
    if (GetSfxVolume() != 0.0) {
        savedSfxVolume = GetSfxVolume();
        SetSfxVolume(0.0);
    } else {
        SetSfxVolume(savedSfxVolume);
    }
}

void VornAppBase::SetCursor(int32_t kind)
{
    // Any kind is accepted; ApplyCursor treats one outside the table as having no image.
    cursorKind = kind;
    ApplyCursor();
}

void VornAppBase::SetCursorImage(int32_t kind, Image* image)
{
    if (kind < 0 || kind >= CursorKind::Count)
        return;
    // Only the pointer is stored, so the image must stay alive while it is in the table. Null
    // brings back the system cursor for this kind.
    cursorImages[static_cast<size_t>(kind)] = image;
    ApplyCursor();
}

void VornAppBase::SetCustomCursors(bool on)
{
    customCursors = on;
    ApplyCursor();
}

void VornAppBase::ApplyCursor()
{
    if (display == nullptr)
        return;
    Image* image = cursorKind >= 0 && cursorKind < CursorKind::Count ? cursorImages[static_cast<size_t>(cursorKind)]
                                                                      : nullptr;
    // An image is used only inside the window, and only during playback, with custom cursors on,
    // or for the Custom kind.
    if (!crashed && mouseIn && image != nullptr && (playingDemo || customCursors || cursorKind == CursorKind::Custom)) {
        if (platform->SetHardwareCursor(image))
            cursorDirty = true;
        appliedCursorImage = image;
        // Without a hardware cursor the redraw draws the image itself.
        int32_t systemKind = CursorKind::Hidden;
        // During playback the demo moves the drawn cursor, so the real mouse shows NotAllowed over
        // the window.
        if (playingDemo)
            systemKind = platform->IsMouseInWindow(false) ? CursorKind::NotAllowed : CursorKind::Pointer;
        platform->SetSystemCursor(systemKind);
        appliedSystemCursor = systemKind;
        return;
    }
    const int32_t systemKind = crashed || !mouseIn ? -1 : cursorKind;
    // Marks the cursor dirty only on a real change, because a dirty cursor makes Redraw present a
    // frame even if no widget was drawn.
    if (systemKind != appliedSystemCursor || appliedCursorImage != nullptr)
        cursorDirty = true;
    platform->SetSystemCursor(systemKind);
    platform->SetHardwareCursor(nullptr);
    appliedSystemCursor = systemKind;
    appliedCursorImage = nullptr;
}

bool VornAppBase::OpenURL(const std::string& url, bool quitAfter)
{
    // A repeated request for the link still pending does not open it again; a different link
    // replaces the pending one.
    if (urlPending && pendingUrl == url)
        return true;
    quitAfterUrl = quitAfter;
    urlPending = true;
    pendingUrl = url;
    // The timer handler measures its 8 s and 12 s from here.
    urlOpenTick = host::TickCountMs();
    if (OpenLink(url))
        return true;
    UrlOpenFailed(url);
    return false;
}

void VornAppBase::CopyToClipboard(const DualString& text)
{
    // Playback must not overwrite the player's real clipboard.
    if (playingDemo)
        return;
    platform->SetClipboard(text);
}

DualString VornAppBase::GetClipboard()
{
    DualString text;
    if (!playingDemo)
        text = platform->GetClipboard();
    // The clipboard may hold anything the player copied; a demo file keeps none of it.
    DualString synced = recordingDemo ? DualString() : text;
    // Called in each mode, so recording and playback meet this sync at the same point. Playback
    // returns the synced text; otherwise the caller gets the real one.
    DemoSyncDualString(synced);
    return playingDemo ? synced : text;
}

void VornAppBase::ShowKeyboard(bool show, int32_t& result)
{
    platform->ShowKeyboard(show, result);
}

void VornAppBase::SetDebugOverlay(bool show, int32_t kind, bool extra)
{
    // Kind 4 becomes 0, which lets DebugKey cycle by simply adding 1.
    if (kind < 0 || kind > 3)
        kind = 0;
    showOverlay = show;
    overlayKind = kind;
    overlayExtra = extra;
    if (show) {
        // The measurement restarts on each call that shows the overlay, so a rate does not mix
        // frames from before it.
        gFrameStopwatch.Start();
        overlayFrames = 0;
        overlayRate = 0;
        overlayFirstMeasure = true;
    }
}

// Returns true to keep the key from the widgets. Q and R act and still return false, so the
// widgets get them as well.
bool VornAppBase::DebugKey(int key)
{
    const bool shift = WidgetKeyHeld(*widgetManager, host::VK_SHIFT);
    const bool ctrl = WidgetKeyHeld(*widgetManager, host::VK_CONTROL);
    const bool alt = WidgetKeyHeld(*widgetManager, host::VK_MENU);
    switch (key) {
    case 'Q':
        if (!ProfileIsEnabled()) {
            ResetUpdateTimer(false);
            ProfileStart();
        } else {
            ProfileStop();
            MsgBox(DualString(ProfileReport().c_str()), "Perf Results", 0);
            // The time spent on the report must not be made up by extra updates.
            ResetUpdateTimer(false);
        }
        return false;
    case 'R':
        widgetManager->MarkAllDirty();
        if (!ctrl && !shift) {
            SetDebugOverlay(!showOverlay, overlayKind, overlayExtra);
            return false;
        }
        // Shift moves to the next kind and Ctrl flips the extra flag; either one also turns the
        // overlay on.
        SetDebugOverlay(true, shift ? overlayKind + 1 : overlayKind, ctrl ? !overlayExtra : overlayExtra);
        return false;
    case 'W':
        // Alt is tested first, then Ctrl, then Shift, so with Alt held the other two only serve as
        // arguments.
        if (alt) {
            ToggleRendererSwitch(ctrl, shift);
            return true;
        }
        if (ctrl) {
            platform->Cycle3DImpl(shift ? -1 : 1);
            return true;
        }
        if (shift) {
            const bool on = !Is3DAccelerated();
            Set3D(on, true);
            // A throttled main loop may only sleep, so the new mode is drawn from here.
            if (throttleState != 0)
                Redraw(false);
            MsgBox(DualString(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF")), "Mode Switch", 0);
            return true;
        }
        platform->ShowVideoStats();
        return true;
    case 'X':
        return true;
    case 'Z':
        // The pair is tested before Shift alone, which would otherwise catch it.
        if (shift && ctrl)
            DumpImageMemory();
        else if (shift)
            platform->DumpImages();
        else
            platform->TakeScreenshot();
        return true;
    default:
        return false;
    }
}

} // namespace Vorn
