#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/graphics/CoverageRowsAvx512.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Vorn {

namespace {

// The packed forms of 16-bit pixels: green moved 16 bits up so that one multiplication scales
// all three channels with room to spare between them.
constexpr uint32_t Packed565 = 0x07E0F81F;
constexpr uint32_t Packed555 = 0x03E07C1F;

template <uint32_t PackedMask>
uint32_t Spread(uint32_t pixel)
{
    return ((pixel & 0xFFFF) * 0x10001u) & PackedMask;
}

uint32_t Fold(uint32_t packed)
{
    return (packed | packed >> 16) & 0xFFFF;
}

uint32_t Alpha(uint32_t native)
{
    return native >> 24;
}

using kernels::BlitArea;
using kernels::ClipBlit;
using kernels::Tint;

// The source as the blitters read it: one native value per pixel, or per palette entry with
// one index per pixel, and a run-length byte per pixel; rows rowLength pixels apart.
struct NativeSource {
    const uint32_t* native = nullptr;
    const uint8_t* indices = nullptr;
    const uint8_t* runs = nullptr;
    size_t rowLength = 0;
};

struct BitsFetch {
    const uint32_t* native = nullptr;
    uint32_t operator()(size_t at) const { return native[at]; }
};

struct PaletteFetch {
    const uint32_t* native = nullptr;
    const uint8_t* indices = nullptr;
    uint32_t operator()(size_t at) const { return native[indices[at]]; }
};

// The locked destination.
struct Target {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
};

template <typename Pixel>
uint32_t LoadPixel(const uint8_t* at)
{
    Pixel value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename Pixel>
void StorePixel(uint8_t* at, uint32_t value)
{
    const auto narrowed = static_cast<Pixel>(value);
    std::memcpy(at, &narrowed, sizeof narrowed);
}

template <typename Pixel, bool Mirror>
uint8_t* DestPixel(uint8_t* row, int32_t destX, int32_t i)
{
    const int32_t column = Mirror ? destX - i : destX + i;
    return row + static_cast<ptrdiff_t>(column) * static_cast<ptrdiff_t>(sizeof(Pixel));
}

// A translucent premultiplied pixel over a 32-bit destination; the source's top byte lands in
// the destination's top byte.
uint32_t WhiteOver32Blend(uint32_t v, uint32_t d)
{
    const uint32_t w = 256 - Alpha(v);
    return ((d & 0x00FF00FF) * w >> 8 & 0x00FF00FF) + ((d & 0x0000FF00) * w >> 8 & 0x0000FF00) + v;
}

// WhiteOver32Blend on count pixels of a row, four at a time when SSE2 is there and the blitters
// may use it (MemoryImage::SetBlitPath). The same bits as the per-pixel form: every channel times
// 256 - A stays below 65536, so 16-bit lanes hold the products.
void WhiteOver32TranslucentRun(const uint32_t* src, uint8_t* dest, int32_t count, bool vector)
{
    int32_t i = 0;
#if defined(__SSE2__)
    if (vector) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i full = _mm_set1_epi32(256);
        for (; i + 4 <= count; i += 4) {
            uint8_t* at = dest + static_cast<ptrdiff_t>(i) * 4;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i w = _mm_sub_epi32(full, _mm_srli_epi32(v, 24));
            w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
            // Pixels 0 and 1, then 2 and 3, as 16-bit channels times their pixel's weight.
            const __m128i low =
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(w, w)), 8);
            const __m128i high =
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(w, w)), 8);
            const __m128i scaled = _mm_and_si128(_mm_packus_epi16(low, high), colour);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(scaled, v));
        }
    }
#else
    static_cast<void>(vector);
#endif
    for (; i < count; ++i) {
        uint8_t* at = dest + static_cast<ptrdiff_t>(i) * 4;
        uint32_t d = 0;
        std::memcpy(&d, at, sizeof d);
        d = WhiteOver32Blend(src[i], d);
        std::memcpy(at, &d, sizeof d);
    }
}

// Walks every row in runs of one class, decided on the run's first pixel: skipped, drawn with
// the operation's opaque form, or with its translucent form.
template <typename Pixel, bool Mirror, class Fetch, class Operation>
void RunLengthRows(const Fetch& fetch, const NativeSource& source, const Target& target, const BlitArea& area,
                   const Operation& operation)
{
    for (int32_t j = 0; j < area.height; ++j) {
        const size_t rowStart =
            static_cast<size_t>(area.srcY + j) * source.rowLength + static_cast<size_t>(area.srcX);
        uint8_t* destRow = target.bits + static_cast<ptrdiff_t>(area.destY + j) * target.pitch;
        int32_t i = 0;
        while (i < area.width) {
            const size_t at = rowStart + static_cast<size_t>(i);
            const int32_t count = std::min<int32_t>(std::max<int32_t>(source.runs[at], 1), area.width - i);
            const uint32_t first = fetch(at);
            if (!Operation::Skip(first)) {
                if (Operation::IsOpaque(first)) {
                    if constexpr (Operation::OpaqueCopies && sizeof(Pixel) == 4 && !Mirror
                                  && std::is_same_v<Fetch, BitsFetch>) {
                        // The opaque operation stores v unchanged: the run is one copy.
                        std::memcpy(DestPixel<Pixel, false>(destRow, area.destX, i), fetch.native + at,
                                    static_cast<size_t>(count) * sizeof(uint32_t));
                        i += count;
                        continue;
                    }
                    for (int32_t k = 0; k < count; ++k) {
                        uint8_t* p = DestPixel<Pixel, Mirror>(destRow, area.destX, i + k);
                        const uint32_t v = fetch(at + static_cast<size_t>(k));
                        StorePixel<Pixel>(p, operation.Opaque(v, LoadPixel<Pixel>(p)));
                    }
                } else {
                    if constexpr (Operation::TranslucentRun && sizeof(Pixel) == 4 && !Mirror
                                  && std::is_same_v<Fetch, BitsFetch>) {
                        WhiteOver32TranslucentRun(fetch.native + at, DestPixel<Pixel, false>(destRow, area.destX, i),
                                                  count, operation.vector);
                        i += count;
                        continue;
                    }
                    for (int32_t k = 0; k < count; ++k) {
                        uint8_t* p = DestPixel<Pixel, Mirror>(destRow, area.destX, i + k);
                        const uint32_t v = fetch(at + static_cast<size_t>(k));
                        StorePixel<Pixel>(p, operation.Translucent(v, LoadPixel<Pixel>(p)));
                    }
                }
            }
            i += count;
        }
    }
}

