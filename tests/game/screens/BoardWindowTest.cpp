// A level of each restaurant played in the real game in a real window on an X server of the
// test's own: the level is chosen and started from its begin-level page, a scripted player serves
// for a while, then the board pauses. The pictures of the start, the service and the pause go to
// the build folder for people to look at; the HUD is pinned by the hash of its pixels. The
// developer key that starts a level from the main menu ends it at once on its results page.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string BoardShotFolder() { return test::ShotFolder("board"); }

// The middle of the begin-level page's play button, at the right of its button row.
constexpr int32_t PlayButtonX = 690;
constexpr int32_t PlayButtonY = 560;

// The new player's first campaign reaches the level after it, so that its begin-level page opens
// without the menu chooser; its play button starts the level. The player serves each order 7
// seconds after seeing it, so that bubbles and meters fill the seats.
std::string LevelScript(int32_t level, const std::string& name)
{
    return test::NewPlayerScript() + "level " + std::to_string(level + 1) + " " + std::to_string(level) + "\n"
           "wait beginlevel\n"
           "updates 30\n"
           "shot " + name + "-begin\n"
           "click " + std::to_string(PlayButtonX) + " " + std::to_string(PlayButtonY) + "\n"
           "wait board\n"
           "updates 5\n"
           "move 0 0\n"
           "shot " + name + "-start\n"
           "play 1200 700\n"
           "move 0 0\n"
           "shot " + name + "-service\n"
           "pause\n"
           "updates 2\n"
           "shot " + name + "-paused\n"
           "quit\n";
}

struct RestaurantCase {
    const char* name;
    int32_t level;
    // The HUD's left and right corners at the level's start.
    uint64_t leftHud;
    uint64_t rightHud;
};

uint32_t PixelAt(const std::string& path, int32_t px, int32_t py)
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(path, request));
    if (picture == nullptr || picture->GetBits() == nullptr || px >= picture->width || py >= picture->height)
        return 0;
    return picture->GetBits()[static_cast<int64_t>(py) * picture->width + px];
}

int32_t Channel(uint32_t pixel, int32_t shift)
{
    return static_cast<int32_t>((pixel >> shift) & 0xFFu);
}

// The fourteenth level of each restaurant, a lunch with its full seat row. Each restaurant is a
// test of its own, in a game on an X server of its own, so that a sharded run plays them side by
// side: a window without the focus is an inactive game, whose board pauses.
const RestaurantCase LunchLevels[] = {
    { "diner", 13, 0x4a5bdf99be86bf38ull, 0x6fed7c2a32acba3aull },
    { "boardwalk", 28, 0xe0ec0027480eb805ull, 0x401211b133df0897ull },
    { "saloon", 43, 0x0c1fb93caef54157ull, 0x76c62cf4aa4aa50bull },
    { "city", 58, 0xb4d304ca9e3d7170ull, 0x2482966435f91f19ull },
    { "circus", 73, 0x5a91fa7ef2b0c7e6ull, 0xfd2820830ee3a5ffull },
    { "sportsbar", 88, 0xfad479b714ab7b57ull, 0x11e3e8cb44e33b9full },
    { "beachhut", 103, 0xf27b2d3f3f013a85ull, 0xae355843d77da7f8ull },
    { "pagoda", 118, 0x8cf4312e55e3145bull, 0xc0674abcf1cfb2d6ull },
};

class BoardWindowLevel : public test::GameTourTest, public testing::WithParamInterface<RestaurantCase> {};

TEST_P(BoardWindowLevel, StartsServesAndPausesInARealWindow)
{
    const RestaurantCase& restaurant = GetParam();
    const test::TempFolder folder(std::string("vorn-board-window-") + restaurant.name);
    const test::ChildRun run = PlayTour(folder, LevelScript(restaurant.level, restaurant.name), BoardShotFolder());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string start = BoardShotFolder() + restaurant.name + "-start.png";
    const std::string service = BoardShotFolder() + restaurant.name + "-service.png";
    const std::string paused = BoardShotFolder() + restaurant.name + "-paused.png";
    ASSERT_TRUE(std::filesystem::exists(start));
    ASSERT_TRUE(std::filesystem::exists(service));
    ASSERT_TRUE(std::filesystem::exists(paused));
    const std::string startShot = std::string(restaurant.name) + "-start";
    test::ExpectPins(BoardShotFolder(), { { startShot, Rect(0, 0, 200, 58), restaurant.leftHud },
                                   { startShot, Rect(620, 0, 180, 58), restaurant.rightHud } });
    // The pause dims the frame of the service to half, away from the pause picture.
    for (const auto& [px, py] : { std::pair { 20, 300 }, std::pair { 780, 590 }, std::pair { 400, 100 } }) {
        const uint32_t lit = PixelAt(service, px, py);
        const uint32_t dim = PixelAt(paused, px, py);
        for (const int32_t shift : { 0, 8, 16 })
            EXPECT_NEAR(Channel(dim, shift), Channel(lit, shift) * 127 / 255, 2) << px << "," << py;
    }
}

INSTANTIATE_TEST_SUITE_P(EachRestaurant, BoardWindowLevel, testing::ValuesIn(LunchLevels),
                         [](const testing::TestParamInfo<RestaurantCase>& restaurant) { return std::string(restaurant.param.name); });

class BoardWindow : public test::GameTourTest {};

// With the developer keys on, Ctrl+E (character 5) on the main menu starts the selected level and
// ends it at once as won: three updates later its results page shows, at the end of its
// animation, so a click on it changes nothing.
TEST_F(BoardWindow, TheDeveloperLevelKeyEndsTheSelectedLevelAtOnceOnItsResults)
{
    const test::TempFolder folder("vorn-board-window-devkey");
    const std::string script = test::NewPlayerScript() + "cheats\n"
                                                         "select 13\n"
                                                         "chars \x05\n"
                                                         "updates 3\n"
                                                         "move 0 0\n"
                                                         "shot devkey-results\n"
                                                         "click 400 300\n"
                                                         "updates 2\n"
                                                         "move 0 0\n"
                                                         "updates 2\n"
                                                         "shot devkey-clicked\n"
                                                         "quit\n";
    const test::ChildRun run = PlayTour(folder, script, BoardShotFolder(), { "-printresults" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("quorvane2: result level=13 mode=0 round=0 won=1 "), std::string::npos) << run.output;
    const std::string results = BoardShotFolder() + "devkey-results.png";
    const std::string clicked = BoardShotFolder() + "devkey-clicked.png";
    test::ExpectPins(BoardShotFolder(), { { "devkey-results", 0x190f2c01619c2420ull } });
    EXPECT_EQ(test::PictureHash(clicked), test::PictureHash(results)) << "the page was at its end already";
}

} // namespace
} // namespace Vorn
