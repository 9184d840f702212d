/*
 * Checks rectangle fills, coverage spans and lines drawn straight onto an image's surface,
 * comparing each result with words worked out by hand. Most tests make a small surface filled with
 * one word, draw once, and pass a map of the changed pixels to a helper that also expects the
 * background word everywhere else. Others start from 32-bit pixels to show when a draw turns them
 * into a surface and when it must leave them alone. Tables repeat a drawing over the 32-bit, 565
 * and 555 formats, because rounding differs between them.
 */
#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/NativeImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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

// The test framework builds a new fixture object for each test, so the layout is saved before the
// body makes a display and is put back after the body's local displays are gone.
class NativeFill : public ::testing::Test {
protected:
    // Keeps the rasteriser's display layout, which every display made here replaces.
    TriFillContextScope context;
};

// The channels of an opaque colour are scaled, not copied: 200, 100 and 50 become 199, 99 and 49
// on 32 bits, or 0xC76331. In 565 the channel plus one multiplies the field maximum, so red is 31
// * 201 >> 8 = 24, green 63 * 101 >> 8 = 24 and blue 31 * 51 >> 8 = 6, or 0xC306.
TEST_F(NativeFill, NormalFillRectWritesThePerFormatColourValue)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        uint32_t dest;
        uint32_t expected;
    };
    static const Row rows[] = {
        // (255 * 255) >> 8 = 254 on 32 bits; (M * 256) >> 8 = M on 16 bits.
        {"opaque white 32", Format::Argb32, Color(255, 255, 255, 255), 0x00000000, 0x00FEFEFE},
        {"opaque white 565", Format::Rgb565, Color(255, 255, 255, 255), 0x0000, 0xFFFF},
        {"opaque white 555", Format::Rgb555, Color(255, 255, 255, 255), 0x0000, 0x7FFF},
        {"opaque colour 32", Format::Argb32, Color(200, 100, 50, 255), 0x00FFFFFF, 0x00C76331},
        {"opaque colour 565", Format::Rgb565, Color(200, 100, 50, 255), 0xFFFF, 0xC306},
        // White at alpha 128: (128 * 255 + 127) >> 8 = 127, one more, times 255 >> 8 = 127.
        {"half white over black 32", Format::Argb32, Color(255, 255, 255, 128), 0x00000000, 0x007F7F7F},
        {"half white over white 32", Format::Argb32, Color(255, 255, 255, 128), 0x00FFFFFF, 0x00FEFEFE},
        {"half white over black 565", Format::Rgb565, Color(255, 255, 255, 128), 0x0000, 0x7BEF},
        {"half white over white 565", Format::Rgb565, Color(255, 255, 255, 128), 0xFFFF, 0xF7DE},
        {"half white over white 555", Format::Rgb555, Color(255, 255, 255, 128), 0x7FFF, 0x7BDE},
        // Alpha 0 leaves the channels and clears the bits outside them.
        {"transparent 32", Format::Argb32, Color(255, 0, 0, 0), 0xAA123456, 0x00123456},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        // The image is larger than the rectangle on all four sides, so a fill that starts early or
        // runs on touches a background word and fails.
        auto image = MakeSurfaceImage(*display, 6, 5, row.dest);
        // The rectangle is x, y, width and height: columns 1 to 3 of rows 2 and 3.
        image->FillRect(Rect(1, 2, 3, 2), row.color, 0);
        EXPECT_TRUE(SurfaceIs(*image, row.dest,
                              {{{1, 2}, row.expected}, {{2, 2}, row.expected}, {{3, 2}, row.expected},
                               {{1, 3}, row.expected}, {{2, 3}, row.expected}, {{3, 3}, row.expected}}));
    }
}

