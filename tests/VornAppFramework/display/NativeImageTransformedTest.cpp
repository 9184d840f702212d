/*
 * Pins, pixel by pixel, what stretched, mirrored, rotated, matrix, triangle and quad drawing
 * leaves on in-memory surfaces in 32-bit, 565 and 555 form. A test makes a display, then a
 * destination surface from it, draws a small computed source and gives SurfaceIs a sparse map of
 * expected words plus the background that the remaining pixels must still hold. The words follow
 * from fixed-point weights, so a change in rounding shows as a failure. NativeTransformed prepares
 * the rasteriser's tables; NativeRasterised adds a shared draw-and-check step. Other tests cover
 * the move from software pixels to a surface, balanced locks and refused draws.
 */
#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/NativeImageTestSupport.h"
#include "tests/support/RasteriserTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using test::Hex;
using test::MemorySurfaceImage;
using Format = test::SurfaceFormat;
using Pixels = test::SurfacePixels;
using test::MakeDisplay;
using test::MakeSurfaceImage;
using test::SurfaceIs;

// Labels a table row for SCOPED_TRACE, so that a failure inside a loop over formats tells which
// surface form it belongs to.
const char* FormatName(Format format)
{
    switch (format) {
    case Format::Argb32:
        return "32-bit";
    case Format::Rgb565:
        return "565";
    case Format::Rgb555:
        return "555";
    }
    // A value outside the three cases still yields a printable string, which the trace needs.
    return "?";
}

// Both surfaces alike pixel for pixel; counts how many pixels differ from background, so that a
// comparison of two surfaces left untouched does not pass for a drawing.
::testing::AssertionResult SameSurface(const MemorySurfaceImage& actual, const MemorySurfaceImage& expected,
                                       uint32_t background)
{
    // The loops take their size from expected, so actual must be at least as large; a row or
    // column beyond that size in a larger actual is not compared.
    int drawn = 0;
    for (int y = 0; y < expected.GetBitsHeight(); ++y) {
        for (int x = 0; x < expected.GetBitsWidth(); ++x) {
            if (actual.SurfacePixel(x, y) != expected.SurfacePixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << Hex(actual.SurfacePixel(x, y)) << ", expected "
                                                     << Hex(expected.SurfacePixel(x, y));
            // The two pixels are known to be equal by this point, so counting from expected gives
            // the same number as counting from actual.
            drawn += expected.SurfacePixel(x, y) != background ? 1 : 0;
        }
    }
    // A failure here means that the surfaces agree but hold nothing except background, which two
    // draws that both did nothing would also produce.
    if (drawn == 0)
        return ::testing::AssertionFailure() << "nothing was drawn";
    return ::testing::AssertionSuccess();
}

// A source whose every pixel differs: red from the column, green from the row.
std::unique_ptr<MemoryImage> NumberedSource(int width, int height)
{
    // Pixels are collected row by row, left to right. The steps limit the size to 5 columns (4 x
    // 60 = 240) and 6 rows (5 x 50 = 250): a sixth column would reach 300 and spill out of the red
    // byte, a seventh row out of the green one, and pixels would no longer be distinct by
    // position.
    std::vector<uint32_t> pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(0xFF000007u | static_cast<uint32_t>(column * 60) << 16 |
                             static_cast<uint32_t>(row * 50) << 8);
    return test::NewImage(width, height, pixels);
}

// Predicts the pixel NumberedSource puts at a position without reading the image. The two formulas
// have to change together, or the expected values stop describing the source.
uint32_t Numbered(int column, int row)
{
    // Column 2, row 1 gives red 120 and green 50 over the constant blue 7: 0xFF783207.
    return 0xFF000007u | static_cast<uint32_t>(column * 60) << 16 | static_cast<uint32_t>(row * 50) << 8;
}

// Each channel of an ARGB pixel at the weight 254 of an exactly aligned sample, on 32 bits.
uint32_t AlignedSample(uint32_t pixel)
{
    // The top byte stays 0 because the loop below stops at shift 16, matching the blended words
    // that the filtered draws leave on a 32-bit surface.
    uint32_t word = 0;
    // The product is shifted down before it is put in place, so each channel is cut on its own and
    // no remainder leaks into its neighbour. Red 120 gives (254 x 120) >> 8 = 119, and a full 255
    // gives 253, which is why white shows up as 0x00FDFDFD in these tests.
    for (int shift = 0; shift <= 16; shift += 8)
        word |= ((254 * ((pixel >> shift) & 0xFF)) >> 8) << shift;
    return word;
}

// Shared ground for the tests: fills the rasteriser's tables before the test body runs and holds a
// context scope for as long as the fixture lives.
class NativeTransformed : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both calls have to come before the first draw, so they sit here rather than in the
        // tests. The add table comes from the test support code, which ties the additive results
        // to a known table.
        TriFillInitTable();
        TriFillSetAddTable(test::Add8().data());
    }

    // Keeps the rasteriser's context, which every display made here replaces.
    TriFillContextScope context;
    // A clip rectangle larger than the destinations used here, for tests where clipping should
    // play no part. It starts at (0, 0), so it would still cut anything drawn at negative
    // coordinates.
    const Rect everywhere {0, 0, 1000, 1000};
};

// A position halfway between two pixels splits the horizontal weight evenly. The colours change
// from column to column but not from row to row, so the result depends on the horizontal filter
// alone.
TEST_F(NativeTransformed, BltAtFloatAtHalfPixelBlendsTwoColumnsEqually)
{
    auto display = test::MakeDisplay32();
    auto dest = MakeSurfaceImage(*display, 24, 24, 0);
    std::vector<uint32_t> pixels;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            pixels.push_back(0xFF000000u | static_cast<uint32_t>(20 * column + 10) << 16 |
                             static_cast<uint32_t>(5 * column) << 8 | static_cast<uint32_t>(250 - 20 * column));
    auto source = test::NewImage(10, 10, pixels);
    // The 10 x 10 source lands half a column to the right of column 10 and exactly on row 10, so
    // only the horizontal position has a fraction.
    dest->BltAtFloat(source.get(), 10.5f, 10.0f, Rect(0, 0, 10, 10), everywhere, Color(255, 255, 255, 255), 0);

    // u starts at -0x8000: columns 11 to 19 each take source columns i - 1 and i at 127 each;
    // rows 10 to 18, as the last source row has no row below it.
    Pixels expected;
    // The loops cover 9 columns and 9 rows of the 10 x 10 source: a pixel needs a source column on
    // both sides, and the last row drops out.
    for (int y = 10; y <= 18; ++y) {
        for (int i = 1; i <= 9; ++i) {
            uint32_t word = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                // Indexing the first ten entries is enough, as the rows of the source are
                // identical.
                const uint32_t left = (pixels[static_cast<size_t>(i - 1)] >> shift) & 0xFF;
                const uint32_t right = (pixels[static_cast<size_t>(i)] >> shift) & 0xFF;
                // The two products are added before the shift; shifting each first could lose one.
                // For i = 1 red is (127 x 10 + 127 x 30) >> 8 = 19, green (0 + 127 x 5) >> 8 = 2
                // and blue (127 x 250 + 127 x 230) >> 8 = 238, so column 11 holds 0x001302EE.
                word |= ((127 * left + 127 * right) >> 8) << shift;
            }
            expected[{10 + i, y}] = word;
        }
    }
    EXPECT_TRUE(SurfaceIs(*dest, 0, expected));
    // The draw also has to stamp the source with the current frame, not just change the
    // destination.
    EXPECT_EQ(source->lastDrawnFrame, CurrentDrawFrame);
}

