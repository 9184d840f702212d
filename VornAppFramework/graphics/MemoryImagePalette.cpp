#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Vorn {

namespace {

// Shifts that treat counts of 32 or more as shifting every bit out, so no shift is undefined.
uint32_t ShiftRight(uint32_t value, int32_t count)
{
    return count >= 32 ? 0 : count <= 0 ? value : value >> count;
}

uint32_t ShiftLeft(uint32_t value, int32_t count)
{
    return count >= 32 ? 0 : count <= 0 ? value : value << count;
}

// Found with one instruction each: a blit asks for its display's format on every call.
int32_t LowestSetBit(uint32_t mask)
{
    return mask == 0 ? 0 : __builtin_ctz(mask);
}

int32_t SetBitCount(uint32_t mask)
{
    return __builtin_popcount(mask);
}

// One channel of ToNative: the channel byte at byteShift, premultiplied by k = alpha + 1, cut to
// its top bits and moved to its place in the mask.
uint32_t NativeChannel(uint32_t pixel, int32_t byteShift, uint32_t k, uint32_t mask, int32_t bits, int32_t shift)
{
    const uint32_t premultiplied = ((pixel & (0xFFu << byteShift)) * k) >> 8;
    return ShiftLeft(ShiftRight(premultiplied, byteShift + 8 - bits), shift) & mask;
}

// One channel of FromNative.
uint32_t PlainChannel(uint32_t word, uint32_t divisor, uint32_t mask, int32_t bits, int32_t shift)
{
    const uint64_t unpremultiplied = (uint64_t { word & mask } * 256 / divisor) & mask;
    return static_cast<uint32_t>(((unpremultiplied * 256) >> (shift + bits)) & 0xFF);
}

// Writes the run-length bytes of a grid: within each row, every pixel's byte says how many pixels
// from it to the end of its run share its class, up to 255.
template <typename ClassOf>
std::vector<uint8_t> BuildRunLengths(int32_t gridWidth, int32_t gridHeight, ClassOf classOf)
{
    std::vector<uint8_t> runs(static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight));
    for (int32_t y = 0; y < gridHeight; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(gridWidth);
        size_t runStart = rowStart;
        const size_t rowEnd = rowStart + static_cast<size_t>(gridWidth);
        for (size_t i = rowStart + 1; i <= rowEnd; ++i) {
            if (i < rowEnd && classOf(i) == classOf(runStart))
                continue;
            for (size_t j = runStart; j < i; ++j)
                runs[j] = static_cast<uint8_t>(std::min<size_t>(i - j, 255));
            runStart = i;
        }
    }
    return runs;
}

int AlphaClass(uint32_t word)
{
    const uint32_t alpha = word >> 24;
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
}

} // namespace

DisplayPixelFormat DisplayPixelFormat::FromMasks(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                                 uint32_t blueMask)
{
    DisplayPixelFormat format;
    format.bitsPerPixel = bitsPerPixel;
    format.redMask = redMask;
    format.greenMask = greenMask;
    format.blueMask = blueMask;
    format.redShift = LowestSetBit(redMask);
    format.greenShift = LowestSetBit(greenMask);
    format.blueShift = LowestSetBit(blueMask);
    format.redBits = std::min(SetBitCount(redMask), 8);
    format.greenBits = std::min(SetBitCount(greenMask), 8);
    format.blueBits = std::min(SetBitCount(blueMask), 8);
    return format;
}

uint32_t DisplayPixelFormat::ToNative(uint32_t pixel, int32_t alphaCutOff) const
{
    uint32_t alpha = pixel >> 24;
    if (alphaCutOff > 0 && alpha < static_cast<uint32_t>(alphaCutOff))
        alpha = 0;
    const uint32_t k = alpha + 1;
    return NativeChannel(pixel, 16, k, redMask, redBits, redShift)
        | NativeChannel(pixel, 8, k, greenMask, greenBits, greenShift)
        | NativeChannel(pixel, 0, k, blueMask, blueBits, blueShift) | alpha << 24;
}

