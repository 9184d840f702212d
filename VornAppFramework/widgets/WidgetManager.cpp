/*
 * Runs a widget tree from its root: UpdateFrame counts and updates a logic frame, while DrawScreen
 * paints the dirty top-level widgets in list order and then the overlays they deferred. Focus,
 * mouse capture, modal layers and the popup are plain pointers into that tree, shared with the
 * input handling. Calls into widgets may re-enter the manager or destroy widgets, so a pointer is
 * usually cleared or replaced before the handler concerned runs, and a ReleaseWatch tells whether
 * a widget is still there afterwards. A modal widget is installed by PushModalLayer followed by
 * SetBaseModal or AddBaseModal, and undone by RemoveBaseModal.
 */
#include "VornAppFramework/widgets/WidgetManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int PopupEvent = 20;
constexpr int PopupAddFlag = 1;
constexpr int PopupRemoveFlag = 2;
constexpr int PopupDeleteFlag = 4;
constexpr int KeepPopupAnswer = 1;
constexpr int DismissAndSwallowAnswer = 2;

// Clears a forgotten widget out of its whole subtree's manager pointers, without telling anyone:
// the manager is going away.
void ForgetManager(Widget& widget)
{
    widget.manager = nullptr;
    for (Widget* child : widget.widgets)
        ForgetManager(*child);
}

// Holds the screen image locked while a frame is drawn and clears the frame's Graphics on every
// way out.
class FrameScope {
public:
    // Takes an image that is already locked, or null when the screen image is no NativeImage; in
    // that case only the Graphics pointer is cleared at the end.
    FrameScope(WidgetManager& widgetManager, NativeImage* lockedImage)
        : manager(widgetManager), image(lockedImage)
    {
    }
    ~FrameScope()
    {
        if (image != nullptr)
            image->Unlock();
        manager.currentGraphics = nullptr;
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    WidgetManager& manager;
    NativeImage* image;
};

} // namespace

// Links the watch in front of the manager's running ones. A null widget, or one without a manager,
// leaves manager null: the watch is then not linked and Released() stays false.
ReleaseWatch::ReleaseWatch(WidgetContainer* watched)
    : manager(watched != nullptr ? watched->manager : nullptr), widget(watched)
{
    if (manager == nullptr)
        return;
    outer = manager->innermostWatch;
    manager->innermostWatch = this;
}

ReleaseWatch::~ReleaseWatch()
{
    // Correct only while this watch is the innermost. With A started before B, B's end makes A the
    // innermost again; ending A first would drop B from the list while it still runs.
    if (manager != nullptr)
        manager->innermostWatch = outer;
}

WidgetManager::WidgetManager(VornAppBase* owner) : app(owner)
{
    manager = this;
    for (int i = 0; i < TouchSlotCount; ++i)
        touches[static_cast<size_t>(i)].index = i;
    if (app != nullptr) {
        appHasFocus = app->active;
        const Rect logical(0, 0, app->width, app->height);
        SetInputRects(logical, logical);
    }
}

WidgetManager::~WidgetManager()
{
    for (Widget* child : widgets)
        ForgetManager(*child);
}

int WidgetManager::GetWidgetFlags()
{
    if (appHasFocus)
        return widgetFlags;
    // The remove mask is applied last, so it wins over the add mask: flags 5 with add 2 and remove
    // 3 give 7, then 4.
    return (widgetFlags | lostFocusFlagsAdd) & ~lostFocusFlagsRemove;
}

void WidgetManager::InitModalFlags(ModalFlags& modalFlags)
{
    modalFlags.flags = GetWidgetFlags();
    modalFlags.belowModalFlags = (modalFlags.flags | belowModalFlagsAdd) & ~belowModalFlagsRemove;
    // With a modal widget the pass starts behind it, and the flag turns true when the walk reaches
    // that widget. Without one, everything counts as at or above.
    modalFlags.atOrAboveModal = baseModalWidget == nullptr;
}

