#pragma once

// The vector form of the commonest fillers' pixel work into A8R8G8B8 buffers, blended or added:
// 32-bit texels untinted or tinted by the strip colour, nearest or filtered, and untextured
// pixels coloured from the vertices. It
// takes four pixels of a span at a time and gives exactly the bits of the per-pixel stage in
// TriFillFiller.h, which stays the definition; a group it cannot do exactly (a filtered texel
// whose neighbours leave the texture, or a pixel to blend over a destination that is not opaque
// or at source alpha 0, where the per-pixel form divides) it hands back untouched, and the caller
// draws that group pixel by pixel.
//
// All lanes hold products below 2^16: texel channels and factors are at most 255, distance
// weights below 2^16 meet alphas of at most 255 only through the high half of a 16 x 16 product.

#include "VornAppFramework/rasteriser/TriFill.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vorn {

// Which code the fillers run: the vector spans where a filler has them, or the per-pixel
// reference everywhere (tests compare the two). Answers the previous setting.
enum class TriFillPath { Fastest, Reference };
TriFillPath TriFillSetPath(TriFillPath path);
// True while the vector spans may run; the fillers read it once per call.
bool TriFillVectorSpans();

// The texture as one filler call reads it.
struct TriFillTexels {
    const uint32_t* argb = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* palette = nullptr;
    // width as the nearest fetch multiplies with it, and its bound.
    uint32_t width = 0;
    uint32_t size = 0;
    int32_t columns = 0;
    int32_t rows = 0;
};

#if defined(__SSE2__)

constexpr bool TriFillHasVectorGroups = true;

// Four 32-bit values as one vector, built in registers: a vector load of values just stored
// one by one would wait for the stores.
inline __m128i TriFillVector4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return _mm_setr_epi32(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
}

// The texel of the nearest fetch: only the combined index is bounded, and an index past the end
// reads as 0.
inline uint32_t TriFillNearestTexel(const TriFillTexels& texels, uint32_t u, uint32_t v)
{
    const uint32_t index = (v >> 16) * texels.width + (u >> 16);
    return index < texels.size ? texels.argb[index] : 0;
}

inline __m128i TriFillGatherNearest(const TriFillTexels& texels, uint32_t u, uint32_t v, uint32_t du, uint32_t dv)
{
    return TriFillVector4(TriFillNearestTexel(texels, u, v), TriFillNearestTexel(texels, u + du, v + dv),
                          TriFillNearestTexel(texels, u + 2 * du, v + 2 * dv),
                          TriFillNearestTexel(texels, u + 3 * du, v + 3 * dv));
}

// Unsigned 16-bit lanes of the pixels' channels, one pixel's b, g, r, a after the other's.
inline __m128i TriFillWidenLow(__m128i pixels)
{
    return _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
}

inline __m128i TriFillWidenHigh(__m128i pixels)
{
    return _mm_unpackhi_epi8(pixels, _mm_setzero_si128());
}

// Each pixel's 32-bit lane value (below 2^15) repeated over its four 16-bit channel lanes:
// pixels 0 and 1 in low, 2 and 3 in high.
inline void TriFillSpread(__m128i values, __m128i& low, __m128i& high)
{
    const __m128i narrow = _mm_packs_epi32(values, values);
    const __m128i pairs = _mm_unpacklo_epi16(narrow, narrow);
    low = _mm_unpacklo_epi32(pairs, pairs);
    high = _mm_unpackhi_epi32(pairs, pairs);
}

// (a x b) >> 8 in each 16-bit lane; the products stay below 2^16.
inline __m128i TriFillMulShift8(__m128i a, __m128i b)
{
    return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8);
}

