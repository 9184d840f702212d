// What the game asks of and tells a player's progress, apart from the file.
#include "game/app/QuorvaneProfile.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypeIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// The largest value of the 32-bit scores and money. The tests below expect sums to stop here
// instead of wrapping to a negative number.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// SetLevelScore returns the gain over the stored best, not the score itself: 350 over a stored 300
// gives 50, and 250 gives 0 and leaves the profile unmarked.
TEST(QuorvaneProfile, AHigherScoreRaisesTheTotalsAndALowerOneChangesNothing)
{
    QuorvaneProfile p;
    EXPECT_EQ(p.SetLevelScore(0, 300), 300);
    EXPECT_EQ(p.SetLevelScore(1, 200), 200);
    EXPECT_EQ(p.GetCampaignTotal(), 500);
    EXPECT_EQ(p.GetCampaignBestTotal(), 500);
    // Cleared by hand, because the first two scores have already set it and the next check must
    // see only what the lower score does.
    p.dirty = false;
    EXPECT_EQ(p.SetLevelScore(0, 250), 0);
    EXPECT_FALSE(p.dirty);
    EXPECT_EQ(p.GetLevelScore(0), 300);
    EXPECT_EQ(p.SetLevelScore(0, 350), 50);
    EXPECT_TRUE(p.dirty);
    EXPECT_EQ(p.GetCampaignTotal(), 550);
    EXPECT_EQ(p.GetCampaignBestTotal(), 550);

    // Replaying from the start lowers the total; the best total stays.
    p.currentLevel = 0;
    // Preparing level 0 keeps its own 350 and drops level 1's 200, so the total falls from 550 to
    // 350. The later 400 raises it to 400 only, still below the best total.
    p.PrepareLevel();
    EXPECT_EQ(p.GetCampaignTotal(), 350);
    EXPECT_EQ(p.GetCampaignBestTotal(), 550);
    EXPECT_EQ(p.SetLevelScore(0, 400), 50);
    EXPECT_EQ(p.GetCampaignBestTotal(), 550);
}

TEST(QuorvaneProfile, ScoresFromADamagedFileDoNotWrapTheTotals)
{
    QuorvaneProfile p;
    // The plain difference Max - min does not fit in 32 bits, so the gain has to be held at Max.
    // Adding it to a total only 10 below the top must stop there too.
    p.Campaign().bestScores = { std::numeric_limits<int32_t>::min() };
    p.Campaign().total = Max - 10;
    EXPECT_EQ(p.SetLevelScore(0, Max), Max);
    EXPECT_EQ(p.GetCampaignTotal(), Max);
    // RecomputeTotal adds up the stored scores again. Three times Max overflows an int32_t, so the
    // sum also has to be held.
    p.Campaign().bestScores = { Max, Max, Max };
    p.Campaign().RecomputeTotal();
    EXPECT_EQ(p.GetCampaignTotal(), Max);
}

TEST(QuorvaneProfile, PreparingAnEarlierLevelDropsTheLaterOnes)
{
    QuorvaneProfile p;
    for (int32_t level = 0; level < 5; ++level) {
        p.SetLevelScore(level, 100 * (level + 1));
        p.SetLevelRating(level, 4.0f);
        p.SetLevelExpert(level);
        // The choice comes first and the level second, the reverse of the setters above. Levels 0
        // to 4 get choices 10 to 14.
        p.SetLevelItemChoice(level + 10, level);
    }
    p.SetLevelReached(5);
    p.currentLevel = 2;
    // The lists are cut to currentLevel + 1 entries, so the prepared level keeps its own record:
    // levels 0 to 2 stay, and 100 + 200 + 300 makes 600.
    p.PrepareLevel();
    EXPECT_EQ(p.Campaign().bestScores, (std::vector<int32_t> { 100, 200, 300 }));
    EXPECT_EQ(p.Campaign().bestRatings.size(), 3u);
    EXPECT_EQ(p.Campaign().expertFlags, (std::vector<bool> { true, true, true }));
    EXPECT_EQ(p.itemChoices.saved, (std::vector<uint8_t> { 10, 11, 12 }));
    EXPECT_EQ(p.GetCampaignTotal(), 600);
    EXPECT_EQ(p.GetLevel(), 2);
    // GetLevel follows the prepared level back to 2, while the count of levels reached is a record
    // and stays at 5.
    EXPECT_EQ(p.GetLevelsReached(), 5);
    EXPECT_EQ(p.GetTipMeterLevel(), -1);
    EXPECT_EQ(p.GetCampaignKey(), 0);

    p.currentLevel = 0;
    // Going back to level 0 with progress behind it starts a new playthrough, which raises the key
    // from 0 to 1.
    p.PrepareLevel();
    EXPECT_EQ(p.GetCampaignKey(), 1);
    // Level 0 again without progress starts no new playthrough.
    p.PrepareLevel();
    EXPECT_EQ(p.GetCampaignKey(), 1);

    // The second campaign keeps its own record and leaves the item choices alone.
    p.campaignIndex = 1;
    // 120 is the last valid level index. Preparing it completes the campaign and fills the score
    // list up to 121 entries, though no level was scored here.
    p.currentLevel = 120;
    p.PrepareLevel();
    EXPECT_TRUE(p.IsCampaignComplete());
    EXPECT_EQ(p.Campaign().bestScores.size(), 121u);
    // The one choice is what preparing level 0 left in the first campaign. Preparing level 120 of
    // the second neither cut nor grew it.
    EXPECT_EQ(p.itemChoices.saved.size(), 1u);
    EXPECT_FALSE(p.campaigns[0].completed);
}

