/*
 * Turns mouse, keyboard and touch events into calls on the widgets of the tree. Positions arrive
 * in logical coordinates, so a caller holding window coordinates applies MapMouse first. A mouse
 * press updates the over state, passes the popup, picks a target by hit test and makes it the
 * capture, which then receives the drags and releases until the last button is up. Keys go to the
 * focus widget, and touches to the widget stored in their slot, once the application's hook has
 * let them through. State is generally updated before a handler runs, because handlers may
 * re-enter these methods or destroy the widget being served.
 */
#include "VornAppFramework/widgets/WidgetManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetGeometry.h"
#include "host/events/Events.h"

#include <cstddef>
#include <cstdint>

namespace Vorn {

namespace {

constexpr char16_t TabCharacter = 9;
constexpr int MiddleClicks = 3;

struct ButtonRelease {
    int bit;
    int clicks;
};
// The order ReleaseButtons sends releases in.
constexpr ButtonRelease ButtonReleases[] = {
    { WidgetManager::LeftButton, 1 },
    { WidgetManager::RightButton, -1 },
    { WidgetManager::MiddleButton, MiddleClicks },
};

// The button of a signed click count: positive left, negative right, 3 middle.
int ButtonOf(int clicks)
{
    // Tested before the sign, because 3 is positive and would otherwise count as left.
    if (clicks == MiddleClicks)
        return WidgetManager::MiddleButton;
    return clicks < 0 ? WidgetManager::RightButton : WidgetManager::LeftButton;
}

// The ids differ from the button bits: the right bit 2 becomes -1 and the middle bit 4 becomes 2.
int ButtonIdOf(int button)
{
    if (button == WidgetManager::RightButton)
        return -1;
    return button == WidgetManager::MiddleButton ? 2 : 1;
}

// Guards the keyDown array only. A code outside 0 to 254 is not recorded but is still offered to
// the hook and the focus widget.
bool IsRecordedKey(int keyCode)
{
    return keyCode >= 0 && keyCode < WidgetManager::KeyCount;
}

} // namespace

void WidgetManager::SetInputRects(const Rect& destRect, const Rect& sourceRect)
{
    mouseDestRect = destRect;
    mouseSourceRect = sourceRect;
    width = app != nullptr ? app->width : destRect.width;
    height = app != nullptr ? app->height : destRect.height;
}

bool WidgetManager::InputRectsUsable() const
{
    return mouseSourceRect.width > 0 && mouseSourceRect.height > 0 && mouseDestRect.width > 0 &&
           mouseDestRect.height > 0;
}

// Example: a source 1600 wide at x 0 and a destination 800 wide at x 0 turn 401 into 401 * 800 /
// 1600 = 200. Points outside the source are mapped by the same rule and may land outside the
// destination.
void WidgetManager::MapMouse(int& mouseX, int& mouseY)
{
    if (!InputRectsUsable())
        return;
    // Product first, then a division truncated toward zero; 64 bits so the product cannot overflow.
    const int64_t mappedX = (int64_t { mouseX } - mouseSourceRect.x) * mouseDestRect.width / mouseSourceRect.width +
                            mouseDestRect.x;
    const int64_t mappedY = (int64_t { mouseY } - mouseSourceRect.y) * mouseDestRect.height /
                                mouseSourceRect.height +
                            mouseDestRect.y;
    // The quotient can leave the int range when the destination is much larger than the source: x
    // 3,000,000 with widths 1 and 1000 gives 3,000,000,000, which becomes INT_MAX.
    mouseX = ClampToInt(mappedX);
    mouseY = ClampToInt(mappedY);
    if (useMouseTransform) {
        const FPoint moved =
            mouseTransform.TransformPoint(FPoint(static_cast<float>(mouseX), static_cast<float>(mouseY)));
        mouseX = TruncToInt32(moved.x);
        mouseY = TruncToInt32(moved.y);
    }
}

void WidgetManager::SetRawMousePos(int rawX, int rawY)
{
    rawMouseX = rawX;
    rawMouseY = rawY;
}

void WidgetManager::SetMousePosF(float mouseX, float mouseY)
{
    mouseXF = mouseX;
    mouseYF = mouseY;
}

void WidgetManager::MouseMove(int mouseX, int mouseY)
{
    if (!InputRectsUsable())
        return;
    lastInputUpdateCount = updateCount;
    // downButtons is also set after a press that hit no widget. Such moves are drags too, so
    // nothing is entered until the button is up.
    if (downButtons != 0) {
        MouseDrag(mouseX, mouseY);
        return;
    }
    mouseIn = true;
    MouseMoveTo(mouseX, mouseY);
}

void WidgetManager::MouseDrag(int mouseX, int mouseY)
{
    if (!InputRectsUsable())
        return;
    lastInputUpdateCount = updateCount;
    mouseIn = true;
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    // During a capture no other widget may stay over, so one that still is gets its leave before
    // the drag is delivered.
    if (overWidget != nullptr && overWidget != lastDownWidget) {
        Widget* old = overWidget;
        overWidget = nullptr;
        LeaveWidget(old);
    }
    if (lastDownWidget == nullptr)
        return;
    Widget* capture = lastDownWidget;
    // Relative to the capturing widget wherever the pointer is, so a drag beyond its left or top
    // edge delivers negative coordinates.
    const Point origin = capture->GetAbsPos();
    capture->MouseDrag(mouseX - origin.x, mouseY - origin.y);
    // The drag's handler may have ended the capture.
    if (lastDownWidget != capture)
        return;
    // The capturing widget alone gains and loses the over state here: dragging off it sends a
    // leave, dragging back an enter, which lets a button show whether a release would hit it.
    if (GetWidgetAt(mouseX, mouseY) == capture) {
        if (overWidget == nullptr) {
            overWidget = capture;
            EnterWidget(capture);
        }
    } else if (overWidget != nullptr) {
        Widget* old = overWidget;
        overWidget = nullptr;
        LeaveWidget(old);
    }
}

void WidgetManager::MouseDown(int mouseX, int mouseY, int clicks)
{
    if (!InputRectsUsable())
        return;
    lastInputUpdateCount = updateCount;
    const int button = ButtonOf(clicks);
    // Recorded even if the popup swallows the press below. downButtons is not set in that case, so
    // the matching MouseUp sends no release to a widget.
    heldButtons |= button;
    // While buttons are down only the capturing widget may be over; the over state catches up
    // when the last button is released.
    if (downButtons == 0) {
        // Done before the press is delivered, so that a newly reached target gets its enter and
        // move before its down.
        MouseMoveTo(mouseX, mouseY);
    } else {
        lastMouseX = mouseX;
        lastMouseY = mouseY;
    }
    // Comes before the hit test, because dismissing the popup may change which widget lies under
    // the point. A press inside the popup skips the question and goes on as usual.
    if (popup != nullptr && !RectHolds(popup->GetAbsRect(), mouseX, mouseY) && !DismissPopupOnClick(mouseX, mouseY))
        return;

    int relX = mouseX;
    int relY = mouseY;
    Widget* target = GetWidgetAt(mouseX, mouseY, &relX, &relY);
    if (lastDownWidget != nullptr) {
        // A further button pressed during a capture goes to the capturing widget.
        target = lastDownWidget;
        const Point origin = target->GetAbsPos();
        relX = mouseX - origin.x;
        relY = mouseY - origin.y;
    }
    downButtons |= button;
    lastDownButtonId = ButtonIdOf(button);
    // Stored before the handlers run, so that a handler which disables the target finds the
    // capture and can end it. A null target still leaves the button counted as down.
    lastDownWidget = target;
    if (target == nullptr)
        return;
    // The focus and down handlers may take the target out of the tree, or destroy it.
    ReleaseWatch watch(target);
    // The focus moves first, so the down handler runs with the focus already settled.
    if (target->WantsFocus()) {
        SetFocus(target);
        if (watch.Released())
            return;
    }
    target->SetIsDown(true);
    if (watch.Released())
        return;
    target->MouseDownClicks(relX, relY, clicks);
}

void WidgetManager::MouseUp(int mouseX, int mouseY, int clicks)
{
    if (!InputRectsUsable())
        return;
    lastInputUpdateCount = updateCount;
    const int button = ButtonOf(clicks);
    heldButtons &= ~button;
    Widget* capture = lastDownWidget;
    // Read before the bit is cleared below. A release whose press never reached the capture, such
    // as one swallowed by the popup, must not be sent to it.
    const bool pressedOnCapture = capture != nullptr && (downButtons & button) != 0;
    downButtons &= ~button;
    if (pressedOnCapture) {
        // With left and right down, downButtons is 3: releasing left leaves 2 and the capture
        // stays, releasing right leaves 0 and ends it. It ends before the handlers run, so they
        // see the new state.
        if (downButtons == 0)
            lastDownWidget = nullptr;
        const Point origin = capture->GetAbsPos();
        ReleaseWatch watch(capture);
        // Every release clears the down state, even while another of its buttons is held.
        capture->SetIsDown(false);
        if (!watch.Released())
            capture->MouseUpClicks(mouseX - origin.x, mouseY - origin.y, clicks);
    }
    if (downButtons == 0) {
        // The over state was tied to the capture until now; once the release is delivered it moves
        // to the widget under the pointer.
        MouseMoveTo(mouseX, mouseY);
    } else {
        lastMouseX = mouseX;
        lastMouseY = mouseY;
    }
}

void WidgetManager::MouseWheel(int delta)
{
    // The input rectangles are not asked, because a wheel turn carries no position to map.
    lastInputUpdateCount = updateCount;
    // The wheel follows the keyboard focus, not the pointer.
    if (focusWidget != nullptr)
        focusWidget->MouseWheel(delta);
}

void WidgetManager::MouseExit(int /*mouseX*/, int /*mouseY*/)
{
    lastInputUpdateCount = updateCount;
    // The capture and downButtons survive the exit, so a drag can go on outside the window; only
    // the over state ends.
    mouseIn = false;
    if (overWidget != nullptr) {
        Widget* old = overWidget;
        overWidget = nullptr;
        LeaveWidget(old);
    }
}

void WidgetManager::ReleaseMouseCapture()
{
    // Both values are copied and cleared first, so that the release handlers find no capture left
    // to release again.
    Widget* capture = lastDownWidget;
    const int buttons = downButtons;
    lastDownWidget = nullptr;
    downButtons = 0;
    heldButtons = 0;
    if (capture != nullptr && buttons != 0)
        ReleaseButtons(capture, buttons);
}

void WidgetManager::ReleaseButtons(Widget* widget, int buttonMask)
{
    if (widget == nullptr)
        return;
    ReleaseWatch watch(widget);
    // A mask of 5 sends the left release and then the middle one, each preceded by
    // SetIsDown(false).
    for (const ButtonRelease& release : ButtonReleases) {
        if ((buttonMask & release.bit) == 0)
            continue;
        // Computed anew for each button, because the handler of the previous release may have
        // moved the widget.
        const Point origin = widget->GetAbsPos();
        widget->SetIsDown(false);
        if (watch.Released())
            return;
        widget->MouseUpClicks(lastMouseX - origin.x, lastMouseY - origin.y, release.clicks);
        if (watch.Released())
            return;
    }
}

void WidgetManager::KeyDown(int keyCode)
{
    lastInputUpdateCount = updateCount;
    if (IsRecordedKey(keyCode))
        keyDown[static_cast<size_t>(keyCode)] = true;
    // The key is recorded before the hook is asked, so keyDown stays right for keys the hook
    // consumes. The last argument is 1 for a press or a character and 0 for a release.
    if (app != nullptr && app->KeyEventHook(keyCode, 0, 1))
        return;
    if (focusWidget != nullptr)
        focusWidget->KeyDown(keyCode);
}

void WidgetManager::KeyUp(int keyCode)
{
    lastInputUpdateCount = updateCount;
    if (IsRecordedKey(keyCode))
        keyDown[static_cast<size_t>(keyCode)] = false;
    if (app != nullptr && app->KeyEventHook(keyCode, 0, 0))
        return;
    // The Tab of Ctrl+Tab belongs to the default Tab widget, which takes only its character.
    if (keyCode == host::VK_TAB && keyDown[host::VK_CONTROL])
        return;
    if (focusWidget != nullptr)
        focusWidget->KeyUp(keyCode);
}

void WidgetManager::KeyChar(char16_t character)
{
    lastInputUpdateCount = updateCount;
    if (app != nullptr && app->KeyEventHook(0, character, 1))
        return;
    if (character == TabCharacter && keyDown[host::VK_CONTROL]) {
        if (defaultTabWidget != nullptr)
            defaultTabWidget->KeyChar(character);
        // Ctrl+Tab ends here even without a default Tab widget; the focus widget does not receive
        // the character.
        return;
    }
    if (focusWidget != nullptr)
        focusWidget->KeyChar(character);
}

void WidgetManager::GotFocus()
{
    // A repeated activation is ignored, so the focus widget is told once per change. This is also
    // where a widget focused while the application was inactive hears of it.
    if (appHasFocus)
        return;
    appHasFocus = true;
    if (focusWidget != nullptr)
        focusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!appHasFocus)
        return;
    heldButtons = 0;
    // Their key-ups will go to another window.
    for (int keyCode = 0; keyCode < KeyCount; ++keyCode) {
        if (keyDown[static_cast<size_t>(keyCode)])
            KeyUp(keyCode);
    }
    // Cleared only after the key releases, so that the focus widget gets its key-ups before its
    // LostFocus.
    appHasFocus = false;
    if (focusWidget != nullptr)
        focusWidget->LostFocus();
}