// The colour is multiplied by its alpha, then added field by field with a stop at the field
// maximum. On 555, green has five bits: 25 >> 3 = 3 added to 2 gives 5, where 565 gets 25 >> 2 = 6
// and 2, so 8. Without the stop, red 30 + 6 in 565 would run out of its field.
TEST_F(NativeFill, AdditiveFillRectAddsThePremultipliedColourAndSaturates)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        uint32_t dest;
        uint32_t expected;
    };
    static const Row rows[] = {
        {"white on white 32", Format::Argb32, Color(255, 255, 255, 255), 0x00FFFFFF, 0x00FFFFFF},
        {"white on white 565", Format::Rgb565, Color(255, 255, 255, 255), 0xFFFF, 0xFFFF},
        {"white on white 555", Format::Rgb555, Color(255, 255, 255, 255), 0x7FFF, 0x7FFF},
        // 128 * (100, 50, 200) / 255 = (50, 25, 100), added to (0x10, 0x20, 0x30).
        {"tinted 32", Format::Argb32, Color(100, 50, 200, 128), 0x00102030, 0x00423994},
        // The same cut to 5, 6, 5 bits: (6, 6, 12) added to (1, 2, 1); red saturates at 31.
        {"tinted 565", Format::Rgb565, Color(100, 50, 200, 128), 0x0841, 0x390D},
        {"tinted 565 saturating", Format::Rgb565, Color(100, 50, 200, 128), 0xF041, 0xF90D},
        {"tinted 555", Format::Rgb555, Color(100, 50, 200, 128), 0x0441, 0x1CAD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto image = MakeSurfaceImage(*display, 3, 3, row.dest);
        // Fills the centre pixel alone, so its eight neighbours guard the edges.
        image->FillRect(Rect(1, 1, 1, 1), row.color, 1);
        EXPECT_TRUE(SurfaceIs(*image, row.dest, {{{1, 1}, row.expected}}));
    }
}

// The image starts with 32-bit pixels and no surface. The first fill has to convert the whole
// image, not just the rectangle, and then drop the pixels, which would otherwise be out of date.
TEST_F(NativeFill, FillMakesTheSurfaceTheOnlyCopy)
{
    auto display = test::MakeDisplay32();
    MemorySurfaceImage image(display.get());
    image.SetBits(std::vector<uint32_t>(12, 0xFF336699u), 4, 3);
    image.FillRect(Rect(0, 0, 2, 1), Color(255, 255, 255, 255), 0);
    // The surface is read further down, so the test stops here if there is none.
    ASSERT_TRUE(image.HasSurface());
    EXPECT_TRUE(image.bits.empty());
    EXPECT_TRUE(SurfaceIs(image, 0x00336699, {{{0, 0}, 0x00FEFEFE}, {{1, 0}, 0x00FEFEFE}}));
    EXPECT_EQ(image.lockCount, 0);
}

TEST_F(NativeFill, UnknownDrawModeDrawsNothingAndKeepsThePixels)
{
    // Without a surface the 32-bit pixels are the only copy: a draw that makes none keeps them.
    auto display = test::MakeDisplay32();
    MemorySurfaceImage image(display.get());
    image.SetBits(std::vector<uint32_t>(4, 0xFF336699u), 2, 2);
    image.FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0, 255), 2);
    image.DrawLine(0.0, 0.0, 1.0, 1.0, Color(255, 0, 0, 255), 2);
    // Mode 1 is enough here: a sloping anti-aliased line draws nothing in the additive mode, so it
    // too must keep the pixels.
    image.DrawLineAA(0.0, 0.0, 1.0, 1.0, Color(255, 0, 0, 255), 1);
    EXPECT_FALSE(image.HasSurface());
    EXPECT_TRUE(test::HasPixels(image, std::vector<uint32_t>(4, 0xFF336699u)));
}

// The last pixel has alpha 0, which keeps the image in its 32-bit form. The fill and the plain
// line then write full colours with alpha 0xFF, without the 254 rounding of the surface forms, and
// the additive anti-aliased line adds no blue anywhere.
TEST_F(NativeFill, ImageWithTransparencyFillsAsMemoryImage)
{
    auto display = test::MakeDisplay32();
    MemorySurfaceImage image(display.get());
    image.SetBits({0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0x00000000u}, 3, 2);
    image.FillRect(Rect(0, 0, 2, 1), Color(255, 0, 0, 255), 0);
    image.DrawLine(0.0, 1.0, 1.0, 1.0, Color(0, 255, 0, 255), 0);
    image.DrawLineAA(0.0, 0.0, 2.0, 1.0, Color(0, 0, 255, 255), 1);
    // Not even an attempt to create a surface is allowed here; checking for a surface alone would
    // miss a failed attempt.
    EXPECT_EQ(image.createCalls, 0);
    EXPECT_FALSE(image.HasSurface());
    EXPECT_TRUE(test::HasPixels(image, {0xFFFF0000u, 0xFFFF0000u, 0xFF000000u, 0xFF00FF00u, 0xFF00FF00u, 0u}));
}

