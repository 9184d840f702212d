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
    { "r1", { { "r1-breakfast", 6, 0xfa7183c2a529408full }, { "r1-lunch", 4, 0x8cffd16ec7c34b9cull },
              { "r1-dinner", 5, 0xe8d433d0aea7fe6dull } } },
    { "r2", { { "r2-breakfast", 21, 0x8eb646e6e60dc5c1ull }, { "r2-lunch", 19, 0x855c7a58bddf8edaull },
              { "r2-dinner", 20, 0x1fafadd96c0771bcull } } },
    { "r3", { { "r3-breakfast", 36, 0xe2158bf9a207e0cbull }, { "r3-lunch", 34, 0xa6bee542591e7ccfull },
              { "r3-dinner", 35, 0xde5b41a0de6e2ffdull } } },
    { "r4", { { "r4-breakfast", 51, 0xf82978a342b492a9ull }, { "r4-lunch", 49, 0xb556271b39ae72d7ull },
              { "r4-dinner", 50, 0x17fe863846137776ull } } },
    { "r5", { { "r5-breakfast", 69, 0x8f49a1696edf5dacull }, { "r5-lunch", 64, 0x46669f79aac42543ull },
              { "r5-dinner", 68, 0x3f921e24a77062bcull } } },
    { "r6", { { "r6-breakfast", 84, 0x47435e9fb83723c0ull }, { "r6-lunch", 79, 0xe9066604d5121bc8ull },
              { "r6-dinner", 83, 0x6029222b902c805cull } } },
    { "r7", { { "r7-breakfast", 99, 0x9664b7dc471273dbull }, { "r7-lunch", 94, 0x0f9bc9dac3f53967ull },
              { "r7-dinner", 98, 0x0fb83c2f77101d98ull } } },
    { "r8", { { "r8-breakfast", 114, 0x01cddeb4db844815ull }, { "r8-lunch", 109, 0xa41fcd4c445da055ull },
              { "r8-dinner", 110, 0x49c0a8f3845fa22dull } } },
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
