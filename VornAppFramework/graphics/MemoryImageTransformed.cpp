#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Vorn {

namespace {

using kernels::AddTable;
using kernels::AllFinite;
using kernels::Channel;
using kernels::OverWhite;
using kernels::PackPixel;
using kernels::SourceReader;
using kernels::Tint;
using kernels::TruncClamped;

// The columns (or rows) of a rotated sample row that keep its whole 2 x 2 footprint inside
// [0, size) of the source rectangle, in 16.16 steps. Integer divisions truncate toward zero as
// the stepping was designed for, and a backward step ends differently across (isRow false) and
// down; false when no sample of the row fits.
bool NarrowSampleRange(int64_t start, int64_t step, int64_t size, bool isRow, int64_t& first, int64_t& last)
{
    constexpr int64_t One = 0x10000;
    if (step > 0) {
        if (start >= (size - 1) * One)
            return false;
        first = std::max(first, (One - start) / step);
        last = std::min(last, (size * One - start - 0x17FFF) / step);
    } else if (step == 0) {
        if (start < 0 || start >= (size - 1) * One)
            return false;
    } else {
        if (start < 0)
            return false;
        first = std::max(first, (size * One - start - 0x27FFF) / step);
        last = std::min(last, isRow ? -(start / step) : (0x7FFF - start) / step);
    }
    return first <= last;
}

// What the rotated blit does with one weighted 2 x 2 sample.
struct RotatedPixelWriter {
    bool additive = false;
    bool white = true;
    uint32_t cR = 255;
    uint32_t cG = 255;
    uint32_t cB = 255;
    uint32_t cA = 255;
    // The tint's channels scaled by its alpha, for the tinted additive form.
    uint32_t kR = 255;
    uint32_t kG = 255;
    uint32_t kB = 255;
    const uint8_t* add8 = nullptr;

    // fx, fy: the sample's odd 16-bit fractions; p: the pixels at (0, 0), (1, 0), (0, 1), (1, 1).
    uint32_t operator()(uint32_t fx, uint32_t fy, const std::array<uint32_t, 4>& p, uint32_t d) const
    {
        const uint32_t ifx = 0x10000 - fx;
        const uint32_t ify = 0x10000 - fy;
        const std::array<uint32_t, 4> area = {(ifx * ify) >> 16, (fx * ify) >> 16, (ifx * fy) >> 16, (fx * fy) >> 16};
        std::array<uint32_t, 4> w {};
        std::array<uint32_t, 4> tinted {};
        uint32_t t = 0;
        for (size_t i = 0; i < 4; ++i) {
            w[i] = (area[i] * (p[i] >> 24)) >> 16;
            tinted[i] = white ? w[i] : (w[i] * cA) >> 8;
            t += tinted[i];
        }
        if (t == 0)
            return d;

        uint32_t sumR = 0;
        uint32_t sumG = 0;
        uint32_t sumB = 0;
        const std::array<uint32_t, 4>& weights = additive && !white ? w : tinted;
        for (size_t i = 0; i < 4; ++i) {
            sumR += Channel(p[i], 16) * weights[i];
            sumG += Channel(p[i], 8) * weights[i];
            sumB += Channel(p[i], 0) * weights[i];
        }

        if (additive) {
            if (white)
                return (d & 0xFF000000) | PackPixel(0, add8[Channel(d, 16) + (sumR >> 8)],
                                                    add8[Channel(d, 8) + (sumG >> 8)],
                                                    add8[Channel(d, 0) + (sumB >> 8)]);
            return (d & 0xFF000000) | PackPixel(0, add8[Channel(d, 16) + (((sumR >> 8) * kR) >> 8)],
                                                add8[Channel(d, 8) + ((sumG * kG) >> 16)],
                                                add8[Channel(d, 0) + ((sumB * kB) >> 16)]);
        }

        uint32_t sR = sumR >> 8;
        uint32_t sG = sumG >> 8;
        uint32_t sB = sumB >> 8;
        if (!white) {
            sR = (sumR * (cR + 1)) >> 16;
            sG = (sG * (cG + 1)) >> 8;
            sB = (sB * (cB + 1)) >> 8;
        }
        if (t >= 251)
            return PackPixel(255, sR, sG, sB);
        // The destination shows through: blend premultiplied and divide by the new alpha.
        const uint32_t dA = d >> 24;
        const uint32_t k = 256 - t;
        const uint32_t newAlpha = 256 - (((256 - dA) * k) >> 8);
        auto blend = [&](int shift, uint32_t s) { return (((Channel(d, shift) * dA) >> 8) * k + s * 256) / newAlpha; };
        return PackPixel(newAlpha - 1, blend(16, sR), blend(8, sG), blend(0, sB));
    }
};

// One row's span of the rotated blit: pixel i of destRow, for i from first to last, samples the
// 2 x 2 pixels at (uStart + i x du, vStart + i x dv) in 16.16 steps from origin, the sampled part's
// top-left pixel; pitch is the source's row length in pixels. Every sample lies on the source.
struct RotatedSpan {
    const uint32_t* origin = nullptr;
    size_t pitch = 0;
    int64_t uStart = 0;
    int64_t vStart = 0;
    int64_t du = 0;
    int64_t dv = 0;
    int64_t first = 0;
    int64_t last = -1;
    uint32_t* destRow = nullptr;
};

#if defined(__SSE2__)

// The rotated blit blended over (draw mode 0) from 32-bit source pixels, four destination pixels
// a step, with the reference's bits. Every product fits a 16-bit word: the fractions and their
// complements are odd and below 0x10000, so an area weight is mulhi(a, b) of two words; the four
// weights of a sample add up to at most 255, so each channel's weighted sum stays at or below
// 255 x 255. Where the destination shows through (0 < t < 251) over an opaque pixel the new alpha
// A is 256 and the division a shift: channel = S + ((d x 255) >> 8) x (256 - t) >> 8. Over a
// pixel with less alpha the division is a true one, and that pixel goes through the reference.
// Named apart from the other blit files' SSE2 helpers, with which a batched build compiles it.
namespace rotatedSse2 {

// Pixel i of the span as the reference draws it.
void RotatedPixel(const RotatedSpan& span, int64_t i, const RotatedPixelWriter& writer)
{
    const int64_t u = span.uStart + i * span.du;
    const int64_t v = span.vStart + i * span.dv;
    const uint32_t* corner = span.origin + static_cast<size_t>(v >> 16) * span.pitch + static_cast<size_t>(u >> 16);
    const std::array<uint32_t, 4> p = {corner[0], corner[1], corner[span.pitch], corner[span.pitch + 1]};
    const auto fx = static_cast<uint32_t>((u & 0xFFFE) + 1);
    const auto fy = static_cast<uint32_t>((v & 0xFFFE) + 1);
    span.destRow[i] = writer(fx, fy, p, span.destRow[i]);
}

__m128i Splat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int32_t>(value));
}

