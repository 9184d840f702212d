#pragma once

#include <string>
#include <vector>

namespace Vorn::datagen {

// Loads the level data of a generated data folder through the game's own readers and draws
// every level's customers with its fixed seed: a parse error, an empty or oversized queue, an
// order the level cannot make, or a value out of range is a fault. Writes the difficulty table
// (level, mode, customers, distinct dishes, stations) to tablePath.
std::vector<std::string> CheckLevelSet(const std::string& dataFolder, const std::string& tablePath);

} // namespace Vorn::datagen
