#pragma once

#include <cstdint>
#include <vector>

namespace Vorn {

enum class AnimType : int32_t {
    None = 0,
    Once = 1,      // stops on the last frame
    PingPong = 2,
    Loop = 3,
};

// Animation timing of an image's cels. The time unit is whatever the caller counts in. Filled
// from the resource manifest, then normalised by Compute before GetCel is asked.
class AnimInfo {
public:
    AnimInfo() = default;

    // Grows the per-frame delays (new entries 0) to index + 1 when needed, then stores the delay.
    // A negative index is ignored.
    void SetPerFrameDelay(int32_t index, int32_t delay);
    // Fixes the frame count, frame map, per-frame delays and total time for a strip of cels;
    // beginDelay and endDelay above 0 override the first and last frame's delay.
    void Compute(int32_t cels, int32_t beginDelay, int32_t endDelay);
    // The frame at which t, less each frame's delay in turn, becomes negative; the last frame
    // when t outlasts them all.
    int32_t GetPerFrameFrame(int32_t t) const;
    // The cel to show at time t. A total time of 0 (not computed) or a negative t gives cel 0.
    int32_t GetCel(int32_t t) const;

    AnimType type = AnimType::None;
    // Time per frame when no per-frame delays are given.
    int32_t frameDelay = 1;
    int32_t frameCount = 1;
    // Delay of each frame; Compute replaces entries below 1 by frameDelay.
    std::vector<int32_t> perFrameDelay;
    // Cel number for each frame position; empty means frame n shows cel n.
    std::vector<int32_t> frameMap;
    // Length of one cycle.
    int32_t totalTime = 0;
};

} // namespace Vorn
