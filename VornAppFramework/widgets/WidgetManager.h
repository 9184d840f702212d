#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/widgets/TouchInfo.h"
#include "VornAppFramework/widgets/WidgetContainer.h"

#include <array>
#include <climits>
#include <vector>

namespace Vorn {

class Graphics;
class Image;
class VornAppBase;
class WidgetManager;

// Follows a widget across a call into its handlers, which may take it out of the tree or destroy
// it (a widget destroyed while linked leaves the tree first): the manager drops the watch's
// pointer together with its own references when it lets go of the widget, after which the caller
// must not touch the widget again. A widget outside a manager's tree cannot be followed and never
// counts as released. Watches are scoped and end in the reverse order of their start.
class ReleaseWatch {
public:
    explicit ReleaseWatch(WidgetContainer* watched);
    ~ReleaseWatch();
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;

    // The widget has left the manager's tree since the watch started.
    bool Released() const { return released; }

private:
    friend class WidgetManager;

    WidgetManager* manager = nullptr;
    const WidgetContainer* widget = nullptr;
    // The watch that started before this one, while this one runs.
    ReleaseWatch* outer = nullptr;
    bool released = false;
};

// The modal state saved when a modal widget is pushed; RemoveBaseModal restores it.
struct ModalLayer {
    Widget* widget = nullptr;
    Widget* previousBaseModalWidget = nullptr;
    Widget* previousFocusWidget = nullptr;
    int previousBelowModalFlagsAdd = 0;
    int previousBelowModalFlagsRemove = 0;
};

// An overlay a widget asked for while the frame was drawn; the widget is cleared once drawn.
struct DeferredOverlay {
    Widget* widget = nullptr;
    int priority = 0;
};

// The root of the widget tree, created and owned by the application: its children are the
// top-level widgets (screens, the play field, dialogs, popups) in logical screen coordinates. It
// updates the tree once per logic frame, redraws the dirty top-level widgets and then the deferred
// overlays by priority, keeps the keyboard focus, the modal layers and the popup, and turns the
// window's mouse, keyboard and touch input into widget calls (WidgetManagerInput.cpp). Every
// widget pointer it keeps is dropped when that widget is disabled or released from the tree.
// Main thread only. The application may be null (a manager for tests and measurements): then no
// hook is asked and the input rectangles must be set before mouse input counts.
class WidgetManager : public WidgetContainer {
public:
    // Mouse buttons as bits of downButtons and heldButtons.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    static constexpr int MiddleButton = 4;
    static constexpr int TouchSlotCount = 10;
    static constexpr int KeyCount = 255;

    // Maps window to logical coordinates one to one at the application's logical size until
    // SetInputRects gives the display's rectangle.
    explicit WidgetManager(VornAppBase* owner);
    // The children are neither removed nor deleted; they forget the manager.
    ~WidgetManager() override;

    // The starting flag set of a pass; the lost-focus masks apply while the application is
    // inactive.
    int GetWidgetFlags();
    void InitModalFlags(ModalFlags& modalFlags);
    // One logic frame; answers the manager's dirty flag.
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // Draws the dirty visible top-level widgets onto the screen image, then the pending overlays;
    // true when any widget was drawn. Without a screen image, or when the screen image cannot be
    // locked, nothing is drawn, the widgets stay dirty and the answer is false.
    bool DrawScreen();
    // A visible top-level widget is dirty.
    bool IsDirty();
    // Ignored outside DrawScreen.
    void DeferOverlayFor(Widget* widget, int overlayPriority);
    // Draws the pending overlays in ascending priority (equal priorities in the order deferred)
    // while the lowest pending priority is below limit.
    void FlushDeferredOverlays(int limit);
    // The stretching mode of widget drawing, for a Graphics used outside DrawScreen.
    void PrepareWidgetGraphics(Graphics& g);
    // The old focus widget loses the focus; a widget not in this manager's tree leaves none.
    void SetFocus(Widget* widget) override;
    // Drops the over, capture, touch, focus and base modal references to the widget, sending it
    // the matching leave, button releases, touch cancels and focus loss.
    void DisableWidget(Widget* widget) override;

    // Modal layers: PushModalLayer saves, SetBaseModal or AddBaseModal installs, RemoveBaseModal
    // restores (and unwinds layers whose modal widget left the tree meanwhile).
    void PushModalLayer(Widget* widget);
    // Widgets behind widget get their flags changed by the two masks; a remove mask holding
    // WidgetFlag::AllowMouse or WidgetFlag::AllowFocus takes the pointer, capture, touches or
    // focus from them at once.
    void SetBaseModal(Widget* widget, int belowAdd, int belowRemove);
    void AddBaseModal(Widget* widget);
    // Nothing unless widget's layer is the last.
    void RemoveBaseModal(Widget* widget);
    // flags: 1 add the popup to the tree, 2 remove it when dismissed, 4 also delete it (later).
    void SetPopup(Widget* widget, int flags);
    // A press at (clickX, clickY) outside the popup: application event 20 decides (answer 1 keep
    // the popup and swallow the press, 2 dismiss and swallow, else dismiss and let it through).
    // True when the press may go on.
    bool DismissPopupOnClick(int clickX, int clickY);

