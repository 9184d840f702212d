/*
 * Exercises the file-system layer on real temporary folders, so that modes, links, FIFOs, locks
 * and file times come from the operating system and not from a mock. A typical test arranges a
 * state on disk, makes a few calls and then looks at what the disk holds afterwards. States that
 * would end or alter the test process, such as a write killed by a signal or a private mount, are
 * made in a forked child, and its exit status carries the outcome back. The umask, current folder,
 * environment and program identity belong to the whole process, so the identity is set anew by
 * each test that goes on to ask for a user folder.
 */
#include "host/fs/Fs.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::host {
namespace {

// Keeps the set-id and sticky bits along with the nine access bits, so a comparison with 0700 also
// fails when one of those is set. Links are followed, so a link reports the mode of its target. If
// stat fails, the zeroed struct gives 0 and the failure is recorded with the path.
uint32_t Permissions(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The count includes names that start with a dot, which is what lets the tests notice temporary
// files left by atomic writes. A failed listing is recorded, and the test goes on.
size_t EntryCount(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(ListFolder(folder, entries));
    return entries.size();
}

TEST(Fs, PathsTurnBackslashesIntoSlashes)
{
    struct Row {
        const char* path;
        const char* disk;
        bool absolute;
    };
    // Both functions take the raw spelling: "\abs\x" is absolute before its backslashes are
    // converted. A drive letter does not make a path absolute, so "d:\x" becomes the relative path
    // "d:/x".
    static const Row rows[] = {
        { "", "", false },
        { "a\\b/c", "a/b/c", false },
        { "\\abs\\x", "/abs/x", true },
        { "/abs", "/abs", true },
        { "d:\\x", "d:/x", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ToDiskPath(row.path), row.disk);
        EXPECT_EQ(IsAbsolutePath(row.path), row.absolute);
    }
}

TEST(Fs, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    const test::TempFolder temp("vorn-fs");
    const std::string path = temp.path + "data.bin";
    ASSERT_TRUE(WriteFileAtomic(path, "first", 5));
    EXPECT_EQ(test::ReadFile(path), "first");
    // The folder path already ends in a slash, so this spelling has a doubled separator. It must
    // still reach the same file and replace it.
    ASSERT_TRUE(WriteFileAtomic(temp.path + "\\data.bin", "second!", 7));
    EXPECT_EQ(test::ReadFile(path), "second!");
    // Null data is accepted together with size 0 and gives an empty file; null with a size of 3 is
    // refused in the next test.
    ASSERT_TRUE(WriteFileAtomic(path, nullptr, 0));
    EXPECT_EQ(test::ReadFile(path), "");
    // Three writes went to one name, so a second entry would be a temporary file that stayed
    // behind.
    EXPECT_EQ(EntryCount(temp.path), 1u);
}

TEST(Fs, AtomicWriteFailureKeepsThePreviousFile)
{
    const test::TempFolder temp("vorn-fs");
    const std::string path = temp.path + "data.bin";
    ASSERT_TRUE(WriteFileAtomic(path, "keep", 4));

    EXPECT_FALSE(WriteFileAtomic(path, nullptr, 3)) << "null data with a size";
    EXPECT_FALSE(WriteFileAtomic(temp.path + "missing/data.bin", "x", 1)) << "folder missing";
    // The path ends in a slash and so holds no file name to write to.
    EXPECT_FALSE(WriteFileAtomic(temp.path, "x", 1)) << "a folder path";
    ASSERT_TRUE(CreateFolder(temp.path + "folder"));
    EXPECT_FALSE(WriteFileAtomic(temp.path + "folder", "x", 1)) << "a folder cannot be replaced by a file";

    EXPECT_EQ(test::ReadFile(path), "keep");
    // The two entries are data.bin and the folder made above.
    EXPECT_EQ(EntryCount(temp.path), 2u) << "no temporary file left behind";
}

// The id of a process that has ended and been reaped.
pid_t EndedProcessId()
{
    // The child leaves by _exit, so it does not run the test program's exit handlers or flush its
    // copied buffers. Waiting for it matters: until it is reaped, an ended child still occupies
    // its process id and would look alive to a check for that id. Callers count on the id not
    // being given to a new process while the test runs.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return child;
}

// In seconds, 172800, which is well past the one-hour age below which an ordinary write leaves a
// leftover alone.
constexpr int64_t TwoDays = 2 * 86400;

// A writer killed in the middle of its write (by the signal of an exceeded file-size limit) leaves
// its temporary file; the next write to the folder, once that file is old, removes it.
TEST(Fs, LeftoverOfAKilledAtomicWriteIsRemovedByTheNextWrite)
{
    const test::TempFolder temp("vorn-fs");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The zeroed limit turns core files off, because the default action of SIGXFSZ would
        // otherwise dump one.
        rlimit limit {};
        setrlimit(RLIMIT_CORE, &limit);
        // Reads the current pair first so that just the soft limit is lowered and the hard limit
        // stays as it was.
        getrlimit(RLIMIT_FSIZE, &limit);
        // The data is 100000 bytes long, so the file can grow to 4096 bytes and writing beyond
        // that raises the signal, with the temporary file partly written.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal is inherited across fork. With it ignored, the write would fail with
        // an error instead of killing the child, and the failure path could then tidy up.
        std::signal(SIGXFSZ, SIG_DFL);
        const std::string big(100000, 'x');
        static_cast<void>(WriteFileAtomic(temp.path + "save.dat", big.data(), big.size()));
        // Reached when the signal did not come. The parent then sees a normal exit and its
        // WIFSIGNALED check fails, and the child does not run on into the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not killed mid-write";
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(temp.path, entries));
    // The one entry is the temporary file: save.dat itself must not appear before its contents are
    // complete.
    ASSERT_EQ(entries.size(), 1u);
    const std::string leftover = temp.path + entries[0].name;
    // The name is a dot, the target's name, ".tmp", the writer's process id, a dash and a number.
    // For writer 4242 the prefix is ".save.dat.tmp4242-"; the number after it is not checked here.
    const std::string prefix = ".save.dat.tmp" + std::to_string(writer) + "-";
    EXPECT_EQ(entries[0].name.compare(0, prefix.size(), prefix), 0) << entries[0].name;

    // A write to a different file in the same folder is enough to start the clean-up, but this
    // leftover is seconds old and has to stay.
    ASSERT_TRUE(WriteFileAtomic(temp.path + "other.dat", "1", 1));
    EXPECT_TRUE(std::filesystem::exists(leftover)) << "younger than an hour: its writer may be elsewhere";
    // Setting the time back stands in for waiting. The writer has already ended, so age is the one
    // condition still unmet.
    ASSERT_TRUE(SetFileTimes(leftover, std::time(nullptr) - TwoDays));
    ASSERT_TRUE(WriteFileAtomic(temp.path + "other.dat", "2", 1));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(EntryCount(temp.path), 1u);
}

TEST(Fs, AtomicWriteRemovesOnlyItsOwnLeftoversOfEndedProcesses)
{
    const test::TempFolder temp("vorn-fs");
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(getpid());
    // 200 characters is the longest target name still recognised as a leftover's. The row that
    // adds one more "n" makes it 201, and that file stays.
    const std::string longest(200, 'n');
    struct Row {
        std::string name;
        bool removed;
    };
    // A name counts when it has a leading dot, a non-empty target name, ".tmp" in lower case, the
    // id of an ended process and a number, with nothing after it. The last ".tmp" is the one that
    // matters, as ".a.tmp9-1.tmp" shows. Both numbers are plain decimals without a sign or leading
    // zero, and the second must fit in 32 bits: 4294967295 is accepted, 4294967296 is not. Id 1
    // belongs to a running process and 0 is no process id, so those files stay.
    const std::vector<Row> rows = {
        { ".save.dat.tmp" + ended + "-0", true },
        { ".other.tmp" + ended + "-4294967295", true },
        { ".a.tmp" + ended + "-12", true },
        { ".a.tmp9-1.tmp" + ended + "-7", true },
        { "." + longest + ".tmp" + ended + "-3", true },
        { "." + longest + "n.tmp" + ended + "-3", false },
        { ".save.dat.tmp" + running + "-0", false },
        { ".save.dat.tmp1-0", false },
        { ".save.dat.tmp0-0", false },
        { "save.dat.tmp" + ended + "-0", false },
        { ".tmp" + ended + "-0", false },
        { ".save.dat.tmp" + ended, false },
        { ".save.dat.tmp" + ended + "-", false },
        { ".save.dat.tmp" + ended + "-01", false },
        { ".save.dat.tmp" + ended + "-4294967296", false },
        { ".save.dat.tmp0" + ended + "-0", false },
        { ".save.dat.tmp+" + ended + "-0", false },
        { ".save.dat.Tmp" + ended + "-0", false },
        { ".save.dat.tmp" + ended + "-0.bak", false },
    };
    for (const Row& row : rows) {
        // The time is set after the write, since writing would make the file young again. With
        // each file two days old, the name alone decides its fate.
        ASSERT_TRUE(SetFileTimes(temp.Write(row.name, "old"), std::time(nullptr) - TwoDays)) << row.name;
    }
    // Named like a leftover, but not a regular file, or not yet an hour old.
    ASSERT_TRUE(CreateFolder(temp.path + ".folder.tmp" + ended + "-0"));
    ASSERT_TRUE(SetFileTimes(temp.path + ".folder.tmp" + ended + "-0", std::time(nullptr) - TwoDays));
    // The link points at a file from the rows that must survive, so it does not dangle.
    std::filesystem::create_symlink(temp.path + ".save.dat.tmp0-0", temp.path + ".link.tmp" + ended + "-0");
    const timespec old[2] = { { std::time(nullptr) - TwoDays, 0 }, { std::time(nullptr) - TwoDays, 0 } };
    // The flag ages the link itself. Without it the target's time would change, the link would
    // stay young, and the test would pass because of its age and not because it is a link.
    ASSERT_EQ(utimensat(AT_FDCWD, (temp.path + ".link.tmp" + ended + "-0").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    temp.Write(".fresh.tmp" + ended + "-0", "new");

    ASSERT_TRUE(WriteFileAtomic(temp.path + "save.dat", "x", 1));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The two values must differ: a row marked as removed must no longer exist, and the others
        // must.
        EXPECT_NE(std::filesystem::exists(temp.path + row.name), row.removed);
    }
    for (const char* name : { ".folder.tmp", ".link.tmp", ".fresh.tmp" }) {
        SCOPED_TRACE(name);
        // symlink_status looks at the link itself, so the check does not depend on what the link
        // points to.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(temp.path + name + ended + "-0")));
    }
}

// What stands at a path and was never read is told apart: a FIFO or a folder put in a file's place,
// directly or behind a link, a file where a folder should be, and an unreadable file.
TEST(Fs, FindWriteObstacleTellsWhatIsInAFilesPlace)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_EQ(mkfifo((temp.path + "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(CreateFolder(temp.path + "folder"));
    std::filesystem::create_symlink(temp.path + "fifo", temp.path + "link-to-fifo");
    temp.Write("plain", "old");
    std::filesystem::create_symlink(temp.path + "plain", temp.path + "link-to-plain");
    struct Row {
        const char* name;
        WriteObstacle obstacle;
    };
    // A blocked path need not name the obstacle itself: in "plain/sub/file.dat" it is the regular
    // file "plain" standing where a folder is needed. Unknown is the answer when nothing found on
    // the way explains a failure, which includes names and folders that do not exist yet.
    const Row rows[] = {
        { "fifo", WriteObstacle::NotAFile },
        { "folder", WriteObstacle::NotAFile },
        { "link-to-fifo", WriteObstacle::NotAFile },
        { "plain/sub/file.dat", WriteObstacle::NotAFile },
        { "link-to-plain", WriteObstacle::Unknown },
        { "new", WriteObstacle::Unknown },
        { "missing/sub/file.dat", WriteObstacle::Unknown },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindWriteObstacle(temp.path + row.name), row.obstacle);
    }
    // Root can read a file of mode 0, so the unreadable case can be shown just for an ordinary
    // account.
    if (geteuid() != 0) {
        temp.Write("secret", "s");
        ASSERT_EQ(chmod((temp.path + "secret").c_str(), 0), 0);
        EXPECT_EQ(FindWriteObstacle(temp.path + "secret"), WriteObstacle::UnreadableFile);
    }
}

// A read-only disk and a full one, each a small file system of its own in a mount namespace of a
// child (where the system allows one): the obstacle names each.
TEST(Fs, FindWriteObstacleTellsAReadOnlyFolderFromAFullDisk)
{
    const test::TempFolder temp("vorn-fs");
    struct Row {
        const char* name;
        const char* options;
        bool fill;
        WriteObstacle obstacle;
    };
    const Row rows[] = {
        { "read-only", "ro,size=64k", false, WriteObstacle::ReadOnlyFolder },
        { "full", "size=64k", true, WriteObstacle::DiskFull },
        { "roomy", "size=1m", false, WriteObstacle::Unknown },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string mountPoint = temp.path + row.name;
        ASSERT_TRUE(CreateFolder(mountPoint));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child gets a mount table of its own, and marking the tree private stops its
            // mounts from spreading back to the parent. The mounts disappear when the child ends,
            // so the folder can be removed as usual. Exit code 100 means that this set-up was
            // refused, so no WriteObstacle value may be 100.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, row.options) != 0)
                _exit(100);
            if (row.fill) {
                const int filler = open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string block(4096, 'f');
                // Writes blocks until one fails; 64k takes about sixteen blocks of 4096 bytes. If
                // the filler could not be opened, the loop ends at once and the disk is not full.
                while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {
                }
            }
            // The folder "users" does not exist on the fresh file system, so the answer has to
            // come from the mount point above it. The result travels as the exit status, which
            // carries eight bits.
            _exit(static_cast<int>(FindWriteObstacle(mountPoint + "/users/user1.dat")));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Skipping returns from the whole test, so the rows after this one are not tried either.
        if (WEXITSTATUS(status) == 100)
            GTEST_SKIP() << "no mount namespace for a test file system here";
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(row.obstacle));
    }
}

// Saves killed in the middle, just now: at a start every leftover whose writer has ended and
// whose lock nobody holds goes, however young; what a live writer may still use stays.
TEST(Fs, AStartRemovesTheLeftoversOfKilledWritesOfAnyAge)
{
    const test::TempFolder temp("vorn-fs");
    // Each killed write below aims at this same file, and "kept" must survive them because a
    // writer dies before it replaces the target.
    ASSERT_TRUE(WriteFileAtomic(temp.path + "save.dat", "kept", 4));
    constexpr int Kills = 5;
    for (int attempt = 0; attempt < Kills; ++attempt) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            rlimit limit {};
            setrlimit(RLIMIT_CORE, &limit);
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            const std::string big(100000, 'x');
            static_cast<void>(WriteFileAtomic(temp.path + "save.dat", big.data(), big.size()));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed mid-write";
    }
    // One finished file and one leftover for each of the five writers, six in all, which also
    // shows that the writers did not share a temporary name.
    ASSERT_EQ(EntryCount(temp.path), size_t { 1 + Kills });
    // Named for an ended writer but locked: a writer elsewhere that this machine cannot see.
    const std::string ended = std::to_string(EndedProcessId());
    const std::string locked = temp.Write(".save.dat.tmp" + ended + "-7", "busy");
    const int lockHolder = open(locked.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lockHolder, 0);
    // A flock lock belongs to this opening of the file and lasts until it is closed. A second
    // opening conflicts with it even within the same process, so the clean-up called below can
    // notice it.
    ASSERT_EQ(flock(lockHolder, LOCK_EX | LOCK_NB), 0);
    // This process is running, so its id alone must protect the file, with no lock held.
    const std::string live = temp.Write(".save.dat.tmp" + std::to_string(getpid()) + "-0", "mine");
    const std::string other = temp.Write(".notes.txt", "not a leftover");

    // The return value is the number of files removed. None of the five was aged, unlike in the
    // tests of the clean-up during a write, so here age plays no part.
    EXPECT_EQ(RemoveAbandonedTemporaries(temp.path), size_t { Kills });
    EXPECT_EQ(test::ReadFile(temp.path + "save.dat"), "kept");
    for (const std::string& path : { locked, live, other })
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    close(lockHolder);
    // Closing released the lock, and the ended writer's id now decides. The file named for this
    // process still stays, hence 1 and not 2.
    EXPECT_EQ(RemoveAbandonedTemporaries(temp.path), 1u) << "its lock is gone";
    EXPECT_FALSE(std::filesystem::exists(locked));
}

TEST(Fs, OwnerOnlyFoldersAreMode0700)
{
    const test::TempFolder temp("vorn-fs");
    // A fixed umask makes the default mode predictable: 0777 without 022 is 0755. It is put back
    // before the assertion, because a failed ASSERT leaves the test at once and would carry the
    // changed umask into later tests.
    const mode_t previous = umask(022);
    const bool made = CreateFolder(temp.path + "private", FileAccess::OwnerOnly)
                      && CreateFolder(temp.path + "shared");
    umask(previous);
    ASSERT_TRUE(made);
    EXPECT_EQ(Permissions(temp.path + "private"), 0700u);
    EXPECT_EQ(Permissions(temp.path + "shared"), 0755u);
}

TEST(Fs, OwnerOnlyFilesAreMode0600)
{
    const test::TempFolder temp("vorn-fs");
    const std::string path = temp.path + "secret";
    ASSERT_TRUE(WriteFileAtomic(path, "s", 1, FileAccess::OwnerOnly));
    EXPECT_EQ(Permissions(path), 0600u);
}

TEST(Fs, ReadWholeFileTellsMissingFromUnreadable)
{
    const test::TempFolder temp("vorn-fs");
    temp.Write("f", "12345");
    std::string contents = "untouched";
    EXPECT_EQ(ReadWholeFile(temp.path + "none", contents, 100), ReadStatus::Missing);
    // A path that runs through a regular file counts as missing, not as a failed read.
    EXPECT_EQ(ReadWholeFile(temp.path + "f/below", contents, 100), ReadStatus::Missing);
    EXPECT_EQ(ReadWholeFile(temp.path, contents, 100), ReadStatus::Failed) << "a folder";
    // The limit is inclusive: the five bytes fail with a limit of 4 and are read with a limit of 5
    // below.
    EXPECT_EQ(ReadWholeFile(temp.path + "f", contents, 4), ReadStatus::Failed) << "over the size limit";
    ASSERT_EQ(mkfifo((temp.path + "fifo").c_str(), 0600), 0);
    // No writer has the FIFO open, so an ordinary blocking open for reading would wait here
    // without end.
    EXPECT_EQ(ReadWholeFile(temp.path + "fifo", contents, 100), ReadStatus::Failed) << "a FIFO, without hanging";
    // After five unsuccessful reads the output still holds its old value, so a caller may keep a
    // default in it.
    EXPECT_EQ(contents, "untouched");
    EXPECT_EQ(ReadWholeFile(temp.path + "f", contents, 5), ReadStatus::Read);
    EXPECT_EQ(contents, "12345");
}

TEST(Fs, OpenFileConvertsThePathAndRefusesFolders)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(CreateFolder(temp.path + "sub"));
    std::FILE* file = OpenFile(temp.path + "sub\\f.txt", "wb");
    ASSERT_NE(file, nullptr);
    // glibc returns 1 on success, while the C standard promises just a non-negative value.
    EXPECT_EQ(std::fputs("hi", file), 1);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(test::ReadFile(temp.path + "sub/f.txt"), "hi");

