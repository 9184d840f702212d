#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/MemoryImageBlitAvx2.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Vorn {

namespace {

using kernels::AddTable;
using kernels::AdditiveAddend;
using kernels::BlitArea;
using kernels::Channel;
using kernels::ClipBlit;
using kernels::CoverageArea;
using kernels::OverWhite;
using kernels::PackPixel;
using kernels::PixelsToAlignment;
using kernels::PrefetchRow;
using kernels::PrefetchRowsAhead;
using kernels::Tint;
#if defined(__SSE2__)
namespace avx2 = kernels::avx2;
#endif

MemoryImage::BlitPath gBlitPath = MemoryImage::BlitPath::Fastest;

// Source rows: the 32-bit pixels, or palette indices read through the palette.
struct BitsRow {
    const uint32_t* pixels = nullptr;
    uint32_t operator[](size_t i) const { return pixels[i]; }
};

struct PaletteRow {
    const uint8_t* indices = nullptr;
    const uint32_t* palette = nullptr;
    uint32_t operator[](size_t i) const { return palette[indices[i]]; }
};

// Normal blit over an opaque destination, for a source pixel of partial alpha: red and blue
// travel together in one word, green in another, the result is opaque. Red and green come out
// as (d x (256 - a) + s x a) >> 8 (the halves' low bits carry), blue as the sum of its two
// shifted halves.
uint32_t OverOpaque(uint32_t s, uint32_t d)
{
    uint32_t a = s >> 24;
    uint32_t rb = ((((d & 0x00FF00FF) * (256 - a)) >> 8) + (((s & 0x00FF00FF) * a) >> 8)) & 0x00FF00FF;
    uint32_t g = ((((d & 0x0000FF00) * (256 - a)) >> 8) + (((s & 0x0000FF00) * a) >> 8)) & 0x0000FF00;
    return 0xFF000000 | rb | g;
}

struct OverGrey {
    uint32_t c = 255;
    uint32_t cA = 255;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        uint32_t a = (s >> 24) * cA / 255;
        if (a == 0)
            return d;
        uint32_t dA = d >> 24;
        uint32_t m = dA + (255 - dA) * a / 255;
        uint32_t v = a * 255 / m;
        uint32_t r = (((Channel(s, 16) * c) >> 8) * v + Channel(d, 16) * (256 - v)) >> 8;
        uint32_t b = ((((Channel(s, 0) * c) >> 8) * v) >> 8) + ((Channel(d, 0) * (256 - v)) >> 8);
        uint32_t g = (((Channel(s, 8) * v * c) >> 8) + Channel(d, 8) * (256 - v)) >> 8;
        return PackPixel(m, r, g, b);
    }
};

struct OverTinted {
    Tint tint;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        uint32_t a = (s >> 24) * tint.a / 255;
        if (a == 0)
            return d;
        uint32_t dA = d >> 24;
        uint32_t m = dA + (255 - dA) * a / 255;
        uint32_t v = a * 255 / m;
        uint32_t r = ((((((s & 0x00FF0000) * v) >> 8) * tint.r) >> 8) + (((d & 0x00FF0000) * (256 - v)) >> 8)) &
                     0x00FF0000;
        uint32_t b = ((Channel(s, 0) * v * tint.b) >> 16) + ((Channel(d, 0) * (256 - v)) >> 8);
        uint32_t g = (((Channel(s, 8) * v * tint.g) >> 8) + Channel(d, 8) * (256 - v)) >> 8;
        return (m << 24) | r | (g & 0xFF) << 8 | (b & 0xFF);
    }
};

// The additive forms keep the destination's alpha.
struct AddWithAlpha {
    const uint8_t* add8 = nullptr;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        uint32_t sA = s >> 24;
        auto add = [&](int shift) { return add8[Channel(d, shift) + ((Channel(s, shift) * sA) >> 8)]; };
        return (d & 0xFF000000) | PackPixel(0, add(16), add(8), add(0));
    }
};

struct AddPlain {
    const uint8_t* add8 = nullptr;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        auto add = [&](int shift) { return add8[Channel(d, shift) + Channel(s, shift)]; };
        return (d & 0xFF000000) | PackPixel(0, add(16), add(8), add(0));
    }
};

struct AddTinted {
    const uint8_t* add8 = nullptr;
    // The tint's channels scaled by its alpha.
    uint32_t kR = 0;
    uint32_t kG = 0;
    uint32_t kB = 0;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        auto add = [&](int shift, uint32_t k) { return add8[Channel(d, shift) + ((Channel(s, shift) * k) >> 8)]; };
        return (d & 0xFF000000) | PackPixel(0, add(16, kR), add(8, kG), add(0, kB));
    }
};

struct AddTintedWithAlpha {
    const uint8_t* add8 = nullptr;
    uint32_t kR = 0;
    uint32_t kG = 0;
    uint32_t kB = 0;

    uint32_t operator()(uint32_t s, uint32_t d) const
    {
        uint32_t sA = s >> 24;
        uint32_t r = add8[Channel(d, 16) + ((Channel(s, 16) * kR * sA) >> 16)];
        uint32_t g = add8[Channel(d, 8) + ((Channel(s, 8) * kG * sA) >> 16)];
        uint32_t b = add8[Channel(d, 0) + ((((Channel(s, 0) * kB) >> 8) * sA) >> 8)];
        return (d & 0xFF000000) | PackPixel(0, r, g, b);
    }
};

