#include "VornAppFramework/widgets/WidgetContainer.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/Checkbox.h"
#include "VornAppFramework/widgets/Widget.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Vorn {

namespace {

// Applies a container's masks to both words of a pass and restores them on every way out.
class ModalFlagsScope {
public:
    ModalFlagsScope(ModalFlags& modalFlags, int add, int remove)
        : flagsOfPass(modalFlags), savedFlags(modalFlags.flags), savedBelowModalFlags(modalFlags.belowModalFlags)
    {
        flagsOfPass.flags = (flagsOfPass.flags | add) & ~remove;
        flagsOfPass.belowModalFlags = (flagsOfPass.belowModalFlags | add) & ~remove;
    }
    ~ModalFlagsScope()
    {
        flagsOfPass.flags = savedFlags;
        flagsOfPass.belowModalFlags = savedBelowModalFlags;
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;

private:
    ModalFlags& flagsOfPass;
    int savedFlags;
    int savedBelowModalFlags;
};

// In 64 bits, so that no position or size near the int range overflows.
bool RectsOverlap(const Rect& a, const Rect& b)
{
    return int64_t { a.x } < int64_t { b.x } + b.width && int64_t { b.x } < int64_t { a.x } + a.width &&
           int64_t { a.y } < int64_t { b.y } + b.height && int64_t { b.y } < int64_t { a.y } + a.height;
}

// An opaque sibling that holds both corner pixels of the area hides everything behind it there.
bool Covers(Widget& sibling, const Rect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return false;
    return sibling.Contains(area.x, area.y) && sibling.Contains(area.x + area.width - 1, area.y + area.height - 1);
}

// Releases a widget's subtree from its manager, deepest first: every reference the manager holds
// is dropped (with the widget told), the area the widget covered is repainted while it is still
// linked, and the subtree forgets the manager.
void ReleaseFromManager(Widget& widget)
{
    WidgetManager* manager = widget.manager;
    if (manager == nullptr)
        return;
    // A copy: the callbacks of a child's release may unlink children.
    const std::vector<Widget*> children(widget.widgets.begin(), widget.widgets.end());
    for (Widget* child : children)
        ReleaseFromManager(*child);
    // The handlers called below may destroy the widget, which releases it again from within:
    // nothing of it is touched after that.
    {
        ReleaseWatch watch(&widget);
        manager->DisableWidget(&widget);
        if (watch.Released())
            return;
    }
    manager->ForgetReleasedWidget(&widget);
    ReleaseWatch watch(&widget);
    widget.RemovedFromManager(manager);
    if (watch.Released())
        return;
    widget.MarkDirtyWithBackground();
    widget.manager = nullptr;
}

enum class FirstMet { Neither, A, B };

FirstMet FindFirstInDrawingOrder(const WidgetContainer& container, const Widget* a, const Widget* b)
{
    for (Widget* child : container.widgets) {
        // b first: a widget is not below itself.
        if (child == b)
            return FirstMet::B;
        if (child == a)
            return FirstMet::A;
        const FirstMet inside = FindFirstInDrawingOrder(*child, a, b);
        if (inside != FirstMet::Neither)
            return inside;
    }
    return FirstMet::Neither;
}

} // namespace

WidgetContainer::~WidgetContainer()
{
    for (Widget* child : widgets)
        child->parent = nullptr;
}

Widget* WidgetContainer::GetWidgetAtHelper(int pointX, int pointY, int flags, bool* found, int* relX, int* relY)
{
    if (!hitChildren) {
        if (found != nullptr)
            *found = false;
        return nullptr;
    }
    flags = (flags | flagsAdd) & ~flagsRemove;
    bool belowModal = false;
    for (auto at = widgets.rbegin(); at != widgets.rend(); ++at) {
        Widget* child = *at;
        int childFlags = (flags | child->flagsAdd) & ~child->flagsRemove;
        if (belowModal)
            childFlags = (childFlags | manager->belowModalFlagsAdd) & ~manager->belowModalFlagsRemove;
        if ((childFlags & WidgetFlag::AllowMouse) != 0 && child->visible && child->ContainsInsets(pointX, pointY)) {
            const int localX = pointX - child->x;
            const int localY = pointY - child->y;
            bool foundInside = false;
            if (Widget* hit = child->GetWidgetAtHelper(localX, localY, childFlags, &foundInside, relX, relY)) {
                if (found != nullptr)
                    *found = true;
                return hit;
            }
            if (foundInside) {
                if (found != nullptr)
                    *found = true;
                return nullptr;
            }
            if (child->mouseVisible) {
                if (found != nullptr)
                    *found = true;
                if (child->IsPointVisible(localX, localY)) {
                    if (relX != nullptr)
                        *relX = localX;
                    if (relY != nullptr)
                        *relY = localY;
                    return child;
                }
            }
        }
        if (manager != nullptr && child == manager->baseModalWidget)
            belowModal = true;
    }
    if (found != nullptr)
        *found = false;
    return nullptr;
}

Rect WidgetContainer::GetRect()
{
    return Rect(x, y, width, height);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return other != nullptr && RectsOverlap(GetRect(), other->GetRect());
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || HasWidget(widget))
        return;
    // A widget cannot hold one of its own ancestors.
    for (WidgetContainer* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == widget)
            return;
    }
    // A widget linked in two lists would outlive one of them as a dangling entry.
    if (widget->parent != nullptr)
        widget->parent->RemoveWidget(widget);
    InsertByZOrder(widget, widgets.end());
    widget->manager = manager;
    widget->parent = this;
    if (manager != nullptr) {
        widget->AddedToManager(manager);
        widget->MarkDirtyWithBackground();
        manager->RefreshMouseOver();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (widget == nullptr || !HasWidget(widget))
        return;
    ReleaseFromManager(*widget);
    // The release's callbacks may already have unlinked it.
    if (Unlink(widget))
        widget->parent = nullptr;
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

void WidgetContainer::DisableWidget(Widget* /*widget*/) {}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive)
{
    while (!widgets.empty()) {
        Widget* widget = widgets.front();
        RemoveWidget(widget);
        if (recursive)
            widget->RemoveAllWidgets(deleteWidgets, recursive);
        if (deleteWidgets)
            delete widget;
    }
}

