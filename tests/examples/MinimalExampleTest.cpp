// The example program, started as a player would: from another working folder, with no font
// configuration named anywhere. It exits with 1 when its picture or its font does not load.
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct ExampleRun {
    int exitCode = -1;
    std::string output;
};

// Runs the example in folder for quitAfter updates (100 a second): its exit code (-1 when it did
// not exit) and what it wrote to standard output.
ExampleRun RunExample(const std::string& folder, const std::string& home, int quitAfter)
{
    ExampleRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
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
    close(pipeEnds[1]);
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    return run;
}

// The program runs its whole course: a window that closed itself early (a false close request)
// also exits with 0, so the run is known by what the example says when it reaches its count.
TEST(MinimalExample, RunsFromAnotherFolderAndLoadsItsPictureAndFont)
{
    const Vorn::test::TempFolder home("vorn-example");
    const ExampleRun run = RunExample("/", home.path, 100);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("quit after 100 updates"), std::string::npos) << run.output;
}

} // namespace
