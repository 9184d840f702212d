// The ".gif" reader: the first image of a GIF87a or GIF89a file as an index image, the
// transparent colour of a graphic control extension, and the program's alpha trailer after the
// GIF data, which gives every palette entry an alpha value.

#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PFILE.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace Vorn {

namespace {

constexpr char AlphaTrailerMagic[] = "!gifalpha_zumel_version1!";
constexpr int32_t AlphaTrailerMagicSize = 25;
static_assert(sizeof(AlphaTrailerMagic) == AlphaTrailerMagicSize + 1);

constexpr int32_t IntroducerExtension = 0x21;
constexpr int32_t IntroducerImage = 0x2C;
constexpr int32_t IntroducerTrailer = 0x3B;
constexpr int32_t LabelGraphicControl = 0xF9;

// LZW codes are at most 12 bits wide.
constexpr int32_t MaxCodes = 4096;
// Palette indices are bytes, so a larger minimum code size cannot describe them.
constexpr int32_t MaxMinCodeSize = 8;

// A size outside the library's limits fails the load with a message in the request.
bool RefuseSize(ImageLoadRequest& request, const std::string& fileName, uint32_t width, uint32_t height)
{
    if (ImageLib::IsImageSizeAllowed(width, height))
        return false;
    request.errorText = FormatStringNarrow("GIF image too large: %s (%u x %u)", fileName.c_str(), width, height);
    return true;
}

struct PakFileCloser {
    void operator()(PFILE* file) const { PakClose(file); }
};
using PakFileHandle = std::unique_ptr<PFILE, PakFileCloser>;

bool ReadUint8(PFILE& file, int32_t& value)
{
    value = file.GetC();
    return value >= 0;
}

bool ReadUint16(PFILE& file, uint32_t& value)
{
    const int32_t low = file.GetC();
    const int32_t high = file.GetC();
    if (low < 0 || high < 0)
        return false;
    value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 8;
    return true;
}

// Reads a colour table of count entries into the palette as opaque colours; bytes missing at the
// end of the file read as 0.
void ReadColourTable(PFILE& file, int32_t count, uint32_t* palette)
{
    std::array<uint8_t, 256 * 3> rgb {};
    static_cast<void>(file.Read(rgb.data(), 1, count * 3));
    for (int32_t k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(k) * 3;
        palette[k] = 0xFF000000u | uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | uint32_t{rgb[at + 2]};
    }
}

// Reads data sub-blocks up to their terminator (or the end of the file); the first bytes of their
// data go to head, as many as fit. Returns how many data bytes were read in all.
int32_t ReadSubBlocks(PFILE& file, uint8_t* head, int32_t headSize)
{
    std::array<uint8_t, 256> block {};
    int32_t total = 0;
    for (;;) {
        const int32_t count = file.GetC();
        if (count <= 0)
            return total;
        const int32_t got = file.Read(block.data(), 1, count);
        for (int32_t i = 0; i < got && total + i < headSize; ++i)
            head[total + i] = block[static_cast<size_t>(i)];
        total += got;
        if (got < count)
            return total;
    }
}

// Variable-length LZW over the image's data sub-blocks, codes packed lowest bit first. Each call
// of DecodeString leaves one decoded string on the stack, last byte at the bottom.
class LzwDecoder {
public:
    LzwDecoder(PFILE& source, int32_t minCodeSize)
        : file(source)
        , clear(1 << minCodeSize)
        , end(clear + 1)
        , initialCodeLength(minCodeSize + 1)
    {
        for (int32_t i = 0; i < clear; ++i) {
            prefix[static_cast<size_t>(i)] = 0;
            suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
        Reset();
    }

    // Decodes codes until one yields a string; false when decoding stops (end code, end of the
    // data, or corrupt data). The stack is empty when called.
    bool DecodeString()
    {
        for (;;) {
            while (bitCount < codeLength) {
                const int32_t byte = NextDataByte();
                if (byte < 0)
                    return false;
                accumulator |= static_cast<uint32_t>(byte) << bitCount;
                bitCount += 8;
            }
            int32_t code = static_cast<int32_t>(accumulator & mask);
            accumulator >>= codeLength;
            bitCount -= codeLength;

            if (code > next || code == end)
                return false;
            if (code == clear) {
                Reset();
                continue;
            }
            if (previous < 0) {
                // Right after a clear code (or at the start) only the root codes are defined; an
                // entry left over from before the clear must not be read.
                if (code >= clear)
                    return false;
                first = suffix[static_cast<size_t>(code)];
                Push(first);
                previous = code;
                return true;
            }

            const int32_t in = code;
            if (code == next) {
                // The code being defined right now: the previous string plus its own first byte.
                Push(first);
                code = previous;
            }
            while (code >= clear) {
                Push(suffix[static_cast<size_t>(code)]);
                code = prefix[static_cast<size_t>(code)];
            }
            first = suffix[static_cast<size_t>(code)];
            // A full table without a clear code ends the picture; our data tools always clear.
            if (next >= MaxCodes)
                return false;
            Push(first);
            prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(previous);
            suffix[static_cast<size_t>(next)] = first;
            ++next;
            if ((next & static_cast<int32_t>(mask)) == 0 && next < MaxCodes) {
                ++codeLength;
                mask = 2 * mask + 1;
            }
            previous = in;
            return true;
        }
    }

    // Moves up to count bytes of the decoded string into dest, in image order.
    int32_t Pop(uint8_t* dest, int32_t count)
    {
        const int32_t taken = count < stackSize ? count : stackSize;
        for (int32_t i = 0; i < taken; ++i)
            dest[i] = stack[static_cast<size_t>(--stackSize)];
        return taken;
    }

    bool Empty() const { return stackSize == 0; }

private:
    void Reset()
    {
        codeLength = initialCodeLength;
        mask = (1u << initialCodeLength) - 1;
        next = clear + 2;
        previous = -1;
    }

    void Push(uint8_t value)
    {
        // Every string is shorter than the table, so the stack cannot overflow.
        assert(stackSize < static_cast<int32_t>(stack.size()));
        stack[static_cast<size_t>(stackSize++)] = value;
    }

    // The next byte of the image data; -1 once a zero-length sub-block or the end of the file
    // ended it.
    int32_t NextDataByte()
    {
        if (blockPos == blockSize) {
            if (dataEnded)
                return -1;
            const int32_t count = file.GetC();
            if (count <= 0) {
                dataEnded = true;
                return -1;
            }
            blockSize = file.Read(block.data(), 1, count);
            blockPos = 0;
            if (blockSize < count)
                dataEnded = true;
            if (blockSize <= 0)
                return -1;
        }
        return block[static_cast<size_t>(blockPos++)];
    }

    PFILE& file;
    std::array<uint8_t, 256> block {};
    int32_t blockSize = 0;
    int32_t blockPos = 0;
    bool dataEnded = false;

    std::array<uint16_t, MaxCodes> prefix {};
    std::array<uint8_t, MaxCodes> suffix {};
    std::array<uint8_t, MaxCodes + 1> stack {};
    int32_t stackSize = 0;

    const int32_t clear = 0;
    const int32_t end = 0;
    const int32_t initialCodeLength = 0;
    int32_t codeLength = 0;
    uint32_t mask = 0;
    int32_t next = 0;
    int32_t previous = -1;
    uint8_t first = 0;
    uint32_t accumulator = 0;
    int32_t bitCount = 0;
};

// Fills the index rows in the order the data holds them; stops at the first row the data does
// not complete, keeping what was decoded.
void DecodePixels(PFILE& file, int32_t minCodeSize, bool interlaced, int32_t width, int32_t height,
                  uint8_t* indices)
{
    auto decoder = std::make_unique<LzwDecoder>(file, minCodeSize);
    struct Pass {
        int32_t start;
        int32_t step;
    };
    static constexpr Pass interlacedPasses[] = { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } };
    static constexpr Pass plainPass[] = { { 0, 1 } };
    const Pass* passes = interlaced ? interlacedPasses : plainPass;
    const int32_t passCount = interlaced ? 4 : 1;

