#pragma once

// The one generic triangle filler that every slot of TriFillFuncTable instantiates, and its
// stages: the frame (vertex order, edges, spans and the interpolation of the vertex values), the
// texel fetch, the colour stage and the write into each destination format. Every key is a
// template parameter, so the row and pixel loops test none of them.
//
// Pixel arithmetic is unsigned 32-bit and truncating throughout, with weights on a scale of 256;
// the frame works in 16.16 fixed point with 64-bit set-up products.

#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "VornAppFramework/rasteriser/TriFillVector.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Vorn {

// The five keys of a filler (TriFill.h).
struct TriFillKeys {
    TriFillTextureKey texture = TriFillTextureKey::None;
    TriFillFormatKey format = TriFillFormatKey::Argb;
    TriFillColourKey colour = TriFillColourKey::None;
    TriFillAdditiveKey additive = TriFillAdditiveKey::Blend;
    TriFillSamplingKey sampling = TriFillSamplingKey::Nearest;
};

// The keys whose slot is the given one (0..125); the inverse of TriFillSlot.
constexpr TriFillKeys TriFillSlotKeys(int32_t slot)
{
    TriFillKeys keys;
    if (slot < 18) {
        keys.format = TriFillFormatKey {slot / 6};
        keys.colour = TriFillColourKey {slot % 6 / 2};
        keys.additive = TriFillAdditiveKey {slot % 2};
        return keys;
    }
    const int32_t offset = (slot - 18) % 54;
    keys.texture = TriFillTextureKey {1 + (slot - 18) / 54};
    keys.format = TriFillFormatKey {offset / 18};
    keys.colour = TriFillColourKey {offset % 18 / 6};
    keys.additive = TriFillAdditiveKey {offset % 6 / 3};
    keys.sampling = TriFillSamplingKey {offset % 3};
    return keys;
}

// Frame arithmetic. Positions are 16.16 values; x positions are carried in 64 bits, which gives
// the same values as 32-bit stepping for every edge whose width is below 32768 times its height
// and keeps wider edges (slivers, which cross at most one row) meaningful instead of wrapping.

// The first whole row not above y.
inline int32_t TriFillRow(int32_t y)
{
    return static_cast<int32_t>((static_cast<int64_t>(y) + 0xFFFF) >> 16);
}

// x rounded up to a whole pixel, still in 16.16.
inline int64_t TriFillCeil16(int64_t x)
{
    return (x + 0xFFFF) & ~int64_t {0xFFFF};
}

// 2^48 / d truncated toward zero: the reciprocal of a 16.16 difference with 32 fraction bits.
inline int64_t TriFillReciprocal(int64_t d)
{
    return (int64_t {1} << 48) / d;
}

// The gradient of an interpolated value: delta x reciprocal, the product kept modulo 2^64, shifted
// right by 32, low 32 bits.
inline int32_t TriFillSlope(int64_t delta, int64_t reciprocal)
{
    const uint64_t product = static_cast<uint64_t>(delta) * static_cast<uint64_t>(reciprocal);
    return static_cast<int32_t>(static_cast<int64_t>(product) >> 32);
}

// The x gradient of an edge, exact: the same as TriFillSlope while that fits 32 bits.
inline int64_t TriFillWideSlope(int64_t delta, int64_t reciprocal)
{
    return static_cast<int64_t>((static_cast<__int128>(delta) * reciprocal) >> 32);
}

// g x d >> 16 for an interpolated value, low 32 bits.
inline int32_t TriFillMul16(int32_t g, int64_t d)
{
    const uint64_t product = static_cast<uint64_t>(static_cast<int64_t>(g)) * static_cast<uint64_t>(d);
    return static_cast<int32_t>(static_cast<int64_t>(product) >> 16);
}

// g x d >> 16 for an edge's x, exact.
inline int64_t TriFillWideMul16(int64_t g, int64_t d)
{
    return static_cast<int64_t>((static_cast<__int128>(g) * d) >> 16);
}