// Copies native values; with skipTransparent, pixels of alpha 0 leave the destination alone.
template <typename Pixel, class Fetch>
void CopyRows(const Fetch& fetch, const NativeSource& source, const Target& target, const BlitArea& area,
              bool skipTransparent)
{
    for (int32_t j = 0; j < area.height; ++j) {
        const size_t rowStart =
            static_cast<size_t>(area.srcY + j) * source.rowLength + static_cast<size_t>(area.srcX);
        uint8_t* destRow = target.bits + static_cast<ptrdiff_t>(area.destY + j) * target.pitch;
        if constexpr (sizeof(Pixel) == 4 && std::is_same_v<Fetch, BitsFetch>) {
            if (!skipTransparent) {
                std::memcpy(DestPixel<Pixel, false>(destRow, area.destX, 0), fetch.native + rowStart,
                            static_cast<size_t>(area.width) * sizeof(uint32_t));
                continue;
            }
        }
        for (int32_t i = 0; i < area.width; ++i) {
            const uint32_t v = fetch(rowStart + static_cast<size_t>(i));
            if (skipTransparent && Alpha(v) == 0)
                continue;
            StorePixel<Pixel>(DestPixel<Pixel, false>(destRow, area.destX, i), v);
        }
    }
}

// Picks the pixel size, the direction and the source form, then walks the runs.
template <class Operation>
void DrawRuns(const NativeSource& source, const Target& target, const BlitArea& area, int32_t bytesPerPixel,
              bool mirror, const Operation& operation)
{
    auto walk = [&](auto pixel, const auto& fetch) {
        using Pixel = decltype(pixel);
        if (mirror)
            RunLengthRows<Pixel, true>(fetch, source, target, area, operation);
        else
            RunLengthRows<Pixel, false>(fetch, source, target, area, operation);
    };
    auto withFetch = [&](auto pixel) {
        if (source.indices != nullptr)
            walk(pixel, PaletteFetch {source.native, source.indices});
        else
            walk(pixel, BitsFetch {source.native});
    };
    if (bytesPerPixel == 2)
        withFetch(uint16_t {});
    else
        withFetch(uint32_t {});
}

// Operations of the normal draw mode. v is a premultiplied native value, d the destination word.
struct NormalRuns {
    // Whether the opaque operation stores v unchanged on 32-bit surfaces.
    static constexpr bool OpaqueCopies = false;
    // Whether translucent runs go to WhiteOver32TranslucentRun.
    static constexpr bool TranslucentRun = false;
    static bool Skip(uint32_t v) { return Alpha(v) == 0; }
    static bool IsOpaque(uint32_t v) { return Alpha(v) == 255; }
};

struct WhiteOver32 : NormalRuns {
    static constexpr bool OpaqueCopies = true;
    static constexpr bool TranslucentRun = true;
    // The vector form may be used (MemoryImage::BlitVectorWidth).
    bool vector = false;
    uint32_t Opaque(uint32_t v, uint32_t) const { return v; }
    uint32_t Translucent(uint32_t v, uint32_t d) const { return WhiteOver32Blend(v, d); }
};

// On RGB-ordered 565 and 555 screens: the destination's weight is cut to 5 bits.
template <uint32_t PackedMask>
struct WhiteOverPacked : NormalRuns {
    uint32_t Opaque(uint32_t v, uint32_t) const { return v & 0xFFFF; }
    uint32_t Translucent(uint32_t v, uint32_t d) const
    {
        const uint32_t w = 256 - Alpha(v);
        return (Fold(((w >> 3) * Spread<PackedMask>(d)) >> 5 & PackedMask) + v) & 0xFFFF;
    }
};

struct Masks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

struct WhiteOverMasked16 : NormalRuns {
    Masks m;
    uint32_t Opaque(uint32_t v, uint32_t) const { return v & 0xFFFF; }
    uint32_t Translucent(uint32_t v, uint32_t d) const
    {
        const uint32_t w = 256 - Alpha(v);
        return (((d & m.red) * w >> 8 & m.red) + ((d & m.green) * w >> 8 & m.green)
                + ((d & m.blue) * w >> 8 & m.blue) + v)
            & 0xFFFF;
    }
};

// Opaque grey colours on 16-bit screens with 565 or 555 green: red and blue are scaled alike,
// so the order of the masks does not matter. k is the grey level in 5 bits.
template <uint32_t PackedMask>
struct GreyOverPacked : NormalRuns {
    uint32_t k = 0;
    uint32_t Opaque(uint32_t v, uint32_t) const { return Fold((Spread<PackedMask>(v) * k) >> 5 & PackedMask); }
    uint32_t Translucent(uint32_t v, uint32_t d) const
    {
        const uint32_t w = 256 - Alpha(v);
        return Fold((Spread<PackedMask>(v) * k + (w >> 3) * Spread<PackedMask>(d)) >> 5 & PackedMask);
    }
};

// Grey colours of any alpha on 32-bit screens; k is the premultiplied grey level.
struct GreyOver32 : NormalRuns {
    uint32_t k = 0;
    uint32_t a = 255;
    uint32_t Opaque(uint32_t v, uint32_t d) const
    {
        if (a != 255)
            return Translucent(v, d);
        return ((v & 0x00FF00FF) * k >> 8 & 0x00FF00FF) | ((v & 0x0000FF00) * k >> 8 & 0x0000FF00);
    }
    uint32_t Translucent(uint32_t v, uint32_t d) const
    {
        const uint32_t f = 256 - a * Alpha(v) / 255;
        return (((d & 0x00FF00FF) * f + (v & 0x00FF00FF) * k) >> 8 & 0x00FF00FF)
            | (((d & 0x0000FF00) * f + (v & 0x0000FF00) * k) >> 8 & 0x0000FF00);
    }
};

