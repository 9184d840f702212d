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
    { "r1", { { "r1-breakfast", 6, 0xe85a1f8027ca84b6ull }, { "r1-lunch", 4, 0x3238ee232dd2d2a6ull },
              { "r1-dinner", 5, 0x175def7ca8f21945ull } } },
    { "r2", { { "r2-breakfast", 21, 0xd32c0a5f25121049ull }, { "r2-lunch", 19, 0x4e5fc3efb169ab85ull },
              { "r2-dinner", 20, 0x4e6cd01a7263285aull } } },
    { "r3", { { "r3-breakfast", 36, 0xc4a2489d7db10a0full }, { "r3-lunch", 34, 0xe8eabc8498f0ddf3ull },
              { "r3-dinner", 35, 0xb4d0ae8693255407ull } } },
    { "r4", { { "r4-breakfast", 51, 0xe7cd9b4afd5cf0daull }, { "r4-lunch", 49, 0xb51c8ebd77936534ull },
              { "r4-dinner", 50, 0x399243d99fb446ddull } } },
    { "r5", { { "r5-breakfast", 69, 0x069ea0184bc5cfe7ull }, { "r5-lunch", 64, 0xdec9fc19c6ec25b5ull },
              { "r5-dinner", 68, 0x59be9da784f78567ull } } },
    { "r6", { { "r6-breakfast", 84, 0xf53e874231fe43c1ull }, { "r6-lunch", 79, 0xf5bf9c5e74a0a926ull },
              { "r6-dinner", 83, 0x725d2131688604feull } } },
    { "r7", { { "r7-breakfast", 99, 0x79b3871e0e4543e6ull }, { "r7-lunch", 94, 0x82be8058c89b7415ull },
              { "r7-dinner", 98, 0xecef2eb089548057ull } } },
    { "r8", { { "r8-breakfast", 114, 0xb6fa605565f73117ull }, { "r8-lunch", 109, 0x36ed765f3a2579b7ull },
              { "r8-dinner", 110, 0x024397700d4e28ddull } } },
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
