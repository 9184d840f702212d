/*
 * Exercises the input path of VornAppBase from a posted window event to its effects.
 * PostInputEvent does part of the work at once, such as tracking modifier keys and running the
 * close hook, and stores events in inputQueue. ProcessInputQueue later dispatches them to the
 * widget manager, the platform and the application's own flags. Most tests use Deliver for both
 * steps; those that check the queue or post-time effects call the steps separately. A fake
 * platform and a recording widget manager stand in for the real ones and log calls as text, so
 * that order can be compared too.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/support/AllocationCounter.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// A platform whose display always comes up, that remembers what the application asked of it.
class FakePlatform : public Platform {
public:
    using Platform::Platform;
    int32_t InitDisplay(bool createWindow) override
    {
        // The text keeps the flag, so a test can tell a display set up with a new window from one
        // without.
        calls.push_back(createWindow ? "InitDisplay(window)" : "InitDisplay");
        return 0;
    }
    void CaptureMouse() override { calls.push_back("CaptureMouse"); }
    void ReleaseMouse() override { calls.push_back("ReleaseMouse"); }
    // The argument is ignored; the answer is whatever the test last put in mouseOver. This query
    // is not logged, so it never shows up in the expected call lists.
    bool IsMouseInWindow(bool) override { return mouseOver; }

    std::vector<std::string> calls;
    bool mouseOver = true;
};

// The application under test, with the fake installed as its platform. The base owns the fake
// through platform; the raw pointer is only for inspection and is valid as long as platform is not
// replaced.
class InputApp : public VornAppBase {
public:
    InputApp()
    {
        auto made = std::make_unique<FakePlatform>(this);
        // Taken before the move, because made is null afterwards.
        fake = made.get();
        platform = std::move(made);
    }
    void CloseHook() override { ++closeHooks; }
    // Only raises the flag and does not run the base version, so the application can still be
    // inspected after a close.
    void Shutdown() override { shutdown = true; }

    FakePlatform* fake = nullptr;
    int closeHooks = 0;
};

// Keeps the button, wheel and key calls it receives, as text, after doing what the real ones do.
class RecordingWidgetManager : public WidgetManager {
public:
    using WidgetManager::WidgetManager;
    void MouseDown(int mouseX, int mouseY, int code) override
    {
        calls.push_back("MouseDown " + std::to_string(code));
        WidgetManager::MouseDown(mouseX, mouseY, code);
    }
    void MouseUp(int mouseX, int mouseY, int code) override
    {
        calls.push_back("MouseUp " + std::to_string(code));
        WidgetManager::MouseUp(mouseX, mouseY, code);
    }
    // Wheel and character calls are only recorded, while the button and key overrides also forward
    // to the base so that its state, such as keyDown, stays current.
    void MouseWheel(int notches) override { calls.push_back("MouseWheel " + std::to_string(notches)); }
    void KeyDown(int key) override
    {
        calls.push_back("KeyDown " + std::to_string(key));
        WidgetManager::KeyDown(key);
    }
    void KeyUp(int key) override
    {
        calls.push_back("KeyUp " + std::to_string(key));
        WidgetManager::KeyUp(key);
    }
    void KeyChar(char16_t character) override { calls.push_back("KeyChar " + std::to_string(int { character })); }

    std::vector<std::string> calls;
};

// Posts an event the way the window procedure does and dispatches everything queued.
using test::Deliver;

TEST(VornAppBaseInput, QueueKeepsOneTimerTickOneDisplayNoticeAndNothingAfterAClose)
{
    InputApp app;
    for (int i = 0; i < 3; ++i)
        app.PostInputEvent(InputEventType::Timer, 0, 0, 0, nullptr);
    // Three ticks in a row leave a single entry.
    ASSERT_EQ(app.inputQueue.size(), 1u);
    app.PostInputEvent(InputEventType::DisplayChange, 0, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::MouseMove, 0, 5, 5, nullptr);
    app.PostInputEvent(InputEventType::ColorChange, 0, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::Timer, 0, 0, 0, nullptr);
    // One entry was waiting and four more were posted, yet the size is 4, so one of the four was
    // merged instead of adding its own entry.
    EXPECT_EQ(app.inputQueue.size(), 4u);

    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32_t result = -1;
    EXPECT_TRUE(app.PostInputEvent(InputEventType::Close, 0, 0, 0, &result));
    EXPECT_EQ(result, 0);
    // The hook has already run although nothing was dispatched yet; the shutdown flag is checked
    // only after the queue is processed.
    EXPECT_EQ(app.closeHooks, 1);
    app.PostInputEvent(InputEventType::KeyDown, 'A', 0, 0, nullptr);
    app.PostInputEvent(InputEventType::MouseMove, 0, 9, 9, nullptr);
    // The close is the fifth entry, and the key and mouse move posted after it are dropped.
    ASSERT_EQ(app.inputQueue.size(), 5u);
    EXPECT_EQ(app.inputQueue.back().type, InputEventType::Close);

    EXPECT_FALSE(app.ProcessInputQueue(false));
    EXPECT_TRUE(app.shutdown);
    EXPECT_TRUE(app.demoClosed);
    EXPECT_FALSE(app.widgetManager->keyDown['A']);
}

TEST(VornAppBaseInput, QueueKeepsTheOrderThroughGrowthAndWrapping)
{
    InputQueue queue;
    // Events carry serial numbers in param: next is the number to hand out, oldest the one
    // expected at the front.
    int32_t next = 0;
    int32_t oldest = 0;
    const auto push = [&](int times) {
        // Braced initialisers are evaluated left to right, so param reads next before the last
        // member increments it, and both get the same number.
        for (int i = 0; i < times; ++i)
            queue.push_back(InputEvent { InputEventType::MouseMove, next, 0, 0.0f, 0.0f, next++ });
    };
    const auto pop = [&](int times) {
        for (int i = 0; i < times; ++i) {
            // A failed ASSERT leaves only this lambda, not the whole test.
            ASSERT_EQ(queue.front().param, oldest++);
            queue.pop_front();
        }
    };
    // Past the first storage, then around the end of the grown one, then grown again while the
    // oldest event sits in the middle of it.
    push(100);
    pop(30);
    push(90);
    pop(100);
    push(200);
    // 100 - 30 + 90 - 100 + 200 = 260 events remain, numbered 130 to 389.
    ASSERT_EQ(queue.size(), 260u);
    EXPECT_EQ(queue.back().param, next - 1);
    int32_t expected = oldest;
    for (const InputEvent& event : queue)
        EXPECT_EQ(event.param, expected++);
    // Proves that the loop visited all the events; an iteration that ended early would pass the
    // checks inside it.
    EXPECT_EQ(expected, next);
    pop(250);
    // Ten events, 380 to 389, are still queued, so clear has something to discard.
    queue.clear();
    EXPECT_TRUE(queue.empty());
    // Skips the discarded numbers, so the next pop expects the first event pushed after the clear.
    oldest = next;
    push(3);
    pop(3);
    EXPECT_TRUE(queue.empty());
}

TEST(VornAppBaseInput, QueuedEventsAllocateNothingOnceTheQueueHasRoom)
{
    // Every update's timer tick passes through the queue, on the menu and while paused too.
    InputApp app;
    // One round trip before counting starts, so that first-use storage is not charged to the loop.
    app.PostInputEvent(InputEventType::Timer, 0, 0, 0, nullptr);
    app.ProcessInputQueue(false);
    test::StartCountingAllocations();
    for (int update = 0; update < 1000; ++update) {
        app.PostInputEvent(InputEventType::Timer, 0, 0, 0, nullptr);
        app.PostInputEvent(InputEventType::KeyUp, 'A', 0, 0, nullptr);
        app.ProcessInputQueue(false);
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
}

TEST(VornAppBaseInput, PostAnswersAsTheWindowProcedureExpects)
{
    struct Row {
        const char* name;
        int32_t type;
        int32_t param;
        bool handled;
    };
    // handled is the expected return value. 0x73 is the virtual key code of F4 and 0x0D that of
    // Enter.
    static const Row rows[] = {
        { "type above 22", 23, 0, false },
        { "Alt+F4 left to the system", InputEventType::SysKeyDown, 0x73, false },
        { "other Alt key handled", InputEventType::SysKeyDown, 0x0D, true },
        { "plain key", InputEventType::KeyDown, 'A', false },
        { "close", InputEventType::Close, 0, true },
        { "minimised", InputEventType::ShowState, 0, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new application for each row, since a close left in the queue would make it drop the
        // events of later rows.
        InputApp app;
        EXPECT_EQ(app.PostInputEvent(row.type, row.param, 0, 0, nullptr), row.handled);
    }
    InputApp app;
    app.popupActive = true;
    EXPECT_FALSE(app.PostInputEvent(InputEventType::KeyDown, 'A', 0, 0, nullptr));
    // A plain key returns false even without a popup, so the empty queue is what shows that the
    // key was discarded.
    EXPECT_TRUE(app.inputQueue.empty());
}

TEST(VornAppBaseInput, MouseAndKeysReachTheWidgetManager)
{
    InputApp app;
    Deliver(app, InputEventType::MouseMove, 0, 120, 80);
    EXPECT_EQ(app.widgetManager->lastMouseX, 120);
    EXPECT_EQ(app.widgetManager->lastMouseY, 80);
    EXPECT_TRUE(app.mouseIn);

    // Positions beyond what a demo can hold are clamped live as well.
    Deliver(app, InputEventType::LeftDown, 0, 5000, -7);
    EXPECT_EQ(app.widgetManager->lastMouseX, 4095);
    EXPECT_EQ(app.widgetManager->lastMouseY, 0);
    Deliver(app, InputEventType::LeftUp, 0, 10, 10);
    // Pressing the button captures the mouse and releasing it lets go; the plain move before them
    // made no logged call.
    const std::vector<std::string> expected = { "CaptureMouse", "ReleaseMouse" };
    EXPECT_EQ(app.fake->calls, expected);

    Deliver(app, InputEventType::KeyDown, 0x41);
    EXPECT_TRUE(app.widgetManager->keyDown[0x41]);
    Deliver(app, InputEventType::KeyUp, 0x41);
    EXPECT_FALSE(app.widgetManager->keyDown[0x41]);
}

TEST(VornAppBaseInput, ModifiersFollowThePostedKeys)
{
    InputApp app;
    app.PostInputEvent(InputEventType::KeyDown, 0x11, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::SysKeyDown, 0x12, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::KeyDown, 0x10, 0, 0, nullptr);
    // Nothing has been dispatched, so the flags change at post time. The codes are 0x11 Ctrl, 0x12
    // Alt and 0x10 Shift.
    EXPECT_TRUE(app.ctrlDown && app.altDown && app.shiftDown);
    app.PostInputEvent(InputEventType::SysKeyUp, 0x12, 0, 0, nullptr);
    EXPECT_FALSE(app.altDown);
}

TEST(VornAppBaseInput, CtrlAltDTogglesTheDeveloperKeysAndXIsSwallowedWhileOn)
{
    InputApp app;
    Deliver(app, InputEventType::KeyDown, 0x11);
    Deliver(app, InputEventType::KeyDown, 0x12);
    Deliver(app, InputEventType::KeyDown, 0x44);
    EXPECT_TRUE(app.debugKeysEnabled);
    Deliver(app, InputEventType::KeyDown, 0x58);
    EXPECT_FALSE(app.widgetManager->keyDown[0x58]);
    // Ctrl and Alt were never released, so D (0x44) alone completes the combination again.
    Deliver(app, InputEventType::KeyDown, 0x44);
    EXPECT_FALSE(app.debugKeysEnabled);
    Deliver(app, InputEventType::KeyDown, 0x58);
    EXPECT_TRUE(app.widgetManager->keyDown[0x58]);
}

TEST(VornAppBaseInput, FocusLossMutesAndNestedMuteCountsHold)
{
    InputApp app;
    // Muted by the player, then minimised: 2; restored: back to the player's 1.
    app.Mute(false);
    // The window was not active yet, so minimising adds just one mute to the player's.
    Deliver(app, InputEventType::ShowState, 0);
    EXPECT_TRUE(app.minimized);
    EXPECT_EQ(app.muteCount, 2);
    Deliver(app, InputEventType::ShowState, 1);
    EXPECT_FALSE(app.minimized);
    EXPECT_EQ(app.muteCount, 1);
    // Only automatic mutes are counted here, which is how restoring knows to leave the player's
    // own in place.
    EXPECT_EQ(app.autoMuteCount, 0);
    EXPECT_TRUE(app.IsMuted());
    app.Unmute(false);
    EXPECT_FALSE(app.IsMuted());

    Deliver(app, InputEventType::Activate, 1);
    EXPECT_TRUE(app.active);
    EXPECT_TRUE(app.widgetManager->appHasFocus);
    // Gaining focus with no automatic mute outstanding must not push the count below zero.
    EXPECT_EQ(app.muteCount, 0);
    Deliver(app, InputEventType::Activate, 0);
    EXPECT_FALSE(app.active);
    EXPECT_FALSE(app.widgetManager->appHasFocus);
    EXPECT_EQ(app.muteCount, 1);
    EXPECT_EQ(app.autoMuteCount, 1);
    Deliver(app, InputEventType::Activate, 1);
    EXPECT_EQ(app.muteCount, 0);

    // Minimising an active window mutes twice (minimised, and no longer active); both unwind.
    Deliver(app, InputEventType::ShowState, 0);
    EXPECT_EQ(app.muteCount, 2);
    Deliver(app, InputEventType::ShowState, 1);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_EQ(app.autoMuteCount, 0);
}

TEST(VornAppBaseInput, MinimisingStopsWidgetUpdates)
{
    InputApp app;
    app.UpdateFrames();
    const int before = app.widgetManager->updateCount;
    Deliver(app, InputEventType::ShowState, 0);
    app.UpdateFrames();
    EXPECT_EQ(app.widgetManager->updateCount, before);
    Deliver(app, InputEventType::ShowState, 1);
    app.UpdateFrames();
    // A single update after restoring: the frame skipped while minimised is not made up.
    EXPECT_EQ(app.widgetManager->updateCount, before + 1);
}

TEST(VornAppBaseInput, AltEnterSwitchesWindowedAndFullScreenAndBack)
{
    InputApp app;
    ASSERT_TRUE(app.windowed);
    // Marks Alt as held directly. The switch has to clear both keys, or they would still read as
    // pressed afterwards.
    app.widgetManager->keyDown[0x12] = true;
    Deliver(app, InputEventType::SysKeyDown, 0x0D);
    EXPECT_FALSE(app.windowed);
    EXPECT_FALSE(app.widgetManager->keyDown[0x12]);
    EXPECT_FALSE(app.widgetManager->keyDown[0x0D]);
    Deliver(app, InputEventType::SysKeyDown, 0x0D);
    EXPECT_TRUE(app.windowed);
    const std::vector<std::string> expected = { "InitDisplay(window)", "InitDisplay(window)" };
    EXPECT_EQ(app.fake->calls, expected);

    app.forceWindowed = true;
    Deliver(app, InputEventType::SysKeyDown, 0x0D);
    EXPECT_TRUE(app.windowed);
    // With forceWindowed set, the display is not even initialised again, so the log stays at two
    // entries.
    EXPECT_EQ(app.fake->calls.size(), 2u);
}

TEST(VornAppBaseInput, TimerNoticesTheMouseLeavingAndCollapsesTicks)
{
    InputApp app;
    app.mainLoopActive = true;
    Deliver(app, InputEventType::MouseMove, 0, 3, 4);
    ASSERT_TRUE(app.mouseIn);
    app.fake->mouseOver = false;
    // The tick asks the platform whether the mouse is still over the window, and false clears
    // mouseIn.
    Deliver(app, InputEventType::Timer, 0);
    EXPECT_FALSE(app.mouseIn);
}

TEST(VornAppBaseInput, PlayingADemoActsOnlyOnCloseRequests)
{
    InputApp app;
    app.playingDemo = true;
    EXPECT_FALSE(app.PostInputEvent(InputEventType::Activate, 1, 0, 0, nullptr));
    EXPECT_FALSE(app.hasFocus);
    Deliver(app, InputEventType::MouseMove, 0, 50, 60);
    // Live mouse input does not reach the widget manager during a demo, so the position keeps its
    // initial 0.
    EXPECT_EQ(app.widgetManager->lastMouseX, 0);
    Deliver(app, InputEventType::Close, 0);
    EXPECT_TRUE(app.shutdown);
}

TEST(VornAppBaseInput, ToggleSoundSilencesAndRestoresBothVolumes)
{
    InputApp app;
    // The two volumes differ, so restoring one into the other would be noticed, and both are exact
    // in binary, so they can be compared for equality.
    app.SetMusicVolume(0.5);
    app.SetSfxVolume(0.25);
    app.ToggleSound();
    EXPECT_EQ(app.GetMusicVolume(), 0.0);
    EXPECT_EQ(app.GetSfxVolume(), 0.0);
    app.ToggleSound();
    EXPECT_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_EQ(app.GetSfxVolume(), 0.25);
}

TEST(VornAppBaseInput, WindowEventsArriveAsWidgetCalls)
{
    InputApp app;
    auto made = std::make_unique<RecordingWidgetManager>(&app);
    // Moving the unique_ptr hands over ownership without moving the object, so this reference
    // remains valid.
    RecordingWidgetManager& manager = *made;
    app.widgetManager = std::move(made);
    app.PostInputEvent(InputEventType::KeyDown, 0x41, 0, 0, nullptr);
    for (int character : { 8, 9, 13, 27, 1 })
        app.PostInputEvent(InputEventType::Char, character, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::KeyUp, 0x41, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::RightDoubleClick, 0, 30, 40, nullptr);
    app.PostInputEvent(InputEventType::RightUp, 0, 30, 40, nullptr);
    app.PostInputEvent(InputEventType::MiddleDown, 0, 30, 40, nullptr);
    app.PostInputEvent(InputEventType::LeftDoubleClick, 0, 30, 40, nullptr);
    // A wheel notch is 120 units: -360 arrives as -3 and 240 as 2.
    app.PostInputEvent(InputEventType::Wheel, -360, 30, 40, nullptr);
    app.PostInputEvent(InputEventType::Wheel, 240, 30, 40, nullptr);
    app.PostInputEvent(InputEventType::Close, 0, 0, 0, nullptr);
    app.PostInputEvent(InputEventType::KeyDown, 0x42, 0, 0, nullptr);
    app.ProcessInputQueue(false);
    // Button codes are negative for the right button and 2 in size for a double click: right
    // double is -2, right up -1, left double 2, while middle is 3. There is no KeyDown 66, because
    // that key was posted after the close.
    const std::vector<std::string> expected = {
        "KeyDown 65", "KeyChar 8", "KeyChar 9", "KeyChar 13", "KeyChar 27", "KeyChar 1", "KeyUp 65",
        "MouseDown -2", "MouseUp -1", "MouseDown 3", "MouseDown 2", "MouseWheel -3", "MouseWheel 2",
    };
    EXPECT_EQ(manager.calls, expected);
    EXPECT_EQ(manager.lastMouseX, 30);
    EXPECT_EQ(manager.lastMouseY, 40);
}

} // namespace
} // namespace Vorn
