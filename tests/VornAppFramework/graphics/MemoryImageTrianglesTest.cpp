#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/RasteriserTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {
namespace {

using namespace test;

constexpr uint32_t Background = 0xFF102030;

class MemoryImageTriangles : public ::testing::Test {
protected:
    void SetUp() override
    {
        TriFillInitTable();
        TriFillSetAddTable(Add8().data());
    }

    TriFillContextScope context;
};

// A source whose every pixel differs: 0xFF000000 | column << 8 | row.
std::unique_ptr<MemoryImage> NumberedSource(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(0xFF000000u | static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(row));
    return NewImage(width, height, pixels);
}

uint32_t Numbered(int column, int row)
{
    return 0xFF000000u | static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(row);
}

uint32_t PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetBits()[static_cast<size_t>(y * image.GetBitsWidth() + x)];
}

// The rectangle's pixels are drawn and every other pixel keeps the background.
::testing::AssertionResult DrawsExactly(MemoryImage& image, const Rect& rect)
{
    for (int y = 0; y < image.GetBitsHeight(); ++y) {
        for (int x = 0; x < image.GetBitsWidth(); ++x) {
            const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            if (inside == (PixelAt(image, x, y) == Background))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Hex(PixelAt(image, x, y))
                       << (inside ? ", expected drawn" : ", expected untouched");
        }
    }
    return ::testing::AssertionSuccess();
}

