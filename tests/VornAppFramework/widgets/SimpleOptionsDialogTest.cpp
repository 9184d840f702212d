/*
 * Checks the options dialog against an application that writes down each request as a short text,
 * so the tests can compare both what was asked and in which order. Volume changes go out at once,
 * while the screen mode waits for ApplySettings, which Ok calls before it saves and closes. What
 * the machine can do is answered by a subclass with settable flags, apart from one test of the
 * real answers. The layout numbers rest on a skin with 30-pixel buttons.
 */
#include "VornAppFramework/widgets/SimpleOptionsDialog.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/Slider.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

using test::SkinScope;
using test::TestSkin;

// Records what the options dialog asks of the application.
class OptionsApp final : public test::ScriptedLoopApp {
public:
    void SetMusicVolume(double volume) override { calls.push_back("music " + std::to_string(volume)); }
    void SetSfxVolume(double volume) override { calls.push_back("sfx " + std::to_string(volume)); }
    using test::ScriptedLoopApp::PlaySample;
    // Overriding one overload would hide the others, so the using declaration above keeps them
    // reachable.
    void PlaySample(int soundId) override { calls.push_back("play " + std::to_string(soundId)); }
    // Spells the three flags out: true, false, false becomes "switch windowed 2D", and "forced" is
    // added only when the last one is set.
    void SwitchScreenMode(bool toWindowed, bool to3D, bool force) override
    {
        calls.push_back(std::string("switch") + (toWindowed ? " windowed" : " full") + (to3D ? " 3D" : " 2D") +
                        (force ? " forced" : ""));
    }
    void WriteToRegistry() override { calls.push_back("save"); }
    // The two volumes differ, so sliders that were mixed up would show in the test of the starting
    // values.
    double GetMusicVolume() override { return 0.25; }
    double GetSfxVolume() override { return 0.75; }

    std::vector<std::string> calls;
};

// What the machine allows, as a test says.
class TestOptionsDialog final : public SimpleOptionsDialog {
public:
    using SimpleOptionsDialog::SimpleOptionsDialog;
    // These overrides do not answer during the base class's constructor, since virtual calls made
    // there stay in the base. The flags therefore count from the end of construction on.
    bool IsFullScreenOnly() override { return fullScreenOnly; }
    bool Is3DTestPassed() override { return passed; }
    bool Is3DTestClean() override { return clean; }

    bool fullScreenOnly = false;
    bool passed = true;
    bool clean = true;
};

// A skin whose button picture is 90 high: 30-pixel buttons.
struct OptionsSetup {
    // Runs after the scope has installed the skin but before a test builds its dialog. The skin's
    // dialog button entry is filled again because the picture it was set to has been replaced.
    OptionsSetup()
    {
        skin->UsePictures();
        skin->button = test::MakeBands(60, 90, { 0xFF3070B0u, 0xFF50A0E0u, 0xFF205080u }, 1);
        DialogSkin::Fill<Image>(skin->dialogButtonImage, skin->button.get(), false);
    }
    OptionsApp app;
    TestSkin* skin = new TestSkin;
    // Needs the skin pointer above to be set first, so the order of these members must stay.
    SkinScope scope { skin };
};

TEST(SimpleOptionsDialog, StartsFromTheApplicationsSettings)
{
    OptionsSetup setup;
    setup.app.windowed = false;
    // With false as the second argument the back, help and credits buttons are hidden and the
    // dialog is shorter; with true it keeps the full 240, as the last check shows.
    TestOptionsDialog dialog(7, false);
    EXPECT_EQ(dialog.width, 400);
    // 240 less the Ok button (30) and 10.
    EXPECT_EQ(dialog.height, 200);
    EXPECT_EQ(dialog.headerText, DualString("Options"));
    EXPECT_EQ(dialog.yesButton->label, DualString("Ok"));
    EXPECT_EQ(dialog.noButton, nullptr);
    EXPECT_DOUBLE_EQ(dialog.musicSlider->value, 0.25);
    EXPECT_DOUBLE_EQ(dialog.sfxSlider->value, 0.75);
    // The application is not windowed, so the box starts checked.
    EXPECT_TRUE(dialog.fullScreenCheckbox->checked);
    EXPECT_FALSE(dialog.threeDCheckbox->checked);
    EXPECT_FALSE(dialog.backButton->visible);
    EXPECT_FALSE(dialog.helpButton->visible);
    EXPECT_FALSE(dialog.creditsButton->visible);
    // The width asked about makes no difference to the height.
    EXPECT_EQ(dialog.GetPreferredHeight(999), 200);
    EXPECT_EQ(TestOptionsDialog(8, true).height, 240);
}

