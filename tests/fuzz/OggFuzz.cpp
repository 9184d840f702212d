// Hostile bytes for Ogg Vorbis loading: the page walk that runs before Tremor, then Tremor's
// headers and packets. A refusal is the expected failure; a crash, a hang or a sanitizer report is
// a bug. The file is loaded as a whole sample and opened as a stream that decodes, seeks back to
// the start and decodes again.

#include "host/bass24/Bass24.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Decoding stops here: a few hostile bytes may claim hours of audio.
constexpr uint64_t MaxStreamFrames = uint64_t(1) << 18;

} // namespace

// Tremor loses a few bytes on some headers it refuses (a serial number that changes between the
// header pages), and a failed open may not be cleared by the caller. The leak checker leaves what
// Tremor allocated alone; our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisidec.so";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vorn::host;
    using Vorn::fuzz::Check;

    auto source = MakeMemorySource(data, size);
    std::shared_ptr<const PcmBuffer> pcm;
    if (LoadOggSample(*source, pcm) == BassOk) {
        Check(pcm != nullptr && pcm->Frames() > 0 && IsPlayableFormat(pcm->Format()));
        Check(pcm->Bytes() <= Bass24MaxSampleBytes);
    }

    std::unique_ptr<StreamDecoder> decoder;
    if (OpenOggDecoder(MakeMemorySource(data, size), decoder) != BassOk)
        return 0;
    const PcmFormat format = decoder->Format();
    Check(format.encoding == PcmEncoding::Signed16 && IsPlayableFormat(format));
    std::vector<int16_t> frames(size_t(1024) * format.channels);
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t decoded = 0;
        for (size_t got; decoded < MaxStreamFrames && (got = decoder->Decode(frames.data(), 1024)) != 0;) {
            Check(got <= 1024);
            decoded += got;
        }
        if (!decoder->Seek(0))
            break;
    }
    return 0;
}
