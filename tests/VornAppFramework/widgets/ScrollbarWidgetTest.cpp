/*
 * Drives a scrollbar through its setters, the mouse and the manager's frame updates, and checks
 * its value, its thumb and the positions its listener hears. The setters report to the listener
 * too, so tests that compare the log empty it once the range is set up. Two sums recur: the
 * greatest value is the maximum less the page, and the thumb travels over the track less its own
 * length. Repeats and smooth scrolling are counted in calls of UpdateFrame, not in clock time.
 */
#include "VornAppFramework/widgets/ScrollbarWidget.h"

#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::ScriptStep;
using S = test::StepKind;

class LogScrollListener final : public ScrollListener {
public:
    explicit LogScrollListener(CallLog& sharedLog) : log(&sharedLog) {}
    void ScrollPosition(int id, double value) override
    {
        // std::to_string writes a double with six decimals, so 6 reads 6.000000 in the expected
        // logs.
        log->push_back("Pos(" + std::to_string(id) + "," + std::to_string(value) + ")");
    }
    // Not owned: the log has to outlive the listener.
    CallLog* log;
};

// A vertical bar with id 9 at (100, 100), 16 x 132: 16-pixel arrows at both ends and a track
// of 100 pixels from y 116 to 215.
struct ScrollScene {
    ScrollScene() : listener(scene.log), bar(9, &listener)
    {
        bar.ResizeScrollbar(100, 100, 16, 132);
        scene.manager.AddWidget(&bar);
        scene.Settle();
    }
    // Takes the bar out while it and the manager both exist; the members are destroyed after this
    // body, the bar first.
    ~ScrollScene() { scene.manager.RemoveWidget(&bar); }

    void Feed(const std::vector<ScriptStep>& steps) { test::FeedSteps(scene.manager, steps); }

    // The order of these members matters: the listener is built on the scene's log and the bar on
    // the listener's address.
    test::Scene scene;
    LogScrollListener listener;
    ScrollbarWidget bar;
};

TEST(ScrollbarWidget, RangeDecidesValueEnablingAndThumb)
{
    struct Row {
        const char* name;
        double maximum;
        double pageSize;
        double requested;
        // The request clamped to 0 at the low end and to the maximum less the page at the high
        // end: 9 of 10 with page 4 becomes 6.
        double value;
        bool enabled;
        // Track length times page over maximum, but at least 8: page 10 of 1000 gives 1 and is
        // raised to 8. A page equal to the maximum fills the track, and one beyond it leaves no
        // thumb.
        int thumbSize;
        // Counted from the top of the bar, so a thumb at the start stands at 16, just below the
        // first arrow.
        int thumbPosition;
    };
    static const Row rows[] = {
        // Thumb 100 * 4 / 10 = 40 long, over 60 pixels: (60 * 6 / 6) + 16.
        { "value clamps to maximum less page", 10, 4, 9, 6, true, 40, 76 },
        { "page beyond the maximum", 3, 5, 2, 0, false, 0, 16 },
        { "page equal to the maximum", 5, 5, 2, 0, false, 100, 16 },
        { "a tiny page keeps the minimum thumb", 1000, 10, 0, 0, true, 8, 16 },
        { "nothing at all", 0, 0, 3, 0, false, 8, 16 },
        { "negative request", 10, 4, -2, 0, true, 40, 16 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollScene scene;
        scene.bar.SetMaxValue(row.maximum);
        scene.bar.SetPageSize(row.pageSize);
        scene.bar.SetValue(row.requested);
        EXPECT_EQ(scene.bar.value, row.value);
        EXPECT_EQ(!scene.bar.disabled, row.enabled);
        EXPECT_EQ(!scene.bar.afterArrow->disabled, row.enabled);
        EXPECT_EQ(scene.bar.GetThumbSize(), row.thumbSize);
        EXPECT_EQ(scene.bar.GetThumbPosition(), row.thumbPosition);
    }
}

TEST(ScrollbarWidget, SetValueReportsEvenAnUnchangedValue)
{
    ScrollScene scene;
    scene.bar.SetMaxValue(10);
    scene.bar.SetPageSize(4);
    scene.scene.TakeLog();
    scene.bar.SetValue(9);
    // The first call was clamped to 6, so this one changes nothing and must still be reported.
    scene.bar.SetValue(6);
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,6.000000)", "Pos(9,6.000000)" }));
    // Shrinking the range pulls the value in and reports it.
    scene.bar.SetMaxValue(8);
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,4.000000)" }));
    EXPECT_TRUE(scene.bar.AtBottom());
    // The end is 8 - 4 = 4. One unit short of it still counts as the bottom, one and a half does
    // not.
    scene.bar.SetValue(3);
    EXPECT_TRUE(scene.bar.AtBottom());
    scene.bar.SetValue(2.5);
    EXPECT_FALSE(scene.bar.AtBottom());
}

