/*
 * Checks the triangle fillers that read 8-bit palette indices against the fillers that read 32-bit
 * texels, and against fixed pixel values. The fixture prepares the shared lookup tables and
 * display layout before a test draws. Small textures are then described by pointer and passed to
 * entries of the filler function table, either as random triangles in a large buffer or as one
 * tiny triangle hitting a single pixel. The last test goes through the strip drawing call instead,
 * with a palettised image and its expanded copy, and also checks that drawing leaves the
 * palettised image's data as it was.
 */
#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "DestinationLayouts.h"
#include "tests/support/Hex.h"
#include "tests/support/RasteriserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::Add8;
using test::Hex;

class TriFillPaletteTest : public ::testing::Test {
protected:
    // The tables and the layout are in place before a test body calls a filler directly. If the
    // layout is refused, the fatal assertion makes the test framework skip the body.
    void SetUp() override
    {
        TriFillInitTable();
        TriFillSetAddTable(Add8().data());
        ASSERT_TRUE(TriFillSetDisplayLayout(X888.masks[0], X888.masks[1], X888.masks[2]));
    }

    // Replaces the layout chosen in SetUp, so it has to run before the draws that depend on it. It
    // returns void because a fatal assertion needs a function without a result.
    static void Install(const Layout& layout)
    {
        ASSERT_TRUE(TriFillSetDisplayLayout(layout.masks[0], layout.masks[1], layout.masks[2]));
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body, so it
    // spans both the table setup and the drawing.
    TriFillContextScope scope;
};

// A palette texture and the same texture as 32-bit texels.
struct Texture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;
    // Holds 256 entries from the start, so any byte value is a valid index; entries that a test
    // does not set stay zero.
    std::vector<uint32_t> palette = std::vector<uint32_t>(256, 0);

    // Looks up each index in order, so texel i of the result is palette[indices[i]] and the two
    // forms share width, height and row order.
    std::vector<uint32_t> Expanded() const
    {
        std::vector<uint32_t> texels;
        for (uint8_t index : indices)
            texels.push_back(palette[index]);
        return texels;
    }
};

// Serves both forms of a texture: the caller passes either the indices or the expanded texels. The
// result only points at the texel and palette storage, so both must stay alive and unresized until
// the draw is done.
TriFillTextureInfo Describe(const Texture& texture, const void* texels)
{
    TriFillTextureInfo info;
    info.texels = texels;
    info.palette = texture.palette.data();
    info.width = texture.width;
    info.height = texture.height;
    // Counted in texels, not bytes, so the value is the same for 8-bit and 32-bit storage.
    info.size = static_cast<uint32_t>(texture.width * texture.height);
    return info;
}

