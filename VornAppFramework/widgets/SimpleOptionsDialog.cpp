/*
 * Builds, lays out and runs the options dialog on top of SimpleDialog. The constructor loads the
 * controls from the application's current state, and Resize hangs them in a chain from the Ok
 * button. Slider moves go straight to the application, while the screen mode and 3D boxes wait for
 * ButtonDepress to call ApplySettings. CheckboxChecked answers choices the machine refuses with a
 * message dialog, whose button comes back through DialogButtonDepress. The captions come from one
 * text table shared by the whole process, and a dialog reads its captions while it is built, so
 * replacement texts must be set before that.
 */
#include "VornAppFramework/widgets/SimpleOptionsDialog.h"

#include "KelLib/Localizer.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/Slider.h"
#include "VornAppFramework/widgets/TextTable.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

// The table is built at the first call and lives until the program ends, so callers may keep using
// the reference.
TextTable<OptionsDialogTextCount>& Texts()
{
    static TextTable<OptionsDialogTextCount> texts(
        { "Options",
          "Back to Main Menu",
          "Help",
          "Credits",
          "Full Screen",
          "3D Acceleration",
          "Music Volume",
          "Sound Effects",
          "No Windowed Mode",
          "Windowed mode is only available if your desktop is running in either 16 bit or 32 bit color mode and if the "
          "desktop resolution allows the whole window to fit on screen.",
          "Not Supported",
          "Hardware Acceleration cannot be enabled on this computer.\n"
          "Your video card does not meet the minimum requirements for this game.",
          "Warning",
          "Your video card may not fully support this feature.\n"
          "If you experience slower performance, please disable Hardware Acceleration." });
    return texts;
}

constexpr int FullScreenId = 1;
constexpr int ThreeDId = 2;
constexpr int MusicId = 3;
constexpr int SfxId = 4;
// Given to the message dialog as its dialog id. ButtonDepress compares a button id with the same
// number, which is a separate use.
constexpr int MessageDialogId = 1000;

// Without an application this is false, so a dialog built then records false in wideScreenAtStart.
bool DisplayFlagsSet(const VornAppBase* app)
{
    return app != nullptr && app->displayOptions[0] && app->displayOptions[1] && !app->wsStretch;
}

} // namespace

DualString GetOptionsDialogText(int index)
{
    return Texts().Get(index);
}

void SetOptionsDialogTexts(const Localizer& strings, int first, int last)
{
    Texts().SetFrom(strings, first, last);
}

void ResetOptionsDialogTexts()
{
    Texts().Reset();
}

bool AppDisplayFlagsTest()
{
    return DisplayFlagsSet(gVornApp);
}

SimpleOptionsDialog::SimpleOptionsDialog(int id, bool showBackButton)
    : SimpleDialog(id, true, GetOptionsDialogText(0), DualString(), GetDialogDefaults().okLabel, 3)
{
    // Remembered so that ApplySettings can tell whether the flags changed while the dialog was
    // open.
    wideScreenAtStart = AppDisplayFlagsTest();
    backButton.reset(skin->MakeButton(0, this, GetOptionsDialogText(1), nullptr));
    helpButton.reset(skin->MakeButton(5, this, GetOptionsDialogText(2), nullptr));
    creditsButton.reset(skin->MakeButton(6, this, GetOptionsDialogText(3), nullptr));
    fullScreenCheckbox.reset(skin->MakeCheckbox(GetOptionsDialogText(4), FullScreenId, this));
    threeDCheckbox.reset(skin->MakeCheckbox(GetOptionsDialogText(5), ThreeDId, this));
    musicSlider.reset(skin->MakeSlider(MusicId, this));
    sfxSlider.reset(skin->MakeSlider(SfxId, this));
    musicLabel.reset(skin->MakeLabel(GetOptionsDialogText(6), nullptr));
    sfxLabel.reset(skin->MakeLabel(GetOptionsDialogText(7), nullptr));
    // The casts give the list one element type, since the children are of different classes.
    // AddWidget only puts them in the widget tree; the unique_ptr members keep ownership.
    for (Widget* child : { static_cast<Widget*>(backButton.get()), static_cast<Widget*>(helpButton.get()),
                           static_cast<Widget*>(creditsButton.get()), static_cast<Widget*>(fullScreenCheckbox.get()),
                           static_cast<Widget*>(threeDCheckbox.get()), static_cast<Widget*>(musicSlider.get()),
                           static_cast<Widget*>(sfxSlider.get()), static_cast<Widget*>(musicLabel.get()),
                           static_cast<Widget*>(sfxLabel.get()) })
        AddWidget(child);

    VornAppBase* app = gVornApp;
    if (app != nullptr) {
        // Slider::SetValue does not call the listener, so loading the volumes neither sets them
        // again nor starts the test sound. The boxes are likewise written through their field,
        // without passing through CheckboxChecked.
        musicSlider->SetValue(app->GetMusicVolume());
        sfxSlider->SetValue(app->GetSfxVolume());
        fullScreenCheckbox->checked = !app->windowed;
        threeDCheckbox->checked = app->Is3DAccelerated();
        // Full screen failed on this display: it is not offered.
        if (app->forceWindowed) {
            fullScreenCheckbox->checked = false;
            fullScreenCheckbox->SetDisabled(true);
        }
    }
    // A size already set by the base constructor is kept; these are only fallbacks for 0.
    if (width == 0)
        width = 400;
    if (height == 0)
        height = 240;
    if (!showBackButton) {
        backButton->visible = false;
        // Takes away the row of the hidden button: its height, which Resize matches to Ok's, and
        // the gap of 10. With Ok 30 high, 240 becomes 200.
        height -= yesButton->height + 10;
    }
    helpButton->visible = false;
    creditsButton->visible = false;
}

