// Hostile bytes for the WAVE reader: the RIFF header, chunk sizes and padding, the format chunk and
// the data. A refusal is the expected failure; a crash, a hang or a sanitizer report is a bug. The
// file is read as a whole sample and as a stream that seeks.

#include "host/bass24/Bass24.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/WaveFile.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vorn::host;
    using Vorn::fuzz::Check;

    auto source = MakeMemorySource(data, size);
    WaveLayout layout;
    const int32_t read = ReadWaveLayout(*source, layout);
    std::shared_ptr<const PcmBuffer> pcm;
    const int32_t loaded = LoadWaveSample(*source, pcm);
    Check((read == BassOk) == (loaded == BassOk) || loaded == BassErrorMemory);
    if (loaded == BassOk) {
        Check(pcm != nullptr && pcm->Frames() == layout.frames && IsPlayableFormat(pcm->Format()));
        Check(layout.dataOffset + pcm->Bytes() <= size);
    }

    std::unique_ptr<StreamDecoder> decoder;
    if (OpenWaveDecoder(MakeMemorySource(data, size), decoder) != BassOk)
        return 0;
    const PcmFormat format = decoder->Format();
    Check(format.encoding == PcmEncoding::Signed16 && IsPlayableFormat(format));
    std::vector<int16_t> frames(size_t(512) * format.channels);
    uint64_t decoded = 0;
    for (size_t got; (got = decoder->Decode(frames.data(), 512)) != 0;)
        decoded += got;
    Check(decoded == decoder->LengthFrames());
    Check(decoder->Seek(decoder->LengthFrames() / 2));
    Check(!decoder->Seek(decoder->LengthFrames() + 1));
    return 0;
}
