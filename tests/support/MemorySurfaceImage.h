#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Test and benchmark doubles for the native images: a display without a window, and an image
// whose surface is plain memory. Free of GoogleTest, so that the benchmarks can use them too.

namespace Vorn::test {


// A display of the given format with its tables built, and no window. The rasteriser's display
// layout follows it; keep a TriFillContextScope around tests that make one.
inline std::unique_ptr<NativeDisplay> MakeTestDisplay(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                                      uint32_t blueMask)
{
    auto display = std::make_unique<NativeDisplay>(nullptr);
    display->bitsPerPixel = bitsPerPixel;
    display->redMask = redMask;
    display->greenMask = greenMask;
    display->blueMask = blueMask;
    NativeDisplay::MaskToShiftAndBits(redMask, display->redShift, display->redBits);
    NativeDisplay::MaskToShiftAndBits(greenMask, display->greenShift, display->greenBits);
    NativeDisplay::MaskToShiftAndBits(blueMask, display->blueShift, display->blueBits);
    display->InitTables();
    return display;
}

inline std::unique_ptr<NativeDisplay> MakeDisplay32()
{
    return MakeTestDisplay(32, 0xFF0000, 0x00FF00, 0x0000FF);
}

inline std::unique_ptr<NativeDisplay> MakeDisplay565()
{
    return MakeTestDisplay(16, 0xF800, 0x07E0, 0x001F);
}

inline std::unique_ptr<NativeDisplay> MakeDisplay555()
{
    return MakeTestDisplay(16, 0x7C00, 0x03E0, 0x001F);
}

// A native image whose surface is a block of memory, as a DirectDraw system-memory surface would
// be. By default each row has a few bytes of slack so that a pitch wider than a row is exercised.
// It counts the surface calls and can be told to fail a lock.
class MemorySurfaceImage : public NativeImage {
public:
    explicit MemorySurfaceImage(NativeDisplay* nativeDisplay, int32_t slackBytes = 8)
        : NativeImage(nativeDisplay), rowSlack(slackBytes)
    {
    }
    ~MemorySurfaceImage() override { MemorySurfaceImage::ReleaseSurface(); }

    bool CreateSurface() override
    {
        ++createCalls;
        surfacePitch = GetBitsWidth() * BytesPerPixel() + rowSlack;
        surface.assign(static_cast<size_t>(surfacePitch) * static_cast<size_t>(GetBitsHeight()), 0);
        hasSurface = true;
        return true;
    }

    bool LockSurface() override
    {
        ++lockCalls;
        if (!hasSurface || failLocks)
            return false;
        lockedBits = surface.data();
        pitch = surfacePitch;
        return true;
    }

    bool UnlockSurface() override
    {
        ++unlockCalls;
        return hasSurface;
    }

    bool HasSurface() override { return hasSurface; }

    void ReleaseSurface() override
    {
        hasSurface = false;
        std::vector<uint8_t>().swap(surface);
    }

    // Nearest-pixel copy between two memory surfaces of one format, without a colour key.
    void BltSurface(Image* source, const Rect& srcRect, const Rect& destRect) override
    {
        auto* from = dynamic_cast<MemorySurfaceImage*>(source);
        if (from == nullptr || destRect.width <= 0 || destRect.height <= 0)
            return;
        if (!from->GenerateSurface() || !GenerateSurface())
            return;
        const int32_t size = BytesPerPixel();
        for (int32_t j = 0; j < destRect.height; ++j) {
            const int32_t sy = srcRect.y + j * srcRect.height / destRect.height;
            for (int32_t i = 0; i < destRect.width; ++i) {
                const int32_t sx = srcRect.x + i * srcRect.width / destRect.width;
                std::memcpy(&surface[static_cast<size_t>((destRect.y + j) * surfacePitch + (destRect.x + i) * size)],
                            &from->surface[static_cast<size_t>(sy * from->surfacePitch + sx * size)],
                            static_cast<size_t>(size));
            }
        }
    }

    // The surface word at (x, y).
    uint32_t SurfacePixel(int32_t x, int32_t y) const
    {
        const size_t at = static_cast<size_t>(y * surfacePitch + x * BytesPerPixel());
        if (BytesPerPixel() == 2)
            return static_cast<uint32_t>(surface[at] | surface[at + 1] << 8);
        return static_cast<uint32_t>(surface[at]) | static_cast<uint32_t>(surface[at + 1]) << 8 |
               static_cast<uint32_t>(surface[at + 2]) << 16 | static_cast<uint32_t>(surface[at + 3]) << 24;
    }

    void SetSurfacePixel(int32_t x, int32_t y, uint32_t value)
    {
        const size_t at = static_cast<size_t>(y * surfacePitch + x * BytesPerPixel());
        for (int32_t k = 0; k < BytesPerPixel(); ++k)
            surface[at + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * k));
    }

    int32_t BytesPerPixel() const { return display != nullptr && display->bitsPerPixel == 16 ? 2 : 4; }

    std::vector<uint8_t> surface;
    // Bytes past each row's last pixel.
    int32_t rowSlack = 8;
    int32_t surfacePitch = 0;
    bool hasSurface = false;
    bool failLocks = false;
    int createCalls = 0;
    int lockCalls = 0;
    int unlockCalls = 0;
};

} // namespace Vorn::test
