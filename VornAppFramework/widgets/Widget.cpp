#include "VornAppFramework/widgets/Widget.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/widgets/WidgetGeometry.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace Vorn {

namespace {

constexpr int PointerCursor = 0;
constexpr int HandCursor = 1;

struct ButtonAndCount {
    int button;
    int count;
};

// A signed click count as button (0 left, 1 right, 2 middle) and count: 3 is the middle button,
// negative counts the right one (the most negative int has no positive twin).
ButtonAndCount ButtonAndCountOf(int clicks)
{
    if (clicks == 3)
        return { 2, 1 };
    if (clicks < 0)
        return { 1, clicks == INT_MIN ? INT_MAX : -clicks };
    return { 0, clicks };
}

} // namespace

Widget::~Widget()
{
    // While this is still a whole Widget, so the parent's release can call into it.
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

void Widget::ZOrderChanged() {}

void Widget::SetVisible(bool show)
{
    if (visible == show)
        return;
    visible = show;
    if (show) {
        // Cleared first, so that the marking propagates even when the flag was still set.
        dirty = false;
        MarkDirty();
    } else {
        MarkDirtyWithBackground();
    }
    if (manager != nullptr)
        manager->RefreshMouseOver();
}

void Widget::SetColors(const int (*rows)[4], int count)
{
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*rows)[3], int count)
{
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    const auto at = static_cast<size_t>(index);
    if (at >= colors.size())
        colors.resize(at + 1, Color(0, 0, 0, 0));
    colors[at] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, const Color& dflt)
{
    return HasIndex(index) ? colors[static_cast<size_t>(index)] : dflt;
}

const Color& Widget::GetColor(int index)
{
    static const Color opaqueBlack(0, 0, 0, 255);
    return HasIndex(index) ? colors[static_cast<size_t>(index)] : opaqueBlack;
}

void Widget::SetDisabled(bool disable)
{
    if (disabled == disable)
        return;
    disabled = disable;
    if (disable && manager != nullptr) {
        // The leave, release and focus handlers this sends may destroy the widget.
        ReleaseWatch watch(this);
        manager->DisableWidget(this);
        if (watch.Released())
            return;
    }
    MarkDirty();
    if (!disable && manager != nullptr) {
        const int pointerX = manager->lastMouseX;
        const int pointerY = manager->lastMouseY;
        // The pointer is in screen coordinates, so it is tested against the widget's place on
        // the screen: against its rectangle in the parent a nested widget would miss it.
        if (RectHolds(GetAbsRect(), pointerX, pointerY))
            manager->MouseMoveTo(pointerX, pointerY);
    }
}

void Widget::ShowFinger(bool show)
{
    if (manager != nullptr && manager->app != nullptr)
        manager->app->SetCursor(show ? HandCursor : PointerCursor);
}

VornAppBase* Widget::App() const
{
    return manager != nullptr ? manager->app : gVornApp;
}

void Widget::ResizeRect(const Rect& rect)
{
    Resize(rect.x, rect.y, rect.width, rect.height);
}

void Widget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    if (newX == x && newY == y && newWidth == width && newHeight == height)
        return;
    MarkDirtyWithBackground();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    // The old area left the widget dirty; cleared so that the new area's marking reaches the
    // widgets in front that it now overlaps.
    dirty = false;
    MarkDirty();
    if (manager != nullptr)
        manager->RefreshMouseOver();
}

void Widget::Move(int newX, int newY)
{
    Resize(newX, newY, width, height);
}

bool Widget::WantsFocus()
{
    return wantsFocus;
}

void Widget::DrawOverlayAt(Graphics& g, int /*overlayPriority*/)
{
    DrawOverlay(g);
}

void Widget::DrawOverlay(Graphics& /*g*/) {}

void Widget::DrawTouchPage(Graphics& /*g*/, int /*pageValue*/, int /*page*/) {}

void Widget::GotFocus()
{
    hasFocus = true;
}

void Widget::LostFocus()
{
    hasFocus = false;
}

void Widget::KeyChar(char16_t /*character*/) {}

void Widget::KeyDown(int keyCode)
{
    if (keyCode != host::VK_TAB || manager == nullptr)
        return;
    Widget* target = manager->keyDown[host::VK_SHIFT] ? tabPrev : tabNext;
    if (target != nullptr)
        manager->SetFocus(target);
}

void Widget::KeyUp(int /*keyCode*/) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int /*mouseX*/, int /*mouseY*/) {}
void Widget::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/) {}

void Widget::MouseDownClicks(int mouseX, int mouseY, int clicks)
{
    const ButtonAndCount press = ButtonAndCountOf(clicks);
    MouseDown(mouseX, mouseY, press.button, press.count);
}

void Widget::MouseUp(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/) {}

