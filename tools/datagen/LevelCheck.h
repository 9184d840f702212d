#pragma once

#include <string>
#include <vector>

namespace Vorn {
class ItemCatalog;
class LevelParser;
} // namespace Vorn

namespace Vorn::datagen {

// Loads the level data of a generated data folder through the game's own readers and draws
// every level's customers with its fixed seed: a parse error, an empty or oversized queue, an
// order the level cannot make, or a value out of range is a fault. Writes the difficulty table
// (level, mode, customers, distinct dishes, stations) to tablePath.
std::vector<std::string> CheckLevelSet(const std::string& dataFolder, const std::string& tablePath);

// The Challenge and Relax menus of a loaded level file (its modes "M1".."M8", names resolved by
// the catalogue): menu i holds, once each, every meal entry of unlock tier 5i or below (what the
// story has offered by the end of restaurant i) and none above; M1 the tip meter, the treat tray
// and the Cookie and Speed power-ups of the upgrades, the later menus every upgrade and power-up;
// each menu holds the one before it; the mode levels of restaurant i play menu i. One message per
// fault.
std::vector<std::string> CheckModeLists(LevelParser& game, const ItemCatalog& catalog);

} // namespace Vorn::datagen
