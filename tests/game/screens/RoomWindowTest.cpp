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
    { "r1", { { "r1-breakfast", 6, 0xa1a785cf565e906full }, { "r1-lunch", 4, 0xd8bf9326f40eaeaeull },
              { "r1-dinner", 5, 0x37923c34d766da43ull } } },
    { "r2", { { "r2-breakfast", 21, 0x799053b4ebf7c996ull }, { "r2-lunch", 19, 0x030dba706847c2f6ull },
              { "r2-dinner", 20, 0x590224f14b0b8260ull } } },
    { "r3", { { "r3-breakfast", 36, 0x687ae08e84483183ull }, { "r3-lunch", 34, 0x66999c7f055d664aull },
              { "r3-dinner", 35, 0x4518367209ce870full } } },
    { "r4", { { "r4-breakfast", 51, 0x26ef3ac3acb7389cull }, { "r4-lunch", 49, 0xcb7f0e0a2639cb84ull },
              { "r4-dinner", 50, 0xf36028125214afd0ull } } },
    { "r5", { { "r5-breakfast", 69, 0x9b0ca911916667c6ull }, { "r5-lunch", 64, 0x7c2cd8f142689b2eull },
              { "r5-dinner", 68, 0xfa528152eec4b017ull } } },
    { "r6", { { "r6-breakfast", 84, 0x40a5efbe18bb5b0aull }, { "r6-lunch", 79, 0xcbb0cdd62b8becccull },
              { "r6-dinner", 83, 0x4e3f739ce1d84759ull } } },
    { "r7", { { "r7-breakfast", 99, 0x420086b7fc9717f8ull }, { "r7-lunch", 94, 0xc918707e146fd85cull },
              { "r7-dinner", 98, 0x4dc412b94e1cfa5aull } } },
    { "r8", { { "r8-breakfast", 114, 0x12c42a5148a4dd5full }, { "r8-lunch", 109, 0x2662df7f9e281398ull },
              { "r8-dinner", 110, 0x3a9d33cd5a3d178eull } } },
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
