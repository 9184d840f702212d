/*
 * Feeds mouse, key and touch input straight into a WidgetManager, with no window, and compares the
 * calls its widgets log, or the manager's own state, with what is expected. The usual path is to
 * build a scene, clear the log of calls made while building, send input and take the log. The
 * tests cover button capture, the mapping from window to logical coordinates, the application's
 * hooks that see input first, the touch slots, and widgets that leave the tree inside their own
 * handlers.
 */
#include "VornAppFramework/widgets/WidgetManager.h"

#include "host/time/Time.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::LogWidget;
using test::Scene;

TEST(WidgetManagerInput, ScriptedInputReachesTheExpectedWidgetCalls)
{
    for (const test::InputScript& script : test::MouseAndKeyScripts()) {
        SCOPED_TRACE(script.name);
        Scene scene;
        script.build(scene);
        scene.log.clear();
        // The window test replays these scripts against the same expected lists, so a change to a
        // script or its list affects both tests.
        for (const test::ScriptStep& step : script.steps)
            test::FeedLikeTheApplication(scene.manager, step);
        EXPECT_EQ(scene.TakeLog(), script.expected);
    }
}

TEST(WidgetManagerInput, HeldAndCapturedButtonsFollowPressesAndReleases)
{
    Scene scene;
    test::TwoButtons(scene);
    WidgetManager& manager = scene.manager;
    manager.MouseDown(110, 110, 1);
    manager.MouseDown(110, 110, 3);
    // Button argument 1 sets the left flag and 3 the middle flag. Both stay set together, since
    // the second press adds to the first.
    EXPECT_EQ(manager.heldButtons, WidgetManager::LeftButton | WidgetManager::MiddleButton);
    EXPECT_EQ(manager.downButtons, WidgetManager::LeftButton | WidgetManager::MiddleButton);
    // The id is not the argument passed in: the middle press, sent as 3, is recorded as 2.
    EXPECT_EQ(manager.lastDownButtonId, 2);
    EXPECT_TRUE(manager.IsLeftButtonDown());
    manager.MouseUp(110, 110, 1);
    EXPECT_FALSE(manager.IsLeftButtonDown());
    EXPECT_NE(manager.lastDownWidget, nullptr) << "the middle button still holds the capture";

    // Releasing the capture leaves no button down or held: their releases go to another window.
    manager.ReleaseMouseCapture();
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    EXPECT_EQ(manager.downButtons, 0);
    EXPECT_EQ(manager.heldButtons, 0);

    // A press on empty space cut short the same way does not leave later moves as drags.
    manager.MouseDown(50, 50, -1);
    EXPECT_EQ(manager.lastDownButtonId, -1);
    manager.ReleaseMouseCapture();
    scene.log.clear();
    // Had the cut-off press still counted, this move would be a drag. Instead it is a plain hover:
    // the widget is entered first and then gets the move in its own coordinates, (310, 110)
    // becoming (10, 10).
    manager.MouseMove(310, 110);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "other.MouseEnter", "other.MouseMove(10,10)" }));
}

TEST(WidgetManagerInput, WindowCoordinatesMapToLogicalOnesOnlyThroughUsableRectangles)
{
    // dest is the logical rectangle and source the window area that shows it; x and y are window
    // coordinates.
    struct Row {
        const char* name;
        Rect dest;
        Rect source;
        int x;
        int y;
        int mappedX;
        int mappedY;
    };
    // The expected values follow (x - source.x) * dest width / source width + dest.x, with the
    // fraction dropped toward zero, and likewise for y. In the window of twice the size, 801 * 800
    // / 1600 is 400.5 and gives 400. In the letterboxed one, 72 gives -8 * 800 / 1440, about -4.4,
    // so -4, while 79 gives about -0.6, so 0. A result of 4,000,000,000 is held at 2147483647. A
    // rectangle with a zero side leaves the point as it was.
    static const Row rows[] = {
        { "one to one", Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), 123, 456, 123, 456 },
        { "window twice the size", Rect(0, 0, 800, 600), Rect(0, 0, 1600, 1200), 801, 599, 400, 299 },
        { "letterboxed window", Rect(0, 0, 800, 600), Rect(80, 0, 1440, 1080), 80, 1079, 0, 599 },
        { "left of the picture truncates toward zero", Rect(0, 0, 800, 600), Rect(80, 0, 1440, 1080), 79, 0, 0, 0 },
        { "far left of the picture", Rect(0, 0, 800, 600), Rect(80, 0, 1440, 1080), 72, 0, -4, 0 },
        { "offset destination", Rect(10, 20, 100, 100), Rect(0, 0, 100, 100), 5, 5, 15, 25 },
        { "products beyond 32 bits", Rect(0, 0, 2000000000, 2000000000), Rect(0, 0, 1, 1), 1, 1, 2000000000,
          2000000000 },
        { "results beyond the int range saturate", Rect(0, 0, 2000000000, 10), Rect(0, 0, 1, 1), 2, -1,
          2147483647, -10 },
        { "no source area leaves the point", Rect(0, 0, 800, 600), Rect(0, 0, 0, 600), 7, 8, 7, 8 },
        { "no destination area leaves the point", Rect(0, 0, 800, 0), Rect(0, 0, 800, 600), 7, 8, 7, 8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.manager.SetInputRects(row.dest, row.source);
        int x = row.x;
        int y = row.y;
        scene.manager.MapMouse(x, y);
        EXPECT_EQ(x, row.mappedX);
        EXPECT_EQ(y, row.mappedY);
    }

    // The optional transform applies after the rectangles.
    Scene scene;
    scene.manager.SetInputRects(Rect(0, 0, 800, 600), Rect(0, 0, 400, 300));
    // The rectangles double (10, 10) to (20, 20), then the shift gives (19.5, 23), cut to (19,
    // 23). Shifting first would have given 26 for y, so the result also proves the order.
    scene.manager.mouseTransform.Translate(-0.5f, 3.0f);
    scene.manager.useMouseTransform = true;
    int x = 10;
    int y = 10;
    scene.manager.MapMouse(x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 23);
    // With an application behind the manager, the 800 wide logical rectangle does not change its
    // width; the bare manager in the next test does take its size from the rectangle.
    EXPECT_EQ(scene.manager.width, 640) << "the application's logical size";
}

