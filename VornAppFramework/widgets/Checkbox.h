#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/Widget.h"

namespace Vorn {

class CheckboxListener;
class Graphics;
class Image;

// A two-state box that any mouse button toggles. It draws one of two images, two cells of
// uncheckedImage, or without images a filled box with a cross when checked. Images and listener
// belong to the creator and must outlive the box; without a listener the state changes silently.
class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImg, Image* checkedImg, int checkboxId, CheckboxListener* checkboxListener);

    // Stores the state and, with notify and a listener, reports it.
    virtual void SetChecked(bool check, bool notify);
    virtual bool IsChecked();

    void Draw(Graphics& g) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;

    // Not owned.
    CheckboxListener* listener = nullptr;
    int id = 0;
    // Played on a click; negative: none.
    int clickSoundId = -1;
    bool checked = false;
    // Not owned.
    Image* uncheckedImage = nullptr;
    Image* checkedImage = nullptr;
    // Cells of uncheckedImage; used when checkedRect is not empty.
    Rect checkedRect;
    Rect uncheckedRect;
    Color outlineColor = Color(255, 255, 255);
    Color insideColor = Color(80, 80, 80);
    Color checkColor = Color(255, 255, 0);
};

} // namespace Vorn
