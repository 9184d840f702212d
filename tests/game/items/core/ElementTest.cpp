/*
 * Checks how an element's rectangle and scale work about its position, using a stub whose
 * rectangle is a fixed offset from that position. The stub supplies position, rectangle and
 * drawing; the base class under test derives the anchor offset, the scaled rectangle,
 * repositioning and scaled drawing from them. The fractional position 15.75, 30.5 runs through the
 * rectangle tests so that truncation shows in the results. The drawing test measures the bounds of
 * what was drawn instead of comparing pixels.
 */
#include "game/items/core/Element.h"

#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn {
namespace {

// An element whose rectangle hangs 10 left of and 20 above its truncated position, 40 x 30.
class Box : public Element {
public:
    Box(float x, float y) : pos(x, y) {}

    void Draw(Graphics& /*g*/) override { ++draws; }
    void GetPos(FPoint& out) const override { out = pos; }
    void GetRect(Rect& out) const override
    {
        // The casts drop the fraction, so x 15.75 gives 15 - 10 = 5 and y 30.5 gives 30 - 20 = 10.
        out = Rect(static_cast<int32_t>(pos.x) - 10, static_cast<int32_t>(pos.y) - 20, 40, 30);
    }
    void MoveTo(float x, float y) override { pos = FPoint(x, y); }

    FPoint pos;
    int draws = 0;
};

// A Box that draws a picture over its rectangle.
class PictureBox : public Box {
public:
    PictureBox(float x, float y, MemoryImage& shown) : Box(x, y), picture(shown) {}

    void Draw(Graphics& g) override
    {
        // Counted here because this override does not call Box::Draw, which does the counting for
        // plain boxes.
        ++draws;
        Rect rect;
        GetRect(rect);
        g.DrawImage(&picture, rect.x, rect.y);
    }

    // Borrowed, so the image must outlive the box.
    MemoryImage& picture;
};

void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST(Element, AnchorAndRectPositionTruncate)
{
    RefPtr<Box> box(new Box(15.75f, 30.5f));
    FPoint offset;
    box->GetAnchorOffset(offset);
    EXPECT_EQ(offset.x, 10.0f);
    EXPECT_EQ(offset.y, 20.0f);

    box->SetRectPosition(100, 200);
    EXPECT_EQ(box->pos.x, 110.0f) << "rect 5 - pos 15.75 truncates to -10";
    EXPECT_EQ(box->pos.y, 220.0f);
    Rect rect;
    box->GetRect(rect);
    ExpectRect(rect, Rect(100, 200, 40, 30));
}

TEST(Element, ScaledRectGrowsAndShrinksAboutThePosition)
{
    struct Row {
        float scale;
        Rect expected;
    };
    // Each rectangle starts at the truncated position less the scaled anchor offset: at scale 2,
    // 15 - 20 = -5 and 30 - 40 = -10.
    static const Row rows[] = {
        {1.0f, Rect(5, 10, 40, 30)},
        {2.0f, Rect(-5, -10, 80, 60)},
        {0.5f, Rect(10, 20, 20, 15)},
        {0.0f, Rect(15, 30, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        RefPtr<Box> box(new Box(15.75f, 30.5f));
        box->scale = row.scale;
        Rect rect;
        box->GetScaledRect(rect);
        ExpectRect(rect, row.expected);
    }
}

TEST(Element, ScaledRectPositionMovesByTheScaledCorner)
{
    RefPtr<Box> box(new Box(15.75f, 30.5f));
    box->scale = 2.0f;
    box->SetScaledRectPosition(0, 0);
    // The scaled anchor offset is 2 * 10 and 2 * 20, so the position becomes 20 and 40; the old
    // fraction .75 is not carried over.
    EXPECT_EQ(box->pos.x, 20.0f);
    EXPECT_EQ(box->pos.y, 40.0f);
}

TEST(Element, DrawScaledDrawsOnceAtItsScaleAboutThePosition)
{
    // A picture that fills the element's rectangle exactly.
    MemoryImage picture;
    picture.Create(40, 30);
    std::fill(picture.GetBits(), picture.GetBits() + 40 * 30, 0xFF804020u);
    picture.BitsChanged();
    struct Row {
        float scale;
        // What is drawn: the rectangle (90, 80, 40, 30) about the position (100, 100).
        Rect expected;
    };
    // At scale 1.25 the corner is 100 - 12.5 = 87.5, cut to 87, and the height 37.5 is cut to 37.
    static const Row rows[] = {
        {1.0f, Rect(90, 80, 40, 30)},
        {1.25f, Rect(87, 75, 50, 37)},
        {2.0f, Rect(80, 60, 80, 60)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        RefPtr<PictureBox> box(new PictureBox(100.0f, 100.0f, picture));
        box->scale = row.scale;
        CalcBoundsImageEx bounds;
        box->DrawScaled(bounds.GetGraphics());
        EXPECT_EQ(box->draws, 1);
        // Fatal, since the rectangle read below is meaningful only if something was drawn.
        ASSERT_TRUE(bounds.HasBounds());
        const Rect drawn = bounds.GetBoundsRect();
        // A transformed blit may reach a pixel further at its edges.
        EXPECT_NEAR(drawn.x, row.expected.x, 1);
        EXPECT_NEAR(drawn.y, row.expected.y, 1);
        EXPECT_NEAR(drawn.x + drawn.width, row.expected.x + row.expected.width, 1);
        EXPECT_NEAR(drawn.y + drawn.height, row.expected.y + row.expected.height, 1);
        EXPECT_EQ(bounds.GetGraphics().PopTransform(), 0) << "the scale ends with the drawing";
    }
}

TEST(Element, LerpPointClampsItsFraction)
{
    struct Row {
        float t;
        float x;
        float y;
    };
    // A fraction below 0 gives the first point and one above 1 the second; 0.25 gives 10 + 2.5 and
    // 20 - 5.
    static const Row rows[] = {
        {-1.0f, 10.0f, 20.0f}, {0.0f, 10.0f, 20.0f}, {0.25f, 12.5f, 15.0f}, {1.0f, 20.0f, 0.0f}, {4.0f, 20.0f, 0.0f},
    };
    for (const Row& row : rows) {
        const FPoint point = LerpPoint(FPoint(10.0f, 20.0f), FPoint(20.0f, 0.0f), row.t);
        EXPECT_EQ(point.x, row.x) << row.t;
        EXPECT_EQ(point.y, row.y) << row.t;
    }
    EXPECT_EQ(GetGlowSize(), 4);
}

} // namespace
} // namespace Vorn
