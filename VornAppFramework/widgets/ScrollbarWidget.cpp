/*
 * Turns presses, drags and arrow ticks into a scroll value and draws the thumb from it. User input
 * ends in SetValue, which clamps and then either stores and reports the value or leaves a target
 * for Update to approach step by step. Changes of maximum or page size go through ClampValue
 * instead, which also decides whether the bar is enabled and shown. Hit testing, dragging and
 * drawing share the same thumb geometry, which depends on the arrow size set by ResizeScrollbar.
 */
#include "VornAppFramework/widgets/ScrollbarWidget.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/ScrollListener.h"
#include "VornAppFramework/widgets/ScrollbuttonWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr Color TroughColor(232, 232, 232);
constexpr Color PressedTroughColor(48, 48, 48);

// Updates before the first repeat, and the counts the repeats restart from.
constexpr int RepeatDelay = 25;
// The counter fires on reaching 25, so restarting at 20 pages again every 5 updates while the
// trough is held.
constexpr int PageRepeatRestart = 20;
// Restarting at 24 makes an arrow step on every tick after the first delay.
constexpr int ArrowRepeatRestart = 24;

int Nearest(double v)
{
    return static_cast<int>(v + 0.5);
}

} // namespace

ScrollbarWidget::ScrollbarWidget(int scrollbarId, ScrollListener* scrollListener)
    : id(scrollbarId), listener(scrollListener)
{
    // With maximum and page size both 0 there is nothing to scroll; ClampValue enables the bar and
    // its arrows once the maximum exceeds the page.
    Widget::SetDisabled(true);
    beforeArrow = new ScrollbuttonWidget(0, this, 0);
    afterArrow = new ScrollbuttonWidget(1, this, 0);
    beforeArrow->SetDisabled(true);
    afterArrow->SetDisabled(true);
    AddWidget(beforeArrow);
    AddWidget(afterArrow);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllWidgets(true, false);
}

int ScrollbarWidget::ArrowWidth() const
{
    return beforeArrow->width;
}

void ScrollbarWidget::PlaySound(int soundId)
{
    if (soundId != -1 && manager != nullptr && manager->app != nullptr)
        manager->app->PlaySample(soundId);
}

void ScrollbarWidget::SetAutoHide(bool hide)
{
    autoHide = hide;
    if (hide) {
        SetVisible(false);
        beforeArrow->SetVisible(false);
        afterArrow->SetVisible(false);
    }
}

void ScrollbarWidget::SetMaxValue(double newMaximum)
{
    maximum = newMaximum;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double newPageSize)
{
    pageSize = newPageSize;
    ClampValue();
    MarkDirty();
}

double ScrollbarWidget::GetClampedValue(double v)
{
    // The lower bound is applied last, so a page larger than the content gives 0: maximum 5 and
    // page 8 make an upper limit of -3.
    return std::max(std::min(v, maximum - pageSize), 0.0);
}

// A bar made without a listener (a skin's scrollbar before it is wired) still moves.
void ScrollbarWidget::NotifyPosition()
{
    if (listener != nullptr)
        listener->ScrollPosition(id, value);
}

void ScrollbarWidget::SetValue(double newValue)
{
    const double v = GetClampedValue(newValue);
    // When a smooth scroll starts, value is still the old one on return, and the listener hears of
    // the movement from later updates.
    if (StartSmoothScroll(v))
        return;
    value = v;
    smoothTarget = -1.0;
    NotifyPosition();
    MarkDirty();
}

bool ScrollbarWidget::StartSmoothScroll(double target)
{
    const double distance = std::fabs(target - value);
    // With speed 0.25 and a maximum distance of 1, a jump of 1 takes four updates, while jumps of
    // 0.1 or 5 are stored at once. Dragging is excluded so that the thumb keeps up with the
    // pointer.
    if (smoothSpeed <= 0.0 || dragging || distance < smoothSpeed || distance > smoothMaxDistance)
        return false;
    smoothTarget = target;
    return true;
}