// Pixel 0 of each of four 64-bit pairs, and pixel 1: [a0 b0 a1 b1], [a2 b2 a3 b3] to [a0 a1 a2 a3]
// and [b0 b1 b2 b3].
void SplitPairs(__m128i pairs01, __m128i pairs23, __m128i& firsts, __m128i& seconds)
{
    const __m128 low = _mm_castsi128_ps(pairs01);
    const __m128 high = _mm_castsi128_ps(pairs23);
    firsts = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    seconds = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The sample weight of each lane, the tint's alpha applied: ((area x a) >> 16) x cA >> 8.
template <bool White>
__m128i SampleWeight(__m128i area, __m128i pixels, __m128i tintAlpha)
{
    const __m128i w = _mm_mulhi_epu16(area, _mm_srli_epi32(pixels, 24));
    if constexpr (White)
        return w;
    else
        return _mm_srli_epi32(_mm_mullo_epi16(w, tintAlpha), 8);
}

template <bool White>
void RotatedOverRow(const RotatedSpan& span, const RotatedPixelWriter& writer)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = Splat(0x00FF00FF);
    const __m128i lowByte = Splat(0xFF);
    const __m128i evenBits = Splat(0xFFFE);
    const __m128i one = Splat(1);
    const __m128i whole = Splat(0x10000);
    const __m128i opaque = Splat(0xFF000000);
    const __m128i tintAlpha = Splat(writer.cA);
    // The tint's multipliers: red's (cR + 1) for a high product, blue's and green's for a low one.
    const __m128i redHigh = Splat((writer.cR + 1) << 16);
    const __m128i blueLow = Splat(writer.cB + 1);
    const __m128i greenLow = Splat(writer.cG + 1);
    const size_t pitch = span.pitch;
    int64_t i = span.first;
    int64_t u = span.uStart + i * span.du;
    int64_t v = span.vStart + i * span.dv;
    // The positions' low 32 bits for the fractions, four pixels a register; they wrap alike.
    const auto low = [](int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF)); };
    __m128i us = _mm_setr_epi32(low(u), low(u + span.du), low(u + 2 * span.du), low(u + 3 * span.du));
    __m128i vs = _mm_setr_epi32(low(v), low(v + span.dv), low(v + 2 * span.dv), low(v + 3 * span.dv));
    const __m128i uStep = _mm_set1_epi32(low(4 * span.du));
    const __m128i vStep = _mm_set1_epi32(low(4 * span.dv));
    for (; i + 3 <= span.last; i += 4) {
        // The 2 x 2 samples: pixels (0, 0) and (1, 0) of each in one load, (0, 1) and (1, 1) in
        // another.
        const auto pairs = [&](__m128i& top, __m128i& bottom) {
            const uint32_t* corner = span.origin + static_cast<size_t>(v >> 16) * pitch + static_cast<size_t>(u >> 16);
            top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(corner));
            bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(corner + pitch));
            u += span.du;
            v += span.dv;
        };
        __m128i top0;
        __m128i top1;
        __m128i top2;
        __m128i top3;
        __m128i bottom0;
        __m128i bottom1;
        __m128i bottom2;
        __m128i bottom3;
        pairs(top0, bottom0);
        pairs(top1, bottom1);
        pairs(top2, bottom2);
        pairs(top3, bottom3);
        __m128i p00;
        __m128i p10;
        __m128i p01;
        __m128i p11;
        SplitPairs(_mm_unpacklo_epi64(top0, top1), _mm_unpacklo_epi64(top2, top3), p00, p10);
        SplitPairs(_mm_unpacklo_epi64(bottom0, bottom1), _mm_unpacklo_epi64(bottom2, bottom3), p01, p11);

        const __m128i fx = _mm_or_si128(_mm_and_si128(us, evenBits), one);
        const __m128i fy = _mm_or_si128(_mm_and_si128(vs, evenBits), one);
        us = _mm_add_epi32(us, uStep);
        vs = _mm_add_epi32(vs, vStep);
        const __m128i ifx = _mm_sub_epi32(whole, fx);
        const __m128i ify = _mm_sub_epi32(whole, fy);
        const __m128i w00 = SampleWeight<White>(_mm_mulhi_epu16(ifx, ify), p00, tintAlpha);
        const __m128i w10 = SampleWeight<White>(_mm_mulhi_epu16(fx, ify), p10, tintAlpha);
        const __m128i w01 = SampleWeight<White>(_mm_mulhi_epu16(ifx, fy), p01, tintAlpha);
        const __m128i w11 = SampleWeight<White>(_mm_mulhi_epu16(fx, fy), p11, tintAlpha);
        const __m128i t = _mm_add_epi32(_mm_add_epi32(w00, w10), _mm_add_epi32(w01, w11));
        const __m128i drawn = _mm_cmpgt_epi32(t, zero);
        if (_mm_movemask_epi8(drawn) == 0)
            continue;

        // Weighted sums: blue and red in the words of one register, green and alpha in another.
        __m128i sumRb = zero;
        __m128i sumGa = zero;
        const auto add = [&](__m128i pixels, __m128i w) {
            const __m128i pair = _mm_or_si128(w, _mm_slli_epi32(w, 16));
            sumRb = _mm_add_epi16(sumRb, _mm_mullo_epi16(_mm_and_si128(pixels, lowBytes), pair));
            sumGa = _mm_add_epi16(sumGa, _mm_mullo_epi16(_mm_srli_epi16(pixels, 8), pair));
        };
        add(p00, w00);
        add(p10, w10);
        add(p01, w01);
        add(p11, w11);
        // S, the sums >> 8 (tinted as the reference tints them): blue and red words, a green one.
        __m128i sRb;
        __m128i sG;
        if constexpr (White) {
            sRb = _mm_srli_epi16(sumRb, 8);
            sG = _mm_srli_epi16(sumGa, 8);
        } else {
            sRb = _mm_or_si128(_mm_mulhi_epu16(sumRb, redHigh),
                               _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sumRb, 8), blueLow), 8));
            sG = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sumGa, 8), greenLow), 8);
        }
        sG = _mm_and_si128(sG, lowByte);
        const __m128i full = _mm_or_si128(_mm_or_si128(sRb, _mm_slli_epi32(sG, 8)), opaque);

        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span.destRow + i));
        // The destination showing through, as over an opaque pixel.
        const __m128i k = _mm_sub_epi32(Splat(256), t);
        const __m128i kPair = _mm_or_si128(k, _mm_slli_epi32(k, 16));
        const auto through = [&](__m128i channels) {
            const __m128i x = _mm_srli_epi16(_mm_mullo_epi16(channels, _mm_set1_epi16(255)), 8);
            return _mm_srli_epi16(_mm_mullo_epi16(x, kPair), 8);
        };
        const __m128i blendRb = _mm_and_si128(_mm_add_epi16(sRb, through(_mm_and_si128(d, lowBytes))), lowBytes);
        const __m128i blendG = _mm_and_si128(_mm_add_epi16(sG, through(_mm_srli_epi16(d, 8))), lowByte);
        const __m128i blended = _mm_or_si128(_mm_or_si128(blendRb, _mm_slli_epi32(blendG, 8)), opaque);

        const __m128i covered = _mm_cmpgt_epi32(t, Splat(250));
        __m128i result = _mm_or_si128(_mm_and_si128(covered, full), _mm_andnot_si128(covered, blended));
        result = _mm_or_si128(_mm_and_si128(drawn, result), _mm_andnot_si128(drawn, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(span.destRow + i), result);

        // Pixels shown through that are not opaque take the reference's division.
        const __m128i translucent = _mm_cmplt_epi32(_mm_srli_epi32(d, 24), Splat(255));
        const int divided =
            _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(covered, _mm_and_si128(drawn, translucent))));
        if (divided != 0) {
            std::array<uint32_t, 4> before {};
            _mm_storeu_si128(reinterpret_cast<__m128i*>(before.data()), d);
            for (size_t lane = 0; lane < 4; ++lane) {
                if ((divided & (1 << lane)) != 0) {
                    span.destRow[i + static_cast<int64_t>(lane)] = before[lane];
                    RotatedPixel(span, i + static_cast<int64_t>(lane), writer);
                }
            }
        }
    }
    for (; i <= span.last; ++i)
        RotatedPixel(span, i, writer);
}

} // namespace rotatedSse2

