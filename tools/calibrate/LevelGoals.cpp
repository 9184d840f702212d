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

// On expert and mode levels the practised player wins at least WinsOf of every PlaysOf plays.
constexpr int32_t WinsOf = 8;
constexpr int32_t PlaysOf = 9;
// Story levels, in percent of plays: the practised player wins nearly all; the new player (a
// person who makes a move a second) at least half, so that seven in eight win within three tries;
// the learner half in the first restaurants and a quarter after; the perfect player reaches the
// expert goal in nearly all. The expert campaign's new player wins a quarter.
constexpr int32_t StoryPractisedWins = 95;
constexpr int32_t NewWins = 50;
constexpr int32_t LearnerWinsEarly = 50;
constexpr int32_t LearnerWinsLate = 25;
constexpr int32_t LearnerEarlyRestaurants = 2;
constexpr int32_t PerfectExpertReach = 90;
constexpr int32_t ExpertCampaignNewWins = 25;
// A ramp, not a wall: the new player's share of wins falls at most this many points from one
// story level to the next.
constexpr int32_t MostWinFall = 25;
// The expert goal is where the practised player's best shows: over a restaurant's story levels it
// reaches it on a third to two thirds of its plays; from this restaurant on on a third at least.
constexpr int32_t ExpertOpenTopFrom = 6;
// The most a campaign level's money can come to, in percent of its orders' prices: every customer
// served at five hearts.
constexpr int32_t MostMoney = 150;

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

// Whether the play reached the expert goal (a Challenge level's gold; on a Relax level it finished
// the round, which fills the bank to each medal in time).
bool ReachesExpert(const LevelRef& level, const PlayResult& r, int32_t expert)
{
    return IsCampaign(level) ? r.orderTotal > 0 && r.money >= GoalMoney(r.orderTotal, expert)
         : level.kind == LevelKind::Challenge ? r.money >= expert
                                              : r.won;
}

