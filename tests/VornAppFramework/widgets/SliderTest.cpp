/*
 * Drives a slider with scripted presses, moves and releases and compares what its listener hears
 * with the slider's value and dragging state. SliderScene links the slider to a manager, so
 * scripted coordinates are those of the screen and not of the slider. Clamping, the percentage
 * text and the looks are tested on sliders without a manager, which are set up through SetValue
 * and rendered directly. The scene's listener writes into the scene's own log, so an empty log
 * means that nothing else was recorded either.
 */
#include "VornAppFramework/widgets/Slider.h"

#include "VornAppFramework/widgets/SliderListener.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::ScriptStep;
using S = test::StepKind;

class LogSliderListener final : public SliderListener {
public:
    explicit LogSliderListener(CallLog& sharedLog) : log(&sharedLog) {}
    void SliderVal(int id, double value) override
    {
        // std::to_string prints a double with six decimals, hence "0.250000" in the expected logs.
        log->push_back("Val(" + std::to_string(id) + "," + std::to_string(value) + ")");
    }
    CallLog* log;
};

// A horizontal slider at (100, 100) 110 x 20 with a 10 x 20 thumb, so the thumb moves over
// 100 pixels and its left edge is 100 + 100 * value.
struct SliderScene {
    // Members are built in the order of their declaration: the scene comes first because the
    // listener takes its log, and the slider last because it is given the addresses of the thumb
    // and the listener.
    SliderScene() : thumb(test::MakeStripes(10, 20, { 0xFFFFFFFFu })), listener(scene.log), slider(nullptr, &thumb, 3, &listener)
    {
        slider.Resize(100, 100, 110, 20);
        scene.manager.AddWidget(&slider);
        scene.Settle();
    }
    // Runs before any member is destroyed, so the slider is unlinked while both it and the manager
    // still exist.
    ~SliderScene() { scene.manager.RemoveWidget(&slider); }

    void Feed(const std::vector<ScriptStep>& steps) { test::FeedSteps(scene.manager, steps); }

    test::Scene scene;
    MemoryImage thumb;
    LogSliderListener listener;
    Slider slider;
};

TEST(Slider, DraggingTheThumbReportsEachChangeAndTheRelease)
{
    SliderScene scene;
    // Grabbed 5 pixels into the thumb at 0; moved so its left edge is at 25, 50, 50, then past
    // the end.
    scene.Feed({ { S::Press, 105, 110, 1 }, { S::Move, 130, 110 }, { S::Move, 155, 110 }, { S::Move, 155, 115 },
                 { S::Move, 400, 110 }, { S::Release, 400, 110, 1 } });
    // The grab offset of 5 is kept: x 130 puts the left edge at 125, which is 0.25. The second
    // move to x 155 changes only y, so the value stays 0.5 and is not reported again. x 400 is
    // clamped to 1, and the release reports that value once more.
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Val(3,0.250000)", "Val(3,0.500000)", "Val(3,1.000000)",
                                                "Val(3,1.000000)" }));
    EXPECT_FALSE(scene.slider.dragging);
}

TEST(Slider, ClickOnTheTrackJumpsAndReportsOnlyAtTheRelease)
{
    SliderScene scene;
    // 55 of a 110-pixel track.
    scene.Feed({ { S::Press, 155, 110, 1 } });
    // At value 0 the thumb covers 100 to 109, so this press misses it. The jump divides by the
    // full width of 110, not by the 100 pixels the thumb can travel.
    EXPECT_EQ(scene.slider.value, 0.5);
    EXPECT_FALSE(scene.slider.dragging);
    scene.Feed({ { S::Move, 180, 110 } });
    // The jump did not start a drag, so the move leaves the value alone.
    EXPECT_EQ(scene.slider.value, 0.5);
    EXPECT_EQ(scene.scene.TakeLog(), CallLog {});
    scene.Feed({ { S::Release, 180, 110, 1 } });
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Val(3,0.500000)" }));
}

