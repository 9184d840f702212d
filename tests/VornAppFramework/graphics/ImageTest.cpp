/*
 * Checks the base Image class, from its defaults and composite drawing to cel geometry and
 * copying, and then the AnimInfo timing that turns a time into a cel. The Image tests set size and
 * grid fields directly and need no pixels. The AnimInfo tests set type, delay and any frame map or
 * per-frame delays first, then call Compute, which derives the counts, total time and corrected
 * delays that GetCel relies on. CurrentDrawFrame is a global shared by all tests, so a test that
 * changes it sets it back to 0.
 */
#include "VornAppFramework/graphics/AnimInfo.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

namespace Vorn {

namespace {

// Records the FillRect calls that the base class's composite operations make.
class CompositeFillRecorder : public Image {
public:
    void FillRect(const Rect& rect, const Color& color, int drawMode) override
    {
        // Each call adds one entry to each list, so equal indexes describe the same call as long
        // as the lists are cleared together.
        rects.push_back(rect);
        colors.push_back(color);
        modes.push_back(drawMode);
    }

    std::vector<Rect> rects;
    std::vector<Color> colors;
    std::vector<int> modes;
};

Image MakeCelledImage(int32_t width, int32_t height, int32_t rows, int32_t columns)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rows = rows;
    image.columns = columns;
    return image;
}

TEST(Image, DefaultsTakeTheCurrentDrawFrame)
{
    // Must be set before the image is constructed, because the constructor reads it.
    CurrentDrawFrame = 41;
    const Image image;
    EXPECT_EQ(image.lastDrawnFrame, 41);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.rows, 1);
    EXPECT_EQ(image.columns, 1);
    EXPECT_EQ(image.GetAnimInfo(), nullptr);
    CurrentDrawFrame = 0;
}

TEST(Image, DrawRectIsFourFillRects)
{
    CompositeFillRecorder image;
    const Color color(1, 2, 3, 4);
    image.DrawRect(Rect(10, 20, 5, 3), color, 1);
    // The far edges are included: the outline spans columns 10 to 15 and rows 20 to 23, one more
    // than the width and height. The horizontal edges own the corners and the vertical ones cover
    // only rows 21 and 22, so no pixel is filled twice, which would show with a translucent
    // colour.
    const std::vector<Rect> expected = {Rect(10, 20, 6, 1), Rect(10, 23, 6, 1), Rect(10, 21, 1, 2),
                                        Rect(15, 21, 1, 2)};
    EXPECT_EQ(image.rects, expected);
    EXPECT_EQ(image.colors, std::vector<Color>(4, color));
    EXPECT_EQ(image.modes, std::vector<int>(4, 1));
}

TEST(Image, FillScanLinesFillsOneRowPerSpan)
{
    CompositeFillRecorder image;
    // A span is given as y, x and width. Negative positions and zero widths are passed on to
    // FillRect unchanged, without clipping or skipping.
    const Span spans[] = {Span(7, 3, 10), Span(8, -2, 1), Span(9, 0, 0)};
    image.FillScanLines(spans, 3, Color::White, 0);
    const std::vector<Rect> expected = {Rect(3, 7, 10, 1), Rect(-2, 8, 1, 1), Rect(0, 9, 0, 1)};
    EXPECT_EQ(image.rects, expected);

    image.rects.clear();
    image.FillScanLines(spans, 0, Color::White, 0);
    // With a count of zero or less the span pointer is not read, so null is accepted.
    image.FillScanLines(nullptr, -1, Color::White, 0);
    EXPECT_TRUE(image.rects.empty());
}

