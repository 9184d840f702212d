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
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string GameShotFolder() { return test::ShotFolder("game"); }

// The pixels of the rectangle (x, y, w, h) of a picture, in rows; empty when it cannot be read.
std::vector<uint32_t> PicturePart(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h)
{
    ImageLoadRequest request(path, false);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(path, request));
    std::vector<uint32_t> part;
    if (picture == nullptr || picture->GetBits() == nullptr || x + w > picture->width || y + h > picture->height)
        return part;
    for (int32_t row = y; row < y + h; ++row) {
        const uint32_t* bits = picture->GetBits() + static_cast<int64_t>(row) * picture->width;
        part.insert(part.end(), bits + x, bits + x + w);
    }
    return part;
}

// The tour: each wait holds the script until the game is there; "updates" lets animations end.
// The seed makes the sparkles and the blinking sign repeat. From the main menu on, every script
// runs the game at full speed (see NewPlayerScript).
// The new-player dialog's suggested name erased and "Tester" typed.
constexpr const char* NewPlayerName = R"(key 8
key 8
key 8
key 8
key 8
key 8
chars Tester
)";

const std::string MenuTour = std::string(R"(seed 7
wait loading
updates 30
move 0 0
shot loading
wait mainmenu
speed 1000
wait dialog 1
updates 30
)") + NewPlayerName + R"(move 0 0
shot player-dialog
key 13
wait nodialog
updates 70
move 0 0
shot main-menu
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
click 740 572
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
click 760 565
wait mainmenu
click 405 525
wait dialog 4
move 0 0
shot quit
press 4 1001
wait nodialog
# Story: a new player's story starts with chapter 0; skipping it leads on to the first level,
# which starts on its board at once.
click 405 285
wait story
move 0 0
shot story
click 770 570
wait board
quit
)";

class GameWindow : public test::GameTourTest {};

TEST_F(GameWindow, AScriptedPlayerTakesTheMenuTourAndQuits)
{
    const test::TempFolder folder("vorn-game-window");
    const test::ChildRun run = PlayTour(folder, MenuTour, GameShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const test::ShotPin shots[] = {
        { "loading", 0x1dd29b4ec4e8896dull },
        { "player-dialog", 0x2e1e3bf96ff0b91cull },
        { "main-menu", 0x9297313e5f95fd86ull },
        { "story", 0x8f86c2d9faee763dull },
        { "locked-challenge", 0x87412b77aeb8bec6ull },
        { "locked-expert", 0x45dd2c8c85e92a6dull },
        { "fame", 0xf44d8f9985f73baeull },
        { "options", 0x19b608bd4c558d79ull },
        { "players", 0xae2b539d85834b2eull },
        { "credits", 0xefe48d6a855e41ccull },
        { "quit", 0xf394e1c6f818b0acull },
    };
    test::ExpectPins(GameShotFolder(), shots);
}

// A new player before the levels: an older level and its second choice, the newest levels with
// the chooser on entry (one that starts the level at once, one with a recipe and its first-time
// tip, one chosen at random), and a level with many kinds of customers. Each level starts from the
// same seed, so that its offers and pictures do not depend on how long the loading took.
const std::string LevelTour = std::string(R"(seed 7
wait mainmenu
speed 1000
wait dialog 1
updates 30
)") + NewPlayerName + R"(key 13
wait nodialog
updates 70
seed 7
level 2 1
wait beginlevel
updates 30
move 0 0
shot begin-older-level
click 399 557
wait dialog 8
updates 30
move 0 0
shot choose-again
press 8 1000
updates 60
move 0 0
shot chooser-over-older-level
click 400 230
updates 80
move 0 0
shot older-level-after-choice
seed 7
level 6 6
wait beginlevel
updates 30
click 400 460
wait dialog 16
updates 30
move 0 0
shot recipe
press 16 1001
updates 40
move 0 0
shot recipe-declined
click 400 460
wait dialog 16
updates 30
press 16 1000
wait dialog 20
updates 30
move 0 0
shot first-recipe-tip
press 20 1000
updates 80
move 0 0
shot newest-level-after-choice
seed 7
level 9 9
wait beginlevel
updates 30
seed 1
click 398 557
updates 60
move 0 0
shot random-pick-running
updates 60
move 0 0
shot random-pick-settled
updates 190
move 0 0
shot random-pick-recipe
press 16 1000
updates 80
move 0 0
shot random-pick-chosen
seed 7
level 90 100
wait beginlevel
updates 30
click 250 160
updates 5
move 0 0
shot many-customers
# Last: the level that starts at once runs on under whatever comes after it.
seed 7
level 3 3
wait beginlevel
updates 30
move 0 0
shot chooser-on-entry
click 400 230
wait board
quit
)";

// A new player named Tester, on the main menu.
constexpr const char* NewTester = R"(seed 7
wait mainmenu
speed 1000
wait dialog 1
updates 30
chars Tester
key 13
wait nodialog
updates 70
)";

