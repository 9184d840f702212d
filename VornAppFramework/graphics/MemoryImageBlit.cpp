#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Vorn {

namespace {

using kernels::AddTable;
using kernels::BlitArea;
using kernels::Channel;
using kernels::ClipBlit;
using kernels::OverWhite;
using kernels::PackPixel;
using kernels::Tint;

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

// What AddWithAlpha adds to each channel, as the cached addend holds it: (s x sA) >> 8 per
// colour channel, alpha byte 0. Every value stays below 255, so add8[d + value] of the standard
// table is a saturating add of the two words' bytes.
uint32_t AdditiveAddend(uint32_t s)
{
    const uint32_t sA = s >> 24;
    return PackPixel(0, (Channel(s, 16) * sA) >> 8, (Channel(s, 8) * sA) >> 8, (Channel(s, 0) * sA) >> 8);
}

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
// The rows of one blit from a single-colour source: the first row's first pixel of its coverage
// (GetCoverage) and of the destination, and how far apart the rows lie in each. Made whole, field
// by field; without defaults a batch of them costs nothing to set up.
struct CoverageArea {
    const uint8_t* coverage;
    size_t coveragePitch;
    uint32_t* dest;
    size_t destPitch;
    size_t width;
    size_t height;
    // Pixels of the destination row after the area's last one: a short last step may read
    // them and write them back unchanged instead of masking.
    size_t destSlack;
};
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

bool IsStandardAddTable(const uint8_t* add8)
{
    return add8 == AddTable(nullptr) || std::memcmp(add8, AddTable(nullptr), 512) == 0;
}

#if defined(__SSE2__)

// The vector kernels keep pixels packed: masked with 0x00FF00FF a register holds blue and red as
// 16-bit words, shifted right by 8 within each word it holds green and alpha, so every product
// of two channels fits its word and nothing is unpacked. The SSE2 forms take 4 pixels per step,
// the AVX2 forms 8; both end with the scalar reference for the tail.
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

// The colour channels of the normal blend; the alpha byte is 0.
__m128i BlendColours(__m128i s, __m128i d, __m128i w)
{
    const __m128i lowBytes = Splat(0x00FF00FF);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i xRb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse);
    const __m128i yRb = _mm_mullo_epi16(_mm_and_si128(s, lowBytes), w);
    const __m128i xGa = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
    const __m128i yGa = _mm_mullo_epi16(_mm_srli_epi16(s, 8), w);
    const __m128i red = _mm_and_si128(_mm_srli_epi32(_mm_add_epi16(xRb, yRb), 8), Splat(0x00FF0000));
    const __m128i blue = _mm_and_si128(_mm_add_epi16(_mm_srli_epi16(xRb, 8), _mm_srli_epi16(yRb, 8)), Splat(0xFF));
    const __m128i green = _mm_and_si128(_mm_add_epi16(xGa, yGa), Splat(0xFF00));
    return _mm_or_si128(_mm_or_si128(red, blue), green);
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

void OverWhite(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(src + i);
        const __m128i sA = _mm_srli_epi32(s, 24);
        const __m128i transparent = _mm_cmpeq_epi32(sA, zero);
        if (_mm_movemask_epi8(transparent) == 0xFFFF)
            continue;
        const __m128i d = Load(dest + i);
        __m128i m = zero;
        __m128i v = zero;
        NewAlphaAndShare(sA, d, m, v);
        const __m128i blended =
            _mm_or_si128(BlendColours(s, d, _mm_or_si128(v, _mm_slli_epi32(v, 16))), _mm_slli_epi32(m, 24));
        Store(dest + i, _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, blended)));
    }
    for (; i < count; ++i)
        dest[i] = Vorn::OverWhite(src[i], dest[i]);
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
        const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), w);
        // In the green-alpha words the alpha's tint is 0; its result is masked off anyway.
        const __m128i pRb = _mm_mullo_epi16(_mm_and_si128(s, lowBytes), tintBlueRed);
        const __m128i pGa = _mm_mullo_epi16(_mm_srli_epi16(s, 8), tintGreen);
        __m128i yRb = zero;
        if constexpr (Grey)
            yRb = _mm_mullo_epi16(_mm_srli_epi16(pRb, 8), w);
        else
            yRb = ProductShifted(pRb, w);
        const __m128i yGa = ProductShifted(pGa, w);
        const __m128i xRb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse);
        const __m128i xGa = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
        const __m128i red = _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(yRb, xRb), 8), Splat(0x00FF0000));
        const __m128i blue =
            _mm_and_si128(_mm_add_epi16(_mm_srli_epi16(yRb, 8), _mm_srli_epi16(xRb, 8)), Splat(0xFF));
        const __m128i green = _mm_and_si128(_mm_add_epi16(yGa, xGa), Splat(0xFF00));
        const __m128i blended = _mm_or_si128(_mm_or_si128(red, blue), _mm_or_si128(green, _mm_slli_epi32(m, 24)));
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

