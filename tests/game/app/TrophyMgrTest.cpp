// The trophy manager: the table it builds from the string table, definitions it refuses, which
// trophies a check queues and in which order, the relax badges and the pages.
#include "game/app/TrophyMgr.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/game/app/TrophyTestData.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vorn {

// Builds trophy tables from fixture strings, runs award checks on hand-made profiles and compares
// the resulting trophies, queue, pages and relax badges. The fixture owns the level data and one
// manager per test; InitWith rewrites the string table and then calls Init, which a test may
// repeat many times on the same manager. CheckAwards then sets the earned flags, marks the profile
// and fills the queue that QueuedIndexes reads. Trophies are picked by their position in the
// table, so the expected indexes depend on the table's order. PrintTo lets GoogleTest show a
// DualString as text when a comparison fails.
static void PrintTo(const DualString& text, std::ostream* os)
{
    *os << '"' << text.ToNarrowString() << '"';
}

namespace {

// GoogleTest creates a new fixture object for each test, so earned flags and the queue never carry
// over from one test to another.
class TrophyMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator = ThousandsSeparator;
        ThousandsSeparator = ',';
        test::LoadModeLevels(folder, levels);
    }
    // TearDown also runs when a failed ASSERT has left the test body early, so the global
    // separator is restored in that case too.
    void TearDown() override { ThousandsSeparator = savedSeparator; }

    // Init over the fixture table with the given entries replaced.
    bool InitWith(const std::map<int32_t, std::string>& special)
    {
        // The strings must be loaded before Init reads them. Each call passes only its own
        // replacements, so those of an earlier call are gone: a row without flair gets the table's
        // decorations back.
        test::LoadTrophyStrings(folder, special);
        return trophies.Init();
    }

    // Keeps the queue's own order, which several tests compare exactly.
    std::vector<int32_t> QueuedIndexes() const
    {
        std::vector<int32_t> indexes;
        for (const RefPtr<TrophyInfo>& trophy : trophies.GetNewTrophies())
            indexes.push_back(trophy->index);
        return indexes;
    }

    // Members are constructed in this order, and levels has to exist before trophies is built from
    // it.
    test::TempFolder folder { "vorn-trophies" };
    LevelParser levels;
    TrophyMgr trophies { levels, nullptr };
    uint16_t savedSeparator = 0;
};

