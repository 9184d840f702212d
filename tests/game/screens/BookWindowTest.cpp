// The recipe book and the help in the real game's window: a new player opens the book from the
// options and leafs through its ring, reads the help's picture pages, then, with every level
// played and every menu item chosen, opens the book again on its index, reads the help's text
// pages and opens the book with the main menu's developer key. The pictures go to the
// build folder for people to look at and are pinned by the hash of their pixels.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {
namespace {

std::string BookShotFolder() { return test::ShotFolder("book"); }

// Each dialog slides in from the top for some 30 updates; "updates 40" lets it arrive.
// The options from the main menu, and the recipe book from them.
const std::string OpenBook = R"(click 405 485
wait dialog 5
updates 40
press 5 8
wait dialog 16
updates 40
move 0 0
)";

const std::string BookTour = std::string(R"(seed 7
wait mainmenu
wait dialog 1
key 8
key 8
key 8
key 8
key 8
key 8
chars Tester
key 13
wait nodialog
updates 70
)" + OpenBook + R"(shot book-first-recipe
press 16 1
updates 2
move 0 0
shot book-second-recipe
press 16 3
updates 2
move 0 0
shot book-index-1
press 16 1
updates 2
move 0 0
shot book-index-2
press 16 2
press 16 2
updates 2
move 0 0
shot book-last-recipe
press 16 4
wait dialog 5
press 5 5
wait dialog 10
updates 40
move 0 0
shot help-1
press 10 1
updates 2
move 0 0
shot help-2
press 10 0
press 10 0
updates 2
move 0 0
shot help-10
press 10 1000
updates 5
press 5 1000
wait nodialog
cheats
chars )") + "\x15" + R"(
updates 5
)" + OpenBook + R"(shot book-index-ticked
press 16 4
updates 5
press 5 5
wait dialog 10
updates 40
chars n
updates 2
move 0 0
shot help-text-1
press 10 1
updates 2
move 0 0
shot help-text-2
press 10 1
updates 2
move 0 0
shot help-text-3
press 10 0
press 10 0
press 10 0
press 10 0
updates 2
move 0 0
shot help-text-6
press 10 0
updates 2
move 0 0
shot help-text-5
press 10 1000
updates 5
press 5 1000
wait nodialog
chars U
wait dialog 16
move 0 0
shot book-from-menu-key
press 16 4
wait nodialog
quit
)";

class BookWindow : public test::GameTourTest {};

TEST_F(BookWindow, TheRecipeBookLeafsThroughItsRingAndTheHelpThroughItsPictures)
{
    const test::TempFolder folder("vorn-game-book");
    const test::ChildRun run = PlayTour(folder, BookTour, BookShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const test::ShotPin pinned[] = {
        { "book-first-recipe", 0xe4b6528531da7b4eull },
        { "book-second-recipe", 0x23673909584fa98aull },
        { "book-index-1", 0x5a888cc3d262de9bull },
        { "book-index-2", 0x364bc3cbbcabdbe9ull },
        { "book-last-recipe", 0xd937d6bfe1a02b84ull },
        { "help-1", 0x6b3b6faf28ba018cull },
        { "help-2", 0x82633ba8588133dcull },
        { "help-10", 0x1ec27a21f78454b4ull },
        { "book-index-ticked", 0x1b657553afa3243bull },
        { "help-text-1", 0x65112a6bb6165ba3ull },
        { "help-text-2", 0x372de659e2ac7d07ull },
        { "help-text-3", 0x8628ff648b1a6cc1ull },
        { "help-text-6", 0x552c4e6a85d96347ull },
        { "help-text-5", 0x4d2b7fbb34e3916full },
        { "book-from-menu-key", 0x60276c6f4942b7a5ull },
    };
    test::ExpectPins(BookShotFolder(), pinned);
}

} // namespace
} // namespace Vorn
