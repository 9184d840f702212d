#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/VornPrinters.h"
#include "MatrixPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace Vorn {

namespace {

// A destination of a given size that records the rectangles it is asked to fill.
class FillRecorder : public Image {
public:
    FillRecorder(int32_t w, int32_t h, bool threeD = false) : threeDimensional(threeD)
    {
        width = w;
        height = h;
    }

    void FillRect(const Rect& rect, const Color& color, int drawMode) override
    {
        rects.push_back(rect);
        colors.push_back(color);
        modes.push_back(drawMode);
    }
    bool Is3D() override { return threeDimensional; }

    bool threeDimensional = false;
    std::vector<Rect> rects;
    std::vector<Color> colors;
    std::vector<int> modes;
};

using test::Map;

TEST(Graphics, WithoutDestinationDrawsNothing)
{
    Graphics g;
    ASSERT_NE(g.destImage, nullptr);
    EXPECT_EQ(g.destImage->GetWidth(), 0);
    EXPECT_EQ(g.destImage->GetHeight(), 0);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 0, 0));
    EXPECT_FALSE(g.is3D);
    // Every primitive lands on the empty placeholder, which ignores it.
    g.SetColor(Color(255, 0, 0));
    g.FillRect(0, 0, 10, 10);
    g.DrawLine(0, 0, 5, 5);
    const Point triangle[3] = {Point(0, 0), Point(10, 0), Point(0, 10)};
    g.PolyFillAA(triangle, 3);
    g.SetClipRect(0, 0, 100, 100);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 0, 0));
}

TEST(Graphics, DefaultsFollowTheDestination)
{
    MemoryImage image(nullptr);
    image.Create(800, 600);
    Graphics g(&image);
    EXPECT_EQ(g.destImage, &image);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 800, 600));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.color, Color(0, 0, 0, 255));
    EXPECT_EQ(g.alphaScale, 1.0f);
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_FALSE(g.GetFastStretch());
    EXPECT_TRUE(g.colorCodes);
    EXPECT_FALSE(g.linearBlend);
    EXPECT_FALSE(g.is3D);
    EXPECT_TRUE(g.transformStack.empty());

    FillRecorder threeD(50, 40, true);
    EXPECT_TRUE(Graphics(&threeD).is3D);
}

TEST(Graphics, ClipStartsAtThePixelBufferSizeWhenItDiffers)
{
    MemoryImage image(nullptr);
    image.Create(100, 80);
    image.SetLogicalSize(50, 40);
    ASSERT_EQ(image.bitsWidth, 100);
    Graphics g(&image);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 100, 80));
}

TEST(Graphics, AlphaScaleAppliesToTheWorkingColourOnly)
{
    FillRecorder image(10, 10);
    Graphics g(&image);
    g.SetColor(Color(255, 0, 0, 200));
    g.SetAlphaScale(0.5f, false);
    EXPECT_EQ(g.color.alpha, 100);
    EXPECT_EQ(g.GetColor(), Color(255, 0, 0, 200));
    g.SetAlphaScale(0.5f, true);
    EXPECT_EQ(g.alphaScale, 0.25f);
    EXPECT_EQ(g.color.alpha, 50);
    // A later colour is scaled too, truncating.
    g.SetColor(Color(1, 2, 3, 255));
    EXPECT_EQ(g.color, Color(1, 2, 3, 63));

    // A scale of 1 or more never scales up.
    g.SetAlphaScale(2.0f, false);
    EXPECT_EQ(g.color, Color(1, 2, 3, 255));
    g.SetColor(Color(1, 2, 3, 10));
    EXPECT_EQ(g.color.alpha, 10);

    // A scale of 0 makes fills draw nothing.
    g.SetAlphaScale(0.0f, false);
    g.FillRect(0, 0, 5, 5);
    EXPECT_TRUE(image.rects.empty());
}

TEST(Graphics, ClipRectMovesByTheTruncatedTranslationAndOnlyShrinks)
{
    FillRecorder image(100, 100);
    Graphics g(&image);
    g.transX = 10.7f;
    g.transY = -2.5f;
    g.ClipRect(5, 5, 50, 50);
    // 10.7 + 5 truncates to 15; -2.5 + 5 to 2.
    EXPECT_EQ(g.clipRect, Rect(15, 2, 50, 50));
    g.ClipRect(0, 0, 1000, 1000);
    EXPECT_EQ(g.clipRect, Rect(15, 2, 50, 50));
    g.ClipRect(Rect(20, 10, 10, 10));
    EXPECT_EQ(g.clipRect, Rect(30, 7, 10, 10));

    // SetClipRect starts again from the destination.
    g.SetClipRect(-50, -50, 200, 200);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 100, 100));
}