// Nearest sampling through each matrix lands every source pixel where the matrix puts its centre:
// a destination pixel at (X, Y) shows the source pixel whose centre, taken about the source
// rectangle's centre, the matrix carries to (X, Y) - (x, y) + (0.5, 0.5).
TEST_F(MemoryImageTriangles, MatrixBlitPlacesEverySourcePixelWhereTheMatrixPutsIt)
{
    struct Case {
        const char* name;
        Matrix3 matrix;
        // Destination pixel of source pixel (sx, sy) for a 4 x 4 source at (6, 6).
        int (*destX)(int sx, int sy);
        int (*destY)(int sx, int sy);
    };
    Matrix3 quarterTurn;
    quarterTurn.m[0][0] = 0.0f;
    quarterTurn.m[0][1] = -1.0f;
    quarterTurn.m[1][0] = 1.0f;
    quarterTurn.m[1][1] = 0.0f;
    Matrix3 moved;
    moved.m[0][2] = 2.0f;
    moved.m[1][2] = -1.0f;
    const std::vector<Case> cases = {
        { "identity", Matrix3(), [](int sx, int) { return 4 + sx; }, [](int, int sy) { return 4 + sy; } },
        { "translated", moved, [](int sx, int) { return 6 + sx; }, [](int, int sy) { return 3 + sy; } },
        { "quarter turn", quarterTurn, [](int, int sy) { return 7 - sy; }, [](int sx, int) { return 4 + sx; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = NumberedSource(4, 4);
        auto dest = NewFilled(12, 12, Background);
        dest->BltMatrix(source.get(), 6.0f, 6.0f, c.matrix, Rect(0, 0, 12, 12), Color::White, 0, Rect(0, 0, 4, 4),
                        false);
        int drawn = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                EXPECT_EQ(Hex(PixelAt(*dest, c.destX(sx, sy), c.destY(sx, sy))), Hex(Numbered(sx, sy)))
                    << "source pixel " << sx << ", " << sy;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                drawn += PixelAt(*dest, x, y) != Background ? 1 : 0;
        EXPECT_EQ(drawn, 16);
    }
}

TEST_F(MemoryImageTriangles, MatrixBlitScalesASourceRectangleAndKeepsToTheClipAndTheGrid)
{
    // Twice the size: each pixel of the 2 x 2 source rectangle at (1, 1) covers a 2 x 2 block.
    auto source = NumberedSource(4, 4);
    auto dest = NewFilled(8, 8, Background);
    Matrix3 doubled;
    doubled.Scale(2.0f, 2.0f);
    dest->BltMatrix(source.get(), 4.0f, 4.0f, doubled, Rect(0, 0, 8, 8), Color::White, 0, Rect(1, 1, 2, 2), false);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            EXPECT_EQ(Hex(PixelAt(*dest, x, y)), Hex(Numbered(1 + (x - 2) / 2, 1 + (y - 2) / 2)));
    EXPECT_TRUE(DrawsExactly(*dest, Rect(2, 2, 4, 4)));

    // A clip rectangle reaching past the grid is cut to it; the part outside the clip stays.
    auto clipped = NewFilled(8, 8, Background);
    clipped->BltMatrix(source.get(), 4.0f, 4.0f, doubled, Rect(4, 3, 100, 100), Color::White, 0, Rect(0, 0, 4, 4),
                       false);
    EXPECT_TRUE(DrawsExactly(*clipped, Rect(4, 3, 4, 5)));
}

TEST_F(MemoryImageTriangles, MatrixBlitBlendsAddsAndTintsThroughTheFillers)
{
    auto source = NewFilled(2, 2, 0xFF405060);
    // Additive: channel sums, saturated, destination alpha kept.
    auto added = NewFilled(4, 4, 0x80F01010);
    added->BltMatrix(source.get(), 2.0f, 2.0f, Matrix3(), Rect(0, 0, 4, 4), Color::White, 1, Rect(0, 0, 2, 2), false);
    EXPECT_EQ(Hex(PixelAt(*added, 1, 1)), Hex(0x80FF6070));
    EXPECT_EQ(Hex(PixelAt(*added, 0, 0)), Hex(0x80F01010));

    // A strip alpha of 0 draws nothing.
    auto hidden = NewFilled(4, 4, Background);
    hidden->BltMatrix(source.get(), 2.0f, 2.0f, Matrix3(), Rect(0, 0, 4, 4), Color(255, 255, 255, 0), 0,
                      Rect(0, 0, 2, 2), false);
    EXPECT_TRUE(DrawsExactly(*hidden, Rect(0, 0, 0, 0)));

    // A source that is not a MemoryImage draws nothing.
    Image plain;
    hidden->BltMatrix(&plain, 2.0f, 2.0f, Matrix3(), Rect(0, 0, 4, 4), Color::White, 0, Rect(0, 0, 2, 2), false);
    EXPECT_TRUE(DrawsExactly(*hidden, Rect(0, 0, 0, 0)));
}

TEST_F(MemoryImageTriangles, TrianglesAreMovedByTheOffsetAndDrawnUntexturedWithoutAMemoryImage)
{
    // With the offset (0.5, 0.5) the rasteriser sees (0, 0), (4, 0), (0, 4): under the top-left
    // rule it covers the pixels with x + y < 4, less the hypotenuse's own, which is a right edge.
    const std::array<TriFillVertex, 3> triangle = { {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0 },
        { 4.0f, 0.0f, 0.0f, 0.0f, 0 },
        { 0.0f, 4.0f, 0.0f, 0.0f, 0 },
    } };
    Image plain;
    for (const int offset : { 0, 2 }) {
        SCOPED_TRACE(offset);
        auto dest = NewFilled(8, 8, Background);
        dest->BltTrianglesTex(offset == 0 ? nullptr : &plain, triangle.data(), 1, Rect(0, 0, 8, 8), Color::White, 0,
                              0.5f + static_cast<float>(offset), 0.5f, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int cx = x - offset;
                const bool covered = cx >= 0 && y >= 0 && cx + y < 4;
                EXPECT_EQ(Hex(PixelAt(*dest, x, y)), Hex(covered ? 0xFFFFFFFFu : Background)) << x << ", " << y;
            }
    }
}

TEST_F(MemoryImageTriangles, TrianglesUseTheirVertexColoursOnlyWhenOneIsNotZero)
{
    std::array<TriFillVertex, 3> triangle = { {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0xFF0000FF },
        { 6.0f, 0.0f, 0.0f, 0.0f, 0xFF0000FF },
        { 0.0f, 6.0f, 0.0f, 0.0f, 0xFF0000FF },
    } };
    auto coloured = NewFilled(8, 8, Background);
    coloured->BltTrianglesTex(nullptr, triangle.data(), 1, Rect(0, 0, 8, 8), Color::White, 0, 0.5f, 0.5f, false);
    const uint32_t blue = PixelAt(*coloured, 1, 1);
    EXPECT_EQ(blue & 0x00FFFF00u, 0u) << Hex(blue);
    EXPECT_GE(blue & 0xFFu, 250u) << Hex(blue);

    for (TriFillVertex& vertex : triangle)
        vertex.colour = 0;
    auto white = NewFilled(8, 8, Background);
    white->BltTrianglesTex(nullptr, triangle.data(), 1, Rect(0, 0, 8, 8), Color::White, 0, 0.5f, 0.5f, false);
    EXPECT_EQ(Hex(PixelAt(*white, 1, 1)), Hex(0xFFFFFFFF));
}

