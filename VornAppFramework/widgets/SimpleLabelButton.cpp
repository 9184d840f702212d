/*
 * Draws a button as coloured text and takes its size from that text. SetCaption measures the
 * caption by its ink, its wrapped lines or the plain font metrics, and leaves the size and offsets
 * in fields that DrawCaption reads later. Draw picks one state or a blend of two from the mouse
 * and disabled flags. ChooseColor turns that choice into a colour for the text and for the named
 * font layers, and DrawCaption then places the text and any underline.
 */
#include "VornAppFramework/widgets/SimpleLabelButton.h"

#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

int Blend(int own, int toward, double t)
{
    // The cast drops the fraction: 10 toward 20 at t 0.25 is 12.5 and gives 12.
    const int value = static_cast<int>((1.0 - t) * own + t * toward);
    return std::clamp(value, 0, 255);
}

} // namespace

void LerpColor(Color& color, const Color& toward, double t)
{
    if (t >= 1.0) {
        color = toward;
        return;
    }
    if (t <= 0.0)
        return;
    color = Color(Blend(color.red, toward.red, t), Blend(color.green, toward.green, t),
                  Blend(color.blue, toward.blue, t), Blend(color.alpha, toward.alpha, t));
}

SimpleLabelButton::SimpleLabelButton(const Font* captionFont, const DualString& newCaption, int buttonId,
                                     ButtonListener* buttonListener, bool measureInk)
    : ButtonWidget(buttonId, buttonListener)
{
    doFinger = true;
    SetFont(captionFont);
    SetCaption(newCaption, measureInk);
}

void SimpleLabelButton::SetCaption(const DualString& text, bool measureInk)
{
    caption = text;
    // Character 10 is the line feed. This runs before the font check, so a button without a font
    // still switches to wrapping, although its size stays as it was.
    if (!wrapText && caption.FindChar(10) >= 0)
        wrapText = true;
    if (font == nullptr)
        return;
    if (measureInk) {
        // The caption is drawn once into a measuring image to find the area it covers. Ink at (2,
        // 5) sized 40 by 12 gives offsets -2 and -5 and a button of 40 by 12.
        CalcBoundsImageEx bounds;
        Graphics& g = bounds.GetGraphics();
        g.SetFont(font.get());
        g.DrawString(caption, 0, font->GetAscent());
        const Rect ink = bounds.GetBoundsRect();
        textOffsetX = -ink.x;
        textOffsetY = -ink.y;
        width = ink.width;
        height = ink.height;
        textWidth = ink.width;
        textHeight = ink.height;
        // The offsets only cancel the ink's margin if DrawCaption starts where the measuring did,
        // at x 0 with the baseline at the ascent. Centring would start from another point, so both
        // alignments are switched away from 0.
        textJustify = -1;
        textTopAligned = -1;
        return;
    }
    if (wrapText) {
        Graphics measure;
        measure.SetFont(font.get());
        int widest = 0;
        // The width of the widest line comes back through the last argument and becomes the text
        // width.
        textHeight = measure.GetWordWrappedHeight(10000, caption, wrapLineSpacing, &widest);
        textWidth = widest;
    } else {
        textWidth = font->StringWidth(caption);
        textHeight = font->GetHeight();
    }
    width = textWidth;
    height = textHeight;
}

void SimpleLabelButton::MouseEnter()
{
    // The watch must exist before the base call, because the button may be released during it.
    ReleaseWatch watch(this);
    ButtonWidget::MouseEnter();
    // The listener may take the button out of the tree, or destroy it.
    if (!watch.Released())
        MarkDirty();
}

void SimpleLabelButton::DrawButtonImage(Graphics& g, Image* image, const Rect& rect, int imageX, int imageY)
{
    if (!imageBox) {
        ButtonWidget::DrawButtonImage(g, image, rect, imageX, imageY);
        return;
    }
    const Rect destination(0, 0, width, height);
    if (rect.width != 0)
        g.DrawImageBox(rect, destination, buttonImage);
    else if (image != nullptr)
        g.DrawImageBox(destination, image);
}

Color SimpleLabelButton::ChooseColor(const std::array<Color, 4>& colours, int state, int blendTo, double t) const
{
    const auto index = [](int i) { return static_cast<size_t>(i); };
    // The fallback changes state itself, so the test against blendTo below compares the state
    // really used.
    if (colours[index(state)].alpha == 0)
        state = Normal;
    Color chosen = colours[index(state)];
    if (blendTo >= 0 && blendTo != state) {
        const Color target = colours[index(blendTo)].alpha == 0 ? colours[index(Normal)] : colours[index(blendTo)];
        LerpColor(chosen, target, t);
    }
    return chosen;
}

void SimpleLabelButton::DrawCaption(Graphics& g, int state, int blendTo, double t)
{
    if (font == nullptr)
        return;
    const Color textColor = ChooseColor(textColors, state, blendTo, t);
    // Layer colours are stored in the button's own copy of the font, so they are set again at each
    // draw to follow the state.
    if (!layerNameA.empty())
        font->SetLayerColor(DualString(layerNameA), ChooseColor(layerColorsA, state, blendTo, t));
    if (!layerNameB.empty())
        font->SetLayerColor2(DualString(layerNameB), ChooseColor(layerColorsB, state, blendTo, t));
    g.SetFont(font.get());
    g.SetColor(textColor);
    if (wrapText) {
        int top = textOffsetY;
        // Half of the spare height goes above the text: 60 high with 40 of text starts 10 lower.
        if (textTopAligned == 0)
            top += (height - textHeight) / 2;
        g.WriteWordWrapped(Rect(textOffsetX, top, width, height), caption, wrapLineSpacing, textJustify);
        return;
    }
    // In a button 100 wide, 60 of text starts at x 20. At 40 high, a font of height 20 and ascent
    // 15 puts the baseline at 10 + 15 = 25.
    const int lineX = textJustify != 0 ? 0 : (width - textWidth) / 2;
    const int lineY = textTopAligned != 0 ? font->GetAscent() : (height - font->GetHeight()) / 2 + font->GetAscent();
    g.DrawString(caption, lineX + textOffsetX, lineY + textOffsetY);
    if (underlineThickness > 0)
        g.FillRect(lineX + textOffsetX, lineY + underlineOffset + textOffsetY, textWidth, underlineThickness);
}

void SimpleLabelButton::Draw(Graphics& g)
{
    DrawImages(g, IsButtonDown());
    // Pressed needs the mouse held and still over the button; held but moved off, it draws by the
    // branches below. The translation is undone by hand so that later drawing with g is not
    // shifted.
    if (isDown && isOver && !disabled) {
        g.Translate(pressOffsetX, pressOffsetY);
        DrawCaption(g, Pressed, -1, 0.0);
        g.Translate(-pressOffsetX, -pressOffsetY);
    } else if (disabled) {
        DrawCaption(g, Disabled, -1, 0.0);
    } else if (overAlpha > 0.0) {
        // Tested before isOver, so a blend above 0 is drawn whether or not the mouse is still over
        // the button.
        DrawCaption(g, Normal, Over, overAlpha);
    } else if (isOver || isDown) {
        DrawCaption(g, Over, -1, 0.0);
    } else {
        DrawCaption(g, Normal, -1, 0.0);
    }
}

} // namespace Vorn
