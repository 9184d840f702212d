// The level table the generator takes its goals from (tools/datagen/LevelNumbers.txt), against the
// generated levels and against play: the table keeps the rules of the level set; the sample levels
// (SampleLevels), played once at each skill through the real kitchens, play as the table says.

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
            // Every play the table counts as won (or lost) is won (or lost) again; the learner plays
            // where it must win (TheLearnerWins...).
            const PlayResult* plays[] = { &perfect, &practised, &beginner };
            for (int32_t skill = 0; skill < static_cast<int32_t>(std::size(plays)); ++skill) {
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
            // A player who serves well wakes the tip meter's robot where the level has a meter.
            if (practised.meterFills >= 0 && row->skills[1].meterFills >= 1) {
                EXPECT_GE(practised.meterFills, 1) << "the practised player fills the tip meter";
            }
            // The plays of the table were made with this seed among others: where all of them
            // reached a goal, this one does.
            if (row->skills[0].expertPercent == 100) {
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

TEST_F(CalibrationSample, TheTableKeepsTheRulesOfTheLevelSet)
{
    // Shares of plays as the table rounds them down: of nine plays the practised player wins all of
    // a story level's (95 %) and 8 of an expert or mode level's (88 %), the new player 5 of a story
    // level's (half) and 3 of an expert level's (a quarter); the perfect player reaches the expert
    // goal in all nine (90 %); the learner wins half its plays in the first two restaurants and a
    // quarter after.
    constexpr int32_t StoryPractisedWins = 95;
    constexpr int32_t PractisedWins = 88;
    constexpr int32_t NewWins = 50;
    constexpr int32_t ExpertNewWins = 25;
    constexpr int32_t PerfectTops = 90;
    // The new player's share of wins falls at most this many points from one story level to the next.
    constexpr int32_t MostWinFall = 25;
    const std::vector<LevelRef> levels = AllLevels();
    int32_t previousGoal = 0;
    int32_t previousExpert = 0;
    int32_t previousNewWins = -1;
    // Per restaurant of the story, the practised player's shares of plays that reached the expert
    // goal.
    std::vector<std::vector<int32_t>> tops(datagen::RestaurantCount);
    for (const LevelRef& level : levels) {
        const datagen::LevelNumbers* row = datagen::FindLevelNumbers(Table(), LevelKey(level));
        ASSERT_NE(row, nullptr) << LevelKey(level);
        SCOPED_TRACE(row->key + " " + row->name);
        const bool story = level.kind == LevelKind::Story;
        const size_t restaurant = static_cast<size_t>(IsCampaign(level.kind) ? level.number / datagen::LevelsPerRestaurant
                                                                              : level.number - 1);
        EXPECT_GT(row->made, 0) << "every level was measured";
        EXPECT_GE(row->skills[1].winPercent, story ? StoryPractisedWins : PractisedWins) << "the practised player";
        if (row->skills[1].meterFills >= 0) {
            EXPECT_GE(row->skills[1].meterFills, 1) << "the practised player fills the tip meter";
        }
        EXPECT_GE(row->skills[0].expertPercent, PerfectTops) << "the perfect player reaches the expert goal";
        if (!IsCampaign(level.kind)) {
            EXPECT_LT(row->goal, row->expert);
            continue;
        }
        EXPECT_GE(row->skills[2].winPercent, story ? NewWins : ExpertNewWins) << "the new player";
        if (story) {
            EXPECT_GE(row->skills[3].winPercent, restaurant < 2 ? 50 : 25) << "the learner";
            if (previousNewWins >= 0) {
                EXPECT_GE(row->skills[2].winPercent, previousNewWins - MostWinFall) << "a ramp, not a wall";
            }
            previousNewWins = row->skills[2].winPercent;
            tops[restaurant].push_back(row->skills[1].expertPercent);
        }
        // Each campaign's earning goals rise from level to level: through each restaurant, and no
        // restaurant asks less than one before it. The expert campaign's expert goals rise too; a
        // story level's lies where the practised player's best puts it, up to every customer at five
        // hearts.
        if (level.number == 0)
            previousGoal = previousExpert = 0;
        EXPECT_GE(row->goal, previousGoal);
        previousGoal = row->goal;
        if (!story) {
            EXPECT_GE(row->expert, previousExpert);
            previousExpert = row->expert;
        }
        EXPECT_GE(row->goal, 1);
        EXPECT_LT(row->goal, row->expert);
        EXPECT_LE(row->expert, 150);
        EXPECT_EQ(row->made, 100) << "the perfect player serves every order";
    }
    for (size_t r = 0; r < tops.size(); ++r) {
        SCOPED_TRACE("restaurant " + std::to_string(r + 1));
        ASSERT_FALSE(tops[r].empty());
        // Over the restaurant the practised player reaches the expert goal on a third of its plays
        // at least: the expert goal asks for its best, not for more.
        int32_t sum = 0;
        for (const int32_t share : tops[r])
            sum += share;
        EXPECT_GE(sum / static_cast<int32_t>(tops[r].size()), 33);
    }
    // The goals of a restaurant's hardest level do not hold down the others: the last story level's
    // goal lies above the first's.
    const datagen::LevelNumbers* first = datagen::FindLevelNumbers(Table(), "S001");
    const datagen::LevelNumbers* last = datagen::FindLevelNumbers(Table(), "S120");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->goal, first->goal);
}

TEST_F(CalibrationSample, TheLearnerPlaysTheFirstLevelOfEveryRestaurantAsTheTableSays)
{
    for (int32_t restaurant = 0; restaurant < datagen::RestaurantCount; ++restaurant) {
        const LevelRef level { LevelKind::Story, restaurant * datagen::LevelsPerRestaurant };
        const datagen::LevelNumbers* row = datagen::FindLevelNumbers(Table(), LevelKey(level));
        ASSERT_NE(row, nullptr) << LevelKey(level);
        SCOPED_TRACE(LevelKey(level) + " " + row->name);
        const PlayResult learner = playground->Play(level, Skill::Learner, Seed);
        ASSERT_EQ(learner.error, "");
        if (row->skills[3].winPercent == 100) {
            EXPECT_TRUE(learner.won) << "money " << learner.money << " of " << learner.orderTotal << ", goal " << learner.goal;
        } else if (row->skills[3].winPercent == 0) {
            EXPECT_FALSE(learner.won);
        }
    }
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

TEST_F(CalibrationSample, RelaxLevels)
{
    CheckSamples(LevelKind::Relax, 1, 8);
}

} // namespace Vorn::calibrate
