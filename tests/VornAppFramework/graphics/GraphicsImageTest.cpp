/*
 * Tests how Graphics turns image draws into blits on its destination. Most tests draw on a
 * BlitRecorder, whose overrides store the arguments they get, so the clipping, translation, source
 * cutting and choice of blit made by Graphics can be read back from the recorded Blit. The Canvas
 * tests draw on a real MemoryImage and look at pixels and at the guard word behind them. Recorded
 * blits pile up, so a test must clear them before it draws again and asks for the single one
 * through Only.
 */
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/Transform.h"
#include "tests/support/VornPrinters.h"
#include "tests/support/Pi.h"
#include "MatrixPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::Pi;

// One blit call a destination received.
struct Blit {
    std::string kind;
    Image* image = nullptr;
    // The position as the blit received it, with integer positions converted to float. Both
    // stretch blits leave it at 0, since their placement is in dest.
    float x = 0.0f;
    float y = 0.0f;
    Rect src;
    // Set by the two stretch blits alone; other kinds leave it at its default.
    Rect dest;
    // Blt and BltMirror take no clip, so for them Graphics has to cut the source and position
    // beforehand and this stays at its default.
    Rect clip;
    Color color;
    // -1 remains just in a Blit that never went through Add, such as the stand-by that Only
    // returns.
    int drawMode = -1;
    double angle = 0.0;
    // The pivot of a rotated blit, measured from the top-left of the source rect: (10, 5) is the
    // middle of a 20 x 10 source.
    float cx = 0.0f;
    float cy = 0.0f;
    Matrix3 matrix;
    // Holds fastStretch for the stretch blits and linearBlend for the matrix blit; kind tells
    // which one applies.
    bool flag = false;
};

// A destination that records the blits it receives.
class BlitRecorder : public Image {
public:
    // The size matters because Graphics limits its clip to the destination; threeD sets the answer
    // of Is3D, which changes the path a float transform takes.
    BlitRecorder(int32_t w, int32_t h, bool threeD = false) : threeDimensional(threeD)
    {
        width = w;
        height = h;
    }

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        Add("Blt", image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode);
    }
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        Add("BltMirror", image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode);
    }
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override
    {
        Add("BltAtFloat", image, x, y, srcRect, color, drawMode).clip = clipRect;
    }
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override
    {
        // The reference points into the blits vector and holds until the next draw is recorded, so
        // the extra fields are filled in at once.
        Blit& blit = Add("BltRotated", image, x, y, srcRect, color, drawMode);
        blit.clip = clipRect;
        blit.angle = angle;
        blit.cx = centerX;
        blit.cy = centerY;
    }
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override
    {
        Blit& blit = Add("StretchBlt", image, 0.0f, 0.0f, srcRect, color, drawMode);
        blit.dest = destRect;
        blit.clip = clipRect;
        blit.flag = fastStretch;
    }
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override
    {
        Blit& blit = Add("StretchBltMirror", image, 0.0f, 0.0f, srcRect, color, drawMode);
        blit.dest = destRect;
        blit.clip = clipRect;
        blit.flag = fastStretch;
    }
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override
    {
        Blit& blit = Add("BltMatrix", image, x, y, srcRect, color, drawMode);
        blit.matrix = matrix;
        blit.clip = clipRect;
        blit.flag = linearBlend;
    }
    bool Is3D() override { return threeDimensional; }

    // Returns the one blit recorded since the last clear. A wrong count fails the test without
    // stopping it, so an empty list must still yield something to refer to: a static default Blit.
    // With several blits the last one is returned. The reference is no longer valid once blits is
    // cleared or grows.
    const Blit& Only() const
    {
        EXPECT_EQ(blits.size(), 1u);
        static const Blit none;
        return blits.empty() ? none : blits.back();
    }

    bool threeDimensional = false;
    std::vector<Blit> blits;

private:
    // Stores the arguments that the blit kinds share and returns the stored element, not the local
    // copy, so that the caller can add what is special to its kind.
    Blit& Add(const char* kind, Image* image, float x, float y, const Rect& src, const Color& color, int drawMode)
    {
        Blit blit;
        blit.kind = kind;
        blit.image = image;
        blit.x = x;
        blit.y = y;
        blit.src = src;
        blit.color = color;
        blit.drawMode = drawMode;
        blits.push_back(blit);
        return blits.back();
    }
};

// Builds an image with a size and a cel grid but no pixels. That is enough for BlitRecorder, which
// keeps the pointer and the arguments and reads no pixel data.
Image SizedImage(int32_t width, int32_t height, int32_t columns = 1, int32_t rows = 1)
{
    Image image;
    image.width = width;
    image.height = height;
    image.columns = columns;
    image.rows = rows;
    return image;
}

using test::Map;

// Where a matrix blit puts the source pixel at (sx, sy) from the source rect's top-left.
FPoint Lands(const Blit& blit, float sx, float sy)
{
    // The matrix works on offsets from the source centre, and x, y say where that centre goes. For
    // a 20 x 10 source scaled by 2 at (107, 208), pixel (0, 0) enters as (-10, -5), becomes (-20,
    // -10) and lands at (87, 198).
    const FPoint p = Map(blit.matrix, sx - static_cast<float>(blit.src.width) * 0.5f,
                         sy - static_cast<float>(blit.src.height) * 0.5f);
    return FPoint(blit.x + p.x, blit.y + p.y);
}

