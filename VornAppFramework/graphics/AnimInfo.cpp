#include "VornAppFramework/graphics/AnimInfo.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

// Delays come from data files: a cycle longer than int32 time stops at the largest value
// instead of overflowing.
int32_t SaturateToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void AnimInfo::SetPerFrameDelay(int32_t index, int32_t delay)
{
    if (index < 0)
        return;
    const auto slot = static_cast<size_t>(index);
    if (perFrameDelay.size() <= slot)
        perFrameDelay.resize(slot + 1, 0);
    perFrameDelay[slot] = delay;
}

void AnimInfo::Compute(int32_t cels, int32_t beginDelay, int32_t endDelay)
{
    frameCount = cels > 0 ? cels : 1;
    if (frameDelay <= 0)
        frameDelay = 1;

    if (type == AnimType::PingPong && cels > 1) {
        // 0 1 ... cels-1, then back down to 1: for 4 cels 0 1 2 3 2 1.
        frameMap.clear();
        frameMap.reserve(2 * static_cast<size_t>(cels) - 2);
        for (int32_t cel = 0; cel < cels; ++cel)
            frameMap.push_back(cel);
        for (int32_t cel = cels - 2; cel >= 1; --cel)
            frameMap.push_back(cel);
    }
    if (!frameMap.empty())
        frameCount = SaturateToInt32(static_cast<int64_t>(frameMap.size()));

    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(frameCount - 1, endDelay);

    if (!perFrameDelay.empty()) {
        perFrameDelay.resize(static_cast<size_t>(frameCount), 0);
        int64_t total = 0;
        for (int32_t& delay : perFrameDelay) {
            if (delay < 1)
                delay = frameDelay;
            total += delay;
        }
        totalTime = SaturateToInt32(total);
    } else {
        totalTime = SaturateToInt32(int64_t{frameCount} * frameDelay);
    }

    if (!frameMap.empty())
        frameMap.resize(static_cast<size_t>(frameCount));
}

int32_t AnimInfo::GetPerFrameFrame(int32_t t) const
{
    if (perFrameDelay.empty())
        return 0;
    int64_t left = t;
    for (size_t frame = 0; frame < perFrameDelay.size(); ++frame) {
        left -= perFrameDelay[frame];
        if (left < 0)
            return static_cast<int32_t>(frame);
    }
    return static_cast<int32_t>(perFrameDelay.size() - 1);
}

int32_t AnimInfo::GetCel(int32_t t) const
{
    // Not computed yet, or before the start: there is no cycle to place t in.
    if (totalTime <= 0 || t < 0)
        return 0;
    if (type == AnimType::Once && t >= totalTime)
        return frameMap.empty() ? std::max(frameCount - 1, 0) : frameMap.back();

    const int32_t cycleTime = t % totalTime;
    int32_t frame = 0;
    if (!perFrameDelay.empty())
        frame = GetPerFrameFrame(cycleTime);
    else
        frame = (cycleTime / std::max(frameDelay, 1)) % std::max(frameCount, 1);

    if (frameMap.empty())
        return frame;
    // Compute keeps the map one entry per frame; a map edited since is read at its last entry.
    return frameMap[std::min(static_cast<size_t>(frame), frameMap.size() - 1)];
}

} // namespace Vorn