TEST(SimpleOptionsDialog, OffersNoFullScreenWhereItFailed)
{
    OptionsSetup setup;
    setup.app.windowed = false;
    setup.app.forceWindowed = true;
    TestOptionsDialog dialog(7, true);
    // The application says full screen at this point, but forceWindowed outweighs it: the box is
    // unchecked and locked, and applying asks for a window.
    EXPECT_FALSE(dialog.fullScreenCheckbox->checked);
    EXPECT_TRUE(dialog.fullScreenCheckbox->disabled);
    dialog.ApplySettings(false);
    EXPECT_EQ(setup.app.calls, (std::vector<std::string> { "switch windowed 2D" }));
}

TEST(SimpleOptionsDialog, AsksTheApplicationAndTheDisplayWhatIsPossible)
{
    OptionsSetup setup;
    // The plain class, because the test subclass replaces the very methods under test.
    SimpleOptionsDialog dialog(7, true);
    // No display: no 3D test has passed.
    EXPECT_FALSE(dialog.Is3DTestPassed());
    EXPECT_FALSE(dialog.IsFullScreenOnly());
    // Either flag alone is enough, so the first is cleared before the second is tried.
    setup.app.switchedToFullScreen = true;
    EXPECT_TRUE(dialog.IsFullScreenOnly());
    setup.app.switchedToFullScreen = false;
    setup.app.forceFullScreen = true;
    EXPECT_TRUE(dialog.IsFullScreenOnly());
}

TEST(SimpleOptionsDialog, LaysOutAboveTheOkButton)
{
    OptionsSetup setup;
    TestOptionsDialog dialog(7, true);
    dialog.Resize(200, 100, 400, 240);
    // Ok: the row at 100 + 240 - 24 - 30, from 200 + 24 across 352.
    EXPECT_EQ(dialog.yesButton->GetRect(), Rect(224, 286, 352, 30));
    // The back button in the dialog: the Ok button's size, 10 above it.
    EXPECT_EQ(dialog.backButton->GetRect(), Rect(24, 146, 352, 30));
    // The labels are 12 and 13 characters of 6 pixels: the sliders start 78 + 10 right of them.
    EXPECT_EQ(dialog.musicSlider->GetRect(), Rect(24 + 88, 50, 352 - 88, 16));
    EXPECT_EQ(dialog.sfxSlider->GetRect(), Rect(24 + 88, 76, 352 - 88, 16));
    EXPECT_EQ(dialog.musicLabel->GetRect(), Rect(24, 50 + 16 - 8 - 10, 72, 10));
    EXPECT_EQ(dialog.sfxLabel->x, 24);
    EXPECT_EQ(dialog.fullScreenCheckbox->x, 24);
    // The sound slider ends at 76 + 16 = 92, and the boxes follow 20 below at 112. The second box
    // starts halfway across the 352 pixels.
    EXPECT_EQ(dialog.fullScreenCheckbox->y, 76 + 16 + 20);
    EXPECT_EQ(dialog.threeDCheckbox->x, 24 + 176);
    EXPECT_EQ(dialog.threeDCheckbox->y, dialog.fullScreenCheckbox->y);
    // The pair shares the width with a gap of 10: (352 - 10) / 2 = 171 each, so the second starts
    // at 24 + 171 + 10 = 205. Both sit 10 above the back button.
    EXPECT_EQ(dialog.helpButton->GetRect(), Rect(24, 106, 171, 30));
    EXPECT_EQ(dialog.creditsButton->GetRect(), Rect(205, 106, 171, 30));
}