void Widget::MouseUpClicks(int mouseX, int mouseY, int clicks)
{
    ReleaseWatch watch(this);
    MouseUp(mouseX, mouseY);
    if (watch.Released())
        return;
    const ButtonAndCount release = ButtonAndCountOf(clicks);
    MouseUp(mouseX, mouseY, release.button, release.count);
}

void Widget::MouseUp(int /*mouseX*/, int /*mouseY*/) {}
void Widget::MouseDrag(int /*mouseX*/, int /*mouseY*/) {}

void Widget::MouseWheel(int delta)
{
    if (wheelTarget != nullptr && wheelTarget != this)
        wheelTarget->MouseWheel(delta);
}

bool Widget::IsPointVisible(int /*pointX*/, int /*pointY*/)
{
    return true;
}

void Widget::SetIsOver(bool over)
{
    isOver = over;
}

void Widget::SetIsDown(bool down)
{
    isDown = down;
}

bool Widget::Contains(int pointX, int pointY)
{
    return RectHolds(GetRect(), pointX, pointY);
}

bool Widget::ContainsInsets(int pointX, int pointY)
{
    return Between(int64_t { x } + insets.left, int64_t { x } + width - insets.right, pointX) &&
           Between(int64_t { y } + insets.top, int64_t { y } + height - insets.bottom, pointY);
}

void Widget::Layout(int flags, WidgetContainer* reference, int offsetX, int offsetY, int offsetWidth,
                    int offsetHeight)
{
    // 64 bits throughout: sums of positions and sizes near the int range must not overflow.
    int64_t newX = x;
    int64_t newY = y;
    int64_t newWidth = width;
    int64_t newHeight = height;
    Rect referenceRect = reference != nullptr ? reference->GetRect() : Rect();
    if (reference != nullptr && reference == parent) {
        referenceRect.x = 0;
        referenceRect.y = 0;
    }
    const int64_t rx = referenceRect.x;
    const int64_t ry = referenceRect.y;
    const int64_t rw = referenceRect.width;
    const int64_t rh = referenceRect.height;
    // In ascending bit order, each step seeing the results of the earlier ones.
    if ((flags & LayoutFlag::MatchWidth) != 0)
        newWidth = rw + offsetWidth;
    if ((flags & LayoutFlag::MatchHeight) != 0)
        newHeight = rh + offsetHeight;
    if ((flags & LayoutFlag::SetX) != 0)
        newX = offsetX;
    if ((flags & LayoutFlag::SetY) != 0)
        newY = offsetY;
    if ((flags & LayoutFlag::SetWidth) != 0)
        newWidth = offsetWidth;
    if ((flags & LayoutFlag::SetHeight) != 0)
        newHeight = offsetHeight;
    if ((flags & LayoutFlag::PlaceAbove) != 0)
        newY = ry - newHeight + offsetY;
    if ((flags & LayoutFlag::PlaceBelow) != 0)
        newY = ry + rh + offsetY;
    if ((flags & LayoutFlag::PlaceRightOf) != 0)
        newX = rx + rw + offsetX;
    if ((flags & LayoutFlag::PlaceLeftOf) != 0)
        newX = rx - newWidth + offsetX;
    if ((flags & LayoutFlag::AlignLeft) != 0)
        newX = rx + offsetX;
    if ((flags & LayoutFlag::AlignRight) != 0)
        newX = rx + rw - newWidth + offsetX;
    if ((flags & LayoutFlag::AlignTop) != 0)
        newY = ry + offsetY;
    if ((flags & LayoutFlag::AlignBottom) != 0)
        newY = ry + rh - newHeight + offsetY;
    if ((flags & LayoutFlag::StretchToRight) != 0)
        newWidth = rx + rw - newX + offsetWidth;
    if ((flags & LayoutFlag::StretchToLeft) != 0)
        newWidth = rx - newX + offsetWidth;
    if ((flags & LayoutFlag::StretchToTop) != 0)
        newHeight = ry - newY + offsetHeight;
    if ((flags & LayoutFlag::StretchToBottom) != 0)
        newHeight = ry + rh - newY + offsetHeight;
    // Integer halves truncate toward zero, as C++ division does.
    if ((flags & LayoutFlag::CenterHorizontally) != 0)
        newX = rx + (rw - newWidth) / 2 + offsetX;
    if ((flags & LayoutFlag::CenterVertically) != 0)
        newY = ry + (rh - newHeight) / 2 + offsetY;
    Resize(ClampToInt(newX), ClampToInt(newY), ClampToInt(newWidth), ClampToInt(newHeight));
}

void Widget::DeferOverlay(int overlayPriority)
{
    if (manager != nullptr)
        manager->DeferOverlayFor(this, overlayPriority);
}

bool Widget::HasColor(int index) const
{
    return HasIndex(index) && colors[static_cast<size_t>(index)].alpha > 0;
}

bool Widget::HasIndex(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < colors.size();
}

} // namespace Vorn
