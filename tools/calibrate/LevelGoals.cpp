#include "tools/calibrate/LevelGoals.h"

#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace Vorn::calibrate {

namespace {

// The practised player wins at least WinsOf of every PlaysOf plays.
constexpr int32_t WinsOf = 8;
constexpr int32_t PlaysOf = 9;

bool IsCampaign(const LevelRef& level)
{
    return level.kind == LevelKind::Story || level.kind == LevelKind::Expert;
}

int32_t RestaurantOf(const LevelRef& level)
{
    return IsCampaign(level) ? level.number / datagen::LevelsPerRestaurant + 1 : level.number;
}

// The money of a play in the scale of the level's goals: percent of the orders' prices on a
// campaign level (rounded down), else the money itself.
int32_t Scaled(const LevelRef& level, const PlayResult& result)
{
    if (!IsCampaign(level))
        return result.money;
    return result.orderTotal > 0 ? static_cast<int32_t>(int64_t { result.money } * 100 / result.orderTotal) : 0;
}

// The money a percentage goal asks for, as the board reckons it: rounded down to a multiple of 5.
int32_t GoalMoney(int32_t orderTotal, int32_t percent)
{
    return std::max(static_cast<int32_t>(5 * (int64_t { orderTotal } * percent / 500)), 1);
}

std::vector<const Play*> PlaysOfSkill(const std::vector<const Play*>& plays, Skill skill)
{
    std::vector<const Play*> chosen;
    for (const Play* play : plays) {
        if (play->skill == skill)
            chosen.push_back(play);
    }
    return chosen;
}

std::vector<int32_t> ScaledOf(const LevelRef& level, const std::vector<const Play*>& plays, Skill skill)
{
    std::vector<int32_t> values;
    for (const Play* play : PlaysOfSkill(plays, skill))
        values.push_back(Scaled(level, play->result));
    std::sort(values.begin(), values.end());
    return values;
}

int32_t Median(const std::vector<int32_t>& sorted)
{
    return sorted.empty() ? 0 : sorted[(sorted.size() - 1) / 2];
}

// The tip meter's fills of the skill's plays, sorted; empty on a level without a meter.
std::vector<int32_t> FillsOf(const std::vector<const Play*>& plays, Skill skill)
{
    std::vector<int32_t> values;
    for (const Play* play : PlaysOfSkill(plays, skill)) {
        if (play->result.meterFills >= 0)
            values.push_back(play->result.meterFills);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The share of orders the perfect player served, in percent (the least of its plays; on a Relax
// level the share of its rounds finished); 0 when a play failed, and the level is not measured.
int32_t MadeShare(const LevelRef& level, const std::vector<const Play*>& plays)
{
    int32_t made = 100;
    bool any = false;
    int32_t rounds = 0;
    int32_t finished = 0;
    for (const Play* play : PlaysOfSkill(plays, Skill::Perfect)) {
        any = true;
        const PlayResult& r = play->result;
        if (!r.error.empty())
            return 0;
        int32_t share = 100;
        if (level.kind == LevelKind::Relax) {
            ++rounds;
            finished += r.won ? 1 : 0;
            share = finished * 100 / rounds;
        } else if (level.kind == LevelKind::Challenge) {
            share = r.lost == 0 ? 100 : r.served * 100 / std::max(r.served + r.lost, 1);
        } else {
            share = r.expected > 0 ? r.served * 100 / r.expected : 0;
        }
        made = level.kind == LevelKind::Relax ? share : std::min(made, share);
    }
    return any ? made : 0;
}

// Whether the play earned the goal; on a Relax level whether the round was finished.
bool Wins(const LevelRef& level, const PlayResult& result, int32_t goal)
{
    switch (level.kind) {
    case LevelKind::Story:
    case LevelKind::Expert:
        return result.orderTotal > 0 && result.money >= GoalMoney(result.orderTotal, goal);
    case LevelKind::Challenge:
        return result.money >= goal;
    case LevelKind::Relax:
        break;
    }
    return result.won;
}

std::string KindNames(const std::set<int32_t>& kinds)
{
    std::string text;
    for (const int32_t kind : kinds) {
        std::string name = GetResourceNameById(GetItemTypeImageId(kind));
        if (name.rfind("IMAGE_FOOD_", 0) == 0)
            name = name.substr(11);
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// The goals of a level: its campaign's rule, or its restaurant's planned medals.
void SetGoals(const LevelRef& level, datagen::LevelNumbers& row)
{
    const int32_t restaurant = RestaurantOf(level);
    if (IsCampaign(level)) {
        const int32_t inRestaurant = level.number % datagen::LevelsPerRestaurant + 1;
        datagen::PlannedGoals(restaurant, inRestaurant, level.kind == LevelKind::Expert, row.goal, row.expert);
        return;
    }
    std::array<int32_t, 3> medals {};
    datagen::PlannedMedals(restaurant, level.kind == LevelKind::Relax, medals);
    row.goal = medals[0];
    row.expert = medals[2];
}

} // namespace

std::vector<datagen::LevelNumbers> SetLevelNumbers(const std::vector<LevelMeasure>& measures,
                                                   std::map<std::string, std::vector<std::string>>& breaks,
                                                   std::vector<std::string>& report)
{
    std::vector<datagen::LevelNumbers> rows;
    std::array<int32_t, 8> counts {};
    enum { LearnerLosses, PractisedLosses, ExpertMisses, Unplayed, PractisedMeters, MeterLevels, LearnerMeters, LearnerMeterLevels };
    int32_t unmeasured = 0;
    for (const LevelMeasure& measure : measures) {
        if (measure.kept && measure.plays.empty()) {
            rows.push_back(*measure.kept);
            continue;
        }
        const LevelRef& level = measure.level;
        std::vector<const Play*> all;
        for (const Play& play : measure.plays)
            all.push_back(&play);
        datagen::LevelNumbers row;
        row.key = LevelKey(level);
        row.name = measure.name;
        row.made = MadeShare(level, all);
        SetGoals(level, row);
        std::vector<std::string>& found = breaks[row.key];
        const auto breakRule = [&found, &report, &row](const std::string& text) {
            found.push_back(text);
            report.push_back(row.key + " " + row.name + ": " + text);
        };
        std::set<int32_t> unmade;
        std::string error;
        for (int32_t s = 0; s < SkillCount; ++s) {
            const auto skill = static_cast<Skill>(s);
            const std::vector<const Play*> played = PlaysOfSkill(all, skill);
            int32_t wins = 0;
            for (const Play* play : played) {
                wins += Wins(level, play->result, row.goal) ? 1 : 0;
                if (skill == Skill::Perfect)
                    unmade.insert(play->result.unmadeKinds.begin(), play->result.unmadeKinds.end());
                if (!play->result.error.empty())
                    error = play->result.error;
            }
            const auto count = static_cast<int32_t>(played.size());
            const std::vector<int32_t> fills = FillsOf(all, skill);
            row.skills[static_cast<size_t>(s)] = { Median(ScaledOf(level, all, skill)), count > 0 ? wins * 100 / count : 0,
                                                    fills.empty() ? -1 : Median(fills) };
            if (skill == Skill::Practised && count > 0 && wins * PlaysOf < count * WinsOf) {
                ++counts[PractisedLosses];
                breakRule("the practised player wins " + std::to_string(wins) + " of " + std::to_string(count) + " plays");
            }
            // A player who serves well wakes the tip meter's robot on every level that has one.
            const auto filled = static_cast<int32_t>(std::count_if(fills.begin(), fills.end(), [](int32_t n) { return n > 0; }));
            if (skill == Skill::Practised && !fills.empty()) {
                ++counts[MeterLevels];
                if (filled * PlaysOf < static_cast<int32_t>(fills.size()) * WinsOf) {
                    ++counts[PractisedMeters];
                    breakRule("the practised player fills the tip meter in " + std::to_string(filled) + " of " +
                              std::to_string(fills.size()) + " plays");
                }
            }
            if (skill == Skill::Learner && IsLearnerLevel(level) && !fills.empty()) {
                ++counts[LearnerMeterLevels];
                counts[LearnerMeters] += Median(fills) > 0 ? 1 : 0;
            }
            if (skill == Skill::Learner && IsLearnerLevel(level) && (count == 0 || wins < count)) {
                ++counts[LearnerLosses];
                breakRule("the learner wins " + std::to_string(wins) + " of " + std::to_string(count) + " plays");
            }
        }
        if (!error.empty()) {
            ++counts[Unplayed];
            breakRule("a play failed: " + error);
        }
        if (row.made == 0) {
            ++unmeasured;
            breakRule("not measured (not made: " + KindNames(unmade) + "); planned goals kept");
            rows.push_back(row);
            continue;
        }
        // The perfect player reaches the expert goal in every play.
        int32_t misses = 0;
        for (const Play* play : PlaysOfSkill(all, Skill::Perfect)) {
            const PlayResult& r = play->result;
            // A Relax bank reaches its medals by rounds: the perfect player finishes every one.
            const bool reached = IsCampaign(level) ? r.orderTotal > 0 && r.money >= GoalMoney(r.orderTotal, row.expert)
                                 : level.kind == LevelKind::Challenge ? r.money >= row.expert
                                                                      : r.won;
            misses += reached ? 0 : 1;
        }
        if (misses > 0 || (IsCampaign(level) && row.made < 100)) {
            ++counts[ExpertMisses];
            breakRule("the perfect player misses the expert goal in " + std::to_string(misses) + " play(s) and serves " +
                      std::to_string(row.made) + " % of the orders");
        }
        rows.push_back(row);
    }
    for (auto it = breaks.begin(); it != breaks.end();)
        it = it->second.empty() ? breaks.erase(it) : std::next(it);
    // The learner fills the meter on most of the levels it plays to win that have one.
    if (counts[LearnerMeterLevels] > 0 && 2 * counts[LearnerMeters] <= counts[LearnerMeterLevels])
        report.push_back("the learner fills the tip meter on " + std::to_string(counts[LearnerMeters]) + " of the " +
                         std::to_string(counts[LearnerMeterLevels]) + " levels it must win that have one, not on most");
    char summary[600];
    std::snprintf(summary, sizeof summary,
                  "%zu level(s) break a rule: the learner loses on %d of the levels it must win, the practised player "
                  "wins fewer than %d of %d plays on %d and fills the tip meter in fewer on %d, the perfect player "
                  "misses the expert goal on %d, plays failed on %d, %d could not be measured; the learner fills the "
                  "tip meter on %d of the %d levels it must win that have one",
                  breaks.size(), counts[LearnerLosses], WinsOf, PlaysOf, counts[PractisedLosses], counts[PractisedMeters],
                  counts[ExpertMisses], counts[Unplayed], unmeasured, counts[LearnerMeters], counts[LearnerMeterLevels]);
    report.emplace_back(summary);
    return rows;
}

std::vector<std::string> FindFallingGoals(LevelPlayground& playground, LevelKind campaign)
{
    std::vector<std::string> faults;
    for (int32_t restaurant = 0; restaurant < datagen::RestaurantCount; ++restaurant) {
        int32_t highest = 0;
        std::string highestLevel;
        for (int32_t level = 0; level < datagen::LevelsPerRestaurant; ++level) {
            const LevelRef ref { campaign, restaurant * datagen::LevelsPerRestaurant + level };
            const std::string name = LevelKey(ref) + " " + playground.GetLevelName(ref);
            std::string error;
            const std::unique_ptr<Board> board = playground.Start(ref, error);
            if (board == nullptr) {
                faults.push_back(name + ": " + error);
                continue;
            }
            if (board->earningGoal < highest)
                faults.push_back(name + ": goal " + std::to_string(board->earningGoal) + " below the " +
                                 std::to_string(highest) + " of " + highestLevel);
            if (board->earningGoal > highest) {
                highest = board->earningGoal;
                highestLevel = name;
            }
        }
    }
    return faults;
}

std::string FormatTableWithBreaks(const std::vector<datagen::LevelNumbers>& rows,
                                  const std::map<std::string, std::vector<std::string>>& breaks)
{
    std::string text = "key    goal expert made | perfect win | practised win | new  win | learner win | name\n";
    for (const datagen::LevelNumbers& row : rows) {
        text += datagen::FormatLevelRow(row) + "\n";
        const auto found = breaks.find(row.key);
        if (found == breaks.end())
            continue;
        for (const std::string& broken : found->second)
            text += "       ! " + broken + "\n";
    }
    return text;
}

} // namespace Vorn::calibrate
