/*
 * Turns the level number table from text into rows and back, and builds the keys its rows are
 * found by. Parsing takes one row per line: a key, nineteen whole numbers, then the rest of the
 * line as the name. Formatting writes the same order separated by spaces, so its output can be
 * parsed again; a change to the columns has to be made on both sides. The parser stops at the
 * first bad line and reports its number.
 */
#include "tools/datagen/LevelTable.h"

#include <cstdio>
#include <sstream>

namespace Vorn::datagen {

// The table's text, written into the build by CMake from LevelNumbers.txt.
extern const char* const LevelNumbersText;

namespace {

bool ReadNumber(std::istringstream& in, int32_t& value)
{
    std::string word;
    // Nine characters at most keep the value within int32_t, so std::stoi below cannot throw for
    // range; 999999999 passes and 1000000000 is refused.
    if (!(in >> word) || word.empty() || word.size() > 9)
        return false;
    size_t at = word[0] == '-' ? 1 : 0;
    if (at == word.size())
        return false;
    // The whole word must be digits after an optional minus: "-1" reads, while "+5", "12.5" and
    // "7x" fail instead of being read in part.
    for (; at < word.size(); ++at) {
        if (word[at] < '0' || word[at] > '9')
            return false;
    }
    value = std::stoi(word);
    return true;
}

} // namespace

// On failure, rows keeps the lines read before the bad one, so callers must go by the result and
// not by whether rows is empty.
bool ParseLevelTable(const std::string& text, std::vector<LevelNumbers>& rows, std::string& error)
{
    rows.clear();
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the number in a message matches the line in the text.
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        LevelNumbers row;
        bool read = static_cast<bool>(in >> row.key) && ReadNumber(in, row.goal) && ReadNumber(in, row.expert) &&
                    ReadNumber(in, row.made);
        // Once read is false, the && chain takes nothing more from the line.
        for (LevelNumbers::Measure& measure : row.skills)
            read = read && ReadNumber(in, measure.money) && ReadNumber(in, measure.winPercent) &&
                   ReadNumber(in, measure.meterFills) && ReadNumber(in, measure.expertPercent);
        if (!read) {
            error = "level table line " + std::to_string(number) + ": a key and nineteen whole numbers are wanted";
            return false;
        }
        for (const LevelNumbers& earlier : rows) {
            if (earlier.key == row.key) {
                error = "level table line " + std::to_string(number) + ": " + row.key + " is listed twice";
                return false;
            }
        }
        std::getline(in, row.name);
        const size_t start = row.name.find_first_not_of(" \t");
        const size_t end = row.name.find_last_not_of(" \t\r");
        row.name = start == std::string::npos ? std::string() : row.name.substr(start, end - start + 1);
        rows.push_back(row);
    }
    return true;
}

std::string FormatLevelTable(const std::vector<LevelNumbers>& rows)
{
    std::string text =
        "# The level numbers measured by play: written by tools/calibrate, read by the data generator.\n"
        "# Story (S) and expert (X) levels: goals and money in percent of the queued orders' prices.\n"
        "# Challenge (C): bronze and gold medal and a run's money; Relax (R): bronze and gold medal of\n"
        "# the bank and one round's money. made: the share of orders the perfect player served.\n"
        "# Per skill: median money, percent of plays won, tip meter fills (its robot sent off at once;\n"
        "# -1: no tip meter), percent of plays that reached the expert goal.\n"
        "# key   goal expert made | perfect win fills exp | practised win fills exp | new  win fills exp | "
        "learner win fills exp | name\n";
    for (const LevelNumbers& row : rows)
        text += FormatLevelRow(row) + "\n";
    return text;
}

std::string FormatLevelRow(const LevelNumbers& row)
{
    char line[256];
    std::snprintf(line, sizeof line, "%-6s %5d %6d %4d", row.key.c_str(), row.goal, row.expert, row.made);
    std::string text = line;
    // Least widths that line the money up under the heading; a longer number shifts the columns
    // but still parses.
    static const int32_t moneyWidths[CalibrationSkillCount] = { 7, 9, 4, 7 };
    for (size_t s = 0; s < row.skills.size(); ++s) {
        const LevelNumbers::Measure& m = row.skills[s];
        std::snprintf(line, sizeof line, "   %*d %3d %5d %3d", moneyWidths[s], m.money, m.winPercent, m.meterFills,
                      m.expertPercent);
        text += line;
    }
    return text + "   " + row.name;
}

bool BuiltInLevelTable(std::vector<LevelNumbers>& rows, std::string& error)
{
    return ParseLevelTable(LevelNumbersText, rows, error);
}

// The result points into rows and is valid only until that vector changes; null if no row has the
// key.
const LevelNumbers* FindLevelNumbers(const std::vector<LevelNumbers>& rows, const std::string& key)
{
    for (const LevelNumbers& row : rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// The index counts from 0 and the key from 1: index 14 gives "S015", or "X015" for expert.
std::string CampaignLevelKey(int32_t index, bool expert)
{
    char key[16];
    std::snprintf(key, sizeof key, "%c%03d", expert ? 'X' : 'S', index + 1);
    return key;
}

// The restaurant number goes in unpadded and unshifted: 3 gives "C3" or "R3".
std::string ModeLevelKey(int32_t restaurant, bool relax)
{
    return (relax ? "R" : "C") + std::to_string(restaurant);
}

} // namespace Vorn::datagen
