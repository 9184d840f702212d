/*
 * Paints a button as the plain ButtonWidget, as one stretched picture when normalRect has no
 * width, or as a cell that DrawCell picks by state. The label and icon are drawn on top, under the
 * translation a pressed button applies, and Draw undoes that translation at the end so that later
 * drawing isn't displaced.
 */
#include "VornAppFramework/widgets/DialogButton.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <memory>

namespace Vorn {

namespace {

constexpr int DialogButtonColors[6][3] = {
    { 255, 255, 255 }, // label
    { 255, 255, 255 }, // label under the pointer
    { 0, 0, 0 },       // dark edge
    { 255, 255, 255 }, // light edge
    { 132, 132, 132 }, // inner shadow
    { 212, 212, 212 }, // face
};

int AlphaOf(double fraction)
{
    return static_cast<int>(fraction * 255.0);
}

} // namespace

DialogButton::DialogButton(Image* image, int buttonId, ButtonListener* buttonListener)
    : ButtonWidget(buttonId, buttonListener), componentImage(image)
{
    downOffsetX = 1;
    downOffsetY = 1;
    doFinger = true;
    Widget::SetColors(DialogButtonColors, 6);
}

void DialogButton::DrawCell(Graphics& g, const Rect& destination, bool pressed)
{
    // A disabled button without a disabled cell falls through and looks like an enabled one.
    if (disabled && disabledRect.width > 0 && disabledRect.height > 0) {
        g.DrawImageBox(disabledRect, destination, componentImage);
    } else if (pressed) {
        g.DrawImageBox(downRect, destination, componentImage);
    } else if (overAlpha > 0.0) {
        // At overAlpha 0.25 the over cell is drawn with alpha 63 on top of the normal cell, which
        // itself is opaque or, with overAlphaFadeNormal, has alpha 191. At 1.0 the normal cell is
        // skipped.
        if (overAlpha < 1.0) {
            if (overAlphaFadeNormal) {
                g.SetColorizeImages(true);
                g.SetColor(Color(255, 255, 255, AlphaOf(1.0 - overAlpha)));
            }
            g.DrawImageBox(normalRect, destination, componentImage);
        }
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, AlphaOf(overAlpha)));
        g.DrawImageBox(overRect, destination, componentImage);
        // Switched off again so that the icon isn't tinted with the fading alpha.
        g.SetColorizeImages(false);
    } else {
        g.DrawImageBox(isOver || isDown ? overRect : normalRect, destination, componentImage);
    }
}

void DialogButton::Draw(Graphics& g)
{
    if (btnNoDraw)
        return;
    if (componentImage == nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    // Without a label no font is made, and a button with a null font draws no icon either.
    if (font == nullptr && !label.Empty()) {
        font = std::make_unique<SysFont>(App(), DualString("Arial Unicode MS"), 12, 1, false, false, false);
    }
    const Rect destination = imageRect.width != 0 ? imageRect : Rect(0, 0, width, height);
    const bool pressed = IsButtonDown();
    int shiftX = 0;
    int shiftY = 0;
    if (normalRect.width == 0) {
        // A picture without cells: the whole box moves while pressed.
        if (pressed) {
            shiftX = downOffsetX;
            shiftY = downOffsetY;
            g.Translate(shiftX, shiftY);
        }
        g.DrawImageBox(destination, componentImage);
    } else {
        // The cell is drawn before the shift, so only the label and icon move; the down cell
        // itself shows the pressed look.
        DrawCell(g, destination, pressed);
        if (pressed) {
            shiftX = downOffsetX;
            shiftY = downOffsetY;
            g.Translate(shiftX, shiftY);
        }
    }
    if (font != nullptr) {
        // Being pressed wins over hovering, and hovering over disabled. The constructor sets
        // colours 0 to 5 only, so 6 and 7 count only once someone has added them.
        int colorIndex = 0;
        if (HasColor(6) && pressed)
            colorIndex = 6;
        else if (isOver)
            colorIndex = 1;
        else if (disabled && colors.size() > 7)
            colorIndex = 7;
        const int labelWidth = font->StringWidth(label);
        int labelX = textOffsetX;
        if (labelJustify == 0)
            labelX = (width - labelWidth) / 2 + textOffsetX;
        else if (labelJustify == 1)
            labelX = width - labelWidth;
        const int ascent = font->GetAscent();
        // Centres the text and yields its baseline: height 24, ascent 12 and padding 1 give (24 -
        // 2 - 1 - 1 + 12) / 2 = 16.
        const int labelY = (height - ascent / 6 - font->GetAscentPadding() - 1 + ascent) / 2 + textOffsetY;
        if (iconImage != nullptr) {
            // Keeps icon and label centred as a pair. An icon 16 wide with offset -4 moves the
            // label 10 right and starts 10 left of its old position, leaving a gap of 4.
            labelX += (iconImage->GetWidth() - iconOffsetX) / 2;
            g.DrawImage(iconImage, labelX + iconOffsetX - iconImage->GetWidth(),
                        labelY + iconOffsetY - iconImage->GetHeight());
        }
        g.SetFont(font.get());
        g.SetColor(GetColor(colorIndex));
        g.DrawString(label, labelX, labelY);
    }
    if (shiftX != 0 || shiftY != 0)
        g.Translate(-shiftX, -shiftY);
}

} // namespace Vorn