// Any other colour on any layout, channel by channel through the display's masks; c holds the
// premultiplied colour channels.
struct TintOverMasked : NormalRuns {
    Masks m;
    uint32_t cRed = 0;
    uint32_t cGreen = 0;
    uint32_t cBlue = 0;
    uint32_t a = 255;
    uint32_t Opaque(uint32_t v, uint32_t d) const
    {
        if (a != 255)
            return Translucent(v, d);
        return ((v & m.red) * cRed >> 8 & m.red) + ((v & m.green) * cGreen >> 8 & m.green)
            + ((v & m.blue) * cBlue >> 8 & m.blue);
    }
    uint32_t Translucent(uint32_t v, uint32_t d) const
    {
        const uint32_t f = 256 - Alpha(v) * a / 255;
        return (((d & m.red) * f + (v & m.red) * cRed) >> 8 & m.red)
            + (((d & m.green) * f + (v & m.green) * cGreen) >> 8 & m.green)
            + (((d & m.blue) * f + (v & m.blue) * cBlue) >> 8 & m.blue);
    }
};

// Operations of the additive draw mode: black runs are skipped, every other pixel adds its
// channels with the display's saturation tables.
struct ChannelLayout {
    uint32_t mask = 0;
    int32_t shift = 0;
    const int32_t* table = nullptr;
};

struct AdditiveRuns {
    static constexpr bool OpaqueCopies = false;
    static constexpr bool TranslucentRun = false;
    static bool Skip(uint32_t v) { return (v & 0x00FFFFFF) == 0; }
    static bool IsOpaque(uint32_t) { return true; }
};

struct AddWhite : AdditiveRuns {
    ChannelLayout channels[3];
    uint32_t Opaque(uint32_t v, uint32_t d) const
    {
        uint32_t result = 0;
        for (const ChannelLayout& c : channels)
            result |= static_cast<uint32_t>(c.table[((d & c.mask) + (v & c.mask)) >> c.shift]) << c.shift;
        return result;
    }
    uint32_t Translucent(uint32_t v, uint32_t d) const { return Opaque(v, d); }
};

struct AddTint : AdditiveRuns {
    ChannelLayout channels[3];
    // The colour's channels premultiplied by its alpha, in channel order.
    uint32_t scale[3] = {};
    uint32_t Opaque(uint32_t v, uint32_t d) const
    {
        uint32_t result = 0;
        for (size_t i = 0; i < 3; ++i) {
            const ChannelLayout& c = channels[i];
            const uint32_t index = ((d & c.mask) >> c.shift) + scale[i] * ((v & c.mask) >> c.shift) / 256;
            result |= static_cast<uint32_t>(c.table[index]) << c.shift;
        }
        return result;
    }
    uint32_t Translucent(uint32_t v, uint32_t d) const { return Opaque(v, d); }
};

// A table covers the sum of two field values of its channel.
bool TableFits(const std::vector<int32_t>& table, uint32_t mask, int32_t shift)
{
    if (shift < 0 || shift >= 32)
        return false;
    return table.size() > 2 * static_cast<size_t>(mask >> shift);
}

bool HasOwnGrid(const MemoryImage& image)
{
    return image.bitsWidth != 0 && (image.bitsWidth != image.width || image.bitsHeight != image.height);
}

// The source's native forms for the display, or false when they do not cover its pixel grid.
bool GetNativeSource(MemoryImage& source, const DisplayPixelFormat& format, bool additive, NativeSource& out)
{
    // The native copy first: making it for a display with an alpha cut-off drops the run lengths
    // made before it, which are then made again from it.
    const uint32_t* native = source.GetNativeBits(format);
    const uint8_t* runs = additive ? source.GetRunLengthAdditive(format) : source.GetRunLengthAlpha();
    const size_t count = source.PixelCount();
    if (runs == nullptr || native == nullptr || count == 0)
        return false;
    const bool indexed = !source.palette.empty();
    if (indexed) {
        // Pads indices that a caller left short of the grid, as the run-length forms do.
        if (source.colorIndices.size() < count)
            source.colorIndices.resize(count, 0);
        if (source.nativeBits.size() < 256)
            return false;
    } else if (source.nativeBits.size() < count) {
        return false;
    }
    const std::vector<uint8_t>& runData = additive ? source.rlAdditiveData : source.rlAlphaData;
    if (runData.size() < count)
        return false;
    out.native = native;
    out.indices = indexed ? source.colorIndices.data() : nullptr;
    out.runs = runs;
    out.rowLength = static_cast<size_t>(source.GetBitsWidth());
    return true;
}

void DrawNormalRuns(const NativeDisplay& display, const NativeSource& source, const Target& target,
                    const BlitArea& area, bool mirror, const Tint& tint)
{
    const int32_t bytes = display.bitsPerPixel == 16 ? 2 : 4;
    const Masks masks {display.redMask, display.greenMask, display.blueMask};
    const bool grey = tint.IsPremultipliedGrey();
    auto draw = [&](const auto& operation) { DrawRuns(source, target, area, bytes, mirror, operation); };

    if (tint.IsWhite()) {
        if (bytes == 4)
            draw(WhiteOver32 {{}, MemoryImage::BlitVectorWidth() != 0});
        else if (RGBOrderedMasks && display.greenMask == 0x07E0)
            draw(WhiteOverPacked<Packed565> {});
        else if (RGBOrderedMasks && display.greenMask == 0x03E0)
            draw(WhiteOverPacked<Packed555> {});
        else
            draw(WhiteOverMasked16 {{}, masks});
        return;
    }
    if (bytes == 2 && grey && tint.a == 255 && display.greenMask == 0x07E0) {
        draw(GreyOverPacked<Packed565> {{}, tint.PremultipliedRed() >> 3});
        return;
    }
    if (bytes == 2 && grey && tint.a == 255 && display.greenMask == 0x03E0) {
        draw(GreyOverPacked<Packed555> {{}, tint.PremultipliedRed() >> 3});
        return;
    }
    if (bytes == 4 && grey) {
        draw(GreyOver32 {{}, tint.PremultipliedRed(), tint.a});
        return;
    }
    draw(TintOverMasked {
        {}, masks, tint.PremultipliedRed(), tint.PremultipliedGreen(), tint.PremultipliedBlue(), tint.a});
}