// The count is raised in unsigned arithmetic, so that passing INT_MAX wraps to a negative number
// instead of overflowing. It changes before the children run, so input stamped during the pass
// carries the new count.
bool WidgetManager::UpdateFrame()
{
    ModalFlags modalFlags;
    InitModalFlags(modalFlags);
    // The manager has no Update of its own to run: its frame is counted here.
    updateCount = static_cast<int>(static_cast<unsigned>(updateCount) + 1u);
    lastUpdateFrame = updateCount;
    UpdateAll(modalFlags);
    return dirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    ModalFlags modalFlags;
    InitModalFlags(modalFlags);
    UpdateAllF(modalFlags, fraction);
    return dirty;
}

bool WidgetManager::DrawScreen()
{
    ModalFlags modalFlags;
    InitModalFlags(modalFlags);
    lowestDeferredPriority = INT_MAX;
    deferredOverlays.clear();
    // Visibility is not tested here, unlike in IsDirty. A hidden dirty widget alone still gets the
    // image locked and the application's draw hooks called, but the answer is false and the widget
    // stays dirty.
    const bool anyDirty =
        std::any_of(widgets.begin(), widgets.end(), [](const Widget* widget) { return widget->dirty; });
    if (!anyDirty || screenImage == nullptr)
        return false;

    // Drawing into a screen that would not lock would write into memory nobody presents; the
    // widgets stay dirty for the next frame instead.
    auto* native = dynamic_cast<NativeImage*>(screenImage);
    if (native != nullptr && !native->Lock())
        return false;
    Graphics screenGraphics(screenImage);
    currentGraphics = &screenGraphics;
    // Declared after screenGraphics and therefore destroyed before it: currentGraphics is cleared
    // while the object it points to still exists, and the image is unlocked on an exception as
    // well.
    FrameScope frame(*this, native);

    if (app != nullptr)
        app->PreDrawWidgets(screenGraphics);
    Graphics logicalGraphics(screenGraphics);
    // The same offset that MapMouse adds is taken off here, so that drawing and hit testing agree.
    // With a mouseDestRect.x of -80, a widget at logical x 0 is drawn 80 pixels to the right.
    logicalGraphics.Translate(-mouseDestRect.x, -mouseDestRect.y);
    const bool fast = app == nullptr || !app->Is3DAccelerated();
    bool drew = false;
    for (Widget* widget : widgets) {
        // Tested before the dirty check, so that a clean or hidden modal widget still switches the
        // flags for the widgets in front of it.
        if (widget == baseModalWidget)
            modalFlags.atOrAboveModal = true;
        if (!widget->dirty || !widget->visible)
            continue;
        Graphics widgetGraphics(logicalGraphics);
        widgetGraphics.SetFastStretch(fast);
        widgetGraphics.SetLinearBlend(!fast);
        widgetGraphics.Translate(widget->x, widget->y);
        widget->DrawAll(modalFlags, widgetGraphics);
        widget->dirty = false;
        drew = true;
    }
    // INT_MAX as the limit drains the list completely. This has to happen before FrameScope clears
    // currentGraphics, and it puts the overlays underneath whatever PostDrawWidgets paints.
    FlushDeferredOverlays(INT_MAX);
    if (app != nullptr)
        app->PostDrawWidgets(screenGraphics);
    return drew;
}

bool WidgetManager::IsDirty()
{
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const Widget* widget) { return widget->dirty && widget->visible; });
}

void WidgetManager::DeferOverlayFor(Widget* widget, int overlayPriority)
{
    if (currentGraphics == nullptr || widget == nullptr)
        return;
    deferredOverlays.push_back(DeferredOverlay { widget, overlayPriority });
    lowestDeferredPriority = std::min(lowestDeferredPriority, overlayPriority);
}

