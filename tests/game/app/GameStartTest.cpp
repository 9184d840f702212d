// The game's executable, started as a player starts it but headless (SDL's offscreen video and
// dummy audio) and with "-quitafterload", which ends it once its data are loaded. Message boxes
// answer Cancel without a display and print "caption: text" on standard error.
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Runs the game with the arguments; what it writes goes to a home of its own in folder. prepare
// runs in the game's process before it starts (see RunChild).
test::ChildRun RunGame(const test::TempFolder& folder, const std::vector<std::string>& arguments,
                       const std::function<bool()>& prepare = {})
{
    std::vector<std::string> argv { test::GameProgram() };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunChild(folder.path, argv,
                          { { "XDG_CONFIG_HOME", folder.path + "config" },
                            { "XDG_DATA_HOME", folder.path + "data" },
                            // The single-instance lock lives here: runs of other tests do not meet this one.
                            { "XDG_RUNTIME_DIR", folder.path },
                            { "SDL_VIDEODRIVER", "offscreen" },
                            { "SDL_AUDIODRIVER", "dummy" } },
                          prepare);
}

// The game's settings file and players' folder below the folder RunGame gives it.
std::string SettingsFolder(const test::TempFolder& folder)
{
    return folder.path + "config/Zumel Games/Quorvane2/";
}

std::string UsersFolder(const test::TempFolder& folder)
{
    return folder.path + "data/Zumel Games/Quorvane2/users/";
}

