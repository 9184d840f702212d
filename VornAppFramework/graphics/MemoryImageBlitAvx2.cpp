// The blit row kernels 8 pixels wide. Each function carries its own target attribute instead of
// the file a wider flag, so the inline helpers it shares with other files are never compiled for
// AVX2; the blit path calls these only when the processor reports it (BlitVectorWidth). The
// packed-pixel layout and the blend formulas are those of the SSE2 forms in MemoryImageBlit.cpp.

#include "VornAppFramework/graphics/MemoryImageBlitAvx2.h"

#include "VornAppFramework/graphics/CoverageRowsAvx512.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>

namespace Vorn::kernels::avx2 {

namespace {

[[gnu::target("avx2")]] __m256i Load(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

[[gnu::target("avx2")]] void Store(uint32_t* p, __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

[[gnu::target("avx2")]] __m256i Splat(uint32_t value)
{
    return _mm256_set1_epi32(static_cast<int32_t>(value));
}

[[gnu::target("avx2")]] __m256i AlphaPairs(__m256i pixels)
{
    const __m256i pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                                          -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(pixels, pick);
}

[[gnu::target("avx2")]] __m256i BlendColours(__m256i s, __m256i d, __m256i w)
{
    const __m256i lowBytes = Splat(0x00FF00FF);
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    const __m256i xRb = _mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), inverse);
    const __m256i yRb = _mm256_mullo_epi16(_mm256_and_si256(s, lowBytes), w);
    const __m256i xGa = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse);
    const __m256i yGa = _mm256_mullo_epi16(_mm256_srli_epi16(s, 8), w);
    const __m256i red = _mm256_and_si256(_mm256_srli_epi32(_mm256_add_epi16(xRb, yRb), 8), Splat(0x00FF0000));
    const __m256i blue =
        _mm256_and_si256(_mm256_add_epi16(_mm256_srli_epi16(xRb, 8), _mm256_srli_epi16(yRb, 8)), Splat(0xFF));
    const __m256i green = _mm256_and_si256(_mm256_add_epi16(xGa, yGa), Splat(0xFF00));
    return _mm256_or_si256(_mm256_or_si256(red, blue), green);
}

// The lanes below count enabled, for the masked loads and stores of tails; masked-off lanes are
// neither read nor written.
[[gnu::target("avx2")]] __m256i FirstLanes(size_t count)
{
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(count)), index);
}

[[gnu::target("avx2")]] __m256i LoadFirst(const uint32_t* p, __m256i lanes)
{
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}

[[gnu::target("avx2")]] void StoreFirst(uint32_t* p, __m256i lanes, __m256i value)
{
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, value);
}

[[gnu::target("avx2")]] void OverOpaque(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i opaque = Splat(0xFF000000);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(src + i);
        Store(dest + i, _mm256_or_si256(BlendColours(s, Load(dest + i), AlphaPairs(s)), opaque));
    }
    if (i < count) {
        const __m256i lanes = FirstLanes(count - i);
        const __m256i s = LoadFirst(src + i, lanes);
        const __m256i d = LoadFirst(dest + i, lanes);
        StoreFirst(dest + i, lanes, _mm256_or_si256(BlendColours(s, d, AlphaPairs(s)), opaque));
    }
}

[[gnu::target("avx2")]] void Copy(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        Store(dest + i, Load(src + i));
    if (i < count) {
        const __m256i lanes = FirstLanes(count - i);
        StoreFirst(dest + i, lanes, LoadFirst(src + i, lanes));
    }
}

// NewAlphaAndShare of the SSE2 form, 8 lanes wide.
[[gnu::target("avx2"), gnu::always_inline]] inline void NewAlphaAndShare(__m256i a, __m256i d, __m256i& m, __m256i& v)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i c255 = _mm256_set1_epi32(255);
    m = c255;
    v = a;
    if (_mm256_testc_si256(d, Splat(0xFF000000)))
        return;
    const __m256i dA = _mm256_srli_epi32(d, 24);
    const __m256i t = _mm256_mullo_epi16(_mm256_sub_epi32(c255, dA), a);
    m = _mm256_add_epi32(dA, _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(t, one), _mm256_srli_epi32(t, 8)), 8));
    const __m256i divisor = _mm256_or_si256(m, _mm256_and_si256(_mm256_cmpeq_epi32(m, _mm256_setzero_si256()), one));
    v = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi16(a, c255)), _mm256_cvtepi32_ps(divisor)));
}