TEST(QuorvaneProfile, LevelIndexesOutOfRangeAnswerNothingAndGrowNothing)
{
    QuorvaneProfile p;
    // Valid indexes run from 0 to 120. The values -1 and 121 sit just outside, and for Max even
    // index + 1 would overflow.
    for (const int32_t index : { -1, 121, Max }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(p.SetLevelScore(index, 5), 0);
        p.SetLevelRating(index, 1.0f);
        p.SetLevelExpert(index);
        EXPECT_FALSE(p.SetLevelItemChoice(3, index));
        EXPECT_EQ(p.GetLevelScore(index), 0);
        EXPECT_EQ(p.GetLevelRating(index), 0.0f);
        EXPECT_FALSE(p.IsLevelExpert(index));
        EXPECT_EQ(p.GetLevelItemChoice(index), -1);
    }
    EXPECT_TRUE(p.Campaign().bestScores.empty());
    EXPECT_TRUE(p.itemChoices.saved.empty());
    // With no ratings stored the average is 0, so there must be no division by the empty count.
    EXPECT_EQ(p.GetAverageRating(), 0.0f);
    EXPECT_TRUE(p.SetLevelItemChoice(3, 120));
    EXPECT_EQ(p.itemChoices.saved.size(), 121u);
}

TEST(QuorvaneProfile, ItemChoicesGoToTheScratchListDuringAReplay)
{
    QuorvaneProfile p;
    EXPECT_TRUE(p.SetLevelItemChoice(7, 2));
    // Writing level 2 first fills levels 0 and 1 with 0, so a stored 0 may be mere padding.
    EXPECT_EQ(p.itemChoices.saved, (std::vector<uint8_t> { 0, 0, 7 }));
    // The scratch list starts with the saved choices before the given level: entries 0 and 1 are
    // copied, and the 7 at level 2 is left out.
    p.BeginReplay(2);
    EXPECT_EQ(p.itemChoices.scratch, (std::vector<uint8_t> { 0, 0 }));
    EXPECT_TRUE(p.itemChoices.useScratch);
    p.dirty = false;
    // During a replay the choice goes into the scratch list, so the call reports false and leaves
    // nothing to be saved. Level 2 is padded with 0 on the way to level 3.
    EXPECT_FALSE(p.SetLevelItemChoice(9, 3));
    EXPECT_FALSE(p.dirty);
    EXPECT_EQ(p.itemChoices.scratch, (std::vector<uint8_t> { 0, 0, 0, 9 }));
    // Reading still uses the saved list, which ends at level 2, so the 9 just stored in scratch is
    // not seen.
    EXPECT_EQ(p.GetLevelItemChoice(3), -1);
    // The length to copy is held within the saved list: a negative level copies nothing, and 50
    // copies all three entries.
    p.BeginReplay(-1);
    EXPECT_TRUE(p.itemChoices.scratch.empty());
    p.BeginReplay(50);
    EXPECT_EQ(p.itemChoices.scratch, p.itemChoices.saved);
}

