#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/ButtonWidget.h"

namespace Vorn {

class ButtonListener;
class Graphics;
class Image;

// The push button of dialogs: without a component image the plain button; with one, the image
// (or its normal, over, down and disabled cells) stretched as a nine-part box over the button,
// the label and an optional icon on top. Images and listener belong to the creator.
class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* image, int buttonId, ButtonListener* buttonListener);

    void Draw(Graphics& g) override;

    // Not owned; null: the plain button look.
    Image* componentImage = nullptr;
    int textOffsetX = 0;
    int textOffsetY = 0;
    // The part of the button the image covers; width 0: the whole button.
    Rect imageRect;
    // Not owned; drawn left of the label.
    Image* iconImage = nullptr;
    // The icon's right edge lies this far right of the label's start, its bottom this far below
    // the baseline.
    int iconOffsetX = 0;
    int iconOffsetY = 0;

private:
    void DrawCell(Graphics& g, const Rect& destination, bool pressed);
};

} // namespace Vorn
