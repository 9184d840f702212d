/*
 * Checks integer and float tweens over one, two and three segments, mostly through tables of a
 * time and its expected value. The cases cover times before the start and past the end, segments
 * of zero length, rounding, and spans wider than 32 bits.
 */
#include "VornAppFramework/app/Tween.h"

#include <gtest/gtest.h>

#include <climits>

namespace Vorn {
namespace {

TEST(Tween, TweenIntAndSquared)
{
    struct Row {
        int t, a, b, d;
        int linear;
        int squared;
    };
    // Truncation applies to the whole result and not to the change alone. For t = 3 from 10 to 0
    // over 4, the change is -7.5 and the result 2.5, so 2; cutting the change to -7 first would
    // give 3.
    static const Row rows[] = {
        {5, 0, 100, 10, 50, 25},
        {-1, 0, 100, 10, 0, 0},
        {0, 0, 100, 10, 0, 0},
        {10, 0, 100, 10, 100, 100},
        {11, 0, 100, 10, 100, 100},
        {3, 10, 0, 4, 2, 4},       // 2.5 and 4.375 truncate toward zero
        {1, -10, 0, 4, -7, -9},    // -7.5 and -9.375 truncate toward zero
        {0, 7, 9, 0, 9, 7},        // d = 0: linear is b from 0 on; squared is a at 0
        {5, 7, 9, 0, 9, 9},
        // Products far beyond 32 bits still give the exact result.
        {INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX, INT_MAX - 3, INT_MAX - 4},
        {1, INT_MAX, INT_MIN, INT_MAX, INT_MAX - 3, INT_MAX - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.t << ", " << row.a << ", " << row.b << ", " << row.d);
        EXPECT_EQ(TweenInt(row.t, row.a, row.b, row.d), row.linear);
        EXPECT_EQ(TweenIntSquared(row.t, row.a, row.b, row.d), row.squared);
    }
}

TEST(Tween, TweenFloat)
{
    EXPECT_EQ(TweenFloat(1, 0.0f, 1.0f, 3), 0.33333334f);
    EXPECT_EQ(TweenFloat(-1, 2.0f, 4.0f, 3), 2.0f);
    EXPECT_EQ(TweenFloat(3, 2.0f, 4.0f, 3), 4.0f);
    // With length 0 the end value already holds at t = 0, as in the linear integer tween, while
    // the squared one still gives the start there.
    EXPECT_EQ(TweenFloat(0, 2.0f, 4.0f, 0), 4.0f);
    EXPECT_EQ(TweenFloat(1, 2.0f, 4.0f, 2), 3.0f);
}

TEST(Tween, TwoSegmentsTakeLengths)
{
    struct Row {
        int t;
        int expected;
        float expectedFloat;
    };
    // 0 to 100 over 10 steps, then 100 to 50 over 10 more.
    static const Row rows[] = {
        {-1, 0, 0.0f}, {0, 0, 0.0f}, {5, 50, 50.0f}, {10, 100, 100.0f},
        {15, 75, 75.0f}, {19, 55, 55.0f}, {20, 50, 50.0f}, {1000, 50, 50.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(TweenInt2(row.t, 0, 100, 50, 10, 10), row.expected);
        EXPECT_FLOAT_EQ(TweenFloat2(row.t, 0.0f, 100.0f, 50.0f, 10, 10), row.expectedFloat);
    }
    // INT_MAX - INT_MIN is 4,294,967,295, so the time left after the first segment needs a wider
    // type.
    EXPECT_EQ(TweenInt2(INT_MAX, 1, 2, 3, INT_MIN, 5), 3) << "t - d1 beyond int must not wrap";
    EXPECT_EQ(TweenFloat2(INT_MAX, 1, 2, 3, INT_MIN, 5), 3.0f);
    EXPECT_EQ(TweenInt2(0, 1, 2, 3, 0, 0), 3) << "two empty segments";
}

TEST(Tween, ThreeSegmentsTakeMarks)
{
    struct Row {
        int t;
        int expected;
    };
    // 0 to 10 until step 10, 10 to 20 until 20, 20 to 30 until 40.
    static const Row rows[] = {
        {-1, 0}, {0, 0}, {5, 5}, {10, 10}, {15, 15}, {20, 20},
        {25, 22}, {39, 29}, {40, 30}, {500, 30},
    };
    // The last segment is 20 steps long, from mark 20 to mark 40: t = 25 gives 20 + 10 * 5 / 20 =
    // 22.5, cut to 22.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(TweenInt3(row.t, 0, 10, 20, 30, 10, 20, 40), row.expected);
    }
    // The middle segment maps the int range onto itself, so the exact result equals t.
    EXPECT_EQ(TweenInt3(5, 0, INT_MIN, INT_MAX, 9, INT_MIN, INT_MAX, INT_MAX), 5)
        << "the middle segment spans more than 32 bits";
}

} // namespace
} // namespace Vorn
