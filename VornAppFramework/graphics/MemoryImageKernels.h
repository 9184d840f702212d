#pragma once

#include "VornAppFramework/graphics/ImageRegistry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Small pixel helpers shared by the blit and transformed-draw kernels of MemoryImage.
namespace Vorn::kernels {

inline uint32_t ClampChannel(int32_t value)
{
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

// The registry's saturating table; images made without a registry use the standard values.
inline const uint8_t* AddTable(const ImageRegistry* app)
{
    static const std::array<uint8_t, 512> saturated = [] {
        std::array<uint8_t, 512> table {};
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<uint8_t>(std::min<size_t>(i, 255));
        return table;
    }();
    return app != nullptr ? app->SaturationTable() : saturated.data();
}

inline uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

inline uint32_t PackPixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Untinted normal blit over any destination: m is the new alpha, v the source's share of it.
inline uint32_t OverWhite(uint32_t s, uint32_t d)
{
    uint32_t sA = s >> 24;
    if (sA == 0)
        return d;
    uint32_t dA = d >> 24;
    uint32_t m = dA + (255 - dA) * sA / 255;
    uint32_t v = sA * 255 / m;
    uint32_t rb = ((((d & 0x00FF00FF) * (256 - v)) >> 8) + (((s & 0x00FF00FF) * v) >> 8)) & 0x00FF00FF;
    uint32_t g = ((((d & 0x0000FF00) * (256 - v)) >> 8) + (((s & 0x0000FF00) * v) >> 8)) & 0x0000FF00;
    return m << 24 | rb | g;
}

} // namespace Vorn::kernels
