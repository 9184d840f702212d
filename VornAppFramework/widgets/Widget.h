#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/WidgetContainer.h"

#include <vector>

namespace Vorn {

class DualString;
class Image;
class VornAppBase;

// The placement bits of Widget::Layout, applied in ascending order; each sees the results of the
// earlier ones. (X, Y, W, H) is the widget's rectangle, (rx, ry, rw, rh) the reference's, and x,
// y, width, height the offsets given.
namespace LayoutFlag {
constexpr int MatchWidth = 0x1;             // W = rw + width
constexpr int MatchHeight = 0x2;            // H = rh + height
constexpr int SetX = 0x10;                  // X = x
constexpr int SetY = 0x20;                  // Y = y
constexpr int SetWidth = 0x40;              // W = width
constexpr int SetHeight = 0x80;             // H = height
constexpr int PlaceAbove = 0x100;           // Y = ry - H + y
constexpr int PlaceBelow = 0x200;           // Y = ry + rh + y
constexpr int PlaceRightOf = 0x400;         // X = rx + rw + x
constexpr int PlaceLeftOf = 0x800;          // X = rx - W + x
constexpr int AlignLeft = 0x1000;           // X = rx + x
constexpr int AlignRight = 0x2000;          // X = rx + rw - W + x
constexpr int AlignTop = 0x4000;            // Y = ry + y
constexpr int AlignBottom = 0x8000;         // Y = ry + rh - H + y
constexpr int StretchToRight = 0x10000;     // W = rx + rw - X + width
constexpr int StretchToLeft = 0x20000;      // W = rx - X + width
constexpr int StretchToTop = 0x40000;       // H = ry - Y + height
constexpr int StretchToBottom = 0x80000;    // H = ry + rh - Y + height
constexpr int CenterHorizontally = 0x100000; // X = rx + (rw - W) / 2 + x
constexpr int CenterVertically = 0x200000;  // Y = ry + (rh - H) / 2 + y
} // namespace LayoutFlag

// The base of everything on screen: the interactive state, a colour table, the input callbacks
// the manager calls (coordinates relative to this widget) and drawing and layout conveniences.
// Every screen, dialog and control derives from it.
//
// An owner removes a widget before deleting it; one that may still be in use during the current
// update goes to the application's SafeDeleteLater. A widget destroyed while still linked removes
// itself from its parent first, so the manager forgets it and no event reaches freed memory. A
// handler, or a listener it calls, may destroy the widget at once: the manager, the containers
// and the standard widgets touch nothing of a widget after a call that took it out of the tree
// (ReleaseWatch).
class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;

