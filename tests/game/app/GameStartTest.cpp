// The game's executable, started as a player starts it but headless (SDL's offscreen video and
// dummy audio) and with "-quitafterload", which ends it once its data are loaded. Message boxes
// answer Cancel without a display and print "caption: text" on standard error.
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Runs the game with the arguments; what it writes goes to a home of its own in folder.
GameRun RunGame(const Vorn::test::TempFolder& folder, const std::vector<std::string>& arguments)
{
    GameRun run;
    const std::string outPath = folder.path + "out.txt";
    const std::string errPath = folder.path + "err.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
            _exit(126);
        setenv("XDG_CONFIG_HOME", (folder.path + "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path + "data").c_str(), 1);
        // The single-instance lock lives here: runs of other tests do not meet this one.
        setenv("XDG_RUNTIME_DIR", folder.path.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VORN_QUORVANE2));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(VORN_QUORVANE2, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    run.output = Vorn::test::ReadFile(outPath);
    run.errors = Vorn::test::ReadFile(errPath);
    return run;
}

TEST(GameStart, TheGameLoadsItsDataFromThePakAndEndsCleanly)
{
    const Vorn::test::TempFolder folder("vorn-game-start");
    const GameRun run = RunGame(folder, { "-quitafterload" });
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("quorvane2: loaded, quitting"), std::string::npos) << run.output;
    EXPECT_EQ(run.errors.find("error"), std::string::npos) << run.errors;
    // No partner: the players live right in the company's and product's folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path + "data/Zumel Games/Quorvane2/users"));
}

TEST(GameStart, TimeloadPrintsTheLoadTime)
{
    const Vorn::test::TempFolder folder("vorn-game-timeload");
    const GameRun run = RunGame(folder, { "-timeload", "-quitafterload" });
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("Perf Results: Total Time: "), std::string::npos) << run.errors;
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

TEST(GameStart, EachBrokenDataFileIsShownAndCancelEndsTheGameWithCode1)
{
    static const BrokenFileCase cases[] = {
        { "levels/Coords.xml", "<Item id=\"X\" type=\"1\"/>",
          "Coords.xml error: Unknown type: 1 (levels/Coords.xml:1)", true },
        { "levels/Coords.xml", nullptr,
          "Coords.xml error: Unable to open file levels/Coords.xml (levels/Coords.xml:1)", true },
        { "levels/ComplexItems.xml", "<Item id=\"A\">NoSuchItem</Item>",
          "ComplexItems.xml error: Unknown item type: NoSuchItem (levels/ComplexItems.xml:1)", true },
        { "levels/Game.xml", "<Bogus/>", "Game.xml error: Unexpected element: Bogus (levels/Game.xml:1)", true },
        { "levels/GameExp.xml", "<Level", "GameExp.xml error: Unexpected End of File (levels/GameExp.xml:1)", true },
        { "properties/params.xml", nullptr, "FATAL ERROR: Unable to open properties file properties/params.xml",
          false },
        { "properties/params.xml", "<Properties><Boolean id=\"Cheat\">maybe</Boolean></Properties>",
          "FATAL ERROR: Invalid Boolean Value: 'MAYBE' on Line 1", false },
        { "properties/strings.xml", "<String id=\"A\">x</Strin>",
          "FATAL ERROR: End 'Strin' Doesn't Match Start 'String' (properties/strings.xml:1)", false },
    };
    for (const BrokenFileCase& row : cases) {
        SCOPED_TRACE(std::string(row.file) + (row.contents == nullptr ? " missing" : " broken"));
        const Vorn::test::TempFolder folder("vorn-game-broken");
        // The data as loose files (no pak), from the data set the build generated.
        const std::string data = folder.path + "gamedata/";
        std::filesystem::create_directories(data);
        for (const char* part : { "properties", "levels" })
            std::filesystem::copy(std::string(VORN_GAME_DATA) + part, data + part, std::filesystem::copy_options::recursive);
        if (row.contents == nullptr)
            std::filesystem::remove(data + row.file);
        else
            folder.Write(std::string("gamedata/") + row.file, row.contents);

        const GameRun run = RunGame(folder, { "-quitafterload", "-changedir=" + data });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(std::string(row.box) + "\n"), std::string::npos) << run.errors;
        const bool hasCancelLine = run.errors.find(std::string("quorvane2: ") + row.box + "\n") != std::string::npos;
        EXPECT_EQ(hasCancelLine, row.cancelLine) << run.errors;
        EXPECT_EQ(run.output.find("loaded"), std::string::npos);
    }
}

} // namespace
