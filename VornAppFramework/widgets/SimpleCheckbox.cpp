/*
 * Builds and paints a check box with its caption. The constructor fixes the box size, the two
 * picture halves, the font copy and the widget's size; Draw places box and caption from those same
 * values. The size is worked out only in the constructor, so changing caption, labelFont or
 * labelGap later leaves width and height as they were.
 */
#include "VornAppFramework/widgets/SimpleCheckbox.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/DialogSkin.h"

#include <algorithm>

namespace Vorn {

SimpleCheckbox::SimpleCheckbox(const DualString& label, int checkboxId, CheckboxListener* checkboxListener,
                               Image* picture)
    : Checkbox(picture, nullptr, checkboxId, checkboxListener), caption(label)
{
    const DialogSkin& skin = RequireCurrentDialogSkin("a skinned check box");
    if (picture != nullptr) {
        const int w = picture->GetWidth();
        const int h = picture->GetHeight();
        boxWidth = w;
        boxHeight = h / 2;
        // A 20 x 40 picture gives a 20 x 20 box, with the unchecked half starting at y = 20.
        checkedRect = Rect(0, 0, w, h / 2);
        uncheckedRect = Rect(0, h / 2, w, h / 2);
    }
    if (skin.widgetFont.object != nullptr)
        labelFont = skin.widgetFont.object->Duplicate();
    const int captionWidth = labelFont != nullptr ? labelFont->StringWidth(caption) : 0;
    const int fontHeight = labelFont != nullptr ? labelFont->GetHeight() : 0;
    // A 60-pixel caption beside the plain box gives 60 + 5 + 17 = 82.
    width = captionWidth + labelGap + boxWidth;
    height = std::max(boxHeight, fontHeight);
}

SimpleCheckbox::~SimpleCheckbox() = default;

void SimpleCheckbox::Draw(Graphics& g)
{
    if (uncheckedImage != nullptr) {
        g.DrawImage(uncheckedImage, imageX, imageY, checked ? checkedRect : uncheckedRect);
    } else {
        const int top = (height - boxHeight) / 2;
        // Centres the box in a taller widget; undone below because the caption is placed in widget
        // coordinates.
        g.Translate(0, top);
        g.SetColor(outlineColor);
        g.FillRect(0, 0, boxWidth, boxHeight);
        g.SetColor(insideColor);
        g.FillRect(1, 1, boxWidth - 2, boxHeight - 2);
        if (checked) {
            g.SetColor(checkColor);
            if (fillCheck) {
                // Leaves a 9 x 9 square in the 17-pixel box.
                g.FillRect(4, 4, boxWidth - 8, boxHeight - 8);
            } else {
                g.DrawLine(1, 1, boxWidth - 2, boxHeight - 2);
                g.DrawLine(boxWidth - 1, 1, 1, boxHeight - 2);
            }
        }
        g.Translate(0, -top);
    }
    if (labelFont == nullptr)
        return;
    g.SetFont(labelFont.get());
    g.SetColor(!checked && uncheckedLabelColor.alpha != 0 ? uncheckedLabelColor : labelColor);
    g.DrawString(caption, boxWidth + labelGap,
                 (height - labelFont->GetHeight()) / 2 + labelFont->GetAscent() + labelOffsetY);
}

} // namespace Vorn