// Pixels before dest reaches a boundary of alignment bytes, at most count.
size_t PixelsToAlignment(const uint32_t* dest, size_t count, size_t alignment)
{
    const size_t misalignment = reinterpret_cast<uintptr_t>(dest) % alignment;
    return std::min(count, misalignment == 0 ? 0 : (alignment - misalignment) / sizeof(uint32_t));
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

} // namespace sse2

// The same kernels 8 pixels wide; only called when the processor reports AVX2.
namespace avx2 {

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

[[gnu::target("avx2")]] void OverWhite(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i alphaBytes = Splat(0xFF000000);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(src + i);
        if (!_mm256_testz_si256(s, alphaBytes))
            Store(dest + i, OverWhiteStep(s, Load(dest + i)));
    }
    for (; i < count; ++i)
        dest[i] = Vorn::OverWhite(src[i], dest[i]);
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

// The same with AVX-512's masked loads and stores on 8 lanes, one instruction each.
class MaskedTail {
public:
    [[gnu::target("avx2,avx512f,avx512vl"), gnu::always_inline]] explicit MaskedTail(size_t tail)
        : lanes(static_cast<__mmask8>((1u << tail) - 1)), laneWords(FirstLanes(tail))
    {
    }
    [[gnu::target("avx2,avx512f,avx512vl"), gnu::always_inline]] __m256i Cut(__m256i s) const
    {
        return _mm256_and_si256(s, laneWords);
    }
    [[gnu::target("avx2,avx512f,avx512vl"), gnu::always_inline]] __m256i Read(const uint32_t* p) const
    {
        return _mm256_mask_loadu_epi32(Splat(0xFF000000), lanes, p);
    }
    [[gnu::target("avx2,avx512f,avx512vl"), gnu::always_inline]] void Write(uint32_t* p, __m256i value) const
    {
        _mm256_mask_storeu_epi32(p, lanes, value);
    }

private:
    __mmask8 lanes;
    __m256i laneWords;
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
// buffers' ends. The two forms differ only in their tails' instructions, which a function of
// the one instruction set cannot take from the other.
template <class Step>
[[gnu::target("avx2")]] void CoverageRowsPlain(const CoverageArea* areas, size_t count, uint32_t colour,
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

template <class Step>
[[gnu::target("avx2,avx512f,avx512vl")]] void CoverageRowsMasked(const CoverageArea* areas, size_t count,
                                                                          uint32_t colour, const Step& step)
{
    const __m256i rgb = Splat(colour & 0x00FFFFFF);
    for (const CoverageArea* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {7};
        const MaskedTail last(area->width - whole);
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

template <class Step>
void CoverageRows(const CoverageArea* areas, size_t count, uint32_t colour, const Step& step)
{
    if (kernels::VectorMaskedSteps())
        CoverageRowsMasked(areas, count, colour, step);
    else
        CoverageRowsPlain(areas, count, colour, step);
}

[[gnu::target("avx2")]] void CoverRunLength(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&)
{
    CoverageRows(areas, count, colour, RunLengthStep {});
}

[[gnu::target("avx2")]] void CoverWhite(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&)
{
    CoverageRows(areas, count, colour, OverWhiteStepOf {});
}

template <bool Grey>
[[gnu::target("avx2")]] void CoverTinted(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint)
{
    const uint32_t kR = Channel(colour, 16) * tint.r;
    const uint32_t kG = Channel(colour, 8) * tint.g;
    const uint32_t kB = Channel(colour, 0) * tint.b;
    const __m256i blueRed = Grey ? Splat((kR >> 8) << 16 | kB >> 8) : Splat(kR << 16 | kB);
    if (tint.a == 255)
        CoverageRows(areas, count, colour, CoverTintedStep<Grey, true> {blueRed, Splat(kG), Splat(tint.a)});
    else
        CoverageRows(areas, count, colour, CoverTintedStep<Grey, false> {blueRed, Splat(kG), Splat(tint.a)});
}

// (s x a) >> 8 of each colour channel, 0 in the alpha byte.
[[gnu::target("avx2")]] __m256i AddendOf(__m256i s)
{
    const __m256i a = AlphaPairs(s);
    const __m256i blueRed = _mm256_mulhi_epu16(_mm256_slli_epi16(s, 8), a);
    const __m256i green = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(s, Splat(0xFF00)), a), 8);
    return _mm256_or_si256(blueRed, green);
}

[[gnu::target("avx2")]] void AdditiveAddends(const uint32_t* src, uint32_t* dest, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        Store(dest + i, AddendOf(Load(src + i)));
    for (; i < count; ++i)
        dest[i] = Vorn::AdditiveAddend(src[i]);
}

// The pixels up to a 32-byte boundary of dest and the tail are one masked step each, so a row at
// any position costs at most two partial steps, and the steps between never split a line of dest.
[[gnu::target("avx2")]] void AddPlainFirst(const uint32_t* src, uint32_t* dest, size_t count)
{
    const __m256i lanes = FirstLanes(count);
    StoreFirst(dest, lanes,
               _mm256_adds_epu8(LoadFirst(dest, lanes), _mm256_and_si256(LoadFirst(src, lanes), Splat(0x00FFFFFF))));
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
    for (size_t i = sse2::PixelsToAlignment(dest, count, 32); i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(dest + i);
        _mm256_store_si256(at, _mm256_adds_epu8(_mm256_load_si256(at), _mm256_and_si256(Load(src + i), colours)));
    }
    Store(dest, head);
    Store(dest + count - 8, tail);
}

} // namespace avx2

#endif

// The vector kernels for the chosen path; none for the reference path.
const RowKernels* VectorKernels()
{
#if defined(__SSE2__)
    static const RowKernels sse2Kernels {sse2::OverWhite,
                                         sse2::AddPlain,            sse2::AdditiveAddends,
                                         sse2::OverTintedRow<true>, sse2::OverTintedRow<false>,
                                         sse2::RunLengthRow};
    // The tinted blends have no AVX2 form; the SSE2 one serves.
    static const RowKernels avx2Kernels {avx2::OverWhite,
                                         avx2::AddPlain,            avx2::AdditiveAddends,
                                         sse2::OverTintedRow<true>, sse2::OverTintedRow<false>,
                                         avx2::RunLengthRow,        avx2::CoverRunLength,
                                         avx2::CoverWhite,          avx2::CoverTinted<true>,
                                         avx2::CoverTinted<false>};
    switch (MemoryImage::BlitVectorWidth()) {
    case 8:
        return &avx2Kernels;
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

        auto kernelArea = [&](RowKernel kernel, const SourcePixels& from) {
            ForEachRow(from, destBits, destPitch, area, [&](auto row, size_t, uint32_t* destRow, size_t rowWidth) {
                if constexpr (std::is_same_v<decltype(row), BitsRow>)
                    kernel(row.pixels, destRow, rowWidth);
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
            if (coverageAreaCount == coverageAreas.size())
                drawCoverageAreas();
        } else if (drawMode == 0) {
            if (runs != nullptr && kernels != nullptr) {
                // Glyph-sized blits spend most of their time here: each row's whole walk is one
                // kernel call. Offsets rather than stepped pointers, which would pass the buffers' ends.
                const auto rowWidth = static_cast<size_t>(area.width);
                size_t srcOffset = static_cast<size_t>(area.srcY) * pixels.pitch + static_cast<size_t>(area.srcX);
                size_t destOffset = static_cast<size_t>(area.destY) * destPitch + static_cast<size_t>(area.destX);
                for (int32_t r = 0; r < area.height; ++r) {
                    kernels->runLengthRow(pixels.bits + srcOffset, runs + srcOffset, destBits + destOffset, rowWidth);
                    srcOffset += pixels.pitch;
                    destOffset += destPitch;
                }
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
                    kernelArea(kernels->overWhite, pixels);
                else
                    BlendArea(pixels, destBits, destPitch, area, OverWhite);
            } else if (kernels != nullptr) {
                const TintedRowKernel kernel = tint.IsGrey() ? kernels->overGrey : kernels->overTinted;
                ForEachRow(pixels, destBits, destPitch, area,
                           [&](auto row, size_t, uint32_t* destRow, size_t rowWidth) {
                               if constexpr (std::is_same_v<decltype(row), BitsRow>)
                                   kernel(row.pixels, destRow, rowWidth, tint);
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
                SourcePixels addends = pixels;
                if (source->hasAlpha)
                    addends.bits = source->GetAdditiveAddend();
                kernelArea(kernels->addPlain, addends);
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
