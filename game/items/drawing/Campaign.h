#pragma once

#include <cstdint>

namespace Vorn {

// The levels of one restaurant, a stage of a campaign: five days of breakfast, lunch and dinner.
constexpr int32_t LevelsPerStage = 15;

} // namespace Vorn