// Goes through both fill modes, both line kinds and the coverage spans while locking fails. With
// full coverage and opaque white, a write that got through would replace 0x1234 visibly.
TEST_F(NativeFill, FailedLockDrawsNothing)
{
    auto display = test::MakeDisplay565();
    auto image = MakeSurfaceImage(*display, 3, 3, 0x1234);
    image->failLocks = true;
    image->FillRect(Rect(0, 0, 3, 3), Color(255, 255, 255, 255), 0);
    image->FillRect(Rect(0, 0, 3, 3), Color(255, 255, 255, 255), 1);
    image->DrawLine(0.0, 0.0, 2.0, 1.0, Color(255, 255, 255, 255), 0);
    image->DrawLineAA(0.0, 0.0, 2.0, 1.0, Color(255, 255, 255, 255), 0);
    const Span span(1, 0, 3);
    const uint8_t coverage[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    image->FillScanLinesWithCoverage(&span, 1, Color(255, 255, 255, 255), 0, coverage, 0, 0, 3, 3);
    // Locking works again before the surface is read back for the comparison.
    image->failLocks = false;
    EXPECT_TRUE(SurfaceIs(*image, 0x1234, {}));
    // A lock that failed must not be counted or released, or the count would end above or below
    // zero.
    EXPECT_EQ(image->lockCount, 0);
}

// The weight is ((coverage + 1) * alpha) >> 8, with one added to the coverage but not to the
// alpha. Half cover therefore weighs 128 * 255 >> 8 = 127 and half alpha 256 * 128 >> 8 = 128,
// which makes red 199 * 127 >> 8 = 98 in one row and 199 * 128 >> 8 = 99 in the other. In 16 bits
// white is reduced twice: 31 to 30 as a colour value, then to 29 by the weight 255.
TEST_F(NativeFill, CoverageSpansBlendByMaskAndAlpha)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        uint8_t coverage;
        uint32_t dest;
        uint32_t expected;
    };
    static const Row rows[] = {
        // Weight ((255 + 1) * 255) >> 8 = 255: the plain colour value 0xC76331 at 255/256.
        {"full cover over black 32", Format::Argb32, Color(200, 100, 50, 255), 255, 0x00000000, 0x00C66230},
        {"full cover over white 32", Format::Argb32, Color(200, 100, 50, 255), 255, 0x00FFFFFF, 0x00C76331},
        {"half cover 32", Format::Argb32, Color(200, 100, 50, 255), 127, 0x00000000, 0x00623118},
        {"half alpha 32", Format::Argb32, Color(200, 100, 50, 128), 255, 0x00000000, 0x00633118},
        // Weight (1 * 255) >> 8 = 0 keeps the channels.
        {"no cover 32", Format::Argb32, Color(200, 100, 50, 255), 0, 0x00102030, 0x00102030},
        {"full cover white 565", Format::Rgb565, Color(255, 255, 255, 255), 255, 0x0000, 0xEFBD},
        {"full cover white 555", Format::Rgb555, Color(255, 255, 255, 255), 255, 0x0000, 0x77BD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto image = MakeSurfaceImage(*display, 4, 3, row.dest);
        const std::vector<uint8_t> coverage(12, row.coverage);
        // A span is row, first column and width: row 1, columns 1 and 2. The coverage map is as
        // large as the image, so the pixels around the span show that coverage alone draws
        // nothing.
        const Span span(1, 1, 2);
        image->FillScanLinesWithCoverage(&span, 1, row.color, 0, coverage.data(), 0, 0, 4, 3);
        EXPECT_TRUE(SurfaceIs(*image, row.dest, {{{1, 1}, row.expected}, {{2, 1}, row.expected}}));
    }
}

