#pragma once

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelTable.h"

#include <cstdint>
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

// The level table from the measures, in their order. Goals follow these rules, starting from the
// generator's planned goals and only ever lowered from them:
// - the perfect player reaches the expert goal (gold on a Challenge level) in most plays: the
//   goal is at most the median of its plays (the scripted player now and then gets stuck, and
//   one such play should not set a level's goal);
// - the practised player reaches the earning goal (bronze) in most plays;
// - on the first restaurant's story levels and Challenge level the new player does too;
// - within a restaurant the lowest goal of each band of levels (1-3, 4-7, 8-11, 12-15) is at
//   least the one of the band before;
// - the earning goal stays below the expert goal.
// Relax medals are 10, 25 and 50 rounds of the practised player's median round. A level whose
// plays failed (or whose Relax round the perfect player did not finish) keeps its planned goals
// (capped by the rise); customers the perfect player lost only lower the measured goals.
// report gets one line per level that breaks a rule or could not be played, and a summary.
std::vector<datagen::LevelNumbers> SetLevelNumbers(const std::vector<LevelMeasure>& measures,
                                                   std::vector<std::string>& report);

} // namespace Vorn::calibrate