    // On Linux a plain fopen of a folder for reading succeeds and the reads fail later, so the
    // refusal has to come from OpenFile itself.
    EXPECT_EQ(OpenFile(temp.path + "sub", "rb"), nullptr);
    EXPECT_EQ(OpenFile(temp.path + "none", "rb"), nullptr);
    EXPECT_EQ(OpenFile(temp.path + "sub/f.txt", nullptr), nullptr);
}

// A FIFO or a device in a data file's place: opening must neither wait for a writer nor hand out
// endless bytes. The FIFO is held open here, so that even an open that would wait returns.
TEST(Fs, OnlyRegularFilesOpen)
{
    const test::TempFolder temp("vorn-fs");
    const std::string fifo = temp.path + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int held = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct Row {
        const char* name;
        std::string path;
        const char* mode;
    };
    const Row rows[] = {
        { "FIFO, read", fifo, "rb" },          { "FIFO, text read", fifo, "r" },
        { "FIFO, update", fifo, "r+b" },       { "FIFO, write", fifo, "wb" },
        { "FIFO, append and read", fifo, "a+" }, { "device, read", "/dev/zero", "rb" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::FILE* file = OpenFile(row.path, row.mode);
        EXPECT_EQ(file, nullptr);
        // Closes a stream that should not have opened, so that a failing row does not hold the
        // FIFO open for the rows after it.
        if (file != nullptr)
            std::fclose(file);
        FileStatus status;
        // The status call has to agree with OpenFile about what is readable, for the FIFO and the
        // device alike.
        EXPECT_FALSE(GetReadableFileStatus(row.path, status));
    }
    close(held);
}

TEST(Fs, OpenFileModesActAsFopens)
{
    const test::TempFolder temp("vorn-fs");
    struct Row {
        const char* mode;
        const char* write; // null: nothing written
        bool opens;
        const char* contents; // of the file "abc" afterwards
    };
    // The update modes overwrite from the start, so "X" over "abc" gives "Xbc"; the append modes
    // give "abcX". "wb+" empties the file on opening, even with nothing written. "wx" fails
    // because the file exists, and the empty string and "q" are not modes.
    static const Row rows[] = {
        { "r", nullptr, true, "abc" },  { "rb+", "X", true, "Xbc" },  { "r+e", "X", true, "Xbc" },
        { "w", "X", true, "X" },        { "wb+", nullptr, true, "" },  { "a", "X", true, "abcX" },
        { "a+b", "X", true, "abcX" },   { "wx", nullptr, false, "abc" }, { "", nullptr, false, "abc" },
        { "q", nullptr, false, "abc" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Written afresh for each row, so that one mode's changes do not reach the next.
        const std::string path = temp.Write("f", "abc");
        std::FILE* file = OpenFile(path, row.mode);
        EXPECT_EQ(file != nullptr, row.opens);
        if (file == nullptr)
            continue;
        if (row.write != nullptr) {
            EXPECT_EQ(std::fputs(row.write, file), 1);
        }
        EXPECT_EQ(std::fclose(file), 0);
        EXPECT_EQ(test::ReadFile(path), row.contents);
    }
    // The "x" asks for a new file, so the mode that failed on an existing one succeeds here, and
    // the order of the letters after "w" does not matter.
    std::FILE* created = OpenFile(temp.path + "new", "wxb");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(std::fclose(created), 0);
    EXPECT_EQ(OpenFile(temp.path + "missing", "r+"), nullptr) << "reading never creates";
}

TEST(Fs, InstalledWriteFailuresActAsAFullDiskForTheirNames)
{
    const test::TempFolder temp("vorn-fs");
    const std::string failing = temp.path + "users.dat";
    const std::string other = temp.path + "user1.dat";
    ASSERT_TRUE(WriteFileAtomic(failing, "old", 3));
    {
        // Declared before the scope and therefore destroyed after it. The installed double writes
        // its attempts into this object, so the object must outlive the scope.
        WriteFailures failures;
        failures.failingNames = { "users.dat" };
        const WriteFailuresScope scope = InstallWriteFailures(failures);
        EXPECT_FALSE(WriteFileAtomic(temp.path + "users.dat", "new", 3));
        // Drops the trailing slash and joins with a backslash, a second spelling of the same file
        // that the double must recognise too.
        EXPECT_FALSE(WriteFileAtomic(temp.path.substr(0, temp.path.size() - 1) + "\\users.dat", "new", 3));
        EXPECT_TRUE(WriteFileAtomic(other, "written", 7));
        // Attempts are kept in call order, the successful one included, and with converted paths,
        // so both spellings of the failing file appear alike.
        EXPECT_EQ(failures.attempts, (std::vector<std::string> { failing, failing, other }));
    }
    EXPECT_EQ(test::ReadFile(failing), "old");
    EXPECT_EQ(test::ReadFile(other), "written");
    EXPECT_EQ(EntryCount(temp.path), 2u) << "no temporary file left behind";
    EXPECT_TRUE(WriteFileAtomic(failing, "new", 3)) << "the scope removed the double";
    EXPECT_EQ(test::ReadFile(failing), "new");
}

TEST(Fs, FoldersAreCreatedListedAndRemoved)
{
    const test::TempFolder temp("vorn-fs");
    EXPECT_TRUE(CreateFolder(temp.path + "a"));
    EXPECT_FALSE(CreateFolder(temp.path + "a")) << "exists";
    EXPECT_FALSE(CreateFolder(temp.path + "x/y")) << "parent missing";
    EXPECT_TRUE(CreateFolder(temp.path + "a\\b"));
    temp.Write("file", "");
    std::filesystem::create_directory_symlink(temp.path + "a", temp.path + "link");

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(temp.path, entries));
    // A folder is listed in no promised order, so the entries are sorted before they are checked
    // by position.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& l, const FolderEntry& r) { return l.name < r.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "file");
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[2].name, "link");
    EXPECT_FALSE(entries[2].isFolder) << "a link to a folder is not followed";
    EXPECT_TRUE(entries[2].isLink);
    EXPECT_FALSE(entries[0].isLink || entries[1].isLink);
    EXPECT_FALSE(ListFolder(temp.path + "none", entries));

    EXPECT_FALSE(RemoveFolder(temp.path + "a")) << "not empty";
    EXPECT_TRUE(RemoveFolder(temp.path + "a/b"));
    // Deletes the link and not the folder behind it: "a" is still there to be removed on the next
    // line. "a/b" had to go first, since a folder that is not empty is refused.
    EXPECT_TRUE(DeleteFile(temp.path + "link"));
    EXPECT_TRUE(RemoveFolder(temp.path + "a"));
    EXPECT_TRUE(DeleteFile(temp.path + "file"));
    EXPECT_FALSE(DeleteFile(temp.path + "file"));
}