// Pins which pixels the rotated path covers when the angle is 0 and the position is whole, where
// it might be expected to behave like a plain copy.
TEST_F(NativeTransformed, RotationByZeroLeavesOutTheOuterColumnsAndTheLastRow)
{
    struct Row {
        Format format;
        uint32_t background;
        uint32_t white;
    };
    // An aligned opaque white sample: e00 = 254, S = 254 * 255, cut to each field: all ones.
    static const Row rows[] = {
        {Format::Argb32, 0, 0x00FDFDFD}, {Format::Rgb565, 0, 0xFFFF}, {Format::Rgb555, 0, 0x7FFF}};
    // A separate display is made for each format, as the destination takes its pixel layout from
    // the display.
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        auto display = MakeDisplay(row.format);
        auto dest = MakeSurfaceImage(*display, 12, 12, row.background);
        auto source = test::NewFilled(6, 6, 0xFFFFFFFFu);
        dest->BltRotated(source.get(), 2.0f, 3.0f, Rect(0, 0, 6, 6), everywhere, Color(255, 255, 255, 255), 0, 0.0,
                         0.0f, 0.0f);
        // The 6 x 6 source at (2, 3) spans columns 2 to 7 and rows 3 to 8. Columns 2 and 7 and row
        // 8 are left out, while the first row, 3, is drawn. White arrives as 0xFD a channel; cut
        // to 5 or 6 bits that is 31 or 63, so the 16-bit words are full.
        Pixels expected;
        for (int y = 3; y <= 7; ++y)
            for (int x = 3; x <= 6; ++x)
                expected[{x, y}] = row.white;
        EXPECT_TRUE(SurfaceIs(*dest, row.background, expected));
    }
}

// Holds geometry fixed and varies colour, draw mode and format, so that a mismatch points to the
// pixel arithmetic.
TEST_F(NativeTransformed, RotatedBlitWeightsByColourAndDrawMode)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        int drawMode;
        uint32_t background;
        uint32_t expected;
    };
    // In the tinted 32-bit rows red is weighted by (198 x 128) >> 8 = 99, giving (200 x 99) >> 8 =
    // 77. Blending keeps (16 x 58) >> 8 = 3 of the background's red, for 80 = 0x50; adding keeps
    // the whole 16, for 93 = 0x5D.
    static const Row rows[] = {
        // Source (200, 100, 50) opaque, aligned: e00 = 254.
        {"white 32", Format::Argb32, Color(255, 255, 255, 255), 0, 0x00102030, 0x00C66331},
        // Tinted: e00 = (254 * 200) >> 8 = 198 keeps 58/256 of the destination.
        {"tinted 32", Format::Argb32, Color(128, 64, 255, 200), 0, 0x00102030, 0x00501A30},
        {"tinted 565", Format::Rgb565, Color(128, 64, 255, 200), 0, 0x1234, 0x48E8},
        {"tinted 555", Format::Rgb555, Color(128, 64, 255, 200), 0, 0x1234, 0x24A8},
        {"additive white 32", Format::Argb32, Color(255, 255, 255, 255), 1, 0x00102030, 0x00D58261},
        {"additive tinted 32", Format::Argb32, Color(128, 64, 255, 200), 1, 0x00102030, 0x005D3356},
        {"additive tinted 565", Format::Rgb565, Color(128, 64, 255, 200), 1, 0x1234, 0x5AB8},
        // Every draw mode other than 0 adds.
        {"draw mode 3 555", Format::Rgb555, Color(128, 64, 255, 200), 3, 0x1234, 0x3678},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto dest = MakeSurfaceImage(*display, 8, 8, row.background);
        auto source = test::NewFilled(4, 4, 0xFFC86432u);
        dest->BltAtFloat(source.get(), 2.0f, 2.0f, Rect(0, 0, 4, 4), everywhere, row.color, row.drawMode);
        // The 4 x 4 source at (2, 2) spans columns 2 to 5 and rows 2 to 5; without its outer
        // columns and last row that leaves columns 3 and 4 and rows 2 to 4.
        EXPECT_TRUE(SurfaceIs(*dest, row.background,
                              {{{3, 2}, row.expected},
                               {{4, 2}, row.expected},
                               {{3, 3}, row.expected},
                               {{4, 3}, row.expected},
                               {{3, 4}, row.expected},
                               {{4, 4}, row.expected}}));
    }
}

// Uses a source whose pixels all differ, so that a wrong turning direction or swapped axes cannot
// give the right picture by chance.
TEST_F(NativeTransformed, QuarterTurnMapsSourceColumnsToRows)
{
    auto display = test::MakeDisplay32();
    auto dest = MakeSurfaceImage(*display, 12, 12, 0);
    auto source = NumberedSource(4, 4);
    // About the centre (2, 2) placed at (6, 6): destination (X, Y) samples source column 8 - Y,
    // row X - 4; the range rule keeps columns 1 and 2 and rows 1 and 2.
    dest->BltRotated(source.get(), 4.0f, 4.0f, Rect(0, 0, 4, 4), everywhere, Color(255, 255, 255, 255), 0,
                     1.5707963267948966, 2.0f, 2.0f);
    // Pixel (5, 6) samples column 8 - 6 = 2 and row 5 - 4 = 1, that is 0xFF783207, stored at
    // weight 254 as 0x00773106. Along a destination row the source row grows; going down, the
    // source column shrinks.
    EXPECT_TRUE(SurfaceIs(*dest, 0,
                          {{{5, 6}, AlignedSample(Numbered(2, 1))},
                           {{6, 6}, AlignedSample(Numbered(2, 2))},
                           {{5, 7}, AlignedSample(Numbered(1, 1))},
                           {{6, 7}, AlignedSample(Numbered(1, 2))}}));
}

