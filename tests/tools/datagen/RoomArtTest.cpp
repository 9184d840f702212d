// The restaurants' rooms and skies for each meal, as the level files name them and as the board
// draws them, and pictures of the menu screens that must hold the texts drawn on them.
#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/LevelSet.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/PixelLightness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace Vorn::datagen {
namespace {

const char* const Meals[] = { "breakfast", "lunch", "dinner" };

TEST(DataGenRooms, EveryStoryLevelShowsItsRestaurantsRoomAndSkyAtItsMeal)
{
    const test::TempFolder folder("datagen-rooms");
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    std::ifstream file(folder.path + "levels/Game.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string game = text.str();
    // Story levels carry no Mode; a level's meal is its index modulo 3.
    const std::regex level("<Level id=\"[^\"]*\" Stage=\"(\\d+)\"[^>]*>");
    int32_t index = 0;
    for (auto it = std::sregex_iterator(game.begin(), game.end(), level); it != std::sregex_iterator(); ++it, ++index) {
        const std::string element = it->str();
        SCOPED_TRACE(element.substr(0, 60));
        const int32_t restaurant = index / 15 + 1;
        const std::string prefix = "r" + std::to_string(restaurant) + "_" + Meals[index % 3];
        EXPECT_EQ(std::stoi((*it)[1].str()), restaurant);
        EXPECT_NE(element.find("RoomImage=\"" + prefix + "_room.png\""), std::string::npos);
        EXPECT_NE(element.find("CloudImage1=\"" + prefix + "_sky1.png\""), std::string::npos);
        EXPECT_NE(element.find("CloudImage2=\"" + prefix + "_sky2.png\""), std::string::npos);
    }
    EXPECT_EQ(index, 120);
}

TEST(DataGenRooms, EachRestaurantHasARoomAndTwoSkyPicturesForEachMeal)
{
    std::set<std::string> names;
    for (const DinerPicture& picture : DinerPictures()) {
        SCOPED_TRACE(picture.name);
        EXPECT_TRUE(names.insert(picture.name).second) << "one picture per name";
        EXPECT_EQ(picture.recipe.folder, "diners");
        if (picture.name.find("_room.png") != std::string::npos) {
            EXPECT_EQ(picture.recipe.width, 800);
            EXPECT_EQ(picture.recipe.height, 600);
        }
    }
    for (int32_t restaurant = 1; restaurant <= 8; ++restaurant) {
        for (const char* meal : Meals) {
            const std::string prefix = "r" + std::to_string(restaurant) + "_" + meal;
            for (const char* part : { "_room.png", "_sky1.png", "_sky2.png" })
                EXPECT_EQ(names.count(prefix + part), 1u) << prefix + part;
        }
    }
    EXPECT_EQ(names.size(), 72u);
}

TEST(DataGenRooms, DinnerFallsAtDuskOverTheOpenSkyOfTheBoardwalk)
{
    // The second restaurant's sky is open along the top; the board redraws those rows live.
    std::vector<uint32_t> rooms[3];
    for (const DinerPicture& picture : DinerPictures()) {
        for (int32_t meal = 0; meal < 3; ++meal) {
            if (picture.name == std::string("r2_") + Meals[meal] + "_room.png")
                rooms[meal] = DrawRecipe(picture.recipe).ToArgb();
        }
    }
    for (const auto& room : rooms)
        ASSERT_EQ(room.size(), 800u * 600u);
    // A spot of sky clear of the sun and the wheel.
    const size_t sky = 20 * 800 + 300;
    EXPECT_LT(PixelLightness(rooms[2][sky]), PixelLightness(rooms[0][sky]) - 0.15f) << "dusk is darker than the dawn";
    EXPECT_LT(PixelLightness(rooms[2][sky]), PixelLightness(rooms[1][sky]) - 0.15f) << "dusk is darker than noon";
    for (const auto& room : rooms)
        EXPECT_EQ(room[599 * 800 + 400] >> 24, 0xFFu) << "opaque to the bottom";
}

TEST(DataGenScreens, TheRelaxPanelHoldsTheNextBadgeLines)
{
    // The mode screen puts the panel at (538, 237), centres its texts on x 628 and writes the
    // next-badge line at y 454 with the threshold one line of 16-pixel text below it.
    ImageRecipe panel;
    ASSERT_TRUE(FindImageRecipe("IMAGE_MODE_RELAX_PANEL", panel));
    EXPECT_EQ(538 * 2 + panel.width, 628 * 2) << "centred on the texts";
    EXPECT_LE(538 + panel.width, 800) << "on the screen";
    EXPECT_GE(237 + panel.height, 454 + 2 * 20) << "below the second line";
    EXPECT_LE(237 + panel.height, 600);
}

} // namespace
} // namespace Vorn::datagen