void WidgetManager::TouchEvent(int kind, int touchIndex, int touchX, int touchY)
{
    if (touchIndex < 0 || touchIndex >= TouchSlotCount)
        return;
    if (app != nullptr && app->PointerEventHook(kind, touchIndex, touchX, touchY))
        return;
    TouchInfo& slot = touches[static_cast<size_t>(touchIndex)];
    if (kind == TouchKind::Began) {
        if (popup != nullptr && !RectHolds(popup->GetAbsRect(), touchX, touchY) &&
            !DismissPopupOnClick(touchX, touchY))
            return;
        // Cancelled before the hit test, so that the cancel's handler cannot leave the slot
        // holding a widget it has just released.
        slot.Cancel();
        slot.Begin(GetWidgetAt(touchX, touchY), touchX, touchY);
    }
    // Runs for the began event as well, right after Begin has stored the widget and the position
    // in the slot.
    slot.Dispatch(kind, touchX, touchY);
}

void WidgetManager::CancelAllTouches()
{
    for (TouchInfo& slot : touches)
        slot.Cancel();
}

void WidgetManager::DetachTouch(int touchIndex)
{
    if (TouchInfo* slot = GetTouchSlot(touchIndex))
        slot->widget = nullptr;
}

bool WidgetManager::RejectSecondTouch(int touchIndex, Widget* widget)
{
    // Counts the slots holding the widget, the new touch included. If slot 0 holds it and slot 3
    // has just begun on it, the count reaches 2 and slot 3 is detached while slot 0 goes on; slot
    // 3 alone gives 1 and is accepted.
    int held = 0;
    for (const TouchInfo& slot : touches) {
        if (slot.widget != widget)
            continue;
        if (++held == 2) {
            DetachTouch(touchIndex);
            return true;
        }
    }
    return false;
}

