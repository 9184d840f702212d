#pragma once

// The row walk of the single-colour blends 16 lanes wide, for processors with AVX-512 (F, VL and
// BW; kernels::VectorMaskedSteps). Text is the blends' work: a glyph's row is rarely wider than 16
// pixels, so a row is one step whose masked loads and stores reach the glyph's pixels alone, and
// rows of at most 8 pixels go two to a step. Shared by the memory images' blends and the native
// surfaces', each with its own step.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>

// GCC 12 takes the undefined operand inside its 512-bit intrinsics for an uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define VORN_TARGET_AVX512 gnu::target("avx2,avx512f,avx512vl,avx512bw")

namespace Vorn::kernels::avx512 {

[[VORN_TARGET_AVX512, gnu::always_inline]] inline __m512i Splat(uint32_t value)
{
    return _mm512_set1_epi32(static_cast<int32_t>(value));
}

// Every row of the areas. An area has coverage (one byte a pixel) and dest (32-bit pixels), each
// with its pitch in its own elements, and its width and height in pixels. step(a, d) blends 16
// pixels: a holds their coverage, one a lane, d the destination's pixels; where a lane's coverage
// is 0 the step gives its destination pixel back. Lanes past a row's end read as opaque black
// and are neither read from memory nor written.
template <class Step, class Area>
[[VORN_TARGET_AVX512]] void CoverageRows(const Area* areas, size_t count, const Step& step)
{
    const __m512i opaque = Splat(0xFF000000);
    for (const Area* area = areas; area != areas + count; ++area) {
        const size_t whole = area->width & ~size_t {15};
        const auto lanes = static_cast<__mmask16>((1u << (area->width - whole)) - 1);
        const auto destRow = [area](size_t r) { return reinterpret_cast<uint8_t*>(area->dest + r * area->destPitch); };
        size_t r = 0;
        // The upper half reads and writes the 8 pixels before the next row's start, with only
        // that row's lanes enabled; the pitches keep those addresses inside the buffers.
        if (area->width <= 8 && area->coveragePitch >= 8 && area->destPitch * sizeof(*area->dest) >= 32) {
            const auto upper = static_cast<__mmask16>(lanes << 8);
            for (; r + 2 <= area->height; r += 2) {
                const uint8_t* coverage = area->coverage + r * area->coveragePitch;
                const __m128i bytes = _mm_mask_loadu_epi8(_mm_maskz_loadu_epi8(lanes, coverage), upper,
                                                          coverage + area->coveragePitch - 8);
                const __m512i a = _mm512_cvtepu8_epi32(bytes);
                if (_mm512_test_epi32_mask(a, a) == 0)
                    continue;
                uint8_t* dest = destRow(r);
                uint8_t* nextDest = destRow(r + 1) - 32;
                const __m512i blended =
                    step(a, _mm512_mask_loadu_epi32(_mm512_mask_loadu_epi32(opaque, lanes, dest), upper, nextDest));
                _mm512_mask_storeu_epi32(dest, lanes, blended);
                _mm512_mask_storeu_epi32(nextDest, upper, blended);
            }
        }
        for (; r < area->height; ++r) {
            const uint8_t* coverage = area->coverage + r * area->coveragePitch;
            uint8_t* dest = destRow(r);
            for (size_t i = 0; i < whole; i += 16) {
                const __m512i a = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + i)));
                if (_mm512_test_epi32_mask(a, a) != 0)
                    _mm512_storeu_si512(dest + i * 4, step(a, _mm512_loadu_si512(dest + i * 4)));
            }
            if (lanes == 0)
                continue;
            const __m512i a = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(lanes, coverage + whole));
            if (_mm512_test_epi32_mask(a, a) != 0)
                _mm512_mask_storeu_epi32(dest + whole * 4, lanes,
                                         step(a, _mm512_mask_loadu_epi32(opaque, lanes, dest + whole * 4)));
        }
    }
}

} // namespace Vorn::kernels::avx512

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