// A new player reads the first chapter of the story panel by panel and goes on toward the first
// level, switches a song off in the jukebox and watches the credits roll. The second start finds
// the song still off: the player's choice was saved.
const std::string StoryTour = std::string(NewTester) + R"(click 405 485
wait dialog 5
press 5 9
wait dialog 19
move 0 0
shot jukebox
click 280 225
move 0 0
shot jukebox-song-off
press 19 1000
press 5 1000
wait nodialog
chars credits
wait credits
updates 400
shot credits-rolling
click 760 565
wait mainmenu
click 405 285
wait story
move 0 0
shot story-opening
press 11 1
move 0 0
shot story-office
press 11 1
move 0 0
shot story-office-later
press 11 0
press 11 1
press 11 1
wait board
quit
)";

// The ending's closing scene, reached with the developer keys: the crew of aliens with their
// eyes open between blinks.
// The closing scene, and past its last panel the story's end credits with the cast: the developer
// key moves the roll on to the customers' framed portraits.
const std::string ClosingSceneTour = std::string(NewTester) + R"(cheats
click 405 285
wait story
chars 9
chars n
updates 20
move 0 0
shot story-closing-scene
chars n
chars n
press 11 1
wait credits
chars nnnn
updates 2
move 0 0
shot credits-cast
quit
)";

constexpr const char* JukeboxAgain = R"(seed 7
wait mainmenu
speed 1000
updates 70
click 405 485
wait dialog 5
press 5 9
wait dialog 19
move 0 0
shot jukebox-next-start
quit
)";

TEST_F(GameWindow, LevelsOpenOnTheirBeginLevelPageWithTheChooserAndTheRecipes)
{
    const test::TempFolder folder("vorn-game-levels");
    const std::string shots = GameShotFolder() + "levels/";
    const test::ChildRun run = PlayTour(folder, LevelTour, shots);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    static const test::ShotPin pinned[] = {
        { "begin-older-level", 0x83b11fd7cde0fe8cull },
        { "choose-again", 0x8c31429b72e75f48ull },
        { "chooser-over-older-level", 0xaae06634de827394ull },
        // Choosing again on an older level slides back to the same page.
        { "older-level-after-choice", 0x83b11fd7cde0fe8cull },
        { "recipe", 0x862137c9708037ebull },
        { "first-recipe-tip", 0x8b4a48643bca6073ull },
        { "newest-level-after-choice", 0x52cea5da05a9bcd0ull },
        { "random-pick-recipe", 0x38ba50c5db095e26ull },
        { "random-pick-chosen", 0x365a50fc3f75d149ull },
        { "many-customers", 0xa58e6296b9d7ff52ull },
        // The chef-bot's button on an offer blinks on the offer's own clock, so that these draw
        // the same however long the start-up took.
        { "chooser-on-entry", 0x8ec63c341b9d9011ull },
        { "recipe-declined", 0xb714fe81d132dc68ull },
        { "random-pick-running", 0xd90de11ddb4dd10cull },
        { "random-pick-settled", 0xc86464f4cf467494ull },
    };
    test::ExpectPins(shots, pinned);
}

// Twelve players are more than the player list shows: its scrollbar appears in the game's look.
std::string ManyPlayersTour()
{
    std::string script = "seed 7\nwait mainmenu\nspeed 1000\nwait dialog 1\nchars Ann\nkey 13\nwait nodialog\nupdates 70\n";
    for (int i = 0; i < 11; ++i) {
        script += "click 405 252\nwait dialog 0\nclick 400 363\nwait dialog 1\nchars Player" + std::to_string(i) +
                  "\nkey 13\nwait nodialog\nupdates 5\n";
    }
    return script + "click 405 252\nwait dialog 0\nmove 0 0\nupdates 10\nshot players-many\npress 0 1001\n"
                    "wait nodialog\nquit\n";
}

