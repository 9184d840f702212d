/*
 * Exercises two kinds of touch scrolling. TouchScrollWidget lies over a target, holds a touch back
 * until it proves to be a tap, a long press or a drag, and after a drag lets the content glide on
 * from update to update. TouchScrollHelper turns pages sideways: a drag shifts the page, and the
 * updates after the release finish the turn or take it back. Time comes from an installed test
 * clock wherever the 200 ms tap limit matters, and the tests call Update themselves, so each step
 * is repeatable.
 */
#include "VornAppFramework/widgets/TouchScrollHelper.h"
#include "VornAppFramework/widgets/TouchScrollWidget.h"

#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/TouchInfo.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;

// Records the distances it is asked to scroll by, and says whether it moved.
class TouchScrollRecorder final : public TouchScrollListener {
public:
    bool TouchScrollBy(float delta) override
    {
        // The distance is recorded even when the answer is false, so a test can count the attempts
        // as well as the moves.
        deltas.push_back(delta);
        return moves;
    }
    std::vector<float> deltas;
    bool moves = true;
};

// A scroll widget over a logging target at (100, 100, 200, 200) on the scene's screen.
struct TapSetup {
    TapSetup()
    {
        target = &scene.Add("target", 100, 100, 200, 200);
        // The scroller has the target's rectangle and is added after it, so it lies in front and
        // the target is what a touch finds beneath it.
        scroller.Resize(100, 100, 200, 200);
        scene.manager.AddWidget(&scroller);
        // Forwarded touches are placed at the manager's last pointer position.
        scene.manager.lastMouseX = 150;
        scene.manager.lastMouseY = 160;
    }
    // Unlinks the scroller while the manager is still alive; the members are destroyed only after
    // this body.
    ~TapSetup() { scene.manager.RemoveWidget(&scroller); }

    // The order of these members matters: the clock is installed before the scene is built and
    // stays until the scene is gone.
    host::TestClock clock { 1000 };
    host::TestClockScope clockScope = host::InstallTestClock(clock);
    test::Scene scene;
    test::LogWidget* target = nullptr;
    TouchScrollWidget scroller { nullptr };
};

TEST(TouchScrollWidget, AShortTouchWithinTheDeadZoneIsATapForTheTarget)
{
    TapSetup setup;
    setup.scroller.target = setup.target;
    setup.scroller.TouchEvent(TouchKind::Began, 0, 50, 50);
    // Ten pixels are still within the dead zone, so this does not become a drag.
    setup.scroller.TouchEvent(TouchKind::Moved, 0, 50, 60);
    // Exactly 200 ms still counts as a tap; the next test shows that 201 does not.
    setup.clock.AdvanceMs(200);
    setup.scroller.TouchEvent(TouchKind::Ended, 0, 50, 60);
    EXPECT_EQ(setup.scene.TakeLog(), (CallLog { "target.TouchBegan(0,50,60)", "target.TouchEnded(0,50,60)" }));
    // -1 means that no touch is being followed, so the next one can begin.
    EXPECT_EQ(setup.scroller.touch, -1);
}

TEST(TouchScrollWidget, ALongPressGoesToTheTargetInTheUpdateAfterTheTapTime)
{
    TapSetup setup;
    setup.scroller.target = setup.target;
    setup.scroller.TouchEvent(TouchKind::Began, 0, 50, 50);
    setup.clock.AdvanceMs(200);
    setup.scroller.Update();
    // At exactly 200 ms the touch is still undecided, and the target has heard nothing of it.
    EXPECT_TRUE(setup.scene.TakeLog().empty());
    setup.clock.AdvanceMs(1);
    setup.scroller.Update();
    EXPECT_EQ(setup.scene.TakeLog(), (CallLog { "target.TouchBegan(0,50,60)" }));
    setup.scroller.TouchEvent(TouchKind::Ended, 0, 50, 50);
    // The target got its TouchBegan from the update, so the release adds only the matching end and
    // not a second tap.
    EXPECT_EQ(setup.scene.TakeLog(), (CallLog { "target.TouchEnded(0,50,60)" }));
}

