#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Vorn {

namespace {

using kernels::Channel;
using kernels::WalkLineAA;

uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// The over blend with a weight of 1..255: the destination's alpha grows by the weight's share of
// what is left, and the colour's share is renormalised to that new alpha.
uint32_t BlendOver(uint32_t dest, uint32_t color, uint32_t weight)
{
    const uint32_t destAlpha = dest >> 24;
    const uint32_t alpha = destAlpha + (255 - destAlpha) * weight / 255;
    const uint32_t share = weight * 255 / alpha;
    const auto mix = [&](int shift) {
        return (Channel(dest, shift) * (256 - share) + Channel(color, shift) * share) >> 8;
    };
    return Pack(alpha, mix(16), mix(8), mix(0));
}

#if defined(__SSE2__)

// FillRect's over blend of one colour, several pixels per step, with exactly BlendOver's bits.
// Each kernel blends whole vectors from the start of the row and answers how many pixels it did;
// the caller blends the rest. Packed as in the blitters: masked with 0x00FF00FF a register holds
// blue and red as 16-bit words, shifted right by 8 within each word green and alpha, and
// d x (256 - v) + c x v stays below 65536, so every channel is one word product and one shift.
// Over opaque pixels m is 255 and v the colour's alpha, constants for the whole row; elsewhere m
// takes the exact division t / 255 = (t + 1 + (t >> 8)) >> 8 (t <= 65025) and v a float
// division, whose quotient never rounds across a whole number for these operands. The tests
// hold both to BlendOver over every pair of colour and destination alpha.
namespace sse2 {

__m128i Splat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int32_t>(value));
}

// The colour channels of the blend, alpha byte 0; inverse is 256 - v and colorRb, colorG the
// colour's words times v.
__m128i Mix(__m128i d, __m128i inverse, __m128i colorRb, __m128i colorG)
{
    const __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, Splat(0x00FF00FF)), inverse), colorRb);
    const __m128i g = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse), colorG);
    return _mm_or_si128(_mm_srli_epi16(rb, 8), _mm_and_si128(g, Splat(0xFF00)));
}

size_t BlendColorRow(uint32_t* row, size_t count, uint32_t color)
{
    const uint32_t alpha = color >> 24;
    const __m128i colorRb = Splat(color & 0x00FF00FF);
    const __m128i colorG = Splat((color >> 8) & 0xFF);
    const __m128i alphas = Splat(alpha);
    const __m128 shareNumerator = _mm_cvtepi32_ps(Splat(alpha * 255));
    const __m128i one = Splat(1);
    const __m128i c255 = Splat(255);
    const __m128i allOnes = _mm_set1_epi32(-1);
    const __m128i opaqueWeight = _mm_set1_epi16(static_cast<int16_t>(alpha));
    const __m128i opaqueInverse = _mm_set1_epi16(static_cast<int16_t>(256 - alpha));
    const __m128i opaqueRb = _mm_mullo_epi16(colorRb, opaqueWeight);
    const __m128i opaqueG = _mm_mullo_epi16(colorG, opaqueWeight);
    const __m128i opaqueAlpha = Splat(0xFF000000);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        __m128i blended;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(d, Splat(0x00FFFFFF)), allOnes)) == 0xFFFF) {
            blended = _mm_or_si128(Mix(d, opaqueInverse, opaqueRb, opaqueG), opaqueAlpha);
        } else {
            const __m128i destAlpha = _mm_srli_epi32(d, 24);
            // The operands sit in the low words, so word products serve.
            const __m128i t = _mm_mullo_epi16(_mm_sub_epi32(c255, destAlpha), alphas);
            const __m128i m =
                _mm_add_epi32(destAlpha, _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t, one), _mm_srli_epi32(t, 8)), 8));
            const __m128i v = _mm_cvttps_epi32(_mm_div_ps(shareNumerator, _mm_cvtepi32_ps(m)));
            const __m128i weight = _mm_or_si128(v, _mm_slli_epi32(v, 16));
            const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), weight);
            blended = _mm_or_si128(
                Mix(d, inverse, _mm_mullo_epi16(colorRb, weight), _mm_mullo_epi16(colorG, weight)),
                _mm_slli_epi32(m, 24));
        }
        _mm_storeu_si128(at, blended);
    }
    return i;
}