TEST_F(GameWindow, AFullPlayerListScrollsWithTheGamesScrollbar)
{
    const test::TempFolder folder("vorn-game-players");
    const test::ChildRun run = PlayTour(folder, ManyPlayersTour(), GameShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    test::ExpectPins(GameShotFolder(), { { "players-many", 0x917abfa1d57837e8ull } });
}

TEST_F(GameWindow, TheStoryTheJukeboxAndTheCreditsAndTheSongChoiceIsKept)
{
    const test::TempFolder folder("vorn-game-story");
    const test::ChildRun first = PlayTour(folder, StoryTour, GameShotFolder());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const test::ChildRun second = PlayTour(folder, JukeboxAgain, GameShotFolder());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // A new player of its own, so that the game asks for a name again.
    const test::TempFolder endingFolder("vorn-game-ending");
    const test::ChildRun ending = PlayTour(endingFolder, ClosingSceneTour, GameShotFolder());
    ASSERT_EQ(ending.exitCode, 0) << ending.output;

    static const test::ShotPin shots[] = {
        { "story-opening", 0x473f38c8233f6095ull },
        { "story-office", 0x2c3b37cfc2c7856cull },
        { "story-office-later", 0x3ae04d08b756ec8dull },
        { "jukebox", 0x81c429876ef050a2ull },
        { "jukebox-song-off", 0xaa51bf6ada903db3ull },
        { "credits-rolling", 0x91be8dc0840ac19eull },
        { "jukebox-next-start", 0x3bc76d51ff3134dbull },
        { "story-closing-scene", 0x735ee1a850ad42dcull },
        { "credits-cast", 0xecece7ea13e50681ull },
    };
    test::ExpectPins(GameShotFolder(), shots);
    // The song switched off stays off: the next start shows the track boxes as the first run left
    // them (the dialog's sparkles move, so only the column of boxes is compared).
    const std::vector<uint32_t> boxesBefore = PicturePart(GameShotFolder() + "jukebox-song-off.png", 262, 165, 36, 240);
    ASSERT_FALSE(boxesBefore.empty());
    EXPECT_TRUE(boxesBefore == PicturePart(GameShotFolder() + "jukebox-next-start.png", 262, 165, 36, 240));
    EXPECT_FALSE(boxesBefore == PicturePart(GameShotFolder() + "jukebox.png", 262, 165, 36, 240)) << "the click switched a song off";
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
const std::string ToTheMap = "seed 7\nwait mainmenu\nspeed 1000\nupdates 70\nclick 405 285\nwait map\n";

// The map after the first level: the diner open, one pip done and the next one offered.
const std::string FreshMapTour = ToTheMap + R"(updates 120
move 0 0
shot map-fresh
# The first pip: an older level offers Replay.
click 491 133
updates 30
move 0 0
shot map-fresh-replay
# Play opens the selected level's page.
click 610 513
wait beginlevel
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
    std::vector<test::ShotPin> shots;
};

TEST_F(GameWindow, ScriptedPlayersAtThreeStagesOfTheCampaignVisitTheMapAndTheModes)
{
    const MapRun runs[] = {
        { "fresh", { 1, 0, 0, 0 }, FreshMapTour, { { "map-fresh", 0x72ae403b39e54e69ull }, { "map-fresh-replay", 0xb52531b6f63357a2ull } } },
        { "mid", { 52, 20, 10, 2000 }, MidCampaignTour,
          { { "map-mid", 0xcfc4728bdba45d47ull },
            { "map-mid-hover", 0x4be23254dadfa632ull },
            { "mode-challenge", 0xbb822c8d518bc24eull },
            { "challenge-intro", 0 } } },
        { "quit on the map", { 1, 0, 0, 0 }, QuitOnMapTour, {} },
        { "all", { 120, 120, 30, 0 }, AllOpenTour, { { "map-all", 0x8e8586fa3d2176b3ull }, { "mode-relax", 0xa4b3f5861f75d5ebull }, { "relax-intro", 0 } } },
    };
    for (const MapRun& mapRun : runs) {
        SCOPED_TRACE(mapRun.name);
        const test::TempFolder folder("vorn-game-map");
        WritePlayer(folder.path + "data/", mapRun.progress);
        const test::ChildRun run = PlayTour(folder, mapRun.script, GameShotFolder());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        test::ExpectPins(GameShotFolder(), mapRun.shots);
    }
}

// A player well into the campaign ends a level at once with the developer key: the results page
// says the title is kept, in a line that wraps inside the side panel.
const std::string KeptTitleTour = R"(seed 7
wait mainmenu
speed 1000
updates 70
cheats
level 53 52
wait beginlevel
updates 30
click 690 560
wait board
updates 30
type 5
wait endlevel
updates 600
move 0 0
shot results-title-kept
quit
)";

