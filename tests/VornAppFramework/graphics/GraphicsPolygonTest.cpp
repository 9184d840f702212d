/*
 * Tests how Graphics turns polygons, rectangles, outlines and lines into the calls and pixels that
 * reach a destination image. Most tests hand Graphics a recording image, draw through it, then
 * compare the stored spans, rectangles, line endpoints or coverage map with values worked out by
 * hand. Others draw into a real memory image and read back single pixels, plus the guard word
 * behind the last one. Translation, clip and pushed matrices are state of the Graphics object, so
 * within a test the order of setting them and drawing matters. The recorder also decides whether a
 * polygon is accepted by the image or goes on to scan conversion.
 */
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/VornPrinters.h"
#include "tests/support/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Span. It gives failed comparisons and the PrintToString traces readable text instead of raw
// bytes.
static void PrintTo(const Span& span, std::ostream* out)
{
    *out << "Span(y " << span.y << ", x " << span.x << ", w " << span.width << ")";
}

// Kept outside the unnamed namespace because the vector and GoogleTest templates look it up
// through the namespace of Span. Moved inside, it would no longer be found by them.
bool operator==(const Span& a, const Span& b)
{
    return a.y == b.y && a.x == b.x && a.width == b.width;
}

namespace {

using test::Pi;

// A destination that records the primitives it receives instead of drawing them.
class Recorder : public Image {
public:
    // Only the inherited size is set and no pixels are allocated. Graphics takes its starting clip
    // from that size, which is why a test later sees the clip (0, 0, 800, 600).
    Recorder(int32_t w, int32_t h, bool threeD = false) : threeDimensional(threeD)
    {
        width = w;
        height = h;
    }

    // The points are copied, so the record outlives the caller's buffer. A call is recorded even
    // when it is refused: returning false sends Graphics on to scan conversion, so one fill can
    // raise both the polyFills size and scanFills.
    bool PolyFill(const Point* points, int count, const Rect& clip, const Color&, int, int tx, int ty,
                  bool tryImageFirst) override
    {
        polyFills.push_back({std::vector<Point>(points, points + count), clip, tx, ty, tryImageFirst});
        return fillsPolygons;
    }
    void FillRect(const Rect& rect, const Color& color, int drawMode) override
    {
        fillRects.push_back(rect);
        lastColor = color;
        lastMode = drawMode;
    }
    void DrawRect(const Rect& rect, const Color&, int) override { drawRects.push_back(rect); }
    void DrawLine(double x1, double y1, double x2, double y2, const Color&, int) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
    // Each call replaces the earlier spans, so plainSpans shows the latest fill alone, while
    // scanFills keeps counting. A fill that emits nothing leaves the old spans in place; check
    // scanFills to detect that.
    void FillScanLines(const Span* spans, int count, const Color&, int) override
    {
        plainSpans.assign(spans, spans + count);
        ++scanFills;
    }
    // The coverage bytes are copied as rows of mapWidth bytes without padding. Both factors are
    // widened before the multiplication so that a large map cannot overflow int.
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color&, int, const uint8_t* coverage,
                                   int mapX, int mapY, int mapWidth, int mapHeight) override
    {
        coveredSpans.assign(spans, spans + count);
        mapRect = Rect(mapX, mapY, mapWidth, mapHeight);
        map.assign(coverage, coverage + static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight));
        ++scanFills;
    }
    bool Is3D() override { return threeDimensional; }

    // Takes destination coordinates and subtracts the map's origin. With a map at (10, 10) that is
    // 40 wide, pixel (12, 11) is byte 1 * 40 + 2 = 42. There is no range check, so the pixel must
    // lie inside mapRect.
    uint8_t MapAt(int x, int y) const
    {
        return map[static_cast<size_t>(y - mapRect.y) * static_cast<size_t>(mapRect.width) +
                   static_cast<size_t>(x - mapRect.x)];
    }

    struct PolyFillCall {
        std::vector<Point> points;
        Rect clip;
        int tx = 0;
        int ty = 0;
        bool tryImageFirst = false;
    };
    // Endpoints stay double because Graphics passes fractional positions for lines, such as 1.5
    // and 2.25.
    struct Line {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
    };

    bool threeDimensional = false;
    // The answer PolyFill gives; set it before drawing to play an image that fills polygons
    // itself.
    bool fillsPolygons = false;
    std::vector<PolyFillCall> polyFills;
    std::vector<Rect> fillRects;
    std::vector<Rect> drawRects;
    std::vector<Line> lines;
    std::vector<Span> plainSpans;
    std::vector<Span> coveredSpans;
    Rect mapRect;
    std::vector<uint8_t> map;
    int scanFills = 0;
    Color lastColor;
    // Stays -1 until a FillRect arrives, so a recorded mode can be told from none at all.
    int lastMode = -1;
};

