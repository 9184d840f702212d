/*
 * Exercises the path helpers, first as pure string work (names, extensions, slashes, relative
 * paths), then through the folder settings, and last on real files and links inside temporary
 * folders. Both slash kinds count as separators throughout. The folder settings, the umask, the
 * working folder, the file-size limit and the signal handler belong to the whole process, so a
 * test that changes one puts it back for the tests that follow.
 */
#include "VornAppFramework/base/Paths.h"

#include "host/fs/Fs.h"
#include "host/shell/Shell.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn {
namespace {

TEST(Paths, FileNameAndFolder)
{
    struct Row {
        const char* path;
        const char* name;
        const char* nameWithoutExtension;
        const char* folder;
        const char* folderWithSlash;
    };
    // Only a dot in the last part starts an extension, and only the last such dot: "x.tar.gz"
    // loses just ".gz", and "a/b.c/d" loses nothing. ".hidden" is all extension, so nothing
    // remains of it. The folder keeps its closing slash in the kind that was written.
    static const Row rows[] = {
        { "a/b.c/d", "d", "d", "a/b.c", "a/b.c/" },
        { "x.tar.gz", "x.tar.gz", "x.tar", "", "" },
        { "dir\\file.txt", "file.txt", "file", "dir", "dir\\" },
        { "file.txt", "file.txt", "file", "", "" },
        { "a/b/c.txt", "c.txt", "c", "a/b", "a/b/" },
        { "dir/", "", "", "dir", "dir/" },
        { "dir/.hidden", ".hidden", "", "dir", "dir/" },
        { "", "", "", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(GetFileName(row.path, false), row.name);
        EXPECT_EQ(GetFileName(row.path, true), row.nameWithoutExtension);
        EXPECT_EQ(GetFileDir(row.path, false), row.folder);
        EXPECT_EQ(GetFileDir(row.path, true), row.folderWithSlash);
    }
}

TEST(Paths, SplitPath)
{
    struct Row {
        const char* path;
        bool lowerCase;
        const char* folder;
        const char* name;
        const char* extension;
    };
    // The extension keeps its dot, and the lowerCase flag touches nothing else: "Data/Img.PNG"
    // still gives "Data/" and "Img". Folder, name and extension joined give the path again, apart
    // from that case change.
    static const Row rows[] = {
        { "Data/Img.PNG", true, "Data/", "Img", ".png" },
        { "Data/Img.PNG", false, "Data/", "Img", ".PNG" },
        { "a.b\\c", true, "a.b\\", "c", "" },
        { "noext", true, "", "noext", "" },
        { "x.tar.GZ", true, "", "x.tar", ".gz" },
        { "d/", true, "d/", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The outputs start filled, so a part that is absent from the path must be cleared and not
        // just left alone.
        std::string folder = "old";
        std::string name = "old";
        std::string extension = "old";
        SplitPath(row.path, folder, name, extension, row.lowerCase);
        EXPECT_EQ(folder, row.folder);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(extension, row.extension);
    }
}

TEST(Paths, TrailingSlashes)
{
    struct Row {
        const char* path;
        bool backslash;
        const char* added;
        const char* addedInPlace;
        const char* removed;
    };
    // The two adding forms differ when a slash is already there: for "a\" with a forward slash
    // asked for, the returning form leaves "a\" while the in-place form turns it into "a/". An
    // empty path stays empty, as a lone slash would mean the root. Removing takes one slash only,
    // so "a//" becomes "a/".
    static const Row rows[] = {
        { "a\\", false, "a\\", "a/", "a" },
        { "a/", true, "a/", "a\\", "a" },
        { "a", false, "a/", "a/", "a" },
        { "a", true, "a\\", "a\\", "a" },
        { "", false, "", "", "" },
        { "a//", false, "a//", "a//", "a/" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(AddTrailingSlash(row.path, row.backslash), row.added);
        std::string inPlace = row.path;
        AddTrailingSlashInPlace(inPlace, row.backslash);
        EXPECT_EQ(inPlace, row.addedInPlace);
        EXPECT_EQ(RemoveTrailingSlash(row.path), row.removed);
        std::string removed = row.path;
        RemoveTrailingSlashInPlace(removed);
        EXPECT_EQ(removed, row.removed);
    }
}

TEST(Paths, ResolvePathFrom)
{
    struct Row {
        const char* path;
        const char* base;
        const char* expected;
    };
    // Each leading ".." takes one folder off the base, and those left over stay in front:
    // "../../x" from "a/" uses up "a" and gives "../x". A ".." further inside the path is not
    // resolved, so "a/../b" from "c/" is "c/a/../b". Paths that begin with either slash ignore the
    // base and come back unchanged.
    static const Row rows[] = {
        { "../images/a.png", "data/fonts/", "data/images/a.png" },
        { "x.png", "data/fonts", "data/fonts/x.png" },
        { "../../x", "a/", "../x" },
        { "..\\x", "d:/data/sub", "d:\\data\\x" },
        { "x.png", "", "x.png" },
        { "x.png", "data\\", "data/x.png" },
        { "./a/b", "base", "base/./a/b" },
        { "/abs/../x", "data/", "/abs/../x" },
        { "\\abs\\..\\x", "data/", "\\abs\\..\\x" },
        { "../x", "", "../x" },
        { "./../x", "a/b/", "a/x" },
        { "../../x", "a/b/", "x" },
        { "../x", "../", "../../x" },
        { "a/../b", "c/", "c/a/../b" },
        { "..//x", "a/b/", "/x" },
        { "../x", "a\\b", "a\\x" },
        { "../x", "/data/sub/", "/data/x" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " from " + row.base);
        EXPECT_EQ(ResolvePathFrom(row.path, row.base), row.expected);
    }
}

TEST(Paths, FolderSettings)
{
    // These are the values the program starts with, so they hold here only while tests that ran
    // earlier in the same process restore what they set.
    EXPECT_EQ(AppDataFolder, "");
    EXPECT_EQ(CacheFolder, "");
    EXPECT_EQ(TempFolder, "temp/");
    EXPECT_EQ(ProgramFolder, "./");
    EXPECT_EQ(ResourceFolder, "");
    const std::string savedAppData = AppDataFolder;
    const std::string savedCache = CacheFolder;
    const std::string savedTemp = TempFolder;

    SetAppDataFolder("D:/Users/u/AppData/");
    // Without a cache folder of its own, the program gets "cached/" below the application data
    // folder.
    CacheFolder.clear();
    EXPECT_EQ(GetCacheFolder(), "D:/Users/u/AppData/cached/");
    // A folder that was set wins over the derived one, and its closing backslash is accepted as it
    // is.
    SetCacheFolder("cache\\");
    EXPECT_EQ(GetCacheFolder(), "cache\\");
    SetAppDataFolder("/home/u/data");
    EXPECT_EQ(GetAppDataFolder(), "/home/u/data/");
    // Empty must stay empty: an added slash would turn "no folder" into the root.
    SetAppDataFolder("");
    EXPECT_EQ(GetAppDataFolder(), "");
    SetTempFolder("t");
    EXPECT_EQ(TempFolder, "t/");
    SetTempFolder("t\\");
    EXPECT_EQ(TempFolder, "t\\");
    SetTempFolder("");
    EXPECT_EQ(TempFolder, "");

    AppDataFolder = savedAppData;
    CacheFolder = savedCache;
    TempFolder = savedTemp;
}

// Output and caches go to the user data folder until the application sets a folder of its own;
// with neither there is no place for them (never "cached/" in the working folder).
TEST(Paths, OutputAndCacheFoldersFollowTheUserDataFolderAndAreEmptyWithoutOne)
{
    const std::string savedAppData = AppDataFolder;
    const std::string savedCache = CacheFolder;
    const test::TempFolder home("vorn-paths-home");
    // The user data folder is looked up through this variable, so the results land below the
    // temporary folder. The two identity names become the two folder levels under it.
    const test::ScopedEnvironment dataHome("XDG_DATA_HOME", home.path);
    ASSERT_TRUE(host::SetProgramIdentity("VornTest", "Paths"));
    SetAppDataFolder("");
    CacheFolder.clear();
    {
        // The scope ends before the next expectations, which then need the real folder: an empty
        // answer must not be remembered from one call to the next.
        const test::NoUserDataFolderScope noUserData;
        EXPECT_EQ(GetUserOutputFolder(), "");
        EXPECT_EQ(GetCacheFolder(), "");
    }
    EXPECT_EQ(GetUserOutputFolder(), home.path + "VornTest/Paths/");
    EXPECT_EQ(GetCacheFolder(), home.path + "VornTest/Paths/cached/");
    // A folder set by the application takes precedence over the user data folder.
    SetAppDataFolder("/home/u/data");
    EXPECT_EQ(GetUserOutputFolder(), "/home/u/data/");

    AppDataFolder = savedAppData;
    CacheFolder = savedCache;
}

TEST(Paths, MakeFolderTree)
{
    const test::TempFolder temp("vorn-paths");
    // True means that the folder was made by this call, so asking again for the same one gives
    // false, as does an empty path.
    EXPECT_TRUE(MakeFolderTree(temp.path + "new/sub/"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path + "new/sub"));
    EXPECT_FALSE(MakeFolderTree(temp.path + "new/sub")) << "exists";
    EXPECT_TRUE(MakeFolderTree(temp.path + "win\\style\\path"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path + "win/style/path"));
    EXPECT_FALSE(MakeFolderTree(""));
}

// What the program writes (demos, caches, screenshots) is the user's alone.
TEST(Paths, FoldersMadeForUserDataArePrivate)
{
    const test::TempFolder temp("vorn-paths");
    // The folder gets a mode wider than 0700, so the first row can tell "left alone" from "made
    // private".
    ASSERT_EQ(chmod(temp.path.c_str(), 0755), 0);
    // A umask of 022 would leave new folders at 0755, so a result of 0700 has to come from the
    // code under test. It is restored before the assertion, which would leave the test early on
    // failure.
    const mode_t previous = umask(022);
    // The second call makes "shots" only as the parent of its file, so folders created on the way
    // to a file are covered as well.
    const bool made = MakeFolderTree(temp.path + "demos\\2024\\") && WriteBytesToDiskFile(temp.path + "shots/a.png", "p", 1);
    umask(previous);
    ASSERT_TRUE(made);
    struct Row {
        const char* folder;
        uint32_t mode;
    };
    static const Row rows[] = {
        { "", 0755 }, // was there before: keeps its mode
        { "demos", 0700 },
        { "demos/2024", 0700 },
        { "shots", 0700 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        struct stat info {};
        ASSERT_EQ(stat((temp.path + row.folder).c_str(), &info), 0);
        // The mask 07777 takes in the set-id and sticky bits too, so none of them may be set
        // either.
        EXPECT_EQ(info.st_mode & 07777, row.mode);
    }
}

TEST(Paths, FindFileExistsUsesWildcards)
{
    const test::TempFolder temp("vorn-paths");
    temp.Write("save1.dat", "");
    // A name without wildcards is a pattern that matches just itself; in the next line "?" stands
    // for the "1".
    EXPECT_TRUE(FindFileExists(temp.path + "save1.dat"));
    EXPECT_TRUE(FindFileExists(temp.path + "save?.dat"));
    EXPECT_TRUE(FindFileExists(temp.path + "*.dat"));
    EXPECT_FALSE(FindFileExists(temp.path + "*.png"));
    EXPECT_FALSE(FindFileExists(temp.path + "save2.dat"));
}

TEST(Paths, FileDates)
{
    const test::TempFolder temp("vorn-paths");
    const std::string path = temp.Write("f", "x");
    EXPECT_EQ(GetDiskFileDate(temp.path + "missing"), 0);
    EXPECT_EQ(GetFileWriteTime(temp.path + "missing"), 0u);
    EXPECT_EQ(GetFileWriteTime(temp.path), 0u) << "a folder cannot be opened as a file";

    ASSERT_TRUE(SetFileDate(path, 1234567890));
    EXPECT_EQ(GetDiskFileDate(path), 1234567890);
    // The write time is the file date moved by 11644473600 seconds and counted in ten-millionths
    // of a second: (1234567890 + 11644473600) * 10000000 = 128790414900000000.
    EXPECT_EQ(GetFileWriteTime(path), (uint64_t { 1234567890 } + 11644473600u) * 10000000u);

    ASSERT_TRUE(SetFileDate(path, 0));
    EXPECT_EQ(GetDiskFileDate(path), 1) << "0 would read as missing";
    EXPECT_EQ(GetFileWriteTime(path), uint64_t { 11644473600 } * 10000000u);
    EXPECT_FALSE(SetFileDate(temp.path + "missing", 5));
}

TEST(Paths, EraseWritableAndChangeDir)
{
    const test::TempFolder temp("vorn-paths");
    const std::string path = temp.Write("f", "x");
    // With only the owner's read bit left, the call has to add the write bit and keep the read
    // bit, hence the check against 0600.
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    EXPECT_TRUE(MakeFileWritable(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_TRUE(EraseDiskFile(path));
    // The file is gone by now, so erasing it again and making it writable must both report
    // failure.
    EXPECT_FALSE(EraseDiskFile(path));
    EXPECT_FALSE(MakeFileWritable(path));

    // The working folder is shared by the whole process. It is restored before the temporary
    // folder goes, so that later relative paths still resolve.
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_TRUE(MakeFolderTree(temp.path + "sub"));
    EXPECT_TRUE(ChangeDir(temp.path + "sub\\"));
    // The system reports the working folder with links resolved, so the expected path is resolved
    // too in case the temporary folder lies behind a link.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(temp.path + "sub"));
    EXPECT_TRUE(ChangeDir(before.string()));
    EXPECT_FALSE(ChangeDir(temp.path + "missing"));
}

TEST(Paths, WriteBytesToDiskFileCreatesFoldersAndReplacesWhole)
{
    const test::TempFolder temp("vorn-paths");
    const std::string path = temp.path + "users\\new\\user1.dat";
    ASSERT_TRUE(WriteBytesToDiskFile(path, "first", 5));
    EXPECT_EQ(test::ReadFile(temp.path + "users/new/user1.dat"), "first");

    // Mode 0444 denies even the owner an ordinary open for writing. The new content is also
    // shorter than the old, so a write over the old bytes without truncation would show up as
    // "2irst".
    ASSERT_EQ(chmod((temp.path + "users/new/user1.dat").c_str(), 0444), 0);
    ASSERT_TRUE(WriteBytesToDiskFile(path, "2", 1)) << "a read-only file is replaced too";
    EXPECT_EQ(test::ReadFile(temp.path + "users/new/user1.dat"), "2");

    ASSERT_TRUE(MakeFolderTree(temp.path + "folder"));
    // A folder already holds this name, and a file may not take its place.
    EXPECT_FALSE(WriteBytesToDiskFile(temp.path + "folder", "x", 1));
}

// A full disk, simulated by a file-size limit: the write fails and the old file is untouched.
TEST(Paths, WriteBytesToDiskFileFailureKeepsThePreviousFile)
{
    const test::TempFolder temp("vorn-paths");
    const std::string path = temp.path + "save.dat";
    const std::string old(1000, 'o');
    ASSERT_TRUE(WriteBytesToDiskFile(path, old.data(), old.size()));

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write fails with an error that the function can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, since an ordinary process could not raise a lowered hard limit
    // again. The 100000 bytes written below do not fit in 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'n');
    const bool written = WriteBytesToDiskFile(path, big.data(), big.size());
    // The limit and the handler go back before anything is checked, as the limit would also cover
    // files that the test program itself writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFile(path), old);
    // The single entry is save.dat itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), {}), 1) << "no temporary file left";
}

TEST(Paths, DeleteFolderTreeRemovesLinksWithoutFollowingThem)
{
    const test::TempFolder temp("vorn-paths");
    ASSERT_TRUE(MakeFolderTree(temp.path + "tree/a/b"));
    temp.Write("tree/a/b/f1", "");
    temp.Write("tree/f2", "");
    ASSERT_TRUE(MakeFolderTree(temp.path + "outside"));
    temp.Write("outside/keep", "");
    // The link sits two levels down and points out of the tree. A delete that walked through it
    // would take "outside/keep" along, so only the link may go.
    std::filesystem::create_directory_symlink(temp.path + "outside", temp.path + "tree/a/link");

    EXPECT_TRUE(DeleteFolderTree(temp.path + "tree\\"));
    EXPECT_FALSE(std::filesystem::exists(temp.path + "tree"));
    EXPECT_TRUE(std::filesystem::exists(temp.path + "outside/keep"));

    // A tree that is not there counts as a failure, not as already deleted.
    EXPECT_FALSE(DeleteFolderTree(temp.path + "missing"));
    EXPECT_FALSE(DeleteFolderTree("a"));
    EXPECT_FALSE(DeleteFolderTree(""));
}

TEST(Paths, AllowAllAccessOnlyChecksThePath)
{
    const test::TempFolder temp("vorn-paths");
    ASSERT_EQ(chmod(temp.path.c_str(), 0700), 0);
    // The call succeeds because the path exists, and the mode read back shows that 0700 was not
    // widened.
    EXPECT_TRUE(AllowAllAccess(temp.path));
    struct stat info {};
    ASSERT_EQ(stat(temp.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(AllowAllAccess(temp.path + "missing"));
}

TEST(Paths, OpenLinkPassesWebLinksAsUtf8)
{
    // The recorder takes the links in place of the desktop and must be installed before the first
    // OpenLink.
    host::LinkRecorder recorder;
    const auto scope = host::InstallLinkRecorder(recorder);
    EXPECT_TRUE(OpenLink("http://example.com/caf\xE9"));
    EXPECT_FALSE(OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(OpenLink("C:\\Windows\\notepad.exe"));
    // The file link and the disk path were refused before they got this far, so one entry is left.
    // The assertion also guards the index below.
    ASSERT_EQ(recorder.links.size(), 1u);
    // The Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(recorder.links[0], "http://example.com/caf\xC3\xA9");
}

} // namespace
} // namespace Vorn
