#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/NativeDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace Vorn {

bool RGBOrderedMasks = false;

namespace {

// Moves left for a positive count and right for a negative one; counts of 32 or more either
// way shift every bit out, so no shift is undefined whatever the display's masks.
uint32_t ShiftBy(uint32_t value, int32_t count)
{
    if (count >= 32 || count <= -32)
        return 0;
    return count >= 0 ? value << count : value >> -count;
}

// One channel of an ARGB pixel moved into its field: the pixel shifted right so that the
// channel's top bits end at bit 0, then left into the mask.
uint32_t ToField(uint32_t pixel, int32_t channelTop, int32_t bits, int32_t shift, uint32_t mask)
{
    return ShiftBy(ShiftBy(pixel, bits - channelTop), shift) & mask;
}

// One field of a surface word as an 8-bit channel; the low bits stay zero.
uint32_t FromField(uint32_t word, int32_t bits, int32_t shift)
{
    return ShiftBy(ShiftBy(word, -shift), 8 - bits) & 0xFF;
}

uint32_t LoadWord(const uint8_t* at, int32_t bytes)
{
    if (bytes == 2) {
        uint16_t word = 0;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void StoreWord(uint8_t* at, int32_t bytes, uint32_t value)
{
    if (bytes == 2) {
        const auto word = static_cast<uint16_t>(value);
        std::memcpy(at, &word, sizeof word);
        return;
    }
    std::memcpy(at, &value, sizeof value);
}

// The loader's "ddsurface" mark asks for the surface as firmly as qualifying for one does.
bool WantsSurface(const NativeImage& image)
{
    return image.surfaceWanted || image.surfaceOnly;
}

} // namespace

NativeImage::NativeImage(NativeDisplay* nativeDisplay)
    : MemoryImage(nativeDisplay != nullptr ? nativeDisplay->application : nullptr), display(nativeDisplay)
{
}

NativeImage::~NativeImage() = default;

bool NativeImage::IsDisplay3D() const
{
    return display != nullptr && display->application != nullptr && display->application->Is3DAccelerated();
}

int32_t NativeImage::SurfaceBytesPerPixel() const
{
    if (display == nullptr)
        return 0;
    if (display->bitsPerPixel == 16)
        return 2;
    if (display->bitsPerPixel == 32)
        return 4;
    return 0;
}

bool NativeImage::IsNativeDrawable()
{
    CommitBits();
    if (hasTransparency || hasAlpha)
        return false;
    // A display without a format of its own cannot hold the pixels: software drawing keeps them.
    if (SurfaceBytesPerPixel() == 0)
        return false;
    return !IsDisplay3D() || HasSurface();
}

bool NativeImage::Lock()
{
    if (lockCount == 0 && !LockSurface())
        return false;
    ++lockCount;
    return true;
}

bool NativeImage::Unlock()
{
    // An unlock without its lock would leave the count below zero and the next lock a no-op.
    if (lockCount <= 0)
        return true;
    if (--lockCount == 0) {
        UnlockSurface();
        lockedBits = nullptr;
    }
    return true;
}

bool NativeImage::GenerateSurface()
{
    if (HasSurface())
        return true;
    CommitBits();
    if (hasTransparency || hasAlpha)
        return false;
    surfaceWanted = true;
    if (!palette.empty())
        GetBits();
    CreateSurface();
    if (!Lock())
        return false;

    const int32_t bytes = SurfaceBytesPerPixel();
    if (!bits.empty() && bytes != 0) {
        const int32_t gridWidth = GetBitsWidth();
        const int32_t gridHeight = GetBitsHeight();
        const NativeDisplay& d = *display;
        for (int32_t y = 0; y < gridHeight; ++y) {
            const uint32_t* from = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(gridWidth);
            uint8_t* row = lockedBits + static_cast<ptrdiff_t>(y) * pitch;
            for (int32_t x = 0; x < gridWidth; ++x) {
                const uint32_t p = from[x];
                const uint32_t word = ToField(p, 24, d.redBits, d.redShift, d.redMask)
                    | ToField(p, 16, d.greenBits, d.greenShift, d.greenMask)
                    | ToField(p, 8, d.blueBits, d.blueShift, d.blueMask);
                StoreWord(row + static_cast<ptrdiff_t>(x) * bytes, bytes, word);
            }
        }
    }
    Unlock();
    return true;
}

void NativeImage::SetVideoMemory(bool wanted)
{
    if (wanted == videoMemoryWanted)
        return;
    videoMemoryWanted = wanted;
    GetBits();
    DeleteSurface();
}

void NativeImage::DeleteSurface()
{
    if (!HasSurface() || attachedSurface)
        return;
    if (bits.empty() && palette.empty() && textureData == nullptr)
        GetBits();
    ReleaseSurface();
}

int32_t NativeImage::GetFormatCode() const
{
    if (display == nullptr || display->bitsPerPixel != 16)
        return 0x888;
    if (display->redMask == 0x7C00 && display->greenMask == 0x03E0 && display->blueMask == 0x001F)
        return 0x555;
    // Any other 16-bit layout: the fillers of 16-bit surfaces read the masks from the display.
    return 0x565;
}

uint32_t* NativeImage::GetBits()
{
    if (!bits.empty() || !HasSurface())
        return MemoryImage::GetBits();
    const int32_t bytes = SurfaceBytesPerPixel();
    // An unreadable surface leaves the pixels to MemoryImage, which never answers null: its
    // callers index the buffer at once.
    if (bytes == 0 || !Lock())
        return MemoryImage::GetBits();

    const size_t count = PixelCount();
    std::vector<uint32_t> made(CheckedPixelWords(count), 0);
    made[count] = PixelGuardWord;
    const int32_t gridWidth = GetBitsWidth();
    const int32_t gridHeight = count == 0 ? 0 : GetBitsHeight();
    const NativeDisplay& d = *display;
    for (int32_t y = 0; y < gridHeight; ++y) {
        uint32_t* to = made.data() + static_cast<size_t>(y) * static_cast<size_t>(gridWidth);
        const uint8_t* row = lockedBits + static_cast<ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < gridWidth; ++x) {
            const uint32_t c = LoadWord(row + static_cast<ptrdiff_t>(x) * bytes, bytes);
            to[x] = 0xFF000000u | FromField(c, d.redBits, d.redShift) << 16
                | FromField(c, d.greenBits, d.greenShift) << 8 | FromField(c, d.blueBits, d.blueShift);
        }
    }
    Unlock();
    bits = std::move(made);
    return bits.data();
}

void NativeImage::CommitBits()
{
    // A surface exists only for an opaque image, and drawing into it keeps it so.
    if (HasSurface())
        return;
    MemoryImage::CommitBits();
}

void NativeImage::BitsChanged()
{
    MemoryImage::BitsChanged();
    // The surface is out of date (and may no longer fit the pixel grid): dropped unread, even
    // one that came from outside.
    ReleaseSurface();
}

void NativeImage::Create(int newWidth, int newHeight)
{
    FreeBuffer(bits);
    // Indices made for the old size would otherwise become the new pixels on the next GetBits.
    DeletePalettizedData();
    bitsWidth = 0;
    bitsHeight = 0;
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    BitsChanged();
}

void NativeImage::DeleteCachedData()
{
    if (attachedSurface)
        return;
    MemoryImage::DeleteCachedData();
    DeleteSurface();
}

void NativeImage::DeleteSoftwareBuffers()
{
    if (attachedSurface)
        return;
    MemoryImage::DeleteSoftwareBuffers();
    DeleteSurface();
}

bool NativeImage::Palletize()
{
    const bool palettized = MemoryImage::Palletize();
    if (palettized)
        DeleteSurface();
    return palettized;
}

int64_t NativeImage::GetMemSize()
{
    int64_t size = MemoryImage::GetMemSize();
    if (HasSurface())
        size += static_cast<int64_t>(PixelCount()) * SurfaceBytesPerPixel();
    return size;
}

bool NativeImage::ApplyCommitOptions()
{
    // The loader's surface-only mark acts through the purge that it requests with it; the result
    // turns on the surface only once the image has qualified for one.
    const bool result = MemoryImage::ApplyCommitOptions();
    if (!surfaceWanted)
        return result;
    // The 3D renderer draws from textures; the surface waits until the display is 2D again.
    if (IsDisplay3D())
        return true;
    return GenerateSurface();
}

void NativeImage::PurgeBits()
{
    if (attachedSurface || !purgeAllowed)
        return;
    purgeRequested = true;
    CommitBits();
    if (IsDisplay3D()) {
        if (HasSurface()) {
            GetBits();
            DeleteSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    if (WantsSurface(*this) && GenerateSurface()) {
        FreeBuffer(bits);
        DeletePalettizedData();
        return;
    }
    MemoryImage::PurgeBits();
}

} // namespace Vorn