// Checks the clip rectangle on an image that already has a surface, then on one that still has
// only its software pixels.
TEST_F(NativeTransformed, RotatedBlitClipsToTheClipRect)
{
    auto display = test::MakeDisplay32();
    auto dest = MakeSurfaceImage(*display, 12, 12, 0);
    auto source = test::NewFilled(6, 6, 0xFFFFFFFFu);
    // Unclipped, the draw would reach columns 3 to 6 and rows 3 to 7. The clip rectangle allows
    // columns 4 and 5 and rows 4 to 13, which leaves rows 4 to 7 and also shows that it may extend
    // past the 12-row surface.
    dest->BltAtFloat(source.get(), 2.0f, 3.0f, Rect(0, 0, 6, 6), Rect(4, 4, 2, 10), Color(255, 255, 255, 255), 0);
    Pixels expected;
    for (int y = 4; y <= 7; ++y)
        for (int x = 4; x <= 5; ++x)
            expected[{x, y}] = 0x00FDFDFD;
    EXPECT_TRUE(SurfaceIs(*dest, 0, expected));

    // Wholly outside the clip rect: nothing is drawn and the software copies stay.
    MemorySurfaceImage plain(display.get());
    plain.SetBits(std::vector<uint32_t>(16, 0xFF000000u), 4, 4);
    plain.BltAtFloat(source.get(), 2.0f, 3.0f, Rect(0, 0, 6, 6), Rect(0, 0, 1, 1), Color(255, 255, 255, 255), 0);
    // A draw that does take effect on an opaque image empties its bits, as a later test here
    // shows; one that is clipped away entirely must not have that side effect.
    EXPECT_FALSE(plain.bits.empty());
}

// The fast stretch picks source pixels without mixing neighbours, so the expected words hold just
// the three source colours.
TEST_F(NativeTransformed, FastStretchRepeatsEverySourceColumnTwice)
{
    struct Row {
        Format format;
        std::array<uint32_t, 3> words;
    };
    // Opaque sources: the native value is the colour cut to the fields, alpha in the top byte
    // (which a 16-bit word drops).
    static const Row rows[] = {
        {Format::Argb32, {0xFF204060, 0xFF8090A0, 0xFFF8FCF8}},
        {Format::Rgb565, {0x220C, 0x8494, 0xFFFF}},
        {Format::Rgb555, {0x110C, 0x4254, 0x7FFF}},
    };
    // For 0xFF204060 the fields in 565 are 0x20 >> 3 = 4, 0x40 >> 2 = 16 and 0x60 >> 3 = 12, so
    // the word is 4 << 11 | 16 << 5 | 12 = 0x220C. In 555 green has 5 bits and becomes 8: 4 << 10
    // | 8 << 5 | 12 = 0x110C.
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        auto display = MakeDisplay(row.format);
        auto dest = MakeSurfaceImage(*display, 8, 3, 0);
        auto source = test::NewImage(3, 1, {0xFF204060u, 0xFF8090A0u, 0xFFF8FCF8u});
        // Three source columns over six pixels advance half a column a pixel, hence the pairs. Row
        // 0, row 2 and columns 0 and 7 must keep the background.
        dest->StretchBlt(source.get(), Rect(1, 1, 6, 1), Rect(0, 0, 3, 1), everywhere, Color(255, 255, 255, 255), 0,
                         true);
        EXPECT_TRUE(SurfaceIs(*dest, 0,
                              {{{1, 1}, row.words[0]},
                               {{2, 1}, row.words[0]},
                               {{3, 1}, row.words[1]},
                               {{4, 1}, row.words[1]},
                               {{5, 1}, row.words[2]},
                               {{6, 1}, row.words[2]}}));
    }
}

// Uses a half-transparent source, so that both the source term and the part of the background that
// is kept show in the result.
TEST_F(NativeTransformed, FastStretchPixelOperations)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        int drawMode;
        uint32_t background;
        uint32_t expected;
    };
    // The source pixel 0x80FF8040 has the native value 0x80804020 on 32 bits (premultiplied by
    // 129 / 256), 0x80008204 on 565 and 0x80004104 on 555.
    static const Row rows[] = {
        {"normal white 32", Format::Argb32, Color(255, 255, 255, 255), 0, 0x00102030, 0x80885038},
        {"normal white 565", Format::Rgb565, Color(255, 255, 255, 255), 0, 0x1234, 0x8B0E},
        {"normal tinted 32", Format::Argb32, Color(128, 64, 255, 200), 0, 0x00102030, 0x003B2036},
        {"normal tinted 555", Format::Rgb555, Color(128, 64, 255, 200), 0, 0x1234, 0x216F},
        {"additive white 32", Format::Argb32, Color(255, 255, 255, 255), 1, 0x00102030, 0x00906050},
        {"additive white 565", Format::Rgb565, Color(255, 255, 255, 255), 1, 0x1234, 0x9438},
        {"additive tinted 32", Format::Argb32, Color(128, 64, 255, 200), 1, 0x00102030, 0x00422C49},
        {"additive tinted 555", Format::Rgb555, Color(128, 64, 255, 200), 1, 0x1234, 0x2A57},
    };
    // White over 0x1234 in 565: the background fields 2, 17 and 20 are halved to 1, 8 and 10, and
    // the source's 16, 16 and 4 are added, giving 17, 24 and 14, or 0x8B0E. On 32 bits red is 0x80
    // + 0x08 = 0x88 when blended and 0x80 + 0x10 = 0x90 when added.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto dest = MakeSurfaceImage(*display, 4, 2, row.background);
        // The second source pixel is fully transparent and leaves its destination alone.
        auto source = test::NewImage(2, 1, {0x80FF8040u, 0x00FFFFFFu});
        dest->StretchBlt(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), everywhere, row.color, row.drawMode,
                         true);
        // Columns 2 and 3 are absent from the map, so they are checked against the background;
        // that is the test of the transparent pixel, whose colour bits are full white and would
        // show if they were used.
        EXPECT_TRUE(SurfaceIs(*dest, row.background, {{{0, 0}, row.expected}, {{1, 0}, row.expected}}));
    }
}