// A 32-bit difference of two values, wrapping, widened with its sign.
inline int64_t TriFillDifference(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// One vertex as the frame works on it: position and the N values the filler interpolates.
template <size_t N>
struct TriFillWorkVertex {
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, N> q {};
};

// What the long edge carries from the upper half into the lower one.
template <size_t N>
struct TriFillLongEdge {
    int64_t x = 0;
    int64_t dx = 0;
    std::array<uint32_t, N> q {};
    std::array<uint32_t, N> dq {};
    // Byte offset of the current row from the destination's pixel (0, 0).
    ptrdiff_t rowOffset = 0;
};

// The 16.16 columns a span may reach: the triangle's own x range widened by just under a quarter
// of a pixel. A computed edge only strays that far through the wrap-free arithmetic of a sliver;
// the entry keeps every vertex within a quarter pixel outside the clip edges, so no span leaves
// the clip rectangle.
struct TriFillSpanLimits {
    int64_t first = 0;
    int64_t end = 0;
};

// Whether a stage draws whole spans itself (a Span member) or only single pixels.
template <class Stage, class = void>
struct TriFillDrawsSpans : std::false_type {};

template <class Stage>
struct TriFillDrawsSpans<Stage, std::void_t<decltype(&Stage::Span)>> : std::true_type {};

// Calls stage(pixel, q) for count pixels from pixel on, q stepping by dq, or hands the whole
// span to a stage that draws spans.
template <size_t PixelBytes, size_t N, class Stage>
void TriFillDrawSpan(const Stage& stage, uint8_t* pixel, std::array<uint32_t, N>& q,
                     const std::array<uint32_t, N>& dq, int64_t count)
{
    if constexpr (TriFillDrawsSpans<Stage>::value) {
        stage.Span(pixel, q, dq, count);
    } else {
        for (; count > 0; --count) {
            stage(pixel, q);
            for (size_t i = 0; i < N; ++i)
                q[i] += dq[i];
            pixel += PixelBytes;
        }
    }
}

template <bool LongLeft, size_t PixelBytes, size_t N, class Stage>
void TriFillWalkRows(int32_t rows, TriFillLongEdge<N>& edge, int64_t xShort, int64_t dxShort,
                     const std::array<uint32_t, N>& dqX, uint8_t* bits, ptrdiff_t rowBytes,
                     const TriFillSpanLimits& limits, const Stage& stage)
{
    for (; rows > 0; --rows) {
        const int64_t left = LongLeft ? edge.x : xShort;
        const int64_t right = LongLeft ? xShort : edge.x;
        const int64_t first = std::max(TriFillCeil16(left), limits.first);
        const int64_t end = std::min(TriFillCeil16(right), limits.end);
        if (end > first) {
            // Starting values come from the long edge, whichever side it is on.
            const int64_t prestep = first - edge.x;
            std::array<uint32_t, N> q {};
            for (size_t i = 0; i < N; ++i)
                q[i] = edge.q[i] + static_cast<uint32_t>(TriFillMul16(static_cast<int32_t>(dqX[i]), prestep));
            uint8_t* pixel = bits + edge.rowOffset + static_cast<ptrdiff_t>(first >> 16) * static_cast<ptrdiff_t>(PixelBytes);
            TriFillDrawSpan<PixelBytes>(stage, pixel, q, dqX, (end - first) >> 16);
        }
        edge.x += edge.dx;
        xShort += dxShort;
        for (size_t i = 0; i < N; ++i)
            edge.q[i] += edge.dq[i];
        edge.rowOffset += rowBytes;
    }
}

template <bool LongLeft, size_t PixelBytes, size_t N, class Stage>
void TriFillWalkHalves(const TriFillWorkVertex<N>& top, const TriFillWorkVertex<N>& middle,
                       const TriFillWorkVertex<N>& bottom, int32_t firstRow, int32_t middleRow, int32_t endRow,
                       TriFillLongEdge<N>& edge, const std::array<uint32_t, N>& dqX, uint8_t* bits,
                       ptrdiff_t rowBytes, const TriFillSpanLimits& limits, const Stage& stage)
{
    if (middleRow != firstRow) {
        const int64_t reciprocal = TriFillReciprocal(int64_t {middle.y} - top.y);
        const int64_t dxShort = TriFillWideSlope(int64_t {middle.x} - top.x, reciprocal);
        const int64_t prestep = int64_t {firstRow} * 65536 - top.y;
        const int64_t xShort = top.x + TriFillWideMul16(dxShort, prestep);
        TriFillWalkRows<LongLeft, PixelBytes>(middleRow - firstRow, edge, xShort, dxShort, dqX, bits, rowBytes,
                                              limits, stage);
    }
    if (endRow != middleRow) {
        const int64_t reciprocal = TriFillReciprocal(int64_t {bottom.y} - middle.y);
        const int64_t dxShort = TriFillWideSlope(int64_t {bottom.x} - middle.x, reciprocal);
        const int64_t prestep = int64_t {middleRow} * 65536 - middle.y;
        const int64_t xShort = middle.x + TriFillWideMul16(dxShort, prestep);
        TriFillWalkRows<LongLeft, PixelBytes>(endRow - middleRow, edge, xShort, dxShort, dqX, bits, rowBytes,
                                              limits, stage);
    }
}

// A small triangle spends most of its time waiting for its destination rows, one after the
// other; asking for all of them before the first is drawn lets the waits overlap. Larger ones
// stream through whole cache lines, which the processor fetches ahead by itself. Only a hint:
// the addresses are never dereferenced, so columns just outside the buffer do no harm.
template <size_t PixelBytes>
void TriFillPrefetchRows(const uint8_t* bits, ptrdiff_t rowOffset, ptrdiff_t rowBytes, int32_t rows,
                         const TriFillSpanLimits& limits)
{
    constexpr int64_t MaxLines = 48;
    constexpr int64_t Line = 64;
    const int64_t first = (limits.first >> 16) * static_cast<int64_t>(PixelBytes);
    const int64_t end = (limits.end >> 16) * static_cast<int64_t>(PixelBytes);
    const int64_t linesPerRow = (end - first + 2 * Line - 1) / Line;
    if (rows <= 0 || end <= first || linesPerRow * rows > MaxLines)
        return;
    auto row = reinterpret_cast<uintptr_t>(bits) + static_cast<uintptr_t>(rowOffset);
    for (int32_t r = 0; r < rows; ++r, row += static_cast<uintptr_t>(rowBytes)) {
        const uintptr_t from = (row + static_cast<uintptr_t>(first)) & ~uintptr_t {Line - 1};
        for (uintptr_t line = from; line < row + static_cast<uintptr_t>(end); line += Line)
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    }
}

// The frame: calls stage(pixel address, values) for every pixel whose centre (c, r) lies inside
// the triangle under the top-left rule (top.y <= r < bottom.y, ceil(left(r)) <= c <
// ceil(right(r))), rows top to bottom and each row left to right, with the N values
// interpolated to the pixel. The vertices come ordered by y. Rows step by pitch rounded down to
// whole pixels.
template <size_t PixelBytes, size_t N, class Stage>
void TriFillSetup(const TriFillWorkVertex<N>& top, const TriFillWorkVertex<N>& middle,
                  const TriFillWorkVertex<N>& bottom, uint8_t* bits, uint32_t pitch, const Stage& stage)
{
    const int32_t firstRow = TriFillRow(top.y);
    const int32_t middleRow = TriFillRow(middle.y);
    const int32_t endRow = TriFillRow(bottom.y);
    if (firstRow == endRow)
        return;

    TriFillLongEdge<N> edge;
    const int64_t longReciprocal = TriFillReciprocal(int64_t {bottom.y} - top.y);
    edge.dx = TriFillWideSlope(int64_t {bottom.x} - top.x, longReciprocal);
    for (size_t i = 0; i < N; ++i)
        edge.dq[i] = static_cast<uint32_t>(TriFillSlope(TriFillDifference(bottom.q[i], top.q[i]), longReciprocal));

    // The long edge through the middle vertex's height: no width there, nothing to draw.
    const int64_t upperHeight = int64_t {middle.y} - top.y;
    const int64_t xAtMiddle = top.x + TriFillWideMul16(edge.dx, upperHeight);
    if (xAtMiddle == middle.x)
        return;
    const bool longLeft = xAtMiddle < middle.x;

    std::array<uint32_t, N> dqX {};
    if constexpr (N > 0) {
        const int64_t widthReciprocal = TriFillReciprocal(middle.x - xAtMiddle);
        for (size_t i = 0; i < N; ++i) {
            const int64_t alongLong = (int64_t {static_cast<int32_t>(edge.dq[i])} * upperHeight) >> 16;
            dqX[i] = static_cast<uint32_t>(TriFillSlope(int64_t {middle.q[i]} - alongLong - top.q[i], widthReciprocal));
        }
    }

    const int64_t prestep = int64_t {firstRow} * 65536 - top.y;
    edge.x = top.x + TriFillWideMul16(edge.dx, prestep);
    for (size_t i = 0; i < N; ++i)
        edge.q[i] = static_cast<uint32_t>(top.q[i]) +
                    static_cast<uint32_t>(TriFillMul16(static_cast<int32_t>(edge.dq[i]), prestep));

    const auto rowBytes = static_cast<ptrdiff_t>(pitch / PixelBytes * PixelBytes);
    edge.rowOffset = static_cast<ptrdiff_t>(firstRow) * rowBytes;

    const int32_t minX = std::min({top.x, middle.x, bottom.x});
    const int32_t maxX = std::max({top.x, middle.x, bottom.x});
    const TriFillSpanLimits limits {TriFillCeil16(int64_t {minX} - 0x3FFF), TriFillCeil16(int64_t {maxX} + 0x3FFF)};
    TriFillPrefetchRows<PixelBytes>(bits, edge.rowOffset, rowBytes, endRow - firstRow, limits);

    if (longLeft)
        TriFillWalkHalves<true, PixelBytes>(top, middle, bottom, firstRow, middleRow, endRow, edge, dqX, bits,
                                            rowBytes, limits, stage);
    else
        TriFillWalkHalves<false, PixelBytes>(top, middle, bottom, firstRow, middleRow, endRow, edge, dqX, bits,
                                             rowBytes, limits, stage);
}

template <TriFillTextureKey TextureKey>
uint32_t TriFillTexel(const TriFillTexels& texels, size_t index)
{
    if constexpr (TextureKey == TriFillTextureKey::Argb)
        return texels.argb[index];
    else
        return texels.palette[texels.indices[index]];
}

// The texel under (u, v), 16.16 texels taken as unsigned: only the combined index is bounded, so
// a column past the row's end reads on into the next row, and texel 0 lies beyond the last one.
template <TriFillTextureKey TextureKey>
uint32_t TriFillFetchNearest(const TriFillTexels& texels, uint32_t u, uint32_t v)
{
    const uint32_t index = (v >> 16) * texels.width + (u >> 16);
    return index < texels.size ? TriFillTexel<TextureKey>(texels, index) : 0;
}

// Four texels around (u, v) weighted by distance and by their own alphas: alpha in the top byte
// (at most 254), colour already weighted by alpha (at most 253). Neighbours beyond the texture
// repeat its edge. Needs a texture of at least one texel.
template <TriFillTextureKey TextureKey>
uint32_t TriFillFetchBilinear(const TriFillTexels& texels, uint32_t u, uint32_t v)
{
    const uint32_t uCentred = u - 0x8000;
    const uint32_t vCentred = v - 0x8000;
    const int32_t column = static_cast<int32_t>(uCentred) >> 16;
    const int32_t row = static_cast<int32_t>(vCentred) >> 16;
    const uint32_t fu = (uCentred & 0xFFFE) + 1;
    const uint32_t fv = (vCentred & 0xFFFE) + 1;

    const auto width = static_cast<size_t>(texels.columns);
    uint32_t t00 = 0, t10 = 0, t01 = 0, t11 = 0;
    if (column >= 0 && column < texels.columns - 1 && row >= 0 && row < texels.rows - 1) {
        const size_t k = static_cast<size_t>(row) * width + static_cast<size_t>(column);
        t00 = TriFillTexel<TextureKey>(texels, k);
        t10 = TriFillTexel<TextureKey>(texels, k + 1);
        t01 = TriFillTexel<TextureKey>(texels, k + width);
        t11 = TriFillTexel<TextureKey>(texels, k + width + 1);
    } else {
        const auto clampColumn = [&](int32_t c) { return static_cast<size_t>(std::clamp(c, 0, texels.columns - 1)); };
        const auto clampRow = [&](int32_t r) { return static_cast<size_t>(std::clamp(r, 0, texels.rows - 1)); };
        const size_t c0 = clampColumn(column);
        const size_t c1 = clampColumn(column + 1);
        const size_t r0 = clampRow(row) * width;
        const size_t r1 = clampRow(row + 1) * width;
        t00 = TriFillTexel<TextureKey>(texels, r0 + c0);
        t10 = TriFillTexel<TextureKey>(texels, r0 + c1);
        t01 = TriFillTexel<TextureKey>(texels, r1 + c0);
        t11 = TriFillTexel<TextureKey>(texels, r1 + c1);
    }

    // The fractions are odd and never 0 or 65536, so every product stays below 2^32 and the four
    // distance weights sum to 65534. The alpha weights then sum to at most 254, so each channel's
    // weighted sum stays below 2^16 and red and blue can share one multiplication in their own
    // 16-bit lanes.
    uint32_t alpha = 0;
    uint32_t redBlue = 0;
    uint32_t green = 0;
    const auto add = [&](uint32_t texel, uint32_t distance) {
        const uint32_t weight = (distance * (texel >> 24)) >> 16;
        alpha += weight;
        redBlue += (texel & 0x00FF00FF) * weight;
        green += (texel & 0x0000FF00) * weight;
    };
    add(t00, ((65536 - fu) * (65536 - fv)) >> 16);
    add(t10, (fu * (65536 - fv)) >> 16);
    add(t01, ((65536 - fu) * fv) >> 16);
    add(t11, (fu * fv) >> 16);
    return alpha << 24 | ((redBlue >> 24) & 0xFF) << 16 | ((green >> 16) & 0xFF) << 8 | ((redBlue >> 8) & 0xFF);
}

// The texel or filtered texel of the pixel, or false when the pixel is left alone: never under
// sampling key Nearest, at texel alpha 8 or less under AlphaTest, at filtered alpha 8 or less under
// Bilinear.
template <TriFillTextureKey TextureKey, TriFillSamplingKey SamplingKey>
bool TriFillSampleTexel(const TriFillTexels& texels, uint32_t u, uint32_t v, uint32_t& texel)
{
    if constexpr (SamplingKey == TriFillSamplingKey::Bilinear)
        texel = TriFillFetchBilinear<TextureKey>(texels, u, v);
    else
        texel = TriFillFetchNearest<TextureKey>(texels, u, v);
    if constexpr (SamplingKey == TriFillSamplingKey::Nearest)
        return true;
    else
        return (texel >> 24) > 8;
}

// Source colour (0x00RRGGBB) and alpha of one pixel.
struct TriFillSource {
    uint32_t colour = 0;
    uint32_t alpha = 0;
};

// An interpolated 16.16 channel as a factor: its integer part, held to 0..255 since rounding can
// carry it a little outside the vertices' range.
inline uint32_t TriFillColourFactor(uint32_t value)
{
    const auto signedValue = static_cast<int32_t>(value);
    if (signedValue < 0)
        return 0;
    return std::min<uint32_t>(static_cast<uint32_t>(signedValue) >> 16, 255);
}

// factors are alpha, red, green, blue (unused under colour key None). Without a texture the texel is
// opaque white. Under sampling key Nearest the texel's alpha counts as 255.
template <TriFillColourKey ColourKey, TriFillSamplingKey SamplingKey>
TriFillSource TriFillModulateTexel(uint32_t texel, const std::array<uint32_t, 4>& factors)
{
    TriFillSource source;
    if constexpr (ColourKey == TriFillColourKey::None) {
        source.colour = texel & 0xFFFFFF;
        source.alpha = SamplingKey == TriFillSamplingKey::Nearest ? 255 : texel >> 24;
    } else {
        for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t shift = 16 - 8 * c;
            uint32_t channel = ((((texel >> shift) & 0xFF) * factors[c + 1]) >> 8) & 0xFF;
            if constexpr (SamplingKey == TriFillSamplingKey::Bilinear)
                channel = ((channel * factors[0]) >> 8) & 0xFF;
            source.colour |= channel << shift;
        }
        source.alpha = (factors[0] * (SamplingKey == TriFillSamplingKey::Nearest ? 255 : texel >> 24)) >> 8;
    }
    return source;
}

