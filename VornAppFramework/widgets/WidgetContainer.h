#pragma once

#include "VornAppFramework/base/Rect.h"

#include <list>

namespace Vorn {

class ButtonWidget;
class Graphics;
class ReleaseWatch;
class Widget;
class WidgetManager;
struct AppRequest;

// What a pass may do to a widget: the bits of the flag set handed down the tree. Every container
// changes the set for itself and its subtree: flags' = (flags | flagsAdd) & ~flagsRemove.
namespace WidgetFlag {
constexpr int Update = 0x1;     // the widget's own Update and UpdateF run
constexpr int MarkDirty = 0x2;  // the update pass marks the widget dirty
constexpr int Draw = 0x4;       // the widget's own Draw runs
constexpr int Clip = 0x8;       // drawing is clipped to the widget's rectangle (when its clip is set)
constexpr int AllowMouse = 0x10; // the mouse and touches can hit the widget
constexpr int AllowFocus = 0x20; // the widget may keep the keyboard focus behind a modal widget
} // namespace WidgetFlag

// The flag sets of one update or draw pass, built by the manager and passed down by reference.
// Widgets behind the base modal widget run under belowModalFlags; the walk switches to flags for
// good once it reaches the base modal widget.
struct ModalFlags {
    int flags = 0;
    int belowModalFlags = 0;
    bool atOrAboveModal = true;

