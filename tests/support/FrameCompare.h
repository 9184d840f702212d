#pragma once

// Frames from two drawing paths compared pixel by pixel, for tests that hold a hardware frame
// against the software one.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Vorn {

// How far a hardware frame is from the software one: the largest channel difference, the pixels
// beyond the tolerance in some channel (and the first of them), the pixels that are not opaque.
struct SceneDifference {
    int32_t worst = 0;
    int32_t far = 0;
    int32_t firstFar = -1;
    int32_t translucent = 0;
};

inline SceneDifference CompareFrames(const uint32_t* expected, const uint32_t* got, int32_t count,
                                     int32_t tolerance = 6)
{
    SceneDifference difference;
    for (int32_t i = 0; i < count; ++i) {
        if (got[i] >> 24 != 0xFFu)
            ++difference.translucent;
        int32_t largest = 0;
        for (unsigned shift : { 0u, 8u, 16u }) {
            largest = std::max(largest, std::abs(static_cast<int32_t>(got[i] >> shift & 0xFFu) -
                                                 static_cast<int32_t>(expected[i] >> shift & 0xFFu)));
        }
        difference.worst = std::max(difference.worst, largest);
        if (largest > tolerance) {
            if (difference.far == 0)
                difference.firstFar = i;
            ++difference.far;
        }
    }
    return difference;
}

} // namespace Vorn
