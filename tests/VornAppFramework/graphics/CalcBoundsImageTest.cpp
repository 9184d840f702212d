/*
 * Checks the rectangle that a CalcBoundsImage gathers from what is drawn on it, first by calling
 * its operations directly, then through the Graphics that a CalcBoundsImageEx carries. Points pile
 * up in an image for as long as it lives, so the table test builds a new image for each row. The
 * Graphics tests also pin the wide open clip, because a clip cut to a 0 x 0 image would drop the
 * drawing before it could be measured. The last test draws on a PrecacheImage without the renderer
 * and expects the source image to stay unchanged.
 */
#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/PrecacheImage.h"
#include "tests/support/VornPrinters.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace Vorn {

namespace {

using test::Pi;

TEST(CalcBoundsImage, FreshImageHasEmptyBounds)
{
    CalcBoundsImage image;
    // The rectangle alone can't tell an untouched image from one whose drawing has no area, so
    // HasBounds is checked as well.
    EXPECT_FALSE(image.HasBounds());
    EXPECT_EQ(image.GetBoundsRect(), Rect(0, 0, 0, 0));
    EXPECT_FALSE(image.Is3D());
}

TEST(CalcBoundsImage, BoundsRectTruncatesTheCornerAndRoundsTheSize)
{
    CalcBoundsImage image;
    // Both axes span 0.2 to 9.7: the corner 0.2 becomes 0, and the size 9.5 becomes 10.
    image.AddPoint(9.7f, 0.2f);
    image.AddPoint(0.2f, 9.7f);
    EXPECT_EQ(image.GetBoundsRect(), Rect(0, 0, 10, 10));

    // A negative corner truncates toward zero, not down.
    CalcBoundsImage negative;
    negative.AddPoint(-2.5f, -0.7f);
    negative.AddPoint(3.0f, 1.0f);
    // The span from -2.5 to 3.0 is 5.5 wide and gives 6; from -0.7 to 1.0 it is 1.7 high and gives
    // 2.
    EXPECT_EQ(negative.GetBoundsRect(), Rect(-2, 0, 6, 2));
}

// Each image operation straight on the image, and the rectangle it records.
TEST(CalcBoundsImage, EachOperationRecordsWhatItCovers)
{
    MemoryImage source(nullptr);
    source.Create(10, 10);
    const Color white = Color::White;
    const Rect clip(0, 0, 50, 50);
    // Starts at (2, 3) and runs past the 10 x 10 source, yet the blit rows below expect the full
    // 10 x 10: here the size counts, not the position, and nothing is cut to the source.
    const Rect src(2, 3, 10, 10);

    struct Row {
        const char* name;
        std::function<void(CalcBoundsImage&)> draw;
        Rect expected;
    };
    const std::vector<Row> rows = {
        {"PolyFill records the vertices without the translation",
         [&](CalcBoundsImage& image) {
             // The vertices span x 5 to 15 and y 6 to 20. With the translation of 100 added, the
             // corner would be (105, 106).
             const Point points[] = {{5, 6}, {15, 6}, {10, 20}};
             EXPECT_TRUE(image.PolyFill(points, 3, clip, white, 0, 100, 100, true));
         },
         Rect(5, 6, 10, 14)},
        {"FillRect", [&](CalcBoundsImage& image) { image.FillRect(Rect(1, 2, 3, 4), white, 0); }, Rect(1, 2, 3, 4)},
        {"DrawRect ends in FillRect",
         [&](CalcBoundsImage& image) { image.DrawRect(Rect(1, 2, 3, 4), white, 0); }, Rect(1, 2, 4, 5)},
        {"DrawLine", [&](CalcBoundsImage& image) { image.DrawLine(7, 1, 2, 8, white, 0); }, Rect(2, 1, 5, 7)},
        {"DrawLineAA", [&](CalcBoundsImage& image) { image.DrawLineAA(-3, 4, 6, 4, white, 0); }, Rect(-3, 4, 9, 0)},
        {"FillScanLines ends in FillRect",
         [&](CalcBoundsImage& image) {
             // A span reads as y, x, width. Row 5 covers x 2 to 6 and row 6 covers x 1 to 3,
             // together x 1 to 6 over two rows.
             const Span spans[] = {{5, 2, 4}, {6, 1, 2}};
             image.FillScanLines(spans, 2, white, 0);
         },
         Rect(1, 5, 5, 2)},
        {"FillScanLinesWithCoverage",
         [&](CalcBoundsImage& image) {
             // The last row counts in full, so rows 5 to 9 make a height of 5, the empty rows
             // between the spans included.
             const Span spans[] = {{5, 2, 4}, {9, 0, 1}};
             image.FillScanLinesWithCoverage(spans, 2, white, 0, nullptr, 0, 0, 0, 0);
         },
         Rect(0, 5, 6, 5)},
        {"Blt uses the source size", [&](CalcBoundsImage& image) { image.Blt(&source, 4, 5, src, white, 0); },
         Rect(4, 5, 10, 10)},
        {"BltMirror", [&](CalcBoundsImage& image) { image.BltMirror(&source, -4, 5, src, white, 0); },
         Rect(-4, 5, 10, 10)},
        {"BltAtFloat",
         [&](CalcBoundsImage& image) { image.BltAtFloat(&source, 1.5f, 2.25f, src, clip, white, 0); },
         Rect(1, 2, 10, 10)},
        {"StretchBlt is cut to the clip",
         [&](CalcBoundsImage& image) {
             // The destination ends at (60, 65) and the clip at (50, 50), which leaves 10 x 5.
             image.StretchBlt(&source, Rect(40, 45, 20, 20), src, clip, white, 0, false);
         },
         Rect(40, 45, 10, 5)},
        {"StretchBltMirror is not clipped",
         [&](CalcBoundsImage& image) {
             image.StretchBltMirror(&source, Rect(40, 45, 20, 20), src, clip, white, 0, false);
         },
         Rect(40, 45, 20, 20)},
        {"BltMatrix scales about the source centre",
         [&](CalcBoundsImage& image) {
             Matrix3 matrix;
             // The source reaches 5 pixels from its centre, scaled to 10 and 15, so around (20,
             // 30) it covers x 10 to 30 and y 15 to 45.
             matrix.Scale(2.0f, 3.0f);
             image.BltMatrix(&source, 20.0f, 30.0f, matrix, clip, white, 0, src, false);
         },
         Rect(10, 15, 20, 30)},
        {"BltTrianglesTex records every vertex",
         [&](CalcBoundsImage& image) {
             // The count passed below is in triangles, so 2 stands for these six vertices. The
             // lowest x, -1, sits in the second triangle, and the 100, 100 offset is not added.
             const TriFillVertex vertices[] = {{1, 2, 0, 0, 0}, {8, 3, 0, 0, 0}, {4, 9, 0, 0, 0},
                                               {-1, 5, 0, 0, 0}, {2, 2, 0, 0, 0}, {3, 3, 0, 0, 0}};
             image.BltTrianglesTex(&source, vertices, 2, clip, white, 0, 100.0f, 100.0f, false);
         },
         Rect(-1, 2, 9, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CalcBoundsImage image;
        row.draw(image);
        // The DrawLineAA row has a height of 0 and must still count as having bounds.
        EXPECT_TRUE(image.HasBounds());
        EXPECT_EQ(image.GetBoundsRect(), row.expected);
    }
}

TEST(CalcBoundsImage, RotatedBlitCoversTheTurnedSquare)
{
    MemoryImage source(nullptr);
    source.Create(10, 10);
    CalcBoundsImage image;
    image.BltRotated(&source, 0.0f, 0.0f, Rect(0, 0, 10, 10), Rect(0, 0, 50, 50), Color::White, 0, Pi / 4, 5.0f,
                     5.0f);
    // The diagonal, 10 * sqrt(2) = 14.14, centred on (5, 5): from -2.07 to 12.07.
    EXPECT_EQ(image.GetBoundsRect(), Rect(-2, -2, 14, 14));
}

TEST(CalcBoundsImage, PointsAccumulateAcrossOperations)
{
    CalcBoundsImage image;
    image.FillRect(Rect(10, 10, 5, 5), Color::White, 0);
    // The fill covers x 10 to 15 and y 10 to 15, the line x -5 to 0 and y 12 to 13; the union is
    // 20 wide and 5 high.
    image.DrawLine(-5, 12, 0, 13, Color::White, 0);
    EXPECT_EQ(image.GetBoundsRect(), Rect(-5, 10, 20, 5));
}

TEST(CalcBoundsImageEx, DrawsUnclippedThroughItsOwnGraphics)
{
    CalcBoundsImageEx image;
    Graphics& g = image.GetGraphics();
    EXPECT_EQ(g.destImage, &image);
    EXPECT_EQ(g.clipRect, Rect(-1000000, -1000000, 2000000, 2000000));

    // The image is 0 x 0, yet nothing is clipped away, negative coordinates included.
    g.Translate(-30, 5);
    // Lands at x -20 to -16, y 15 to 21 after the translation; the image drawn next covers x 70 to
    // 78, y 5 to 8.
    g.FillRect(10, 10, 4, 6);
    MemoryImage source(nullptr);
    source.Create(8, 3);
    g.DrawImage(&source, 100, 0);
    EXPECT_EQ(image.GetBoundsRect(), Rect(-20, 5, 98, 16));
}

TEST(CalcBoundsImageEx, TakesTheStateOfTheGivenGraphics)
{
    MemoryImage destination(nullptr);
    destination.Create(20, 20);
    Graphics source(&destination);
    source.Translate(7, 9);
    source.SetColor(Color(1, 2, 3, 4));
    source.SetDrawMode(1);
    source.SetClipRect(0, 0, 5, 5);

    // Translation, colour and draw mode are taken over, while the destination and the clip are
    // replaced; a copied 5 x 5 clip would cut the fill below.
    CalcBoundsImageEx image(&source);
    Graphics& g = image.GetGraphics();
    EXPECT_EQ(g.transX, 7.0f);
    EXPECT_EQ(g.transY, 9.0f);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(g.GetDrawMode(), 1);
    EXPECT_EQ(g.destImage, &image);
    EXPECT_EQ(g.clipRect, Rect(-1000000, -1000000, 2000000, 2000000));

    g.FillRect(0, 0, 100, 100);
    EXPECT_EQ(image.GetBoundsRect(), Rect(7, 9, 100, 100));
    // The source Graphics is untouched.
    EXPECT_EQ(source.destImage, &destination);
    EXPECT_EQ(source.clipRect, Rect(7, 9, 5, 5).Intersection(Rect(0, 0, 20, 20)));
}

TEST(SetUnboundedClip, OpensTheClipOfAnyGraphics)
{
    Graphics g;
    SetUnboundedClip(g);
    EXPECT_EQ(g.clipRect, Rect(-1000000, -1000000, 2000000, 2000000));
}

TEST(PrecacheImage, WithoutTheRendererNothingHappens)
{
    PrecacheImage image;
    EXPECT_FALSE(image.Is3D());

    auto source = std::make_unique<MemoryImage>(nullptr);
    source->Create(4, 4);
    // Serves as the witness that none of the draws below altered the source.
    const int32_t changesBefore = source->changeCount;

    Graphics g(&image);
    // The open clip lets the draws through to the image, whatever size it reports.
    SetUnboundedClip(g);
    g.DrawImage(source.get(), 0, 0);
    g.DrawImage(source.get(), Rect(0, 0, 9, 9), Rect(0, 0, 4, 4));
    g.FillRect(0, 0, 5, 5);
    const Point points[] = {{0, 0}, {5, 0}, {0, 5}};
    EXPECT_TRUE(image.PolyFill(points, 3, g.clipRect, Color::White, 0, 0, 0, true));
    EXPECT_EQ(source->changeCount, changesBefore);
}

} // namespace
} // namespace Vorn