TEST(Graphics, ClipOutsideLeavesAnEmptyClipAndDrawsAreSkipped)
{
    FillRecorder image(100, 100);
    Graphics g(&image);
    g.ClipRect(200, 200, 10, 10);
    EXPECT_TRUE(g.clipRect.width <= 0 || g.clipRect.height <= 0);
    g.FillRect(0, 0, 100, 100);
    g.DrawRect(0, 0, 10, 10);
    EXPECT_TRUE(image.rects.empty());
}

TEST(Graphics, ClipRectWithATransformTakesTheInnerPixelsOfTheMappedBounds)
{
    FillRecorder image(400, 400);
    Graphics g(&image);
    Matrix3 scale;
    scale.Scale(1.5f, 2.0f);
    g.PushTransform(scale);
    g.ClipRect(3, 3, 10, 10);
    // Corners (3, 3) and (13, 13) map to (4.5, 6) and (19.5, 26): ceil and floor.
    EXPECT_EQ(g.clipRect, Rect(5, 6, 14, 20));
}

TEST(Graphics, ClearClipRectIsUnlimitedOnlyIn3D)
{
    FillRecorder flat(100, 50);
    Graphics g(&flat);
    g.ClipRect(10, 10, 10, 10);
    g.ClearClipRect();
    EXPECT_EQ(g.clipRect, Rect(0, 0, 100, 50));

    FillRecorder threeD(100, 50, true);
    Graphics g3(&threeD);
    EXPECT_EQ(g3.clipRect, Rect(0, 0, 100, 50));
    g3.ClearClipRect();
    EXPECT_EQ(g3.clipRect, Rect(-100000, -100000, 200000, 200000));
}

TEST(Graphics, TranslateAddsToTheFloatTranslation)
{
    Graphics g;
    g.transX = 0.25f;
    g.Translate(3, -4);
    g.Translate(1, 1);
    EXPECT_EQ(g.transX, 4.25f);
    EXPECT_EQ(g.transY, -3.0f);
}

TEST(Graphics, PopStateRestoresEverySavedField)
{
    FillRecorder image(100, 100);
    Graphics g(&image);
    g.SetColor(Color(1, 2, 3, 200));
    g.Translate(5, 6);
    g.PushState();

    g.SetColor(Color(9, 9, 9));
    g.SetAlphaScale(0.5f, false);
    g.Translate(10, 10);
    g.ClipRect(0, 0, 20, 20);
    g.SetDrawMode(1);
    g.SetColorizeImages(true);
    g.SetFastStretch(true);
    g.SetLinearBlend(true);
    g.PushTransform(Matrix3());
    g.PopState();

    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 200));
    EXPECT_EQ(g.color, Color(1, 2, 3, 200));
    EXPECT_EQ(g.alphaScale, 1.0f);
    EXPECT_EQ(g.transX, 5.0f);
    EXPECT_EQ(g.transY, 6.0f);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 100, 100));
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_FALSE(g.GetFastStretch());
    EXPECT_FALSE(g.linearBlend);
    EXPECT_TRUE(g.transformStack.empty());

    // Nothing saved any more: PopState changes nothing.
    g.SetColor(Color(7, 7, 7));
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(7, 7, 7));
}

TEST(Graphics, StatesPopInReverseOrder)
{
    // Deep enough to pass the saves a Graphics holds in itself, twice over the same places: the
    // second round overwrites the states the first one left, transform stacks included.
    Graphics g;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 1; i <= 9; ++i) {
            g.SetDrawMode(10 * round + i);
            if (round == 0 && i % 2 == 0)
                g.PushTransform(Matrix3());
            g.PushState();
        }
        g.SetDrawMode(99);
        for (int i = 9; i >= 1; --i) {
            g.PopState();
            EXPECT_EQ(g.GetDrawMode(), 10 * round + i);
            EXPECT_EQ(g.transformStack.size(), round == 0 ? static_cast<size_t>(i / 2) : 0u);
        }
        g.PopState();
        EXPECT_EQ(g.GetDrawMode(), 10 * round + 1);
    }
}

