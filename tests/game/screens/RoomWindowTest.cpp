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
    { "r1", { { "r1-breakfast", 6, 0x47197a788f1daf76ull }, { "r1-lunch", 4, 0xc35751b9c61edaafull },
              { "r1-dinner", 5, 0x9afe27ecb11fd208ull } } },
    { "r2", { { "r2-breakfast", 21, 0x5d3f143081d70b8cull }, { "r2-lunch", 19, 0x2af631224e479581ull },
              { "r2-dinner", 20, 0xb2971eb47f7a9d8cull } } },
    { "r3", { { "r3-breakfast", 36, 0x8f1b482dc746e31eull }, { "r3-lunch", 34, 0xb591ae9c98fa3b17ull },
              { "r3-dinner", 35, 0x45f3886acfbaae98ull } } },
    { "r4", { { "r4-breakfast", 51, 0xa2ac22ac1297d75dull }, { "r4-lunch", 49, 0x3584b65548c4ed20ull },
              { "r4-dinner", 50, 0xbcaefa6e82a09f2dull } } },
    { "r5", { { "r5-breakfast", 69, 0x0219af061e67c317ull }, { "r5-lunch", 64, 0x7adfdf47cca14552ull },
              { "r5-dinner", 68, 0xf40d3b20f6e2901full } } },
    { "r6", { { "r6-breakfast", 84, 0xfd2885feb040421cull }, { "r6-lunch", 79, 0x1a104fe2fd89c22bull },
              { "r6-dinner", 83, 0x5d8c030c939d795full } } },
    { "r7", { { "r7-breakfast", 99, 0xe8d56d1f56d89db8ull }, { "r7-lunch", 94, 0x7cb2147581cbb619ull },
              { "r7-dinner", 98, 0xbbdd947f3e4ade25ull } } },
    { "r8", { { "r8-breakfast", 114, 0x4208dffd3c73d724ull }, { "r8-lunch", 109, 0xa7716942af1dfcb8ull },
              { "r8-dinner", 110, 0x09c7a787f4d8767bull } } },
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
