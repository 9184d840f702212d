#pragma once

#include <memory>
#include <string>

// One running copy of the program per user: the first copy holds a lock on "<name>.lock" and
// listens on the Unix socket "<name>.sock", both in a private runtime folder; a later copy finds
// the lock taken, signals the first through the socket and ends. A signal is a bare connection:
// it carries no command, and one from another user is ignored.
namespace Vorn::host {

// The folder of instance locks: $XDG_RUNTIME_DIR when it is an absolute path to a folder of ours
// that nobody else may enter, else /tmp/vorn-<uid>, made 0700 when missing. Empty, with the
// reason in error, when neither is safe (not a folder, a link, another owner, open to others).
std::string InstanceRuntimeFolder(std::string* error = nullptr);

enum class InstanceClaim {
    First,          // this copy holds the lock and listens for signals
    AnotherRunning, // another copy holds the lock
    Failed,         // the lock could not be tried (the reason is in the lock's Error)
};

struct InstanceLockState;

class InstanceLock {
public:
    // name: the product's name; every character outside A-Z, a-z, 0-9, '.', '_' and '-' becomes
    // '_'. folder: where the lock and socket live; empty for InstanceRuntimeFolder. The folder
    // must be ours and closed to others (checked by Claim).
    explicit InstanceLock(const std::string& name, const std::string& folder = std::string());
    // Gives the lock up, closes the socket and removes its file when this copy held it.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries the lock once; the result is remembered (later calls answer it again). A lock file
    // left by a copy that died is taken over: the lock dies with its holder.
    InstanceClaim Claim();
    bool IsHeld() const;
    const std::string& Error() const;

    // The second copy's side: wakes the first copy. False when no copy listens.
    bool SignalOther();

    // The first copy's side, without waiting: true when at least one copy of this user signalled
    // since the last call (each is taken once). Connections of other users are closed unheard.
    bool TakeShowRequest();

    // The socket's path (for tests); empty before Claim.
    std::string SocketPath() const;

private:
    std::unique_ptr<InstanceLockState> state;
};

} // namespace Vorn::host
