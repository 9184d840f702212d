/*
 * Turns mouse and touch input into ButtonListener calls and draws the button for its current
 * state. Mouse and touch presses meet in Press, which arms the countdown that Update runs down to
 * produce automatic presses while the button is held. Update also moves overAlpha, the opacity
 * with which DrawStateImages blends the over cell. A listener may remove or destroy the button
 * during a call, so code that touches members after one checks a ReleaseWatch first. The listener
 * is called without a null test and must therefore be set.
 */
#include "VornAppFramework/widgets/ButtonWidget.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int DefaultColors[6][3] = {
    { 0, 0, 0 },       // label
    { 0, 0, 0 },       // label under the pointer
    { 0, 0, 0 },       // dark edge
    { 255, 255, 255 }, // light edge
    { 132, 132, 132 }, // inner shadow
    { 212, 212, 212 }, // face
};

} // namespace

ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener) : id(buttonId), listener(buttonListener)
{
    hasAlpha = true;
    Widget::SetColors(DefaultColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::DrawButtonImage(Graphics& g, Image* image, const Rect& rect, int imageX, int imageY)
{
    imageX += imageOffsetX;
    imageY += imageOffsetY;
    if (rect.width != 0)
        g.DrawImage(buttonImage, imageX, imageY, rect);
    else
        g.DrawImage(image, imageX, imageY);
}

void ButtonWidget::SetFont(const Font* newFont)
{
    font = newFont != nullptr ? newFont->Duplicate() : nullptr;
}

// The comparison acts as an exclusive or: a toggle with inverted set looks pressed at rest and
// raised while it is held. A disabled button counts as not held, so it looks pressed only when
// inverted.
bool ButtonWidget::IsButtonDown()
{
    bool pressed = isDown && isOver && !disabled;
    return pressed != inverted;
}

int ButtonWidget::GetLabelWidth()
{
    return font != nullptr ? font->StringWidth(label) : 0;
}

// With a first delay of 30 and an interval of 5, a held button presses again on the 30th update
// and then on every 5th. With both at 0 the countdown stays 0 and Update sends no automatic press.
bool ButtonWidget::Press(int clickCount)
{
    repeatCount = 0;
    ReleaseWatch watch(this);
    listener->ButtonPress(id, clickCount);
    if (watch.Released())
        return false;
    // Armed after the listener call, so repeat settings changed by the listener already count for
    // this press.
    repeatCountdown = repeatFirstDelay != 0 ? repeatFirstDelay : repeatInterval;
    return true;
}

void ButtonWidget::PlayClickSound()
{
    if (clickSoundId >= 0 && manager != nullptr && manager->app != nullptr)
        manager->app->PlaySample(clickSoundId);
}

// Entering or leaving needs a repaint only if it can change the look: the button is held, it has
// an over cell, or the label colours 0 and 1 differ.
void ButtonWidget::MarkDirtyForHover()
{
    if (isDown || HasOverCell() || GetColor(1) != GetColor(0))
        MarkDirty();
}

void ButtonWidget::TouchBegan(int touchIndex, int /*touchX*/, int /*touchY*/)
{
    if (isDown) {
        // Another touch holds the button; this one must not release it later.
        if (manager != nullptr)
            manager->DetachTouch(touchIndex);
        return;
    }
    // Both flags are set before the listener hears of the touch, so it already finds the button
    // held. Enter is reported before the press, as a pointer would produce them.
    isDown = true;
    isOver = true;
    PlayClickSound();
    ReleaseWatch watch(this);
    listener->ButtonMouseEnter(id);
    if (watch.Released() || !Press(1))
        return;
    MarkDirty();
}

void ButtonWidget::TouchMoved(int /*touchIndex*/, int touchX, int touchY)
{
    if (!isDown)
        return;
    const int m = touchMargin;
    // The bounds are exclusive: with a width of 100 and a margin of 30, touchX from -29 to 129
    // counts as over. Sliding outside pauses the ticks and the auto-repeat, since Update needs
    // isOver, and sliding back resumes them.
    bool over = -m < touchX && touchX < width + m && -m < touchY && touchY < height + m;
    if (over != isOver) {
        isOver = over;
        MarkDirty();
    }
}

void ButtonWidget::TouchEnded(int /*touchIndex*/, int /*touchX*/, int /*touchY*/)
{
    if (!isDown)
        return;
    // A finger lifted outside the margin gives no click, but the leave below is still reported.
    if (isOver) {
        ReleaseWatch watch(this);
        listener->ButtonDepress(id);
        if (watch.Released())
            return;
    }
    isDown = false;
    isOver = false;
    MarkDirty();
    // Last on purpose: the listener may destroy the button here, and nothing of it is touched
    // afterwards.
    listener->ButtonMouseLeave(id);
}

// Ends the hold like TouchEnded but without ButtonDepress, so a cancelled touch is not a click.
void ButtonWidget::TouchCancelled(int /*touchIndex*/, int /*touchX*/, int /*touchY*/)
{
    if (!isDown)
        return;
    isDown = false;
    isOver = false;
    MarkDirty();
    listener->ButtonMouseLeave(id);
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (isDown && isOver) {
        // The listener may take the button out of the tree, or destroy it, in either call.
        ReleaseWatch watch(this);
        listener->ButtonDownTick(id);
        if (watch.Released())
            return;
        // The listener is called directly and not through Press, which would reset repeatCount and
        // load the first delay again. An interval of 0 after a first delay gives a single
        // automatic press.
        if (repeatCountdown > 0 && --repeatCountdown == 0) {
            ++repeatCount;
            listener->ButtonPress(id, 1);
            if (watch.Released())
                return;
            repeatCountdown = repeatInterval;
        }
    }
    // Off the button, a speed of 0 clears the opacity at once, while 0.25 takes four updates from
    // 1 to 0. A button held with the pointer outside matches neither branch and keeps its opacity.
    if (!isDown && !isOver && overAlpha > 0.0) {
        overAlpha = overAlphaFadeOutSpeed <= 0.0 ? 0.0 : std::max(0.0, overAlpha - overAlphaFadeOutSpeed);
        MarkDirty();
    } else if (isOver && overAlphaFadeInSpeed > 0.0 && overAlpha < 1.0) {
        overAlpha = std::min(1.0, overAlpha + overAlphaFadeInSpeed);
        MarkDirty();
    }
}

void ButtonWidget::EnsureFont()
{
    if (font == nullptr)
        font = std::make_unique<SysFont>(App(), DualString("Arial Unicode MS"), 10, 0, false, false, false);
}

const Color& ButtonWidget::LabelColor()
{
    // Entries 6 and 7 are optional, so the size is tested before they are used; the six default
    // colours fall back to 1 and 0. Being under the pointer takes precedence over being disabled.
    const size_t count = colors.size();
    if (isOver && isDown)
        return GetColor(count > 6 ? 6 : 1);
    if (isOver)
        return GetColor(1);
    if (disabled && count > 7)
        return GetColor(7);
    return GetColor(0);
}

void ButtonWidget::DrawImages(Graphics& g, bool pressed)
{
    if (buttonImage != nullptr || downImage != nullptr)
        DrawStateImages(g, pressed);
}

void ButtonWidget::DrawStateImages(Graphics& g, bool pressed)
{
    // The pressed look comes before the disabled one, and falls back from the pressed cell to the
    // shifted over cell and then to the shifted normal cell.
    if (pressed) {
        if (HasDownCell()) {
            int cellX = downCellOffset ? downOffsetX : 0;
            int cellY = downCellOffset ? downOffsetY : 0;
            DrawButtonImage(g, downImage, downRect, cellX, cellY);
        } else if (HasOverCell()) {
            DrawButtonImage(g, overImage, overRect, downOffsetX, downOffsetY);
        } else if (HasNormalCell()) {
            DrawButtonImage(g, buttonImage, normalRect, downOffsetX, downOffsetY);
        }
        return;
    }
    if (disabled && HasDisabledCell()) {
        DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
        return;
    }
    if (overAlpha > 0.0 && HasOverCell()) {
        // The normal cell goes underneath, and is left out once the over cell is fully opaque. At
        // an overAlpha of 0.25 the over cell gets alpha 63 and, with overAlphaFadeNormal, the
        // normal cell 191.
        if (HasNormalCell() && overAlpha < 1.0) {
            if (overAlphaFadeNormal) {
                g.SetColorizeImages(true);
                g.SetColor(Color(255, 255, 255, static_cast<int>((1.0 - overAlpha) * 255.0)));
            }
            DrawButtonImage(g, buttonImage, normalRect, 0, 0);
        }
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, static_cast<int>(overAlpha * 255.0)));
        DrawButtonImage(g, overImage, overRect, 0, 0);
        // Switched off again so that the fade's alpha does not tint images drawn later with the
        // same Graphics.
        g.SetColorizeImages(false);
        return;
    }
    // A held button dragged off keeps its over cell.
    if ((isOver || isDown) && HasOverCell())
        DrawButtonImage(g, overImage, overRect, 0, 0);
    else if (HasNormalCell())
        DrawButtonImage(g, buttonImage, normalRect, 0, 0);
}

