// The first level played to its end in the real game in a real window on an X server of the
// test's own: a new player starts the first level, a scripted player serves every customer, and
// the results page counts the level up; a click skips to its end and the right button goes on
// to the next level, but not for a click as the page comes up. The pictures go to the build
// folder for people to look at; the results page at its end and two moments of its animation are
// pinned by the hashes of their pixels.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn {
namespace {

std::string EndLevelShotFolder() { return test::ShotFolder("endlevel"); }

// The new player's first level starts on its board at once with its lesson, which a pupil plays to
// its end; then the player serves each order two seconds after seeing it until the results page
// shows at its end. The developer key then runs the page's animation again: the shots catch the
// money lines counting and the perfect badge sending its sparks, and a click skips to the end.
const std::string Script = test::NewPlayerScript() +
                           "level 0 0\n"
                           "wait board\n"
                           "lessonplay 30000\n"
                           "play 2500 200\n"
                           "play 2500 200\n"
                           "wait endlevel\n"
                           "move 0 0\n"
                           "updates 2\n"
                           "shot endlevel-results\n"
                           "cheats\n"
                           "chars d\n"
                           "updates 45\n"
                           "shot endlevel-counting\n"
                           "updates 140\n"
                           "shot endlevel-badge\n"
                           "click 400 300\n"
                           "updates 2\n"
                           "move 0 0\n"
                           "updates 2\n"
                           "shot endlevel-skipped\n"
                           "updates 40\n"
                           "click 690 560\n"
                           "wait beginlevel\n"
                           "updates 5\n"
                           "shot endlevel-nextlevel\n"
                           "quit\n";

class EndLevelWindow : public test::GameTourTest {};

TEST_F(EndLevelWindow, TheFirstLevelPlayedToItsEndShowsItsResultsAndGoesOn)
{
    const test::TempFolder folder("vorn-endlevel-window");
    const test::ChildRun run = PlayTour(folder, Script, EndLevelShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name :
         { "endlevel-results", "endlevel-counting", "endlevel-badge", "endlevel-skipped", "endlevel-nextlevel" })
        EXPECT_TRUE(std::filesystem::exists(EndLevelShotFolder() + name + ".png")) << name;
    const std::string results = EndLevelShotFolder() + "endlevel-results.png";
    const std::string skipped = EndLevelShotFolder() + "endlevel-skipped.png";
    test::ExpectPins(EndLevelShotFolder(), {
        { "endlevel-results", 0x2d0a738b305390d0ull },
        // The money box while the total line fades in, and the customers panel with the badge.
        { "endlevel-counting", Rect(250, 95, 300, 190), 0x6d0c905c5530d78dull },
        { "endlevel-badge", Rect(226, 295, 348, 240), 0x8e553fd7a0bc9745ull },
    });
    EXPECT_EQ(test::PictureHash(skipped), test::PictureHash(results)) << "a skip ends where the whole animation ends";
}

// The developer key ends a level at once as won, its results at their end with the buttons in
// their row: a click on the next-level button as the page comes up, the last of a run of clicks
// on the board, leaves the page as it was; a click a moment later goes on.
TEST_F(EndLevelWindow, AClickAsTheResultsComeUpIsNotTakenByTheirButtons)
{
    const test::TempFolder folder("vorn-endlevel-early-click");
    const std::string script = test::NewPlayerScript() + "cheats\n"
                                                         "select 13\n"
                                                         "chars \x05\n"
                                                         "wait endlevel\n"
                                                         "shot endlevel-come-up\n"
                                                         "click 705 560\n"
                                                         "updates 3\n"
                                                         "shot endlevel-early-click\n"
                                                         "updates 40\n"
                                                         "click 705 560\n"
                                                         "wait beginlevel\n"
                                                         "quit\n";
    const test::ChildRun run = PlayTour(folder, script, EndLevelShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::PictureHash(EndLevelShotFolder() + "endlevel-early-click.png"),
              test::PictureHash(EndLevelShotFolder() + "endlevel-come-up.png"))
        << "the page stays as it came up";
}

} // namespace
} // namespace Vorn