SimpleOptionsDialog::~SimpleOptionsDialog()
{
    // The members destroy the children after this body has run, so they must leave the widget tree
    // first or it would hold dead pointers.
    RemoveAllWidgets(false, false);
}

void SimpleOptionsDialog::Update()
{
    SimpleDialog::Update();
    // While the left button is held the countdown stands still, so a long drag of the sound slider
    // gives one test sound after the release instead of one for each move.
    if (testSoundCountdown <= 0 || (manager != nullptr && manager->IsLeftButtonDown()))
        return;
    VornAppBase* app = App();
    if (--testSoundCountdown == 0 && app != nullptr)
        app->PlaySample(testSoundId);
}

void SimpleOptionsDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // The base call comes first because the whole layout below starts from the position and size
    // of yesButton.
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    using namespace LayoutFlag;
    // The Ok button lives in the manager beside the dialog: offsets from it undo the position.
    backButton->Layout(MatchWidth | MatchHeight | PlaceAbove | AlignLeft, yesButton.get(), -x, -10 - y, 0, 0);
    // Help and credits share the back button's width: at 200, each is 100 - 5 = 95 wide, with a
    // gap of 10 between them.
    const int backHalf = backButton->width / 2;
    // The back button is laid out even when hidden, as the other controls are aligned to it. Help
    // then takes its place instead of sitting above it.
    if (backButton->visible)
        helpButton->Layout(SetWidth | PlaceAbove | AlignLeft, backButton.get(), 0, -10, backHalf - 5, 0);
    else
        helpButton->Layout(SetWidth | AlignLeft | AlignTop, backButton.get(), 0, 0, backHalf - 5, 0);
    creditsButton->Layout(MatchWidth | MatchHeight | PlaceRightOf | AlignTop, helpButton.get(), 10, 0, 0, 0);
    // The wider label decides where the sliders start, so both begin at the same x whatever the
    // language of the texts.
    const int labelWidth = std::max(musicLabel->width, sfxLabel->width);
    musicSlider->Layout(SetY | AlignLeft | StretchToRight, backButton.get(), labelWidth + 10, 50, 0, 0);
    sfxSlider->Layout(MatchWidth | MatchHeight | PlaceBelow | AlignLeft, musicSlider.get(), 0, 10, 0, 0);
    // Two calls for each label, because its x comes from one widget and its y from another. The
    // sliders must already be in place for the second.
    musicLabel->Layout(AlignLeft, backButton.get(), 0, 0, 0, 0);
    musicLabel->Layout(AlignBottom, musicSlider.get(), 0, -8, 0, 0);
    sfxLabel->Layout(AlignLeft, musicLabel.get(), 0, 0, 0, 0);
    sfxLabel->Layout(AlignBottom, sfxSlider.get(), 0, -8, 0, 0);
    fullScreenCheckbox->Layout(PlaceBelow, sfxSlider.get(), 0, 20, 0, 0);
    fullScreenCheckbox->Layout(AlignLeft, backButton.get(), 0, 0, 0, 0);
    threeDCheckbox->Layout(AlignLeft | AlignTop, fullScreenCheckbox.get(), backHalf, 0, 0, 0);
}