// The display's layout as a filler of a display format key copies it at the start of a call; index
// 0 red, 1 green, 2 blue.
struct TriFillDisplayChannels {
    // 24 - red bits, 16 - green bits, 8 - blue bits: what keeps a channel's top bits.
    std::array<uint32_t, 3> rightShift {};
    std::array<uint32_t, 3> shift {};
    std::array<uint32_t, 3> mask {};
};

inline TriFillDisplayChannels TriFillReadChannels(const TriFillContext& context)
{
    TriFillDisplayChannels channels;
    for (size_t c = 0; c < 3; ++c) {
        channels.rightShift[c] = static_cast<uint32_t>(24 - 8 * static_cast<int32_t>(c) - context.channels[c].bits);
        channels.shift[c] = static_cast<uint32_t>(context.channels[c].shift);
        channels.mask[c] = context.channels[c].mask;
    }
    return channels;
}

// The top bits of each 8-bit channel of colour, in place in the display layout; packed gets
// each channel, the result their union.
inline uint32_t TriFillPackDisplayPixel(uint32_t colour, const TriFillDisplayChannels& channels,
                                        std::array<uint32_t, 3>& packed)
{
    uint32_t pixel = 0;
    for (size_t c = 0; c < 3; ++c) {
        packed[c] = ((colour & (0xFF0000u >> (8 * c))) >> channels.rightShift[c]) << channels.shift[c];
        pixel |= packed[c];
    }
    return pixel;
}