TEST_F(TrophyMgrTest, InitBuildsTheHundredAndTwentyTrophiesInTableOrder)
{
    ASSERT_TRUE(InitWith({})) << trophies.GetErrorText().ToNarrowString();
    ASSERT_EQ(trophies.GetTrophies().size(), 120u);
    struct Row {
        int32_t index;
        // Most trophies own two ids, title and description, so index 16 starts at 778 + 2 * 16 =
        // 810. Indexes 40 to 63 own four each, so 63 starts at 858 + 23 * 4 = 950; after them the
        // step is two again.
        int32_t titleId;
        int32_t kind;
        int32_t mode;
        int32_t campaign;
        int32_t priority;
        // Counts from 0 within a run of trophies of the same kind, except for customer trophies,
        // where it is the customer's picture id.
        int32_t subject;
        int32_t shape;
        int32_t colour;
        int32_t decorations;
        // The fixture strings give no count, so it stays 0 apart from the Challenge medals, whose
        // 1 and 2 name the medal wanted.
        int32_t count;
    };
    // Decorations: Laurel 1, BirdWings 16, Ribbon 128, BigStar 256.
    static const Row rows[] = {
        { 0, 778, 19, -1, 0, 0, 0, 3, 2, 0, 0 },
        { 7, 792, 19, -1, 0, 0, 7, 3, 0, 1 + 16 + 128 + 256, 0 },
        { 8, 794, 18, 0, 0, 0, 0, 5, 2, 0, 0 },
        // A change of kind inside the group restarts the subject.
        { 9, 796, 20, 0, 0, 0, 0, 2, 2, 0, 0 },
        { 14, 806, 20, 0, 0, 0, 5, 1, 0, 1 + 16 + 256, 0 },
        { 15, 808, 21, 0, 0, 100, 0, 1, 0, 1 + 256, 0 },
        // Standard customers (type 9, picture 322) bring their own colour.
        { 16, 810, 8, -1, 0, 0, 322, 4, 2, 256, 0 },
        { 40, 858, 9, -1, 0, 0, 0, 2, 2, 1, 0 },
        // Items-served trophies own four ids.
        { 41, 862, 9, -1, 0, 0, 1, 3, 2, 1, 0 },
        { 63, 950, 9, -1, 0, 0, 7, 5, 0, 16, 0 },
        { 64, 954, 3, 0, 0, 10, 0, 5, 2, 1 + 256, 0 },
        { 72, 970, 4, 0, 0, 20, 0, 3, 2, 16 + 256, 0 },
        { 80, 986, 1, 1, 0, 30, 0, 3, 1, 1, 1 },
        { 88, 1002, 1, 1, 0, 30, 0, 3, 0, 1, 2 },
        { 96, 1018, 18, 0, 1, 0, 0, 5, 0, 0, 0 },
        { 102, 1030, 20, 0, 1, 0, 5, 1, 0, 1 + 16 + 128 + 256, 0 },
        { 103, 1032, 21, 0, 1, 100, 0, 1, 0, 1 + 256, 0 },
        { 104, 1034, 3, 0, 1, 10, 0, 5, 1, 1 + 256, 0 },
        { 119, 1064, 4, 0, 1, 20, 7, 4, 0, 16 + 128 + 256, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const TrophyInfo& trophy = *trophies.GetTrophies()[static_cast<size_t>(row.index)];
        EXPECT_EQ(trophy.index, row.index);
        EXPECT_EQ(trophy.shareNumber, row.index);
        EXPECT_EQ(trophy.titleStringId, row.titleId);
        EXPECT_EQ(trophy.title, DualString("T" + std::to_string(row.titleId)));
        EXPECT_EQ(trophy.description, DualString("D" + std::to_string(row.titleId + 1)));
        EXPECT_EQ(trophy.kind, row.kind);
        EXPECT_EQ(trophy.mode, row.mode);
        EXPECT_EQ(trophy.campaign, row.campaign);
        EXPECT_EQ(trophy.priority, row.priority);
        EXPECT_EQ(trophy.subject, row.subject);
        EXPECT_EQ(trophy.shape, row.shape);
        EXPECT_EQ(trophy.colour, row.colour);
        EXPECT_EQ(trophy.decorations, row.decorations);
        EXPECT_EQ(trophy.count, row.count);
        EXPECT_EQ(trophy.picture, nullptr);
    }
    // With only a first type given, the other bounds stay at NoItemType, which SumServedRange
    // reads as that one type alone.
    const TrophyInfo& items = *trophies.GetTrophies()[41];
    EXPECT_EQ(items.firstType, 131);
    EXPECT_EQ(items.lastType, TrophyInfo::NoItemType);
    EXPECT_EQ(items.firstType2, TrophyInfo::NoItemType);
    EXPECT_EQ(trophies.GetTrophies()[16]->singularName, DualString("regular"));
    EXPECT_EQ(trophies.GetTrophies()[16]->pluralName, DualString("regulars"));
}

TEST_F(TrophyMgrTest, TheStringAttributesTuneEachTrophy)
{
    struct Row {
        const char* name;
        std::map<int32_t, std::string> special;
        int32_t index;
        const char* title;
        const char* description;
        int32_t shape;
        // The color attribute is written one higher than the stored value: "1" gives 0 and "3"
        // gives 2. A value out of range, such as "4", leaves the colour from the table.
        int32_t colour;
        // Flair names add up as bits and ignore case: Laurel 1 and BigStar 256 give 257. Empty
        // names between commas are skipped.
        int32_t decorations;
        int32_t subject;
    };
    const Row rows[] = {
        { "count fills a %s", { { 778, test::StringEntry(778, "count=\"25\"", "Serve %s now") } }, 0, "Serve 25 now",
          "D779", 3, 2, 0, 0 },
        { "thousands separator",
          { { 778, test::StringEntry(778, "count=\"12000\"", "T") },
            { 779, test::StringEntry(779, "", "Serve %s1 guests") } },
          0, "T", "Serve 12,000 guests", 3, 2, 0, 0 },
        { "comma 0: plain digits",
          { { 778, test::StringEntry(778, "count=\"12000\"", "T") },
            { 779, test::StringEntry(779, "comma=\"0\"", "Serve %s1 guests") } },
          0, "T", "Serve 12000 guests", 3, 2, 0, 0 },
        // Only the token is filled; the rest of the text is never a printf format.
        { "no printf format", { { 778, test::StringEntry(778, "count=\"25\"", "%n%s%d") } }, 0, "%25%", "D779", 3, 2,
          0, 0 },
        { "flair replaces the table's decorations", { { 780, test::StringEntry(780, "flair=\"Laurel,BigStar\"", "T") } },
          1, "T", "D781", 3, 2, 257, 1 },
        { "trailing comma", { { 780, test::StringEntry(780, "flair=\"laurel,BIGSTAR,\"", "T") } }, 1, "T", "D781", 3,
          2, 257, 1 },
        { "leading commas", { { 780, test::StringEntry(780, "flair=\",,Crown\"", "T") } }, 1, "T", "D781", 3, 2, 512,
          1 },
        { "no flair: the table's decorations", {}, 1, "T780", "D781", 3, 2, 1, 1 },
        { "color and trophy", { { 778, test::StringEntry(778, "color=\"1\" trophy=\"7\"", "T") } }, 0, "T", "D779", 7,
          0, 0, 0 },
        { "out-of-range color and trophy", { { 778, test::StringEntry(778, "color=\"4\" trophy=\"8\"", "T") } }, 0, "T",
          "D779", 3, 2, 0, 0 },
        // A color attribute overrides the customer type's colour.
        { "customer colour overridden", { { 810, test::StringEntry(810, "type=\"Alien\" color=\"3\"", "T") } }, 16,
          "T", "D811", 4, 2, 256, 313 },
        { "all customers, any case", { { 810, test::StringEntry(810, "type=\"all\"", "T") } }, 16, "T", "D811", 4, 1,
          256, QuorvaneProfile::AllKinds },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same manager is initialised again for each row, so Init has to replace the earlier
        // table and not add to it. The ASSERT stops the test before a missing trophy could be
        // indexed.
        ASSERT_TRUE(InitWith(row.special)) << trophies.GetErrorText().ToNarrowString();
        const TrophyInfo& trophy = *trophies.GetTrophies()[static_cast<size_t>(row.index)];
        EXPECT_EQ(trophy.title, DualString(row.title));
        EXPECT_EQ(trophy.description, DualString(row.description));
        EXPECT_EQ(trophy.shape, row.shape);
        EXPECT_EQ(trophy.colour, row.colour);
        EXPECT_EQ(trophy.decorations, row.decorations);
        EXPECT_EQ(trophy.subject, row.subject);
    }
    // Loads the "all" definition once more so that the name checks do not depend on which row came
    // last.
    ASSERT_TRUE(InitWith({ { 810, test::StringEntry(810, "type=\"all\"", "T") } }));
    EXPECT_EQ(trophies.GetTrophies()[16]->singularName, DualString("customer"));
    EXPECT_EQ(trophies.GetTrophies()[16]->pluralName, DualString("customers"));
}

TEST_F(TrophyMgrTest, AWrongDefinitionStopsInitWithItsEntryNamed)
{
    struct Row {
        const char* name;
        std::map<int32_t, std::string> special;
        // The text names the string id of the entry. In the "blank after a comma" row it holds two
        // spaces, one from the message and one from the flair name itself.
        const char* error;
        // Trophies built before the failing one stay in the list, so the size equals the failing
        // index: s812 is (812 - 778) / 2 = 17.
        size_t kept;
    };
    const Row rows[] = {
        { "no type", { { 810, test::StringEntry(810, "", "T") } }, "TrophyMgr: s810 - Missing Type", 16 },
        { "unknown type", { { 812, test::StringEntry(812, "type=\"Martian\"", "T") } },
          "TrophyMgr: s812 - Invalid Customer Type", 17 },
        { "no first item", { { 858, test::StringEntry(858, "last=\"Coffee\"", "T") } },
          "TrophyMgr: s858 - Missing first type", 40 },
        { "unknown item", { { 862, test::StringEntry(862, "first=\"Coffee\" last2=\"Caviar\"", "T") } },
          "TrophyMgr: s862 - Invalid Type: Caviar", 41 },
        // A blank after the comma belongs to the next name.
        { "blank after a comma", { { 778, test::StringEntry(778, "flair=\"Laurel, BigStar\"", "T") } },
          "TrophyMgr: s778 - Unknown flair:  BigStar", 0 },
        { "unknown flair", { { 780, test::StringEntry(780, "flair=\"Sparkle\"", "T") } },
          "TrophyMgr: s780 - Unknown flair: Sparkle", 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Sizes fall as well as rise from row to row, for example from 41 to 0, which shows that a
        // failing Init also starts from an empty list.
        EXPECT_FALSE(InitWith(row.special));
        EXPECT_EQ(trophies.GetErrorText(), DualString(row.error));
        EXPECT_EQ(trophies.GetTrophies().size(), row.kept);
    }
    // A good table afterwards clears the error.
    EXPECT_TRUE(InitWith({}));
    EXPECT_TRUE(trophies.GetErrorText().Empty());
}

TEST_F(TrophyMgrTest, OnlyTrophiesThatBecomeTrueDuringPlayAreQueuedAndOnlyOnce)
{
    // Only trophies 0 and 1 get a count. Others that compare with a count of 0 are earned by the
    // first check, so they cannot turn up in the later queues.
    ASSERT_TRUE(InitWith({ { 778, test::StringEntry(778, "count=\"5\"", "T") },
                           { 780, test::StringEntry(780, "count=\"10\"", "T") } }));
    QuorvaneProfile profile;
    profile.customersServed = 5;
    // Mode -1 checks the trophies of all modes without announcing them: trophy 0 becomes earned
    // and pending in the profile, but the queue stays empty.
    trophies.CheckAwards(&profile, -1);
    EXPECT_TRUE(trophies.GetNewTrophies().empty());
    EXPECT_TRUE(trophies.GetTrophies()[0]->earned);
    EXPECT_TRUE(profile.IsTrophyPending(0));
    EXPECT_FALSE(trophies.GetTrophies()[1]->earned);

    profile.customersServed = 10;
    // Trophy 1 goes from unearned to earned in a check with a real mode, which is what puts it in
    // the queue. Trophy 0 was earned before and stays out.
    trophies.CheckAwards(&profile, 2);
    EXPECT_EQ(QueuedIndexes(), std::vector<int32_t> { 1 });
    // Each check starts a new queue, so a second one with unchanged statistics leaves it empty
    // while the earned flag remains.
    trophies.CheckAwards(&profile, 2);
    EXPECT_TRUE(trophies.GetNewTrophies().empty());
    EXPECT_TRUE(trophies.GetTrophies()[1]->earned);

    // Lost again (another player's statistics): the flag goes, and coming back queues it anew.
    profile.customersServed = 9;
    trophies.CheckAwards(&profile, 2);
    EXPECT_FALSE(trophies.GetTrophies()[1]->earned);
    EXPECT_FALSE(profile.IsTrophyPending(1));

    // A null profile is accepted and awards nothing; trophy 1 was unearned and stays so.
    trophies.CheckAwards(nullptr, 2);
    EXPECT_FALSE(trophies.GetTrophies()[1]->earned);
}

TEST_F(TrophyMgrTest, AnAdventureCheckSkipsTheOtherCampaignsTrophies)
{
    ASSERT_TRUE(InitWith({}));
    QuorvaneProfile profile;
    profile.campaigns[0].completed = true;
    profile.campaigns[1].completed = true;
    // Both campaigns are complete, but an Adventure check (mode 0) looks only at the one selected
    // here. Trophy 103 belongs to campaign 1 and trophy 15 to campaign 0.
    profile.campaignIndex = 1;
    trophies.CheckAwards(&profile, 0);
    EXPECT_FALSE(trophies.GetTrophies()[15]->earned);
    EXPECT_TRUE(trophies.GetTrophies()[103]->earned);
    // Trophies of any mode are checked too.
    EXPECT_TRUE(trophies.GetTrophies()[0]->earned);
    // CheckAwards points the profile at each trophy's campaign while it works, so it has to put
    // the player's own choice back.
    EXPECT_EQ(profile.campaignIndex, 1);

    // A Challenge check leaves every Adventure trophy alone.
    profile.campaignIndex = 0;
    trophies.CheckAwards(&profile, 1);
    EXPECT_FALSE(trophies.GetTrophies()[15]->earned);
    // Now campaign 0 is selected and its trophies are reached. Number 15 has priority 100 and
    // leads the queue; 8 to 14 share priority 0 and keep their table order.
    trophies.CheckAwards(&profile, 0);
    EXPECT_TRUE(trophies.GetTrophies()[15]->earned);
    // The story's perfect-level and total trophies (counts of 0) are checked for the first time.
    EXPECT_EQ(QueuedIndexes(), (std::vector<int32_t> { 15, 8, 9, 10, 11, 12, 13, 14 }));
}

TEST_F(TrophyMgrTest, TheQueueShowsCompletionsFirstAndExpertStagesAfterThePerfectOnes)
{
    ASSERT_TRUE(InitWith({ { 778, test::StringEntry(778, "count=\"1\"", "T") } }));
    QuorvaneProfile profile;
    // A silent first check earns the trophies whose count is 0, so that only the four made true
    // below can enter the queue.
    trophies.CheckAwards(&profile, -1);
    // Stage 0 all expert and perfect, the story complete, a first customer.
    for (int32_t level = 0; level < 15; ++level) {
        // Levels 0 to 14 form stage 0, so trophy 64 (all expert) and trophy 72 (all perfect) come
        // true together.
        profile.SetLevelExpert(level);
        profile.SetLevelRating(level, 5.0f);
    }
    profile.campaigns[0].completed = true;
    profile.customersServed = 1;
    // The expected order is not a plain sort by priority: trophy 64 has 10 in the table, yet it
    // comes after trophy 0, which has 0.
    trophies.CheckAwards(&profile, 0);
    EXPECT_EQ(QueuedIndexes(), (std::vector<int32_t> { 15, 72, 0, 64 }));
}

TEST_F(TrophyMgrTest, SampleTrophiesFillTheQueue)
{
    // Without a table there is nothing to show, so the call has to cope with an empty list and
    // leave the queue empty.
    trophies.QueueSampleTrophies();
    EXPECT_TRUE(trophies.GetNewTrophies().empty());
    ASSERT_TRUE(InitWith({}));
    trophies.QueueSampleTrophies();
    EXPECT_EQ(QueuedIndexes(), (std::vector<int32_t> { 42, 43, 44, 45 }));
}

TEST_F(TrophyMgrTest, PagesHoldEightTrophies)
{
    // Before Init there are no trophies, yet there is still one page, and an empty list counts as
    // fully earned.
    EXPECT_EQ(trophies.GetPageCount(), 1);
    EXPECT_TRUE(trophies.AllTrophiesEarned());
    struct Row {
        int32_t failingId;
        int32_t pages;
    };
    // A definition that fails keeps the trophies before it: 8, 9 and 16 of them.
    static const Row rows[] = { { 794, 1 }, { 796, 2 }, { 810, 2 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failingId);
        // The unknown flair "x" makes Init stop at the chosen id. Id 796 is index 9, which leaves
        // 9 trophies and so needs a second page, while 16 still fit on two.
        EXPECT_FALSE(InitWith({ { row.failingId, test::StringEntry(row.failingId, "flair=\"x\"", "T") } }));
        EXPECT_EQ(trophies.GetPageCount(), row.pages);
    }
    ASSERT_TRUE(InitWith({}));
    EXPECT_EQ(trophies.GetPageCount(), 15);
    EXPECT_EQ(trophies.CountEarned(), 0);
    EXPECT_FALSE(trophies.AllTrophiesEarned());
    QuorvaneProfile profile;
    // Mode -1 takes in both campaigns, which is why two perfect-level trophies and twelve campaign
    // totals are among those earned.
    trophies.CheckAwards(&profile, -1);
    // With the fixture's counts of 0: the served, perfect-level, campaign-total, customer and
    // items trophies (8 + 2 + 12 + 24 + 24) and nothing else.
    EXPECT_EQ(trophies.CountEarned(), 70);
}

TEST_F(TrophyMgrTest, RelaxBadgesByScore)
{
    ASSERT_TRUE(InitWith({}));
    struct Row {
        int32_t score;
        // The highest threshold not above the score: 999 still gets the badge for 500, and scores
        // past the last threshold keep the last badge.
        int32_t threshold;
        int32_t colourKind;
    };
    // Threshold -1: no badge.
    static const Row rows[] = {
        { -1, -1, 0 },    { 0, 0, 3 },        { 499, 0, 3 },        { 500, 500, 1 },
        { 999, 500, 1 },  { 1000, 1000, 0 },  { 2500, 2500, 1 },    { 1000000, 1000000, 0 },
        { 9999999, 1000000, 0 }, { 10000000, 10000000, 0 }, { 2147483647, 10000000, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.score);
        RelaxBadgeInfo* badge = trophies.GetRelaxBadge(row.score);
        if (row.threshold < 0) {
            EXPECT_EQ(badge, nullptr);
            // There is no badge to look into for a negative score, so the remaining checks are
            // skipped.
            continue;
        }
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->threshold, row.threshold);
        EXPECT_EQ(badge->colourKind, row.colourKind);
        EXPECT_NE(badge->picture, nullptr);
        // The first badge's picture is its own text picture.
        EXPECT_EQ(badge->IsPictureOwned(), row.threshold == 0);
    }
    const std::vector<RefPtr<RelaxBadgeInfo>>& badges = trophies.GetRelaxBadges();
    ASSERT_EQ(badges.size(), 20u);
    // Each badge knows the thresholds on either side of it, and 0 stands in where there is no
    // neighbour, as after the last badge.
    EXPECT_EQ(badges[0]->previousThreshold, 0);
    EXPECT_EQ(badges[0]->nextThreshold, 500);
    EXPECT_EQ(badges[19]->previousThreshold, 1000000);
    EXPECT_EQ(badges[19]->nextThreshold, 0);

    // Releasing the images drops the badges themselves, so lookups return null until Init builds
    // them again.
    trophies.ReleaseBadgeImages();
    EXPECT_TRUE(trophies.GetRelaxBadges().empty());
    EXPECT_EQ(trophies.GetRelaxBadge(600), nullptr);
    ASSERT_TRUE(trophies.Init());
    EXPECT_NE(trophies.GetRelaxBadge(600), nullptr);
}

TEST_F(TrophyMgrTest, RelaxBadgeBoundsStepOneBadge)
{
    // The badges can be built on their own; no strings are loaded here and Init is not called.
    trophies.BuildRelaxBadges();
    struct Row {
        int32_t score;
        int32_t next;
        // The threshold of the badge before the current one, not of the current one. A score of
        // 2600 holds the badge for 2500, so lower is 1000 and next is 5000.
        int32_t lower;
    };
    static const Row rows[] = {
        { -5, 0, 0 },         { 0, 500, 0 },         { 600, 1000, 0 },        { 1000, 2500, 500 },
        { 2500, 5000, 1000 }, { 2600, 5000, 1000 },  { 9999999, 10000000, 750000 },
        { 10000000, 0, 1000000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.score);
        // No row expects -7, so the comparison shows that lower is written every time, even for a
        // score of -5.
        int32_t lower = -7;
        EXPECT_EQ(trophies.GetRelaxBadgeBounds(row.score, &lower), row.next);
        EXPECT_EQ(lower, row.lower);
        // The out parameter is optional, and leaving it out must not change the result.
        EXPECT_EQ(trophies.GetRelaxBadgeBounds(row.score), row.next);
    }
}

} // namespace
} // namespace Vorn
