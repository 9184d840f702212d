#include "VornAppFramework/graphics/MemoryImage.h"

#include "tests/support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

MemoryImage Filled(int width, int height, uint32_t pixel)
{
    MemoryImage image(nullptr);
    image.SetBits(std::vector<uint32_t>(static_cast<size_t>(width * height), pixel), width, height);
    return image;
}

struct PlacedPixel {
    int x = 0;
    int y = 0;
    uint32_t value = 0;
};

// A width x height grid of the background with the given pixels placed on it.
std::vector<uint32_t> Grid(int width, int height, uint32_t background, const std::vector<PlacedPixel>& placed)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), background);
    for (const PlacedPixel& pixel : placed)
        pixels[static_cast<size_t>(pixel.y * width + pixel.x)] = pixel.value;
    return pixels;
}

// A grid drawn as text rows: 'X' is the marked value, '.' the background.
std::vector<uint32_t> Marked(const std::vector<std::string>& rows, uint32_t marked, uint32_t background)
{
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char cell : row)
            pixels.push_back(cell == 'X' ? marked : background);
    return pixels;
}

TEST(MemoryImagePixels, FillRectBlendsOver)
{
    struct Row {
        const char* name;
        uint32_t dest;
        Color color;
        uint32_t expected;
    };
    static const Row rows[] = {
        // m = 128, v = 255, each channel c x 255 >> 8.
        { "half over transparent", 0x00000000, Color(10, 20, 30, 128), 0x8009131D },
        { "alpha 0 over opaque", 0xFF123456, Color(9, 9, 9, 0), 0xFF123456 },
        { "alpha 0 over transparent", 0x00000000, Color(9, 9, 9, 0), 0x00000000 },
        { "opaque replaces", 0x00ABCDEF, Color(1, 2, 3, 255), 0xFF010203 },
        // m = 255, v = 128.
        { "half over opaque", 0xFF0000FF, Color(255, 0, 0, 128), 0xFF7F007F },
        // m = 128 + 127 x 128 / 255 = 191, v = 128 x 255 / 191 = 170, 255 x 86 >> 8 = 85.
        { "half over half", 0x80FFFFFF, Color(0, 0, 0, 128), 0xBF555555 },
        // m = 1 + 254 / 255 = 1, v = 255.
        { "weight 1 over alpha 1", 0x01FFFFFF, Color(0, 0, 0, 1), 0x01000000 },
        { "alpha 254 over alpha 254", 0xFE000000, Color(255, 255, 255, 254), 0xFEFEFEFE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int drawMode : { 0, 1 }) {
            MemoryImage image = Filled(3, 2, row.dest);
            image.FillRect(Rect(1, 0, 2, 1), row.color, drawMode);
            EXPECT_TRUE(HasPixels(image, Grid(3, 2, row.dest, { { 1, 0, row.expected }, { 2, 0, row.expected } })));
        }
    }
}

TEST(MemoryImagePixels, RectanglesAreClampedToThePixelGrid)
{
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* name;
        Rect rect;
        std::vector<std::string> marked;
    };
    static const Row rows[] = {
        { "inside", Rect(1, 1, 2, 1), { "....", ".XX.", "...." } },
        { "over the top-left corner", Rect(-2, -1, 3, 3), { "X...", "X...", "...." } },
        { "over the bottom-right corner", Rect(3, 2, 5, 5), { "....", "....", "...X" } },
        { "huge", Rect(Min / 2, Min / 2, Max, Max), { "XXXX", "XXXX", "XXXX" } },
        { "right edge overflowing int32", Rect(2, 0, Max, 1), { "..XX", "....", "...." } },
        { "negative size", Rect(2, 2, -2, -1), { "....", "....", "...." } },
        { "beyond the right edge", Rect(4, 0, 1, 3), { "....", "....", "...." } },
        { "above the top", Rect(0, -5, 4, 5), { "....", "....", "...." } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage filled = Filled(4, 3, 0xFF000000);
        filled.FillRect(row.rect, Color(1, 2, 3), 0);
        EXPECT_TRUE(HasPixels(filled, Marked(row.marked, 0xFF010203, 0xFF000000)));

        MemoryImage cleared = Filled(4, 3, 0xFF000000);
        cleared.ClearRect(row.rect);
        EXPECT_TRUE(HasPixels(cleared, Marked(row.marked, 0x00000000, 0xFF000000)));
    }
}