// An 800 x 600 software destination filled with one colour.
class PolygonCanvas {
public:
    // Fills exactly Width * Height words and leaves the guard word that follows them alone.
    // Filling one word more would make every GuardIntact check fail.
    explicit PolygonCanvas(uint32_t background = 0xFFFFFFFF)
    {
        image.Create(Width, Height);
        uint32_t* bits = image.GetBits();
        std::fill(bits, bits + Width * Height, background);
    }

    // Rows lie one after another, so (10, 1) is word 810. The caller must keep x and y inside the
    // canvas.
    uint32_t At(int x, int y) { return image.GetBits()[y * Width + x]; }
    // Reads word 480,000, the first one after the last pixel. Drawing that runs past the end of
    // the bottom row would overwrite it.
    bool GuardIntact() { return image.GetBits()[Width * Height] == PixelGuardWord; }

    static constexpr int Width = 800;
    static constexpr int Height = 600;
    MemoryImage image {nullptr};
};

// Uses a new recorder for each call, so no spans carry over from an earlier fill; an empty result
// means nothing was filled. The translation is written straight into the fields, which allows
// fractions.
std::vector<Span> PlainSpans(const std::vector<Point>& points, float tx = 0.0f, float ty = 0.0f)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.transX = tx;
    g.transY = ty;
    g.PolyFill(points.data(), static_cast<int>(points.size()));
    return recorder.plainSpans;
}

TEST(GraphicsPolygon, TriangleFillsTheLinesItsPixelCentresCover)
{
    const std::vector<Span> spans = PlainSpans({Point(0, 0), Point(10, 0), Point(0, 10)});
    ASSERT_EQ(spans.size(), 10u);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(spans[static_cast<size_t>(y)], Span(y, 0, 10 - y));
}

TEST(GraphicsPolygon, VertexOrderDoesNotMatter)
{
    const std::vector<Span> clockwise = PlainSpans({Point(5, 5), Point(25, 5), Point(25, 15), Point(5, 15)});
    // The same rectangle walked the other way round. An implementation that relied on edge
    // direction would give other runs or none.
    const std::vector<Span> counter = PlainSpans({Point(5, 15), Point(25, 15), Point(25, 5), Point(5, 5)});
    ASSERT_EQ(clockwise.size(), 10u);
    EXPECT_EQ(clockwise, counter);
    EXPECT_EQ(clockwise.front(), Span(5, 5, 20));
}

TEST(GraphicsPolygon, BowTieFillsBothTrianglesByTheEvenOddRule)
{
    const std::vector<Span> spans = PlainSpans({Point(0, 0), Point(10, 10), Point(10, 0), Point(0, 10)});
    std::vector<Span> expected;
    for (int y = 0; y < 10; ++y) {
        if (y < 5) {
            expected.emplace_back(y, 0, y + 1);
            expected.emplace_back(y, 9 - y, y + 1);
        } else {
            expected.emplace_back(y, 0, 10 - y);
            expected.emplace_back(y, y, 10 - y);
        }
    }
    EXPECT_EQ(spans, expected);
}

TEST(GraphicsPolygon, TranslationAndClipShapeTheSpans)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.Translate(100, 50);
    // The clip is given relative to the translation, so Translate has to come first. The width of
    // 1000 is cut at the destination's right edge: 800 - 95 = 705.
    g.ClipRect(-5, -8, 1000, 4);
    const Point square[4] = {Point(-10, -10), Point(10, -10), Point(10, 10), Point(-10, 10)};
    g.PolyFill(square, 4);
    // The square covers x 90..109, y 40..59; the clip (95, 42, 705, 4) keeps lines 42 to 45
    // from x 95.
    ASSERT_EQ(recorder.plainSpans.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recorder.plainSpans[static_cast<size_t>(i)], Span(42 + i, 95, 15));

    // Fewer than one vertex, or none inside the clip: no fill at all.
    recorder.scanFills = 0;
    g.PolyFill(square, 0);
    // A null pointer must be turned away even though the count claims four vertices.
    g.PolyFill(nullptr, 4);
    const Point away[3] = {Point(2000, 0), Point(2100, 0), Point(2000, 100)};
    g.PolyFill(away, 3);
    EXPECT_EQ(recorder.scanFills, 0);
}

