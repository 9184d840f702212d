// The board's menu in the real game in a real window on an X server of the test's own: a level
// starts, its menu button opens the options over it, Ok resumes play, Space pauses and resumes,
// the options restart the level and then leave it for the main menu. The pictures go to the
// build folder for people to look at; the menu, the pause and the main menu are pinned by the
// hashes of their pixels.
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

std::string BoardMenuShotFolder() { return test::ShotFolder("boardmenu"); }

// A new player; the selected level starts from its begin-level page's play button; the menu
// button is clicked at its middle.
const std::string MenuScript = test::NewPlayerScript() +
    "cheats\n"
    "select 13\n"
    "level 14 13\n"
    "wait beginlevel\n"
    "updates 30\n"
    "click 690 560\n"
    "wait board\n"
    "updates 300\n"
    "move 0 0\n"
    "shot boardmenu-level\n"
    "click 767 13\n"
    "wait dialog 5\n"
    "shot boardmenu-options\n"
    "press 5 1000\n"
    "wait nodialog\n"
    "updates 100\n"
    "move 0 0\n"
    "shot boardmenu-resumed\n"
    "type 32\n"
    "updates 100\n"
    "shot boardmenu-paused\n"
    "type 32\n"
    "updates 100\n"
    "shot boardmenu-playing\n"
    "click 767 13\n"
    "wait dialog 5\n"
    "press 5 10\n"
    "wait nodialog\n"
    "updates 2\n"
    "move 0 0\n"
    "shot boardmenu-restarted\n"
    "click 767 13\n"
    "wait dialog 5\n"
    "press 5 0\n"
    "wait mainmenu\n"
    "updates 200\n"
    "shot boardmenu-mainmenu\n"
    "quit\n";

class BoardMenuWindow : public test::GameTourTest {};

TEST_F(BoardMenuWindow, TheMenuPausesResumesRestartsAndLeavesForTheMainMenu)
{
    const test::TempFolder folder("vorn-board-menu-window");
    const test::ChildRun run = PlayTour(folder, MenuScript, BoardMenuShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : { "level", "options", "resumed", "paused", "playing", "restarted", "mainmenu" })
        ASSERT_TRUE(std::filesystem::exists(BoardMenuShotFolder() + "boardmenu-" + name + ".png")) << name;
    struct Pin {
        const char* shot;
        Rect area;
        uint64_t hash;
    };
    static const Pin pins[] = {
        // The menu button over the right corner of the HUD.
        { "level", Rect(730, 0, 70, 30), 0xb94fcc2093e604fcull },
        // The options' buttons in a level: restart and main menu, recipe book and jukebox, help,
        // Ok.
        { "options", Rect(220, 370, 360, 185), 0x85ba2c7617029a65ull },
        // The pause picture over the dimmed board.
        { "paused", Rect(250, 188, 300, 75), 0x650c1fb9fe7f92c1ull },
        // The main menu's title.
        { "mainmenu", Rect(0, 0, 800, 130), 0x7f9895adfe2bfd3dull },
    };
    std::vector<test::ShotPin> looks;
    for (const Pin& pin : pins)
        looks.emplace_back(std::string("boardmenu-") + pin.shot, pin.area, pin.hash);
    test::ExpectPins(BoardMenuShotFolder(), looks);
}

} // namespace
} // namespace Vorn
