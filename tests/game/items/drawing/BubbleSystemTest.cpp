/*
 * Checks how a field of rising bubbles is filled, moved, refilled and drawn. The constructor
 * creates the small and big bubbles, Update raises them and replaces those that reach the top, and
 * Draw paints them as grey squares. Start values vary, so tests that need exact results overwrite
 * entries of the public bubbles list. The wobble reads the global LevelTickCount, and the tests
 * that change it set it back to 0.
 */
#include "game/items/drawing/BubbleSystem.h"

#include "game/items/drawing/GameState.h"
#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace Vorn {
namespace {

using test::NewFilled;

// Counts from the list itself, which gives a check that does not rely on the field's own
// smallAlive and bigAlive.
int32_t CountKind(const BubbleSystem& field, int32_t kind)
{
    int32_t count = 0;
    for (const BubbleSystem::Bubble& bubble : field.bubbles)
        count += bubble.kind == kind ? 1 : 0;
    return count;
}

TEST(BubbleSystem, MakesItsBubblesInsideTheFieldWithTheirSpeedsAndGreys)
{
    std::srand(3);
    // The arguments are left, top, width, height, small count, big count, then base and spread for
    // speed and for grey. So x runs from 10 to below 24, and grey from 50 to below 100.
    const BubbleSystem field(10, 20, 14, 24, 7, 2, 0.2f, 0.1f, 50, 50);
    ASSERT_EQ(field.bubbles.size(), 9u);
    // Small ones first, then the big ones.
    for (size_t i = 0; i < field.bubbles.size(); ++i) {
        const BubbleSystem::Bubble& bubble = field.bubbles[i];
        EXPECT_EQ(bubble.kind, i < 7 ? 0 : 1);
        EXPECT_GE(bubble.x, 10.0f);
        EXPECT_LT(bubble.x, 24.0f);
        EXPECT_GE(bubble.y, 20.0f);
        EXPECT_LT(bubble.y, 44.0f);
        // A negative velocity moves up, because y grows downwards.
        EXPECT_LE(bubble.velocity, -0.2f);
        EXPECT_GE(bubble.velocity, -0.3f);
        EXPECT_GE(bubble.grey, 50);
        EXPECT_LT(bubble.grey, 100);
        EXPECT_GE(bubble.phase, 0);
        EXPECT_LT(bubble.phase, 10000);
    }
    EXPECT_EQ(field.smallAlive, 7);
    EXPECT_EQ(field.bigAlive, 2);
}

TEST(BubbleSystem, ABubbleThatReachesTheTopIsReplacedAtTheBottomInTheSameTick)
{
    BubbleSystem field(0, 0, 10, 10, 1, 0, 3.0f, 0.0f, 60, 0);
    // One step takes it to 2.5 - 3 = -0.5, above the top at 0. The replacement starts at 9, one
    // above the bottom edge at 10.
    field.bubbles[0].y = 2.5f;
    field.Update();
    ASSERT_EQ(field.bubbles.size(), 1u);
    EXPECT_FLOAT_EQ(field.bubbles[0].y, 9.0f);
    EXPECT_FLOAT_EQ(field.bubbles[0].velocity, -3.0f);
    EXPECT_EQ(field.smallAlive, 1);

    // Over many ticks the field keeps exactly its wanted numbers of each kind.
    BubbleSystem soda(8, 20, 20, 34, 10, 3, 0.2f, 0.1f, 50, 50);
    for (int32_t tick = 0; tick < 600; ++tick) {
        LevelTickCount = tick;
        soda.Update();
        ASSERT_EQ(CountKind(soda, 0), 10) << tick;
        ASSERT_EQ(CountKind(soda, 1), 3) << tick;
    }
    EXPECT_EQ(soda.smallAlive, 10);
    EXPECT_EQ(soda.bigAlive, 3);
    LevelTickCount = 0;
}

TEST(BubbleSystem, BubblesWobbleWithTheLevelTickAndStayInsideTheField)
{
    BubbleSystem field(0, 0, 10, 100, 2, 0, 1.0f, 0.0f, 60, 0);
    // The last value is the phase: 80 plus tick 10 makes the 90 degrees used below. The second
    // bubble starts on the right edge, where even its smaller push would carry it out.
    field.bubbles[0] = {5.0f, 50.0f, -1.0f, 0, 60, 80};
    field.bubbles[1] = {10.0f, 50.0f, -1.0f, 0, 60, 0};
    LevelTickCount = 10;
    field.Update();
    // sin(90 degrees) pushes right by the full wobble; the second is held at the right edge.
    EXPECT_FLOAT_EQ(field.bubbles[0].x, 5.03f);
    EXPECT_FLOAT_EQ(field.bubbles[0].y, 49.0f);
    EXPECT_FLOAT_EQ(field.bubbles[1].x, 10.0f);
    LevelTickCount = 0;
}

TEST(BubbleSystem, AnEmptyFieldOrRangeAddsNothingInsteadOfFailing)
{
    // Width, height and both spreads are 0, where a plain remainder by the range would divide by
    // zero. All bubbles then get the base values.
    BubbleSystem field(5, 7, 0, 0, 3, 1, 0.0f, 0.0f, 40, 0);
    for (int32_t tick = 0; tick < 3; ++tick)
        field.Update();
    ASSERT_EQ(field.bubbles.size(), 4u);
    for (const BubbleSystem::Bubble& bubble : field.bubbles) {
        EXPECT_FLOAT_EQ(bubble.x, 5.0f);
        EXPECT_EQ(bubble.grey, 40);
    }
}

TEST(BubbleSystem, DrawsSquaresInTheirGreyAtTheTranslation)
{
    BubbleSystem field(0, 0, 10, 10, 1, 1, 1.0f, 0.0f, 60, 0);
    field.bubbles[0] = {4.7f, 6.2f, -1.0f, 0, 60, 0};
    field.bubbles[1] = {10.5f, 10.5f, -1.0f, 1, 32, 0};
    auto screen = NewFilled(30, 30, 0xFF101010u);
    Graphics g(screen.get());
    g.Translate(5, 2);
    g.SetDrawMode(0);
    field.Draw(g);
    // Small: one pixel at the truncated position; big: two by two, centred. A software
    // destination fills rectangles with the over blend whatever the draw mode.
    EXPECT_EQ(GetImagePixel(*screen, 9, 8), 0xFF3C3C3Cu);
    EXPECT_EQ(GetImagePixel(*screen, 8, 8), 0xFF101010u);
    for (const auto& [x, y] : {std::pair {14, 11}, {15, 11}, {14, 12}, {15, 12}})
        EXPECT_EQ(GetImagePixel(*screen, x, y), 0xFF202020u) << x << "," << y;
    EXPECT_EQ(GetImagePixel(*screen, 16, 12), 0xFF101010u);
    EXPECT_EQ(GetImagePixel(*screen, 14, 13), 0xFF101010u);
    // The caller's state comes back.
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST(BubbleSystem, MoveShiftsTheBubblesAndTheField)
{
    BubbleSystem field(0, 0, 10, 10, 1, 0, 1.0f, 0.0f, 60, 0);
    field.bubbles[0] = {3.0f, 4.0f, -1.0f, 0, 60, 0};
    // The bounds have to move along with the bubbles, or the next Update would hold them to the
    // old edges.
    field.Move(5, -2);
    EXPECT_FLOAT_EQ(field.bubbles[0].x, 8.0f);
    EXPECT_FLOAT_EQ(field.bubbles[0].y, 2.0f);
    EXPECT_EQ(field.xMin, 5);
    EXPECT_EQ(field.topY, -2);
}

} // namespace
} // namespace Vorn