TEST(Fs, FindMatchTreatsOnlyStarAndQuestionMarkAsWildcards)
{
    const test::TempFolder temp("vorn-fs");
    temp.Write("one.txt", "");
    temp.Write("a[1].dat", "");
    temp.Write(".hidden", "");
    struct Row {
        const char* pattern;
        bool found;
    };
    // Brackets are literal, so "a[1].dat" finds the file of that name and "a1.dat" finds nothing.
    // The star also matches a leading dot, unlike a shell's usual rule, so "*hidden" finds
    // ".hidden". A pattern in a folder that does not exist is simply not found.
    static const Row rows[] = {
        { "one.txt", true },
        { "two.txt", false },
        { "*.txt", true },
        { "o?e.txt", true },
        { "*.png", false },
        { "a[1].dat", true },
        { "a1.dat", false },
        { "*hidden", true },
        { "sub\\*.txt", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(FindMatchExists(temp.path + row.pattern), row.found);
    }
    EXPECT_FALSE(FindMatchExists(""));
}

TEST(Fs, FileTimesAreReadAndSet)
{
    const test::TempFolder temp("vorn-fs");
    const std::string path = temp.Write("f", "abc");
    // Times are set in whole seconds, which is why the nanoseconds read back below are 0.
    ASSERT_TRUE(SetFileTimes(temp.path + "\\f", 1234567890));
    FileStatus status;
    ASSERT_TRUE(GetFileStatus(path, status));
    EXPECT_EQ(status.modifiedSeconds, 1234567890);
    EXPECT_EQ(status.modifiedNanoseconds, 0u);
    EXPECT_EQ(status.size, 3u);
    EXPECT_FALSE(status.isFolder);
    FileStatus opened;
    ASSERT_TRUE(GetReadableFileStatus(path, opened));
    EXPECT_EQ(opened.modifiedSeconds, 1234567890);

    EXPECT_FALSE(GetFileStatus(temp.path + "none", status));
    EXPECT_FALSE(GetReadableFileStatus(temp.path + "none", status));
    EXPECT_FALSE(SetFileTimes(temp.path + "none", 1));
    ASSERT_TRUE(GetFileStatus(temp.path, status));
    EXPECT_TRUE(status.isFolder);
}

TEST(Fs, MakeWritableAddsOwnerReadAndWrite)
{
    const test::TempFolder temp("vorn-fs");
    const std::string path = temp.Write("f", "");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(MakeWritable(path));
    // Owner read and write are added to what was there: 0444 with 0600 gives 0644, so group and
    // others keep their bits.
    EXPECT_EQ(Permissions(path), 0644u);
    EXPECT_FALSE(MakeWritable(temp.path + "none"));
}

TEST(Fs, CurrentFolderChanges)
{
    const test::TempFolder temp("vorn-fs");
    const std::string before = GetCurrentFolder();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '/');
    ASSERT_TRUE(CreateFolder(temp.path + "sub"));
    ASSERT_TRUE(ChangeCurrentFolder(temp.path + "sub\\"));
    const std::string inside = GetCurrentFolder();
    // Goes back before the result is compared, so that a failed comparison does not leave the
    // whole process in a folder about to be deleted.
    EXPECT_TRUE(ChangeCurrentFolder(before));
    // The system reports the current folder with links resolved, so the expected path is resolved
    // as well. The slash at the end is added by GetCurrentFolder.
    EXPECT_EQ(inside, std::filesystem::canonical(temp.path + "sub").string() + "/");
    EXPECT_FALSE(ChangeCurrentFolder(temp.path + "none"));
}

