#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/Matrix3.h"

#include "tests/support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

// A background with the given pixels at (x, y) and to its right, one row per entry.
std::vector<uint32_t> Expected(int width, int height, uint32_t background, int x, int y,
                               const std::vector<std::vector<uint32_t>>& rows)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), background);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            pixels[(static_cast<size_t>(y) + r) * static_cast<size_t>(width) + static_cast<size_t>(x) + c] = rows[r][c];
    return pixels;
}

struct FloatCase {
    const char* name;
    uint32_t source;
    uint32_t dest;
    float x;
    float y;
    Color color;
    int drawMode;
    // The drawn block: its corner, size and pixel.
    int blockX;
    int blockY;
    int blockWidth;
    int blockHeight;
    uint32_t expected;
};

// A uniform 4 x 4 source: the sampling keeps its first and last column and its last row out, so
// at a whole position only source columns 1 and 2 and rows 0 to 2 land.
const FloatCase FloatCases[] = {
    // On a pixel centre w00 = 254: red (255 x 254) >> 8 = 253, and t >= 251 makes it opaque.
    {"white on whole pixels", 0xFFFFFFFF, 0xFF000000, 2.0f, 2.0f, Color::White, 0, 3, 2, 2, 3, 0xFFFDFDFD},
    {"white between pixels", 0xFFFFFFFF, 0xFF000000, 1.5f, 2.25f, Color::White, 0, 2, 3, 3, 3, 0xFFFBFBFB},
    // t = 127: the destination shows through, A = 160, red 32256 / 160 = 201, blue 8127 / 160 = 50.
    {"half alpha over a translucent destination", 0x80FF0000, 0x400000FF, 2.0f, 2.0f, Color::White, 0, 3, 2, 2, 3,
     0x9FC90032},
    {"tinted", 0xFFFFFFFF, 0xFF000000, 2.0f, 2.0f, Color(255, 128, 0, 200), 0, 3, 2, 2, 3, 0xFFC56300},
    {"additive keeps the destination alpha", 0xFF808080, 0x80102030, 2.0f, 2.0f, Color::White, 1, 3, 2, 2, 3,
     0x808F9FAF},
    {"additive tinted", 0xFF808080, 0x80102030, 2.0f, 2.0f, Color(255, 128, 0, 200), 1, 3, 2, 2, 3, 0x80735130},
    {"any mode but 0 adds", 0xFF808080, 0x80102030, 2.0f, 2.0f, Color::White, 2, 3, 2, 2, 3, 0x808F9FAF},
    {"transparent source changes nothing", 0x00FFFFFF, 0x12345678, 2.0f, 2.0f, Color::White, 0, 3, 2, 2, 3,
     0x12345678},
};

TEST(MemoryImageBltAtFloat, UniformSourcesInEveryMode)
{
    for (const FloatCase& row : FloatCases) {
        SCOPED_TRACE(row.name);
        auto source = NewFilled(4, 4, row.source);
        auto dest = NewFilled(8, 8, row.dest);
        dest->BltAtFloat(source.get(), row.x, row.y, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), row.color, row.drawMode);
        const std::vector<uint32_t> blockRow(static_cast<size_t>(row.blockWidth), row.expected);
        const std::vector<std::vector<uint32_t>> block(static_cast<size_t>(row.blockHeight), blockRow);
        EXPECT_TRUE(HasPixels(*dest, Expected(8, 8, row.dest, row.blockX, row.blockY, block)));
    }
}

TEST(MemoryImageBltAtFloat, TenByTenAtAWholePositionDrawsEightColumnsAndNineRows)
{
    auto source = NewFilled(10, 10, 0xFFFFFFFF);
    auto dest = NewFilled(30, 30, 0xFF000000);
    dest->BltAtFloat(source.get(), 10.0f, 10.0f, Rect(0, 0, 10, 10), Rect(0, 0, 30, 30), Color::White, 0);
    std::vector<std::vector<uint32_t>> block(9, std::vector<uint32_t>(8, 0xFFFDFDFD));
    EXPECT_TRUE(HasPixels(*dest, Expected(30, 30, 0xFF000000, 11, 10, block)));
}

TEST(MemoryImageBltAtFloat, ClipRectangleLimitsTheDrawnPixels)
{
    auto source = NewFilled(10, 10, 0xFFFFFFFF);
    auto dest = NewFilled(30, 30, 0xFF000000);
    dest->BltAtFloat(source.get(), 10.0f, 10.0f, Rect(0, 0, 10, 10), Rect(14, 0, 3, 12), Color::White, 0);
    std::vector<std::vector<uint32_t>> block(2, std::vector<uint32_t>(3, 0xFFFDFDFD));
    EXPECT_TRUE(HasPixels(*dest, Expected(30, 30, 0xFF000000, 14, 10, block)));

    // A clip rectangle larger than the image only reaches the image's own pixels.
    auto edge = NewFilled(12, 12, 0xFF000000);
    edge->BltAtFloat(source.get(), 5.0f, -3.0f, Rect(0, 0, 10, 10), Rect(-100, -100, 1000, 1000), Color::White, 0);
    std::vector<std::vector<uint32_t>> corner(6, std::vector<uint32_t>(6, 0xFFFDFDFD));
    EXPECT_TRUE(HasPixels(*edge, Expected(12, 12, 0xFF000000, 6, 0, corner)));
}

