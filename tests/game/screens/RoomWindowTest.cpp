// Each restaurant's room at breakfast, lunch and dinner, in the real game's window on an X server
// of the test's own: the developer key starts a level of that meal from the main menu and the
// frame at its start is pinned by the hash of its pixels; the board's menu leads back to the main
// menu for the next. The pictures go to the build folder for people to look at.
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

const RoomCase Rooms[] = {
    { "r1-breakfast", 6, 0xad65c7ab2690ab83ull },
    { "r1-lunch", 4, 0xe983a7328fe078d6ull },
    { "r1-dinner", 5, 0x763fff1d991b9d67ull },
    { "r2-breakfast", 21, 0xc538343f8908b22cull },
    { "r2-lunch", 19, 0x7be819595c5f4bdcull },
    { "r2-dinner", 20, 0xafa93b6c97b5e779ull },
    { "r3-breakfast", 36, 0x342620d18acf9415ull },
    { "r3-lunch", 34, 0x20b3e5a60460a3fdull },
    { "r3-dinner", 35, 0x72f1d658ebd8d3d3ull },
    { "r4-breakfast", 51, 0x2f646c2f47c2a6bfull },
    { "r4-lunch", 49, 0xc5c44db7a36bb0ccull },
    { "r4-dinner", 50, 0xb5703412c8461c1bull },
    { "r5-breakfast", 69, 0x6f1427912934ab75ull },
    { "r5-lunch", 64, 0xf70511f3461b618eull },
    { "r5-dinner", 68, 0xf220f2a5df858108ull },
    { "r6-breakfast", 84, 0x947717f49452ac6full },
    { "r6-lunch", 79, 0x74558909a5c3a7f3ull },
    { "r6-dinner", 83, 0xe07b9940f1a55988ull },
    { "r7-breakfast", 99, 0xa06f989fd5b2a97dull },
    { "r7-lunch", 94, 0x6b8a7316aab3c6bcull },
    { "r7-dinner", 98, 0xa389959b378649d8ull },
    { "r8-breakfast", 114, 0x19d0cc5f3ae97f33ull },
    { "r8-lunch", 109, 0xacee7333829fc66cull },
    { "r8-dinner", 110, 0xb6ed53ef296818d4ull },
};

// A new player, then for each room: the level chosen and started with Ctrl+E (character 5), its
// first frames, and the board's menu button (767, 13) with its main-menu button (0).
std::string RoomsScript()
{
    std::string script = "seed 7\nwait mainmenu\nwait dialog 1\nupdates 30\nchars Tester\nkey 13\nwait nodialog\n"
                         "updates 70\ncheats\n";
    for (const RoomCase& room : Rooms) {
        script += "seed 7\nselect " + std::to_string(room.level) + "\nchars \x05\nwait board\nupdates 5\nmove 0 0\nshot " +
                  room.name + "\nclick 767 13\nwait dialog 5\npress 5 0\nwait mainmenu\nupdates 20\n";
    }
    return script + "quit\n";
}

TEST(RoomWindow, EachRestaurantShowsItsOwnRoomAtBreakfastLunchAndDinner)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    std::filesystem::create_directories(ShotFolder);
    const test::TempFolder folder("vorn-room-window");
    folder.Write("rooms.txt", RoomsScript());
    const test::ChildRun run =
        RunGame(folder, { "-inputscript=" + folder.path + "rooms.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const RoomCase& room : Rooms) {
        SCOPED_TRACE(room.name);
        const std::string path = ShotFolder + room.name + ".png";
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(PictureHash(path), room.hash) << std::hex << "got 0x" << PictureHash(path) << " for " << path;
    }
}

} // namespace
} // namespace Vorn