TEST(Fs, ProgramIdentityRefusesNamesThatAreNotOneFolder)
{
    static const char* const bad[] = { "", ".", "..", "a/b", "a\\b" };
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SetProgramIdentity(name, "Product"));
        EXPECT_FALSE(SetProgramIdentity("Company", name));
    }
    // The explicit length keeps the zero byte inside the string. Without it the string would end
    // at "a", which is an acceptable name.
    EXPECT_FALSE(SetProgramIdentity(std::string("a\0b", 3), "Product"));
}

TEST(Fs, UserFoldersFollowXdgAndArePrivate)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    // One base folder is given without a trailing slash and the other with one; both must lead to
    // a path with single slashes.
    const test::ScopedEnvironment data("XDG_DATA_HOME", temp.path + "data");
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", temp.path + "config/");

    EXPECT_EQ(ConfigFolderPath(), temp.path + "config/Zumel/Quorvane2/");
    EXPECT_FALSE(std::filesystem::exists(temp.path + "config")) << "the path alone creates nothing";

    EXPECT_EQ(UserDataFolder(), temp.path + "data/Zumel/Quorvane2/");
    EXPECT_EQ(ConfigFolder(), temp.path + "config/Zumel/Quorvane2/");
    // The base folder "data" did not exist either, so it is created here with the private mode.
    // One that already exists keeps its mode, as the next test shows.
    for (const char* folder : { "data", "data/Zumel", "data/Zumel/Quorvane2", "config/Zumel/Quorvane2" }) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(Permissions(temp.path + folder), 0700u);
    }
}

