#pragma once

#include "host/thread/Thread.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Vorn {

// One HTTP/1.x exchange on a worker thread: connects over TCP, sends a request the caller built
// completely (request line, headers and body) and reads the answer (HTTPResponseReader). The
// caller polls GetResult. While a demo records, every change of the result is written into it;
// while one plays back, no connection is made and the results come from the demo.
class HTTPTransfer {
public:
    // Result codes.
    static constexpr int32_t Finished = 0;      // status 200 and the whole body
    static constexpr int32_t Idle = 1;          // nothing started since construction or Reset
    static constexpr int32_t InProgress = 2;
    static constexpr int32_t NotFound = 3;      // status 404
    static constexpr int32_t OtherStatus = 4;   // a status other than 200 and 404
    static constexpr int32_t Aborted = 5;
    static constexpr int32_t SocketFailed = 6;  // no socket, a socket error, a time-out, or an
                                                // answer that is broken, too large or cut short
    static constexpr int32_t HostNotFound = 7;
    static constexpr int32_t ConnectFailed = 8;
    static constexpr int32_t SendFailed = 9;

    // A transfer that has not ended this long after its worker started fails with SocketFailed,
    // however steadily bytes still trickle in: a crash report of a few megabytes goes out well
    // within it on a slow line, and a server that drips its answer cannot hold the upload for ever.
    static constexpr uint32_t DeadlineMs = 180000;

    HTTPTransfer();
    // Aborts and waits until the worker has ended.
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // "[scheme://]host[:port][/path]" and the bytes to send; starts the worker.
    void SendRequest(const std::string& address, const std::string& requestBytes);
    // Resets and takes the address apart; the result becomes InProgress.
    void PrepareTransfer(const std::string& address);
    void Start();
    // Stops a running worker and waits for it, then back to Idle with a new transferId.
    void Reset();
    // Asks the worker to stop; it notices within about 100 ms. Safe from any thread.
    void Abort();
    int32_t GetResult();
    // Waits (syncing with a demo) while a started transfer has not ended.
    void WaitForFinish();
    // Exchanges the result with a recording or playing demo.
    void SyncResult();
    // The body; complete once the result has left InProgress.
    const std::string& GetContent() const { return content; }

    int32_t transferId = 0;
    std::string request;
    std::string url;
    std::string scheme;
    std::string host;
    // 0 when the address names no usable port (the connect then fails).
    int32_t port = 80;
    std::string path;
    int64_t contentLength = 0;
    std::string content;
    std::atomic<bool> started { false };
    std::atomic<bool> threadRunning { false };
    std::atomic<bool> done { false };
    std::atomic<bool> aborted { false };
    std::atomic<int32_t> result { Idle };
    int32_t lastDemoResult = Idle;

private:
    static uint32_t WorkerEntry(void* transfer);
    void Run();
    void Fail(int32_t code);

    host::ThreadHandle worker;
};

// Shared by every transfer: each use takes the value and increases it by one.
int32_t NextHTTPTransferId();

} // namespace Vorn