::testing::AssertionResult LandsAt(const Blit& blit, float sx, float sy, float ex, float ey)
{
    const FPoint landed = Lands(blit, sx, sy);
    // The tolerance absorbs the rounding of float matrix products; an exact comparison would fail
    // on rotations.
    if (std::fabs(landed.x - ex) < 1e-3f && std::fabs(landed.y - ey) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "source (" << sx << ", " << sy << ") lands at (" << landed.x << ", "
                                         << landed.y << "), not (" << ex << ", " << ey << ")";
}

TEST(GraphicsImage, WholeImageIsClippedBeforeTheBlit)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    g.SetClipRect(0, 0, 100, 100);

    // The left 5 columns fall outside the clip, so the blit starts at 0 and reads from source
    // column 5.
    g.DrawImage(&image, -5, 0);
    const Blit& blit = dest.Only();
    EXPECT_EQ(blit.kind, "Blt");
    EXPECT_EQ(blit.image, &image);
    EXPECT_EQ(blit.x, 0.0f);
    EXPECT_EQ(blit.y, 0.0f);
    EXPECT_EQ(blit.src, Rect(5, 0, 15, 10));

    // Mirrored, the 5 columns come off the source's right end instead.
    dest.blits.clear();
    g.DrawImageMirror(&image, -5, 0, Rect(0, 0, 20, 10));
    EXPECT_EQ(dest.Only().kind, "BltMirror");
    EXPECT_EQ(dest.Only().x, 0.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 15, 10));

    // Bottom-right clipping, and the truncated translation.
    dest.blits.clear();
    // The position is 90 - 0.5 = 89.5, cut to 89, and 95 + 0.9 = 95.9, cut to 95. Up to the clip
    // edge at 100 that leaves 11 columns and 5 rows.
    g.transX = -0.5f;
    g.transY = 0.9f;
    g.DrawImage(&image, 90, 95);
    EXPECT_EQ(dest.Only().x, 89.0f);
    EXPECT_EQ(dest.Only().y, 95.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 11, 5));
    dest.blits.clear();
    g.DrawImageMirror(&image, 90, 95, Rect(0, 0, 20, 10));
    // Mirrored, the leftmost 11 columns on screen come from source columns 19 down to 9.
    EXPECT_EQ(dest.Only().src, Rect(9, 0, 11, 5));

    // Wholly outside, or a null image: no blit.
    dest.blits.clear();
    g.transX = 0.0f;
    g.transY = 0.0f;
    // Column 100 is already outside a clip of 0 to 100, and at -20 the 20-wide image ends exactly
    // where the clip begins.
    g.DrawImage(&image, 100, 0);
    g.DrawImage(&image, -20, 0);
    g.DrawImage(nullptr, 0, 0);
    g.DrawImageMirror(&image, 0, 100, Rect(0, 0, 20, 10));
    EXPECT_TRUE(dest.blits.empty());
}

TEST(GraphicsImage, TintIsWhiteUnlessImagesAreColourised)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    g.SetColor(Color(10, 20, 30, 200));
    // Scales the alpha of 200 to 100, but just for colourised images: the first draw below still
    // expects an alpha of 255.
    g.SetAlphaScale(0.5f, false);
    g.SetDrawMode(1);
    g.DrawImage(&image, 0, 0);
    EXPECT_EQ(dest.blits.back().color, Color(255, 255, 255, 255));
    EXPECT_EQ(dest.blits.back().drawMode, 1);

    g.SetColorizeImages(true);
    // These four draws go through four different blits, so the tint is checked on the plain,
    // float, rotated and stretched paths.
    g.DrawImage(&image, 0, 0);
    g.DrawImageF(&image, 0.5f, 0.5f);
    g.DrawImageRotated(&image, 0, 0, 1.0);
    g.DrawImage(&image, Rect(0, 0, 40, 20), Rect(0, 0, 20, 10));
    // Starts at 1 because entry 0 is the white draw from before colourising was switched on.
    for (size_t i = 1; i < dest.blits.size(); ++i) {
        SCOPED_TRACE(dest.blits[i].kind);
        EXPECT_EQ(dest.blits[i].color, Color(10, 20, 30, 100));
    }
}

TEST(GraphicsImage, CelsAreCutFromTheGrid)
{
    BlitRecorder dest(800, 600);
    // Four columns and two rows over 100 x 40 make cels of 25 x 20. Cels count along the rows, so
    // cel 5 is column 1, row 1 and starts at (25, 20).
    Image strip = SizedImage(100, 40, 4, 2);
    Graphics g(&dest);
    g.DrawImageCel(&strip, 7, 8, 5);
    EXPECT_EQ(dest.Only().x, 7.0f);
    EXPECT_EQ(dest.Only().y, 8.0f);
    EXPECT_EQ(dest.Only().src, Rect(25, 20, 25, 20));

    dest.blits.clear();
    // With two numbers the form takes column and row: column 3 starts at 75, row 1 at 20.
    g.DrawImageCel(&strip, 0, 0, 3, 1);
    EXPECT_EQ(dest.Only().src, Rect(75, 20, 25, 20));

    dest.blits.clear();
    // One past the end or below zero draws nothing. Column 4 must not wrap to the next row, and 8
    // is the first index past the 4 x 2 grid.
    g.DrawImageCel(&strip, 0, 0, 4, 0);
    g.DrawImageCel(&strip, 0, 0, 0, 2);
    g.DrawImageCel(&strip, 0, 0, -1, 0);
    g.DrawImageCel(&strip, 0, 0, 8);
    g.DrawImageCel(&strip, 0, 0, -1);
    EXPECT_TRUE(dest.blits.empty());
}

