// What earns each kind of trophy for a player's statistics, and the status and progress texts the
// check leaves behind.
#include "game/app/TrophyMgr.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemTypes.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Formatting.h"
#include "tests/game/app/TrophyTestData.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorn {
namespace {

using Setup = std::function<void(QuorvaneProfile&)>;

// Sets up a player's statistics, runs one trophy condition against them and compares the verdict
// and the two texts written into the trophy. Each table row carries a setup function that fills a
// fresh profile, and the loop copies the row's numbers into a new TrophyInfo before calling
// CheckCondition. The small helpers fill restaurants, levels or served items in bulk for those
// setups. The shared ThousandsSeparator is changed for the first test and put back at its end. A
// second test covers the sum over a range of served item types without a trophy manager.
struct ConditionRow {
    const char* name;
    int32_t kind;
    // Usually the number to reach, but for kind 1 it is the medal wanted: with count 1 a best of
    // 100 (Bronze) fails and 250 passes.
    int32_t count;
    // Its meaning depends on the kind: a zero-based stage or restaurant, a customer picture id or
    // AllKinds. Stage 1, for example, covers levels 15 to 29.
    int32_t subject;
    int32_t campaign;
    Setup setup;
    bool earned;
    const char* status;
    const char* progress;
    // Items served: the two ranges (ItemTypeNone for none); the title id names the item strings.
    int32_t firstType = TrophyInfo::NoItemType;
    int32_t lastType = TrophyInfo::NoItemType;
    int32_t firstType2 = TrophyInfo::NoItemType;
    int32_t lastType2 = TrophyInfo::NoItemType;
};

// The customer type whose picture is IMAGE_CUSTOMER_RED_ID; moods are recorded by type, while a
// trophy's subject holds the picture id.
constexpr int32_t StandardKind = 9;

void ChallengeEverywhere(QuorvaneProfile& profile, int32_t money)
{
    // Restaurants are numbered from 1 here and trophy subjects from 0, so subject 8 finds no best
    // result even after this loop.
    for (int32_t restaurant = 1; restaurant <= 8; ++restaurant)
        profile.SetChallengeBest(restaurant, money);
}

void ExpertLevels(QuorvaneProfile& profile, int32_t first, int32_t count)
{
    for (int32_t level = first; level < first + count; ++level)
        profile.SetLevelExpert(level);
}

void PerfectLevels(QuorvaneProfile& profile, int32_t first, int32_t count)
{
    // A level counts as perfect at 5.0; one at 4.99 does not.
    for (int32_t level = first; level < first + count; ++level)
        profile.SetLevelRating(level, 5.0f);
}

void Serve(QuorvaneProfile& profile, int32_t type, int32_t times)
{
    // Each call adds a single serving, so the loop makes the total equal to times.
    for (int32_t i = 0; i < times; ++i)
        profile.AddServedCount(type);
}

TEST(TrophyConditions, EachKindAgainstThePlayersStatistics)
{
    test::TempFolder folder("vorn-trophy-conditions");
    // The separator is a global that other tests share, and expected texts such as "$12,345" need
    // it to be a comma.
    const uint16_t savedSeparator = ThousandsSeparator;
    ThousandsSeparator = ',';
    test::LoadTrophyStrings(folder);
    LevelParser levels;
    test::LoadModeLevels(folder, levels);
    // Init is not called, because CheckCondition works on the TrophyInfo it is handed and not on
    // the manager's own table.
    TrophyMgr trophies(levels, nullptr);

    // The money rows sit on the edges of the medals: in Challenge 99 earns none and 100 Bronze,
    // and in Relax 299 is still Silver while 300 is gold.
    const ConditionRow rows[] = {
        { "Challenge: bronze does not reach silver", 1, 1, 0, 0, [](auto& p) { p.SetChallengeBest(1, 100); }, false,
          "best Bronze", "" },
        { "Challenge: silver", 1, 1, 0, 0, [](auto& p) { p.SetChallengeBest(1, 250); }, true, "", "" },
        { "Challenge: below every medal", 1, 0, 0, 0, [](auto& p) { p.SetChallengeBest(1, 99); }, false, "best none",
          "" },
        { "Challenge: no level record", 1, 0, 8, 0, [](auto& p) { ChallengeEverywhere(p, 300); }, false, "best none",
          "" },
        { "Relax: gold", 2, 0, 3, 0, [](auto& p) { p.AddRelaxMoney(0, 300); }, true, "", "" },
        { "Relax: silver is not enough", 2, 0, 3, 0, [](auto& p) { p.AddRelaxMoney(0, 299); }, false,
          "relax Silver", "" },
        { "expert stage: 14 of 15", 3, 0, 1, 0, [](auto& p) { ExpertLevels(p, 15, 14); }, false, "levels 14", "" },
        { "expert stage: all 15", 3, 0, 1, 0, [](auto& p) { ExpertLevels(p, 15, 15); }, true, "", "" },
        { "expert stage: the neighbours' levels do not count", 3, 0, 1, 0,
          [](auto& p) { ExpertLevels(p, 1, 14); ExpertLevels(p, 30, 15); }, false, "levels 0", "" },
        { "perfect stage: one level at 4.99", 4, 0, 0, 0,
          [](auto& p) {
              // Levels 0 to 2 and 4 to 14 are perfect, which makes 3 + 11 = 14 of the stage's 15.
              PerfectLevels(p, 0, 3);
              p.SetLevelRating(3, 4.99f);
              PerfectLevels(p, 4, 11);
          }, false, "levels 14", "" },
        { "perfect stage: all 15", 4, 0, 7, 0, [](auto& p) { PerfectLevels(p, 105, 15); }, true, "", "" },
        { "all Challenge medals: one restaurant below silver", 5, 0, 1, 0,
          [](auto& p) { ChallengeEverywhere(p, 200); p.challengeBest[4] = 150; }, false, "below 1", "" },
        { "all Challenge medals: silver everywhere", 5, 0, 1, 0, [](auto& p) { ChallengeEverywhere(p, 200); }, true,
          "", "" },
        { "all Relax medals: nothing played", 6, 0, 0, 0, [](auto&) {}, false, "below 8", "" },
        { "all medals: gold everywhere", 7, 0, 2, 0,
          [](auto& p) { ChallengeEverywhere(p, 300); p.AddRelaxMoney(0, 300); }, true, "", "" },
        { "all medals: Relax at silver", 7, 0, 2, 0,
          [](auto& p) { ChallengeEverywhere(p, 300); p.AddRelaxMoney(0, 200); }, false, "below 8", "" },
        { "customers of a type: one of ten", 8, 10, IMAGE_CUSTOMER_RED_ID, 0,
          [](auto& p) { p.AddCustomerMood(StandardKind, 5); p.AddCustomerMood(StandardKind, 4); }, false,
          "type 1 regular", "(type 1)" },
        { "customers of every type, Challenge's apart", 8, 3, QuorvaneProfile::AllKinds, 0,
          [](auto& p) {
              // Two top moods of different types and one Challenge perfect add up to the 3 in the
              // status. The row before this one shows that a mood of 4 is not counted.
              p.AddCustomerMood(StandardKind, 5);
              p.AddCustomerMood(2, 5);
              p.AddChallengePerfect(4);
          },
          true, "type 3 regulars", "(type 3)" },
        { "items: one", 9, 2, 1, 0, [](auto& p) { Serve(p, ItemType::Coffee, 1); }, false, "items 1 one864", "(items 1)",
          ItemType::Coffee },
        { "items: two ranges", 9, 4, 1, 0,
          [](auto& p) {
              // The first range takes 2 + 1 and the second, a single type, takes 1, giving 4. The
              // 5 servings of Coffee + 3 lie just outside and must not count.
              Serve(p, ItemType::Coffee, 2);
              Serve(p, ItemType::Coffee + 2, 1);
              Serve(p, ItemType::Coffee + 3, 5);
              Serve(p, 140, 1);
          },
          true, "items 4 many865", "(items 4)", ItemType::Coffee, ItemType::Coffee + 2, 140 },
        { "items: a first range of none counts nothing", 9, 1, 1, 0, [](auto& p) { Serve(p, ItemType::Coffee, 3); }, false,
          "items 0 many865", "(items 0)", TrophyInfo::NoItemType, TrophyInfo::NoItemType, TrophyInfo::NoItemType },
        { "perfect levels: one of two", 18, 2, 0, 0, [](auto& p) { PerfectLevels(p, 40, 1); }, false,
          "perfect 1 level", "" },
        { "perfect levels: in the trophy's campaign", 18, 2, 0, 1, [](auto& p) { PerfectLevels(p, 0, 2); }, true,
          "perfect 2 levels", "" },
        { "customers served: a thousand", 19, 1000, 0, 0, [](auto& p) { p.customersServed = 1000; }, true,
          "served 1,000 customers", "(served 1,000)" },
        { "customers served: one", 19, 2, 0, 0, [](auto& p) { p.customersServed = 1; }, false, "served 1 customer",
          "(served 1)" },
        { "campaign total: story", 20, 20000, 0, 0, [](auto& p) { p.campaigns[0].bestTotal = 12345; }, false,
          "story $12,345", "" },
        { "campaign total: expert campaign", 20, 500, 0, 1, [](auto& p) { p.campaigns[1].bestTotal = 500; }, true,
          "expert $500", "" },
        { "campaign complete", 21, 0, 0, 1, [](auto& p) { p.campaigns[1].completed = true; }, true, "", "" },
        { "campaign not complete", 21, 0, 0, 0, [](auto& p) { p.campaigns[1].completed = true; }, false, "", "" },
        { "a kind without a condition", 10, 0, 0, 0, [](auto& p) { p.customersServed = 5; }, false, "", "" },
        { "kind 22", 22, 0, 0, 0, [](auto&) {}, false, "", "" },
    };
    for (const ConditionRow& row : rows) {
        SCOPED_TRACE(row.name);
        QuorvaneProfile profile;
        // CheckAwards points the profile at the trophy's campaign before each condition.
        profile.campaignIndex = row.campaign;
        // This has to follow the campaign index, since SetLevelRating and SetLevelExpert are given
        // a level but no campaign.
        row.setup(profile);
        TrophyInfo trophy;
        trophy.kind = row.kind;
        trophy.count = row.count;
        trophy.subject = row.subject;
        trophy.campaign = row.campaign;
        // The item names come from the ids two and three above the title: "one864" for a count of
        // 1, "many865" for 0 or 4.
        trophy.titleStringId = 862;
        trophy.firstType = row.firstType;
        trophy.lastType = row.lastType;
        trophy.firstType2 = row.firstType2;
        trophy.lastType2 = row.lastType2;
        trophy.singularName = DualString("regular");
        trophy.pluralName = DualString("regulars");
        // Rows that expect empty texts would fail if CheckCondition left these old values in
        // place, even for kinds that have no condition.
        trophy.statusText = DualString("stale");
        trophy.progressText = DualString("stale");
        EXPECT_EQ(trophies.CheckCondition(trophy, profile), row.earned);
        EXPECT_EQ(trophy.statusText.ToNarrowString(), row.status);
        EXPECT_EQ(trophy.progressText.ToNarrowString(), row.progress);
    }
    // A failed EXPECT does not leave the function, so this line still runs and later tests get
    // their own separator back.
    ThousandsSeparator = savedSeparator;
}

TEST(TrophyConditions, ServedRangesAreInclusive)
{
    QuorvaneProfile profile;
    // Counts of 1, 2 and 4 make each sum show which types were included: 7 can only be all three,
    // 2 only the middle one.
    Serve(profile, ItemType::Coffee, 1);
    Serve(profile, ItemType::Coffee + 1, 2);
    Serve(profile, ItemType::Coffee + 2, 4);
    struct Row {
        int32_t first;
        int32_t last;
        int32_t sum;
    };
    // A missing last type means the first type alone, while a missing first type gives 0 whatever
    // the last one is.
    static const Row rows[] = {
        { ItemType::Coffee, TrophyInfo::NoItemType, 1 },
        { ItemType::Coffee, ItemType::Coffee + 2, 7 },
        { ItemType::Coffee + 1, ItemType::Coffee + 1, 2 },
        { TrophyInfo::NoItemType, ItemType::Coffee + 2, 0 },
        // A backwards range holds nothing.
        { ItemType::Coffee + 2, ItemType::Coffee, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + ".." + std::to_string(row.last));
        EXPECT_EQ(SumServedRange(row.first, row.last, profile), row.sum);
    }
}

} // namespace
} // namespace Vorn