TEST(Slider, GrabMarginWidensOnlyThePress)
{
    struct Row {
        const char* name;
        int margin;
        int pressX; // the thumb covers 150 to 159 at value 0.5
        bool grabs;
    };
    // With a margin of 3 the grabbing range grows from 150..159 to 147..162, both ends included.
    static const Row rows[] = {
        { "left edge", 0, 150, true },          { "one before", 0, 149, false },
        { "last pixel", 0, 159, true },         { "one past", 0, 160, false },
        { "margin before", 3, 147, true },      { "past the margin before", 3, 146, false },
        { "margin after", 3, 162, true },       { "past the margin after", 3, 163, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh scene for each row, since a press that misses the thumb moves it.
        SliderScene scene;
        scene.slider.SetValue(0.5);
        scene.slider.thumbGrabMargin = row.margin;
        scene.Feed({ { S::Press, row.pressX, 110, 1 } });
        EXPECT_EQ(scene.slider.dragging, row.grabs);
        // The cursor changes with the grab itself: kind 2 while the thumb is held, 0 after a press
        // on the track.
        EXPECT_EQ(scene.scene.app.cursorKind, row.grabs ? 2 : 0);
    }
}

TEST(Slider, ThumbFillingTheTrackKeepsItsValueWhenDragged)
{
    SliderScene scene;
    // 10 - 10 leaves a travel of zero, and dividing by it would give no usable value.
    scene.slider.Resize(100, 100, 10, 20); // the track is no longer than the thumb
    scene.slider.SetValue(0.75);
    scene.Feed({ { S::Press, 100, 110, 1 }, { S::Move, 105, 110 }, { S::Move, 300, 110 },
                 { S::Release, 300, 110, 1 } });
    EXPECT_EQ(scene.slider.value, 0.75);
    // The moves report nothing because the value never changes; the release reports it all the
    // same.
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Val(3,0.750000)" }));
}

TEST(Slider, SetValueClampsAndStaysQuiet)
{
    struct Row {
        double given;
        double stored;
    };
    static const Row rows[] = { { -0.5, 0.0 }, { 0.0, 0.0 }, { 0.3, 0.3 }, { 1.0, 1.0 }, { 1.5, 1.0 } };
    CallLog log;
    LogSliderListener listener(log);
    Slider slider(nullptr, nullptr, 1, &listener);
    for (const Row& row : rows) {
        slider.SetValue(row.given);
        EXPECT_EQ(slider.value, row.stored) << row.given;
    }
    // The listener hears of changes made by the user, not of those made by code, so a listener may
    // call SetValue without being called back.
    EXPECT_EQ(log, CallLog {});
}

TEST(Slider, PercentageIsRoundedUpAndRightAligned)
{
    struct Row {
        double value;
        const char* expected; // text@x,y: 60 wide less 6 per character; (20 - 10) / 2 + 8
    };
    // 0.001 is 0.1 percent and already shows as 1; 0.994 is 99.4 percent and shows as 100. Right
    // alignment puts "50" at 60 - 12 = 48 and "100" at 60 - 18 = 42.
    static const Row rows[] = {
        { 0.0, "0@54,13" }, { 0.001, "1@54,13" }, { 0.5, "50@48,13" }, { 0.994, "100@42,13" }, { 1.0, "100@42,13" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        CallLog log;
        Slider slider(nullptr, nullptr, 1, nullptr);
        slider.Resize(0, 0, 60, 20);
        slider.textReserve = 20;
        // The slider owns the font, which writes to the log, so the log is declared first and
        // outlives both.
        slider.valueFont = std::make_unique<test::LogFont>(log);
        slider.SetValue(row.value);
        test::RenderAndHash(slider, "SliderText");
        EXPECT_EQ(log, (CallLog { row.expected }));
    }
}

TEST(Slider, LooksArePinned)
{
    // A 12 x 6 track box whose border is dark and middle light, and a 6 x 10 red thumb.
    MemoryImage track = test::MakeStripes(12, 6, { 0xFF202020u });
    uint32_t* bits = track.GetBits();
    // Rows 2 and 3 and columns 4 to 7 are the middle cell when the 12 x 6 box is cut into three by
    // three. If the stretching touched the edges, the light area would show it.
    for (int y = 2; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            bits[y * 12 + x] = 0xFFC0C0C0u;
    // The pixels were written straight into the buffer, so the image is told about it before the
    // slider draws from it.
    track.BitsChanged();
    track.CommitBits();
    MemoryImage thumb = test::MakeStripes(6, 10, { 0xFFFF0000u });
    struct Row {
        const char* name;
        bool horizontal;
        double value;
        uint64_t hash;
    };
    // Checked by eye in the written pictures: the track is stretched along the slider with its
    // edges kept, centred across it; the red thumb sits at the start, the middle and the end.
    static const Row rows[] = {
        { "horizontal-0", true, 0.0, 1123288064026569837u },   { "horizontal-half", true, 0.5, 7472178905973446237u }, { "horizontal-1", true, 1.0, 7729761163160770541u },
        { "vertical-0", false, 0.0, 101527620144003117u },    { "vertical-half", false, 0.5, 13732796674218004269u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slider slider(&track, &thumb, 1, nullptr);
        slider.horizontal = row.horizontal;
        // Length and breadth are swapped, so both directions get 40 pixels along and 14 across.
        // Horizontally the 6-pixel thumb travels 34, which puts it at 17 for the value 0.5.
        if (row.horizontal)
            slider.Resize(0, 0, 40, 14);
        else
            slider.Resize(0, 0, 14, 40);
        slider.SetValue(row.value);
        EXPECT_EQ(test::RenderAndHash(slider, std::string("Slider-") + row.name), row.hash);
    }
}

} // namespace
} // namespace Vorn
