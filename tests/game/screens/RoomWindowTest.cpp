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
    { "r1", { { "r1-breakfast", 6, 0x9aa5661b8420751bull }, { "r1-lunch", 4, 0x11f30d36194f4a5cull },
              { "r1-dinner", 5, 0x88a2dbe634cc1c29ull } } },
    { "r2", { { "r2-breakfast", 21, 0x23b2a9a8aea07c4bull }, { "r2-lunch", 19, 0xc78b275fcc0b7f02ull },
              { "r2-dinner", 20, 0x60336078a16187b7ull } } },
    { "r3", { { "r3-breakfast", 36, 0x9d22cc8e7e52116full }, { "r3-lunch", 34, 0xe56b32c18f5909c5ull },
              { "r3-dinner", 35, 0x1595eaa44cdb0b88ull } } },
    { "r4", { { "r4-breakfast", 51, 0x04de7ed780d52e9aull }, { "r4-lunch", 49, 0x9d44ab65d8b58f1aull },
              { "r4-dinner", 50, 0x8748e7eb108c3ae0ull } } },
    { "r5", { { "r5-breakfast", 69, 0x7475f62098ea6cffull }, { "r5-lunch", 64, 0xba3178e31654f195ull },
              { "r5-dinner", 68, 0xe2333b87225ef4dfull } } },
    { "r6", { { "r6-breakfast", 84, 0x3e1ef44072becee6ull }, { "r6-lunch", 79, 0x398a21e5fdd15960ull },
              { "r6-dinner", 83, 0xa11fec101a1fb136ull } } },
    { "r7", { { "r7-breakfast", 99, 0x272f6d8263f24caaull }, { "r7-lunch", 94, 0x19ef19094575fbc8ull },
              { "r7-dinner", 98, 0x029ff87c2f6db4c6ull } } },
    { "r8", { { "r8-breakfast", 114, 0x95effcbc56feb62dull }, { "r8-lunch", 109, 0x58d0ccc7e493b31bull },
              { "r8-dinner", 110, 0xc3b636e5e790138eull } } },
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