// Mixes the packed source into the display pixel with weights alpha and 256 - alpha (alpha below
// 240), each channel in place under its mask; bits outside the masks become 0. A weighted
// (bilinear) source already carries its alpha.
template <bool Weighted>
uint32_t TriFillBlendDisplayPixel(const std::array<uint32_t, 3>& packed, uint32_t alpha, uint32_t dest,
                                  const TriFillDisplayChannels& channels)
{
    uint32_t out = 0;
    for (size_t c = 0; c < 3; ++c) {
        const uint32_t term = Weighted ? packed[c] : (packed[c] * alpha) >> 8;
        out |= ((((dest & channels.mask[c]) * (256 - alpha)) >> 8) + term) & channels.mask[c];
    }
    return out;
}

// Composes the source over an A8R8G8B8 pixel that has an alpha of its own (alpha below 240);
// false when the result would be nothing (source and destination alpha both 0).
template <bool Weighted>
bool TriFillBlendArgbPixel(uint32_t colour, uint32_t alpha, uint32_t dest, uint32_t& out)
{
    const uint32_t weight = 256 - alpha;
    const uint32_t destAlpha = dest >> 24;
    const uint32_t coverage = 256 - (((256 - destAlpha) * weight) >> 8);
    if (coverage == 0)
        return false;
    out = (coverage - 1) << 24;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t source = (colour >> shift) & 0xFF;
        const uint32_t term = Weighted ? source : (source * alpha) >> 8;
        const uint32_t below = (((dest >> shift) & 0xFF) * destAlpha) >> 8;
        const uint32_t sum = 256 * term + weight * below;
        // Over an opaque pixel the coverage is 256, and the division a shift.
        out |= std::min<uint32_t>(255, coverage == 256 ? sum >> 8 : sum / coverage) << shift;
    }
    return true;
}

