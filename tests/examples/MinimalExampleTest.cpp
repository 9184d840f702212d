// The example program, started as a player would: from another working folder, with no font
// configuration named anywhere. It exits with 1 when its picture or its font does not load.
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the example in folder for quitAfter updates (100 a second); its exit code, or -1.
int RunExample(const std::string& folder, const std::string& home, int quitAfter)
{
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        // What it writes (settings, player data) goes to a folder of the test's own.
        setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
        // A real window under the X server when there is one; SDL's offscreen driver otherwise.
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 1);
        const std::string option = "-quitafter=" + std::to_string(quitAfter);
        execl(VORN_MINIMAL_EXAMPLE, VORN_MINIMAL_EXAMPLE, option.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(MinimalExample, RunsFromAnotherFolderAndLoadsItsPictureAndFont)
{
    const Vorn::test::TempFolder home("vorn-example");
    EXPECT_EQ(RunExample("/", home.path, 100), 0);
}

} // namespace
