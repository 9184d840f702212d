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
    { "r1-breakfast", 6, 0xaea81a7710b0ad85ull },
    { "r1-lunch", 4, 0x93dab79241fdebbfull },
    { "r1-dinner", 5, 0x6f2717ffc9105ab4ull },
    { "r2-breakfast", 21, 0xedb16701afda1349ull },
    { "r2-lunch", 19, 0xc33be200421ddcfull },
    { "r2-dinner", 20, 0x9cb58c5444292628ull },
    { "r3-breakfast", 36, 0xf88f39cc2223ac8eull },
    { "r3-lunch", 34, 0x250d4a323a1a28faull },
    { "r3-dinner", 35, 0xed868ee39e690291ull },
    { "r4-breakfast", 51, 0x1a9c2a890f845d56ull },
    { "r4-lunch", 49, 0xdecc36969b9b8d4full },
    { "r4-dinner", 50, 0xb4caa0028c10b66bull },
    { "r5-breakfast", 69, 0x6e7fddf012bf2ae3ull },
    { "r5-lunch", 64, 0xa95f2e6a1c331012ull },
    { "r5-dinner", 68, 0xa9ac61e0683711d3ull },
    { "r6-breakfast", 84, 0x1595399874e977a9ull },
    { "r6-lunch", 79, 0xace4778907bd841eull },
    { "r6-dinner", 83, 0x222c6740a4625d8dull },
    { "r7-breakfast", 99, 0x851aaab5f0f4fea9ull },
    { "r7-lunch", 94, 0xde20e911150bf717ull },
    { "r7-dinner", 98, 0x37b3fdd838906b10ull },
    { "r8-breakfast", 114, 0xa4e72cdd32a5a566ull },
    { "r8-lunch", 109, 0xd22ba696ac7ff15cull },
    { "r8-dinner", 110, 0x2683c4ecbd0996ecull },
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
