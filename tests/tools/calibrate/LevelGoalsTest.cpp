// The level table from measured plays: goals by the campaign's rule, and the rule breaks the
// calibration reports.

#include "tools/calibrate/LevelGoals.h"
#include "tools/datagen/LevelSet.h"

#include <gtest/gtest.h>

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

TEST(LevelGoals, CampaignGoalsFollowTheRuleWhateverThePlayersMade)
{
    // The first and the last story level, one played well and one badly: the goals are the
    // rule's, not the measures'.
    const Outcome outcome = Measure({ Story(0, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) },
                                                 { Skill::New, Nine(120) }, { Skill::Learner, Nine(100) } }),
                                      Story(119, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(30) },
                                                   { Skill::New, Nine(10) }, { Skill::Learner, Nine(5) } }) });
    ASSERT_EQ(outcome.rows.size(), 2u);
    int32_t goal = 0;
    int32_t expert = 0;
    datagen::PlannedGoals(1, 1, false, goal, expert);
    EXPECT_EQ(outcome.rows[0].goal, goal);
    EXPECT_EQ(outcome.rows[0].expert, expert);
    datagen::PlannedGoals(8, 15, false, goal, expert);
    EXPECT_EQ(outcome.rows[1].goal, goal);
    EXPECT_EQ(outcome.rows[1].expert, expert);
    EXPECT_GT(outcome.rows[1].goal, outcome.rows[0].goal);
    // Measures: medians and shares of plays won.
    EXPECT_EQ(outcome.rows[0].skills[1].money, 140);
    EXPECT_EQ(outcome.rows[0].skills[3].winPercent, 100);
    EXPECT_EQ(outcome.rows[1].skills[1].winPercent, 0);
    EXPECT_EQ(outcome.breaks.count("S001"), 0u);
    ASSERT_EQ(outcome.breaks.count("S120"), 1u);
    EXPECT_EQ(outcome.breaks.at("S120").size(), 1u) << "the practised player's losses; the learner need not win here";
}

