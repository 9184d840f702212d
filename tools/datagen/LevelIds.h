#pragma once

#include <cstdint>
#include <string>

namespace Vorn::datagen {

// The short name of restaurant r (1..8) that its levels' ids begin with.
std::string RestaurantShortName(int32_t restaurant);

// The id of level n (1..15) of restaurant r (1..8) in the story or the expert campaign.
std::string StoryLevelId(int32_t restaurant, int32_t level, bool expert);

} // namespace Vorn::datagen