void DrawAdditiveRuns(const NativeDisplay& display, const NativeSource& source, const Target& target,
                      const BlitArea& area, bool mirror, const Tint& tint)
{
    const int32_t bytes = display.bitsPerPixel == 16 ? 2 : 4;
    if (!TableFits(display.redAddTable, display.redMask, display.redShift)
        || !TableFits(display.greenAddTable, display.greenMask, display.greenShift)
        || !TableFits(display.blueAddTable, display.blueMask, display.blueShift))
        return;
    const ChannelLayout red {display.redMask, display.redShift, display.redAddTable.data()};
    const ChannelLayout green {display.greenMask, display.greenShift, display.greenAddTable.data()};
    const ChannelLayout blue {display.blueMask, display.blueShift, display.blueAddTable.data()};
    if (tint.IsWhite()) {
        DrawRuns(source, target, area, bytes, mirror, AddWhite {{}, {red, green, blue}});
        return;
    }
    DrawRuns(source, target, area, bytes, mirror,
             AddTint {{}, {red, green, blue},
                      {tint.PremultipliedRed(), tint.PremultipliedGreen(), tint.PremultipliedBlue()}});
}

// Text on the screen: a single-colour source (a glyph strip, MemoryImage::GetCoverage) blended
// into a 32-bit surface laid out 0x00RRGGBB, from its coverage, eight or four pixels a step, with exactly
// the bits of the run-length walk. The source's native value of a pixel of coverage A is
// ToNative(colour | A << 24): each colour channel s becomes s x (A + 1) >> 8, A stays in the top
// byte. Where A is not 0 the walk's operations (WhiteOver32, GreyOver32 and TintOverMasked over
// this layout) all come to, per colour channel,
//   (d x f + v x c) >> 8,  f = 256 - A x a / 255, or 0 where a and A are both 255,
// with a the tint's alpha and c 256 for white (which adds v whole) or else the tint's
// premultiplied channel; the top byte is A for white and 0 for a tint. Every such sum stays below
// 65536, so the channels' 16-bit words hold it; pixels of coverage 0 are left as they are.
// Made whole, field by field; without defaults a batch of them costs nothing to set up.
struct CoverArea {
    // The first row's first byte of coverage and of the surface, and the distance to the next.
    const uint8_t* coverage;
    size_t coveragePitch;
    uint8_t* dest;
    size_t destPitch;
    size_t width;
    size_t height;
    // Pixels of the surface row after the area's last one.
    size_t destSlack;
};

struct CoverBlend {
    uint32_t colour = 0;
    // c of each channel.
    uint32_t red = 256;
    uint32_t green = 256;
    uint32_t blue = 256;
    uint32_t alpha = 255;
};

#if defined(__SSE2__)
namespace avx2 {

[[gnu::target("avx2")]] inline __m256i Splat(uint32_t value)
{
    return _mm256_set1_epi32(static_cast<int32_t>(value));
}

// The lanes below count enabled, for the masked loads and stores of tails.
[[gnu::target("avx2")]] inline __m256i FirstLanes(size_t count)
{
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(count)), index);
}

// Both words of each lane hold the lane's low word.
[[gnu::target("avx2")]] inline __m256i Pairs(__m256i lanes)
{
    return _mm256_or_si256(lanes, _mm256_slli_epi32(lanes, 16));
}

// Eight bytes of coverage, one in each lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i CoverageAt(const uint8_t* coverage)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage)));
}

template <bool White, bool OpaqueTint>
struct CoverStep {
    // The source colour's blue and red, and its green, in the words the packed channels use.
    __m256i sourceBlueRed;
    __m256i sourceGreen;
    // c of each channel, laid out the same way.
    __m256i blendBlueRed;
    __m256i blendGreen;
    __m256i tintAlpha;

    // coverage: A in each 32-bit lane.
    [[gnu::target("avx2"), gnu::always_inline]] __m256i operator()(__m256i coverage, __m256i d) const
    {
        const __m256i k = Pairs(_mm256_add_epi32(coverage, Splat(1)));
        const __m256i vBlueRed = _mm256_srli_epi16(_mm256_mullo_epi16(sourceBlueRed, k), 8);
        const __m256i vGreen = _mm256_srli_epi16(_mm256_mullo_epi16(sourceGreen, k), 8);
        __m256i f;
        if constexpr (OpaqueTint) {
            f = _mm256_andnot_si256(_mm256_cmpeq_epi32(coverage, Splat(255)),
                                    _mm256_sub_epi32(Splat(256), coverage));
        } else {
            // A x a / 255 exactly, for products up to 255 x 255: (t + 1 + (t >> 8)) >> 8.
            const __m256i t = _mm256_mullo_epi16(coverage, tintAlpha);
            const __m256i share =
                _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(t, Splat(1)), _mm256_srli_epi32(t, 8)), 8);
            f = _mm256_sub_epi32(Splat(256), share);
        }
        const __m256i fPairs = Pairs(f);
        const __m256i dBlueRed = _mm256_mullo_epi16(_mm256_and_si256(d, Splat(0x00FF00FF)), fPairs);
        // Green in the low word, the top byte in the high one (its result is masked off).
        const __m256i dGreen = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), fPairs);
        __m256i blueRed;
        __m256i green;
        if constexpr (White) {
            blueRed = _mm256_add_epi16(dBlueRed, _mm256_slli_epi16(vBlueRed, 8));
            green = _mm256_add_epi16(dGreen, _mm256_slli_epi16(vGreen, 8));
        } else {
            blueRed = _mm256_add_epi16(dBlueRed, _mm256_mullo_epi16(vBlueRed, blendBlueRed));
            green = _mm256_add_epi16(dGreen, _mm256_mullo_epi16(vGreen, blendGreen));
        }
        __m256i blended = _mm256_or_si256(_mm256_srli_epi16(blueRed, 8), _mm256_and_si256(green, Splat(0xFF00)));
        if constexpr (White)
            blended = _mm256_or_si256(blended, _mm256_slli_epi32(coverage, 24));
        return _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi32(coverage, _mm256_setzero_si256()));
    }
};