// The returned sum and the money kept differ when a limit is hit: 100 - 150 returns -50 but leaves
// 0 in the bank.
struct RelaxMoneyCase {
    int32_t bank;
    int32_t amount;
    int64_t returned;
    int32_t after;
};

TEST(QuorvaneProfile, RelaxMoneyIsSummedIn64BitsAndHeldAtZeroAndTheTop)
{
    static const RelaxMoneyCase cases[] = {
        { 100, 25, 125, 125 },
        { 100, -150, -50, 0 },
        { 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 0 },
        { Max - 10, 20, int64_t { Max } + 10, Max },
        { Max, Max, int64_t { Max } * 2, Max },
        { 5, -5, 0, 0 },
    };
    for (const RelaxMoneyCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.bank) + " + " + std::to_string(row.amount));
        QuorvaneProfile p;
        p.relaxMoney[0] = row.bank;
        // Argument 6 here and argument 3 below both reach slot 0, and slot 5 stays empty, so the
        // argument is not a plain index into relaxMoney.
        EXPECT_EQ(p.AddRelaxMoney(6, row.amount), row.returned);
        EXPECT_EQ(p.GetRelaxMoney(3), row.after);
        EXPECT_EQ(p.relaxMoney[5], 0);
        // This holds for every row, even those where the stored amount ends as it began, such as
        // Max + Max.
        EXPECT_TRUE(p.dirty);
    }
}

TEST(QuorvaneProfile, CustomerStatisticsTakeKindsOrPictureIds)
{
    QuorvaneProfile p;
    p.AddCustomerServed(4);
    // Kind 99 is outside the per-kind table: it still raises the overall count to 2, but gets no
    // count of its own.
    p.AddCustomerServed(99);
    EXPECT_EQ(p.customersServed, 2);
    EXPECT_EQ(p.GetCustomerServedCount(4, true), 1);
    // With false as the last argument the number is a picture id, and 313 + 4 stands for kind 4.
    EXPECT_EQ(p.GetCustomerServedCount(313 + 4, false), 1);
    EXPECT_EQ(p.GetCustomerServedCount(99, true), 0);

    p.AddCustomerMood(4, 5);
    p.AddCustomerMood(20, 5);
    p.AddChallengePerfect(4);
    p.dirty = false;
    // Kind 20 and mood 5 are the last accepted values. Kind 21 and mood 6 are dropped without
    // marking the profile.
    p.AddCustomerMood(21, 5);
    p.AddCustomerMood(4, 6);
    EXPECT_FALSE(p.dirty);
    EXPECT_EQ(p.SumCustomerMoodCounts(4, 5, true, false), 1);
    // The last argument adds the challenge perfects: one mood count and one perfect make 2. Over
    // all kinds, kind 20 brings it to 3. Perfects count under mood 5 only, so mood 4 sums to 0.
    EXPECT_EQ(p.SumCustomerMoodCounts(313 + 4, 5, false, true), 2);
    EXPECT_EQ(p.SumCustomerMoodCounts(QuorvaneProfile::AllKinds, 5, true, true), 3);
    EXPECT_EQ(p.SumCustomerMoodCounts(QuorvaneProfile::AllKinds, 4, true, true), 0);
    EXPECT_EQ(p.SumCustomerMoodCounts(4, 6, true, true), 0);
    EXPECT_EQ(p.GetChallengePerfect(313 + 4, false), 1);

    p.customersByKind[0] = Max;
    p.AddCustomerServed(0);
    EXPECT_EQ(p.GetCustomerServedCount(0, true), Max);
}

TEST(QuorvaneProfile, AServedItemCountsItsTypeAndItsDisplayTypeOnce)
{
    QuorvaneProfile p;
    Item cola(ItemType::SmallCola);
    // With equal type and display type the item must count once, not twice. When they differ, as
    // for the fries below, each type gets its own count.
    cola.displayType = ItemType::SmallCola;
    p.AddServedItem(cola);
    EXPECT_EQ(p.GetServedCount(ItemType::SmallCola), 1);
    Item shown(ItemType::SmallFries);
    shown.displayType = ItemType::LargeFries;
    p.AddServedItem(shown);
    EXPECT_EQ(p.GetServedCount(ItemType::SmallFries), 1);
    EXPECT_EQ(p.GetServedCount(ItemType::LargeFries), 1);
    p.dirty = false;
    // ItemTypeCount is one past the last type. Nothing is counted for it, yet the profile is still
    // marked dirty.
    p.AddServedCount(ItemTypeCount);
    EXPECT_TRUE(p.dirty);
    EXPECT_EQ(p.GetServedCount(ItemTypeCount), 0);
    EXPECT_EQ(p.GetServedCount(-1), 0);
}