#endif

// First and last covered column (or row) of a source rectangle side, cut to the image.
struct CoveredRange {
    int64_t start = 0;
    int64_t count = 0;
};

CoveredRange CoverSide(double position, double size, int64_t imageSize)
{
    int64_t start = TruncClamped(std::floor(position));
    int64_t count = TruncClamped(std::ceil(position - static_cast<double>(start) + size));
    start = std::max<int64_t>(start, 0);
    count = std::min(count, imageSize - start);
    return {start, count};
}

// One cell of the smooth stretch's buffers: weighted channel sums in the order B, G, R, A.
using Cell = std::array<uint32_t, 4>;

void AddWeighted(Cell& cell, uint32_t pixel, uint32_t weight)
{
    for (size_t c = 0; c < 4; ++c)
        cell[c] += ((pixel >> (8 * c)) & 0xFF) * weight;
}

void AddWeightedRow(Cell* target, const Cell* row, size_t cells, uint32_t weight)
{
    for (size_t i = 0; i < cells; ++i)
        for (size_t c = 0; c < 4; ++c)
            target[i][c] += row[i][c] * weight;
}

// Cuts a stretch's destination to clipRect and its source area in proportion; false when
// nothing is left.
bool CutStretch(const FRect& srcRect, const Rect& clipRect, const Rect& destRect, FRect& cutSrc, Rect& cutDest)
{
    if (destRect.width <= 0 || destRect.height <= 0)
        return false;
    cutDest = destRect.Intersection(clipRect);
    if (cutDest.width <= 0 || cutDest.height <= 0)
        return false;
    const double sx = srcRect.width / destRect.width;
    const double sy = srcRect.height / destRect.height;
    auto difference = [](int32_t a, int32_t b) { return static_cast<double>(int64_t {a} - b); };
    cutSrc.x = sx * difference(cutDest.x, destRect.x) + srcRect.x;
    cutSrc.y = sy * difference(cutDest.y, destRect.y) + srcRect.y;
    cutSrc.width = srcRect.width + sx * difference(cutDest.width, destRect.width);
    cutSrc.height = srcRect.height + sy * difference(cutDest.height, destRect.height);
    return cutSrc.width > 0.0 && cutSrc.height > 0.0;
}