// The whole 8-pixel steps of one row; a row's coverage may be read up to 7 bytes past its end.
template <class Step>
[[gnu::target("avx2"), gnu::always_inline]] inline void CoverSteps(const uint8_t* coverage, uint8_t* dest, size_t whole,
                                                                   const Step& step)
{
    for (size_t i = 0; i < whole; i += 8) {
        const __m256i a = CoverageAt(coverage + i);
        if (_mm256_testz_si256(a, a))
            continue;
        auto* at = reinterpret_cast<__m256i*>(dest + i * 4);
        _mm256_storeu_si256(at, step(a, _mm256_loadu_si256(at)));
    }
}

// Every row of the areas, reached by offsets rather than stepped pointers, which would pass the
// buffers' ends. A short last step reads the pixels after the area where the row has them, else
// it masks its read; it stores the area's pixels alone.
template <class Step>
[[gnu::target("avx2")]] void CoverRows(const CoverArea* areas, size_t count, const Step& step)
{
    for (const CoverArea* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {7};
        const size_t tail = area->width - whole;
        const __m256i lanes = FirstLanes(tail);
        const bool wholeTail = area->destSlack >= 8 - tail;
        for (size_t r = 0; r < area->height; ++r) {
            const uint8_t* coverage = area->coverage + r * area->coveragePitch;
            uint8_t* dest = area->dest + r * area->destPitch;
            CoverSteps(coverage, dest, whole, step);
            const __m256i a = _mm256_and_si256(CoverageAt(coverage + whole), lanes);
            if (tail == 0 || _mm256_testz_si256(a, a))
                continue;
            uint8_t* at = dest + whole * 4;
            const __m256i d = wholeTail ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))
                                        : _mm256_maskload_epi32(reinterpret_cast<const int*>(at), lanes);
            kernels::StoreFirstPixels(at, tail, step(a, d));
        }
    }
}

// GCC 12 takes the undefined operand inside its 512-bit intrinsics for an uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// CoverStep 16 lanes wide, for the row walk of processors with AVX-512.
template <bool White, bool OpaqueTint>
struct CoverStep16 {
    __m512i sourceBlueRed;
    __m512i sourceGreen;
    __m512i blendBlueRed;
    __m512i blendGreen;
    __m512i tintAlpha;

    [[VORN_TARGET_AVX512, gnu::always_inline]] __m512i Pairs(__m512i lanes) const
    {
        return _mm512_or_si512(lanes, _mm512_slli_epi32(lanes, 16));
    }

    [[VORN_TARGET_AVX512, gnu::always_inline]] __m512i operator()(__m512i coverage, __m512i d) const
    {
        const __m512i k = Pairs(_mm512_add_epi32(coverage, kernels::avx512::Splat(1)));
        const __m512i vBlueRed = _mm512_srli_epi16(_mm512_mullo_epi16(sourceBlueRed, k), 8);
        const __m512i vGreen = _mm512_srli_epi16(_mm512_mullo_epi16(sourceGreen, k), 8);
        __m512i f;
        if constexpr (OpaqueTint) {
            f = _mm512_maskz_sub_epi32(_mm512_cmpneq_epi32_mask(coverage, kernels::avx512::Splat(255)), kernels::avx512::Splat(256),
                                       coverage);
        } else {
            const __m512i t = _mm512_mullo_epi16(coverage, tintAlpha);
            const __m512i share = _mm512_srli_epi32(
                _mm512_add_epi32(_mm512_add_epi32(t, kernels::avx512::Splat(1)), _mm512_srli_epi32(t, 8)), 8);
            f = _mm512_sub_epi32(kernels::avx512::Splat(256), share);
        }
        const __m512i fPairs = Pairs(f);
        const __m512i dBlueRed = _mm512_mullo_epi16(_mm512_and_si512(d, kernels::avx512::Splat(0x00FF00FF)), fPairs);
        const __m512i dGreen = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), fPairs);
        __m512i blueRed;
        __m512i green;
        if constexpr (White) {
            blueRed = _mm512_add_epi16(dBlueRed, _mm512_slli_epi16(vBlueRed, 8));
            green = _mm512_add_epi16(dGreen, _mm512_slli_epi16(vGreen, 8));
        } else {
            blueRed = _mm512_add_epi16(dBlueRed, _mm512_mullo_epi16(vBlueRed, blendBlueRed));
            green = _mm512_add_epi16(dGreen, _mm512_mullo_epi16(vGreen, blendGreen));
        }
        __m512i blended =
            _mm512_or_si512(_mm512_srli_epi16(blueRed, 8), _mm512_and_si512(green, kernels::avx512::Splat(0xFF00)));
        if constexpr (White)
            blended = _mm512_or_si512(blended, _mm512_slli_epi32(coverage, 24));
        return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(coverage, _mm512_setzero_si512()), blended, d);
    }
};