TEST_F(TriFillPaletteTest, EveryPaletteFillerDrawsWhatItsTwinDraws)
{
    // The fixed seed gives the same number sequence on each run. The sequence runs on through all
    // slots and cases, so adding or removing a draw changes the cases after it.
    std::mt19937 random(1234);
    const auto pick = [&random](std::initializer_list<uint32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    // Favours the values around the blending limits: 8 is the last alpha that is skipped and 240
    // already overwrites, as the example table further down shows. The eighth choice is any byte.
    const auto alpha = [&]() { return pick({0, 8, 9, 128, 239, 240, 255, static_cast<uint32_t>(random() & 0xFF)}); };
    // Gives a 16.16 fixed-point value from 0 up to but not including limit; position(20) stays
    // below 20.0 and so inside the 24 x 24 buffer.
    const auto position = [&](int32_t limit) { return static_cast<int32_t>(random() % static_cast<uint32_t>(limit << 16)); };

    // Palette fillers start at slot 72, and the 32-bit twin of each sits 54 slots lower, so slot
    // 72 is compared with slot 18.
    for (int32_t slot = 72; slot < TriFillSlotCount; ++slot) {
        const TriFillKeys keys = TriFillSlotKeys(slot);
        // The 16-bit slots run under two channel layouts, since the same filler has to pack pixels
        // differently for each. The other slots run once, under X888.
        const std::vector<const Layout*> layouts = keys.format == TriFillFormatKey::Display16
                                                       ? std::vector<const Layout*> {&R565, &X555}
                                                       : std::vector<const Layout*> {&X888};
        for (const Layout* layout : layouts) {
            Install(*layout);
            for (int i = 0; i < 12; ++i) {
                Texture texture;
                texture.width = static_cast<int32_t>(1 + random() % 5);
                texture.height = static_cast<int32_t>(1 + random() % 5);
                for (int32_t k = 0; k < texture.width * texture.height; ++k)
                    texture.indices.push_back(static_cast<uint8_t>(random()));
                for (uint32_t& entry : texture.palette)
                    entry = alpha() << 24 | (random() & 0xFFFFFF);
                const std::vector<uint32_t> texels = texture.Expanded();

                std::array<TriFillFixedVertex, 3> triangle {};
                for (TriFillFixedVertex& v : triangle) {
                    v.x = position(20);
                    v.y = position(20);
                    // Shifts the range to run from -1.0 to just under width + 1, so a texture 5
                    // wide gets u from -1.0 to below 6.0 and reads beyond both edges are compared
                    // too.
                    v.u = position(texture.width + 2) - (1 << 16);
                    v.v = position(texture.height + 2) - (1 << 16);
                    v.a = static_cast<int32_t>(alpha() << 16);
                    v.r = static_cast<int32_t>((random() & 0xFF) << 16);
                    v.g = static_cast<int32_t>((random() & 0xFF) << 16);
                    v.b = static_cast<int32_t>((random() & 0xFF) << 16);
                }
                const TriFillColour colour {static_cast<int32_t>(pick({1, 128, 240, 255})),
                                            static_cast<int32_t>(random() & 0xFF), static_cast<int32_t>(random() & 0xFF),
                                            static_cast<int32_t>(random() & 0xFF)};

                std::vector<uint32_t> background(24 * 24);
                for (uint32_t& pixel : background)
                    pixel = keys.format == TriFillFormatKey::Display16 ? random() & 0xFFFF
                                                                       : static_cast<uint32_t>(random());
                std::vector<uint32_t> fromPalette = background;
                std::vector<uint32_t> fromTexels = background;
                // Row length in bytes: 48 for 16-bit pixels and 96 for 32-bit ones. The 16-bit
                // case therefore uses only the first half of the buffer.
                const uint32_t pitch = keys.format == TriFillFormatKey::Display16 ? 24 * 2 : 24 * 4;
                const TriFillTextureInfo paletteInfo = Describe(texture, texture.indices.data());
                const TriFillTextureInfo texelInfo = Describe(texture, texels.data());
                TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), fromPalette.data(), pitch, &paletteInfo,
                                                            &colour);
                TriFillFuncTable[static_cast<size_t>(slot - 54)](triangle.data(), fromTexels.data(), pitch, &texelInfo,
                                                                 &colour);
                // Compares the whole buffers, so a stray write outside the triangle counts as a
                // difference as well as a wrong colour inside it.
                ASSERT_EQ(fromPalette, fromTexels) << "slot " << slot << " on " << layout->name << ", case " << i;
            }
        }
    }
}

// The one pixel (1, 1) of a 3 x 3 A8R8G8B8 or X8R8G8B8 destination after the slot has drawn a
// triangle covering only it, at texel position (u, v) and with the strip colour given.
uint32_t DrawOnePixel(int32_t slot, const Texture& texture, uint32_t u, uint32_t v, const TriFillColour& colour,
                      uint32_t dest)
{
    std::array<TriFillFixedVertex, 3> triangle {};
    // In 16.16 these are about 0.9 and 1.6, so the corners are (0.9, 0.9), (1.6, 0.9) and (0.9,
    // 1.6). The only whole-number point inside is (1, 1), as x + y = 2 there and the long edge
    // lies at 2.5.
    const std::array<std::array<int32_t, 2>, 3> corners {{{58982, 58982}, {104858, 58982}, {58982, 104858}}};
    for (size_t i = 0; i < 3; ++i) {
        triangle[i].x = corners[i][0];
        triangle[i].y = corners[i][1];
        // All three corners get the same texel position, so the pixel samples exactly (u, v)
        // whatever the interpolation does.
        triangle[i].u = static_cast<int32_t>(u);
        triangle[i].v = static_cast<int32_t>(v);
    }
    const TriFillTextureInfo info = Describe(texture, texture.indices.data());
    std::vector<uint32_t> pixels(9, 0x5A5A5A5A);
    pixels[4] = dest;
    // The pitch of 12 bytes is three 4-byte pixels, which puts pixels[4] at column 1 of row 1.
    TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), pixels.data(), 12, &info, &colour);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(i == 4 || pixels[i] == 0x5A5A5A5A) << "pixel " << i;
    return pixels[4];
}

