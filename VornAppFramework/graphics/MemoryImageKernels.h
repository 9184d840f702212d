#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Small helpers shared by the blit, line and transformed-draw kernels of MemoryImage and of the
// display's NativeImage, which draws the same operations into its surface.
namespace Vorn::kernels {

inline uint32_t ClampChannel(int32_t value)
{
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

// The tint with every channel brought into 0..255, so that no blend can spill out of its byte.
struct Tint {
    Tint() = default;
    explicit Tint(const Color& color)
        : r(ClampChannel(color.red)), g(ClampChannel(color.green)), b(ClampChannel(color.blue)),
          a(ClampChannel(color.alpha))
    {
    }

    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    bool IsGrey() const { return r == g && g == b; }
    // The colour channels scaled by alpha: a x c / 255.
    uint32_t PremultipliedRed() const { return a * r / 255; }
    uint32_t PremultipliedGreen() const { return a * g / 255; }
    uint32_t PremultipliedBlue() const { return a * b / 255; }
    bool IsPremultipliedGrey() const
    {
        return PremultipliedRed() == PremultipliedGreen() && PremultipliedGreen() == PremultipliedBlue();
    }

    uint32_t r = 255;
    uint32_t g = 255;
    uint32_t b = 255;
    uint32_t a = 255;
};

// Reads a source's plain ARGB pixels by grid position: the 32-bit pixels, or a palettised source
// through its palette without expanding it.
class SourceReader {
public:
    explicit SourceReader(MemoryImage& source) : pitch(static_cast<size_t>(source.GetBitsWidth()))
    {
        if (source.palette.size() >= 256 && source.colorIndices.size() >= source.PixelCount()) {
            indices = source.colorIndices.data();
            palette = source.palette.data();
        } else {
            bits = source.GetBits();
        }
    }

    bool IsValid() const { return bits != nullptr || indices != nullptr; }
    // The 32-bit pixels read, or null for a source read through its palette.
    const uint32_t* Bits() const { return bits; }
    size_t Pitch() const { return pitch; }

    uint32_t operator()(int64_t column, int64_t row) const
    {
        const size_t index = static_cast<size_t>(row) * pitch + static_cast<size_t>(column);
        return bits != nullptr ? bits[index] : palette[indices[index]];
    }

private:
    const uint32_t* bits = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* palette = nullptr;
    size_t pitch = 0;
};

// Positions far outside any pixel grid are held to +-2^40, so that every later sum, 16.16 ones
// included, stays in 64 bits; NaN becomes 0.
inline int64_t TruncClamped(double value)
{
    constexpr double Limit = 1099511627776.0;
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -Limit, Limit));
}

inline int64_t RoundClamped(double value)
{
    constexpr double Limit = 1099511627776.0;
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::llround(std::clamp(value, -Limit, Limit)));
}

inline bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// How many rows ahead of the one being drawn a blit or a fill asks for its destination rows. A
// sprite's rows lie a screen's pitch apart, where the hardware's stride detection finds them
// late, and a screen just put back by a large copy is in none of the caches: asked for this
// early, the misses of several rows overlap the work on the rows before them.
constexpr int32_t PrefetchRowsAhead = 8;

// Asks for every cache line of one row of width pixels.
inline void PrefetchRow(const uint32_t* row, size_t width)
{
#if defined(__SSE2__)
    const auto* bytes = reinterpret_cast<const char*>(row);
    const size_t byteCount = width * sizeof(uint32_t);
    for (size_t offset = 0; offset < byteCount; offset += 64)
        _mm_prefetch(bytes + offset, _MM_HINT_T0);
    // The last line, when the row starts part way into its first.
    _mm_prefetch(bytes + byteCount - 1, _MM_HINT_T0);
#else
    static_cast<void>(row);
    static_cast<void>(width);
#endif
}