// Whether the area shows text: the wall around the panel is plain along each row (its bands run
// across the page), so a pixel that stands out from its row's first one is a letter's.
bool HasTextPixels(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const std::vector<uint32_t> part = PicturePart(path, x, y, w, h);
    EXPECT_FALSE(part.empty()) << path;
    if (part.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return false;
    constexpr int32_t Tolerance = 24;
    for (size_t row = 0; row < static_cast<size_t>(h); ++row) {
        const uint32_t wall = part[row * static_cast<size_t>(w)];
        for (size_t column = 1; column < static_cast<size_t>(w); ++column) {
            const uint32_t pixel = part[row * static_cast<size_t>(w) + column];
            for (const uint32_t shift : { 0u, 8u, 16u }) {
                const int32_t difference = static_cast<int32_t>((pixel >> shift) & 0xFFu) -
                                           static_cast<int32_t>((wall >> shift) & 0xFFu);
                if (difference > Tolerance || difference < -Tolerance)
                    return true;
            }
        }
    }
    return false;
}

TEST_F(GameWindow, TheResultsPagesSidePanelKeepsItsTextsInside)
{
    const test::TempFolder folder("vorn-game-title-kept");
    WritePlayer(folder.path + "data/", { 52, 20, 10, 0 });
    const test::ChildRun run = PlayTour(folder, KeptTitleTour, GameShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string path = GameShotFolder() + "results-title-kept.png";
    // The right-hand panel spans x 580 to 760 and y 120 to 260; the wall shows on either side.
    EXPECT_FALSE(HasTextPixels(path, 762, 120, 26, 140)) << "text right of the panel";
    EXPECT_FALSE(HasTextPixels(path, 554, 120, 24, 140)) << "text left of the panel";
    // Both side panels as they look with their texts inside: the title kept on the right, and the
    // trophy won on the left above its line.
    test::ExpectPins(GameShotFolder(), { { "results-title-kept", Rect(580, 120, 180, 140), 0x7a4790558c05ed74ull },
                                   { "results-title-kept", Rect(40, 120, 180, 140), 0x886ec2a3e8efe7beull } });
}

// The third level ended at once with the developer key, its customers given random hearts: the
// goal is met without the expert's mark, and the banner that greets the end promises no new title
// (the results page that follows tells whether the title changed).
const std::string PassedLevelTour = R"(seed 7
wait mainmenu
speed 1000
updates 70
cheats
level 3 2
wait beginlevel
updates 30
click 690 560
wait board
updates 30
chars u
updates 60
shot level-end-banner
wait endlevel
quit
)";

TEST_F(GameWindow, ALevelPassedWithoutTheExpertsMarkEndsOnABannerOfPraise)
{
    const test::TempFolder folder("vorn-game-passed");
    WritePlayer(folder.path + "data/", { 3, 0, 0, 0 });
    const test::ChildRun run = PlayTour(folder, PassedLevelTour, GameShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The banner's middle, without its rounded ends, where the board behind it shows through.
    test::ExpectPins(GameShotFolder(), { { "level-end-banner", Rect(280, 225, 240, 50), 0x373c88aec8dc5a3cull } });
}

// A user folder the game cannot write to (here its users folder is a file): the first save, of the
// new player, fails, and the window says so over the main menu, once; the game goes on.
TEST_F(GameWindow, AFailedSaveIsToldInTheWindow)
{
    const test::TempFolder folder("vorn-game-unsaved");
    std::filesystem::create_directories(folder.path + "data/Zumel Games/Quorvane2");
    folder.Write("data/Zumel Games/Quorvane2/users", "not a folder");
    const std::string script = "seed 7\n"
                               "wait mainmenu\n"
                               "speed 1000\n"
                               "wait dialog 1\n"
                               "updates 30\n"
                               "chars Tester\n"
                               "key 13\n"
                               "wait dialog 1001\n"
                               "move 0 0\n"
                               "updates 30\n"
                               "shot save-failed\n"
                               "press 1001 1000\n"
                               "wait nodialog\n"
                               "click 405 390\n"
                               "updates 60\n"
                               "quit\n";
    const test::ChildRun run = PlayTour(folder, script, GameShotFolder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("users/users.dat not saved"), std::string::npos) << run.output;
    // The message names the test's own folder, which differs from run to run: the dialog's header
    // and its button are pinned.
    test::ExpectPins(GameShotFolder(), { { "save-failed", Rect(146, 100, 508, 100), 0xcfcf88b0f7bb89f0ull },
                                   { "save-failed", Rect(146, 310, 508, 90), 0x3b750ea380acbb21ull } });
}

// A run with no display at all, so it stands outside the window suite, whose tests need Xvfb.
TEST(GameWithoutDisplay, WithoutAnyDisplayTheGameSaysSoInOneLineAndEndsWithCode1)
{
    const test::TempFolder folder("vorn-game-nodisplay");
    const test::ChildRun run = test::RunGame(folder, {}, "", "");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    EXPECT_NE(run.output.find("display"), std::string::npos) << run.output;
}

} // namespace
} // namespace Vorn
