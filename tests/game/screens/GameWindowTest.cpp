// The real game in a real window on an X server of its own (Xvfb, which the test starts, so that
// the windows of other tests neither cover nor take the focus from it), driven by an input script from the start through the loading screen, the new-player dialog and every button
// of the main menu to quitting. Its pictures go to the build folder for people to look at; the
// looks that do not depend on timing are pinned by the hash of their pixels.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::OwnXServer;
using test::PictureHash;
using test::RunGame;

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

// The tour: each wait holds the script until the game is there; "updates" lets animations end.
// The seed makes the sparkles and the blinking sign repeat.
constexpr const char* MenuTour = R"(seed 7
wait loading
updates 30
move 0 0
shot loading
wait mainmenu
wait dialog 1
updates 30
key 8
key 8
key 8
key 8
key 8
key 8
chars Tester
move 0 0
shot player-dialog
key 13
wait nodialog
updates 70
move 0 0
shot main-menu
# Story: a new player's story starts with chapter 0.
click 405 285
wait story
shot story
click 400 345
wait mainmenu
# Challenge, Relax and the expert campaign are locked for a new player.
click 405 325
wait dialog 12
move 0 0
shot locked-challenge
press 12 1000
wait nodialog
click 405 365
wait dialog 12
press 12 1000
wait nodialog
click 405 405
wait dialog 12
move 0 0
shot locked-expert
press 12 1000
wait nodialog
click 405 445
wait fame
shot fame
click 400 345
wait mainmenu
click 405 485
wait dialog 5
move 0 0
shot options
press 5 1000
wait nodialog
click 405 252
wait dialog 0
move 0 0
shot players
press 0 1001
wait nodialog
chars credits
wait credits
shot credits
key 27
wait mainmenu
click 405 525
wait dialog 4
move 0 0
shot quit
press 4 1000
)";

struct ShotCase {
    const char* name;
    uint64_t hash;
};

TEST(GameWindow, AScriptedPlayerTakesTheMenuTourAndQuits)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    const test::TempFolder folder("vorn-game-window");
    folder.Write("tour.txt", MenuTour);
    std::filesystem::create_directories(ShotFolder);
    const test::ChildRun run =
        RunGame(folder, { "-inputscript=" + folder.path + "tour.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const ShotCase shots[] = {
        { "loading", 0x95175df065250a43ull },
        { "player-dialog", 0x6cb72d0e47ed83c1ull },
        { "main-menu", 0xcf0aa016251a601aull },
        { "story", 0xd742fc7db5301964ull },
        { "locked-challenge", 0xcce1df498e635d96ull },
        { "locked-expert", 0x24ce892ef74467faull },
        { "fame", 0xe6e10112c4d7d332ull },
        { "options", 0x1fa9082c60ae35a8ull },
        { "players", 0xd5fb87adf825668ull },
        { "credits", 0xfb5a3bb30c295f76ull },
        { "quit", 0xcf1209b0086a0d55ull },
    };
    for (const ShotCase& shot : shots) {
        SCOPED_TRACE(shot.name);
        const std::string path = ShotFolder + shot.name + ".png";
        ASSERT_TRUE(std::filesystem::exists(path));
        const uint64_t hash = PictureHash(path);
        ASSERT_NE(hash, 0u) << "unreadable";
        EXPECT_EQ(hash, shot.hash) << std::hex << "got 0x" << hash << " for " << path;
    }
}

TEST(GameWindow, WithoutAnyDisplayTheGameSaysSoInOneLineAndEndsWithCode1)
{
    const test::TempFolder folder("vorn-game-nodisplay");
    const test::ChildRun run = RunGame(folder, {}, "", "");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    EXPECT_NE(run.output.find("display"), std::string::npos) << run.output;
}

} // namespace
} // namespace Vorn