ButtonWidget* WidgetContainer::GetButtonById(int id)
{
    for (Widget* widget : widgets) {
        auto* button = dynamic_cast<ButtonWidget*>(widget);
        if (button != nullptr && button->id == id)
            return button;
    }
    return nullptr;
}

void WidgetContainer::SetCheckboxGroup(int firstId, int lastId, int checkedId)
{
    bool inGroup = false;
    for (Widget* widget : widgets) {
        auto* box = dynamic_cast<Checkbox*>(widget);
        if (box == nullptr)
            continue;
        if (box->id == firstId)
            inGroup = true;
        if (!inGroup)
            continue;
        const bool check = box->id == checkedId;
        if (box->checked != check) {
            box->checked = check;
            box->MarkDirty();
        }
        if (box->id == lastId)
            return;
    }
}

void WidgetContainer::SetFocus(Widget* /*widget*/) {}

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    return FindFirstInDrawingOrder(*this, a, b) == FirstMet::A;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : widgets) {
        child->dirty = true;
        child->MarkAllDirty();
    }
}

template <typename StartFinder>
void WidgetContainer::Reorder(Widget* widget, StartFinder startAfterRemoval)
{
    if (widget == nullptr || !Unlink(widget))
        return;
    InsertByZOrder(widget, startAfterRemoval());
    widget->ZOrderChanged();
}

void WidgetContainer::BringToFront(Widget* widget)
{
    Reorder(widget, [this] { return widgets.end(); });
}

void WidgetContainer::BringToBack(Widget* widget)
{
    Reorder(widget, [this] { return widgets.begin(); });
}

void WidgetContainer::PutBehind(Widget* widget, Widget* reference)
{
    Reorder(widget, [this, reference] { return std::find(widgets.begin(), widgets.end(), reference); });
}

void WidgetContainer::PutInFront(Widget* widget, Widget* reference)
{
    Reorder(widget, [this, reference] {
        auto at = std::find(widgets.begin(), widgets.end(), reference);
        return at == widgets.end() ? at : std::next(at);
    });
}

Point WidgetContainer::GetAbsPos()
{
    if (parent == nullptr)
        return Point(x, y);
    const Point parentPos = parent->GetAbsPos();
    return Point(parentPos.x + x, parentPos.y + y);
}

Rect WidgetContainer::GetAbsRect()
{
    const Point pos = GetAbsPos();
    return Rect(pos.x, pos.y, width, height);
}