    // Called after a z-order move moved this widget.
    virtual void ZOrderChanged();
    // Showing marks the widget dirty; hiding repaints what lay behind it.
    virtual void SetVisible(bool show);
    // Replace the colour table by count rows of red, green, blue (and alpha; 255 for rows of three).
    virtual void SetColors(const int (*rows)[4], int count);
    virtual void SetColors(const int (*rows)[3], int count);
    // Grows the table as needed, new entries transparent black.
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& dflt);
    // A shared opaque black for an index outside the table.
    virtual const Color& GetColor(int index);
    // Disabling drops the manager's references to the widget; enabling under a resting pointer
    // gives it the enter and move at once.
    virtual void SetDisabled(bool disable);
    // The hand cursor (true) or the pointer (false), through the application.
    virtual void ShowFinger(bool show);
    virtual void ResizeRect(const Rect& rect);
    virtual void Resize(int newX, int newY, int newWidth, int newHeight);
    virtual void Move(int newX, int newY);
    virtual bool WantsFocus();
    virtual void DrawOverlayAt(Graphics& g, int overlayPriority);
    virtual void DrawOverlay(Graphics& g);
    // One page of a TouchScrollHelper at the origin of g; the pager calls it for every page in
    // view, also for the pages -1 and the page count while an end page is pulled, for which a
    // drawer draws nothing. pageValue is the pager's, passed unchanged. Nothing here.
    virtual void DrawTouchPage(Graphics& g, int pageValue, int page);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char16_t character);
    // Tab moves the focus to tabNext, or to tabPrev while Shift is held.
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int mouseX, int mouseY);
    // button 0 left, 1 right, 2 middle; clickCount 2 is a double click.
    virtual void MouseDown(int mouseX, int mouseY, int button, int clickCount);
    // clicks: positive left (2 a double click), negative right, 3 middle.
    virtual void MouseDownClicks(int mouseX, int mouseY, int clicks);
    virtual void MouseUp(int mouseX, int mouseY, int button, int clickCount);
    // MouseUp(x, y), then the four-argument MouseUp with the converted count.
    virtual void MouseUpClicks(int mouseX, int mouseY, int clicks);
    virtual void MouseUp(int mouseX, int mouseY);
    virtual void MouseDrag(int mouseX, int mouseY);
    // Passed on to wheelTarget when one is set.
    virtual void MouseWheel(int delta);
    // Whether the point (relative to the widget) belongs to it; irregular shapes answer false for
    // transparent points.
    virtual bool IsPointVisible(int pointX, int pointY);
    virtual void SetIsOver(bool over);
    virtual void SetIsDown(bool down);
    // Text centred across the widget's width with its baseline at lineY, in g's font; the first
    // form draws a shadow at shadowOffset first. Both answer the rectangle drawn over.
    virtual Rect WriteCenteredLine(Graphics& g, int lineY, const DualString& text, const Color& color,
                                   const Color& shadowColor, const Point& shadowOffset);
    virtual Rect WriteCenteredLine(Graphics& g, int lineY, const DualString& text);
    // The Graphics operations with colour codes switched on for the call.
    virtual int WriteString(Graphics& g, const DualString& text, int textX, int textY, int textWidth = -1,
                            int justification = -1, bool draw = true, int offset = 0, int length = -1);
    virtual int WriteWordWrapped(Graphics& g, const Rect& rect, const DualString& text, int lineSpacing = -1,
                                 int justification = -1);
    virtual int GetWordWrappedHeight(Graphics& g, int textWidth, const DualString& text, int lineSpacing = -1);
    // Decimal digits of number; 1 for everything below 10, negatives included.
    virtual int GetNumDigits(int number);
    // Draws number with digits cut from a strip of ten equal cells "0" to "9", each digit spacing
    // pixels after the previous; a negative number is drawn as 0.
    virtual void WriteNumberFromStrip(Graphics& g, int number, int stripX, int stripY, Image* strip, int spacing);
    // The point in the parent's coordinates lies in the rectangle (shrunk by the insets).
    virtual bool Contains(int pointX, int pointY);
    virtual bool ContainsInsets(int pointX, int pointY);

    // Places and sizes the widget relative to reference (its parent counts with origin (0, 0); a
    // null reference as an empty rectangle at (0, 0)), then resizes it once.
    void Layout(int flags, WidgetContainer* reference, int offsetX, int offsetY, int offsetWidth, int offsetHeight);
    // Asks the manager to call DrawOverlayAt after the frame's widgets; only while a frame draws.
    void DeferOverlay(int overlayPriority);
    bool HasColor(int index) const;

    bool visible = true;
    // False: the widget itself is never hit (its children still are).
    bool mouseVisible = true;
    // A hit on a disabled widget counts as a hit on nothing.
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    std::vector<Color> colors;
    // Shrink the hit rectangle.
    Insets insets;
    // The hand cursor shows while the pointer is over the widget.
    bool doFinger = false;
    // A click gives the widget the keyboard focus.
    bool wantsFocus = false;
    // Focus targets of Shift+Tab and Tab; not owned.
    Widget* tabPrev = nullptr;
    Widget* tabNext = nullptr;
    // Receives this widget's wheel events; not owned.
    Widget* wheelTarget = nullptr;

protected:
    // The application of the manager the widget is in (null for a manager without one); outside a
    // manager, the application object, as nothing else can stand for it (null when there is none).
    VornAppBase* App() const;

private:
    bool HasIndex(int index) const;
};

} // namespace Vorn