TEST(MemoryImageBltAtFloat, PalettisedSourceIsReadThroughItsPalette)
{
    auto source = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> palette(256, 0xFFFFFFFF);
    palette[9] = 0x80FF0000;
    source->SetPaletteData(std::vector<uint8_t>(16, 9), 4, 4, palette);
    auto dest = NewFilled(8, 8, 0x400000FF);
    dest->BltAtFloat(source.get(), 2.0f, 2.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0);
    std::vector<std::vector<uint32_t>> block(3, std::vector<uint32_t>(2, 0x9FC90032));
    EXPECT_TRUE(HasPixels(*dest, Expected(8, 8, 0x400000FF, 3, 2, block)));
    EXPECT_FALSE(source->palette.empty());
}

TEST(MemoryImageBltRotated, QuarterTurnAboutTheCentre)
{
    // Red counts the source column, green the row.
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            pixels.push_back(0xFF000000 | (10 * x) << 16 | (10 * y) << 8);
    auto source = NewImage(5, 4, pixels);
    auto dest = NewFilled(12, 12, 0xFF000000);
    dest->BltRotated(source.get(), 3.0f, 3.0f, Rect(0, 0, 5, 4), Rect(0, 0, 12, 12), Color::White, 0, M_PI / 2,
                     2.5f, 2.0f);
    // Turned counter-clockwise: columns run down the screen, rows to the right.
    EXPECT_TRUE(HasPixels(*dest, Expected(12, 12, 0xFF000000, 4, 4,
                                          {{0xFF220400, 0xFF220E00, 0xFF221800},
                                           {0xFF180400, 0xFF180E00, 0xFF181800},
                                           {0xFF0E0400, 0xFF0E0E00, 0xFF0E1800}})));
}

TEST(MemoryImageBltRotated, SourceRectangleOffTheImageSamplesOnlyTheImage)
{
    auto source = NewFilled(4, 4, 0xFFFFFFFF);
    auto reference = NewFilled(16, 16, 0xFF000000);
    reference->BltAtFloat(source.get(), 7.0f, 6.0f, Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color::White, 0);
    auto dest = NewFilled(16, 16, 0xFF000000);
    dest->BltAtFloat(source.get(), 5.0f, 4.0f, Rect(-2, -2, 9, 9), Rect(0, 0, 16, 16), Color::White, 0);
    EXPECT_TRUE(SamePixels(*dest, *reference));
}

