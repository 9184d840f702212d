#pragma once

// The script lines the game window tests share; the tours themselves run through GameTour.h.
#include "tests/support/GameTour.h"

#include <string>

namespace Vorn::test {

// The first lines of a window test's script: a new player named Tester on the game's first start,
// then the main menu once the dialog has gone. `onMenu` holds lines to run as the menu shows, before
// the dialog is answered.
// From the main menu on the game runs at full speed: a shot draws the frame of its own update, so
// the frames between shots need neither be drawn nor waited for. The loading screen keeps the
// clock's pace, since waits count updates and the loading takes the time it takes.
inline std::string NewPlayerScript(const std::string& onMenu = "")
{
    return "seed 7\n"
           "wait mainmenu\n"
           "speed 1000\n" +
           onMenu +
           "wait dialog 1\n"
           "updates 30\n"
           "chars Tester\n"
           "key 13\n"
           "wait nodialog\n"
           "updates 70\n";
}

} // namespace Vorn::test