    for (int32_t p = 0; p < passCount; ++p) {
        for (int32_t y = passes[p].start; y < height; y += passes[p].step) {
            uint8_t* row = indices + static_cast<size_t>(y) * static_cast<size_t>(width);
            int32_t x = 0;
            while (x < width) {
                if (decoder->Empty() && !decoder->DecodeString())
                    return;
                x += decoder->Pop(row + x, width - x);
            }
        }
    }
}

// Step back from the end of the file to the trailer; it counts only when it starts after the
// image data. A trailer that does not match or is cut short leaves the palette as it is.
void ApplyAlphaTrailer(PFILE& file, int32_t colourCount, uint32_t* palette)
{
    const int32_t imageDataEnd = file.Tell();
    if (imageDataEnd < 0 || colourCount <= 0)
        return;
    if (file.Seek(-(AlphaTrailerMagicSize + colourCount), 2) != 0)
        return;
    const int32_t trailerStart = file.Tell();
    if (trailerStart <= imageDataEnd)
        return;
    std::array<char, AlphaTrailerMagicSize> magic {};
    if (file.Read(magic.data(), 1, AlphaTrailerMagicSize) != AlphaTrailerMagicSize ||
        std::memcmp(magic.data(), AlphaTrailerMagic, AlphaTrailerMagicSize) != 0)
        return;
    std::array<uint8_t, 256> alpha {};
    if (file.Read(alpha.data(), 1, colourCount) != colourCount)
        return;
    for (int32_t k = 0; k < colourCount; ++k)
        palette[k] = uint32_t{alpha[static_cast<size_t>(k)]} << 24 | (palette[k] & 0xFFFFFFu);
}

} // namespace

