/*
 * The tests build small widget trees in a Scene, drive the WidgetManager with marks, focus
 * changes, clicks and modal or popup calls, and compare the calls the widgets received with an
 * expected log. The log is shared by the widgets of a scene, so the order across widgets is
 * checked as well as the calls themselves. Whatever a setup step logs has to be cleared or taken
 * first, or it would turn up in the next comparison. The manager's public fields are read beside
 * the log where state matters that no widget call would reveal.
 */
#include "VornAppFramework/widgets/WidgetManager.h"

#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"
#include "tests/support/MemorySurfaceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::LogWidget;
using test::Scene;

// Searches the scene's widgets in the order they were added and answers the first match. An
// unknown name records a failure and answers the first widget, so the caller still has a valid
// reference. The scene must own at least one widget, since front() on an empty vector is
// undefined.
LogWidget& Find(Scene& scene, const std::string& name)
{
    for (const auto& widget : scene.owned) {
        if (widget->name == name)
            return *widget;
    }
    ADD_FAILURE() << "no widget " << name;
    return *scene.owned.front();
}

TEST(WidgetManager, RedrawsOnlyDirtyTopLevelWidgetsUnderTheOverlapRules)
{
    // The build and act steps are plain function pointers, so their lambdas can't capture
    // anything. That is why they look widgets up again with Find, and why threeWidgets is static
    // and can be called from another row's lambda.
    struct Row {
        const char* name;
        void (*build)(Scene&);
        void (*act)(Scene&);
        CallLog expected;
    };
    // Three top-level widgets: W1 at the back, W2 with a child c, W3 in front overlapping W2 only.
    static const auto threeWidgets = [](Scene& s) {
        s.Add("W1", 0, 0, 100, 100);
        LogWidget& w2 = s.Add("W2", 200, 0, 100, 100);
        s.Add("c", 10, 10, 20, 20, &w2);
        // W3 spans x 250 to 350 and y 50 to 150, so it shares x 250 to 300 and y 50 to 100 with
        // W2, while W1 ends at x 100 and touches neither.
        s.Add("W3", 250, 50, 100, 100);
    };
    static const Row rows[] = {
        { "a dirty child marks its top-level widget and the overlapping one in front", threeWidgets,
          [](Scene& s) { Find(s, "c").MarkDirty(); }, { "W2.Draw", "c.Draw", "W3.Draw" } },
        { "a widget with alpha repaints what lies under it",
          [](Scene& s) {
              threeWidgets(s);
              // Moves W1 to x 150 to 250, beneath the left half of W2. With W2 see-through, W1 has
              // to be painted again first or old pixels would show through.
              Find(s, "W1").Resize(150, 0, 100, 100);
              Find(s, "W2").hasAlpha = true;
          },
          [](Scene& s) { Find(s, "c").MarkDirty(); }, { "W1.Draw", "W2.Draw", "c.Draw", "W3.Draw" } },
        { "an opaque widget covering one with alpha hides what lies further back",
          [](Scene& s) {
              s.Add("W0", 0, 0, 640, 480);
              s.Add("W1", 100, 100, 300, 300);
              // W2 lies wholly inside the opaque W1, so repainting W1 restores all that can show
              // through W2, and W0 can be left alone although it covers the same area.
              s.Add("W2", 150, 150, 100, 100).hasAlpha = true;
          },
          [](Scene& s) { Find(s, "W2").MarkDirty(); }, { "W1.Draw", "W2.Draw" } },
        { "a hidden widget is neither drawn nor overlapping",
          [](Scene& s) {
              s.Add("W1", 0, 0, 100, 100);
              s.Add("W2", 50, 50, 100, 100).SetVisible(false);
              // W3 overlaps the hidden W2 but not W1, which ends at 100. It would be drawn if the
              // hidden widget passed the repaint on.
              s.Add("W3", 120, 120, 100, 100);
          },
          [](Scene& s) { Find(s, "W1").MarkDirty(); }, { "W1.Draw" } },
        { "hiding a widget repaints what lay behind it",
          [](Scene& s) {
              s.Add("W1", 0, 0, 100, 100);
              s.Add("W2", 50, 50, 100, 100);
          },
          [](Scene& s) { Find(s, "W2").SetVisible(false); }, { "W1.Draw" } },
        { "disabling redraws the widget and what overlaps it in front",
          [](Scene& s) {
              s.Add("W1", 0, 0, 100, 100);
              s.Add("W2", 50, 50, 100, 100);
          },
          [](Scene& s) { Find(s, "W1").SetDisabled(true); }, { "W1.Draw", "W2.Draw" } },
        { "behind a modal widget whose masks remove drawing nothing draws",
          [](Scene& s) {
              LogWidget& screen = s.Add("screen", 0, 0, 300, 300);
              s.Add("c", 10, 10, 20, 20, &screen);
              // The second argument is the mask of flags added behind the modal widget, the third
              // the mask removed. The mark on c still spreads to D, which overlaps the screen, but
              // the screen itself has lost the Draw flag.
              s.manager.SetBaseModal(&s.Add("D", 50, 50, 100, 100), 0, WidgetFlag::Draw);
          },
          [](Scene& s) { Find(s, "c").MarkDirty(); }, { "D.Draw" } },
        { "behind a modal widget with the default masks drawing goes on",
          [](Scene& s) {
              LogWidget& screen = s.Add("screen", 0, 0, 300, 300);
              s.Add("c", 10, 10, 20, 20, &screen);
              // The default masks take away only mouse and focus, so the screen behind keeps its
              // Draw flag.
              s.manager.AddBaseModal(&s.Add("D", 50, 50, 100, 100));
          },
          [](Scene& s) { Find(s, "c").MarkDirty(); }, { "screen.Draw", "c.Draw", "D.Draw" } },
        { "a clean screen draws nothing", threeWidgets, [](Scene&) {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        row.build(scene);
        // Adding widgets leaves them dirty, so one full draw is needed before act; otherwise every
        // row would log the whole tree.
        scene.Settle();
        row.act(scene);
        // Read after Settle, whose own frame also calls the hook.
        const int preDraws = scene.app.preDraws;
        EXPECT_EQ(scene.manager.DrawScreen(), !row.expected.empty());
        EXPECT_EQ(scene.TakeLog(), row.expected);
        // The application's hook runs once per drawn frame and not at all when nothing is dirty.
        EXPECT_EQ(scene.app.preDraws - preDraws, row.expected.empty() ? 0 : 1);
        EXPECT_FALSE(scene.manager.IsDirty());
    }
}

TEST(WidgetManager, OverlaysDrawByPriorityAndInDeferralOrder)
{
    Scene scene;
    LogWidget& a = scene.Add("A", 0, 0, 100, 100);
    a.overlaysToDefer = { 5, 2 };
    LogWidget& b = scene.Add("B", 200, 0, 50, 50);
    // Priority 3 falls between the two overlays A defers: the one at 2 is drawn before B, the one
    // at 5 waits until the widgets are done.
    b.priority = 3;
    b.overlaysToDefer = { 2 };
    scene.Add("C", 300, 0, 50, 50).overlaysToDefer = { 5 };
    scene.Settle();
    scene.manager.MarkAllDirty();
    scene.manager.DrawScreen();
    // B defers its overlay at 2 while it draws, too late for the flush that came before it, so it
    // waits until after C. What is left then goes by priority, 2 before 5, and the two at 5 keep
    // the order in which A and C deferred them.
    const CallLog expected = { "A.Draw",          "A.Overlay(2)",    "B.Draw",         "C.Draw",
                               "B.Overlay(2)",    "A.Overlay(5)",    "C.Overlay(5)" };
    EXPECT_EQ(scene.TakeLog(), expected);
    EXPECT_TRUE(scene.manager.deferredOverlays.empty());
    // INT_MAX stands for an empty queue, so no priority compares as due.
    EXPECT_EQ(scene.manager.lowestDeferredPriority, INT_MAX);

    a.DeferOverlay(1);
    EXPECT_TRUE(scene.manager.deferredOverlays.empty()) << "outside a frame";
}

TEST(WidgetManager, ScreenThatWillNotLockDrawsNothingAndStaysDirty)
{
    TriFillContextScope context;
    auto display = test::MakeDisplay32();
    test::MemorySurfaceImage screen(display.get());
    screen.SetBits(std::vector<uint32_t>(64u * 48u, 0xFF000000u), 64, 48);
    ASSERT_TRUE(screen.GenerateSurface());
    Scene scene;
    scene.manager.screenImage = &screen;
    // The new widget is dirty from being added, so the frame below has something to draw without a
    // further mark.
    LogWidget& widget = scene.Add("W", 0, 0, 10, 10);

    // Later counts are taken relative to this one, so unlocks made while the surface was set up
    // don't matter.
    const int unlocksBefore = screen.unlockCalls;
    screen.failLocks = true;
    EXPECT_FALSE(scene.manager.DrawScreen());
    EXPECT_TRUE(scene.log.empty());
    EXPECT_EQ(scene.app.preDraws, 0);
    EXPECT_TRUE(widget.dirty);
    EXPECT_EQ(screen.unlockCalls, unlocksBefore) << "a failed lock is not unlocked";

    screen.failLocks = false;
    // Nothing is marked between the two attempts: the frame succeeds because the failed one left
    // the dirty flag standing.
    EXPECT_TRUE(scene.manager.DrawScreen());
    EXPECT_EQ(scene.TakeLog(), (CallLog { "W.Draw" }));
    EXPECT_EQ(screen.unlockCalls, unlocksBefore + 1);
    EXPECT_EQ(screen.lockCount, 0);
    EXPECT_EQ(scene.manager.currentGraphics, nullptr);
    scene.manager.screenImage = nullptr;
}

TEST(WidgetManager, FocusGoesOnlyToWidgetsInItsTreeAndWaitsForAnActiveWindow)
{
    Scene scene;
    LogWidget& first = scene.Add("first", 0, 0, 10, 10);
    LogWidget& second = scene.Add("second", 20, 0, 10, 10);
    LogWidget stranger(scene.log, "stranger");
    scene.log.clear();

    scene.manager.SetFocus(&first);
    // Focusing the widget that already has the focus is silent, hence the single first.GotFocus in
    // the log.
    scene.manager.SetFocus(&first);
    scene.manager.SetFocus(&second);
    // The stranger was never added to the manager. Asking for it still takes the focus from
    // second, and nobody holds it afterwards.
    scene.manager.SetFocus(&stranger);
    EXPECT_EQ(scene.manager.focusWidget, nullptr);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "first.GotFocus", "first.LostFocus", "second.GotFocus", "second.LostFocus" }));

    scene.manager.LostFocus();
    // With the window inactive the manager only records the focus widget; the widget hears of it
    // when the window becomes active again.
    scene.manager.SetFocus(&first);
    EXPECT_EQ(scene.manager.focusWidget, &first);
    EXPECT_TRUE(scene.log.empty()) << "no GotFocus while the window is inactive";
    scene.manager.GotFocus();
    EXPECT_EQ(scene.TakeLog(), (CallLog { "first.GotFocus" }));
}