// OverWhite of 8 pixels.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i OverWhiteStep(__m256i s, __m256i d)
{
    const __m256i sA = _mm256_srli_epi32(s, 24);
    __m256i m;
    __m256i v;
    NewAlphaAndShare(sA, d, m, v);
    const __m256i blended =
        _mm256_or_si256(BlendColours(s, d, _mm256_or_si256(v, _mm256_slli_epi32(v, 16))), _mm256_slli_epi32(m, 24));
    return _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi32(sA, _mm256_setzero_si256()));
}

// The tinted normal blend of the SSE2 form for a source of one colour c: with K = c x t per
// channel (t the tint's), the source's terms (s x t x v) >> 8 are (K x v) >> 8 = mulhi(K, v << 8),
// one product a word; a grey tint's red and blue are ((s x t) >> 8) x v, so they take K >> 8
// and a plain product. OpaqueTint: the tint's alpha is 255, so a = sA x 255 / 255 is sA.
template <bool Grey, bool OpaqueTint>
struct CoverTintedStep {
    // The words of K (K >> 8 for a grey tint's red and blue) laid out as the packed channels.
    __m256i sourceBlueRed;
    __m256i sourceGreen;
    __m256i tintAlpha;

    [[gnu::target("avx2"), gnu::always_inline]] __m256i operator()(__m256i s, __m256i d) const
    {
        __m256i a = _mm256_srli_epi32(s, 24);
        if constexpr (!OpaqueTint) {
            const __m256i t = _mm256_mullo_epi16(a, tintAlpha);
            a = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(t, _mm256_set1_epi32(1)), _mm256_srli_epi32(t, 8)), 8);
        }
        __m256i m;
        __m256i v;
        NewAlphaAndShare(a, d, m, v);
        const __m256i lowBytes = Splat(0x00FF00FF);
        const __m256i w = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        const __m256i wHigh = _mm256_slli_epi16(w, 8);
        const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
        __m256i yRb;
        if constexpr (Grey)
            yRb = _mm256_mullo_epi16(sourceBlueRed, w);
        else
            yRb = _mm256_mulhi_epu16(sourceBlueRed, wHigh);
        const __m256i yGa = _mm256_mulhi_epu16(sourceGreen, wHigh);
        const __m256i xRb = _mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), inverse);
        const __m256i xGa = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse);
        const __m256i red = _mm256_and_si256(_mm256_srli_epi16(_mm256_add_epi16(yRb, xRb), 8), Splat(0x00FF0000));
        const __m256i blue =
            _mm256_and_si256(_mm256_add_epi16(_mm256_srli_epi16(yRb, 8), _mm256_srli_epi16(xRb, 8)), Splat(0xFF));
        const __m256i green = _mm256_and_si256(_mm256_add_epi16(yGa, xGa), Splat(0xFF00));
        const __m256i blended =
            _mm256_or_si256(_mm256_or_si256(red, blue), _mm256_or_si256(green, _mm256_slli_epi32(m, 24)));
        return _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
    }
};

// What the run-length walk gives over an opaque destination, per pixel: alpha 255 copies the
// source pixel, alpha 0 leaves the destination, anything between blends as OverOpaque.
struct RunLengthStep {
    [[gnu::target("avx2"), gnu::always_inline]] __m256i operator()(__m256i s, __m256i d) const
    {
        const __m256i opaque = Splat(0xFF000000);
        const __m256i alpha = _mm256_and_si256(s, opaque);
        const __m256i blended = _mm256_or_si256(BlendColours(s, d, AlphaPairs(s)), opaque);
        const __m256i copied = _mm256_blendv_epi8(blended, s, _mm256_cmpeq_epi32(alpha, opaque));
        return _mm256_blendv_epi8(copied, d, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()));
    }
};

