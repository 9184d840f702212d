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
    { "r1", { { "r1-breakfast", 6, 0x0505513359eb61fbull }, { "r1-lunch", 4, 0x7a699c15eabe051dull },
              { "r1-dinner", 5, 0x875af799f256e93bull } } },
    { "r2", { { "r2-breakfast", 21, 0x5947d7de81a2dd75ull }, { "r2-lunch", 19, 0x15270387cd20dfdbull },
              { "r2-dinner", 20, 0x8fd3d48507de5906ull } } },
    { "r3", { { "r3-breakfast", 36, 0x08243a1f15da92a8ull }, { "r3-lunch", 34, 0x33ae75cc584ef0afull },
              { "r3-dinner", 35, 0x4560aa499a19c13dull } } },
    { "r4", { { "r4-breakfast", 51, 0x45b4637d483712bdull }, { "r4-lunch", 49, 0xacdb15fb5fcc8e2full },
              { "r4-dinner", 50, 0xf77d8146b34e4dd1ull } } },
    { "r5", { { "r5-breakfast", 69, 0x41684f27d41c7e6cull }, { "r5-lunch", 64, 0xf59c51a64250dab4ull },
              { "r5-dinner", 68, 0xaf3ba20dd25e2993ull } } },
    { "r6", { { "r6-breakfast", 84, 0xa769894322b855e3ull }, { "r6-lunch", 79, 0x47a6da54d4658b39ull },
              { "r6-dinner", 83, 0x34d97953d40ac7b7ull } } },
    { "r7", { { "r7-breakfast", 99, 0x843b8fd920b5c164ull }, { "r7-lunch", 94, 0x2c1ac8af3b1ca7ceull },
              { "r7-dinner", 98, 0x41caa1c0d7c61ac8ull } } },
    { "r8", { { "r8-breakfast", 114, 0x6185c5a475f996bcull }, { "r8-lunch", 109, 0x8c2716f9e4cb3734ull },
              { "r8-dinner", 110, 0xb3e653b3eee2ba88ull } } },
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
