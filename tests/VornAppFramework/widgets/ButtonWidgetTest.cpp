/*
 * Feeds scripted mouse and touch input to a button on a widget manager and compares the calls its
 * listener logged, in order, with an expected list. A scene object ties manager, log, listener and
 * button together; a test feeds steps, takes the log, which also empties it, and may run manager
 * updates to make repeats and fades advance. The drawing tests need no manager: they set the
 * button's state fields directly, render it, and compare a hash, single pixels or the font's log.
 * The last tests cover click sounds and finding a button by id in a container.
 */
#include "VornAppFramework/widgets/ButtonWidget.h"

#include "VornAppFramework/widgets/HyperlinkWidget.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::ScriptStep;
using S = test::StepKind;

// A button with id 7 at (100, 100, 100, 50) on the scene's manager, reporting into its log.
struct ButtonScene {
    ButtonScene() : listener(scene.log), button(7, &listener)
    {
        button.Resize(100, 100, 100, 50);
        scene.manager.AddWidget(&button);
        scene.Settle();
    }
    // The manager was given a bare pointer to a member, so the button is taken off it in the
    // destructor body, while all the members are still alive.
    ~ButtonScene() { scene.manager.RemoveWidget(&button); }

    void Feed(const std::vector<ScriptStep>& steps) { test::FeedSteps(scene.manager, steps); }
    // Repeat delays and fade speeds are counted in these updates, so a test advances them by an
    // exact number of steps instead of waiting.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            scene.manager.UpdateFrame();
    }

    // The order of these members matters: listener is built from scene.log and button from the
    // listener's address, so each must come after what it refers to. Destruction runs in reverse,
    // button first.
    test::Scene scene;
    test::LogButtonListener listener;
    ButtonWidget button;
};