TEST(GraphicsImage, SourceRectsAreCutToTheImage)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);

    // The integer form keeps rejecting a rect past the right or bottom edge...
    g.DrawImage(&image, 0, 0, Rect(15, 0, 10, 10));
    g.DrawImage(&image, 0, 0, Rect(0, 5, 10, 10));
    EXPECT_TRUE(dest.blits.empty());
    // ...and cuts one that starts before the image; the rest lands where it would have.
    g.DrawImage(&image, 100, 50, Rect(-5, -2, 10, 10));
    // The 5 columns and 2 rows that lie before the image are skipped on screen too: 100 + 5 and 50
    // + 2.
    EXPECT_EQ(dest.Only().x, 105.0f);
    EXPECT_EQ(dest.Only().y, 52.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 5, 8));

    dest.blits.clear();
    g.DrawImageMirror(&image, 100, 50, Rect(-5, 0, 10, 10));
    // Mirrored, the missing columns would have been at the right end, so the position stays at 100
    // and just the width shrinks.
    EXPECT_EQ(dest.Only().x, 100.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 5, 10));

    dest.blits.clear();
    g.DrawImageF(&image, 10.5f, 20.0f, Rect(-5, -2, 10, 10));
    EXPECT_EQ(dest.Only().kind, "BltAtFloat");
    EXPECT_EQ(dest.Only().x, 15.5f);
    EXPECT_EQ(dest.Only().y, 22.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 5, 8));

    dest.blits.clear();
    // Unlike the integer form, the float form cuts a rect that runs past the right and bottom
    // edges: 15 + 10 becomes 20, and 5 + 10 becomes 10.
    g.DrawImageF(&image, 0.0f, 0.0f, Rect(15, 5, 10, 10));
    EXPECT_EQ(dest.Only().x, 0.0f);
    EXPECT_EQ(dest.Only().src, Rect(15, 5, 5, 5));

    // Stretched, the destination shrinks in proportion to the cut.
    dest.blits.clear();
    // 20 source columns over 40 pixels make 2 pixels a column, so the 10 missing columns take 20
    // pixels off the left.
    g.DrawImage(&image, Rect(0, 0, 40, 40), Rect(-10, 0, 20, 10));
    EXPECT_EQ(dest.Only().kind, "StretchBlt");
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 10, 10));
    EXPECT_EQ(dest.Only().dest, Rect(20, 0, 20, 40));
    dest.blits.clear();
    g.DrawImageMirror(&image, Rect(0, 0, 40, 40), Rect(-10, 0, 20, 10));
    EXPECT_EQ(dest.Only().kind, "StretchBltMirror");
    // The mirrored form loses those 20 pixels on the right, so the destination still starts at 0.
    EXPECT_EQ(dest.Only().dest, Rect(0, 0, 20, 40));

    // Rotated: the centre moves with the cut, so the same pixel stays the pivot.
    dest.blits.clear();
    // A null source rect stands for the whole image.
    g.DrawImageRotatedF(&image, 10.0f, 10.0f, 0.5, 5.0f, 5.0f, nullptr);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 20, 10));
    dest.blits.clear();
    const Rect hangingLeft(-4, 0, 10, 10);
    g.DrawImageRotatedF(&image, 10.0f, 10.0f, 0.5, 5.0f, 5.0f, &hangingLeft);
    // Four columns are cut: x goes from 10 to 14 and cx from 5 to 1, and their sum, the pivot on
    // screen, stays 15.
    EXPECT_EQ(dest.Only().x, 14.0f);
    EXPECT_EQ(dest.Only().cx, 1.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 6, 10));

    // Matrix: image column 0 was column 4 of the rect and still lands there.
    dest.blits.clear();
    // A rotation shows whether the shift caused by the cut is turned along with the picture; an
    // unrotated shift would land elsewhere.
    Matrix3 rotation;
    rotation.Rotate(0.3f);
    g.DrawImageMatrix(&image, rotation, hangingLeft, 50.0f, 50.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 6, 10));
    // The uncut rect is 10 x 10 with its centre at (5, 5), so its column 4, row 3 is the offset
    // (-1, -2) before the rotation.
    const FPoint expected = Map(rotation, 4.0f - 5.0f, 3.0f - 5.0f);
    EXPECT_TRUE(LandsAt(dest.Only(), 0.0f, 3.0f, 50.0f + expected.x, 50.0f + expected.y));
}

TEST(GraphicsImage, EmptySourceRectsDrawNothingInEveryForm)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    // In order: left of the image, above it, negative width, negative height, zero width, starting
    // on the right edge, starting on the bottom edge, and an x one above the lowest int32, whose
    // negation still fits.
    static const Rect empties[] = {
        Rect(-30, 0, 10, 10), Rect(0, -30, 10, 10), Rect(5, 5, -3, 4), Rect(5, 5, 4, -3),
        Rect(5, 5, 0, 4),     Rect(20, 0, 5, 5),    Rect(0, 10, 5, 5), Rect(-2147483647, 0, 5, 5),
    };
    Matrix3 identity;
    for (const Rect& src : empties) {
        SCOPED_TRACE(::testing::PrintToString(src));
        g.DrawImage(&image, 0, 0, src);
        g.DrawImageMirror(&image, 0, 0, src);
        g.DrawImageF(&image, 0.0f, 0.0f, src);
        g.DrawImage(&image, Rect(0, 0, 40, 40), src);
        g.DrawImageMirror(&image, Rect(0, 0, 40, 40), src);
        g.DrawImageRotatedF(&image, 0.0f, 0.0f, 1.0, 2.0f, 2.0f, &src);
        g.DrawImageRotated(&image, 0, 0, 1.0, &src);
        g.DrawImageMatrix(&image, identity, src, 0.0f, 0.0f);
        g.DrawImageBox(src, Rect(0, 0, 50, 50), &image);
        EXPECT_TRUE(dest.blits.empty());
    }

    // The same under a pushed transform.
    g.PushTransform(identity);
    // A pushed matrix, even the identity, sends the draws down the matrix path, which has to
    // reject the same rects by itself.
    for (const Rect& src : empties) {
        SCOPED_TRACE(::testing::PrintToString(src));
        g.DrawImage(&image, 0, 0, src);
        g.DrawImageMirror(&image, 0, 0, src);
        g.DrawImageF(&image, 0.0f, 0.0f, src);
        g.DrawImage(&image, Rect(0, 0, 40, 40), src);
        g.DrawImageRotatedF(&image, 0.0f, 0.0f, 1.0, 2.0f, 2.0f, &src);
        g.DrawImageMatrix(&image, identity, src, 0.0f, 0.0f);
        EXPECT_TRUE(dest.blits.empty());
    }

    // An empty image has no whole-image source either.
    Image empty = SizedImage(0, 0);
    // Goes back to the plain path, so that the empty image is tested without a matrix.
    g.PopTransform();
    g.DrawImage(&empty, 0, 0);
    g.DrawImageF(&empty, 0.0f, 0.0f);
    g.DrawImageRotated(&empty, 0, 0, 1.0);
    g.DrawImageBox(Rect(0, 0, 10, 10), &empty);
    EXPECT_TRUE(dest.blits.empty());
}

