/*
 * Runs HTTPTransfer against a loopback server on this machine and checks the result, the body and
 * the request that reached the server. SendRequest starts a transfer that goes on in the
 * background, so a test calls WaitForFinish before it reads the final result, unless it stops the
 * transfer with Reset. Further tests cover how an address is split, how ids are handed out, and
 * the deadline, which runs on a test clock. The last one records results into a demo buffer and
 * replays them from there without a server, matching them by transfer id.
 */
#include "VornAppFramework/crash/HTTPTransfer.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "host/time/Time.h"
#include "tests/VornAppFramework/crash/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

// The transfer gets the request as finished text and must send it unchanged, since the tests
// compare it with what the server received. The length header has to match the four bytes of
// "ping".
const std::string Request = "GET /report HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\n\r\nping";

TEST(HTTPTransfer, TakesTheAddressApart)
{
    struct Row {
        const char* address;
        const char* scheme;
        const char* host;
        int32_t port;
        const char* path;
    };
    // A missing port becomes 80 whatever the scheme is, as "web" shows, and a missing path becomes
    // "/". The colon of "://" must not be taken for the one before a port.
    const Row rows[] = {
        { "10.0.0.5:8080/report", "", "10.0.0.5", 8080, "/report" },
        { "web://h/x", "web", "h", 80, "/x" },
        { "http://example.org", "http", "example.org", 80, "/" },
        { "plainhost", "", "plainhost", 80, "/" },
        { "h:65535", "", "h", 65535, "/" },
        // No usable port: the connect fails instead of reaching some other port.
        { "h:65536/a", "", "h", 0, "/a" },
        { "h:80x/a", "", "h", 0, "/a" },
        { "h:/a", "", "h", 0, "/a" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        HTTPTransfer transfer;
        transfer.PrepareTransfer(row.address);
        EXPECT_EQ(transfer.scheme, row.scheme);
        EXPECT_EQ(transfer.host, row.host);
        EXPECT_EQ(transfer.port, row.port);
        EXPECT_EQ(transfer.path, row.path);
        EXPECT_EQ(transfer.result, HTTPTransfer::InProgress);
    }
}

TEST(HTTPTransfer, NewTransfersAndResetsTakeFreshIds)
{
    // Ids come from one counter shared by the transfers. If first gets n, second gets n + 1 and
    // the Reset moves first to n + 2. PrepareTransfer then uses up n + 3 for its reset and settles
    // on n + 4, which is second's id plus 3.
    HTTPTransfer first;
    HTTPTransfer second;
    EXPECT_EQ(second.transferId, first.transferId + 1);
    EXPECT_EQ(first.GetResult(), HTTPTransfer::Idle);
    first.Reset();
    EXPECT_EQ(first.transferId, second.transferId + 1);
    // Preparing resets (one id) and then takes a further one.
    first.PrepareTransfer("h");
    EXPECT_EQ(first.transferId, second.transferId + 3);
}

struct Exchange {
    const char* name;
    std::string answer;
    bool keepOpen;
    int32_t result;
    std::string content;
};

TEST(HTTPTransfer, ExchangesWithALoopbackServer)
{
    // Where keepOpen is true, the transfer must see the end, or the error, in the answer itself,
    // as no close will come. The huge length is 2 to the 32nd power: cut down to 32 bits it would
    // be 0 and pass for a finished empty body.
    const Exchange exchanges[] = {
        { "200 with Content-Length, connection left open", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true,
          HTTPTransfer::Finished, "hello" },
        { "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n6\r\npedia \r\n0\r\n\r\n", true,
          HTTPTransfer::Finished, "Wikipedia " },
        { "close-delimited", "HTTP/1.0 200 OK\r\n\r\nto the end", false, HTTPTransfer::Finished, "to the end" },
        { "404", "HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", false, HTTPTransfer::NotFound, "" },
        { "302", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n\r\n", false, HTTPTransfer::OtherStatus, "" },
        { "early close", "HTTP/1.1 200 OK\r\nContent-Le", false, HTTPTransfer::SocketFailed, "" },
        { "nothing at all", "", false, HTTPTransfer::SocketFailed, "" },
        { "short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", false, HTTPTransfer::SocketFailed, "" },
        { "bad chunk line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nWiki\r\n0\r\n\r\n", true,
          HTTPTransfer::SocketFailed, "" },
        { "huge Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nhello", true,
          HTTPTransfer::SocketFailed, "" },
        { "100 Continue before the answer",
          "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true,
          HTTPTransfer::Finished, "hello" },
        { "two differing Content-Length headers",
          "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nhello", true,
          HTTPTransfer::SocketFailed, "" },
        { "the same Content-Length twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello",
          true, HTTPTransfer::Finished, "hello" },
    };
    for (const Exchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.name);
        test::LoopbackServer server(exchange.answer, exchange.keepOpen);
        HTTPTransfer transfer;
        transfer.SendRequest(server.Address() + "/report", Request);
        // The answer is read on another thread, so without this wait GetResult could still say
        // InProgress.
        transfer.WaitForFinish();
        EXPECT_EQ(transfer.GetResult(), exchange.result);
        if (exchange.result == HTTPTransfer::Finished) {
            EXPECT_EQ(transfer.GetContent(), exchange.content);
        }
        // Checked for failing rows too: whatever the answer is, the request must have gone out
        // whole.
        EXPECT_EQ(server.Request(), Request);
    }
}

TEST(HTTPTransfer, AnAnswerStillArrivingAtTheDeadlineFails)
{
    struct Row {
        const char* name;
        uint32_t elapsedMs; // when the rest of the answer comes
        int32_t result;
        std::string content;
    };
    // The deadline itself already counts as late: DeadlineMs - 1 is the last millisecond at which
    // the rest may still arrive.
    const Row rows[] = {
        { "rest just before the deadline", HTTPTransfer::DeadlineMs - 1, HTTPTransfer::Finished, "hello" },
        { "rest at the deadline", HTTPTransfer::DeadlineMs, HTTPTransfer::SocketFailed, "" },
        { "rest long after the deadline", 10 * HTTPTransfer::DeadlineMs, HTTPTransfer::SocketFailed, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed before the transfer starts, so that its deadline is measured on this clock and
        // no real time has to pass. Being declared ahead of the server and the transfer, the clock
        // and its scope outlive both.
        host::TestClock clock;
        const auto clockScope = host::InstallTestClock(clock);
        // The server sends the answer but its last three bytes, as a server dripping a byte now and
        // then would, and stays connected until the client gives up.
        test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true);
        // Counts the headers plus "he", so "llo" is held back. This text must stay a prefix of the
        // answer above, or the cut lands elsewhere.
        server.HoldAfter(std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhe").size());
        HTTPTransfer transfer;
        transfer.SendRequest(server.Address(), Request);
        // The order matters from here on. The clock may move only once the first part is out, and
        // the rest may go only after the clock has moved; released earlier, "llo" could arrive in
        // time and the late rows would finish.
        ASSERT_TRUE(server.WaitUntilHeld());
        clock.AdvanceMs(row.elapsedMs);
        server.Release();
        // The server ends once the worker has closed the connection, after its last look at the
        // clock; only then may waiting move the clock on.
        EXPECT_EQ(server.Request(), Request);
        transfer.WaitForFinish();
        EXPECT_EQ(transfer.GetResult(), row.result);
        // For the late rows this expects an empty string: the "he" that did arrive must not be
        // handed out as content.
        EXPECT_EQ(transfer.GetContent(), row.content);
    }
}

TEST(HTTPTransfer, AbortDuringTheConnectEndsWithAborted)
{
    // A listener that takes nobody: once its queue is full, further connects wait.
    test::LoopbackServer server("", false, false);
    std::vector<int> queued;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang the test
        // itself. The outcome of these connects does not matter, they are there to take up places.
        const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.port);
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        queued.push_back(client);
    }
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), Request);
    transfer.Abort();
    transfer.WaitForFinish();
    // Has to be Aborted and not ConnectFailed, although the connection was never made: callers can
    // tell a stop they asked for from a network error.
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::Aborted);
    for (int client : queued)
        close(client);
}

