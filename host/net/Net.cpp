/*
 * Looks up IPv4 addresses and drives one non-blocking TCP stream through the POSIX socket calls. A
 * connection goes through Open, StartConnect, a Wait for writing and ConnectSucceeded; after that
 * Send and Receive move bytes, with Wait between attempts that moved none. The methods share only
 * descriptor, where -1 stands for no socket. Addresses and ports stay in host byte order up to
 * StartConnect.
 */
#include "host/net/Net.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorn::host {

// address is written only on success.
bool ResolveIPv4(const std::string& host, IPv4Address& address)
{
    // c_str() would end at an embedded NUL, and a shorter name than the one given would be looked
    // up.
    if (host.empty() || host.find('\0') != std::string::npos)
        return false;
    in_addr dotted {};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        address = ntohl(dotted.s_addr);
        return true;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    bool resolved = false;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in))
            continue;
        sockaddr_in inet {};
        static_assert(sizeof inet <= sizeof(sockaddr_storage));
        // Copied out rather than read through a cast pointer, which the aliasing rules do not
        // allow.
        std::memcpy(&inet, entry->ai_addr, sizeof inet);
        address = ntohl(inet.sin_addr.s_addr);
        resolved = true;
        break;
    }
    freeaddrinfo(found);
    return resolved;
}

TcpSocket::~TcpSocket()
{
    Close();
}

bool TcpSocket::Open()
{
    // Overwriting descriptor while it is open would leak the old socket.
    Close();
    descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return descriptor >= 0;
}

void TcpSocket::Close()
{
    if (descriptor >= 0)
        close(descriptor);
    // The system reuses descriptor numbers, so a second Close must not reach a number that now
    // belongs to something else.
    descriptor = -1;
}

bool TcpSocket::StartConnect(IPv4Address address, uint16_t port)
{
    if (descriptor < 0)
        return false;
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    sockaddr peerAddress {};
    static_assert(sizeof peer == sizeof peerAddress);
    std::memcpy(&peerAddress, &peer, sizeof peer);
    if (connect(descriptor, &peerAddress, sizeof peer) == 0)
        return true;
    // An interrupted connect goes on in the background just like one in progress.
    return errno == EINPROGRESS || errno == EINTR;
}

// Ask after Wait has reported the socket writable: SO_ERROR also reads 0 while connecting. Reading
// it clears the error.
bool TcpSocket::ConnectSucceeded() const
{
    int error = 0;
    socklen_t length = sizeof error;
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

SocketWait TcpSocket::Wait(bool forRead, bool forWrite, int32_t timeoutMs) const
{
    if (descriptor < 0)
        return SocketWait::Error;
    pollfd entry {};
    entry.fd = descriptor;
    entry.events = static_cast<short>((forRead ? POLLIN : 0) | (forWrite ? POLLOUT : 0));
    // poll takes a negative time as "wait for ever", so it becomes 0 here. A signal ends the wait
    // early and counts as Timeout.
    const int count = poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (count < 0)
        return errno == EINTR ? SocketWait::Timeout : SocketWait::Error;
    if (count == 0)
        return SocketWait::Timeout;
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0)
        return SocketWait::Error;
    // A hang-up leaves the rest of the stream to read; the next receive reports the end.
    const bool readable = (entry.revents & (POLLIN | POLLHUP)) != 0;
    const bool writable = (entry.revents & POLLOUT) != 0;
    if ((forRead && readable) || (forWrite && writable))
        return SocketWait::Ready;
    return (entry.revents & POLLHUP) != 0 ? SocketWait::Error : SocketWait::Timeout;
}

// May take fewer bytes than size; the caller goes on from count.
SocketTransfer TcpSocket::Send(const void* bytes, size_t size) const
{
    SocketTransfer outcome;
    // MSG_NOSIGNAL: a peer that has gone must be a failed send, not a SIGPIPE for the process.
    const ssize_t sent = send(descriptor, bytes, size, MSG_NOSIGNAL);
    if (sent >= 0)
        outcome.count = static_cast<size_t>(sent);
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        outcome.failed = true;
    return outcome;
}

// room must be above 0: recv returns 0 for an empty buffer too, which would read as closed.
SocketTransfer TcpSocket::Receive(void* bytes, size_t room) const
{
    SocketTransfer outcome;
    const ssize_t received = recv(descriptor, bytes, room, 0);
    if (received > 0)
        outcome.count = static_cast<size_t>(received);
    else if (received == 0)
        outcome.closed = true;
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        outcome.failed = true;
    return outcome;
}

} // namespace Vorn::host