TEST(GraphicsImage, FloatStretchedAndRotatedFormsPassTheirGeometry)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    g.SetClipRect(0, 0, 500, 500);
    g.Translate(100, 200);
    g.SetFastStretch(true);

    // The float form adds the translation without truncating it and hands the clip on to the blit
    // instead of cutting the source.
    g.DrawImageF(&image, 1.25f, 2.5f);
    EXPECT_EQ(dest.Only().kind, "BltAtFloat");
    EXPECT_EQ(dest.Only().x, 101.25f);
    EXPECT_EQ(dest.Only().y, 202.5f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 20, 10));
    EXPECT_EQ(dest.Only().clip, Rect(0, 0, 500, 500));

    dest.blits.clear();
    g.DrawImage(&image, Rect(5, 6, 40, 30), Rect(0, 0, 20, 10));
    EXPECT_EQ(dest.Only().dest, Rect(105, 206, 40, 30));
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 20, 10));
    EXPECT_TRUE(dest.Only().flag);
    dest.blits.clear();
    // A destination of zero width draws nothing; the list therefore stays empty for the next draw.
    g.DrawImage(&image, Rect(5, 6, 0, 30), Rect(0, 0, 20, 10));
    EXPECT_TRUE(dest.blits.empty());

    // Without a source rect or centre the pivot is the middle of the image, 20 / 2 and 10 / 2.
    g.DrawImageRotated(&image, 3, 4, 0.75);
    EXPECT_EQ(dest.Only().kind, "BltRotated");
    EXPECT_EQ(dest.Only().x, 103.0f);
    EXPECT_EQ(dest.Only().y, 204.0f);
    EXPECT_EQ(dest.Only().angle, 0.75);
    EXPECT_EQ(dest.Only().cx, 10.0f);
    EXPECT_EQ(dest.Only().cy, 5.0f);

    dest.blits.clear();
    // Odd sizes show that the integer form halves whole numbers: 7 / 2 gives 3 and 5 / 2 gives 2.
    const Rect part(1, 1, 7, 5);
    g.DrawImageRotated(&image, 3, 4, 0.75, &part);
    EXPECT_EQ(dest.Only().cx, 3.0f);
    EXPECT_EQ(dest.Only().cy, 2.0f);
    EXPECT_EQ(dest.Only().src, part);

    dest.blits.clear();
    g.SetLinearBlend(true);
    Matrix3 scale;
    scale.Scale(2.0f, 2.0f);
    // The position passed on is 100 + 7 and 200 + 8; the matrix itself goes through unchanged.
    g.DrawImageMatrix(&image, scale, Rect(0, 0, 20, 10), 7.0f, 8.0f);
    EXPECT_EQ(dest.Only().kind, "BltMatrix");
    EXPECT_EQ(dest.Only().x, 107.0f);
    EXPECT_EQ(dest.Only().y, 208.0f);
    EXPECT_EQ(dest.Only().matrix.m[0][0], 2.0f);
    EXPECT_TRUE(dest.Only().flag);
}

TEST(GraphicsImage, UnderAPushedTransformEveryFormIsAMatrixBlit)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    g.Translate(5, 6);
    Matrix3 move;
    // Together with the translation of (5, 6) this adds (105, 56) to a position, so a draw at (10,
    // 20) lands at (115, 76).
    move.Translate(100.0f, 50.0f);
    g.PushTransform(move);

    // Each row: a draw, and where the source's top-left and bottom-right pixels' corners land.
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing and get the
        // Graphics and the image as arguments.
        void (*draw)(Graphics&, Image&);
        FPoint topLeft;
        FPoint bottomRight;
    };
    // The mirrored rows swap the x values of the two corners and keep y; the half turn swaps both.
    static const Row rows[] = {
        {"whole", [](Graphics& gr, Image& im) { gr.DrawImage(&im, 10, 20); }, {115, 76}, {135, 86}},
        {"float", [](Graphics& gr, Image& im) { gr.DrawImageF(&im, 10.5f, 20.0f); }, {115.5f, 76}, {135.5f, 86}},
        {"mirror", [](Graphics& gr, Image& im) { gr.DrawImageMirror(&im, 10, 20, Rect(0, 0, 20, 10)); },
         {135, 76}, {115, 86}},
        {"stretched", [](Graphics& gr, Image& im) { gr.DrawImage(&im, Rect(0, 0, 40, 30), Rect(0, 0, 20, 10)); },
         {105, 56}, {145, 86}},
        {"stretched mirror",
         [](Graphics& gr, Image& im) { gr.DrawImageMirror(&im, Rect(0, 0, 40, 30), Rect(0, 0, 20, 10)); },
         {145, 56}, {105, 86}},
        {"half turn about the centre", [](Graphics& gr, Image& im) { gr.DrawImageRotated(&im, 0, 0, Pi); },
         {125, 66}, {105, 56}},
        {"cel", [](Graphics& gr, Image& im) { gr.DrawImageCel(&im, 0, 0, 0); }, {105, 56}, {125, 66}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dest.blits.clear();
        row.draw(g, image);
        // Stops the test here if the count is wrong, because blits[0] is read next.
        ASSERT_EQ(dest.blits.size(), 1u);
        const Blit& blit = dest.blits[0];
        EXPECT_EQ(blit.kind, "BltMatrix");
        // The whole placement is folded into the matrix, which leaves the blit position at zero.
        EXPECT_EQ(blit.x, 0.0f);
        EXPECT_EQ(blit.y, 0.0f);
        EXPECT_EQ(blit.src, Rect(0, 0, 20, 10));
        EXPECT_TRUE(LandsAt(blit, 0.0f, 0.0f, row.topLeft.x, row.topLeft.y));
        EXPECT_TRUE(LandsAt(blit, 20.0f, 10.0f, row.bottomRight.x, row.bottomRight.y));
    }

    // A rotation keeps its pivot (cx, cy) at (x + cx, y + cy).
    dest.blits.clear();
    // The pivot is 10 + 3 + 105 = 118 across and 20 + 4 + 56 = 80 down, whatever the angle.
    g.DrawImageRotatedF(&image, 10.0f, 20.0f, 1.0, 3.0f, 4.0f, nullptr);
    EXPECT_TRUE(LandsAt(dest.Only(), 3.0f, 4.0f, 118.0f, 80.0f));

    // A cut source still lands where it would have, whatever the matrix does.
    dest.blits.clear();
    // Half of the source width is missing, which is 20 of the 40 pixels, so the left edge moves
    // from 105 to 125 while the right edge stays at 145.
    g.DrawImage(&image, Rect(0, 0, 40, 30), Rect(-10, 0, 20, 10));
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 10, 10));
    EXPECT_TRUE(LandsAt(dest.Only(), 0.0f, 0.0f, 125.0f, 56.0f));
    EXPECT_TRUE(LandsAt(dest.Only(), 10.0f, 10.0f, 145.0f, 86.0f));

    // A matrix draw adds its position and the translation before the pushed matrix.
    dest.blits.clear();
    Matrix3 scale;
    scale.Scale(2.0f, 2.0f);
    // The source corner is (-10, -5) from the centre and doubles to (-20, -10). Adding (1, 2), (5,
    // 6) and (100, 50) gives (86, 48).
    g.DrawImageMatrix(&image, scale, Rect(0, 0, 20, 10), 1.0f, 2.0f);
    EXPECT_TRUE(LandsAt(dest.Only(), 0.0f, 0.0f, 86.0f, 48.0f));
}