// What a blit touches once clipped to both pixel grids: source pixel (srcX + i, srcY + j) lands
// on destination pixel (destX + i, destY + j), or (destX - i, destY + j) when mirrored.
struct BlitArea {
    int32_t srcX = 0;
    int32_t srcY = 0;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Cuts the source rectangle, drawn with its corner at (x, y), to both grids, moving the other
// side with every cut; a mirrored blit writes the rectangle's column i at x + width - 1 - i.
// 64-bit sums, so no position or size can overflow. False when nothing is left. Inline: text
// clips every glyph through it.
inline bool ClipBlit(int32_t x, int32_t y, const Rect& srcRect, int32_t srcGridWidth, int32_t srcGridHeight,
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
        first = std::max<int64_t>(first, int64_t {x} + w - destGridWidth);
        end = std::min<int64_t>(end, int64_t {x} + w);
    } else {
        first = std::max<int64_t>(first, -int64_t {x});
        end = std::min<int64_t>(end, int64_t {destGridWidth} - x);
    }
    const int64_t top = std::max<int64_t>({0, -sy, -int64_t {y}});
    const int64_t bottom = std::min<int64_t>({h, srcGridHeight - sy, int64_t {destGridHeight} - y});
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

// The anti-aliased line's walk: Wu-style stepping with a 16.16 error over the truncated
// endpoints, from the end with the smaller row. plot(x, y, weight) receives the two end pixels
// alone (one pixel when both ends fall on it) and, for each step between, the pixel on the line
// and its partner across it (to the side in x, or below) with the rest of the weight 0..255.
// Pixels may lie off the grid; the callers cut the line to the grid's margin first
// (ClipLineToGridMargin), which keeps the walk short.
template <typename Plot>
void WalkLineAA(double x1, double y1, double x2, double y2, Plot&& plot)
{
    int64_t ix1 = TruncClamped(x1);
    int64_t iy1 = TruncClamped(y1);
    int64_t ix2 = TruncClamped(x2);
    int64_t iy2 = TruncClamped(y2);
    if (iy1 > iy2) {
        std::swap(ix1, ix2);
        std::swap(iy1, iy2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t xDir = ix2 >= ix1 ? 1 : -1;
    const int64_t dx = ix2 >= ix1 ? ix2 - ix1 : ix1 - ix2;
    const int64_t dy = iy2 - iy1;

    // The low 16 bits of the error say how far the line has moved off the pixel row or column
    // it is on; their top 8 are the partner's share.
    int64_t error = RoundClamped(std::abs(x1 - std::trunc(x1)) * std::abs(y1 - std::trunc(y1)) * 65536.0);
    const auto weight = [&error]() { return 255 - static_cast<uint32_t>((error >> 8) & 0xFF); };
    int64_t x = ix1;
    int64_t y = iy1;
    plot(x, y, weight());
    if (dx == 0 && dy == 0)
        return;
    if (dx < dy) {
        // The step counts the x distance whatever its sign: a line whose ends share a column
        // while x falls would otherwise step a negative error and hand its weight to the column
        // beside the one it lies in.
        const int64_t step = RoundClamped(65536.0 * (std::abs(x2 - x1) / (y2 - y1)));
        for (int64_t i = 0; i < dy - 1; ++i) {
            error += step;
            if (error > 0xFFFF) {
                error &= 0xFFFF;
                x += xDir;
            }
            ++y;
            const uint32_t w = weight();
            plot(x, y, w);
            plot(x + xDir, y, 255 - w);
        }
    } else {
        const int64_t step = RoundClamped(65536.0 * ((y2 - y1) / std::abs(x2 - x1)));
        for (int64_t i = 0; i < dx - 1; ++i) {
            error += step;
            if (error > 0xFFFF) {
                error &= 0xFFFF;
                ++y;
            }
            x += xDir;
            const uint32_t w = weight();
            plot(x, y, w);
            plot(x, y + 1, 255 - w);
        }
    }
    plot(ix2, iy2, weight());
}

// Blends count source pixels over dest with exactly OverWhite's bits, several pixels per step.
using OverWhiteRow = void (*)(const uint32_t* src, uint32_t* dest, size_t count);

// The vector form of OverWhiteRow for the blit path in effect, or null for the reference path.
// It reads a step of source pixels before writing, so src must not overlap dest.
OverWhiteRow VectorOverWhiteRow();

// Blends every other pixel of src (src[0], src[2], ...) over the count pixels of dest with
// exactly OverWhite's bits: a row halved by a nearest-pixel stretch. srcWidth is how many pixels
// src may be read from its start on (at least 2 x count - 1); src must not overlap dest.
using OverWhiteEveryOtherRow = void (*)(const uint32_t* src, size_t srcWidth, uint32_t* dest, size_t count);

// The vector form of OverWhiteEveryOtherRow for the blit path in effect, or null for the
// reference path.
OverWhiteEveryOtherRow VectorOverWhiteEveryOtherRow();

// Whether the kernels may use AVX-512's masked loads and stores: on the fastest path, where the
// processor has AVX-512 F, VL and BW. There the single-colour (glyph) kernels step 16 pixels at
// a time (CoverageRowsAvx512.h).
bool VectorMaskedSteps();

// Whether the single-colour (glyph) kernels step 4 pixels at a time rather than 8: on the SSE2
// path, and on the fastest path where the processor runs a 256-bit operation as two 128-bit ones.
// There an 8-pixel step costs two of 4, and glyph rows, a few pixels long, skip their empty
// quarters instead of computing them.
bool NarrowCoverageSteps();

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

#if defined(__SSE2__)
// The first count 32-bit pixels (1 to 3) at p in the low lanes, the other lanes filler; plain
// loads of 2 and 1 pixels, with no call and nothing read past them.
inline __m128i LoadFirstPixels(const void* p, size_t count, uint32_t filler)
{
    const auto* at = static_cast<const uint8_t*>(p);
    uint32_t pixel = 0;
    if (count == 1) {
        std::memcpy(&pixel, at, sizeof pixel);
        return _mm_setr_epi32(static_cast<int32_t>(pixel), static_cast<int32_t>(filler),
                              static_cast<int32_t>(filler), static_cast<int32_t>(filler));
    }
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    if (count == 3)
        std::memcpy(&pixel, at + 8, sizeof pixel);
    else
        pixel = filler;
    return _mm_unpacklo_epi64(pair, _mm_setr_epi32(static_cast<int32_t>(pixel), static_cast<int32_t>(filler), 0, 0));
}

// The first count 32-bit pixels (1 to 3) of value, stored with plain stores of 2 and 1 pixels.
inline void StoreFirstPixels(void* p, size_t count, __m128i value)
{
    auto* at = static_cast<uint8_t*>(p);
    if ((count & 2) != 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), value);
        value = _mm_srli_si128(value, 8);
        at += 8;
    }
    if ((count & 1) != 0) {
        const auto pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(value));
        std::memcpy(at, &pixel, sizeof pixel);
    }
}

// The first count 32-bit pixels (below 8) of a step, stored with plain stores of 4, 2 and 1
// pixels. Masked stores are slow on some processors; and a store reaching past the area would
// make the next glyph's first load in that row wait until the store has left, where a load that
// lies inside an earlier store, or clear of it, takes its data at once.
[[gnu::target("avx2")]] inline void StoreFirstPixels(void* p, size_t count, __m256i value)
{
    auto* at = static_cast<uint8_t*>(p);
    __m128i part = _mm256_castsi256_si128(value);
    if ((count & 4) != 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), part);
        part = _mm256_extracti128_si256(value, 1);
        at += 16;
    }
    if ((count & 2) != 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), part);
        part = _mm_srli_si128(part, 8);
        at += 8;
    }
    if ((count & 1) != 0) {
        const auto pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(part));
        std::memcpy(at, &pixel, sizeof pixel);
    }
}
#endif

} // namespace Vorn::kernels
