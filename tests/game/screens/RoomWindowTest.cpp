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
#include <vector>

namespace Vorn {
namespace {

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
    { "r1", { { "r1-breakfast", 6, 0x7f534b1125809f21ull }, { "r1-lunch", 4, 0x93674a86c5fdbedbull },
              { "r1-dinner", 5, 0x84c21e16761bb9ecull } } },
    { "r2", { { "r2-breakfast", 21, 0xdcd69394a07c1458ull }, { "r2-lunch", 19, 0x59845ac7554228c7ull },
              { "r2-dinner", 20, 0xfb519ca55a9371c4ull } } },
    { "r3", { { "r3-breakfast", 36, 0xd36dfbd0e9db3022ull }, { "r3-lunch", 34, 0xe8cf68ea4dbcbf08ull },
              { "r3-dinner", 35, 0x3a4468719f6e48c8ull } } },
    { "r4", { { "r4-breakfast", 51, 0xbfca01da6682fe64ull }, { "r4-lunch", 49, 0x37ddf61f7d14204full },
              { "r4-dinner", 50, 0x6c280498d6c42b9dull } } },
    { "r5", { { "r5-breakfast", 69, 0x85e4d027c9fe9167ull }, { "r5-lunch", 64, 0x361ff208c9b5a461ull },
              { "r5-dinner", 68, 0x11d55c5351de73bbull } } },
    { "r6", { { "r6-breakfast", 84, 0x47134d9dc3c0d900ull }, { "r6-lunch", 79, 0x7b3c1780fae49964ull },
              { "r6-dinner", 83, 0x60ae9f1b7a2b73f3ull } } },
    { "r7", { { "r7-breakfast", 99, 0x7c45eb82830a4a18ull }, { "r7-lunch", 94, 0x8898e3beab927b93ull },
              { "r7-dinner", 98, 0xee70fdaef08becb9ull } } },
    { "r8", { { "r8-breakfast", 114, 0xffbeb57eb23a19a0ull }, { "r8-lunch", 109, 0x8838ccd0910d0f75ull },
              { "r8-dinner", 110, 0xbdde04c36b20f37full } } },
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

class RoomWindow : public test::GameTourTest {};

TEST_F(RoomWindow, EveryRestaurantShowsItsOwnRoomAtBreakfastLunchAndDinner)
{
    std::vector<test::ShotPin> rooms;
    for (const RestaurantRooms& restaurant : Restaurants) {
        for (const RoomCase& room : restaurant.meals) {
            std::filesystem::remove(ShotFolder + room.name + ".png");
            rooms.emplace_back(room.name, room.hash);
        }
    }
    const test::TempFolder folder("vorn-room-window");
    const test::ChildRun run = PlayTour(folder, RoomsScript(), ShotFolder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    test::ExpectPins(ShotFolder, rooms);
}

} // namespace
} // namespace Vorn