// A story level's expert goal asks for the practised player's best: the percentage it reaches on
// about half of its plays, a third to two thirds where its plays allow, never at or below the
// earning goal nor above what a level can pay. Without practised plays, the rule's.
int32_t MeasuredExpertGoal(const LevelRef& level, const std::vector<const Play*>& practised, int32_t goal, int32_t planned)
{
    if (practised.empty())
        return planned;
    const auto count = static_cast<int32_t>(practised.size());
    const auto reached = [&](int32_t percent) {
        int32_t n = 0;
        for (const Play* play : practised)
            n += ReachesExpert(level, play->result, percent) ? 1 : 0;
        return n;
    };
    // Distance of a share of n plays from half of them, in sixths of a play; a share outside a third
    // to two thirds lies farther than any inside. Of equal ones the percentage nearest the median
    // play's (where every play is alike, that one), then the lowest.
    const auto distance = [count](int32_t n) {
        return std::abs(6 * n - 3 * count) + (3 * n < count || 3 * n > 2 * count ? 6 * count : 0);
    };
    std::vector<int32_t> values;
    for (const Play* play : practised)
        values.push_back(Scaled(level, play->result));
    std::sort(values.begin(), values.end());
    const int32_t median = Median(values);
    int32_t best = std::min(goal + 1, MostMoney);
    for (int32_t percent = best + 1; percent <= MostMoney; ++percent) {
        const int32_t d = distance(reached(percent));
        const int32_t bestD = distance(reached(best));
        if (d < bestD || (d == bestD && std::abs(percent - median) < std::abs(best - median)))
            best = percent;
    }
    return best;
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
    enum { SkillLosses, PractisedLosses, ExpertMisses, Unplayed, PractisedMeters, MeterLevels, WinFalls, ExpertShares };
    int32_t unmeasured = 0;
    // Per story restaurant, the practised player's plays and those that reached the expert goal.
    std::array<int32_t, datagen::RestaurantCount> practisedPlays {};
    std::array<int32_t, datagen::RestaurantCount> practisedTops {};
    // The new player's share of wins on the story level before, -1 before the first.
    int32_t newWinsBefore = -1;
    for (const LevelMeasure& measure : measures) {
        if (measure.kept && measure.plays.empty()) {
            rows.push_back(*measure.kept);
            if (measure.level.kind == LevelKind::Story)
                newWinsBefore = measure.kept->skills[static_cast<size_t>(Skill::New)].winPercent;
            continue;
        }
        const LevelRef& level = measure.level;
        const bool story = level.kind == LevelKind::Story;
        const int32_t restaurant = RestaurantOf(level);
        std::vector<const Play*> all;
        for (const Play& play : measure.plays)
            all.push_back(&play);
        datagen::LevelNumbers row;
        row.key = LevelKey(level);
        row.name = measure.name;
        row.made = MadeShare(level, all);
        SetGoals(level, row);
        if (story && row.made > 0)
            row.expert = MeasuredExpertGoal(level, PlaysOfSkill(all, Skill::Practised), row.goal, row.expert);
        std::vector<std::string>& found = breaks[row.key];
        const auto breakRule = [&found, &report, &row](const std::string& text) {
            found.push_back(text);
            report.push_back(row.key + " " + row.name + ": " + text);
        };
        // Whether wins of count plays make at least the percentage.
        const auto atLeast = [](int32_t wins, int32_t count, int32_t percent) { return count > 0 && 100 * wins >= percent * count; };
        std::set<int32_t> unmade;
        std::string error;
        int32_t perfectTops = 0;
        for (int32_t s = 0; s < SkillCount; ++s) {
            const auto skill = static_cast<Skill>(s);
            const std::vector<const Play*> played = PlaysOfSkill(all, skill);
            int32_t wins = 0;
            int32_t tops = 0;
            for (const Play* play : played) {
                wins += Wins(level, play->result, row.goal) ? 1 : 0;
                tops += ReachesExpert(level, play->result, row.expert) ? 1 : 0;
                if (skill == Skill::Perfect)
                    unmade.insert(play->result.unmadeKinds.begin(), play->result.unmadeKinds.end());
                if (!play->result.error.empty())
                    error = play->result.error;
            }
            const auto count = static_cast<int32_t>(played.size());
            perfectTops = skill == Skill::Perfect ? tops : perfectTops;
            const std::vector<int32_t> fills = FillsOf(all, skill);
            row.skills[static_cast<size_t>(s)] = { Median(ScaledOf(level, all, skill)), count > 0 ? wins * 100 / count : 0,
                                                    fills.empty() ? -1 : Median(fills), count > 0 ? tops * 100 / count : 0 };
            const std::string plays = std::to_string(wins) + " of " + std::to_string(count) + " plays";
            if (skill == Skill::Practised && count > 0 &&
                (story ? !atLeast(wins, count, StoryPractisedWins) : wins * PlaysOf < count * WinsOf)) {
                ++counts[PractisedLosses];
                breakRule("the practised player wins " + plays);
            }
            if (skill == Skill::Practised && story) {
                practisedPlays[static_cast<size_t>(restaurant - 1)] += count;
                practisedTops[static_cast<size_t>(restaurant - 1)] += tops;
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
            const int32_t least = skill == Skill::New     ? (story ? NewWins : level.kind == LevelKind::Expert ? ExpertCampaignNewWins : 0)
                                : skill == Skill::Learner ? (!story ? 0 : restaurant <= LearnerEarlyRestaurants ? LearnerWinsEarly : LearnerWinsLate)
                                                          : 0;
            if (least > 0 && !atLeast(wins, count, least)) {
                ++counts[SkillLosses];
                breakRule(std::string(skill == Skill::New ? "the new player" : "the learner") + " wins " + plays +
                          ", fewer than " + std::to_string(least) + " %");
            }
        }
        if (story) {
            const int32_t newWins = row.skills[static_cast<size_t>(Skill::New)].winPercent;
            if (newWinsBefore >= 0 && newWins < newWinsBefore - MostWinFall) {
                ++counts[WinFalls];
                breakRule("the new player's wins fall from " + std::to_string(newWinsBefore) + " % on the level before to " +
                          std::to_string(newWins) + " %");
            }
            newWinsBefore = newWins;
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
        // The perfect player reaches the expert goal in nearly every play, and on a campaign level
        // serves every order.
        const std::vector<const Play*> perfect = PlaysOfSkill(all, Skill::Perfect);
        if (!perfect.empty() && (100 * perfectTops < PerfectExpertReach * static_cast<int32_t>(perfect.size()) ||
                                 (IsCampaign(level) && row.made < 100))) {
            ++counts[ExpertMisses];
            breakRule("the perfect player reaches the expert goal in " + std::to_string(perfectTops) + " of " +
                      std::to_string(perfect.size()) + " plays and serves " + std::to_string(row.made) + " % of the orders");
        }
        rows.push_back(row);
    }
    // Over each restaurant's story levels the practised player reaches the expert goal on a third
    // to two thirds of its plays (a third at least in the last restaurants): the break stands
    // under the restaurant's last level.
    for (int32_t r = 0; r < datagen::RestaurantCount; ++r) {
        const int32_t plays = practisedPlays[static_cast<size_t>(r)];
        const int32_t tops = practisedTops[static_cast<size_t>(r)];
        if (plays == 0 || (3 * tops >= plays && (r + 1 >= ExpertOpenTopFrom || 3 * tops <= 2 * plays)))
            continue;
        ++counts[ExpertShares];
        const LevelRef last { LevelKind::Story, (r + 1) * datagen::LevelsPerRestaurant - 1 };
        const std::string text = "restaurant " + std::to_string(r + 1) + ": the practised player reaches the expert goal in " +
                                 std::to_string(tops) + " of " + std::to_string(plays) + " plays";
        breaks[LevelKey(last)].push_back(text);
        report.push_back(LevelKey(last) + " " + text);
    }
    for (auto it = breaks.begin(); it != breaks.end();)
        it = it->second.empty() ? breaks.erase(it) : std::next(it);
    char summary[700];
    std::snprintf(summary, sizeof summary,
                  "%zu level(s) break a rule: the new player or the learner wins too few plays on %d, the new player's "
                  "wins fall too steeply on %d, the practised player wins too few plays on %d and fills the tip meter in "
                  "fewer than %d of %d on %d, the perfect player misses the expert goal on %d, the practised player's "
                  "share of expert goals is out of bounds in %d restaurant(s), plays failed on %d, %d could not be measured",
                  breaks.size(), counts[SkillLosses], counts[WinFalls], counts[PractisedLosses], WinsOf, PlaysOf,
                  counts[PractisedMeters], counts[ExpertMisses], counts[ExpertShares], counts[Unplayed], unmeasured);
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