TEST(MemoryImagePixels, DrawingClampsToAnOwnGridSize)
{
    // 4 x 2 pixels shown as 2 x 1: the grid, not the logical size, bounds the drawing.
    MemoryImage image = Filled(4, 2, 0);
    image.SetLogicalSize(2, 1);
    image.FillRect(Rect(1, 0, 10, 10), Color(1, 2, 3), 0);
    EXPECT_TRUE(HasPixels(image, Marked({ ".XXX", ".XXX" }, 0xFF010203, 0)));
}

TEST(MemoryImagePixels, ClearEmptiesEveryPixelAndCountsAsAChange)
{
    MemoryImage image = Filled(3, 2, 0xFFFFFFFF);
    image.GetRunLengthAlpha();
    const int32_t changes = image.changeCount;
    image.Clear();
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(6, 0)));
    EXPECT_EQ(image.changeCount, changes + 1);
    EXPECT_TRUE(image.rlAlphaData.empty());
}

TEST(MemoryImagePixels, SteppedLinePixelWrites)
{
    struct Row {
        const char* name;
        uint32_t dest;
        Color color;
        int drawMode;
        uint32_t expected;
    };
    static const Row rows[] = {
        // (c x 255 + 127) >> 8: 255 is written as 254 and 128 as 127.
        { "opaque white", 0x00000000, Color(255, 255, 255), 0, 0xFFFEFEFE },
        { "opaque grey", 0x00000000, Color(128, 128, 128), 0, 0xFF7F7F7F },
        // p = (c x 128 + 128) >> 8 = 100, 50, 0; q = (p x 255 + 127) >> 8 = 100, 50, 0.
        { "translucent over black", 0xFF000000, Color(200, 100, 0, 128), 0, 0xFF643200 },
        // (128 x 128 + 127) >> 8 = 64 added to q.
        { "translucent over grey", 0xFF808080, Color(200, 100, 0, 128), 0, 0xFFA47240 },
        // Alpha 0 keeps the channels but still makes the pixel opaque.
        { "alpha 0", 0x00123456, Color(0, 0, 0, 0), 0, 0xFF123456 },
        // 0xC8 + 100 = 300, clamped.
        { "additive clamps", 0x00C80000, Color(100, 0, 0, 255), 1, 0xFFFF0000 },
        // k = 100 x 128 / 255 = 50 and 50 x 128 / 255 = 25.
        { "additive scaled by alpha", 0xFF101010, Color(100, 50, 0, 128), 1, 0xFF422910 },
        { "draw mode 2 draws nothing", 0x00123456, Color(255, 255, 255), 2, 0x00123456 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = Filled(2, 2, row.dest);
        // A diagonal through (0, 0) and (1, 1).
        image.DrawLine(0.0, 0.0, 1.0, 1.0, row.color, row.drawMode);
        EXPECT_TRUE(HasPixels(image, Grid(2, 2, row.dest, { { 0, 0, row.expected }, { 1, 1, row.expected } })));
    }
}

TEST(MemoryImagePixels, SteppedLineFollowsTheBresenhamWalk)
{
    const std::vector<std::string> flat = {
        "XX..........",
        "..XXXX......",
        "......XXX...",
        ".........XX.",
    };
    const std::vector<std::string> falling = { flat[3], flat[2], flat[1], flat[0] };
    struct Row {
        const char* name;
        double x1, y1, x2, y2;
        std::vector<std::string> marked;
    };
    const Row rows[] = {
        { "x major", 0.0, 0.0, 10.5, 3.0, flat },
        { "ends swapped", 10.5, 3.0, 0.0, 0.0, flat },
        { "minor axis falling", 0.0, 3.0, 10.5, 0.0, falling },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = Filled(12, 4, 0);
        image.DrawLine(row.x1, row.y1, row.x2, row.y2, Color(255, 255, 255), 0);
        EXPECT_TRUE(HasPixels(image, Marked(row.marked, 0xFFFEFEFE, 0)));
    }

    // y major: the same walk with the axes exchanged.
    MemoryImage image = Filled(4, 12, 0);
    image.DrawLine(0.0, 0.0, 3.0, 10.5, Color(255, 255, 255), 0);
    std::vector<uint32_t> expected(48, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            if (flat[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'X')
                expected[static_cast<size_t>(x * 4 + y)] = 0xFFFEFEFE;
    EXPECT_TRUE(HasPixels(image, expected));
}

TEST(MemoryImagePixels, StraightLinesAreFillRectsInEveryMode)
{
    for (int drawMode : { 0, 1, 2 }) {
        SCOPED_TRACE(drawMode);
        MemoryImage image = Filled(4, 3, 0);
        image.DrawLine(2.9, 1.5, 0.2, 1.5, Color(10, 20, 30, 128), drawMode);
        image.DrawLineAA(3.0, 2.5, 3.0, 0.0, Color(10, 20, 30, 128), drawMode);
        EXPECT_TRUE(HasPixels(image, Marked({ "...X", "XXXX", "...X" }, 0x8009131D, 0)));
    }
}

TEST(MemoryImagePixels, LinesAreClampedToThePixelGrid)
{
    MemoryImage crossing = Filled(8, 8, 0);
    crossing.DrawLine(-5.0, -5.0, 20.0, 20.0, Color(255, 255, 255), 0);
    std::vector<PlacedPixel> diagonal;
    for (int i = 0; i < 8; ++i)
        diagonal.push_back({ i, i, 0xFFFEFEFE });
    EXPECT_TRUE(HasPixels(crossing, Grid(8, 8, 0, diagonal)));

    MemoryImage outside = Filled(4, 4, 0);
    outside.DrawLine(100.0, 100.0, 200.0, 150.0, Color(255, 255, 255), 0);
    outside.DrawLine(-1e12, 2.0, 1e12, 2.0, Color(1, 2, 3), 0);
    outside.DrawLineAA(-50.0, -60.0, 30.0, -1.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(outside, Marked({ "....", "....", "XXXX", "...." }, 0xFF010203, 0)));

    const int32_t changes = outside.changeCount;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    outside.DrawLine(nan, 0.0, 1.0, 1.0, Color(255, 255, 255), 0);
    outside.DrawLineAA(0.0, 0.0, std::numeric_limits<double>::infinity(), 1.0, Color(255, 255, 255), 0);
    EXPECT_EQ(outside.changeCount, changes);
}

// An end far off the grid must not cost a step per pixel of the whole segment: each of these
// finishes at once and draws only where the line crosses the 6 x 4 grid.
TEST(MemoryImagePixels, LinesWithFarEndsDrawOnlyTheirPartOnTheGrid)
{
    struct Row {
        const char* name;
        bool antiAliased;
        double x1, y1, x2, y2;
        std::vector<std::string> marked;
    };
    const std::vector<std::string> row0 = { "XXXXXX", "......", "......", "......" };
    const std::vector<std::string> row2 = { "......", "......", "XXXXXX", "......" };
    const std::vector<std::string> column3 = { "...X..", "...X..", "...X..", "...X.." };
    const std::vector<std::string> none = { "......", "......", "......", "......" };
    const Row rows[] = {
        { "left end at -1e9", false, -1e9, 0.5, 5.5, 2.5, row2 },
        { "left end at -1e18", false, -1e18, 0.5, 5.5, 2.5, row2 },
        { "right end at 1e18", false, 0.5, 0.0, 1e18, 3.0, row0 },
        { "top end at -1e18", false, 1.5, -1e18, 3.5, 3.5, column3 },
        { "passing above", false, -1e18, -5.0, 1e18, -4.0, none },
        { "anti-aliased, left end at -1e18", true, -1e18, 0.5, 5.5, 2.5, row2 },
        { "anti-aliased, right end at 1e18 first", true, 1e18, 3.0, 0.5, 0.0, row0 },
        { "anti-aliased, passing above", true, -1e18, -5.0, 1e18, -4.0, none },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryImage image = Filled(6, 4, 0);
        if (row.antiAliased)
            image.DrawLineAA(row.x1, row.y1, row.x2, row.y2, Color(255, 255, 255), 0);
        else
            image.DrawLine(row.x1, row.y1, row.x2, row.y2, Color(255, 255, 255), 0);
        // Which pixels were touched; their exact weights are pinned by the tests above.
        std::vector<std::string> touched;
        for (int y = 0; y < 4; ++y) {
            std::string line;
            for (int x = 0; x < 6; ++x)
                line += image.GetBits()[y * 6 + x] != 0 ? 'X' : '.';
            touched.push_back(line);
        }
        EXPECT_EQ(touched, row.marked);
    }
}

TEST(MemoryImagePixels, AntiAliasedLineSplitsEachStepBetweenTwoPixels)
{
    // Flat from (0, 0) to (4, 2): step 0x8000, so every other column is split 127 / 128 between
    // its row and the row below. Over transparent black, weight w gives alpha w and 254 colour.
    const std::vector<PlacedPixel> flat = {
        { 0, 0, 0xFFFEFEFE }, { 1, 0, 0x7FFEFEFE }, { 1, 1, 0x80FEFEFE }, { 2, 1, 0xFFFEFEFE },
        { 3, 1, 0x7FFEFEFE }, { 3, 2, 0x80FEFEFE }, { 4, 2, 0x7FFEFEFE },
    };
    MemoryImage forward = Filled(6, 4, 0);
    forward.DrawLineAA(0.0, 0.0, 4.0, 2.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(forward, Grid(6, 4, 0, flat)));

    MemoryImage backward = Filled(6, 4, 0);
    backward.DrawLineAA(4.0, 2.0, 0.0, 0.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(backward, Grid(6, 4, 0, flat)));

    // The bottom rows are cut off by the grid.
    MemoryImage cut = Filled(6, 2, 0);
    cut.DrawLineAA(0.0, 0.0, 4.0, 2.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(cut, Grid(6, 2, 0, { flat[0], flat[1], flat[2], flat[3], flat[4] })));

    // Steep from (0, 0) to (2, 4), on a grid that cuts off its right column.
    MemoryImage steep = Filled(2, 5, 0);
    steep.DrawLineAA(0.0, 0.0, 2.0, 4.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(steep, Grid(2, 5, 0,
                                      { { 0, 0, 0xFFFEFEFE },
                                        { 0, 1, 0x7FFEFEFE },
                                        { 1, 1, 0x80FEFEFE },
                                        { 1, 2, 0xFFFEFEFE },
                                        { 1, 3, 0x7FFEFEFE } })));
}

// A steep line whose ends share a pixel column while its x falls keeps its weight in that
// column: the error grows by |dx| / dy however x runs (8192 a row here), and the column to the
// right takes only the share the line has left.
TEST(MemoryImagePixels, AntiAliasedLineInsideOneColumnStaysThere)
{
    MemoryImage image = Filled(5, 5, 0);
    image.DrawLineAA(2.7, 0.0, 2.2, 4.0, Color(255, 255, 255), 0);
    EXPECT_TRUE(HasPixels(image, Grid(5, 5, 0,
                                      { { 2, 0, 0xFFFEFEFE },
                                        { 2, 1, 0xDFFEFEFE },
                                        { 3, 1, 0x20FEFEFE },
                                        { 2, 2, 0xBFFEFEFE },
                                        { 3, 2, 0x40FEFEFE },
                                        { 2, 3, 0x9FFEFEFE },
                                        { 3, 3, 0x60FEFEFE },
                                        { 2, 4, 0x9FFEFEFE } })));
}

TEST(MemoryImagePixels, AntiAliasedLineScalesItsWeightsByTheColourAlpha)
{
    // Weight 255 becomes (255 x 129) >> 8 = 128: m = 255, v = 128, (255 x 128) >> 8 = 127.
    MemoryImage image = Filled(2, 2, 0xFF000000);
    image.DrawLineAA(0.0, 0.0, 1.0, 1.0, Color(255, 255, 255, 128), 0);
    EXPECT_TRUE(HasPixels(image, Grid(2, 2, 0xFF000000, { { 0, 0, 0xFF7F7F7F }, { 1, 1, 0xFF7F7F7F } })));
}

TEST(MemoryImagePixels, AntiAliasedLineDrawsOnlyInNormalMode)
{
    MemoryImage image = Filled(4, 4, 0xFF102030);
    const int32_t changes = image.changeCount;
    image.DrawLineAA(0.0, 0.0, 3.0, 2.0, Color(255, 255, 255), 1);
    EXPECT_TRUE(HasPixels(image, std::vector<uint32_t>(16, 0xFF102030)));
    EXPECT_EQ(image.changeCount, changes + 1);
}

TEST(MemoryImagePixels, CoverageWeightsTheColour)
{
    // Coverage 0 at alpha 100 gives weight 0; 255 gives (257 x 100) >> 8 = 100, and over opaque
    // black m = 255, v = 100: 200 x 100 >> 8 = 78, 100 -> 39, 50 -> 19.
    const uint8_t coverage[] = { 0, 255, 255 };
    const Span span(0, 0, 3);
    MemoryImage image = Filled(3, 1, 0xFF000000);
    image.FillScanLinesWithCoverage(&span, 1, Color(200, 100, 50, 100), 0, coverage, 0, 0, 3, 1);
    EXPECT_TRUE(HasPixels(image, { 0xFF000000, 0xFF4E2713, 0xFF4E2713 }));

    // Coverage 0 at alpha 128 still gives weight 1: m = 1, v = 255.
    const uint8_t none[] = { 0 };
    const Span one(0, 0, 1);
    MemoryImage faint = Filled(1, 1, 0);
    faint.FillScanLinesWithCoverage(&one, 1, Color(255, 255, 255, 128), 0, none, 0, 0, 1, 1);
    EXPECT_TRUE(HasPixels(faint, { 0x01FEFEFE }));
}

TEST(MemoryImagePixels, CoverageFillTouchesOnlyPixelsOnTheGridAndTheMap)
{
    // A 2 x 2 map at (1, 1) on a 4 x 3 image.
    const uint8_t coverage[] = { 255, 255, 255, 255 };
    const Span spans[] = {
        { 1, -1, 6 },  // crosses the map and both grid edges
        { 0, 0, 4 },   // above the map
        { 2, 2, 100 }, // runs past the map and the grid
        { 3, 0, 4 },   // below the grid and the map
        { -1, 0, 4 },  // above the grid
    };
    MemoryImage image = Filled(4, 3, 0);
    image.FillScanLinesWithCoverage(spans, 5, Color(255, 255, 255), 0, coverage, 1, 1, 2, 2);
    EXPECT_TRUE(HasPixels(image, Marked({ "....", ".XX.", "..X." }, 0xFFFEFEFE, 0)));

    MemoryImage noMap = Filled(2, 1, 0);
    noMap.FillScanLinesWithCoverage(spans, 1, Color(255, 255, 255), 0, nullptr, 0, 0, 2, 1);
    EXPECT_TRUE(HasPixels(noMap, { 0, 0 }));
}

// The vector forms of the translucent FillRect against the per-pixel reference, bit for bit.
class FillPaths : public ::testing::Test {
protected:
    void TearDown() override { MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest); }

    // Fills copies of the pixels with the reference and with each vector path and compares. The
    // images are reused, so that big tables do not spend their time allocating.
    void ExpectSameAsReference(const std::vector<uint32_t>& pixels, int width, int height, const Rect& rect,
                               const Color& color)
    {
        reference.CopyBits(pixels.data(), width, height, false);
        MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
        reference.FillRect(rect, color, 0);
        const uint32_t* expected = reference.GetBits();
        for (MemoryImage::BlitPath path : { MemoryImage::BlitPath::Sse2, MemoryImage::BlitPath::Fastest }) {
            SCOPED_TRACE(path == MemoryImage::BlitPath::Sse2 ? "SSE2" : "fastest");
            fast.CopyBits(pixels.data(), width, height, false);
            MemoryImage::SetBlitPath(path);
            fast.FillRect(rect, color, 0);
            EXPECT_TRUE(HasPixels(fast, std::vector<uint32_t>(expected, expected + reference.PixelCount())));
        }
    }

    MemoryImage reference { nullptr };
    MemoryImage fast { nullptr };
};

// m and v depend only on the two alphas: every pair, each with a few channel values, among them
// the ends. A last row of opaque pixels with every channel value reaches the vector form's
// opaque shortcut at every colour alpha.
TEST_F(FillPaths, EveryColourAlphaOverEveryDestinationAlpha)
{
    const uint32_t channels[] = { 0x000000, 0xFFFFFF, 0x01FE80, 0x7F3CC3 };
    std::vector<uint32_t> pixels;
    for (uint32_t channel : channels)
        for (uint32_t destAlpha = 0; destAlpha < 256; ++destAlpha)
            pixels.push_back(destAlpha << 24 | channel);
    for (uint32_t c = 0; c < 256; ++c)
        pixels.push_back(0xFF000000 | c << 16 | (255 - c) << 8 | (c ^ 0x5A));
    for (int32_t alpha = 1; alpha < 255; ++alpha) {
        SCOPED_TRACE(alpha);
        ExpectSameAsReference(pixels, 256, 5, Rect(0, 0, 256, 5), Color(255, 0, 0x9A, alpha));
        ExpectSameAsReference(pixels, 256, 5, Rect(0, 0, 256, 5), Color(0, 0xFF, 0x31, alpha));
        if (HasFailure())
            return;
    }
}

// Every destination channel value at every destination alpha, for colours whose alphas reach
// the ends and whose channels do.
TEST_F(FillPaths, EveryDestinationChannelAndAlpha)
{
    std::vector<uint32_t> pixels(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            pixels[y * 256 + x] = y << 24 | x << 16 | (255 - x) << 8 | (x ^ 0x5A);
    const Color colors[] = {
        Color(255, 255, 255, 1), Color(0, 0, 0, 254),     Color(10, 20, 30, 128),
        Color(255, 0, 128, 77),  Color(1, 254, 127, 200), Color(40, 90, 200, 255 / 3),
    };
    for (const Color& color : colors) {
        SCOPED_TRACE(Hex(color.ToInt()));
        ExpectSameAsReference(pixels, 256, 256, Rect(0, 0, 256, 256), color);
    }
}

// Random pixels, rectangles of every width up to 70 at every start modulo the vector width and
// reaching past the edges, so every tail length appears.
TEST_F(FillPaths, RandomRowsOfEveryWidthAndOffset)
{
    std::mt19937 random(77);
    auto next = [&]() { return static_cast<uint32_t>(random()); };
    const int width = 80;
    const int height = 3;
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int rectWidth = 1; rectWidth <= 70; ++rectWidth) {
        SCOPED_TRACE(rectWidth);
        for (uint32_t& pixel : pixels) {
            // Mostly opaque, as on a screen, so vectors of every mix of opaque and not occur.
            const uint32_t pick = next() % 4;
            pixel = (pick == 0 ? next() : next() | 0xFF000000);
        }
        const Color color(static_cast<int32_t>(next() & 0xFF), static_cast<int32_t>(next() & 0xFF),
                          static_cast<int32_t>(next() & 0xFF), static_cast<int32_t>(1 + next() % 254));
        for (int x = 0; x < 8; ++x)
            ExpectSameAsReference(pixels, width, height, Rect(x, x % 2, rectWidth, 2), color);
        ExpectSameAsReference(pixels, width, height, Rect(-5, -1, rectWidth, 5), color);
        ExpectSameAsReference(pixels, width, height, Rect(width - rectWidth / 2, 1, rectWidth, 1), color);
        if (HasFailure())
            return;
    }
}

// The opaque fill stores whole aligned vectors between a head and a tail: every width up to 70
// from every start modulo the widest vector, rectangles cut by the edges, and full-width ones,
// which are filled as one run; nothing beside the rectangle may change.
TEST_F(FillPaths, OpaqueFillOfEveryWidthAndOffset)
{
    const int width = 80;
    const int height = 4;
    std::mt19937 random(5);
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (uint32_t& pixel : pixels)
        pixel = static_cast<uint32_t>(random());
    const Color color(0x12, 0x34, 0x56, 255);
    for (int rectWidth = 1; rectWidth <= 70; ++rectWidth) {
        SCOPED_TRACE(rectWidth);
        for (int x = 0; x < 8; ++x)
            ExpectSameAsReference(pixels, width, height, Rect(x, x % 3, rectWidth, 2), color);
        ExpectSameAsReference(pixels, width, height, Rect(width - rectWidth / 2, 1, rectWidth, 2), color);
        if (HasFailure())
            return;
    }
    ExpectSameAsReference(pixels, width, height, Rect(0, 1, width, 2), color);
    ExpectSameAsReference(pixels, width, height, Rect(-3, -2, width + 9, height + 5), color);

    // Pinned: the rectangle holds the colour, the rest is as it was.
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    fast.CopyBits(pixels.data(), width, height, false);
    fast.FillRect(Rect(3, 1, 13, 2), color, 0);
    std::vector<uint32_t> expected = pixels;
    for (int y = 1; y < 3; ++y)
        for (int x = 3; x < 16; ++x)
            expected[static_cast<size_t>(y * width + x)] = 0xFF123456;
    EXPECT_TRUE(HasPixels(fast, expected));
}

} // namespace
} // namespace Vorn
