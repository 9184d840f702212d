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
    { "r1", { { "r1-breakfast", 6, 0x0381bee67080bc9full }, { "r1-lunch", 4, 0xd878c87c0ad51199ull },
              { "r1-dinner", 5, 0x701903e7e106394eull } } },
    { "r2", { { "r2-breakfast", 21, 0x43ff8e96b9c19d27ull }, { "r2-lunch", 19, 0x051b20c3b57ead30ull },
              { "r2-dinner", 20, 0xce737f4065882590ull } } },
    { "r3", { { "r3-breakfast", 36, 0xcdaa0171e195e2c6ull }, { "r3-lunch", 34, 0x0f50fa7cd2f10a69ull },
              { "r3-dinner", 35, 0x1e664176b2e829f4ull } } },
    { "r4", { { "r4-breakfast", 51, 0x5572cd023daecb02ull }, { "r4-lunch", 49, 0x5c55f86f3b799168ull },
              { "r4-dinner", 50, 0x4d3e793a2868e3f4ull } } },
    { "r5", { { "r5-breakfast", 69, 0xf935f2b118d24d6aull }, { "r5-lunch", 64, 0x119e1d82bc97a279ull },
              { "r5-dinner", 68, 0x846f2614517d4abfull } } },
    { "r6", { { "r6-breakfast", 84, 0x1e754904299736a3ull }, { "r6-lunch", 79, 0xb4d844df30b8b6afull },
              { "r6-dinner", 83, 0xef4eb4e85b275cd4ull } } },
    { "r7", { { "r7-breakfast", 99, 0xa10ea69823a54001ull }, { "r7-lunch", 94, 0xd736355e6242efddull },
              { "r7-dinner", 98, 0xf819cff5a7f9394eull } } },
    { "r8", { { "r8-breakfast", 114, 0xb54f1ac0899c27c6ull }, { "r8-lunch", 109, 0xa3eb3ec6c2075b67ull },
              { "r8-dinner", 110, 0xfc3bfd43bfb08aa4ull } } },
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