[[VORN_TARGET_AVX512]] void Cover16(const CoverArea* areas, size_t count, const CoverBlend& blend)
{
    const __m512i sourceBlueRed = kernels::avx512::Splat(blend.colour & 0x00FF00FF);
    const __m512i sourceGreen = kernels::avx512::Splat(blend.colour >> 8 & 0xFF);
    const __m512i blendBlueRed = kernels::avx512::Splat(blend.red << 16 | blend.blue);
    const __m512i blendGreen = kernels::avx512::Splat(blend.green);
    const __m512i tintAlpha = kernels::avx512::Splat(blend.alpha);
    if (blend.red == 256)
        kernels::avx512::CoverageRows(areas, count,
                             CoverStep16<true, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else if (blend.alpha == 255)
        kernels::avx512::CoverageRows(
            areas, count, CoverStep16<false, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else
        kernels::avx512::CoverageRows(
            areas, count, CoverStep16<false, false> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

[[gnu::target("avx2")]] void Cover(const CoverArea* areas, size_t count, const CoverBlend& blend)
{
    if (kernels::VectorMaskedSteps()) {
        Cover16(areas, count, blend);
        return;
    }
    const __m256i sourceBlueRed = Splat(blend.colour & 0x00FF00FF);
    const __m256i sourceGreen = Splat(blend.colour >> 8 & 0xFF);
    const __m256i blendBlueRed = Splat(blend.red << 16 | blend.blue);
    const __m256i blendGreen = Splat(blend.green);
    const __m256i tintAlpha = Splat(blend.alpha);
    const bool white = blend.red == 256;
    if (white)
        CoverRows(areas, count, CoverStep<true, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else if (blend.alpha == 255)
        CoverRows(areas, count,
                  CoverStep<false, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else
        CoverRows(areas, count,
                  CoverStep<false, false> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
}

} // namespace avx2

// The same 4 pixels a step, with SSE2: glyph rows are a few pixels long, and steps of 4 skip more
// of their empty coverage. The steps work on the coverage in both words of each lane, which two
// unpacks give, so no lane needs spreading into its pair afterwards.
namespace sse2 {

inline __m128i Splat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int32_t>(value));
}

template <bool White, bool OpaqueTint>
struct CoverStep {
    // The source colour's blue and red, and its green, each 8 bits up in its word.
    __m128i sourceBlueRed;
    __m128i sourceGreen;
    __m128i blendBlueRed;
    __m128i blendGreen;
    __m128i tintAlpha;

    // coverage: A in both words of each 32-bit lane.
    [[gnu::always_inline]] __m128i operator()(__m128i coverage, __m128i d) const
    {
        const __m128i k = _mm_add_epi16(coverage, _mm_set1_epi16(1));
        // (c x k) >> 8 as the high word of (c << 8) x k: both fit a word.
        const __m128i vBlueRed = _mm_mulhi_epu16(sourceBlueRed, k);
        const __m128i vGreen = _mm_mulhi_epu16(sourceGreen, k);
        __m128i f;
        if constexpr (OpaqueTint) {
            f = _mm_andnot_si128(_mm_cmpeq_epi16(coverage, _mm_set1_epi16(255)),
                                 _mm_sub_epi16(_mm_set1_epi16(256), coverage));
        } else {
            // A x a / 255 exactly, for products up to 255 x 255: (t + 1 + (t >> 8)) >> 8; every
            // sum stays below 65536.
            const __m128i t = _mm_mullo_epi16(coverage, tintAlpha);
            const __m128i share =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
            f = _mm_sub_epi16(_mm_set1_epi16(256), share);
        }
        const __m128i dBlueRed = _mm_mullo_epi16(_mm_and_si128(d, Splat(0x00FF00FF)), f);
        // Green in the low word, the top byte in the high one (its result is masked off).
        const __m128i dGreen = _mm_mullo_epi16(_mm_srli_epi16(d, 8), f);
        __m128i blueRed;
        __m128i green;
        if constexpr (White) {
            blueRed = _mm_add_epi16(dBlueRed, _mm_slli_epi16(vBlueRed, 8));
            green = _mm_add_epi16(dGreen, _mm_slli_epi16(vGreen, 8));
        } else {
            blueRed = _mm_add_epi16(dBlueRed, _mm_mullo_epi16(vBlueRed, blendBlueRed));
            green = _mm_add_epi16(dGreen, _mm_mullo_epi16(vGreen, blendGreen));
        }
        __m128i blended = _mm_or_si128(_mm_srli_epi16(blueRed, 8), _mm_and_si128(green, Splat(0xFF00)));
        if constexpr (White)
            blended = _mm_or_si128(blended, _mm_slli_epi32(coverage, 24));
        const __m128i uncovered = _mm_cmpeq_epi32(coverage, _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(uncovered, d), _mm_andnot_si128(uncovered, blended));
    }
};

// Four bytes of coverage, each in both words of its lane.
[[gnu::always_inline]] inline __m128i CoverageLanes(uint32_t coverage)
{
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(coverage)), _mm_setzero_si128());
    return _mm_unpacklo_epi16(words, words);
}

// Every row of the areas; a row's coverage is read 4 bytes at a time, up to 3 past its end, those
// bytes cut to 0. A short last step reads the pixels after the area where the row has them, else
// only the area's; it stores the area's pixels alone.
template <class Step>
[[gnu::always_inline]] inline void CoverRows(const CoverArea* areas, size_t count, const Step& step)
{
    for (const CoverArea* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {3};
        const size_t tail = area->width - whole;
        const uint32_t tailBytes = tail == 0 ? 0 : (uint32_t {1} << (8 * tail)) - 1;
        const bool wholeTail = area->destSlack >= 4 - tail;
        for (size_t r = 0; r < area->height; ++r) {
            const uint8_t* coverage = area->coverage + r * area->coveragePitch;
            uint8_t* dest = area->dest + r * area->destPitch;
            uint32_t quad = 0;
            for (size_t i = 0; i < whole; i += 4) {
                std::memcpy(&quad, coverage + i, sizeof quad);
                auto* at = reinterpret_cast<__m128i*>(dest + i * 4);
                _mm_storeu_si128(at, step(CoverageLanes(quad), _mm_loadu_si128(at)));
            }
            std::memcpy(&quad, coverage + whole, sizeof quad);
            quad &= tailBytes;
            if (quad == 0)
                continue;
            uint8_t* at = dest + whole * 4;
            const __m128i d = wholeTail ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(at))
                                        : kernels::LoadFirstPixels(at, tail, 0);
            kernels::StoreFirstPixels(at, tail, step(CoverageLanes(quad), d));
        }
    }
}

[[gnu::always_inline]] inline void CoverBody(const CoverArea* areas, size_t count, const CoverBlend& blend)
{
    const __m128i sourceBlueRed = Splat((blend.colour & 0x00FF00FF) << 8);
    const __m128i sourceGreen = Splat((blend.colour & 0xFF00));
    const __m128i blendBlueRed = Splat(blend.red << 16 | blend.blue);
    const __m128i blendGreen = Splat(blend.green);
    const __m128i tintAlpha = _mm_set1_epi16(static_cast<int16_t>(blend.alpha));
    if (blend.red == 256)
        CoverRows(areas, count, CoverStep<true, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else if (blend.alpha == 255)
        CoverRows(areas, count, CoverStep<false, true> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
    else
        CoverRows(areas, count,
                  CoverStep<false, false> {sourceBlueRed, sourceGreen, blendBlueRed, blendGreen, tintAlpha});
}

void Cover(const CoverArea* areas, size_t count, const CoverBlend& blend)
{
    CoverBody(areas, count, blend);
}

// The same steps in AVX's encoding, for processors that have AVX2 but split its wide operations:
// with three operands the steps need no register copies.
[[gnu::target("avx2")]] void CoverVex(const CoverArea* areas, size_t count, const CoverBlend& blend)
{
    CoverBody(areas, count, blend);
}

} // namespace sse2
#endif

// The normal blend of a single-colour source, read from its coverage, into a 32-bit surface of
// the layout 0x00RRGGBB, when the vector path may run it; inactive otherwise, and the caller walks
// the runs. Made after the source's native forms, whose making may drop the coverage. Areas are
// drawn in the order they are added, several to a kernel call: Flush draws those still waiting,
// and the surface must stay locked until it has.
class CoverDrawer {
public:
    // Inactive until Start; the batch of areas is left unmade, as it is written before it is read.
    CoverDrawer() = default;
    CoverDrawer(const NativeDisplay& display, MemoryImage& source, const Tint& tint) { Start(display, source, tint); }
    CoverDrawer(const CoverDrawer&) = delete;
    CoverDrawer& operator=(const CoverDrawer&) = delete;

    void Start(const NativeDisplay& display, MemoryImage& source, const Tint& tint)
    {
#if defined(__SSE2__)
        if (display.bitsPerPixel != 32 || display.redMask != 0x00FF0000 || display.greenMask != 0x0000FF00 ||
            display.blueMask != 0x000000FF || MemoryImage::BlitVectorWidth() == 0)
            return;
        coverage = source.GetCoverage(blend.colour);
        coveragePitch = static_cast<size_t>(source.GetBitsWidth());
        if (!tint.IsWhite()) {
            blend.red = tint.PremultipliedRed();
            blend.green = tint.PremultipliedGreen();
            blend.blue = tint.PremultipliedBlue();
            blend.alpha = tint.a;
        }
#else
        static_cast<void>(display);
        static_cast<void>(source);
        static_cast<void>(tint);
#endif
    }

    bool IsActive() const { return coverage != nullptr; }

    // The area of a blit into the locked surface, whose rows are gridWidth pixels long.
    void Add(const Target& target, const BlitArea& area, int32_t gridWidth)
    {
        areas[count++] = CoverArea {
            coverage + static_cast<size_t>(area.srcY) * coveragePitch + static_cast<size_t>(area.srcX),
            coveragePitch,
            target.bits + static_cast<ptrdiff_t>(area.destY) * target.pitch + static_cast<ptrdiff_t>(area.destX) * 4,
            static_cast<size_t>(target.pitch),
            static_cast<size_t>(area.width),
            static_cast<size_t>(area.height),
            static_cast<size_t>(gridWidth - area.destX - area.width)};
        Prefetch(areas[count - 1]);
        if (count == areas.size())
            Flush();
    }

    void Flush()
    {
#if defined(__SSE2__)
        if (count > 0 && MemoryImage::BlitVectorWidth() == 4)
            sse2::Cover(areas.data(), count, blend);
        else if (count > 0 && kernels::NarrowCoverageSteps())
            sse2::CoverVex(areas.data(), count, blend);
        else if (count > 0)
            avx2::Cover(areas.data(), count, blend);
#endif
        count = 0;
    }

private:
    // Asks for the area's surface rows ahead of its blend. Glyphs lie scattered over the screen:
    // asked for as each glyph joins the batch, the rows arrive while the batch is gathered and the
    // glyphs before it blend, instead of each blend waiting on its rows in turn.
    static void Prefetch(const CoverArea& area)
    {
#if defined(__SSE2__)
        for (size_t r = 0; r < area.height; ++r) {
            const uint8_t* row = area.dest + r * area.destPitch;
            _mm_prefetch(reinterpret_cast<const char*>(row), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(row + area.width * 4 - 1), _MM_HINT_T0);
        }
#else
        static_cast<void>(area);
#endif
    }

    const uint8_t* coverage = nullptr;
    size_t coveragePitch = 0;
    CoverBlend blend;
    std::array<CoverArea, 64> areas;
    size_t count = 0;
};

// Makes the surface and the source's native forms for the display, then locks the surface; false,
// with nothing locked, when any of them cannot be had.
bool LockWithNativeSource(NativeImage& dest, MemoryImage& source, bool additive, NativeSource& forms)
{
    return dest.GenerateSurface() && GetNativeSource(source, dest.display->GetPixelFormat(), additive, forms)
           && dest.Lock();
}

// The white blit of an opaque (or only fully transparent) source: a plain copy, surface to surface
// where both images have one in the right memory.
void CopyOpaque(NativeImage& dest, MemoryImage& source, const BlitArea& area, int32_t bytes)
{
    auto* nativeSource = dynamic_cast<NativeImage*>(&source);
    if (nativeSource != nullptr && nativeSource->HasSurface()
        && (dest.videoMemoryWanted || !nativeSource->videoMemoryWanted)) {
        const Rect from(area.srcX, area.srcY, area.width, area.height);
        const Rect to(area.destX, area.destY, area.width, area.height);
        // The surface copy needs our surface unlocked; the caller's lock is restored afterwards.
        if (dest.lockCount > 0) {
            dest.UnlockSurface();
            dest.BltSurface(&source, from, to);
            dest.LockSurface();
        } else {
            dest.BltSurface(&source, from, to);
        }
        return;
    }
    NativeSource forms;
    if (!LockWithNativeSource(dest, source, false, forms))
        return;
    const Target target {dest.lockedBits, dest.pitch};
    const bool skipTransparent = source.hasTransparency;
    if (bytes == 2) {
        if (forms.indices != nullptr)
            CopyRows<uint16_t>(PaletteFetch {forms.native, forms.indices}, forms, target, area, skipTransparent);
        else
            CopyRows<uint16_t>(BitsFetch {forms.native}, forms, target, area, skipTransparent);
    } else {
        if (forms.indices != nullptr)
            CopyRows<uint32_t>(PaletteFetch {forms.native, forms.indices}, forms, target, area, skipTransparent);
        else
            CopyRows<uint32_t>(BitsFetch {forms.native}, forms, target, area, skipTransparent);
    }
    dest.Unlock();
}

} // namespace

void NativeImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (image == nullptr)
        return;
    image->lastDrawnFrame = CurrentDrawFrame;
    CommitBits();
    // A surface that cannot be had leaves the drawing to the 32-bit pixels rather than losing it.
    if (!IsNativeDrawable() || !GenerateSurface()) {
        MemoryImage::Blt(image, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == 0)
        NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == 1)
        AdditiveBlt(image, x, y, srcRect, color);
    DeleteSoftwareCopies();
}

void NativeImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    CommitBits();
    // MemoryImage has no mirrored blit: an image that cannot draw natively draws nothing.
    if (image == nullptr || !IsNativeDrawable() || !GenerateSurface())
        return;
    if (drawMode == 0)
        NormalBltMirror(image, x, y, srcRect, color);
    else if (drawMode == 1)
        AdditiveBltMirror(image, x, y, srcRect, color);
    DeleteSoftwareCopies();
}

