// The level ids stand apart from the level set: the string table keys its level names by them, and
// the string ids the game compiles against are written from that table before the game is built.

#include "tools/datagen/LevelIds.h"

#include "tools/datagen/LevelSet.h"

#include <cstddef>

namespace Vorn::datagen {

namespace {

const char* const ShortNames[RestaurantCount] = {
    "Diner", "Cafe", "Trattoria", "Shack", "Lodge", "Stadium", "Steakhouse", "Orbit",
};
const char* const MealNames[] = { "Breakfast", "Lunch", "Dinner" };

} // namespace

std::string RestaurantShortName(int32_t restaurant)
{
    return ShortNames[static_cast<size_t>(restaurant - 1)];
}

std::string StoryLevelId(int32_t restaurant, int32_t level, bool expert)
{
    const int32_t day = (level - 1) / 3 + 1;
    return std::string(expert ? "Expert " : "") + RestaurantShortName(restaurant) + " " +
           MealNames[static_cast<size_t>((level - 1) % 3)] + " " + std::to_string(day);
}

} // namespace Vorn::datagen
