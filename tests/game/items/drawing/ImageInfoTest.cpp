/*
 * Checks which cel of an image strip is shown at a given moment and where it is drawn. The plain
 * tests compute cels through ProgressCel and bounds through GetBounds; the Strip fixture draws
 * into a small memory image and reads a pixel back to see which cel arrived. A cel number of -1
 * means that nothing is to be shown.
 */
#include "game/items/drawing/ImageInfo.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace Vorn {
namespace {

TEST(ImageInfo, LoopRules)
{
    struct Row {
        int32_t cels;
        int32_t loopStart;
        int32_t loopEnd;
        int32_t start;
        int32_t end;
    };
    // The end is exclusive, and an end of -1 stands for the cel count: 6 with -1 gives 6 to 10. An
    // end at or below the start, a negative start or an empty strip turns looping off, and both
    // values read -1.
    static const Row rows[] = {
        {10, 6, -1, 6, 10}, {10, 8, 8, -1, -1}, {10, 8, 7, -1, -1}, {10, 2, 5, 2, 5}, {10, -1, 5, -1, -1},
        {0, 0, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.loopStart << ".." << row.loopEnd);
        Image strip;
        RefPtr<ImageInfo> info(new ImageInfo(&strip, 3, 4, row.cels, row.loopStart, row.loopEnd, true));
        EXPECT_EQ(info->loopStart, row.start);
        EXPECT_EQ(info->loopEnd, row.end);
        EXPECT_EQ(strip.rows, row.cels > 0 ? row.cels : 1);
        EXPECT_EQ(info->speedPercent, 60);
        EXPECT_TRUE(info->inBounds);
    }
}

// 45 cels looping 6 to 38 at 60 %: over 1000 ticks the intro takes 10 ticks, the loop runs 18
// times and the outro ends on the last cel with the period.
TEST(ImageInfo, ProgressIntroStretchedLoopAndOutro)
{
    Image strip;
    RefPtr<ImageInfo> info(new ImageInfo(&strip, 0, 0, 45, 6, 39, false));
    struct Row {
        int32_t elapsed;
        int32_t cel;
    };
    // Intro and outro run at 60 %: nine ticks are 5.4 cels, so tick 9 shows cel 5 and tick 999,
    // nine into the outro, shows 39 + 5 = 44. Tick 500 is halfway through the 980 loop ticks,
    // where nine of the 18 passes are done, so it is back at 6.
    static const Row rows[] = {
        {0, 0}, {9, 5}, {10, 6}, {500, 6}, {511, 12}, {989, 37}, {990, 39}, {999, 44}, {1000, 44}, {1200, 44},
    };
    for (const Row& row : rows)
        EXPECT_EQ(info->ProgressCel(row.elapsed, 1000), row.cel) << row.elapsed;
}

TEST(ImageInfo, ProgressPlainForms)
{
    struct Row {
        const char* name;
        int32_t cels;
        int32_t loopStart;
        bool alignToEnd;
        int32_t tailGap;
        int32_t elapsed;
        int32_t total;
        int32_t cel;
    };
    // An aligned strip is counted back from its last cel at 60 %: tick 90 is ten ticks, or six
    // cels, before the end, hence 9 - 6 = 3, and at 84 the 9.6 cels reach past the start. With a
    // tail gap of 20 the cels share the first 80 ticks: 79 * 10 / 80 gives 9.
    static const Row rows[] = {
        {"total below the cel count never loops", 45, 6, false, 0, 39, 40, 43},
        {"spread over the period", 10, -1, false, 0, 50, 100, 5},
        {"end of the period", 10, -1, false, 0, 100, 100, -1},
        {"before the tail gap", 10, -1, false, 20, 79, 100, 9},
        {"in the tail gap", 10, -1, false, 20, 80, 100, -1},
        {"end of the tail gap", 10, -1, false, 20, 99, 100, -1},
        {"aligned, last tick", 10, -1, true, 0, 100, 100, 9},
        {"aligned, first cel", 10, -1, true, 0, 85, 100, 0},
        {"aligned, before the strip", 10, -1, true, 0, 84, 100, -1},
        {"aligned, mid strip", 10, -1, true, 0, 90, 100, 3},
        {"total of zero", 10, -1, false, 0, 0, 0, -1},
        {"looping total of zero", 10, 2, false, 0, 0, 0, -1},
        {"negative elapsed truncates toward zero", 10, -1, false, 0, -5, 100, 0},
        {"tail gap past the total", 10, -1, false, 200, 0, 100, -1},
        {"huge ticks do not overflow", 10, 2, false, 0, 2000000000, 2100000000, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Image strip;
        RefPtr<ImageInfo> info(new ImageInfo(&strip, 0, 0, row.cels, row.loopStart, -1, false));
        info->alignToEnd = row.alignToEnd;
        info->tailGap = row.tailGap;
        EXPECT_EQ(info->ProgressCel(row.elapsed, row.total), row.cel);
    }
}

// A one-pixel-wide strip of four cels in red, green, blue and white.
class Strip : public ::testing::Test {
protected:
    static constexpr uint32_t CelColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

    Strip()
    {
        strip.Create(1, 4);
        for (int32_t i = 0; i < 4; ++i)
            strip.GetBits()[i] = CelColours[i];
        target.Create(2, 2);
    }

    // The cel whose colour the target's first pixel shows (blending may round by one step), or -1
    // for nothing drawn; clears the pixel for the next draw.
    int Drawn()
    {
        const uint32_t value = target.GetBits()[0];
        target.GetBits()[0] = 0;
        if ((value >> 24) == 0)
            return -1;
        // The colours of two cels differ by at least 510 in total, so a tolerance below 8 cannot
        // take one for another.
        for (int cel = 0; cel < 4; ++cel) {
            int difference = 0;
            for (int shift = 0; shift < 24; shift += 8)
                difference += std::abs(static_cast<int>((value >> shift) & 0xFF) -
                                       static_cast<int>((CelColours[cel] >> shift) & 0xFF));
            if (difference < 8)
                return cel;
        }
        // Something was drawn in no cel's colour; no test expects this value.
        return -2;
    }

    MemoryImage strip;
    MemoryImage target;
};

TEST_F(Strip, DrawsTheCelAskedForAndNothingOutsideTheStrip)
{
    RefPtr<ImageInfo> info(new ImageInfo(&strip, 0, 0, 4, -1, -1, false));
    Graphics g(&target);
    info->DrawCelByFraction(g, 1.0f);
    EXPECT_EQ(Drawn(), 3) << "the last cel, not one past it";
    info->DrawCelByFraction(g, 0.5f);
    EXPECT_EQ(Drawn(), 2);
    // A negative fraction draws nothing, whereas 1.0 was held at the last cel.
    info->DrawCelByFraction(g, -0.5f);
    EXPECT_EQ(Drawn(), -1);
    info->DrawCel(g, 4);
    EXPECT_EQ(Drawn(), -1);
    info->Draw(g);
    EXPECT_EQ(Drawn(), 0);
    info->DrawProgress(g, 60, 100);
    EXPECT_EQ(Drawn(), 2);
    info->DrawProgress(g, 0, 0);
    EXPECT_EQ(Drawn(), -1);
}

TEST(ImageInfo, PictureNotLoadedYetIsEmpty)
{
    RefPtr<ImageInfo> info(new ImageInfo(nullptr, 7, 8, 4, 1, -1, true));
    MemoryImage target;
    target.Create(2, 2);
    Graphics g(&target);
    info->Draw(g);
    info->DrawCel(g, 1);
    info->DrawProgress(g, 10, 100);
    info->DrawSrcRect(g, Rect(0, 0, 1, 1));
    // The negative width marks the rectangle as unset, so it is replaced by the position with no
    // size.
    Rect bounds(0, 0, -1, 0);
    info->GetBounds(bounds);
    EXPECT_EQ(bounds, Rect(7, 8, 0, 0));
}

TEST(ImageInfo, BoundsReplaceOrGrow)
{
    Image strip;
    strip.width = 10;
    // Four cels share the 40 pixels, so one cel is 10 high.
    strip.height = 40;
    RefPtr<ImageInfo> info(new ImageInfo(&strip, 5, 6, 4, -1, -1, true));
    Rect bounds(0, 0, -1, -1);
    info->GetBounds(bounds);
    EXPECT_EQ(bounds, Rect(5, 6, 10, 10)) << "cel 0 only";
    bounds = Rect(0, 0, 3, 3);
    // The union of 0,0 to 3,3 with the cel at 5,6 to 15,16.
    info->GetBounds(bounds);
    EXPECT_EQ(bounds, Rect(0, 0, 15, 16));
}

} // namespace
} // namespace Vorn