// The filtered texels of four pixels, as TriFillFetchBilinear makes them; false, with nothing
// read, when a pixel's neighbours reach beyond the texture (the per-pixel fetch repeats the edge).
inline bool TriFillGatherBilinear(const TriFillTexels& texels, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                  __m128i& filtered)
{
    std::array<uint32_t, 4> uCentred {};
    std::array<uint32_t, 4> vCentred {};
    std::array<const uint32_t*, 4> corners {};
    for (size_t i = 0; i < 4; ++i) {
        uCentred[i] = u - 0x8000;
        vCentred[i] = v - 0x8000;
        const int32_t column = static_cast<int32_t>(uCentred[i]) >> 16;
        const int32_t row = static_cast<int32_t>(vCentred[i]) >> 16;
        if (column < 0 || column >= texels.columns - 1 || row < 0 || row >= texels.rows - 1)
            return false;
        corners[i] = texels.argb + static_cast<size_t>(row) * static_cast<size_t>(texels.columns) +
                     static_cast<size_t>(column);
        u += du;
        v += dv;
    }
    const auto load = [](const std::array<uint32_t, 4>& values) {
        return TriFillVector4(values[0], values[1], values[2], values[3]);
    };
    // Neighbour n of each pixel: right of the corner for odd n, below it from n = 2.
    const auto neighbour = [&corners, &texels](size_t n) {
        const size_t offset = (n & 1) + (n >> 1) * static_cast<size_t>(texels.columns);
        return TriFillVector4(corners[0][offset], corners[1][offset], corners[2][offset], corners[3][offset]);
    };
    // Odd fractions in 1..65535 and their complements, in the low half of each 32-bit lane, so
    // that the high half of a 16 x 16 product is the reference's 32-bit product shifted by 16.
    const __m128i fractionMask = _mm_set1_epi32(0xFFFE);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i full = _mm_set1_epi32(65536);
    const __m128i fu = _mm_add_epi32(_mm_and_si128(load(uCentred), fractionMask), one);
    const __m128i fv = _mm_add_epi32(_mm_and_si128(load(vCentred), fractionMask), one);
    const __m128i restU = _mm_sub_epi32(full, fu);
    const __m128i restV = _mm_sub_epi32(full, fv);
    // A plain array: std::array would drop the vector type's alignment attribute.
    const __m128i distances[4] = {_mm_mulhi_epu16(restU, restV), _mm_mulhi_epu16(fu, restV),
                                  _mm_mulhi_epu16(restU, fv), _mm_mulhi_epu16(fu, fv)};

    // Colour channels keep their value and the alpha lane becomes 256, so the weighted sums give
    // colour x weight and 256 x the summed weights.
    const __m128i colourLanes = _mm_setr_epi16(0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 0x100, 0, 0, 0, 0x100);
    __m128i sumLow = _mm_setzero_si128();
    __m128i sumHigh = _mm_setzero_si128();
    for (size_t n = 0; n < 4; ++n) {
        const __m128i texel = neighbour(n);
        const __m128i weight = _mm_mulhi_epu16(distances[n], _mm_srli_epi32(texel, 24));
        __m128i weightLow;
        __m128i weightHigh;
        TriFillSpread(weight, weightLow, weightHigh);
        const __m128i low = _mm_or_si128(_mm_and_si128(TriFillWidenLow(texel), colourLanes), alphaLane);
        const __m128i high = _mm_or_si128(_mm_and_si128(TriFillWidenHigh(texel), colourLanes), alphaLane);
        sumLow = _mm_add_epi16(sumLow, _mm_mullo_epi16(low, weightLow));
        sumHigh = _mm_add_epi16(sumHigh, _mm_mullo_epi16(high, weightHigh));
    }
    filtered = _mm_packus_epi16(_mm_srli_epi16(sumLow, 8), _mm_srli_epi16(sumHigh, 8));
    return true;
}

