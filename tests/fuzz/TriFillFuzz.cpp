// Hostile triangle strips for the software rasteriser: slivers, huge, NaN and infinite
// coordinates, textures of every kind and size, every destination format and draw mode. The
// destination sits inside a buffer with guard bands; any byte outside the clip rectangle that
// changes, or any sanitizer report, is a bug.
//
// Input: a few bytes choose the destination, the clip rectangle, the texture, the colour and the
// flags; the rest gives the vertices, each either raw float bits or one of a set of awkward values.

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RasteriserTestSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::Rect;
using Vorn::TriFillVertex;

using Vorn::fuzz::Check;

using Vorn::test::Add8;

// Draws one coordinate. Choices 0 to 6 give the awkward values, while 7, 8 and 9 all fall to the
// default, so about three draws in ten are ordinary. Only choices 5 and 6 use around.
float Coordinate(FuzzedDataProvider& input, float around)
{
    // The largest offset, 300 units, is about 0.0046 of a pixel. Near coordinates up to 48 a float
    // still holds steps this small exactly, so the offset is not rounded away.
    constexpr float unit = 1.0f / 65536.0f;
    switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: {
        const auto raw = input.ConsumeIntegral<uint32_t>();
        float value = 0;
        // Copying the bits lets each pattern through, denormals and NaN payloads included; a cast
        // would only give whole numbers.
        std::memcpy(&value, &raw, sizeof(value));
        return value;
    }
    case 1:
        return std::numeric_limits<float>::quiet_NaN();
    case 2:
        return input.ConsumeBool() ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    case 3:
        return input.ConsumeBool() ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    case 4:
        // Finite but far outside the destination, and still within int32_t range.
        return static_cast<float>(input.ConsumeIntegralInRange<int32_t>(-2000000000, 2000000000));
    case 5:
        // Just around a pixel centre or a pixel edge: slivers.
        return around + static_cast<float>(input.ConsumeIntegralInRange<int>(-300, 300)) * unit;
    case 6:
        return around + 0.5f + static_cast<float>(input.ConsumeIntegralInRange<int>(-300, 300)) * unit;
    default:
        // Runs from -62.5 to 187.5 in steps of 1/64. The destination is at most 48 pixels across,
        // so vertices fall on both sides of it.
        return static_cast<float>(input.ConsumeIntegralInRange<int>(-4000, 12000)) / 64.0f;
    }
}