// Fills into[i] with srcRow[columns[i]] for count columns, which never decrease; no column
// reaches rowWidth.
using GatherRow = void (*)(const uint32_t* srcRow, size_t rowWidth, const uint32_t* columns, uint32_t* into,
                           size_t count);

void GatherColumns(const uint32_t* srcRow, size_t, const uint32_t* columns, uint32_t* into, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        into[i] = srcRow[columns[i]];
}

#if defined(__SSE2__)

// Eight neighbouring columns of a stretch by 1/2 or more lie within 16 pixels of the first, so
// two plain loads and two in-register permutes fetch them; the processor's gather instruction
// is slower than one load per pixel here. Groups that spread wider, or whose loads would pass
// the row's end, are fetched pixel by pixel.
[[gnu::target("avx2")]] void GatherColumnsAvx2(const uint32_t* srcRow, size_t rowWidth, const uint32_t* columns,
                                               uint32_t* into, size_t count)
{
    const __m256i seven = _mm256_set1_epi32(7);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint32_t first = columns[i];
        if (columns[i + 7] - first > 15 || first + size_t {16} > rowWidth) {
            GatherColumns(srcRow, rowWidth, columns + i, into + i, 8);
            continue;
        }
        const __m256i offsets = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)),
                                                 _mm256_set1_epi32(static_cast<int32_t>(first)));
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcRow + first));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcRow + first + 8));
        const __m256i picked = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, offsets),
                                                  _mm256_permutevar8x32_epi32(high, offsets),
                                                  _mm256_cmpgt_epi32(offsets, seven));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + i), picked);
    }
    GatherColumns(srcRow, rowWidth, columns + i, into + i, count - i);
}

// The same with AVX-512: sixteen columns within 32 pixels of the first, one two-register permute.
[[gnu::target("avx512f")]] void GatherColumnsAvx512(const uint32_t* srcRow, size_t rowWidth, const uint32_t* columns,
                                                    uint32_t* into, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint32_t first = columns[i];
        if (columns[i + 15] - first > 31 || first + size_t {32} > rowWidth) {
            GatherColumnsAvx2(srcRow, rowWidth, columns + i, into + i, 16);
            continue;
        }
        const __m512i offsets =
            _mm512_sub_epi32(_mm512_loadu_si512(columns + i), _mm512_set1_epi32(static_cast<int32_t>(first)));
        const __m512i low = _mm512_loadu_si512(srcRow + first);
        const __m512i high = _mm512_loadu_si512(srcRow + first + 16);
        _mm512_storeu_si512(into + i, _mm512_permutex2var_epi32(low, offsets, high));
    }
    GatherColumnsAvx2(srcRow, rowWidth, columns + i, into + i, count - i);
}

#endif

// The gather of one stretch's run of columns planned once for all its rows: each group of 4
// columns that lie within 4 pixels of the group's first (every group of an enlargement) is one
// 16-byte load and one byte shuffle, whose masks depend on the columns alone. Processors that
// split 256-bit operations in two spend 4 cycles on each full-width permute of the AVX2 gather.
// Other groups, and any that would load past the row's end, are gathered pixel by pixel.
class ShuffleGather {
public:
    ShuffleGather(const std::vector<uint32_t>& columns, size_t rowWidth) : count(columns.size())
    {
        const size_t groups = count / 4;
        starts.resize(groups, PixelByPixel);
        masks.resize(groups);
        for (size_t g = 0; g < groups; ++g) {
            const uint32_t first = columns[4 * g];
            if (columns[4 * g + 3] - first > 3 || first + size_t {4} > rowWidth)
                continue;
            starts[g] = first;
            for (size_t k = 0; k < 4; ++k)
                for (size_t byte = 0; byte < 4; ++byte)
                    masks[g][4 * k + byte] = static_cast<uint8_t>(4 * (columns[4 * g + k] - first) + byte);
        }
    }

    void Gather(const uint32_t* srcRow, const uint32_t* columns, uint32_t* into) const
    {
#if defined(__SSE2__)
        GatherGroups(srcRow, columns, into);
#else
        GatherColumns(srcRow, 0, columns, into, count);
#endif
    }

private:
    static constexpr uint32_t PixelByPixel = UINT32_MAX;

#if defined(__SSE2__)
    [[gnu::target("avx2")]] void GatherGroups(const uint32_t* srcRow, const uint32_t* columns, uint32_t* into) const
    {
        for (size_t g = 0; g < starts.size(); ++g) {
            if (starts[g] == PixelByPixel) {
                GatherColumns(srcRow, 0, columns + 4 * g, into + 4 * g, 4);
                continue;
            }
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRow + starts[g]));
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks[g].data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4 * g), _mm_shuffle_epi8(pixels, mask));
        }
        const size_t done = 4 * starts.size();
        GatherColumns(srcRow, 0, columns + done, into + done, count - done);
    }
#endif

    size_t count = 0;
    // Per group, its first column, or PixelByPixel.
    std::vector<uint32_t> starts;
    std::vector<std::array<uint8_t, 16>> masks;
};

// The gather for the vector path in effect.
GatherRow GatherFor()
{
#if defined(__SSE2__)
    static const bool hasAvx512 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    if (MemoryImage::BlitVectorWidth() == 8)
        return hasAvx512 && MemoryImage::GetBlitPath() == MemoryImage::BlitPath::Fastest ? GatherColumnsAvx512
                                                                                          : GatherColumnsAvx2;
#endif
    return GatherColumns;
}

} // namespace