// The run-length path: each run's first pixel decides whether the run is copied, skipped or
// blended pixel by pixel; blendRun(first, count) blends a partial run. A run never reaches past
// the row.
template <class Row, class BlendRun>
void RunLengthRow(Row src, const uint8_t* runs, uint32_t* dest, size_t width, const BlendRun& blendRun)
{
    size_t i = 0;
    while (i < width) {
        size_t run = std::min<size_t>(std::max<uint8_t>(runs[i], 1), width - i);
        uint32_t a = src[i] >> 24;
        if (a == 255) {
            for (size_t k = i; k < i + run; ++k)
                dest[k] = src[k];
        } else if (a != 0) {
            blendRun(i, run);
        }
        i += run;
    }
}

template <class Row, class Blend>
void BlendRowReference(Row src, uint32_t* dest, size_t width, const Blend& blend)
{
    for (size_t i = 0; i < width; ++i)
        dest[i] = blend(src[i], dest[i]);
}

// Row kernels of the vector path: count pixels of src blended into dest, each giving exactly the
// bits of its reference form above.
using RowKernel = void (*)(const uint32_t* src, uint32_t* dest, size_t count);
using TintedRowKernel = void (*)(const uint32_t* src, uint32_t* dest, size_t count, const Tint& tint);
// RunLengthRow over 32-bit source pixels, with runs the source's run lengths for that row.
using RunLengthRowKernel = void (*)(const uint32_t* src, const uint8_t* runs, uint32_t* dest, size_t width);
// Several blits a call, in their order, so that what every blit shares is set up once.
using CoverageKernel = void (*)(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint);

struct RowKernels {
    RowKernel overWhite = nullptr;
    // AddPlain assumes the standard add8 table, so it saturates instead. A source with partial
    // alpha adds through it too, from its cached addend.
    RowKernel addPlain = nullptr;
    // Writes AdditiveAddend of each source pixel to dest (which is not read).
    RowKernel additiveAddend = nullptr;
    // OverGrey and OverTinted with the given tint.
    TintedRowKernel overGrey = nullptr;
    TintedRowKernel overTinted = nullptr;
    // The untinted run-length walk over an opaque destination.
    RunLengthRowKernel runLengthRow = nullptr;
    // For a single-colour source read as its colour and coverage: the run-length walk's result,
    // OverWhite, OverGrey and OverTinted, a whole area a call. Null where the path has none.
    CoverageKernel coverRunLength = nullptr;
    CoverageKernel coverWhite = nullptr;
    CoverageKernel coverGrey = nullptr;
    CoverageKernel coverTinted = nullptr;
};

// Asks for the destination rows of a blit ahead of its blend. Glyphs lie scattered over the
// screen: asked for as each glyph joins its batch, the rows arrive while the batch is gathered
// and the glyphs before it blend, instead of each blend waiting on its rows in turn.
void PrefetchRows(const CoverageArea& area)
{
#if defined(__SSE2__)
    for (size_t r = 0; r < area.height; ++r) {
        const char* row = reinterpret_cast<const char*>(area.dest + r * area.destPitch);
        _mm_prefetch(row, _MM_HINT_T0);
        _mm_prefetch(row + area.width * sizeof(uint32_t) - 1, _MM_HINT_T0);
    }
#else
    static_cast<void>(area);
#endif
}

// Calls rowKernel(srcOffset, destRow, width) for every row of the area, srcOffset the index of
// the row's first pixel in the source's per-pixel forms, with the destination rows asked for
// PrefetchRowsAhead rows early. Offsets rather than stepped pointers, which would pass the
// buffers' ends.
template <class RowKernel>
void KernelRows(size_t srcPitch, uint32_t* destBits, size_t destPitch, const BlitArea& area,
                const RowKernel& rowKernel)
{
    const auto width = static_cast<size_t>(area.width);
    size_t srcOffset = static_cast<size_t>(area.srcY) * srcPitch + static_cast<size_t>(area.srcX);
    uint32_t* const firstRow = destBits + static_cast<size_t>(area.destY) * destPitch + static_cast<size_t>(area.destX);
    for (int32_t r = 0; r < std::min(area.height, PrefetchRowsAhead); ++r)
        PrefetchRow(firstRow + static_cast<size_t>(r) * destPitch, width);
    for (int32_t r = 0; r < area.height; ++r) {
        if (r + PrefetchRowsAhead < area.height)
            PrefetchRow(firstRow + static_cast<size_t>(r + PrefetchRowsAhead) * destPitch, width);
        rowKernel(srcOffset, firstRow + static_cast<size_t>(r) * destPitch, width);
        srcOffset += srcPitch;
    }
}

bool IsStandardAddTable(const uint8_t* add8)
{
    return add8 == AddTable(nullptr) || std::memcmp(add8, AddTable(nullptr), 512) == 0;
}

#if defined(__SSE2__)

// The vector kernels keep pixels packed: masked with 0x00FF00FF a register holds blue and red as
// 16-bit words, shifted right by 8 within each word it holds green and alpha, so every product
// of two channels fits its word and nothing is unpacked. The SSE2 forms take 4 pixels per step,
// the AVX2 forms 8 (MemoryImageBlitAvx2.cpp); both end with the scalar reference for the tail.
//
// Normal blend with the weight w of each pixel in both words (w, w):
//   red   = (dR x (256 - w) + sR x w) >> 8     (word 1 of the blue-red sum, shifted as a whole)
//   blue  = (dB x (256 - w)) >> 8 + (sB x w) >> 8
//   green = (dG x (256 - w) + sG x w) >> 8     (word 0 of the green-alpha sum, kept in place)
// The additive addend: (s x a) >> 8 is mulhi(s << 8, a), the high word of the product.
namespace sse2 {

__m128i Load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(uint32_t* p, __m128i value)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
}

__m128i Splat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int32_t>(value));
}

// (a, a) in the two words of each pixel.
__m128i AlphaPairs(__m128i pixels)
{
    const __m128i greenAlpha = _mm_srli_epi16(pixels, 8);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(greenAlpha, 0xF5), 0xF5);
}

