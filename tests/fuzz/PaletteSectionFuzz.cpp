// Hostile bytes for the palette section of the JPEG alpha trailer: ReadPaletteSection reads the
// section and turns a small picture into palette form. A KelException (section cut short) is the
// expected failure; a crash, a sanitizer report or an index outside the read entries' palette is
// a bug.
//
// Input: byte 0 gives the picture's width (1..16) and byte 1 its height (1..16); the next
// width x height x 4 bytes (as far as they go) are its ARGB pixels; the rest is the section.

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/ColorMatch.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t width = data[0] % 16 + 1;
    const int32_t height = data[1] % 16 + 1;
    data += 2;
    size -= 2;

    Vorn::ImageLib::Image image(width, height, false);
    const auto pixelCount = static_cast<size_t>(width * height);
    for (size_t i = 0; i < pixelCount && size >= 4; ++i, data += 4, size -= 4)
        image.bits[i] = uint32_t {data[0]} | uint32_t {data[1]} << 8 | uint32_t {data[2]} << 16 | uint32_t {data[3]} << 24;

    Vorn::DataReader reader(data, static_cast<int>(size), false);
    try {
        if (!Vorn::ReadPaletteSection(reader, image))
            __builtin_trap();
    } catch (const Vorn::KelException&) {
        if (image.bits == nullptr || image.indices != nullptr)
            __builtin_trap();
        return 0;
    }
    if (image.bits != nullptr || image.indices == nullptr || image.palette == nullptr)
        __builtin_trap();
    return 0;
}