// An opaque fill: single pixels up to a 16-byte boundary, then aligned stores, so no store
// splits a cache line wherever the row starts.
void FillRow(uint32_t* row, size_t count, uint32_t color)
{
    size_t i = 0;
    for (; i < count && reinterpret_cast<uintptr_t>(row + i) % 16 != 0; ++i)
        row[i] = color;
    const __m128i value = Splat(color);
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(row + i);
        _mm_store_si128(at, value);
        _mm_store_si128(at + 1, value);
        _mm_store_si128(at + 2, value);
        _mm_store_si128(at + 3, value);
    }
    for (; i + 4 <= count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(row + i), value);
    for (; i < count; ++i)
        row[i] = color;
}

} // namespace sse2

// The same 8 pixels wide; only called when the processor reports AVX2.
namespace avx2 {

[[gnu::target("avx2")]] __m256i Splat(uint32_t value)
{
    return _mm256_set1_epi32(static_cast<int32_t>(value));
}

[[gnu::target("avx2")]] __m256i Mix(__m256i d, __m256i inverse, __m256i colorRb, __m256i colorG)
{
    const __m256i rb =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, Splat(0x00FF00FF)), inverse), colorRb);
    const __m256i g = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse), colorG);
    return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_and_si256(g, Splat(0xFF00)));
}

[[gnu::target("avx2")]] size_t BlendColorRow(uint32_t* row, size_t count, uint32_t color)
{
    const uint32_t alpha = color >> 24;
    const __m256i colorRb = Splat(color & 0x00FF00FF);
    const __m256i colorG = Splat((color >> 8) & 0xFF);
    const __m256i alphas = Splat(alpha);
    const __m256 shareNumerator = _mm256_cvtepi32_ps(Splat(alpha * 255));
    const __m256i one = Splat(1);
    const __m256i c255 = Splat(255);
    const __m256i opaqueAlpha = Splat(0xFF000000);
    const __m256i opaqueWeight = _mm256_set1_epi16(static_cast<int16_t>(alpha));
    const __m256i opaqueInverse = _mm256_set1_epi16(static_cast<int16_t>(256 - alpha));
    const __m256i opaqueRb = _mm256_mullo_epi16(colorRb, opaqueWeight);
    const __m256i opaqueG = _mm256_mullo_epi16(colorG, opaqueWeight);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i d = _mm256_loadu_si256(at);
        __m256i blended;
        if (_mm256_testc_si256(d, opaqueAlpha)) {
            blended = _mm256_or_si256(Mix(d, opaqueInverse, opaqueRb, opaqueG), opaqueAlpha);
        } else {
            const __m256i destAlpha = _mm256_srli_epi32(d, 24);
            const __m256i t = _mm256_mullo_epi16(_mm256_sub_epi32(c255, destAlpha), alphas);
            const __m256i m = _mm256_add_epi32(
                destAlpha,
                _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(t, one), _mm256_srli_epi32(t, 8)), 8));
            const __m256i v = _mm256_cvttps_epi32(_mm256_div_ps(shareNumerator, _mm256_cvtepi32_ps(m)));
            const __m256i weight = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
            const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), weight);
            blended = _mm256_or_si256(
                Mix(d, inverse, _mm256_mullo_epi16(colorRb, weight), _mm256_mullo_epi16(colorG, weight)),
                _mm256_slli_epi32(m, 24));
        }
        _mm256_storeu_si256(at, blended);
    }
    return i;
}

// The lanes below count enabled; masked-off lanes are neither read nor written.
[[gnu::target("avx2")]] __m256i FirstLanes(size_t count)
{
    return _mm256_cmpgt_epi32(Splat(static_cast<uint32_t>(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The head up to a 32-byte boundary and the tail are one unaligned store each, overlapping the
// aligned ones (storing a colour twice changes nothing); rows under 8 pixels take a masked store.
[[gnu::target("avx2")]] void FillRow(uint32_t* row, size_t count, uint32_t color)
{
    const __m256i value = Splat(color);
    if (count < 8) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(row), FirstLanes(count), value);
        return;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), value);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + count - 8), value);
    const size_t misalignment = reinterpret_cast<uintptr_t>(row) % 32;
    size_t i = misalignment == 0 ? 0 : (32 - misalignment) / sizeof(uint32_t);
    for (; i + 32 <= count; i += 32) {
        auto* at = reinterpret_cast<__m256i*>(row + i);
        _mm256_store_si256(at, value);
        _mm256_store_si256(at + 1, value);
        _mm256_store_si256(at + 2, value);
        _mm256_store_si256(at + 3, value);
    }
    for (; i + 8 <= count; i += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(row + i), value);
}

} // namespace avx2