void WidgetManager::FlushDeferredOverlays(int limit)
{
    if (currentGraphics == nullptr)
        return;
    // Each round draws one priority and finds the next lowest on the way. With priorities 5, 2, 5
    // and limit 4, the first round draws the 2, finds 5 left and returns; with limit 10, a second
    // round draws both 5s in the order deferred.
    while (true) {
        int lowestLeft = INT_MAX;
        // By index, its length read afresh: an overlay may defer further overlays while it draws.
        for (size_t i = 0; i < deferredOverlays.size(); ++i) {
            // Copied out of the entry, because an overlay deferred during the drawing below may
            // reallocate the vector.
            Widget* widget = deferredOverlays[i].widget;
            const int overlayPriority = deferredOverlays[i].priority;
            if (widget == nullptr)
                continue;
            // lowestDeferredPriority may drop in the middle of a round: an overlay of priority 2
            // that defers one of priority 1 gets it drawn in this round, and the remaining 2s wait
            // for the next.
            if (overlayPriority != lowestDeferredPriority) {
                lowestLeft = std::min(lowestLeft, overlayPriority);
                continue;
            }
            // Cleared before the drawing, so that a nested flush cannot draw the same overlay
            // again.
            deferredOverlays[i].widget = nullptr;
            Graphics g(*currentGraphics);
            g.Translate(-mouseDestRect.x, -mouseDestRect.y);
            g.Translate(widget->x, widget->y);
            PrepareWidgetGraphics(g);
            widget->DrawOverlayAt(g, overlayPriority);
        }
        lowestDeferredPriority = lowestLeft;
        if (lowestLeft == INT_MAX) {
            deferredOverlays.clear();
            return;
        }
        if (lowestLeft >= limit)
            return;
    }
}

void WidgetManager::PrepareWidgetGraphics(Graphics& g)
{
    g.SetFastStretch(!g.is3D);
    g.SetLinearBlend(g.is3D);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == focusWidget)
        return;
    // Cleared before the old widget hears of it, so that its LostFocus sees the new state.
    Widget* old = focusWidget;
    focusWidget = nullptr;
    // Started before the old widget's LostFocus, and asked before widget->manager is read, since
    // the widget may no longer exist by then. The manager comparison covers widgets outside the
    // tree, which a watch cannot follow.
    ReleaseWatch watch(widget);
    if (old != nullptr)
        old->LostFocus();
    // The old widget's LostFocus may have destroyed the new one.
    if (widget != nullptr && !watch.Released() && widget->manager == this) {
        focusWidget = widget;
        // While the application is inactive only the pointer is stored; the manager's GotFocus
        // tells the widget once the window is active again.
        if (appHasFocus)
            widget->GotFocus();
    }
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (widget == overWidget) {
        overWidget = nullptr;
        LeaveWidget(widget);
    }
    if (widget == lastDownWidget) {
        lastDownWidget = nullptr;
        // heldButtons stays as it is, because the buttons are still down in the window.
        // downButtons is cleared only after the releases, so a RefreshMouseOver called from their
        // handlers enters no other widget.
        ReleaseButtons(widget, downButtons);
        downButtons = 0;
    }
    DropTouchesOf(widget);
    if (widget == focusWidget) {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    // The widget's modal layer stays on the stack. RemoveBaseModal for that widget, or the
    // unwinding of a layer above it, takes it off later.
    if (widget == baseModalWidget)
        baseModalWidget = nullptr;
}

void WidgetManager::ForgetReleasedWidget(Widget* widget)
{
    // layer.widget is left in place: it is only compared, not followed, and RemoveBaseModal needs
    // it to find the layer of a widget that has already left the tree.
    for (ModalLayer& layer : modalLayers) {
        if (layer.previousBaseModalWidget == widget)
            layer.previousBaseModalWidget = nullptr;
        if (layer.previousFocusWidget == widget)
            layer.previousFocusWidget = nullptr;
    }
    if (defaultTabWidget == widget)
        defaultTabWidget = nullptr;
    // Entries are emptied rather than erased, because FlushDeferredOverlays may be walking the
    // list by index at this moment.
    for (DeferredOverlay& overlay : deferredOverlays) {
        if (overlay.widget == widget)
            overlay.widget = nullptr;
    }
    // Nested calls may be following the same widget, so the walk goes on through all running
    // watches after a match.
    for (ReleaseWatch* watch = innermostWatch; watch != nullptr; watch = watch->outer) {
        if (watch->widget == widget)
            watch->released = true;
    }
}

// Has to run before SetBaseModal or AddBaseModal, which overwrite the modal widget and masks saved
// here and may take the focus away.
void WidgetManager::PushModalLayer(Widget* widget)
{
    modalLayers.push_back(
        ModalLayer { widget, baseModalWidget, focusWidget, belowModalFlagsAdd, belowModalFlagsRemove });
}

