// The real game in a real window on an X server of its own (Xvfb, which the test starts, so that
// the windows of other tests neither cover nor take the focus from it), driven by an input script from the start through the loading screen, the new-player dialog and every button
// of the main menu to quitting. Its pictures go to the build folder for people to look at; the
// looks that do not depend on timing are pinned by the hash of their pixels.
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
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
# Story: a new player's story starts with chapter 0; skipping it leads on toward the first level.
click 405 285
wait story
move 0 0
shot story
click 770 570
wait map
key 27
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
click 760 565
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

// Each shot exists and has its pinned hash.
template <size_t Count>
void ExpectPinnedShots(const ShotCase (&shots)[Count])
{
    for (const ShotCase& shot : shots) {
        SCOPED_TRACE(shot.name);
        const std::string path = ShotFolder + shot.name + ".png";
        ASSERT_TRUE(std::filesystem::exists(path));
        const uint64_t hash = PictureHash(path);
        ASSERT_NE(hash, 0u) << "unreadable";
        EXPECT_EQ(hash, shot.hash) << std::hex << "got 0x" << hash << " for " << path;
    }
}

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
        { "story", 0x1d575793b339087cull },
        { "locked-challenge", 0xb69c57c3751d5596ull },
        { "locked-expert", 0xbebb0d9f230a8a5full },
        { "fame", 0xe6e10112c4d7d332ull },
        { "options", 0x3c0085f22260ee1cull },
        { "players", 0xd5fb87adf825668ull },
        { "credits", 0x209c5fc13a08aac5ull },
        { "quit", 0x407e8499aab1fb16ull },
    };
    ExpectPinnedShots(shots);
}

// A new player reads the first chapter of the story panel by panel and goes on toward the first
// level, switches a song off in the jukebox and watches the credits roll. The second start finds
// the song still off: the player's choice was saved.
constexpr const char* StoryTour = R"(seed 7
wait mainmenu
wait dialog 1
updates 30
chars Tester
key 13
wait nodialog
updates 70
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
wait map
key 27
wait mainmenu
click 405 485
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
quit
)";

constexpr const char* JukeboxAgain = R"(seed 7
wait mainmenu
updates 70
click 405 485
wait dialog 5
press 5 9
wait dialog 19
move 0 0
shot jukebox-next-start
quit
)";

TEST(GameWindow, TheStoryTheJukeboxAndTheCreditsAndTheSongChoiceIsKept)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    const test::TempFolder folder("vorn-game-story");
    folder.Write("story.txt", StoryTour);
    folder.Write("again.txt", JukeboxAgain);
    std::filesystem::create_directories(ShotFolder);
    const test::ChildRun first = RunGame(folder, { "-inputscript=" + folder.path + "story.txt", "-shotdir=" + ShotFolder },
                                         server.display, "x11");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const test::ChildRun second = RunGame(
        folder, { "-inputscript=" + folder.path + "again.txt", "-shotdir=" + ShotFolder }, server.display, "x11");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    static const ShotCase shots[] = {
        { "story-opening", 0x1d575793b339087cull },
        { "story-office", 0x5a504ede6e568985ull },
        { "story-office-later", 0x215c61f5fa9340a8ull },
        { "jukebox", 0x33dcc342b0e5cee3ull },
        { "jukebox-song-off", 0x7c50a0f92081289eull },
        { "credits-rolling", 0x276ff68d02d48d70ull },
        { "jukebox-next-start", 0x3480d87161057ebbull },
    };
    ExpectPinnedShots(shots);
    // The song switched off stays off: the next start shows the track boxes as the first run left
    // them (the dialog's sparkles move, so only the column of boxes is compared).
    const std::vector<uint32_t> boxesBefore = PicturePart(ShotFolder + "jukebox-song-off.png", 262, 165, 36, 240);
    ASSERT_FALSE(boxesBefore.empty());
    EXPECT_TRUE(boxesBefore == PicturePart(ShotFolder + "jukebox-next-start.png", 262, 165, 36, 240));
    EXPECT_FALSE(boxesBefore == PicturePart(ShotFolder + "jukebox.png", 262, 165, 36, 240)) << "the click switched a song off";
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
