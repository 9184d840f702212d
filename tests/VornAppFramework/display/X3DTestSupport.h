/*
 * Provides the fixtures of the display tests: a guard that restores the program-wide texture
 * settings, images whose pixels are computed from their position, and an initialised recording
 * device. A test opens the guard first and then builds its images and device, because MakeDevice
 * itself writes one of those settings.
 */
#pragma once

#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace Vorn {

// GoogleTest finds PrintTo through the vertex's namespace and uses it in failure messages. The
// stream's number base is sticky, so std::dec puts it back after the hexadecimal colour.
inline void PrintTo(const X3DVertex& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << " uv " << v.u << ", " << v.v << " #" << std::hex << v.diffuse << std::dec
         << ")";
}

// Saves the program-wide texture limits and the renderer's switches and puts them back.
class TextureGlobalsScope {
public:
    TextureGlobalsScope() = default;
    TextureGlobalsScope(const TextureGlobalsScope&) = delete;
    TextureGlobalsScope& operator=(const TextureGlobalsScope&) = delete;
    ~TextureGlobalsScope()
    {
        SupportedTextureFormats = formats;
        MinTextureWidth = minWidth;
        MinTextureHeight = minHeight;
        MaxTextureWidth = maxWidth;
        MaxTextureHeight = maxHeight;
        MaxTextureAspectRatio = aspect;
        Pow2TexturesRequired = pow2;
        AllowNonPow2 = nonPow2;
        ShareTexturesWanted = share;
        TexturePixelOffset = offset;
        ForceLinearFilter = forceLinear;
        MarkMixedColorBatches = markMixed;
        // The error text is emptied and not put back, so a message from one test does not reach
        // the next.
        LastRendererError.clear();
    }

private:
    // These initialisers take the snapshot when the object is constructed, so the scope has to be
    // declared before a test changes a setting.
    int32_t formats = SupportedTextureFormats;
    int32_t minWidth = MinTextureWidth;
    int32_t minHeight = MinTextureHeight;
    int32_t maxWidth = MaxTextureWidth;
    int32_t maxHeight = MaxTextureHeight;
    int32_t aspect = MaxTextureAspectRatio;
    bool pow2 = Pow2TexturesRequired;
    bool nonPow2 = AllowNonPow2;
    bool share = ShareTexturesWanted;
    float offset = TexturePixelOffset;
    bool forceLinear = ForceLinearFilter;
    bool markMixed = MarkMixedColorBatches;
};

// A software image outside any registry with every pixel given by the function of (x, y).
template <typename PixelOf>
std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height, PixelOf pixelOf)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = pixelOf(x, y);
    }
    image->SetBits(std::move(pixels), width, height);
    return image;
}

inline std::unique_ptr<MemoryImage> MakeOpaqueImage(int32_t width, int32_t height)
{
    return MakeImage(width, height, [](int32_t x, int32_t y) {
        // Blue stays 0 and coordinates wrap at 256, so pixel (300, 2) has red 44 and green 2.
        return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8;
    });
}

// A recording device that has initialised with the given limits.
inline std::unique_ptr<X3DRecordingDevice> MakeDevice(const X3DRecordingDevice::Limits& limits = {},
                                                      bool share = false)
{
    auto device = std::make_unique<X3DRecordingDevice>(800, 600);
    // The limits and the sharing switch have to be in place before Init, which settles from them
    // whether SharedTextures is on.
    device->limits = limits;
    ShareTexturesWanted = share;
    EXPECT_TRUE(device->Init());
    return device;
}

inline std::vector<X3DRecordingDevice::CallKind> Kinds(const X3DRecordingDevice& device)
{
    std::vector<X3DRecordingDevice::CallKind> kinds;
    for (const auto& call : device.calls)
        kinds.push_back(call.kind);
    return kinds;
}

inline void ExpectVertex(const X3DVertex& actual, float x, float y, float u, float v)
{
    // The comparison allows four units in the last place, so computed fractions need not match bit
    // for bit. The colour is not compared.
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.u, u);
    EXPECT_FLOAT_EQ(actual.v, v);
}

} // namespace Vorn
