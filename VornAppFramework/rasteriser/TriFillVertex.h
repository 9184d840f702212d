#pragma once

#include <cstdint>

namespace Vorn {

// One vertex of the software triangle rasteriser's input, laid out back to back in a strip or
// three to a triangle. Pixel centres sit at whole x, y; u, v are fractions of the texture size.
struct TriFillVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // 0xAARRGGBB, read only when per-vertex colours are on.
    uint32_t colour = 0;
};

} // namespace Vorn
