#pragma once

#include <cstdint>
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

// Every dish a new player can pick (PickPaths.h, after each least menu it can be picked after), on
// the earliest story level of its meal in each of the first restaurants that so many choices can
// come before: the level's customers, drawn from the loaded level file's records as the game
// draws them for the newest level, order it. Orders only grow with the menu and the level (a
// family's minimum level), so every later level of the restaurant and every larger menu orders
// it too. Needs the item coordinates and the catalogue of the data folder. One message per fault.
std::vector<std::string> CheckPicksOrdered(const std::string& dataFolder, LevelParser& game, ItemCatalog& catalog,
                                           int32_t restaurants);

// The earning goals in money of a campaign's level file (expert: GameExp.xml), over every menu a
// player can hold: a level's takings lie between its least and most planned ones
// (PlannedTakings; the drawn orders are checked to cost so), and no level can ask for less than
// the most an earlier level of its restaurant can ask. One message per fault.
std::vector<std::string> CheckGoalMoney(LevelParser& file, bool expert);

// The tip meter of a story or expert level against its queue (the orders' prices summed, the
// customers, the ticks between seatings): a player who serves everyone at four hearts (tips of 35 %
// of the prices) fills it at least once, though it empties over the time the queue takes to come
// (a full meter in meterSeconds; 0 never), and one who serves everyone at five hearts (50 %) fills
// it at most five times. Empty when it holds, else the fault.
std::string CheckTipMeter(int32_t meterFull, int32_t meterSeconds, int32_t takings, int32_t customers, int32_t slotWait);

// The story's customer introductions against the kinds its levels draw (by level index, each
// level's customer kinds; intros: each level's introduced kind, -1 for none): every kind is
// introduced on the level it first comes on, and no level introduces a kind that does not come
// there for the first time. One message per fault, naming the level (counted from 1) and the kind.
// customersShown: whether a player who meets the level for the first time sees the page of its
// customers, where the introduction is; a kind introduced where it does not show is a fault.
std::vector<std::string> CheckCustomerIntros(const std::vector<std::vector<int32_t>>& kinds,
                                             const std::vector<int32_t>& intros,
                                             const std::vector<bool>& customersShown);

// The Challenge and Relax menus of a loaded level file (its modes "M1".."M8", names resolved by
// the catalogue): menu i holds, once each, every meal entry of unlock tier 5i or below (what the
// story has offered by the end of restaurant i) and none above; M1 the tip meter, the treat tray
// and the Cookie and Speed power-ups of the upgrades, the later menus every upgrade and power-up;
// each menu holds the one before it; the mode levels of restaurant i play menu i. One message per
// fault.
std::vector<std::string> CheckModeLists(LevelParser& game, const ItemCatalog& catalog);

} // namespace Vorn::datagen