void WidgetManager::SetBaseModal(Widget* widget, int belowAdd, int belowRemove)
{
    // Installed before any handler is called, so that the leave, release and focus handlers below
    // already see the new modal state.
    baseModalWidget = widget;
    belowModalFlagsAdd = belowAdd;
    belowModalFlagsRemove = belowRemove;
    // Without a modal widget nothing lies behind one.
    if (widget == nullptr)
        return;
    if ((belowRemove & WidgetFlag::AllowMouse) != 0) {
        if (overWidget != nullptr && IsBelow(overWidget, widget)) {
            Widget* old = overWidget;
            overWidget = nullptr;
            LeaveWidget(old);
        }
        if (lastDownWidget != nullptr && IsBelow(lastDownWidget, widget)) {
            Widget* old = lastDownWidget;
            const int buttons = downButtons;
            lastDownWidget = nullptr;
            downButtons = 0;
            ReleaseButtons(old, buttons);
        }
        for (TouchInfo& touch : touches) {
            if (touch.widget != nullptr && IsBelow(touch.widget, widget))
                touch.DropWidget(touch.widget);
        }
    }
    if ((belowRemove & WidgetFlag::AllowFocus) != 0 && focusWidget != nullptr && IsBelow(focusWidget, widget)) {
        Widget* old = focusWidget;
        focusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    SetBaseModal(widget, defaultBelowModalFlagsAdd, defaultBelowModalFlagsRemove);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Modal widgets must be removed in the reverse order of their pushing; a request for a lower
    // layer changes nothing.
    if (modalLayers.empty() || modalLayers.back().widget != widget)
        return;
    // Example: B was pushed over A, then A left the tree, which cleared the previous modal widget
    // in B's layer. Removing B restores null, so the loop goes on to A's layer and restores what
    // was there before A.
    while (!modalLayers.empty()) {
        // A copy, because the entry is popped before its previous modal widget is tested at the
        // end of the round.
        const ModalLayer layer = modalLayers.back();
        SetBaseModal(layer.previousBaseModalWidget, layer.previousBelowModalFlagsAdd,
                     layer.previousBelowModalFlagsRemove);
        // The saved focus comes back only if nobody holds the focus now; a widget that kept it
        // through SetBaseModal is not disturbed.
        if (focusWidget == nullptr) {
            focusWidget = layer.previousFocusWidget;
            if (focusWidget != nullptr)
                focusWidget->GotFocus();
        }
        modalLayers.pop_back();
        // A layer pushed without a modal widget before it stands over layers whose modal widget
        // has left the tree meanwhile: unwind those too.
        if (layer.previousBaseModalWidget != nullptr)
            return;
    }
}

// A popup that is already set is merely replaced, neither removed nor deleted. The remove and
// delete flags take effect in DismissPopupOnClick.
void WidgetManager::SetPopup(Widget* widget, int flags)
{
    popup = widget;
    popupFlags = flags;
    if ((flags & PopupAddFlag) != 0)
        AddWidget(widget);
}

bool WidgetManager::DismissPopupOnClick(int clickX, int clickY)
{
    if (popup == nullptr)
        return true;
    Widget* dismissed = popup;
    // Cleared before the event goes out, so that a press handled from inside the handler does not
    // dismiss the same popup twice. The keep answer puts it back.
    popup = nullptr;
    // value and arg carry the press, ptr the popup; a handler answers in answer.
    AppRequest request(clickX, dismissed);
    request.arg = clickY;
    // If the popup is released during the event, the answer only decides whether the press goes
    // on: 1 and 2 both swallow it, and popup is not set again.
    ReleaseWatch watch(dismissed);
    if (app != nullptr)
        app->AppEvent(PopupEvent, request);
    // A handler that took the popup out of the tree (or destroyed it) has dealt with it.
    if (watch.Released())
        return request.answer != KeepPopupAnswer && request.answer != DismissAndSwallowAnswer;
    if (request.answer == KeepPopupAnswer) {
        popup = dismissed;
        return false;
    }
    // The delete flag counts only together with the remove flag: 6 or 7 removes and deletes, 2
    // only removes, and 4 alone does neither.
    if ((popupFlags & PopupRemoveFlag) != 0) {
        if (dismissed->parent != nullptr)
            dismissed->parent->RemoveWidget(dismissed);
        if ((popupFlags & PopupDeleteFlag) != 0 && app != nullptr)
            app->SafeDeleteLater(dismissed);
    }
    return request.answer != DismissAndSwallowAnswer;
}

} // namespace Vorn