TEST(Image, BaseOperationsDoNothing)
{
    // A plain image is a valid destination: every primitive is safe and has no effect.
    Image image = MakeCelledImage(10, 10, 1, 1);
    Image source = MakeCelledImage(4, 4, 1, 1);
    const Rect rect(0, 0, 4, 4);
    const Color color;
    const Point points[] = {Point(0, 0), Point(5, 0), Point(0, 5)};
    const Span spans[] = {Span(1, 1, 3)};
    // One byte for each pixel of the 2 by 2 coverage size passed below.
    const uint8_t coverage[4] = {255, 255, 255, 255};
    const TriFillVertex vertices[3];
    const Matrix3 matrix;

    EXPECT_FALSE(image.PolyFill(points, 3, rect, color, 0, 0, 0, true));
    image.FillRect(rect, color, 0);
    image.DrawRect(rect, color, 0);
    image.ClearRect(rect);
    image.DrawLine(0, 0, 5, 5, color, 0);
    image.DrawLineAA(0, 0, 5, 5, color, 0);
    image.FillScanLines(spans, 1, color, 0);
    image.FillScanLinesWithCoverage(spans, 1, color, 0, coverage, 0, 0, 2, 2);
    image.Blt(&source, 0, 0, rect, color, 0);
    image.BltAtFloat(&source, 0.5f, 0.5f, rect, rect, color, 0);
    image.BltRotated(&source, 0, 0, rect, rect, color, 0, 1.0, 2, 2);
    image.StretchBlt(&source, rect, rect, rect, color, 0, true);
    image.BltMatrix(&source, 0, 0, matrix, rect, color, 0, rect, true);
    image.BltTrianglesTex(&source, vertices, 1, rect, color, 0, 0, 0, false);
    image.BltMirror(&source, 0, 0, rect, color, 0);
    image.StretchBltMirror(&source, rect, rect, rect, color, 0, false);
    image.Precache(true);
    image.ReleaseMemory();
    EXPECT_FALSE(image.Is3D());
    EXPECT_EQ(image.lastDrawnFrame, source.lastDrawnFrame);
}

