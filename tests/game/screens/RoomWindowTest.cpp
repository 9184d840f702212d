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
    { "r1", { { "r1-breakfast", 6, 0x4ef7b6d4b2b0b97aull }, { "r1-lunch", 4, 0xe918854c6ceb3719ull },
              { "r1-dinner", 5, 0xb2103bbd1ec45687ull } } },
    { "r2", { { "r2-breakfast", 21, 0x6bf277b4149c7879ull }, { "r2-lunch", 19, 0xfed82fc172669b46ull },
              { "r2-dinner", 20, 0x74a61bc66e300e77ull } } },
    { "r3", { { "r3-breakfast", 36, 0x6ff74d27511015cbull }, { "r3-lunch", 34, 0x44c48147595e7c16ull },
              { "r3-dinner", 35, 0x03e0ef30a45d603bull } } },
    { "r4", { { "r4-breakfast", 51, 0x2c932fd45175d629ull }, { "r4-lunch", 49, 0xe876d26ebda777b3ull },
              { "r4-dinner", 50, 0x15d92a398e8aebbdull } } },
    { "r5", { { "r5-breakfast", 69, 0x72bc1644a1e4b382ull }, { "r5-lunch", 64, 0x5c0dc0577a1b2aaaull },
              { "r5-dinner", 68, 0xe892afddbeb7b00bull } } },
    { "r6", { { "r6-breakfast", 84, 0xea38bf512e1d1508ull }, { "r6-lunch", 79, 0xe60d66525a479873ull },
              { "r6-dinner", 83, 0xcb8ce18d200e434bull } } },
    { "r7", { { "r7-breakfast", 99, 0x3581d5c7f89657f2ull }, { "r7-lunch", 94, 0x4400bddfd0e16846ull },
              { "r7-dinner", 98, 0xdbc1cc17970228f0ull } } },
    { "r8", { { "r8-breakfast", 114, 0x7c535ef2549595a1ull }, { "r8-lunch", 109, 0x5b22726f406438caull },
              { "r8-dinner", 110, 0x060f0f19effcf603ull } } },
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
