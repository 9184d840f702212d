/*
 * Paints the arrow button out of filled rectangles. Draw hands over to ButtonWidget when there is
 * a buttonImage; otherwise it paints a flat or raised face and lays four bars of growing length
 * over it as the arrow.
 */
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

namespace {

constexpr Color Face(212, 212, 212);
constexpr Color Shadow(132, 132, 132);
constexpr Color Light(255, 255, 255);
constexpr Color Dark(0, 0, 0);

} // namespace

void DrawRaisedBevel(Graphics& g, int bevelX, int bevelY, int bevelW, int bevelH)
{
    // Order matters, since later strips overpaint earlier ones: the Shadow strips take the last
    // pixel of each Light strip, at the top right and bottom left inner corners.
    g.SetColor(Face);
    g.FillRect(bevelX, bevelY, bevelW, bevelH);
    g.SetColor(Light);
    g.FillRect(bevelX + 1, bevelY + 1, bevelW - 2, 1);
    g.FillRect(bevelX + 1, bevelY + 1, 1, bevelH - 2);
    g.SetColor(Dark);
    g.FillRect(bevelX, bevelY + bevelH - 1, bevelW, 1);
    g.FillRect(bevelX + bevelW - 1, bevelY, 1, bevelH);
    g.SetColor(Shadow);
    g.FillRect(bevelX + 1, bevelY + bevelH - 2, bevelW - 2, 1);
    g.FillRect(bevelX + bevelW - 2, bevelY + 1, 1, bevelH - 2);
}

ScrollbuttonWidget::ScrollbuttonWidget(int buttonId, ButtonListener* buttonListener, int arrow)
    : ButtonWidget(buttonId, buttonListener), arrowType(arrow)
{
}

void ScrollbuttonWidget::Draw(Graphics& g)
{
    if (buttonImage != nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    const int w = width;
    const int h = height;
    // A held button looks raised again as soon as the pointer leaves it.
    const bool pressed = isDown && isOver && !disabled;
    if (pressed) {
        g.SetColor(Face);
        g.FillRect(0, 0, w, h);
        g.SetColor(Shadow);
        g.DrawRect(0, 0, w - 1, h - 1);
    } else {
        DrawRaisedBevel(g, 0, 0, w, h);
    }

    g.SetColor(disabled ? Shadow : Dark);
    // Pressed, the arrow moves one pixel right and down.
    const int p = pressed ? 1 : 0;
    // Rows (or columns) of 1, 3, 5 and 7 pixels; the tip row is k = 0.
    if (!horizontal && arrowType != 3 && arrowType != 4) {
        const bool down = id != 0 && arrowType != 1;
        for (int k = 0; k < 4; ++k) {
            // With h = 16, unpressed, the rows are 6 to 9: pointing down puts the tip (k = 0) on
            // row 9, pointing up on row 6.
            const int rowY = (h - 4) / 2 + p + (down ? 3 - k : k);
            g.FillRect(w / 2 - k - (1 - p), rowY, 2 * k + 1, 1);
        }
    } else {
        const bool right = id != 0 && arrowType != 3;
        for (int k = 0; k < 4; ++k) {
            // The same shape with the axes exchanged.
            const int columnX = (w - 4) / 2 + p + (right ? 3 - k : k);
            g.FillRect(columnX, h / 2 - k - (1 - p), 1, 2 * k + 1);
        }
    }
}

} // namespace Vorn
