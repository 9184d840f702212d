/*
 * Turns mouse positions along a track into a value from 0 to 1 and draws the track, the thumb and
 * an optional number. A press on the thumb starts a drag and a press elsewhere jumps to that
 * point. MouseDrag reports changes to the listener as they happen, and MouseUp reports the final
 * value once more. Both directions share the same code, with x or y as the distance along the
 * track.
 */
#include "VornAppFramework/widgets/Slider.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/SliderListener.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn {

namespace {

constexpr int PointerCursor = 0;
constexpr int DraggingCursor = 2;

} // namespace

Slider::Slider(Image* track, Image* thumb, int sliderId, SliderListener* sliderListener)
    : listener(sliderListener), id(sliderId), trackImage(track), thumbImage(thumb)
{
}

Slider::~Slider() = default;

// Does not tell the listener, so an owner can load a value without hearing it back.
void Slider::SetValue(double newValue)
{
    value = std::clamp(newValue, 0.0, 1.0);
    MarkDirtyWithBackground();
}

int Slider::GetTrackWidth()
{
    // textReserve is room kept for the number. The minimum of 1 keeps the division in
    // MouseDownClicks away from 0.
    return horizontal ? std::max(1, width - textReserve) : width;
}

int Slider::GetTrackHeight()
{
    return horizontal ? height : std::max(1, height - textReserve);
}

int Slider::ThumbWidth() const
{
    return thumbImage != nullptr ? thumbImage->GetWidth() : 0;
}

int Slider::ThumbHeight() const
{
    return thumbImage != nullptr ? thumbImage->GetHeight() : 0;
}

int Slider::ThumbPos()
{
    // A vertical slider runs over its full height; the reserve applies along a horizontal one.
    if (horizontal)
        return static_cast<int>((GetTrackWidth() - ThumbWidth()) * value);
    return static_cast<int>((height - ThumbHeight()) * value);
}

void Slider::SetCursor(int kind)
{
    if (manager != nullptr && manager->app != nullptr)
        manager->app->SetCursor(kind);
}

void Slider::MouseDownClicks(int mouseX, int mouseY, int /*clicks*/)
{
    const int along = horizontal ? mouseX : mouseY;
    const int thumbLength = horizontal ? ThumbWidth() : ThumbHeight();
    const int thumbPos = ThumbPos();
    // The margin makes the thumb easier to grab: with a margin of 5, a thumb of 20 at 70 is caught
    // from 65 up to 94.
    if (thumbPos - thumbGrabMargin <= along && along < thumbPos + thumbLength + thumbGrabMargin) {
        SetCursor(DraggingCursor);
        // The distance from the thumb's edge to the mouse is kept, so the thumb does not jump when
        // the drag begins.
        if (horizontal)
            dragOffsetX = mouseX - thumbPos;
        else
            dragOffsetY = mouseY - thumbPos;
        dragging = true;
    } else {
        // A press at 40 on a track of 160 sets 0.25. No drag starts, and the listener hears of the
        // value in MouseUp.
        SetValue(static_cast<double>(along) / (horizontal ? GetTrackWidth() : height));
    }
}

void Slider::MouseMove(int mouseX, int mouseY)
{
    const int along = horizontal ? mouseX : mouseY;
    const int thumbPos = ThumbPos();
    const bool onThumb = thumbPos <= along && along < thumbPos + (horizontal ? ThumbWidth() : ThumbHeight());
    SetCursor(onThumb ? DraggingCursor : PointerCursor);
}

void Slider::MouseDrag(int mouseX, int mouseY)
{
    if (!dragging)
        return;
    const int room = horizontal ? GetTrackWidth() - ThumbWidth() : height - ThumbHeight();
    // A thumb that fills its track has nowhere to go; dividing by the lack of room would not
    // give a position.
    if (room <= 0)
        return;
    const int moved = horizontal ? mouseX - dragOffsetX : mouseY - dragOffsetY;
    // Grabbed 5 in from its edge and dragged to 110 with a room of 140, the thumb gives 105 / 140
    // = 0.75. Beyond either end the value stays at 0 or 1.
    const double newValue = std::clamp(static_cast<double>(moved) / room, 0.0, 1.0);
    // A mouse move that leaves the value alone causes neither a report nor a redraw.
    if (newValue != value) {
        value = newValue;
        ReleaseWatch watch(this);
        if (listener != nullptr)
            listener->SliderVal(id, value);
        // The listener may take the slider out of the tree, or destroy it.
        if (!watch.Released())
            MarkDirtyWithBackground();
    }
}

void Slider::MouseUp(int /*mouseX*/, int /*mouseY*/)
{
    dragging = false;
    SetCursor(PointerCursor);
    // Sent even when the value did not change. It comes last, so no member is used after the
    // listener returns.
    if (listener != nullptr)
        listener->SliderVal(id, value);
}

void Slider::MouseLeave()
{
    // During a drag the mouse may leave the slider, and the dragging cursor stays until MouseUp.
    if (!dragging)
        SetCursor(PointerCursor);
}

void Slider::Draw(Graphics& g)
{
    if (horizontal) {
        if (trackImage != nullptr) {
            const int trackHeight = trackImage->GetHeight();
            g.DrawImageBox(Rect(0, (height - trackHeight) / 2, GetTrackWidth(), trackHeight), trackImage);
        }
        if (thumbImage != nullptr)
            g.DrawImage(thumbImage, ThumbPos(), (height - ThumbHeight()) / 2);
    } else {
        if (trackImage != nullptr) {
            const int trackWidth = trackImage->GetWidth();
            g.DrawImageBox(Rect((width - trackWidth) / 2, 0, trackWidth, GetTrackHeight()), trackImage);
        }
        if (thumbImage != nullptr)
            g.DrawImage(thumbImage, (width - ThumbWidth()) / 2, ThumbPos());
    }
    if (valueFont != nullptr && textReserve > 0) {
        // Rounded up to a whole percentage, so 0.255 shows 26 and a value just above 0 shows 1.
        // The number is set against the right edge.
        const DualString text(std::to_string(static_cast<int>(std::ceil(value * 100.0))));
        g.SetFont(valueFont.get());
        g.SetColor(textColor);
        g.DrawString(text, width - valueFont->StringWidth(text), (height - valueFont->GetHeight()) / 2 +
                                                                     valueFont->GetAscent());
    }
}

} // namespace Vorn