TEST(SimpleOptionsDialog, VolumesApplyAtOnceAndTheTestSoundWaitsForTheRelease)
{
    OptionsSetup setup;
    auto* dialog = new TestOptionsDialog(7, true);
    dialog->testSoundId = 12;
    dialog->Resize(200, 100, 400, 240);
    setup.app.AddDialog(dialog);
    WidgetManager& manager = *setup.app.widgetManager;
    // Id 3 is the music slider and id 4 the sound slider. The values are reported directly, so the
    // mouse calls below only supply the held button.
    dialog->SliderVal(3, 0.5);
    // The sound slider moved with the button held: no sound while it is held.
    manager.MouseMove(300, 180);
    manager.MouseDown(300, 180, 1);
    dialog->SliderVal(4, 0.4);
    dialog->Update();
    dialog->Update();
    // Both volumes have been passed on, but the test sound is still waiting after two updates.
    EXPECT_EQ(setup.app.calls, (std::vector<std::string> { "music 0.500000", "sfx 0.400000" }));
    manager.MouseUp(300, 180, 1);
    dialog->Update();
    dialog->Update();
    EXPECT_EQ(setup.app.calls.back(), "play 12");
    // Two updates after the release play the sound once, not once per update.
    EXPECT_EQ(setup.app.calls.size(), 3u);
    // With no button held the next update plays at once: one volume call and one sound bring the
    // count from 3 to 5.
    dialog->SliderVal(4, 0.3);
    dialog->Update();
    EXPECT_EQ(setup.app.calls.back(), "play 12");
    EXPECT_EQ(setup.app.calls.size(), 5u);
    setup.app.KillDialog(7);
    setup.app.ProcessDelayedDeletes();
}

