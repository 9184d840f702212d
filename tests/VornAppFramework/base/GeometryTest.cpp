/*
 * Checks rectangle intersection, inset sums and ratio reduction against worked values. The Rect
 * and Ratio cases run from tables, and a trace names the row that failed. The cases dwell on the
 * edges: rectangles that only touch, negative sizes, sums beyond int32 and zero terms.
 */
#include "VornAppFramework/base/Ratio.h"
#include "VornAppFramework/base/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>

namespace Vorn {

// GoogleTest finds this through the namespace of its argument, so it must stay outside the unnamed
// namespace below. With it a failed comparison shows the four fields.
static void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "Rect(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

namespace {

TEST(Rect, Intersection)
{
    struct Row {
        const char* name;
        Rect a;
        Rect b;
        Rect expected;
    };
    // In the first row the left and top are the larger starts, 5 and 3, and the right and bottom
    // the smaller ends, 10 and 10, which leaves 5 by 7. Touching rectangles keep a position with
    // one zero side, while a real gap gives the all-zero rectangle.
    static const Row rows[] = {
        {"overlap", Rect(0, 0, 10, 10), Rect(5, 3, 10, 10), Rect(5, 3, 5, 7)},
        {"contained", Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5)},
        {"touching right edge keeps its place", Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},
        {"touching bottom edge keeps its place", Rect(0, 0, 10, 10), Rect(2, 10, 5, 5), Rect(2, 10, 5, 0)},
        {"apart horizontally", Rect(0, 0, 10, 10), Rect(20, 0, 5, 5), Rect(0, 0, 0, 0)},
        {"apart vertically", Rect(0, 0, 10, 10), Rect(0, 11, 5, 5), Rect(0, 0, 0, 0)},
        {"negative width", Rect(0, 0, -5, 10), Rect(-10, 0, 20, 20), Rect(0, 0, 0, 0)},
        {"negative height", Rect(3, 4, 10, -1), Rect(0, 0, 20, 20), Rect(0, 0, 0, 0)},
        {"far edges beyond int32", Rect(INT32_MAX - 5, 0, 10, 10), Rect(0, 0, INT32_MAX, 10),
         Rect(INT32_MAX - 5, 0, 5, 10)},
        {"negative coordinates", Rect(-20, -20, 15, 15), Rect(-10, -8, 100, 100), Rect(-10, -8, 5, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.Intersection(row.b), row.expected);
        // The result may not depend on which rectangle is asked.
        EXPECT_EQ(row.b.Intersection(row.a), row.expected);
    }
}

TEST(FRect, Intersection)
{
    // Vertically the spans are 0.25 to 10.25 and -1 to 2, so the shared part starts at 0.25 and is
    // 1.75 high.
    const FRect overlap = FRect(0.5, 0.25, 10.0, 10.0).Intersection(FRect(5.0, -1.0, 2.5, 3.0));
    EXPECT_DOUBLE_EQ(overlap.x, 5.0);
    EXPECT_DOUBLE_EQ(overlap.y, 0.25);
    EXPECT_DOUBLE_EQ(overlap.width, 2.5);
    EXPECT_DOUBLE_EQ(overlap.height, 1.75);

    // Only x has a gap, from 1.0 to 1.5, yet the height must be zero too.
    const FRect apart = FRect(0.0, 0.0, 1.0, 1.0).Intersection(FRect(1.5, 0.5, 1.0, 1.0));
    EXPECT_EQ(apart.x, 0.0);
    EXPECT_EQ(apart.y, 0.0);
    EXPECT_EQ(apart.width, 0.0);
    EXPECT_EQ(apart.height, 0.0);
}

TEST(Insets, AddAndIsZero)
{
    Insets insets;
    EXPECT_TRUE(insets.IsZero());
    insets.Add(1, 0, 0, 0);
    EXPECT_FALSE(insets.IsZero());
    // Add sums side by side: left goes from 1 back to 0.
    insets.Add(-1, 2, 3, 4);
    EXPECT_EQ(insets.left, 0);
    EXPECT_EQ(insets.top, 2);
    EXPECT_EQ(insets.right, 3);
    EXPECT_EQ(insets.bottom, 4);
    EXPECT_FALSE(Insets(0, 0, 0, -1).IsZero());
}

TEST(Ratio, SetReducesByGreatestCommonDivisor)
{
    struct Row {
        int32_t a, b;
        int32_t numerator, denominator;
    };
    static const Row rows[] = {
        {640, 480, 4, 3},
        {1920, 1080, 16, 9},
        {7, 5, 7, 5},
        {5, 0, 1, 0},
        {0, 5, 0, 1},
        {0, 0, 1, 1},  // no divisor: stays 1:1
        // The remainder loop leaves the divisor's sign as it falls: (4, -6) ends on -2.
        {4, -6, -2, 3},
        {-4, 6, -2, 3},
        // A divisor of -1 against INT32_MIN would overflow; dividing by 1 gives the same ratio.
        {INT32_MIN, -1, INT32_MIN, -1},
        {INT32_MIN, INT32_MIN, 1, 1},
        {INT32_MAX, INT32_MAX, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << ":" << row.b);
        Ratio ratio;
        // 13:17 has no common divisor and stays as it is, so the 0:0 row passes only if Set itself
        // writes 1:1.
        ratio.Set(13, 17);
        ratio.Set(row.a, row.b);
        EXPECT_EQ(ratio.numerator, row.numerator);
        EXPECT_EQ(ratio.denominator, row.denominator);
    }
    const Ratio fresh;
    EXPECT_EQ(fresh.numerator, 1);
    EXPECT_EQ(fresh.denominator, 1);
}

} // namespace
} // namespace Vorn
