/*
 * Checks the forms a MemoryImage derives from its pixels (native display words, run lengths and an
 * exact palette) and the HSL shift of single colours and whole images. A derived form is built
 * when asked for and dropped when the pixels change, so the tests look straight at members such as
 * bits and nativeBits to see which form is present. The order of calls matters: the format last
 * given to GetNativeBits decides whether GetRunLengthAlpha applies the 16-bit cut-off. Palletize
 * replaces the 32-bit pixels with indices and a palette, after which native words and run lengths
 * must come through the palette without expanding the pixels again.
 */
#include "VornAppFramework/graphics/MemoryImage.h"

#include "tests/support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// Copies the bytes into a vector so that gtest can compare and print them whole. The pointer
// carries no length, so count must not exceed the image's pixel count.
std::vector<uint8_t> Runs(const uint8_t* data, size_t count)
{
    return std::vector<uint8_t>(data, data + count);
}

const DisplayPixelFormat Format8888 = DisplayPixelFormat::FromMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
const DisplayPixelFormat Format565 = DisplayPixelFormat::FromMasks(16, 0xF800, 0x07E0, 0x001F);
const DisplayPixelFormat Format555 = DisplayPixelFormat::FromMasks(16, 0x7C00, 0x03E0, 0x001F);

TEST(MemoryImagePalette, FormatFromMasksCountsBitsAndShifts)
{
    // The 32-bit masks give the same format as a default-constructed one. For 16 bits, 0xF800 is
    // five bits starting at bit 11, and 0x07E0 six starting at bit 5.
    EXPECT_EQ(Format8888, DisplayPixelFormat {});
    EXPECT_EQ(Format565.redBits, 5);
    EXPECT_EQ(Format565.greenBits, 6);
    EXPECT_EQ(Format565.redShift, 11);
    EXPECT_EQ(Format565.greenShift, 5);
    EXPECT_EQ(Format555.redShift, 10);
    EXPECT_EQ(Format555.greenBits, 5);
}

