// Each restaurant's room at breakfast, lunch and dinner, in the real game's window on an X server
// of the test's own: a level of that meal starts from its begin-level page and the frame at its
// start is pinned by the hash of its pixels; the board's menu leads back to the main menu for the
// next. The pictures go to the build folder for people to look at.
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

std::string RoomShotFolder() { return test::ShotFolder("rooms"); }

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
    { "r1", { { "r1-breakfast", 6, 0x82a9c01d33baebabull }, { "r1-lunch", 4, 0x4606f70d6befb7bcull },
              { "r1-dinner", 5, 0x7f4a2139ad05cb6aull } } },
    { "r2", { { "r2-breakfast", 21, 0xfd8931997dbb8badull }, { "r2-lunch", 19, 0x6d8168e67ea2f21aull },
              { "r2-dinner", 20, 0xf1b2fa419e5cd35dull } } },
    { "r3", { { "r3-breakfast", 36, 0x8411a1d66df34860ull }, { "r3-lunch", 34, 0xafa22a1fec28379aull },
              { "r3-dinner", 35, 0x2b1f6f3cba960dddull } } },
    { "r4", { { "r4-breakfast", 51, 0x52213ff6cd9706fdull }, { "r4-lunch", 49, 0xdb023ded1c2152b4ull },
              { "r4-dinner", 50, 0xe9c102b68ddadafcull } } },
    { "r5", { { "r5-breakfast", 69, 0x196e2dbd26b1e317ull }, { "r5-lunch", 64, 0xd9c0e44f640dfe98ull },
              { "r5-dinner", 68, 0x27e5ae518d4b28e7ull } } },
    { "r6", { { "r6-breakfast", 84, 0x5677be6c7cfb7184ull }, { "r6-lunch", 79, 0xb4ae9fa7ff0fefa4ull },
              { "r6-dinner", 83, 0x53a68b885a636db8ull } } },
    { "r7", { { "r7-breakfast", 99, 0xd173c8bc8e217954ull }, { "r7-lunch", 94, 0x84026dc38505bf80ull },
              { "r7-dinner", 98, 0xda429f640f0df821ull } } },
    { "r8", { { "r8-breakfast", 114, 0x88833fb0692115e3ull }, { "r8-lunch", 109, 0x2ef8fec26972a58full },
              { "r8-dinner", 110, 0x39681d272b916e50ull } } },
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
            std::filesystem::remove(RoomShotFolder() + room.name + ".png");
            rooms.emplace_back(room.name, room.hash);
        }
    }
    const test::TempFolder folder("vorn-room-window");
    const test::ChildRun run = PlayTour(folder, RoomsScript(), RoomShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    test::ExpectPins(RoomShotFolder(), rooms);
}

} // namespace
} // namespace Vorn