// The coverage map is smaller than the image and has its own origin. Pixels of a span that lie
// outside it count as uncovered, and its bytes must not be read for them.
TEST_F(NativeFill, CoverageIsReadAtTheMapOffsetAndOnlyWhereTheMapLies)
{
    auto display = test::MakeDisplay32();
    auto image = MakeSurfaceImage(*display, 6, 4, 0x00000000);
    // A 2 x 2 map whose top-left lies at (2, 1): row 1 of the map is {0, 255}.
    const uint8_t coverage[4] = {255, 0, 0, 255};
    // The first span crosses the whole of row 2, where the map covers columns 2 and 3 with 0 and
    // 255, so column 3 alone changes. The second lies on row 3, below the map's last row, and
    // draws nothing.
    const Span spans[] = {Span(2, 0, 6), Span(3, 2, 2)};
    image->FillScanLinesWithCoverage(spans, 2, Color(255, 255, 255, 255), 0, coverage, 2, 1, 2, 2);
    // (255 * 255) >> 8 = 254 taken at 255/256: 253.
    EXPECT_TRUE(SurfaceIs(*image, 0, {{{3, 2}, 0x00FDFDFD}}));
}

// An empty span list, which may come with a null pointer, has to return before the pixels are
// turned into a surface.
TEST_F(NativeFill, CoverageWithNoSpansCreatesNoSurface)
{
    auto display = test::MakeDisplay32();
    MemorySurfaceImage image(display.get());
    image.SetBits(std::vector<uint32_t>(4, 0xFF000000u), 2, 2);
    const uint8_t coverage[4] = {};
    image.FillScanLinesWithCoverage(nullptr, 0, Color(255, 255, 255, 255), 0, coverage, 0, 0, 2, 2);
    EXPECT_EQ(image.createCalls, 0);
    EXPECT_FALSE(image.bits.empty());
}

// Horizontal and vertical lines take the rectangle fill, for plain and anti-aliased calls alike.
// Both ends are included after the fractions are dropped, and the ends may come in either order.
TEST_F(NativeFill, StraightLinesAreFilledRectangles)
{
    auto display = test::MakeDisplay32();
    auto image = MakeSurfaceImage(*display, 8, 8, 0);
    // From x 5.7 back to 2.2 on row 3: columns 2 to 5.
    image->DrawLine(5.7, 3.4, 2.2, 3.4, Color(255, 255, 255, 255), 0);
    // Vertical, rows 5 to 6 of column 7, in the additive mode.
    image->DrawLineAA(7.5, 6.9, 7.5, 5.1, Color(16, 32, 48, 255), 1);
    EXPECT_TRUE(SurfaceIs(*image, 0,
                          {{{2, 3}, 0x00FEFEFE},
                           {{3, 3}, 0x00FEFEFE},
                           {{4, 3}, 0x00FEFEFE},
                           {{5, 3}, 0x00FEFEFE},
                           {{7, 5}, 0x00102030},
                           {{7, 6}, 0x00102030}}));
}