    // Input, in logical coordinates unless stated otherwise (WidgetManagerInput.cpp).
    // Stores the logical rectangle and the window rectangle MapMouse maps between; width and
    // height take the application's logical size. While either rectangle has no area, the mouse
    // entry points ignore their events.
    void SetInputRects(const Rect& destRect, const Rect& sourceRect);
    // Window to logical coordinates in place; unchanged while the rectangles have no area.
    virtual void MapMouse(int& mouseX, int& mouseY);
    virtual void SetRawMousePos(int rawX, int rawY);
    virtual void SetMousePosF(float mouseX, float mouseY);
    // A drag while buttons are down.
    virtual void MouseMove(int mouseX, int mouseY);
    virtual void MouseDrag(int mouseX, int mouseY);
    // clicks: 1 left, 2 left double click, -1 right, -2 right double click, 3 middle.
    virtual void MouseDown(int mouseX, int mouseY, int clicks);
    virtual void MouseUp(int mouseX, int mouseY, int clicks);
    // To the focus widget, in notches.
    virtual void MouseWheel(int delta);
    virtual void MouseExit(int mouseX, int mouseY);
    // Ends the capture with button releases; no button counts as held afterwards (their releases
    // go to another window).
    virtual void ReleaseMouseCapture();
    // Keys: offered to the application's key hook first, then to the focus widget.
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void KeyChar(char16_t character);
    // The application window became active or inactive; losing it releases every held key.
    virtual void GotFocus();
    virtual void LostFocus();
    // Touch index 0 to 9 (others are ignored), offered to the application's pointer hook first.
    void TouchEvent(int kind, int touchIndex, int touchX, int touchY) override;
    void CancelAllTouches();
    // The slot forgets its widget without telling it.
    void DetachTouch(int touchIndex);
    // For widgets that follow one touch at a time: true (and the touch detached) when widget
    // already holds another touch.
    bool RejectSecondTouch(int touchIndex, Widget* widget);
    bool IsDoubleTap(int touchIndex);
    // Null for an index outside 0 to 9.
    TouchInfo* GetTouchSlot(int touchIndex);
    // The widget under the point; a disabled widget there counts as none. relX and relY (may be
    // null) receive the point relative to the widget, or the point itself when none is hit.
    Widget* GetWidgetAt(int pointX, int pointY, int* relX = nullptr, int* relY = nullptr);
    // Moves the over state to the widget under the point, with enter, leave and move.
    void MouseMoveTo(int mouseX, int mouseY);
    // After anything that may change which widget lies under a resting pointer.
    void RefreshMouseOver();
    bool IsLeftButtonDown() const;
    // Button releases for the bits of buttonMask (left, right, middle in this order) at the last
    // mouse position, relative to the widget.
    void ReleaseButtons(Widget* widget, int buttonMask);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    // Called while a widget leaves the tree: forgets it in the saved modal layers, as the Ctrl+Tab
    // target and in the pending overlays, and marks the running watches of it released.
    void ForgetReleasedWidget(Widget* widget);

    // Receives Tab typed while Ctrl is held; not owned.
    Widget* defaultTabWidget = nullptr;
    // The Graphics of the frame being drawn; null outside DrawScreen.
    Graphics* currentGraphics = nullptr;
    VornAppBase* app = nullptr;
    // Set and cleared by the platform as the display comes and goes; not owned.
    Image* screenImage = nullptr;
    Widget* popup = nullptr;
    int popupFlags = 0;
    std::vector<DeferredOverlay> deferredOverlays;
    int lowestDeferredPriority = INT_MAX;
    bool appHasFocus = false;
    Widget* focusWidget = nullptr;
    // Holds the mouse capture.
    Widget* lastDownWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    int lostFocusFlagsAdd = 0;
    int lostFocusFlagsRemove = 0;
    int belowModalFlagsAdd = 0;
    int belowModalFlagsRemove = 0;
    int defaultBelowModalFlagsAdd = 0;
    int defaultBelowModalFlagsRemove = WidgetFlag::AllowMouse | WidgetFlag::AllowFocus;
    // Oldest first.
    std::vector<ModalLayer> modalLayers;
    Rect mouseDestRect;
    Rect mouseSourceRect;
    bool useMouseTransform = false;
    // Read only while useMouseTransform is set.
    Matrix3 mouseTransform;
    // The pointer is inside the window.
    bool mouseIn = false;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int rawMouseX = 0;
    int rawMouseY = 0;
    float mouseXF = 0.0f;
    float mouseYF = 0.0f;
    // Buttons pressed on lastDownWidget (or on nothing) and not yet released.
    int downButtons = 0;
    // Buttons held in the window, whoever got their presses.
    int heldButtons = 0;
    int lastInputUpdateCount = 0;
    // Indexed by key code.
    std::array<bool, KeyCount> keyDown {};
    // 1 left, -1 right, 2 middle: the latest press.
    int lastDownButtonId = 0;
    int widgetFlags = WidgetFlag::Update | WidgetFlag::Draw | WidgetFlag::Clip | WidgetFlag::AllowMouse |
                      WidgetFlag::AllowFocus;
    std::array<TouchInfo, TouchSlotCount> touches {};

private:
    friend class ReleaseWatch;

    // Both input rectangles have an area, so MapMouse can divide by the source size.
    bool InputRectsUsable() const;
    // Drops the widget from every touch slot, sending cancels.
    void DropTouchesOf(Widget* widget);

    // The most recently started of the running watches, linked to the earlier ones; null for none.
    ReleaseWatch* innermostWatch = nullptr;
};

} // namespace Vorn