// Adds terms (red, green, blue; each at most 255) to the A8R8G8B8 pixel through the 512-entry
// saturating table; the alpha byte stays.
inline uint32_t TriFillAddArgbPixel(uint32_t dest, const std::array<uint32_t, 3>& terms, const uint8_t* add8)
{
    return (dest & 0xFF000000) | uint32_t {add8[((dest >> 16) & 0xFF) + terms[0]]} << 16 |
           uint32_t {add8[((dest >> 8) & 0xFF) + terms[1]]} << 8 | uint32_t {add8[(dest & 0xFF) + terms[2]]};
}

// Adds narrowed terms (each at most its channel's maximum) to the display pixel through the
// channels' saturation tables; bits outside the masks become 0.
inline uint32_t TriFillAddDisplayPixel(uint32_t dest, const std::array<uint32_t, 3>& terms,
                                       const TriFillDisplayChannels& channels,
                                       const std::array<const int32_t*, 3>& saturate)
{
    uint32_t out = 0;
    for (size_t c = 0; c < 3; ++c) {
        const uint32_t channel = (dest & channels.mask[c]) >> channels.shift[c];
        out |= static_cast<uint32_t>(saturate[c][channel + terms[c]]) << channels.shift[c];
    }
    return out;
}

template <TriFillFormatKey FormatKey>
uint32_t TriFillLoadPixel(const uint8_t* pixel)
{
    if constexpr (FormatKey == TriFillFormatKey::Display16) {
        uint16_t value = 0;
        std::memcpy(&value, pixel, sizeof(value));
        return value;
    } else {
        uint32_t value = 0;
        std::memcpy(&value, pixel, sizeof(value));
        return value;
    }
}