TEST(WidgetManagerInput, MouseEventsWaitForUsableInputRectangles)
{
    Scene scene;
    test::TwoButtons(scene);
    WidgetManager& manager = scene.manager;
    // Empty rectangles, as before any display size is known: mouse events are dropped whole, and
    // the press leaves no held button behind.
    manager.SetInputRects(Rect(), Rect());
    scene.log.clear();
    manager.MouseMove(110, 110);
    manager.MouseDown(110, 110, 1);
    manager.MouseUp(110, 110, 1);
    EXPECT_TRUE(scene.log.empty());
    EXPECT_EQ(manager.heldButtons, 0);

    manager.SetInputRects(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
    // The same move now logs a MouseEnter, so the dropped one did not leave the widget marked as
    // hovered.
    manager.MouseMove(110, 110);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "button.MouseEnter", "button.MouseMove(10,10)" }));

    // A manager without an application takes its size from the logical rectangle.
    WidgetManager bare(nullptr);
    EXPECT_EQ(bare.mouseSourceRect, Rect());
    bare.SetInputRects(Rect(0, 0, 320, 200), Rect(0, 0, 640, 400));
    EXPECT_EQ(bare.width, 320);
    EXPECT_EQ(bare.height, 200);
}

TEST(WidgetManagerInput, ApplicationSeesKeysAndTouchesFirst)
{
    Scene scene;
    LogWidget& field = scene.Add("field", 0, 0, 100, 100);
    scene.manager.SetFocus(&field);
    scene.app.consumeKeys = true;
    scene.app.consumePointers = true;
    scene.log.clear();
    scene.manager.KeyDown(65);
    scene.manager.KeyChar(u'a');
    scene.manager.KeyUp(65);
    // Code 300 lies beyond the keyDown table, yet the hook must still see it.
    scene.manager.KeyDown(300);
    scene.manager.TouchEvent(0, 3, 10, 10);
    scene.manager.TouchEvent(0, 10, 10, 10);
    EXPECT_TRUE(scene.log.empty());
    EXPECT_FALSE(scene.manager.keyDown[65]) << "the table follows the keys even when the hook takes them";
    // Each entry holds the key code, the character and 1 for down or 0 for up. KeyChar passes only
    // the character, 97 for 'a', with a key code of 0.
    EXPECT_EQ(scene.app.keyHookCalls, (std::vector<std::string> { "(65,0,1)", "(0,97,1)", "(65,0,0)", "(300,0,1)" }));
    EXPECT_EQ(scene.app.pointerHookCalls, (std::vector<std::string> { "(0,3,10,10)" })) << "index 10 is ignored";
    // A touch that the hook takes never occupies its slot.
    EXPECT_FALSE(scene.manager.GetTouchSlot(3)->active);

    scene.app.consumeKeys = false;
    scene.manager.KeyDown(300);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "field.KeyDown(300)" })) << "beyond the table, still delivered";
}

// Runs a touch script on a slot and logs the slot's double-tap answer after each touch begins.
struct TouchStep {
    int kind; // 0 began, 1 moved, 2 ended, 3 cancelled, -1 advance the clock by x ms, -2 disable "pad"
    int x;
    int y;
};

