// The level table from measured plays: goals by the campaign's rule, and the rule breaks the
// calibration reports.

#include "tools/calibrate/LevelGoals.h"
#include "tools/datagen/LevelSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace Vorn::calibrate {

namespace {

// A story level's plays: per skill, nine seeds, each earning the given percent of an order total
// of 1000.
LevelMeasure Story(int32_t index, const std::map<Skill, std::vector<int32_t>>& percents)
{
    LevelMeasure measure;
    measure.level = { LevelKind::Story, index };
    measure.name = "level " + std::to_string(index + 1);
    for (const auto& [skill, values] : percents) {
        for (size_t i = 0; i < values.size(); ++i) {
            Play play;
            play.skill = skill;
            play.seed = static_cast<uint32_t>(i + 1);
            play.result.started = true;
            play.result.orderTotal = 1000;
            play.result.money = values[i] * 10;
            play.result.served = play.result.expected = 10;
            measure.plays.push_back(play);
        }
    }
    return measure;
}

std::vector<int32_t> Nine(int32_t percent)
{
    return std::vector<int32_t>(9, percent);
}

// Nine plays of a practised player whose best shows on some: a third to two thirds reach any
// percentage from 131 to 145.
const std::vector<int32_t> PractisedSpread = { 120, 125, 130, 135, 140, 142, 145, 148, 150 };

// A story level played as the rules want it, but for the skills given.
LevelMeasure Played(int32_t index, std::map<Skill, std::vector<int32_t>> percents)
{
    percents.try_emplace(Skill::Perfect, Nine(150));
    percents.try_emplace(Skill::Practised, PractisedSpread);
    percents.try_emplace(Skill::New, Nine(115));
    percents.try_emplace(Skill::Learner, Nine(110));
    return Story(index, percents);
}

// The same plays on the expert campaign's level.
LevelMeasure Expert(LevelMeasure measure)
{
    measure.level.kind = LevelKind::Expert;
    return measure;
}

// The level has a tip meter, and the skill's plays fill it so often, seed by seed.
LevelMeasure WithFills(LevelMeasure measure, Skill skill, const std::vector<int32_t>& fills)
{
    size_t seed = 0;
    for (Play& play : measure.plays) {
        play.result.meterFills = 1;
        if (play.skill == skill && seed < fills.size())
            play.result.meterFills = fills[seed++];
    }
    return measure;
}

struct Outcome {
    std::vector<datagen::LevelNumbers> rows;
    std::map<std::string, std::vector<std::string>> breaks;
};

Outcome Measure(const std::vector<LevelMeasure>& measures)
{
    Outcome outcome;
    std::vector<std::string> report;
    outcome.rows = SetLevelNumbers(measures, outcome.breaks, report);
    EXPECT_FALSE(report.empty()) << "a summary at least";
    return outcome;
}

} // namespace

TEST(LevelGoals, EarningGoalsFollowTheRuleAndTheExpertGoalThePractisedPlayersBest)
{
    // The first and the last story level, one played well and one badly: the earning goals are the
    // rule's, not the measures'; a story level's expert goal lies where about half the practised
    // player's plays reach it (here the five best, from 140 %).
    const Outcome outcome = Measure({ Played(0, {}), Played(119, { { Skill::Practised, Nine(30) },
                                                                   { Skill::New, Nine(10) }, { Skill::Learner, Nine(5) } }) });
    ASSERT_EQ(outcome.rows.size(), 2u);
    int32_t goal = 0;
    int32_t expert = 0;
    datagen::PlannedGoals(1, 1, false, goal, expert);
    EXPECT_EQ(outcome.rows[0].goal, goal);
    EXPECT_EQ(outcome.rows[0].expert, 140);
    EXPECT_EQ(outcome.rows[0].skills[1].expertPercent, 55);
    EXPECT_EQ(outcome.rows[0].skills[0].expertPercent, 100);
    datagen::PlannedGoals(8, 15, false, goal, expert);
    EXPECT_EQ(outcome.rows[1].goal, goal);
    EXPECT_GT(outcome.rows[1].expert, outcome.rows[1].goal) << "never at or below the earning goal";
    EXPECT_GT(outcome.rows[1].goal, outcome.rows[0].goal);
    // An expert level keeps its rule's expert goal.
    const Outcome expertLevel = Measure({ Expert(Played(0, {})) });
    datagen::PlannedGoals(1, 1, true, goal, expert);
    EXPECT_EQ(expertLevel.rows[0].expert, expert);
    // Measures: medians and shares of plays won.
    EXPECT_EQ(outcome.rows[0].skills[1].money, 140);
    EXPECT_EQ(outcome.rows[0].skills[3].winPercent, 100);
    EXPECT_EQ(outcome.rows[1].skills[1].winPercent, 0);
    EXPECT_EQ(outcome.breaks.count("S001"), 0u);
    ASSERT_EQ(outcome.breaks.count("S120"), 1u);
    EXPECT_EQ(outcome.breaks.at("S120"),
              (std::vector<std::string> { "the practised player wins 0 of 9 plays", "the new player wins 0 of 9 plays, fewer than 50 %",
                                          "the learner wins 0 of 9 plays, fewer than 25 %",
                                          "the new player's wins fall from 100 % on the level before to 0 %",
                                          "restaurant 8: the practised player reaches the expert goal in 0 of 9 plays" }))
        << "the level before in the measures is S001, and S120 ends its restaurant";
}