// Folders made by hand or by an older version may be open to other accounts.
TEST(Fs, OwnCompanyAndProductFoldersOpenToOthersAreMadePrivate)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    const test::ScopedEnvironment data("XDG_DATA_HOME", temp.path + "data");
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", temp.path + "config");
    for (const char* folder : { "data/Zumel/Quorvane2", "config", "elsewhere/Quorvane2" })
        std::filesystem::create_directories(temp.path + folder);
    // The config company folder is a link to a folder of the user's choosing.
    std::filesystem::create_directory_symlink(temp.path + "elsewhere", temp.path + "config/Zumel");
    struct Row {
        const char* folder;
        uint32_t before;
        uint32_t after;
    };
    static const Row rows[] = {
        { "data", 0755, 0755 }, // shared with other programs: not ours to change
        { "data/Zumel", 0755, 0700 },
        { "data/Zumel/Quorvane2", 0777, 0700 },
        { "elsewhere", 0755, 0755 }, // reached through a link
        { "elsewhere/Quorvane2", 0750, 0700 },
    };
    // chmod sets the modes exactly, whereas those from create_directories depend on the umask.
    for (const Row& row : rows)
        ASSERT_EQ(chmod((temp.path + row.folder).c_str(), row.before), 0) << row.folder;

    EXPECT_EQ(UserDataFolder(), temp.path + "data/Zumel/Quorvane2/");
    // The returned path keeps the link's name. The folder behind the link keeps its mode, while
    // the product folder below it is still made private.
    EXPECT_EQ(ConfigFolder(), temp.path + "config/Zumel/Quorvane2/");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        EXPECT_EQ(Permissions(temp.path + row.folder), row.after);
    }
}

