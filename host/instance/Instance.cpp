/*
 * Picks one running copy by taking a non-blocking flock on a file, and lets a losing copy wake the
 * winner through a Unix socket beside it. Claim comes first: it checks the folder, builds both
 * paths, takes the lock, and only as the lock's holder replaces and listens on the socket.
 * SignalOther and TakeShowRequest then work from the path or descriptor that Claim left in the
 * shared InstanceLockState, and return false without them. The destructor undoes this in reverse,
 * with the lock given up last.
 */
#include "host/instance/Instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vorn::host {

namespace {

// Reads errno, so call it straight after the failing call, before a close or other system call can
// change it.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// A folder in which nobody but us can put or swap a file: a real folder (not a link), owned by
// our user, closed to group and others.
bool IsPrivateFolder(const std::string& path, std::string& error)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        error = ErrnoText("cannot read", path);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = "\"" + path + "\" is not a folder";
        return false;
    }
    if (info.st_uid != geteuid()) {
        error = "\"" + path + "\" belongs to another user";
        return false;
    }
    // The mask covers the six group and other bits: mode 0700 leaves 0 and passes, while 0750
    // leaves 050 and is refused.
    if ((info.st_mode & 077) != 0) {
        error = "\"" + path + "\" is open to other users";
        return false;
    }
    return true;
}

// Turns a name into a single file name component, byte by byte: "My Game/2" becomes "My_Game_2",
// and ".." becomes "_..". Different names can end up the same, and in the same folder they then
// share one lock.
std::string SafeName(const std::string& name)
{
    std::string safe = name.empty() ? std::string("program") : name;
    for (char& c : safe) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed)
            c = '_';
    }
    // "." and ".." would name folders.
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = "_" + safe;
    return safe;
}

// Fails when the path and its terminating zero do not fit in sun_path, rather than cutting the
// path short and naming another file. The length covers the header, the path and that zero.
bool SocketAddress(const std::string& path, sockaddr_un& address, socklen_t& length)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

} // namespace

// A descriptor of -1 means not open. listenFd is set only while lockFd is held, and error can be
// filled even when claim is First, because the socket may fail after the lock succeeded.
struct InstanceLockState {
    std::string name;
    std::string folder;
    std::string lockPath;
    std::string socketPath;
    std::string error;
    bool claimed = false;
    InstanceClaim claim = InstanceClaim::Failed;
    int lockFd = -1;
    int listenFd = -1;
};

std::string InstanceRuntimeFolder(std::string* error)
{
    std::string reason;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime, reason))
        return runtime;
    const std::string fallback = "/tmp/vorn-" + std::to_string(geteuid());
    // A folder left by an earlier run is normal, so EEXIST goes on to the same ownership and mode
    // check as a new folder.
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error != nullptr)
            *error = ErrnoText("cannot make", fallback);
        return {};
    }
    if (!IsPrivateFolder(fallback, reason)) {
        if (error != nullptr)
            *error = reason;
        return {};
    }
    return fallback;
}

InstanceLock::InstanceLock(const std::string& name, const std::string& folder)
    : state(std::make_unique<InstanceLockState>())
{
    state->name = SafeName(name);
    state->folder = folder;
}

InstanceLock::~InstanceLock()
{
    // The socket file goes while the lock is still held. Once the lock is free, another copy may
    // bind its own socket at this path, and a late unlink would remove that one.
    InstanceLockState& s = *state;
    if (s.listenFd >= 0) {
        close(s.listenFd);
        unlink(s.socketPath.c_str());
    }
    // The lock file stays: removing it while held would let a copy that has just opened it lock a
    // file nobody else can find.
    if (s.lockFd >= 0)
        close(s.lockFd);
}

InstanceClaim InstanceLock::Claim()
{
    InstanceLockState& s = *state;
    if (s.claimed)
        return s.claim;
    // Set before the attempt, so a failure is remembered too; the early returns below rely on
    // claim already being Failed.
    s.claimed = true;
    s.claim = InstanceClaim::Failed;

    std::string folder = s.folder;
    if (folder.empty()) {
        folder = InstanceRuntimeFolder(&s.error);
        if (folder.empty())
            return s.claim;
    } else if (!IsPrivateFolder(folder, s.error)) {
        return s.claim;
    }
    if (folder.back() != '/')
        folder += '/';
    // Both paths are stored before the lock is tried, because the copy that loses needs socketPath
    // for SignalOther.
    s.lockPath = folder + s.name + ".lock";
    s.socketPath = folder + s.name + ".sock";

    // O_CLOEXEC matters for the lock itself: a flock belongs to the open file, so a started
    // program that inherited the descriptor would keep it locked after this copy ends.
    const int fd = open(s.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        s.error = ErrnoText("cannot open", s.lockPath);
        return s.claim;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is tested before close can change it. A lock held elsewhere is an ordinary outcome
        // and leaves the error text empty.
        const bool taken = errno == EWOULDBLOCK;
        s.error = taken ? std::string() : ErrnoText("cannot lock", s.lockPath);
        close(fd);
        s.claim = taken ? InstanceClaim::AnotherRunning : InstanceClaim::Failed;
        return s.claim;
    }
    s.lockFd = fd;
    s.claim = InstanceClaim::First;

    // We hold the lock, so a socket file here is a dead copy's: replace it. A copy that cannot
    // listen still runs alone; it only cannot be woken, which Error tells.
    sockaddr_un address {};
    socklen_t length = 0;
    if (!SocketAddress(s.socketPath, address, length)) {
        s.error = "socket path too long: \"" + s.socketPath + "\"";
        return s.claim;
    }
    // bind refuses a path that already exists. The result is ignored because there is often no
    // file to remove.
    unlink(s.socketPath.c_str());
    // Non-blocking, so the accept loop in TakeShowRequest ends when the queue is empty instead of
    // waiting.
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0) {
        s.error = ErrnoText("cannot make a socket for", s.socketPath);
        return s.claim;
    }
    if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(listenFd, 8) != 0) {
        s.error = ErrnoText("cannot listen on", s.socketPath);
        close(listenFd);
        return s.claim;
    }
    s.listenFd = listenFd;
    return s.claim;
}

bool InstanceLock::IsHeld() const
{
    return state->lockFd >= 0;
}

const std::string& InstanceLock::Error() const
{
    return state->error;
}

bool InstanceLock::SignalOther()
{
    InstanceLockState& s = *state;
    if (s.socketPath.empty())
        return false;
    sockaddr_un address {};
    socklen_t length = 0;
    if (!SocketAddress(s.socketPath, address, length))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The connection is the whole message: nothing is written.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

bool InstanceLock::TakeShowRequest()
{
    InstanceLockState& s = *state;
    if (s.listenFd < 0)
        return false;
    // The loop empties the queue, so three waiting signals give one true and the next call starts
    // afresh.
    bool requested = false;
    for (;;) {
        const int fd = accept4(s.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        ucred peer {};
        socklen_t size = sizeof(peer);
        // The uid comes from the kernel, not from the sender. A connection whose uid cannot be
        // read is closed without counting.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
            peer.uid == geteuid())
            requested = true;
        close(fd);
    }
    return requested;
}

std::string InstanceLock::SocketPath() const
{
    return state->socketPath;
}

} // namespace Vorn::host
