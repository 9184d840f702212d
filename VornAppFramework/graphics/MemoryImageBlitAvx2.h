#pragma once

#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// What the memory-image blits share with their AVX2 kernels, which live in a file of their own.
namespace Vorn::kernels {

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

// What AddWithAlpha adds to each channel, as the cached addend holds it: (s x sA) >> 8 per
// colour channel, alpha byte 0. Every value stays below 255, so add8[d + value] of the standard
// table is a saturating add of the two words' bytes.
inline uint32_t AdditiveAddend(uint32_t s)
{
    const uint32_t sA = s >> 24;
    return PackPixel(0, (Channel(s, 16) * sA) >> 8, (Channel(s, 8) * sA) >> 8, (Channel(s, 0) * sA) >> 8);
}

// Pixels before dest reaches a boundary of alignment bytes, at most count.
inline size_t PixelsToAlignment(const uint32_t* dest, size_t count, size_t alignment)
{
    const size_t misalignment = reinterpret_cast<uintptr_t>(dest) % alignment;
    return std::min(count, misalignment == 0 ? 0 : (alignment - misalignment) / sizeof(uint32_t));
}

#if defined(__SSE2__)
// The row kernels 8 pixels wide; call them only when the processor reports AVX2. Each gives the
// bits of its reference form in MemoryImageBlit.cpp, as the SSE2 forms there do.
namespace avx2 {

// The run-length walk over an opaque destination, with runs the source's run lengths for the row.
[[gnu::target("avx2")]] void RunLengthRow(const uint32_t* src, const uint8_t* runs, uint32_t* dest, size_t width);
[[gnu::target("avx2")]] void OverWhite(const uint32_t* src, uint32_t* dest, size_t count);
// For a single-colour source read as its colour and coverage, several areas a call, in their
// order: the run-length walk's result, OverWhite, and OverGrey (Grey) or OverTinted with the tint.
[[gnu::target("avx2")]] void CoverRunLength(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&);
[[gnu::target("avx2")]] void CoverWhite(const CoverageArea* areas, size_t count, uint32_t colour, const Tint&);
template <bool Grey>
[[gnu::target("avx2")]] void CoverTinted(const CoverageArea* areas, size_t count, uint32_t colour, const Tint& tint);
// Writes AdditiveAddend of each source pixel to dest (which is not read).
[[gnu::target("avx2")]] void AdditiveAddends(const uint32_t* src, uint32_t* dest, size_t count);
// AddPlain with the standard add8 table: a saturating add of the colour bytes.
[[gnu::target("avx2")]] void AddPlain(const uint32_t* src, uint32_t* dest, size_t count);

} // namespace avx2
#endif

} // namespace Vorn::kernels
