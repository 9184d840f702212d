/*
 * Checks the clipping of a triangle to a rectangle and the interpolation that makes vertices where
 * an edge crosses a side. Most cases go through one helper that puts three vertex pointers in a
 * zeroed list, runs the whole clip with the caller's pool and collects the output up to its null
 * end. Vertices that survive come out as the caller's own pointers and made ones are counted in
 * the pool, so the tests can compare addresses as well as coordinates. Single passes and the two
 * lerps are also called directly.
 */
#include "VornAppFramework/rasteriser/TriFillClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// The clip rectangle (0, 0, 4, 4) as the entry hands it over.
constexpr float Left = -0.5f;
constexpr float Right = 3.5f;
constexpr float Top = -0.5f;
constexpr float Bottom = 3.5f;

struct ClipResult {
    int32_t count = 0;
    std::vector<const TriFillVertex*> vertices;
    size_t poolUsed = 0;
};

ClipResult Clip(const TriFillVertex& a, const TriFillVertex& b, const TriFillVertex& c, TriFillClipPool& pool)
{
    TriFillVertexList triangle {};
    triangle[0] = &a;
    triangle[1] = &b;
    triangle[2] = &c;
    TriFillVertexList output {};
    ClipResult result;
    result.count = TriFillClipPolygon(triangle, output, Left, Right, Top, Bottom, pool);
    // Walks to the null entry instead of trusting the returned count, so the tests can check one
    // against the other.
    for (size_t i = 0; output[i] != nullptr; ++i)
        result.vertices.push_back(output[i]);
    result.poolUsed = pool.count;
    return result;
}

bool OnOrInside(const TriFillVertex& v)
{
    // Made vertices are computed in float and may land a rounding step past their edge. The slack
    // lets x = 3.500005 pass and x = 3.5001 fail.
    constexpr float slack = 1e-5f;
    return v.x >= Left - slack && v.x <= Right + slack && v.y >= Top - slack && v.y <= Bottom + slack;
}