#endif

// The vector form of FillRect's blend for the blit path in effect, or null for the reference.
using BlendColorRowFunction = size_t (*)(uint32_t* row, size_t count, uint32_t color);

BlendColorRowFunction VectorBlendColorRow()
{
#if defined(__SSE2__)
    switch (MemoryImage::BlitVectorWidth()) {
    case 8:
        return avx2::BlendColorRow;
    case 4:
        return sse2::BlendColorRow;
    default:
        break;
    }
#endif
    return nullptr;
}

// The opaque fill for the blit path in effect; the reference is std::fill.
using FillRowFunction = void (*)(uint32_t* row, size_t count, uint32_t color);

void FillRowReference(uint32_t* row, size_t count, uint32_t color)
{
    std::fill(row, row + count, color);
}

FillRowFunction FillRowFor()
{
#if defined(__SSE2__)
    switch (MemoryImage::BlitVectorWidth()) {
    case 8:
        return avx2::FillRow;
    case 4:
        return sse2::FillRow;
    default:
        break;
    }
#endif
    return FillRowReference;
}

// The pixel grid: x0 <= x < x1, y0 <= y < y1.
struct GridArea {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
};

// The part of (x, y, width, height) that lies on the grid; widened so no edge overflows.
GridArea ClampToGrid(int64_t x, int64_t y, int64_t width, int64_t height, int32_t gridWidth, int32_t gridHeight)
{
    GridArea area;
    area.x0 = static_cast<int32_t>(std::clamp<int64_t>(x, 0, gridWidth));
    area.y0 = static_cast<int32_t>(std::clamp<int64_t>(y, 0, gridHeight));
    area.x1 = static_cast<int32_t>(std::clamp<int64_t>(x + width, 0, gridWidth));
    area.y1 = static_cast<int32_t>(std::clamp<int64_t>(y + height, 0, gridHeight));
    return area;
}

// The pixels of a line, written by the stepping loops; points off the grid are skipped.
class LinePlotter {
public:
    LinePlotter(uint32_t* pixelBits, int32_t gridWidth, int32_t gridHeight)
        : pixels(pixelBits), pitch(gridWidth), rows(gridHeight)
    {
    }

    bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < pitch && y < rows; }

    uint32_t& At(int64_t x, int64_t y) const { return pixels[y * pitch + x]; }

    // The over blend with a weight; a weight of 0 or a point off the grid leaves the image alone.
    void Blend(int64_t x, int64_t y, uint32_t color, uint32_t weight) const
    {
        if (weight > 0 && Contains(x, y))
            At(x, y) = BlendOver(At(x, y), color, weight);
    }

private:
    uint32_t* pixels = nullptr;
    int64_t pitch = 0;
    int64_t rows = 0;
};

// The per-pixel write of the stepped line in each draw mode.
class LinePixelWriter {
public:
    LinePixelWriter(uint32_t packedColor, int drawMode) : mode(drawMode)
    {
        const uint32_t alpha = packedColor >> 24;
        colorAlpha = alpha;
        for (int i = 0; i < 3; ++i) {
            const uint32_t c = Channel(packedColor, 16 - 8 * i);
            if (mode == 1) {
                added[i] = c * alpha / 255;
            } else if (alpha == 255) {
                opaque[i] = (c * 255 + 127) >> 8;
            } else {
                const uint32_t premultiplied = (c * alpha + 128) >> 8;
                opaque[i] = (premultiplied * 255 + 127) >> 8;
            }
        }
    }

    uint32_t Apply(uint32_t dest) const
    {
        uint32_t channels[3] = {};
        for (int i = 0; i < 3; ++i) {
            const uint32_t d = Channel(dest, 16 - 8 * i);
            if (mode == 1)
                channels[i] = std::min<uint32_t>(255, d + added[i]);
            else if (colorAlpha == 255)
                channels[i] = opaque[i];
            else
                channels[i] = ((d * (256 - colorAlpha) + 127) >> 8) + opaque[i];
        }
        return Pack(255, channels[0], channels[1], channels[2]);
    }

private:
    int mode = 0;
    uint32_t colorAlpha = 0;
    uint32_t opaque[3] = {};
    uint32_t added[3] = {};
};

} // namespace