TEST(ScrollbarWidget, ABarWithoutAListenerStillMoves)
{
    // With neither listener nor manager the bar still has to clamp: 3 falls to 5 - 4 = 1 when the
    // maximum shrinks.
    ScrollbarWidget bar(9, nullptr);
    bar.Resize(0, 0, 16, 100);
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    bar.SetValue(3);
    EXPECT_EQ(bar.value, 3.0);
    bar.SetMaxValue(5);
    EXPECT_EQ(bar.value, 1.0);
}

TEST(ScrollbarWidget, WholeStepsLandOnTheNextWholeNumber)
{
    struct Row {
        double from;
        double delta;
        double expected;
    };
    static const Row rows[] = {
        { 2.5, 1, 3 }, { 3.0, 1, 4 }, { 2.5, -1, 2 }, { 3.0, -1, 2 }, { 3.0, 0.25, 4 }, { 3.0, -0.25, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " by " + std::to_string(row.delta));
        ScrollScene scene;
        // The end is 20 - 5 = 15, far enough from these values that clamping plays no part.
        scene.bar.SetMaxValue(20);
        scene.bar.SetPageSize(5);
        scene.bar.SetValue(row.from);
        // In whole steps the sign of the delta picks the direction and the result is the next
        // whole number that way: 2.5 by 1 gives 3 rather than 3.5, and 3 by 0.25 gives 4.
        scene.bar.ScrollBy(row.delta, true);
        EXPECT_EQ(scene.bar.value, row.expected);
    }
}

TEST(ScrollbarWidget, AutoHideHidesAtOnceAndShowsWhenItCanScroll)
{
    ScrollScene scene;
    scene.bar.SetAutoHide(true);
    EXPECT_FALSE(scene.bar.visible);
    EXPECT_FALSE(scene.bar.beforeArrow->visible);
    scene.bar.SetPageSize(4);
    scene.bar.SetMaxValue(10);
    EXPECT_TRUE(scene.bar.visible);
    EXPECT_TRUE(scene.bar.afterArrow->visible);
    // Page 4 of 4 leaves nothing to scroll, so the bar hides again.
    scene.bar.SetMaxValue(4);
    EXPECT_FALSE(scene.bar.visible);
}

TEST(ScrollbarWidget, HoldingTheTroughPagesUntilTheThumbReachesThePointer)
{
    ScrollScene scene;
    scene.bar.SetMaxValue(100);
    scene.bar.SetPageSize(10); // thumb 10 pixels; position 16 + 90 * value / 90
    scene.scene.TakeLog();
    // 60 in bar coordinates, below the thumb at 16 to 25, so the press moves the value by one page
    // of 10.
    scene.Feed({ { S::Press, 108, 160, 1 } });
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,10.000000)" }));
    std::vector<std::string> pages;
    // Runs well past the last expected page, to show that paging stops by itself.
    for (int frame = 1; frame <= 60; ++frame) {
        scene.scene.manager.UpdateFrame();
        for (const std::string& call : scene.scene.TakeLog())
            pages.push_back(std::to_string(frame) + ":" + call);
    }
    // 20 at update 25, then every 5 updates, until the thumb covers the pointer (at 60 in bar
    // coordinates; value 40 puts the thumb at 56 to 65).
    EXPECT_EQ(pages, (std::vector<std::string> { "25:Pos(9,20.000000)", "30:Pos(9,30.000000)",
                                                 "35:Pos(9,40.000000)" }));
    // Cleared by the thumb's arrival: no release was fed, so the button is still down.
    EXPECT_EQ(scene.bar.pressedRegion, 0);
}

TEST(ScrollbarWidget, HeldArrowStepsAtThePressAfter25UpdatesThenEveryUpdate)
{
    ScrollScene scene;
    scene.bar.SetMaxValue(100);
    scene.bar.SetPageSize(10);
    scene.scene.TakeLog();
    // 125 in bar coordinates, inside the far arrow, which covers 116 to 131.
    scene.Feed({ { S::Press, 108, 225, 1 } });
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,1.000000)" }));
    std::vector<int> stepFrames;
    for (int frame = 1; frame <= 27; ++frame) {
        scene.scene.manager.UpdateFrame();
        if (!scene.scene.TakeLog().empty())
            stepFrames.push_back(frame);
    }
    EXPECT_EQ(stepFrames, (std::vector<int> { 25, 26, 27 }));
    // One step at the press and three from the updates.
    EXPECT_EQ(scene.bar.value, 4.0);
}

TEST(ScrollbarWidget, DraggingTheThumbMapsItsPositionToTheValue)
{
    ScrollScene scene;
    scene.bar.SetMaxValue(100);
    scene.bar.SetPageSize(10);
    // The thumb covers y 116 to 125; 45 pixels down of 90 is half of 90.
    scene.Feed({ { S::Press, 108, 120, 1 }, { S::Move, 108, 165 } });
    EXPECT_EQ(scene.bar.value, 45.0);
    // Far below the bar, whose last row is 231: the drag still follows the pointer and stops at
    // 100 - 10 = 90.
    scene.Feed({ { S::Move, 108, 400 }, { S::Release, 108, 400, 1 } });
    EXPECT_EQ(scene.bar.value, 90.0);
    EXPECT_FALSE(scene.bar.dragging);
}

