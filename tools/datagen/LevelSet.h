#pragma once

#include "tools/datagen/LevelIds.h"

#include "game/items/drawing/Campaign.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

constexpr int32_t RestaurantCount = 8;
// What one entry of an order costs, whatever the dish ("Coords.xml"); a snack tray holding a side
// costs one more.
constexpr int32_t OrderEntryPrice = 12;
constexpr int32_t LevelsPerRestaurant = LevelsPerStage;

// The level files name a layout file per restaurant and meal ("levels/layouts/"); while the
// generator did not write them, the check let those names pass with a notice.
constexpr bool WritesLayoutFiles = true;

// Writes the level data under dataFolder + "levels/": "Game.xml" (story, Challenge and Relax
// levels), "GameExp.xml" (the expert campaign), one customer file per restaurant under
// "customers/", "ComplexItems.xml", "Coords.xml", and the kitchens: three layouts per restaurant
// under "layouts/" and one belt path per restaurant under "paths/".
// Deterministic. False with a message naming the file on failure.
bool WriteLevelSet(const std::string& dataFolder, std::string& error);

// The pictures restaurant r (1..8) names for its levels of a meal (0 breakfast, 1 lunch, 2
// dinner), under "images/diners/": which 0 the room, 1 and 2 the cloud pictures.
std::string DinerPictureName(int32_t restaurant, int32_t meal, int32_t which);
// How the board draws restaurant r's sky (its levels' SpecialDraw): 0 not at all, 1 two cloud
// strips scrolling over the top band, 2 a corner window whose frame is cloud picture 1.
int32_t RestaurantSkyKind(int32_t restaurant);

// The named dish nodes of "ComplexItems.xml", for the check.
const std::vector<std::string>& ComplexItemNames();

// How many customers a story (or expert) level of restaurant r (1..8), level n (1..15) queues.
int32_t PlannedCustomers(int32_t restaurant, int32_t level, bool expert);
// The entries each of its orders has, whatever the player's menu.
int32_t PlannedMaxEntries(int32_t restaurant, int32_t level, bool expert);
// The entries of all its orders but the dogs' biscuits: its takings are this many and
// PlannedDogWalkers times OrderEntryPrice, and a unit more for each snack tray holding a side.
int32_t PlannedEntries(int32_t restaurant, int32_t level, bool expert);
// How many dog walkers it queues: each orders the dog's biscuit beside a meal of PlannedMaxEntries.
int32_t PlannedDogWalkers(int32_t restaurant, int32_t level, bool expert);
// Its takings whatever the player's menu: the least, or (most) the most they can come to, a lunch's
// customers each ordering the one dearer dish (at most once an order).
int32_t PlannedTakings(int32_t restaurant, int32_t level, bool expert, bool most);

// The goals story (or expert) level n (1..15) of restaurant r has without a measured row in the
// level table (LevelTable.h): earning and expert goal in percent of the orders' prices.
void PlannedGoals(int32_t restaurant, int32_t level, bool expert, int32_t& earn, int32_t& expertGoal);
// Likewise the bronze, silver and gold medal money of restaurant r's Challenge or Relax level.
void PlannedMedals(int32_t restaurant, bool relax, std::array<int32_t, 3>& medals);

} // namespace Vorn::datagen
