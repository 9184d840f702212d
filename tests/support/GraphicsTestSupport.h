#pragma once

#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/Hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::test {

// 64-bit FNV-1a over the pixels' bytes, each pixel little-endian.
inline uint64_t HashPixels(const uint32_t* pixels, size_t count)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < count; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixels[i] >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// The image's pixel grid.
inline uint64_t HashPixels(MemoryImage& image)
{
    return HashPixels(image.GetBits(),
                      static_cast<size_t>(image.GetBitsWidth()) * static_cast<size_t>(image.GetBitsHeight()));
}

// The blit paths a test holds to the reference one: each vector path, and the one the machine picks.
constexpr MemoryImage::BlitPath VectorPaths[] = {MemoryImage::BlitPath::Sse2, MemoryImage::BlitPath::Avx2,
                                                 MemoryImage::BlitPath::Fastest};

// The pixel grid's pixels against the expected ones, naming the first pixel that differs, then
// the guard word after the last pixel.
inline ::testing::AssertionResult HasPixels(MemoryImage& image, const std::vector<uint32_t>& expected)
{
    if (image.PixelCount() != expected.size())
        return ::testing::AssertionFailure() << "pixel count " << image.PixelCount() << ", expected "
                                             << expected.size();
    const uint32_t* pixels = image.GetBits();
    const auto pitch = static_cast<size_t>(image.GetBitsWidth());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (pixels[i] != expected[i])
            return ::testing::AssertionFailure() << "pixel (" << i % pitch << ", " << i / pitch << ") is "
                                                 << Hex(pixels[i]) << ", expected " << Hex(expected[i]);
    }
    if (pixels[expected.size()] != PixelGuardWord)
        return ::testing::AssertionFailure() << "guard word is " << Hex(pixels[expected.size()]);
    return ::testing::AssertionSuccess();
}

// Both pixel grids alike, and the guard word after the actual one intact. The matching case
// copies nothing, as big tables of comparisons run through here.
inline ::testing::AssertionResult SamePixels(MemoryImage& actual, MemoryImage& expected)
{
    const uint32_t* want = expected.GetBits();
    const uint32_t* got = actual.GetBits();
    const size_t count = expected.PixelCount();
    if (actual.PixelCount() == count && std::equal(got, got + count, want) && got[count] == PixelGuardWord)
        return ::testing::AssertionSuccess();
    return HasPixels(actual, std::vector<uint32_t>(want, want + count));
}

// Images in these tests belong to no application; they draw with the standard add8 table.
inline MemoryImage MakeImage(int width, int height, std::vector<uint32_t> pixels)
{
    MemoryImage image(nullptr);
    image.SetBits(std::move(pixels), width, height);
    return image;
}

inline std::unique_ptr<MemoryImage> NewImage(int width, int height, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetBits(pixels, width, height);
    return image;
}

inline std::unique_ptr<MemoryImage> NewFilled(int width, int height, uint32_t pixel)
{
    return NewImage(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), pixel));
}

} // namespace Vorn::test