// The red and blue of two weighted blue-red products: red (x + y) >> 8, blue x >> 8 + y >> 8
// wrapped to a byte. Blue's low bytes cut, the sum of the two words is the blue sum shifted up,
// and its wrap past 16 bits is the byte's wrap; in the same add red keeps its low bytes.
__m128i SumBlueRed(__m128i xRb, __m128i yRb)
{
    const __m128i highBytes = Splat(0xFFFFFF00);
    return _mm_srli_epi16(_mm_add_epi16(_mm_and_si128(xRb, highBytes), _mm_and_si128(yRb, highBytes)), 8);
}

// The colour channels of the normal blend; the alpha byte is 0.
__m128i BlendColours(__m128i s, __m128i d, __m128i w)
{
    const __m128i lowBytes = Splat(0x00FF00FF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i xRb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse);
    const __m128i yRb = _mm_mullo_epi16(_mm_and_si128(s, lowBytes), w);
    const __m128i xGa = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
    const __m128i yGa = _mm_mullo_epi16(_mm_srli_epi16(s, 8), w);
    const __m128i green = _mm_and_si128(_mm_add_epi16(xGa, yGa), Splat(0xFF00));
    return _mm_or_si128(SumBlueRed(xRb, yRb), green);
}

// The colour channels of a blend over the destination whose source products, yRb and yGa, are
// already weighted by w; the alpha byte is 0.
__m128i MixWeighted(__m128i yRb, __m128i yGa, __m128i d, __m128i w)
{
    const __m128i lowBytes = Splat(0x00FF00FF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i xRb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse);
    const __m128i xGa = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
    const __m128i green = _mm_and_si128(_mm_add_epi16(yGa, xGa), Splat(0xFF00));
    return _mm_or_si128(SumBlueRed(xRb, yRb), green);
}

void OverOpaque(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m128i opaque = Splat(0xFF000000);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(src + i);
        Store(dest + i, _mm_or_si128(BlendColours(s, Load(dest + i), AlphaPairs(s)), opaque));
    }
    for (; i < count; ++i)
        dest[i] = Vorn::OverOpaque(src[i], dest[i]);
}

void RunLengthRow(const uint32_t* src, const uint8_t* runs, uint32_t* dest, size_t width)
{
    Vorn::RunLengthRow(BitsRow {src}, runs, dest, width,
                       [&](size_t first, size_t count) { OverOpaque(src + first, dest + first, count); });
}

// t / 255 for t <= 65025, exactly: (t + 1 + (t >> 8)) >> 8.
__m128i DivideBy255(__m128i t)
{
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t, _mm_set1_epi32(1)), _mm_srli_epi32(t, 8)), 8);
}

// The new alpha m = dA + (255 - dA) x a / 255 and the source's share v = a x 255 / m of the
// general normal blend, for the weights a (0..255, one per 32-bit lane). v comes from a float
// division, whose quotient never rounds across a whole number for these operands. The tests
// hold both to the reference over every alpha pair. Where a is 0 they are not used.
void NewAlphaAndShare(__m128i a, __m128i d, __m128i& m, __m128i& v)
{
    const __m128i c255 = _mm_set1_epi32(255);
    const __m128i dA = _mm_srli_epi32(d, 24);
    m = c255;
    v = a;
    // Over opaque pixels m is 255 and v the source alpha.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(dA, c255)) == 0xFFFF)
        return;
    // The operands sit in the low words, so word products serve.
    m = _mm_add_epi32(dA, DivideBy255(_mm_mullo_epi16(_mm_sub_epi32(c255, dA), a)));
    const __m128i divisor =
        _mm_or_si128(m, _mm_and_si128(_mm_cmpeq_epi32(m, _mm_setzero_si128()), _mm_set1_epi32(1)));
    v = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(a, c255)), _mm_cvtepi32_ps(divisor)));
}

// Where mask is set, a; elsewhere b.
__m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// OverWhite of 4 pixels.
__m128i OverWhiteStep(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sA = _mm_srli_epi32(s, 24);
    __m128i m = zero;
    __m128i v = zero;
    NewAlphaAndShare(sA, d, m, v);
    const __m128i blended =
        _mm_or_si128(BlendColours(s, d, _mm_or_si128(v, _mm_slli_epi32(v, 16))), _mm_slli_epi32(m, 24));
    return Select(_mm_cmpeq_epi32(sA, zero), d, blended);
}

// OverWhite of opaque pixels over opaque ones. With m = 255 and v = 255 the blend comes to
// (d + 255 x s) >> 8 = s - (d < s) for red and green, and to (255 x s) >> 8 = s - (s > 0) for
// blue: a byte comparison instead of the products.
__m128i OpaqueOverOpaque(__m128i s, __m128i d)
{
    // Blue is compared with 0; the alpha bytes (255 and 255) stay 255.
    const __m128i against = _mm_and_si128(d, Splat(0xFFFFFF00));
    return _mm_sub_epi8(s, _mm_min_epu8(_mm_subs_epu8(s, against), _mm_set1_epi8(1)));
}

// OverWhite over opaque pixels: m is 255 and v the source's alpha, and a transparent source
// pixel (v = 0) gives the destination back without a choice.
__m128i OverOpaqueStep(__m128i s, __m128i d)
{
    return _mm_or_si128(BlendColours(s, d, AlphaPairs(s)), Splat(0xFF000000));
}

