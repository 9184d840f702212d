#pragma once

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelTable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::calibrate {

struct Play {
    Skill skill = Skill::Perfect;
    uint32_t seed = 1;
    PlayResult result;
};

// What was measured of one level: its plays, or (when it was not played this time) its row as
// the table had it.
struct LevelMeasure {
    LevelRef level;
    std::string name;
    std::vector<Play> plays;
    std::optional<datagen::LevelNumbers> kept;
};

// The level table from the measures, in their order, and the rules the level set is held to.
//
// Earning goals come from rules, never from what a level measured, so that they rise steadily and
// do not move with the seeds played: a story or expert level's from its campaign's rule
// (datagen::PlannedGoals), which rises through each restaurant and across the campaign; a
// Challenge or Relax level's medals from its restaurant's plan (datagen::PlannedMedals). Where a
// level is too hard for the rules below, its customers are eased, not its goals. A story level's
// expert goal is where skill shows: the percentage the practised player reaches on about half of
// its plays (a third to two thirds where its plays spread so), above the earning goal and at most
// every customer at five hearts; the expert campaign's follows its rule.
//
// Rules, each break reported against its level (breaks):
// - on a story level the practised player wins at least 95 % of its plays, the new player at least
//   half (so seven in eight win within three tries), the learner at least half in the first two
//   restaurants and a quarter after; the new player's share of wins falls at most 25 points from
//   one story level to the next (a ramp, not a wall);
// - on an expert level the practised player wins at least 8 of every 9 plays, the new player a
//   quarter; on a mode level the practised player 8 of every 9;
// - over each restaurant's story levels the practised player reaches the expert goal on a third
//   to two thirds of its plays (in the last three restaurants on a third at least): the break
//   stands under the restaurant's last level;
// - the practised player fills the tip meter, on a level that has one, in 8 of every 9 plays;
// - the perfect player reaches the expert goal (a Challenge level's gold; on a Relax level it
//   finishes every round, which fills the bank to each medal in time) in at least 90 % of its
//   plays, and serves every order of a campaign level;
// - every play finished.
// report gets one line per break and a summary.
std::vector<datagen::LevelNumbers> SetLevelNumbers(const std::vector<LevelMeasure>& measures,
                                                   std::map<std::string, std::vector<std::string>>& breaks,
                                                   std::vector<std::string>& report);

// The levels of a campaign (story or expert) whose earning goal in money, as the board reckons it
// for a player who has just reached the level, lies below the goal of an earlier level of the same
// restaurant: a player who met a goal is never asked for less further on. One line per such
// level, naming it, its goal and the earlier, higher one.
std::vector<std::string> FindFallingGoals(LevelPlayground& playground, LevelKind campaign);

// The table as the tool prints it: each row, and under a row that breaks a rule its breaks.
std::string FormatTableWithBreaks(const std::vector<datagen::LevelNumbers>& rows,
                                  const std::map<std::string, std::vector<std::string>>& breaks);

} // namespace Vorn::calibrate
