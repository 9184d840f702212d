// Any bytes a server may answer with, arriving in any pieces, then a close or none. The reader
// must end in one state whatever the split, keep its body within the limit, and report a finished
// answer only with a body; a crash, a hang or a sanitizer report is a bug.
//
// Input: the first byte chooses whether the server closes at the end (bit 0); the rest is the
// stream, fed whole to one reader and in pieces of 1 to 16 bytes (cycling) to another.

#include "VornAppFramework/crash/HTTPResponseReader.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

using Vorn::HTTPResponseReader;
using Vorn::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const bool closeAtEnd = (data[0] & 1) != 0;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    HTTPResponseReader whole;
    whole.Feed(stream, length);
    HTTPResponseReader pieces;
    size_t piece = 1;
    for (size_t at = 0; at < length; at += piece, piece = piece % 16 + 1)
        pieces.Feed(stream + at, piece < length - at ? piece : length - at);
    if (closeAtEnd) {
        whole.Close();
        pieces.Close();
    }

    Check(whole.GetState() == pieces.GetState());
    Check(whole.FailureCode() == pieces.FailureCode());
    Check(whole.Content().size() <= HTTPResponseReader::MaxBodyBytes);
    if (whole.GetState() == HTTPResponseReader::State::Finished) {
        Check(whole.Content() == pieces.Content());
        Check(whole.FailureCode() == 0);
    } else if (whole.GetState() == HTTPResponseReader::State::Failed) {
        const int32_t code = whole.FailureCode();
        Check(code == HTTPResponseReader::NotFound || code == HTTPResponseReader::OtherStatus ||
              code == HTTPResponseReader::BrokenAnswer);
    }
    return 0;
}