TEST(MemoryImageBltRotated, NothingToDrawLeavesTheImageUnchanged)
{
    struct Case {
        const char* name;
        float x;
        double angle;
        Rect clipRect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bounds outside the clip rectangle", 2.0f, 0.3, Rect(10, 10, 6, 6)},
        {"empty clip rectangle", 2.0f, 0.3, Rect(0, 0, 0, 16)},
        {"position not a number", nan, 0.3, Rect(0, 0, 16, 16)},
        {"angle not a number", 2.0f, std::numeric_limits<double>::quiet_NaN(), Rect(0, 0, 16, 16)},
        {"position far outside", 3e38f, 0.3, Rect(0, 0, 16, 16)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto source = NewFilled(4, 4, 0xFFFFFFFF);
        auto dest = NewFilled(16, 16, 0xFF000000);
        CurrentDrawFrame = 5;
        const int changes = dest->changeCount;
        dest->BltRotated(source.get(), row.x, 2.0f, Rect(0, 0, 4, 4), row.clipRect, Color::White, 0, row.angle,
                         2.0f, 2.0f);
        EXPECT_EQ(dest->changeCount, changes);
        EXPECT_EQ(source->lastDrawnFrame, 5);
        EXPECT_TRUE(HasPixels(*dest, std::vector<uint32_t>(256, 0xFF000000)));
        CurrentDrawFrame = 0;
    }
}

TEST(MemoryImageBltRotated, OnlyMemoryImagesAreDrawn)
{
    Image plain;
    plain.width = 4;
    plain.height = 4;
    auto dest = NewFilled(8, 8, 0xFF000000);
    const int changes = dest->changeCount;
    dest->BltRotated(&plain, 1.0f, 1.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.5, 2.0f, 2.0f);
    dest->StretchBlt(&plain, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, true);
    dest->BltRotated(nullptr, 1.0f, 1.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.5, 2.0f, 2.0f);
    EXPECT_EQ(dest->changeCount, changes);
}

// Every angle and position keeps the 2 x 2 samples on the source and the writes on the image.
TEST(MemoryImageBltRotated, AnyAngleStaysInsideBothImages)
{
    auto source = NewFilled(7, 5, 0xC0FF8040);
    auto palettised = std::make_unique<MemoryImage>(nullptr);
    palettised->SetPaletteData(std::vector<uint8_t>(35, 1), 7, 5, std::vector<uint32_t>(256, 0xC0FF8040));
    for (int step = 0; step < 64; ++step) {
        SCOPED_TRACE(step);
        const double angle = step * M_PI / 32;
        auto dest = NewFilled(9, 9, 0x80000000);
        auto fromPalette = NewFilled(9, 9, 0x80000000);
        const float x = static_cast<float>(step % 7) - 3.3f;
        dest->BltRotated(source.get(), x, -1.7f, Rect(0, 0, 7, 5), Rect(0, 0, 9, 9), Color::White, step % 2, angle,
                         3.5f, 2.5f);
        fromPalette->BltRotated(palettised.get(), x, -1.7f, Rect(0, 0, 7, 5), Rect(0, 0, 9, 9), Color::White,
                                step % 2, angle, 3.5f, 2.5f);
        EXPECT_TRUE(SamePixels(*fromPalette, *dest));
    }
}

// Records what reaches the matrix blit, which the triangle rasteriser draws.
class MatrixRecorder : public MemoryImage {
public:
    MatrixRecorder() : MemoryImage(nullptr) { SetBits(std::vector<uint32_t>(64, 0xFF000000), 8, 8); }

    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override
    {
        ++calls;
        lastImage = image;
        lastX = x;
        lastY = y;
        lastMatrix = matrix;
        lastClip = clipRect;
        lastColor = color;
        lastMode = drawMode;
        lastSrc = srcRect;
        lastSmooth = linearBlend;
    }

    int calls = 0;
    Image* lastImage = nullptr;
    float lastX = 0.0f;
    float lastY = 0.0f;
    Matrix3 lastMatrix;
    Rect lastClip;
    Color lastColor;
    int lastMode = 0;
    Rect lastSrc;
    bool lastSmooth = false;
};

TEST(MemoryImageStretchBlt, TintedStretchGoesThroughTheMatrixBlit)
{
    auto source = NewFilled(4, 2, 0xFFFFFFFF);
    MatrixRecorder dest;
    const Color tint(255, 0, 0, 128);
    dest.StretchBlt(source.get(), Rect(1, 2, 8, 6), Rect(0, 0, 4, 2), Rect(0, 0, 8, 8), tint, 1, true);
    ASSERT_EQ(dest.calls, 1);
    EXPECT_EQ(dest.lastImage, source.get());
    EXPECT_FLOAT_EQ(dest.lastX, 5.0f);
    EXPECT_FLOAT_EQ(dest.lastY, 5.0f);
    EXPECT_FLOAT_EQ(dest.lastMatrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(dest.lastMatrix.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(dest.lastMatrix.m[0][2], 0.0f);
    EXPECT_EQ(dest.lastClip, Rect(0, 0, 8, 8));
    EXPECT_EQ(dest.lastColor, tint);
    EXPECT_EQ(dest.lastMode, 1);
    EXPECT_EQ(dest.lastSrc, Rect(0, 0, 4, 2));
    EXPECT_FALSE(dest.lastSmooth);

    dest.StretchBlt(source.get(), Rect(1, 2, 8, 6), Rect(0, 0, 4, 2), Rect(0, 0, 8, 8), tint, 0, false);
    EXPECT_TRUE(dest.lastSmooth);

    // A source rectangle of width 0 draws nothing.
    dest.StretchBlt(source.get(), Rect(1, 2, 8, 6), Rect(0, 0, 0, 2), Rect(0, 0, 8, 8), tint, 0, false);
    EXPECT_EQ(dest.calls, 2);
    EXPECT_TRUE(HasPixels(dest, std::vector<uint32_t>(64, 0xFF000000)));
}

TEST(MemoryImageBltRotated, SourceWithItsOwnGridGoesThroughTheMatrixBlit)
{
    auto source = NewFilled(8, 8, 0xFFFFFFFF);
    source->SetLogicalSize(4, 4);
    MatrixRecorder dest;
    dest.BltRotated(source.get(), 2.0f, 3.0f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, M_PI / 2, 1.0f,
                    1.0f);
    ASSERT_EQ(dest.calls, 1);
    EXPECT_FLOAT_EQ(dest.lastX, 0.0f);
    EXPECT_TRUE(dest.lastSmooth);
    // The rectangle's centre, 2 from its corner, turns about (1, 1) and lands at (3, 4) + (1, -1).
    FPoint centre = dest.lastMatrix.TransformPoint(FPoint(0.0f, 0.0f));
    EXPECT_NEAR(centre.x, 4.0f, 1e-5);
    EXPECT_NEAR(centre.y, 3.0f, 1e-5);
}

TEST(MemoryImageStretchBlt, ClipStretchRectsCutsTheSourceInProportion)
{
    FRect src;
    Rect dest;
    ASSERT_TRUE(MemoryImage::ClipStretchRects(Rect(0, 0, 4, 4), Rect(2, 1, 4, 100), Rect(0, 0, 8, 8), src, dest));
    EXPECT_EQ(dest, Rect(2, 1, 4, 7));
    EXPECT_DOUBLE_EQ(src.x, 1.0);
    EXPECT_DOUBLE_EQ(src.y, 0.5);
    EXPECT_DOUBLE_EQ(src.width, 2.0);
    EXPECT_DOUBLE_EQ(src.height, 3.5);

    EXPECT_FALSE(MemoryImage::ClipStretchRects(Rect(0, 0, 4, 4), Rect(20, 0, 4, 4), Rect(0, 0, 8, 8), src, dest));
    EXPECT_FALSE(MemoryImage::ClipStretchRects(Rect(0, 0, 0, 4), Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), src, dest));
    EXPECT_FALSE(MemoryImage::ClipStretchRects(Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Rect(0, 0, 0, 8), src, dest));
}

TEST(MemoryImageStretchBlt, FastStretchSamplesTheNearestPixel)
{
    // Red counts the source column, green the row; over opaque black an opaque channel c comes
    // out as (c x 255) >> 8 = c - 1.
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            pixels.push_back(0xFF000000 | (10 + 10 * x) << 16 | (10 + 10 * y) << 8);
    auto source = NewImage(4, 4, pixels);
    auto dest = NewFilled(8, 8, 0xFF000000);
    dest->StretchBlt(source.get(), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, true);
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            expected.push_back(0xFF000000 | (9 + 10 * (x / 2)) << 16 | (9 + 10 * (y / 2)) << 8);
    EXPECT_TRUE(HasPixels(*dest, expected));

    // Clipped: the columns kept are those the unclipped stretch puts there.
    auto clipped = NewFilled(8, 8, 0xFF000000);
    clipped->StretchBlt(source.get(), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), Rect(3, 5, 4, 2), Color::White, 0, true);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            if (x < 3 || x >= 7 || y < 5 || y >= 7)
                expected[y * 8 + x] = 0xFF000000;
    EXPECT_TRUE(HasPixels(*clipped, expected));
}

// Random pixels from a fixed seed; alpha is drawn from the values where the blends branch as
// often as from the whole range, and the destination is opaque in half the pixels.
std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed, bool opaqueHalf)
{
    std::mt19937 random(seed);
    static const uint32_t Alphas[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels) {
        const uint32_t colour = random() & 0xFFFFFF;
        uint32_t alpha = random() % 2 == 0 ? Alphas[random() % 6] : random() & 0xFF;
        if (opaqueHalf && random() % 2 == 0)
            alpha = 255;
        pixel = alpha << 24 | colour;
    }
    return pixels;
}