    int Effective() const { return atOrAboveModal ? flags : belowModalFlags; }
};

// A node of the widget tree: an ordered list of children (back to front, which is the drawing
// order), a rectangle relative to the parent, a dirty flag and the passes that walk the tree.
// Children are not owned: removing a widget never deletes it, and destroying a container leaves
// its children alive and parentless. Main thread only.
//
// During an update walk children may be removed, reordered or destroyed (the walk visits the next
// child), and a widget may destroy itself or an ancestor (the walks of whatever left the tree
// stop); OnAppEvent walks a copy, so children removed meanwhile must stay alive until it ends. The draw,
// hit-test and other walks do not allow their child list to change while they run.
class WidgetContainer {
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    // The deepest, frontmost widget under (pointX, pointY), given in this container's coordinates,
    // whose flags allow the mouse; null when none. found (may be null) is set when the search was
    // ended by a widget; relX and relY (may be null) receive the point relative to the widget found.
    virtual Widget* GetWidgetAtHelper(int pointX, int pointY, int flags, bool* found, int* relX, int* relY);
    virtual Rect GetRect();
    // The two rectangles overlap (both in the same parent's coordinates).
    virtual bool Intersects(WidgetContainer* other);
    // Inserts by z-order (frontmost among equal zOrder); a widget already a child is left alone,
    // one that is a child elsewhere is removed there first.
    virtual void AddWidget(Widget* widget);
    // Releases the widget's subtree from the manager and unlinks it; nothing for a non-child.
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    // Drops every reference to the widget; nothing here (the manager overrides it).
    virtual void DisableWidget(Widget* widget);
    // Removes the children from the back, optionally their subtrees too and deleting each.
    virtual void RemoveAllWidgets(bool deleteWidgets, bool recursive);
    // The first direct child, back to front, that is a ButtonWidget (of any kind) with the id.
    virtual ButtonWidget* GetButtonById(int id);
    // Radio buttons: among the direct Checkbox children, back to front, from the one with firstId
    // up to and including the one with lastId, checks exactly the one with checkedId. No listener
    // hears of it; a box whose state changes is marked dirty.
    virtual void SetCheckboxGroup(int firstId, int lastId, int checkedId);
    // Nothing here (the manager overrides it).
    virtual void SetFocus(Widget* widget);
    // Whether a comes before b in drawing order (each child before its own children, children back
    // to front); false when b comes first or neither is in the subtree.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty();
    // Z-order moves: the child list stays sorted by ascending zOrder; equal values keep their
    // relative order. Nothing happens for a widget that is not a child; nothing is marked dirty.
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    // Just behind (in front of) reference among equal zOrder; with a reference that is not a
    // child, as BringToFront.
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInFront(Widget* widget, Widget* reference);
    // Position on the screen: (x, y) plus the parent's absolute position.
    virtual Point GetAbsPos();
    virtual Rect GetAbsRect();
    // Dirty marking. Below the root marking climbs to the top-level ancestor; the root (the
    // container without a parent) also marks the overlapping top-level widgets in front and, for
    // a child with alpha, those behind it down to the first opaque one that covers it.
    virtual void MarkDirtyAbove(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkDirtyWithBackground(WidgetContainer* child);
    virtual void MarkDirtyWithBackground();
    virtual void AddedToManager(WidgetManager* newManager);
    virtual void RemovedFromManager(WidgetManager* oldManager);
    // Kinds 0 began, 1 moved, 2 ended, 3 cancelled; coordinates relative to this widget.
    virtual void TouchEvent(int kind, int touchIndex, int touchX, int touchY);
    virtual void TouchBegan(int touchIndex, int touchX, int touchY);
    virtual void TouchMoved(int touchIndex, int touchX, int touchY);
    virtual void TouchEnded(int touchIndex, int touchX, int touchY);
    // Calls TouchEnded with the same arguments.
    virtual void TouchCancelled(int touchIndex, int touchX, int touchY);
    // Counts the calls in updateCount.
    virtual void Update();
    // The update pass: Update at most once per manager frame, then the children.
    virtual void UpdateAll(ModalFlags& modalFlags);
    // fraction is the part of a frame since the last Update.
    virtual void UpdateF(float fraction);
    virtual void UpdateAllF(ModalFlags& modalFlags, float fraction);
    virtual void Draw(Graphics& g);
    // The draw pass; g is already translated to this container's origin. Children are drawn
    // whenever their parent is, dirty or not.
    virtual void DrawAll(ModalFlags& modalFlags, Graphics& g);
    virtual void NotifyAll();
    virtual void Notify();
    virtual void RefreshAll();
    // Broadcasts to the subtree, walking a copy of each child list; the answer is request.answer
    // afterwards.
    virtual int OnAppEvent(int code, AppRequest& request);

    // Children, back to front; not owned.
    std::list<Widget*> widgets;
    // Set while the container is in a tree under a manager (the manager points at itself).
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    // Set when a removal or reordering moved the update walk's position to the next child.
    bool updateIteratorMoved = false;
    // The child the current update walk is at.
    std::list<Widget*>::iterator updateIterator = widgets.end();
    // The manager's frame count at the last Update.
    int lastUpdateFrame = 0;
    int updateCount = 0;
    bool dirty = false;
    // Relative to the parent.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Drawing does not cover the whole rectangle opaquely.
    bool hasAlpha = false;
    // Clip own and children's drawing to the rectangle while WidgetFlag::Clip is in force.
    bool clip = true;
    int flagsAdd = 0;
    int flagsRemove = 0;
    // Deferred overlays of a lower priority are drawn before this container draws.
    int priority = 0;
    // Sort key of the parent's child list.
    int zOrder = 0;
    // DrawAll draws the children after the container itself.
    bool drawChildren = true;
    // The hit test may descend into the children; when clear nothing here is ever hit.
    bool hitChildren = true;

private:
    // Inserts by z-order, searching from start.
    void InsertByZOrder(Widget* widget, std::list<Widget*>::iterator start);
    // Unlinks a child, moving the update walk off it; false when it is not a child.
    bool Unlink(Widget* widget);
    // Walks the children for an update pass with updateIterator, calling visit on each, switching
    // to the normal flags at the base modal widget; stops at once when watch (of this container)
    // says the container left the tree.
    template <typename Visit>
    void WalkChildrenForUpdate(ModalFlags& modalFlags, const ReleaseWatch& watch, Visit visit);
    // Removes a child, re-inserts it searching from the position startAfterRemoval gives, and
    // tells it its z-order changed.
    template <typename StartFinder>
    void Reorder(Widget* widget, StartFinder startAfterRemoval);
};

} // namespace Vorn