// Writes four sources into four A8R8G8B8 pixels as TriFillPixelStage's write does under format
// key Argb. The sources come in 16-bit lanes, blue, green, red, alpha of pixels 0 and 1 in low
// and of pixels 2 and 3 in high, each at most 255; Weighted sources (filtered texels) carry
// their alpha already. Only the pixels whose lane of drawn is all ones change. The additive
// form saturates each channel with a byte-wise saturating add, which is the add table only
// while that table is the plain saturation (the caller checks). False, with nothing written,
// when a pixel has to be blended with a divisor other than 256: over a destination alpha other
// than 255, or at source alpha 0 (blending only).
template <TriFillAdditiveKey AdditiveKey, bool Weighted>
bool TriFillWriteGroup(uint8_t* pixels, __m128i dest, __m128i low, __m128i high, __m128i drawn)
{
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const __m128i source = _mm_packus_epi16(low, high);
    const __m128i alpha = _mm_srli_epi32(source, 24);
    const __m128i opaque = _mm_cmpgt_epi32(alpha, _mm_set1_epi32(239));
    __m128i alphaLow;
    __m128i alphaHigh;
    TriFillSpread(alpha, alphaLow, alphaHigh);
    __m128i written;
    if constexpr (AdditiveKey == TriFillAdditiveKey::Add) {
        // Below 240 an unweighted source adds colour x alpha >> 8. The alpha byte adds nothing.
        __m128i terms = source;
        if constexpr (!Weighted) {
            const __m128i scaled = _mm_packus_epi16(TriFillMulShift8(low, alphaLow), TriFillMulShift8(high, alphaHigh));
            terms = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, scaled));
        }
        written = _mm_adds_epu8(dest, _mm_andnot_si128(alphaByte, terms));
    } else {
        const __m128i blended = _mm_andnot_si128(opaque, drawn);
        // The blend's divisor is 256 exactly when the destination is opaque and the source
        // alpha is not 0; any other pixel to blend sends the group back.
        const __m128i destOpaque = _mm_cmpeq_epi32(_mm_and_si128(dest, alphaByte), alphaByte);
        const __m128i divisorOfWhole = _mm_andnot_si128(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()), destOpaque);
        if (_mm_movemask_epi8(_mm_andnot_si128(divisorOfWhole, blended)) != 0)
            return false;

        // Over an opaque pixel: term + (256 - alpha) x (dest x 255 >> 8) >> 8, at most 255.
        const __m128i full = _mm_set1_epi16(256);
        const __m128i max = _mm_set1_epi16(255);
        const auto blend = [&](__m128i colour, __m128i a, __m128i below) {
            const __m128i term = Weighted ? colour : TriFillMulShift8(colour, a);
            return _mm_add_epi16(term, TriFillMulShift8(_mm_sub_epi16(full, a), TriFillMulShift8(below, max)));
        };
        const __m128i mixed = _mm_or_si128(_mm_packus_epi16(blend(low, alphaLow, TriFillWidenLow(dest)),
                                                            blend(high, alphaHigh, TriFillWidenHigh(dest))),
                                           alphaByte);
        written = _mm_or_si128(_mm_and_si128(opaque, _mm_or_si128(source, alphaByte)), _mm_andnot_si128(opaque, mixed));
    }
    const __m128i out = _mm_or_si128(_mm_and_si128(drawn, written), _mm_andnot_si128(drawn, dest));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), out);
    return true;
}

// Draws four fetched texels into four A8R8G8B8 pixels as TriFillPixelStage does under texture
// key Argb, format key Argb: factors (alpha, red, green, blue) tint under colour key Strip.
// False, with nothing written, as TriFillWriteGroup.
template <TriFillColourKey ColourKey, TriFillSamplingKey SamplingKey, TriFillAdditiveKey AdditiveKey>
bool TriFillDrawGroup(uint8_t* pixels, __m128i texel, const std::array<uint32_t, 4>& factors)
{
    const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    if constexpr (ColourKey == TriFillColourKey::None && SamplingKey == TriFillSamplingKey::Nearest) {
        // No alpha at all: written opaque, or added at full strength to the colour bytes.
        const __m128i alphaByte = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
        const __m128i out = AdditiveKey == TriFillAdditiveKey::Add
                                ? _mm_adds_epu8(dest, _mm_andnot_si128(alphaByte, texel))
                                : _mm_or_si128(texel, alphaByte);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), out);
        return true;
    } else {
        // Source colour and alpha in 16-bit lanes.
        __m128i low = TriFillWidenLow(texel);
        __m128i high = TriFillWidenHigh(texel);
        if constexpr (SamplingKey == TriFillSamplingKey::Nearest) {
            const __m128i opaqueLane = _mm_setr_epi16(0, 0, 0, 0xFF, 0, 0, 0, 0xFF);
            low = _mm_or_si128(low, opaqueLane);
            high = _mm_or_si128(high, opaqueLane);
        }
        if constexpr (ColourKey == TriFillColourKey::Strip) {
            const auto f = [&factors](size_t i) { return static_cast<int16_t>(factors[i]); };
            const __m128i scale = _mm_setr_epi16(f(3), f(2), f(1), f(0), f(3), f(2), f(1), f(0));
            low = TriFillMulShift8(low, scale);
            high = TriFillMulShift8(high, scale);
            if constexpr (SamplingKey == TriFillSamplingKey::Bilinear) {
                const __m128i byAlpha = _mm_setr_epi16(f(0), f(0), f(0), 0x100, f(0), f(0), f(0), 0x100);
                low = TriFillMulShift8(low, byAlpha);
                high = TriFillMulShift8(high, byAlpha);
            }
        }
        const __m128i drawn = SamplingKey == TriFillSamplingKey::Nearest ? _mm_set1_epi32(-1)
                                               : _mm_cmpgt_epi32(_mm_srli_epi32(texel, 24), _mm_set1_epi32(8));
        return TriFillWriteGroup<AdditiveKey, SamplingKey == TriFillSamplingKey::Bilinear>(pixels, dest, low, high,
                                                                                          drawn);
    }
}