TEST(WidgetManager, ModalWidgetTakesMouseAndFocusFromWhatLiesBehindIt)
{
    Scene scene;
    LogWidget& screen = scene.Add("screen", 0, 0, 640, 480);
    LogWidget& field = scene.Add("field", 10, 10, 100, 20, &screen);
    field.wantsFocus = true;
    scene.manager.SetFocus(&field);
    scene.Settle();

    // Scene::Add would put the dialog into the tree at once. It is built by hand here so that its
    // modal layer can be pushed first.
    LogWidget& dialog = *scene.owned.emplace_back(std::make_unique<LogWidget>(scene.log, "dialog"));
    dialog.Resize(200, 200, 100, 100);
    scene.manager.PushModalLayer(&dialog);
    scene.manager.AddWidget(&dialog);
    scene.manager.AddBaseModal(&dialog);
    // The default masks remove AllowFocus from what lies behind the dialog, which takes the focus
    // from the field.
    EXPECT_EQ(scene.TakeLog(), (CallLog { "field.LostFocus" }));

    // A press beside the dialog reaches nobody; one on the dialog reaches it.
    scene.manager.MouseMove(20, 20);
    // The point (20, 20) lies inside both the field and the screen, so only the modal masks keep
    // the press from them.
    scene.manager.MouseDown(20, 20, 1);
    scene.manager.MouseUp(20, 20, 1);
    EXPECT_TRUE(scene.log.empty());
    // No move precedes this press, so the manager sends the enter and move itself before the
    // press. Coordinates are local to the dialog: (210 - 200, 220 - 200) = (10, 20).
    scene.manager.MouseDown(210, 220, 1);
    scene.manager.MouseUp(210, 220, 1);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "dialog.MouseEnter", "dialog.MouseMove(10,20)", "dialog.MouseDown(10,20,0,1)",
                                          "dialog.MouseUp(10,20,0,1)" }));

    // The screen behind still updates and draws.
    screen.logUpdates = true;
    scene.manager.UpdateFrame();
    // The mark reaches the top-level screen, which draws with its child, and the dialog in front
    // overlaps it and so follows.
    field.MarkDirty();
    scene.manager.DrawScreen();
    EXPECT_EQ(scene.TakeLog(), (CallLog { "screen.Update", "screen.Draw", "field.Draw", "dialog.Draw" }));

    // Taking the dialog away gives the field its focus back.
    scene.manager.RemoveWidget(&dialog);
    scene.manager.RemoveBaseModal(&dialog);
    EXPECT_EQ(scene.manager.baseModalWidget, nullptr);
    EXPECT_EQ(scene.manager.focusWidget, &field);
    EXPECT_TRUE(scene.manager.modalLayers.empty());
    // The pointer still rested on the dialog, so leaving the tree ends its hover. The focus comes
    // back only with the layer, which remembered the field.
    EXPECT_EQ(scene.TakeLog(), (CallLog { "dialog.MouseLeave", "field.GotFocus" }));
}

