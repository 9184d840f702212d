// Recorded play-throughs of the real game: the project's input scripts drive the game in a window
// on an X server of the test's own while the game records its input as a demo file into the build
// folder; then the demo plays back at full speed in a fresh user folder. Each level or round that
// ends prints its result; the replay must end every one of them as the recording did. The files
// the recording saved must load again. The recording's pictures of every screen and dialog it
// passes through, and a contact sheet of them all, go to the build folder for people to look at.
#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/resources/ImageLib.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string GalleryFolder() { return test::ShotFolder("gallery"); }
std::string DemoFolder() { return test::BuildRoot() + "/demos/"; }
// The user data folder under the XDG data home.
const std::string UserFolder = "data/Zumel Games/Quorvane2/";
// A replay that does not end by itself is stopped after this long.
constexpr const char* ReplayTimeLimit = "300";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The result lines of a run, in order.
std::vector<std::string> ResultLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream text(output);
    std::string line;
    while (std::getline(text, line)) {
        if (line.rfind("quorvane2: result ", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// What a sanitizer prints when it finds a fault.
bool HasSanitizerReport(const std::string& output)
{
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

// A player who has reached every level, so that Challenge and Relax are open, whose notices and
// story have been seen.
void WriteSeasonedPlayer(const std::string& dataHome)
{
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(dataHome);
    MyApp app;
    app.LoadPlayers();
    auto* player = static_cast<QuorvaneProfile*>(app.GetProfileMgr().AddProfile(DualString("Tester"), true));
    ASSERT_NE(player, nullptr);
    for (int32_t level = 0; level < 120; ++level) {
        player->SetLevelReached(level);
        player->SetLevelResult(level, 4.0f, 200);
    }
    player->SetLevelReached(120);
    player->SetStoryFlag(false);
    player->notice558Shown = true;
    player->notice559Shown = true;
    ASSERT_TRUE(app.GetProfileMgr().Save());
}

struct Saved {
    bool playerLoaded = false;
    int32_t levelReached = -1;
    int32_t firstLevelScore = -1;
    int32_t challengeBest = -1;
    bool highScoresLoaded = false;
    // The player's entries in the first restaurant's Challenge list.
    int32_t challengeEntries = 0;
    // The player's first entry in that list, as the high-scores screen shows it: its place from 0
    // (-1 when the player has none), name, money, round reached and customers served.
    int32_t challengePlace = -1;
    bool challengeNamed = false;
    int32_t challengeScore = -1;
    int32_t challengeRound = -1;
    int32_t challengeServed = -1;
    // The Relax bank, customers served in Relax and Relax games finished.
    int32_t relaxMoney = -1;
    int32_t relaxServed = -1;
    int32_t relaxGames = -1;
};

// The whole number after " key=" in a result line; -1 when absent.
int32_t ResultValue(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return -1;
    return static_cast<int32_t>(std::strtol(line.c_str() + at + key.size() + 2, nullptr, 10));
}

// The saved player and high scores, loaded again as the next start of the game loads them.
Saved LoadSaved(const std::string& userFolder)
{
    Saved saved;
    host::MemorySettingsStore settings;
    const host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    const test::UserDataFolderScope folders(userFolder);
    MyApp app;
    app.LoadPlayers();
    auto* player = dynamic_cast<QuorvaneProfile*>(app.GetProfileMgr().GetCurrent());
    if (player != nullptr && player->name == DualString("Tester")) {
        saved.playerLoaded = true;
        saved.levelReached = player->GetLevel();
        saved.firstLevelScore = player->GetLevelScore(0);
        saved.challengeBest = player->GetChallengeBest(1);
        saved.relaxMoney = player->GetRelaxMoneyTotal();
        saved.relaxServed = player->GetRelaxServedTotal();
        saved.relaxGames = player->GetRelaxPlays(0);
    }
    HighScoreMgr scores(&app);
    saved.highScoresLoaded = scores.Load();
    if (player != nullptr) {
        const std::vector<RefPtr<HighScoreInfo>>& entries = scores.modeLists[0].entries;
        for (size_t place = 0; place < entries.size(); ++place) {
            const HighScoreInfo& entry = *entries[place];
            if (entry.profileId != player->id)
                continue;
            if (++saved.challengeEntries > 1)
                continue;
            saved.challengePlace = static_cast<int32_t>(place);
            saved.challengeNamed = entry.name == DualString("Tester");
            saved.challengeScore = entry.score;
            saved.challengeRound = entry.level;
            saved.challengeServed = entry.served;
        }
    }
    return saved;
}

// Every picture of the gallery at a quarter of its size, in rows of six, in name order.
void WriteContactSheet(const std::vector<std::string>& pictures, const std::string& path)
{
    constexpr int32_t Columns = 6;
    constexpr int32_t Shrink = 4;
    constexpr int32_t Gap = 4;
    constexpr int32_t CellWidth = 800 / Shrink;
    constexpr int32_t CellHeight = 600 / Shrink;
    const int32_t rows = (static_cast<int32_t>(pictures.size()) + Columns - 1) / Columns;
    const int32_t sheetWidth = Columns * (CellWidth + Gap) + Gap;
    const int32_t sheetHeight = rows * (CellHeight + Gap) + Gap;
    std::vector<uint32_t> sheet(static_cast<size_t>(sheetWidth) * static_cast<size_t>(sheetHeight), 0xFF303030u);
    for (size_t index = 0; index < pictures.size(); ++index) {
        ImageLoadRequest request(pictures[index], false);
        std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(pictures[index], request));
        if (picture == nullptr || picture->GetBits() == nullptr)
            continue;
        const int32_t left = Gap + static_cast<int32_t>(index % Columns) * (CellWidth + Gap);
        const int32_t top = Gap + static_cast<int32_t>(index / Columns) * (CellHeight + Gap);
        const int32_t cellsWide = std::min(CellWidth, picture->width / Shrink);
        const int32_t cellsHigh = std::min(CellHeight, picture->height / Shrink);
        for (int32_t cy = 0; cy < cellsHigh; ++cy) {
            for (int32_t cx = 0; cx < cellsWide; ++cx) {
                // The mean of the block of pixels the cell stands for.
                uint32_t sum[3] = {};
                for (int32_t by = 0; by < Shrink; ++by) {
                    for (int32_t bx = 0; bx < Shrink; ++bx) {
                        const uint32_t pixel = picture->GetBits()[static_cast<int64_t>(cy * Shrink + by) * picture->width +
                                                                  cx * Shrink + bx];
                        for (int32_t channel = 0; channel < 3; ++channel)
                            sum[channel] += (pixel >> (8 * channel)) & 0xFFu;
                    }
                }
                uint32_t mean = 0xFF000000u;
                for (int32_t channel = 0; channel < 3; ++channel)
                    mean |= (sum[channel] / (Shrink * Shrink)) << (8 * channel);
                sheet[static_cast<size_t>(top + cy) * static_cast<size_t>(sheetWidth) + static_cast<size_t>(left + cx)] =
                    mean;
            }
        }
    }
    ImageLib::Image image(sheet.data(), sheetWidth, sheetHeight, false);
    EXPECT_TRUE(ImageLib::WritePNG(path, image)) << path;
}

struct PlayThroughCase {
    const char* name;
    // The input script under tests/game/demos/.
    const char* script;
    // Starts with a player who has reached every level.
    bool seasonedPlayer;
    // The results the recording must end its levels with: the start of each result line.
    std::vector<std::string> results;
};

class PlayThrough : public test::GameTourTest {};

TEST_F(PlayThrough, RecordedPlayThroughsReplayToTheSameResultsAndTheirSavesLoad)
{
    std::filesystem::create_directories(GalleryFolder());
    std::filesystem::create_directories(DemoFolder());
    const std::vector<PlayThroughCase> cases = {
        { "first-levels", "first-levels.txt", false,
          { "quorvane2: result level=0 mode=0 round=0 won=1 ", "quorvane2: result level=1 mode=0 round=0 won=1 " } },
        // A round won with every customer served, then the run ends with the first customer lost.
        { "challenge", "challenge.txt", true,
          { "quorvane2: result level=120 mode=1 round=0 won=1 ", "quorvane2: result level=120 mode=1 round=1 won=0 " } },
        // Two rounds of twenty customers on the same board.
        { "relax", "relax.txt", true,
          { "quorvane2: result level=128 mode=2 round=0 won=1 ", "quorvane2: result level=128 mode=2 round=1 won=1 " } },
    };
    // VORN_PLAYTHROUGH names the one play-through to record, for someone working on its script.
    const char* only = std::getenv("VORN_PLAYTHROUGH");
    for (const PlayThroughCase& play : cases) {
        if (only != nullptr && *only != '\0' && play.name != std::string(only))
            continue;
        SCOPED_TRACE(play.name);
        const test::TempFolder recordFolder(std::string("vorn-demo-record-") + play.name);
        if (play.seasonedPlayer) {
            WriteSeasonedPlayer(recordFolder.path + UserFolder);
            ASSERT_FALSE(HasFatalFailure());
        }
        const std::string script = ReadText(test::SourceRoot() + "/tests/game/demos/" + play.script);
        ASSERT_FALSE(script.empty()) << play.script;
        const std::string shots = GalleryFolder() + play.name + "/";
        std::filesystem::remove_all(shots);
        const std::string demo = DemoFolder() + play.name + ".dmo";
        std::filesystem::remove(demo);
        const test::ChildRun recorded =
            PlayTour(recordFolder, script, shots, { "-record", "-demofile=" + demo, "-printresults" });
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        EXPECT_FALSE(HasSanitizerReport(recorded.output)) << recorded.output;
        ASSERT_TRUE(std::filesystem::exists(demo)) << recorded.output;
        const std::vector<std::string> recordedResults = ResultLines(recorded.output);
        ASSERT_EQ(recordedResults.size(), play.results.size()) << recorded.output;
        for (size_t i = 0; i < play.results.size(); ++i)
            EXPECT_EQ(recordedResults[i].rfind(play.results[i], 0), 0u) << recordedResults[i];

        // The replay in an empty folder: everything it reads comes from the demo, and it writes
        // nothing.
        const test::TempFolder playFolder(std::string("vorn-demo-play-") + play.name);
        const test::ChildRun replayed = test::RunChild(
            playFolder.path,
            { "timeout", ReplayTimeLimit, test::GameProgram(), "-fastplay", "-demofile=" + demo, "-printresults" },
            { { "XDG_CONFIG_HOME", playFolder.path + "config" },
              { "XDG_DATA_HOME", playFolder.path + "data" },
              { "XDG_RUNTIME_DIR", playFolder.path },
              { "DISPLAY", Display() },
              { "SDL_VIDEODRIVER", "x11" },
              { "SDL_AUDIODRIVER", "dummy" } });
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_FALSE(HasSanitizerReport(replayed.output)) << replayed.output;
        EXPECT_EQ(ResultLines(replayed.output), recordedResults) << replayed.output;
        EXPECT_FALSE(std::filesystem::exists(playFolder.path + UserFolder + "users")) << "a replay writes nothing";

        const Saved saved = LoadSaved(recordFolder.path + UserFolder);
        EXPECT_TRUE(saved.playerLoaded);
        // The tables are written once a score is placed in them; a written file loads.
        const bool scoresWritten =
            std::filesystem::exists(recordFolder.path + UserFolder + "users/" + HighScoreMgr::FileName);
        EXPECT_EQ(saved.highScoresLoaded, scoresWritten);
        if (std::string(play.name) == "first-levels") {
            EXPECT_EQ(saved.levelReached, 2) << "both levels won";
            EXPECT_GT(saved.firstLevelScore, 0);
        } else if (std::string(play.name) == "challenge") {
            // The run, as its last result line gives it, is the player's best and has its place
            // among the first ten of the machine's table for the restaurant.
            const std::string& last = recordedResults.back();
            const int32_t runMoney = ResultValue(last, "money");
            // The table's own entries reach down to $400: the script plays well enough to beat them.
            EXPECT_GT(runMoney, 400) << last;
            EXPECT_EQ(saved.challengeBest, runMoney);
            EXPECT_TRUE(scoresWritten);
            EXPECT_EQ(saved.challengeEntries, 1);
            EXPECT_GE(saved.challengePlace, 0);
            EXPECT_LT(saved.challengePlace, 10);
            EXPECT_TRUE(saved.challengeNamed);
            EXPECT_EQ(saved.challengeScore, runMoney);
            EXPECT_EQ(saved.challengeRound, ResultValue(last, "round"));
            EXPECT_EQ(saved.challengeServed, ResultValue(last, "served"));
        } else if (std::string(play.name) == "relax") {
            // Every round's customers and its money went into the player's Relax records; the
            // bank also holds the bonus of a round whose customers all left with five hearts.
            int32_t served = 0;
            int32_t money = 0;
            for (const std::string& line : recordedResults) {
                served += ResultValue(line, "served");
                money += ResultValue(line, "money");
            }
            EXPECT_EQ(served, 40) << "two rounds of twenty customers";
            EXPECT_EQ(saved.relaxServed, served);
            EXPECT_GE(saved.relaxMoney, money);
            EXPECT_EQ(saved.relaxGames, 2);
            EXPECT_EQ(saved.challengeEntries, 0) << "Relax enters no Challenge table";
        }
    }

    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GalleryFolder())) {
        if (entry.is_regular_file() && entry.path().extension() == ".png" &&
            entry.path().filename() != "contact-sheet.png")
            pictures.push_back(entry.path().string());
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty());
    WriteContactSheet(pictures, GalleryFolder() + "contact-sheet.png");
}

// A play counts its updates as "updates" does, so it may last longer than a wait may; a round that
// has not ended when its play runs out of updates is the script's failure, named by its line, not
// a run that goes on as if it had been played.
TEST_F(PlayThrough, APlayLastsItsUpdatesAndARoundPlayThatRunsOutOfThemFailsTheRun)
{
    const test::TempFolder folder("vorn-demo-playround");
    WriteSeasonedPlayer(folder.path + UserFolder);
    ASSERT_FALSE(HasFatalFailure());
    const std::string script = "wait mainmenu\nupdates 70\nclick 405 365\nwait mode\nupdates 10\nclick 400 505\n"
                               "wait board\nspeed 50\nplay 6001 0\nplayround 50 40\nquit\n";
    // The script takes no shots, so the game is given no folder for them.
    const test::ChildRun run = PlayTour(folder, script, "", { "-printresults" });
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("quorvane2: input script: line 10: the round has not ended after 50 updates"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ResultLines(run.output).empty()) << run.output;
}

} // namespace
} // namespace Vorn
