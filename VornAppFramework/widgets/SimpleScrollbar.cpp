/*
 * Draws a scrollbar from pictures and maps between its value and the thumb's place. GetTrackSize
 * and RunStart describe the stretch the thumb may cover, and GetThumbPosition and SetThumbPosition
 * convert over it in opposite directions. The mouse methods let ScrollbarWidget do the scrolling
 * and then ask for a redraw when the thumb's picture may have changed.
 */
#include "VornAppFramework/widgets/SimpleScrollbar.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"

#include <algorithm>

namespace Vorn {

SimpleScrollbar::SimpleScrollbar(int scrollbarId, ScrollListener* scrollListener)
    : ScrollbarWidget(scrollbarId, scrollListener)
{
}

void SimpleScrollbar::ResizeScrollbar(int barX, int barY, int barWidth, int barHeight)
{
    // Must come first: the lower arrow's place is counted from the new height. At 200 high, a
    // downButtonRect.y of -20 puts it at 180.
    Resize(barX, barY, barWidth, barHeight);
    if (beforeArrow != nullptr)
        beforeArrow->ResizeRect(upButtonRect);
    if (afterArrow != nullptr)
        afterArrow->Resize(downButtonRect.x, downButtonRect.y + height, downButtonRect.width, downButtonRect.height);
}

int SimpleScrollbar::GetTrackSize()
{
    const int track = horizontal ? width - endInsets.left - endInsets.right : height - endInsets.top - endInsets.bottom;
    // The floor keeps the track positive when the insets use up the bar.
    return std::max(track, 10);
}

int SimpleScrollbar::GetThumbPosition()
{
    // Everything fits on one page, so the thumb rests at the start; this also keeps the divisor
    // below above 0.
    if (maximum <= pageSize)
        return RunStart();
    const double run = GetTrackSize() - GetThumbSize();
    // With a track of 160, a thumb of 40, a maximum of 100 and a page of 20, value 40 lies 120 *
    // 40 / 80 = 60 past the start. Adding 0.5 rounds to the nearest pixel.
    return RunStart() + static_cast<int>(run * value / (maximum - pageSize) + 0.5);
}

void SimpleScrollbar::SetThumbPosition(int position)
{
    const int run = GetTrackSize() - GetThumbSize();
    if (run <= 0)
        return;
    // The reverse of GetThumbPosition: with the same numbers, 60 past the start gives 80 * 60 /
    // 120 = 40.
    SetValue((maximum - pageSize) * (position - RunStart()) / run);
}

void SimpleScrollbar::Draw(Graphics& g)
{
    if (trackImage != nullptr)
        g.DrawImageBox(Rect(trackInsets.left, trackInsets.top, width - trackInsets.left - trackInsets.right,
                            height - trackInsets.top - trackInsets.bottom),
                       trackImage);
    const int thumbSize = GetThumbSize();
    if (thumbSize > 0)
        DrawThumb(g, 0, GetThumbPosition(), width, thumbSize);
}

void SimpleScrollbar::DrawThumb(Graphics& g, int thumbX, int thumbY, int thumbW, int thumbH)
{
    if (thumbImage == nullptr) {
        ScrollbarWidget::DrawThumb(g, thumbX, thumbY, thumbW, thumbH);
        return;
    }
    Image* picture = thumbImage;
    // Dragging wins over hovering, and a missing picture falls back to the normal one.
    if (dragging && thumbDownImage != nullptr)
        picture = thumbDownImage;
    else if (thumbHover && thumbOverImage != nullptr)
        picture = thumbOverImage;
    // The thumb is as wide as its picture and starts at thumbOffsetX; thumbX and thumbW count only
    // in the base drawing above.
    const Rect destination(thumbOffsetX, thumbY, picture->GetWidth(), thumbH);
    if (thumbSplit.IsZero())
        g.DrawImageBox(destination, picture);
    else
        g.DrawImageBoxSplit(destination, picture, thumbSplit.left, thumbSplit.right, thumbSplit.top,
                            thumbSplit.bottom);
}

void SimpleScrollbar::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    ScrollbarWidget::MouseDown(mouseX, mouseY, button, clickCount);
    if (thumbDownImage != nullptr && dragging)
        MarkDirty();
}

void SimpleScrollbar::MouseUp(int mouseX, int mouseY, int button, int clickCount)
{
    // Kept from before the base call, so that the end of a drag can be noticed after it.
    const bool wasDragging = dragging;
    ScrollbarWidget::MouseUp(mouseX, mouseY, button, clickCount);
    if (thumbDownImage != nullptr && wasDragging != dragging)
        MarkDirty();
}

void SimpleScrollbar::MouseMove(int mouseX, int mouseY)
{
    ScrollbarWidget::MouseMove(mouseX, mouseY);
    if (thumbOverImage == nullptr)
        return;
    // ThumbCompare gives 0 on the thumb. Redrawing only when the answer changes avoids a repaint
    // for each mouse move.
    const bool hover = ThumbCompare(mouseX, mouseY) == 0;
    if (hover != thumbHover) {
        thumbHover = hover;
        MarkDirty();
    }
}

void SimpleScrollbar::MouseLeave()
{
    ScrollbarWidget::MouseLeave();
    thumbHover = false;
    if (thumbOverImage != nullptr)
        MarkDirty();
}

} // namespace Vorn
