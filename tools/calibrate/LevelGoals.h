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
// Goals come from rules, never from what a level measured, so that they rise steadily and do not
// move with the seeds played: a story or expert level's from its campaign's rule
// (datagen::PlannedGoals), which rises through each restaurant and across the campaign; a
// Challenge or Relax level's medals from its restaurant's plan (datagen::PlannedMedals). Where a
// level is too hard for the rules below, its customers are eased, not its goals.
//
// Rules, each break reported against its level (breaks):
// - the learner wins every play of the first restaurant's story levels and of the first story
//   level of every later restaurant;
// - the practised player wins at least 8 of every 9 plays of every level, and on a level with a
//   tip meter fills it at least once in as many;
// - the perfect player reaches the expert goal (a Challenge level's gold; on a Relax level it
//   finishes every round, which fills the bank to each medal in time) in every play, and serves
//   every order of a campaign level;
// - every play finished.
// Of the levels the learner must win that have a tip meter, it fills the meter (in its median
// play) on most; report gets a line when it does not, one line per break and a summary.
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