TEST(GraphicsPolygon, SpansBeyondTheLimitAreDropped)
{
    // A comb of 100 teeth, 2 pixels wide and 100 lines tall: 10,000 runs.
    std::vector<Point> comb {Point(0, 101)};
    // Tooth k covers x from 4k to 4k + 2, and the step at y = 100 leads to the next one. The last
    // tooth skips that step and runs straight down to (398, 101), closing the solid base under the
    // teeth.
    for (int k = 0; k < 100; ++k) {
        comb.emplace_back(4 * k, 0);
        comb.emplace_back(4 * k + 2, 0);
        if (k < 99) {
            comb.emplace_back(4 * k + 2, 100);
            comb.emplace_back(4 * k + 4, 100);
        }
    }
    comb.emplace_back(398, 101);
    const std::vector<Span> spans = PlainSpans(comb);
    // Runs are emitted line by line from left to right, so the limit cuts off the end of the
    // shape: 81 * 100 + 92 = 8192. The last kept run is tooth 91, at x = 4 * 91 = 364.
    ASSERT_EQ(spans.size(), 8192u);
    EXPECT_EQ(spans.front(), Span(0, 0, 2));
    // 81 whole lines of 100 runs, then 92 runs of line 81.
    EXPECT_EQ(spans.back(), Span(81, 364, 2));
}

TEST(GraphicsPolygon, TheImageMayFillThePolygonItself)
{
    Recorder recorder(800, 600);
    recorder.fillsPolygons = true;
    Graphics g(&recorder);
    g.transX = 3.7f;
    g.transY = -2.5f;
    const Point triangle[3] = {Point(0, 0), Point(10, 0), Point(0, 10)};
    g.PolyFill(triangle, 3, true);
    ASSERT_EQ(recorder.polyFills.size(), 1u);
    // The image receives whole-pixel offsets cut toward zero: 3.7 becomes 3 and -2.5 becomes -2,
    // where rounding down would give -3.
    EXPECT_EQ(recorder.polyFills[0].tx, 3);
    EXPECT_EQ(recorder.polyFills[0].ty, -2);
    EXPECT_TRUE(recorder.polyFills[0].tryImageFirst);
    EXPECT_EQ(recorder.polyFills[0].clip, Rect(0, 0, 800, 600));
    EXPECT_EQ(recorder.scanFills, 0);

    // Without the flag the image is not asked.
    g.PolyFill(triangle, 3, false);
    EXPECT_EQ(recorder.polyFills.size(), 1u);
    EXPECT_EQ(recorder.scanFills, 1);
}

// The translation has to be added before the matrix is applied. The vertex (0, 0) then lands on
// (20, 15); adding it afterwards would give (10, 5).
TEST(GraphicsPolygon, PushedTransformMapsTheTranslatedVertices)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.Translate(10, 5);
    Matrix3 matrix;
    matrix.Scale(2.0f, 3.0f);
    g.PushTransform(matrix);
    const Point triangle[3] = {Point(0, 0), Point(10, 0), Point(0, 10)};
    g.PolyFill(triangle, 3);
    // (x + 10) * 2, (y + 5) * 3, then filled without a translation.
    EXPECT_EQ(recorder.plainSpans, PlainSpans({Point(20, 15), Point(40, 15), Point(20, 45)}));
    // The translation is untouched by the fill.
    EXPECT_EQ(g.transX, 10.0f);
    EXPECT_EQ(g.transformStack.size(), 1u);

    // More vertices than the small buffer holds go the same way.
    std::vector<Point> many;
    for (int i = 0; i < 150; ++i) {
        const double angle = 2.0 * Pi * i / 150.0;
        many.emplace_back(static_cast<int>(50 + 40 * std::cos(angle)), static_cast<int>(50 + 40 * std::sin(angle)));
    }
    std::vector<Point> mapped;
    // The expected vertices use whole-number arithmetic, so both fills see the same exact corners
    // and their spans can be compared without a tolerance.
    for (const Point& p : many)
        mapped.emplace_back((p.x + 10) * 2, (p.y + 5) * 3);
    g.PolyFill(many.data(), static_cast<int>(many.size()));
    EXPECT_EQ(recorder.plainSpans, PlainSpans(mapped));
}

