// The earning goals in money, as a player meets them level after level: never lower than an
// earlier level's of the same restaurant, whatever the player chose for the menus.

#include "game/board/Board.h"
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
    // Players with the menus the game draws for these seeds: the money goals hang on no choice.
    for (const uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE("menus of seed " + std::to_string(seed));
        playground.ChooseMenus(seed);
        const std::vector<std::string> faults = FindFallingGoals(playground, LevelKind::Story);
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
    const std::vector<std::string> faults = FindFallingGoals(playground, LevelKind::Expert);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(StoryGoals, TheMenusOfOtherSeedsAreOtherMenus)
{
    // A level started replays the saved choices; choosing again afterwards chooses anew.
    LevelPlayground playground;
    ASSERT_EQ(playground.GetError(), "");
    std::string error;
    ASSERT_NE(playground.Start({ LevelKind::Story, 20 }, error), nullptr) << error;
    std::vector<int32_t> first;
    for (int32_t index = 0; index < 30; ++index)
        first.push_back(playground.GetMenuChoice(index));
    bool differs = false;
    for (const uint32_t seed : { 2u, 3u, 4u }) {
        playground.ChooseMenus(seed);
        for (int32_t index = 0; index < 30; ++index)
            differs = differs || playground.GetMenuChoice(index) != first[static_cast<size_t>(index)];
    }
    EXPECT_TRUE(differs);
}

} // namespace Vorn::calibrate