void ButtonWidget::Draw(Graphics& g)
{
    if (btnNoDraw)
        return;
    if (font == nullptr && !label.Empty())
        EnsureFont();
    const bool pressed = IsButtonDown();
    int labelX = 0;
    int labelY = 0;
    if (font != nullptr) {
        const int labelWidth = font->StringWidth(label);
        if (labelJustify == 0)
            labelX = (width - labelWidth) / 2;
        else if (labelJustify == 1)
            labelX = width - labelWidth;
        const int ascent = font->GetAscent();
        // Baseline that centres the label by its ascent: a height of 30 and an ascent of 12 give
        // (30 + 12 - 2 - 1) / 2 = 19.
        labelY = (height + ascent - ascent / 6 - 1) / 2;
        g.SetFont(font.get());
    }
    const int shift = pressed ? 1 : 0;
    if (buttonImage != nullptr || downImage != nullptr) {
        DrawStateImages(g, pressed);
        g.SetColor(LabelColor());
        if (font != nullptr)
            g.DrawString(label, labelX + shift, labelY + shift);
        return;
    }
    const int w = width;
    const int h = height;
    if (!frameNoDraw) {
        g.SetColor(GetColor(5));
        g.FillRect(0, 0, w, h);
        // Pressed, the light and dark edges swap and the shadow moves inside the top-left.
        g.SetColor(GetColor(pressed ? 2 : 3));
        // These two strips stop one pixel short, leaving the top-right and bottom-left corners to
        // the other edge colour.
        g.FillRect(0, 0, w - 1, 1);
        g.FillRect(0, 0, 1, h - 1);
        g.SetColor(GetColor(pressed ? 3 : 2));
        g.FillRect(0, h - 1, w, 1);
        g.FillRect(w - 1, 0, 1, h);
        g.SetColor(GetColor(4));
        if (pressed) {
            g.FillRect(1, 1, w - 3, 1);
            g.FillRect(1, 1, 1, h - 3);
        } else {
            g.FillRect(1, h - 2, w - 2, 1);
            g.FillRect(w - 2, 1, 1, h - 2);
        }
    }
    g.SetColor(LabelColor());
    if (font != nullptr)
        g.DrawString(label, labelX + shift, labelY + shift);
}