void NativeImage::NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BltOneToOne(image, x, y, srcRect, color, false, false);
}

void NativeImage::AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BltOneToOne(image, x, y, srcRect, color, true, false);
}

void NativeImage::NormalBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BltOneToOne(image, x, y, srcRect, color, false, true);
}

void NativeImage::AdditiveBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color)
{
    BltOneToOne(image, x, y, srcRect, color, true, true);
}

void NativeImage::BltOneToOne(Image* image, int x, int y, const Rect& srcRect, const Color& color, bool additive,
                              bool mirror)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr)
        return;
    // A source with a grid of its own goes through the rasteriser; mirrored blits have no such path.
    if (!mirror && HasOwnGrid(*source)) {
        BltTri(image, static_cast<float>(x), static_cast<float>(y), color, additive ? 1 : 0, srcRect, true);
        return;
    }
    source->CommitBits();
    const Tint tint(color);
    const int32_t bytes = SurfaceBytesPerPixel();
    BlitArea area;
    if (bytes == 0
        || !ClipBlit(x, y, srcRect, source->GetBitsWidth(), source->GetBitsHeight(), GetBitsWidth(), GetBitsHeight(),
                     mirror, area))
        return;

    if (!additive && !mirror && !source->hasAlpha && tint.IsWhite()) {
        CopyOpaque(*this, *source, area, bytes);
        return;
    }
    NativeSource forms;
    if (!LockWithNativeSource(*this, *source, additive, forms))
        return;
    const Target target {lockedBits, pitch};
    if (additive) {
        DrawAdditiveRuns(*display, forms, target, area, mirror, tint);
    } else {
        CoverDrawer cover(*display, *source, tint);
        if (!mirror && cover.IsActive()) {
            cover.Add(target, area, GetBitsWidth());
            cover.Flush();
        } else {
            DrawNormalRuns(*display, forms, target, area, mirror, tint);
        }
    }
    Unlock();
}

