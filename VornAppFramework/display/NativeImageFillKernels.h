#pragma once

#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/graphics/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Pieces shared by the native fill, line and transformed-draw routines of NativeImage: the
// display's channel layout as the pixel loops read it, word access to the locked surface and
// the lock held for the length of a draw.
namespace Vorn::nativedraw {

// One colour channel of the display surface.
struct SurfaceChannel {
    uint32_t mask = 0;
    int32_t shift = 0;
    // 0 to 8.
    int32_t bits = 0;
    // Entry i = min(i, 2^bits - 1) for i up to twice that; the display's table.
    const int32_t* saturate = nullptr;

    // The channel's field moved down to bit 0.
    uint32_t Field(uint32_t pixel) const { return (pixel & mask) >> shift; }
    // The saturated sum of two field values (each at most the field's maximum).
    uint32_t Saturated(uint32_t index) const { return static_cast<uint32_t>(saturate[index]) & 0xFFFF; }
    // An 8-bit value cut to the field's width.
    uint32_t FromByte(uint32_t value) const { return value >> (8 - bits); }
};

// The display's layout: 16 or 32 bits per pixel and the red, green and blue channels.
struct SurfaceLayout {
    // Nothing when the display is missing or its values could make a pixel loop read or write
    // out of bounds (depth other than 16 or 32, a channel wider than 8 bits or reaching past
    // the word, a saturation table shorter than its channel needs).
    static std::optional<SurfaceLayout> FromDisplay(const NativeDisplay* display)
    {
        if (display == nullptr || (display->bitsPerPixel != 16 && display->bitsPerPixel != 32))
            return std::nullopt;
        SurfaceLayout layout;
        layout.bytesPerPixel = display->bitsPerPixel / 8;
        const std::array<uint32_t, 3> masks = {display->redMask, display->greenMask, display->blueMask};
        const std::array<int32_t, 3> shifts = {display->redShift, display->greenShift, display->blueShift};
        const std::array<int32_t, 3> bits = {display->redBits, display->greenBits, display->blueBits};
        const std::array<const std::vector<int32_t>*, 3> tables = {&display->redAddTable, &display->greenAddTable,
                                                                   &display->blueAddTable};
        for (size_t c = 0; c < 3; ++c) {
            if (bits[c] < 0 || bits[c] > 8 || shifts[c] < 0 || shifts[c] + bits[c] > display->bitsPerPixel)
                return std::nullopt;
            const uint32_t max = (1u << bits[c]) - 1;
            const uint64_t inPlace = uint64_t {max} << shifts[c];
            if ((masks[c] & ~inPlace) != 0 || tables[c]->size() < 2 * size_t {max} + 1)
                return std::nullopt;
            layout.channels[c] = {masks[c], shifts[c], bits[c], tables[c]->data()};
        }
        return layout;
    }

    bool Is16Bit() const { return bytesPerPixel == 2; }
    const SurfaceChannel& Red() const { return channels[0]; }
    const SurfaceChannel& Green() const { return channels[1]; }
    const SurfaceChannel& Blue() const { return channels[2]; }

    int32_t bytesPerPixel = 4;
    std::array<SurfaceChannel, 3> channels {};
};

// The colour with each channel brought into 0..255, so that no product leaves its range.
struct ColorChannels {
    explicit ColorChannels(const Color& color)
        : values {Clamp(color.red), Clamp(color.green), Clamp(color.blue)}, alpha(Clamp(color.alpha))
    {
    }

    bool IsWhite() const { return alpha == 255 && values[0] == 255 && values[1] == 255 && values[2] == 255; }
    // The channel scaled by the colour's alpha: a * c / 255.
    uint32_t Premultiplied(size_t channel) const { return alpha * values[channel] / 255; }

    static uint32_t Clamp(int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }

    // Red, green, blue.
    std::array<uint32_t, 3> values {};
    uint32_t alpha = 255;
};

// The pixels of a grid cut to the grid: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct PixelArea {
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }

    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t x1 = 0;
    int64_t y1 = 0;
};

inline PixelArea ClipToGrid(int64_t x, int64_t y, int64_t width, int64_t height, int64_t gridWidth,
                            int64_t gridHeight)
{
    PixelArea area;
    area.x0 = std::clamp<int64_t>(x, 0, gridWidth);
    area.y0 = std::clamp<int64_t>(y, 0, gridHeight);
    area.x1 = std::clamp<int64_t>(x + std::max<int64_t>(width, 0), area.x0, gridWidth);
    area.y1 = std::clamp<int64_t>(y + std::max<int64_t>(height, 0), area.y0, gridHeight);
    return area;
}

// The locked surface as words of Word (uint16_t or uint32_t), read and written through memcpy
// because the surface memory is plain bytes.
template <typename Word>
class SurfaceView {
public:
    SurfaceView(uint8_t* surfaceBits, size_t surfacePitch, int64_t gridWidth, int64_t gridHeight)
        : bits(surfaceBits), pitch(surfacePitch), width(gridWidth), height(gridHeight)
    {
    }

    bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    uint32_t Get(int64_t x, int64_t y) const
    {
        Word word = 0;
        std::memcpy(&word, At(x, y), sizeof(Word));
        return word;
    }

    void Set(int64_t x, int64_t y, uint32_t value) const
    {
        const auto word = static_cast<Word>(value);
        std::memcpy(At(x, y), &word, sizeof(Word));
    }

    int64_t Width() const { return width; }
    int64_t Height() const { return height; }

private:
    uint8_t* At(int64_t x, int64_t y) const
    {
        return bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * sizeof(Word);
    }

    uint8_t* bits = nullptr;
    size_t pitch = 0;
    int64_t width = 0;
    int64_t height = 0;
};

// Runs draw with a SurfaceView of the image's locked surface in the display's word size. Does
// nothing when the lock left no pixel pointer or a pitch too short for a row of the grid.
template <typename Draw>
void VisitLockedSurface(const NativeImage& image, const SurfaceLayout& layout, Draw&& draw)
{
    const int64_t width = std::max(image.GetBitsWidth(), 0);
    const int64_t height = std::max(image.GetBitsHeight(), 0);
    if (image.lockedBits == nullptr || image.pitch < 0 || image.pitch < width * layout.bytesPerPixel)
        return;
    const auto pitch = static_cast<size_t>(image.pitch);
    if (layout.Is16Bit())
        draw(SurfaceView<uint16_t>(image.lockedBits, pitch, width, height));
    else
        draw(SurfaceView<uint32_t>(image.lockedBits, pitch, width, height));
}

// Holds NativeImage::Lock for a scope; the matching Unlock runs only after a successful Lock.
class ScopedSurfaceLock {
public:
    explicit ScopedSurfaceLock(NativeImage& lockedImage) : image(lockedImage), locked(lockedImage.Lock()) {}
    ~ScopedSurfaceLock()
    {
        if (locked)
            image.Unlock();
    }
    ScopedSurfaceLock(const ScopedSurfaceLock&) = delete;
    ScopedSurfaceLock& operator=(const ScopedSurfaceLock&) = delete;

    bool Locked() const { return locked; }

private:
    NativeImage& image;
    bool locked = false;
};

// After a native draw the surface is the only valid copy, so the software copies go. An image
// that ended up without a surface (it cannot have one, or the draw mode drew nothing) keeps
// them: they are then its only pixels.
inline void KeepSurfaceAsOnlyCopy(NativeImage& image)
{
    if (image.HasSurface())
        image.DeleteSoftwareCopies();
}

} // namespace Vorn::nativedraw