struct OverWhiteStepOf {
    [[gnu::target("avx2"), gnu::always_inline]] __m256i operator()(__m256i s, __m256i d) const { return OverWhiteStep(s, d); }
};

// 8 pixels of a single-colour source: the colour rgb with each byte of coverage as alpha.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i CoveragePixels(const uint8_t* coverage, __m256i rgb)
{
    const __m256i alpha = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage)));
    return _mm256_or_si256(_mm256_slli_epi32(alpha, 24), rgb);
}

// How the short last step of a row (below 8 pixels) reads and writes the destination: it
// reads the pixels after the area where the row has them, else it masks its read, the lanes
// past the end counting as opaque so that a step over an opaque destination stays on the
// opaque shortcut; it stores the area's pixels alone.
class PlainTail {
public:
    [[gnu::target("avx2"), gnu::always_inline]] PlainTail(size_t tail, size_t destSlack)
        : count(tail), lanes(FirstLanes(tail)), wholeStep(destSlack >= 8 - tail)
    {
    }
    [[gnu::target("avx2"), gnu::always_inline]] __m256i Cut(__m256i s) const { return _mm256_and_si256(s, lanes); }
    [[gnu::target("avx2"), gnu::always_inline]] __m256i Read(const uint32_t* p) const
    {
        return wholeStep ? Load(p) : _mm256_or_si256(LoadFirst(p, lanes), _mm256_andnot_si256(lanes, Splat(0xFF000000)));
    }
    [[gnu::target("avx2"), gnu::always_inline]] void Write(uint32_t* p, __m256i value) const
    {
        kernels::StoreFirstPixels(p, count, value);
    }

private:
    size_t count;
    __m256i lanes;
    bool wholeStep;
};

// A single-colour source: each pixel is the colour with its byte of coverage as alpha, read up
// to 7 bytes past the row's end (the form is padded for it). Steps whose coverage is all 0
// leave the destination as it is.
[[gnu::target("avx2"), gnu::always_inline]] inline bool AnyCovered(__m256i s)
{
    return !_mm256_testz_si256(s, Splat(0xFF000000));
}

// The whole 8-pixel steps of one row.
template <class Step>
[[gnu::target("avx2"), gnu::always_inline]] inline void CoverageSteps(const uint8_t* coverage, uint32_t* dest,
                                                                      size_t whole, __m256i rgb, const Step& step)
{
    for (size_t i = 0; i < whole; i += 8) {
        const __m256i s = CoveragePixels(coverage + i, rgb);
        if (AnyCovered(s))
            Store(dest + i, step(s, Load(dest + i)));
    }
}

// Every row of the areas, reached by offsets rather than stepped pointers, which would pass the
// buffers' ends. Processors with AVX-512 take the 16-lane walk (CoverageRowsAvx512.h) instead.
template <class Step>
[[gnu::target("avx2")]] void CoverageRows(const CoverageArea* areas, size_t count, uint32_t colour,
                                               const Step& step)
{
    const __m256i rgb = Splat(colour & 0x00FFFFFF);
    for (const CoverageArea* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {7};
        const PlainTail last(area->width - whole, area->destSlack);
        for (size_t r = 0; r < area->height; ++r) {
            const uint8_t* coverage = area->coverage + r * area->coveragePitch;
            uint32_t* dest = area->dest + r * area->destPitch;
            CoverageSteps(coverage, dest, whole, rgb, step);
            if (whole == area->width)
                continue;
            const __m256i s = last.Cut(CoveragePixels(coverage + whole, rgb));
            if (AnyCovered(s))
                last.Write(dest + whole, step(s, last.Read(dest + whole)));
        }
    }
}

// The steps of the blends below 16 lanes wide, for the row walk of processors with AVX-512. Each
// takes the coverage a, one a lane, and gives the bits of its 8-lane form.
// GCC 12 takes the undefined operand inside its 512-bit intrinsics for an uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

