#include "VornAppFramework/crash/HTTPResponseReader.h"

#include "VornAppFramework/base/AsciiCase.h"

#include <algorithm>

namespace Vorn {

namespace {

std::string TrimSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int DigitValue(char ch, bool hex)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (hex && ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (hex && ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A non-empty run of digits whose value is at most limit; a sign, a blank or anything after the
// digits makes it no number.
bool ParseBounded(const std::string& text, bool hex, uint64_t limit, uint64_t& value)
{
    if (text.empty())
        return false;
    uint64_t total = 0;
    for (char ch : text) {
        const int digit = DigitValue(ch, hex);
        if (digit < 0)
            return false;
        total = total * (hex ? 16u : 10u) + static_cast<uint64_t>(digit);
        if (total > limit)
            return false;
    }
    value = total;
    return true;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (LowerAscii(ByteAt(a.c_str(), i)) != LowerAscii(ByteAt(b, i)))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

} // namespace

HTTPResponseReader::State HTTPResponseReader::Feed(const char* bytes, size_t count)
{
    if (state != State::Reading)
        return state;
    // Drop what was parsed before the buffer grows, so a long body is not copied again and again.
    if (pendingStart > 0) {
        pending.erase(0, pendingStart);
        pendingStart = 0;
    }
    pending.append(bytes, count);
    Parse();
    return state;
}

HTTPResponseReader::State HTTPResponseReader::Close()
{
    if (state != State::Reading)
        return state;
    if (phase == Phase::UntilClose)
        Finish();
    else
        Fail(BrokenAnswer);
    return state;
}

void HTTPResponseReader::Fail(int32_t code)
{
    state = State::Failed;
    failureCode = code;
    content.clear();
    pending.clear();
    pendingStart = 0;
}

void HTTPResponseReader::Finish()
{
    state = State::Finished;
    pending.clear();
    pendingStart = 0;
}

bool HTTPResponseReader::TakeLine(std::string& line)
{
    const size_t end = pending.find("\r\n", pendingStart);
    if (end == std::string::npos) {
        if (pending.size() - pendingStart > MaxLineBytes)
            Fail(BrokenAnswer);
        return false;
    }
    if (end - pendingStart > MaxLineBytes) {
        Fail(BrokenAnswer);
        return false;
    }
    line.assign(pending, pendingStart, end - pendingStart);
    pendingStart = end + 2;
    return true;
}

size_t HTTPResponseReader::TakeBody(size_t limit)
{
    const size_t taken = std::min(limit, pending.size() - pendingStart);
    content.append(pending, pendingStart, taken);
    pendingStart += taken;
    return taken;
}

void HTTPResponseReader::StatusLine(const std::string& line)
{
    // "HTTP/1.x 200 Reason": the version, one blank and three digits, then the end or a blank.
    const bool shaped = line.size() >= 12 && line.compare(0, 7, "HTTP/1.") == 0 && line[8] == ' ' &&
                        DigitValue(line[9], false) >= 0 && DigitValue(line[10], false) >= 0 &&
                        DigitValue(line[11], false) >= 0 && (line.size() == 12 || line[12] == ' ');
    if (!shaped) {
        Fail(BrokenAnswer);
        return;
    }
    const std::string status = line.substr(9, 3);
    // An interim answer (100 Continue and its kind) comes before the real one; 101 would switch
    // to a protocol nobody asked for, so it counts as an answer of its own.
    if (status[0] == '1' && status != "101") {
        interim = true;
        phase = Phase::Headers;
        return;
    }
    if (status == "404")
        Fail(NotFound);
    else if (status != "200")
        Fail(OtherStatus);
    else
        phase = Phase::Headers;
}

void HTTPResponseReader::HeaderLine(const std::string& line)
{
    // The lines of interim answers count against the limit too, so an endless run of them fails.
    if (interim) {
        if (line.empty()) {
            interim = false;
            phase = Phase::StatusLine;
        }
        if (++headerLines > MaxHeaderLines)
            Fail(BrokenAnswer);
        return;
    }
    if (line.empty()) {
        if (chunked)
            phase = Phase::ChunkSize;
        else if (haveLength) {
            bytesLeft = static_cast<size_t>(contentLength);
            phase = Phase::Body;
            if (bytesLeft == 0)
                Finish();
        } else
            phase = Phase::UntilClose;
        return;
    }
    if (++headerLines > MaxHeaderLines) {
        Fail(BrokenAnswer);
        return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    const std::string name = line.substr(0, colon);
    const std::string value = TrimSpaces(line.substr(colon + 1));
    if (EqualsNoCase(name, "Transfer-Encoding")) {
        // Any coding but identity means chunks on the wire.
        if (!EqualsNoCase(value, "identity"))
            chunked = true;
    } else if (EqualsNoCase(name, "Content-Length")) {
        uint64_t length = 0;
        // Two lengths that disagree leave the body's end unknown: neither can be trusted.
        if (!ParseBounded(value, false, MaxBodyBytes, length) ||
            (haveLength && static_cast<int64_t>(length) != contentLength)) {
            Fail(BrokenAnswer);
            return;
        }
        contentLength = static_cast<int64_t>(length);
        haveLength = true;
    }
}

void HTTPResponseReader::ChunkSizeLine(const std::string& line)
{
    // Chunk extensions (";name=value") are not accepted: such a line is a broken answer.
    uint64_t size = 0;
    if (!ParseBounded(TrimSpaces(line), true, MaxBodyBytes, size) || content.size() + size > MaxBodyBytes) {
        Fail(BrokenAnswer);
        return;
    }
    if (size == 0) {
        // The last chunk; trailers that may follow carry nothing this reader uses.
        Finish();
        return;
    }
    bytesLeft = static_cast<size_t>(size);
    phase = Phase::ChunkData;
}

void HTTPResponseReader::Parse()
{
    std::string line;
    while (state == State::Reading) {
        switch (phase) {
        case Phase::StatusLine:
            if (!TakeLine(line))
                return;
            StatusLine(line);
            break;
        case Phase::Headers:
            if (!TakeLine(line))
                return;
            HeaderLine(line);
            break;
        case Phase::ChunkSize:
            if (!TakeLine(line))
                return;
            ChunkSizeLine(line);
            break;
        case Phase::ChunkData:
            bytesLeft -= TakeBody(bytesLeft);
            if (bytesLeft > 0)
                return;
            phase = Phase::ChunkEnd;
            break;
        case Phase::ChunkEnd:
            if (pending.size() - pendingStart < 2)
                return;
            if (pending.compare(pendingStart, 2, "\r\n") != 0) {
                Fail(BrokenAnswer);
                return;
            }
            pendingStart += 2;
            phase = Phase::ChunkSize;
            break;
        case Phase::Body:
            bytesLeft -= TakeBody(bytesLeft);
            if (bytesLeft > 0)
                return;
            Finish();
            break;
        case Phase::UntilClose:
            if (content.size() + (pending.size() - pendingStart) > MaxBodyBytes) {
                Fail(BrokenAnswer);
                return;
            }
            TakeBody(pending.size() - pendingStart);
            return;
        }
    }
}

} // namespace Vorn