template <TriFillFormatKey FormatKey>
void TriFillStorePixel(uint8_t* pixel, uint32_t value)
{
    if constexpr (FormatKey == TriFillFormatKey::Display16) {
        const auto narrow = static_cast<uint16_t>(value & 0xFFFF);
        std::memcpy(pixel, &narrow, sizeof(narrow));
    } else {
        std::memcpy(pixel, &value, sizeof(value));
    }
}

// The per-pixel work of one key combination, with what it needs read once per call.
template <TriFillTextureKey TextureKey, TriFillFormatKey FormatKey, TriFillColourKey ColourKey,
          TriFillAdditiveKey AdditiveKey, TriFillSamplingKey SamplingKey>
class TriFillPixelStage {
public:
    // a, r, g, b under colour key Vertex, then u, v under a texture.
    static constexpr size_t ColourValues = ColourKey == TriFillColourKey::Vertex ? 4 : 0;
    static constexpr size_t AttributeCount = ColourValues + (TextureKey != TriFillTextureKey::None ? 2 : 0);
    static constexpr size_t PixelBytes = FormatKey == TriFillFormatKey::Display16 ? 2 : 4;

    // False when the call can draw nothing: no display for a display surface, no add table for
    // additive A8R8G8B8 drawing, or an empty texture to filter.
    bool Prepare(const TriFillContext& context, const TriFillTextureInfo* texture, const TriFillColour* colour)
    {
        if constexpr (TextureKey != TriFillTextureKey::None) {
            texels.argb = static_cast<const uint32_t*>(texture->texels);
            texels.indices = static_cast<const uint8_t*>(texture->texels);
            texels.palette = texture->palette;
            texels.width = static_cast<uint32_t>(texture->width);
            texels.size = texture->size;
            texels.columns = texture->width;
            texels.rows = texture->height;
            // Clamping needs at least one texel; with none every filtered alpha would be 0.
            if (SamplingKey == TriFillSamplingKey::Bilinear && (texels.columns <= 0 || texels.rows <= 0))
                return false;
        }
        if constexpr (VectorGroups || VertexColourGroups)
            vectorSpans = TriFillVectorSpans() && (AdditiveKey == TriFillAdditiveKey::Blend || context.addTableSaturates);
        if constexpr (ColourKey == TriFillColourKey::Strip)
            factors = {static_cast<uint32_t>(colour->alpha), static_cast<uint32_t>(colour->red),
                       static_cast<uint32_t>(colour->green), static_cast<uint32_t>(colour->blue)};
        if constexpr (FormatKey != TriFillFormatKey::Argb) {
            if (!context.hasDisplay)
                return false;
            channels = TriFillReadChannels(context);
            for (size_t c = 0; c < 3; ++c)
                saturate[c] = context.saturate[c].data();
        } else if constexpr (AdditiveKey == TriFillAdditiveKey::Add) {
            add8 = context.addTable;
            if (add8 == nullptr)
                return false;
        }
        return true;
    }