TEST(GraphicsImage, TransformsTakeTheirSimplestPath)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);

    Transform moved;
    moved.Translate(3.0f, 4.0f);
    g.DrawImageTransform(&image, moved, 100, 100);
    // Centred: 100 + 3 - 10 + 0.5 and 100 + 4 - 5 + 0.5, truncated.
    EXPECT_EQ(dest.Only().kind, "Blt");
    EXPECT_EQ(dest.Only().x, 93.0f);
    EXPECT_EQ(dest.Only().y, 99.0f);
    dest.blits.clear();
    g.DrawImageTransformF(&image, moved, 100.0f, 100.0f);
    EXPECT_EQ(dest.Only().kind, "BltAtFloat");
    // The float form keeps the half pixel that the integer form truncated to 93.
    EXPECT_EQ(dest.Only().x, 93.5f);
    EXPECT_EQ(dest.Only().y, 99.5f);

    dest.blits.clear();
    Transform turned;
    turned.Rotate(0.5f);
    // The position given is where the image's centre goes, so the top-left is 100 - 10 and 100 -
    // 5, and the pivot is the middle of the image.
    g.DrawImageTransform(&image, turned, 100, 100);
    EXPECT_EQ(dest.Only().kind, "BltRotated");
    EXPECT_EQ(dest.Only().x, 90.0f);
    EXPECT_EQ(dest.Only().y, 95.0f);
    EXPECT_EQ(dest.Only().cx, 10.0f);
    EXPECT_EQ(dest.Only().cy, 5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(dest.Only().angle), 0.5f);

    dest.blits.clear();
    Transform mirrored;
    // A scale of -1 by 1 keeps the size, so a mirrored copy is enough and no stretch is needed.
    mirrored.Scale(-1.0f, 1.0f);
    g.DrawImageTransform(&image, mirrored, 100, 100);
    EXPECT_EQ(dest.Only().kind, "BltMirror");
    EXPECT_EQ(dest.Only().x, 90.0f);
    EXPECT_EQ(dest.Only().y, 95.0f);
    EXPECT_EQ(dest.Only().src, Rect(0, 0, 20, 10));

    dest.blits.clear();
    Transform doubled;
    // The doubled image is 40 x 20 and stays centred on (100, 100), which puts its corner at (80,
    // 90).
    doubled.Scale(2.0f);
    g.DrawImageTransform(&image, doubled, 100, 100);
    EXPECT_EQ(dest.Only().kind, "StretchBlt");
    EXPECT_EQ(dest.Only().dest, Rect(80, 90, 40, 20));

    dest.blits.clear();
    Transform flattened;
    // The negative x scale mirrors and the half height stretches. The box is 5 high, and its top
    // at 100 - 2.5 = 97.5 is truncated to 97.
    flattened.Scale(-1.0f, 0.5f);
    g.DrawImageTransform(&image, flattened, Rect(0, 0, 20, 10), 100, 100);
    EXPECT_EQ(dest.Only().kind, "StretchBltMirror");
    EXPECT_EQ(dest.Only().dest, Rect(90, 97, 20, 5));

    dest.blits.clear();
    Transform matrixMode;
    matrixMode.Scale(2.0f);
    matrixMode.Rotate(0.5f);
    // Guards the premise: scaling and then rotating must have put the transform into matrix mode,
    // or the checks below would test another path.
    ASSERT_TRUE(matrixMode.matrixMode);
    g.DrawImageTransform(&image, matrixMode, 100, 100);
    EXPECT_EQ(dest.Only().kind, "BltMatrix");
    EXPECT_EQ(dest.Only().x, 100.0f);
    EXPECT_EQ(dest.Only().y, 100.0f);
    // (10, 5) is the source centre, which a rotation and scale about it must leave on the given
    // position.
    EXPECT_TRUE(LandsAt(dest.Only(), 10.0f, 5.0f, 100.0f, 100.0f));

    // On a 3D destination a float placement always takes the matrix.
    BlitRecorder threeD(800, 600, true);
    Graphics g3(&threeD);
    // The same moved transform went to BltAtFloat on the software destination above. Here the
    // centre lands at 100 + 3 and 100 + 4, with no half pixel added.
    g3.DrawImageTransformF(&image, moved, 100.0f, 100.0f);
    EXPECT_EQ(threeD.Only().kind, "BltMatrix");
    EXPECT_TRUE(LandsAt(threeD.Only(), 10.0f, 5.0f, 103.0f, 104.0f));
}

TEST(GraphicsImage, MirrorTransformUnderAPushedMatrixKeepsItsHeight)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(20, 10);
    Graphics g(&dest);
    // The identity leaves the geometry alone but forces the matrix path, so the mirroring has to
    // be done by the matrix.
    g.PushTransform(Matrix3());
    Transform mirrored;
    mirrored.Scale(-1.0f, 1.0f);
    g.DrawImageTransform(&image, mirrored, 100, 100);
    const Blit& blit = dest.Only();
    EXPECT_EQ(blit.kind, "BltMatrix");
    EXPECT_EQ(blit.src, Rect(0, 0, 20, 10));
    // The left column lands on the right and the full height stays, centred on (100, 100)
    // (the truncated placement puts the box at 90..110, 95..105).
    EXPECT_TRUE(LandsAt(blit, 0.0f, 0.0f, 110.0f, 95.0f));
    EXPECT_TRUE(LandsAt(blit, 20.0f, 10.0f, 90.0f, 105.0f));
}