// Tells two routes to the same picture apart: a copy from surface to surface, and a walk over
// native pixel values in software. White without blending effects takes the first, a tint the
// second.
TEST_F(NativeTransformed, FastWhiteStretchOfASurfaceImageCopiesSurfaces)
{
    auto display = test::MakeDisplay32();
    auto source = MakeSurfaceImage(*display, 2, 1, 0);
    // Marks in the top byte travel only with a surface copy; the software path reads the
    // pixels back and writes native values.
    source->SetSurfacePixel(0, 0, 0xAB112233);
    source->SetSurfacePixel(1, 0, 0xAB445566);
    // The surface is now the only copy of the source's pixels.
    source->DeleteSoftwareCopies();
    auto dest = MakeSurfaceImage(*display, 4, 2, 0);
    // Locking first puts the destination in the state it has in the middle of a series of draws,
    // where the copy has to cope with a lock it did not take.
    ASSERT_TRUE(dest->Lock());
    // Counts are taken after the explicit lock, so the differences below belong to the stretch
    // alone.
    const int unlocksBefore = dest->unlockCalls;
    const int locksBefore = dest->lockCalls;
    dest->StretchBlt(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), everywhere, Color(255, 255, 255, 255), 0,
                     true);
    // The held lock was let go around the copy and taken again.
    EXPECT_EQ(dest->lockCount, 1);
    // One release and one new lock are expected. The count of 1 above shows that the caller's lock
    // is still held afterwards, so the Unlock below has a partner.
    EXPECT_EQ(dest->unlockCalls, unlocksBefore + 1);
    EXPECT_EQ(dest->lockCalls, locksBefore + 1);
    dest->Unlock();
    // The marked top byte 0xAB survives here; a pass through software would have replaced it.
    EXPECT_TRUE(SurfaceIs(*dest, 0,
                          {{{0, 0}, 0xAB112233}, {{1, 0}, 0xAB112233}, {{2, 0}, 0xAB445566}, {{3, 0}, 0xAB445566}}));

    // Tinted, the same call steps through the native table.
    auto tinted = MakeSurfaceImage(*display, 4, 2, 0);
    // An alpha of 254 instead of 255 is the smallest departure from white and already rules the
    // surface copy out.
    tinted->StretchBlt(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), everywhere, Color(255, 255, 255, 254), 0,
                       true);
    // Read back as 0xFF112233, then blended at 254/255: Q = 254 keeps 2/256 of black.
    EXPECT_TRUE(SurfaceIs(*tinted, 0,
                          {{{0, 0}, 0x00102132}, {{1, 0}, 0x00102132}, {{2, 0}, 0x00435465}, {{3, 0}, 0x00435465}}));
}

// An even grey makes the filter's result independent of position, so what varies is the format
// conversion and the area covered.
TEST_F(NativeTransformed, SmoothStretchFiltersIntoATemporaryImageThenBlits)
{
    struct Row {
        Format format;
        uint32_t expected;
        uint32_t mask;
    };
    // An opaque grey 0x80 filters to (255 * 128) >> 8 = 127 and is copied in.
    static const Row rows[] = {
        {Format::Argb32, 0x007F7F7F, 0x00FFFFFF}, {Format::Rgb565, 0x7BEF, 0xFFFF}, {Format::Rgb555, 0x3DEF, 0xFFFF}};
    // The value 127 cut to the fields is 15, 31, 15 in 565 (0x7BEF) and 15 in each field of 555
    // (0x3DEF).
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        auto display = MakeDisplay(row.format);
        auto dest = MakeSurfaceImage(*display, 8, 8, 0);
        auto source = test::NewFilled(3, 3, 0xFF808080u);
        // The destination spans columns 1 to 6 and rows 1 to 6, and the clip rectangle ends after
        // column 4, so columns 5 and 6 are lost.
        dest->StretchBlt(source.get(), Rect(1, 1, 6, 6), Rect(0, 0, 3, 3), Rect(0, 0, 5, 8), Color(255, 255, 255, 255),
                         0, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 1 && x < 5 && y >= 1 && y < 7;
                // The mask takes the top byte of a 32-bit pixel out of the comparison, which
                // leaves it unspecified. That is why pixels are compared one by one here instead
                // of with SurfaceIs.
                EXPECT_EQ(dest->SurfacePixel(x, y) & row.mask, inside ? row.expected : 0u) << x << ", " << y;
            }
    }
}

// Rather than listing words, repeats the smooth stretch by hand as a software stretch followed by
// a blit, and requires both surfaces to agree.
TEST_F(NativeTransformed, SmoothStretchOfAMixedSourceMatchesItsTwoSteps)
{
    auto display = test::MakeDisplay565();
    auto source = NumberedSource(5, 4);
    auto dest = MakeSurfaceImage(*display, 12, 10, 0x1234);
    auto twin = MakeSurfaceImage(*display, 12, 10, 0x1234);
    const Color tint(200, 180, 90, 160);
    // The destination covers columns -2 to 8 and rows 1 to 7; the clip leaves columns 0 to 8 and
    // rows 1 to 5. Cutting 2 of 11 columns takes a fraction of a source column away, which the
    // clipped source rectangle must carry over.
    dest->StretchBlt(source.get(), Rect(-2, 1, 11, 7), Rect(1, 0, 4, 4), Rect(0, 0, 12, 6), tint, 0, false);

    FRect src;
    Rect clipped;
    // The order is source, clip, destination, unlike StretchBlt, which takes destination, source,
    // clip. The source comes back as an FRect because a cut may fall inside a source pixel.
    ASSERT_TRUE(MemoryImage::ClipStretchRects(Rect(1, 0, 4, 4), Rect(0, 0, 12, 6), Rect(-2, 1, 11, 7), src, clipped));
    MemoryImage stretched(nullptr);
    stretched.Create(clipped.width, clipped.height);
    // The temporary image starts at (0, 0), so its own origin stands for the clipped corner. White
    // is passed here and the tint goes into the blit below; using the tint in both steps would
    // apply it twice.
    stretched.SlowStretchBlt(*source, Rect(0, 0, clipped.width, clipped.height), src, Color::White);
    twin->Blt(&stretched, clipped.x, clipped.y, Rect(0, 0, clipped.width, clipped.height), tint, 0);
    // The shared background 0x1234 lets SameSurface tell that something was drawn.
    EXPECT_TRUE(SameSurface(*dest, *twin, 0x1234));
}

// The four source columns differ in blue alone, so the blue byte of a result names the source
// column it came from.
TEST_F(NativeTransformed, MirroredStretchRunsRightToLeft)
{
    auto display = test::MakeDisplay32();
    const std::vector<uint32_t> columns = {0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000DDu};
    auto source = test::NewImage(4, 1, columns);

    auto whole = MakeSurfaceImage(*display, 6, 2, 0);
    whole->StretchBltMirror(source.get(), Rect(1, 0, 4, 1), Rect(0, 0, 4, 1), everywhere, Color(255, 255, 255, 255),
                            0, true);
    EXPECT_TRUE(SurfaceIs(*whole, 0,
                          {{{1, 0}, 0xFF0000DD}, {{2, 0}, 0xFF0000CC}, {{3, 0}, 0xFF0000BB}, {{4, 0}, 0xFF0000AA}}));

    // Clipped on the right of the destination: the left part of the source goes.
    auto clipped = MakeSurfaceImage(*display, 6, 2, 0);
    clipped->StretchBltMirror(source.get(), Rect(1, 0, 4, 1), Rect(0, 0, 4, 1), Rect(0, 0, 4, 2),
                              Color(255, 255, 255, 255), 0, true);
    // The clip ends after column 3, so column 4 is lost. In the mirrored picture that column
    // showed 0xAA, the first source column, and the others must stay where they were instead of
    // shifting.
    EXPECT_TRUE(SurfaceIs(*clipped, 0, {{{1, 0}, 0xFF0000DD}, {{2, 0}, 0xFF0000CC}, {{3, 0}, 0xFF0000BB}}));

    // Draw mode 1 adds, doubled to twice the width.
    auto added = MakeSurfaceImage(*display, 6, 2, 0x00000011);
    added->StretchBltMirror(source.get(), Rect(0, 1, 4, 1), Rect(2, 0, 2, 1), everywhere, Color(255, 255, 255, 255),
                            1, true);
    // Source columns 2 and 3 hold 0xCC and 0xDD. Mirrored, 0xDD comes first, and each covers two
    // pixels: 0xDD + 0x11 = 0xEE, then 0xCC + 0x11 = 0xDD. The second value equals a source colour
    // only by coincidence.
    EXPECT_TRUE(SurfaceIs(*added, 0x00000011,
                          {{{0, 1}, 0x000000EE}, {{1, 1}, 0x000000EE}, {{2, 1}, 0x000000DD}, {{3, 1}, 0x000000DD}}));
}

