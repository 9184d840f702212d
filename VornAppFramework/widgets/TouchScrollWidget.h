#pragma once

#include "VornAppFramework/widgets/Widget.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace Vorn {

class Graphics;
class ListWidget;

// Hears the pixel deltas of a touch scroll; positive moves toward later content.
class TouchScrollListener {
public:
    // True when the content moved.
    virtual bool TouchScrollBy(float delta);

protected:
    // Listeners are never deleted through this interface.
    ~TouchScrollListener() = default;
};

// Covers a scrolling area and scrolls it vertically by drags (touch 0, or the mouse with the left
// button held), keeps gliding after a flick (the velocity decays by 0.95 an update) and passes
// short taps and long presses on to the widget it covers. It scrolls a ListWidget target
// directly, or reports to a listener. Times are the tick count in milliseconds.
class TouchScrollWidget : public Widget {
public:
    static constexpr int DeadZone = 10;
    static constexpr uint32_t TapTimeMs = 200;
    static constexpr std::size_t RecentDeltaCount = 10;

    // The target (may be null, not owned) receives taps and presses.
    explicit TouchScrollWidget(Widget* tapTarget);

    void TouchEvent(int kind, int touchIndex, int touchX, int touchY) override;
    void Update() override;
    // A scroll indicator over a list target, while a touch moves it or it glides.
    void Draw(Graphics& g) override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void MouseUpClicks(int mouseX, int mouseY, int clicks) override;
    void MouseDrag(int mouseX, int mouseY) override;

    // True when the content moved.
    bool ScrollBy(float delta);
    // Hands the followed touch's event (at the manager's last pointer position) to the target,
    // or with passThrough to whatever lies beneath.
    void ForwardTouch(int kind);
    void Glide();
    // The mean of the recent deltas since the last change of direction; resting updates count.
    void ComputeVelocity();
    static uint32_t GetTapTime() { return TapTimeMs; }

    int32_t lastDelta = 0;
    std::deque<int32_t> recentDeltas;
    bool indicator = false;
    // 0 undecided, -1 scrolling, 1 handed to the target.
    int32_t state = 0;
    Widget* target = nullptr;
    int32_t lastY = 0;
    // Not owned.
    TouchScrollListener* listener = nullptr;
    ListWidget* targetList = nullptr;
    float velocity = 0.0f;
    bool moved = false;
    uint32_t downTime = 0;
    int32_t downX = 0;
    int32_t downY = 0;
    // -1: no touch followed.
    int32_t touch = -1;
    bool passThrough = false;
};

} // namespace Vorn