TEST(HTTPTransfer, ARefusedConnectionFailsTheConnect)
{
    uint16_t freePort = 0;
    {
        // A port that was just free: nothing listens there any more.
        test::LoopbackServer closed("", false, false);
        // Copied out because the server is destroyed at the closing brace, before the transfer
        // tries the port.
        freePort = closed.port;
    }
    HTTPTransfer transfer;
    transfer.SendRequest("127.0.0.1:" + std::to_string(freePort), Request);
    transfer.WaitForFinish();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::ConnectFailed);
}

TEST(HTTPTransfer, AnUnusablePortFailsWithoutConnecting)
{
    HTTPTransfer transfer;
    // Port 0 is also what PrepareTransfer leaves for a port it cannot use, such as the one in
    // "h:65536/a", so this covers how those addresses end.
    transfer.SendRequest("127.0.0.1:0/x", Request);
    transfer.WaitForFinish();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::ConnectFailed);
}

TEST(HTTPTransfer, ResetStopsARunningTransferAndGoesIdle)
{
    // Nobody answers: the transfer waits until it is stopped.
    test::LoopbackServer server("", false, false);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), Request);
    const int32_t oldId = transfer.transferId;
    // There is no WaitForFinish here: when Reset returns, the thread must already be stopped. The
    // old id is read before the call because Reset replaces it.
    transfer.Reset();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::Idle);
    EXPECT_FALSE(transfer.threadRunning);
    EXPECT_NE(transfer.transferId, oldId);
    EXPECT_TRUE(transfer.GetContent().empty());
}