namespace ImageLib {

Image* LoadGIF(const std::string& fileName, ImageLoadRequest& request)
{
    PakFileHandle handle(PakOpen(fileName, "rb"));
    if (handle == nullptr)
        return nullptr;
    PFILE& file = *handle;

    std::array<char, 6> signature {};
    if (file.Read(signature.data(), 1, 6) != 6 ||
        (std::memcmp(signature.data(), "GIF87", 5) != 0 && std::memcmp(signature.data(), "GIF89", 5) != 0))
        return nullptr;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    if (!ReadUint16(file, screenWidth) || !ReadUint16(file, screenHeight))
        return nullptr;
    if (request.headerOnly) {
        // The caller may allocate for this size, so it meets the same limits; an empty screen is
        // passed on as it is.
        if (RefuseSize(request, fileName, std::max(screenWidth, 1u), std::max(screenHeight, 1u)))
            return nullptr;
        auto* sizeOnly = new Image(nullptr, static_cast<int32_t>(screenWidth), static_cast<int32_t>(screenHeight), false);
        sizeOnly->flags = 1;
        return sizeOnly;
    }

    int32_t screenPacked = 0;
    int32_t unused = 0;
    if (!ReadUint8(file, screenPacked) || !ReadUint8(file, unused) || !ReadUint8(file, unused))
        return nullptr;
    // Entries that no table defines stay 0.
    std::array<uint32_t, 256> globalTable {};
    int32_t globalCount = 0;
    if ((screenPacked & 0x80) != 0) {
        globalCount = 1 << ((screenPacked & 7) + 1);
        ReadColourTable(file, globalCount, globalTable.data());
    }

    int32_t transparentIndex = -1;
    for (;;) {
        const int32_t introducer = file.GetC();
        if (introducer < 0 || introducer == IntroducerTrailer)
            return nullptr;
        if (introducer == IntroducerImage)
            break;
        if (introducer != IntroducerExtension)
            continue;
        const int32_t label = file.GetC();
        if (label < 0)
            return nullptr;
        std::array<uint8_t, 4> control {};
        const int32_t controlSize = static_cast<int32_t>(control.size());
        const int32_t dataSize = ReadSubBlocks(file, control.data(), label == LabelGraphicControl ? controlSize : 0);
        if (label == LabelGraphicControl && dataSize >= controlSize && (control[0] & 1) != 0)
            transparentIndex = control[3];
    }

    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t imagePacked = 0;
    if (!ReadUint16(file, left) || !ReadUint16(file, top) || !ReadUint16(file, width) || !ReadUint16(file, height) ||
        !ReadUint8(file, imagePacked))
        return nullptr;
    if (width == 0 || height == 0)
        return nullptr;
    if (RefuseSize(request, fileName, width, height))
        return nullptr;

    // Zero-filled: palette entries beyond the table and pixels the data never reaches stay 0.
    auto image = std::make_unique<Image>();
    if (!image->Create(static_cast<int32_t>(width), static_cast<int32_t>(height), true))
        return nullptr;
    uint32_t* palette = image->palette;

    int32_t colourCount = globalCount;
    if ((imagePacked & 0x80) != 0) {
        colourCount = 1 << ((imagePacked & 7) + 1);
        ReadColourTable(file, colourCount, palette);
    } else {
        std::memcpy(palette, globalTable.data(), static_cast<size_t>(colourCount) * sizeof(uint32_t));
    }
    if (transparentIndex >= 0 && transparentIndex < colourCount)
        palette[transparentIndex] = 0;

    const int32_t minCodeSize = file.GetC();
    if (minCodeSize >= 0 && minCodeSize <= MaxMinCodeSize) {
        DecodePixels(file, minCodeSize, (imagePacked & 0x40) != 0, static_cast<int32_t>(width),
                     static_cast<int32_t>(height), image->indices);
    }

    ApplyAlphaTrailer(file, colourCount, palette);
    return image.release();
}

} // namespace ImageLib

} // namespace Vorn