// The draws one nine-part box makes, as (x, y, source) triples in drawing order.
std::vector<Blit> BoxBlits(const Rect& src, const Rect& destRect, int32_t imageWidth, int32_t imageHeight)
{
    // The recorder and the image live just for this call. The blits are returned by value, but
    // their image pointers refer to the local image and must not be followed by callers.
    BlitRecorder dest(800, 600);
    Image image = SizedImage(imageWidth, imageHeight);
    Graphics g(&dest);
    g.DrawImageBox(src, destRect, &image);
    return dest.blits;
}

bool HasBlit(const std::vector<Blit>& blits, float x, float y, const Rect& src)
{
    // Position and source rect are compared exactly, which works because box pieces sit at whole
    // pixels. Colour, kind and drawing order are not looked at.
    for (const Blit& blit : blits)
        if (blit.x == x && blit.y == y && blit.src == src)
            return true;
    return false;
}

TEST(GraphicsImage, BoxTilesItsEdgesAndCentre)
{
    // A 30 x 30 source splits into thirds of 10. Taking two corners from 100 x 40 leaves a middle
    // of 80 x 20, filled in steps of 10.
    const std::vector<Blit> blits = BoxBlits(Rect(0, 0, 30, 30), Rect(0, 0, 100, 40), 30, 30);
    // 4 corners, 8 + 8 top and bottom pieces, 2 + 2 side pieces, 8 x 2 centre pieces.
    ASSERT_EQ(blits.size(), 4u + 16u + 4u + 16u);
    EXPECT_TRUE(HasBlit(blits, 0, 0, Rect(0, 0, 10, 10)));
    EXPECT_TRUE(HasBlit(blits, 90, 0, Rect(20, 0, 10, 10)));
    EXPECT_TRUE(HasBlit(blits, 0, 30, Rect(0, 20, 10, 10)));
    EXPECT_TRUE(HasBlit(blits, 90, 30, Rect(20, 20, 10, 10)));
    for (int x = 10; x < 90; x += 10) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(HasBlit(blits, static_cast<float>(x), 0, Rect(10, 0, 10, 10)));
        EXPECT_TRUE(HasBlit(blits, static_cast<float>(x), 30, Rect(10, 20, 10, 10)));
        EXPECT_TRUE(HasBlit(blits, static_cast<float>(x), 10, Rect(10, 10, 10, 10)));
        EXPECT_TRUE(HasBlit(blits, static_cast<float>(x), 20, Rect(10, 10, 10, 10)));
    }
    for (int y = 10; y < 30; y += 10) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(HasBlit(blits, 0, static_cast<float>(y), Rect(0, 10, 10, 10)));
        EXPECT_TRUE(HasBlit(blits, 90, static_cast<float>(y), Rect(20, 10, 10, 10)));
    }
}

TEST(GraphicsImage, BoxCutsItsLastTileAndShrinksItsCorners)
{
    // 25 pixels of middle in steps of 10: pieces of 10, 10 and 5.
    const std::vector<Blit> tiled = BoxBlits(Rect(0, 0, 30, 30), Rect(0, 0, 45, 30), 30, 30);
    // The last piece starts at 10 + 10 + 10 and keeps the left 5 columns of the middle source.
    EXPECT_TRUE(HasBlit(tiled, 30, 0, Rect(10, 0, 5, 10)));
    EXPECT_TRUE(HasBlit(tiled, 30, 10, Rect(10, 10, 5, 10)));
    // Four corners, three pieces each for top and bottom, one for each side and three for the
    // centre.
    EXPECT_EQ(tiled.size(), 4u + 6u + 2u + 3u);

    // Exactly the source's size: drawn once.
    const std::vector<Blit> once = BoxBlits(Rect(2, 3, 30, 30), Rect(7, 8, 30, 30), 40, 40);
    // The blit is read by index below, so a wrong count has to end the test.
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].src, Rect(2, 3, 30, 30));
    EXPECT_EQ(once[0].x, 7.0f);

    // A 30 x 30 source into 15 x 15: corners of 7 x 7 and a one-pixel middle from a 16-wide
    // middle source.
    const std::vector<Blit> small = BoxBlits(Rect(0, 0, 30, 30), Rect(0, 0, 15, 15), 30, 30);
    // Half of 15 is 7, so two corners of 7 leave 1 pixel between them. The far corner lands at 7 +
    // 1 = 8 and is read from source column 30 - 7 = 23.
    EXPECT_TRUE(HasBlit(small, 0, 0, Rect(0, 0, 7, 7)));
    EXPECT_TRUE(HasBlit(small, 8, 8, Rect(23, 23, 7, 7)));
    EXPECT_TRUE(HasBlit(small, 7, 0, Rect(7, 0, 1, 7)));
    EXPECT_TRUE(HasBlit(small, 7, 7, Rect(7, 7, 1, 1)));
    // Four corners, then one piece for top, bottom, left, right and centre.
    EXPECT_EQ(small.size(), 4u + 2u + 2u + 1u);

    // No source, or a destination that leaves no room: only what fits.
    EXPECT_TRUE(BoxBlits(Rect(0, 0, 0, 30), Rect(0, 0, 50, 50), 30, 30).empty());
    EXPECT_TRUE(BoxBlits(Rect(0, 0, 30, 30), Rect(0, 0, -10, 50), 30, 30).empty());
}