[[VORN_TARGET_AVX512, gnu::always_inline]] inline void NewAlphaAndShare16(__m512i a, __m512i d, __m512i& m,
                                                                         __m512i& v)
{
    const __m512i one = avx512::Splat(1);
    const __m512i c255 = avx512::Splat(255);
    const __m512i opaque = avx512::Splat(0xFF000000);
    m = c255;
    v = a;
    if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(d, opaque), opaque) == 0)
        return;
    const __m512i dA = _mm512_srli_epi32(d, 24);
    const __m512i t = _mm512_mullo_epi16(_mm512_sub_epi32(c255, dA), a);
    m = _mm512_add_epi32(dA, _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(t, one), _mm512_srli_epi32(t, 8)), 8));
    const __m512i divisor = _mm512_mask_mov_epi32(m, _mm512_cmpeq_epi32_mask(m, _mm512_setzero_si512()), one);
    v = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(_mm512_mullo_epi16(a, c255)), _mm512_cvtepi32_ps(divisor)));
}

// The colour's products yRb (blue and red) and yGa (green in the low word) mixed with the
// destination's by the weights w (in both words of a lane): the rounding of BlendColours.
[[VORN_TARGET_AVX512, gnu::always_inline]] inline __m512i Mix16(__m512i yRb, __m512i yGa, __m512i d, __m512i w)
{
    const __m512i inverse = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    const __m512i xRb = _mm512_mullo_epi16(_mm512_and_si512(d, avx512::Splat(0x00FF00FF)), inverse);
    const __m512i xGa = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inverse);
    const __m512i red = _mm512_and_si512(_mm512_srli_epi16(_mm512_add_epi16(yRb, xRb), 8), avx512::Splat(0x00FF0000));
    const __m512i blue =
        _mm512_and_si512(_mm512_add_epi16(_mm512_srli_epi16(yRb, 8), _mm512_srli_epi16(xRb, 8)), avx512::Splat(0xFF));
    const __m512i green = _mm512_and_si512(_mm512_add_epi16(yGa, xGa), avx512::Splat(0xFF00));
    return _mm512_or_si512(_mm512_or_si512(red, blue), green);
}

template <bool Grey, bool OpaqueTint>
struct CoverTintedStep16 {
    __m512i sourceBlueRed;
    __m512i sourceGreen;
    __m512i tintAlpha;

    [[VORN_TARGET_AVX512, gnu::always_inline]] __m512i operator()(__m512i a, __m512i d) const
    {
        if constexpr (!OpaqueTint) {
            const __m512i t = _mm512_mullo_epi16(a, tintAlpha);
            a = _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(t, avx512::Splat(1)), _mm512_srli_epi32(t, 8)), 8);
        }
        __m512i m;
        __m512i v;
        NewAlphaAndShare16(a, d, m, v);
        const __m512i w = _mm512_or_si512(v, _mm512_slli_epi32(v, 16));
        const __m512i wHigh = _mm512_slli_epi16(w, 8);
        __m512i yRb;
        if constexpr (Grey)
            yRb = _mm512_mullo_epi16(sourceBlueRed, w);
        else
            yRb = _mm512_mulhi_epu16(sourceBlueRed, wHigh);
        const __m512i yGa = _mm512_mulhi_epu16(sourceGreen, wHigh);
        const __m512i blended = _mm512_or_si512(Mix16(yRb, yGa, d, w), _mm512_slli_epi32(m, 24));
        return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()), blended, d);
    }
};

// OverWhiteStep of the colour with the coverage as its alpha.
struct CoverWhiteStep16 {
    __m512i blueRed;
    __m512i green;

    [[VORN_TARGET_AVX512, gnu::always_inline]] __m512i operator()(__m512i a, __m512i d) const
    {
        __m512i m;
        __m512i v;
        NewAlphaAndShare16(a, d, m, v);
        const __m512i w = _mm512_or_si512(v, _mm512_slli_epi32(v, 16));
        const __m512i blended = _mm512_or_si512(
            Mix16(_mm512_mullo_epi16(blueRed, w), _mm512_mullo_epi16(green, w), d, w), _mm512_slli_epi32(m, 24));
        return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()), blended, d);
    }
};

