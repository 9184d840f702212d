/*
 * Checks how a curve gets from path-file bytes to evenly spaced points. Helpers build the file in
 * memory, the curve loads it and fits one cubic spline per axis, and the path then samples that
 * curve. Some tests skip the earlier stages by filling in values, segments or points directly, so
 * a failure there points at a single stage. The last tests feed in damaged input and go through
 * real files on disk.
 */
#include "game/levels/SplinePath.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vorn {

namespace {

void PutInt(std::string& bytes, int32_t value)
{
    // The unsigned copy makes the shifts well defined for negative values. Bytes go out lowest
    // first, so -1 becomes four 0xFF bytes and 50 becomes 0x32 followed by three zeros.
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((u >> shift) & 0xFF);
}

void PutFloat(std::string& bytes, float value)
{
    // Copies the bit pattern rather than converting the number, so 1.0f is stored as 0x3F800000
    // and a NaN survives unchanged.
    uint32_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    PutInt(bytes, static_cast<int32_t>(u));
}

// A list as the path file holds it: count, "TCEV" above 50 values when tagged, the floats.
void PutList(std::string& bytes, const std::vector<float>& values, bool tag)
{
    PutInt(bytes, static_cast<int32_t>(values.size()));
    // The tag is the caller's choice and is not derived from the count, which lets the
    // damaged-file test write a tag that contradicts the length.
    if (tag)
        bytes += "TCEV";
    for (float value : values)
        PutFloat(bytes, value);
}

std::string PathFile(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::string bytes;
    // Each list is tagged by its own length: 50 values go without, 51 get the tag.
    PutList(bytes, xs, xs.size() > 50);
    PutList(bytes, ys, ys.size() > 50);
    return bytes;
}

bool Load(SplineCurve& curve, const std::string& bytes)
{
    // The size is passed along because the data is full of zero bytes and cannot be measured as a
    // C string.
    return curve.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(SplinePath, AStraightSegment)
{
    SplineCurve curve;
    ASSERT_TRUE(Load(curve, PathFile({ 0, 100 }, { 0, 0 })));
    curve.Build();
    // Two control points give one real cubic, x = 100t, plus a closing entry whose d holds the
    // last value.
    ASSERT_EQ(curve.xSpline.segments.size(), 2u);
    const CubicSpline::Coefficients& x = curve.xSpline.segments[0];
    EXPECT_FLOAT_EQ(x.a, 0.0f);
    EXPECT_FLOAT_EQ(x.b, 0.0f);
    EXPECT_FLOAT_EQ(x.c, 100.0f);
    EXPECT_FLOAT_EQ(x.d, 0.0f);
    EXPECT_FLOAT_EQ(curve.xSpline.segments[1].d, 100.0f);

    SplinePath path;
    path.BuildFromCurve(curve);
    ASSERT_EQ(curve.segmentLengths.size(), 1u);
    EXPECT_NEAR(curve.segmentLengths[0], 100.0f, 0.001f);
    // A length of 100 walked in steps of at most 1.1 takes more than 90 steps, hence the lower
    // bound.
    ASSERT_GE(path.GetPointCount(), 90);
    EXPECT_FLOAT_EQ(path.GetPoint(0).x, 0.0f);
    for (int32_t i = 1; i < path.GetPointCount(); ++i) {
        const float step = path.GetPoint(i).x - path.GetPoint(i - 1).x;
        EXPECT_GE(step, 1.0f - 1e-4f) << i;
        EXPECT_LE(step, 1.1f + 1e-4f) << i;
        EXPECT_FLOAT_EQ(path.GetPoint(i).y, 0.0f);
    }
    EXPECT_EQ(path.segmentStarts, (std::vector<int32_t> { 1 }));
    // A segment index past the end yields the point count and a negative one yields 0, so a caller
    // can use neighbouring starts as a range.
    EXPECT_EQ(path.GetSegmentStart(1), path.GetPointCount());
    EXPECT_EQ(path.GetSegmentStart(-1), 0);
}

TEST(SplinePath, NaturalSplineThroughThreePoints)
{
    // Values 0, 1, 0, by hand: gamma = 1/2, 2/7, 7/12; delta = 3/2, -3/7, -3/2; the
    // derivatives D2 = -3/2, D1 = 0, D0 = 3/2.
    CubicSpline spline;
    spline.values = { 0.0f, 1.0f, 0.0f };
    spline.Build();
    ASSERT_EQ(spline.segments.size(), 3u);
    EXPECT_FLOAT_EQ(spline.segments[0].a, -0.5f);
    // Single precision leaves a few units in the last place where the exact value is 0.
    EXPECT_NEAR(spline.segments[0].b, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(spline.segments[0].c, 1.5f);
    EXPECT_FLOAT_EQ(spline.segments[1].a, 0.5f);
    EXPECT_FLOAT_EQ(spline.segments[1].b, -1.5f);
    EXPECT_NEAR(spline.segments[1].c, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(spline.segments[1].d, 1.0f);
    // At t = 1 a segment gives the sum of its coefficients: -0.5 + 0 + 1.5 + 0 = 1, then 0.5 - 1.5
    // + 0 + 1 = 0, so the pieces meet at the control values.
    EXPECT_FLOAT_EQ(spline.Evaluate(0, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(spline.Evaluate(1, 1.0f), 0.0f);
}

TEST(SplinePath, ArcLengthOfAParabola)
{
    // x = t, y = t^2 over one segment: the length is (2 sqrt 5 + asinh 2) / 4.
    SplineCurve curve;
    // Coefficients are listed from the cubic term down to the constant. Build is not called,
    // because it would replace these segments.
    curve.xSpline.segments = { { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
    curve.ySpline.segments = { { 0, 1, 0, 0 }, { 0, 0, 0, 1 } };
    curve.ComputeSegmentLengths();
    ASSERT_EQ(curve.segmentLengths.size(), 1u);
    EXPECT_NEAR(curve.segmentLengths[0], (2.0 * std::sqrt(5.0) + std::asinh(2.0)) / 4.0, 0.001);
}

TEST(SplinePath, PointAtInterpolates)
{
    SplinePath path;
    path.points = { { 0, 0 }, { 1, 0 }, { 2, 4 }, { 6, 8 } };
    // The whole part picks points 2 and 3 and the fraction blends them: x = 2 + 0.25 * 4 = 3, y =
    // 4 + 0.25 * 4 = 5.
    const SplinePath::Point p = path.PointAt(2.25f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
}

TEST(SplinePath, DamagedFilesLeaveTheCurveEmpty)
{
    std::vector<float> fifty(50, 1.0f);
    std::vector<float> fiftyOne(51, 1.0f);
    std::string untaggedLong;
    PutList(untaggedLong, fiftyOne, false);
    PutList(untaggedLong, fiftyOne, false);
    std::string taggedShort;
    PutList(taggedShort, fifty, true);
    PutList(taggedShort, fifty, true);
    // The tag is present, so a rejection cannot be blamed on a missing one; a million floats are
    // promised and none follow.
    std::string hugeCount;
    PutInt(hugeCount, 1000000);
    hugeCount += "TCEV";
    std::string negativeCount;
    PutInt(negativeCount, -1);
    negativeCount += "TCEV";
    struct Row {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Row rows[] = {
        { "fifty untagged", PathFile(fifty, fifty), true },
        { "fifty-one tagged", PathFile(fiftyOne, fiftyOne), true },
        { "fifty-one untagged", untaggedLong, false },
        { "fifty tagged", taggedShort, false },
        { "empty", "", false },
        { "count past the bytes", hugeCount, false },
        { "negative count", negativeCount, false },
        { "unequal lists", PathFile({ 0, 1, 2 }, { 0, 1 }), false },
        { "far off the board", PathFile({ 0, 1e9f }, { 0, 0 }), false },
        { "not a number", PathFile({ 0, std::nanf("") }, { 0, 0 }), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineCurve curve;
        EXPECT_EQ(Load(curve, row.bytes), row.loads);
        if (!row.loads) {
            // Matters most for rows such as the unequal lists, where the x list is well formed and
            // must not be left behind.
            EXPECT_EQ(curve.GetControlPointCount(), 0u);
        }
    }
}

TEST(SplinePath, BeltPathsNeedThreePoints)
{
    test::TempFolder folder;
    SplinePath path;
    std::string error;
    EXPECT_FALSE(LoadBeltPath(folder.Write("two.path", PathFile({ 0, 100 }, { 0, 0 })), path, error));
    EXPECT_EQ(error, "Need at least three points in spline.");
    EXPECT_FALSE(LoadBeltPath(folder.path + "missing.path", path, error));
    // rfind with position 0 is a prefix test; the rest of the message is left open.
    EXPECT_EQ(error.rfind("Damaged path file: ", 0), 0u);
    EXPECT_EQ(path.GetPointCount(), 0);
    ASSERT_TRUE(LoadBeltPath(folder.Write("three.path", PathFile({ 0, 100, 200 }, { 0, 50, 0 })), path, error));
    EXPECT_EQ(path.segmentStarts.size(), 2u);
    // Each half spans at least sqrt(100^2 + 50^2), about 111.8, so the whole is over 223 long and
    // steps of up to 1.1 need more than 200 points.
    EXPECT_GT(path.GetPointCount(), 200);
}

} // namespace

} // namespace Vorn