void MemoryImage::BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode)
{
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

bool MemoryImage::BltRotatedHelper(float x, float y, const Rect& srcRect, const Rect& clipRect, double angle,
                                   float centerX, float centerY, FRect& bounds)
{
    if (!AllFinite({x, y, angle, centerX, centerY}))
        return false;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double originX = static_cast<double>(x) + centerX;
    const double originY = static_cast<double>(y) + centerY;
    const std::array<double, 2> xs = {-static_cast<double>(centerX), srcRect.width - static_cast<double>(centerX)};
    const std::array<double, 2> ys = {-static_cast<double>(centerY), srcRect.height - static_cast<double>(centerY)};
    double left = HUGE_VAL;
    double right = -HUGE_VAL;
    double top = HUGE_VAL;
    double bottom = -HUGE_VAL;
    for (double px : xs) {
        for (double py : ys) {
            double cornerX = originX + c * px + s * py;
            double cornerY = originY - s * px + c * py;
            left = std::min(left, cornerX);
            right = std::max(right, cornerX);
            top = std::min(top, cornerY);
            bottom = std::max(bottom, cornerY);
        }
    }
    FRect clip(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
    bounds = FRect(left, top, right - left, bottom - top).Intersection(clip);
    return bounds.width > 0.0 && bounds.height > 0.0;
}

Matrix3 MemoryImage::RotationMatrix(float x, float y, const Rect& srcRect, double angle, float centerX,
                                    float centerY)
{
    Matrix3 matrix;
    matrix.Translate(static_cast<float>(srcRect.width) * 0.5f - centerX,
                     static_cast<float>(srcRect.height) * 0.5f - centerY);
    matrix.Rotate(static_cast<float>(angle));
    matrix.Translate(x + centerX, y + centerY);
    return matrix;
}

void MemoryImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr)
        return;
    if (source->bitsWidth != 0) {
        BltMatrix(image, 0.0f, 0.0f, RotationMatrix(x, y, srcRect, angle, centerX, centerY), clipRect, color, drawMode,
                  srcRect, true);
        return;
    }
    source->CommitBits();

    // Only pixels of our grid are written, whatever clip rectangle comes in.
    const Rect clip = clipRect.Intersection(Rect(0, 0, GetBitsWidth(), GetBitsHeight()));
    FRect bounds;
    if (!BltRotatedHelper(x, y, srcRect, clip, angle, centerX, centerY, bounds))
        return;

    uint32_t* destBits = GetBits();
    const SourceReader read(*source);
    const auto destPitch = static_cast<size_t>(GetBitsWidth());

    // Samples stay inside the part of the source rectangle that lies on the image; for a
    // rectangle inside the image that is the whole rectangle.
    const int64_t columnLow = std::max<int64_t>(0, -int64_t {srcRect.x});
    const int64_t rowLow = std::max<int64_t>(0, -int64_t {srcRect.y});
    const int64_t sampleWidth =
        std::min<int64_t>(srcRect.width, int64_t {source->GetBitsWidth()} - srcRect.x) - columnLow;
    const int64_t sampleHeight =
        std::min<int64_t>(srcRect.height, int64_t {source->GetBitsHeight()} - srcRect.y) - rowLow;
    const int64_t columnBase = int64_t {srcRect.x} + columnLow;
    const int64_t rowBase = int64_t {srcRect.y} + rowLow;

    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int64_t du = TruncClamped(c * 65536.0);
    const int64_t dv = TruncClamped(s * 65536.0);
    const int64_t x0 = TruncClamped(bounds.x);
    const int64_t y0 = TruncClamped(bounds.y);
    const int64_t lastColumn = TruncClamped(bounds.width - 1.0);

    RotatedPixelWriter writer;
    const Tint tint(color);
    writer.additive = drawMode != 0;
    writer.white = tint.IsWhite();
    writer.cR = tint.r;
    writer.cG = tint.g;
    writer.cB = tint.b;
    writer.cA = tint.a;
    writer.kR = tint.r * tint.a / 255;
    writer.kG = tint.g * tint.a / 255;
    writer.kB = tint.b * tint.a / 255;
    writer.add8 = AddTable(app);

    // The vector form reads several samples before it writes, which only the per-pixel order
    // gets right when an image draws onto itself.
    using RowDrawer = void (*)(const RotatedSpan&, const RotatedPixelWriter&);
    RowDrawer vectorRow = nullptr;
#if defined(__SSE2__)
    if (read.Bits() != nullptr && !writer.additive && source != this && BlitVectorWidth() >= 4)
        vectorRow = writer.white ? rotatedSse2::RotatedOverRow<true> : rotatedSse2::RotatedOverRow<false>;
#endif

    for (int64_t r = 0; static_cast<double>(r) < bounds.height && sampleWidth >= 2 && sampleHeight >= 2; ++r) {
        const float ax = static_cast<float>(x0) - centerX - x;
        const float ay = static_cast<float>(y0 + r) - centerY - y;
        const int64_t uStart = TruncClamped((c * ax - s * ay + centerX) * 65536.0) - columnLow * 0x10000;
        const int64_t vStart = TruncClamped((s * ax + c * ay + centerY) * 65536.0) - rowLow * 0x10000;
        int64_t first = 0;
        int64_t last = lastColumn;
        if (!NarrowSampleRange(uStart, du, sampleWidth, false, first, last) ||
            !NarrowSampleRange(vStart, dv, sampleHeight, true, first, last))
            continue;
        uint32_t* destRow = destBits + static_cast<size_t>(y0 + r) * destPitch + static_cast<size_t>(x0);
        if (vectorRow != nullptr) {
            const uint32_t* origin =
                read.Bits() + static_cast<size_t>(rowBase) * read.Pitch() + static_cast<size_t>(columnBase);
            vectorRow({origin, read.Pitch(), uStart, vStart, du, dv, first, last, destRow}, writer);
            continue;
        }
        for (int64_t i = first; i <= last; ++i) {
            const int64_t u = uStart + i * du;
            const int64_t v = vStart + i * dv;
            const int64_t column = columnBase + (u >> 16);
            const int64_t row = rowBase + (v >> 16);
            const std::array<uint32_t, 4> p = {read(column, row), read(column + 1, row), read(column, row + 1),
                                               read(column + 1, row + 1)};
            const auto fx = static_cast<uint32_t>((u & 0xFFFE) + 1);
            const auto fy = static_cast<uint32_t>((v & 0xFFFE) + 1);
            destRow[i] = writer(fx, fy, p, destRow[i]);
        }
    }
    BitsChanged();
}