TEST(WidgetManager, RemovingAModalRestoresThePreviousOneAndUnwindsStaleLayers)
{
    Scene scene;
    LogWidget& outer = scene.Add("outer", 0, 0, 300, 300);
    LogWidget& outerField = scene.Add("outerField", 0, 0, 10, 10, &outer);
    scene.manager.PushModalLayer(&outer);
    scene.manager.AddBaseModal(&outer);
    scene.manager.SetFocus(&outerField);

    LogWidget& inner = *scene.owned.emplace_back(std::make_unique<LogWidget>(scene.log, "inner"));
    scene.manager.PushModalLayer(&inner);
    scene.manager.AddWidget(&inner);
    // These masks differ from the defaults that outer uses, so the later checks can tell whether
    // outer's own masks were brought back.
    scene.manager.SetBaseModal(&inner, 0x4, WidgetFlag::AllowMouse);
    EXPECT_EQ(scene.manager.focusWidget, &outerField) << "the remove mask spares the focus";
    LogWidget& innerField = scene.Add("innerField", 0, 0, 10, 10, &inner);
    scene.manager.SetFocus(&innerField);

    // Not the last layer's widget: nothing changes.
    scene.manager.RemoveBaseModal(&outer);
    // Only the widget of the last layer can be removed as modal; asking for one further down is
    // ignored.
    EXPECT_EQ(scene.manager.baseModalWidget, &inner);
    scene.log.clear();

    scene.manager.RemoveWidget(&inner);
    // Dropping the last layer brings back the modal widget, both masks and the focus that were in
    // force before it was pushed. The focus had already left innerField when its tree was removed.
    scene.manager.RemoveBaseModal(&inner);
    EXPECT_EQ(scene.manager.baseModalWidget, &outer);
    EXPECT_EQ(scene.manager.belowModalFlagsAdd, 0);
    EXPECT_EQ(scene.manager.belowModalFlagsRemove, WidgetFlag::AllowMouse | WidgetFlag::AllowFocus);
    EXPECT_EQ(scene.manager.focusWidget, &outerField);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "innerField.LostFocus", "outerField.GotFocus" }));
    ASSERT_EQ(scene.manager.modalLayers.size(), 1u);

    // The outer modal leaves the tree without its layer; the next modal's removal unwinds both.
    scene.manager.RemoveWidget(&outer);
    LogWidget& next = *scene.owned.emplace_back(std::make_unique<LogWidget>(scene.log, "next"));
    scene.manager.PushModalLayer(&next);
    scene.manager.AddWidget(&next);
    scene.manager.AddBaseModal(&next);
    scene.manager.RemoveWidget(&next);
    // Removing next uncovers the layer of outer, which is no longer in the tree. That layer is
    // dropped as well, and with none left the masks return to zero.
    scene.manager.RemoveBaseModal(&next);
    EXPECT_TRUE(scene.manager.modalLayers.empty());
    EXPECT_EQ(scene.manager.baseModalWidget, nullptr);
    EXPECT_EQ(scene.manager.belowModalFlagsRemove, 0);
}

