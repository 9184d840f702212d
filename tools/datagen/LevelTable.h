#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// The level numbers measured by play (tools/calibrate): per level its goals and, for each of the
// four player skills (perfect, practised, new, learner), the median money, the share of plays
// won, the tip meter's fills and the share of plays that reached the expert goal. The
// table is source data of the generator, kept as text in tools/datagen/LevelNumbers.txt and built
// into it; the generator takes the goals from it.
//
// A row's key names the level: "S001".."S120" the story levels, "X001".."X120" the expert ones,
// "C1".."C8" the Challenge and "R1".."R8" the Relax levels of the restaurants. On story and
// expert levels goal and expert are the earning and expert goals in percent of the queued
// orders' prices, and money is in the same percent; on a Challenge level goal and expert are the
// bronze and gold medals in money and money is a run's; on a Relax level they are the bronze and
// gold medals of the bank and money is one round's.
struct LevelNumbers {
    struct Measure {
        int32_t money = 0;
        int32_t winPercent = 0;
        // How often the tip meter filled in the median play (its robot sent off at once); -1 on a
        // level without a tip meter.
        int32_t meterFills = -1;
        // The share of plays that reached the expert goal (a Challenge level's gold; a Relax
        // round finished), in percent.
        int32_t expertPercent = 0;
    };

    std::string key;
    int32_t goal = 0;
    int32_t expert = 0;
    // Of the orders queued, the percentage the perfect player served (the least of its plays);
    // 0 when the level could not be measured, and the goals are the planned ones.
    int32_t made = 100;
    std::array<Measure, 4> skills {};
    // The level's name, for the reader.
    std::string name;
};

constexpr int32_t CalibrationSkillCount = 4;

// Reads the table: "#" starts a comment line; every other line is "key goal expert made" then the
// money, win percentage, meter fills and expert percentage of each skill, then the name. False with the line's number and fault.
bool ParseLevelTable(const std::string& text, std::vector<LevelNumbers>& rows, std::string& error);
// The table's text, with its column header; ParseLevelTable reads it back to the same rows.
std::string FormatLevelTable(const std::vector<LevelNumbers>& rows);
// One row of it, without the line's end.
std::string FormatLevelRow(const LevelNumbers& row);

// The table built into the generator; false with the fault when it does not read.
bool BuiltInLevelTable(std::vector<LevelNumbers>& rows, std::string& error);
// The row of the key; null when the table has none.
const LevelNumbers* FindLevelNumbers(const std::vector<LevelNumbers>& rows, const std::string& key);

// "S001" for the first story level (index 0), "X001" in the expert campaign.
std::string CampaignLevelKey(int32_t index, bool expert);
// "C1" / "R1" for restaurant 1's Challenge / Relax level.
std::string ModeLevelKey(int32_t restaurant, bool relax);

} // namespace Vorn::datagen
