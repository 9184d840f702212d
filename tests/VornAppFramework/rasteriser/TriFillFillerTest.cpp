/*
 * Checks the triangle rasteriser at three depths: which pixels the frame visits and with what
 * interpolated values, what each pixel stage computes, and what whole fillers write to memory.
 * Frame tests hand the setup a stage that records instead of drawing. Filler tests draw through
 * the slot table or the dispatcher and compare the result with hand-worked pixels, with a second
 * set of formulas kept here, or with the fillers' own per-pixel path. Fillers depend on shared
 * state, namely the slot table, the add table and the display layout, so this state has to be set
 * before a draw.
 */
#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"
#include "DestinationLayouts.h"
#include "tests/support/Hex.h"
#include "tests/support/RasteriserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

using test::Hex;

// Converts pixels to 16.16 fixed point, rounding to the nearest step: 0.9 is 58982.4 steps and
// becomes 58982, and -0.5 becomes -32768. The result fits an int32 only for magnitudes below 32768
// pixels.
int32_t Fixed(double pixels)
{
    return static_cast<int32_t>(std::lround(pixels * 65536.0));
}

using test::Add8;

// Every test starts from a filled table, the standard add table and no display.
class TriFillFillerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TriFillInitTable();
        TriFillSetAddTable(Add8().data());
        // Without a display the slots of the display formats leave the destination alone. Tests
        // that draw in those formats must therefore call Install first, and the missing-display
        // test relies on this starting state.
        TriFillClearDisplay();
    }

    static void Install(const Layout& layout)
    {
        // A8R8G8B8 has no masks to set, so for it the current display layout simply stays as it
        // was. A failed assertion returns from this helper only; the calling test goes on.
        if (layout.format != 0) {
            ASSERT_TRUE(TriFillSetDisplayLayout(layout.masks[0], layout.masks[1], layout.masks[2]));
        }
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body, so it
    // spans every change the test makes to the shared context.
    TriFillContextScope scope;
};

// The frame with a stage that records what it is handed.
struct Visit {
    int32_t column = 0;
    int32_t row = 0;
    // The interpolated u and v as raw unsigned 16.16 words: at column 3 of a gradient of one per
    // pixel, u is 0x30000.
    std::array<uint32_t, 2> q {};
};

// Recovers the position from the pixel's address: with a pitch of 256 bytes, offset 524 is row 2
// with 12 bytes left over, which is column 3. The address must not lie before bits, since the
// unsigned offset would wrap. The three pointers are borrowed, so the buffer and the vector have
// to outlive the stage.
struct RecordingStage {
    const uint8_t* bits = nullptr;
    size_t pitch = 0;
    std::vector<Visit>* visits = nullptr;

    void operator()(uint8_t* pixel, const std::array<uint32_t, 2>& q) const
    {
        const auto offset = static_cast<size_t>(pixel - bits);
        visits->push_back({static_cast<int32_t>(offset % pitch / 4), static_cast<int32_t>(offset / pitch), q});
    }
};

// A point in pixels, between pixel centres as often as on them.
struct ExactPoint {
    double x = 0;
    double y = 0;
};

// Runs the frame over the triangle, ordering it as the fillers do; u = x and v = y at the vertices.
std::vector<Visit> WalkFrame(ExactPoint a, ExactPoint b, ExactPoint c)
{
    std::array<TriFillWorkVertex<2>, 3> v {};
    const std::array<ExactPoint, 3> points {a, b, c};
    for (size_t i = 0; i < 3; ++i)
        v[i] = {Fixed(points[i].x), Fixed(points[i].y), {Fixed(points[i].x), Fixed(points[i].y)}};
    // Three compare-and-swap steps sort the vertices by y, as the setup is handed them from top to
    // bottom. Rows 3, 2, 1 become 2, 3, 1, then 2, 1, 3, then 1, 2, 3. The strict comparison
    // leaves vertices on equal rows in the order given.
    if (v[0].y > v[1].y)
        std::swap(v[0], v[1]);
    if (v[1].y > v[2].y)
        std::swap(v[1], v[2]);
    if (v[0].y > v[1].y)
        std::swap(v[0], v[1]);
    // The recording stage uses only addresses and writes nothing, so one buffer can serve all
    // calls without carrying anything over. Its rows are 64 pixels wide; a column beyond 63 would
    // be recorded as part of the next row.
    static std::vector<uint8_t> buffer(64 * 64 * 4);
    std::vector<Visit> visits;
    const RecordingStage stage {buffer.data(), 64 * 4, &visits};
    TriFillSetup<4>(v[0], v[1], v[2], buffer.data(), 64 * 4, stage);
    return visits;
}

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Pixels given row by row as (row, first column, last column).
PixelSet Rows(std::initializer_list<std::array<int32_t, 3>> rows)
{
    // Both column ends are inclusive: (0, 0, 3) gives four pixels. The input names the row first
    // while the stored pair holds the column first, matching Covered.
    PixelSet pixels;
    for (const auto& row : rows)
        for (int32_t column = row[1]; column <= row[2]; ++column)
            pixels.insert({column, row[0]});
    return pixels;
}

PixelSet Covered(const std::vector<Visit>& visits)
{
    // The set swallows repeats, so a pixel visited twice looks the same as one visited once. The
    // coverage test therefore compares the number of visits as well.
    PixelSet pixels;
    for (const Visit& visit : visits)
        pixels.insert({visit.column, visit.row});
    return pixels;
}

