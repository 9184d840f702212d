#include "tools/calibrate/LevelGoals.h"

#include "tools/datagen/LevelSet.h"

#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <set>

namespace Vorn::calibrate {

namespace {

constexpr int32_t MedalStep = 5;
// A restaurant's bands of levels start at these levels (0-based), the last entry the end.
constexpr int32_t BandCount = 4;
constexpr std::array<int32_t, BandCount + 1> BandStarts = { 0, 3, 7, 11, 15 };
// Relax medals in rounds of the practised player's money.
constexpr std::array<int32_t, 3> RelaxMedalRounds = { 10, 25, 50 };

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

std::vector<int32_t> ScaledOf(const LevelMeasure& measure, Skill skill)
{
    std::vector<int32_t> values;
    for (const Play& play : measure.plays) {
        if (play.skill == skill)
            values.push_back(Scaled(measure.level, play.result));
    }
    std::sort(values.begin(), values.end());
    return values;
}

int32_t Median(const std::vector<int32_t>& sorted)
{
    return sorted.empty() ? 0 : sorted[(sorted.size() - 1) / 2];
}

// The perfect player must reach the expert goal in every play, not only in most.
int32_t Lowest(const std::vector<int32_t>& sorted)
{
    return sorted.empty() ? 0 : sorted.front();
}

// The share of orders the perfect player served, in percent (the least of its plays); 0 when a
// play failed (or a Relax round was not finished), and the level is not measured.
int32_t MadeShare(const LevelMeasure& measure)
{
    int32_t made = 100;
    bool any = false;
    for (const Play& play : measure.plays) {
        if (play.skill != Skill::Perfect)
            continue;
        any = true;
        const PlayResult& r = play.result;
        if (!r.error.empty())
            return 0;
        int32_t share = 100;
        if (measure.level.kind == LevelKind::Relax)
            share = r.won ? 100 : 0;
        else if (measure.level.kind == LevelKind::Challenge)
            share = r.lost == 0 ? 100 : r.served * 100 / std::max(r.served + r.lost, 1);
        else
            share = r.expected > 0 ? r.served * 100 / r.expected : 0;
        made = std::min(made, share);
    }
    return any ? made : 0;
}

bool Wins(const LevelMeasure& measure, const PlayResult& result, int32_t goal)
{
    switch (measure.level.kind) {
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

// The row of a measured level before the rise within its restaurant is enforced.
datagen::LevelNumbers MeasuredRow(const LevelMeasure& measure)
{
    datagen::LevelNumbers row;
    row.key = LevelKey(measure.level);
    row.name = measure.name;
    row.made = MadeShare(measure);
    const LevelRef& level = measure.level;
    const int32_t restaurant = RestaurantOf(level);
    const std::vector<int32_t> perfect = ScaledOf(measure, Skill::Perfect);
    const std::vector<int32_t> practised = ScaledOf(measure, Skill::Practised);
    const std::vector<int32_t> beginner = ScaledOf(measure, Skill::New);
    // Customers the perfect player lost are the level's difficulty, which the goals follow; a play
    // that failed measures nothing.
    const bool playable = row.made > 0;
    if (IsCampaign(level)) {
        const int32_t inRestaurant = level.number % datagen::LevelsPerRestaurant + 1;
        datagen::PlannedGoals(restaurant, inRestaurant, level.kind == LevelKind::Expert, row.goal, row.expert);
        if (playable) {
            row.goal = std::min(row.goal, Median(practised));
            if (level.kind == LevelKind::Story && restaurant == 1)
                row.goal = std::min(row.goal, Median(beginner));
            row.expert = std::min(row.expert, Lowest(perfect));
        }
    } else if (level.kind == LevelKind::Challenge) {
        std::array<int32_t, 3> medals {};
        datagen::PlannedMedals(restaurant, false, medals);
        row.goal = medals[0];
        row.expert = medals[2];
        if (playable) {
            row.goal = std::min(row.goal, Median(practised));
            if (restaurant == 1)
                row.goal = std::min(row.goal, Median(beginner));
            row.expert = std::min(row.expert, Lowest(perfect));
            row.goal = std::max(row.goal / MedalStep * MedalStep, MedalStep);
            row.expert = std::max(row.expert / MedalStep * MedalStep, row.goal + MedalStep);
        }
    } else {
        std::array<int32_t, 3> medals {};
        datagen::PlannedMedals(restaurant, true, medals);
        row.goal = medals[0];
        row.expert = medals[2];
        if (playable && Median(practised) > 0) {
            row.goal = RelaxMedalRounds[0] * Median(practised);
            row.expert = RelaxMedalRounds[2] * Median(practised);
        }
    }
    return row;
}

} // namespace

std::vector<datagen::LevelNumbers> SetLevelNumbers(const std::vector<LevelMeasure>& measures,
                                                   std::vector<std::string>& report)
{
    std::vector<datagen::LevelNumbers> rows;
    for (const LevelMeasure& measure : measures)
        rows.push_back(measure.kept && measure.plays.empty() ? *measure.kept : MeasuredRow(measure));
    // Within a restaurant the bands' lowest goals never fall: a band's lowest goal caps the goals
    // of the bands before it.
    for (size_t first = 0; first < rows.size(); first += datagen::LevelsPerRestaurant) {
        if (!IsCampaign(measures[first].level) || first + datagen::LevelsPerRestaurant > rows.size())
            break;
        int32_t laterGoal = std::numeric_limits<int32_t>::max();
        int32_t laterExpert = std::numeric_limits<int32_t>::max();
        for (size_t band = BandCount; band-- > 0;) {
            int32_t bandGoal = std::numeric_limits<int32_t>::max();
            int32_t bandExpert = std::numeric_limits<int32_t>::max();
            for (int32_t n = BandStarts[band]; n < BandStarts[band + 1]; ++n) {
                datagen::LevelNumbers& row = rows[first + static_cast<size_t>(n)];
                row.goal = std::min(row.goal, laterGoal);
                row.expert = std::min(row.expert, laterExpert);
                bandGoal = std::min(bandGoal, row.goal);
                bandExpert = std::min(bandExpert, row.expert);
            }
            laterGoal = bandGoal;
            laterExpert = bandExpert;
        }
    }
    int32_t practisedExpert = 0;
    int32_t beginnerLosses = 0;
    int32_t unplayable = 0;
    int32_t losing = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelMeasure& measure = measures[i];
        datagen::LevelNumbers& row = rows[i];
        if (measure.plays.empty())
            continue;
        if (IsCampaign(measure.level))
            row.goal = std::max(std::min(row.goal, row.expert - 1), 1);
        std::set<int32_t> unmade;
        std::string errors;
        for (int32_t skill = 0; skill < SkillCount; ++skill) {
            const std::vector<int32_t> money = ScaledOf(measure, static_cast<Skill>(skill));
            int32_t wins = 0;
            int32_t count = 0;
            for (const Play& play : measure.plays) {
                if (play.skill != static_cast<Skill>(skill))
                    continue;
                ++count;
                wins += Wins(measure, play.result, row.goal) ? 1 : 0;
                if (play.skill == Skill::Perfect)
                    unmade.insert(play.result.unmadeKinds.begin(), play.result.unmadeKinds.end());
                if (!play.result.error.empty())
                    errors = play.result.error;
            }
            row.skills[static_cast<size_t>(skill)] = { Median(money), count > 0 ? wins * 100 / count : 0 };
        }
        char line[512];
        if (!errors.empty()) {
            std::snprintf(line, sizeof line, "%s %s: %s", row.key.c_str(), row.name.c_str(), errors.c_str());
            report.emplace_back(line);
        }
        if (row.made == 0) {
            ++unplayable;
            std::snprintf(line, sizeof line, "%s %s: not measured (not made: %s); planned goals kept", row.key.c_str(),
                          row.name.c_str(), KindNames(unmade).c_str());
            report.emplace_back(line);
            continue;
        }
        if (row.made < 100) {
            ++losing;
            std::snprintf(line, sizeof line, "%s %s: the perfect player served %d %% of the orders", row.key.c_str(),
                          row.name.c_str(), row.made);
            report.emplace_back(line);
        }
        const bool campaign = IsCampaign(measure.level);
        if (campaign && row.skills[1].money >= row.expert)
            ++practisedExpert;
        if (campaign && RestaurantOf(measure.level) > 1 && row.skills[2].winPercent < 100)
            ++beginnerLosses;
        if (row.skills[0].winPercent < 50 || row.skills[1].winPercent < 50) {
            std::snprintf(line, sizeof line, "%s %s: won by the perfect player in %d %%, the practised in %d %% of the plays",
                          row.key.c_str(), row.name.c_str(), row.skills[0].winPercent, row.skills[1].winPercent);
            report.emplace_back(line);
        }
    }
    char summary[320];
    std::snprintf(summary, sizeof summary,
                  "%d level(s) not playable by the scripted player; the perfect player loses customers on %d; the "
                  "practised player reaches the expert goal on %d campaign level(s); the new player loses plays on %d "
                  "campaign level(s) after the first restaurant",
                  unplayable, losing, practisedExpert, beginnerLosses);
    report.emplace_back(summary);
    return rows;
}

} // namespace Vorn::calibrate
