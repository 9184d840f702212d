#pragma once

#include "VornAppFramework/base/Rect.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Point and edge arithmetic of the widget code, in 64 bits, so that positions and sizes near the
// int range cannot overflow.
namespace Vorn {

// low <= value < high.
inline bool Between(int64_t low, int64_t high, int value)
{
    return value >= low && value < high;
}

inline bool RectHolds(const Rect& rect, int pointX, int pointY)
{
    return Between(rect.x, int64_t { rect.x } + rect.width, pointX) &&
           Between(rect.y, int64_t { rect.y } + rect.height, pointY);
}

// The value, saturated to the int range.
inline int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace Vorn