// Uses index 200 while the other palette entries stay zero, so a lookup through a wrong index
// would give 0 and not the wanted colour.
Texture OneEntry(uint32_t entry)
{
    Texture texture;
    texture.width = 1;
    texture.height = 1;
    texture.indices = {200};
    texture.palette[200] = entry;
    return texture;
}

TEST_F(TriFillPaletteTest, ArgbBufferExamples)
{
    const TriFillColour white {255, 255, 255, 255};
    struct Row {
        std::string name;
        int32_t slot;
        uint32_t entry;
        TriFillColour colour;
        uint32_t dest;
        uint32_t expected;
    };
    // Worked rows: entry 0x80C86432 over grey 0x646464 on the 32-bit display averages 200 and 100
    // to 150 (0x96), and 50 and 100 to 75 (0x4B). The ARGB slot gives 0x95634A, one lower in each
    // channel. The additive row clamps: 0x20 + 0xF0 exceeds 0xFF and becomes 0xFF, while 0x80 + 0
    // stays 0x80.
    const Row rows[] = {
        {"opaque write ignores the entry's alpha", 72, 0x00ABCDEF, white, 0x12345678, 0xFFABCDEF},
        {"alpha-tested over nothing", 73, 0x80C86432, white, 0x00000000, 0x7FC86432},
        {"alpha-tested over opaque grey", 73, 0x80C86432, white, 0xFF646464, 0xFF95634A},
        {"the same on a 32-bit display", 91, 0x80C86432, white, 0xFF646464, 0x0096644B},
        {"alpha-tested over half-transparent", 73, 0x80C86432, white, 0x80102030, 0xBF8A4D31},
        {"alpha 9 over nothing", 73, 0x09FF0000, white, 0x00000000, 0x08E30000},
        {"alpha 9 over opaque grey", 73, 0x09FF0000, white, 0xFF646464, 0xFF675F5F},
        {"alpha 240 overwrites", 73, 0xF0102030, white, 0x00ABCDEF, 0xFF102030},
        {"alpha 8 is left alone", 73, 0x08102030, white, 0x00ABCDEF, 0x00ABCDEF},
        {"alpha 0 is left alone", 73, 0x00102030, white, 0x00ABCDEF, 0x00ABCDEF},
        {"colour alpha 1 over an opaque pixel", 78, 0xFFFFFFFF, {1, 255, 255, 255}, 0xFFC86432, 0xFEC76331},
        {"colour alpha 1 over alpha 1", 78, 0xFFFFFFFF, {1, 255, 255, 255}, 0x01C86432, 0x00000000},
        {"colour alpha 1 over alpha 0", 78, 0xFFFFFFFF, {1, 255, 255, 255}, 0x00C86432, 0x00C86432},
        {"additive keeps the destination alpha", 75, 0x00204080, white, 0x12F0F000, 0x12FFFF80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(DrawOnePixel(row.slot, OneEntry(row.entry), 0x8000, 0x8000, row.colour, row.dest)),
                  Hex(row.expected));
    }
}

TEST_F(TriFillPaletteTest, NearestFetchReadsOnIntoTheNextRowAndThenTexelZero)
{
    Texture texture;
    texture.width = 2;
    texture.height = 2;
    texture.indices = {10, 11, 12, 255};
    texture.palette[10] = 0xFF0000AA;
    texture.palette[11] = 0xFF0000BB;
    texture.palette[12] = 0xFF0000CC;
    texture.palette[255] = 0xFF0000FF;
    const TriFillColour white {255, 255, 255, 255};
    EXPECT_EQ(Hex(DrawOnePixel(72, texture, 0x18000, 0x08000, white, 0)), Hex(0xFF0000BB));
    EXPECT_EQ(Hex(DrawOnePixel(72, texture, 0x18000, 0x18000, white, 0)), Hex(0xFF0000FF)) << "index 255";
    // Column 2 of row 0 is offset 0 * 2 + 2 = 2, which is index 12, the first texel of the next
    // row. Columns are not clamped or wrapped.
    EXPECT_EQ(Hex(DrawOnePixel(72, texture, 0x28000, 0x08000, white, 0)), Hex(0xFF0000CC)) << "one texel past the edge";
    // Offset 1 * 2 + 2 = 4 equals the texel count, so the fetch yields 0 and the opaque slot
    // writes it with full alpha. Wrapping to the first texel would have given 0xAA.
    EXPECT_EQ(Hex(DrawOnePixel(72, texture, 0x28000, 0x18000, white, 0)), Hex(0xFF000000)) << "past the last row";
    EXPECT_EQ(DrawOnePixel(73, texture, 0x28000, 0x18000, white, 0x00123456), 0x00123456u) << "texel 0 is transparent";
}