TEST(TouchScrollWidget, APressHandedToAListStillScrollsItWhenItMovesOn)
{
    host::TestClock clock(1000);
    auto clockScope = host::InstallTestClock(clock);
    test::BlockFont font;
    ListWidget list(1, &font, nullptr);
    for (int i = 0; i < 40; ++i)
        list.AddLine(DualString("line " + std::to_string(i)), false);
    list.Resize(0, 0, 100, 100);
    TouchScrollWidget scroller(&list);
    scroller.TouchEvent(TouchKind::Began, 0, 10, 90);
    clock.AdvanceMs(201);
    scroller.Update();
    // The press has now been handed to the list, yet the scroller goes on following the touch.
    EXPECT_EQ(scroller.state, 1);
    scroller.TouchEvent(TouchKind::Moved, 0, 10, 60);
    // From 90 to 60 is 30 pixels up, which is 3 lines of 10.
    EXPECT_DOUBLE_EQ(list.scrollPosition, 3.0);
}

TEST(TouchScrollWidget, PassThroughHandsTheTapToWhatLiesBeneath)
{
    TapSetup setup;
    // No target is set here; the receiver is looked up at the pointer position beneath the
    // scroller.
    setup.scroller.passThrough = true;
    setup.scroller.TouchEvent(TouchKind::Began, 0, 50, 50);
    setup.scroller.TouchEvent(TouchKind::Ended, 0, 50, 50);
    EXPECT_EQ(setup.scene.TakeLog(), (CallLog { "target.TouchBegan(0,50,60)", "target.TouchEnded(0,50,60)" }));
    // A widget invisible to the mouse lets points through, so the scroller must end up visible or
    // later touches would miss it.
    EXPECT_TRUE(setup.scroller.mouseVisible);
}