uint32_t DisplayPixelFormat::FromNative(uint32_t word) const
{
    const uint32_t alpha = word >> 24;
    const uint32_t divisor = alpha + 1;
    return alpha << 24 | PlainChannel(word, divisor, redMask, redBits, redShift) << 16
        | PlainChannel(word, divisor, greenMask, greenBits, greenShift) << 8
        | PlainChannel(word, divisor, blueMask, blueBits, blueShift);
}

bool DisplayPixelFormat::operator==(const DisplayPixelFormat& other) const
{
    return bitsPerPixel == other.bitsPerPixel && redMask == other.redMask && greenMask == other.greenMask
        && blueMask == other.blueMask && redBits == other.redBits && greenBits == other.greenBits
        && blueBits == other.blueBits && redShift == other.redShift && greenShift == other.greenShift
        && blueShift == other.blueShift;
}

uint32_t* MemoryImage::GetNativeBits(const DisplayPixelFormat& format)
{
    if (!nativeBits.empty() && format == nativeFormat)
        return nativeBits.data();
    CommitBits();
    // Committing loads a deferred picture, and a picture loaded to be purged makes its native
    // copy on the way: making it again here would decode the purged pixels back.
    if (!nativeBits.empty() && format == nativeFormat)
        return nativeBits.data();
    // A 16-bit display cannot show faint alpha well; the cut-off makes it transparent instead.
    const int32_t cutOff = format.bitsPerPixel == 16 ? minAlpha16 : 0;
    // The additive form is made from the native copy; the alpha form reads its alphas from it,
    // which differ from the pixels' only where a cut-off applies.
    const bool oldCutOff = !nativeBits.empty() && nativeFormat.bitsPerPixel == 16 && minAlpha16 > 0;
    if (cutOff > 0 || oldCutOff)
        FreeAlphaForms();
    FreeBuffer(rlAdditiveData);
    std::vector<uint32_t> made;
    if (!palette.empty()) {
        made.resize(palette.size());
        for (size_t i = 0; i < palette.size(); ++i)
            made[i] = format.ToNative(palette[i], cutOff);
    } else {
        const uint32_t* pixels = GetBits();
        const size_t count = PixelCount();
        made.resize(count);
        for (size_t i = 0; i < count; ++i)
            made[i] = format.ToNative(pixels[i], cutOff);
    }
    nativeBits = std::move(made);
    nativeFormat = format;
    return nativeBits.empty() ? nullptr : nativeBits.data();
}

const uint8_t* MemoryImage::GetRunLengthAlpha()
{
    CommitBits();
    if (!rlAlphaData.empty())
        return rlAlphaData.data();
    if (PixelCount() == 0)
        return nullptr;

    if (!palette.empty()) {
        // The native palette carries the 16-bit cut-off when it exists.
        const std::vector<uint32_t>& entries = nativeBits.empty() ? palette : nativeBits;
        // Pads indices that a caller left short of the grid.
        colorIndices.resize(PixelCount(), 0);
        rlAlphaData = BuildRunLengths(GetBitsWidth(), GetBitsHeight(),
                                      [&](size_t i) { return AlphaClass(entries[colorIndices[i]]); });
    } else {
        const uint32_t* words = nativeBits.empty() ? GetBits() : nativeBits.data();
        rlAlphaData = BuildRunLengths(GetBitsWidth(), GetBitsHeight(), [words](size_t i) { return AlphaClass(words[i]); });
    }
    return rlAlphaData.data();
}

const uint8_t* MemoryImage::GetCoverage(uint32_t& colour)
{
    if (palette.size() < 256 || colorIndices.size() < PixelCount())
        return nullptr;
    if (coverageState == 0) {
        coverageState = 2;
        bool found = false;
        uint32_t shared = 0;
        for (size_t i = 0; i < 256; ++i) {
            if ((palette[i] >> 24) == 0)
                continue;
            if (found && (palette[i] & 0x00FFFFFF) != shared)
                return nullptr;
            shared = palette[i] & 0x00FFFFFF;
            found = true;
        }
        const size_t count = PixelCount();
        coverageData.assign(count + 8, 0);
        for (size_t i = 0; i < count; ++i)
            coverageData[i] = static_cast<uint8_t>(palette[colorIndices[i]] >> 24);
        coverageColour = shared;
        coverageState = 1;
    }
    if (coverageState != 1)
        return nullptr;
    colour = coverageColour;
    return coverageData.data();
}