    // The vertex as the frame interpolates it, with the strip colour folded into its colour
    // channels under colour key Vertex: c x colour >> 8 in unsigned 32-bit arithmetic, so a channel of
    // 255 under 255 becomes 254 + 1/256 with its fraction kept.
    static TriFillWorkVertex<AttributeCount> Gather(const TriFillFixedVertex& vertex, const TriFillColour* colour)
    {
        TriFillWorkVertex<AttributeCount> work;
        work.x = vertex.x;
        work.y = vertex.y;
        if constexpr (ColourKey == TriFillColourKey::Vertex) {
            const auto fold = [](int32_t channel, int32_t factor) {
                return static_cast<int32_t>((static_cast<uint32_t>(channel) * static_cast<uint32_t>(factor)) >> 8);
            };
            work.q[0] = fold(vertex.a, colour->alpha);
            work.q[1] = fold(vertex.r, colour->red);
            work.q[2] = fold(vertex.g, colour->green);
            work.q[3] = fold(vertex.b, colour->blue);
        }
        if constexpr (TextureKey != TriFillTextureKey::None) {
            work.q[ColourValues] = vertex.u;
            work.q[ColourValues + 1] = vertex.v;
        }
        return work;
    }

    void operator()(uint8_t* pixel, const std::array<uint32_t, AttributeCount>& q) const
    {
        uint32_t texel = 0xFFFFFFFF;
        if constexpr (TextureKey != TriFillTextureKey::None) {
            if (!TriFillSampleTexel<TextureKey, SamplingKey>(texels, q[ColourValues], q[ColourValues + 1], texel))
                return;
        }
        std::array<uint32_t, 4> pixelFactors = factors;
        if constexpr (ColourKey == TriFillColourKey::Vertex) {
            for (size_t i = 0; i < 4; ++i)
                pixelFactors[i] = TriFillColourFactor(q[i]);
        }
        Write(pixel, TriFillModulateTexel<ColourKey, SamplingKey>(texel, pixelFactors));
    }

    // The pixels of one span: four at a time through the vector groups where this filler has
    // them, the rest and every group handed back one by one.
    void Span(uint8_t* pixel, std::array<uint32_t, AttributeCount>& q, const std::array<uint32_t, AttributeCount>& dq,
              int64_t count) const
    {
        const auto step = [&q, &dq] {
            for (size_t i = 0; i < AttributeCount; ++i)
                q[i] += dq[i];
        };
        if constexpr (VectorGroups || VertexColourGroups) {
            if (vectorSpans) {
                for (; count >= 4; count -= 4) {
                    if (DrawGroup(pixel, q, dq)) {
                        for (size_t i = 0; i < AttributeCount; ++i)
                            q[i] += 4 * dq[i];
                        pixel += 4 * PixelBytes;
                        continue;
                    }
                    for (int32_t i = 0; i < 4; ++i) {
                        (*this)(pixel, q);
                        step();
                        pixel += PixelBytes;
                    }
                }
            }
        }
        for (; count > 0; --count) {
            (*this)(pixel, q);
            step();
            pixel += PixelBytes;
        }
    }

private:
    // 32-bit texels blended or added into an A8R8G8B8 buffer, untinted or tinted by the strip
    // colour: u and v are the only values interpolated.
    static constexpr bool VectorGroups = TriFillHasVectorGroups && TextureKey == TriFillTextureKey::Argb &&
                                         FormatKey == TriFillFormatKey::Argb && ColourKey != TriFillColourKey::Vertex;
    // Untextured A8R8G8B8 pixels coloured from the vertices: a, r, g, b interpolated.
    static constexpr bool VertexColourGroups = TriFillHasVectorGroups && TextureKey == TriFillTextureKey::None &&
                                               FormatKey == TriFillFormatKey::Argb &&
                                               ColourKey == TriFillColourKey::Vertex;

    // Four pixels at once; false, with nothing written, when they have to be drawn one by one.
    bool DrawGroup(uint8_t* pixel, const std::array<uint32_t, AttributeCount>& q,
                   const std::array<uint32_t, AttributeCount>& dq) const
    {
        if constexpr (VertexColourGroups)
            return TriFillVertexColourGroup<AdditiveKey>(pixel, q, dq);
        else
            return TriFillVectorGroup<ColourKey, SamplingKey, AdditiveKey>(pixel, texels, q[0], q[1], dq[0], dq[1],
                                                                            factors);
    }

    // No alpha at all: written opaque, added at full strength.
    static constexpr bool Opaque = ColourKey == TriFillColourKey::None && SamplingKey == TriFillSamplingKey::Nearest;
    static constexpr bool Weighted = SamplingKey == TriFillSamplingKey::Bilinear;

