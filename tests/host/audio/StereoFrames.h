#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Vorn::host {

// Output of the mixer: 16-bit frames, left and right interleaved.
using Frames = std::vector<int16_t>;

// Frames whose left and right carry the same levels.
inline Frames Mono(std::initializer_list<int16_t> levels)
{
    Frames frames;
    for (int16_t level : levels) {
        frames.push_back(level);
        frames.push_back(level);
    }
    return frames;
}

} // namespace Vorn::host