TEST(LevelGoals, EachRuleBreakIsReportedAgainstItsLevel)
{
    struct Row {
        const char* name;
        LevelMeasure measure;
        const char* broken;
    };
    std::vector<int32_t> eightOfNine = Nine(140);
    eightOfNine[4] = 20;
    std::vector<int32_t> sevenOfNine = eightOfNine;
    sevenOfNine[6] = 20;
    std::vector<int32_t> learnerOnceShort = Nine(130);
    learnerOnceShort[8] = 30;
    std::vector<int32_t> sevenFills(9, 1);
    sevenFills[2] = sevenFills[7] = 0;
    std::vector<int32_t> eightFills(9, 2);
    eightFills[0] = 0;
    std::vector<int32_t> perfectOnceShort = Nine(150);
    perfectOnceShort[2] = 100;
    const Row rows[] = {
        { "the practised player wins 8 of 9",
          Story(5, { { Skill::Perfect, Nine(150) }, { Skill::Practised, eightOfNine }, { Skill::Learner, Nine(130) } }), nullptr },
        { "the practised player wins 7 of 9",
          Story(5, { { Skill::Perfect, Nine(150) }, { Skill::Practised, sevenOfNine }, { Skill::Learner, Nine(130) } }),
          "the practised player wins 7 of 9 plays" },
        { "the learner loses once in the first restaurant",
          Story(14, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) }, { Skill::Learner, learnerOnceShort } }),
          "the learner wins 8 of 9 plays" },
        { "the learner loses on the first level of a later restaurant",
          Story(45, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) }, { Skill::Learner, Nine(20) } }),
          "the learner wins 0 of 9 plays" },
        { "the learner loses on a later restaurant's second level",
          Story(46, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) }, { Skill::Learner, Nine(20) } }), nullptr },
        { "the perfect player misses the expert goal once",
          Story(5, { { Skill::Perfect, perfectOnceShort }, { Skill::Practised, Nine(140) }, { Skill::Learner, Nine(130) } }),
          "the perfect player misses the expert goal in 1 play(s) and serves 100 % of the orders" },
        { "the practised player fills the tip meter in 8 of 9 plays",
          WithFills(Story(20, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) }, { Skill::Learner, Nine(130) } }),
                    Skill::Practised, eightFills),
          nullptr },
        { "the practised player fills the tip meter in 7 of 9 plays",
          WithFills(Story(20, { { Skill::Perfect, Nine(150) }, { Skill::Practised, Nine(140) }, { Skill::Learner, Nine(130) } }),
                    Skill::Practised, sevenFills),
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

TEST(LevelGoals, ModeLevelsKeepTheirPlannedMedalsAndTheirOwnRules)
{
    // Challenge: the practised player's runs earn the bronze medal in 8 of 9 plays, the perfect
    // player's the gold in all; Relax: the rounds are finished. Money per run or round of each
    // seed (1..9); the medals never follow it.
    struct Row {
        const char* name;
        LevelKind kind;
        std::vector<int32_t> perfect;
        std::vector<int32_t> practised;
        std::vector<std::string> broken;
    };
    std::array<int32_t, 3> challenge {};
    datagen::PlannedMedals(1, false, challenge);
    std::array<int32_t, 3> relax {};
    datagen::PlannedMedals(1, true, relax);
    const int32_t gold = challenge[2];
    const int32_t bronze = challenge[0];
    std::vector<int32_t> twoShort(9, bronze);
    twoShort[1] = twoShort[5] = bronze - 1;
    std::vector<int32_t> oneShort(9, bronze);
    oneShort[3] = bronze - 1;
    std::vector<int32_t> goldOnceMissed(9, gold);
    goldOnceMissed[8] = gold - 1;
    const Row rows[] = {
        { "a Challenge level played as planned", LevelKind::Challenge, std::vector<int32_t>(9, gold), oneShort, {} },
        { "the practised player short of bronze twice", LevelKind::Challenge, std::vector<int32_t>(9, gold), twoShort,
          { "the practised player wins 7 of 9 plays" } },
        { "the perfect player short of gold once", LevelKind::Challenge, goldOnceMissed, oneShort,
          { "the perfect player misses the expert goal in 1 play(s) and serves 100 % of the orders" } },
        // A Relax round that is not finished plays no money; one finished pays.
        { "every Relax round finished", LevelKind::Relax, std::vector<int32_t>(9, 1), std::vector<int32_t>(9, 1), {} },
        { "a perfect Relax round unfinished", LevelKind::Relax, { 1, 1, 1, 1, 0, 1, 1, 1, 1 }, std::vector<int32_t>(9, 1),
          { "the perfect player misses the expert goal in 1 play(s) and serves 88 % of the orders" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LevelMeasure measure;
        measure.level = { row.kind, 1 };
        measure.name = "mode level";
        for (uint32_t seed = 1; seed <= 9; ++seed) {
            for (const Skill skill : { Skill::Perfect, Skill::Practised }) {
                Play play;
                play.skill = skill;
                play.seed = seed;
                play.result.started = true;
                const int32_t value = (skill == Skill::Perfect ? row.perfect : row.practised)[seed - 1];
                if (row.kind == LevelKind::Relax) {
                    play.result.won = value > 0;
                    play.result.money = 700 * value;
                } else {
                    play.result.money = value;
                }
                play.result.served = 40;
                measure.plays.push_back(play);
            }
        }
        const Outcome outcome = Measure({ measure });
        ASSERT_EQ(outcome.rows.size(), 1u);
        const std::array<int32_t, 3>& medals = row.kind == LevelKind::Relax ? relax : challenge;
        EXPECT_EQ(outcome.rows[0].goal, medals[0]);
        EXPECT_EQ(outcome.rows[0].expert, medals[2]);
        const std::string key = LevelKey(measure.level);
        if (row.broken.empty()) {
            EXPECT_EQ(outcome.breaks.count(key), 0u) << testing::PrintToString(outcome.breaks);
        } else {
            ASSERT_EQ(outcome.breaks.count(key), 1u);
            EXPECT_EQ(outcome.breaks.at(key), row.broken);
        }
    }
}

TEST(LevelGoals, ThePrintedTableShowsEachRowsBreaksUnderIt)
{
    datagen::LevelNumbers row;
    row.key = "S002";
    row.name = "Diner Lunch 1";
    datagen::LevelNumbers other = row;
    other.key = "S003";
    const std::string text =
        FormatTableWithBreaks({ row, other }, { { "S002", { "the learner wins 0 of 9 plays" } } });
    const size_t broken = text.find("S002");
    const size_t note = text.find("! the learner wins 0 of 9 plays");
    const size_t next = text.find("S003");
    ASSERT_NE(broken, std::string::npos);
    ASSERT_NE(note, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    EXPECT_LT(broken, note);
    EXPECT_LT(note, next);
}

} // namespace Vorn::calibrate
