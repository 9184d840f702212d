#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/SliderListener.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn {

class DialogButton;
class Localizer;
class SimpleCheckbox;
class SimpleLabel;
class Slider;

// The fourteen process-wide texts of the options dialog, English until replaced: 0 "Options",
// 1 "Back to Main Menu", 2 "Help", 3 "Credits", 4 "Full Screen", 5 "3D Acceleration", 6 "Music
// Volume", 7 "Sound Effects", 8 and 9 the no-windowed-mode notice, 10 and 11 the 3D refusal,
// 12 and 13 the 3D warning (header, then body).
constexpr std::size_t OptionsDialogTextCount = 14;
DualString GetOptionsDialogText(int index);
// Copies the string-table entries first, first + 1, ... into the table, at most fourteen.
void SetOptionsDialogTexts(const Localizer& strings, int first, int last);
void ResetOptionsDialogTexts();

// Both wide-screen display flags are set and wide-screen stretching is off.
bool AppDisplayFlagsTest();

// The framework's options dialog: music and sound volumes (applied while the sliders move, a
// test sound once the sound slider is let go), full screen and 3D acceleration (applied on Ok),
// an optional back-to-menu button, help and credits buttons kept hidden for a subclass, and Ok.
// Check box changes the machine cannot honour are answered with a message dialog (id 1000) at
// once; where full screen failed (the application forces windowed mode) the box is disabled.
// Ok also saves the settings, so the volumes survive the run.
class SimpleOptionsDialog : public SimpleDialog,
                            public SliderListener,
                            public CheckboxListener,
                            public DialogListener {
public:
    SimpleOptionsDialog(int id, bool showBackButton);
    ~SimpleOptionsDialog() override;

    void Update() override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // The current height, whatever the width.
    int GetPreferredHeight(int forWidth) override;
    void ButtonDepress(int id) override;
    using SimpleDialog::ButtonPress;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;
    void DialogButtonPress(int messageId, int buttonId) override;
    // Closes the message dialog whose button was released.
    void DialogButtonDepress(int messageId, int buttonId) override;

    // Switches the screen mode and 3D as the boxes say; without force, a change of the
    // wide-screen flags since the dialog was built forces it while both boxes are checked.
    void ApplySettings(bool force);

    // What the machine allows, as the display reports it; subclasses and tests may answer
    // otherwise.
    virtual bool IsFullScreenOnly();
    virtual bool Is3DTestPassed();
    virtual bool Is3DTestClean();

    std::unique_ptr<DialogButton> backButton;
    std::unique_ptr<DialogButton> helpButton;
    std::unique_ptr<DialogButton> creditsButton;
    std::unique_ptr<SimpleCheckbox> fullScreenCheckbox;
    std::unique_ptr<SimpleCheckbox> threeDCheckbox;
    std::unique_ptr<Slider> musicSlider;
    std::unique_ptr<Slider> sfxSlider;
    std::unique_ptr<SimpleLabel> musicLabel;
    std::unique_ptr<SimpleLabel> sfxLabel;
    // -1 plays nothing.
    int32_t testSoundId = -1;
    int32_t testSoundCountdown = 0;
    bool wideScreenAtStart = false;
    bool closeOnOk = true;
    bool applyOnOk = true;

private:
    void ShowMessage(int headerIndex, int bodyIndex);
};

} // namespace Vorn