// RunLengthStep: alpha 255 copies the colour, alpha 0 leaves the destination, anything between
// blends as OverOpaque.
struct CoverRunLengthStep16 {
    __m512i blueRed;
    __m512i green;

    [[VORN_TARGET_AVX512, gnu::always_inline]] __m512i operator()(__m512i a, __m512i d) const
    {
        const __m512i opaque = avx512::Splat(0xFF000000);
        const __m512i w = _mm512_or_si512(a, _mm512_slli_epi32(a, 16));
        const __m512i blended =
            _mm512_or_si512(Mix16(_mm512_mullo_epi16(blueRed, w), _mm512_mullo_epi16(green, w), d, w), opaque);
        const __m512i copied = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, avx512::Splat(255)), blended,
                                                       _mm512_or_si512(_mm512_or_si512(blueRed, _mm512_slli_epi32(green, 8)), opaque));
        return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512()), copied, d);
    }
};

[[VORN_TARGET_AVX512]] void CoverRunLength16(const CoverageArea* areas, size_t count, uint32_t colour)
{
    avx512::CoverageRows(areas, count,
                         CoverRunLengthStep16 {avx512::Splat(colour & 0x00FF00FF), avx512::Splat(colour >> 8 & 0xFF)});
}

template <bool Grey>
[[VORN_TARGET_AVX512]] void CoverTinted16(const CoverageArea* areas, size_t count, uint32_t blueRed, uint32_t green,
                                          uint32_t tintAlpha)
{
    const CoverTintedStep16<Grey, true> opaqueTint {avx512::Splat(blueRed), avx512::Splat(green), avx512::Splat(tintAlpha)};
    if (tintAlpha == 255)
        avx512::CoverageRows(areas, count, opaqueTint);
    else
        avx512::CoverageRows(areas, count, CoverTintedStep16<Grey, false> {opaqueTint.sourceBlueRed,
                                                                           opaqueTint.sourceGreen, opaqueTint.tintAlpha});
}

[[VORN_TARGET_AVX512]] void CoverWhite16(const CoverageArea* areas, size_t count, uint32_t colour)
{
    avx512::CoverageRows(areas, count,
                         CoverWhiteStep16 {avx512::Splat(colour & 0x00FF00FF), avx512::Splat(colour >> 8 & 0xFF)});
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// (s x a) >> 8 of each colour channel, 0 in the alpha byte.
[[gnu::target("avx2")]] __m256i AddendOf(__m256i s)
{
    const __m256i a = AlphaPairs(s);
    const __m256i blueRed = _mm256_mulhi_epu16(_mm256_slli_epi16(s, 8), a);
    const __m256i green = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(s, Splat(0xFF00)), a), 8);
    return _mm256_or_si256(blueRed, green);
}

// The pixels up to a 32-byte boundary of dest and the tail are one masked step each, so a row at
// any position costs at most two partial steps, and the steps between never split a line of dest.
[[gnu::target("avx2")]] void AddPlainFirst(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i lanes = FirstLanes(count);
    StoreFirst(dest, lanes,
               _mm256_adds_epu8(LoadFirst(dest, lanes), _mm256_and_si256(LoadFirst(src, lanes), Splat(0x00FFFFFF))));
}

} // namespace

// Glyph rows are a few runs shorter than a vector, so both kinds of run end in one masked step
// instead of a pixel at a time, and no run costs a call.
[[gnu::target("avx2")]] void RunLengthRow(const uint32_t* src, const uint8_t* runs, uint32_t* dest, size_t width)
{
    size_t i = 0;
    while (i < width) {
        const size_t run = std::min<size_t>(std::max<uint8_t>(runs[i], 1), width - i);
        const uint32_t a = src[i] >> 24;
        if (a == 255)
            Copy(src + i, dest + i, run);
        else if (a != 0)
            OverOpaque(src + i, dest + i, run);
        i += run;
    }
}