TEST(GraphicsImage, SplitBoxUsesItsSplitLines)
{
    BlitRecorder dest(800, 600);
    Image image = SizedImage(30, 30);
    Graphics g(&dest);
    g.DrawImageBoxSplit(Rect(0, 0, 50, 40), &image, 5, 25, 8, 20);
    // Columns 5, 20, 5 wide; rows 8, 12, 10 high; the middle is 40 x 22 in the destination.
    EXPECT_TRUE(HasBlit(dest.blits, 0, 0, Rect(0, 0, 5, 8)));
    EXPECT_TRUE(HasBlit(dest.blits, 45, 0, Rect(25, 0, 5, 8)));
    EXPECT_TRUE(HasBlit(dest.blits, 0, 30, Rect(0, 20, 5, 10)));
    EXPECT_TRUE(HasBlit(dest.blits, 45, 30, Rect(25, 20, 5, 10)));
    EXPECT_TRUE(HasBlit(dest.blits, 5, 0, Rect(5, 0, 20, 8)));
    // The 40-pixel middle takes two pieces of 20, at x 5 and x 25.
    EXPECT_TRUE(HasBlit(dest.blits, 25, 30, Rect(5, 20, 20, 10)));
    // The 22-pixel middle takes a full piece of 12 at y 8 and then the remaining 10 at y 20.
    EXPECT_TRUE(HasBlit(dest.blits, 0, 20, Rect(0, 8, 5, 10)));
    EXPECT_TRUE(HasBlit(dest.blits, 25, 20, Rect(5, 8, 20, 10)));
    // Four corners, two pieces each for top and bottom, two for each side and 2 x 2 for the
    // centre.
    EXPECT_EQ(dest.blits.size(), 4u + 4u + 4u + 4u);

    // A middle of no width tiles nothing across, and never loops.
    dest.blits.clear();
    const Rect part(0, 0, 30, 30);
    g.DrawImageBoxSplit(Rect(0, 0, 50, 40), &image, 10, 10, 8, 20, &part);
    // Top, bottom and centre vanish with the zero-width middle; the four corners and two pieces on
    // each side remain.
    EXPECT_EQ(dest.blits.size(), 4u + 4u);
    dest.blits.clear();
    const Rect none(0, 0, 0, 30);
    g.DrawImageBoxSplit(Rect(0, 0, 50, 40), &image, 10, 20, 8, 20, &none);
    EXPECT_TRUE(dest.blits.empty());
}

// An 800 x 600 software canvas, and small pictures to draw on it.
class Canvas {
public:
    // Paints the whole canvas with one colour, opaque black by default, which later checks use as
    // the sign that nothing was drawn there.
    explicit Canvas(uint32_t background = 0xFF000000)
    {
        image.Create(Width, Height);
        uint32_t* bits = image.GetBits();
        // Fills exactly Width * Height words, so the guard word right behind them is left alone.
        std::fill(bits, bits + Width * Height, background);
        // Rescan the alpha, so an opaque canvas takes the opaque-destination blits.
        image.BitsChanged();
        image.CommitBits();
    }

    // Reads one pixel from rows stored top to bottom without gaps. The coordinates are not checked
    // and must lie within 800 x 600.
    uint32_t At(int x, int y) { return image.GetBits()[y * Width + x]; }
    // The word just past the last pixel must still hold its marker; a blit that ran over the end
    // of the buffer into it would have changed it.
    bool GuardIntact() { return image.GetBits()[Width * Height] == PixelGuardWord; }

    static constexpr int Width = 800;
    static constexpr int Height = 600;
    MemoryImage image {nullptr};
};

// w x h opaque pixels, each 0xFF000000 | (x << 8) | y, so a pixel names where it came from.
void FillNamed(MemoryImage& image, int w, int h)
{
    // The x goes into the green byte and the y into the blue one, so w and h must not exceed 256
    // or the names would overlap.
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = 0xFF000000u | static_cast<uint32_t>(x << 8 | y);
    image.SetBits(pixels, w, h);
}

uint32_t Named(int x, int y)
{
    // Must use the same packing as FillNamed, since tests compare canvas pixels with this value.
    return 0xFF000000u | static_cast<uint32_t>(x << 8 | y);
}

// An opaque pixel blended over with full weight: each channel c becomes (c * 255) >> 8.
uint32_t BlendedOpaque(uint32_t pixel)
{
    // The rounding down costs every nonzero channel one step: 200 becomes 199, 3 becomes 2 and 0
    // stays 0. The alpha is set to 255 directly.
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((((pixel >> shift) & 0xFF) * 255) >> 8) << shift;
    return result;
}

TEST(GraphicsImage, CanvasReceivesWholeCelAndCutImages)
{
    Canvas canvas;
    MemoryImage sprite(nullptr);
    FillNamed(sprite, 8, 6);
    // The 8 x 6 picture becomes a grid of 2 x 3 cels; drawing it whole is not affected by the
    // grid.
    sprite.columns = 4;
    sprite.rows = 2;
    Graphics g(&canvas.image);
    g.Translate(10, 20);

    g.DrawImage(&sprite, 0, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas.At(10 + x, 20 + y), Named(x, y)) << x << ", " << y;
    // One column past the 8-wide picture drawn at x 10, so the background must show.
    EXPECT_EQ(canvas.At(18, 20), 0xFF000000u);

    // Cel 5 of a 4 x 2 grid of 2 x 3 cels: column 1, row 1.
    g.DrawImageCel(&sprite, 100, 0, 5);
    // Cel 5 starts at source (2, 3), and 100 + 10 puts it at canvas column 110.
    EXPECT_EQ(canvas.At(110, 20), Named(2, 3));
    EXPECT_EQ(canvas.At(111, 22), Named(3, 5));
    EXPECT_EQ(canvas.At(112, 20), 0xFF000000u);

    // Hanging off every side of the canvas, and with a source rect that starts before the image.
    g.DrawImage(&sprite, -14, -22);
    g.DrawImage(&sprite, 785, 577);
    g.DrawImage(&sprite, 200, 0, Rect(-3, -1, 5, 5));
    // The picture starts at (-14 + 10, -22 + 20) = (-4, -2), so the canvas corner shows source
    // pixel (4, 2).
    EXPECT_EQ(canvas.At(0, 0), Named(4, 2));
    // Here it starts at (795, 597), and the last canvas pixel is again 4 across and 2 down.
    EXPECT_EQ(canvas.At(799, 599), Named(4, 2));
    // The rect starts 3 columns and 1 row before the image, so pixel (0, 0) lands at 210 + 3 and
    // 20 + 1, with background to its left.
    EXPECT_EQ(canvas.At(213, 21), Named(0, 0));
    EXPECT_EQ(canvas.At(212, 21), 0xFF000000u);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(GraphicsImage, CanvasReceivesStretchedAndColourisedImages)
{
    Canvas canvas;
    MemoryImage sprite(nullptr);
    FillNamed(sprite, 4, 4);
    Graphics g(&canvas.image);
    // With the fast stretch each source pixel is repeated in a 2 x 2 block instead of mixed with
    // its neighbours, so exact values can be expected.
    g.SetFastStretch(true);
    g.DrawImage(&sprite, Rect(100, 100, 8, 8), Rect(0, 0, 4, 4));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas.At(100 + x, 100 + y), BlendedOpaque(Named(x / 2, y / 2))) << x << ", " << y;

    // Grey tint: each channel of 200 becomes ((200 * 128) >> 8) * 255 >> 8.
    std::vector<uint32_t> white(4, 0xFFC8C8C8u);
    MemoryImage light(nullptr);
    light.SetBits(white, 2, 2);
    g.SetColor(Color(128, 128, 128));
    g.SetColorizeImages(true);
    g.DrawImage(&light, 300, 300);
    // 200 * 128 >> 8 is 100, and 100 * 255 >> 8 is 99, which is 0x63.
    EXPECT_EQ(canvas.At(300, 300), 0xFF636363u);
    g.SetColorizeImages(false);
    g.DrawImage(&light, 310, 300);
    // Without the tint the opaque picture is copied exactly, with no loss from blending, although
    // the grey colour is still set.
    EXPECT_EQ(canvas.At(310, 300), 0xFFC8C8C8u);

    // Additive drawing keeps adding.
    g.SetDrawMode(1);
    g.DrawImage(&light, 310, 300);
    // 200 is already there and 200 more is added; 400 is capped at 255 instead of wrapping around.
    EXPECT_EQ(canvas.At(310, 300), 0xFFFFFFFFu);
    EXPECT_TRUE(canvas.GuardIntact());
}

