#pragma once

// The real game in a real window for tests: each test has an X server of its own, on which the game,
// a child process with its folders in a temporary one, plays tours (input scripts of screens,
// keys, clicks, waits and named shots) and writes their shots into the build folder for people to
// look at; ShotPins.h holds the shots to their pinned looks.
// The test that includes this links vorn_resources.
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/ShotPins.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vorn::test {

// The game with the arguments, on the display through the video driver; its settings and user data
// live in the temporary folder.
inline ChildRun RunGame(const TempFolder& folder, const std::vector<std::string>& arguments,
                        const std::string& display, const std::string& videoDriver)
{
    std::vector<std::string> argv { GameProgram() };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(folder.path, argv,
                    { { "XDG_CONFIG_HOME", folder.path + "config" },
                      { "XDG_DATA_HOME", folder.path + "data" },
                      { "XDG_RUNTIME_DIR", folder.path },
                      { "DISPLAY", display },
                      { "SDL_VIDEODRIVER", videoDriver },
                      { "SDL_AUDIODRIVER", "dummy" } });
}

// A window test's suite: each test starts an X server of its own (so that the windows of other
// tests neither cover its window nor take the focus from it, which would pause a board), plays
// its tours on it one after another and ends it. Without Xvfb the test is skipped.
class GameTourTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display.empty())
            GTEST_SKIP() << "no Xvfb to start an X server with";
    }

    // The game plays the script, written into the folder, in a window on the test's server with
    // the further arguments; its shots go into the shot folder (none when it is empty).
    ChildRun PlayTour(const TempFolder& folder, const std::string& script, const std::string& shotFolder,
                      const std::vector<std::string>& arguments = {}) const
    {
        std::vector<std::string> gameArguments { "-inputscript=" + folder.Write("tour.txt", script) };
        if (!shotFolder.empty()) {
            std::filesystem::create_directories(shotFolder);
            gameArguments.push_back("-shotdir=" + shotFolder);
        }
        gameArguments.insert(gameArguments.end(), arguments.begin(), arguments.end());
        return RunGame(folder, gameArguments, server.display, "x11");
    }

    // For a program other than a tour that shows its window on the test's server.
    const std::string& Display() const { return server.display; }

private:
    OwnXServer server;
};

} // namespace Vorn::test