TEST(GraphicsPolygon, PlainFillPaintsThePixelsOfItsSpans)
{
    PolygonCanvas canvas;
    Graphics g(&canvas.image);
    g.SetColor(Color(255, 0, 0));
    // A pentagram: by the even-odd rule its inner pentagon stays empty.
    std::vector<Point> star;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees visit every second corner of a regular pentagon, so the edges cross
        // each other. The middle is enclosed twice, which the even-odd rule counts as outside.
        const double angle = (-90.0 + 144.0 * k) * Pi / 180.0;
        star.emplace_back(static_cast<int>(400 + 200 * std::cos(angle)), static_cast<int>(300 + 200 * std::sin(angle)));
    }
    g.PolyFill(star.data(), 5);
    EXPECT_EQ(canvas.At(400, 300), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(400, 140), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(400, 99), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(10, 10), 0xFFFFFFFFu);
    EXPECT_TRUE(canvas.GuardIntact());
}

// Only the ends of a run are shaded here: the top and bottom rows of the square, 100 and 199, have
// full colour in the middle. At the ends, green and blue drop from 255 to 127 (0x7F), while red is
// 255 in both colours and does not change.
TEST(GraphicsPolygon, AntiAliasedFillShadesTheEnds)
{
    PolygonCanvas canvas;
    Graphics g(&canvas.image);
    g.SetColor(Color(255, 0, 0));
    const Point square[4] = {Point(100, 100), Point(200, 100), Point(200, 200), Point(100, 200)};
    g.PolyFillAA(square, 4);
    // An edge through the pixel centres' left half gives the end pixels coverage 127, weight 128.
    EXPECT_EQ(canvas.At(100, 150), 0xFFFF7F7Fu);
    EXPECT_EQ(canvas.At(199, 150), 0xFFFF7F7Fu);
    EXPECT_EQ(canvas.At(150, 150), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(150, 100), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(150, 199), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(99, 150), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(150, 200), 0xFFFFFFFFu);
    EXPECT_TRUE(canvas.GuardIntact());

    // The pentagram's centre stays empty anti-aliased too.
    std::vector<Point> star;
    for (int k = 0; k < 5; ++k) {
        const double angle = (-90.0 + 144.0 * k) * Pi / 180.0;
        star.emplace_back(static_cast<int>(500 + 80 * std::cos(angle)), static_cast<int>(300 + 80 * std::sin(angle)));
    }
    g.PolyFillAA(star.data(), 5);
    EXPECT_EQ(canvas.At(500, 300), 0xFFFFFFFFu);
    // The tip is at y = 220. Twenty lines lower the star's point is about 13 pixels wide, so
    // column 500 is clear of the softened ends.
    EXPECT_EQ(canvas.At(500, 240), 0xFFFF0000u);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(GraphicsPolygon, ShallowEdgesWalkTheirCoverage)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    // The top edge falls 1 pixel over 40: each line's left end walks along it.
    const Point shape[4] = {Point(10, 10), Point(50, 11), Point(50, 30), Point(10, 30)};
    g.PolyFillAA(shape, 4);
    ASSERT_FALSE(recorder.coveredSpans.empty());
    // Line 10 is sampled at 10.5, where the sloped edge is at x = 30: the run is 10..29.
    EXPECT_EQ(recorder.coveredSpans.front(), Span(10, 10, 20));
    // Its right end, the shallow edge (|dx| = 40), walks leftward along the whole run: each
    // pixel gets 255 times the edge's vertical distance from the line's centre.
    for (int x = 11; x < 30; ++x) {
        // The edge follows y = 10 + (x - 10) / 40, which is 9.75 + x / 40, taken at x and not at x
        // + 0.5. For x = 20 it is 10.25, a distance of 0.25 from 10.5; 255 * 0.25 = 63.75 is cut
        // to 63.
        const double distance = std::fabs(9.75 + x / 40.0 - 10.5);
        EXPECT_EQ(recorder.MapAt(x, 10), static_cast<int>(255.0 * distance)) << "x " << x;
    }
    // The first pixel also gets the vertical left edge's share (the crossing is half a pixel
    // from the pixel's centre): 127 + 127.
    EXPECT_EQ(recorder.MapAt(10, 10), 254);
    // A line below the sloped edge is covered fully in its middle.
    EXPECT_EQ(recorder.MapAt(30, 20), 255);
}

