#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
struct MenuItemInfo;
} // namespace Vorn

namespace Vorn::datagen {

// The restaurant kitchens: per restaurant one layout file per meal and one belt path.
//
// Every meal's file places every station of that meal, each under the id the level reader
// activates it by, so that a choice made in an earlier restaurant stays on the menu; the stations
// of different meals share the machines' home spots, so one position plan serves the three files.
// Read under the define "All" (all-meal endless play) a file holds its meal's kitchen and the
// other meals' machines that fit its free spots.

constexpr int32_t MealCount = 3;
// The belt's spacing in path points; a belt needs at least 2 x spacing + 31 points.
constexpr int32_t BeltSpacing = 50;

// "layouts/r<n>_breakfast.xml" (lunch, dinner), relative to "levels/"; meal 0 breakfast, 1 lunch,
// 2 dinner.
std::string LayoutFileName(int32_t restaurant, int32_t meal);
// "paths/r<n>.path", relative to "levels/".
std::string BeltPathName(int32_t restaurant);
// The parser define of a meal: "Breakfast", "Lunch" or "Dinner".
const char* MealDefine(int32_t meal);
// The id of the expert campaign's station list of band 0 to 3 ("x<r>a" to "x<r>d").
std::string ExpertListId(int32_t restaurant, int32_t band);

// The station ids a meal's layout places when everything is active.
const std::vector<std::string>& MealStationIds(int32_t meal);
// The ids the tutorial lessons of the first restaurant point at, over its three meals.
const std::vector<std::string>& LessonStationIds();

// The layout ids a menu entry activates when a level places the stations of the player's menu.
void AddActivatedStationIds(const MenuItemInfo& entry, std::set<std::string>& ids);

// The layout file's text and a belt path's bytes (the restaurants share one belt); deterministic.
std::string LayoutFileText(int32_t restaurant, int32_t meal);
std::vector<uint8_t> BeltPathBytes();

// Writes every layout under dataFolder + "levels/layouts/" and every belt path under
// dataFolder + "levels/paths/". False with a message naming the file on failure.
bool WriteLayoutFiles(const std::string& dataFolder, std::string& error);

} // namespace Vorn::datagen