// Steps whose source is wholly transparent are skipped; over an opaque destination the steps
// whose source is opaque, and then those of any source, take the shortcuts above.
// OverWhite of 4 source pixels s over the 4 destination pixels at dest.
inline void OverWhiteAt(__m128i s, uint32_t* dest)
{
    const __m128i alphaBytes = Splat(0xFF000000);
    const __m128i zero = _mm_setzero_si128();
    const __m128i sA = _mm_and_si128(s, alphaBytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sA, zero)) == 0xFFFF)
        return;
    const __m128i d = Load(dest);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sA, d), alphaBytes)) == 0xFFFF)
        Store(dest, OpaqueOverOpaque(s, d));
    else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaBytes), alphaBytes)) == 0xFFFF)
        Store(dest, OverOpaqueStep(s, d));
    else
        Store(dest, OverWhiteStep(s, d));
}

void OverWhite(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        OverWhiteAt(Load(src + i), dest + i);
    for (; i < count; ++i)
        dest[i] = Vorn::OverWhite(src[i], dest[i]);
}

// A halved row: every other pixel of src, gathered by two loads and a shuffle. The loads stay
// within the srcWidth pixels from src on.
void OverWhiteEveryOther(const uint32_t* src, size_t srcWidth, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count && 2 * i + 8 <= srcWidth; i += 4) {
        const __m128 low = _mm_castsi128_ps(Load(src + 2 * i));
        const __m128 high = _mm_castsi128_ps(Load(src + 2 * i + 4));
        OverWhiteAt(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))), dest + i);
    }
    for (; i < count; ++i)
        dest[i] = Vorn::OverWhite(src[2 * i], dest[i]);
}

// (p x w) >> 8 of words p and w whose product needs 24 bits but whose result fits a word.
__m128i ProductShifted(__m128i p, __m128i w)
{
    return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(p, w), 8), _mm_slli_epi16(_mm_mulhi_epu16(p, w), 8));
}

// The tinted normal blend: a = sA x tA / 255, m and v as above. With the tint channel t of each
// colour channel, y = (s x t x v) >> 8, or ((s x t) >> 8) x v for red and blue of a grey tint;
// red and green are (y + d x (256 - v)) >> 8, blue is y >> 8 + (d x (256 - v)) >> 8. Every sum
// stays below 255 x 256, so all of it fits the words of the packed pixels.
template <bool Grey>
void OverTintedRow(const uint32_t* src, uint32_t* dest, size_t count, const Tint& tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = Splat(0x00FF00FF);
    const __m128i tintBlueRed = Splat(tint.r << 16 | tint.b);
    const __m128i tintGreen = Splat(tint.g);
    const __m128i tintAlpha = Splat(tint.a);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i a = DivideBy255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), tintAlpha));
        const __m128i transparent = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        const __m128i d = Load(dest + i);
        __m128i m = zero;
        __m128i v = zero;
        NewAlphaAndShare(a, d, m, v);
        const __m128i w = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        // In the green-alpha words the alpha's tint is 0; its result is masked off anyway.
        const __m128i pRb = _mm_mullo_epi16(_mm_and_si128(s, lowBytes), tintBlueRed);
        const __m128i pGa = _mm_mullo_epi16(_mm_srli_epi16(s, 8), tintGreen);
        __m128i yRb = zero;
        if constexpr (Grey)
            yRb = _mm_mullo_epi16(_mm_srli_epi16(pRb, 8), w);
        else
            yRb = ProductShifted(pRb, w);
        const __m128i yGa = ProductShifted(pGa, w);
        const __m128i blended = _mm_or_si128(MixWeighted(yRb, yGa, d, w), _mm_slli_epi32(m, 24));
        Store(dest + i, _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, blended)));
    }
    for (; i < count; ++i) {
        if constexpr (Grey)
            dest[i] = Vorn::OverGrey {tint.r, tint.a}(src[i], dest[i]);
        else
            dest[i] = Vorn::OverTinted {tint}(src[i], dest[i]);
    }
}

// (s x a) >> 8 of each colour channel, 0 in the alpha byte.
__m128i AddendOf(__m128i s)
{
    const __m128i a = AlphaPairs(s);
    const __m128i blueRed = _mm_mulhi_epu16(_mm_slli_epi16(s, 8), a);
    const __m128i green = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(s, Splat(0xFF00)), a), 8);
    return _mm_or_si128(blueRed, green);
}

void AdditiveAddends(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(dest + i, AddendOf(Load(src + i)));
    for (; i < count; ++i)
        dest[i] = Vorn::AdditiveAddend(src[i]);
}

// One add of 4 pixels at a 16-byte aligned dest. Aligned, the destination's loads and stores
// never split a cache line, which shows in a kernel that does so little else.
void AddPlainAligned(const uint32_t* src, uint32_t* dest)
{
    auto* at = reinterpret_cast<__m128i*>(dest);
    _mm_store_si128(at, _mm_adds_epu8(_mm_load_si128(at), _mm_and_si128(Load(src), Splat(0x00FFFFFF))));
}

// One pixel of AddPlain with the standard table: a saturating add of the colour bytes, which is
// what the table's lookups give, done in a register instead of three loads.
uint32_t AddPlainPixel(uint32_t s, uint32_t d)
{
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int32_t>(d)),
                                                                 _mm_cvtsi32_si128(static_cast<int32_t>(s & 0x00FFFFFF)))));
}

void AddPlain(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = PixelsToAlignment(dest, count, 16);
    for (size_t k = 0; k < i; ++k)
        dest[k] = AddPlainPixel(src[k], dest[k]);
    for (; i + 4 <= count; i += 4)
        AddPlainAligned(src + i, dest + i);
    for (; i < count; ++i)
        dest[i] = AddPlainPixel(src[i], dest[i]);
}

// The single-colour kernels 4 pixels a step, with the layout and formulas of their AVX2 forms
// (MemoryImageBlitAvx2.cpp). Glyph rows are a few pixels long: steps of 4 skip more of their
// empty coverage than steps of 8.