std::string PathName(MemoryImage::BlitPath path)
{
    switch (path) {
    case MemoryImage::BlitPath::Fastest:
        return "fastest";
    case MemoryImage::BlitPath::Avx2:
        return "AVX2";
    case MemoryImage::BlitPath::Sse2:
        return "SSE2";
    case MemoryImage::BlitPath::Reference:
        break;
    }
    return "reference";
}

struct StretchCase {
    const char* name;
    Rect destRect;
    Rect srcRect;
};

// Draws the stretch with the reference and with each vector path over the same pixels and
// compares them.
void ExpectStretchSameAsReference(MemoryImage& source, const std::vector<uint32_t>& background, int width,
                                  int height, const Rect& destRect, const Rect& srcRect)
{
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
    auto expected = NewImage(width, height, background);
    expected->StretchBlt(&source, destRect, srcRect, Rect(0, 0, width, height), Color::White, 0, true);
    for (MemoryImage::BlitPath path : VectorPaths) {
        SCOPED_TRACE(PathName(path));
        MemoryImage::SetBlitPath(path);
        auto actual = NewImage(width, height, background);
        actual->StretchBlt(&source, destRect, srcRect, Rect(0, 0, width, height), Color::White, 0, true);
        EXPECT_TRUE(SamePixels(*actual, *expected));
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

TEST(MemoryImageStretchBlt, FastStretchVectorPathsGiveTheReferenceBits)
{
    // Widths 1 to 70 reach every tail length; the source rectangles reach off the source grid,
    // so gathered rows hold columns to skip at both ends.
    std::vector<StretchCase> cases = {
        {"enlarged 1.7", Rect(3, 1, 68, 51), Rect(2, 3, 40, 30)},
        {"halved", Rect(1, 2, 20, 15), Rect(0, 0, 40, 30)},
        {"reaching off the source", Rect(0, 0, 61, 43), Rect(-5, -4, 52, 41)},
        {"reaching off the destination", Rect(-7, -3, 90, 70), Rect(1, 1, 37, 29)},
        // Eight columns of a stretch by 1/2 or more lie within 16 source pixels; at 0.45 some
        // groups spread wider, at 0.3 all of them.
        {"whole source halved", Rect(5, 5, 22, 17), Rect(0, 0, 44, 33)},
        {"whole source enlarged 1.3", Rect(0, 0, 57, 43), Rect(0, 0, 44, 33)},
        {"shrunk 0.6", Rect(2, 0, 26, 20), Rect(1, 2, 43, 31)},
        {"shrunk 0.45", Rect(0, 0, 20, 15), Rect(0, 0, 44, 33)},
        {"shrunk 0.3", Rect(9, 4, 13, 10), Rect(0, 0, 44, 33)},
        // A group starts at column 29, the first whose 16 pixels would pass the row's end.
        {"unscaled to the end of the rows", Rect(0, 0, 39, 33), Rect(5, 0, 39, 33)},
    };
    for (int32_t width = 1; width <= 70; ++width)
        cases.push_back({"width", Rect(width % 5, 3, width, 7), Rect(width % 3, 1, 9 + width % 31, 5)});

    auto source = NewImage(44, 33, RandomPixels(44 * 33, 7, false));
    const std::vector<uint32_t> background = RandomPixels(80 * 60, 11, true);
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.destRect.width));
        ExpectStretchSameAsReference(*source, background, 80, 60, c.destRect, c.srcRect);
    }
}