bool MemoryImage::ClipStretchRects(const Rect& srcRect, const Rect& clipRect, const Rect& destRect,
                                   FRect& clippedSrc, Rect& clippedDest)
{
    return CutStretch(FRect(srcRect.x, srcRect.y, srcRect.width, srcRect.height), clipRect, destRect, clippedSrc,
                      clippedDest);
}

void MemoryImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, bool fastStretch)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr)
        return;
    if (!Tint(color).IsWhite()) {
        if (srcRect.width > 0 && srcRect.height > 0) {
            Matrix3 matrix;
            matrix.Scale(static_cast<float>(destRect.width) / static_cast<float>(srcRect.width),
                         static_cast<float>(destRect.height) / static_cast<float>(srcRect.height));
            BltMatrix(image, static_cast<float>(destRect.x) + static_cast<float>(destRect.width) * 0.5f,
                      static_cast<float>(destRect.y) + static_cast<float>(destRect.height) * 0.5f, matrix, clipRect,
                      color, drawMode, srcRect, !fastStretch);
        }
        return;
    }
    const Rect clip = clipRect.Intersection(Rect(0, 0, GetBitsWidth(), GetBitsHeight()));
    FRect clippedSrc;
    Rect clippedDest;
    if (!ClipStretchRects(srcRect, clip, destRect, clippedSrc, clippedDest))
        return;
    if (fastStretch)
        FastStretchBlt(*source, clippedDest, clippedSrc, color);
    else
        SlowStretchBlt(*source, clippedDest, clippedSrc, color);
}