TEST(TriFillFrame, CoversExactlyThePixelsOfTheTopLeftRule)
{
    struct Row {
        std::string name;
        ExactPoint a, b, c;
        PixelSet expected;
    };
    // Pixel centres lie on whole coordinates. A centre on a left or top edge is covered, one on a
    // right or bottom edge is not, so triangles that share an edge split its pixels without
    // overlap. The first two rows share the diagonal x + y = 4 and cover 10 and 6 pixels, together
    // the 16 of the 4 x 4 square. The pair with corners on pixel edges divides its 16 as 6 and 10.
    const Row rows[] = {
        {"upper-left half of a square", {0, 0}, {4, 0}, {0, 4}, Rows({{0, 0, 3}, {1, 0, 2}, {2, 0, 1}, {3, 0, 0}})},
        {"lower-right half of a square", {4, 0}, {4, 4}, {0, 4}, Rows({{1, 3, 3}, {2, 2, 3}, {3, 1, 3}})},
        {"square corners on pixel edges, first half", {-0.5, -0.5}, {3.5, -0.5}, {-0.5, 3.5},
         Rows({{0, 0, 2}, {1, 0, 1}, {2, 0, 0}})},
        {"square corners on pixel edges, second half", {3.5, -0.5}, {3.5, 3.5}, {-0.5, 3.5},
         Rows({{0, 3, 3}, {1, 2, 3}, {2, 1, 3}, {3, 0, 3}})},
        {"flat top", {0, 0}, {4, 0}, {2, 4}, Rows({{0, 0, 3}, {1, 1, 3}, {2, 1, 2}, {3, 2, 2}})},
        {"flat bottom", {2, 0}, {0, 4}, {4, 4}, Rows({{1, 2, 2}, {2, 1, 2}, {3, 1, 3}})},
        {"between two rows", {0, 2.25}, {4, 2.5}, {1, 2.75}, {}},
        {"all on one row", {0, 2}, {4, 2}, {2, 2}, {}},
        {"collinear", {0, 0}, {2, 2}, {4, 4}, {}},
        {"collinear after rounding", {0, 0}, {1, 3}, {2, 6}, {}},
        {"two vertices coincide", {1, 1}, {1, 1}, {5, 7}, {}},
        {"horizontal top edge on a row", {0, 2}, {4, 2}, {2, 4}, Rows({{2, 0, 3}, {3, 1, 2}})},
        {"horizontal bottom edge on a row", {2, 0}, {0, 2}, {4, 2}, Rows({{1, 1, 2}})},
        {"vertical left edge on a column", {3, 0}, {6, 0}, {3, 3}, Rows({{0, 3, 5}, {1, 3, 4}, {2, 3, 3}})},
        {"vertical right edge on a column", {3, 0}, {3, 3}, {0, 3}, Rows({{1, 2, 2}, {2, 1, 2}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Visit> visits = WalkFrame(row.a, row.b, row.c);
        EXPECT_EQ(visits.size(), row.expected.size());
        EXPECT_EQ(Covered(visits), row.expected);
    }
}

TEST(TriFillFrame, InterpolatesExactlyAcrossAUnitGradient)
{
    const std::vector<Visit> visits = WalkFrame({0, 0}, {4, 0}, {0, 4});
    // The rows hold 4, 3, 2 and 1 pixels. Because u equals x and v equals y at the vertices, each
    // pixel must carry its own column and row, for example 0x20000 and 0x10000 at column 2 of row
    // 1.
    ASSERT_EQ(visits.size(), 10u);
    for (const Visit& visit : visits) {
        EXPECT_EQ(visit.q[0], static_cast<uint32_t>(visit.column) << 16);
        EXPECT_EQ(visit.q[1], static_cast<uint32_t>(visit.row) << 16);
    }
}

TEST(TriFillFrame, VisitsRowsDownAndSpansLeftToRight)
{
    const std::vector<Visit> visits = WalkFrame({2, 0}, {0, 4}, {4, 4});
    // Each visit is compared with the one before it. It must either be the next column of the same
    // row or lie exactly one row lower, so a skipped row, a gap within a span and a step back all
    // fail.
    for (size_t i = 1; i < visits.size(); ++i) {
        const bool nextInRow = visits[i].row == visits[i - 1].row && visits[i].column == visits[i - 1].column + 1;
        const bool nextRow = visits[i].row == visits[i - 1].row + 1;
        EXPECT_TRUE(nextInRow || nextRow) << i;
    }
}

TEST(TriFillFrame, EveryOrderOfTheSameVerticesGivesTheSamePixelsAndValues)
{
    const std::array<ExactPoint, 3> points {{{0.3, 0.1}, {7.6, 2.9}, {2.2, 6.7}}};
    const std::vector<Visit> reference = WalkFrame(points[0], points[1], points[2]);
    // Guards the comparison below, which would hold trivially if nothing were visited.
    ASSERT_FALSE(reference.empty());
    std::array<size_t, 3> order {0, 1, 2};
    // Starting from the sorted order 0, 1, 2, the loop runs through the other five orders; the
    // first one is the reference itself. Visits are compared index by index, so the sequence has
    // to agree too, not just the set of pixels.
    while (std::next_permutation(order.begin(), order.end())) {
        const std::vector<Visit> visits = WalkFrame(points[order[0]], points[order[1]], points[order[2]]);
        ASSERT_EQ(visits.size(), reference.size());
        for (size_t i = 0; i < visits.size(); ++i) {
            EXPECT_EQ(visits[i].column, reference[i].column);
            EXPECT_EQ(visits[i].row, reference[i].row);
            EXPECT_EQ(visits[i].q, reference[i].q);
        }
    }
}

TEST(TriFillFrame, SliverEdgesStayWithinTheTrianglesColumns)
{
    // The lower short edge runs 200 columns while it falls 101/65536 of a pixel: far beyond what
    // a 64-bit slope product holds. The one row it crosses must still be drawn where the edge
    // really is, inside the triangle's columns.
    const TriFillWorkVertex<2> top {Fixed(110), Fixed(4.5), {}};
    const TriFillWorkVertex<2> middle {Fixed(10), Fixed(5) - 100, {}};
    const TriFillWorkVertex<2> bottom {Fixed(210), Fixed(5) + 1, {}};
    static std::vector<uint8_t> buffer(256 * 16 * 4);
    std::vector<Visit> visits;
    const RecordingStage stage {buffer.data(), 256 * 4, &visits};
    TriFillSetup<4>(top, middle, bottom, buffer.data(), 256 * 4, stage);
    // At row 5 the short edge lies at 10 + 200 x 100/101 = 208.02, the long edge just left of 210.
    EXPECT_EQ(Covered(visits), Rows({{5, 209, 209}}));
}

// Draws triangles through a slot whose every covered pixel gains 1 in red: additive, untextured,
// strip colour red 2 (255 x 2 >> 8 = 1) at alpha 255 (full strength).
class CoverageCanvas {
public:
    static constexpr int32_t Size = 40;

    void Draw(const std::array<TriFillFixedVertex, 3>& triangle)
    {
        // The scaled alpha is (255 x 255) >> 8 = 254, which counts as opaque, so the red of 1 is
        // added whole. An alpha in the blended range would scale it to (1 x alpha) >> 8 = 0 and
        // coverage would not show.
        static const TriFillColour red {255, 2, 0, 0};
        TriFillDispatch(TriFillTextureKey::None, TriFillFormatKey::Argb, TriFillColourKey::Strip, TriFillAdditiveKey::Add,
                        TriFillSamplingKey::Nearest, triangle.data(), pixels.data(), Size * 4, nullptr, &red);
    }

    int32_t Count(int32_t column, int32_t row) const
    {
        // Red sits in bits 16 to 23. The canvas starts at zero and each covering triangle adds 1,
        // so the channel is the number of triangles that drew the pixel, exact until it saturates
        // at 255.
        return static_cast<int32_t>((pixels[static_cast<size_t>(row * Size + column)] >> 16) & 0xFF);
    }

    std::vector<uint32_t> pixels = std::vector<uint32_t>(Size * Size, 0);
};

// Signed distances, in pixels, from the point to each edge of a convex polygon in clockwise
// screen order (positive inside).
double InsideMargin(const std::vector<ExactPoint>& polygon, ExactPoint p)
{
    // The smallest edge distance decides, so one edge with the point on its outer side makes the
    // result negative. For the square (0, 0), (4, 0), (4, 4), (0, 4) and the point (1, 2) the
    // distances are 2, 3, 2 and 1, and the margin is 1. Two equal neighbouring corners would
    // divide by a length of zero; the caller's convexity check keeps such polygons out.
    double margin = 1e9;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ExactPoint a = polygon[i];
        const ExactPoint b = polygon[(i + 1) % polygon.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        margin = std::min(margin, ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length);
    }
    return margin;
}

TEST_F(TriFillFillerTest, SplitConvexQuadsCoverEachPixelOnceInEveryVertexOrder)
{
    // A fixed seed repeats the same quads on every run with a given standard library, so a quad
    // number in a failure message can be found again.
    std::mt19937 random(20240531);
    std::uniform_int_distribution<int32_t> coordinate(Fixed(1), Fixed(CoverageCanvas::Size - 2));
    int32_t quads = 0;
    while (quads < 60) {
        // Four random points whose hull is a quadrilateral, in clockwise screen order.
        std::array<TriFillFixedVertex, 4> corners {};
        for (auto& corner : corners)
            corner = {coordinate(random), coordinate(random)};
        // The corners are still in 16.16. Four coordinates of at most 38 x 65536 add up to less
        // than 10 million, which fits an int32 before the division turns the sum into a double.
        const double cx = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4.0;
        const double cy = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4.0;
        // Sorting by the angle around the mean point turns the four random corners into a walk
        // around the shape. As y grows downward, rising angles run clockwise on the screen, which
        // is the order InsideMargin and the convexity check need.
        std::sort(corners.begin(), corners.end(), [&](const TriFillFixedVertex& p, const TriFillFixedVertex& q) {
            return std::atan2(p.y - cy, p.x - cx) < std::atan2(q.y - cy, q.x - cx);
        });
        std::vector<ExactPoint> polygon;
        for (const auto& corner : corners)
            polygon.push_back({corner.x / 65536.0, corner.y / 65536.0});
        bool convex = true;
        for (size_t i = 0; i < 4; ++i) {
            const ExactPoint a = polygon[i], b = polygon[(i + 1) % 4], c = polygon[(i + 2) % 4];
            // The cross product of two successive sides is positive where the outline turns
            // clockwise. Asking for more than 1 square pixel at every corner rejects dented quads,
            // and also corners so flat or sides so short that the shape is almost a triangle.
            // Rejected quads do not count toward the 60.
            convex = convex && (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) > 1.0;
        }
        if (!convex)
            continue;
        ++quads;

        // Alternates between the two ways to cut the quad. At 0 the triangles are corners 0, 1, 2
        // and 0, 2, 3; at 1 they are 1, 2, 3 and 1, 3, 0, where the modulo brings index 4 back to
        // 0.
        const size_t diagonal = static_cast<size_t>(quads % 2);
        const std::array<TriFillFixedVertex, 3> first {corners[diagonal], corners[diagonal + 1], corners[diagonal + 2]};
        const std::array<TriFillFixedVertex, 3> second {corners[diagonal], corners[diagonal + 2],
                                                         corners[(diagonal + 3) % 4]};
        std::array<size_t, 3> order {0, 1, 2};
        // The body runs before the first permutation step, so all six orders are drawn, each on a
        // fresh canvas. The second triangle takes its vertices in a rotated order, which also
        // passes through all six, so the shared diagonal is met from different starting vertices.
        do {
            CoverageCanvas canvas;
            canvas.Draw({first[order[0]], first[order[1]], first[order[2]]});
            canvas.Draw({second[order[2]], second[order[0]], second[order[1]]});
            for (int32_t row = 0; row < CoverageCanvas::Size; ++row) {
                for (int32_t column = 0; column < CoverageCanvas::Size; ++column) {
                    const int32_t count = canvas.Count(column, row);
                    // The margin is taken to the outline of the quad, not to the diagonal. Pixels
                    // along the shared edge are therefore held to exactly one draw like the rest
                    // of the interior, which reveals both gaps and double hits. Within 0.01 pixel
                    // of the outline either answer passes, but two draws still fail.
                    const double margin = InsideMargin(polygon, {static_cast<double>(column), static_cast<double>(row)});
                    ASSERT_LE(count, 1) << "quad " << quads << " pixel " << column << ", " << row;
                    if (margin > 0.01) {
                        ASSERT_EQ(count, 1) << "gap: quad " << quads << " pixel " << column << ", " << row;
                    }
                    if (margin < -0.01) {
                        ASSERT_EQ(count, 0) << "outside: quad " << quads << " pixel " << column << ", " << row;
                    }
                }
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(TriFillStages, NearestFetchBoundsOnlyTheCombinedIndex)
{
    // Each texel holds its own index under an alpha of 255, so the value fetched tells which texel
    // was read.
    std::vector<uint32_t> texels(256 * 256);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint32_t>(i) | 0xFF000000;
    const auto texture = [&](uint32_t width, uint32_t height) {
        // The nearest fetch is given only a width and a size. The backing store is larger than
        // most of these textures, so an index past size would still read a plausible texel; only
        // the bound turns it into 0.
        TriFillTexels t;
        t.argb = texels.data();
        t.width = width;
        t.size = width * height;
        return t;
    };
    struct Row {
        std::string name;
        uint32_t width, height, u, v;
        uint32_t expected;
    };
    // The index is the whole part of v times the width plus the whole part of u, with no check on
    // the column. Width 4 at (4, 1) gives 1 x 4 + 4 = 8, and (4, 2) gives 12, which equals the
    // size and yields 0. A u just below 0 has the whole part 65535: the last texel of a 256 x 256
    // texture, but far past the 4096 of a 64 x 64 one.
    static const Row rows[] = {
        {"column = width reads the next row", 4, 3, 4 << 16, 1 << 16, 0xFF000008},
        {"index reaching size gives texel 0", 4, 3, 4 << 16, 2 << 16, 0},
        {"(2.5, 1.7) on a 4-wide texture", 4, 3, 0x28000, 0x1B333, 0xFF000006},
        {"u just below 0 on 256 x 256", 256, 256, 0xFFFFFFFF, 0, 0xFF00FFFF},
        {"u just below 0 on 64 x 64", 64, 64, 0xFFFFFFFF, 0, 0},
        {"empty texture", 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(TriFillFetchNearest<TriFillTextureKey::Argb>(texture(row.width, row.height), row.u, row.v)),
                  Hex(row.expected));
    }
}

TEST(TriFillStages, BilinearFetchWeighsByDistanceAndAlpha)
{
    struct Row {
        std::string name;
        int32_t width, height;
        std::vector<uint32_t> texels;
        uint32_t u, v;
        uint32_t expected;
    };
    const std::vector<uint32_t> white(4, 0xFFFFFFFF);
    std::vector<uint32_t> corner(16, 0xFF000000);
    corner[0] = 0xFF102030;
    // Each of the four weighted parts is truncated by itself, so equal texels do not come back at
    // full value. Midway between centres each weight is about a quarter: (16383 x 255) >> 16 = 63,
    // and four parts give alpha 252, or 0xFC. At a texel centre the loss is smaller and alpha
    // reaches 0xFE.
    const Row rows[] = {
        {"texel centre of opaque white", 2, 2, white, 0x8000, 0x8000, 0xFEFDFDFD},
        {"midway between four centres", 2, 2, white, 0x10000, 0x10000, 0xFCFBFBFB},
        {"the corner clamps to one texel", 4, 4, corner, 0, 0, 0xFC0F1F2F},
        {"a transparent neighbour adds nothing", 2, 1, {0xFFFF0000, 0x0000FF00}, 0x10000, 0x8000, 0x7F7E0000},
        {"far left and above repeats the corner", 4, 4, corner, 0xFF000000, 0xFF000000, 0xFC0F1F2F},
        {"far right and below repeats the other corner", 2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF},
         0x00FF0000, 0x00FF0000, 0xFCFBFBFB},
        {"one texel", 1, 1, {0xFFFFFFFF}, 0x3456, 0x9ABC, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TriFillTexels t;
        // The bilinear fetch takes columns and rows, which it needs to clamp each neighbour to the
        // border, where the nearest fetch is given width and size.
        t.argb = row.texels.data();
        t.columns = row.width;
        t.rows = row.height;
        const uint32_t filtered = TriFillFetchBilinear<TriFillTextureKey::Argb>(t, row.u, row.v);
        // An expected value of 0 does not mean that 0 is wanted. It marks a sample with fractional
        // weights for which only bounds are checked: alpha from 251 to 254, and blue at most 253.
        if (row.expected != 0) {
            EXPECT_EQ(Hex(filtered), Hex(row.expected));
        } else {
            EXPECT_GE(filtered >> 24, 251u);
            EXPECT_LE(filtered >> 24, 254u);
            EXPECT_LE(filtered & 0xFF, 253u);
        }
    }
}

TEST(TriFillStages, OpaqueTexturesNeverFilterToFullAlpha)
{
    const std::vector<uint32_t> white(9, 0xFFFFFFFF);
    TriFillTexels t;
    t.argb = white.data();
    t.columns = 3;
    t.rows = 3;
    std::mt19937 random(7);
    // Coordinates run from 0 to just below 4 on a texture 3 texels wide and high, so clamped
    // samples at and beyond the right and lower borders are among them. The lower bound matters to
    // the fillers: 251 is still above the opaque threshold of 240, so a filtered opaque texel is
    // not blended.
    for (int i = 0; i < 2000; ++i) {
        const uint32_t filtered =
            TriFillFetchBilinear<TriFillTextureKey::Argb>(t, random() % (4 << 16), random() % (4 << 16));
        ASSERT_GE(filtered >> 24, 251u);
        ASSERT_LE(filtered >> 24, 254u);
        ASSERT_LE((filtered >> 16) & 0xFF, 253u);
    }
}

TEST(TriFillStages, SamplingKeysSkipFaintTexels)
{
    // The three alphas 0, 8 and 9 sit around the limit: a texel passes the alpha test from 9 up,
    // while plain nearest sampling takes even alpha 0.
    const std::vector<uint32_t> texels {0x00FF0000, 0x08FFFFFF, 0x09FFFFFF};
    TriFillTexels t;
    t.argb = texels.data();
    t.width = 3;
    t.size = 3;
    uint32_t texel = 0;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((TriFillSampleTexel<TriFillTextureKey::Argb, TriFillSamplingKey::Nearest>(t, 0, 0, texel)));
    EXPECT_EQ(texel, 0x00FF0000u);
    EXPECT_FALSE((TriFillSampleTexel<TriFillTextureKey::Argb, TriFillSamplingKey::AlphaTest>(t, 0, 0, texel)));
    EXPECT_FALSE((TriFillSampleTexel<TriFillTextureKey::Argb, TriFillSamplingKey::AlphaTest>(t, 1 << 16, 0, texel)));
    EXPECT_TRUE((TriFillSampleTexel<TriFillTextureKey::Argb, TriFillSamplingKey::AlphaTest>(t, 2 << 16, 0, texel)));
    EXPECT_EQ(texel >> 24, 9u);
}

TEST(TriFillStages, ColourStageScalesByTwoHundredFiftySixths)
{
    struct Row {
        std::string name;
        int32_t colourKey, samplingKey;
        uint32_t texel;
        // In the order alpha, red, green, blue, so the factor of colour channel i is at index i +
        // 1.
        std::array<uint32_t, 4> factors;
        uint32_t colour, alpha;
    };
    // Every product is shifted right by 8, so even a factor of 255 lowers a channel: (255 x 255)
    // >> 8 = 254 and (128 x 255) >> 8 = 127. The filtered row scales twice: red 200 under 255
    // gives 199, then under alpha 128 gives 99, or 0x63; its alpha is (128 x 254) >> 8 = 127.
    static const Row rows[] = {
        {"no tint keeps the texel", 0, 0, 0xFF808080, {}, 0x808080, 255},
        {"no tint, alpha-tested", 0, 1, 0x80C08040, {}, 0xC08040, 128},
        {"tint 255, 255, 254", 1, 0, 0xFFFFFFFF, {255, 255, 255, 254}, 0xFEFEFD, 254},
        {"texel alpha ignored under key 0", 1, 0, 0x00FFFFFF, {255, 255, 255, 254}, 0xFEFEFD, 254},
        {"grey under the tint", 1, 0, 0xFF808080, {255, 255, 255, 254}, 0x7F7F7F, 254},
        {"alpha-tested white", 1, 1, 0xFFFFFFFF, {255, 255, 255, 254}, 0xFEFEFD, 254},
        {"alpha-tested, texel alpha 240", 1, 1, 0xF0FFFFFF, {255, 255, 255, 254}, 0xFEFEFD, 239},
        {"colour alpha 254", 1, 0, 0xFFFFFFFF, {254, 255, 255, 255}, 0xFEFEFE, 253},
        {"colour alpha 240", 1, 0, 0xFFFFFFFF, {240, 255, 255, 255}, 0xFEFEFE, 239},
        {"colour alpha 241", 1, 0, 0xFFFFFFFF, {241, 255, 255, 255}, 0xFEFEFE, 240},
        {"white vertices under white", 2, 0, 0xFFFFFFFF, {254, 254, 254, 254}, 0xFDFDFD, 253},
        {"white vertices under 100, 50, 1", 2, 0, 0xFFFFFFFF, {254, 99, 49, 0}, 0x623000, 253},
        {"100, 50, 1 as the strip colour", 1, 0, 0xFFFFFFFF, {255, 100, 50, 1}, 0x633100, 254},
        {"vertex alpha 128", 2, 0, 0xFFFFFFFF, {127, 254, 254, 254}, 0xFDFDFD, 126},
        {"a zero channel stays zero", 1, 0, 0xFFFFFFFF, {255, 0, 255, 0}, 0x00FE00, 254},
        {"filtered, tint and alpha applied in turn", 1, 2, 0xFEC8C8C8, {128, 255, 128, 0}, 0x633200, 127},
        {"filtered, no tint", 0, 2, 0xFE102030, {}, 0x102030, 254},
    };
    using Colour = TriFillColourKey;
    using Sampling = TriFillSamplingKey;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TriFillSource source;
        // The keys are template arguments and must be constants, so the row's numbers select among
        // written-out calls. Rows with colour key 2 run the same Strip calls as key 1: their
        // factors are already folded with the vertex colour, for example (255 x 100) >> 8 = 99.
        if (row.colourKey == 0)
            source = row.samplingKey == 0   ? TriFillModulateTexel<Colour::None, Sampling::Nearest>(row.texel, row.factors)
                     : row.samplingKey == 1 ? TriFillModulateTexel<Colour::None, Sampling::AlphaTest>(row.texel, row.factors)
                                            : TriFillModulateTexel<Colour::None, Sampling::Bilinear>(row.texel, row.factors);
        else
            source = row.samplingKey == 0   ? TriFillModulateTexel<Colour::Strip, Sampling::Nearest>(row.texel, row.factors)
                     : row.samplingKey == 1 ? TriFillModulateTexel<Colour::Strip, Sampling::AlphaTest>(row.texel, row.factors)
                                            : TriFillModulateTexel<Colour::Strip, Sampling::Bilinear>(row.texel, row.factors);
        EXPECT_EQ(Hex(source.colour), Hex(row.colour));
        EXPECT_EQ(source.alpha, row.alpha);
    }
}

TEST(TriFillStages, InterpolatedChannelsBecomeFactorsInRange)
{
    // The channel is a signed 16.16 value whose fraction is dropped: 0x00FE0100 is 254 and a bit.
    // 0xFFFFFF00 lies just below zero and must become 0, not wrap to 255, and 256.0 is held at
    // 255.
    EXPECT_EQ(TriFillColourFactor(0x00FE0100), 254u);
    EXPECT_EQ(TriFillColourFactor(0xFFFFFF00), 0u);
    EXPECT_EQ(TriFillColourFactor(0x01000000), 255u);
    EXPECT_EQ(TriFillColourFactor(0x7FFFFFFF), 255u);
}

TriFillDisplayChannels ChannelsOf(const Layout& layout)
{
    // The scope covers the layout change made just to read the channels, which are returned by
    // value. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    TriFillContextScope scope;
    EXPECT_TRUE(TriFillSetDisplayLayout(layout.masks[0], layout.masks[1], layout.masks[2]));
    return TriFillReadChannels(TriFillGetContext());
}

TEST(TriFillStages, PackKeepsTheTopBitsOfEachChannel)
{
    // The pack also hands back each channel shifted to its place. For 0xFFEEDD in R5G6B5 the
    // channels narrow to 31, 59 and 27, which join to 0xFF7B; in X1R5G5B5 they are 31, 29 and 27,
    // giving 0x7FBB. The array keeps the last call's parts, so red is 31 << 10 = 0x7C00.
    std::array<uint32_t, 3> packed {};
    EXPECT_EQ(Hex(TriFillPackDisplayPixel(0xFFFFEEDD, ChannelsOf(X888), packed)), Hex(0x00FFEEDD));
    EXPECT_EQ(Hex(TriFillPackDisplayPixel(0xFFFFEEDD, ChannelsOf(R565), packed)), Hex(0xFF7B));
    EXPECT_EQ(Hex(TriFillPackDisplayPixel(0xFFFFEEDD, ChannelsOf(X555), packed)), Hex(0x7FBB));
    EXPECT_EQ(packed[0], 0x7C00u);
}

TEST(TriFillStages, DisplayBlendMixesEachMaskedChannelInPlace)
{
    struct Row {
        std::string name;
        const Layout* layout;
        uint32_t colour, alpha, dest;
        // When set, the source colour already carries its alpha, so it is added as it is and only
        // the destination is scaled.
        bool weighted;
        uint32_t expected;
    };
    // Source and destination are scaled by alpha and 256 - alpha while they stay at their mask
    // position. For the first row red is (0xC0 x 128) >> 8 = 0x60 plus (0x10 x 128) >> 8 = 0x08,
    // or 0x68. In the higher channels the bits shifted out below the channel still take part in
    // the sum, so white over white at 128 keeps red and green at 0xFF, while blue ends at 127 +
    // 127 = 254.
    const Row rows[] = {
        {"texel 0x80C08040 over 0xFF102030", &X888, 0xC08040, 128, 0xFF102030, false, 0x00685038},
        {"texel 0x80C08040 over white 565", &R565, 0xC08040, 128, 0xFFFF, false, 0xDDF3},
        {"texel 0x80C08040 over black 565", &R565, 0xC08040, 128, 0x0000, false, 0x6204},
        {"texel 0x80C08040 over white 555", &X555, 0xC08040, 128, 0xFFFF, false, 0x6EF3},
        {"white over white at 128", &X888, 0xFFFFFF, 128, 0xFFFFFFFF, false, 0x00FFFFFE},
        {"white over white at 128, 565", &R565, 0xFFFFFF, 128, 0xFFFF, false, 0xFFFE},
        {"white over white at 239", &X888, 0xFFFFFF, 239, 0x00FFFFFF, false, 0x00FFFFFE},
        {"white over white at 239, 565", &R565, 0xFFFFFF, 239, 0xFFFF, false, 0xFFDE},
        {"white over black at 239", &X888, 0xFFFFFF, 239, 0, false, 0x00EEEEEE},
        {"weighted source", &X888, 0x604020, 128, 0xFFFFFFFF, true, 0x00DFBF9F},
        {"alpha 0 clears the bits outside the masks", &X888, 0xFFFFFF, 0, 0xFF123456, false, 0x00123456},
        {"alpha 0 on 555", &X555, 0xFFFFFF, 0, 0xFFFF, false, 0x7FFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TriFillDisplayChannels channels = ChannelsOf(*row.layout);
        std::array<uint32_t, 3> packed {};
        TriFillPackDisplayPixel(row.colour, channels, packed);
        const uint32_t out = row.weighted ? TriFillBlendDisplayPixel<true>(packed, row.alpha, row.dest, channels)
                                          : TriFillBlendDisplayPixel<false>(packed, row.alpha, row.dest, channels);
        EXPECT_EQ(Hex(out), Hex(row.expected));
    }
}

TEST(TriFillStages, ArgbBlendComposesOverTheDestinationAlpha)
{
    struct Row {
        std::string name;
        uint32_t colour, alpha, dest;
        bool weighted;
        // False means that the blend asks for no write. The output then holds no result, so the
        // expected value of such a row is not looked at.
        bool written;
        uint32_t expected;
    };
    // Over opaque grey at alpha 128, red is ((200 x 128) >> 8) + half of (100 x 255) >> 8 = 99, so
    // 149, or 0x95. Over alpha 0 the result is divided by its own coverage: 256 x 100 / 128 = 200
    // returns the source red unchanged, with a stored alpha of 127. In the weighted row 256 x 49 /
    // 49 = 256 has to be capped at 255.
    static const Row rows[] = {
        {"over alpha 0 keeps the source colour", 0xC86432, 128, 0x00000000, false, true, 0x7FC86432},
        {"over opaque grey", 0xC86432, 128, 0xFF646464, false, true, 0xFF95634A},
        {"over half-transparent", 0xC86432, 128, 0x80102030, false, true, 0xBF8A4D31},
        {"faint red over nothing", 0xFF0000, 9, 0x00000000, false, true, 0x08E30000},
        {"faint red over opaque grey", 0xFF0000, 9, 0xFF646464, false, true, 0xFF675F5F},
        {"(200, 100, 50) at 128 over alpha 0", 0xC86432, 128, 0x00123456, false, true, 0x7FC86432},
        {"alpha 0 over alpha 0 writes nothing", 0xFFFFFF, 0, 0x00123456, false, false, 0},
        {"alpha 0 over opaque white", 0xFFFFFF, 0, 0xFFFFFFFF, false, true, 0xFEFEFEFE},
        {"alpha 0 over 0xFFC86432", 0xFFFFFF, 0, 0xFFC86432, false, true, 0xFEC76331},
        {"alpha 0 over 0x01C86432", 0xFFFFFF, 0, 0x01C86432, false, true, 0x00000000},
        {"alpha 1 over opaque stays opaque", 0x000000, 1, 0xFFFFFFFF, false, true, 0xFFFDFDFD},
        {"alpha 239 over opaque stays opaque", 0x000000, 239, 0xFF808080, false, true, 0xFF080808},
        {"weighted 49 over alpha 0 saturates", 0x313131, 49, 0x00000000, true, true, 0x30FFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t out = 0;
        const bool written = row.weighted ? TriFillBlendArgbPixel<true>(row.colour, row.alpha, row.dest, out)
                                          : TriFillBlendArgbPixel<false>(row.colour, row.alpha, row.dest, out);
        EXPECT_EQ(written, row.written);
        if (row.written) {
            EXPECT_EQ(Hex(out), Hex(row.expected));
        }
    }
}

TEST(TriFillStages, AdditiveWritesSaturatePerChannel)
{
    // The top byte belongs to the destination and passes through untouched, while each colour
    // channel takes the table entry for its sum: 0x40 + 0xC0 = 256 reads 0xFF, and 200 + 100 = 300
    // does too.
    EXPECT_EQ(Hex(TriFillAddArgbPixel(0x12102030, {0x20, 0x30, 0x40}, Add8().data())), Hex(0x12305070));
    EXPECT_EQ(Hex(TriFillAddArgbPixel(0x80406080, {0xC0, 0xC0, 0xC0}, Add8().data())), Hex(0x80FFFFFF));
    EXPECT_EQ(Hex(TriFillAddArgbPixel(0x12F0F000, {0x20, 0x40, 0x80}, Add8().data())), Hex(0x12FFFF80));
    EXPECT_EQ(Hex(TriFillAddArgbPixel(0x07C80000, {100, 0, 0}, Add8().data())), Hex(0x07FF0000));

    TriFillContextScope scope;
    ASSERT_TRUE(TriFillSetDisplayLayout(X888.masks[0], X888.masks[1], X888.masks[2]));
    const TriFillContext& context = TriFillGetContext();
    // These pointers and the context reference are used again after the second layout is set, so
    // the test depends on the tables being refilled where they are, not moved.
    const std::array<const int32_t*, 3> saturate {context.saturate[0].data(), context.saturate[1].data(),
                                                  context.saturate[2].data()};
    EXPECT_EQ(Hex(TriFillAddDisplayPixel(0xAB102030, {1, 2, 3}, TriFillReadChannels(context), saturate)),
              Hex(0x00112233));
    // Adding nothing still rewrites the pixel: the byte outside the masks is cleared.
    EXPECT_EQ(Hex(TriFillAddDisplayPixel(0xAB102030, {0, 0, 0}, TriFillReadChannels(context), saturate)),
              Hex(0x00102030));

    ASSERT_TRUE(TriFillSetDisplayLayout(R565.masks[0], R565.masks[1], R565.masks[2]));
    const TriFillDisplayChannels channels = TriFillReadChannels(context);
    // (30, 40, 3) plus the narrowed source (0xFF, 0x80, 0x07) = (31, 32, 0).
    const uint32_t dest = 30u << 11 | 40u << 5 | 3u;
    // Red 30 + 31 is capped at 31 and green 40 + 32 at 63, while blue stays at 3: each channel
    // saturates at its own width and does not carry into its neighbour.
    EXPECT_EQ(Hex(TriFillAddDisplayPixel(dest, {31, 32, 0}, channels, saturate)), Hex(31u << 11 | 63u << 5 | 3u));
    // Each shift is the channel's position in a 0xRRGGBB colour plus the bits its mask cannot
    // hold: 16 + 3, 8 + 2 and 0 + 3.
    EXPECT_EQ(channels.rightShift, (std::array<uint32_t, 3> {19, 10, 3}));
}

TEST(TriFillContext, AcceptsOnlyRunsOfUpToEightBits)
{
    TriFillContextScope scope;
    EXPECT_TRUE(TriFillSetDisplayLayout(0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(TriFillGetContext().channels[1].bits, 6);
    EXPECT_EQ(TriFillGetContext().channels[1].shift, 5);
    // The largest sum of two 6-bit values is 63 + 63 = 126, which has to read 63; sums up to 63
    // read themselves.
    EXPECT_EQ(TriFillGetContext().saturate[1][126], 63);
    EXPECT_EQ(TriFillGetContext().saturate[1][40], 40);
    EXPECT_TRUE(TriFillSetDisplayLayout(0, 0, 0));
    EXPECT_TRUE(TriFillGetContext().hasDisplay);
    // 0xF900 has a gap between its bits, and the later masks are runs of ten bits. A refused
    // layout also drops the one accepted before it, so a caller cannot go on drawing with old
    // masks after a failure. Empty masks, by contrast, are accepted.
    EXPECT_FALSE(TriFillSetDisplayLayout(0xF900, 0x07E0, 0x001F));
    EXPECT_FALSE(TriFillGetContext().hasDisplay);
    EXPECT_FALSE(TriFillSetDisplayLayout(0x3FF00000, 0x000FFC00, 0x000003FF));
    EXPECT_FALSE(TriFillGetContext().hasDisplay);
}

// One filler call on a 3 x 3 destination whose triangle covers only pixel (1, 1), with the same
// u, v and vertex colour at all three vertices, so every interpolated value is exact.
struct PixelCase {
    std::vector<uint32_t> texels;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
    int32_t width = 3;
    int32_t height = 3;
    // Raw 16.16 words, so coordinates below zero are written in two's complement: 0xFFFF8000 is
    // -0.5.
    uint32_t u = 0;
    uint32_t v = 0;
    TriFillColour colour;
    // Packed as alpha, red, green, blue from the top byte down. Only slots whose colour key is
    // Vertex take it into account.
    uint32_t vertexColour = 0;
    uint32_t dest = 0;
};

// The destination after the slot's filler has drawn the case; the other eight pixels must not change.
uint32_t DrawOnePixel(int32_t slot, const PixelCase& c, int32_t format)
{
    const TriFillKeys keys = TriFillSlotKeys(slot);
    TriFillTextureInfo info;
    info.texels =
        keys.texture == TriFillTextureKey::Palette ? static_cast<const void*>(c.indices.data()) : c.texels.data();
    info.palette = c.palette.data();
    info.width = c.width;
    info.height = c.height;
    info.size = static_cast<uint32_t>(c.width * c.height);
    std::array<TriFillFixedVertex, 3> triangle {};
    // The slanted edge runs along x + y = 2.5. The centre (1, 1) has the sum 2 and is inside, (2,
    // 1) and (1, 2) have the sum 3 and are outside, and the centres of row 0 and column 0 lie
    // before 0.9.
    const std::array<std::pair<double, double>, 3> corners {{{0.9, 0.9}, {1.6, 0.9}, {0.9, 1.6}}};
    for (size_t i = 0; i < 3; ++i) {
        triangle[i].x = Fixed(corners[i].first);
        triangle[i].y = Fixed(corners[i].second);
        triangle[i].u = static_cast<int32_t>(c.u);
        triangle[i].v = static_cast<int32_t>(c.v);
        // Each byte becomes the whole part of a 16.16 channel with no fraction. The largest, 255
        // << 16, stays positive in an int32.
        triangle[i].a = static_cast<int32_t>((c.vertexColour >> 24) << 16);
        triangle[i].r = static_cast<int32_t>(((c.vertexColour >> 16) & 0xFF) << 16);
        triangle[i].g = static_cast<int32_t>(((c.vertexColour >> 8) & 0xFF) << 16);
        triangle[i].b = static_cast<int32_t>((c.vertexColour & 0xFF) << 16);
    }
    const uint32_t background = format == 2 ? 0xA5A5 : 0xA5A5A5A5;
    if (format == 2) {
        std::vector<uint16_t> pixels(9, static_cast<uint16_t>(background));
        // Index 4 is row 1, column 1 of the 3 x 3 destination, and the pitch is 3 x 2 = 6 bytes.
        // The wanted destination is cut to its low 16 bits, so a case with 0x00123456 starts from
        // 0x3456, the value callers must expect when nothing is drawn.
        pixels[4] = static_cast<uint16_t>(c.dest);
        TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), pixels.data(), 6, &info, &c.colour);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_TRUE(i == 4 || pixels[i] == background) << "pixel " << i;
        return pixels[4];
    }
    std::vector<uint32_t> pixels(9, background);
    pixels[4] = c.dest;
    TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), pixels.data(), 12, &info, &c.colour);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(i == 4 || pixels[i] == background) << "pixel " << i;
    return pixels[4];
}

// The pixel the keys' stages give, written out from their formulas with the keys as values.
uint32_t ExpectedPixel(const TriFillKeys& keys, const PixelCase& c, const Layout& layout)
{
    // A strip colour with alpha 0 draws nothing, whatever the additive key says. The colour key
    // None does not look at the strip colour, so it is left out here.
    if (keys.colour != TriFillColourKey::None && c.colour.alpha == 0)
        return c.dest;
    // Untextured slots go through the same formulas as a white, fully opaque texel.
    uint32_t texel = 0xFFFFFFFF;
    if (keys.texture != TriFillTextureKey::None) {
        TriFillTexels t;
        t.argb = c.texels.data();
        t.indices = c.indices.data();
        t.palette = c.palette.data();
        t.width = static_cast<uint32_t>(c.width);
        t.size = static_cast<uint32_t>(c.width * c.height);
        t.columns = c.width;
        t.rows = c.height;
        if (keys.sampling == TriFillSamplingKey::Bilinear)
            texel = keys.texture == TriFillTextureKey::Argb ? TriFillFetchBilinear<TriFillTextureKey::Argb>(t, c.u, c.v)
                                                            : TriFillFetchBilinear<TriFillTextureKey::Palette>(t, c.u, c.v);
        else
            texel = keys.texture == TriFillTextureKey::Argb ? TriFillFetchNearest<TriFillTextureKey::Argb>(t, c.u, c.v)
                                                            : TriFillFetchNearest<TriFillTextureKey::Palette>(t, c.u, c.v);
        // The threshold looks at the alpha before any tint, and for bilinear sampling that is the
        // filtered alpha. Plain nearest sampling has no threshold.
        if (keys.sampling != TriFillSamplingKey::Nearest && (texel >> 24) <= 8)
            return c.dest;
    }

    const std::array<uint32_t, 4> record {static_cast<uint32_t>(c.colour.alpha), static_cast<uint32_t>(c.colour.red),
                                          static_cast<uint32_t>(c.colour.green), static_cast<uint32_t>(c.colour.blue)};
    std::array<uint32_t, 4> factor = record;
    if (keys.colour == TriFillColourKey::Vertex) {
        // Folds the vertex channel into the strip colour while it is still 16.16 and then drops
        // the fraction: 255 under 100 gives 99. The largest product, (255 << 16) x 255 =
        // 4261478400, still fits 32 unsigned bits, so the shift works on the full value.
        for (size_t i = 0; i < 4; ++i)
            factor[i] = ((((c.vertexColour >> (24 - 8 * i)) & 0xFF) << 16) * record[i] >> 8) >> 16;
    }
    // Untinted nearest pixels have no alpha at all and count as opaque, even for a texel whose
    // alpha byte is 0. Filtered colours arrive already multiplied by their alpha; the weighted
    // flag keeps the later steps from applying it a second time.
    const bool hasAlpha = !(keys.colour == TriFillColourKey::None && keys.sampling == TriFillSamplingKey::Nearest);
    const bool weighted = keys.sampling == TriFillSamplingKey::Bilinear;
    std::array<uint32_t, 3> s {};
    uint32_t alpha = 0;
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t t = (texel >> (16 - 8 * i)) & 0xFF;
        s[i] = keys.colour == TriFillColourKey::None ? t : ((t * factor[i + 1]) >> 8) & 0xFF;
        // The filter has applied the texel's alpha but not the tint's, so the tint's alpha is
        // multiplied in here, after the channel factor and with its own truncation. Joining the
        // two products into one shift could change the last bit.
        if (keys.colour != TriFillColourKey::None && weighted)
            s[i] = ((s[i] * factor[0]) >> 8) & 0xFF;
    }
    // Under a tint, nearest sampling replaces the texel's alpha by 255, so the tint alone decides:
    // 240 gives (240 x 255) >> 8 = 239 and blends, while 241 gives 240 and is written as opaque.
    if (keys.colour == TriFillColourKey::None)
        alpha = texel >> 24;
    else
        alpha = (factor[0] * (keys.sampling == TriFillSamplingKey::Nearest ? 255 : texel >> 24)) >> 8;
    const bool opaque = !hasAlpha || alpha >= 240;

    const uint32_t d = c.dest;
    if (layout.format == 0) {
        std::array<uint32_t, 3> dc {(d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF};
        // An additive write keeps the destination's alpha byte. Opaque and already weighted
        // colours are added whole, others are scaled by alpha first: red 255 at 239 adds 238.
        if (keys.additive == TriFillAdditiveKey::Add) {
            uint32_t out = d & 0xFF000000;
            for (size_t i = 0; i < 3; ++i) {
                const uint32_t add = opaque || weighted ? s[i] : (s[i] * alpha) >> 8;
                out |= std::min<uint32_t>(255, dc[i] + add) << (16 - 8 * i);
            }
            return out;
        }
        if (opaque)
            return 0xFF000000 | s[0] << 16 | s[1] << 8 | s[2];
        const uint32_t destAlpha = d >> 24;
        const uint32_t w = 256 - alpha;
        // This is the combined coverage on a scale up to 256, stored later as one less. For 128
        // over 128 it is 256 - ((128 x 128) >> 8) = 192, stored as 191, or 0xBF. With red 0xC8
        // over 0x10 the numerator is 256 x 100 + 128 x 8 = 26624, and divided by 192 that gives
        // 138, or 0x8A.
        const uint32_t q = 256 - (((256 - destAlpha) * w) >> 8);
        // Reached when both alphas are 0, as ((256 x 256) >> 8) = 256 leaves nothing. The early
        // return also keeps the division below from dividing by zero. If either alpha is at least
        // 1, the value is 1 or more.
        if (q == 0)
            return d;
        uint32_t out = (q - 1) << 24;
        for (size_t i = 0; i < 3; ++i) {
            const uint32_t term = weighted ? s[i] : (s[i] * alpha) >> 8;
            out |= std::min<uint32_t>(255, (256 * term + w * ((dc[i] * destAlpha) >> 8)) / q) << (16 - 8 * i);
        }
        return out;
    }

    // Starting from zero means that a pixel that is drawn loses the destination bits outside the
    // masks, in additive writes as well as in blends.
    uint32_t out = 0;
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t mask = layout.masks[i];
        uint32_t shift = 0;
        // Finds the lowest set bit of the mask, so the mask must not be zero. The green mask
        // 0x07E0 gives a shift of 5, six bits and a maximum of 63.
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const uint32_t bits = static_cast<uint32_t>(__builtin_popcount(mask));
        const uint32_t max = (1u << bits) - 1;
        const uint32_t narrow = s[i] >> (8 - bits);
        if (keys.additive == TriFillAdditiveKey::Add) {
            const uint32_t add = opaque || weighted ? narrow : (narrow * alpha) >> 8;
            out |= std::min(((d & mask) >> shift) + add, max) << shift;
        } else if (opaque) {
            out |= narrow << shift;
        } else {
            // The mix is done at the mask position, without shifting the channel down. Fraction
            // bits below the channel still add up and may carry into it, and the final mask
            // removes what is left of them. Even 0x00FF0000 x 256 fits 32 unsigned bits, so alpha
            // 0 does not overflow.
            const uint32_t term = weighted ? narrow << shift : ((narrow << shift) * alpha) >> 8;
            out |= ((((d & mask) * (256 - alpha)) >> 8) + term) & mask;
        }
    }
    return out;
}

TEST_F(TriFillFillerTest, EverySlotDrawsWhatItsKeysGive)
{
    std::mt19937 random(99);
    // Every value in the list is computed before one is chosen, so a random number among them
    // advances the generator even if another entry is picked. The list must not be empty.
    const auto pick = [&random](std::initializer_list<uint32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    const auto channelValue = [&]() { return pick({0, 1, 128, 254, 255, static_cast<uint32_t>(random() & 0xFF)}); };
    // Puts the values on both sides of each threshold in the pool, 8 and 9 for the alpha test, 239
    // and 240 for opaque, since purely random bytes would seldom hit them.
    const auto texelAlpha = [&]() { return pick({0, 8, 9, 128, 239, 240, 255, static_cast<uint32_t>(random() & 0xFF)}); };

    for (int32_t slot = 0; slot < TriFillSlotCount; ++slot) {
        // The format key decides which layouts can go with a slot. The 16-bit slots are run with
        // both R5G6B5 and X1R5G5B5, so their masks and channel widths have to come from the
        // display layout.
        const TriFillKeys keys = TriFillSlotKeys(slot);
        const std::vector<const Layout*> layouts =
            keys.format == TriFillFormatKey::Argb        ? std::vector<const Layout*> {&Argb}
            : keys.format == TriFillFormatKey::Display32 ? std::vector<const Layout*> {&X888}
                                                         : std::vector<const Layout*> {&R565, &X555};
        for (const Layout* layout : layouts) {
            Install(*layout);
            for (int i = 0; i < 60; ++i) {
                PixelCase c;
                c.width = static_cast<int32_t>(1 + random() % 3);
                c.height = static_cast<int32_t>(1 + random() % 3);
                for (int32_t k = 0; k < c.width * c.height; ++k) {
                    // Texels and indices are both filled whatever the slot needs, and the palette
                    // below has 256 entries, so every random index byte has an entry to read.
                    c.texels.push_back(texelAlpha() << 24 | (random() & 0xFFFFFF));
                    c.indices.push_back(static_cast<uint8_t>(random()));
                }
                for (int k = 0; k < 256; ++k)
                    c.palette.push_back(texelAlpha() << 24 | (random() & 0xFFFFFF));
                // Sample points inside, on the centres and borders of, and beyond the texture.
                c.u = pick({0, 0x8000, 0x10000, static_cast<uint32_t>(random() % (5 << 16)), 0xFFFF8000});
                c.v = pick({0, 0x8000, 0x18000, static_cast<uint32_t>(random() % (5 << 16)), 0xFFFFC000});
                c.colour = {static_cast<int32_t>(pick({0, 1, 128, 240, 241, 255})), static_cast<int32_t>(channelValue()),
                            static_cast<int32_t>(channelValue()), static_cast<int32_t>(channelValue())};
                c.vertexColour = channelValue() << 24 | channelValue() << 16 | channelValue() << 8 | channelValue();
                c.dest = layout->format == 2 ? random() & 0xFFFF : pick({0, 0xFFFFFFFF, static_cast<uint32_t>(random())});

                const uint32_t drawn = DrawOnePixel(slot, c, layout->format);
                const uint32_t expected = ExpectedPixel(keys, c, *layout);
                ASSERT_EQ(Hex(drawn), Hex(expected)) << "slot " << slot << " on " << layout->name << ", case " << i;
                // A pixel that was skipped keeps its bits outside the masks, so the check applies
                // only where the value has changed.
                if (layout->format != 0 && drawn != c.dest) {
                    const uint32_t masks = layout->masks[0] | layout->masks[1] | layout->masks[2];
                    ASSERT_EQ(drawn & ~masks, 0u) << "slot " << slot << " on " << layout->name;
                }
            }
        }
    }
}

TEST_F(TriFillFillerTest, WholeFillersOnKnownPixels)
{
    PixelCase c;
    // The alpha byte is 0 on purpose: slot 18 samples without alpha and must still draw the texel
    // as opaque.
    c.texels = {0x00ABCDEF};
    c.width = 1;
    c.height = 1;
    c.colour = {255, 255, 255, 254};
    c.dest = 0x12345678;
    // The scaled alpha is 254, above the opaque threshold, so the old pixel vanishes entirely.
    // White comes out as (255 x 255) >> 8 = 254 in red and green, and as 253 in blue under the
    // factor 254.
    EXPECT_EQ(Hex(DrawOnePixel(2, c, 0)), Hex(0xFFFEFEFD)) << "uniform colour, slot 2";
    EXPECT_EQ(Hex(DrawOnePixel(1, c, 0)), Hex(0x12FFFFFF)) << "white additive, slot 1";
    EXPECT_EQ(Hex(DrawOnePixel(0, c, 0)), Hex(0xFFFFFFFF)) << "white, slot 0";
    EXPECT_EQ(Hex(DrawOnePixel(18, c, 0)), Hex(0xFFABCDEF)) << "texel alpha ignored, slot 18";
    // u = 1.0 selects index 1 of a one-texel texture. The bounded fetch returns 0, which this slot
    // draws as opaque black instead of skipping it.
    c.u = 0x10000;
    EXPECT_EQ(Hex(DrawOnePixel(18, c, 0)), Hex(0xFF000000)) << "outside the texture, slot 18";

    c.texels = std::vector<uint32_t>(4, 0xFFFFFFFF);
    c.width = 2;
    c.height = 2;
    c.u = 0x8000;
    c.v = 0x8000;
    EXPECT_EQ(Hex(DrawOnePixel(20, c, 0)), Hex(0xFFFDFDFD)) << "bilinear white at a texel centre, slot 20";

    // A vertex red of 255 under opaque white: folded to 254 + 1/256, then 254 x 255 >> 8.
    c.colour = {255, 255, 255, 255};
    c.vertexColour = 0xFFFF0000;
    EXPECT_EQ(Hex(DrawOnePixel(4, c, 0)), Hex(0xFFFD0000)) << "vertex colours, slot 4";

    Install(R565);
    c.dest = 0x1234;
    EXPECT_EQ(Hex(DrawOnePixel(13, c, 2)), Hex(0xFFFF)) << "white additive on 565, slot 13";
}

// Whole fillers on one pixel, every row worked out by hand from the stage formulas, so that a
// formula written wrongly both in a stage and in ExpectedPixel still fails here. Slots are
// 18 + 18 x format + 6 x colour + 3 x additive + sampling for 32-bit texels, 54 more for a
// palette, and 6 x format + 2 x colour + additive untextured.
TEST_F(TriFillFillerTest, EachStageGivesTheKnownPixel)
{
    struct Row {
        std::string name;
        // For example, 44 = 18 + 18 x 1 + 6 x 1 + 3 x 0 + 2 is a 32-bit display, one colour,
        // blended and filtered. Adding 54 to 37 gives 91, the palette twin of the same blend.
        int32_t slot;
        const Layout* layout;
        int32_t width, height;
        std::vector<uint32_t> texels;
        uint32_t u, v;
        TriFillColour colour;
        uint32_t vertexColour;
        uint32_t dest;
        uint32_t expected;
    };
    const std::vector<uint32_t> white(4, 0xFFFFFFFF);
    // Each texel repeats its position plus one in every digit, so the drawn colour shows which
    // texel was fetched: 0x333333 is index 2.
    const std::vector<uint32_t> numbered {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
    const TriFillColour none {};
    const Row rows[] = {
        // Texel fetch.
        {"nearest: column 2 of a 2-wide texture is texel 0 of row 1", 18, &Argb, 2, 2, numbered, 0x20000, 0, none, 0,
         0x12345678, 0xFF333333},
        {"nearest: index 4 of 4 texels gives black", 18, &Argb, 2, 2, numbered, 0, 0x20000, none, 0, 0x12345678,
         0xFF000000},
        {"palette entry 0x00ABCDEF is stored with alpha 255", 72, &Argb, 1, 1, {0x00ABCDEF}, 0, 0, none, 0,
         0x12345678, 0xFFABCDEF},
        // Weights 32766 and 32768 on the row; Af = 127, red (255 x 127) >> 8 = 126, blended with
        // 129/256 of the destination: red (0x20 x 129) >> 8 + 0x7E, green 0x20, blue 0x30.
        {"bilinear: opaque red beside transparent green", 38, &X888, 2, 1, {0xFFFF0000, 0x0000FF00}, 0x10000, 0x8000,
         none, 0, 0x00204060, 0x008E2030},

        // Sampling keys.
        {"alpha-tested: texel alpha 8 leaves the pixel", 19, &Argb, 1, 1, {0x08FFFFFF}, 0, 0, none, 0, 0x12345678,
         0x12345678},
        {"alpha-tested: texel alpha 9 blends at 9/256", 37, &X888, 1, 1, {0x09FFFFFF}, 0, 0, none, 0, 0, 0x00080808},
        {"nearest without alpha: transparent red is drawn", 36, &X888, 1, 1, {0x00FF0000}, 0, 0, none, 0, 0xAB123456,
         0x00FF0000},
        // Four alpha weights of (16383 or 16385 x 9) >> 16 = 2: Af = 8.
        {"bilinear: filtered alpha 8 leaves the pixel", 38, &X888, 1, 1, {0x09FFFFFF}, 0x10000, 0x10000, none, 0,
         0x00123456, 0x00123456},

        // Colour keys.
        {"one colour 255, 255, 255, 254 on white: A 254 is opaque", 42, &X888, 2, 2, white, 0, 0, {255, 255, 255, 254},
         0, 0x00123456, 0x00FEFEFD},
        // A = (240 x 255) >> 8 = 239; each channel (254 x 239) >> 8.
        {"one colour of alpha 240 blends at 239", 42, &X888, 2, 2, white, 0, 0, {240, 255, 255, 255}, 0, 0,
         0x00EDEDED},
        // Folded factors 99, 49, 0 and alpha 254: S = (98, 48, 0), A = 253.
        {"white vertices under 100, 50, 1", 48, &X888, 2, 2, white, 0, 0, {255, 100, 50, 1}, 0xFFFFFFFF, 0x00123456,
         0x00623000},
        // F = (200 x 254) >> 8 = 198 at a texel centre; red (198 x 255) >> 8 = 197, then
        // (197 x 128) >> 8 = 98; green 99, then 49; A = 127, added to 129/256 of white.
        {"one colour, then its alpha, on a filtered texel", 44, &X888, 2, 2, std::vector<uint32_t>(4, 0xFFC8C8C8),
         0x8000, 0x8000, {128, 255, 128, 0}, 0, 0x00FFFFFF, 0x00E2B180},
        // White scaled to (254, 127, 0) at A = 199.
        {"untextured, one colour", 8, &X888, 1, 1, {}, 0, 0, {200, 255, 128, 0}, 0, 0, 0x00C56200},

        // Normal blends.
        {"0x80C08040 over 0xFF102030 in X8R8G8B8", 37, &X888, 1, 1, {0x80C08040}, 0, 0, none, 0, 0xFF102030,
         0x00685038},
        {"the same from a palette", 91, &X888, 1, 1, {0x80C08040}, 0, 0, none, 0, 0xFF102030, 0x00685038},
        {"0x80C08040 over white in R5G6B5", 55, &R565, 1, 1, {0x80C08040}, 0, 0, none, 0, 0xFFFF, 0xDDF3},
        {"0x80C08040 over white in X1R5G5B5", 55, &X555, 1, 1, {0x80C08040}, 0, 0, none, 0, 0xFFFF, 0x6EF3},
        {"0x80C86432 over opaque grey in A8R8G8B8", 19, &Argb, 1, 1, {0x80C86432}, 0, 0, none, 0, 0xFF646464,
         0xFF95634A},
        {"0x80C86432 over opaque grey in X8R8G8B8", 37, &X888, 1, 1, {0x80C86432}, 0, 0, none, 0, 0xFF646464,
         0x0096644B},
        {"0x80C86432 over half-transparent", 19, &Argb, 1, 1, {0x80C86432}, 0, 0, none, 0, 0x80102030, 0xBF8A4D31},
        {"0x09FF0000 over nothing keeps only its own colour", 19, &Argb, 1, 1, {0x09FF0000}, 0, 0, none, 0, 0,
         0x08E30000},
        {"colour alpha 1 rewrites an opaque pixel at alpha 254", 24, &Argb, 1, 1, {0xFFFFFFFF}, 0, 0,
         {1, 255, 255, 255}, 0, 0xFFC86432, 0xFEC76331},

        // Additive writes.
        {"additive A8R8G8B8", 21, &Argb, 1, 1, {0xFF203040}, 0, 0, none, 0, 0x12102030, 0x12305070},
        {"additive saturates and keeps the alpha byte", 21, &Argb, 1, 1, {0x00C0C0C0}, 0, 0, none, 0, 0x80406080,
         0x80FFFFFF},
        {"additive at texel alpha 239 adds 238 of 255", 22, &Argb, 1, 1, {0xEFFF0000}, 0, 0, none, 0, 0x12000000,
         0x12EE0000},
        {"additive X8R8G8B8 clears the top byte", 39, &X888, 1, 1, {0x00010203}, 0, 0, none, 0, 0xAB102030,
         0x00112233},
        // (30, 40, 3) plus the narrowed (31, 32, 0).
        {"additive R5G6B5 saturates each channel at its width", 57, &R565, 1, 1, {0xFFFF8007}, 0, 0, none, 0, 0xF503,
         0xFFE3},
        // (31 x 239) >> 8 = 28, not (255 x 239) >> 8 narrowed to 29.
        {"additive R5G6B5 narrows before it scales", 58, &R565, 1, 1, {0xEFFF0000}, 0, 0, none, 0, 0, 0xE000},
        // F = 253 in each channel at Af 254, added without a threshold.
        {"additive filtered white", 41, &X888, 2, 2, white, 0x8000, 0x8000, none, 0, 0x00010203, 0x00FEFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The layout has to be in place before the draw. Rows in A8R8G8B8 leave the layout of an
        // earlier row standing, which their slots do not use.
        Install(*row.layout);
        PixelCase c;
        c.width = row.width;
        c.height = row.height;
        c.texels = row.texels;
        // A palette slot reads the same colours through indices 0, 1, 2, ...
        c.palette = row.texels;
        // Fills the palette up to the 256 entries an index byte can name. The added entries are 0;
        // the indices made below stay within the row's own texels.
        c.palette.resize(256);
        for (size_t i = 0; i < row.texels.size(); ++i)
            c.indices.push_back(static_cast<uint8_t>(i));
        c.u = row.u;
        c.v = row.v;
        c.colour = row.colour;
        c.vertexColour = row.vertexColour;
        c.dest = row.dest;
        EXPECT_EQ(Hex(DrawOnePixel(row.slot, c, row.layout->format)), Hex(row.expected));
    }
}

TEST_F(TriFillFillerTest, StripAlphaZeroDrawsNothingUnderAnyTint)
{
    PixelCase c;
    c.texels = std::vector<uint32_t>(9, 0xFFFFFFFF);
    c.indices = std::vector<uint8_t>(9, 0);
    c.palette = std::vector<uint32_t>(256, 0xFFFFFFFF);
    // The vertex colour and the texels are fully opaque, so the strip colour's alpha of 0 is the
    // one thing that can stop the draw.
    c.colour = {0, 255, 255, 255};
    c.vertexColour = 0xFFFFFFFF;
    c.dest = 0x00123456;
    for (int32_t slot = 0; slot < TriFillSlotCount; ++slot) {
        const TriFillKeys keys = TriFillSlotKeys(slot);
        // These slots take no strip colour, so its alpha cannot hold them back.
        if (keys.colour == TriFillColourKey::None)
            continue;
        Install(keys.format == TriFillFormatKey::Display16 ? R565 : X888);
        EXPECT_EQ(DrawOnePixel(slot, c, static_cast<int32_t>(keys.format)),
                  keys.format == TriFillFormatKey::Display16 ? 0x3456u : c.dest)
            << "slot " << slot;
    }
}

TEST_F(TriFillFillerTest, MissingDisplayOrAddTableDrawsNothing)
{
    PixelCase c;
    c.texels = std::vector<uint32_t>(9, 0xFFFFFFFF);
    c.indices = std::vector<uint8_t>(9, 0);
    c.palette = std::vector<uint32_t>(256, 0xFFFFFFFF);
    // The alpha is 255 so that an unchanged pixel can only come from the missing state, not from
    // the early exit for a transparent strip colour.
    c.colour = {255, 10, 20, 30};
    c.vertexColour = 0xFFFFFFFF;
    c.dest = 0x00123456;
    TriFillSetAddTable(nullptr);
    for (int32_t slot = 0; slot < TriFillSlotCount; ++slot) {
        const TriFillKeys keys = TriFillSlotKeys(slot);
        // Blending into A8R8G8B8 is the one combination that needs neither a display layout nor
        // the add table. SetUp has cleared the display and the line above the loop removes the
        // table, so every other slot has to leave the pixel alone.
        if (keys.format == TriFillFormatKey::Argb && keys.additive == TriFillAdditiveKey::Blend)
            continue;
        EXPECT_EQ(DrawOnePixel(slot, c, static_cast<int32_t>(keys.format)),
                  keys.format == TriFillFormatKey::Display16 ? 0x3456u : c.dest)
            << "slot " << slot;
    }
}

} // namespace
} // namespace Vorn

namespace Vorn {
namespace {

// Puts the fillers back on their fastest code whatever a test forced.
class TriFillPathScope {
public:
    // Setting a path returns the one in force before, which the destructor puts back, so the
    // switch ends with the block even when an assertion returns early. Copying is disabled because
    // a second object would restore the path again at a later point.
    explicit TriFillPathScope(TriFillPath path) : previous(TriFillSetPath(path)) {}
    ~TriFillPathScope() { TriFillSetPath(previous); }
    TriFillPathScope(const TriFillPathScope&) = delete;
    TriFillPathScope& operator=(const TriFillPathScope&) = delete;

private:
    TriFillPath previous = TriFillPath::Fastest;
};

// The vector spans against the per-pixel reference, bit for bit, for every filler that has them
// (32-bit texels blended or added into A8R8G8B8, untinted or tinted, each sampling; untextured
// pixels coloured from the vertices, blended or added): random triangles of
// every size, so every span length and tail appears; texels with alphas at the thresholds; sample
// points inside and beyond the texture edges; opaque destinations and ones with alpha of their
// own; rows of odd pitches.
TEST_F(TriFillFillerTest, VectorSpansMatchTheReference)
{
    std::mt19937 random(2024);
    const auto pick = [&random](std::initializer_list<uint32_t> values) {
        return *(values.begin() + random() % values.size());
    };
    const auto texelAlpha = [&]() { return pick({0, 8, 9, 128, 239, 240, 255, static_cast<uint32_t>(random() & 0xFF)}); };
    const auto between = [&random](int32_t low, int32_t high) {
        // Both ends are included. A negative low works because only the difference is taken as
        // unsigned: low -2 and high 3 give a remainder of 0 to 5, hence -2 to 3.
        return low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1));
    };
    constexpr int32_t Side = 48;

    int32_t checkedSlots = 0;
    for (int32_t slot = 0; slot < TriFillSlotCount; ++slot) {
        const TriFillKeys keys = TriFillSlotKeys(slot);
        const bool textured = keys.texture == TriFillTextureKey::Argb && keys.colour != TriFillColourKey::Vertex;
        const bool vertexColours = keys.texture == TriFillTextureKey::None && keys.colour == TriFillColourKey::Vertex;
        if (keys.format != TriFillFormatKey::Argb || !(textured || vertexColours))
            continue;
        ++checkedSlots;
        for (int i = 0; i < 200; ++i) {
            const int32_t width = between(1, 24);
            const int32_t height = between(1, 24);
            std::vector<uint32_t> texels(static_cast<size_t>(width * height));
            for (uint32_t& texel : texels)
                texel = texelAlpha() << 24 | (random() & 0xFFFFFF);
            TriFillTextureInfo info;
            info.texels = texels.data();
            info.width = width;
            info.height = height;
            info.size = static_cast<uint32_t>(width * height);

            // The pitch is counted in bytes and lies between 192 and 207. When it is not a
            // multiple of 4, each row starts at a different alignment from the one above.
            const uint32_t pitch = static_cast<uint32_t>(4 * (Side + between(0, 3)) + between(0, 3));
            // Rows start off the 4-byte grid as often as on it.
            const auto misalign = static_cast<size_t>(between(0, 3));
            // The extra 8 bytes leave room for the rows to start up to 3 bytes in.
            std::vector<uint8_t> start(pitch * Side + 8);
            const bool opaqueDest = random() % 4 != 0;
            for (size_t k = 0; k + 4 <= start.size(); k += 4) {
                const uint32_t alpha = opaqueDest ? 255 : pick({0, 1, 128, 254, 255});
                const uint32_t value = alpha << 24 | (random() & 0xFFFFFF);
                std::memcpy(&start[k], &value, 4);
            }

            // Small triangles and ones across the whole destination; u, v from well inside the
            // texture to a texture's size beyond each edge.
            const auto reach = static_cast<int32_t>(pick({4, 12, Side - 1}));
            const int32_t cx = between(0, Side - 1 - reach);
            const int32_t cy = between(0, Side - 1 - reach);
            std::array<TriFillFixedVertex, 3> triangle {};
            const bool inside = random() % 2 == 0;
            for (TriFillFixedVertex& vertex : triangle) {
                vertex.x = (cx << 16) + between(0, reach << 16);
                vertex.y = (cy << 16) + between(0, reach << 16);
                // The product is formed before the shift, so the upper end is twice the width in
                // 16.16. A texture 10 wide gives u from -10 to 20, one full width beyond either
                // edge.
                vertex.u = inside ? between(0, width << 16) : between(-(width << 16), 2 * width << 16);
                vertex.v = inside ? between(0, height << 16) : between(-(height << 16), 2 * height << 16);
                // Vertex channels at the ends of their range and between, with fractions.
                for (int32_t* c : {&vertex.a, &vertex.r, &vertex.g, &vertex.b})
                    *c = static_cast<int32_t>(pick({0, 255u << 16, 128u << 16, static_cast<uint32_t>(random() % (256u << 16))}));
            }
            const auto channel = [&]() {
                return static_cast<int32_t>(pick({0, 128, 255, static_cast<uint32_t>(random() & 0xFF)}));
            };
            // Alpha 0 is left out: a tinted slot would draw nothing and the comparison would show
            // nothing about the spans.
            const TriFillColour colour {static_cast<int32_t>(pick({1, 128, 239, 240, 255})), channel(), channel(),
                                        channel()};

            // Both draws begin with the same bytes, because blends and adds read the destination
            // as well as write it.
            std::vector<uint8_t> reference = start;
            std::vector<uint8_t> vector = start;
            {
                // The block limits the forced path to the first draw; at its end the previous path
                // returns, and the second draw uses it.
                const TriFillPathScope path(TriFillPath::Reference);
                TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), reference.data() + misalign, pitch, &info,
                                                            &colour);
            }
            TriFillFuncTable[static_cast<size_t>(slot)](triangle.data(), vector.data() + misalign, pitch, &info, &colour);
            // The whole buffers are compared, including the bytes between rows and before the
            // first pixel, so a span that writes past its end fails even if the visible pixels
            // agree.
            const auto differs = std::mismatch(reference.begin(), reference.end(), vector.begin());
            if (differs.first != reference.end()) {
                const size_t offset =
                    (static_cast<size_t>(differs.first - reference.begin()) - misalign) / 4 * 4 + misalign;
                uint32_t expected = 0;
                uint32_t drawn = 0;
                std::memcpy(&expected, &reference[offset], 4);
                std::memcpy(&drawn, &vector[offset], 4);
                FAIL() << "slot " << slot << ", case " << i << ": pixel (" << (offset - misalign) % pitch / 4
                       << ", " << (offset - misalign) / pitch << ") is " << Hex(drawn) << ", the reference gives " << Hex(expected);
            }
        }
    }
    // Textured slots give 2 colour keys x 2 additive keys x 3 samplings = 12, and the untextured
    // vertex-coloured ones add 2. The count guards against a filter above that silently skips
    // slots.
    EXPECT_EQ(checkedSlots, 14);
}

// The vector spans add with a saturating byte add, which is the add table only while that table
// is the plain saturation: under any other table every pixel still goes through the table.
TEST_F(TriFillFillerTest, AdditiveSpansReadAnAddTableThatIsNotPlainSaturation)
{
    // The sum of two bytes is at most 510, so 512 entries cover every index. The cap of 200 sets
    // this table apart from plain saturation, which would go on to 255.
    std::array<uint8_t, 512> capped {};
    for (size_t i = 0; i < capped.size(); ++i)
        capped[i] = static_cast<uint8_t>(std::min<size_t>(i, 200));
    // The table is handed over as a bare pointer, so the local array has to stay alive until the
    // draw below is done.
    TriFillSetAddTable(capped.data());

    constexpr int32_t Side = 16;
    const std::vector<uint32_t> texels(4, 0xFFFFFFFF);
    TriFillTextureInfo info;
    info.texels = texels.data();
    info.width = 2;
    info.height = 2;
    info.size = 4;
    // The upper left half of the destination: row r covers columns 0 to 14 - r, so long spans
    // go through the vector groups.
    std::array<TriFillFixedVertex, 3> triangle {};
    // The half-pixel corners put the slanted edge on x + y = 15. A centre exactly on that edge is
    // not covered, so row 0 ends at column 14 and row 15 is empty.
    triangle[0].x = Fixed(-0.5);
    triangle[0].y = Fixed(-0.5);
    triangle[1].x = Fixed(Side - 0.5);
    triangle[1].y = Fixed(-0.5);
    triangle[2].x = Fixed(-0.5);
    triangle[2].y = Fixed(Side - 0.5);
    std::vector<uint32_t> pixels(Side * Side, 0x40808080);
    const TriFillColour white {255, 255, 255, 255};
    // Slot 21: 32-bit texels added untinted without alpha; each channel 0x80 + 0xFF through the table.
    TriFillFuncTable[21](triangle.data(), pixels.data(), Side * 4, &info, &white);
    for (int32_t row = 0; row < Side; ++row) {
        for (int32_t column = 0; column < Side; ++column) {
            // 0x80 + 0xFF = 383 reads the capped entry 200, or 0xC8, where a saturating byte add
            // would give 0xFF. The alpha byte 0x40 is kept.
            const uint32_t expected = column <= Side - 2 - row ? 0x40C8C8C8 : 0x40808080;
            ASSERT_EQ(Hex(pixels[static_cast<size_t>(row * Side + column)]), Hex(expected))
                << "pixel (" << column << ", " << row << ")";
        }
    }
}

} // namespace
} // namespace Vorn