// The tinted normal blend for a source of one colour c: with K = c x t per channel (t the
// tint's), the source's terms (s x t x v) >> 8 are (K x v) >> 8 = mulhi(K, v << 8); a grey
// tint's red and blue are ((s x t) >> 8) x v, so they take K >> 8 and a plain product.
// OpaqueTint: the tint's alpha is 255, so a = sA x 255 / 255 is sA. The coverage is unpacked
// straight into both words of each lane, the pair form the products take.
template <bool Grey, bool OpaqueTint>
struct CoverTintedStep {
    // As for the run-length step: over an opaque destination the step is cheaper than a missed
    // guess.
    static constexpr bool SkipsUncovered = false;

    __m128i sourceBlueRed;
    __m128i sourceGreen;
    // The tint's alpha in every word.
    __m128i tintAlpha;

    // coverage: 4 bytes in the low lane.
    [[gnu::always_inline]] __m128i operator()(__m128i coverage, __m128i d) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8(coverage, zero);
        __m128i a = _mm_unpacklo_epi16(words, words);
        if constexpr (!OpaqueTint) {
            // t / 255 exactly as DivideBy255, in words: no sum passes 65280.
            const __m128i t = _mm_mullo_epi16(a, tintAlpha);
            a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
        }
        const __m128i opaque = Splat(0xFF000000);
        __m128i w = a;
        __m128i top = opaque;
        // Over opaque pixels the new alpha is 255 and the share the source's alpha.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
            __m128i m = zero;
            __m128i v = zero;
            NewAlphaAndShare(_mm_srli_epi32(a, 16), d, m, v);
            w = _mm_or_si128(v, _mm_slli_epi32(v, 16));
            top = _mm_slli_epi32(m, 24);
        }
        const __m128i wHigh = _mm_slli_epi16(w, 8);
        __m128i yRb = zero;
        if constexpr (Grey)
            yRb = _mm_mullo_epi16(sourceBlueRed, w);
        else
            yRb = _mm_mulhi_epu16(sourceBlueRed, wHigh);
        const __m128i yGa = _mm_mulhi_epu16(sourceGreen, wHigh);
        // Where a is 0, w is 0 and the new alpha the destination's: the blend gives the
        // destination back by itself.
        return _mm_or_si128(MixWeighted(yRb, yGa, d, w), top);
    }
};

// 4 pixels of a single-colour source: the colour rgb with each byte of coverage (4 bytes in the
// low lane) as alpha.
[[gnu::always_inline]] inline __m128i CoveragePixels(__m128i coverage, __m128i rgb)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_or_si128(_mm_unpacklo_epi16(zero, _mm_unpacklo_epi8(zero, coverage)), rgb);
}

// The run-length walk's result over an opaque destination: alpha 255 copies the source pixel,
// alpha 0 leaves the destination, anything between blends as OverOpaque. All three are one
// blend of the colour's products weighted by w: w = A blends as OverOpaque; w = 256 for A = 255
// weighs the destination by 0 and gives the colour exactly; w = 0 for A = 0 gives the
// destination's colour exactly, and its alpha byte is kept.
struct RunLengthStep {
    // Glyph rows make a branch on empty steps hard to foretell; a missed guess costs more than
    // the step.
    static constexpr bool SkipsUncovered = false;

    // The colour's blue and red, and its green, each in the low byte of its word.
    __m128i blueRed;
    __m128i green;

    // coverage: 4 bytes in the low lane.
    [[gnu::always_inline]] __m128i operator()(__m128i coverage, __m128i d) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8(coverage, zero);
        const __m128i a = _mm_unpacklo_epi16(words, words);
        // A + 1 where A is 255; every product stays below 65536.
        const __m128i w = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
        const __m128i opaque = Splat(0xFF000000);
        const __m128i top = _mm_or_si128(_mm_and_si128(d, opaque), _mm_andnot_si128(_mm_cmpeq_epi32(a, zero), opaque));
        return _mm_or_si128(MixWeighted(_mm_mullo_epi16(blueRed, w), _mm_mullo_epi16(green, w), d, w), top);
    }
};

struct OverWhiteStepOf {
    // Its blend divides, so a step of no coverage is worth a branch to skip.
    static constexpr bool SkipsUncovered = true;

    __m128i rgb;

    [[gnu::always_inline]] __m128i operator()(__m128i coverage, __m128i d) const
    {
        return OverWhiteStep(CoveragePixels(coverage, rgb), d);
    }
};

[[gnu::always_inline]] inline __m128i CoverageBytes(uint32_t quad)
{
    return _mm_cvtsi32_si128(static_cast<int32_t>(quad));
}

// Every row of the areas. A row's coverage is read 4 bytes at a time, up to 3 past its end (the
// form is padded), those bytes cut to 0: lanes of coverage 0 give the destination back as it was.
// A short last step reads the pixels after the area where the row has them and stores all 4,
// those pixels unchanged; else it reads and stores the area's pixels alone.
template <class Step>
[[gnu::always_inline]] inline void CoverageRows(const CoverageArea* areas, size_t count, const Step& step)
{
    for (const CoverageArea* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {3};
        const size_t tail = area->width - whole;
        const uint32_t tailBytes = tail == 0 ? 0 : (uint32_t {1} << (8 * tail)) - 1;
        const bool wholeTail = area->destSlack >= 4 - tail;
        for (size_t r = 0; r < area->height; ++r) {
            const uint8_t* coverage = area->coverage + r * area->coveragePitch;
            uint32_t* dest = area->dest + r * area->destPitch;
            uint32_t quad = 0;
            for (size_t i = 0; i < whole; i += 4) {
                std::memcpy(&quad, coverage + i, sizeof quad);
                if (!Step::SkipsUncovered || quad != 0)
                    Store(dest + i, step(CoverageBytes(quad), Load(dest + i)));
            }
            if (tail == 0)
                continue;
            std::memcpy(&quad, coverage + whole, sizeof quad);
            quad &= tailBytes;
            if (quad == 0)
                continue;
            uint32_t* at = dest + whole;
            if (wholeTail) {
                Store(at, step(CoverageBytes(quad), Load(at)));
                continue;
            }
            // The lanes past the area opaque black, so that a step over an opaque destination stays
            // opaque.
            kernels::StoreFirstPixels(at, tail, step(CoverageBytes(quad), kernels::LoadFirstPixels(at, tail, 0xFF000000)));
        }
    }
}

