// The earning goals in money, as a player meets them level after level: never lower than an
// earlier level's of the same restaurant, whatever the player chose for the menus.

#include "tools/calibrate/LevelGoals.h"
#include "tools/calibrate/LevelPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::calibrate {

TEST(StoryGoals, NoLevelAsksForLessMoneyThanAnEarlierOneOfItsRestaurant)
{
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    for (const uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE("menus of seed " + std::to_string(seed));
        playground.ChooseMenus(seed);
        const std::vector<std::string> faults = FindFallingGoals(playground, LevelKind::Story);
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
}

} // namespace Vorn::calibrate