TEST(WidgetManager, PressOutsideThePopupAsksTheApplicationWhatHappens)
{
    struct Row {
        const char* name;
        int answer;
        bool popupStays;
        CallLog pressReaches;
    };
    static const Row rows[] = {
        { "answer 1 keeps the popup and swallows the press", 1, true, {} },
        { "answer 2 dismisses the popup and swallows the press", 2, false, {} },
        { "any other answer dismisses the popup and lets the press through", 0, false,
          { "screen.MouseDown(30,40,0,1)" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.Add("screen", 0, 0, 640, 480);
        LogWidget& menu = *scene.owned.emplace_back(std::make_unique<LogWidget>(scene.log, "menu"));
        menu.Resize(100, 100, 50, 50);
        // The menu has no parent yet: SetPopup adds it to the manager itself, as the next check
        // shows.
        scene.manager.SetPopup(&menu, 1 | 2);
        ASSERT_EQ(menu.parent, &scene.manager);
        scene.app.popupAnswer = row.answer;
        // Moves the pointer first so that the enter and move calls are cleared with the log and
        // only the press can remain.
        scene.manager.MouseMove(30, 40);
        scene.log.clear();

        scene.manager.MouseDown(30, 40, 1);
        // The application is asked once, with the position of the press, whatever it goes on to
        // answer.
        EXPECT_EQ(scene.app.popupRequests, (std::vector<std::string> { "(30,40)" }));
        EXPECT_EQ(scene.manager.popup, row.popupStays ? &menu : nullptr);
        EXPECT_EQ(menu.parent != nullptr, row.popupStays);
        EXPECT_EQ(scene.TakeLog(), row.pressReaches);
    }
}

TEST(WidgetManager, PopupPressedInsideStaysAndOneMarkedForDeletionIsQueued)
{
    Scene scene;
    // Not owned by the scene, because the delete queue frees it below. An owner in the scene would
    // delete it a second time.
    auto* menu = new LogWidget(scene.log, "menu");
    menu->Resize(100, 100, 50, 50);
    // Bit 4 is what the previous test leaves out; with it a dismissed popup is put on the
    // application's delete queue.
    scene.manager.SetPopup(menu, 1 | 2 | 4);
    scene.manager.MouseDown(110, 110, 1);
    scene.manager.MouseUp(110, 110, 1);
    EXPECT_TRUE(scene.app.popupRequests.empty());
    EXPECT_EQ(scene.manager.popup, menu);

    // The application's answer defaults to 0, so this press outside dismisses the menu. It is
    // taken out of the tree at once but deleted only when the queue is processed.
    scene.manager.MouseDown(10, 10, 1);
    EXPECT_EQ(scene.manager.popup, nullptr);
    EXPECT_TRUE(scene.manager.widgets.empty());
    ASSERT_EQ(scene.app.deferredDeletes.size(), 1u);
    scene.app.ProcessDelayedDeletes();

    // A popup removed by other means clears itself.
    LogWidget& other = scene.Add("other", 0, 0, 10, 10);
    scene.manager.SetPopup(&other, 0);
    scene.manager.RemoveWidget(&other);
    EXPECT_EQ(scene.manager.popup, nullptr);
}

TEST(WidgetManager, InactiveWindowMasksDecideWhetherWidgetsKeepUpdating)
{
    Scene scene;
    LogWidget& widget = scene.Add("W", 0, 0, 10, 10);
    scene.manager.LostFocus();
    EXPECT_EQ(scene.manager.GetWidgetFlags(), 0x3D);
    // The default masks for an inactive window leave the Update flag in place, so the widget
    // counts one update.
    scene.manager.UpdateFrame();
    EXPECT_EQ(widget.updateCount, 1);

    // With Update masked the count stays at 1 through the next frame, and GotFocus lifts the mask
    // again.
    scene.manager.lostFocusFlagsRemove = WidgetFlag::Update;
    scene.manager.UpdateFrame();
    EXPECT_EQ(widget.updateCount, 1);
    scene.manager.GotFocus();
    scene.manager.UpdateFrame();
    EXPECT_EQ(widget.updateCount, 2);
}

TEST(WidgetManager, DisablingAWidgetReleasesEverythingItHeldRelativeToItsPlace)
{
    Scene scene;
    LogWidget& outer = scene.Add("outer", 100, 100, 200, 200);
    // The button's origin is (110, 120) on the screen, outer's (100, 100) plus its own (10, 20).
    LogWidget& button = scene.Add("button", 10, 20, 100, 100, &outer);
    // The button is made to hold everything at once: hover, a pressed mouse button, a touch, the
    // focus and the modal role.
    scene.manager.MouseMove(130, 150);
    scene.manager.MouseDown(130, 150, 1);
    scene.manager.TouchEvent(0, 0, 140, 160);
    scene.manager.SetFocus(&button);
    scene.manager.AddBaseModal(&button);
    scene.log.clear();

    // Each held thing is ended with its own call in local coordinates: the mouse at (130 - 110,
    // 150 - 120) = (20, 30) and the touch at (140 - 110, 160 - 120) = (30, 40).
    button.SetDisabled(true);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "button.MouseLeave", "button.MouseUp(20,30,0,1)", "button.TouchCancelled(0,30,40)",
                                          "button.LostFocus" }));
    EXPECT_EQ(scene.manager.overWidget, nullptr);
    EXPECT_EQ(scene.manager.lastDownWidget, nullptr);
    // The release has been delivered, so the manager forgets the button as held too.
    EXPECT_EQ(scene.manager.downButtons, 0);
    EXPECT_EQ(scene.manager.focusWidget, nullptr);
    EXPECT_EQ(scene.manager.baseModalWidget, nullptr);
    EXPECT_FALSE(button.isDown);
    EXPECT_TRUE(scene.manager.GetTouchSlot(0)->active) << "the touch goes on, reaching nobody";
}

} // namespace
} // namespace Vorn
