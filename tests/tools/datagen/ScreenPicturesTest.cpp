// What the level and results pages, the credits and the help's text pages write on their pictures,
// held to where they write it.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/ScreenPicturesCheck.h"
#include "tools/datagen/StringTable.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"
#include "tests/tools/datagen/PixelLightness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

ArgbPicture Flat(int32_t w, int32_t h, uint32_t argb)
{
    return { w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), argb) };
}

ArgbPicture Drawn(const std::string& name)
{
    ImageRecipe recipe;
    EXPECT_TRUE(FindImageRecipe(name, recipe)) << name;
    return { recipe.width, recipe.height, DrawRecipe(recipe).ToArgb() };
}

TEST(ScreenPictures, TheLevelBoxesReadOnEveryTheme)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0x777777, 0x777777), 1.0, 0.01);
    const ArgbPicture panel = Drawn("IMAGE_LS_CHARBOX_SMALL");
    // The red theme's plain band: the light values do not read on it; a red panel hides the label.
    EXPECT_EQ(CheckLevelBoxes("red band", Flat(800, 300, 0xFFD44A4Cu), panel).size(), 2u);
    EXPECT_TRUE(CheckLevelBoxes("dark band", Flat(800, 300, 0xFF3C3C46u), panel).empty());
    EXPECT_EQ(CheckLevelBoxes("red panel", Flat(800, 300, 0xFF3C3C46u), Flat(48, 48, 0xFFD44A4Cu)).size(), 1u);
    // A cream strip of the background's own under the goal's label stands empty on the item chooser.
    ArgbPicture strip = Flat(800, 300, 0xFF3C3C46u);
    for (int32_t row = 18; row < 41; ++row)
        for (int32_t col = 24; col < 276; ++col)
            strip.argb[static_cast<size_t>(row * 800 + col)] = 0xFFFFF4DCu;
    const std::vector<std::string> empty = CheckLevelBoxes("strip", strip, panel);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_NE(empty[0].find("goal box's label's place is not plain"), std::string::npos) << empty[0];
    for (const char* name : { "IMAGE_LS_BACKGROUND1A", "IMAGE_LS_BACKGROUND2A", "IMAGE_LS_BACKGROUND3A" }) {
        const std::vector<std::string> faults = CheckLevelBoxes(name, Drawn(name), panel);
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

// The trophy shapes stand on their picture's last row, which must be their base's outline: a
// base drawn down to that row lost its outline below the picture's edge.
TEST(ScreenPictures, EveryTrophyStandsOnTheOutlineOfItsBase)
{
    for (int32_t shape = 1; shape <= 7; ++shape) {
        const std::string name = "IMAGE_TROPHY_TROPHY" + std::to_string(shape);
        SCOPED_TRACE(name);
        const ArgbPicture trophy = Drawn(name);
        const uint32_t bottom = trophy.argb[static_cast<size_t>((trophy.height - 1) * trophy.width + trophy.width / 2)];
        EXPECT_GE(bottom >> 24, 0xC0u) << "the base reaches the last row";
        EXPECT_LT(PixelLightness(bottom), 0.25f) << "in its dark outline";
    }
}

// The results page shows a won badge at its size: its word must stand tall enough to read there.
TEST(ScreenPictures, TheResultBadgesWordsStandTallEnoughToRead)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    for (const char* name : { "IMAGE_LS_BADGE_PERFECT", "IMAGE_LS_BADGE_EXPERT" }) {
        SCOPED_TRACE(name);
        const ArgbPicture badge = Drawn(name);
        // The rows holding the word's Cream letters.
        int32_t top = badge.height;
        int32_t bottom = -1;
        for (int32_t y = 0; y < badge.height; ++y) {
            for (int32_t x = 0; x < badge.width; ++x) {
                const uint32_t argb = badge.argb[static_cast<size_t>(y * badge.width + x)];
                if ((argb >> 24) > 0xC0 && PixelLightness(argb) > 0.9f) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // Seven rows of letter at the least, where the word set inside the rosette had five.
        EXPECT_GE(bottom - top + 1, 7);
    }
}

TEST(ScreenPictures, ABadgesAmountLiesOnItOrBelowItNeverAcrossItsEdge)
{
    // The results page's small font (ascent 12, height 15) and the amount's (height 19).
    struct Row {
        int32_t height;
        bool fault;
    };
    const Row rows[] = { { 72, true }, { 84, false }, { 54, false }, { 64, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        EXPECT_EQ(CheckBadgeAmount("badge", row.height, 12, 15, 19).empty(), !row.fault);
    }
}

TEST(ScreenPictures, TheCreditsWallIsAWholeLightScreen)
{
    EXPECT_FALSE(CheckCreditsWall({}).empty()) << "a missing wall leaves the roll on a grey box";
    ArgbPicture dark = Flat(800, 600, 0xFFFFF4DCu);
    dark.argb[300 * 800 + 400] = 0xFF2B2522u;
    EXPECT_EQ(CheckCreditsWall(dark).size(), 1u);
    EXPECT_TRUE(CheckCreditsWall(Flat(800, 600, 0xFFFFF4DCu)).empty());
}

TEST(ScreenPictures, EveryHelpTextPageShowsAPicture)
{
    std::vector<StringEntry> entries = GameStringEntries();
    EXPECT_TRUE(CheckHelpTextPictures(entries).empty());
    // The menu's page without its picture.
    for (int32_t id = 1795; id < 1802; ++id)
        entries[static_cast<size_t>(id)].attributes.clear();
    const std::vector<std::string> faults = CheckHelpTextPictures(entries);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("page 5"), std::string::npos) << faults[0];
}

} // namespace
} // namespace Vorn::datagen