TEST(Image, CelGeometry)
{
    struct Row {
        const char* name;
        int32_t width, height, rows, columns;
        int32_t cel;
        int32_t celWidth, celHeight, animCelCount;
        Rect celRect;
    };
    // Cels are numbered row by row. In the 4 by 2 grid, cel 5 is column 5 % 4 = 1 and row 5 / 4 =
    // 1, so it starts at (25, 20). The animation count is the number of rows when there is more
    // than one, otherwise the number of columns. Divisions round down, so a width of 10 over 3
    // columns gives cels of 3 and leaves one pixel column unused. A cel past the grid is not
    // clamped: cel 9 lands in row 2, at y 40, below the image.
    static const Row rows[] = {
        {"grid of 4 by 2", 100, 40, 2, 4, 5, 25, 20, 2, Rect(25, 20, 25, 20)},
        {"first cel", 100, 40, 2, 4, 0, 25, 20, 2, Rect(0, 0, 25, 20)},
        {"strip of 6", 60, 10, 1, 6, 5, 10, 10, 6, Rect(50, 0, 10, 10)},
        {"column of 3", 10, 31, 3, 1, 2, 10, 10, 3, Rect(0, 20, 10, 10)},
        {"width does not divide", 10, 10, 1, 3, 2, 3, 10, 3, Rect(6, 0, 3, 10)},
        {"zero columns count as one", 100, 40, 2, 0, 1, 100, 20, 2, Rect(0, 20, 100, 20)},
        {"zero rows count as one", 100, 40, 0, 4, 3, 25, 40, 4, Rect(75, 0, 25, 40)},
        {"negative grid counts as one", 100, 40, -2, -4, 0, 100, 40, 1, Rect(0, 0, 100, 40)},
        {"cel past the grid", 100, 40, 2, 4, 9, 25, 20, 2, Rect(25, 40, 25, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Image image = MakeCelledImage(row.width, row.height, row.rows, row.columns);
        EXPECT_EQ(image.GetCelWidth(), row.celWidth);
        EXPECT_EQ(image.GetCelHeight(), row.celHeight);
        EXPECT_EQ(image.GetAnimCelCount(), row.animCelCount);
        EXPECT_EQ(image.GetCelRect(row.cel), row.celRect);
    }
    // A cel number far past the grid must not overflow the row offset.
    const Image tall = MakeCelledImage(10, 400, 10, 1);
    // With one column the row equals the cel number, and INT_MAX rows of height 40 do not fit in
    // 32 bits. Only the height is checked, as the offset has no meaningful value.
    EXPECT_EQ(tall.GetCelRect(INT_MAX).height, 40);
}

TEST(Image, CopyTakesSizeGridAndAnimationButNotNames)
{
    Image original = MakeCelledImage(64, 32, 2, 4);
    original.spare1 = 7;
    original.spare2 = -9;
    original.requestedPath = "images/pan";
    original.filePath = "images/pan.png";
    original.alphaFilePath = "images/pan_.png";
    original.lastDrawnFrame = 3;
    original.animInfo = std::make_unique<AnimInfo>();
    original.animInfo->type = AnimType::Loop;
    original.animInfo->frameDelay = 4;
    original.animInfo->Compute(8, 0, 0);

    // Differs from the original's 3, so the check below can tell that a copy takes the current
    // frame and not the original's.
    CurrentDrawFrame = 99;
    const Image copy(original);
    CurrentDrawFrame = 0;
    EXPECT_EQ(copy.width, 64);
    EXPECT_EQ(copy.height, 32);
    EXPECT_EQ(copy.spare1, 7);
    EXPECT_EQ(copy.spare2, -9);
    EXPECT_EQ(copy.rows, 2);
    EXPECT_EQ(copy.columns, 4);
    EXPECT_EQ(copy.lastDrawnFrame, 99);
    EXPECT_TRUE(copy.requestedPath.empty());
    EXPECT_TRUE(copy.filePath.empty());
    EXPECT_TRUE(copy.alphaFilePath.empty());

    // The animation is a deep copy: changing the original leaves the copy alone.
    ASSERT_NE(copy.GetAnimInfo(), nullptr);
    EXPECT_NE(copy.GetAnimInfo(), original.GetAnimInfo());
    original.animInfo->frameDelay = 1;
    // Destroying the original's animation shows that the copy owns its own; the reads below would
    // otherwise touch freed memory.
    original.animInfo.reset();
    EXPECT_EQ(copy.GetAnimInfo()->type, AnimType::Loop);
    EXPECT_EQ(copy.GetAnimInfo()->frameDelay, 4);
    // 8 frames of 4 each, as computed on the original before the copy.
    EXPECT_EQ(copy.GetAnimInfo()->totalTime, 32);

    const Image unanimated(MakeCelledImage(1, 1, 1, 1));
    EXPECT_EQ(unanimated.GetAnimInfo(), nullptr);
}

TEST(Image, TextureSizeIsTheBitsSizeWhenRecorded)
{
    const Image plain = MakeCelledImage(30, 20, 1, 1);
    EXPECT_EQ(plain.GetTextureWidth(), 30);
    EXPECT_EQ(plain.GetTextureHeight(), 20);

    MemoryImage memoryImage(nullptr);
    memoryImage.width = 30;
    memoryImage.height = 20;
    // Read through the base type, since code holding only an Image must get the bits size too.
    const Image& asImage = memoryImage;
    EXPECT_EQ(asImage.GetTextureWidth(), 30);
    EXPECT_EQ(asImage.GetTextureHeight(), 20);
    // Zero means not recorded and falls back to the image size; any value set here takes its
    // place.
    memoryImage.bitsWidth = 64;
    memoryImage.bitsHeight = 32;
    EXPECT_EQ(asImage.GetTextureWidth(), 64);
    EXPECT_EQ(asImage.GetTextureHeight(), 32);
    // Each size stands on its own.
    memoryImage.bitsWidth = 0;
    EXPECT_EQ(asImage.GetTextureWidth(), 30);
    EXPECT_EQ(asImage.GetTextureHeight(), 32);
}

// Compute is left to the caller, so that a test can add a frame map or per-frame delays before it.
AnimInfo MakeAnim(AnimType type, int32_t frameDelay)
{
    AnimInfo anim;
    anim.type = type;
    anim.frameDelay = frameDelay;
    return anim;
}

struct CelAt {
    int32_t t;
    int32_t cel;
};

// Each time is looked up on its own, so the list may jump about; the trace names the time that
// failed.
void ExpectCels(const AnimInfo& anim, const std::vector<CelAt>& cels)
{
    for (const CelAt& expected : cels) {
        SCOPED_TRACE(testing::Message() << "t = " << expected.t);
        EXPECT_EQ(anim.GetCel(expected.t), expected.cel);
    }
}

TEST(AnimInfo, PingPongRunsUpAndBack)
{
    AnimInfo anim = MakeAnim(AnimType::PingPong, 10);
    anim.Compute(4, 0, 0);
    // The way back leaves out both end cels, so that they do not show twice in a row when the
    // cycle repeats. Four cels give 4 + 2 = 6 frames.
    EXPECT_EQ(anim.frameMap, (std::vector<int32_t> {0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(anim.frameCount, 6);
    EXPECT_EQ(anim.totalTime, 60);
    // At 45 the frame is 4, which the map turns into cel 2. At 75 the time wraps to 15, which is
    // frame 1.
    ExpectCels(anim, {{0, 0}, {9, 0}, {10, 1}, {35, 3}, {45, 2}, {59, 1}, {60, 0}, {75, 1}});

    // Two cels: 0 1; one cel has no map at all.
    AnimInfo two = MakeAnim(AnimType::PingPong, 1);
    two.Compute(2, 0, 0);
    EXPECT_EQ(two.frameMap, (std::vector<int32_t> {0, 1}));
    AnimInfo one = MakeAnim(AnimType::PingPong, 1);
    one.Compute(1, 0, 0);
    EXPECT_TRUE(one.frameMap.empty());
    EXPECT_EQ(one.GetCel(5), 0);
}

TEST(AnimInfo, LoopAndOnce)
{
    AnimInfo loop = MakeAnim(AnimType::Loop, 5);
    loop.Compute(3, 0, 0);
    EXPECT_EQ(loop.totalTime, 15);
    // 100 wraps to 100 % 15 = 10, the start of frame 2.
    ExpectCels(loop, {{0, 0}, {4, 0}, {5, 1}, {14, 2}, {15, 0}, {100, 2}});

    // Once stops on the last frame and stays there.
    AnimInfo once = MakeAnim(AnimType::Once, 5);
    once.Compute(3, 0, 0);
    ExpectCels(once, {{4, 0}, {14, 2}, {15, 2}, {100, 2}, {INT_MAX, 2}});

    // Once with a frame map stops on the map's last entry.
    AnimInfo mapped = MakeAnim(AnimType::Once, 2);
    mapped.frameMap = {5, 7, 9};
    // The length of the map wins over the count of 10 passed here.
    mapped.Compute(10, 0, 0);
    EXPECT_EQ(mapped.frameCount, 3);
    ExpectCels(mapped, {{0, 5}, {2, 7}, {5, 9}, {6, 9}, {50, 9}});
}

TEST(AnimInfo, BeginAndEndDelays)
{
    AnimInfo anim = MakeAnim(AnimType::Loop, 10);
    anim.Compute(3, 30, 0);
    // The begin delay replaces the first frame's own delay instead of being added to it, so the
    // total is 30 + 10 + 10 = 50. At 85 the time wraps to 35, which is past the first 30 and so in
    // frame 1.
    EXPECT_EQ(anim.perFrameDelay, (std::vector<int32_t> {30, 10, 10}));
    EXPECT_EQ(anim.totalTime, 50);
    ExpectCels(anim, {{29, 0}, {30, 1}, {35, 1}, {40, 2}, {49, 2}, {50, 0}, {85, 1}});

    AnimInfo ends = MakeAnim(AnimType::Loop, 10);
    ends.Compute(3, 0, 25);
    // The end delay replaces the last entry in the same way: 10 + 10 + 25 = 45.
    EXPECT_EQ(ends.perFrameDelay, (std::vector<int32_t> {10, 10, 25}));
    EXPECT_EQ(ends.totalTime, 45);
}

TEST(AnimInfo, PerFrameDelays)
{
    AnimInfo anim = MakeAnim(AnimType::Loop, 4);
    anim.SetPerFrameDelay(2, 7);
    // Setting entry 2 grows the list and fills the gap with 0, which Compute later treats as not
    // set.
    EXPECT_EQ(anim.perFrameDelay, (std::vector<int32_t> {0, 0, 7}));
    // A delay below 1 is stored as given and corrected only by Compute, while a negative index is
    // ignored.
    anim.SetPerFrameDelay(0, -3);
    anim.SetPerFrameDelay(-1, 100);
    EXPECT_EQ(anim.perFrameDelay, (std::vector<int32_t> {-3, 0, 7}));

    // Grown to the frame count; entries below 1 become the frame delay.
    anim.Compute(4, 0, 0);
    EXPECT_EQ(anim.perFrameDelay, (std::vector<int32_t> {4, 4, 7, 4}));
    EXPECT_EQ(anim.totalTime, 19);
    // The frames start at 0, 4, 8 and 15. Time 14 is the last moment of the long frame 2, and 19
    // wraps to the start.
    ExpectCels(anim, {{3, 0}, {4, 1}, {8, 2}, {14, 2}, {15, 3}, {18, 3}, {19, 0}});

    // Delays for frames past the count are dropped.
    AnimInfo extra = MakeAnim(AnimType::Loop, 1);
    // This grows the list to six entries. Compute cuts it to two, and both of those were 0, so
    // they take the frame delay of 1.
    extra.SetPerFrameDelay(5, 9);
    extra.Compute(2, 0, 0);
    EXPECT_EQ(extra.perFrameDelay, (std::vector<int32_t> {1, 1}));

    // The walk answers the last frame for a time past all delays.
    EXPECT_EQ(anim.GetPerFrameFrame(1000), 3);
    EXPECT_EQ(anim.GetPerFrameFrame(0), 0);
}

TEST(AnimInfo, ComputeRepairsCountsAndDelays)
{
    AnimInfo anim = MakeAnim(AnimType::Loop, 0);
    // Count and delay are both raised to 1, which keeps the total time above zero.
    anim.Compute(0, 0, 0);
    EXPECT_EQ(anim.frameCount, 1);
    EXPECT_EQ(anim.frameDelay, 1);
    EXPECT_EQ(anim.totalTime, 1);
    EXPECT_EQ(anim.GetCel(12345), 0);

    AnimInfo negative = MakeAnim(AnimType::PingPong, -5);
    negative.Compute(-3, 0, 0);
    EXPECT_EQ(negative.frameCount, 1);
    EXPECT_EQ(negative.frameDelay, 1);
    // The count is corrected before the map is built, so a ping-pong over a single frame gets no
    // map.
    EXPECT_TRUE(negative.frameMap.empty());
}

TEST(AnimInfo, NoCycleOrNegativeTimeGivesCelZero)
{
    // Never computed: the total time is 0.
    const AnimInfo fresh;
    EXPECT_EQ(fresh.GetCel(0), 0);
    EXPECT_EQ(fresh.GetCel(17), 0);
    AnimInfo once = MakeAnim(AnimType::Once, 3);
    // Setting the count by hand leaves the total time at 0, so even a Once animation answers cel 0
    // and not its last frame.
    once.frameCount = 4;
    EXPECT_EQ(once.GetCel(100), 0);

    AnimInfo loop = MakeAnim(AnimType::Loop, 10);
    // The map starts at 4, which shows that a negative time gives cel 0 itself and not the first
    // map entry.
    loop.frameMap = {4, 5, 6};
    loop.Compute(3, 0, 0);
    EXPECT_EQ(loop.GetCel(-1), 0);
    EXPECT_EQ(loop.GetCel(INT_MIN), 0);
    once.Compute(4, 0, 0);
    EXPECT_EQ(once.GetCel(-5), 0);
}

TEST(AnimInfo, HugeDelaysSaturateTheTotal)
{
    AnimInfo perFrame = MakeAnim(AnimType::Loop, 1);
    perFrame.SetPerFrameDelay(0, INT_MAX);
    perFrame.SetPerFrameDelay(1, INT_MAX);
    perFrame.Compute(2, 0, 0);
    // The true sum is twice INT_MAX, so the total stops at INT_MAX instead of overflowing. The
    // first frame alone lasts that long, so every time within the cycle falls in frame 0.
    EXPECT_EQ(perFrame.totalTime, INT_MAX);
    EXPECT_EQ(perFrame.GetCel(INT_MAX - 1), 0);

    AnimInfo uniform = MakeAnim(AnimType::Loop, INT_MAX);
    // Here the overflow would come from multiplying 1000 frames by the delay rather than from
    // adding up a list.
    uniform.Compute(1000, 0, 0);
    EXPECT_EQ(uniform.totalTime, INT_MAX);
    EXPECT_EQ(uniform.GetCel(INT_MAX - 1), 0);
}

} // namespace
} // namespace Vorn