TEST(GraphicsPolygon, CoverageMapHoldsEveryRunAtNegativeFractionalTranslation)
{
    // A 3D destination clips practically nowhere, so runs reach negative coordinates; with the
    // translation -0.5 a run starts one pixel left of and above the truncated bounding box.
    Recorder recorder(800, 600, true);
    Graphics g(&recorder);
    g.ClearClipRect();
    g.transX = -0.5f;
    g.transY = -0.5f;
    const Point shapes[][3] = {
        {Point(0, 0), Point(20, 0), Point(0, 20)},
        {Point(-7, -3), Point(30, 4), Point(2, 25)},
        {Point(5, 5), Point(6, 60), Point(-40, 7)},
    };
    // The map must contain each run completely, because a pixel's coverage is found by its offset
    // from the map's corner. A run sticking out would be looked up outside the map.
    for (const auto& shape : shapes) {
        g.PolyFillAA(shape, 3);
        ASSERT_FALSE(recorder.coveredSpans.empty());
        const Rect& map = recorder.mapRect;
        for (const Span& span : recorder.coveredSpans) {
            SCOPED_TRACE(::testing::PrintToString(span));
            EXPECT_GE(span.x, map.x);
            EXPECT_GE(span.y, map.y);
            // The right bound is exclusive, so a run may end exactly on it, whereas a line number
            // has to be strictly below the bottom bound.
            EXPECT_LE(span.x + span.width, map.x + map.width);
            EXPECT_LT(span.y, map.y + map.height);
        }
    }
    // The first shape, moved by -0.5, has its top edge on the centres of line -1, and its left
    // edge on the centres of column -1: that run lies outside the truncated box (0, 0, ...).
    g.PolyFillAA(shapes[0], 3);
    // The slanted edge, shifted, satisfies x + y = 19. At y = -0.5 it is at 19.5, the centre of
    // pixel 19, so the run goes from -1 to 19, which is 21 pixels.
    EXPECT_EQ(recorder.coveredSpans.front(), Span(-1, -1, 21));
}

TEST(GraphicsPolygon, CoverageMapOfAHugePolygonIsCutToTheClip)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.SetColor(Color(0, 0, 255));
    // A map of the uncut polygon would take 100,000 * 200 = 20 million bytes. Cut to the clip, it
    // needs at most one byte per destination pixel.
    const Point wide[4] = {Point(-50000, 100), Point(50000, 100), Point(50000, 300), Point(-50000, 300)};
    g.PolyFillAA(wide, 4);
    EXPECT_LE(recorder.mapRect.width, 800);
    EXPECT_LE(recorder.mapRect.height, 600);
    ASSERT_EQ(recorder.coveredSpans.size(), 200u);
    EXPECT_EQ(recorder.coveredSpans.front(), Span(100, 0, 800));
    // Ends moved by the clip count as fully covered.
    EXPECT_EQ(recorder.MapAt(0, 150), 255);
    // Columns 0 and 799 are ends of the run, but the polygon's real edges are far outside.
    // Treating them as soft ends would draw a pale border along the clip.
    EXPECT_EQ(recorder.MapAt(799, 150), 255);

    PolygonCanvas canvas;
    Graphics onCanvas(&canvas.image);
    onCanvas.SetColor(Color(0, 0, 255));
    onCanvas.PolyFillAA(wide, 4);
    // The same polygon on real pixels: the border columns are solid blue, and the rows just
    // outside 100 to 299 stay white.
    EXPECT_EQ(canvas.At(0, 150), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(799, 299), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(400, 99), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(400, 300), 0xFFFFFFFFu);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(GraphicsPolygon, FillRectTruncatesTheTranslatedCorner)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(1);
    g.transX = -0.5f;
    g.transY = 10.9f;
    g.FillRect(0, 0, 10, 10);
    ASSERT_EQ(recorder.fillRects.size(), 1u);
    // The corner (-0.5, 10.9) becomes (0, 10) because fractions are cut toward zero; the size is
    // not affected.
    EXPECT_EQ(recorder.fillRects[0], Rect(0, 10, 10, 10));
    EXPECT_EQ(recorder.lastColor, Color(1, 2, 3, 4));
    EXPECT_EQ(recorder.lastMode, 1);

    g.FillRect(Rect(-20, 0, 30, 5));
    // Here x is -20.5, cut to -20. Clipping at 0 then takes 20 of the 30 columns and leaves 10.
    EXPECT_EQ(recorder.fillRects.back(), Rect(0, 10, 10, 5));
}