void NativeImage::BltParts(Image* image, const BlitPart* parts, size_t partCount, const Color& color, int drawMode)
{
    if (image == nullptr || partCount == 0)
        return;
    // Part by part, as Blt has them: drawing onto itself (each part reads what the ones before
    // drew) and the draw modes that draw nothing.
    if (image == this || (drawMode != 0 && drawMode != 1)) {
        Image::BltParts(image, parts, partCount, color, drawMode);
        return;
    }
    image->lastDrawnFrame = CurrentDrawFrame;
    CommitBits();
    // So too when the image draws as a MemoryImage, the source goes through the rasteriser, or
    // the parts are plain copies (surface to surface where they can be).
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    const Tint tint(color);
    const bool additive = drawMode == 1;
    if (!IsNativeDrawable() || !GenerateSurface() ||
        (source != nullptr && (HasOwnGrid(*source) ||
                               (source->CommitBits(), !additive && !source->hasAlpha && tint.IsWhite())))) {
        Image::BltParts(image, parts, partCount, color, drawMode);
        return;
    }

    // What every part's Blt would check and make is checked and made once, and the surface stays
    // locked from the first part that shows to the last.
    const int32_t bytes = SurfaceBytesPerPixel();
    const int32_t gridWidth = GetBitsWidth();
    bool locked = false;
    NativeSource forms;
    // Not a std::optional: that would clear the whole batch of areas on every call.
    CoverDrawer cover;
    for (size_t i = 0; source != nullptr && bytes != 0 && i < partCount; ++i) {
        const BlitPart& part = parts[i];
        BlitArea area;
        if (!ClipBlit(part.x, part.y, part.srcRect, source->GetBitsWidth(), source->GetBitsHeight(), gridWidth,
                      GetBitsHeight(), false, area))
            continue;
        if (!locked) {
            if (!LockWithNativeSource(*this, *source, additive, forms))
                break;
            locked = true;
            if (!additive)
                cover.Start(*display, *source, tint);
        }
        const Target target {lockedBits, pitch};
        if (additive)
            DrawAdditiveRuns(*display, forms, target, area, false, tint);
        else if (cover.IsActive())
            cover.Add(target, area, gridWidth);
        else
            DrawNormalRuns(*display, forms, target, area, false, tint);
    }
    cover.Flush();
    if (locked)
        Unlock();
    DeleteSoftwareCopies();
}

} // namespace Vorn