// Making files and folders of another account needs root; an ordinary account cannot meet them here.
TEST(Fs, FilesAndFoldersOfAnotherAccountAreLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another account";
    // An id other than root's 0, under which this test runs.
    constexpr uid_t Other = 65534;
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    const test::ScopedEnvironment data("XDG_DATA_HOME", temp.path);
    std::filesystem::create_directories(temp.path + "Zumel/Quorvane2");
    ASSERT_EQ(chmod((temp.path + "Zumel").c_str(), 0755), 0);
    ASSERT_EQ(chown((temp.path + "Zumel").c_str(), Other, Other), 0);
    const std::string leftover = temp.Write(".save.dat.tmp" + std::to_string(EndedProcessId()) + "-0", "old");
    ASSERT_EQ(chown(leftover.c_str(), Other, Other), 0);
    ASSERT_TRUE(SetFileTimes(leftover, std::time(nullptr) - TwoDays));

    // A company folder owned by someone else does not make the call fail, but its mode stays as it
    // is. Root could change it, so what holds the call back is the owner and not a lack of rights.
    EXPECT_EQ(UserDataFolder(), temp.path + "Zumel/Quorvane2/");
    EXPECT_EQ(Permissions(temp.path + "Zumel"), 0755u);
    // The leftover has a fitting name, an ended writer and an age of two days, so its owner is the
    // one reason left for it to stay.
    ASSERT_TRUE(WriteFileAtomic(temp.path + "save.dat", "x", 1));
    EXPECT_TRUE(std::filesystem::exists(leftover));
}

TEST(Fs, UserFoldersFallBackToHomeWhenXdgIsUnsetOrRelative)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    const test::ScopedEnvironment home("HOME", temp.path);
    const test::ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    // The XDG rules call for absolute paths, so a relative value is treated like an unset one and
    // HOME is used.
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(UserDataFolder(), temp.path + ".local/share/Zumel/Quorvane2/");
    EXPECT_EQ(ConfigFolder(), temp.path + ".config/Zumel/Quorvane2/");
    // Parents missing on the way are created too, with the same private mode.
    EXPECT_EQ(Permissions(temp.path + ".local"), 0700u);
}

TEST(Fs, UserFolderIsEmptyWhenItCannotBeMade)
{
    const test::TempFolder temp("vorn-fs");
    ASSERT_TRUE(SetProgramIdentity("Zumel", "Quorvane2"));
    // The base is a regular file, so no folder can be made below it.
    const test::ScopedEnvironment data("XDG_DATA_HOME", temp.Write("file", ""));
    EXPECT_EQ(UserDataFolder(), "");
}

} // namespace
} // namespace Vorn::host
