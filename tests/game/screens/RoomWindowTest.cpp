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
    { "r1", { { "r1-breakfast", 6, 0x2a23aa74367dec38ull }, { "r1-lunch", 4, 0x1fec2b895d7d8b64ull },
              { "r1-dinner", 5, 0x61ef40c7db06b94cull } } },
    { "r2", { { "r2-breakfast", 21, 0x0eeadb474abaed24ull }, { "r2-lunch", 19, 0xd08997decc5d60d8ull },
              { "r2-dinner", 20, 0xec60fda8aa47b763ull } } },
    { "r3", { { "r3-breakfast", 36, 0x575cf57652a083c7ull }, { "r3-lunch", 34, 0xa199d388b1c47a54ull },
              { "r3-dinner", 35, 0x2c3ce3523297c871ull } } },
    { "r4", { { "r4-breakfast", 51, 0xb7a6fc77d7073a67ull }, { "r4-lunch", 49, 0xe2dd338acb4ee89full },
              { "r4-dinner", 50, 0xff9e08b08240387dull } } },
    { "r5", { { "r5-breakfast", 69, 0x9d0b5ffdde892195ull }, { "r5-lunch", 64, 0x8fc682b0e109797cull },
              { "r5-dinner", 68, 0xcb6058d5a77f141cull } } },
    { "r6", { { "r6-breakfast", 84, 0x4848e039f07f73c1ull }, { "r6-lunch", 79, 0x2679577b9e091703ull },
              { "r6-dinner", 83, 0xecb1b34dd887026eull } } },
    { "r7", { { "r7-breakfast", 99, 0xef4959b79abcd057ull }, { "r7-lunch", 94, 0x20fed396478bd181ull },
              { "r7-dinner", 98, 0x6ca123cff56c499cull } } },
    { "r8", { { "r8-breakfast", 114, 0xf4f3d2952aeee256ull }, { "r8-lunch", 109, 0x5796461907a7a54dull },
              { "r8-dinner", 110, 0x11dbd43985f7bb90ull } } },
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