// The filtered blits weight even an interior pixel a little below full; what matters here is
// where the picture lands.
bool IsRed(uint32_t pixel)
{
    // The mask leaves out the red byte, so alpha must be 255 and green and blue 0, while red may
    // be anything from 0xF0 up.
    return (pixel & 0xFF00FFFFu) == 0xFF000000u && ((pixel >> 16) & 0xFF) >= 0xF0;
}

TEST(GraphicsImage, CanvasReceivesFloatAndRotatedImages)
{
    Canvas canvas;
    MemoryImage sprite(nullptr);
    std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    sprite.SetBits(red, 16, 16);
    Graphics g(&canvas.image);

    g.DrawImageF(&sprite, 100.0f, 100.0f);
    // Checks the middle of the 16 x 16 square, well away from the filtered rim.
    EXPECT_TRUE(IsRed(canvas.At(108, 108)));
    EXPECT_EQ(canvas.At(90, 90), 0xFF000000u);

    // A quarter turn about the centre covers the same square, give or take its rim.
    g.DrawImageRotated(&sprite, 300, 300, Pi / 2);
    EXPECT_TRUE(IsRed(canvas.At(308, 308)));
    // The square covers 300 to 316, so columns 290 and 330 are well outside, even with a blurred
    // rim.
    EXPECT_EQ(canvas.At(290, 308), 0xFF000000u);
    EXPECT_EQ(canvas.At(330, 308), 0xFF000000u);

    // Turned about its top-left corner by a half turn, it lies up and to the left of the pivot.
    g.DrawImageRotatedF(&sprite, 500.0f, 500.0f, Pi, 0.0f, 0.0f, nullptr);
    // A half turn about (500, 500) takes the square's middle from (508, 508) to (492, 492).
    EXPECT_TRUE(IsRed(canvas.At(492, 492)));
    EXPECT_EQ(canvas.At(508, 508), 0xFF000000u);

    // Off the canvas's edges in every direction.
    g.DrawImageRotated(&sprite, -8, -8, 0.3);
    g.DrawImageRotated(&sprite, 792, 592, 2.0);
    g.DrawImageF(&sprite, 795.5f, -10.25f);
    EXPECT_TRUE(canvas.GuardIntact());
}

// Under a pushed scale image drawing lands on a software canvas, grown about the scale's centre,
// in a program without the application (which otherwise readies the software rasteriser): the
// 16 x 16 square drawn at (100, 100) doubled about (100, 100) covers 100 to 132.
TEST(GraphicsImage, CanvasReceivesImagesUnderAPushedScale)
{
    MemoryImage sprite(nullptr);
    std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    sprite.SetBits(red, 16, 16);
    struct Form {
        const char* name;
        void (*draw)(Graphics& g, Image* image);
    };
    const Form forms[] = {
        {"whole", [](Graphics& g, Image* image) { g.DrawImage(image, 100, 100); }},
        {"source rect", [](Graphics& g, Image* image) { g.DrawImage(image, 100, 100, Rect(0, 0, 16, 16)); }},
        {"float", [](Graphics& g, Image* image) { g.DrawImageF(image, 100.0f, 100.0f); }},
        {"additive", [](Graphics& g, Image* image) {
             // Adding red to a black canvas gives the same red, so this form can share the checks
             // of the others.
             g.SetDrawMode(1);
             g.DrawImage(image, 100, 100);
         }},
        {"translated", [](Graphics& g, Image* image) {
             // 60 + 40 and 40 + 60 make (100, 100) again, provided that the translation is applied
             // before the pushed scale.
             g.Translate(60, 40);
             g.DrawImage(image, 40, 60);
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // A new canvas and Graphics for each form keep earlier pixels, draw modes and translations
        // out of the next one.
        Canvas canvas;
        Graphics g(&canvas.image);
        g.PushScale(2.0f, 2.0f, 100.0f, 100.0f);
        form.draw(g, &sprite);
        // The inner points lie 4 pixels inside the 100 to 132 square and the outer ones 4 pixels
        // outside it, which leaves room for a filtered rim.
        EXPECT_TRUE(IsRed(canvas.At(104, 104)));
        EXPECT_TRUE(IsRed(canvas.At(128, 128)));
        EXPECT_EQ(canvas.At(96, 104), 0xFF000000u);
        EXPECT_EQ(canvas.At(136, 128), 0xFF000000u);
        EXPECT_TRUE(canvas.GuardIntact());
    }
}

} // namespace
} // namespace Vorn
