/*
 * Runs an HTTP exchange on a worker thread and mirrors its outcome into or out of a demo.
 * SendRequest takes the address apart, stores the request bytes and starts the worker, which
 * connects, sends, and feeds what it receives to an HTTPResponseReader. The caller's thread and
 * the worker share the result, the body and a few atomic flags; the body is stored before the
 * result leaves InProgress, so a caller must see that change before reading it. GetResult and
 * WaitForFinish go through SyncResult, which writes result changes while recording and replaces
 * the network as their source during playback.
 */
#include "VornAppFramework/crash/HTTPTransfer.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/HTTPResponseReader.h"
#include "host/net/Net.h"
#include "host/time/Time.h"

#include <algorithm>

namespace Vorn {

namespace {

// Demo records are matched by these ids, so playback has to create and start transfers in the
// recorded order. With the counter at 1, a constructor takes 1, then SendRequest takes 2 in Reset
// and 3 in PrepareTransfer, and the records carry 3.
std::atomic<int32_t> TransferIdCounter { 1 };

constexpr int32_t HttpResultRecord = 17;
// The step limits count waits of this length: 100 steps are about 10 seconds to connect, 300 about
// 30 seconds of silence.
constexpr int32_t PollStepMs = 100;
// A server that neither accepts, takes nor answers anything for this long has gone.
constexpr int32_t ConnectStepsLimit = 100;
constexpr int32_t IdleStepsLimit = 300;
constexpr size_t ReceiveChunk = 256;

// A port is 1 to 65535 written in decimal digits only; anything else is no port (0).
int32_t ParsePort(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return 0;
    // Five digits at most keep this below 100000, so it cannot overflow; "70000" passes the loop
    // and is turned into 0 at the end.
    int32_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return 0;
        value = value * 10 + (ch - '0');
    }
    return value <= 65535 ? value : 0;
}

} // namespace

int32_t NextHTTPTransferId()
{
    return TransferIdCounter.fetch_add(1);
}

HTTPTransfer::HTTPTransfer() : transferId(NextHTTPTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
    Abort();
    host::WaitAndCloseThread(worker);
}

void HTTPTransfer::SendRequest(const std::string& address, const std::string& requestBytes)
{
    PrepareTransfer(address);
    request = requestBytes;
    Start();
}

void HTTPTransfer::PrepareTransfer(const std::string& address)
{
    Reset();
    transferId = NextHTTPTransferId();
    url = address;
    done = false;
    aborted = false;
    result = InProgress;
    content.clear();
    contentLength = 0;
    port = 80;
    scheme.clear();
    size_t hostStart = 0;
    const size_t slashes = address.find("//");
    if (slashes != std::string::npos) {
        // The text before "//" without the colon that ends the scheme.
        scheme = address.substr(0, slashes == 0 ? 0 : slashes - 1);
        hostStart = slashes + 2;
    }
    const size_t slash = address.find('/', hostStart);
    if (slash == std::string::npos) {
        host = address.substr(hostStart);
        path = "/";
    } else {
        host = address.substr(hostStart, slash - hostStart);
        path = address.substr(slash);
    }
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        port = ParsePort(host.substr(colon + 1));
        host.erase(colon);
    }
}

void HTTPTransfer::Start()
{
    started = true;
    if (gVornApp != nullptr && gVornApp->playingDemo)
        return;
    // A worker that has finished still leaves its handle open, so it is closed before the member
    // is overwritten.
    host::WaitAndCloseThread(worker);
    // Set before the thread exists: a quick worker may clear the flag before CreateThread returns,
    // and setting it afterwards would leave it stuck at true.
    threadRunning = true;
    worker = host::CreateThread(&HTTPTransfer::WorkerEntry, this);
    if (!worker.IsValid()) {
        Fail(SocketFailed);
        threadRunning = false;
        started = false;
    }
}

void HTTPTransfer::Reset()
{
    if (threadRunning) {
        Abort();
        WaitForFinish();
    }
    // The worker clears its flags shortly before it returns, so the flags alone do not prove it
    // has ended; the fields below may change only after this wait.
    host::WaitAndCloseThread(worker);
    transferId = NextHTTPTransferId();
    result = Idle;
    lastDemoResult = Idle;
    content.clear();
    url.clear();
    request.clear();
    path.clear();
    done = false;
    aborted = false;
    started = false;
}