TEST_F(TriFillPaletteTest, FaintPalettesLeaveEveryDestinationAlone)
{
    Texture texture;
    texture.width = 3;
    texture.height = 2;
    texture.indices = {0, 1, 2, 3, 4, 5};
    // The remainder keeps each alpha between 0 and 8, the range that blending skips, while the
    // colour is full white so that any blending would show. The six indices reach entries 0 to 5.
    for (size_t i = 0; i < 256; ++i)
        texture.palette[i] = static_cast<uint32_t>(i % 9) << 24 | 0xFFFFFF;
    const TriFillColour colour {255, 200, 100, 50};
    for (int32_t slot = 72; slot < TriFillSlotCount; ++slot) {
        const TriFillKeys keys = TriFillSlotKeys(slot);
        // Nearest slots include the opaque one, which writes whatever the alpha is, and
        // DrawOnePixel works on 32-bit pixels only.
        if (keys.sampling == TriFillSamplingKey::Nearest || keys.format == TriFillFormatKey::Display16)
            continue;
        for (uint32_t u : {0u, 0x8000u, 0x14000u, 0x30000u})
            EXPECT_EQ(DrawOnePixel(slot, texture, u, 0x10000, colour, 0x00123456), 0x00123456u) << "slot " << slot;
    }
}

TEST_F(TriFillPaletteTest, StripOfAPalettisedImageMatchesItsExpandedCopyAndKeepsItsIndices)
{
    auto palettised = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> palette(256);
    std::mt19937 random(5);
    for (uint32_t& entry : palette)
        entry = static_cast<uint32_t>(random());
    std::vector<uint8_t> indices(6 * 5);
    for (uint8_t& index : indices)
        index = static_cast<uint8_t>(random());
    palettised->SetPaletteData(indices, 6, 5, palette);
    std::vector<uint32_t> expanded;
    for (uint8_t index : indices)
        expanded.push_back(palette[index]);
    auto direct = std::make_unique<MemoryImage>(nullptr);
    direct->SetBits(expanded, 6, 5);

    // Four strip vertices make two triangles sharing an edge. Fractional corners and differing
    // vertex colours and alphas exercise the edge and colour interpolation too.
    const std::vector<TriFillVertex> quad {{1.3f, 0.7f, 0, 0, 0xFFFFFFFF}, {20.2f, 2.1f, 1, 0, 0xFF8040C0},
                                           {0.4f, 18.9f, 0, 1, 0x80FFFFFF}, {21.7f, 19.6f, 1, 1, 0x40102030}};
    for (bool bilinear : {false, true}) {
        for (int32_t drawMode : {0, 1}) {
            SCOPED_TRACE(std::to_string(bilinear) + " " + std::to_string(drawMode));
            std::vector<uint32_t> fromPalette(24 * 24, 0x80404040);
            std::vector<uint32_t> fromBits = fromPalette;
            TriFillDrawStrip(quad.data(), 4, palettised.get(), Color(250, 200, 150, 220), drawMode, Rect(1, 1, 21, 20),
                             fromPalette.data(), 24 * 4, TriFillFormatArgb, bilinear, bilinear);
            TriFillDrawStrip(quad.data(), 4, direct.get(), Color(250, 200, 150, 220), drawMode, Rect(1, 1, 21, 20),
                             fromBits.data(), 24 * 4, TriFillFormatArgb, bilinear, bilinear);
            EXPECT_EQ(fromPalette, fromBits);
            // Guards against a false match: two draws that both did nothing would also leave equal
            // buffers.
            EXPECT_NE(fromPalette, std::vector<uint32_t>(24 * 24, 0x80404040));
        }
    }
    // Still empty after four draws, so the strip was filled from the indices without the image
    // gaining a 32-bit copy.
    EXPECT_TRUE(palettised->bits.empty());
    EXPECT_EQ(palettised->colorIndices, indices);
    EXPECT_EQ(palettised->palette, palette);
}

} // namespace
} // namespace Vorn