// Horizontal cuts swap sides under mirroring, vertical ones do not. The rows test one side at a
// time, so a swapped side or a wrong scale shows by itself.
TEST_F(NativeTransformed, ClipStretchMirrorRectsTakesTheRightCutFromTheSourceLeft)
{
    struct Row {
        const char* name;
        Rect src;
        Rect clip;
        Rect dest;
        bool result;
        FRect clippedSrc;
        Rect clippedDest;
    };
    // Eight destination columns show four source columns, so a destination column is worth half a
    // source column. Cutting 4 on the right moves the source start to 2 and leaves width 2;
    // cutting 2 on the left keeps the start and leaves width 3. Cutting 2 of 4 rows at the top
    // moves y from 1 to 2 and leaves height 1. The "outside" rectangle merely touches the clip at
    // 10, which counts as no overlap.
    static const Row rows[] = {
        {"inside", Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), Rect(10, 10, 8, 4), true, FRect(0, 0, 4, 2),
         Rect(10, 10, 8, 4)},
        {"cut right", Rect(0, 0, 4, 2), Rect(0, 0, 14, 100), Rect(10, 10, 8, 4), true, FRect(2, 0, 2, 2),
         Rect(10, 10, 4, 4)},
        {"cut left", Rect(0, 0, 4, 2), Rect(12, 0, 100, 100), Rect(10, 10, 8, 4), true, FRect(0, 0, 3, 2),
         Rect(12, 10, 6, 4)},
        {"cut top", Rect(1, 1, 4, 2), Rect(0, 12, 100, 100), Rect(10, 10, 8, 4), true, FRect(1, 2, 4, 1),
         Rect(10, 12, 8, 2)},
        {"outside", Rect(0, 0, 4, 2), Rect(0, 0, 10, 10), Rect(10, 10, 8, 4), false, FRect(), Rect()},
        {"empty destination", Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), Rect(10, 10, 0, 4), false, FRect(), Rect()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FRect src;
        Rect dest;
        ASSERT_EQ(NativeImage::ClipStretchMirrorRects(row.src, row.clip, row.dest, src, dest), row.result);
        // The output rectangles are not checked when the call returns false, so a caller should
        // not read them in that case.
        if (!row.result)
            continue;
        EXPECT_EQ(dest, row.clippedDest);
        EXPECT_DOUBLE_EQ(src.x, row.clippedSrc.x);
        EXPECT_DOUBLE_EQ(src.y, row.clippedSrc.y);
        EXPECT_DOUBLE_EQ(src.width, row.clippedSrc.width);
        EXPECT_DOUBLE_EQ(src.height, row.clippedSrc.height);
    }
}

// An image that holds only opaque software pixels has to gain a surface as part of the draw, give
// up those pixels and end with no lock held.
TEST_F(NativeTransformed, StretchesAndRotationGiveAnOpaqueImageItsSurfaceFirst)
{
    auto display = test::MakeDisplay32();
    auto source = test::NewFilled(4, 4, 0xFF204060u);
    const std::vector<std::pair<const char*, std::function<void(NativeImage&)>>> draws = {
        {"fast stretch",
         [&](NativeImage& image) {
             image.StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), everywhere, Color(255, 255, 255, 255),
                              0, true);
         }},
        {"mirrored stretch",
         [&](NativeImage& image) {
             image.StretchBltMirror(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), everywhere,
                                    Color(255, 255, 255, 255), 0, true);
         }},
        {"rotated blit",
         [&](NativeImage& image) {
             image.BltRotated(source.get(), 0.0f, 0.0f, Rect(0, 0, 4, 4), everywhere, Color(255, 255, 255, 255), 0,
                              0.0, 0.0f, 0.0f);
         }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        MemorySurfaceImage image(display.get());
        // Opaque black gives the later check a known starting colour; the source has no black
        // pixel.
        image.SetBits(std::vector<uint32_t>(16, 0xFF000000u), 4, 4);
        draw(image);
        ASSERT_TRUE(image.HasSurface());
        EXPECT_TRUE(image.bits.empty());
        // Pixel (1, 1) is used because all three draws reach it: the rotated blit leaves out
        // columns 0 and 3 and row 3 of its 4 x 4 area. The top byte is masked off, as it would be
        // nonzero without any drawing.
        EXPECT_NE(image.SurfacePixel(1, 1) & 0x00FFFFFF, 0u);
        EXPECT_EQ(image.lockCount, 0);
    }
}

// Runs every listed draw twice, once with a destination that refuses to lock and once with a
// source that is a bare Image and so has no pixels of the kind these draws read.
TEST_F(NativeTransformed, FailedLockOrForeignSourceDrawsNothing)
{
    auto display = test::MakeDisplay565();
    auto source = test::NewFilled(4, 4, 0xFFFFFFFFu);
    Image foreign;
    const std::vector<std::pair<const char*, std::function<void(NativeImage&, Image*)>>> draws = {
        {"fast stretch",
         [&](NativeImage& image, Image* from) {
             // The strong red tint on an opaque white source differs clearly from the background
             // 0x1234, so a single stray pixel would be noticed.
             image.StretchBlt(from, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), everywhere, Color(255, 0, 0, 255), 0, true);
         }},
        {"smooth stretch",
         [&](NativeImage& image, Image* from) {
             image.StretchBlt(from, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), everywhere, Color(255, 0, 0, 255), 0, false);
         }},
        {"mirrored stretch",
         [&](NativeImage& image, Image* from) {
             image.StretchBltMirror(from, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), everywhere, Color(255, 0, 0, 255), 1,
                                    true);
         }},
        {"rotated blit",
         [&](NativeImage& image, Image* from) {
             image.BltRotated(from, 0.5f, 0.0f, Rect(0, 0, 4, 4), everywhere, Color(255, 0, 0, 255), 0, 0.2, 1.0f,
                              1.0f);
         }},
        {"matrix blit",
         [&](NativeImage& image, Image* from) {
             image.BltMatrix(from, 2.0f, 2.0f, Matrix3(), everywhere, Color(255, 0, 0, 255), 0, Rect(0, 0, 4, 4),
                             false);
         }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        auto locked = MakeSurfaceImage(*display, 6, 6, 0x1234);
        // Set after the image is made, so that the failure hits the draw and not the preparation
        // of the surface.
        locked->failLocks = true;
        draw(*locked, source.get());
        locked->failLocks = false;
        EXPECT_TRUE(SurfaceIs(*locked, 0x1234, {}));
        // A lock that failed must not be counted, or a later Unlock would be out of step.
        EXPECT_EQ(locked->lockCount, 0);

        auto other = MakeSurfaceImage(*display, 6, 6, 0x1234);
        draw(*other, &foreign);
        EXPECT_TRUE(SurfaceIs(*other, 0x1234, {}));
    }
}

