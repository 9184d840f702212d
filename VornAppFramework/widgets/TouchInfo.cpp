/*
 * Follows one touch from start to end and delivers its events to the widget it began on, in that
 * widget's coordinates. Begin only records the target and sends it no began event; Dispatch,
 * Cancel and DropWidget do the sending. These three update the slot before they call the widget,
 * so a handler that reaches the slot again finds it settled.
 */
#include "VornAppFramework/widgets/TouchInfo.h"

#include "VornAppFramework/widgets/Widget.h"
#include "host/time/Time.h"

#include <cstdint>

namespace Vorn {

namespace {

constexpr uint32_t DoubleTapMs = 300;
// Squared distance: within 30 pixels.
constexpr int64_t NearStartSquared = 30 * 30;

// A touch event at the logical point, relative to the widget's place on the screen.
void SendRelative(Widget& target, int kind, int index, int touchX, int touchY)
{
    const Point origin = target.GetAbsPos();
    target.TouchEvent(kind, index, touchX - origin.x, touchY - origin.y);
}

} // namespace

void TouchInfo::Begin(Widget* target, int touchX, int touchY)
{
    // Runs before the fields change, since it needs the old widget and position. It also clears
    // tapCandidate, so an interrupted touch cannot open a double tap.
    Cancel();
    const uint32_t now = host::TickCountMs();
    // Unsigned difference: the tick count wraps after about 49.7 days.
    isDoubleTap = tapCandidate && now - startTick < DoubleTapMs && IsNearStart(touchX, touchY);
    startX = touchX;
    startY = touchY;
    lastX = touchX;
    lastY = touchY;
    // Taps at 0, 200 and 400 ms therefore count as single, double, single.
    tapCandidate = !isDoubleTap;
    startTick = now;
    widget = target;
    active = true;
}

bool TouchInfo::IsNearStart(int touchX, int touchY) const
{
    const int64_t dx = int64_t { startX } - touchX;
    const int64_t dy = int64_t { startY } - touchY;
    // Strict: a move of 18 by 24 gives exactly 900 and is no longer near.
    return dx * dx + dy * dy < NearStartSquared;
}

void TouchInfo::Dispatch(int kind, int touchX, int touchY)
{
    Widget* target = widget;
    lastX = touchX;
    lastY = touchY;
    if (kind == TouchKind::Ended || kind == TouchKind::Cancelled) {
        active = false;
        widget = nullptr;
        if (kind == TouchKind::Cancelled || !IsNearStart(touchX, touchY))
            tapCandidate = false;
    }
    if (target != nullptr)
        SendRelative(*target, kind, index, touchX, touchY);
}

void TouchInfo::Cancel()
{
    if (!active)
        return;
    Widget* target = widget;
    widget = nullptr;
    active = false;
    tapCandidate = false;
    isDoubleTap = false;
    if (target != nullptr)
        SendRelative(*target, TouchKind::Cancelled, index, lastX, lastY);
}

void TouchInfo::DropWidget(Widget* target)
{
    if (!active || target == nullptr || widget != target)
        return;
    widget = nullptr;
    SendRelative(*target, TouchKind::Cancelled, index, lastX, lastY);
}

} // namespace Vorn