TEST(ScrollbarWidget, ShortJumpsScrollSmoothlyAndLongOnesAtOnce)
{
    ScrollScene scene;
    scene.bar.SetMaxValue(100);
    scene.bar.SetPageSize(10);
    // Quarters are exact in binary, so the steps add up to 0.75 without rounding.
    scene.bar.smoothSpeed = 0.25;
    scene.bar.smoothMaxDistance = 1.0;
    scene.scene.TakeLog();
    scene.bar.SetValue(0.75);
    // Nothing moves until the first update.
    EXPECT_EQ(scene.bar.value, 0.0);
    // Three updates cover the distance; the fourth must report nothing.
    for (int frame = 0; frame < 4; ++frame)
        scene.scene.manager.UpdateFrame();
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,0.250000)", "Pos(9,0.500000)", "Pos(9,0.750000)" }));
    // A negative target means that no smooth scroll is under way.
    EXPECT_LT(scene.bar.smoothTarget, 0.0);
    // Beyond the maximum distance, and below one step, the value is set at once.
    scene.bar.SetValue(5.0);
    // 5 was 4.25 away, over the limit of 1.0; this is 0.125 away, less than one step of 0.25.
    scene.bar.SetValue(5.125);
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Pos(9,5.000000)", "Pos(9,5.125000)" }));
}

TEST(ScrollbarWidget, ThumbFillingTheTrackKeepsTheValueWhenDragged)
{
    ScrollScene scene;
    scene.bar.ResizeScrollbar(100, 100, 16, 40); // a track of 8, the minimum thumb
    scene.bar.SetMaxValue(100);
    scene.bar.SetPageSize(10);
    scene.bar.SetValue(30);
    scene.scene.TakeLog();
    // The thumb has 8 - 8 = 0 pixels to travel, so the drag offers no distance to turn into a
    // value: 30 must stay and nothing may be reported.
    scene.Feed({ { S::Press, 108, 120, 1 }, { S::Move, 108, 130 }, { S::Release, 108, 130, 1 } });
    EXPECT_EQ(scene.bar.value, 30.0);
    EXPECT_EQ(scene.scene.TakeLog(), CallLog {});
}

TEST(ScrollbarWidget, LooksArePinned)
{
    struct Row {
        const char* name;
        double maximum;
        bool horizontal;
        int pressedRegion;
        uint64_t hash;
    };
    // Checked by eye in the written pictures: arrows at both ends, a light trough, and a raised
    // grey thumb a quarter along; with the trough after the thumb held it turns dark; with an
    // empty range the arrows are grey and the thumb is the 8-pixel minimum at the start.
    static const Row rows[] = {
        { "vertical", 40, false, 0, 6116838717028627444u },
        { "vertical-trough-held", 40, false, 2, 11640438748761627380u },
        { "empty-range", 0, false, 0, 16409258245666576468u },
        { "horizontal", 40, true, 0, 5302124651558655900u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallLog log;
        LogScrollListener listener(log);
        test::Scene scene;
        ScrollbarWidget bar(1, &listener);
        bar.SetHorizontal(row.horizontal);
        if (row.horizontal)
            bar.ResizeScrollbar(0, 0, 64, 12);
        else
            bar.ResizeScrollbar(0, 0, 12, 64);
        bar.SetMaxValue(row.maximum);
        // With maximum 40 the page and the value are both 10, a third of the way to the end at 30.
        bar.SetPageSize(row.maximum / 4);
        bar.SetValue(row.maximum / 4);
        // Set directly, so the held look needs no mouse input.
        bar.pressedRegion = row.pressedRegion;
        // Drawn through the manager so that the arrows, which are widgets of their own, are in the
        // picture too.
        scene.manager.AddWidget(&bar);
        scene.manager.MarkAllDirty();
        scene.manager.DrawScreen();
        MemoryImage picture;
        picture.Create(bar.width, bar.height);
        uint32_t* bits = picture.GetBits();
        const uint32_t* screen = scene.screen.GetBits();
        // Copied pixel by pixel because the screen's rows are GetBitsWidth apart, not the bar's
        // width.
        for (int y = 0; y < bar.height; ++y)
            for (int x = 0; x < bar.width; ++x)
                bits[y * bar.width + x] = screen[y * scene.screen.GetBitsWidth() + x];
        picture.BitsChanged();
        test::WritePpm(picture, std::string("Scrollbar-") + row.name + ".ppm");
        EXPECT_EQ(test::HashPixels(picture), row.hash);
        // The manager must let go of the bar before the bar goes out of scope at the end of the
        // loop body.
        scene.manager.RemoveWidget(&bar);
    }
}

} // namespace
} // namespace Vorn