// Kind 0 gives no texture, 1 gives 32-bit pixels, 2 palette indices, 3 an image that is created
// but given no pixels here, and 4 is kind 1 with its recorded size changed afterwards. Either side
// may be 0, which leaves the pixel or index vector empty.
std::unique_ptr<MemoryImage> MakeTexture(FuzzedDataProvider& input)
{
    const int kind = input.ConsumeIntegralInRange<int>(0, 4);
    if (kind == 0)
        return nullptr;
    auto texture = std::make_unique<MemoryImage>(nullptr);
    const int width = input.ConsumeIntegralInRange<int>(0, 6);
    const int height = input.ConsumeIntegralInRange<int>(0, 6);
    const size_t count = static_cast<size_t>(width * height);
    if (kind == 1 || kind == 4) {
        std::vector<uint32_t> pixels(count);
        for (uint32_t& pixel : pixels)
            pixel = input.ConsumeIntegral<uint32_t>();
        texture->SetBits(pixels, width, height);
        if (kind == 4) {
            // Rows recorded larger than the pixels really are.
            texture->CommitBits();
            // A 4 by 4 texture now records 7 by 6, which is 42 pixels where 16 were supplied, so
            // code that trusted these two fields alone would read past the end.
            texture->bitsWidth = width + 3;
            texture->bitsHeight = height + 2;
        }
    } else if (kind == 2) {
        std::vector<uint8_t> indices(count);
        for (uint8_t& index : indices)
            index = input.ConsumeIntegral<uint8_t>();
        // A few entries from the input, repeated with varied alphas, keep inputs short.
        std::vector<uint32_t> entries(input.ConsumeIntegralInRange<size_t>(1, 8));
        for (uint32_t& entry : entries)
            entry = input.ConsumeIntegral<uint32_t>();
        std::vector<uint32_t> palette(256);
        // The shift binds tighter than the exclusive or, so only the top byte varies. With 8
        // entries, index 19 takes entry 3 and flips its alpha bits by 2.
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = entries[i % entries.size()] ^ static_cast<uint32_t>(i / entries.size()) << 24;
        texture->SetPaletteData(indices, width, height, palette);
    } else {
        texture->Create(width, height);
    }
    return texture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initialiser of a local static runs once per process, so the tables are ready before the
    // first draw and are not rebuilt for each input.
    static const bool ready = [] {
        Vorn::TriFillInitTable();
        Vorn::TriFillSetAddTable(Add8().data());
        return true;
    }();
    Check(ready);
    FuzzedDataProvider input(data, size);

    // The destination and its format.
    static constexpr std::array<int32_t, 5> codes {Vorn::TriFillFormatArgb, Vorn::TriFillFormatDisplay32, 0x565, 0x555, 0};
    const int32_t formatCode = codes[input.ConsumeIntegralInRange<size_t>(0, codes.size() - 1)];
    // Each choice sets or clears the display layout, so one left by the preceding input does not
    // carry over. It is drawn apart from formatCode, so the two need not match.
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        Vorn::TriFillClearDisplay();
        break;
    case 1:
        Check(Vorn::TriFillSetDisplayLayout(0x00FF0000, 0x0000FF00, 0x000000FF));
        break;
    case 2:
        Check(Vorn::TriFillSetDisplayLayout(0xF800, 0x07E0, 0x001F));
        break;
    case 3:
        Check(Vorn::TriFillSetDisplayLayout(0x7C00, 0x03E0, 0x001F));
        break;
    default:
        Check(Vorn::TriFillSetDisplayLayout(0, 0, 0));
        break;
    }
    const size_t pixelBytes = formatCode == Vorn::TriFillFormatArgb || formatCode == Vorn::TriFillFormatDisplay32 ? 4 : 2;
    const int32_t width = input.ConsumeIntegralInRange<int32_t>(1, 48);
    const int32_t height = input.ConsumeIntegralInRange<int32_t>(1, 48);
    constexpr size_t guard = 4;
    const size_t rowPixels = static_cast<size_t>(width) + 2 * guard + input.ConsumeIntegralInRange<size_t>(0, 3);
    // The pitch need not be a multiple of the pixel size. With width 10, one extra pixel and
    // 4-byte pixels, a row is 19 pixels or 76 bytes, and the pitch may be up to 79.
    const size_t pitch = rowPixels * pixelBytes + input.ConsumeIntegralInRange<size_t>(0, pixelBytes - 1);
    // Rounds the pitch down to whole pixels, 79 to 76 in that case. The start of bits and the
    // final check both count rows in this step, though the draw call is handed the unrounded
    // pitch.
    const size_t rowBytes = pitch / pixelBytes * pixelBytes;
    std::vector<uint8_t> buffer(pitch * (static_cast<size_t>(height) + 2 * guard));
    // As 131 is odd, any 256 bytes in a row all differ, so a stray fill with one value can match
    // at most one of them and go unnoticed.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i * 131 + 7);
    const std::vector<uint8_t> before = buffer;
    uint8_t* bits = buffer.data() + guard * rowBytes + guard * pixelBytes;

    // The clip rectangle stays inside the destination but may be empty: clipX equal to width
    // leaves a clip width of 0.
    const int32_t clipX = input.ConsumeIntegralInRange<int32_t>(0, width);
    const int32_t clipY = input.ConsumeIntegralInRange<int32_t>(0, height);
    const Rect clip(clipX, clipY, input.ConsumeIntegralInRange<int32_t>(0, width - clipX),
                    input.ConsumeIntegralInRange<int32_t>(0, height - clipY));

    std::unique_ptr<MemoryImage> texture = MakeTexture(input);
    const Color colour(input.ConsumeIntegralInRange<int32_t>(-10, 300), input.ConsumeIntegralInRange<int32_t>(-10, 300),
                       input.ConsumeIntegralInRange<int32_t>(-10, 300),
                       input.ConsumeBool() ? 255 : input.ConsumeIntegralInRange<int32_t>(-10, 300));
    const int32_t drawMode = input.ConsumeIntegralInRange<int32_t>(0, 2);
    const bool bilinear = input.ConsumeBool();
    const bool perVertexColours = input.ConsumeBool();

    // Fewer than three vertices form no triangle, and twelve form at most ten.
    std::vector<TriFillVertex> vertices(input.ConsumeIntegralInRange<size_t>(0, 12));
    for (TriFillVertex& vertex : vertices) {
        // Passing the clip origin puts the sliver cases right at the left and top clip edges.
        vertex.x = Coordinate(input, static_cast<float>(clipX));
        vertex.y = Coordinate(input, static_cast<float>(clipY));
        vertex.u = Coordinate(input, 0.0f) / 8.0f;
        vertex.v = Coordinate(input, 0.0f) / 8.0f;
        vertex.colour = input.ConsumeIntegral<uint32_t>();
    }

    Vorn::TriFillDrawStrip(vertices.data(), static_cast<int32_t>(vertices.size()), texture.get(), colour, drawMode, clip,
                           bits, static_cast<int32_t>(pitch), formatCode, bilinear, perVertexColours);

    // Only the pixels of the clip rectangle may change.
    const size_t firstByte = static_cast<size_t>(bits - buffer.data());
    for (size_t i = 0; i < buffer.size(); ++i) {
        if (buffer[i] == before[i])
            continue;
        // For a byte before bits this wraps round, which is well defined for size_t, and the next
        // check fails before the value is used.
        const size_t offset = i - firstByte;
        Check(i >= firstByte);
        const size_t row = offset / rowBytes;
        // With 76-byte rows of 4-byte pixels, offset 164 is row 2, column 3. The left guard of a
        // row counts as the last columns of the row above, here 15 to 18, which lie beyond a width
        // of 10 and so fail the column check.
        const size_t column = offset % rowBytes / pixelBytes;
        Check(row >= static_cast<size_t>(clip.y) && row < static_cast<size_t>(clip.y + clip.height));
        Check(column >= static_cast<size_t>(clip.x) && column < static_cast<size_t>(clip.x + clip.width));
    }
    // A palettised texture is read as it is: it never gains 32-bit pixels.
    if (texture != nullptr && !texture->colorIndices.empty())
        Check(texture->bits.empty());
    return 0;
}