// The shortcuts of the SSE2 form (MemoryImageBlit.cpp): opaque over opaque pixels compares
// bytes, and over opaque pixels m is 255 and v the source's alpha.
[[gnu::target("avx2")]] void OverWhite(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i alphaBytes = Splat(0xFF000000);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(src + i);
        if (_mm256_testz_si256(s, alphaBytes))
            continue;
        const __m256i d = Load(dest + i);
        if (_mm256_testc_si256(_mm256_and_si256(s, d), alphaBytes)) {
            const __m256i against = _mm256_and_si256(d, Splat(0xFFFFFF00));
            Store(dest + i, _mm256_sub_epi8(s, _mm256_min_epu8(_mm256_subs_epu8(s, against), _mm256_set1_epi8(1))));
        } else if (_mm256_testc_si256(d, alphaBytes)) {
            Store(dest + i, _mm256_or_si256(BlendColours(s, d, AlphaPairs(s)), alphaBytes));
        } else {
            Store(dest + i, OverWhiteStep(s, d));
        }
    }
    for (; i < count; ++i)
        dest[i] = kernels::OverWhite(src[i], dest[i]);
}

[[gnu::target("avx2")]] void CoverRunLength(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&)
{
    if (kernels::VectorMaskedSteps()) {
        CoverRunLength16(areas, count, colour);
        return;
    }
    CoverageRows(areas, count, colour, RunLengthStep {});
}

[[gnu::target("avx2")]] void CoverWhite(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&)
{
    if (kernels::VectorMaskedSteps()) {
        CoverWhite16(areas, count, colour);
        return;
    }
    CoverageRows(areas, count, colour, OverWhiteStepOf {});
}

template <bool Grey>
[[gnu::target("avx2")]] void CoverTinted(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint)
{
    const uint32_t kR = Channel(colour, 16) * tint.r;
    const uint32_t kG = Channel(colour, 8) * tint.g;
    const uint32_t kB = Channel(colour, 0) * tint.b;
    if (kernels::VectorMaskedSteps()) {
        CoverTinted16<Grey>(areas, count, Grey ? (kR >> 8) << 16 | kB >> 8 : kR << 16 | kB, kG, tint.a);
        return;
    }
    const __m256i blueRed = Grey ? Splat((kR >> 8) << 16 | kB >> 8) : Splat(kR << 16 | kB);
    if (tint.a == 255)
        CoverageRows(areas, count, colour, CoverTintedStep<Grey, true> {blueRed, Splat(kG), Splat(tint.a)});
    else
        CoverageRows(areas, count, colour, CoverTintedStep<Grey, false> {blueRed, Splat(kG), Splat(tint.a)});
}

[[gnu::target("avx2")]] void AdditiveAddends(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        Store(dest + i, AddendOf(Load(src + i)));
    for (; i < count; ++i)
        dest[i] = kernels::AdditiveAddend(src[i]);
}

// Rows of 8 pixels or more: the first and last 8 are summed from the untouched destination
// before the aligned steps run and stored after them. Every pixel's sum depends on its own
// destination value alone, so where they overlap an aligned step they store the same bits, and
// no masked store (slow on some processors) is needed.
[[gnu::target("avx2")]] void AddPlain(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i colours = Splat(0x00FFFFFF);
    if (count < 8) {
        AddPlainFirst(src, dest, count);
        return;
    }
    const __m256i head = _mm256_adds_epu8(Load(dest), _mm256_and_si256(Load(src), colours));
    const __m256i tail = _mm256_adds_epu8(Load(dest + count - 8), _mm256_and_si256(Load(src + count - 8), colours));
    for (size_t i = PixelsToAlignment(dest, count, 32); i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(dest + i);
        _mm256_store_si256(at, _mm256_adds_epu8(_mm256_load_si256(at), _mm256_and_si256(Load(src + i), colours)));
    }
    Store(dest, head);
    Store(dest + count - 8, tail);
}

template void CoverTinted<true>(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint);
template void CoverTinted<false>(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint);

} // namespace Vorn::kernels::avx2

#endif
