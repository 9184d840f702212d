/*
 * Runs the packing tool as a child process on small folder trees built for each test, then judges
 * it by its exit code, its error text and the archive it leaves. RunVornPak starts the tool and
 * collects the first two, and PackedNames reads the archive back through VornFileTable. The tests
 * share no state: each works in a temporary folder of its own, which must be filled before the
 * tool is run on it.
 */
#include "VornAppFramework/resources/VornFileTablePak.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn {
namespace {

struct RunResult {
    // Stays -1 when the tool could not be started or was ended by a signal, so neither a test
    // wanting 0 nor one wanting 1 takes that for a result.
    int exitCode = -1;
    std::string errors;
};

// Runs the tool with the arguments, its output kept in files of the folder.
RunResult RunVornPak(const test::TempFolder& temp, const std::vector<std::string>& arguments)
{
    std::vector<std::string> texts = {test::HandedPath("VORNPAK_PATH")};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // Holds pointers into the strings of texts, so texts must be complete before this is filled
    // and must outlive the spawn: a later insertion could move the strings.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const std::string outPath = temp.path + "vornpak.out";
    const std::string errPath = temp.path + "vornpak.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files, unlike pipes, need no reader while the child runs, so waiting for it first cannot
    // block on a full pipe.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // The result is an error number, not -1 with errno; argv[0] is used as a path, with no search
    // of PATH.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.errors = test::ReadFile(errPath);
    return result;
}

// The names a file-table archive holds.
std::vector<std::string> PackedNames(const std::string& archive)
{
    VornFileTable table;
    // An ASSERT cannot stand in a function that returns a value, so after a failed load the test
    // goes on with whatever entries the table has.
    EXPECT_TRUE(table.Load(archive, 0)) << archive;
    std::vector<std::string> names;
    for (const auto& entry : table.entries)
        names.push_back(entry.first);
    return names;
}

TEST(VornPak, LinksAreLeftOutWithAWarningAndNeverFollowed)
{
    namespace fs = std::filesystem;
    const test::TempFolder temp("vorn-vornpak");
    fs::create_directories(temp.path + "data/sub");
    fs::create_directories(temp.path + "outside");
    temp.Write("secret.txt", "secret outside the folder");
    temp.Write("outside/inner.txt", "inner outside the folder");
    temp.Write("data/a.txt", "a");
    temp.Write("data/sub/b.txt", "b");
    fs::create_symlink(temp.path + "secret.txt", temp.path + "data/file-link");
    fs::create_directory_symlink(temp.path + "outside", temp.path + "data/sub/folder-link");
    // A relative target is resolved from the link's own folder, so this one means data/a.txt,
    // which is packed under its real name only.
    fs::create_symlink("a.txt", temp.path + "data/inside-link");
    fs::create_symlink("missing.txt", temp.path + "data/dangling");
    // Points at data itself; a walk that followed it would come back to the same folder again and
    // again.
    fs::create_directory_symlink(".", temp.path + "data/loop");

    const RunResult run = RunVornPak(temp, {temp.path + "data", temp.path + "out.pak"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(PackedNames(temp.path + "out.pak"), (std::vector<std::string>{"a.txt", "sub/b.txt"}));
    // Both outside files contain this phrase, so one search looks for either's text whatever name
    // it might be stored under.
    EXPECT_EQ(test::ReadFile(temp.path + "out.pak").find("outside the folder"), std::string::npos);
    for (const char* link : {"file-link", "sub/folder-link", "inside-link", "dangling", "loop"}) {
        SCOPED_TRACE(link);
        EXPECT_NE(run.errors.find(std::string("warning: ") + link + " is a symbolic link"), std::string::npos)
            << run.errors;
    }
}

TEST(VornPak, NamesHoldingABackslashAreRefused)
{
    // Each name, read with "\" as a separator, would reach a file outside the data folder.
    struct Row {
        const char* name;
        const char* fileInData; // relative to data/
        bool inFolder;
    };
    // On a POSIX file system the backslash is an ordinary character, so "..\secret.txt" is one
    // file name inside data.
    static const Row rows[] = {
        {"a file", "..\\secret.txt", false},
        {"a folder", "..\\outside/inner.txt", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::TempFolder temp("vorn-vornpak");
        std::filesystem::create_directories(temp.path + "data");
        std::filesystem::create_directories(temp.path + "outside");
        temp.Write("secret.txt", "secret outside the folder");
        temp.Write("outside/inner.txt", "inner outside the folder");
        if (row.inFolder)
            std::filesystem::create_directories(temp.path + "data/..\\outside");
        temp.Write("data/" + std::string(row.fileInData), "inside");

        const RunResult run = RunVornPak(temp, {temp.path + "data", temp.path + "out.pak"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("..\\"), std::string::npos) << "the message names the file: " << run.errors;
        EXPECT_FALSE(std::filesystem::exists(temp.path + "out.pak")) << "nothing is written";
    }
}

TEST(VornPak, TheArchiveIsNeverPackedIntoItself)
{
    // Made once, outside the loop, so that the first run's archive is still there for the second.
    const test::TempFolder temp("vorn-vornpak");
    std::filesystem::create_directories(temp.path + "data");
    temp.Write("data/a.txt", "a");
    // The second run finds the first run's archive in the folder, under another spelling of its path.
    for (const std::string& archive : {temp.path + "data/game.pak", temp.path + "data/../data/./game.pak"}) {
        SCOPED_TRACE(archive);
        const RunResult run = RunVornPak(temp, {temp.path + "data", archive});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // Both spellings lead to data/game.pak, so the plain path reads either run's archive.
        EXPECT_EQ(PackedNames(temp.path + "data/game.pak"), std::vector<std::string>{"a.txt"});
    }
}

}  // namespace
}  // namespace Vorn
