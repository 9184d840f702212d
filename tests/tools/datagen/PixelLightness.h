#pragma once

#include <algorithm>
#include <cstdint>

namespace Vorn::datagen {

// HSL lightness of a packed pixel, 0 to 1: the measure the art rules give for what may stand
// under code-drawn text.
inline float PixelLightness(uint32_t argb)
{
    const float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(argb & 0xFF) / 255.0f;
    return (std::max({ r, g, b }) + std::min({ r, g, b })) / 2.0f;
}

} // namespace Vorn::datagen
