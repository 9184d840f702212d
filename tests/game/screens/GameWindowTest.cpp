// The real game in a real window (an X server: tools/run-tests.sh starts Xvfb), driven by an
// input script from the start through the loading screen, the new-player dialog and every button
// of the main menu to quitting. Its pictures go to the build folder for people to look at; the
// looks that do not depend on timing are pinned by the hash of their pixels.
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

test::ChildRun RunGame(const test::TempFolder& folder, const std::vector<std::string>& arguments,
                       const std::string& display, const std::string& videoDriver)
{
    std::vector<std::string> argv { VORN_QUORVANE2 };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunChild(folder.path, argv,
                          { { "XDG_CONFIG_HOME", folder.path + "config" },
                            { "XDG_DATA_HOME", folder.path + "data" },
                            { "XDG_RUNTIME_DIR", folder.path },
                            { "DISPLAY", display },
                            { "SDL_VIDEODRIVER", videoDriver },
                            { "SDL_AUDIODRIVER", "dummy" } });
}

// FNV-1a over the picture's size and its pixels as the PNG holds them.
uint64_t PictureHash(const std::string& path)
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(path, request));
    if (picture == nullptr || picture->GetBits() == nullptr)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    mix(static_cast<uint32_t>(picture->width));
    mix(static_cast<uint32_t>(picture->height));
    const uint32_t* bits = picture->GetBits();
    for (int64_t i = 0; i < static_cast<int64_t>(picture->width) * picture->height; ++i)
        mix(bits[i] & 0xFFFFFFu);
    return hash;
}

// The tour: each wait holds the script until the game is there; "updates" lets animations end.
// The seed makes the sparkles and the blinking sign repeat.
constexpr const char* MenuTour = R"(seed 7
wait loading
updates 30
move 0 0
shot loading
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
move 0 0
shot player-dialog
key 13
wait nodialog
updates 70
move 0 0
shot main-menu
# Story: a new player's story starts with chapter 0.
click 405 285
wait story
shot story
click 400 345
wait mainmenu
# Challenge, Relax and the expert campaign are locked for a new player.
click 405 325
wait dialog 12
move 0 0
shot locked-challenge
press 12 1000
wait nodialog
click 405 365
wait dialog 12
press 12 1000
wait nodialog
click 405 405
wait dialog 12
move 0 0
shot locked-expert
press 12 1000
wait nodialog
click 405 445
wait fame
shot fame
click 400 345
wait mainmenu
click 405 485
wait dialog 5
move 0 0
shot options
press 5 1000
wait nodialog
click 405 252
wait dialog 0
move 0 0
shot players
press 0 1001
wait nodialog
chars credits
wait credits
shot credits
key 27
wait mainmenu
click 405 525
wait dialog 4
move 0 0
shot quit
press 4 1000
)";

struct ShotCase {
    const char* name;
    uint64_t hash;
};

TEST(GameWindow, AScriptedPlayerTakesTheMenuTourAndQuits)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "no X server";
    const test::TempFolder folder("vorn-game-window");
    folder.Write("tour.txt", MenuTour);
    std::filesystem::create_directories(ShotFolder);
    const test::ChildRun run =
        RunGame(folder, { "-inputscript=" + folder.path + "tour.txt", "-shotdir=" + ShotFolder }, display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const ShotCase shots[] = {
        { "loading", 0xad49b9e66a094eacull },
        { "player-dialog", 0xd0a8c067d85dbb83ull },
        { "main-menu", 0x6465d3b1b0c3fc25ull },
        { "story", 0x15aed43539d3257cull },
        { "locked-challenge", 0x99b1d6c6f6213032ull },
        { "locked-expert", 0x18dd8177b3b6efabull },
        { "fame", 0x52a2abcea42350e2ull },
        { "options", 0x0ce962fc01ebb996ull },
        { "players", 0xf14fcf470a3e5733ull },
        { "credits", 0xe4037193ac2db76eull },
        { "quit", 0x6aef1df3fa29c386ull },
    };
    for (const ShotCase& shot : shots) {
        SCOPED_TRACE(shot.name);
        const std::string path = ShotFolder + shot.name + ".png";
        ASSERT_TRUE(std::filesystem::exists(path));
        const uint64_t hash = PictureHash(path);
        ASSERT_NE(hash, 0u) << "unreadable";
        EXPECT_EQ(hash, shot.hash) << std::hex << "got 0x" << hash << " for " << path;
    }
}

TEST(GameWindow, WithoutAnyDisplayTheGameSaysSoInOneLineAndEndsWithCode1)
{
    const test::TempFolder folder("vorn-game-nodisplay");
    const test::ChildRun run = RunGame(folder, {}, "", "");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    EXPECT_NE(run.output.find("display"), std::string::npos) << run.output;
}

} // namespace
} // namespace Vorn