TEST(TouchScrollWidget, VelocityIsTheMeanSinceTheLastTurn)
{
    struct Row {
        const char* name;
        std::vector<int32_t> deltas;
        float expected;
    };
    // Zeros count in the mean but are no turn: (5 + 5 + 0 + 0) / 4 = 2.5. The change of sign drops
    // the 5 and leaves -3 alone. An empty list must give 0 and not divide by its size.
    const Row rows[] = {
        { "resting updates slow it", { 5, 5, 0, 0 }, 2.5f },
        { "a turn starts the mean again", { 5, -3 }, -3.0f },
        { "nothing recorded", {}, 0.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TouchScrollWidget scroller(nullptr);
        scroller.recentDeltas.assign(row.deltas.begin(), row.deltas.end());
        scroller.ComputeVelocity();
        EXPECT_FLOAT_EQ(scroller.velocity, row.expected);
    }
}

TEST(TouchScrollWidget, AGlideDecaysUntilItIsSlowOrTheContentStops)
{
    TouchScrollWidget scroller(nullptr);
    TouchScrollRecorder listener;
    scroller.listener = &listener;
    scroller.velocity = 10.0f;
    scroller.Update();
    scroller.Update();
    ASSERT_EQ(listener.deltas.size(), 2u);
    // The velocity is damped before it is used: 10 * 0.95 = 9.5, then 9.5 * 0.95 = 9.025.
    EXPECT_FLOAT_EQ(listener.deltas[0], 9.5f);
    EXPECT_FLOAT_EQ(listener.deltas[1], 9.025f);
    // 10 * 0.95^n falls below 0.1 at n = 90, so 200 updates are ample. The velocity is then set to
    // 0, and no step smaller than 0.1 reaches the listener.
    for (int i = 0; i < 200; ++i)
        scroller.Update();
    EXPECT_EQ(scroller.velocity, 0.0f);
    EXPECT_GE(listener.deltas.back(), 0.1f);

    listener.deltas.clear();
    listener.moves = false;
    scroller.velocity = 10.0f;
    scroller.Update();
    scroller.Update();
    // The first false answer ends the glide, so the second update does not ask again.
    EXPECT_EQ(listener.deltas.size(), 1u);
    EXPECT_EQ(scroller.velocity, 0.0f);
}

TEST(TouchScrollWidget, DragsScrollAListAndAFreshTouchStopsAFastGlideWithoutATap)
{
    host::TestClock clock(1000);
    auto clockScope = host::InstallTestClock(clock);
    test::BlockFont font;
    ListWidget list(1, &font, nullptr);
    for (int i = 0; i < 40; ++i)
        list.AddLine(DualString("line " + std::to_string(i)), false);
    list.Resize(0, 0, 100, 100);
    TouchScrollWidget scroller(&list);
    // The constructor recognises a list among its targets and scrolls it directly, with no
    // listener set.
    EXPECT_EQ(scroller.targetList, &list);
    scroller.TouchEvent(TouchKind::Began, 0, 10, 90);
    scroller.TouchEvent(TouchKind::Moved, 0, 10, 70);
    // The updates between the moves record 20 pixels each, and their mean is the velocity of 20 at
    // the release.
    scroller.Update();
    scroller.TouchEvent(TouchKind::Moved, 0, 10, 50);
    scroller.Update();
    // Two moves of 20 pixels up: 4 lines of 10 pixels further on.
    EXPECT_DOUBLE_EQ(list.scrollPosition, 4.0);
    scroller.TouchEvent(TouchKind::Ended, 0, 10, 50);
    EXPECT_FLOAT_EQ(scroller.velocity, 20.0f);
    scroller.Update();
    EXPECT_GT(list.scrollPosition, 4.0);

    scroller.TouchEvent(TouchKind::Began, 0, 10, 50);
    // -1 marks a touch that only caught the glide. It stays so through the release, and no tap is
    // made of it.
    EXPECT_EQ(scroller.state, -1);
    EXPECT_EQ(scroller.velocity, 0.0f);
    scroller.TouchEvent(TouchKind::Ended, 0, 10, 50);
    EXPECT_EQ(scroller.state, -1);
}

// Any widget can show a pager's pages: the pager calls its DrawTouchPage.
class LogPages final : public Widget {
public:
    void DrawTouchPage(Graphics& g, int pageValue, int page) override
    {
        // transX is the left edge at which the page would be drawn, so the log shows the sliding
        // position without any pixels.
        log.push_back(std::to_string(pageValue) + ":" + std::to_string(page) + "@" + std::to_string(static_cast<int>(g.transX)));
    }
    CallLog log;
};

TEST(TouchScrollHelper, TheFirstPageWithoutWrapPullsOnly100RightAndReturns)
{
    TouchScrollHelper pager;
    pager.enabled = true;
    pager.Resize(0, 0, 300, 200);
    pager.TouchBegan(0, 50, 10);
    pager.TouchMoved(0, 250, 10);
    // The finger moved 200, but with no page before the first the pull stops at 100 and no target
    // page is chosen.
    EXPECT_EQ(pager.offset, 100);
    EXPECT_EQ(pager.targetPage, -1);
    pager.TouchEnded(0, 250, 10);
    // -1 means the page is on its way back; the updates bring the offset to 0 and the state with
    // it.
    EXPECT_EQ(pager.state, -1);
    for (int i = 0; i < 5; ++i)
        pager.Update();
    EXPECT_EQ(pager.state, 0);
    EXPECT_EQ(pager.page, 0);
    EXPECT_EQ(pager.offset, 0);
}

TEST(TouchScrollHelper, APullOf40CompletesTheTurnOf39Returns)
{
    struct Row {
        const char* name;
        int pull;
        int pageAfter;
    };
    // The limit of 40 is inclusive and holds in both directions. Starting from page 2 gives a
    // neighbour on either side, so the stop at the first page plays no part.
    static const Row rows[] = {
        { "39 pixels return", 39, 2 },
        { "40 pixels turn", 40, 1 },
        { "40 to the left turn forward", -40, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TouchScrollHelper pager;
        pager.enabled = true;
        pager.Resize(0, 0, 300, 200);
        pager.page = 2;
        pager.TouchBegan(0, 100, 10);
        pager.TouchMoved(0, 100 + row.pull, 10);
        pager.TouchEnded(0, 100 + row.pull, 10);
        for (int i = 0; i < 10; ++i)
            pager.Update();
        EXPECT_EQ(pager.page, row.pageAfter);
        EXPECT_EQ(pager.state, 0);
    }
}

TEST(TouchScrollHelper, WrapTurnsTheLastPageIntoTheFirst)
{
    TouchScrollHelper pager;
    pager.enabled = true;
    pager.wrap = true;
    pager.Resize(0, 0, 300, 200);
    // The last of the five pages a new pager has. With wrap there is a page to pull in, so the
    // offset follows the finger for the full 150 instead of stopping at 100.
    pager.page = 4;
    pager.TouchBegan(0, 200, 10);
    pager.TouchMoved(0, 50, 10);
    EXPECT_EQ(pager.offset, -150);
    EXPECT_EQ(pager.targetPage, 0);
    pager.TouchEnded(0, 50, 10);
    for (int i = 0; i < 10; ++i)
        pager.Update();
    EXPECT_EQ(pager.page, 0);
}

TEST(TouchScrollHelper, ScrollByAlwaysWrapsAndPageCountsClampThePage)
{
    TouchScrollHelper pager;
    pager.ScrollBy(-1);
    // 0 - 1 wraps to 4 although wrap was not switched on; that flag concerns dragging.
    EXPECT_EQ(pager.page, 4);
    pager.SetPageCount(3);
    EXPECT_EQ(pager.page, 2);
    pager.ScrollBy(2);
    // 2 + 2 = 4, which is 1 among three pages. Further down 0 + 7 wraps more than once and also
    // gives 1.
    EXPECT_EQ(pager.page, 1);
    pager.SetPageCount(0);
    // With no pages at all the page is held at 0 and does not become -1.
    EXPECT_EQ(pager.page, 0);
    pager.SetPageCount(3);
    pager.ScrollBy(7);
    EXPECT_EQ(pager.page, 1);
}

TEST(TouchScrollHelper, AnimatedTurnsSlideThroughTheUpdatesAndDrawBothPages)
{
    TouchScrollHelper pager;
    pager.Resize(10, 0, 300, 200);
    pager.animateTurns = true;
    pager.turnSpeed = 100;
    pager.pageValue = 7;
    pager.ScrollBy(1);
    EXPECT_EQ(pager.page, 0);
    EXPECT_EQ(pager.targetPage, 1);
    // The turn starts with a single pixel in its direction; the updates then add turnSpeed, giving
    // -101, -201 and at last the full width of 300, where the page changes.
    EXPECT_EQ(pager.offset, -1);
    pager.Update();
    EXPECT_EQ(pager.offset, -101);
    MemoryImage canvas = test::MakeStripes(400, 200, { 0xFF000000u });
    Graphics g(&canvas);
    LogPages pages;
    pager.DrawPages(g, pages);
    // The target page comes in from the right (-101 + 300), the current page moves left; both
    // inside the pager at x 10.
    EXPECT_EQ(pages.log, (CallLog { "7:1@209", "7:0@-91" }));
    // DrawPages has to put the translation back, or whatever is drawn next would be shifted.
    EXPECT_EQ(g.transX, 0.0f);
    pager.Update();
    pager.Update();
    EXPECT_EQ(pager.page, 1);
    EXPECT_EQ(pager.offset, 0);
    pages.log.clear();
    pager.DrawPages(g, pages);
    EXPECT_EQ(pages.log, (CallLog { "7:1@10" }));
}

} // namespace
} // namespace Vorn
