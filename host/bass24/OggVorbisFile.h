#pragma once

#include "host/audio/Audio.h"
#include "host/bass24/ByteSource.h"

#include <cstdint>
#include <memory>

// Ogg Vorbis files through Tremor, the integer Vorbis decoder. Before Tremor sees a file, its Ogg
// pages are walked: each page header, segment table and body must fit in the bytes left, so a cut
// or padded file is refused before anything is allocated. Every logical stream must have the same
// rate and 1 or 2 channels.
namespace Vorn::host {

// BassOk, or BassErrorFileFormat (not a well-formed Ogg Vorbis file) or BassErrorSampleFormat.
// The decoder owns the source and writes 16-bit PCM.
int32_t OpenOggDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<StreamDecoder>& decoder);
// The whole file decoded. BassErrorMemory when its length says, or its decoding shows, more than
// Bass24MaxSampleBytes; BassErrorEmpty without a frame; BassErrorFileFormat when the audio data is
// damaged.
int32_t LoadOggSample(ByteSource& source, std::shared_ptr<const PcmBuffer>& pcm);

} // namespace Vorn::host
