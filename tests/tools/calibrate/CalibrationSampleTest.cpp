// The level table the generator takes its goals from (tools/datagen/LevelNumbers.txt), against the
// generated levels and against play: the first and last level of every restaurant in both
// campaigns and every Challenge and Relax level, played once at each skill through the real
// kitchens, keep the rules the table was set by.

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/LevelTable.h"

#include "game/levels/LevelDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::calibrate {

namespace {

constexpr uint32_t Seed = 1;

bool IsCampaign(LevelKind kind)
{
    return kind == LevelKind::Story || kind == LevelKind::Expert;
}

class CalibrationSample : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        tableRead = datagen::BuiltInLevelTable(Table(), error);
        tableError = error;
        playground = std::make_unique<LevelPlayground>();
    }
    static void TearDownTestSuite() { playground.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(tableRead) << tableError;
        ASSERT_EQ(playground->GetError(), "");
    }

    static std::vector<datagen::LevelNumbers>& Table()
    {
        static std::vector<datagen::LevelNumbers> rows;
        return rows;
    }

    // Plays each sample level of the kind and of the restaurants (1..8) at the three skills and
    // checks the rules its row claims.
    static void CheckSamples(LevelKind kind, int32_t firstRestaurant, int32_t lastRestaurant)
    {
        for (const LevelRef& level : SampleLevels()) {
            const int32_t restaurant = IsCampaign(kind) ? level.number / datagen::LevelsPerRestaurant + 1 : level.number;
            if (level.kind != kind || restaurant < firstRestaurant || restaurant > lastRestaurant)
                continue;
            const datagen::LevelNumbers* row = datagen::FindLevelNumbers(Table(), LevelKey(level));
            ASSERT_NE(row, nullptr) << LevelKey(level);
            SCOPED_TRACE(LevelKey(level) + " " + row->name);
            const PlayResult perfect = playground->Play(level, Skill::Perfect, Seed);
            ASSERT_EQ(perfect.error, "");
            // A level the calibration could not measure keeps its planned goals.
            if (row->made == 0)
                continue;
            const PlayResult practised = playground->Play(level, Skill::Practised, Seed);
            const PlayResult beginner = playground->Play(level, Skill::New, Seed);
            ASSERT_EQ(practised.error, "");
            ASSERT_EQ(beginner.error, "");
            // Every play the table counts as won (or lost) is won (or lost) again.
            const PlayResult* plays[SkillCount] = { &perfect, &practised, &beginner };
            for (int32_t skill = 0; skill < SkillCount; ++skill) {
                SCOPED_TRACE(SkillName(static_cast<Skill>(skill)));
                const int32_t winPercent = row->skills[static_cast<size_t>(skill)].winPercent;
                const PlayResult& play = *plays[skill];
                const bool won = kind == LevelKind::Challenge ? play.money >= play.goal : play.won;
                if (winPercent == 100) {
                    EXPECT_TRUE(won);
                } else if (winPercent == 0) {
                    EXPECT_FALSE(won);
                }
            }
            // The plays of the table were made with this seed among others: where all of them
            // reached a goal, this one does.
            if (row->skills[0].winPercent == 100) {
                const bool campaign = IsCampaign(kind);
                EXPECT_GE(perfect.money, campaign || kind == LevelKind::Challenge ? perfect.expertGoal : 1)
                    << "the perfect player reaches the expert goal";
                if (campaign && row->made == 100) {
                    EXPECT_EQ(perfect.served, perfect.expected) << "the table says every order was served";
                }
            }
        }
    }

    static inline std::unique_ptr<LevelPlayground> playground;
    static inline bool tableRead = false;
    static inline std::string tableError;
};

} // namespace

TEST_F(CalibrationSample, TheTableHoldsEveryLevelAndTheGeneratedLevelsTakeTheirGoalsFromIt)
{
    const std::vector<LevelRef> levels = AllLevels();
    ASSERT_EQ(levels.size(), 2u * 120u + 16u);
    for (const LevelRef& level : levels) {
        SCOPED_TRACE(LevelKey(level));
        const datagen::LevelNumbers* row = datagen::FindLevelNumbers(Table(), LevelKey(level));
        ASSERT_NE(row, nullptr);
        const LevelDef* record = playground->FindLevelDef(level);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, row->name);
        if (IsCampaign(level.kind)) {
            // A percentage goal is kept negative.
            EXPECT_EQ(record->earningGoal, -row->goal);
            EXPECT_EQ(record->expertGoal, -row->expert);
        } else {
            EXPECT_EQ(record->medalBronze, row->goal);
            EXPECT_EQ(record->medalGold, row->expert);
            EXPECT_LT(record->medalBronze, record->medalSilver);
            EXPECT_LT(record->medalSilver, record->medalGold);
        }
    }
}