int SimpleOptionsDialog::GetPreferredHeight(int /*forWidth*/)
{
    return height;
}

void SimpleOptionsDialog::ButtonDepress(int id)
{
    VornAppBase* app = App();
    if (id == 1000) {
        // The settings are applied before they are saved.
        if (applyOnOk)
            ApplySettings(false);
        // The volumes were applied while the sliders moved; Ok keeps them for the next run.
        if (app != nullptr)
            app->WriteToRegistry();
        if (closeOnOk) {
            if (app != nullptr)
                app->KillDialog(dialogId);
            // Leaves at once, so no member is touched after KillDialog and dialogListener is not
            // told here. With closeOnOk false, Ok goes on to the listener like the other buttons.
            return;
        }
    }
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(dialogId, id);
}

void SimpleOptionsDialog::SliderVal(int id, double value)
{
    VornAppBase* app = App();
    if (app == nullptr)
        return;
    if (id == MusicId) {
        app->SetMusicVolume(value);
    } else if (id == SfxId) {
        app->SetSfxVolume(value);
        // Each report restarts the countdown at 1, so the next Update with the left button up
        // plays the sound. The music slider has no test sound.
        testSoundCountdown = 1;
    }
}

void SimpleOptionsDialog::ShowMessage(int headerIndex, int bodyIndex)
{
    VornAppBase* app = App();
    if (app == nullptr)
        return;
    Dialog* message = app->DoDialog(MessageDialogId, true, GetOptionsDialogText(headerIndex),
                                    GetOptionsDialogText(bodyIndex), GetDialogDefaults().okLabel, 3);
    // Sends the message's button release to this dialog's DialogButtonDepress, which closes it.
    message->dialogListener = this;
}

// The setting itself is not changed here, only the box. Values put back by this method match
// neither branch, so a repeated call for them would do nothing.
void SimpleOptionsDialog::CheckboxChecked(int id, bool checked)
{
    if (id == FullScreenId && !checked && IsFullScreenOnly()) {
        ShowMessage(8, 9);
        fullScreenCheckbox->SetChecked(true, true);
    } else if (id == ThreeDId && checked) {
        if (!Is3DTestPassed()) {
            threeDCheckbox->SetChecked(false, true);
            ShowMessage(10, 11);
        } else if (!Is3DTestClean()) {
            // This is only a warning: the box stays checked and Ok will switch 3D on.
            ShowMessage(12, 13);
        }
    }
}

void SimpleOptionsDialog::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

void SimpleOptionsDialog::DialogButtonDepress(int messageId, int /*buttonId*/)
{
    // The id passed in is the message's own, so this closes the message and leaves the options
    // dialog open.
    if (VornAppBase* app = App(); app != nullptr)
        app->KillDialog(messageId);
}

void SimpleOptionsDialog::ApplySettings(bool force)
{
    const bool fullScreen = fullScreenCheckbox->IsChecked();
    const bool threeD = threeDCheckbox->IsChecked();
    VornAppBase* app = App();
    // An explicit force is kept as it is; the flags are compared only when the caller did not ask
    // for it.
    if (!force)
        force = DisplayFlagsSet(app) != wideScreenAtStart && fullScreen && threeD;
    // The first argument is the box turned round, just as the constructor fills the box from
    // !windowed.
    if (app != nullptr)
        app->SwitchScreenMode(!fullScreen, threeD, force);
}

// Either flag is enough. Without an application the answer is false, and clearing the full screen
// box is accepted.
bool SimpleOptionsDialog::IsFullScreenOnly()
{
    const VornAppBase* app = App();
    return app != nullptr && (app->forceFullScreen || app->switchedToFullScreen);
}

// A missing application or display counts as a failed test, so checking the 3D box is then
// refused.
bool SimpleOptionsDialog::Is3DTestPassed()
{
    const VornAppBase* app = App();
    return app != nullptr && app->display != nullptr && app->display->Is3DTestPassed();
}

bool SimpleOptionsDialog::Is3DTestClean()
{
    const VornAppBase* app = App();
    return app != nullptr && app->display != nullptr && app->display->Is3DTestClean();
}

} // namespace Vorn