// Each transformed draw on a destination with a transparent pixel, and what it does to a plain
// MemoryImage with the same pixels.
TEST_F(NativeTransformed, ImageWithTransparencyDrawsAsMemoryImage)
{
    // The reference is a plain MemoryImage given the same pixels and the same call, so the test
    // pins agreement between the two classes and not particular colours.
    auto display = test::MakeDisplay32();
    auto source = NumberedSource(5, 5);
    std::array<TriFillVertex, 3> triangle {};
    triangle[0] = {1.0f, 1.0f, 0.0f, 0.0f, 0};
    triangle[1] = {7.0f, 2.0f, 1.0f, 0.0f, 0};
    triangle[2] = {2.0f, 7.0f, 0.0f, 1.0f, 0};
    Matrix3 turn;
    turn.Rotate(0.4f);
    // The draws take Image&, which lets one function object run on both the image under test and
    // its reference.
    const std::vector<std::pair<const char*, std::function<void(Image&)>>> draws = {
        {"rotated blit",
         [&](Image& image) {
             image.BltRotated(source.get(), 1.5f, 0.5f, Rect(0, 0, 5, 5), everywhere, Color(255, 255, 255, 255), 0,
                              0.3, 2.0f, 2.0f);
         }},
        {"blit at a fraction",
         [&](Image& image) {
             image.BltAtFloat(source.get(), 1.25f, 0.5f, Rect(0, 0, 5, 5), everywhere, Color(200, 255, 255, 255), 1);
         }},
        {"fast stretch",
         [&](Image& image) {
             image.StretchBlt(source.get(), Rect(0, 0, 8, 7), Rect(0, 0, 5, 5), everywhere, Color(255, 255, 255, 255),
                              0, true);
         }},
        {"smooth stretch",
         [&](Image& image) {
             image.StretchBlt(source.get(), Rect(1, 0, 6, 7), Rect(0, 0, 5, 5), everywhere, Color(255, 255, 255, 255),
                              0, false);
         }},
        {"matrix blit",
         [&](Image& image) {
             image.BltMatrix(source.get(), 4.0f, 4.0f, turn, everywhere, Color(255, 255, 255, 255), 0,
                             Rect(0, 0, 5, 5), true);
         }},
        {"triangles",
         [&](Image& image) {
             image.BltTrianglesTex(source.get(), triangle.data(), 1, everywhere, Color(255, 255, 255, 255), 0, 0.0f,
                                   0.0f, false);
         }},
    };
    std::vector<uint32_t> start(64, 0xFF406080u);
    // One transparent pixel among 64 is enough to keep the image in software; with an opaque one
    // the draw would have moved it to a surface, as the test further up requires.
    start[63] = 0x00000000u;
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        MemorySurfaceImage image(display.get());
        image.SetBits(start, 8, 8);
        auto expected = test::NewImage(8, 8, start);
        draw(image);
        draw(*expected);
        // Checks that no surface was even attempted, which HasSurface alone could not tell apart
        // from a creation that failed.
        EXPECT_EQ(image.createCalls, 0);
        EXPECT_FALSE(image.HasSurface());
        EXPECT_TRUE(test::SamePixels(image, *expected));
    }

    // The mirrored stretch has no software form: it draws nothing and keeps the pixels.
    MemorySurfaceImage image(display.get());
    image.SetBits(start, 8, 8);
    image.StretchBltMirror(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), everywhere, Color(255, 255, 255, 255),
                           0, true);
    EXPECT_TRUE(test::HasPixels(image, start));
}

// The rasteriser paths, each pinned by the pixels a small drawing leaves on a surface of each
// format.
class NativeRasterised : public NativeTransformed {
protected:
    // One number serves the three formats but is a different colour in each: green 4 and blue 33
    // on 32 bits, fields 0, 33 and 1 in 565, and 1, 1 and 1 in 555. Small nonzero parts make it
    // visible whether a draw kept, blended or added to the background.
    static constexpr uint32_t Background = 0x0421;

    // Runs draw on a fresh 8 x 6 image and checks every surface pixel.
    void Check(Format format, const std::function<void(MemorySurfaceImage&)>& draw, const Pixels& expected)
    {
        // A fresh display and image for each call keep one row's drawing out of the next row's
        // result.
        auto display = MakeDisplay(format);
        auto image = MakeSurfaceImage(*display, 8, 6, Background);
        draw(*image);
        EXPECT_TRUE(SurfaceIs(*image, Background, expected));
        // Drawing must leave the surface as the sole copy of the pixels and, below, hand back any
        // lock it took.
        EXPECT_TRUE(image->bits.empty());
        EXPECT_EQ(image->lockCount, 0);
    }
};

// The pixels of a block whose top-left lies at (x, y), given row by row; words equal to the
// background stand for pixels left alone.
Pixels Block(int x, int y, std::initializer_list<std::initializer_list<uint32_t>> rows)
{
    // Words equal to the background do enter the map; they then demand the same value that a
    // missing entry would. Block(3, 1, {{a, b}, {c}}) sets (3, 1) and (4, 1) to a and b and (3, 2)
    // to c, so rows may differ in length.
    Pixels pixels;
    int row = y;
    for (const auto& words : rows) {
        int column = x;
        for (uint32_t word : words)
            pixels[{column++, row}] = word;
        ++row;
    }
    return pixels;
}

