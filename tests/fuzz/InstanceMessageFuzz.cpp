// Hostile callers of the running copy's single-instance socket: any number of connections up to
// the listen queue's length, each sending any bytes, some closed or half-closed before the copy
// looks, some still open while it does, some made by a later copy's own signal. The signal is the
// connection alone, so the bytes must change nothing. A crash, a hang, a sanitizer report, a wake
// request missed or invented, or one taken twice is a bug.
//
// Input: parts divided by PartSeparator, one connection each (at most eight). A part's first byte
// says how it is made: bit 0 closed before the copy looks, bit 1 its sending side shut down, bit
// 2 by a second copy's signal instead of a plain socket; the rest is what it sends.

#include "host/instance/Instance.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Vorn::fuzz::Check;
using Vorn::host::InstanceClaim;
using Vorn::host::InstanceLock;

constexpr size_t MaxConnections = 8;

// The running copy, listening in a folder of the process's own that only we may enter.
InstanceLock& RunningCopy()
{
    static InstanceLock* lock = [] {
        const std::string& folder = Vorn::fuzz::ScratchFolder("instance");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        auto* running = new InstanceLock("Quorvane Fuzz", folder);
        Check(running->Claim() == InstanceClaim::First && !running->SocketPath().empty());
        return running;
    }();
    return *lock;
}

// A plain connection to the socket, without waiting; -1 when the queue is full or the connect fails.
int Connect(const std::string& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    Check(socketPath.size() < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    Check(fd >= 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    InstanceLock& running = RunningCopy();
    const std::string socketPath = running.SocketPath();

    std::vector<int> openConnections;
    size_t connections = 0;
    for (const std::string& part : Vorn::fuzz::SplitParts(data, size, MaxConnections)) {
        const uint8_t how = part.empty() ? 0 : static_cast<uint8_t>(part[0]);
        if ((how & 4) != 0) {
            InstanceLock later("Quorvane Fuzz", Vorn::fuzz::ScratchFolder("instance"));
            Check(later.Claim() == InstanceClaim::AnotherRunning);
            if (later.SignalOther())
                ++connections;
            continue;
        }
        const int fd = Connect(socketPath);
        if (fd < 0)
            continue;
        ++connections;
        if (part.size() > 1)
            static_cast<void>(send(fd, part.data() + 1, part.size() - 1, MSG_DONTWAIT | MSG_NOSIGNAL));
        if ((how & 2) != 0)
            shutdown(fd, SHUT_WR);
        if ((how & 1) != 0)
            close(fd);
        else
            openConnections.push_back(fd);
    }

    Check(running.TakeShowRequest() == (connections > 0));
    Check(!running.TakeShowRequest());
    for (const int fd : openConnections)
        close(fd);
    Check(running.IsHeld());
    return 0;
}