void HTTPTransfer::Abort()
{
    // Set before done, so a worker that stops because of done also finds the reason and reports
    // Aborted.
    aborted = true;
    done = true;
}

void HTTPTransfer::Fail(int32_t code)
{
    result = code;
    done = true;
}

int32_t HTTPTransfer::GetResult()
{
    SyncResult();
    return result;
}

void HTTPTransfer::WaitForFinish()
{
    while (started) {
        SyncResult();
        // During playback nothing ends the transfer but the demo; without one there is no end.
        if (gVornApp != nullptr && gVornApp->playingDemo && (gVornApp->demoClosed || gVornApp->demoBroken))
            break;
        host::SleepMs(20);
    }
}

uint32_t HTTPTransfer::WorkerEntry(void* transfer)
{
    static_cast<HTTPTransfer*>(transfer)->Run();
    return 0;
}

void HTTPTransfer::Run()
{
    host::TcpSocket socket;
    HTTPResponseReader reader;
    const uint32_t startMs = host::TickCountMs();
    // The unsigned difference stays right when the tick counter wraps past its 32-bit end.
    const auto pastDeadline = [startMs] { return host::TickCountMs() - startMs >= DeadlineMs; };
    // Waits in short steps so that an abort is seen within one step; false after an error, when
    // the peer stayed silent for the step limit, or once the whole transfer has run past its
    // deadline, even with bytes waiting (all failure 6).
    const auto waitFor = [&](bool forRead, bool forWrite, int32_t stepLimit) {
        for (int32_t step = 0; !done; ++step) {
            if (step >= stepLimit || pastDeadline()) {
                Fail(SocketFailed);
                return false;
            }
            const host::SocketWait waited = socket.Wait(forRead, forWrite, PollStepMs);
            if (waited == host::SocketWait::Error) {
                Fail(SocketFailed);
                return false;
            }
            if (waited == host::SocketWait::Ready && !pastDeadline())
                return true;
        }
        // An abort also returns true, since it is no failure of the wait; callers must test done
        // again before they use the socket.
        return true;
    };

    host::IPv4Address address = 0;
    if (!socket.Open()) {
        Fail(SocketFailed);
    } else if (!done) {
        // A failed wait for the connection sets SocketFailed first, and the branch below replaces
        // it with ConnectFailed.
        if (!host::ResolveIPv4(host, address))
            Fail(HostNotFound);
        else if (port <= 0 || !socket.StartConnect(address, static_cast<uint16_t>(port)))
            Fail(ConnectFailed);
        else if (!waitFor(false, true, ConnectStepsLimit) || (!done && !socket.ConnectSucceeded()))
            Fail(ConnectFailed);
    }

    while (!done && !request.empty()) {
        if (!waitFor(false, true, IdleStepsLimit))
            break;
        if (done)
            break;
        const host::SocketTransfer sent = socket.Send(request.data(), request.size());
        if (sent.failed) {
            Fail(SendFailed);
            break;
        }
        // A send may take just part of the bytes; the rest stays at the front for the next round.
        request.erase(0, sent.count);
    }

    char bytes[ReceiveChunk];
    while (!done) {
        if (!waitFor(true, false, IdleStepsLimit) || done)
            break;
        const host::SocketTransfer received = socket.Receive(bytes, sizeof bytes);
        if (received.failed) {
            Fail(SocketFailed);
            break;
        }
        HTTPResponseReader::State state = HTTPResponseReader::State::Reading;
        if (received.closed)
            state = reader.Close();
        else if (received.count > 0)
            state = reader.Feed(bytes, received.count);
        contentLength = reader.ContentLength();
        if (state == HTTPResponseReader::State::Failed) {
            // The reader's codes 3, 4 and 6 have the same values as NotFound, OtherStatus and
            // SocketFailed here, so they pass through unchanged.
            Fail(reader.FailureCode());
            break;
        }
        if (state == HTTPResponseReader::State::Finished) {
            // Stored while the result is still InProgress; setting the result further down is what
            // tells the other thread that the body may be read.
            content = reader.Content();
            break;
        }
    }

    socket.Close();
    // An abort overrides whatever was reached before, even a complete answer.
    if (aborted)
        Fail(Aborted);
    else if (result == InProgress)
        result = reader.GetState() == HTTPResponseReader::State::Finished ? Finished : SocketFailed;
    threadRunning = false;
    // Cleared last, because WaitForFinish takes it as the sign that the result is settled.
    started = false;
}