// Sends one filtered, tinted matrix blit through the three formats and both draw modes, over a
// part of the source and with a clip that cuts into the shape.
TEST_F(NativeRasterised, MatrixBlitDrawsIntoTheLockedSurface)
{
    auto source = NumberedSource(4, 3);
    Matrix3 matrix;
    // The two scale factors differ, so scaling before turning gives another shape than turning
    // before scaling; the expected pixels depend on this order.
    matrix.Scale(1.5f, 1.2f);
    matrix.Rotate(0.5f);
    // The clip keeps columns 3 to 6 and rows 1 to 3 of what would reach columns 2 to 5 and rows
    // 1 to 4. Tinted and filtered, no pixel reaches the alpha of an opaque write.
    const Rect clip(3, 1, 4, 3);
    const Color tint(255, 200, 150, 220);
    struct Row {
        Format format;
        int drawMode;
        Pixels expected;
    };
    // The top pixel's red 0x72 is 14 in five bits, seen as 0x7000 in 565 and 0x3800 in 555. Added,
    // the background stays whole: green goes from 0 to 4, and blue becomes 0x21 plus the 2 the
    // source brings, 0x23.
    const Row rows[] = {
        {Format::Argb32, 0,
         Block(3, 1, {{Background, 0x00720007, Background},
                      {0x00440007, 0x00620A06, Background},
                      {0x00341506, 0x00512207, 0x006E3007}})},
        {Format::Argb32, 1,
         Block(3, 1, {{Background, 0x00720423, Background},
                      {0x00440423, 0x00620E23, Background},
                      {0x00341923, 0x00512623, 0x006E3423}})},
        {Format::Rgb565, 0,
         Block(3, 1, {{Background, 0x70A0, Background},
                      {0x40A0, 0x60C0, Background},
                      {0x3120, 0x51A0, 0x6A20}})},
        {Format::Rgb565, 1,
         Block(3, 1, {{Background, 0x7421, Background},
                      {0x4421, 0x6461, Background},
                      {0x34C1, 0x5521, 0x6DA1}})},
        {Format::Rgb555, 0,
         Block(3, 1, {{Background, 0x3800, Background},
                      {0x2000, 0x3020, Background},
                      {0x1840, 0x2880, 0x34C0}})},
        {Format::Rgb555, 1,
         Block(3, 1, {{Background, 0x3C21, Background},
                      {0x2421, 0x3441, Background},
                      {0x1C61, 0x2CA1, 0x38E1}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        SCOPED_TRACE(row.drawMode);
        Check(row.format,
              [&](MemorySurfaceImage& image) {
                  image.BltMatrix(source.get(), 4.0f, 3.0f, matrix, clip, tint, row.drawMode, Rect(1, 0, 2, 2), true);
              },
              row.expected);
    }
}

// Draws two triangles in one call, one with vertex colours and one without, with and without a
// texture, so that both kinds of colouring are covered in one strip.
TEST_F(NativeRasterised, TrianglesDrawIntoTheLockedSurface)
{
    auto texture = NumberedSource(4, 4);
    std::array<TriFillVertex, 6> vertices {};
    vertices[0] = {1.0f, 1.0f, 0.0f, 0.0f, 0xFFFF8080u};
    vertices[1] = {4.0f, 1.0f, 1.0f, 0.0f, 0xFF80FF80u};
    vertices[2] = {1.0f, 4.0f, 0.0f, 1.0f, 0xFF8080FFu};
    vertices[3] = {6.0f, 1.0f, 1.0f, 0.0f, 0};
    vertices[4] = {8.0f, 4.0f, 1.0f, 1.0f, 0};
    vertices[5] = {5.0f, 5.0f, 0.0f, 1.0f, 0};
    // At (1, 0) the first triangle's vertex colour, folded with the strip's alpha 200, gives
    // factors 199, 254, 127, 127: texel (0, 0), 0xFF000007, has blue (7 x 127) >> 8 = 3, added at
    // A = (199 x 255) >> 8 = 198 to (0x21 x 58) >> 8 = 7 of the background: 0x09. Untextured it is
    // white: red (255 x 254) >> 8 = 253, (253 x 198) >> 8 = 0xC3. The second triangle's vertices
    // carry no colour, so it takes the strip colour alone (254 at A = 199) and loses column 7 to
    // the clip: over 0x0421 that is 0x00C5C6CC, 0xC718 in 565 and 0x6318 in 555.
    struct Row {
        Format format;
        bool textured;
        Pixels expected;
    };
    // For the second triangle without a texture, blue is (254 x 199 + 33 x 57) >> 8 = 204 = 0xCC,
    // while red, with no background share, is (254 x 199) >> 8 = 197 = 0xC5.
    const Row rows[] = {
        {Format::Argb32, true,
         Block(1, 0, {{0x00000009, 0x00250009, 0x003D0009, Background, Background, Background},
                      {0x0000130A, 0x001E1A0A, Background, Background, Background, 0x008B260B},
                      {0x0000260A, Background, Background, Background, Background, 0x005C4D0B},
                      {Background, Background, Background, Background, Background, 0x002D740B}})},
        {Format::Argb32, false,
         Block(1, 0, {{0x00C36268, 0x00A28268, 0x0081A368, Background, Background, Background},
                      {0x00A26288, 0x00818288, Background, Background, Background, 0x00C5C6CC},
                      {0x008162A9, Background, Background, Background, Background, 0x00C5C6CC},
                      {Background, Background, Background, Background, Background, 0x00C5C6CC}})},
        {Format::Rgb565, true,
         Block(1, 0, {{0x00E0, 0x20E0, 0x30E0, Background, Background, Background},
                      {0x0180, 0x19A0, Background, Background, Background, 0x8A00},
                      {0x0200, Background, Background, Background, Background, 0x5340},
                      {Background, Background, Background, Background, Background, 0x2C80}})},
        {Format::Rgb565, false,
         Block(1, 0, {{0xBBEB, 0xA4EB, 0x85EB, Background, Background, Background},
                      {0xA3F0, 0x84F0, Background, Background, Background, 0xC718},
                      {0x83F4, Background, Background, Background, Background, 0xC718},
                      {Background, Background, Background, Background, Background, 0xC718}})},
        {Format::Rgb555, true,
         Block(1, 0, {{0x0000, 0x1000, 0x1C00, Background, Background, Background},
                      {0x0040, 0x0C60, Background, Background, Background, 0x4480},
                      {0x0080, Background, Background, Background, Background, 0x2D20},
                      {Background, Background, Background, Background, Background, 0x15C0}})},
        {Format::Rgb555, false,
         Block(1, 0, {{0x616B, 0x520B, 0x428B, Background, Background, Background},
                      {0x5170, 0x4210, Background, Background, Background, 0x6318},
                      {0x4174, Background, Background, Background, Background, 0x6318},
                      {Background, Background, Background, Background, Background, 0x6318}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        SCOPED_TRACE(row.textured ? "textured" : "untextured");
        Check(row.format,
              [&](MemorySurfaceImage& image) {
                  // The offsets 0.5 and -0.5 move the vertices, which is how a triangle with its
                  // corner at (1, 1) reaches row 0. A null texture selects the untextured fill.
                  // The clip ends after column 6 and row 4.
                  image.BltTrianglesTex(row.textured ? texture.get() : nullptr, vertices.data(), 2, Rect(0, 0, 7, 5),
                                        Color(255, 255, 255, 200), 0, 0.5f, -0.5f, false);
              },
              row.expected);
    }
    // The texture must carry the current frame's stamp after being drawn through the triangle path
    // too.
    EXPECT_EQ(texture->lastDrawnFrame, CurrentDrawFrame);
}

// Covers two quad draws, a filtered one at natural size and an additive one that enlarges a source
// rectangle with fractional edges.
TEST_F(NativeRasterised, QuadBlitsDrawIntoTheLockedSurface)
{
    auto source = NumberedSource(4, 4);
    // One to one, pixel centres fall on texel corners: each pixel filters four texels at alpha
    // weight 63, so (2, 1) has red (0 + 60) x 2 x 63 >> 8 = 0x1D and green (0 + 50) x 2 x 63 >> 8 =
    // 0x18, stored as they are (A = 252); in 565 that is 3 << 11 | 6 << 5 = 0x18C0. Stretched, the
    // strip colour (100, 255, 255) is added in full (A = 254): column 1's red 60 adds
    // (60 x 100) >> 8 = 0x17 and row 1's green 50 adds (50 x 255) >> 8 = 0x31 to 0x04.
    struct Row {
        Format format;
        bool stretched;
        Pixels expected;
    };
    // One to one, the next column mixes texel columns 1 and 2: (60 + 120) x 2 x 63 >> 8 = 0x58. In
    // 565 the stretched green 49 is cut to 12 and added to the background's 33, giving 45, and
    // blue 6 is cut to 0 and leaves the background's 1: 0x05A1.
    const Row rows[] = {
        {Format::Argb32, false,
         Block(2, 1, {{0x001D1806, 0x00581806},
                      {0x001D4906, 0x00584906}})},
        {Format::Argb32, true,
         Block(1, 2, {{0x00003527, 0x00173527, 0x00173527, 0x002E3527},
                      {0x00003527, 0x00173527, 0x00173527, 0x00173527},
                      {0x00003527, 0x00173527, 0x00173527, 0x00173527}})},
        {Format::Rgb565, false,
         Block(2, 1, {{0x18C0, 0x58C0},
                      {0x1A40, 0x5A40}})},
        {Format::Rgb565, true,
         Block(1, 2, {{0x05A1, 0x15A1, 0x15A1, 0x2DA1},
                      {0x05A1, 0x15A1, 0x15A1, 0x15A1},
                      {0x05A1, 0x15A1, 0x15A1, 0x15A1}})},
        {Format::Rgb555, false,
         Block(2, 1, {{0x0C60, 0x2C60},
                      {0x0D20, 0x2D20}})},
        {Format::Rgb555, true,
         Block(1, 2, {{0x04E1, 0x0CE1, 0x0CE1, 0x18E1},
                      {0x04E1, 0x0CE1, 0x0CE1, 0x0CE1},
                      {0x04E1, 0x0CE1, 0x0CE1, 0x0CE1}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        SCOPED_TRACE(row.stretched ? "stretched" : "one to one");
        Check(row.format,
              [&](MemorySurfaceImage& image) {
                  // The stretch maps 2 x 1.5 source pixels onto 4 x 3, half a source pixel a step
                  // both ways. In the unstretched draw the filter for the first pixel also takes
                  // texel column 0 and row 0, although the source rectangle starts at (1, 1).
                  if (row.stretched)
                      image.StretchBltTri(source.get(), Color(100, 255, 255, 255), 1, FRect(0.5, 1.0, 2.0, 1.5),
                                          Rect(1, 2, 4, 3), false);
                  else
                      image.BltTri(source.get(), 2.0f, 1.0f, Color(255, 255, 255, 255), 0, Rect(1, 1, 2, 2), true);
              },
              row.expected);
    }
}

// When an image's logical size differs from its pixel grid, source rectangles are in logical units
// while sampling happens on the grid. Both a stretch and a rotation have to respect that.
TEST_F(NativeRasterised, SourcesWithAGridOfTheirOwnGoThroughTheRasteriser)
{
    // A 4 x 4 grid shown as 2 x 2.
    auto source = NumberedSource(4, 4);
    // From here on Rect(0, 0, 2, 2) means the whole image, although it holds 16 pixels; read as
    // grid units it would select just a quarter.
    source->SetLogicalSize(2, 2);
    // Stretched, one grid texel a pixel from column -1: rows 2, 3 and 4 filter texel rows 0 and 0,
    // 0 and 1, 1 and 2, for green 0, (0 + 50) x 2 x 63 >> 8 = 0x18 and (50 + 100) x 2 x 63 >> 8 =
    // 0x49.
    struct Row {
        Format format;
        bool rotated;
        Pixels expected;
    };
    // Red in the stretched rows follows the same filter across: columns 0, 1 and 2 mix texel
    // columns 0 and 1, 1 and 2, 2 and 3, for 0x1D, 0x58 and (120 + 180) x 2 x 63 >> 8 = 0x93.
    // Column -1 and row 5 fall outside the clip, which leaves the 3 x 3 block.
    const Row rows[] = {
        {Format::Argb32, false,
         Block(0, 2, {{0x001D0006, 0x00580006, 0x00930006},
                      {0x001D1806, 0x00581806, 0x00931806},
                      {0x001D4906, 0x00584906, 0x00934906}})},
        {Format::Argb32, true,
         Block(2, 1, {{0x000F0006, 0x006A3006, 0x00B16E06},
                      {Background, 0x001D7B06, Background}})},
        {Format::Rgb565, false,
         Block(0, 2, {{0x1800, 0x5800, 0x9000},
                      {0x18C0, 0x58C0, 0x90C0},
                      {0x1A40, 0x5A40, 0x9240}})},
        {Format::Rgb565, true,
         Block(2, 1, {{0x0800, 0x6980, 0xB360},
                      {Background, 0x1BC0, Background}})},
        {Format::Rgb555, false,
         Block(0, 2, {{0x0C00, 0x2C00, 0x4800},
                      {0x0C60, 0x2C60, 0x4860},
                      {0x0D20, 0x2D20, 0x4920}})},
        {Format::Rgb555, true,
         Block(2, 1, {{0x0400, 0x34C0, 0x59A0},
                      {Background, 0x0DE0, Background}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(FormatName(row.format));
        SCOPED_TRACE(row.rotated ? "rotated" : "stretched");
        Check(row.format,
              [&](MemorySurfaceImage& image) {
                  // Rotated: smooth, about a point off the centre. Stretched: cut by the clip
                  // rectangle on the left and below, bilinear.
                  if (row.rotated)
                      image.BltRotated(source.get(), 3.0f, 1.0f, Rect(0, 0, 2, 2), Rect(0, 0, 8, 6),
                                       Color(255, 255, 255, 255), 0, 0.7, 0.5f, 1.5f);
                  else
                      image.StretchBlt(source.get(), Rect(-1, 2, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 8, 5),
                                       Color(255, 255, 255, 255), 0, true);
              },
              row.expected);
    }
}

} // namespace
} // namespace Vorn