bool WidgetManager::IsDoubleTap(int touchIndex)
{
    const TouchInfo* slot = GetTouchSlot(touchIndex);
    return slot != nullptr && slot->isDoubleTap;
}

TouchInfo* WidgetManager::GetTouchSlot(int touchIndex)
{
    if (touchIndex < 0 || touchIndex >= TouchSlotCount)
        return nullptr;
    return &touches[static_cast<size_t>(touchIndex)];
}

void WidgetManager::DropTouchesOf(Widget* widget)
{
    for (TouchInfo& slot : touches)
        slot.DropWidget(widget);
}

Widget* WidgetManager::GetWidgetAt(int pointX, int pointY, int* relX, int* relY)
{
    int localX = pointX;
    int localY = pointY;
    bool found = false;
    // The starting flags are the ones drawing and updating use, so the lost-focus masks also
    // affect which widgets can be hit while the application is inactive.
    Widget* hit = GetWidgetAtHelper(pointX, pointY, GetWidgetFlags(), &found, &localX, &localY);
    // A disabled widget blocks the pointer rather than letting it through to what lies behind.
    if (hit != nullptr && hit->disabled)
        hit = nullptr;
    // The search may have changed the local point before a disabled widget was rejected, so it is
    // set back to the point asked for.
    if (hit == nullptr) {
        localX = pointX;
        localY = pointY;
    }
    if (relX != nullptr)
        *relX = localX;
    if (relY != nullptr)
        *relY = localY;
    return hit;
}