void MemoryImage::FillRect(const Rect& rect, const Color& color, int /*drawMode*/)
{
    uint32_t* pixels = GetBits();
    const int32_t pitch = GetBitsWidth();
    const GridArea area = ClampToGrid(rect.x, rect.y, rect.width, rect.height, pitch, GetBitsHeight());
    const uint32_t packed = color.ToInt();
    const uint32_t alpha = packed >> 24;
    const auto rowWidth = static_cast<size_t>(std::max(area.x1 - area.x0, 0));
    if (!area.IsEmpty() && alpha == 255) {
        const FillRowFunction fill = FillRowFor();
        // Rows as wide as the grid are one run in memory.
        if (rowWidth == static_cast<size_t>(pitch)) {
            fill(pixels + static_cast<size_t>(area.y0) * rowWidth, rowWidth * static_cast<size_t>(area.y1 - area.y0),
                 packed);
        } else {
            uint32_t* const firstRow =
                pixels + static_cast<size_t>(area.y0) * static_cast<size_t>(pitch) + static_cast<size_t>(area.x0);
            const int32_t rowCount = area.y1 - area.y0;
            for (int32_t r = 0; r < std::min(rowCount, kernels::PrefetchRowsAhead); ++r)
                kernels::PrefetchRow(firstRow + static_cast<size_t>(r) * static_cast<size_t>(pitch), rowWidth);
            for (int32_t r = 0; r < rowCount; ++r) {
                if (r + kernels::PrefetchRowsAhead < rowCount)
                    kernels::PrefetchRow(
                        firstRow + static_cast<size_t>(r + kernels::PrefetchRowsAhead) * static_cast<size_t>(pitch),
                        rowWidth);
                fill(firstRow + static_cast<size_t>(r) * static_cast<size_t>(pitch), rowWidth, packed);
            }
        }
    } else if (!area.IsEmpty() && alpha > 0) {
        const BlendColorRowFunction blendVectors = VectorBlendColorRow();
        for (int32_t y = area.y0; y < area.y1; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(area.x0);
            size_t x = blendVectors != nullptr ? blendVectors(row, rowWidth, packed) : 0;
            for (; x < rowWidth; ++x)
                row[x] = BlendOver(row[x], packed, alpha);
        }
    }
    BitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* pixels = GetBits();
    const int32_t pitch = GetBitsWidth();
    const GridArea area = ClampToGrid(rect.x, rect.y, rect.width, rect.height, pitch, GetBitsHeight());
    for (int32_t y = area.y0; y < area.y1 && area.x0 < area.x1; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        std::fill(row + area.x0, row + area.x1, 0u);
    }
    BitsChanged();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (FillStraightLine(x1, y1, x2, y2, color, drawMode))
        return;
    // Cut first: the walk below takes one step per pixel between the ends, on the grid or not.
    if (!ClipLineToGridMargin(x1, y1, x2, y2, GetBitsWidth(), GetBitsHeight()))
        return;

    if (drawMode == 0 || drawMode == 1) {
        const LinePixelWriter writer(color.ToInt(), drawMode);
        const LinePlotter plot(GetBits(), GetBitsWidth(), GetBitsHeight());
        const auto draw = [&](int64_t x, int64_t y) {
            if (plot.Contains(x, y))
                plot.At(x, y) = writer.Apply(plot.At(x, y));
        };

        // Bresenham stepping along the major axis from the end with the smaller major coordinate.
        const bool yMajor = std::abs(x2 - x1) <= std::abs(y2 - y1);
        double major0 = yMajor ? y1 : x1;
        double minor0 = yMajor ? x1 : y1;
        double major1 = yMajor ? y2 : x2;
        double minor1 = yMajor ? x2 : y2;
        if (major1 < major0) {
            std::swap(major0, major1);
            std::swap(minor0, minor1);
        }
        const int64_t minorStep = minor1 > minor0 ? 1 : -1;
        const double majorSpan = std::abs(major1 - major0);
        const double minorSpan = std::abs(minor1 - minor0);
        const double minorLow = std::min(minor0, minor1);
        const double minorHigh = std::max(minor0, minor1);
        const int64_t incE = TruncToInt32(2 * minorSpan);
        const int64_t incNE = TruncToInt32(2 * (minorSpan - majorSpan));
        int64_t error = TruncToInt32((minor0 - std::trunc(minor0)) * static_cast<double>(incE)
                                     + std::trunc(2 * minorSpan - majorSpan));

        int64_t minor = TruncToInt32(minor0);
        int64_t major = TruncToInt32(major0);
        const auto plotPoint = [&]() { yMajor ? draw(minor, major) : draw(major, minor); };
        plotPoint();
        // Past the grid's last row or column nothing more can land on it.
        const int64_t majorLimit = yMajor ? GetBitsHeight() : GetBitsWidth();
        for (major = TruncToInt32(major0 + 1); static_cast<double>(major) <= major1 && major < majorLimit; ++major) {
            if (error <= 0) {
                error += incE;
            } else {
                minor += minorStep;
                if (static_cast<double>(minor) < minorLow || static_cast<double>(minor) > minorHigh)
                    break;
                error += incNE;
            }
            plotPoint();
        }
    }
    BitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (FillStraightLine(x1, y1, x2, y2, color, drawMode))
        return;
    if (!ClipLineToGridMargin(x1, y1, x2, y2, GetBitsWidth(), GetBitsHeight()))
        return;

    if (drawMode == 0) {
        const LinePlotter plot(GetBits(), GetBitsWidth(), GetBitsHeight());
        const uint32_t packed = color.ToInt();
        const uint32_t alpha = packed >> 24;
        WalkLineAA(x1, y1, x2, y2, [&](int64_t x, int64_t y, uint32_t weight) {
            plot.Blend(x, y, packed, alpha < 255 ? (weight * (alpha + 1)) >> 8 : weight);
        });
    }
    BitsChanged();
}

void MemoryImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int /*drawMode*/,
                                            const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                            int mapHeight)
{
    uint32_t* pixels = GetBits();
    const int32_t pitch = GetBitsWidth();
    const uint32_t alpha = color.ToInt() >> 24;
    const uint32_t packed = color.ToInt();
    for (int i = 0; spans != nullptr && coverage != nullptr && i < count; ++i) {
        const Span& span = spans[i];
        // Only pixels both on the grid and on the coverage map can be weighted.
        const GridArea onGrid = ClampToGrid(span.x, span.y, span.width, 1, pitch, GetBitsHeight());
        const GridArea onMap = ClampToGrid(int64_t { span.x } - mapX, int64_t { span.y } - mapY, span.width, 1,
                                           std::max(mapWidth, 0), std::max(mapHeight, 0));
        const int64_t x0 = std::max<int64_t>(onGrid.x0, int64_t { onMap.x0 } + mapX);
        const int64_t x1 = std::min<int64_t>(onGrid.x1, int64_t { onMap.x1 } + mapX);
        if (onGrid.IsEmpty() || onMap.IsEmpty() || x0 >= x1)
            continue;
        uint32_t* row = pixels + static_cast<size_t>(span.y) * static_cast<size_t>(pitch);
        const uint8_t* mapRow = coverage + static_cast<size_t>(onMap.y0) * static_cast<size_t>(mapWidth);
        for (int64_t x = x0; x < x1; ++x) {
            const uint32_t weight = ((mapRow[x - mapX] + 2u) * alpha) >> 8;
            if (weight > 0)
                row[x] = BlendOver(row[x], packed, weight);
        }
    }
    BitsChanged();
}

bool MemoryImage::FillStraightLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    if (y1 == y2) {
        left = TruncToInt32(std::min(x1, x2));
        right = TruncToInt32(std::max(x1, x2));
        top = bottom = TruncToInt32(y1);
    } else if (x1 == x2) {
        left = right = TruncToInt32(x1);
        top = TruncToInt32(std::min(y1, y2));
        bottom = TruncToInt32(std::max(y1, y2));
    } else {
        return false;
    }
    // The part on the grid always fits a Rect, whatever the line's length.
    const GridArea area = ClampToGrid(left, top, right - left + 1, bottom - top + 1, GetBitsWidth(), GetBitsHeight());
    FillRect(Rect(area.x0, area.y0, std::max(area.x1 - area.x0, 0), std::max(area.y1 - area.y0, 0)), color,
             drawMode);
    return true;
}

} // namespace Vorn