TEST(SimpleOptionsDialog, RefusesWhatTheMachineCannotDoWithAMessage)
{
    struct Row {
        const char* name;
        bool fullScreenOnly, passed, clean;
        int boxId;
        bool checkedTo;
        const char* header;
        bool fullScreenAfter, threeDAfter;
    };
    // Each row starts in full screen with 3D off. A refusal puts the box back to where it was,
    // while a warning shows a message and leaves the new choice standing.
    static const Row rows[] = {
        { "windowed on a full-screen-only machine", true, true, true, 1, false, "No Windowed Mode", true, false },
        { "3D where the test failed", false, false, false, 2, true, "Not Supported", true, false },
        { "3D with a warning", false, true, false, 2, true, "Warning", true, true },
        { "3D where the test passed cleanly", false, true, true, 2, true, nullptr, true, true },
        { "windowed where allowed", false, true, true, 1, false, nullptr, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OptionsSetup setup;
        setup.app.windowed = false;
        auto* dialog = new TestOptionsDialog(7, true);
        // The flags have to be set before the box changes, since the dialog decides at that
        // moment.
        dialog->fullScreenOnly = row.fullScreenOnly;
        dialog->passed = row.passed;
        dialog->clean = row.clean;
        dialog->Resize(200, 100, 400, 240);
        setup.app.AddDialog(dialog);
        SimpleCheckbox& box = row.boxId == 1 ? *dialog->fullScreenCheckbox : *dialog->threeDCheckbox;
        box.SetChecked(row.checkedTo, true);
        // Messages are opened as dialog 1000. That is a dialog id, separate from the button id
        // 1000 used to close it below.
        Dialog* message = setup.app.GetDialog(1000);
        if (row.header == nullptr) {
            EXPECT_EQ(message, nullptr);
        } else {
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->headerText, DualString(row.header));
            // Mode 3 is the single-button form, and being modal the message has to be answered
            // first.
            EXPECT_EQ(message->buttonMode, 3);
            EXPECT_TRUE(message->IsModal());
            // Any button of the message closes it.
            message->ButtonDepress(1000);
            EXPECT_EQ(setup.app.GetDialog(1000), nullptr);
        }
        EXPECT_EQ(dialog->fullScreenCheckbox->checked, row.fullScreenAfter);
        EXPECT_EQ(dialog->threeDCheckbox->checked, row.threeDAfter);
        setup.app.KillDialog(7);
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(SimpleOptionsDialog, OkAppliesSavesAndCloses)
{
    OptionsSetup setup;
    auto* dialog = new TestOptionsDialog(7, true);
    dialog->Resize(200, 100, 400, 240);
    setup.app.AddDialog(dialog);
    dialog->ButtonDepress(1000);
    // The screen mode is switched before the settings are saved. No volume appears, because no
    // slider was moved.
    EXPECT_EQ(setup.app.calls, (std::vector<std::string> { "switch windowed 2D", "save" }));
    EXPECT_EQ(setup.app.GetDialog(7), nullptr);
    setup.app.ProcessDelayedDeletes();
}

TEST(SimpleOptionsDialog, AWideScreenChangeForcesTheSwitchWhileBothBoxesAreChecked)
{
    OptionsSetup setup;
    TestOptionsDialog dialog(7, true);
    dialog.fullScreenCheckbox->checked = true;
    dialog.threeDCheckbox->checked = true;
    dialog.ApplySettings(false);
    // The display options change between the first and the second call, while the boxes stay
    // checked; only then is the switch forced. Before the third call the test unchecks 3D and
    // nothing else, and the force is gone.
    setup.app.displayOptions = { true, true };
    dialog.ApplySettings(false);
    dialog.threeDCheckbox->checked = false;
    dialog.ApplySettings(false);
    EXPECT_EQ(setup.app.calls,
              (std::vector<std::string> { "switch full 3D", "switch full 3D forced", "switch full 2D" }));
}

TEST(SimpleOptionsDialog, OtherButtonsReachTheListenerOnTheirRelease)
{
    OptionsSetup setup;
    TestOptionsDialog dialog(7, true);
    test::LogDialogListener listener;
    dialog.dialogListener = &listener;
    // The press is not passed on, so the log begins with the release.
    dialog.ButtonPress(0);
    dialog.ButtonDepress(0);
    dialog.ButtonDepress(5);
    // With both switches off, Ok is reported like any other button: nothing is applied, and the
    // result stays unset.
    dialog.closeOnOk = false;
    dialog.applyOnOk = false;
    dialog.ButtonDepress(1000);
    EXPECT_EQ(listener.log, (test::CallLog { "Depress(7,0)", "Depress(7,5)", "Depress(7,1000)" }));
    EXPECT_EQ(dialog.result, Dialog::NoResult);
}

TEST(SimpleOptionsDialog, TextsComeFromTheStringTableAtMostFourteen)
{
    const test::TestStrings strings(30, "s");
    // The range 3 to 22 names twenty strings, but only fourteen are taken. Index 13 is string 3 +
    // 13 = 16, and index 14 is empty although string 17 lies inside the range.
    SetOptionsDialogTexts(strings, 3, 22);
    EXPECT_EQ(GetOptionsDialogText(0), DualString("s3"));
    EXPECT_EQ(GetOptionsDialogText(13), DualString("s16"));
    EXPECT_EQ(GetOptionsDialogText(14), DualString());
    // The texts are shared by all options dialogs, so the built-in ones must be put back or later
    // tests would see the strings set here.
    ResetOptionsDialogTexts();
    EXPECT_EQ(GetOptionsDialogText(8), DualString("No Windowed Mode"));
}

TEST(SimpleOptionsDialog, LooksAsPinned)
{
    OptionsSetup setup;
    auto* dialog = new TestOptionsDialog(7, true);
    dialog->Resize(10, 10, 400, 240);
    setup.app.AddDialog(dialog);
    // 420 by 260 leaves a border of 10 pixels around the 400 by 240 dialog at (10, 10), so drawing
    // outside its edges would change the hash too.
    MemoryImage canvas = test::RenderScreen(*setup.app.widgetManager, 420, 260);
    test::WritePpm(canvas, "SimpleOptionsDialog.ppm");
    EXPECT_EQ(test::HashPixels(canvas), 11051044922633500837u);
    setup.app.KillDialog(7);
    setup.app.ProcessDelayedDeletes();
}

} // namespace
} // namespace Vorn
