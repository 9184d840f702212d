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
    { "r1", { { "r1-breakfast", 6, 0xaefd4628d3d83104ull }, { "r1-lunch", 4, 0x73b322d41a3437f1ull },
              { "r1-dinner", 5, 0x7e0bf876f5b041f8ull } } },
    { "r2", { { "r2-breakfast", 21, 0x7c0d9ac61850849dull }, { "r2-lunch", 19, 0xbab6898bc7fb4613ull },
              { "r2-dinner", 20, 0x52362cce014b50a6ull } } },
    { "r3", { { "r3-breakfast", 36, 0x5a74b9f2793ee56dull }, { "r3-lunch", 34, 0x8ab5c5274253a0e4ull },
              { "r3-dinner", 35, 0x94c77500b488a5c4ull } } },
    { "r4", { { "r4-breakfast", 51, 0xf89a28e5d61710ffull }, { "r4-lunch", 49, 0x69d2f80e294c7353ull },
              { "r4-dinner", 50, 0xf48700d64cc83a63ull } } },
    { "r5", { { "r5-breakfast", 69, 0x916745999c1a0458ull }, { "r5-lunch", 64, 0x6dfd80fe86abe29dull },
              { "r5-dinner", 68, 0x29a15e389ffa1a95ull } } },
    { "r6", { { "r6-breakfast", 84, 0x410c10aa0fb54b2eull }, { "r6-lunch", 79, 0x99ecb40210ecf888ull },
              { "r6-dinner", 83, 0xe6cf7cdf663d5a7cull } } },
    { "r7", { { "r7-breakfast", 99, 0xe6430e43983f1737ull }, { "r7-lunch", 94, 0xad75c421d73485e3ull },
              { "r7-dinner", 98, 0xc190ac7492ed6654ull } } },
    { "r8", { { "r8-breakfast", 114, 0x1a3e2598dc67f435ull }, { "r8-lunch", 109, 0x2a712aee6ca0b82dull },
              { "r8-dinner", 110, 0xf540c29e7bfa567aull } } },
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