TEST(WidgetManagerInput, TouchSlotsDeliverRelativeEventsAndRecogniseDoubleTaps)
{
    struct Row {
        const char* name;
        uint32_t startMs;
        std::vector<TouchStep> steps;
        CallLog expected;
    };
    // The pad's corner is at (100, 100) on the screen, 50 for the panel plus 50 of its own, so a
    // touch at 110 is logged as 10. Both limits are exclusive: 299 ms and 29 px pass, 300 ms or 30
    // px do not. In the wrapping row the clock starts 128 ms before the 32-bit count overflows and
    // moves on by 256 to 128; unsigned subtraction still yields 256, which is under 300.
    static const Row rows[] = {
        { "two taps within 300 ms and 29 px make a double tap, a third right after does not", 1000,
          { { 0, 110, 110 }, { 2, 110, 110 }, { -1, 299, 0 }, { 0, 139, 110 }, { 2, 139, 110 }, { 0, 139, 110 },
            { 2, 139, 110 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchEnded(0,10,10)", "pad.TouchBegan(0,39,10)", "double",
            "pad.TouchEnded(0,39,10)", "pad.TouchBegan(0,39,10)", "single", "pad.TouchEnded(0,39,10)" } },
        { "300 ms is too late", 1000, { { 0, 110, 110 }, { 2, 110, 110 }, { -1, 300, 0 }, { 0, 110, 110 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchEnded(0,10,10)", "pad.TouchBegan(0,10,10)", "single" } },
        { "30 px away is too far", 1000, { { 0, 110, 110 }, { 2, 110, 110 }, { 0, 110, 140 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchEnded(0,10,10)", "pad.TouchBegan(0,10,40)", "single" } },
        { "a first touch that slid 30 px before lifting is no tap", 1000,
          { { 0, 110, 110 }, { 1, 140, 110 }, { 2, 140, 110 }, { 0, 110, 110 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchMoved(0,40,10)", "pad.TouchEnded(0,40,10)",
            "pad.TouchBegan(0,10,10)", "single" } },
        { "the tick count wrapping between the taps", 0xFFFFFF80u,
          { { 0, 110, 110 }, { 2, 110, 110 }, { -1, 256, 0 }, { 0, 110, 110 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchEnded(0,10,10)", "pad.TouchBegan(0,10,10)", "double" } },
        { "a disabled widget gets its touch cancelled at the last position, later events reach nobody", 1000,
          { { 0, 110, 110 }, { 1, 120, 115 }, { -2, 0, 0 }, { 1, 130, 130 }, { 2, 130, 130 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchMoved(0,20,15)", "pad.TouchCancelled(0,20,15)" } },
        { "a touch begun while one is active cancels it and is no double tap", 1000,
          { { 0, 110, 110 }, { 0, 111, 111 } },
          { "pad.TouchBegan(0,10,10)", "single", "pad.TouchCancelled(0,10,10)", "pad.TouchBegan(0,11,11)",
            "single" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::TestClock clock(row.startMs);
        // Installed before the scene is made, so the touches are timed by the test clock alone,
        // and kept in a variable so that it stays installed for the whole row.
        auto clockScope = host::InstallTestClock(clock);
        Scene scene;
        LogWidget& panel = scene.Add("panel", 50, 50, 300, 300);
        LogWidget& pad = scene.Add("pad", 50, 50, 100, 100, &panel);
        scene.log.clear();
        for (const TouchStep& step : row.steps) {
            // Negative kinds are instructions to the test itself and must not reach TouchEvent.
            if (step.kind == -1) {
                clock.AdvanceMs(static_cast<uint32_t>(step.x));
                continue;
            }
            if (step.kind == -2) {
                pad.SetDisabled(true);
                continue;
            }
            scene.manager.TouchEvent(step.kind, 0, step.x, step.y);
            // Asked straight after the touch begins and written to the same log, so the answer's
            // place among the widget calls is checked too.
            if (step.kind == 0)
                scene.log.push_back(scene.manager.IsDoubleTap(0) ? "double" : "single");
        }
        EXPECT_EQ(scene.TakeLog(), row.expected);
    }
}

TEST(WidgetManagerInput, TouchSlotsCanBeDetachedRejectedAndCancelledTogether)
{
    Scene scene;
    LogWidget& list = scene.Add("list", 0, 0, 200, 200);
    WidgetManager& manager = scene.manager;
    manager.TouchEvent(0, 1, 10, 10);
    // Slot 1 holds the only touch on the list, so there is nothing to reject.
    EXPECT_FALSE(manager.RejectSecondTouch(1, &list));
    manager.TouchEvent(0, 4, 20, 20);
    // Slot 4 is the second touch on the same list. Rejecting it clears the slot's widget but
    // leaves the slot active, because the finger is still down.
    EXPECT_TRUE(manager.RejectSecondTouch(4, &list));
    EXPECT_EQ(manager.GetTouchSlot(4)->widget, nullptr);
    EXPECT_TRUE(manager.GetTouchSlot(4)->active);
    // Slots run from 0 to 9. Outside that range the lookup gives null, the double-tap question
    // gives false and detaching does nothing.
    EXPECT_EQ(manager.GetTouchSlot(10), nullptr);
    EXPECT_EQ(manager.GetTouchSlot(-1), nullptr);
    EXPECT_FALSE(manager.IsDoubleTap(10));
    manager.DetachTouch(11);
    scene.log.clear();

    // The rejected touch moves without a widget to tell. The cancel that follows reaches the list
    // only for slot 1, at that touch's last position, and frees every slot.
    manager.TouchEvent(1, 4, 30, 30);
    manager.CancelAllTouches();
    EXPECT_EQ(scene.TakeLog(), (CallLog { "list.TouchCancelled(1,10,10)" }));
    for (int index = 0; index < WidgetManager::TouchSlotCount; ++index)
        EXPECT_FALSE(manager.GetTouchSlot(index)->active);
}

// Takes itself out of the tree while handling a press, a touch or a key and queues its own
// deletion with the application.
class SelfDestroyingButton : public LogWidget {
public:
    SelfDestroyingButton(CallLog& sharedLog, const std::string& widgetName, VornAppBase& application)
        : LogWidget(sharedLog, widgetName), owner(application)
    {
    }
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override
    {
        // The base class logs the call first, while the widget is still in the tree.
        LogWidget::MouseDown(mouseX, mouseY, button, clickCount);
        LeaveAndQueue();
    }
    void TouchBegan(int index, int touchX, int touchY) override
    {
        LogWidget::TouchBegan(index, touchX, touchY);
        LeaveAndQueue();
    }
    void KeyDown(int keyCode) override
    {
        LogWidget::KeyDown(keyCode);
        LeaveAndQueue();
    }

private:
    void LeaveAndQueue()
    {
        // The parent pointer is needed here, so the widget leaves the tree first. Deletion has to
        // wait in the application's queue, because the handler that called this, and the manager
        // above it, are still running on this object.
        parent->RemoveWidget(this);
        owner.SafeDeleteLater(this);
    }

    // Must outlive the button, which uses it from inside its handlers.
    VornAppBase& owner;
};

TEST(WidgetManagerInput, WidgetRemovingAndDeletingItselfInItsHandlerIsSafe)
{
    Scene scene;
    LogWidget& panel = scene.Add("panel", 0, 0, 400, 400);
    WidgetManager& manager = scene.manager;

    // Made with plain new, since the application's queue deletes it once it has been pressed.
    auto* pressed = new SelfDestroyingButton(scene.log, "pressed", scene.app);
    pressed->Resize(10, 10, 50, 50);
    // A press would normally give this widget the focus, so the null focusWidget below shows that
    // the manager does not focus a widget that has left the tree.
    pressed->wantsFocus = true;
    panel.AddWidget(pressed);
    manager.MouseMove(20, 20);
    manager.MouseDown(20, 20, 1);
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, nullptr);
    // The object is gone after this line. The move and release that follow must work without it,
    // as must the later touch and key events in their turn.
    scene.app.ProcessDelayedDeletes();
    manager.MouseMove(30, 30);
    manager.MouseUp(30, 30, 1);

    auto* touched = new SelfDestroyingButton(scene.log, "touched", scene.app);
    touched->Resize(100, 100, 50, 50);
    panel.AddWidget(touched);
    manager.TouchEvent(0, 2, 110, 110);
    scene.app.ProcessDelayedDeletes();
    manager.TouchEvent(1, 2, 115, 115);
    manager.TouchEvent(2, 2, 115, 115);

    auto* typed = new SelfDestroyingButton(scene.log, "typed", scene.app);
    panel.AddWidget(typed);
    // This widget is given no size, so it is reached through the focus and not by position.
    manager.SetFocus(typed);
    manager.KeyDown(65);
    scene.app.ProcessDelayedDeletes();
    manager.KeyUp(65);
    // A full update and redraw walks the tree again, which would run into a deleted widget still
    // linked anywhere in it.
    manager.UpdateFrame();
    manager.MarkAllDirty();
    manager.DrawScreen();
    EXPECT_EQ(panel.widgets.size(), 0u);
}

} // namespace
} // namespace Vorn
