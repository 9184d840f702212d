// The tip meter and the robot's banner fly-by in the real game in a real window on an X server of
// the test's own: the developer keys fill the meter and send the robot off, the player carries the
// robot over the meter so that it glows, and the plane pulls the hint banner across. The pictures
// go to the build folder for people to look at; the meter and the plane are pinned by the hashes
// of their pixels.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {
namespace {

std::string FlyByShotFolder() { return test::ShotFolder("flyby"); }

// The new player, with a menu item for each level up to the city restaurant's second (the robot's
// meter among them), starts that level from its begin-level page. "m" fills the
// meter; the robot rises and is picked up and held over its meter; dropped back, "." sends it off
// and the plane comes by with the help hint.
const std::string FlyByScript = test::NewPlayerScript() +
                                "cheats\n"
                                "items 60\n"
                                "select 60\n"
                                "level 61 60\n"
                                "wait beginlevel\n"
                                "updates 30\n"
                                "click 690 560\n"
                                "wait board\n"
                                "updates 200\n"
                                "chars m\n"
                                "updates 60\n"
                                "move 40 170\n"
                                "updates 2\n"
                                "shot flyby-ready\n"
                                "click 40 170\n"
                                "move 44 250\n"
                                "updates 2\n"
                                "shot flyby-meterglow\n"
                                "click 44 250\n"
                                "move 400 590\n"
                                "updates 2\n"
                                "chars .\n"
                                "updates 16\n"
                                "shot flyby-leaving\n"
                                "updates 260\n"
                                "shot flyby-plane\n"
                                "updates 200\n"
                                "shot flyby-banner\n"
                                "quit\n";

class FlyByWindow : public test::GameTourTest {};

TEST_F(FlyByWindow, TheMeterGlowsAndThePlanePullsTheHintBannerInARealWindow)
{
    const test::TempFolder folder("vorn-flyby-window");
    const test::ChildRun run = PlayTour(folder, FlyByScript, FlyByShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const test::ShotPin shots[] = {
        // The risen robot under the pointer, highlighted over its full meter. The robot's jet
        // below it flickers from frame to frame, so the jets lie outside the pinned areas.
        { "flyby-ready", Rect(0, 100, 100, 64), 0xea984a34f5444f80ull },
        // The carried robot over the meter: the meter glows to take it back (its left edge).
        { "flyby-meterglow", Rect(0, 200, 14, 130), 0x5522c7c4477f1dbbull },
        // The robot on its way out of its full meter, which calls by glowing, not by showing empty.
        { "flyby-leaving", Rect(0, 100, 100, 240), 0x139e5dbd9a03dc29ull },
        // The plane with its banner across the top of the room.
        { "flyby-plane", Rect(0, 100, 800, 100), 0xe52c4fe8724858dcull },
        // Its whole text in view on the banner's cloth, with cloth to spare at its end.
        { "flyby-banner", Rect(0, 100, 800, 100), 0x59f1d3ffbfec608eull },
    };
    test::ExpectPins(FlyByShotFolder(), shots);
}

} // namespace
} // namespace Vorn
