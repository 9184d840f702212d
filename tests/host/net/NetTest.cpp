/*
 * Tests IPv4 name resolution and a TCP client socket against real loopback connections. Client and
 * server share one thread: the kernel completes a connection into the listener's backlog, so
 * accept can follow the connect. The client's order is open, start the connect, wait for
 * writability, then ask whether it succeeded.
 */
#include "host/net/Net.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace Vorn::host {
namespace {

TEST(Net, DottedAddressesResolveWithoutALookup)
{
    struct Row {
        const char* host;
        bool resolves;
        IPv4Address address;
    };
    const Row rows[] = {
        { "127.0.0.1", true, 0x7F000001 },
        { "0.0.0.0", true, 0 },
        { "255.255.255.255", true, 0xFFFFFFFF },
        { "", false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        // A starting value that no row expects, so a match below must have been written by the
        // call, even for 0.0.0.0.
        IPv4Address address = 0x12345678;
        EXPECT_EQ(ResolveIPv4(row.host, address), row.resolves);
        if (row.resolves) {
            EXPECT_EQ(address, row.address);
        }
    }
    IPv4Address untouched = 7;
    // The explicit length of 14 (9 characters, the null, 4 more) keeps the text after the null in
    // the string. Resolving must look at all of it and leave the output alone on failure.
    EXPECT_FALSE(ResolveIPv4(std::string("127.0.0.1\0evil", 14), untouched));
    EXPECT_EQ(untouched, 7u);
}

// A listener on 127.0.0.1 with a free port; closed with the object.
struct Listener {
    Listener()
    {
        descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(descriptor, 2), 0);
        socklen_t length = sizeof address;
        // The port was left at 0, so bind let the kernel choose a free one, and this reads back
        // which.
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(descriptor); }
    int descriptor = -1;
    uint16_t port = 0;
};

TEST(Net, ConnectsSendsAndReceivesOnLoopback)
{
    Listener listener;
    TcpSocket client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.StartConnect(0x7F000001, listener.port));
    ASSERT_EQ(client.Wait(false, true, 10000), SocketWait::Ready);
    EXPECT_TRUE(client.ConnectSucceeded());
    const int server = accept(listener.descriptor, nullptr, nullptr);
    ASSERT_GE(server, 0);

    const SocketTransfer sent = client.Send("ping", 4);
    EXPECT_EQ(sent.count, 4u);
    EXPECT_FALSE(sent.failed);
    char received[8] = {};
    ASSERT_EQ(recv(server, received, sizeof received, 0), 4);
    EXPECT_EQ(std::string(received, 4), "ping");

    ASSERT_EQ(send(server, "pong", 4, 0), 4);
    close(server);
    std::string answer;
    // The answer and the end of the stream may arrive in one receive or in several, so bytes are
    // gathered until closed is reported. The pass limit keeps a fault from looping forever.
    for (int pass = 0; pass < 10; ++pass) {
        ASSERT_EQ(client.Wait(true, false, 10000), SocketWait::Ready);
        const SocketTransfer got = client.Receive(received, sizeof received);
        ASSERT_FALSE(got.failed);
        answer.append(received, got.count);
        if (got.closed)
            break;
    }
    EXPECT_EQ(answer, "pong");
    // The peer has gone: a send fails instead of raising SIGPIPE (the test would die of it).
    SocketTransfer late;
    // The first send after the peer closed can still succeed, because the kernel merely queues the
    // bytes. The failure shows once the peer's reset has come back, hence several tries.
    for (int pass = 0; pass < 10 && !late.failed; ++pass)
        late = client.Send("more", 4);
    EXPECT_TRUE(late.failed);
}

TEST(Net, ARefusedConnectIsReportedAsAFailure)
{
    uint16_t port = 0;
    {
        Listener gone;
        // The listener closes at the end of this block, leaving a port number on which nothing
        // listens.
        port = gone.port;
    }
    TcpSocket client;
    ASSERT_TRUE(client.Open());
    // A refusal may show at once, as false here, or only after the wait. In the second case the
    // wait may report ready or an error, but must not time out.
    if (client.StartConnect(0x7F000001, port)) {
        EXPECT_NE(client.Wait(false, true, 10000), SocketWait::Timeout);
        EXPECT_FALSE(client.ConnectSucceeded());
    }
}

TEST(Net, AClosedSocketRefusesEverything)
{
    // Open is never called, so each operation has to fail by itself; the zero timeout plays no
    // part in the result.
    TcpSocket socket;
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_FALSE(socket.StartConnect(0x7F000001, 80));
    EXPECT_EQ(socket.Wait(true, true, 0), SocketWait::Error);
    EXPECT_FALSE(socket.ConnectSucceeded());
}

} // namespace
} // namespace Vorn::host