TEST_F(CalibrationSample, TheTableKeepsTheRulesOfDifficulty)
{
    // A restaurant's bands of levels (0-based starts, then the end).
    static const int32_t bandStarts[] = { 0, 3, 7, 11, 15 };
    int32_t practisedExpert = 0;
    int32_t beginnerLosses = 0;
    const std::vector<LevelRef> levels = AllLevels();
    for (size_t first = 0; first < levels.size() && IsCampaign(levels[first].kind); first += datagen::LevelsPerRestaurant) {
        SCOPED_TRACE(LevelKey(levels[first]));
        int32_t lowestBefore = 0;
        int32_t lowestExpertBefore = 0;
        for (size_t band = 0; band + 1 < std::size(bandStarts); ++band) {
            int32_t lowest = std::numeric_limits<int32_t>::max();
            int32_t lowestExpert = std::numeric_limits<int32_t>::max();
            for (int32_t n = bandStarts[band]; n < bandStarts[band + 1]; ++n) {
                const LevelRef& level = levels[first + static_cast<size_t>(n)];
                const datagen::LevelNumbers* row = datagen::FindLevelNumbers(Table(), LevelKey(level));
                ASSERT_NE(row, nullptr) << LevelKey(level);
                SCOPED_TRACE(row->key + " " + row->name);
                lowest = std::min(lowest, row->goal);
                lowestExpert = std::min(lowestExpert, row->expert);
                EXPECT_GE(row->goal, 1);
                EXPECT_LT(row->goal, row->expert);
                if (row->made == 0)
                    continue;
                // Medians and most plays: see tools/calibrate/LevelGoals.h.
                EXPECT_GE(row->skills[0].money, row->expert) << "the perfect player reaches the expert goal";
                EXPECT_GE(row->skills[0].winPercent, 50);
                EXPECT_GE(row->skills[1].winPercent, 50) << "the practised player wins";
                if (level.kind == LevelKind::Story && level.number < datagen::LevelsPerRestaurant) {
                    EXPECT_GE(row->skills[2].winPercent, 50) << "the new player wins the first restaurant";
                }
                practisedExpert += row->skills[1].money >= row->expert ? 1 : 0;
                beginnerLosses += level.number >= datagen::LevelsPerRestaurant && row->skills[2].winPercent < 100 ? 1 : 0;
            }
            // Each band asks at least as much as the one before.
            EXPECT_GE(lowest, lowestBefore) << "band " << band;
            EXPECT_GE(lowestExpert, lowestExpertBefore) << "band " << band;
            lowestBefore = lowest;
            lowestExpertBefore = lowestExpert;
        }
    }
    EXPECT_GT(practisedExpert, 0) << "the practised player reaches the expert goal somewhere";
    EXPECT_GT(beginnerLosses, 0) << "the new player loses somewhere after the first restaurant";
}

TEST_F(CalibrationSample, StoryLevelsEarly)
{
    CheckSamples(LevelKind::Story, 1, 4);
}

TEST_F(CalibrationSample, StoryLevelsLate)
{
    CheckSamples(LevelKind::Story, 5, 8);
}

TEST_F(CalibrationSample, ExpertLevelsEarly)
{
    CheckSamples(LevelKind::Expert, 1, 4);
}

TEST_F(CalibrationSample, ExpertLevelsLate)
{
    CheckSamples(LevelKind::Expert, 5, 8);
}

TEST_F(CalibrationSample, ChallengeLevels)
{
    CheckSamples(LevelKind::Challenge, 1, 8);
}

TEST_F(CalibrationSample, RelaxLevelsEarly)
{
    CheckSamples(LevelKind::Relax, 1, 4);
}

TEST_F(CalibrationSample, RelaxLevelsLate)
{
    CheckSamples(LevelKind::Relax, 5, 8);
}

} // namespace Vorn::calibrate