[[gnu::always_inline]] inline void CoverRunLength(const CoverageArea* areas, size_t count, uint32_t colour,
                                                  const Tint&)
{
    CoverageRows(areas, count, RunLengthStep {Splat(colour & 0x00FF00FF), Splat(Channel(colour, 8))});
}

[[gnu::always_inline]] inline void CoverWhite(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&)
{
    CoverageRows(areas, count, OverWhiteStepOf {Splat(colour & 0x00FFFFFF)});
}

template <bool Grey>
[[gnu::always_inline]] inline void CoverTinted(const CoverageArea* areas, size_t count, uint32_t colour,
                                               const Tint& tint)
{
    const uint32_t kR = Channel(colour, 16) * tint.r;
    const uint32_t kG = Channel(colour, 8) * tint.g;
    const uint32_t kB = Channel(colour, 0) * tint.b;
    const __m128i blueRed = Grey ? Splat((kR >> 8) << 16 | kB >> 8) : Splat(kR << 16 | kB);
    const __m128i tintAlpha = _mm_set1_epi16(static_cast<int16_t>(tint.a));
    if (tint.a == 255)
        CoverageRows(areas, count, CoverTintedStep<Grey, true> {blueRed, Splat(kG), tintAlpha});
    else
        CoverageRows(areas, count, CoverTintedStep<Grey, false> {blueRed, Splat(kG), tintAlpha});
}

// The same kernels in AVX's encoding, for processors that have AVX2 but split its wide
// operations: with three operands the steps need no register copies.
[[gnu::target("avx2")]] void CoverRunLengthVex(const CoverageArea* areas, size_t count, uint32_t colour,
                                               const Tint& tint)
{
    CoverRunLength(areas, count, colour, tint);
}

[[gnu::target("avx2")]] void CoverWhiteVex(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint)
{
    CoverWhite(areas, count, colour, tint);
}

template <bool Grey>
[[gnu::target("avx2")]] void CoverTintedVex(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint)
{
    CoverTinted<Grey>(areas, count, colour, tint);
}

} // namespace sse2


#endif

// The vector kernels for the chosen path; none for the reference path.
const RowKernels* VectorKernels()
{
#if defined(__SSE2__)
    static const RowKernels sse2Kernels {sse2::OverWhite,
                                         sse2::AddPlain,            sse2::AdditiveAddends,
                                         sse2::OverTintedRow<true>, sse2::OverTintedRow<false>,
                                         sse2::RunLengthRow,        sse2::CoverRunLength,
                                         sse2::CoverWhite,          sse2::CoverTinted<true>,
                                         sse2::CoverTinted<false>};
    // The tinted blends have no AVX2 form; the SSE2 one serves.
    static const RowKernels avx2Kernels {avx2::OverWhite,
                                         avx2::AddPlain,            avx2::AdditiveAddends,
                                         sse2::OverTintedRow<true>, sse2::OverTintedRow<false>,
                                         avx2::RunLengthRow,        avx2::CoverRunLength,
                                         avx2::CoverWhite,          avx2::CoverTinted<true>,
                                         avx2::CoverTinted<false>};
    static const RowKernels avx2NarrowCoverageKernels {avx2::OverWhite,
                                                       avx2::AddPlain,            avx2::AdditiveAddends,
                                                       sse2::OverTintedRow<true>, sse2::OverTintedRow<false>,
                                                       avx2::RunLengthRow,        sse2::CoverRunLengthVex,
                                                       sse2::CoverWhiteVex,       sse2::CoverTintedVex<true>,
                                                       sse2::CoverTintedVex<false>};
    switch (MemoryImage::BlitVectorWidth()) {
    case 8:
        return kernels::NarrowCoverageSteps() ? &avx2NarrowCoverageKernels : &avx2Kernels;
    case 4:
        return &sse2Kernels;
    default:
        break;
    }
#endif
    return nullptr;
}

// Where the source pixels of a blit come from.
struct SourcePixels {
    const uint32_t* bits = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* palette = nullptr;
    size_t pitch = 0;
};

SourcePixels SourcePixelsOf(MemoryImage& source)
{
    SourcePixels pixels;
    pixels.pitch = static_cast<size_t>(source.GetBitsWidth());
    if (source.palette.size() >= 256 && source.colorIndices.size() >= source.PixelCount()) {
        pixels.indices = source.colorIndices.data();
        pixels.palette = source.palette.data();
    } else {
        pixels.bits = source.GetBits();
    }
    return pixels;
}

