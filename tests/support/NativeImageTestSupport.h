#pragma once

#include "VornAppFramework/display/NativeDisplay.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/MemorySurfaceImage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn::test {

// The three display layouts the native drawing tests run on.
enum class SurfaceFormat { Argb32, Rgb565, Rgb555 };

inline std::unique_ptr<NativeDisplay> MakeDisplay(SurfaceFormat format)
{
    switch (format) {
    case SurfaceFormat::Argb32:
        return MakeDisplay32();
    case SurfaceFormat::Rgb565:
        return MakeDisplay565();
    case SurfaceFormat::Rgb555:
        return MakeDisplay555();
    }
    return nullptr;
}

// An opaque image of the display's format whose surface holds surfaceWord everywhere.
inline std::unique_ptr<MemorySurfaceImage> MakeSurfaceImage(NativeDisplay& display, int width, int height,
                                                            uint32_t surfaceWord)
{
    auto image = std::make_unique<MemorySurfaceImage>(&display);
    image->SetBits(std::vector<uint32_t>(static_cast<size_t>(width * height), 0xFF000000u), width, height);
    EXPECT_TRUE(image->GenerateSurface());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->SetSurfacePixel(x, y, surfaceWord);
    return image;
}

// Surface words by (x, y).
using SurfacePixels = std::map<std::pair<int, int>, uint32_t>;

// Every surface pixel is background except those listed, and the slack past each row's end is
// untouched, so a write beside the grid shows.
inline ::testing::AssertionResult SurfaceIs(const MemorySurfaceImage& image, uint32_t background,
                                            const SurfacePixels& changed)
{
    for (int y = 0; y < image.GetBitsHeight(); ++y) {
        for (int x = 0; x < image.GetBitsWidth(); ++x) {
            const auto found = changed.find({x, y});
            const uint32_t expected = found != changed.end() ? found->second : background;
            if (image.SurfacePixel(x, y) != expected)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << Hex(image.SurfacePixel(x, y)) << ", expected "
                                                     << Hex(expected);
        }
        const auto rowEnd =
            static_cast<size_t>(y * image.surfacePitch + image.GetBitsWidth() * image.BytesPerPixel());
        for (size_t at = rowEnd; at < static_cast<size_t>((y + 1) * image.surfacePitch); ++at)
            if (image.surface[at] != 0)
                return ::testing::AssertionFailure() << "slack byte after row " << y << " was written";
    }
    return ::testing::AssertionSuccess();
}

} // namespace Vorn::test
