// Each restaurant's room at breakfast, lunch and dinner, in the real game's window on an X server
// of the test's own: a level of that meal starts from its begin-level page and the frame at its
// start is pinned by the hash of its pixels; the board's menu leads back to the main menu for the
// next. The pictures go to the build folder for people to look at.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn {
namespace {

using test::OwnXServer;
using test::PictureHash;
using test::RunGame;

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

struct RoomCase {
    const char* name;
    // A level of that restaurant and meal (its index modulo 3) without a lesson or a new kind of
    // customer to introduce, so that nothing covers the room at the start.
    int32_t level;
    uint64_t hash;
};

// A restaurant's rooms at its three meals.
struct RestaurantRooms {
    const char* name;
    RoomCase meals[3];
};

const RestaurantRooms Restaurants[] = {
    { "r1", { { "r1-breakfast", 6, 0xaae389f64e9a8768ull }, { "r1-lunch", 4, 0xc06587ee8bc1111dull },
              { "r1-dinner", 5, 0x2aa1736e1a3524d4ull } } },
    { "r2", { { "r2-breakfast", 21, 0x5a14c63460079d2aull }, { "r2-lunch", 19, 0x9d1c40795977bd03ull },
              { "r2-dinner", 20, 0x016f437d39c126bdull } } },
    { "r3", { { "r3-breakfast", 36, 0x28a4b5d55d99ffedull }, { "r3-lunch", 34, 0xd96ff329fabfa9a4ull },
              { "r3-dinner", 35, 0x787a7a61aa60a528ull } } },
    { "r4", { { "r4-breakfast", 51, 0xfeb2c8bbeeabe514ull }, { "r4-lunch", 49, 0x5dddcd6ee2edd42eull },
              { "r4-dinner", 50, 0x5a01f7b3479a7b6bull } } },
    { "r5", { { "r5-breakfast", 69, 0xfe8acc9b28429299ull }, { "r5-lunch", 64, 0x49081b9f83881858ull },
              { "r5-dinner", 68, 0x778d2f5913db2ea5ull } } },
    { "r6", { { "r6-breakfast", 84, 0x9e00182c6b239e71ull }, { "r6-lunch", 79, 0x6238b3f99edeaae3ull },
              { "r6-dinner", 83, 0xcaa70fb035c0bd8eull } } },
    { "r7", { { "r7-breakfast", 99, 0xfa3a8e8004111e06ull }, { "r7-lunch", 94, 0x3d847cfdc5185391ull },
              { "r7-dinner", 98, 0x1fe6a2129a2fa14bull } } },
    { "r8", { { "r8-breakfast", 114, 0xe9d8c616142a6cb5ull }, { "r8-lunch", 109, 0xa36db33b3744a585ull },
              { "r8-dinner", 110, 0xa6bf967d25a5bd50ull } } },
};

// A new player, then for each room of every restaurant: the level started from its begin-level
// page's play button, its first frames, and the board's menu button (767, 13) with its main-menu
// button (0). One game tours them all, so that the game starts once.
std::string RoomsScript()
{
    std::string script = test::NewPlayerScript() + "cheats\n";
    for (const RestaurantRooms& restaurant : Restaurants) {
        for (const RoomCase& room : restaurant.meals) {
            script += "seed 7\nselect " + std::to_string(room.level) + "\nlevel " + std::to_string(room.level + 1) + " " +
                      std::to_string(room.level) +
                      "\nwait beginlevel\nupdates 30\nclick 690 560\nwait board\nupdates 5\nmove 0 0\nshot " +
                      room.name + "\nclick 767 13\nwait dialog 5\npress 5 0\nwait mainmenu\nupdates 20\n";
        }
    }
    return script + "quit\n";
}

TEST(RoomWindow, EveryRestaurantShowsItsOwnRoomAtBreakfastLunchAndDinner)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    std::filesystem::create_directories(ShotFolder);
    for (const RestaurantRooms& restaurant : Restaurants) {
        for (const RoomCase& room : restaurant.meals)
            std::filesystem::remove(ShotFolder + room.name + ".png");
    }
    const test::TempFolder folder("vorn-room-window");
    folder.Write("rooms.txt", RoomsScript());
    const test::ChildRun run =
        RunGame(folder, { "-inputscript=" + folder.path + "rooms.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const RestaurantRooms& restaurant : Restaurants) {
        for (const RoomCase& room : restaurant.meals) {
            SCOPED_TRACE(room.name);
            const std::string path = ShotFolder + room.name + ".png";
            EXPECT_TRUE(std::filesystem::exists(path));
            EXPECT_EQ(PictureHash(path), room.hash) << std::hex << "got 0x" << PictureHash(path) << " for " << path;
        }
    }
}

} // namespace
} // namespace Vorn