// Four untextured pixels under colour key Vertex: q and dq are the 16.16 alpha, red, green and
// blue at the first pixel and their steps. Each channel is held to 0..255 as TriFillColourFactor
// holds it, then scaled by 255 / 256 as it scales a white texel. False as TriFillWriteGroup.
template <TriFillAdditiveKey AdditiveKey>
bool TriFillVertexColourGroup(uint8_t* pixels, const std::array<uint32_t, 4>& q, const std::array<uint32_t, 4>& dq)
{
    // Integer parts, signed: a value carried below 0 stays negative and is held to 0 below.
    const auto integers = [&q, &dq](size_t i) {
        return _mm_srai_epi32(TriFillVector4(q[i], q[i] + dq[i], q[i] + 2 * dq[i], q[i] + 3 * dq[i]), 16);
    };
    const __m128i max = _mm_set1_epi16(255);
    const auto hold = [&max](__m128i values) { return _mm_min_epi16(_mm_max_epi16(values, _mm_setzero_si128()), max); };
    // Four pixels' blue and green, and red and alpha, as 16-bit lanes; then interleaved to the
    // blue, green, red, alpha of each pixel.
    const __m128i blueGreen = hold(_mm_packs_epi32(integers(3), integers(2)));
    const __m128i redAlpha = hold(_mm_packs_epi32(integers(1), integers(0)));
    const __m128i blueRed = _mm_unpacklo_epi16(blueGreen, redAlpha);
    const __m128i greenAlpha = _mm_unpackhi_epi16(blueGreen, redAlpha);
    const __m128i low = TriFillMulShift8(_mm_unpacklo_epi16(blueRed, greenAlpha), max);
    const __m128i high = TriFillMulShift8(_mm_unpackhi_epi16(blueRed, greenAlpha), max);
    const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return TriFillWriteGroup<AdditiveKey, false>(pixels, dest, low, high, _mm_set1_epi32(-1));
}

// Four pixels from texture coordinates (u, v) stepping by (du, dv); false, with nothing written,
// when the group has to be drawn pixel by pixel.
template <TriFillColourKey ColourKey, TriFillSamplingKey SamplingKey, TriFillAdditiveKey AdditiveKey>
bool TriFillVectorGroup(uint8_t* pixels, const TriFillTexels& texels, uint32_t u, uint32_t v, uint32_t du,
                        uint32_t dv, const std::array<uint32_t, 4>& factors)
{
    __m128i texel;
    if constexpr (SamplingKey == TriFillSamplingKey::Bilinear) {
        if (!TriFillGatherBilinear(texels, u, v, du, dv, texel))
            return false;
    } else {
        texel = TriFillGatherNearest(texels, u, v, du, dv);
    }
    return TriFillDrawGroup<ColourKey, SamplingKey, AdditiveKey>(pixels, texel, factors);
}

#else

constexpr bool TriFillHasVectorGroups = false;

template <TriFillAdditiveKey AdditiveKey>
bool TriFillVertexColourGroup(uint8_t*, const std::array<uint32_t, 4>&, const std::array<uint32_t, 4>&)
{
    return false;
}

template <TriFillColourKey ColourKey, TriFillSamplingKey SamplingKey, TriFillAdditiveKey AdditiveKey>
bool TriFillVectorGroup(uint8_t*, const TriFillTexels&, uint32_t, uint32_t, uint32_t, uint32_t,
                        const std::array<uint32_t, 4>&)
{
    return false;
}

#endif

} // namespace Vorn
