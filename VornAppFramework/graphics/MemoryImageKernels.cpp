/*
 * Cuts a source rectangle and its destination position to both pixel grids in 64-bit sums,
 * narrowing to 32 bits only once the surviving area is known.
 */
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include "VornAppFramework/base/Rect.h"

namespace Vorn::kernels {

bool ClipBlit(int32_t x, int32_t y, const Rect& srcRect, int32_t srcGridWidth, int32_t srcGridHeight,
              int32_t destGridWidth, int32_t destGridHeight, bool mirror, BlitArea& area)
{
    const int64_t w = srcRect.width;
    const int64_t h = srcRect.height;
    const int64_t sx = srcRect.x;
    const int64_t sy = srcRect.y;
    // Columns first to end - 1 and rows top to bottom - 1 of the source rectangle are left.
    int64_t first = std::max<int64_t>(0, -sx);
    int64_t end = std::min<int64_t>(w, srcGridWidth - sx);
    if (mirror) {
        // Mirrored, column i lands at x + w - 1 - i, so the destination's right edge cuts the low
        // columns: x = -3, w = 10 and a grid 5 wide leave columns 2 to 6, landing on 4 down to 0.
        first = std::max<int64_t>(first, int64_t {x} + w - destGridWidth);
        end = std::min<int64_t>(end, int64_t {x} + w);
    } else {
        first = std::max<int64_t>(first, -int64_t {x});
        end = std::min<int64_t>(end, int64_t {destGridWidth} - x);
    }
    const int64_t top = std::max<int64_t>({0, -sy, -int64_t {y}});
    const int64_t bottom = std::min<int64_t>({h, srcGridHeight - sy, int64_t {destGridHeight} - y});
    // Also catches a zero or negative size, as first and top are at least 0; area then keeps its
    // old values.
    if (first >= end || top >= bottom)
        return false;
    area.srcX = static_cast<int32_t>(sx + first);
    area.srcY = static_cast<int32_t>(sy + top);
    area.destX = static_cast<int32_t>(mirror ? x + w - 1 - first : x + first);
    area.destY = static_cast<int32_t>(y + top);
    area.width = static_cast<int32_t>(end - first);
    area.height = static_cast<int32_t>(bottom - top);
    return true;
}

} // namespace Vorn::kernels
