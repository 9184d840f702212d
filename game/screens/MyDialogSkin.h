#pragma once

#include "game/screens/ScreenHelpers.h"

#include "VornAppFramework/widgets/DialogSkin.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vorn {

class Dialog;
class Widget;

// The game's look of every dialog: its pictures, fonts, colours and click sound, and a companion
// per dialog that draws two robots beside the header and a few sparkles. Made at the end of the
// loading thread, when its pictures exist; the pictures are the resource manager's.
class MyDialogSkin : public DialogSkin {
public:
    MyDialogSkin();

    DialogButton* MakeButton(int id, ButtonListener* listener, const DualString& label, const Font* font) override;
    SimpleCheckbox* MakeCheckbox(const DualString& label, int id, CheckboxListener* listener) override;
    // The base field, 4 higher, framed by IMAGE_EDITBORDER and with 2 more inset on every side.
    EditWidget* MakeEditWidget(int id, EditListener* listener) override;
    SimpleLabel* MakeLabel(const DualString& text, const Font* font) override;
    // The inner window lies under the list, which keeps 9 to 11 pixels off its edges.
    Listbox* MakeListbox(int id, ListListener* listener) override;
    ListWidget* MakeListWidget(int id, ListListener* listener) override;
    // A bar of IMAGE_SCROLLBAR_BAR's width: its track between two arrow buttons 22 high, the thumb
    // running between them.
    ScrollbarWidget* MakeScrollbar(int id, ScrollListener* listener) override;
    void InitDialog(SimpleDialog* dialog) override;

    // Widens the dialog to its header; a header wider than the screen takes the menu-button font.
    // menuFont: the header has that font already.
    static void FitHeader(SimpleDialog& dialog, bool menuFont);
};

// The companion of one dialog: blinking robots and sparkles on its sides.
class MyDialogSkinInst : public DialogSkinInst {
public:
    explicit MyDialogSkinInst(SimpleDialog& owner);

    // The silent blink timers of the first of the application's open dialogs run, and mark it for
    // drawing when either switches (not for the name dialog, 1, and the map's, 7).
    void Update() override;
    void DrawBefore(Graphics& g) override;
    void DrawAfter(Graphics& g) override;
    void Resize(int x, int y, int width, int height) override;
    // A sparkle the dialog places itself; random sparkles stop.
    void AddSparkle(int32_t x, int32_t y, int32_t cell);

    struct Sparkle {
        int32_t x = 0;
        int32_t y = 0;
        int32_t cell = 0;
    };
    std::vector<Sparkle> sparkles;
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;
    int32_t sparkleCountdown = 5;
    std::array<BlinkTimer, 2> blinkTimers;

private:
    SimpleDialog& dialog;
};

} // namespace Vorn
