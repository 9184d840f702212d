// The game's name on its three title signs: what a player reads with every word lit, and how the
// two pictures of the name meet on the screen.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/TitleCheck.h"

#include "host/font/Font.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {
namespace {

TitleSign Sign(const char* first, const char* second, const char* third)
{
    return {{{"IMAGE_MM_QUORVANE_ON", first, 56, 31, 360, 90}, {"IMAGE_MM_TAVO_ON", second, 432, 12, 220, 100},
             {"IMAGE_MM_TWO_ON", third, 661, 15, 120, 90}},
            72.0f, 84.0f, 3.0f, 9.0f, true};
}

TEST(TitleSigns, ASignMustSpellTheGamesNameAndNoWordOfAResourceName)
{
    struct Row {
        const char* what;
        TitleSign sign;
        size_t faults;
    };
    const Row rows[] = {
        { "the name split inside its word", Sign("QUORV", "ANE", "2"), 0 },
        { "in the game's own case", Sign("Quor", "vane", "2"), 0 },
        { "a resource's word between name and number", Sign("QUORVANE", "TAVO", "2"), 2 },
        { "a letter lost", Sign("QUORV", "AN", "2"), 1 },
        { "no number", Sign("QUORV", "ANE", ""), 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CheckTitleSign(row.sign, "Quorvane 2").size(), row.faults);
    }
    EXPECT_TRUE(CheckTitleSigns().empty()) << CheckTitleSigns().front();
}

// Where a word's letters (not their glow) lie on the screen: the top of the capitals and, for each
// screen row, the leftmost and rightmost letter pixel.
struct LetterSpans {
    int32_t top = 1 << 30;
    std::map<int32_t, std::pair<int32_t, int32_t>> rows;
};

LetterSpans LettersOf(const TitleSign& sign, int32_t word)
{
    ImageRecipe recipe;
    EXPECT_TRUE(FindImageRecipe(sign.words[word].resource, recipe)) << sign.words[word].resource;
    const std::vector<uint32_t> argb = DrawRecipe(recipe).ToArgb();
    const ScreenRect place = SignPictureRect(sign, word);
    EXPECT_EQ(place.x, static_cast<int32_t>(sign.words[word].x)) << "the picture stays where the screen draws it";
    LetterSpans ink;
    for (int32_t y = 0; y < recipe.height; ++y) {
        for (int32_t x = 0; x < recipe.width; ++x) {
            if ((argb[static_cast<size_t>(y * recipe.width + x)] >> 24) < 160)
                continue;
            ink.top = std::min(ink.top, place.y + y);
            auto [row, added] = ink.rows.try_emplace(place.y + y, place.x + x, place.x + x);
            row->second.first = std::min(row->second.first, place.x + x);
            row->second.second = std::max(row->second.second, place.x + x);
        }
    }
    return ink;
}

TEST(TitleSigns, TheTwoPicturesOfTheNameReadAsOneWord)
{
    ASSERT_TRUE(host::SetFontConfiguration(test::SourceRoot() + "/tools/data/fonts.conf", test::DejaVuFolder()));
    const struct {
        const char* what;
        const TitleSign& sign;
    } signs[] = { { "main menu", MenuTitleSign() }, { "diner roof", DinerTitleSign() }, { "billboard", BillboardTitleSign() } };
    for (const auto& [what, sign] : signs) {
        SCOPED_TRACE(what);
        const LetterSpans first = LettersOf(sign, 0);
        const LetterSpans second = LettersOf(sign, 1);
        ASSERT_FALSE(first.rows.empty());
        ASSERT_FALSE(second.rows.empty());
        // The closest the last letter of the first picture comes to the first of the second,
        // row by row.
        int32_t gap = 1 << 30;
        for (const auto& [y, span] : first.rows) {
            const auto other = second.rows.find(y);
            if (other != second.rows.end())
                gap = std::min(gap, other->second.first - span.second);
        }
        // Letters of one word stand closer than a blank between two words, and never on one
        // another.
        EXPECT_GE(gap, 0);
        EXPECT_LT(static_cast<float>(gap), Canvas::TextWidth(" ", SignStyle(sign))) << "the name breaks in two";
        EXPECT_LE(std::abs(second.top - first.top), 1) << "on one line";
    }
}

} // namespace
} // namespace Vorn::datagen