void ScrollbarWidget::StepSmoothScroll()
{
    // Smooth scrolling was turned off while a scroll was running, so the rest is covered in one
    // jump.
    if (smoothSpeed <= 0.0) {
        const double target = smoothTarget;
        smoothTarget = -1.0;
        SetValue(target);
        return;
    }
    double next = 0.0;
    if (smoothTarget > value) {
        next = value + smoothSpeed;
        if (next >= smoothTarget) {
            next = smoothTarget;
            smoothTarget = -1.0;
        }
    } else {
        next = value - smoothSpeed;
        if (next <= smoothTarget) {
            next = smoothTarget;
            smoothTarget = -1.0;
        }
    }
    // The maximum may have shrunk since the target was set. If clamping then leaves the value
    // where it was, the scroll ends below instead of running on towards a target it cannot reach.
    next = GetClampedValue(next);
    if (next != value) {
        value = next;
        NotifyPosition();
        MarkDirty();
    } else {
        smoothTarget = -1.0;
    }
}

void ScrollbarWidget::ScrollBy(double delta, bool wholeSteps)
{
    double v = value + delta;
    // From 2.5 a step of 1 gives floor(3.5) = 3. From 2 a step of 0.5 would floor back to 2, so 1
    // is added to guarantee movement. Negative steps mirror this with ceil.
    if (wholeSteps && delta > 0.0) {
        v = std::floor(v);
        if (v <= value)
            v += 1.0;
    } else if (wholeSteps && delta < 0.0) {
        v = std::ceil(v);
        if (v >= value)
            v -= 1.0;
    }
    SetValue(v);
}

void ScrollbarWidget::SetHorizontal(bool isHorizontal)
{
    horizontal = isHorizontal;
    beforeArrow->horizontal = isHorizontal;
    afterArrow->horizontal = isHorizontal;
}

bool ScrollbarWidget::IsArrowDown()
{
    return beforeArrow->isDown || afterArrow->isDown;
}

void ScrollbarWidget::ResizeScrollbar(int barX, int barY, int barWidth, int barHeight)
{
    Resize(barX, barY, barWidth, barHeight);
    if (horizontal) {
        beforeArrow->Resize(0, 0, barHeight, barHeight);
        afterArrow->Resize(barWidth - barHeight, 0, barHeight, barHeight);
    } else {
        beforeArrow->Resize(0, 0, barWidth, barWidth);
        afterArrow->Resize(0, barHeight - barWidth, barWidth, barWidth);
    }
}

bool ScrollbarWidget::AtBottom()
{
    return maximum - pageSize - value <= 1.0;
}

void ScrollbarWidget::GoToBottom()
{
    SetValue(maximum - pageSize);
}

void ScrollbarWidget::DrawThumb(Graphics& g, int thumbX, int thumbY, int thumbW, int thumbH)
{
    DrawRaisedBevel(g, thumbX, thumbY, thumbW, thumbH);
}

int ScrollbarWidget::GetTrackSize()
{
    return Length() - 2 * ArrowWidth();
}

int ScrollbarWidget::GetThumbSize()
{
    if (maximum < pageSize)
        return 0;
    // With nothing to show (maximum 0) the proportion is undefined; the thumb keeps its minimum.
    if (maximum <= 0.0)
        return minThumb;
    // A bar 200 long with 16-pixel arrows has a track of 168; page 10 of maximum 40 gives a thumb
    // of 42.
    return std::max(minThumb, Nearest(GetTrackSize() * pageSize / maximum));
}

int ScrollbarWidget::GetThumbPosition()
{
    if (maximum <= pageSize)
        return ArrowWidth();
    // Maps the value onto the track left free by the thumb. With track 168, thumb 42, maximum 40
    // and page 10, value 15 gives 126 * 15 / 30 + 16 = 79.
    return Nearest((GetTrackSize() - GetThumbSize()) * value / (maximum - pageSize)) + ArrowWidth();
}

void ScrollbarWidget::ClampValue()
{
    const double oldValue = value;
    // Assigned directly rather than through SetValue, so a shrinking range takes effect at once,
    // without animation, and an unchanged value is not reported.
    value = GetClampedValue(value);
    const bool cannotScroll = !(maximum > pageSize);
    Widget::SetDisabled(cannotScroll);
    beforeArrow->SetDisabled(cannotScroll);
    afterArrow->SetDisabled(cannotScroll);
    if (autoHide) {
        SetVisible(!cannotScroll);
        afterArrow->SetVisible(!cannotScroll);
        beforeArrow->SetVisible(!cannotScroll);
    }
    if (value != oldValue)
        NotifyPosition();
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    const int room = GetTrackSize() - GetThumbSize();
    // A thumb filling its track has no position to map; the value stays.
    if (room <= 0)
        return;
    // The inverse of GetThumbPosition: 79 in its example maps back to 30 * 63 / 126 = 15.
    // Positions beyond the track are clamped by SetValue.
    SetValue((maximum - pageSize) * (position - ArrowWidth()) / room);
}

