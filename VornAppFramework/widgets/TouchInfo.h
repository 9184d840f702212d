#pragma once

#include <cstdint>

namespace Vorn {

class Widget;

// Touch kinds of WidgetContainer::TouchEvent and WidgetManager::TouchEvent.
namespace TouchKind {
constexpr int Began = 0;
constexpr int Moved = 1;
constexpr int Ended = 2;
constexpr int Cancelled = 3;
} // namespace TouchKind

// One touch slot of the widget manager: the widget a touch began on, where it began and is now
// (logical coordinates), and whether it counts as a tap that a following touch on the same slot
// may turn into a double tap (within 300 ms and 30 pixels). Events reach the widget relative to
// its absolute position.
class TouchInfo {
public:
    // Cancels a touch still in progress, then starts one on target (may be null).
    void Begin(Widget* target, int touchX, int touchY);
    // Within 30 pixels of where the touch began.
    bool IsNearStart(int touchX, int touchY) const;
    // Records the position, ends the slot for kinds 2 and 3, and passes the event to the widget.
    void Dispatch(int kind, int touchX, int touchY);
    // Ends an active touch, sending its widget a cancel at the last position.
    void Cancel();
    // The slot stays active but forgets target, which gets a cancel at the last position.
    void DropWidget(Widget* target);

    // Milliseconds of the tick count, compared by unsigned difference.
    uint32_t startTick = 0;
    int startX = 0;
    int startY = 0;
    bool tapCandidate = false;
    // Not owned.
    Widget* widget = nullptr;
    bool active = false;
    bool isDoubleTap = false;
    int lastX = 0;
    int lastY = 0;
    int index = 0;
};

} // namespace Vorn
