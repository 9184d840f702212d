#pragma once

#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>

namespace Vorn {

class Graphics;
class ScrollListener;
class ScrollbuttonWidget;

// A scrollbar: a value from 0 to maximum - pageSize shown as a proportional thumb between two
// arrow buttons, vertical unless set horizontal. Arrows step (then repeat), trough clicks page
// (then repeat until the thumb reaches the pointer), the thumb drags; every change reaches the
// listener, which must outlive the bar. Length is the height of a vertical bar and the width of
// a horizontal one; thickness the other dimension. Size it with ResizeScrollbar.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    ScrollbarWidget(int scrollbarId, ScrollListener* scrollListener);
    ~ScrollbarWidget() override;

    // On: hides the bar and its arrows at once; ClampValue shows them once there is room to scroll.
    virtual void SetAutoHide(bool hide);
    virtual void SetMaxValue(double newMaximum);
    virtual void SetPageSize(double newPageSize);
    // Clamps, then either starts a smooth scroll or stores and reports, even an unchanged value.
    virtual void SetValue(double newValue);
    // With wholeSteps the result is a whole number strictly beyond the value in delta's direction.
    virtual void ScrollBy(double delta, bool wholeSteps);
    // The arrows draw sideways; ResizeScrollbar lays them out again.
    virtual void SetHorizontal(bool isHorizontal);
    virtual bool IsArrowDown();
    // Resizes the bar and makes the arrows squares of its thickness at both ends.
    virtual void ResizeScrollbar(int barX, int barY, int barWidth, int barHeight);
    // Within 1 of the end.
    virtual bool AtBottom();
    virtual void GoToBottom();
    virtual void DrawThumb(Graphics& g, int thumbX, int thumbY, int thumbW, int thumbH);
    // Length less both arrows.
    virtual int GetTrackSize();
    // 0 when the page exceeds the maximum; at least minThumb otherwise.
    virtual int GetThumbSize();
    // Offset of the thumb's start along the length, arrow included.
    virtual int GetThumbPosition();
    // Re-clamps the value, enables (and with autoHide shows) the bar only when it can scroll,
    // and reports a changed value.
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 0 on it, 1 after it.
    virtual int ThumbCompare(int pointX, int pointY);

    double GetClampedValue(double v);
    // True (and the target stored) when the jump is short enough to animate.
    bool StartSmoothScroll(double target);
    void StepSmoothScroll();

    void Update() override;
    void Draw(Graphics& g) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int buttonId) override;
    void ButtonDownTick(int buttonId) override;

    // Children, deleted with the bar.
    ScrollbuttonWidget* beforeArrow = nullptr;
    ScrollbuttonWidget* afterArrow = nullptr;
    bool autoHide = false;
    int32_t id = 0;
    double value = 0.0;
    double maximum = 0.0;
    double pageSize = 0.0;
    double arrowStep = 1.0;
    bool horizontal = false;
    bool dragging = false;
    int32_t dragThumbStart = 0;
    int32_t dragMouseStartX = 0;
    int32_t dragMouseStartY = 0;
    // Sound ids; -1: none.
    int32_t pageSound = -1;
    int32_t thumbSound = -1;
    // 0 none, 1 the trough before the thumb held, 2 the trough after it.
    int32_t pressedRegion = 0;
    int32_t pageRepeatCount = 0;
    int32_t arrowRepeatCount = 0;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    // Not owned.
    ScrollListener* listener = nullptr;
    int32_t minThumb = 8;
    bool arrowWholeSteps = false;
    bool pageWholeSteps = false;
    // Negative: no smooth scroll running.
    double smoothTarget = -1.0;
    // Only jumps up to this distance are animated.
    double smoothMaxDistance = 1.0;
    // Value change per update; 0 turns smooth scrolling off.
    double smoothSpeed = 0.0;

private:
    int Length() const { return horizontal ? width : height; }
    int ArrowWidth() const;
    void PlaySound(int soundId);
    void NotifyPosition();
};

} // namespace Vorn
