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
    { "r1", { { "r1-breakfast", 6, 0xa3837ee251c2d267ull }, { "r1-lunch", 4, 0x9213df4968c7d434ull },
              { "r1-dinner", 5, 0x5575148ae9edf37eull } } },
    { "r2", { { "r2-breakfast", 21, 0xc25528000da2c758ull }, { "r2-lunch", 19, 0x59b2d91cfbcb2340ull },
              { "r2-dinner", 20, 0x2e1aa270db642cbdull } } },
    { "r3", { { "r3-breakfast", 36, 0xd96aed78d39f6c6eull }, { "r3-lunch", 34, 0xbf704043c48d91d3ull },
              { "r3-dinner", 35, 0x65dc4db3ba505c57ull } } },
    { "r4", { { "r4-breakfast", 51, 0x7cfdfdd6e9bdf0cdull }, { "r4-lunch", 49, 0x8e8fafa8feedf4dbull },
              { "r4-dinner", 50, 0xc8856083e5717ea2ull } } },
    { "r5", { { "r5-breakfast", 69, 0x677d4fa4ef0b5fe9ull }, { "r5-lunch", 64, 0xb56caccba2f2592cull },
              { "r5-dinner", 68, 0x619eafe7c4b95300ull } } },
    { "r6", { { "r6-breakfast", 84, 0x8469c19860c92af6ull }, { "r6-lunch", 79, 0xc9fc5a8ee4681e87ull },
              { "r6-dinner", 83, 0x02726d95865504dcull } } },
    { "r7", { { "r7-breakfast", 99, 0x0e24dd3be13894a3ull }, { "r7-lunch", 94, 0xed5397dc3f7edbc2ull },
              { "r7-dinner", 98, 0xa68980fae280aaa2ull } } },
    { "r8", { { "r8-breakfast", 114, 0x4e9458cc95ad20aeull }, { "r8-lunch", 109, 0xebfc86d52c508f89ull },
              { "r8-dinner", 110, 0xe24c7326fa4da19full } } },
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