// The error value decides when the minor axis moves. From -1 it goes to 3 at (1, 0), which is
// above zero, so the next step moves down to (2, 1) and leaves -3; then 1 at (3, 1), and down
// again to (4, 2) with -5. The same pixels must result when the ends are swapped.
TEST_F(NativeFill, BresenhamLinesPlotTheStepsOfTheirMajorAxis)
{
    auto display = test::MakeDisplay32();
    const Color white(255, 255, 255, 255);
    // x-major, from either end: inc1 4, inc2 -6, error -1 at the start.
    const Pixels across = {{{0, 0}, 0x00FEFEFE}, {{1, 0}, 0x00FEFEFE}, {{2, 1}, 0x00FEFEFE},
                           {{3, 1}, 0x00FEFEFE}, {{4, 2}, 0x00FEFEFE}, {{5, 2}, 0x00FEFEFE}};
    auto forward = MakeSurfaceImage(*display, 8, 4, 0);
    forward->DrawLine(0.0, 0.0, 5.0, 2.0, white, 0);
    EXPECT_TRUE(SurfaceIs(*forward, 0, across));
    auto backward = MakeSurfaceImage(*display, 8, 4, 0);
    backward->DrawLine(5.0, 2.0, 0.0, 0.0, white, 0);
    EXPECT_TRUE(SurfaceIs(*backward, 0, across));

    // y-major going left: x steps by -1.
    auto down = MakeSurfaceImage(*display, 4, 8, 0);
    // Five rows against two columns: the same error sequence with the axes exchanged, so the
    // column moves where the row did before.
    down->DrawLine(2.0, 0.0, 0.0, 5.0, white, 0);
    EXPECT_TRUE(SurfaceIs(*down, 0,
                          {{{2, 0}, 0x00FEFEFE}, {{2, 1}, 0x00FEFEFE}, {{1, 2}, 0x00FEFEFE},
                           {{1, 3}, 0x00FEFEFE}, {{0, 4}, 0x00FEFEFE}, {{0, 5}, 0x00FEFEFE}}));
}

// A sloping line rounds its colour differently from a rectangle. In 565, red of opaque white is
// (255 * 31 + 15) >> 8 = 30, giving 0xF7DE, while a rectangle fill stores the full 0xFFFF. The
// additive rows give the same words as the rectangle fill.
TEST_F(NativeFill, LineColoursAreRoundedByHalfTheMask)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        int drawMode;
        uint32_t dest;
        uint32_t expected;
    };
    static const Row rows[] = {
        {"opaque white 32", Format::Argb32, Color(255, 255, 255, 255), 0, 0x00000000, 0x00FEFEFE},
        {"opaque white 565", Format::Rgb565, Color(255, 255, 255, 255), 0, 0x0000, 0xF7DE},
        {"opaque white 555", Format::Rgb555, Color(255, 255, 255, 255), 0, 0x0000, 0x7BDE},
        {"half white over black 32", Format::Argb32, Color(255, 255, 255, 128), 0, 0x00000000, 0x007F7F7F},
        {"half white over white 32", Format::Argb32, Color(255, 255, 255, 128), 0, 0x00FFFFFF, 0x00FEFEFE},
        {"half white over white 565", Format::Rgb565, Color(255, 255, 255, 128), 0, 0xFFFF, 0xF7DE},
        {"additive white on white 32", Format::Argb32, Color(255, 255, 255, 255), 1, 0x00FFFFFF, 0x00FFFFFF},
        {"additive white on white 565", Format::Rgb565, Color(255, 255, 255, 255), 1, 0xFFFF, 0xFFFF},
        {"additive tinted 32", Format::Argb32, Color(100, 50, 200, 128), 1, 0x00102030, 0x00423994},
        {"additive tinted 555", Format::Rgb555, Color(100, 50, 200, 128), 1, 0x0441, 0x1CAD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto image = MakeSurfaceImage(*display, 3, 3, row.dest);
        // Two rows against one column start with an error of 2 * 1 - 2 = 0. A zero error keeps the
        // column, so the line plots (0, 0), (0, 1) and then (1, 2).
        image->DrawLine(0.0, 0.0, 1.0, 2.0, row.color, row.drawMode);
        EXPECT_TRUE(SurfaceIs(*image, row.dest,
                              {{{0, 0}, row.expected}, {{0, 1}, row.expected}, {{1, 2}, row.expected}}));
    }
}