// Covers the direct fill, the outline and, once a rotation is pushed, the polygon route. With
// alpha 0 all three have to stop before the image is asked, hence the check that polyFills is
// empty too.
TEST(GraphicsPolygon, TransparentRectanglesReachNothing)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.SetColor(Color(255, 255, 255, 0));
    g.FillRect(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 10);
    Matrix3 rotation;
    rotation.Rotate(0.5f);
    g.PushTransform(rotation);
    g.FillRect(0, 0, 10, 10);
    EXPECT_TRUE(recorder.fillRects.empty());
    EXPECT_TRUE(recorder.drawRects.empty());
    EXPECT_TRUE(recorder.polyFills.empty());
    EXPECT_EQ(recorder.scanFills, 0);
}

TEST(GraphicsPolygon, FillRectUnderARotationBecomesAPolygon)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    Matrix3 rotation;
    rotation.Rotate(static_cast<float>(Pi / 4));
    // The order matters: the rotation leaves the corner (0, 0) in place and the translation then
    // moves it to (100, 100). The other way round, the moved corner would be swung about the
    // origin.
    rotation.Translate(100.0f, 100.0f);
    g.PushTransform(rotation);
    g.FillRect(0, 0, 20, 20);
    ASSERT_EQ(recorder.polyFills.size(), 1u);
    EXPECT_TRUE(recorder.polyFills[0].tryImageFirst);
    EXPECT_EQ(recorder.polyFills[0].points.size(), 4u);
    EXPECT_EQ(recorder.polyFills[0].points[0], Point(100, 100));
    // The recorder refused the polygon, so the same fill went on to scan conversion.
    EXPECT_EQ(recorder.scanFills, 1);
    EXPECT_TRUE(recorder.fillRects.empty());
}

TEST(GraphicsPolygon, FillRectUnderAPureScaleStaysARectangle)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    // The fraction is dropped before the matrix is applied: 10.7 becomes 10 and maps to 20.
    // Scaling 10.7 directly would give 21.4 and a left edge at 21.
    g.transX = 0.7f;
    Matrix3 scale;
    scale.Scale(2.0f, 1.5f);
    g.PushTransform(scale);
    g.FillRect(10, 10, 20, 20);
    // The corners (10, 10) and (30, 30) map to (20, 15) and (60, 45).
    ASSERT_EQ(recorder.fillRects.size(), 1u);
    EXPECT_EQ(recorder.fillRects[0], Rect(20, 15, 40, 30));
    EXPECT_TRUE(recorder.polyFills.empty());

    g.FillRect(390, 390, 20, 20);
    // The mapped rectangle is 40 x 30 at (780, 585); clipping at 800 and 600 leaves 20 x 15.
    EXPECT_EQ(recorder.fillRects.back(), Rect(780, 585, 20, 15));
}