    void Write(uint8_t* pixel, const TriFillSource& source) const
    {
        if constexpr (AdditiveKey == TriFillAdditiveKey::Blend) {
            const bool opaque = Opaque || source.alpha >= 240;
            if constexpr (FormatKey == TriFillFormatKey::Argb) {
                if (opaque) {
                    TriFillStorePixel<FormatKey>(pixel, 0xFF000000 | source.colour);
                    return;
                }
                uint32_t out = 0;
                if (TriFillBlendArgbPixel<Weighted>(source.colour, source.alpha, TriFillLoadPixel<FormatKey>(pixel), out))
                    TriFillStorePixel<FormatKey>(pixel, out);
            } else {
                std::array<uint32_t, 3> packed {};
                const uint32_t value = TriFillPackDisplayPixel(source.colour, channels, packed);
                if (opaque) {
                    TriFillStorePixel<FormatKey>(pixel, value);
                    return;
                }
                TriFillStorePixel<FormatKey>(pixel, TriFillBlendDisplayPixel<Weighted>(
                                                        packed, source.alpha, TriFillLoadPixel<FormatKey>(pixel), channels));
            }
        } else {
            // A weighted source carries its alpha already; the others scale below 240.
            const bool fullStrength = Opaque || Weighted || source.alpha >= 240;
            std::array<uint32_t, 3> terms {};
            for (size_t c = 0; c < 3; ++c) {
                uint32_t term = source.colour & (0xFF0000u >> (8 * c));
                // Display channels are narrowed to their width before they are scaled.
                term >>= FormatKey == TriFillFormatKey::Argb ? 16 - 8 * c : channels.rightShift[c];
                terms[c] = fullStrength ? term : (term * source.alpha) >> 8;
            }
            const uint32_t dest = TriFillLoadPixel<FormatKey>(pixel);
            if constexpr (FormatKey == TriFillFormatKey::Argb)
                TriFillStorePixel<FormatKey>(pixel, TriFillAddArgbPixel(dest, terms, add8));
            else
                TriFillStorePixel<FormatKey>(pixel, TriFillAddDisplayPixel(dest, terms, channels, saturate));
        }
    }

    TriFillTexels texels;
    std::array<uint32_t, 4> factors {};
    TriFillDisplayChannels channels;
    std::array<const int32_t*, 3> saturate {};
    const uint8_t* add8 = nullptr;
    bool vectorSpans = false;
};

template <TriFillTextureKey TextureKey, TriFillFormatKey FormatKey, TriFillColourKey ColourKey,
          TriFillAdditiveKey AdditiveKey, TriFillSamplingKey SamplingKey>
void TriFillFill(const TriFillFixedVertex* vertices, void* bits, uint32_t pitch, const TriFillTextureInfo* texture,
                 const TriFillColour* colour)
{
    using Stage = TriFillPixelStage<TextureKey, FormatKey, ColourKey, AdditiveKey, SamplingKey>;
    if constexpr (ColourKey != TriFillColourKey::None) {
        if (colour->alpha == 0)
            return;
    }
    Stage stage;
    if (!stage.Prepare(TriFillGetContext(), texture, colour))
        return;

    // Three compare-and-exchange steps, exchanging only on a strictly greater y: vertices with
    // equal y keep their given order.
    const TriFillFixedVertex* top = &vertices[0];
    const TriFillFixedVertex* middle = &vertices[1];
    const TriFillFixedVertex* bottom = &vertices[2];
    if (top->y > middle->y)
        std::swap(top, middle);
    if (middle->y > bottom->y)
        std::swap(middle, bottom);
    if (top->y > middle->y)
        std::swap(top, middle);

    TriFillSetup<Stage::PixelBytes>(Stage::Gather(*top, colour), Stage::Gather(*middle, colour),
                                    Stage::Gather(*bottom, colour), static_cast<uint8_t*>(bits), pitch, stage);
}

template <int32_t Slot>
constexpr TriFillFunc TriFillSlotFiller()
{
    constexpr TriFillKeys keys = TriFillSlotKeys(Slot);
    static_assert(TriFillSlot(keys.texture, keys.format, keys.colour, keys.additive, keys.sampling) ==
                  static_cast<uint32_t>(Slot));
    return &TriFillFill<keys.texture, keys.format, keys.colour, keys.additive, keys.sampling>;
}

// Stores the filler of every slot First + offset.
template <int32_t First, int32_t... Offsets>
void TriFillStoreSlots(std::array<TriFillFunc, TriFillSlotCount>& table, std::integer_sequence<int32_t, Offsets...>)
{
    ((table[static_cast<size_t>(First + Offsets)] = TriFillSlotFiller<First + Offsets>()), ...);
}

// Slots 0 to 71: untextured fillers and fillers of 32-bit texels (TriFillFillers.cpp).
void TriFillStoreCoreSlots(std::array<TriFillFunc, TriFillSlotCount>& table);
// Slots 72 to 125: fillers of palette texels (TriFillPaletteFillers.cpp).
void TriFillStorePaletteSlots(std::array<TriFillFunc, TriFillSlotCount>& table);

} // namespace Vorn