// At each step the nearer pixel gets 255 - (E >> 8) and its neighbour on the minor axis gets the
// rest. E = 0x8000 gives 127 and 128; one step later E wraps to 0, the row moves on, and the pixel
// is at full weight with nothing left for a partner.
TEST_F(NativeFill, AntiAliasedLineSharesEachStepBetweenTwoPixels)
{
    struct Row {
        const char* name;
        Format format;
        Color color;
        // The words for the weights 255, 127 and 128 over a black surface.
        uint32_t full;
        uint32_t w127;
        uint32_t w128;
    };
    static const Row rows[] = {
        // 32-bit: (255 * w) >> 8 per channel, the colour's own channel at full weight.
        {"32-bit", Format::Argb32, Color(255, 255, 255, 255), 0x00FEFEFE, 0x007E7E7E, 0x007F7F7F},
        // 565 packed: the colour value 0xF7DE scaled by (w >> 3) / 32.
        {"565", Format::Rgb565, Color(255, 255, 255, 255), 0xEF9D, 0x73AE, 0x7BEF},
        {"555", Format::Rgb555, Color(255, 255, 255, 255), 0x77BD, 0x39CE, 0x3DEF},
        // Alpha 128 scales each weight by 129 / 256 first: 255 -> 128, 127 -> 63, 128 -> 64.
        {"32-bit half alpha", Format::Argb32, Color(255, 255, 255, 128), 0x007F7F7F, 0x003E3E3E, 0x003F3F3F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto display = MakeDisplay(row.format);
        auto image = MakeSurfaceImage(*display, 6, 4, 0);
        // x-major, slope 1/2 from whole coordinates: E starts at 0 and grows by 0x8000 a step.
        image->DrawLineAA(0.0, 0.0, 4.0, 2.0, row.color, 0);
        // The end pixel (4, 2) takes the weight 127 of the step before it, not one of its own.
        EXPECT_TRUE(SurfaceIs(*image, 0,
                              {{{0, 0}, row.full},
                               {{1, 0}, row.w127},
                               {{1, 1}, row.w128},
                               {{2, 1}, row.full},
                               {{3, 1}, row.w127},
                               {{3, 2}, row.w128},
                               {{4, 2}, row.w127}}));
    }
}

// Both ends drop to pixel (3, 3). Blending it once for each end would make it brighter than 229,
// and its partner at weight 25 is not drawn either.
TEST_F(NativeFill, AntiAliasedLineWithBothEndsOnOnePixelDrawsItOnce)
{
    auto display = test::MakeDisplay32();
    auto image = MakeSurfaceImage(*display, 6, 6, 0);
    // E = round(0.2 * 0.5 * 65536) = 6554: weight 255 - 25 = 230, and (255 * 230) >> 8 = 229.
    image->DrawLineAA(3.2, 3.5, 3.7, 3.1, Color(255, 255, 255, 255), 0);
    EXPECT_TRUE(SurfaceIs(*image, 0, {{{3, 3}, 0x00E5E5E5}}));
}

// A partner at column -1 must be skipped: in a surface stored row by row, that address would
// belong to the end of the row above.
TEST_F(NativeFill, AntiAliasedLineDrawsNoPartnerOutsideTheImage)
{
    auto display = test::MakeDisplay32();
    auto image = MakeSurfaceImage(*display, 4, 5, 0);
    // y-major going left, step round(65536 * 1.9 / 3) = 41506: the first step weighs 93 (its
    // partner 162), the second carries E past 0xFFFF (to 17476, weight 187) and moves onto
    // column 0, whose partner would be column -1. Each channel is (255 * weight) >> 8.
    image->DrawLineAA(1.9, 0.0, 0.0, 3.0, Color(255, 255, 255, 255), 0);
    // The start is drawn at full weight on column 1 although x is 1.9. The last pixel repeats the
    // weight 187 of the step before it, so rows 2 and 3 hold the same word.
    EXPECT_TRUE(SurfaceIs(*image, 0,
                          {{{1, 0}, 0x00FEFEFE},
                           {{1, 1}, 0x005C5C5C},
                           {{0, 1}, 0x00A1A1A1},
                           {{0, 2}, 0x00BABABA},
                           {{0, 3}, 0x00BABABA}}));
}

// Pixels at the listed (x, y) positions, all with one word.
Pixels Plotted(std::initializer_list<std::pair<int, int>> positions, uint32_t word)
{
    // A position that isn't listed stays out of the map and is expected to keep the background
    // word. An empty list, as for the lines that pass above, means an untouched image.
    Pixels pixels;
    for (const auto& position : positions)
        pixels[position] = word;
    return pixels;
}

// Converting a double such as 1e18 to a 32-bit integer is undefined in C++, and walking that far
// pixel by pixel would not end in useful time. The ends must therefore be cut while they are still
// doubles, and the cut must keep the slope, or the visible part would move.
TEST_F(NativeFill, LinesWithFarEndsDrawOnlyTheirPartOnTheImage)
{
    struct Row {
        const char* name;
        bool antiAliased;
        double x1, y1, x2, y2;
        Pixels expected;
    };
    // Each far end is cut off two pixels outside the 6 x 4 image, where the line really is:
    // (-1e9, 0.5) to (5.5, 2.5) enters at (-2, 2.49999999), and the anti-aliased walk then has a
    // step of 0 and draws row 2 at weight 255 (0x00FEFEFE), its partners in row 3 at weight 0.
    // Plain lines draw 0x00FEFEFE.
    const std::initializer_list<std::pair<int, int>> row0 = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // Named lists keep their arrays alive until the test ends, so several rows of the table can be
    // built from them.
    const std::initializer_list<std::pair<int, int>> row2 = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};
    // From (1.5, -1e18) to (3.5, 3.5) nearly the whole sideways movement happens far above the
    // image, so the visible part runs straight down column 3.
    const std::initializer_list<std::pair<int, int>> column3 = {{3, 0}, {3, 1}, {3, 2}, {3, 3}};
    const Row rows[] = {
        {"plain, left end at -1e9", false, -1e9, 0.5, 5.5, 2.5, Plotted(row2, 0x00FEFEFE)},
        {"plain, left end at -1e18", false, -1e18, 0.5, 5.5, 2.5, Plotted(row2, 0x00FEFEFE)},
        {"plain, right end at 1e18", false, 0.5, 0.0, 1e18, 3.0, Plotted(row0, 0x00FEFEFE)},
        {"plain, top end at -1e18", false, 1.5, -1e18, 3.5, 3.5, Plotted(column3, 0x00FEFEFE)},
        // Cut at (-2, -2): y-major with inc1 9, inc2 0 and error 4, a diagonal step every row.
        {"plain, both ends far on the diagonal", false, -1e9, -1e9, 2.5, 2.5,
         Plotted({{0, 0}, {1, 1}, {2, 2}}, 0x00FEFEFE)},
        {"plain, passing above", false, -1e18, -5.0, 1e18, -4.0, {}},
        {"anti-aliased, left end at -1e9", true, -1e9, 0.5, 5.5, 2.5, Plotted(row2, 0x00FEFEFE)},
        {"anti-aliased, left end at -1e18", true, -1e18, 0.5, 5.5, 2.5, Plotted(row2, 0x00FEFEFE)},
        // Drawn from the far end, leftwards from column 7.
        {"anti-aliased, right end at 1e18 first", true, 1e18, 3.0, 0.5, 0.0, Plotted(row0, 0x00FEFEFE)},
        {"anti-aliased, top end at -1e18", true, 1.5, -1e18, 3.5, 3.5, Plotted(column3, 0x00FEFEFE)},
        {"anti-aliased, passing above", true, -1e18, -5.0, 1e18, -4.0, {}},
    };
    auto display = test::MakeDisplay32();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new black image, so nothing drawn by an earlier line can hide a missing
        // pixel.
        auto image = MakeSurfaceImage(*display, 6, 4, 0);
        if (row.antiAliased)
            image->DrawLineAA(row.x1, row.y1, row.x2, row.y2, Color(255, 255, 255, 255), 0);
        else
            image->DrawLine(row.x1, row.y1, row.x2, row.y2, Color(255, 255, 255, 255), 0);
        EXPECT_TRUE(SurfaceIs(*image, 0, row.expected));
    }
}

// Sloping anti-aliased lines have no additive form. Vertical and horizontal ones do add, because
// they are filled as rectangles before that choice is reached.
TEST_F(NativeFill, AdditiveAntiAliasedLineDrawsNothing)
{
    auto display = test::MakeDisplay32();
    auto image = MakeSurfaceImage(*display, 4, 4, 0x00102030);
    image->DrawLineAA(0.0, 0.0, 3.0, 2.0, Color(255, 255, 255, 255), 1);
    EXPECT_TRUE(SurfaceIs(*image, 0x00102030, {}));
}

} // namespace
} // namespace Vorn
