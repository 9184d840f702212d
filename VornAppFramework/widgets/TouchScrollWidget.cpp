/*
 * Decides whether a touch is a scroll, a tap or a long press, then scrolls the content or hands
 * the touch on. TouchEvent gathers the movement, while Update recognises the long press, limits
 * the stored deltas and, once the touch is over, advances the glide. ForwardTouch looks up the
 * manager's slot by the touch index, so that index is reset only after the last event has been
 * forwarded.
 */
#include "VornAppFramework/widgets/TouchScrollWidget.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/TouchInfo.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/time/Time.h"

#include <cmath>
#include <cstdlib>

namespace Vorn {

namespace {

// Set while a passed-through touch is dispatched, so that the dispatch cannot come back here.
bool forwardingThrough = false;

// Makes the widget transparent to hit testing for the dispatch, and undoes it, also when the
// dispatch is left by an exception.
class PassThroughScope {
public:
    explicit PassThroughScope(Widget& widget) : owner(widget), wasVisible(widget.mouseVisible)
    {
        forwardingThrough = true;
        owner.mouseVisible = false;
    }
    ~PassThroughScope()
    {
        // Restores the saved value, so a widget that was already transparent to the mouse stays
        // so.
        owner.mouseVisible = wasVisible;
        forwardingThrough = false;
    }
    PassThroughScope(const PassThroughScope&) = delete;
    PassThroughScope& operator=(const PassThroughScope&) = delete;

private:
    Widget& owner;
    bool wasVisible;
};

} // namespace

// Reporting no movement makes a glide stop at its first step.
bool TouchScrollListener::TouchScrollBy(float /*delta*/)
{
    return false;
}

// For a null target or one that is no ListWidget the cast gives null, and scrolling then works
// only through a listener.
TouchScrollWidget::TouchScrollWidget(Widget* tapTarget)
    : target(tapTarget), targetList(dynamic_cast<ListWidget*>(tapTarget))
{
}

void TouchScrollWidget::TouchEvent(int kind, int touchIndex, int touchX, int touchY)
{
    const uint32_t now = host::TickCountMs();
    if (kind == TouchKind::Began) {
        if (touch != -1)
            return;
        lastDelta = 0;
        recentDeltas.clear();
        downX = touchX;
        downY = touchY;
        lastY = touchY;
        downTime = now;
        touch = touchIndex;
        state = 0;
        moved = false;
        // A touch that stops a fast glide is never a tap.
        if (std::fabs(velocity) > 0.5f)
            state = -1;
        // Cleared only after the test above, which needs the speed of the glide being stopped.
        velocity = 0.0f;
        return;
    }
    if (kind == TouchKind::Moved) {
        // lastY follows the finger inside the dead zone, so scrolling starts without a jump: down
        // at 100, then 108, then 113 scrolls by -5, not -13.
        if (!moved && std::abs(touchY - downY) <= DeadZone) {
            lastY = touchY;
            return;
        }
        moved = true;
        // A touch already handed over keeps state 1, so the target still receives its end.
        if (state == 0)
            state = -1;
        const int delta = lastY - touchY;
        if (delta == 0)
            return;
        lastDelta = delta;
        recentDeltas.push_back(delta);
        lastY = touchY;
        ScrollBy(static_cast<float>(delta));
        return;
    }
    if (kind != TouchKind::Ended && kind != TouchKind::Cancelled)
        return;
    // The target has heard nothing of a short tap so far, so it gets the start and the end
    // together here.
    if (state == 0 && now - downTime <= TapTimeMs) {
        state = 1;
        ForwardTouch(TouchKind::Began);
    }
    if (state == 1)
        ForwardTouch(kind);
    // A cancelled touch leaves velocity at the 0 set when it began, so no glide follows.
    if (kind == TouchKind::Ended)
        ComputeVelocity();
    touch = -1;
}

void TouchScrollWidget::Update()
{
    Widget::Update();
    if (touch != -1) {
        if (state == 0 && host::TickCountMs() - downTime > TapTimeMs) {
            // A long press belongs to the target.
            state = 1;
            ForwardTouch(TouchKind::Began);
        }
        // Forwarding may have ended the touch, so it is tested again.
        if (touch != -1 && moved) {
            // An update without movement counts as 0: after ten of them only zeros remain, and
            // releasing a resting finger starts no glide.
            if (lastDelta == 0)
                recentDeltas.push_back(0);
            while (recentDeltas.size() > RecentDeltaCount)
                recentDeltas.pop_front();
        }
        lastDelta = 0;
        return;
    }
    Glide();
}

void TouchScrollWidget::ComputeVelocity()
{
    // Deltas 4, 6, 0, -3, -5 start over at -3 and give -8 / 2 = -4 pixels an update.
    int sum = 0;
    int count = 0;
    for (const int delta : recentDeltas) {
        if (delta == 0) {
            ++count;
        } else if (sum != 0 && (delta < 0) != (sum < 0)) {
            sum = delta;
            count = 1;
        } else {
            sum += delta;
            ++count;
        }
    }
    velocity = count > 0 ? static_cast<float>(sum) / static_cast<float>(count) : 0.0f;
}

void TouchScrollWidget::Glide()
{
    if (velocity == 0.0f || touch != -1)
        return;
    // A start at 10 falls below 0.1 on the 90th update, after about 188 pixels.
    velocity *= 0.95f;
    if (std::fabs(velocity) < 0.1f) {
        velocity = 0.0f;
        return;
    }
    if (!ScrollBy(velocity))
        velocity = 0.0f;
}

bool TouchScrollWidget::ScrollBy(float delta)
{
    // A listener takes precedence; the list is then not scrolled from here.
    if (listener != nullptr)
        return listener->TouchScrollBy(delta);
    if (targetList == nullptr)
        return false;
    // Comparing positions shows whether the list moved, which ends the glide once it can go no
    // further.
    const double before = targetList->scrollPosition;
    targetList->ScrollByPixels(delta, true);
    return targetList->scrollPosition != before;
}

void TouchScrollWidget::ForwardTouch(int kind)
{
    if (manager == nullptr)
        return;
    TouchInfo* slot = manager->GetTouchSlot(touch);
    if (slot == nullptr)
        return;
    const int pointX = manager->lastMouseX;
    const int pointY = manager->lastMouseY;
    // The slot holds logical coordinates, and a later cancel from it is sent at this position.
    slot->lastX = pointX;
    slot->lastY = pointY;
    if (!passThrough) {
        if (target != nullptr) {
            const Point origin = target->GetAbsPos();
            target->TouchEvent(kind, touch, pointX - origin.x, pointY - origin.y);
        }
        return;
    }
    if (forwardingThrough)
        return;
    // Has to live until the dispatch returns; otherwise the hit test could find this widget again.
    PassThroughScope scope(*this);
    manager->TouchEvent(kind, touch, pointX, pointY);
}

void TouchScrollWidget::Draw(Graphics& g)
{
    if (!indicator || targetList == nullptr)
        return;
    const bool active = touch != -1 ? moved : velocity != 0.0f;
    if (!active)
        return;
    const int lineCount = targetList->GetLineCount();
    const int page = static_cast<int>(targetList->pageSize);
    // Content that fits on one page needs no indicator, and the divisor below stays positive.
    if (lineCount <= 0 || lineCount - page <= 0)
        return;
    // With 100 lines, a page of 20 and height 300 the thumb is 60 high; at scroll position 40 its
    // top is 240 * 40 / 80 = 120.
    const int thumb = page * height / lineCount;
    if (thumb <= 0)
        return;
    g.SetColor(Color(0, 0, 0, 80));
    g.FillRect(width - 10, static_cast<int>((height - thumb) * targetList->scrollPosition / (lineCount - page)), 8,
               thumb);
}

void TouchScrollWidget::MouseDownClicks(int mouseX, int mouseY, int clicks)
{
    // Other counts, such as a double click or the right button, start no touch, and MouseUpClicks
    // ends none for them.
    if (clicks == 1)
        TouchEvent(TouchKind::Began, 0, mouseX, mouseY);
}

void TouchScrollWidget::MouseUpClicks(int mouseX, int mouseY, int clicks)
{
    Widget::MouseUpClicks(mouseX, mouseY, clicks);
    if (clicks == 1)
        TouchEvent(TouchKind::Ended, 0, mouseX, mouseY);
}

void TouchScrollWidget::MouseDrag(int mouseX, int mouseY)
{
    if (manager != nullptr && manager->IsLeftButtonDown())
        TouchEvent(TouchKind::Moved, 0, mouseX, mouseY);
}

} // namespace Vorn