const uint8_t* MemoryImage::GetRunLengthAdditive(const DisplayPixelFormat& format)
{
    if (!rlAdditiveData.empty() && format == nativeFormat && !nativeBits.empty())
        return rlAdditiveData.data();
    const uint32_t* native = GetNativeBits(format);
    if (native == nullptr || PixelCount() == 0)
        return nullptr;

    const uint32_t colorMask = format.redMask | format.greenMask | format.blueMask;
    if (!palette.empty()) {
        // Pads indices that a caller left short of the grid.
        colorIndices.resize(PixelCount(), 0);
        rlAdditiveData = BuildRunLengths(GetBitsWidth(), GetBitsHeight(),
                                         [&](size_t i) { return (native[colorIndices[i]] & colorMask) == 0; });
    } else {
        rlAdditiveData = BuildRunLengths(GetBitsWidth(), GetBitsHeight(),
                                         [&](size_t i) { return (native[i] & colorMask) == 0; });
    }
    return rlAdditiveData.data();
}

bool MemoryImage::Palletize()
{
    CommitBits();
    if (!palette.empty())
        return true;
    const uint32_t* pixels = GetBits();
    if (PixelCount() == 0)
        return false;

    std::vector<uint8_t> indices(PixelCount());
    std::vector<uint32_t> entries(256);
    if (!BuildExactPalette(pixels, GetBitsWidth(), GetBitsHeight(), indices.data(), entries.data(), nullptr)) {
        DeletePalettizedData();
        palettizeRequested = false;
        return false;
    }
    DeletePalettizedData();
    colorIndices = std::move(indices);
    palette = std::move(entries);
    // Same pixel values, so no BitsChanged; the per-pixel native copy and the additive addend do
    // not fit the index form (a palette source never uses the addend).
    FreeBuffer(bits);
    FreeBuffer(nativeBits);
    FreeBuffer(additiveAddend);
    palettizeRequested = true;
    return true;
}

bool MemoryImage::BuildExactPalette(const uint32_t* pixels, int gridWidth, int gridHeight, uint8_t* indices,
                                    uint32_t* palette, int* count)
{
    const size_t pixelCount =
        gridWidth > 0 && gridHeight > 0 ? static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight) : 0;
    if (pixelCount > 0 && (pixels == nullptr || indices == nullptr))
        return false;
    if (palette == nullptr)
        return false;

    // Distinct values seen so far, in an open-addressed table of twice the palette's size: one
    // probe finds most values, where a sorted list took a branchy search per changed pixel
    // (fonts' glyph edges change value at almost every pixel). A slot holds its palette index
    // plus one; 0 is free.
    constexpr uint32_t SlotBits = 9;
    constexpr uint32_t SlotMask = (1u << SlotBits) - 1;
    std::array<uint16_t, size_t { 1 } << SlotBits> slots {};
    size_t used = 0;
    // Runs of one value (the clear space around glyphs and sprites) skip the look-up.
    uint32_t lastValue = 0;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t value = pixels[i];
        if (i > 0 && value == lastValue) {
            indices[i] = lastIndex;
            continue;
        }
        lastValue = value;
        // Fibonacci hashing: the top bits of the product mix every bit of the colour.
        uint32_t slot = (value * 0x9E3779B1u) >> (32 - SlotBits);
        while (slots[slot] != 0 && palette[slots[slot] - 1] != value)
            slot = (slot + 1) & SlotMask;
        if (slots[slot] != 0) {
            lastIndex = static_cast<uint8_t>(slots[slot] - 1);
            indices[i] = lastIndex;
            continue;
        }
        if (used == 256)
            return false;
        const auto index = static_cast<uint8_t>(used);
        lastIndex = index;
        slots[slot] = static_cast<uint16_t>(used + 1);
        palette[used] = value;
        indices[i] = index;
        ++used;
    }
    // Unused entries copy entry 0, so a scan of all 256 entries finds no alpha that no pixel has.
    std::fill(palette + used, palette + 256, used > 0 ? palette[0] : 0u);
    if (count != nullptr)
        *count = static_cast<int>(used);
    return true;
}

} // namespace Vorn