// No transfer is handed this app, so a test has to create it and set its demo flags before the
// transfer starts.
class DemoApp : public VornAppBase {
public:
    void Shutdown() override { shutdown = true; }
};

TEST(HTTPTransfer, ResultsAreRecordedIntoADemoAndReplayedFromIt)
{
    Buffer recorded;
    int32_t recordedId = 0;
    {
        DemoApp app;
        app.recordingDemo = true;
        test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false);
        HTTPTransfer transfer;
        transfer.SendRequest(server.Address(), Request);
        recordedId = transfer.transferId;
        transfer.WaitForFinish();
        EXPECT_EQ(transfer.GetResult(), HTTPTransfer::Finished);
        // Taken after the final result was read, so that the Finished record and its content are
        // in the buffer, and before the app that owns the buffer goes away.
        recorded = app.demoBuffer;
        app.recordingDemo = false;
    }
    DemoApp app;
    app.playingDemo = true;
    app.demoBuffer = recorded;
    // Playback has to start at the first record, not where the recording stopped writing.
    app.demoBuffer.SeekFront();
    HTTPTransfer other;
    HTTPTransfer transfer;
    // No server exists now: during playback nothing may connect.
    other.SendRequest("127.0.0.1:1", Request);
    transfer.SendRequest("127.0.0.1:1", Request);
    // Set after SendRequest, the same point at which the recording read it. Records are matched by
    // id, so this transfer now owns the recorded ones while other, with its own id, finds none.
    transfer.transferId = recordedId;
    // Records of another transfer stay for their owner.
    EXPECT_EQ(other.GetResult(), HTTPTransfer::InProgress);
    // The recording holds the in-progress result unless the answer came before the first look.
    int32_t result = transfer.GetResult();
    if (result == HTTPTransfer::InProgress)
        result = transfer.GetResult();
    EXPECT_EQ(result, HTTPTransfer::Finished);
    EXPECT_EQ(transfer.GetContent(), "hello");
    // The result came from the buffer alone, so no worker thread may have been started, and
    // demoBroken must stay false because the reads matched the records.
    EXPECT_FALSE(transfer.threadRunning);
    EXPECT_FALSE(app.demoBroken);
}

} // namespace
} // namespace Vorn
