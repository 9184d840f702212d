// The example program, started as a player would: from another working folder, with no font
// configuration named anywhere. It exits with 1 when its picture or its font does not load.
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The example program, which the test registration names in VORN_MINIMAL_EXAMPLE.
std::string Example()
{
    const char* example = std::getenv("VORN_MINIMAL_EXAMPLE");
    return example != nullptr ? example : "";
}

// Runs the example in folder for quitAfter updates (100 a second), with what it writes (settings,
// player data) going to a folder of the test's own and a real window under the X server when
// there is one (SDL's offscreen driver otherwise).
Vorn::test::ChildRun RunExample(const std::string& folder, const std::string& home, int quitAfter,
                                const std::string& program = Example())
{
    return Vorn::test::RunChild(folder, { program, "-quitafter=" + std::to_string(quitAfter) },
                          { { "XDG_CONFIG_HOME", home + "config" },
                            { "XDG_DATA_HOME", home + "data" },
                            { "SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen" } });
}

// The program runs its whole course: a window that closed itself early (a false close request)
// also exits with 0, so the run is known by what the example says when it reaches its count.
TEST(MinimalExample, RunsFromAnotherFolderAndLoadsItsPictureAndFont)
{
    const Vorn::test::TempFolder home("vorn-example");
    const Vorn::test::ChildRun run = RunExample("/", home.path, 100);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("quit after 100 updates"), std::string::npos) << run.output;
}

// A copy of the program whose data folder has its picture but no fonts folder: the program cannot
// draw text, and the framework says which folder is missing and where the fonts are looked for,
// before the program gives up.
TEST(MinimalExample, WithoutItsFontsFolderSaysWhichFolderIsMissing)
{
    namespace fs = std::filesystem;
    const Vorn::test::TempFolder home("vorn-example");
    const Vorn::test::TempFolder copy("vorn-example-nofonts");
    const fs::path original = fs::path(Example()).parent_path();
    fs::copy_file(Example(), copy.path + "minimal", fs::copy_options::overwrite_existing);
    fs::copy(original / "images", copy.path + "images", fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(original / "fonts"));

    const Vorn::test::ChildRun run = RunExample("/", home.path, 100, copy.path + "minimal");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("No fonts: the folder " + copy.path + "fonts/ is missing. The fonts are read from the "
                              "folder fonts/ of the data folder " + copy.path + ":"),
              std::string::npos)
        << run.output;
}

} // namespace