// Calls rowFunction(row, runOffset, destRow, width) for every row of the area; row is a BitsRow
// or a PaletteRow and runOffset the index of its first pixel in the source's per-pixel forms.
template <class RowFunction>
void ForEachRow(const SourcePixels& source, uint32_t* destBits, size_t destPitch, const BlitArea& area,
                const RowFunction& rowFunction)
{
    auto width = static_cast<size_t>(area.width);
    for (int32_t r = 0; r < area.height; ++r) {
        const size_t srcOffset = static_cast<size_t>(area.srcY + r) * source.pitch + static_cast<size_t>(area.srcX);
        uint32_t* destRow =
            destBits + static_cast<size_t>(area.destY + r) * destPitch + static_cast<size_t>(area.destX);
        if (source.indices != nullptr)
            rowFunction(PaletteRow {source.indices + srcOffset, source.palette}, srcOffset, destRow, width);
        else
            rowFunction(BitsRow {source.bits + srcOffset}, srcOffset, destRow, width);
    }
}

template <class Blend>
void BlendArea(const SourcePixels& source, uint32_t* destBits, size_t destPitch, const BlitArea& area,
               const Blend& blend)
{
    ForEachRow(source, destBits, destPitch, area, [&](auto row, size_t, uint32_t* destRow, size_t width) {
        BlendRowReference(row, destRow, width, blend);
    });
}

} // namespace

kernels::OverWhiteRow kernels::VectorOverWhiteRow()
{
    const RowKernels* vector = VectorKernels();
    return vector != nullptr ? vector->overWhite : nullptr;
}

kernels::OverWhiteEveryOtherRow kernels::VectorOverWhiteEveryOtherRow()
{
#if defined(__SSE2__)
    // The gathering shuffle costs as much as the blend's own steps, so 4 pixels a step serve
    // every vector path.
    return VectorKernels() != nullptr ? sse2::OverWhiteEveryOther : nullptr;
#else
    return nullptr;
#endif
}

bool kernels::VectorMaskedSteps()
{
#if defined(__SSE2__)
    static const bool hasAvx512 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0 &&
               __builtin_cpu_supports("avx512bw") != 0;
    }();
    return hasAvx512 && gBlitPath == MemoryImage::BlitPath::Fastest;
#else
    return false;
#endif
}

bool kernels::NarrowCoverageSteps()
{
#if defined(__SSE2__)
    // AMD's first Zen cores run each 256-bit operation as two 128-bit halves.
    static const bool splitsWideVectors = [] {
        __builtin_cpu_init();
        return __builtin_cpu_is("znver1") != 0;
    }();
    return MemoryImage::BlitVectorWidth() == 4 || (splitsWideVectors && gBlitPath == MemoryImage::BlitPath::Fastest);
#else
    return false;
#endif
}

size_t MemoryImage::BlitVectorWidth()
{
#if defined(__SSE2__)
    static const bool hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    switch (gBlitPath) {
    case MemoryImage::BlitPath::Fastest:
    case MemoryImage::BlitPath::Avx2:
        return hasAvx2 ? 8 : 4;
    case MemoryImage::BlitPath::Sse2:
        return 4;
    case MemoryImage::BlitPath::Reference:
        break;
    }
#endif
    return 0;
}

MemoryImage::BlitPath MemoryImage::SetBlitPath(BlitPath path)
{
    BlitPath previous = gBlitPath;
    gBlitPath = path;
    return previous;
}

MemoryImage::BlitPath MemoryImage::GetBlitPath()
{
    return gBlitPath;
}

MemoryImage* MemoryImage::BlitSource(Image* image)
{
    if (image == nullptr)
        return nullptr;
    image->lastDrawnFrame = CurrentDrawFrame;
    return dynamic_cast<MemoryImage*>(image);
}

void MemoryImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    const BlitPart part {x, y, srcRect};
    BlendParts(image, &part, 1, color, drawMode);
}

void MemoryImage::BltParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode)
{
    // Drawing onto itself, each part changes the pixels and forms that the next one reads.
    if (image == this || typeid(*this) != typeid(MemoryImage))
        Image::BltParts(image, parts, partCount, color, drawMode);
    else
        BlendParts(image, parts, partCount, color, drawMode);
}

