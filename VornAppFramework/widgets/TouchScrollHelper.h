#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>

namespace Vorn {

class Graphics;

// A horizontal pager: a current page out of a page count that the user pulls sideways (touch 0,
// or the mouse with the left button held) and that snaps to the next or previous page, or back,
// optionally wrapping around; programmatic turns may slide or fade. It draws nothing itself: the
// widget showing the pages calls DrawPages from its own drawing, and the pager calls that
// widget's DrawTouchPage for each page in view. Its position and size place the page area in
// that widget's coordinates.
class TouchScrollHelper : public Widget {
public:
    static constexpr int NoPage = -1000;
    static constexpr int SlideStyle = 0;
    static constexpr int FadeStyle = 1;

    TouchScrollHelper();

    void TouchBegan(int touchIndex, int touchX, int touchY) override;
    void TouchMoved(int touchIndex, int touchX, int touchY) override;
    void TouchEnded(int touchIndex, int touchX, int touchY) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void MouseUpClicks(int mouseX, int mouseY, int clicks) override;
    void MouseDrag(int mouseX, int mouseY) override;

    // A page outside the new count moves to the nearest one.
    void SetPageCount(int count);
    // Turns by pages, always wrapping; with animateTurns the update loop slides or fades there.
    void ScrollBy(int pages);
    void DrawPages(Graphics& g, Widget& drawer);
    void DrawSlide(Graphics& g, Widget& drawer);
    void DrawFade(Graphics& g, Widget& drawer);
    // Ends the running turn or return at once.
    void Finish();

    int32_t style = SlideStyle;
    int32_t page = 0;
    // Relative to the pager's position; width <= 0: the pager's own rectangle.
    Rect pageRect;
    bool enabled = false;
    // Passed unchanged to the drawer.
    int32_t pageValue = 0;
    int32_t turnStyle = SlideStyle;
    int32_t turnSpeed = 40;
    int32_t pageCount = 5;
    int32_t targetPage = NoPage;
    int32_t offset = 0;
    int32_t speed = 40;
    int32_t dragOrigin = 0;
    // 0 idle, 1 completing a turn, -1 returning to the page.
    int32_t state = 0;
    bool dragging = false;
    bool animateTurns = false;
    bool wrap = false;

private:
    int Wrapped(int value) const;
};

} // namespace Vorn