TEST(GameStart, TheGameLoadsItsDataFromThePakAndEndsCleanly)
{
    const test::TempFolder folder("vorn-game-start");
    const test::ChildRun run = RunGame(folder, { "-quitafterload" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("quorvane2: loaded, quitting"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    // No partner: the players live right in the company's and product's folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path + "data/Zumel Games/Quorvane2/users"));
}

TEST(GameStart, TimeloadPrintsTheLoadTime)
{
    const test::TempFolder folder("vorn-game-timeload");
    const test::ChildRun run = RunGame(folder, { "-timeload", "-quitafterload" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Perf Results: Total Time: "), std::string::npos) << run.output;
}

struct BrokenFileCase {
    const char* file;
    // Null: the file is missing.
    const char* contents;
    // What the box (or the popup) says, as "caption: text".
    const char* box;
    // The line the game writes when the box is cancelled; none for the popups.
    bool cancelLine;
};

// A string table whose first trophy names a decoration that does not exist (entry 778; the
// entries before it are plain texts).
std::string BrokenTrophyTable()
{
    std::string xml;
    for (int id = 0; id < 778; ++id)
        xml += "<String id=\"S" + std::to_string(id) + "\">s</String>\n";
    return xml + "<String id=\"FIRST_TROPHY\" flair=\"Laurel,Bogus\">t</String>\n";
}

TEST(GameStart, EachBrokenDataFileIsShownAndCancelEndsTheGameWithCode1)
{
    static const std::string brokenTrophies = BrokenTrophyTable();
    static const BrokenFileCase cases[] = {
        { "levels/Coords.xml", "<Item id=\"X\" type=\"1\"/>",
          "Coords.xml error: Unknown type: 1 (levels/Coords.xml:1)", true },
        { "levels/Coords.xml", nullptr,
          "Coords.xml error: Unable to open file levels/Coords.xml (levels/Coords.xml:1)", true },
        { "levels/ComplexItems.xml", "<Item id=\"A\">NoSuchItem</Item>",
          "ComplexItems.xml error: Unknown item type: NoSuchItem (levels/ComplexItems.xml:1)", true },
        { "properties/story.xml", "<Story><Page/></Story>",
          "Story.xml error: Expecting panel section. (properties/story.xml:1)", true },
        { "properties/story.xml", nullptr,
          "Story.xml error: Unable to open file properties/story.xml (properties/story.xml:1)", true },
        { "properties/story.xml", "<Story><Panel><Bubble x=\"left\">Hi</Bubble></Panel></Story>",
          "Story.xml error: Integer expected (x) (properties/story.xml:1)", true },
        { "levels/Game.xml", "<Bogus/>", "Game.xml error: Unexpected element: Bogus (levels/Game.xml:1)", true },
        { "levels/GameExp.xml", "<Level", "GameExp.xml error: Unexpected End of File (levels/GameExp.xml:1)", true },
        { "properties/params.xml", nullptr, "FATAL ERROR: Unable to open properties file properties/params.xml",
          false },
        { "properties/params.xml", "<Properties><Boolean id=\"Cheat\">maybe</Boolean></Properties>",
          "FATAL ERROR: Invalid Boolean Value: 'MAYBE' on Line 1", false },
        { "properties/strings.xml", "<String id=\"A\">x</Strin>",
          "FATAL ERROR: End 'Strin' Doesn't Match Start 'String' (properties/strings.xml:1)", false },
        { "properties/strings.xml", brokenTrophies.c_str(),
          "TrophyMgr error: TrophyMgr: FIRST_TROPHY - Unknown flair: Bogus", true },
    };
    for (const BrokenFileCase& row : cases) {
        SCOPED_TRACE(std::string(row.file) + (row.contents == nullptr ? " missing" : " broken"));
        const test::TempFolder folder("vorn-game-broken");
        // The data as loose files (no pak), from the data set the build generated.
        const std::string data = folder.path + "gamedata/";
        std::filesystem::create_directories(data);
        for (const char* part : { "properties", "levels" })
            std::filesystem::copy(test::GameDataFolder() + part, data + part, std::filesystem::copy_options::recursive);
        if (row.contents == nullptr)
            std::filesystem::remove(data + row.file);
        else
            folder.Write(std::string("gamedata/") + row.file, row.contents);

        const test::ChildRun run = RunGame(folder, { "-quitafterload", "-changedir=" + data });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(std::string(row.box) + "\n"), std::string::npos) << run.output;
        const bool hasCancelLine = run.output.find(std::string("quorvane2: ") + row.box + "\n") != std::string::npos;
        EXPECT_EQ(hasCancelLine, row.cancelLine) << run.output;
        EXPECT_EQ(run.output.find("loaded"), std::string::npos);
    }
}

// A distribution installs the data with some folders linked to system packages (the fonts to a
// font package): every folder of this data folder is such a link, and the game starts from it.
TEST(GameStart, DataFoldersLinkedElsewhereAreTheInstallationsOwn)
{
    const test::TempFolder folder("vorn-game-linked");
    const std::string data = folder.path + "gamedata/";
    std::filesystem::create_directories(data);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(test::GameDataFolder())) {
        if (entry.is_directory())
            std::filesystem::create_directory_symlink(entry.path(), data + entry.path().filename().string());
    }
    const test::ChildRun run = RunGame(folder, { "-quitafterload", "-changedir=" + data });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("quorvane2: loaded, quitting"), std::string::npos) << run.output;
}

// The settings cannot be written from the very start (the first write marks the run during the
// start-up, before the game's dialogs are loaded): the game still comes to its main menu, and
// tells the player there. A full disk, where nothing can be written at all, the same.
TEST(GameStart, SettingsThatCannotBeWrittenAreToldAtTheMainMenu)
{
    struct Row {
        const char* name;
        std::function<void(const test::TempFolder&)> block;
        // In the game's process, given the folder; false when the system does not allow it.
        std::function<bool(const std::string&)> prepare;
    };
    const Row rows[] = {
        { "a FIFO for the settings file",
          [](const test::TempFolder& folder) {
              std::filesystem::create_directories(SettingsFolder(folder));
              mkfifo((SettingsFolder(folder) + "user.settings").c_str(), 0600);
          },
          {} },
        { "a folder for the settings file",
          [](const test::TempFolder& folder) {
              std::filesystem::create_directories(SettingsFolder(folder) + "user.settings");
          },
          {} },
        { "a full disk", {},
          [](const std::string&) {
              // Every write of a file fails at its first byte, as when the disk is full.
              signal(SIGXFSZ, SIG_IGN);
              const rlimit none { 0, RLIM_INFINITY };
              return setrlimit(RLIMIT_FSIZE, &none) == 0;
          } },
        { "a read-only config folder",
          [](const test::TempFolder& folder) {
              std::filesystem::create_directories(folder.path + "config");
              if (geteuid() != 0)
                  chmod((folder.path + "config").c_str(), 0555);
          },
          [](const std::string& home) {
              // Permissions do not stop root: a read-only file system of the game's own does.
              return geteuid() != 0
                     || (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                         && mount("tmpfs", (home + "config").c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0);
          } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::TempFolder folder("vorn-game-unsaved");
        if (row.block)
            row.block(folder);
        const std::string script = folder.Write("tour.txt", "wait mainmenu\nwait dialog 1001\nquit\n");
        std::function<bool()> prepare;
        if (row.prepare)
            prepare = [&row, &folder] { return row.prepare(folder.path); };
        const test::ChildRun run = RunGame(folder, { "-inputscript=" + script }, prepare);
        if (run.exitCode == 125) {
            std::printf("skipped \"%s\": the system does not allow it here\n", row.name);
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(SettingsFolder(folder) + "user.settings not saved"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << run.output;
    }
}

// The temporary files of saves that were cut off (the game killed while it saved) are gone once
// the game has started again; files of other names stay.
TEST(GameStart, TheStartRemovesWhatCutOffSavesLeft)
{
    const test::TempFolder folder("vorn-game-leftovers");
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string writer = std::to_string(ended);
    std::filesystem::create_directories(UsersFolder(folder));
    std::filesystem::create_directories(SettingsFolder(folder));
    const std::vector<std::string> leftovers = {
        UsersFolder(folder) + ".user1.dat.tmp" + writer + "-0",
        UsersFolder(folder) + ".users.dat.tmp" + writer + "-3",
        UsersFolder(folder) + "../.highscores.dat.tmp" + writer + "-1",
        SettingsFolder(folder) + ".user.settings.tmp" + writer + "-0",
    };
    const std::string other = UsersFolder(folder) + "notes.txt";
    for (const std::string& path : leftovers)
        std::ofstream(path) << "cut off";
    std::ofstream(other) << "mine";

    const test::ChildRun run = RunGame(folder, { "-quitafterload" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& path : leftovers)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(other));
}

} // namespace
} // namespace Vorn