void HTTPTransfer::SyncResult()
{
    VornAppBase* app = gVornApp;
    if (app == nullptr)
        return;
    if (app->playingDemo) {
        if (app->demoClosed || app->demoBroken)
            return;
        Buffer& demo = app->demoBuffer;
        // Whatever is read here is put back unless the record is this transfer's and is due.
        const int32_t markPosition = demo.GetReadPosition();
        // Reading a timing block overwrites these fields, so they are kept in case the record
        // belongs to something else or is not due yet.
        const int32_t savedUpdate = app->lastDemoUpdate;
        const int32_t savedCount = app->demoRecordCount;
        const bool savedShort = app->demoShortForm;
        const int32_t savedType = app->demoNextType;
        const int32_t savedMark = app->demoMarkPos;
        const bool hadHeader = !app->demoNeedHeader;
        const bool haveHeader = hadHeader || app->ReadDemoTimingBlock();
        // The order matters: the id is read only once the header shows a due transfer record,
        // since other records hold different data at that place.
        const bool isOurs = haveHeader && !app->demoShortForm && app->demoNextType == HttpResultRecord &&
                            app->lastDemoUpdate <= app->updateCount && demo.ReadLong() == transferId;
        if (!isOurs) {
            if (!demo.SeekTo(markPosition)) {
                app->StopDemoPlayback("a transfer record cannot be put back");
                return;
            }
            if (!hadHeader) {
                app->lastDemoUpdate = savedUpdate;
                app->demoRecordCount = savedCount;
                app->demoShortForm = savedShort;
                app->demoNextType = savedType;
                app->demoMarkPos = savedMark;
            }
            return;
        }
        const int32_t recorded = demo.ReadByte();
        const int32_t length = demo.ReadLong();
        // Positions count bits, so 100 remaining bits allow 12 whole bytes. The length is checked
        // against this before memory is reserved for it.
        const int32_t bytesLeft = (demo.GetBitLength() - demo.GetReadPosition()) / 8;
        if (length < 0 || length > bytesLeft || recorded > SendFailed) {
            app->StopDemoPlayback("a transfer record does not hold a transfer result");
            return;
        }
        std::string bytes(static_cast<size_t>(length), '\0');
        if (length > 0)
            demo.ReadBytes(reinterpret_cast<uint8_t*>(bytes.data()), length);
        // The record is used up, so the next read has to begin with a new timing block.
        app->demoNeedHeader = true;
        content = std::move(bytes);
        result = recorded;
        lastDemoResult = recorded;
        return;
    }
    const int32_t current = result;
    // Repeated polls of an unchanged result write nothing. The order of the writes below must
    // match the reads in the playback branch.
    if (app->recordingDemo && current != lastDemoResult) {
        app->WriteDemoTimingBlock(HttpResultRecord, false);
        app->demoBuffer.WriteLong(transferId);
        app->demoBuffer.WriteByte(static_cast<uint8_t>(current));
        // While the result is InProgress the worker may be writing the body, so an empty one is
        // recorded without touching it.
        const std::string& recordedContent = current == InProgress ? std::string() : content;
        // The body goes in with a 32-bit length, not as the demo's strings with their 16-bit one: an
        // answer may be longer than 64 KB, and a cut body would play back another result.
        const int32_t length = static_cast<int32_t>(std::min<size_t>(recordedContent.size(), HTTPResponseReader::MaxBodyBytes));
        app->demoBuffer.WriteLong(length);
        app->demoBuffer.WriteBytes(reinterpret_cast<const uint8_t*>(recordedContent.data()), length);
        lastDemoResult = current;
    }
}

} // namespace Vorn