void MemoryImage::BlendParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr || (drawMode != 0 && drawMode != 1))
        return;
    if (source->bitsWidth != 0) {
        // Its pixels do not map one to one onto ours: the rasteriser scales them.
        for (size_t i = 0; i < partCount; ++i)
            BltTri(image, static_cast<float>(parts[i].x), static_cast<float>(parts[i].y), color, drawMode,
                   parts[i].srcRect, true);
        return;
    }
    source->CommitBits();

    // Our own pixels first: they may be the source's too, and making them drops a palette form.
    uint32_t* destBits = GetBits();
    const Tint tint(color);
    const auto destPitch = static_cast<size_t>(GetBitsWidth());
    const uint8_t* add8 = AddTable(app);
    // The forms below are made when the first part shows, as a single Blt makes them.
    bool prepared = false;
    const uint8_t* runs = nullptr;
    SourcePixels pixels;
    const RowKernels* kernels = nullptr;
    const uint8_t* coverage = nullptr;
    uint32_t singleColour = 0;
    CoverageKernel coverageKernel = nullptr;
    // Parts drawn from the coverage go to the kernel together.
    std::array<CoverageArea, 64> coverageAreas;
    size_t coverageAreaCount = 0;
    const auto drawCoverageAreas = [&] {
        if (coverageAreaCount > 0)
            coverageKernel(coverageAreas.data(), coverageAreaCount, singleColour, tint);
        coverageAreaCount = 0;
    };
    for (size_t part = 0; part < partCount; ++part) {
        BlitArea area;
        if (!ClipBlit(parts[part].x, parts[part].y, parts[part].srcRect, source->GetBitsWidth(),
                      source->GetBitsHeight(), GetBitsWidth(), GetBitsHeight(), false, area))
            continue;
        if (!prepared) {
            prepared = true;
            const bool runLength = drawMode == 0 && !hasTransparency && !hasAlpha && tint.IsWhite();
            const RowKernels* vector = source == this ? nullptr : VectorKernels();
            // A source of one colour blends from its coverage, which gives the bits its palette
            // does. Over an opaque destination, that is as the run-length walk has it only
            // while the runs' alpha classes are the pixels' own (no 16-bit cut-off).
            if (vector != nullptr && drawMode == 0 && (!runLength || source->minAlpha16 <= 0)) {
                coverageKernel = runLength          ? vector->coverRunLength
                                 : tint.IsWhite()   ? vector->coverWhite
                                 : tint.IsGrey()    ? vector->coverGrey
                                                    : vector->coverTinted;
                if (coverageKernel != nullptr)
                    coverage = source->GetCoverage(singleColour);
            }
            // The run-length form is made before the source's pixel pointers are taken: making
            // it may touch the source's buffers.
            if (runLength && coverage == nullptr)
                runs = source->GetRunLengthAlpha();
            pixels = SourcePixelsOf(*source);
            // The vector kernels read 32-bit source pixels, and read several before they write,
            // which only the per-pixel order gets right when an image draws onto itself.
            kernels = pixels.bits == nullptr ? nullptr : vector;
        }

        // The vector kernels read 32-bit source pixels only (kernels is null otherwise).
        auto kernelArea = [&](RowKernel kernel, const uint32_t* from) {
            KernelRows(pixels.pitch, destBits, destPitch, area, [&](size_t srcOffset, uint32_t* destRow, size_t rowWidth) {
                kernel(from + srcOffset, destRow, rowWidth);
            });
        };

        if (coverage != nullptr) {
            coverageAreas[coverageAreaCount++] = CoverageArea {
                coverage + static_cast<size_t>(area.srcY) * pixels.pitch + static_cast<size_t>(area.srcX),
                pixels.pitch,
                destBits + static_cast<size_t>(area.destY) * destPitch + static_cast<size_t>(area.destX),
                destPitch,
                static_cast<size_t>(area.width),
                static_cast<size_t>(area.height),
                static_cast<size_t>(GetBitsWidth() - area.destX - area.width)};
            PrefetchRows(coverageAreas[coverageAreaCount - 1]);
            if (coverageAreaCount == coverageAreas.size())
                drawCoverageAreas();
        } else if (drawMode == 0) {
            if (runs != nullptr && kernels != nullptr) {
                // Glyph-sized blits spend most of their time here: each row's whole walk is one
                // kernel call.
                KernelRows(pixels.pitch, destBits, destPitch, area,
                           [&](size_t srcOffset, uint32_t* destRow, size_t rowWidth) {
                               kernels->runLengthRow(pixels.bits + srcOffset, runs + srcOffset, destRow, rowWidth);
                           });
            } else if (runs != nullptr) {
                ForEachRow(pixels, destBits, destPitch, area,
                           [&](auto row, size_t runOffset, uint32_t* destRow, size_t rowWidth) {
                               RunLengthRow(row, runs + runOffset, destRow, rowWidth, [&](size_t first, size_t count) {
                                   for (size_t k = first; k < first + count; ++k)
                                       destRow[k] = OverOpaque(row[k], destRow[k]);
                               });
                           });
            } else if (tint.IsWhite()) {
                if (kernels != nullptr)
                    kernelArea(kernels->overWhite, pixels.bits);
                else
                    BlendArea(pixels, destBits, destPitch, area, OverWhite);
            } else if (kernels != nullptr) {
                const TintedRowKernel kernel = tint.IsGrey() ? kernels->overGrey : kernels->overTinted;
                KernelRows(pixels.pitch, destBits, destPitch, area,
                           [&](size_t srcOffset, uint32_t* destRow, size_t rowWidth) {
                               kernel(pixels.bits + srcOffset, destRow, rowWidth, tint);
                           });
            } else if (tint.IsGrey()) {
                BlendArea(pixels, destBits, destPitch, area, OverGrey {tint.r, tint.a});
            } else {
                BlendArea(pixels, destBits, destPitch, area, OverTinted {tint});
            }
        } else if (tint.IsWhite()) {
            if (kernels != nullptr && IsStandardAddTable(add8)) {
                // A source with partial alpha adds its cached addend instead of its pixels; the
                // addend has the pixels' layout.
                kernelArea(kernels->addPlain, source->hasAlpha ? source->GetAdditiveAddend() : pixels.bits);
            } else if (source->hasAlpha) {
                BlendArea(pixels, destBits, destPitch, area, AddWithAlpha {add8});
            } else {
                BlendArea(pixels, destBits, destPitch, area, AddPlain {add8});
            }
        } else {
            uint32_t kR = tint.r * tint.a / 255;
            uint32_t kG = tint.g * tint.a / 255;
            uint32_t kB = tint.b * tint.a / 255;
            if (source->hasAlpha)
                BlendArea(pixels, destBits, destPitch, area, AddTintedWithAlpha {add8, kR, kG, kB});
            else
                BlendArea(pixels, destBits, destPitch, area, AddTinted {add8, kR, kG, kB});
        }
    }
    drawCoverageAreas();
    BitsChanged();
}

const uint32_t* MemoryImage::GetAdditiveAddend()
{
    if (!additiveAddend.empty())
        return additiveAddend.data();
    const size_t count = PixelCount();
    if (count == 0)
        return nullptr;
    const uint32_t* pixels = GetBits();
    std::vector<uint32_t> made(count);
    if (const RowKernels* kernels = VectorKernels())
        kernels->additiveAddend(pixels, made.data(), count);
    else
        std::transform(pixels, pixels + count, made.begin(), AdditiveAddend);
    additiveAddend = std::move(made);
    return additiveAddend.data();
}

} // namespace Vorn