TEST_F(MemoryImageTriangles, TexturedTrianglesSampleTheirUv)
{
    // Two triangles make the quad (0, 0)-(4, 4) mapping the whole 4 x 4 source one to one.
    const std::array<TriFillVertex, 6> quad = { {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0 },
        { 4.0f, 0.0f, 1.0f, 0.0f, 0 },
        { 0.0f, 4.0f, 0.0f, 1.0f, 0 },
        { 4.0f, 0.0f, 1.0f, 0.0f, 0 },
        { 4.0f, 4.0f, 1.0f, 1.0f, 0 },
        { 0.0f, 4.0f, 0.0f, 1.0f, 0 },
    } };
    auto source = NumberedSource(4, 4);
    auto dest = NewFilled(6, 6, Background);
    dest->BltTrianglesTex(source.get(), quad.data(), 2, Rect(0, 0, 6, 6), Color::White, 0, 1.0f, 1.0f, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Hex(PixelAt(*dest, 1 + x, 1 + y)), Hex(Numbered(x, y)));
    EXPECT_TRUE(DrawsExactly(*dest, Rect(1, 1, 4, 4)));
}

TEST_F(MemoryImageTriangles, SourcesWithTheirOwnGridAreDrawnAsQuadsOnTheLogicalRectangle)
{
    // An 8 x 8 grid shown as a 4 x 4 image: a plain blit covers 4 x 4 pixels at the position,
    // without the matrix blit's half-pixel shift.
    auto source = NewFilled(8, 8, 0xFF00FF00);
    source->SetLogicalSize(4, 4);
    auto dest = NewFilled(8, 8, Background);
    dest->Blt(source.get(), 3, 2, Rect(0, 0, 4, 4), Color::White, 0);
    EXPECT_TRUE(DrawsExactly(*dest, Rect(3, 2, 4, 4)));
    // Bilinear, as the smooth flag is set: the filter's fixed point keeps a uniform green a
    // little under full.
    EXPECT_EQ(PixelAt(*dest, 4, 3) & 0xFFFF00FFu, 0xFF000000u) << Hex(PixelAt(*dest, 4, 3));
    EXPECT_GE((PixelAt(*dest, 4, 3) >> 8) & 0xFFu, 0xF8u) << Hex(PixelAt(*dest, 4, 3));

    // Stretches of such a source land on the destination rectangle, fast and smooth alike.
    for (const bool fast : { true, false }) {
        SCOPED_TRACE(fast);
        auto stretched = NewFilled(8, 8, Background);
        stretched->StretchBlt(source.get(), Rect(1, 1, 6, 5), Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 1,
                              fast);
        EXPECT_TRUE(DrawsExactly(*stretched, Rect(1, 1, 6, 5)));
    }
}

TEST_F(MemoryImageTriangles, TintedStretchesNowDraw)
{
    auto source = NewFilled(2, 2, 0xFFFFFFFF);
    auto dest = NewFilled(8, 8, Background);
    dest->StretchBlt(source.get(), Rect(2, 2, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color(255, 0, 0, 255), 0,
                     true);
    EXPECT_TRUE(DrawsExactly(*dest, Rect(2, 2, 4, 4)));
    EXPECT_EQ(PixelAt(*dest, 3, 3) & 0x0000FFFFu, 0u) << Hex(PixelAt(*dest, 3, 3));
}

TEST_F(MemoryImageTriangles, HelpersDrawIntoAnyBufferAndClipToTheDestinationsGrid)
{
    // BltTriHelper clips to the destination image's grid, not to the buffer it is handed.
    auto source = NewFilled(4, 4, 0xFFFFFFFF);
    auto gridOwner = NewFilled(3, 3, Background);
    std::vector<uint32_t> buffer(6 * 6, Background);
    MemoryImage::BltTriHelper(*gridOwner, source.get(), 1.0f, 1.0f, Color::White, 0, Rect(0, 0, 4, 4), false,
                              buffer.data(), 6 * 4, TriFillFormatArgb);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Hex(buffer[static_cast<size_t>(y * 6 + x)]),
                      Hex(x >= 1 && x < 3 && y >= 1 && y < 3 ? 0xFFFFFFFFu : Background))
                << x << ", " << y;
}

} // namespace
} // namespace Vorn