void ButtonWidget::SetDisabled(bool disable)
{
    Widget::SetDisabled(disable);
    if (HasDisabledCell())
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in, an opacity left from an unfinished fade-out would keep the over cell
    // translucent; at 0, DrawStateImages draws it in full because of isOver.
    if (overAlphaFadeInSpeed == 0.0 && overAlpha > 0.0)
        overAlpha = 0.0;
    MarkDirtyForHover();
    listener->ButtonMouseEnter(id);
}

void ButtonWidget::MouseLeave()
{
    if (overAlphaFadeOutSpeed == 0.0 && overAlpha > 0.0)
        overAlpha = 0.0;
    else if (overAlphaFadeOutSpeed > 0.0 && overAlpha == 0.0)
        overAlpha = 1.0; // fades out from full
    MarkDirtyForHover();
    listener->ButtonMouseLeave(id);
}

void ButtonWidget::MouseMove(int mouseX, int mouseY)
{
    listener->ButtonMouseMove(id, mouseX, mouseY);
}

void ButtonWidget::MouseDown(int /*mouseX*/, int /*mouseY*/, int button, int clickCount)
{
    if (leftClickOnly && button != 0)
        return;
    PlayClickSound();
    if (Press(clickCount))
        MarkDirty();
}

void ButtonWidget::MouseUp(int /*mouseX*/, int /*mouseY*/, int button, int /*clickCount*/)
{
    if (leftClickOnly && button != 0)
        return;
    ReleaseWatch watch(this);
    // Releasing outside the button, or while the application lacks focus, is not a click.
    if (isOver && manager != nullptr && manager->appHasFocus)
        listener->ButtonDepress(id);
    // A click commonly closes what the button belongs to, the button with it.
    if (!watch.Released())
        MarkDirty();
}

void ButtonWidget::SetIsOver(bool over)
{
    Widget::SetIsOver(over);
}

void ButtonWidget::SetIsDown(bool down)
{
    // Only going down is filtered; a release passes through, so the button cannot stay held
    // because of leftClickOnly.
    if (down && leftClickOnly && (manager == nullptr || !manager->IsLeftButtonDown()))
        return;
    Widget::SetIsDown(down);
}

} // namespace Vorn