TEST(TriFillClip, CountsAndPassThroughFromTheEdgeCases)
{
    struct Row {
        std::string name;
        TriFillVertex a, b, c;
        int32_t count;
        // How many of the three input pointers reach the output unchanged.
        int32_t passedThrough;
        // Counts vertices made over the whole clip, including those a later pass cuts away again.
        // The oversized triangle gains two in each of the four passes, 8 in all, yet only 4
        // corners remain.
        size_t poolUsed;
    };
    static const Row rows[] = {
        {"wholly inside", {0, 0}, {3, 0}, {0, 3}, 3, 3, 0},
        {"vertices exactly on the edges", {-0.5f, -0.5f}, {3.5f, -0.5f}, {-0.5f, 3.5f}, 3, 3, 0},
        {"wholly left", {-5, 0}, {-1, 1}, {-3, 3}, 0, 0, 0},
        {"wholly below", {0, 5}, {3, 4}, {1, 9}, 0, 0, 0},
        {"one vertex inside the left edge", {1, 1}, {-3, 0}, {-3, 2}, 3, 1, 2},
        {"larger than the rectangle on all sides", {-20, -20}, {40, -20}, {-20, 40}, 4, 0, 8},
        {"seven vertices", {1.0f, 5.5f}, {4.5f, -1.0f}, {-1.5f, 0.5f}, 7, 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TriFillClipPool pool;
        const ClipResult result = Clip(row.a, row.b, row.c, pool);
        EXPECT_EQ(result.count, row.count);
        ASSERT_EQ(result.vertices.size(), static_cast<size_t>(row.count));
        int32_t passed = 0;
        for (const TriFillVertex* v : result.vertices) {
            passed += v == &row.a || v == &row.b || v == &row.c;
            EXPECT_TRUE(OnOrInside(*v)) << v->x << ", " << v->y;
        }
        EXPECT_EQ(passed, row.passedThrough);
        EXPECT_EQ(result.poolUsed, row.poolUsed);
    }
}

TEST(TriFillClip, InsideTriangleKeepsItsPointersInOrder)
{
    const TriFillVertex a {0, 0}, b {3, 0}, c {0, 3};
    TriFillClipPool pool;
    const ClipResult result = Clip(a, b, c, pool);
    EXPECT_EQ(result.vertices, (std::vector<const TriFillVertex*> {&a, &b, &c}));
}

TEST(TriFillClip, WhollyLeftStopsAfterTheFirstPass)
{
    // The right pass would make vertices of this triangle; none appear.
    const TriFillVertex a {-9, 0}, b {-1, 1}, c {-3, 9};
    TriFillClipPool pool;
    // A stale count must not survive the call: 0 afterwards shows both that the clip resets the
    // pool and that no pass made a vertex.
    pool.count = 17;
    EXPECT_EQ(Clip(a, b, c, pool).count, 0);
    EXPECT_EQ(pool.count, 0u);
}

TEST(TriFillClip, OneVertexInsideGetsTwoIntersectionsOnTheEdgeInWindingOrder)
{
    const TriFillVertex inside {1, 1, 0.25f, 0.5f, 0xFF0000FF};
    const TriFillVertex first {-3, 1, 0.0f, 0.0f, 0};
    const TriFillVertex second {-3, 3, 1.0f, 1.0f, 0};
    TriFillClipPool pool;
    const ClipResult result = Clip(inside, first, second, pool);
    ASSERT_EQ(result.count, 3);
    EXPECT_EQ(result.vertices[0], &inside);
    // From the inside vertex toward the first outside one: y stays 1.
    EXPECT_FLOAT_EQ(result.vertices[1]->x, -0.5f);
    EXPECT_FLOAT_EQ(result.vertices[1]->y, 1.0f);
    // Then from the second outside vertex back toward the inside one: t = 2.5 / 4.
    EXPECT_FLOAT_EQ(result.vertices[2]->x, -0.5f);
    // With t = 0.625 measured from the outside end: y = 3 + 0.625 x (1 - 3) = 1.75, u = 1 + 0.625
    // x (0.25 - 1) = 0.53125, v = 1 + 0.625 x (0.5 - 1) = 0.6875.
    EXPECT_FLOAT_EQ(result.vertices[2]->y, 1.75f);
    EXPECT_FLOAT_EQ(result.vertices[2]->u, 0.53125f);
    EXPECT_FLOAT_EQ(result.vertices[2]->v, 0.6875f);
}

TEST(TriFillClip, IntersectionTruncatesEachColourChannel)
{
    // The finished channel is truncated, not the step: going down from 255, halfway is 127.5 and
    // gives 0x7F, where a truncated step of 127 would leave 0x80. A quarter of 0xFF is 63.75,
    // stored as 0x3F.
    struct Row {
        std::string name;
        uint32_t outside, inside;
        float edge;
        uint32_t expected;
    };
    // The outside vertex at x = -1, the inside one at x = 1.
    static const Row rows[] = {
        {"halfway, 0 to 0xFF0000FF", 0x00000000, 0xFF0000FF, 0.0f, 0x7F00007F},
        {"halfway, downward", 0xFF0000FF, 0x00000000, 0.0f, 0x7F00007F},
        {"at the outside end", 0x12345678, 0xFFFFFFFF, -1.0f, 0x12345678},
        {"a quarter of the way", 0x00000000, 0x04FF0810, -0.5f, 0x013F0204},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TriFillVertex outside {-1, 0, 0, 0, row.outside};
        const TriFillVertex inside {1, 0, 0, 0, row.inside};
        TriFillVertex made;
        TriFillLerpAtX(outside, inside, row.edge, made);
        EXPECT_EQ(made.colour, row.expected);
    }
}

TEST(TriFillClip, LerpInterpolatesUvAndBothAxes)
{
    const TriFillVertex outside {0, -4, 0.0f, 1.0f, 0};
    const TriFillVertex inside {8, 4, 1.0f, 0.0f, 0};
    TriFillVertex made;
    TriFillLerpAtY(outside, inside, 0.0f, made);
    EXPECT_FLOAT_EQ(made.x, 4.0f);
    EXPECT_FLOAT_EQ(made.y, 0.0f);
    EXPECT_FLOAT_EQ(made.u, 0.5f);
    EXPECT_FLOAT_EQ(made.v, 0.5f);
    // Here t = 2 / 8 = 0.25, so y = -4 + 0.25 x 8 = -2.
    TriFillLerpAtX(outside, inside, 2.0f, made);
    EXPECT_FLOAT_EQ(made.x, 2.0f);
    EXPECT_FLOAT_EQ(made.y, -2.0f);
    EXPECT_FLOAT_EQ(made.u, 0.25f);
}

TEST(TriFillClip, EachPassKeepsVerticesOnItsEdge)
{
    // Every pass treats a vertex exactly on its edge as inside and makes no vertex for it.
    const TriFillVertex a {-0.5f, 3.5f}, b {3.5f, -0.5f}, c {3.5f, 3.5f};
    TriFillVertexList input {&a, &b, &c, nullptr};
    TriFillVertexList output {};
    TriFillClipPool pool;
    // Each pass gets the same input, not the output of the pass before, so its count of 3 depends
    // on its own edge alone.
    EXPECT_EQ(TriFillClipLeft(input, output, -0.5f, pool), 3);
    EXPECT_EQ(TriFillClipRight(input, output, 3.5f, pool), 3);
    EXPECT_EQ(TriFillClipTop(input, output, -0.5f, pool), 3);
    EXPECT_EQ(TriFillClipBottom(input, output, 3.5f, pool), 3);
    EXPECT_EQ(pool.count, 0u);
    EXPECT_EQ(output[3], nullptr);
}

TEST(TriFillClip, CoordinatesThatAreNotNumbersCountAsInside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a test for lying beyond an edge cannot hold for this
    // vertex.
    const TriFillVertex a {nan, nan}, b {1, 1}, c {2, 1};
    TriFillClipPool pool;
    const ClipResult result = Clip(a, b, c, pool);
    EXPECT_EQ(result.vertices, (std::vector<const TriFillVertex*> {&a, &b, &c}));

    // A NaN vertex against an outside one: the pass still runs, the intersection is NaN.
    const TriFillVertex far {-9, 1};
    const ClipResult crossing = Clip(a, far, c, pool);
    // The NaN vertex and c stay, and each of the two edges that meet the outside vertex adds one
    // intersection.
    EXPECT_EQ(crossing.count, 4);
}

TEST(TriFillClip, HugeCoordinatesStayFloats)
{
    // The intersections of vertices at the end of the float range are clamped, never undefined.
    const float big = std::numeric_limits<float>::max();
    // The difference big - (-big) is beyond the float range, so plain subtraction of these u
    // values would give infinity.
    const TriFillVertex a {-big, -big, -big, big}, b {big, 1, big, -big}, c {1, big, 0, 0};
    TriFillClipPool pool;
    const ClipResult result = Clip(a, b, c, pool);
    for (const TriFillVertex* v : result.vertices) {
        EXPECT_FALSE(std::isinf(v->u));
        EXPECT_FALSE(std::isinf(v->v));
    }
}

} // namespace
} // namespace Vorn
