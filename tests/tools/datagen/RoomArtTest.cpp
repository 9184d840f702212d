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
#include <map>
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

TEST(DataGenRooms, TheCornerWindowShowsTheCloudsOnlyThroughItsPaneBetweenTheMachines)
{
    // The board draws the frame picture at the top right, over the clouds that bob behind it
    // (rows 15 to 110); everywhere else the room must look as it is.
    const std::vector<DinerPicture> pictures = DinerPictures();
    std::map<std::string, const DinerPicture*> byName;
    for (const DinerPicture& picture : pictures)
        byName[picture.name] = &picture;
    int32_t windows = 0;
    for (int32_t restaurant = 1; restaurant <= RestaurantCount; ++restaurant) {
        if (RestaurantSkyKind(restaurant) != 2)
            continue;
        const std::vector<WallPiece> pieces = RoomWallPieces(restaurant);
        const auto window = std::find_if(pieces.begin(), pieces.end(),
                                         [](const WallPiece& piece) { return std::string(piece.name).find("window") != std::string::npos; });
        ASSERT_NE(window, pieces.end()) << "restaurant " << restaurant << " lists its window for the kitchen check";
        for (const char* meal : Meals) {
            const std::string prefix = "r" + std::to_string(restaurant) + "_" + meal;
            SCOPED_TRACE(prefix);
            const ImageRecipe& frameRecipe = byName.at(prefix + "_sky1.png")->recipe;
            const std::vector<uint32_t> frame = DrawRecipe(frameRecipe).ToArgb();
            const std::vector<uint32_t> room = DrawRecipe(byName.at(prefix + "_room.png")->recipe).ToArgb();
            const int32_t w = frameRecipe.width;
            const int32_t left = 800 - w;
            size_t pane = 0;
            size_t differ = 0;
            size_t outside = 0;
            for (int32_t y = 0; y < frameRecipe.height; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const uint32_t argb = frame[static_cast<size_t>(y * w + x)];
                    const auto boardX = static_cast<float>(left + x);
                    if (argb >> 24 == 0xFF) {
                        differ += argb != room[static_cast<size_t>(y * 800 + left + x)] ? 1u : 0u;
                    } else if (argb >> 24 == 0 && y >= 15 && y < 110) {
                        ++pane;
                        const bool inWindow = boardX >= window->x && boardX < window->x + window->w &&
                                              static_cast<float>(y) >= window->y && static_cast<float>(y) < window->y + window->h;
                        outside += inWindow ? 0u : 1u;
                    }
                }
            }
            EXPECT_EQ(differ, 0u) << "the frame is the room outside the pane";
            // The window stands in the 60 pixels the machines and what they hold leave free.
            EXPECT_GT(pane, 1000u) << "the clouds show through the pane";
            EXPECT_EQ(outside, 0u) << "the clouds show only inside the window the kitchen keeps in sight";
            ++windows;
        }
    }
    EXPECT_EQ(windows, 9);
}

// The widest span from the first to the last clear pixel of one row of a picture's rows
// [top, bottom): a window's pane, glazing bar and all.
int32_t WidestClearSpan(const std::vector<uint32_t>& argb, int32_t width, int32_t top, int32_t bottom)
{
    int32_t widest = 0;
    for (int32_t y = top; y < bottom; ++y) {
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t x = 0; x < width; ++x) {
            if (argb[static_cast<size_t>(y * width + x)] >> 24 != 0)
                continue;
            first = first < 0 ? x : first;
            last = x;
        }
        widest = std::max(widest, first < 0 ? 0 : last - first + 1);
    }
    return widest;
}

// The widths of the shapes a picture shows (alpha at least 128), each one run of touching pixels.
std::vector<int32_t> ShapeWidths(const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    std::vector<bool> seen(argb.size(), false);
    std::vector<int32_t> widths;
    for (size_t start = 0; start < argb.size(); ++start) {
        if (seen[start] || argb[start] >> 24 < 128)
            continue;
        int32_t left = width;
        int32_t right = -1;
        std::vector<size_t> open { start };
        seen[start] = true;
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            const auto x = static_cast<int32_t>(at % static_cast<size_t>(width));
            const auto y = static_cast<int32_t>(at / static_cast<size_t>(width));
            left = std::min(left, x);
            right = std::max(right, x);
            const int32_t near[4][2] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };
            for (const auto& n : near) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height)
                    continue;
                const auto next = static_cast<size_t>(n[1] * width + n[0]);
                if (!seen[next] && argb[next] >> 24 >= 128) {
                    seen[next] = true;
                    open.push_back(next);
                }
            }
        }
        widths.push_back(right - left + 1);
    }
    return widths;
}

TEST(DataGenRooms, TheCloudsBehindTheCornerWindowPassItsPaneWhole)
{
    // Through a pane narrower than a cloud a player sees a patch of the cloud's colour fill the
    // window, not a cloud.
    std::map<std::string, const DinerPicture*> byName;
    const std::vector<DinerPicture> pictures = DinerPictures();
    for (const DinerPicture& picture : pictures)
        byName[picture.name] = &picture;
    for (int32_t restaurant = 1; restaurant <= RestaurantCount; ++restaurant) {
        if (RestaurantSkyKind(restaurant) != 2)
            continue;
        for (const char* meal : Meals) {
            const std::string prefix = "r" + std::to_string(restaurant) + "_" + meal;
            SCOPED_TRACE(prefix);
            const ImageRecipe& frame = byName.at(prefix + "_sky1.png")->recipe;
            const int32_t pane = WidestClearSpan(DrawRecipe(frame).ToArgb(), frame.width, 15, 110);
            ASSERT_GT(pane, 20);
            const ImageRecipe& clouds = byName.at(prefix + "_sky2.png")->recipe;
            const std::vector<int32_t> widths = ShapeWidths(DrawRecipe(clouds).ToArgb(), clouds.width, clouds.height);
            ASSERT_FALSE(widths.empty());
            for (const int32_t width : widths)
                EXPECT_LT(width, pane * 3 / 4) << "a cloud " << width << " pixels wide behind a pane of " << pane;
        }
    }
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