// Script positions are the manager's, while a logged Move is relative to the button: (110, 120) on
// a button at (100, 100) gives Move(7,10,20). A negative click count stands for the right button.
// A press without an earlier move still logs Enter and Move first, and a drag back onto the held
// button logs Enter but no Move.
TEST(ButtonWidget, MouseScriptsReportPressesAndOnlyReleasesOverTheButtonAsClicks)
{
    struct Row {
        const char* name;
        bool leftClickOnly;
        std::vector<ScriptStep> steps;
        CallLog expected;
    };
    // Depress marks a click: it is logged for a release over the button. The row released at x
    // 300, outside the button's 100 to 199, therefore ends with Leave.
    static const std::vector<Row> rows = {
        { "a click", false, { { S::Move, 110, 120 }, { S::Press, 110, 120, 1 }, { S::Release, 110, 120, 1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)", "Depress(7)" } },
        { "a double click passes its count", false,
          { { S::Press, 110, 120, 1 }, { S::Release, 110, 120, 1 }, { S::Press, 110, 120, 2 },
            { S::Release, 110, 120, 1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)", "Depress(7)", "Press(7,2)", "Depress(7)" } },
        { "pressed, dragged off and released there: no click", false,
          { { S::Press, 110, 120, 1 }, { S::Move, 300, 120 }, { S::Release, 300, 120, 1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)", "Leave(7)" } },
        { "dragged off and back before the release: one click", false,
          { { S::Press, 110, 120, 1 }, { S::Move, 300, 120 }, { S::Move, 150, 120 }, { S::Release, 150, 120, 1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)", "Leave(7)", "Enter(7)", "Depress(7)" } },
        { "a right click on a left-only button does nothing", true,
          { { S::Press, 110, 120, -1 }, { S::Release, 110, 120, -1 } }, { "Enter(7)", "Move(7,10,20)" } },
        { "a right click on another button presses it", false,
          { { S::Press, 110, 120, -1 }, { S::Release, 110, 120, -1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)", "Depress(7)" } },
        { "a release while the window is inactive is no click", false,
          { { S::Press, 110, 120, 1 }, { S::Deactivate }, { S::Release, 110, 120, 1 } },
          { "Enter(7)", "Move(7,10,20)", "Press(7,1)" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh scene for each row keeps a button left down by one script, as in the inactive
        // window row, from affecting the next.
        ButtonScene scene;
        scene.button.leftClickOnly = row.leftClickOnly;
        scene.Feed(row.steps);
        EXPECT_EQ(scene.scene.TakeLog(), row.expected);
    }
}

// The table above shows that such a press is not reported; this test looks at the button itself,
// whose flag and query must both stay false.
TEST(ButtonWidget, RightPressOnLeftOnlyButtonLeavesItUp)
{
    ButtonScene scene;
    scene.button.leftClickOnly = true;
    scene.Feed({ { S::Press, 110, 120, -1 } });
    EXPECT_FALSE(scene.button.isDown);
    EXPECT_FALSE(scene.button.IsButtonDown());
}

TEST(ButtonWidget, AutoRepeatFollowsTheFirstDelayThenTheIntervalAndPausesOffTheButton)
{
    ButtonScene scene;
    scene.button.repeatFirstDelay = 25;
    scene.button.repeatInterval = 1;
    scene.Feed({ { S::Press, 110, 120, 1 } });
    // Drops the Press logged by the mouse press itself, so that the loop below sees repeats alone.
    scene.scene.TakeLog();

    std::vector<int> pressFrames;
    int ticks = 0;
    // Ticks stay out of the log unless this is set; the interval test below holds the button
    // through six updates and expects none in its log.
    scene.listener.logTicks = true;
    for (int frame = 1; frame <= 27; ++frame) {
        scene.Updates(1);
        for (const std::string& call : scene.scene.TakeLog()) {
            if (call == "Press(7,1)")
                pressFrames.push_back(frame);
            else if (call == "Tick(7)")
                ++ticks;
        }
    }
    // The countdown of 25 runs out on update 25, and the interval of 1 then gives a repeat on
    // updates 26 and 27. That makes repeatCount 3, since the initial press is not counted, while
    // ticks come on all 27 updates.
    EXPECT_EQ(pressFrames, (std::vector<int> { 25, 26, 27 }));
    EXPECT_EQ(ticks, 27);
    EXPECT_EQ(scene.button.repeatCount, 3);

    // Off the button nothing ticks and nothing repeats; back on, the next update repeats.
    scene.Feed({ { S::Move, 300, 120 } });
    scene.scene.TakeLog();
    scene.Updates(10);
    EXPECT_EQ(scene.scene.TakeLog(), CallLog {});
    scene.Feed({ { S::Move, 120, 120 } });
    scene.scene.TakeLog();
    scene.Updates(1);
    // Within one update the tick is reported before the repeated press.
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Tick(7)", "Press(7,1)" }));

    // A new press starts the count again.
    scene.Feed({ { S::Release, 120, 120, 1 }, { S::Press, 120, 120, 1 } });
    // The countdown is loaded with the first delay of 25 again, not with the interval of 1 that
    // was in use before the release.
    EXPECT_EQ(scene.button.repeatCount, 0);
    EXPECT_EQ(scene.button.repeatCountdown, 25);
}

TEST(ButtonWidget, OnlyAnIntervalRepeatsAtThatPace)
{
    ButtonScene scene;
    scene.button.repeatInterval = 3;
    scene.Feed({ { S::Press, 110, 120, 1 } });
    scene.scene.TakeLog();
    // Six updates at an interval of 3 make 6 / 3 = 2 repeats; the first delay is left at its
    // default.
    scene.Updates(6);
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Press(7,1)", "Press(7,1)" }));
}

TEST(ButtonWidget, OverAlphaFadesInPerUpdateAndDropsAtOnceWithoutFadeOut)
{
    ButtonScene scene;
    scene.button.overAlphaFadeInSpeed = 0.25;
    scene.Feed({ { S::Move, 110, 120 } });
    // Multiples of 0.25 are exact in binary, so the doubles can be compared with EXPECT_EQ; a
    // speed such as 0.1 would need a tolerance. The repeated 1.0 shows that the fade stops at
    // full.
    const double expectedIn[] = { 0.25, 0.5, 0.75, 1.0, 1.0 };
    for (double expected : expectedIn) {
        scene.Updates(1);
        EXPECT_EQ(scene.button.overAlpha, expected);
    }
    scene.Feed({ { S::Move, 300, 120 } });
    // No update runs before this check: without a fade-out speed the leave itself resets the
    // alpha.
    EXPECT_EQ(scene.button.overAlpha, 0.0);
}

TEST(ButtonWidget, LeavingWithAFadeOutSpeedFadesFromFull)
{
    ButtonScene scene;
    scene.button.overAlphaFadeOutSpeed = 0.5;
    scene.Feed({ { S::Move, 110, 120 }, { S::Move, 300, 120 } });
    // No update has run yet, so the alpha is already full after the two moves. Steps of 0.5 then
    // take it to 0.5 and 0.0, where it stays.
    EXPECT_EQ(scene.button.overAlpha, 1.0);
    const double expectedOut[] = { 0.5, 0.0, 0.0 };
    for (double expected : expectedOut) {
        scene.Updates(1);
        EXPECT_EQ(scene.button.overAlpha, expected);
    }
}

// A held finger still counts as over the button up to 29 pixels outside it, so x 71 to 229 and y
// 71 to 179 are in. On the right the distance is taken from 200, the first column past the button:
// 229 is 29 away and in, 230 is 30 away and out.
TEST(ButtonWidget, HeldTouchCountsAsOverWithinTheMargin)
{
    struct Row {
        const char* name;
        int x, y; // manager coordinates; the button covers x 100 to 199, y 100 to 149
        bool over;
    };
    static const Row rows[] = {
        { "29 left", 71, 120, true },     { "30 left", 70, 120, false },   { "29 right", 229, 120, true },
        { "30 right", 230, 120, false },  { "29 above", 150, 71, true },   { "30 above", 150, 70, false },
        { "29 below", 150, 179, true },   { "30 below", 150, 180, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ButtonScene scene;
        scene.scene.manager.TouchEvent(TouchKind::Began, 0, 110, 120);
        scene.scene.manager.TouchEvent(TouchKind::Moved, 0, row.x, row.y);
        EXPECT_EQ(scene.button.isOver, row.over);
        scene.scene.manager.TouchEvent(TouchKind::Ended, 0, row.x, row.y);
        CallLog expected = { "Enter(7)", "Press(7,1)" };
        // Lifting the finger within the margin is a click. Outside it there is no Depress, yet
        // Leave is still logged exactly once.
        if (row.over)
            expected.push_back("Depress(7)");
        expected.push_back("Leave(7)");
        EXPECT_EQ(scene.scene.TakeLog(), expected);
    }
}

// Touch 1 begins and ends on a button already held by touch 0 and must neither add log entries nor
// release it. Cancelling touch 0 then lets the button up with a Leave but no Depress, so a
// cancelled touch is no click.
TEST(ButtonWidget, SecondTouchOnAHeldButtonIsIgnoredToTheEnd)
{
    ButtonScene scene;
    WidgetManager& manager = scene.scene.manager;
    manager.TouchEvent(TouchKind::Began, 0, 110, 120);
    manager.TouchEvent(TouchKind::Began, 1, 120, 120);
    manager.TouchEvent(TouchKind::Ended, 1, 120, 120);
    EXPECT_TRUE(scene.button.isDown);
    manager.TouchEvent(TouchKind::Cancelled, 0, 110, 120);
    EXPECT_EQ(scene.scene.TakeLog(), (CallLog { "Enter(7)", "Press(7,1)", "Leave(7)" }));
    EXPECT_FALSE(scene.button.isDown);
}

// A 40 x 20 strip of four 10 x 20 cells, red, green, blue and yellow.
MemoryImage MakeCellStrip()
{
    // Four colours over a width of 40 give cells 10 wide, starting at x 0, 10, 20 and 30. The top
    // byte FF makes each one opaque.
    return test::MakeStripes(40, 20, { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u });
}

// One button state with the picture hashes expected for it, first without an image and then with
// the cell strip. The pressed row sets over as well, matching a button held with the pointer on
// it.
struct LookRow {
    const char* name;
    bool over;
    bool down;
    bool disabled;
    uint64_t plainHash;
    uint64_t cellHash;
};

// Checked by eye in the written PNGs: the plain face is light grey with a white top-left and a
// black bottom-right edge and a grey inner shadow bottom-right, swapped to the top-left when
// pressed; the cell look shows the red cell normally, green over, blue pressed at (0, 0) and
// yellow disabled, over the blue-grey background. Without a label the plain look is the same
// up, over and disabled.
const LookRow LookRows[] = {
    { "normal", false, false, false, 8504689515211154820u, 6283829749286826709u },
    { "over", true, false, false, 8504689515211154820u, 616489734002320741u },
    { "down", true, true, false, 11371259273171053124u, 11609699100709966037u },
    { "disabled", false, false, true, 8504689515211154820u, 6818013671663836133u },
};

TEST(ButtonWidget, LooksOfTheFourStatesArePinned)
{
    MemoryImage strip = MakeCellStrip();
    CallLog log;
    test::LogButtonListener listener(log);
    for (const LookRow& row : LookRows) {
        SCOPED_TRACE(row.name);
        ButtonWidget button(1, &listener);
        button.Resize(0, 0, 12, 8);
        button.isOver = row.over;
        button.isDown = row.down;
        button.disabled = row.disabled;
        EXPECT_EQ(test::RenderAndHash(button, std::string("ButtonPlain-") + row.name), row.plainHash);

        // The same button is now drawn from the strip, with one source cell per state. At 12 x 22
        // it is two pixels larger than a cell each way, so the hash also depends on where the cell
        // is placed.
        button.buttonImage = &strip;
        button.normalRect = Rect(0, 0, 10, 20);
        button.overRect = Rect(10, 0, 10, 20);
        button.downRect = Rect(20, 0, 10, 20);
        button.disabledRect = Rect(30, 0, 10, 20);
        button.Resize(0, 0, 12, 22);
        EXPECT_EQ(test::RenderAndHash(button, std::string("ButtonCells-") + row.name), row.cellHash);
    }
}

// Names the colours that the hashes above can't show. On a 6 x 5 button the opposite corners are
// (0, 0) and (5, 4). Both flags are set for each row, so sharing one button between rows carries
// nothing over.
TEST(ButtonWidget, PlainLookEdgesSwapWhenPressed)
{
    CallLog log;
    test::LogButtonListener listener(log);
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 6, 5);
    struct Row {
        const char* name;
        bool pressed;
        uint32_t topLeft, bottomRight, inner;
    };
    // inner is (1, 1): the shadow when pressed, the face when up.
    static const Row rows[] = {
        { "up", false, 0xFFFFFFFFu, 0xFF000000u, 0xFFD4D4D4u },
        { "pressed", true, 0xFF000000u, 0xFFFFFFFFu, 0xFF848484u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        button.isOver = row.pressed;
        button.isDown = row.pressed;
        MemoryImage canvas = test::Render(button);
        EXPECT_EQ(test::PixelAt(canvas, 0, 0), row.topLeft);
        EXPECT_EQ(test::PixelAt(canvas, 5, 4), row.bottomRight);
        EXPECT_EQ(test::PixelAt(canvas, 1, 1), row.inner);
    }
}

// The pressed rows move the label by one pixel both ways, from 14,13 to 15,14. Justification 5 is
// placed like 2, at the left edge. Each row runs with and without an image, because the label's
// place must not depend on it.
TEST(ButtonWidget, LabelIsPlacedByJustificationAndShiftedWhenPressed)
{
    struct Row {
        const char* name;
        int justify;
        bool pressed;
        const char* expected;
    };
    // "Go" is 12 wide in the test font (ascent 8) on a 40 x 20 button: centred at x 14, right at
    // 28, left at 0; the baseline at (20 + 8 - 8 / 6 - 1) / 2 = 13.
    static const Row rows[] = {
        { "centred", 0, false, "Go@14,13" }, { "right", 1, false, "Go@28,13" }, { "left", 2, false, "Go@0,13" },
        { "centred pressed", 0, true, "Go@15,14" }, { "left pressed", 5, true, "Go@1,14" },
    };
    MemoryImage strip = MakeCellStrip();
    for (bool withImages : { false, true }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (withImages ? " with images" : ""));
            CallLog log;
            test::LogButtonListener listener(log);
            test::LogFont font(log);
            ButtonWidget button(1, &listener);
            button.Resize(0, 0, 40, 20);
            button.label = "Go";
            button.labelJustify = row.justify;
            button.SetFont(&font);
            button.buttonImage = withImages ? &strip : nullptr;
            button.isDown = row.pressed;
            button.isOver = row.pressed;
            test::RenderAndHash(button, "ButtonLabel");
            // The font logs into this list, so a single entry also proves that the label is drawn
            // just once.
            EXPECT_EQ(log, (CallLog { row.expected }));
            EXPECT_EQ(button.GetLabelWidth(), 12);
        }
    }
}

TEST(ButtonWidget, HalfFadedOverImageIsPinned)
{
    // Checked by eye in the written picture and by hand at one pixel: red at alpha 127 over the
    // background (64, 96, 128), then green at alpha 127 over that, gives about (79, 150, 32), a
    // grass green.
    MemoryImage strip = MakeCellStrip();
    CallLog log;
    test::LogButtonListener listener(log);
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 12, 22);
    button.buttonImage = &strip;
    button.normalRect = Rect(0, 0, 10, 20);
    button.overRect = Rect(10, 0, 10, 20);
    button.overAlpha = 0.5;
    // Fades the normal image along with the over image, which is why red is blended at alpha 127
    // too. The over image shows through overAlpha alone; isOver is not set here.
    button.overAlphaFadeNormal = true;
    EXPECT_EQ(test::RenderAndHash(button, "ButtonCells-half-faded"), 6378777828139330469u);
}

// Records the sounds the widgets ask for.
class SoundApp final : public test::WidgetTestApp {
public:
    using VornAppBase::PlaySample;
    // The using line above keeps other overloads of PlaySample visible, which this override would
    // otherwise hide.
    void PlaySample(int soundId) override { played.push_back(soundId); }
    std::vector<int> played;
};

// The scripts hold a press without a release, so the sound must come with the press. A press
// ignored by a left-only button is silent, and so is an id of -1.
TEST(ButtonWidget, ClickSoundPlaysOnPressesItAccepts)
{
    struct Row {
        const char* name;
        int soundId;
        bool leftClickOnly;
        int clicks;
        std::vector<int> played;
    };
    static const std::vector<Row> rows = {
        { "left press", 12, false, 1, { 12 } },
        { "right press", 12, false, -1, { 12 } },
        { "right press on a left-only button", 12, true, -1, {} },
        { "no sound id", -1, false, 1, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SoundApp app;
        WidgetManager& manager = *app.widgetManager;
        // This test builds its own app instead of a scene, so it has to give the manager the focus
        // itself before feeding input.
        manager.GotFocus();
        CallLog log;
        test::LogButtonListener listener(log);
        ButtonWidget button(1, &listener);
        button.Resize(10, 10, 40, 20);
        button.clickSoundId = row.soundId;
        button.leftClickOnly = row.leftClickOnly;
        manager.AddWidget(&button);
        test::FeedSteps(manager, { { S::Press, 20, 20, row.clicks } });
        EXPECT_EQ(app.played, row.played);
        // The button is declared after the app and so dies first; the manager must not keep a
        // pointer to it.
        manager.RemoveWidget(&button);
    }
}

// Children are added back to front, so of the two buttons with id 7 the one added first is found.
// A hyperlink counts as a button, a plain widget is passed over, and the button inside plain is
// not reached because the search doesn't go down a level. An id that isn't found gives null.
TEST(ButtonWidget, ContainerFindsTheBackmostButtonOfAnIdAmongItsDirectChildren)
{
    CallLog log;
    test::LogButtonListener listener(log);
    Widget panel;
    Widget plain;
    plain.Resize(0, 0, 10, 10);
    ButtonWidget back(7, &listener);
    HyperlinkWidget link(8, &listener);
    ButtonWidget front(7, &listener);
    ButtonWidget nested(9, &listener);
    panel.AddWidget(&plain);
    panel.AddWidget(&back);
    panel.AddWidget(&link);
    panel.AddWidget(&front);
    plain.AddWidget(&nested);
    EXPECT_EQ(panel.GetButtonById(7), &back);
    EXPECT_EQ(panel.GetButtonById(8), &link);
    EXPECT_EQ(panel.GetButtonById(9), nullptr);
    EXPECT_EQ(panel.GetButtonById(0), nullptr);
    // All these widgets are locals, so the panel has to let go of them without deleting them.
    panel.RemoveAllWidgets(false, true);
}

} // namespace
} // namespace Vorn