TEST(Graphics, SavingStatesOnAFreshCopyAllocatesNothing)
{
    // Widgets draw through a fresh copy each, every frame, and save their state on it.
    FillRecorder image(100, 100);
    Graphics screen(&image);
    test::StartCountingAllocations();
    {
        Graphics copy(screen);
        for (int depth = 0; depth < 4; ++depth) {
            copy.Translate(1, 1);
            copy.PushState();
        }
        for (int depth = 0; depth < 4; ++depth)
            copy.PopState();
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
}

TEST(Graphics, PushedTransformsApplyTheNewestFirst)
{
    Graphics g;
    EXPECT_EQ(g.PopTransform(), 0);

    Matrix3 scale;
    scale.Scale(2.0f, 2.0f);
    Matrix3 move;
    move.Translate(10.0f, 0.0f);
    g.PushTransform(scale);
    g.PushTransform(move);
    ASSERT_EQ(g.transformStack.size(), 2u);
    // The move applies first, then the scale pushed before it.
    const FPoint mapped = Map(g.transformStack.back(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(mapped.x, 22.0f);
    EXPECT_FLOAT_EQ(mapped.y, 2.0f);

    EXPECT_EQ(g.PopTransform(), 2);
    EXPECT_EQ(g.PopTransform(), 1);
    EXPECT_EQ(g.PopTransform(), 0);
    EXPECT_TRUE(g.transformStack.empty());
}

TEST(Graphics, PushScaleKeepsItsCentreInPlace)
{
    Graphics g;
    g.Translate(100, 50);
    g.PushScale(2.0f, 3.0f, 10.0f, 20.0f);
    ASSERT_EQ(g.transformStack.size(), 1u);
    const Matrix3& top = g.transformStack.back();
    // The centre in destination terms is (110, 70); it stays, and other points scale about it.
    const FPoint centre = Map(top, 110.0f, 70.0f);
    EXPECT_FLOAT_EQ(centre.x, 110.0f);
    EXPECT_FLOAT_EQ(centre.y, 70.0f);
    const FPoint other = Map(top, 111.0f, 71.0f);
    EXPECT_FLOAT_EQ(other.x, 112.0f);
    EXPECT_FLOAT_EQ(other.y, 73.0f);
}

TEST(Graphics, CopiesShareDestinationAndFontButNotChanges)
{
    FillRecorder image(100, 100);
    Graphics original(&image);
    Font* const font = reinterpret_cast<Font*>(&image);
    original.SetFont(font);
    original.SetColor(Color(1, 2, 3));
    original.PushState();
    original.PushTransform(Matrix3());

    Graphics copy(original);
    EXPECT_EQ(copy.destImage, &image);
    EXPECT_EQ(copy.GetFont(), font);
    EXPECT_EQ(copy.transformStack.size(), 1u);
    copy.SetColor(Color(200, 0, 0));
    copy.ClipRect(0, 0, 10, 10);
    copy.PopTransform();
    EXPECT_EQ(original.GetColor(), Color(1, 2, 3));
    EXPECT_EQ(original.clipRect, Rect(0, 0, 100, 100));
    EXPECT_EQ(original.transformStack.size(), 1u);

    // The copy starts without saved states.
    copy.PopState();
    EXPECT_EQ(copy.GetColor(), Color(200, 0, 0));

    const std::unique_ptr<Graphics> heap = original.Create();
    EXPECT_EQ(heap->destImage, &image);
    EXPECT_EQ(heap->GetColor(), Color(1, 2, 3));
    heap->PopState();
    EXPECT_EQ(heap->GetColor(), Color(1, 2, 3));
}

TEST(Graphics, RenderToTextureIsNeverAvailable)
{
    MemoryImage image(nullptr);
    image.Create(64, 64);
    Graphics g(&image);
    g.ClipRect(0, 0, 10, 10);
    EXPECT_FALSE(g.BeginRenderToTexture(true));
    EXPECT_EQ(g.destImage, &image);
    EXPECT_EQ(g.clipRect, Rect(0, 0, 10, 10));
    EXPECT_FALSE(g.ResumeRenderToTexture());
    g.EndRenderToTexture();
    EXPECT_EQ(g.destImage, &image);
    // Nothing was pushed by the failed Begin.
    g.SetColor(Color(5, 5, 5));
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(5, 5, 5));
}

TEST(Graphics, FillsTakeTheWorkingColourAndDrawMode)
{
    FillRecorder image(100, 100);
    Graphics g(&image);
    g.SetColor(Color(10, 20, 30, 100));
    g.SetAlphaScale(0.5f, false);
    g.SetDrawMode(1);
    g.FillRect(1, 2, 3, 4);
    ASSERT_EQ(image.rects.size(), 1u);
    EXPECT_EQ(image.rects[0], Rect(1, 2, 3, 4));
    EXPECT_EQ(image.colors[0], Color(10, 20, 30, 50));
    EXPECT_EQ(image.modes[0], 1);
}

} // namespace
} // namespace Vorn