void MemoryImage::FastStretchBlt(MemoryImage& source, const Rect& destRect, const FRect& srcRect, const Color& color)
{
    if (source.bitsWidth != 0) {
        // A stretch blends over whatever the caller's draw mode.
        StretchBltTri(&source, color, 0, srcRect, destRect, true);
        return;
    }
    if (!Tint(color).IsWhite() || !AllFinite({srcRect.x, srcRect.y, srcRect.width, srcRect.height}))
        return;
    FRect src;
    Rect dest;
    if (!CutStretch(srcRect, Rect(0, 0, GetBitsWidth(), GetBitsHeight()), destRect, src, dest))
        return;

    const double xStep = src.width / dest.width;
    const double yStep = src.height / dest.height;
    const uint32_t* srcBits = source.GetBits();
    const int64_t srcWidth = source.GetBitsWidth();
    const int64_t srcHeight = source.GetBitsHeight();
    uint32_t* destBits = GetBits();
    const auto destPitch = static_cast<size_t>(GetBitsWidth());

    // The source column of every destination column, or -1 where it falls off the source.
    std::vector<int64_t> sourceColumns(static_cast<size_t>(dest.width));
    for (size_t i = 0; i < sourceColumns.size(); ++i) {
        const int64_t column = TruncClamped(src.x + static_cast<double>(i) * xStep);
        sourceColumns[i] = column >= 0 && column < srcWidth ? column : -1;
    }
    // The vector path gathers each source row through the column table and blends it as a
    // straight row. A column off the source gathers a transparent pixel, which leaves its
    // destination pixel as it is, as skipping it does. An image stretched onto itself goes pixel
    // by pixel: a gathered row would miss the writes made since it was read.
    const kernels::OverWhiteRow blendRow = &source == this ? nullptr : kernels::VectorOverWhiteRow();
    std::vector<uint32_t> gathered(blendRow != nullptr ? sourceColumns.size() : 0);
    int64_t gatheredRow = -1;
    // The columns on the source are one run [first, end) when the steps are monotonic; their
    // indices narrowed to 32 bits make the gather a plain indexed copy. Gathered pixels outside
    // the run stay transparent.
    size_t first = 0;
    size_t end = sourceColumns.size();
    while (first < end && sourceColumns[first] < 0)
        ++first;
    while (end > first && sourceColumns[end - 1] < 0)
        --end;
    const bool oneRun = std::all_of(sourceColumns.begin() + static_cast<std::ptrdiff_t>(first),
                                    sourceColumns.begin() + static_cast<std::ptrdiff_t>(end),
                                    [](int64_t column) { return column >= 0; });
    std::vector<uint32_t> runColumns;
    if (blendRow != nullptr && oneRun) {
        runColumns.reserve(end - first);
        for (size_t i = first; i < end; ++i)
            runColumns.push_back(static_cast<uint32_t>(sourceColumns[i]));
    }
    const GatherRow gatherRun = GatherFor();
    // The AVX2 gather's permutes are what an enlargement spends most on; its plan does without.
    std::optional<ShuffleGather> shuffleGather;
#if defined(__SSE2__)
    if (gatherRun == GatherColumnsAvx2 && !runColumns.empty())
        shuffleGather.emplace(runColumns, static_cast<size_t>(srcWidth));
#endif
    // A run whose columns lie 1 apart throughout (an unscaled row) blends straight from the
    // source row; 2 apart (a halved row), it blends from every other pixel of it, with no
    // gathered copy.
    const kernels::OverWhiteEveryOtherRow blendEveryOther =
        blendRow != nullptr ? kernels::VectorOverWhiteEveryOtherRow() : nullptr;
    size_t stride = 0;
    if (runColumns.size() >= 2) {
        stride = runColumns[1] - runColumns[0];
        for (size_t i = 2; i < runColumns.size() && stride != 0; ++i)
            stride = runColumns[i] - runColumns[i - 1] == stride ? stride : 0;
    }
    // The source row of destination row j, or -1 where it falls off the source.
    const auto sourceRow = [&](size_t j) {
        const int64_t row = TruncClamped(src.y + static_cast<double>(j) * yStep);
        return row >= 0 && row < srcHeight ? row : -1;
    };
    // The gathering path asks for the source rows it will gather PrefetchRowsAhead destination
    // rows ahead, each once: an enlargement reads a source part larger than the caches, row after
    // row a pitch apart. The rows that blend straight from the source are left to the hardware.
    const bool gathers = blendRow != nullptr && oneRun && stride != 1 && !(stride == 2 && blendEveryOther != nullptr);
    size_t runLeft = 0;
    size_t runSpan = 0;
    if (!runColumns.empty()) {
        runLeft = std::min(runColumns.front(), runColumns.back());
        runSpan = std::max(runColumns.front(), runColumns.back()) - runLeft + 1;
    }
    int64_t prefetchedRow = -1;
    const auto prefetch = [&](size_t j) {
        if (!gathers || runSpan == 0 || j >= static_cast<size_t>(dest.height))
            return;
        const int64_t row = sourceRow(j);
        if (row >= 0 && row != prefetchedRow)
            kernels::PrefetchRow(srcBits + static_cast<size_t>(row * srcWidth) + runLeft, runSpan);
        prefetchedRow = row;
    };
    const auto ahead = static_cast<size_t>(kernels::PrefetchRowsAhead);
    for (size_t j = 0; j < ahead; ++j)
        prefetch(j);
    for (size_t j = 0; j < static_cast<size_t>(dest.height); ++j) {
        prefetch(j + ahead);
        const int64_t row = sourceRow(j);
        if (row < 0)
            continue;
        const uint32_t* srcRow = srcBits + static_cast<size_t>(row * srcWidth);
        uint32_t* destRow = destBits + (static_cast<size_t>(dest.y) + j) * destPitch + static_cast<size_t>(dest.x);
        if (blendRow == nullptr) {
            for (size_t i = 0; i < sourceColumns.size(); ++i) {
                if (sourceColumns[i] >= 0)
                    destRow[i] = OverWhite(srcRow[sourceColumns[i]], destRow[i]);
            }
            continue;
        }
        if (stride == 1) {
            blendRow(srcRow + runColumns[0], destRow + first, runColumns.size());
            continue;
        }
        if (stride == 2 && blendEveryOther != nullptr) {
            blendEveryOther(srcRow + runColumns[0], static_cast<size_t>(srcWidth) - runColumns[0], destRow + first,
                            runColumns.size());
            continue;
        }
        // Enlarging maps runs of destination rows to one source row: gather it once.
        if (row != gatheredRow && oneRun) {
            if (shuffleGather)
                shuffleGather->Gather(srcRow, runColumns.data(), gathered.data() + first);
            else
                gatherRun(srcRow, static_cast<size_t>(srcWidth), runColumns.data(), gathered.data() + first,
                          runColumns.size());
            gatheredRow = row;
        } else if (row != gatheredRow) {
            for (size_t i = 0; i < sourceColumns.size(); ++i)
                gathered[i] = sourceColumns[i] >= 0 ? srcRow[sourceColumns[i]] : 0;
            gatheredRow = row;
        }
        blendRow(gathered.data(), destRow, gathered.size());
    }
    BitsChanged();
}