// The widest gather takes 16 columns within 32 pixels of the first, which needs a wide source
// to run: stretches by 1/2 or more, below it, and groups ending on the row's last pixel (from
// column 68 of 100) or reaching past it (from 69).
TEST(MemoryImageStretchBlt, FastStretchOfAWideSourceGivesTheReferenceBits)
{
    const StretchCase cases[] = {
        {"halved", Rect(3, 1, 50, 10), Rect(0, 0, 100, 20)},
        {"shrunk 0.55", Rect(0, 2, 55, 11), Rect(0, 0, 100, 20)},
        {"shrunk 0.45", Rect(1, 0, 45, 9), Rect(0, 0, 100, 20)},
        {"enlarged 1.7", Rect(0, 0, 119, 34), Rect(30, 0, 70, 20)},
        {"unscaled to the last pixel", Rect(0, 0, 96, 20), Rect(4, 0, 96, 20)},
        {"unscaled past the last pixel", Rect(0, 0, 95, 20), Rect(5, 0, 95, 20)},
    };
    auto source = NewImage(100, 20, RandomPixels(100 * 20, 5, false));
    const std::vector<uint32_t> background = RandomPixels(120 * 40, 13, true);
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectStretchSameAsReference(*source, background, 120, 40, c.destRect, c.srcRect);
    }
}

// Rows wide enough for whole vector steps of the gather, on every path: red counts the source
// column, green the row, and over opaque black an opaque channel c comes out as c - 1.
TEST(MemoryImageStretchBlt, FastStretchOfWideRowsSamplesTheNearestPixelOnEveryPath)
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 40; ++x)
            pixels.push_back(0xFF000000 | (10 + 6 * x) << 16 | (10 + 60 * y) << 8);
    auto source = NewImage(40, 4, pixels);
    struct Case {
        const char* name;
        Rect destRect;
        // Destination pixels per source pixel, as a fraction.
        uint32_t numerator;
        uint32_t denominator;
    };
    const Case cases[] = {
        {"halved", Rect(0, 0, 20, 2), 1, 2},
        {"doubled", Rect(0, 0, 80, 8), 2, 1},
    };
    for (MemoryImage::BlitPath path : {MemoryImage::BlitPath::Reference, MemoryImage::BlitPath::Sse2,
                                       MemoryImage::BlitPath::Avx2, MemoryImage::BlitPath::Fastest}) {
        MemoryImage::SetBlitPath(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + PathName(path));
            auto dest = NewFilled(80, 8, 0xFF000000);
            dest->StretchBlt(source.get(), c.destRect, Rect(0, 0, 40, 4), Rect(0, 0, 80, 8), Color::White, 0, true);
            std::vector<uint32_t> expected(80 * 8, 0xFF000000);
            for (uint32_t y = 0; y < static_cast<uint32_t>(c.destRect.height); ++y) {
                for (uint32_t x = 0; x < static_cast<uint32_t>(c.destRect.width); ++x) {
                    const uint32_t column = x * c.denominator / c.numerator;
                    const uint32_t row = y * c.denominator / c.numerator;
                    expected[y * 80 + x] = 0xFF000000 | (9 + 6 * column) << 16 | (9 + 60 * row) << 8;
                }
            }
            EXPECT_TRUE(HasPixels(*dest, expected));
        }
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