int ScrollbarWidget::ThumbCompare(int pointX, int pointY)
{
    const int along = horizontal ? pointX : pointY;
    const int thumbPosition = GetThumbPosition();
    if (along < thumbPosition)
        return -1;
    if (along >= thumbPosition + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (smoothTarget >= 0.0)
        StepSmoothScroll();
    if (pressedRegion == 1 || pressedRegion == 2) {
        const int wanted = pressedRegion == 1 ? -1 : 1;
        // Compares with the latest pointer position, which MouseDrag keeps current. Once the thumb
        // reaches the pointer the press is dropped, and paging needs a new press to resume.
        if (ThumbCompare(lastMouseX, lastMouseY) == wanted) {
            if (++pageRepeatCount == RepeatDelay) {
                SetValue(value + wanted * pageSize);
                pageRepeatCount = PageRepeatRestart;
            }
        } else {
            pressedRegion = 0;
            MarkDirty();
        }
    }
}

void ScrollbarWidget::Draw(Graphics& g)
{
    const int s = GetThumbSize();
    const int p = GetThumbPosition();
    // The two trough fills run from the bar's start to the thumb and from the thumb to the bar's
    // end, including the areas behind the arrows. The held side is drawn dark.
    g.SetColor(pressedRegion == 1 ? PressedTroughColor : TroughColor);
    if (horizontal)
        g.FillRect(0, 0, p, height);
    else
        g.FillRect(0, 0, width, p);
    if (s > 0) {
        if (horizontal)
            DrawThumb(g, p, 0, s, height);
        else
            DrawThumb(g, 0, p, width, s);
    }
    g.SetColor(pressedRegion == 2 ? PressedTroughColor : TroughColor);
    if (horizontal)
        g.FillRect(p + s, 0, width - p - s, height);
    else
        g.FillRect(0, p + s, width, height - p - s);
}

void ScrollbarWidget::MouseDown(int mouseX, int mouseY, int /*button*/, int /*clickCount*/)
{
    if (!disabled) {
        const int side = ThumbCompare(mouseX, mouseY);
        if (side != 0) {
            ScrollBy(side * pageSize, pageWholeSteps);
            pressedRegion = side < 0 ? 1 : 2;
            pageRepeatCount = 0;
            PlaySound(pageSound);
        } else {
            dragging = true;
            // The drag is measured from these starting points rather than from the previous move,
            // so rounding does not build up and the thumb does not jump to the pointer.
            dragThumbStart = GetThumbPosition();
            dragMouseStartX = mouseX;
            dragMouseStartY = mouseY;
            PlaySound(thumbSound);
        }
    }
    lastMouseX = mouseX;
    lastMouseY = mouseY;
}

void ScrollbarWidget::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    pressedRegion = 0;
    dragging = false;
    MarkDirty();
}

void ScrollbarWidget::MouseDrag(int mouseX, int mouseY)
{
    // A thumb at 79 pressed at 90 and dragged to 100 goes to 79 + 10 = 89.
    if (dragging)
        SetThumbPosition(dragThumbStart + (horizontal ? mouseX - dragMouseStartX : mouseY - dragMouseStartY));
    lastMouseX = mouseX;
    lastMouseY = mouseY;
}

void ScrollbarWidget::ButtonPress(int buttonId)
{
    // A new press starts the full repeat delay again. Id 1 is the arrow after the thumb and
    // scrolls forward; the other one scrolls back.
    arrowRepeatCount = 0;
    ScrollBy(buttonId == 1 ? arrowStep : -arrowStep, arrowWholeSteps);
}

void ScrollbarWidget::ButtonDownTick(int buttonId)
{
    if (++arrowRepeatCount == RepeatDelay) {
        SetValue(value + (buttonId == 1 ? arrowStep : -arrowStep));
        arrowRepeatCount = ArrowRepeatRestart;
    }
}

} // namespace Vorn