// A native word keeps alpha in its top byte, above the colour even for 16-bit formats: white in
// 565 is 0xFF00FFFF. Each channel is scaled by alpha + 1 and shifted down by 8, then cut to the
// width of its mask. Going back, the cut bits return as zeros, so five full bits give 0xF8 and six
// give 0xFC.
TEST(MemoryImagePalette, NativeWordsArePremultipliedIntoTheMasks)
{
    struct Row {
        const char* name;
        DisplayPixelFormat format;
        uint32_t pixel;
        uint32_t native;
        uint32_t restored;
    };
    static const Row rows[] = {
        // Red (0xFF x 129) >> 8 = 128; back: 0x80 x 256 / 129 = 0xFE.
        { "8888 half red", Format8888, 0x80FF0000, 0x80800000, 0x80FE0000 },
        { "8888 opaque", Format8888, 0xFF102030, 0xFF102030, 0xFF102030 },
        { "8888 transparent", Format8888, 0x00FFFFFF, 0x00000000, 0x00000000 },
        { "565 white", Format565, 0xFFFFFFFF, 0xFF00FFFF, 0xFFF8FCF8 },
        { "555 white", Format555, 0xFFFFFFFF, 0xFF007FFF, 0xFFF8F8F8 },
        { "565 red", Format565, 0xFFFF0000, 0xFF00F800, 0xFFF80000 },
        { "555 blue", Format555, 0xFF0000FF, 0xFF00001F, 0xFF0000F8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new image for each row, so that no native copy in the previous row's format is around.
        MemoryImage image = MakeImage(1, 1, { row.pixel });
        const uint32_t* native = image.GetNativeBits(row.format);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(Hex(native[0]), Hex(row.native));
        // Without the pixels, GetBits undoes the native format.
        image.bits.clear();
        EXPECT_TRUE(HasPixels(image, { row.restored }));
    }
}

// The cut-off is exclusive: alpha 0x20 lies below 0x40 and becomes transparent, while alpha 0x40
// itself stays partial.
TEST(MemoryImagePalette, SixteenBitCutOffMakesFaintAlphaTransparent)
{
    MemoryImage image = MakeImage(3, 1, { 0x20FFFFFF, 0x40FFFFFF, 0xFFFFFFFF });
    image.minAlpha16 = 0x40;

    // Only a 16-bit display cuts: 0x20 x 33 >> 8 per channel on a 32-bit one.
    const uint32_t* wide = image.GetNativeBits(Format8888);
    EXPECT_EQ(Hex(wide[0]), Hex(0x20202020));
    // Each byte counts the pixels left in its run, itself included. The two faint pixels are both
    // partial here, so they form one run of 2, and the opaque one stands alone.
    EXPECT_EQ(Runs(image.GetRunLengthAlpha(), 3), (std::vector<uint8_t> { 2, 1, 1 }));

    // The other format rebuilds the native copy, so the pointer in wide must not be read after
    // this call.
    const uint32_t* narrow = image.GetNativeBits(Format565);
    EXPECT_EQ(Hex(narrow[0]), Hex(0x00000000));
    EXPECT_EQ(narrow[1] >> 24, 0x40u);
    // The alpha form follows the cut-off: transparent, partial, opaque.
    EXPECT_EQ(Runs(image.GetRunLengthAlpha(), 3), (std::vector<uint8_t> { 1, 1, 1 }));

    // Back on the 32-bit display the cut-off is gone again.
    image.GetNativeBits(Format8888);
    EXPECT_EQ(Runs(image.GetRunLengthAlpha(), 3), (std::vector<uint8_t> { 2, 1, 1 }));
}

TEST(MemoryImagePalette, NativeCopyIsCachedUntilThePixelsChange)
{
    MemoryImage image = MakeImage(2, 1, { 0xFF000000, 0xFFFFFFFF });
    const uint32_t* first = image.GetNativeBits(Format8888);
    EXPECT_EQ(image.GetNativeBits(Format8888), first);
    image.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3), 0);
    // Drawing drops the native copy at once; the next request builds it from the new pixels. An
    // opaque pixel is scaled by 256 / 256, so its colour comes back exactly.
    EXPECT_TRUE(image.nativeBits.empty());
    EXPECT_EQ(Hex(image.GetNativeBits(Format8888)[0]), Hex(0xFF010203));

    // A palettised image gets a native palette of 256 words.
    MemoryImage palettised(nullptr);
    palettised.SetPaletteData({ 1, 0 }, 2, 1, { 0xFFFFFFFF, 0x80FF0000 });
    const uint32_t* nativePalette = palettised.GetNativeBits(Format8888);
    // The two entries given are filled up to 256 native words. The assertion also guards the
    // indexing below.
    ASSERT_EQ(palettised.nativeBits.size(), 256u);
    EXPECT_EQ(Hex(nativePalette[1]), Hex(0x80800000));
    // Converting the palette is enough: the indices must not be expanded to 32-bit pixels for it.
    EXPECT_TRUE(palettised.bits.empty());
}