TEST(MemoryImageStretchBlt, FastStretchOntoItselfReadsWhatEarlierRowsWrote)
{
    // Enlarging the top rows downward over themselves: each destination row must see the rows
    // drawn before it, on the vector path as on the reference.
    const std::vector<uint32_t> pixels = RandomPixels(16 * 16, 3, false);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
    auto expected = NewImage(16, 16, pixels);
    expected->StretchBlt(expected.get(), Rect(0, 1, 16, 15), Rect(0, 0, 10, 9), Rect(0, 0, 16, 16), Color::White, 0,
                         true);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    auto actual = NewImage(16, 16, pixels);
    actual->StretchBlt(actual.get(), Rect(0, 1, 16, 15), Rect(0, 0, 10, 9), Rect(0, 0, 16, 16), Color::White, 0, true);
    EXPECT_TRUE(SamePixels(*actual, *expected));
}

struct RotatedCase {
    const char* name;
    double angle;
    float x;
    float y;
    Color color;
    int drawMode;
};

// Rotated blits with the reference and with each vector path over the same pixels, compared bit
// for bit. Angles in every quadrant and on the axes give both signs of each step and steps of 0;
// sources of every width from 2 to 41 give spans of every length, so every tail occurs; alpha
// takes the values where the blend branches, so the weights' total t reaches 0, the edge at 251
// and everything between. Over the random destination half the pixels are translucent, which
// the vector form hands to the reference's division; over the opaque one it blends them itself.
TEST(MemoryImageBltRotated, VectorPathsGiveTheReferenceBits)
{
    const RotatedCase cases[] = {
        {"thirty degrees", M_PI / 6, 10.3f, 6.6f, Color::White, 0},
        {"unturned at a fraction", 0.0, 12.25f, 9.5f, Color::White, 0},
        {"quarter turn", M_PI / 2, 11.0f, 7.0f, Color::White, 0},
        {"half turn", M_PI, 9.7f, 8.2f, Color::White, 0},
        {"backwards", -2.2, 13.1f, 5.4f, Color::White, 0},
        {"tinted", 0.7, 10.5f, 6.1f, Color(30, 140, 250, 220), 0},
        {"grey, opaque tint", -0.4, 11.9f, 7.3f, Color(90, 90, 90), 0},
        {"tint alpha 1", 2.9, 8.8f, 9.9f, Color(200, 100, 50, 1), 0},
        {"tint channels out of range", 4.0, 10.0f, 8.0f, Color(300, -20, 255, 400), 0},
        {"additive", 1.1, 10.4f, 6.8f, Color::White, 1},
        {"additive tinted", 5.5, 9.2f, 7.7f, Color(30, 140, 250, 220), 1},
    };
    const int width = 80;
    const int height = 64;
    std::vector<std::vector<uint32_t>> backgrounds = {RandomPixels(width * height, 21, true),
                                                      RandomPixels(width * height, 22, true)};
    for (uint32_t& pixel : backgrounds[1])
        pixel |= 0xFF000000;
    auto source = NewImage(41, 37, RandomPixels(41 * 37, 23, false));
    for (const RotatedCase& c : cases) {
        for (int sourceWidth = 2; sourceWidth <= 41; ++sourceWidth) {
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(sourceWidth));
            const Rect srcRect(41 - sourceWidth, sourceWidth % 3, sourceWidth, 37 - sourceWidth % 3);
            for (const std::vector<uint32_t>& background : backgrounds) {
                MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
                auto expected = NewImage(width, height, background);
                expected->BltRotated(source.get(), c.x, c.y, srcRect, Rect(0, 0, width, height), c.color, c.drawMode,
                                     c.angle, 0.5f * static_cast<float>(sourceWidth), 17.0f);
                for (MemoryImage::BlitPath path : VectorPaths) {
                    SCOPED_TRACE(PathName(path));
                    MemoryImage::SetBlitPath(path);
                    auto actual = NewImage(width, height, background);
                    actual->BltRotated(source.get(), c.x, c.y, srcRect, Rect(0, 0, width, height), c.color,
                                       c.drawMode, c.angle, 0.5f * static_cast<float>(sourceWidth), 17.0f);
                    EXPECT_TRUE(SamePixels(*actual, *expected));
                }
            }
            if (HasFailure()) {
                MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
                return;
            }
        }
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

// Clipped to a rectangle and to the destination's edges: spans start and end anywhere in a step.
TEST(MemoryImageBltRotated, ClippedVectorPathsGiveTheReferenceBits)
{
    auto source = NewImage(30, 30, RandomPixels(30 * 30, 31, false));
    const std::vector<uint32_t> background = RandomPixels(40 * 40, 32, true);
    for (int clip = 0; clip < 12; ++clip) {
        SCOPED_TRACE(clip);
        const Rect clipRect(clip * 3 - 8, clip * 2 - 5, 17 + clip, 50 - clip * 3);
        const float x = static_cast<float>(clip) * 1.37f - 4.0f;
        MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
        auto expected = NewImage(40, 40, background);
        expected->BltRotated(source.get(), x, 3.5f, Rect(0, 0, 30, 30), clipRect, Color::White, 0, 0.3 * clip, 15.0f,
                             15.0f);
        for (MemoryImage::BlitPath path : VectorPaths) {
            SCOPED_TRACE(PathName(path));
            MemoryImage::SetBlitPath(path);
            auto actual = NewImage(40, 40, background);
            actual->BltRotated(source.get(), x, 3.5f, Rect(0, 0, 30, 30), clipRect, Color::White, 0, 0.3 * clip, 15.0f,
                               15.0f);
            EXPECT_TRUE(SamePixels(*actual, *expected));
        }
    }
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
}

TEST(MemoryImageBltRotated, OntoItselfReadsWhatEarlierPixelsWrote)
{
    // Unturned at a fraction, one pixel right of itself: each pixel samples the one drawn just
    // before it, on the vector path as on the reference.
    const std::vector<uint32_t> pixels = RandomPixels(24 * 8, 4, false);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Reference);
    auto expected = NewImage(24, 8, pixels);
    expected->BltRotated(expected.get(), 0.5f, 0.25f, Rect(0, 0, 24, 8), Rect(0, 0, 24, 8), Color::White, 0, 0.0,
                         0.0f, 0.0f);
    MemoryImage::SetBlitPath(MemoryImage::BlitPath::Fastest);
    auto actual = NewImage(24, 8, pixels);
    actual->BltRotated(actual.get(), 0.5f, 0.25f, Rect(0, 0, 24, 8), Rect(0, 0, 24, 8), Color::White, 0, 0.0, 0.0f,
                       0.0f);
    EXPECT_TRUE(SamePixels(*actual, *expected));
}

