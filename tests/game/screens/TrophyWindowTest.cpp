// The trophy dialog in the real game's window: the main menu's developer preview shows the score
// titles, then the sample trophies, and closes with its button.
#include "tests/game/screens/GameWindowSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorn {
namespace {

using test::OwnXServer;
using test::PictureHash;

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

// A new player "Tester", then the preview ('t' with the cheats on) and its display key 'd'.
constexpr const char* PreviewTour = R"(seed 7
wait loading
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
key 13
wait nodialog
updates 70
cheats
chars t
wait dialog 18
updates 5
move 0 0
shot trophy-titles
chars d
updates 5
shot trophy-samples
press 18 1000
wait nodialog
quit
)";

TEST(TrophyWindow, TheMainMenusPreviewShowsTitlesThenSampleTrophies)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    const test::TempFolder folder("vorn-trophy-window");
    folder.Write("tour.txt", PreviewTour);
    std::filesystem::create_directories(ShotFolder);
    const test::ChildRun run =
        test::RunGame(folder, { "-inputscript=" + folder.path + "tour.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Shot {
        const char* name;
        uint64_t hash;
    };
    // Looked at: "Your Title" with "Now: Dish Washer", "Score: $100" and the next title at $250
    // over the main menu; then, wider, the four sample trophies alone in a row (Waffle Wizard,
    // Flapjack Flipper, Sunny Side Up, Donut Dynamo) standing on one line.
    static const Shot shots[] = {
        { "trophy-titles", 0x9041bfb7bbc1a014ull },
        { "trophy-samples", 0x2dc42c5f72b182cfull },
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const std::string path = ShotFolder + shot.name + ".png";
        EXPECT_EQ(PictureHash(path), shot.hash) << std::hex << "got 0x" << PictureHash(path) << " for " << path;
    }
}

} // namespace
} // namespace Vorn