void WidgetContainer::MarkDirtyAbove(WidgetContainer* child)
{
    if (child->dirty)
        return;
    MarkDirty();
    child->dirty = true;
    if (parent != nullptr)
        return;
    if (child->hasAlpha) {
        MarkDirtyWithBackground(child);
        return;
    }
    auto at = std::find(widgets.begin(), widgets.end(), child);
    if (at == widgets.end())
        return;
    for (++at; at != widgets.end(); ++at) {
        if ((*at)->visible && (*at)->Intersects(child))
            MarkDirtyAbove(*at);
    }
}

void WidgetContainer::MarkDirty()
{
    if (parent != nullptr)
        parent->MarkDirtyAbove(this);
    else
        dirty = true;
}

void WidgetContainer::MarkDirtyWithBackground(WidgetContainer* child)
{
    MarkDirtyWithBackground();
    child->dirty = true;
    if (parent != nullptr)
        return;
    const auto at = std::find(widgets.begin(), widgets.end(), child);
    if (at == widgets.end())
        return;
    // What shows through the child, nearest first, down to an opaque widget that covers it.
    const Rect area = child->GetRect().Intersection(Rect(0, 0, width, height));
    for (auto behind = at; behind != widgets.begin();) {
        --behind;
        Widget* sibling = *behind;
        if (!sibling->visible)
            continue;
        if (!sibling->hasAlpha && Covers(*sibling, area)) {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkDirtyAbove(sibling);
    }
    for (auto front = at; front != widgets.end(); ++front) {
        if ((*front)->visible && (*front)->Intersects(child))
            MarkDirtyAbove(*front);
    }
}

void WidgetContainer::MarkDirtyWithBackground()
{
    if (parent != nullptr)
        parent->MarkDirtyWithBackground(this);
    else
        dirty = true;
}

void WidgetContainer::AddedToManager(WidgetManager* newManager)
{
    for (Widget* child : widgets) {
        child->manager = newManager;
        child->AddedToManager(newManager);
    }
    MarkDirty();
}

void WidgetContainer::RemovedFromManager(WidgetManager* oldManager)
{
    // Children released one by one before their parent have forgotten the manager already; each
    // widget hears of its release once.
    for (Widget* child : widgets) {
        if (child->manager == nullptr)
            continue;
        oldManager->DisableWidget(child);
        child->RemovedFromManager(oldManager);
        child->manager = nullptr;
    }
    if (oldManager->popup == this)
        oldManager->popup = nullptr;
}

void WidgetContainer::TouchEvent(int kind, int touchIndex, int touchX, int touchY)
{
    switch (kind) {
    case TouchKind::Began:
        TouchBegan(touchIndex, touchX, touchY);
        break;
    case TouchKind::Moved:
        TouchMoved(touchIndex, touchX, touchY);
        break;
    case TouchKind::Ended:
        TouchEnded(touchIndex, touchX, touchY);
        break;
    case TouchKind::Cancelled:
        TouchCancelled(touchIndex, touchX, touchY);
        break;
    default:
        break;
    }
}

void WidgetContainer::TouchBegan(int /*touchIndex*/, int /*touchX*/, int /*touchY*/) {}
void WidgetContainer::TouchMoved(int /*touchIndex*/, int /*touchX*/, int /*touchY*/) {}
void WidgetContainer::TouchEnded(int /*touchIndex*/, int /*touchX*/, int /*touchY*/) {}

void WidgetContainer::TouchCancelled(int touchIndex, int touchX, int touchY)
{
    TouchEnded(touchIndex, touchX, touchY);
}

void WidgetContainer::Update()
{
    // Wraps instead of overflowing after 2^31 updates.
    updateCount = static_cast<int>(static_cast<unsigned>(updateCount) + 1u);
}

void WidgetContainer::UpdateAll(ModalFlags& modalFlags)
{
    ModalFlagsScope scope(modalFlags, flagsAdd, flagsRemove);
    const int flags = modalFlags.Effective();
    if ((flags & WidgetFlag::MarkDirty) != 0)
        MarkDirty();
    if (manager == nullptr)
        return;
    // Update, or an update below, may take this container out of the tree or destroy it; its
    // children are then not walked.
    ReleaseWatch watch(this);
    if ((flags & WidgetFlag::Update) != 0 && lastUpdateFrame != manager->updateCount) {
        lastUpdateFrame = manager->updateCount;
        Update();
        if (watch.Released())
            return;
    }
    WalkChildrenForUpdate(modalFlags, watch, [&modalFlags](Widget& child) { child.UpdateAll(modalFlags); });
}

void WidgetContainer::UpdateF(float /*fraction*/) {}

void WidgetContainer::UpdateAllF(ModalFlags& modalFlags, float fraction)
{
    ModalFlagsScope scope(modalFlags, flagsAdd, flagsRemove);
    if (manager == nullptr)
        return;
    ReleaseWatch watch(this);
    if ((modalFlags.Effective() & WidgetFlag::Update) != 0) {
        UpdateF(fraction);
        if (watch.Released())
            return;
    }
    WalkChildrenForUpdate(modalFlags, watch,
                          [&modalFlags, fraction](Widget& child) { child.UpdateAllF(modalFlags, fraction); });
}

void WidgetContainer::Draw(Graphics& /*g*/) {}

void WidgetContainer::DrawAll(ModalFlags& modalFlags, Graphics& g)
{
    if (manager != nullptr && manager->lowestDeferredPriority < priority)
        manager->FlushDeferredOverlays(priority);
    ModalFlagsScope scope(modalFlags, flagsAdd, flagsRemove);
    const int flags = modalFlags.Effective();
    if (clip && (flags & WidgetFlag::Clip) != 0)
        g.ClipRect(0, 0, width, height);
    const bool drawSelf = (flags & WidgetFlag::Draw) != 0;
    if (widgets.empty()) {
        if (drawSelf)
            Draw(g);
        return;
    }
    if (drawSelf) {
        // What Draw changes in the state (colour, font, translation) must not reach the children;
        // the clip above does.
        g.PushState();
        Draw(g);
        g.PopState();
    }
    if (!drawChildren)
        return;
    for (Widget* child : widgets) {
        if (!child->visible)
            continue;
        if (manager != nullptr && child == manager->baseModalWidget)
            modalFlags.atOrAboveModal = true;
        Graphics childGraphics(g);
        childGraphics.Translate(child->x, child->y);
        child->DrawAll(modalFlags, childGraphics);
        child->dirty = false;
    }
}

void WidgetContainer::NotifyAll()
{
    Notify();
    for (Widget* child : widgets)
        child->NotifyAll();
}

void WidgetContainer::Notify() {}

void WidgetContainer::RefreshAll()
{
    for (Widget* child : widgets)
        child->RefreshAll();
}

int WidgetContainer::OnAppEvent(int code, AppRequest& request)
{
    // A copy, so that children removed during the broadcast still receive it.
    const std::vector<Widget*> children(widgets.begin(), widgets.end());
    for (Widget* child : children)
        child->OnAppEvent(code, request);
    return request.answer;
}

template <typename Visit>
void WidgetContainer::WalkChildrenForUpdate(ModalFlags& modalFlags, const ReleaseWatch& watch, Visit visit)
{
    // A removal or reordering during a child's update moves updateIterator to the next child to
    // visit and raises updateIteratorMoved, so the walk neither skips nor revisits a position.
    updateIterator = widgets.begin();
    while (updateIterator != widgets.end()) {
        updateIteratorMoved = false;
        Widget* child = *updateIterator;
        if (child == manager->baseModalWidget)
            modalFlags.atOrAboveModal = true;
        visit(*child);
        if (watch.Released())
            return;
        if (!updateIteratorMoved)
            ++updateIterator;
    }
    // An outer walk of this container interrupted by this one then stops instead of stepping
    // past the end.
    updateIteratorMoved = true;
}

void WidgetContainer::InsertByZOrder(Widget* widget, std::list<Widget*>::iterator start)
{
    auto at = start;
    while (at != widgets.end() && (*at)->zOrder < widget->zOrder)
        ++at;
    if (at != widgets.end() && (*at)->zOrder == widget->zOrder) {
        widgets.insert(at, widget);
        return;
    }
    // The end, or a child with a higher zOrder: back up past the higher ones and go just after
    // the last child that is not higher (frontmost among equals).
    while (at != widgets.begin() && widget->zOrder < (*std::prev(at))->zOrder)
        --at;
    widgets.insert(at, widget);
}

bool WidgetContainer::Unlink(Widget* widget)
{
    const auto at = std::find(widgets.begin(), widgets.end(), widget);
    if (at == widgets.end())
        return false;
    if (updateIterator == at) {
        ++updateIterator;
        updateIteratorMoved = true;
    }
    widgets.erase(at);
    return true;
}

} // namespace Vorn