TEST(MemoryImageStretchBlt, UntintedStretchBlendsNormallyInEveryDrawMode)
{
    auto source = NewFilled(2, 2, 0x80FF0000);
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast);
        auto normal = NewFilled(4, 4, 0xFF0000FF);
        auto additive = NewFilled(4, 4, 0xFF0000FF);
        normal->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, fast);
        additive->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 1,
                             fast);
        EXPECT_TRUE(SamePixels(*additive, *normal));
        EXPECT_EQ(normal->GetBits()[0], 0xFF7F007Fu);
    }
}

TEST(MemoryImageSlowStretchBlt, OpaqueColourComesOutAs255TimesTheChannelOver256)
{
    struct Case {
        const char* name;
        int srcSize;
        int destSize;
    };
    const Case cases[] = {{"enlarged twice", 4, 8}, {"same size", 4, 4}, {"halved", 8, 4}, {"one to many", 1, 5}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto source = NewFilled(row.srcSize, row.srcSize, 0xFFFFFFFF);
        auto dest = NewFilled(8, 8, 0x20123456);
        dest->StretchBlt(source.get(), Rect(0, 0, row.destSize, row.destSize), Rect(0, 0, row.srcSize, row.srcSize),
                         Rect(0, 0, 8, 8), Color::White, 0, false);
        std::vector<std::vector<uint32_t>> block(static_cast<size_t>(row.destSize),
                                                 std::vector<uint32_t>(static_cast<size_t>(row.destSize), 0xFFFEFEFE));
        EXPECT_TRUE(HasPixels(*dest, Expected(8, 8, 0x20123456, 0, 0, block)));
    }
}