TEST(QuorvaneProfile, ChallengeBestIsKeptPerRestaurantAndNeverLowered)
{
    QuorvaneProfile p;
    EXPECT_TRUE(p.SetChallengeBest(8, 500));
    // Equalling the best also returns true; only a lower score is refused. Restaurants are
    // numbered 1 to 8, so 0 and 9 are refused whatever the score.
    EXPECT_TRUE(p.SetChallengeBest(8, 500));
    EXPECT_FALSE(p.SetChallengeBest(8, 499));
    EXPECT_FALSE(p.SetChallengeBest(0, 900));
    EXPECT_FALSE(p.SetChallengeBest(9, 900));
    EXPECT_EQ(p.GetChallengeBest(8), 500);
    EXPECT_EQ(p.GetChallengeBest(1), 0);
    EXPECT_EQ(p.GetChallengeBest(9), 0);
}

TEST(QuorvaneProfile, SongsAreSwitchedOffOnceAndOnByMovingTheLastIntoTheGap)
{
    QuorvaneProfile p;
    EXPECT_TRUE(p.SetSongOff(15, true));
    p.dirty = false;
    EXPECT_FALSE(p.SetSongOff(15, true));
    EXPECT_FALSE(p.dirty);
    EXPECT_TRUE(p.SetSongOff(11, true));
    EXPECT_TRUE(p.SetSongOff(20, true));
    EXPECT_FALSE(p.SetSongOff(12, false));
    // The list is 15, 11, 20 here. Removing 15 moves the last entry, 20, into its place, so the
    // order of songsOff carries no meaning.
    EXPECT_TRUE(p.SetSongOff(15, false));
    EXPECT_EQ(p.songsOff, (std::vector<int32_t> { 20, 11 }));
    // Only the playlist's songs, 10 to 20.
    EXPECT_FALSE(p.SetSongOff(9, true));
    EXPECT_FALSE(p.SetSongOff(21, true));
}

TEST(QuorvaneProfile, FlagsAreDirtyOnlyWhenTheyChange)
{
    QuorvaneProfile p;
    p.SetTutorialBits(0x4);
    EXPECT_TRUE(p.dirty);
    p.dirty = false;
    p.SetTutorialBits(0x4);
    // These setters all pass the value a new profile already holds, so none of them may mark it
    // dirty.
    p.SetHintFlag(false);
    p.SetHintCounter(0);
    p.SetShuffle(false);
    p.SetStoryFlag(false);
    p.SetTipMeterLevel(-1);
    EXPECT_FALSE(p.dirty);
    // One shared bit is enough: 0x6 contains the 0x4 that was set, while 0x2 does not.
    EXPECT_TRUE(p.HasTutorialBits(0x6));
    EXPECT_FALSE(p.HasTutorialBits(0x2));
    p.SetStoryFlag(true);
    EXPECT_TRUE(p.dirty && p.GetStoryFlag());
}

TEST(QuorvaneProfile, TrophiesAreSeenOnceAndPendingNeverMakesDirty)
{
    QuorvaneProfile p;
    EXPECT_TRUE(p.SetTrophySeen(5));
    EXPECT_TRUE(p.dirty);
    EXPECT_FALSE(p.SetTrophySeen(5));
    EXPECT_TRUE(p.IsTrophySeen(5));
    EXPECT_FALSE(p.IsTrophySeen(4));
    // Trophy indexes run from 0 to 119. Setting outside that range returns false, and clearing a
    // pending one at 500 does nothing.
    EXPECT_FALSE(p.SetTrophySeen(120));
    EXPECT_FALSE(p.SetTrophySeen(-1));
    p.dirty = false;
    EXPECT_TRUE(p.SetTrophyPending(119));
    EXPECT_FALSE(p.SetTrophyPending(119));
    EXPECT_TRUE(p.IsTrophyPending(119));
    p.ClearTrophyPending(119);
    p.ClearTrophyPending(500);
    EXPECT_FALSE(p.IsTrophyPending(119));
    EXPECT_FALSE(p.dirty);
}

