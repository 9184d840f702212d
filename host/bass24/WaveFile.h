#pragma once

#include "host/audio/Audio.h"
#include "host/bass24/ByteSource.h"

#include <cstdint>
#include <memory>

// Our reader of RIFF WAVE files: 8-bit unsigned or 16-bit signed PCM in one or two channels, at
// any rate the mixer plays. Every chunk must lie inside the RIFF chunk and the file; a file that
// breaks this, or lacks its "fmt " or "data" chunk, is refused before anything is allocated.
namespace Vorn::host {

struct WaveLayout {
    PcmFormat format;
    uint64_t dataOffset = 0;
    uint64_t frames = 0; // whole frames; a part frame at the end of the data is left out
};

// BassOk, or BassErrorFileFormat (not a well-formed WAVE file), BassErrorSampleFormat (a format
// other than the PCM above) or BassErrorEmpty (no whole frame).
int32_t ReadWaveLayout(ByteSource& source, WaveLayout& layout);
// The whole file as shared PCM in its own encoding; BassErrorMemory past Bass24MaxSampleBytes,
// BassErrorFileOpen when the data cannot be read.
int32_t LoadWaveSample(ByteSource& source, std::shared_ptr<const PcmBuffer>& pcm);
// A decoder of 16-bit PCM that reads the file as it plays; it owns the source.
int32_t OpenWaveDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<StreamDecoder>& decoder);

} // namespace Vorn::host