TEST(MemoryImageSlowStretchBlt, FiltersAcrossThenDown)
{
    // Colours of transparent pixels take part in the average.
    const std::vector<uint32_t> pixels = {
        0xFFFF0000, 0x800000FF, 0x0000FF00, 0xFFFFFFFF, 0xFF00FF00, 0x40FF00FF, 0xFF000080, 0xC0808080,
        0xFF112233, 0xFF445566, 0x00000000, 0xFFFFFF00, 0x80FF8040, 0xFF0000FF, 0xFFFF0000, 0x10FFFFFF,
    };
    auto corner = NewImage(2, 2, {pixels[0], pixels[1], pixels[2], pixels[3]});
    auto enlarged = NewFilled(3, 3, 0xFF000000);
    enlarged->StretchBlt(corner.get(), Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3), Color::White, 0, false);
    EXPECT_TRUE(HasPixels(*enlarged, {0xFFFE0000, 0xFF5F0060, 0xFF00007F, 0xFF3F3F00, 0xFF4F4F50, 0xFF5F5FBF,
                                      0xFF000000, 0xFF407F40, 0xFFFEFEFE}));

    auto source = NewImage(4, 4, pixels);
    auto halved = NewFilled(2, 2, 0xFF000000);
    halved->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White, 0, false);
    EXPECT_TRUE(HasPixels(*halved, {0xFF562B56, 0xFF406C56, 0xFF4A3566, 0xFF614020}));

    auto shrunk = NewFilled(3, 3, 0xFF000000);
    shrunk->StretchBlt(source.get(), Rect(0, 0, 3, 3), Rect(0, 0, 4, 4), Rect(0, 0, 3, 3), Color::White, 0, false);
    EXPECT_TRUE(HasPixels(*shrunk, {0xFF882835, 0xFF0A2030, 0xFF7FA385, 0xFF296B38, 0xFF2C0B43, 0xFF6F6F31,
                                    0xFF6B3B46, 0xFF5A085E, 0xFF614D3A}));
}

// The enlarging pass reads each sample's right neighbour, also for two spare cells past the last
// destination column; none of those reads may leave the source rectangle or the pixel buffer.
TEST(MemoryImageSlowStretchBlt, EnlargingReadsStayInsideTheSourceRectangle)
{
    // At the image's right edge the spare cells' neighbours would lie past the buffer's end.
    auto source = NewFilled(4, 4, 0xFF808080);
    auto palettised = std::make_unique<MemoryImage>(nullptr);
    palettised->SetPaletteData(std::vector<uint8_t>(16, 0), 4, 4, std::vector<uint32_t>(256, 0xFF808080));
    for (MemoryImage* image : {source.get(), palettised.get()}) {
        auto dest = NewFilled(7, 7, 0xFF000000);
        dest->StretchBlt(image, Rect(0, 0, 7, 7), Rect(0, 0, 4, 4), Rect(0, 0, 7, 7), Color::White, 0, false);
        EXPECT_TRUE(HasPixels(*dest, std::vector<uint32_t>(49, 0xFF7F7F7F)));
    }

    // Columns right of the rectangle do not count: the same rectangle cut out of a wider image
    // gives the same pixels. 188 columns from 4 is a width where rounding puts the last sample
    // on the rectangle's last column with a weight left for its neighbour.
    std::vector<uint32_t> wide = {0xFF102030, 0x80405060, 0xFF708090, 0xC0A0B0C0, 0xFFFFFFFF, 0xFFFFFFFF,
                                  0x40102030, 0xFF405060, 0x00708090, 0xFFA0B0C0, 0xFFFFFFFF, 0xFFFFFFFF};
    auto inWide = NewImage(6, 2, wide);
    auto alone = NewImage(4, 2, {wide[0], wide[1], wide[2], wide[3], wide[6], wide[7], wide[8], wide[9]});
    for (int width : {7, 188}) {
        SCOPED_TRACE(width);
        auto fromWide = NewFilled(188, 3, 0xFF000000);
        auto fromAlone = NewFilled(188, 3, 0xFF000000);
        fromWide->StretchBlt(inWide.get(), Rect(0, 0, width, 3), Rect(0, 0, 4, 2), Rect(0, 0, 188, 3), Color::White,
                             0, false);
        fromAlone->StretchBlt(alone.get(), Rect(0, 0, width, 3), Rect(0, 0, 4, 2), Rect(0, 0, 188, 3), Color::White,
                              0, false);
        EXPECT_TRUE(SamePixels(*fromWide, *fromAlone));
    }
}

TEST(MemoryImageSlowStretchBlt, AreasReachingOffBothImagesAreCut)
{
    auto source = NewFilled(4, 4, 0xFFFFFFFF);
    auto dest = NewFilled(6, 6, 0xFF000000);
    // Straight calls are not clipped by StretchBlt: a destination off the grid and a source
    // area off the image.
    dest->SlowStretchBlt(*source, Rect(-3, -3, 12, 12), FRect(-2.0, -2.0, 8.0, 8.0), Color::White);
    dest->FastStretchBlt(*source, Rect(-3, -3, 12, 12), FRect(-2.0, -2.0, 8.0, 8.0), Color::White);
    dest->SlowStretchBlt(*source, Rect(0, 0, 6, 6), FRect(std::nan(""), 0.0, 4.0, 4.0), Color::White);
    dest->FastStretchBlt(*source, Rect(0, 0, 6, 6), FRect(0.0, 0.0, 1e300, 4.0), Color::White);
    const uint32_t* bits = dest->GetBits();
    EXPECT_EQ(bits[36], PixelGuardWord);
}

} // namespace
} // namespace Vorn