TEST(QuorvaneProfile, RestartingTheStoryKeepsTheStatisticsAndRecords)
{
    QuorvaneProfile p;
    p.SetLevelScore(0, 300);
    p.SetLevelReached(30);
    p.Campaign().playthrough = 2;
    p.Campaign().completed = true;
    p.SetLevelItemChoice(4, 0);
    p.AddCustomerServed(2);
    p.SetChallengeBest(1, 900);
    p.AddRelaxMoney(0, 50);
    p.notice558Shown = true;
    p.SetSongOff(12, true);
    p.SetTutorialBits(0x2000);
    p.SetTrophySeen(3);
    p.dogBagHint = true;
    p.dirty = false;

    // False restarts the story alone: scores, item choices, tutorial bits, seen trophies and the
    // hint go. True, further down, clears the records and statistics as well.
    p.RestartProgress(false);
    EXPECT_TRUE(p.dirty);
    EXPECT_EQ(p.GetLevel(), 0);
    EXPECT_EQ(p.GetCampaignTotal(), 0);
    EXPECT_TRUE(p.Campaign().bestScores.empty());
    EXPECT_TRUE(p.itemChoices.saved.empty());
    EXPECT_EQ(p.tutorialBits, 0);
    EXPECT_FALSE(p.IsTrophySeen(3));
    EXPECT_FALSE(p.dogBagHint);
    EXPECT_EQ(p.currentLevel, -1);
    // Kept.
    EXPECT_EQ(p.GetLevelsReached(), 30);
    EXPECT_EQ(p.GetCampaignBestTotal(), 300);
    EXPECT_EQ(p.GetCampaignKey(), 2);
    EXPECT_TRUE(p.IsCampaignComplete());
    EXPECT_EQ(p.customersServed, 1);
    EXPECT_EQ(p.GetChallengeBest(1), 900);
    EXPECT_EQ(p.GetRelaxMoneyTotal(), 50);
    EXPECT_TRUE(p.notice558Shown);
    EXPECT_EQ(p.songsOff, (std::vector<int32_t> { 12 }));

    p.RestartProgress(true);
    EXPECT_EQ(p.GetLevelsReached(), 0);
    EXPECT_EQ(p.customersServed, 0);
    EXPECT_TRUE(p.songsOff.empty());
}

TEST(QuorvaneProfile, TheRunRecordIsClearedApartFromThePendingChoice)
{
    QuorvaneProfile p;
    p.run.round = 4;
    p.run.money = 900;
    p.run.treats = 3;
    p.run.meterFull = true;
    p.run.seatClosedAt[2] = 7;
    p.modeIntroShown = true;
    p.pendingMeal = 1;
    p.pendingRestaurant = 5;
    p.ResetSession();
    EXPECT_EQ(p.run.round, 0);
    EXPECT_EQ(p.run.money, 0);
    // The cleared value of treats is -1, not 0, unlike the other numbers of the run.
    EXPECT_EQ(p.run.treats, -1);
    EXPECT_FALSE(p.run.meterFull);
    EXPECT_EQ(p.run.seatClosedAt[2], 0);
    EXPECT_FALSE(p.modeIntroShown);
    EXPECT_EQ(p.pendingMeal, 1);
    EXPECT_EQ(p.pendingRestaurant, 5);
    // A reset of the saved fields leaves the run alone.
    p.run.round = 2;
    p.Reset();
    EXPECT_EQ(p.run.round, 2);
}

TEST(QuorvaneProfile, TheSelectedLevelIsRememberedWithinTheCampaign)
{
    QuorvaneProfile p;
    EXPECT_TRUE(p.IsPlayingNewestLevel());
    p.SetLevelReached(10);
    p.currentLevel = 4;
    EXPECT_FALSE(p.IsPlayingNewestLevel());
    p.RememberSelectedLevel();
    // Level 120 is not remembered, so the earlier 4 survives and is what RestoreSelectedLevel
    // brings back.
    p.currentLevel = 120;
    p.RememberSelectedLevel();
    p.currentLevel = -1;
    p.RestoreSelectedLevel();
    EXPECT_EQ(p.currentLevel, 4);
    // The newest level is the one whose index equals the level reached, here 10.
    p.currentLevel = 10;
    EXPECT_TRUE(p.IsPlayingNewestLevel());
}

} // namespace
} // namespace Vorn