// The right and bottom lines lie at x + w and y + h, so a 10 x 5 outline touches 11 columns and 6
// rows. Both loops therefore include their upper bound.
TEST(GraphicsPolygon, DrawRectOutlinesOnePixelBeyondItsSize)
{
    PolygonCanvas canvas;
    Graphics g(&canvas.image);
    g.SetColor(Color(0, 0, 0));
    g.DrawRect(0, 0, 10, 5);
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(canvas.At(x, 0), 0xFF000000u) << x;
        EXPECT_EQ(canvas.At(x, 5), 0xFF000000u) << x;
    }
    for (int y = 0; y <= 5; ++y) {
        EXPECT_EQ(canvas.At(0, y), 0xFF000000u) << y;
        EXPECT_EQ(canvas.At(10, y), 0xFF000000u) << y;
    }
    EXPECT_EQ(canvas.At(5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(11, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(0, 6), 0xFFFFFFFFu);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(GraphicsPolygon, DrawRectGoesToTheImageOnlyWhenWhollyInside)
{
    Recorder recorder(100, 100);
    Graphics g(&recorder);
    g.Translate(5, 5);
    g.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(recorder.drawRects.size(), 1u);
    EXPECT_EQ(recorder.drawRects[0], Rect(5, 5, 10, 5));
    EXPECT_TRUE(recorder.fillRects.empty());

    // Touching the clip's right edge: x + w + 1 = 100 still fits, 101 does not.
    g.DrawRect(84, 0, 10, 5);
    EXPECT_EQ(recorder.drawRects.size(), 2u);
    // The translated x is 90, and 90 + 10 + 1 = 101 exceeds the clip. The outline is then split
    // into clipped fills one pixel thick instead of going to DrawRect.
    g.DrawRect(85, 0, 10, 5);
    EXPECT_EQ(recorder.drawRects.size(), 2u);
    // The right line at x = 100 lies outside the clip and reaches nothing.
    ASSERT_EQ(recorder.fillRects.size(), 3u);
    EXPECT_EQ(recorder.fillRects[0], Rect(90, 5, 10, 1));
    EXPECT_EQ(recorder.fillRects[1], Rect(90, 10, 10, 1));
    // The left line starts one row down and is h - 1 = 4 high, since the top and bottom lines
    // already hold the corners. Painting a corner twice would show with a translucent colour.
    EXPECT_EQ(recorder.fillRects[2], Rect(90, 6, 1, 4));
}

TEST(GraphicsPolygon, DrawRectOfNegativeSizeNeverReachesTheImageUnclipped)
{
    // The image's own outline would place its right line at x + w, left of x, unclipped.
    Recorder recorder(100, 100);
    Graphics g(&recorder);
    // The right line would be at x = -3, and in the next call the bottom line at y = -2, both
    // outside the image. A test of x + w + 1 against the clip alone would let such outlines
    // through.
    g.DrawRect(0, 10, -3, 4);
    g.DrawRect(10, 0, 4, -2);
    EXPECT_TRUE(recorder.drawRects.empty());
    for (const Rect& rect : recorder.fillRects) {
        SCOPED_TRACE(::testing::PrintToString(rect));
        // A rectangle with no width or height covers no pixel, so its position does not matter.
        if (rect.width > 0 && rect.height > 0) {
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
        }
    }

    PolygonCanvas canvas;
    Graphics onCanvas(&canvas.image);
    onCanvas.DrawRect(1, 1, -5, -5);
    onCanvas.DrawRect(0, 0, -1, 0);
    EXPECT_TRUE(canvas.GuardIntact());
}

TEST(GraphicsPolygon, LinesAreTranslatedAndClipped)
{
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    g.SetClipRect(0, 0, 100, 100);
    g.DrawLine(-10, 5, 10, 5);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0].x1, 0.0);
    EXPECT_EQ(recorder.lines[0].y1, 5.0);
    EXPECT_EQ(recorder.lines[0].x2, 10.0);
    EXPECT_EQ(recorder.lines[0].y2, 5.0);

    // Both ends are left of the clip, so the line is dropped before it reaches the image and the
    // count stays at one.
    g.DrawLine(-30, 5, -10, 50);
    EXPECT_EQ(recorder.lines.size(), 1u);

    // Lines keep the fraction of the translation, unlike rectangles, whose corner is cut to whole
    // pixels.
    g.transX = 0.5f;
    g.transY = 0.25f;
    g.DrawLine(1, 2, 3, 4);
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[1].x1, 1.5);
    EXPECT_EQ(recorder.lines[1].y1, 2.25);

    // Through a pushed matrix after the translation.
    Matrix3 scale;
    scale.Scale(2.0f, 2.0f);
    g.PushTransform(scale);
    g.DrawLine(1, 2, 3, 4);
    ASSERT_EQ(recorder.lines.size(), 3u);
    // The translation comes first: (1 + 0.5) * 2 = 3 and (4 + 0.25) * 2 = 8.5.
    EXPECT_EQ(recorder.lines[2].x1, 3.0);
    EXPECT_EQ(recorder.lines[2].y2, 8.5);
}