// Pixels fall into three classes, transparent (alpha 0), opaque (255) and partial (anything
// between), and a run ends where the class changes or the row does.
TEST(MemoryImagePalette, RunLengthAlphaCountsEachRunToItsEnd)
{
    const uint32_t opaque = 0xFF000000;
    const uint32_t partial = 0x80000000;
    const uint32_t clear = 0x00000000;
    struct Row {
        const char* name;
        int width;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> runs;
    };
    // A byte cannot hold more than 255, so longer remainders are capped. Of 300 pixels, the first
    // 46 have 300 down to 255 left and all store 255; the other 254 count down from 254 to 1.
    std::vector<uint8_t> long300(46, 255);
    for (int n = 254; n >= 1; --n)
        long300.push_back(static_cast<uint8_t>(n));
    const Row rows[] = {
        { "opaque opaque partial", 3, { opaque, opaque, partial }, { 2, 1, 1 } },
        { "transparent opaque opaque", 3, { clear, opaque, opaque }, { 1, 2, 1 } },
        { "partial alphas of any value share a class", 3, { 0x01000000, 0xFE000000, partial }, { 3, 2, 1 } },
        { "runs stop at the row end", 2, { opaque, opaque, opaque, clear }, { 2, 1, 1, 1 } },
        { "one pixel wide", 1, { opaque, opaque, opaque }, { 1, 1, 1 } },
        { "300 opaque", 300, std::vector<uint32_t>(300, opaque), long300 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = MakeImage(row.width, static_cast<int>(row.pixels.size()) / row.width, row.pixels);
        EXPECT_EQ(Runs(image.GetRunLengthAlpha(), row.pixels.size()), row.runs);

        // The index form gives the same runs through its palette.
        MemoryImage palettised = MakeImage(row.width, static_cast<int>(row.pixels.size()) / row.width, row.pixels);
        ASSERT_TRUE(palettised.Palletize());
        EXPECT_EQ(Runs(palettised.GetRunLengthAlpha(), row.pixels.size()), row.runs);
        // Counting through the palette must not bring the 32-bit pixels back.
        EXPECT_TRUE(palettised.bits.empty());
    }
}

// Only the colour bits of the native word decide the class, not its alpha: 0xFF000000 counts as
// black. Because the words depend on the display's masks, asking for another format must build the
// runs anew.
TEST(MemoryImagePalette, RunLengthAdditiveSeparatesBlackFromColour)
{
    // Transparent colour premultiplies to black; 0x01010101 does too (1 x 2 >> 8 = 0).
    MemoryImage image = MakeImage(6, 1, { 0xFF000000, 0x00FFFFFF, 0x01010101, 0xFF000001, 0xFF080000, 0xFF000000 });
    EXPECT_EQ(Runs(image.GetRunLengthAdditive(Format8888), 6), (std::vector<uint8_t> { 3, 2, 1, 2, 1, 1 }));
    // In 565 the low bits of a channel are cut away, so 0xFF000001 turns black; red 8 stays.
    EXPECT_EQ(Runs(image.GetRunLengthAdditive(Format565), 6), (std::vector<uint8_t> { 4, 3, 2, 1, 1, 1 }));
}

TEST(MemoryImagePalette, PalettePreservesTheOrderOfFirstAppearance)
{
    MemoryImage image = MakeImage(3, 1, { 0xFF00FF00, 0xFF0000FF, 0xFF00FF00 });
    // Makes a native copy first, so that the check below shows Palletize dropping it: one word per
    // pixel no longer fits an image whose native form is a palette.
    image.GetNativeBits(Format8888);
    const int32_t changes = image.changeCount;
    ASSERT_TRUE(image.Palletize());
    EXPECT_TRUE(image.palettizeRequested);
    EXPECT_EQ(image.colorIndices, (std::vector<uint8_t> { 0, 1, 0 }));
    EXPECT_EQ(Hex(image.palette[0]), Hex(0xFF00FF00));
    EXPECT_EQ(Hex(image.palette[1]), Hex(0xFF0000FF));
    EXPECT_TRUE(image.bits.empty());
    EXPECT_TRUE(image.nativeBits.empty());
    // Palettising changes how the image is stored, not what it shows, so it does not count as a
    // change.
    EXPECT_EQ(image.changeCount, changes);
    // An image that is already palettised succeeds again.
    EXPECT_TRUE(image.Palletize());
}

// Runs of one value, broken by others and coming back, keep their first index.
TEST(MemoryImagePalette, RunsOfOneValueKeepTheirIndex)
{
    const std::vector<uint32_t> pixels = { 0x00000000, 0x00000000, 0xFF00FF00, 0xFF00FF00, 0x00000000,
                                           0x80FF0000, 0x80FF0000, 0x00000000, 0xFF00FF00 };
    std::vector<uint8_t> indices(pixels.size());
    std::vector<uint32_t> palette(256);
    int count = 0;
    // The caller provides one index per pixel and room for 256 palette entries.
    ASSERT_TRUE(MemoryImage::BuildExactPalette(pixels.data(), 3, 3, indices.data(), palette.data(), &count));
    // The count tells which entries are in use. Their contents cannot, since 0x00000000 is a real
    // value here and also what the vector was filled with.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(indices, (std::vector<uint8_t> { 0, 0, 1, 1, 0, 2, 2, 0, 1 }));
    EXPECT_EQ(Hex(palette[2]), Hex(0x80FF0000));
}

TEST(MemoryImagePalette, UnusedPaletteEntriesCopyTheFirstSoTheFlagsStayExact)
{
    MemoryImage image = MakeImage(2, 1, { 0xFF123456, 0xFF654321 });
    ASSERT_TRUE(image.Palletize());
    // Entries 0 and 1 hold the image's two colours; the rest repeat entry 0. Left at zero they
    // would be transparent colours that no pixel uses.
    for (size_t i = 2; i < 256; ++i)
        ASSERT_EQ(image.palette[i], 0xFF123456u) << "entry " << i;
    // BitsChanged followed by CommitBits works the flags out afresh from the palettised form.
    image.BitsChanged();
    image.CommitBits();
    EXPECT_FALSE(image.hasTransparency);
    EXPECT_FALSE(image.hasAlpha);
}

TEST(MemoryImagePalette, PaletteHoldsAtMost256Values)
{
    std::vector<uint32_t> pixels(256);
    // Green runs from 255 down to 0, giving exactly 256 different values, the last of them at
    // index 255.
    for (uint32_t i = 0; i < 256; ++i)
        pixels[i] = 0xFF000000 | (255 - i) << 8;
    MemoryImage exact = MakeImage(16, 16, pixels);
    int count = 0;
    std::vector<uint8_t> indices(256);
    std::vector<uint32_t> palette(256);
    ASSERT_TRUE(MemoryImage::BuildExactPalette(pixels.data(), 16, 16, indices.data(), palette.data(), &count));
    EXPECT_EQ(count, 256);
    EXPECT_EQ(indices[255], 255);
    ASSERT_TRUE(exact.Palletize());
    EXPECT_TRUE(HasPixels(exact, pixels));

    // Blue 1 occurs nowhere above, so this is the 257th value.
    pixels.push_back(0xFF000001);
    MemoryImage tooMany = MakeImage(257, 1, pixels);
    // Set beforehand so that the failed attempt can be seen to clear it. Failure must also leave
    // no half-built palette or indices, and keep the pixels.
    tooMany.palettizeRequested = true;
    EXPECT_FALSE(tooMany.Palletize());
    EXPECT_FALSE(tooMany.palettizeRequested);
    EXPECT_TRUE(tooMany.palette.empty());
    EXPECT_TRUE(tooMany.colorIndices.empty());
    EXPECT_TRUE(HasPixels(tooMany, pixels));

    MemoryImage empty(nullptr);
    EXPECT_FALSE(empty.Palletize());
}

TEST(MemoryImagePalette, EveryValueSeenAgainKeepsItsFirstIndex)
{
    // 256 values spread over every byte, so that many land near each other in any look-up
    // table, then all of them again in reverse: each must find the index it was given first.
    std::vector<uint32_t> pixels;
    // The low byte is i ^ (i >> 3), which differs for each i below 256, so no value occurs twice
    // in this half.
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(i * 0x01010101u ^ (i << 20) ^ (i >> 3));
    for (uint32_t i = 256; i > 0; --i)
        pixels.push_back(pixels[i - 1]);
    std::vector<uint8_t> indices(pixels.size());
    std::vector<uint32_t> palette(256);
    int count = 0;
    ASSERT_TRUE(MemoryImage::BuildExactPalette(pixels.data(), 32, 16, indices.data(), palette.data(), &count));
    EXPECT_EQ(count, 256);
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(indices[i], i) << "first sight " << i;
        // The second half mirrors the first: pixel 511 repeats value 0 and pixel 256 repeats value
        // 255.
        ASSERT_EQ(indices[511 - i], i) << "seen again " << i;
        ASSERT_EQ(palette[i], pixels[i]) << "entry " << i;
    }
}

