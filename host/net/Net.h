#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// TCP over IPv4 for the framework's HTTP client: one non-blocking socket, waits of bounded length
// and sends that never raise a signal when the peer has gone.
namespace Vorn::host {

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001).
using IPv4Address = uint32_t;

// A dotted address is taken as it stands; any other name is looked up (this may block for as long
// as the system's resolver takes, so call it off the main thread). False when nothing resolves.
[[nodiscard]] bool ResolveIPv4(const std::string& host, IPv4Address& address);

enum class SocketWait {
    Ready,   // readable or writable as asked (a peer that closed counts as readable)
    Timeout, // nothing happened within the time given
    Error,   // the socket reports an error, or the wait itself failed
};

// The outcome of one send or receive: count bytes moved; closed when the peer ended the stream
// (receive only); failed on any other error. Neither set and count 0: try again after a wait.
struct SocketTransfer {
    size_t count = 0;
    bool closed = false;
    bool failed = false;
};

// One TCP stream socket, closed when destroyed. Not shared between threads.
class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A new non-blocking socket, closing what was open; false when the system refuses one.
    [[nodiscard]] bool Open();
    void Close();
    bool IsOpen() const { return descriptor >= 0; }

    // Starts connecting; false when it failed at once. Completion shows as writable (Wait), after
    // which ConnectSucceeded tells the outcome.
    [[nodiscard]] bool StartConnect(IPv4Address address, uint16_t port);
    [[nodiscard]] bool ConnectSucceeded() const;

    // Waits at most timeoutMs for the socket to become readable and/or writable; errors are always
    // watched for.
    SocketWait Wait(bool forRead, bool forWrite, int32_t timeoutMs) const;

    SocketTransfer Send(const void* bytes, size_t size) const;
    SocketTransfer Receive(void* bytes, size_t room) const;

private:
    int descriptor = -1;
};

} // namespace Vorn::host
