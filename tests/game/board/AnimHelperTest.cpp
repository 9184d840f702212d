/*
 * Plays a strip of three coloured cels through an AnimHelper and checks which cel shows after each
 * update, how long the hidden pauses last and which pixels are drawn. One helper builds the strip
 * and another turns a run of updates into pairs of cel and count, which a table of modes is
 * compared with. Each test sets the picture first and the animation after it, and cel -1 stands
 * for nothing shown.
 */
#include "game/board/AnimHelper.h"

#include "tests/support/GraphicsTestSupport.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

namespace {

// Three cels of 4 x 4 in a row: red, green, blue.
std::unique_ptr<MemoryImage> Strip()
{
    std::vector<uint32_t> pixels(12 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t column = i % 12;
        pixels[i] = column < 4 ? 0xFFFF0000u : column < 8 ? 0xFF00FF00u : 0xFF0000FFu;
    }
    auto strip = test::NewImage(12, 4, pixels);
    // The column count cuts the 12 pixel wide picture into cels of 4.
    strip->columns = 3;
    return strip;
}

// The cel shown after each of ticks updates, as runs "cel x count".
std::vector<std::pair<int32_t, int32_t>> Runs(AnimHelper& helper, int32_t ticks)
{
    // The cel is read after each update, so the very first run is one short of its time: with a
    // delay of 4, cel 0 shows at the start and then after 3 updates.
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t i = 0; i < ticks; ++i) {
        const int32_t before = helper.GetCel();
        const bool changed = helper.Update();
        EXPECT_EQ(changed, helper.GetCel() != before) << "tick " << i + 1;
        if (!runs.empty() && runs.back().first == helper.GetCel())
            ++runs.back().second;
        else
            runs.emplace_back(helper.GetCel(), 1);
    }
    return runs;
}

TEST(AnimHelper, ModesPlayTheirCelsBetweenPauses)
{
    using Runs_ = std::vector<std::pair<int32_t, int32_t>>;
    struct Row {
        const char* name;
        const char* mode;
        int32_t basePause;
        int32_t frameDelay;
        int32_t ticks;
        int32_t firstCel;
        Runs_ runs;
    };
    // Frame lists count from 1: "3:20,2,1" starts on cel 2 for 20 ticks, of which 19 are seen
    // after an update, and the frames without a time of their own take the row's delay of 8.
    static const Row rows[] = {
        // Hidden 100 ticks, each cel 8 ticks (the last shown once more as the run ends), hidden again.
        {"once after a pause", "once", 100, 8, 230, -1, {{-1, 100}, {0, 7}, {1, 8}, {2, 9}, {-1, 100}, {0, 6}}},
        {"ONCE without case", "ONCE", 0, 4, 14, 0, {{0, 3}, {1, 4}, {2, 5}, {0, 2}}},
        {"pingpong", "PingPong", 0, 8, 34, 0, {{0, 7}, {1, 8}, {2, 8}, {1, 8}, {0, 3}}},
        {"frame list", "3:20,2,1", 0, 8, 38, 2, {{2, 19}, {1, 8}, {0, 9}, {2, 2}}},
        {"frames the picture lacks show nothing", "1:2,7:3", 0, 8, 7, 0, {{0, 1}, {-1, 4}, {0, 1}, {-1, 1}}},
    };
    auto strip = Strip();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnimHelper helper;
        helper.SetImage(strip.get(), 5, 6);
        helper.SetAnimation(row.mode, row.basePause, 0, row.frameDelay);
        EXPECT_EQ(helper.GetCel(), row.firstCel);
        EXPECT_EQ(Runs(helper, row.ticks), row.runs);
    }
}

TEST(AnimHelper, RandomPausesComeFromTheGamesGenerator)
{
    auto strip = Strip();
    SRand(11);
    // The remainder is taken unsigned and so lies in 0..49, which puts the whole pause between 10
    // and 59 ticks.
    const auto expected = static_cast<int32_t>(static_cast<uint32_t>(Rand()) % 50u);
    // The same seed again, so that the helper draws the very number worked out above.
    SRand(11);
    AnimHelper helper;
    helper.SetImage(strip.get(), 0, 0);
    helper.SetAnimation("once", 10, 50, 0);
    int32_t hidden = 0;
    // The update runs before the cel is looked at, and the limit of 100 ends the loop if the cel
    // never shows.
    while (hidden < 100 && (helper.Update(), helper.GetCel() == -1))
        ++hidden;
    EXPECT_EQ(hidden, 10 + expected);
}

TEST(AnimHelper, DrawsTheShownCelAtItsPoint)
{
    auto strip = Strip();
    AnimHelper helper;
    helper.SetImage(strip.get(), 5, 6);
    // Frame 2 is the green cel. Drawn at (5, 6) it covers x 5..8 and y 6..9, so (8, 9) is its last
    // pixel and (4, 6) lies just outside.
    helper.SetAnimation("2", 0, 0, 0);
    auto screen = test::NewFilled(20, 20, 0xFF000000u);
    Graphics g(screen.get());
    helper.Draw(g);
    EXPECT_EQ(GetImagePixel(*screen, 5, 6), 0xFF00FF00u);
    EXPECT_EQ(GetImagePixel(*screen, 8, 9), 0xFF00FF00u);
    EXPECT_EQ(GetImagePixel(*screen, 4, 6), 0xFF000000u);

    AnimHelper paused;
    paused.SetImage(strip.get(), 5, 6);
    paused.SetAnimation("once", 5, 0, 0);
    auto empty = test::NewFilled(20, 20, 0xFF000000u);
    Graphics second(empty.get());
    paused.Draw(second);
    EXPECT_EQ(GetImagePixel(*empty, 5, 6), 0xFF000000u);
}

} // namespace

} // namespace Vorn