// Endpoints are pixels that get drawn, so a clip of width 100 ends at column 99, and a line
// starting at 100 is rejected. The line from (90, 0) to (110, 20) has slope 1 and is cut at (99,
// 9).
TEST(GraphicsPolygon, ClipLineCutsToTheClipRect)
{
    struct Row {
        const char* name;
        Rect clip;
        double in[4];
        bool accepted;
        double out[4];
    };
    static const Row rows[] = {
        {"inside", Rect(0, 0, 100, 100), {10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {"reversed comes back ordered", Rect(0, 0, 100, 100), {20, 20, 10, 10}, true, {10, 10, 20, 20}},
        {"crosses left", Rect(0, 0, 100, 100), {-10, 0, 10, 20}, true, {0, 10, 10, 20}},
        {"crosses right onto the last column", Rect(0, 0, 100, 100), {90, 0, 110, 20}, true, {90, 0, 99, 9}},
        {"crosses top", Rect(0, 0, 100, 100), {0, -10, 20, 10}, true, {10, 0, 20, 10}},
        {"crosses bottom onto the last row", Rect(0, 0, 100, 100), {0, 90, 20, 110}, true, {0, 90, 9, 99}},
        {"ends on the last column", Rect(0, 0, 100, 100), {99, 5, 99, 50}, true, {99, 5, 99, 50}},
        {"wholly left", Rect(0, 0, 100, 100), {-30, 5, -10, 50}, false, {}},
        {"starts on the right edge", Rect(0, 0, 100, 100), {100, 5, 120, 5}, false, {}},
        {"wholly above", Rect(0, 0, 100, 100), {0, -5, 10, -1}, false, {}},
        {"wholly below", Rect(0, 0, 100, 100), {0, 100, 10, 120}, false, {}},
        {"empty clip", Rect(0, 0, 0, 0), {0, 0, 0, 0}, false, {}},
        {"offset clip", Rect(10, 20, 10, 10), {0, 25, 30, 25}, true, {10, 25, 19, 25}},
    };
    Recorder recorder(800, 600);
    Graphics g(&recorder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set directly, so that ClipLine sees exactly the row's rectangle, the empty one included.
        g.clipRect = row.clip;
        double x1 = row.in[0];
        double y1 = row.in[1];
        double x2 = row.in[2];
        double y2 = row.in[3];
        // ClipLine changes the four coordinates in place. They are compared for accepted lines
        // only, as rejected rows carry no expected output.
        ASSERT_EQ(g.ClipLine(x1, y1, x2, y2), row.accepted);
        if (!row.accepted)
            continue;
        EXPECT_DOUBLE_EQ(x1, row.out[0]);
        EXPECT_DOUBLE_EQ(y1, row.out[1]);
        EXPECT_DOUBLE_EQ(x2, row.out[2]);
        EXPECT_DOUBLE_EQ(y2, row.out[3]);
    }
}

TEST(GraphicsPolygon, ClippedLinesStayOnTheCanvas)
{
    PolygonCanvas canvas;
    Graphics g(&canvas.image);
    g.SetColor(Color(0, 0, 0));
    g.DrawLine(-100, -50, 900, 650);
    g.DrawLine(900, -10, -10, 700);
    g.DrawLine(400, -1000, 400, 1000);
    // The first line passes x = 0 at y = -50 + 100 * 0.7 = 20, and the second enters through the
    // bottom edge, so the corner stays white. Moving outside endpoints to the nearest corner
    // instead of cutting along the line could paint it.
    EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(400, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(400, 599), 0xFF000000u);
    EXPECT_TRUE(canvas.GuardIntact());
}

// No destination image is needed, as only the transform stack is used. With nothing pushed the
// rectangle comes back unchanged.
TEST(GraphicsPolygon, TransformRectBoundsKeepsWholePixelsInside)
{
    Graphics g;
    EXPECT_EQ(g.TransformRectBounds(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
    Matrix3 rotation;
    rotation.Rotate(static_cast<float>(Pi / 4));
    // The exact bounds run from 0 to 14.14 across and from -7.07 to 7.07 down. They are cut inward
    // to 0 to 14 and -7 to 7, so the result is 14 x 14 and never reaches beyond the rotated
    // square's extent.
    g.PushTransform(rotation);
    // Corners (0, 0), (7.07, -7.07), (14.14, 0), (7.07, 7.07).
    EXPECT_EQ(g.TransformRectBounds(Rect(0, 0, 10, 10)), Rect(0, -7, 14, 14));
}

} // namespace
} // namespace Vorn
