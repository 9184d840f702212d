// The guide's program built as a reader of the guide would build it: in a folder of its own,
// outside this tree, from the CMakeLists.txt and the commands the guide shows (read from the
// guide itself), against this build of the framework, then run twice, headless, to see it start,
// keep its setting and end.
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* GuideSection = "## Building a program outside this tree";

// The first fenced block of the language after the section's heading, without its fences; empty
// when there is none.
std::string FencedBlock(const std::string& guide, const std::string& language)
{
    std::istringstream lines(guide);
    std::string line;
    bool inSection = false;
    bool inBlock = false;
    std::string block;
    while (std::getline(lines, line)) {
        if (!inSection) {
            inSection = line == GuideSection;
            continue;
        }
        if (inBlock) {
            if (line == "```")
                return block;
            block += line + "\n";
        } else if (line == "```" + language) {
            inBlock = true;
        } else if (line.rfind("## ", 0) == 0) {
            break;
        }
    }
    return std::string();
}

bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

std::string Tail(const std::string& text)
{
    constexpr size_t Shown = 6000;
    return text.size() > Shown ? "..." + text.substr(text.size() - Shown) : text;
}

TEST(GuideExample, BuildsOutsideTheTreeFromTheGuideAndRuns)
{
    const std::string source = Vorn::test::SourceRoot();
    const char* frameworkBuild = std::getenv("QUORVANE2_BUILD");
    ASSERT_NE(frameworkBuild, nullptr) << "QUORVANE2_BUILD names no build of the framework";
    std::ifstream guideFile(source + "/docs/writing-an-application.md");
    ASSERT_TRUE(guideFile.good());
    const std::string guide((std::istreambuf_iterator<char>(guideFile)), std::istreambuf_iterator<char>());
    const std::string cmakeLists = FencedBlock(guide, "cmake");
    const std::string commands = FencedBlock(guide, "sh");
    ASSERT_FALSE(cmakeLists.empty()) << "no cmake block under \"" << GuideSection << "\"";
    ASSERT_FALSE(commands.empty()) << "no sh block under \"" << GuideSection << "\"";

    // The program's folder lies in the temp directory, outside this tree.
    const Vorn::test::TempFolder programFolder("vorn-guide-program");
    const std::string& program = programFolder.path;
    std::ofstream(program + "CMakeLists.txt") << cmakeLists;

    // Only how the build runs is chosen here, through CMake's own variables and the compilers
    // that built the framework; what it builds is the guide's.
    std::vector<std::pair<std::string, std::string>> buildVariables = {
        { "QUORVANE2_DIR", source },
        { "QUORVANE2_BUILD", frameworkBuild },
        { "CC", Vorn::test::HandedPath("VORN_C_COMPILER") },
        { "CXX", Vorn::test::HandedPath("VORN_CXX_COMPILER") },
        { "CMAKE_BUILD_PARALLEL_LEVEL", std::to_string(std::max(1u, std::thread::hardware_concurrency())) },
    };
    if (OnPath("ninja"))
        buildVariables.emplace_back("CMAKE_GENERATOR", "Ninja");
    const Vorn::test::ChildRun build =
        Vorn::test::RunChild(program, { "/bin/sh", "-e", "-c", commands }, buildVariables);
    ASSERT_EQ(build.exitCode, 0) << Tail(build.output);

    // A sound added to the program's data after its first build is beside the program after the
    // next one, though no source changed.
    std::filesystem::copy_file(program + "data/sounds/coin.wav", program + "data/sounds/added.wav");
    const Vorn::test::ChildRun rebuild = Vorn::test::RunChild(program, { "cmake", "--build", "build" }, buildVariables);
    ASSERT_EQ(rebuild.exitCode, 0) << Tail(rebuild.output);
    EXPECT_TRUE(std::filesystem::is_regular_file(program + "build/sounds/added.wav"));

    // Twice, from another working folder: the second run reads the count the first one saved.
    const Vorn::test::TempFolder work("vorn-guide");
    const std::vector<std::pair<std::string, std::string>> runVariables = {
        { "XDG_CONFIG_HOME", work.path + "config" },
        { "XDG_DATA_HOME", work.path + "data" },
    };
    for (const int expectedRun : { 1, 2 }) {
        SCOPED_TRACE("run " + std::to_string(expectedRun));
        const Vorn::test::ChildRun run =
            Vorn::test::RunChild("/", { program + "build/mygame", "-quitafter=50" }, runVariables);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("guide: quit after 50 updates, run " + std::to_string(expectedRun) + ", 0 clicks"),
                  std::string::npos)
            << run.output;
    }
}

} // namespace
