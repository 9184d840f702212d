#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorn {

// Reads one HTTP/1.x answer as it arrives: the status line, the "Content-Length" and
// "Transfer-Encoding" headers and the body, plain, chunked or running until the server closes.
// Interim answers (status 1xx but 101) before it are skipped. Everything from the server is
// untrusted: a line, a chunk or a body past its limit, a status line that is not one, a length
// that is not a plain decimal (hexadecimal for chunks), or two lengths that differ is a failure.
class HTTPResponseReader {
public:
    enum class State {
        Reading,  // more bytes are needed
        Finished, // status 200 and the whole body
        Failed,   // see FailureCode
    };

    // The largest body kept, and the longest status or header line and chunk-size line accepted.
    static constexpr size_t MaxBodyBytes = 1024 * 1024;
    static constexpr size_t MaxLineBytes = 8192;
    // Header lines of the answer and every line of the interim answers before it.
    static constexpr int32_t MaxHeaderLines = 100;

    // Transfer result codes a failure carries.
    static constexpr int32_t NotFound = 3;
    static constexpr int32_t OtherStatus = 4;
    static constexpr int32_t BrokenAnswer = 6;

    // Takes the next bytes of the stream; once finished or failed, further bytes are ignored.
    State Feed(const char* bytes, size_t count);
    // The server closed the stream: only a body that runs until the close is complete then.
    State Close();

    State GetState() const { return state; }
    // 3 for status 404, 4 for another status but 200, 6 for a broken or incomplete answer; 0
    // while not failed.
    int32_t FailureCode() const { return failureCode; }
    // The body received so far, without chunk framing; empty once failed.
    const std::string& Content() const { return content; }
    // The value of the "Content-Length" headers (all alike), 0 when none came.
    int64_t ContentLength() const { return contentLength; }

private:
    enum class Phase { StatusLine, Headers, ChunkSize, ChunkData, ChunkEnd, Body, UntilClose };

    void Parse();
    // The next whole line from the pending bytes, without its "\r\n"; false when it has not fully
    // arrived yet (or is over-long, which fails the answer).
    bool TakeLine(std::string& line);
    void StatusLine(const std::string& line);
    void HeaderLine(const std::string& line);
    void ChunkSizeLine(const std::string& line);
    // Moves up to limit pending bytes into the body.
    size_t TakeBody(size_t limit);
    void Fail(int32_t code);
    void Finish();

    State state = State::Reading;
    Phase phase = Phase::StatusLine;
    int32_t failureCode = 0;
    std::string pending;
    size_t pendingStart = 0;
    std::string content;
    int64_t contentLength = 0;
    bool haveLength = false;
    bool chunked = false;
    // Reading the header lines of an interim answer, which are dropped.
    bool interim = false;
    int32_t headerLines = 0;
    size_t bytesLeft = 0;
};

} // namespace Vorn