// Hue has 256 steps to a turn, so 85 is a third of one and takes red to green. Zero offsets are
// not an exact identity, as the trip through HSL rounds: 0xC86432 comes back as 0xC86332.
TEST(MemoryImagePalette, HslShiftOfSingleColours)
{
    struct Row {
        const char* name;
        uint32_t color;
        int hue;
        int saturation;
        int lightness;
        uint32_t expected;
    };
    static const Row rows[] = {
        { "grey unchanged", 0xFF808080, 0, 0, 0, 0xFF808080 },
        { "grey darker", 0xFF808080, 0, 0, -64, 0xFF404040 },
        // Saturation 256 is clamped to 255, so red loses one step.
        { "red round trip", 0xFFFF0000, 0, 0, 0, 0xFFFE0000 },
        { "red to green", 0xFFFF0000, 85, 0, 0, 0xFF00FE00 },
        { "alpha passes through", 0x80C86432, 0, 0, 0, 0x80C86332 },
        { "hue -256 is no turn", 0xFFFF0000, -256, 0, 0, 0xFFFE0000 },
        // Offsets beyond one turn are reduced first: 341 and -171 are both 85.
        { "hue one turn plus 85", 0xFFFF0000, 341, 0, 0, 0xFF00FE00 },
        { "hue -171", 0xFFFF0000, -171, 0, 0, 0xFF00FE00 },
        { "desaturated", 0xFFFF0000, 0, -255, 0, 0xFF7F7F7F },
        { "lightness to white", 0xFF204060, 0, 0, 255, 0xFFFFFFFF },
        { "huge offsets clamp", 0xFF204060, 0, INT_MAX, INT_MIN, 0xFF000000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t result = 0;
        ShiftHSL(&row.color, &result, 1, row.hue, row.saturation, row.lightness);
        EXPECT_EQ(Hex(result), Hex(row.expected));
    }
}

TEST(MemoryImagePalette, HueOffsetsAreTakenModuloOneTurn)
{
    std::vector<uint32_t> colors;
    // The unsigned product wraps and scatters the colours; shifting it down by 8 leaves 24 bits,
    // so alpha stays 0xFF.
    for (uint32_t i = 0; i < 512; ++i)
        colors.push_back(0xFF000000 | (i * 0x9E3779B9u >> 8));
    const int offsets[] = { INT_MIN, -1000, -257, 256, 300, 1000, INT_MAX };
    for (int offset : offsets) {
        SCOPED_TRACE(offset);
        // The remainder takes the sign of the offset, hence the added turn: -257 gives -1, then
        // 255. INT_MIN gives 0.
        const int reduced = (offset % 256 + 256) % 256;
        std::vector<uint32_t> shifted(colors.size());
        std::vector<uint32_t> expected(colors.size());
        ShiftHSL(colors.data(), shifted.data(), colors.size(), offset, 0, 0);
        ShiftHSL(colors.data(), expected.data(), colors.size(), reduced, 0, 0);
        EXPECT_EQ(shifted, expected);
    }
}

TEST(MemoryImagePalette, ShiftedImageOfPixels)
{
    MemoryImage source = MakeImage(4, 2, std::vector<uint32_t>(8, 0xFF808080));
    // Makes the logical size differ from the 4 by 2 stored pixels, so the copy must carry over
    // both.
    source.SetLogicalSize(2, 1);
    // Grey has no saturation, so the hue offset of 10 does nothing and only the lightness moves:
    // 0x80 - 64 = 0x40.
    const std::unique_ptr<MemoryImage> shifted = CreateHSLShiftedImage(source, 10, 0, -64);
    EXPECT_EQ(shifted->GetWidth(), 2);
    EXPECT_EQ(shifted->GetHeight(), 1);
    EXPECT_EQ(shifted->bitsWidth, 4);
    EXPECT_EQ(shifted->bitsHeight, 2);
    EXPECT_TRUE(HasPixels(*shifted, std::vector<uint32_t>(8, 0xFF404040)));
    EXPECT_TRUE(HasPixels(source, std::vector<uint32_t>(8, 0xFF808080)));
}

TEST(MemoryImagePalette, ShiftedImageOfAPalettisedImageKeepsTheIndices)
{
    MemoryImage source(nullptr);
    source.SetPaletteData({ 1, 0, 1 }, 3, 1, { 0xFF808080, 0xFFFF0000 });
    // Only the palette is shifted and the indices are copied. Entry 0 is grey and ignores the hue
    // offset, entry 1 turns from red to green, and the source keeps its own palette.
    const std::unique_ptr<MemoryImage> shifted = CreateHSLShiftedImage(source, 85, 0, 0);
    EXPECT_TRUE(shifted->bits.empty());
    EXPECT_EQ(shifted->colorIndices, source.colorIndices);
    EXPECT_EQ(Hex(shifted->palette[0]), Hex(0xFF808080));
    EXPECT_EQ(Hex(shifted->palette[1]), Hex(0xFF00FE00));
    EXPECT_EQ(source.palette[1], 0xFFFF0000u);
}

} // namespace
} // namespace Vorn
