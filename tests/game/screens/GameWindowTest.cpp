// The real game in a real window on an X server of its own (Xvfb, which the test starts, so that
// the windows of other tests neither cover nor take the focus from it), driven by an input script from the start through the loading screen, the new-player dialog and every button
// of the main menu to quitting. Its pictures go to the build folder for people to look at; the
// looks that do not depend on timing are pinned by the hash of their pixels.
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/resources/ImageLib.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

// An Xvfb server on a display number it picks itself; ended with the object.
class OwnXServer {
public:
    OwnXServer()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(126);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        char text[16] = {};
        ssize_t got = 0;
        size_t used = 0;
        while (used + 1 < sizeof text && (got = read(ends[0], text + used, 1)) == 1 && text[used] != '\n')
            ++used;
        close(ends[0]);
        if (used > 0)
            display = ":" + std::string(text, used);
    }
    ~OwnXServer()
    {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when no server started.
    std::string display;

private:
    pid_t server = -1;
};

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
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    const test::TempFolder folder("vorn-game-window");
    folder.Write("tour.txt", MenuTour);
    std::filesystem::create_directories(ShotFolder);
    const test::ChildRun run =
        RunGame(folder, { "-inputscript=" + folder.path + "tour.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const ShotCase shots[] = {
        { "loading", 0x95175df065250a43ull },
        { "player-dialog", 0x6cb72d0e47ed83c1ull },
        { "main-menu", 0xcf0aa016251a601aull },
        { "story", 0xd742fc7db5301964ull },
        { "locked-challenge", 0xcce1df498e635d96ull },
        { "locked-expert", 0x24ce892ef74467faull },
        { "fame", 0xe6e10112c4d7d332ull },
        { "options", 0x1fa9082c60ae35a8ull },
        { "players", 0xd5fb87adf825668ull },
        { "credits", 0xfb5a3bb30c295f76ull },
        { "quit", 0xcf1209b0086a0d55ull },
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

// One player's progress, written into the game's user data folder under the XDG data home before
// the game starts: the next level, and a best result for every level before it.
struct PlayerProgress {
    int32_t nextLevel = 0;
    // Every level below it is an expert level; every level below perfectBelow has a rating of 5.
    int32_t expertBelow = 0;
    int32_t perfectBelow = 0;
    // The best Challenge run at the first restaurant.
    int32_t challengeBest = 0;
};

void WritePlayer(const std::string& dataHome, const PlayerProgress& progress)
{
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(dataHome + "Zumel Games/Quorvane2/");
    MyApp app;
    app.LoadPlayers();
    auto* player = static_cast<QuorvaneProfile*>(app.GetProfileMgr().AddProfile(DualString("Tester"), true));
    ASSERT_NE(player, nullptr);
    for (int32_t level = 0; level < progress.nextLevel; ++level) {
        // Scores and ratings that vary along the path, so that the stars and pips differ.
        const float rating = level < progress.perfectBelow ? 5.0f : static_cast<float>(1 + level % 4);
        player->SetLevelReached(level);
        player->SetLevelResult(level, rating, 150 + 10 * level);
        if (level < progress.expertBelow)
            player->SetLevelExpert(level);
    }
    player->SetLevelReached(progress.nextLevel);
    if (progress.challengeBest > 0)
        player->SetChallengeBest(1, progress.challengeBest);
    // The restaurant's story has been seen: the main menu's play leads to the map.
    player->SetStoryFlag(false);
    // And the notices of the unlocked play modes have been read.
    player->notice558Shown = true;
    player->notice559Shown = true;
    ASSERT_TRUE(app.GetProfileMgr().Save());
}

// From the start to the map through the main menu's play button.
const std::string ToTheMap = "seed 7\nwait mainmenu\nupdates 70\nclick 405 285\nwait map\n";

// The map after the first level: the diner open, one pip done and the next one offered.
const std::string FreshMapTour = ToTheMap + R"(updates 120
move 0 0
shot map-fresh
# The first pip: an older level offers Replay.
click 491 133
updates 30
move 0 0
shot map-fresh-replay
# Play starts the selected level.
click 610 513
wait board
quit
)";

// Halfway through the city restaurant, then the Challenge page and a Challenge level.
const std::string MidCampaignTour = ToTheMap + R"(updates 120
move 0 0
shot map-mid
# Hovering the saloon lights it and offers its story.
move 440 200
updates 5
shot map-mid-hover
click 750 575
wait mainmenu
click 405 325
wait mode
updates 10
move 0 0
shot mode-challenge
click 136 300
wait board
wait dialog 13
shot challenge-intro
quit
)";

// Every restaurant open: the whole map, then the Relax page and a Relax level.
const std::string AllOpenTour = ToTheMap + R"(updates 120
move 0 0
shot map-all
click 750 575
wait mainmenu
click 405 365
wait mode
updates 10
move 0 0
shot mode-relax
click 400 505
wait board
wait dialog 13
shot relax-intro
quit
)";

// A shot whose hash is 0 is written for people to look at but not pinned: behind a level's
// introduction lies the board, which draws nothing yet, so the frame keeps whatever the screen
// transition left at the moment of the shot.
// Quitting while the map and its dialog show.
const std::string QuitOnMapTour = ToTheMap + R"(updates 20
quit
)";

struct MapRun {
    const char* name;
    PlayerProgress progress;
    std::string script;
    std::vector<ShotCase> shots;
};

TEST(GameWindow, ScriptedPlayersAtThreeStagesOfTheCampaignVisitTheMapAndTheModes)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    const MapRun runs[] = {
        { "fresh", { 1, 0, 0, 0 }, FreshMapTour, { { "map-fresh", 0x88576f8fd22f5d01ull }, { "map-fresh-replay", 0xb12a3ae2cd33e650ull } } },
        { "mid", { 52, 20, 10, 2000 }, MidCampaignTour,
          { { "map-mid", 0x6c074862a1cf128bull },
            { "map-mid-hover", 0x7f8b07bc8a47033full },
            { "mode-challenge", 0x28d3e08d4faa946aull },
            { "challenge-intro", 0 } } },
        { "quit on the map", { 1, 0, 0, 0 }, QuitOnMapTour, {} },
        { "all", { 120, 120, 30, 0 }, AllOpenTour, { { "map-all", 0x200b4838363cc3c2ull }, { "mode-relax", 0xea9699f728edcce2ull }, { "relax-intro", 0 } } },
    };
    std::filesystem::create_directories(ShotFolder);
    for (const MapRun& mapRun : runs) {
        SCOPED_TRACE(mapRun.name);
        const test::TempFolder folder("vorn-game-map");
        WritePlayer(folder.path + "data/", mapRun.progress);
        folder.Write("tour.txt", mapRun.script);
        const test::ChildRun run = RunGame(folder, { "-inputscript=" + folder.path + "tour.txt", "-shotdir=" + ShotFolder },
                                           server.display, "x11");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const ShotCase& shot : mapRun.shots) {
            SCOPED_TRACE(shot.name);
            const std::string path = ShotFolder + shot.name + ".png";
            ASSERT_TRUE(std::filesystem::exists(path));
            const uint64_t hash = PictureHash(path);
            ASSERT_NE(hash, 0u) << "unreadable";
            if (shot.hash != 0)
                EXPECT_EQ(hash, shot.hash) << std::hex << "got 0x" << hash << " for " << path;
        }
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
