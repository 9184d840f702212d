/*
 * Checks pictures pixel by pixel and shapes by their signed distance. A shape filled into a canvas
 * comes back as packed ARGB, row by row, and is compared with exact values; shapes are also asked
 * for distances directly, without a canvas. The remaining tests cover the named random streams and
 * the check that a picture's middle third can be tiled. Each test builds its own objects, so they
 * can run in any order.
 */
#include "tools/datagen/Canvas.h"
#include "tools/datagen/DataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Vorn::datagen {
namespace {

uint32_t Alpha(uint32_t argb)
{
    return argb >> 24;
}

TEST(DataGenCanvas, ShapesCoverWholePixelsInsideAndHalfOnTheirEdge)
{
    Canvas canvas(8, 4);
    // Covers x 2..6 fully and half of column 6 (its edge runs through the pixel centre).
    canvas.Fill(Box(2, 0, 4.5f, 4), Palette::Ink);
    const std::vector<uint32_t> argb = canvas.ToArgb();
    EXPECT_EQ(Alpha(argb[1]), 0u);
    EXPECT_EQ(argb[2], 0xFF2B2522u);
    EXPECT_EQ(argb[5], 0xFF2B2522u);
    // The box's right edge, 2 + 4.5, is the centre of column 6, so the distance there is 0 and
    // half of 255 rounds to 128.
    EXPECT_EQ(Alpha(argb[6]), 128u);
    EXPECT_EQ(argb[6] & 0xFFFFFFu, 0x2B2522u) << "straight alpha keeps the colour";
    EXPECT_EQ(Alpha(argb[7]), 0u);
}

TEST(DataGenCanvas, DistancesAreNegativeInsideAndZeroOnTheEdge)
{
    struct Row {
        const char* name;
        ShapeRef shape;
        float x;
        float y;
        float distance;
    };
    // The round corner is measured from its arc's centre (4, 4): (-3, -3) lies 7 away on both
    // axes, less the radius 4. In the hollowed circle the centre is 3 outside, the way to the
    // ring's inner edge.
    const Row rows[] = {
        {"circle centre", Circle(0, 0, 5), 0, 0, -5},
        {"circle edge", Circle(0, 0, 5), 3, 4, 0},
        {"circle outside", Circle(0, 0, 5), 6, 8, 5},
        {"box side", Box(0, 0, 10, 4), 5, 6, 2},
        {"box inside", Box(0, 0, 10, 4), 5, 1, -1},
        {"round corner", RoundRect(0, 0, 10, 10, 4), -3, -3, std::sqrt(2.0f * 7.0f * 7.0f) - 4.0f},
        {"polygon inside", Polygon({{0, 0}, {10, 0}, {0, 10}}), 1, 1, -1},
        {"polygon outside", Polygon({{0, 0}, {10, 0}, {0, 10}}), -2, 5, 2},
        {"capsule", Capsule(0, 0, 10, 0, 2), 5, 3, 1},
        {"union takes the nearer", Union(Circle(0, 0, 1), Circle(10, 0, 1)), 8, 0, 1},
        {"subtract hollows", Subtract(Circle(0, 0, 5), Circle(0, 0, 3)), 0, 0, 3},
        {"offset", Offset(Circle(0, 0, 1), 5, 0), 5, 0, -1},
        {"grow", Grow(Circle(0, 0, 1), 2), 0, 4, 1},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.shape->Distance(row.x, row.y), row.distance, 1e-4f) << row.name;
}

TEST(DataGenCanvas, ViewsShiftAndClip)
{
    Canvas canvas(4, 2);
    canvas.SetView(2, 0, 2, 2);
    // The box overfills the canvas on every side, so columns 0 and 1 stay empty only because the
    // view clips.
    canvas.Fill(Box(-10, -10, 30, 30), Palette::White);
    const std::vector<uint32_t> argb = canvas.ToArgb();
    EXPECT_EQ(argb, (std::vector<uint32_t> {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST(DataGenCanvas, RandomStreamsFollowTheirName)
{
    Random a("IMAGE_A");
    Random b("IMAGE_A");
    Random c("IMAGE_B");
    // Every draw advances its stream, so first draws must be compared with first draws.
    const uint64_t first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
    for (int i = 0; i < 100; ++i) {
        const float unit = a.Unit();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
        // Both bounds can be drawn here, while Unit never reaches 1.
        const int32_t pick = a.Int(3, 5);
        EXPECT_GE(pick, 3);
        EXPECT_LE(pick, 5);
    }
}

// Pictures of 9 x 3 pixels, row by row: the middle third is columns 3 to 5 and row 1.
TEST(DataGenCanvas, NinePartMiddlesMustRepeat)
{
    struct Row {
        const char* name;
        std::vector<uint32_t> argb;
        bool repeats;
    };
    const uint32_t a = 0xFF000000u;
    const uint32_t m = 0xFF808080u;
    const uint32_t b = 0xFFFFFFFFu;
    // The ramp's middle is a, m, b, so a second tile would jump from b back to a. The stripe's a,
    // b, a joins a to a.
    const Row rows[] = {
        {"flat", {a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a}, true},
        {"corners differ, middle flat", {b, b, a, a, a, a, a, b, b, a, a, a, a, a, a, a, a, a, b, b, a, a, a, a, a, b, b}, true},
        {"a ramp across the middle", {a, a, a, a, m, b, b, b, b, a, a, a, a, m, b, b, b, b, a, a, a, a, m, b, b, b, b}, false},
        {"a stripe whose period is the middle", {a, a, a, a, b, a, a, a, a, a, a, a, a, b, a, a, a, a, a, a, a, a, b, a, a, a, a}, true},
        {"a ramp down the middle rows", {a, a, a, a, a, a, a, a, a, m, m, m, m, m, m, m, m, m, b, b, b, b, b, b, b, b, b}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NinePartRepeats(row.argb.data(), 9, 0, 0, 9, 3), row.repeats) << row.name;
    // The same ramp running down a 3 x 9 picture's middle rows.
    const std::vector<uint32_t> column = {a, a, a, a, a, a, a, a, a, a, a, a, m, m, m, b, b, b, b, b, b, b, b, b, b, b, b};
    // Rows 3 to 5 are a, m, b, so here the jump comes between tiles stacked downwards.
    EXPECT_FALSE(NinePartRepeats(column.data(), 3, 0, 0, 3, 9));
}

} // namespace
} // namespace Vorn::datagen
