/*
 * Exercises a single-instance lock that is keyed by a product name and lives in a folder. One
 * holder claims the name, later claimers find it taken and can pass the holder a request to show
 * itself. The tests run in private temporary folders, and those that need a dead process or a
 * different user id fork a child and check its exit code. They also cover taking over leftover
 * files, refusing unsuitable folders and turning a product name into a file name.
 */
#include "host/instance/Instance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::host {
namespace {

// A private folder of the test's own, removed with its files at the end.
class PrivateFolder {
public:
    PrivateFolder()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array,
        // and it creates the folder with mode 0700, which the claims below depend on.
        char pattern[] = "/tmp/instance-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "";
    }
    ~PrivateFolder()
    {
        // An empty path means mkdtemp failed and there is nothing to remove.
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    std::string path;
};

// Runs body in a child process and answers its exit code.
template <typename Body>
int InChild(Body body)
{
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio buffers inherited from the test runner, which would
    // otherwise run or be flushed twice.
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no exit code can equal because those are 0 to
    // 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Instance, SecondCopySignalsTheFirstOnce)
{
    PrivateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    InstanceLock first("Quorvane2", folder.path);
    ASSERT_EQ(first.Claim(), InstanceClaim::First) << first.Error();
    EXPECT_TRUE(first.IsHeld());
    // Claiming again while already holding the lock succeeds and changes nothing.
    EXPECT_EQ(first.Claim(), InstanceClaim::First);
    EXPECT_FALSE(first.TakeShowRequest());

    InstanceLock second("Quorvane2", folder.path);
    EXPECT_EQ(second.Claim(), InstanceClaim::AnotherRunning);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(second.SignalOther());
    // Two signals before the holder looks collapse into one request: the first TakeShowRequest
    // below answers true and clears it, the second answers false.
    EXPECT_TRUE(second.SignalOther());
    EXPECT_TRUE(first.TakeShowRequest());
    EXPECT_FALSE(first.TakeShowRequest());

    // Another product runs side by side.
    InstanceLock other("OtherGame", folder.path);
    EXPECT_EQ(other.Claim(), InstanceClaim::First);
}

TEST(Instance, LockOfACopyThatDiedIsTakenOver)
{
    PrivateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The child claims and dies without cleaning up: lock file and socket file stay behind.
    EXPECT_EQ(InChild([&] {
                  // Allocated with new and never deleted, so no destructor runs when the lambda
                  // returns and the files stay as a crash would leave them.
                  auto* dying = new InstanceLock("Quorvane2", folder.path);
                  return dying->Claim() == InstanceClaim::First ? 0 : 1;
              }),
              0);
    struct stat info {};
    // Proves that the stale socket file really exists, since without it the takeover below would
    // be an ordinary first claim.
    ASSERT_EQ(stat((folder.path + "/Quorvane2.sock").c_str(), &info), 0);

    InstanceLock first("Quorvane2", folder.path);
    ASSERT_EQ(first.Claim(), InstanceClaim::First) << first.Error();
    EXPECT_EQ(first.Error(), "");
    InstanceLock second("Quorvane2", folder.path);
    EXPECT_EQ(second.Claim(), InstanceClaim::AnotherRunning);
    EXPECT_TRUE(second.SignalOther());
    EXPECT_TRUE(first.TakeShowRequest());
}

TEST(Instance, UnclaimedLockCannotSignalAndAReleasedLockIsFree)
{
    PrivateFolder folder;
    InstanceLock alone("Quorvane2", folder.path);
    EXPECT_FALSE(alone.SignalOther()); // not claimed: no socket known
    {
        InstanceLock first("Quorvane2", folder.path);
        ASSERT_EQ(first.Claim(), InstanceClaim::First);
    }
    // The lock above was released by its destructor at the end of the block, so this claim finds
    // the name free.
    InstanceLock late("Quorvane2", folder.path);
    ASSERT_EQ(late.Claim(), InstanceClaim::First);
    InstanceLock stray("Quorvane2", folder.path);
    EXPECT_EQ(stray.Claim(), InstanceClaim::AnotherRunning);
}

TEST(Instance, FoldersOthersCanEnterAreRefused)
{
    PrivateFolder folder;
    // Mode 0755 lets group and others list and enter the folder, which is enough for Claim to
    // fail.
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    InstanceLock open("Quorvane2", folder.path);
    EXPECT_EQ(open.Claim(), InstanceClaim::Failed);
    EXPECT_NE(open.Error().find("open to other users"), std::string::npos);

    // Back to 0700, so that the symbolic link is the only reason left for the next refusal.
    ASSERT_EQ(chmod(folder.path.c_str(), 0700), 0);
    const std::string link = folder.path + "-link";
    ASSERT_EQ(symlink(folder.path.c_str(), link.c_str()), 0);
    InstanceLock linked("Quorvane2", link);
    EXPECT_EQ(linked.Claim(), InstanceClaim::Failed);
    EXPECT_NE(linked.Error().find("not a folder"), std::string::npos);
    // The link lies beside the folder, not in it, so PrivateFolder would not remove it.
    unlink(link.c_str());
}

TEST(Instance, NamesAreKeptToSafeCharacters)
{
    PrivateFolder folder;
    InstanceLock lock("../Quor vane/2", folder.path);
    ASSERT_EQ(lock.Claim(), InstanceClaim::First);
    // Both slashes and the space become underscores while dots stay. With no slash left, the
    // leading dots are just part of a file name and cannot lead out of the folder.
    EXPECT_EQ(lock.SocketPath(), folder.path + "/.._Quor_vane_2.sock");
}

TEST(Instance, DefaultRuntimeFolderIsPrivate)
{
    std::string error;
    const std::string folder = InstanceRuntimeFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a directory would fail the check below.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, geteuid());
    // The mask 077 picks out the group and other permission bits, and all of them must be clear.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

// A user who could reach the socket is still not heard when it is not ours.
TEST(Instance, SignalsFromAnotherUserAreIgnored)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    PrivateFolder folder;
    InstanceLock first("Quorvane2", folder.path);
    ASSERT_EQ(first.Claim(), InstanceClaim::First);
    // Open the way for the other user on purpose, as a careless set-up might.
    ASSERT_EQ(chmod(folder.path.c_str(), 0711), 0);
    // This has to come after the claim, because Claim refuses a folder open to others. Connecting
    // needs search permission on the folder and write permission on the socket file.
    ASSERT_EQ(chmod(first.SocketPath().c_str(), 0777), 0);
    const std::string socketPath = first.SocketPath();
    EXPECT_EQ(InChild([&] {
                  // The group goes first: once the user id is no longer root, the process may not
                  // change its group.
                  if (setgid(65534) != 0 || setuid(65534) != 0)
                      return 2;
                  sockaddr_un address {};
                  address.sun_family = AF_UNIX;
                  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
                  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
                  close(fd);
                  // Exit code 0 demands that the connection was made, so the missing request below
                  // comes from the holder ignoring the peer and not from a failed connect.
                  return connected ? 0 : 3;
              }),
              0);
    EXPECT_FALSE(first.TakeShowRequest());
}

} // namespace
} // namespace Vorn::host