void WidgetManager::MouseMoveTo(int mouseX, int mouseY)
{
    // Compared before the last position is overwritten. RefreshMouseOver passes that very
    // position, so a resting pointer sends no move to a widget it was already over.
    const bool moved = mouseX != lastMouseX || mouseY != lastMouseY;
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    int relX = mouseX;
    int relY = mouseY;
    Widget* target = GetWidgetAt(mouseX, mouseY, &relX, &relY);
    if (target == overWidget) {
        if (target != nullptr && moved)
            target->MouseMove(relX, relY);
        return;
    }
    Widget* old = overWidget;
    overWidget = nullptr;
    if (old != nullptr) {
        ReleaseWatch watch(target);
        LeaveWidget(old);
        // The leave's handler may have taken the new widget out of the tree, or destroyed it.
        if (target != nullptr && (watch.Released() || target->manager != this))
            return;
    }
    if (target == nullptr)
        return;
    // Set before the enter handlers run; if one of them disables the widget, DisableWidget clears
    // overWidget and the move below is skipped.
    overWidget = target;
    EnterWidget(target);
    if (overWidget == target)
        target->MouseMove(relX, relY);
}

void WidgetManager::RefreshMouseOver()
{
    // While buttons are down only the capturing widget may be over, and only while the pointer
    // is on it.
    if (lastDownWidget != nullptr || downButtons != 0) {
        // Only a leave can happen here. If the capturing widget comes back under a resting
        // pointer, its enter waits for the next drag.
        if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY) != lastDownWidget) {
            Widget* old = overWidget;
            overWidget = nullptr;
            LeaveWidget(old);
        }
        return;
    }
    // Once the pointer has left the window, the last position is out of date and must not bring
    // the over state back.
    if (mouseIn)
        MouseMoveTo(lastMouseX, lastMouseY);
}

bool WidgetManager::IsLeftButtonDown() const
{
    // Uses heldButtons rather than downButtons, so a press swallowed by the popup counts as well.
    return (heldButtons & LeftButton) != 0;
}

void WidgetManager::EnterWidget(Widget* widget)
{
    ReleaseWatch watch(widget);
    widget->SetIsOver(true);
    if (watch.Released())
        return;
    widget->MouseEnter();
    // doFinger is read after MouseEnter, so a change made in that handler already counts.
    if (!watch.Released() && widget->doFinger)
        widget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    ReleaseWatch watch(widget);
    // Saved first, because the widget must not be read again once a handler has released it.
    const bool finger = widget->doFinger;
    widget->SetIsOver(false);
    if (!watch.Released())
        widget->MouseLeave();
    if (!watch.Released()) {
        if (widget->doFinger)
            widget->ShowFinger(false);
    } else if (finger && app != nullptr) {
        // A widget that left the tree in its handler can no longer restore the pointer itself.
        app->SetCursor(CursorKind::Pointer);
    }
}

} // namespace Vorn
