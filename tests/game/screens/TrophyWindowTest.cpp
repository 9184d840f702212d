// The trophy dialog in the real game's window: the main menu's developer preview shows the score
// titles, then the sample trophies, and closes with its button.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

std::string TrophyShotFolder() { return test::ShotFolder("trophies"); }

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

class TrophyWindow : public test::GameTourTest {};

TEST_F(TrophyWindow, TheMainMenusPreviewShowsTitlesThenSampleTrophies)
{
    const test::TempFolder folder("vorn-trophy-window");
    const test::ChildRun run = PlayTour(folder, PreviewTour, TrophyShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Looked at: "Your Title" with "Now: Dish Washer", "Score: $100" and the next title at $250
    // over the main menu; then, wider, the four sample trophies alone in a row (Waffle Wizard,
    // Flapjack Flipper, Sunny Side Up, Donut Dynamo) standing on one line.
    static const test::ShotPin shots[] = {
        { "trophy-titles", 0xb91608ccb463ad37ull },
        { "trophy-samples", 0x000f7f35c87414b3ull },
    };
    test::ExpectPins(TrophyShotFolder(), shots);
}

} // namespace
} // namespace Vorn