TEST(LevelGoals, EachRuleBreakIsReportedAgainstItsLevel)
{
    struct Row {
        const char* name;
        LevelMeasure measure;
        const char* broken;
    };
    // Of nine plays at 140 %, the first n fall to 20 %.
    const auto losing = [](int32_t n) {
        std::vector<int32_t> plays = Nine(140);
        for (int32_t i = 0; i < n; ++i)
            plays[static_cast<size_t>(i)] = 20;
        return plays;
    };
    std::vector<int32_t> learnerHalf(16, 110);
    std::fill(learnerHalf.begin(), learnerHalf.begin() + 8, 20);
    std::vector<int32_t> learnerUnderHalf = learnerHalf;
    learnerUnderHalf[8] = 20;
    std::vector<int32_t> learnerQuarter(16, 20);
    std::fill(learnerQuarter.begin(), learnerQuarter.begin() + 4, 110);
    std::vector<int32_t> learnerUnderQuarter = learnerQuarter;
    learnerUnderQuarter[3] = 20;
    std::vector<int32_t> sevenFills(9, 1);
    sevenFills[2] = sevenFills[7] = 0;
    std::vector<int32_t> eightFills(9, 2);
    eightFills[0] = 0;
    std::vector<int32_t> perfectOnceShort = Nine(150);
    perfectOnceShort[2] = 100;
    const Row rows[] = {
        { "the practised player wins every story play", Played(5, { { Skill::Practised, PractisedSpread } }), nullptr },
        { "the practised player wins 8 of 9 on a story level", Played(5, { { Skill::Practised, losing(1) } }),
          "the practised player wins 8 of 9 plays" },
        { "the practised player wins 8 of 9 on an expert level", Expert(Played(5, { { Skill::Practised, losing(1) } })), nullptr },
        { "the practised player wins 7 of 9 on an expert level", Expert(Played(5, { { Skill::Practised, losing(2) } })),
          "the practised player wins 7 of 9 plays" },
        { "the new player wins 5 of 9", Played(20, { { Skill::New, losing(4) } }), nullptr },
        { "the new player wins 4 of 9", Played(20, { { Skill::New, losing(5) } }),
          "the new player wins 4 of 9 plays, fewer than 50 %" },
        { "the new player wins 3 of 9 expert plays", Expert(Played(20, { { Skill::New, losing(6) } })), nullptr },
        { "the new player wins 2 of 9 expert plays", Expert(Played(20, { { Skill::New, losing(7) } })),
          "the new player wins 2 of 9 plays, fewer than 25 %" },
        { "the learner wins half in the second restaurant", Played(20, { { Skill::Learner, learnerHalf } }), nullptr },
        { "the learner wins under half in the second restaurant", Played(20, { { Skill::Learner, learnerUnderHalf } }),
          "the learner wins 7 of 16 plays, fewer than 50 %" },
        { "the learner wins a quarter in the third restaurant", Played(40, { { Skill::Learner, learnerQuarter } }), nullptr },
        { "the learner wins under a quarter in the third restaurant", Played(40, { { Skill::Learner, learnerUnderQuarter } }),
          "the learner wins 3 of 16 plays, fewer than 25 %" },
        { "the perfect player misses the expert goal once", Played(5, { { Skill::Perfect, perfectOnceShort } }),
          "the perfect player reaches the expert goal in 8 of 9 plays and serves 100 % of the orders" },
        { "the practised player fills the tip meter in 8 of 9 plays", WithFills(Played(20, {}), Skill::Practised, eightFills),
          nullptr },
        { "the practised player fills the tip meter in 7 of 9 plays", WithFills(Played(20, {}), Skill::Practised, sevenFills),
          "the practised player fills the tip meter in 7 of 9 plays" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = Measure({ row.measure });
        const std::string key = LevelKey(row.measure.level);
        if (row.broken == nullptr) {
            EXPECT_EQ(outcome.breaks.count(key), 0u) << testing::PrintToString(outcome.breaks);
            continue;
        }
        ASSERT_EQ(outcome.breaks.count(key), 1u);
        EXPECT_EQ(outcome.breaks.at(key), std::vector<std::string> { row.broken });
    }
}

TEST(LevelGoals, TheNewPlayersWinsFallOnARampNotAWall)
{
    // Four story levels in a row, across a restaurant's end: the new player's share may fall 25
    // points from one level to the next, not more; a rise is always fine.
    std::vector<int32_t> sixOfNine = Nine(115);
    sixOfNine[0] = sixOfNine[1] = sixOfNine[2] = 20;
    std::vector<int32_t> fiveOfNine = sixOfNine;
    fiveOfNine[3] = 20;
    const Outcome outcome = Measure({ Played(13, {}), Played(14, { { Skill::New, sixOfNine } }), Played(15, {}),
                                      Played(16, { { Skill::New, fiveOfNine } }) });
    EXPECT_EQ(outcome.breaks.count("S015"), 1u) << "100 % to 66 %";
    EXPECT_EQ(outcome.breaks.count("S016"), 0u);
    EXPECT_EQ(outcome.breaks.count("S017"), 1u) << "100 % to 55 %";
    if (outcome.breaks.count("S015") == 1) {
        EXPECT_EQ(outcome.breaks.at("S015"),
                  std::vector<std::string> { "the new player's wins fall from 100 % on the level before to 66 %" });
    }
    std::vector<int32_t> sevenOfNine = Nine(115);
    sevenOfNine[0] = sevenOfNine[1] = 20;
    const Outcome gentle = Measure({ Played(13, {}), Played(14, { { Skill::New, sevenOfNine } }),
                                     Played(15, { { Skill::New, fiveOfNine } }) });
    EXPECT_TRUE(gentle.breaks.empty()) << testing::PrintToString(gentle.breaks);
}

TEST(LevelGoals, ThePractisedPlayerReachesTheExpertGoalOnAThirdToTwoThirdsOfARestaurant)
{
    // Three story levels of a restaurant. Nine plays alike reach any goal at or below them: at
    // 150 % all nine reach the expert goal, at 30 % (below the earning goal) none. The share
    // counts over the restaurant; its break stands under the restaurant's last level.
    struct Row {
        const char* name;
        int32_t restaurant;
        int32_t alike;
        int32_t percent;
        bool broken;
    };
    const Row rows[] = {
        { "every level spread: 15 of 27", 1, 0, 0, false },
        { "two levels all at 150 %: 23 of 27", 1, 2, 150, true },
        { "two levels all at 150 % in a last restaurant", 6, 2, 150, false },
        { "two levels all at 30 %: 5 of 27", 1, 2, 30, true },
        { "two levels all at 30 % in a last restaurant", 6, 2, 30, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<LevelMeasure> measures;
        const int32_t first = (row.restaurant - 1) * datagen::LevelsPerRestaurant;
        for (int32_t n = 0; n < 3; ++n) {
            std::map<Skill, std::vector<int32_t>> plays;
            if (n < row.alike)
                plays[Skill::Practised] = Nine(row.percent);
            measures.push_back(Played(first + n, plays));
        }
        const Outcome outcome = Measure(measures);
        const std::string last = datagen::CampaignLevelKey(first + datagen::LevelsPerRestaurant - 1, false);
        EXPECT_EQ(outcome.breaks.count(last), row.broken ? 1u : 0u) << testing::PrintToString(outcome.breaks);
    }
}

} // namespace Vorn::calibrate