void MemoryImage::SlowStretchBlt(MemoryImage& source, const Rect& destRect, const FRect& srcRect, const Color& color)
{
    if (source.bitsWidth != 0) {
        // A stretch blends over whatever the caller's draw mode.
        StretchBltTri(&source, color, 0, srcRect, destRect, true);
        return;
    }
    if (!AllFinite({srcRect.x, srcRect.y, srcRect.width, srcRect.height}))
        return;
    // A destination reaching off our grid is cut like a clipped stretch, which also keeps the
    // buffers below the size of the grid.
    FRect src;
    Rect dest;
    if (!CutStretch(srcRect, Rect(0, 0, GetBitsWidth(), GetBitsHeight()), destRect, src, dest))
        return;

    const CoveredRange coveredColumns = CoverSide(src.x, src.width, source.GetBitsWidth());
    const CoveredRange coveredRows = CoverSide(src.y, src.height, source.GetBitsHeight());
    if (coveredColumns.count < 1 || coveredRows.count < 1)
        return;

    const SourceReader read(source);
    const auto destWidth = static_cast<size_t>(dest.width);
    const auto destHeight = static_cast<size_t>(dest.height);
    const size_t cellsPerRow = destWidth + 4;
    const auto rowCount = static_cast<size_t>(coveredRows.count);

    // First pass, across: m rows of cells; cell j + 1 belongs to destination column j.
    std::vector<Cell> across(rowCount * cellsPerRow, Cell {});
    if (static_cast<double>(dest.width) <= src.width) {
        const double scale = dest.width / src.width;
        const double offset = (static_cast<double>(coveredColumns.start) - src.x) * scale + 1.0;
        const auto fullWeight = static_cast<uint32_t>(scale * 257.0);
        for (int64_t i = 0; i < coveredColumns.count; ++i) {
            const double a = offset + static_cast<double>(i) * scale;
            const double b = a + scale;
            const int64_t cellA = TruncClamped(a);
            const int64_t cellB = TruncClamped(b);
            const int64_t column = coveredColumns.start + i;
            // Contributions outside the buffer only occur for areas that leave the image.
            auto contribute = [&](int64_t cell, uint32_t weight) {
                if (cell < 0 || cell >= static_cast<int64_t>(cellsPerRow))
                    return;
                for (size_t r = 0; r < rowCount; ++r)
                    AddWeighted(across[r * cellsPerRow + static_cast<size_t>(cell)],
                                read(column, coveredRows.start + static_cast<int64_t>(r)), weight);
            };
            if (cellA == cellB) {
                contribute(cellA, fullWeight);
            } else {
                contribute(cellA, static_cast<uint32_t>(TruncClamped((static_cast<double>(cellB) - a) * 257.0)));
                contribute(cellA + 1, static_cast<uint32_t>(TruncClamped((b - static_cast<double>(cellB)) * 257.0)));
            }
        }
    } else {
        const double step = dest.width == 1 ? src.width / dest.width : (src.width - 1.0) / (dest.width - 1);
        // Every sample and its right neighbour come from the covered columns, so the two
        // spare cells past the last destination column read nothing beyond the source area.
        const int64_t lastColumn = coveredColumns.start + coveredColumns.count - 1;
        for (size_t j = 1; j <= destWidth + 2; ++j) {
            const double pos = src.x + static_cast<double>(j - 1) * step;
            const int64_t ix = TruncClamped(pos);
            const auto weight =
                static_cast<uint32_t>(std::clamp<int64_t>(TruncClamped((1.0 - (pos - static_cast<double>(ix))) * 257.0),
                                                          0, 257));
            const int64_t left = std::clamp(ix, coveredColumns.start, lastColumn);
            const int64_t right = std::clamp(ix + 1, coveredColumns.start, lastColumn);
            for (size_t r = 0; r < rowCount; ++r) {
                const int64_t row = coveredRows.start + static_cast<int64_t>(r);
                Cell& cell = across[r * cellsPerRow + j];
                cell = Cell {};
                AddWeighted(cell, read(left, row), weight);
                AddWeighted(cell, read(right, row), 257 - weight);
            }
        }
    }

    // Second pass, down: row k + 1 belongs to destination row k; weights in 1/256.
    std::vector<Cell> down((destHeight + 4) * cellsPerRow, Cell {});
    auto downRow = [&](int64_t k) { return down.data() + static_cast<size_t>(k) * cellsPerRow; };
    auto acrossRow = [&](size_t r) { return across.data() + r * cellsPerRow; };
    if (static_cast<double>(dest.height) <= src.height) {
        const double scale = dest.height / src.height;
        const double offset = (static_cast<double>(coveredRows.start) - src.y) * scale + 1.0;
        const auto fullWeight = static_cast<uint32_t>(scale * 256.0);
        auto contribute = [&](int64_t k, size_t r, uint32_t weight) {
            if (k >= 0 && k < static_cast<int64_t>(destHeight + 4))
                AddWeightedRow(downRow(k), acrossRow(r), cellsPerRow, weight);
        };
        for (size_t i = 0; i < rowCount; ++i) {
            const double a = offset + static_cast<double>(i) * scale;
            const double b = a + scale;
            const int64_t rowA = TruncClamped(std::floor(a));
            const int64_t rowB = TruncClamped(std::floor(b));
            if (rowA == rowB) {
                contribute(rowA, i, fullWeight);
            } else {
                contribute(rowA, i, static_cast<uint32_t>(TruncClamped((static_cast<double>(rowB) - a) * 256.0)));
                contribute(rowB, i, static_cast<uint32_t>(TruncClamped((b - static_cast<double>(rowB)) * 256.0)));
            }
        }
    } else {
        const double step = dest.height == 1 ? src.height / dest.height : (src.height - 1.0) / (dest.height - 1);
        const double fraction = src.y - std::trunc(src.y);
        for (size_t k = 1; k <= destHeight; ++k) {
            const double pos = fraction + static_cast<double>(k - 1) * step;
            const int64_t r = std::clamp<int64_t>(TruncClamped(pos), 0, coveredRows.count - 1);
            const auto weight = static_cast<uint32_t>(
                std::clamp<int64_t>(TruncClamped((1.0 - (pos - static_cast<double>(r))) * 256.0), 0, 256));
            const auto above = static_cast<size_t>(r);
            const size_t below = above + 1 < rowCount ? above + 1 : above;
            AddWeightedRow(downRow(static_cast<int64_t>(k)), acrossRow(above), cellsPerRow, weight);
            AddWeightedRow(downRow(static_cast<int64_t>(k)), acrossRow(below), cellsPerRow, 256 - weight);
        }
    }

    // The sums carry 257 x 256 for a full weight, so >> 16 brings 255 back to 255. Colours are
    // averaged without weighting by alpha.
    uint32_t* destBits = GetBits();
    const auto destPitch = static_cast<size_t>(GetBitsWidth());
    for (size_t k = 0; k < destHeight; ++k) {
        const Cell* cells = downRow(static_cast<int64_t>(k) + 1) + 1;
        uint32_t* destRow = destBits + (static_cast<size_t>(dest.y) + k) * destPitch + static_cast<size_t>(dest.x);
        for (size_t j = 0; j < destWidth; ++j) {
            uint32_t a = cells[j][3] >> 16;
            if (a >= 250)
                a = 255;
            if (a == 0)
                continue;
            const uint32_t d = destRow[j];
            const uint32_t dA = d >> 24;
            auto blend = [&](int shift, size_t c) {
                return ((Channel(d, shift) * (256 - a)) >> 8) + ((a * (cells[j][c] >> 16)) >> 8);
            };
            destRow[j] = PackPixel(dA + (255 - dA) * a / 255, blend(16, 2), blend(8, 1), blend(0, 0));
        }
    }
    BitsChanged();
}

} // namespace Vorn
