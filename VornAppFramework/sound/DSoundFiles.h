#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sound files of the DirectSound path: RIFF WAVE (the sound cache's own form included), Ogg
// Vorbis and Sun audio, each decoded completely into one PCM buffer. Every size and count in a
// file is checked against the bytes left before a buffer is asked for.
//
// The sound cache file is a WAVE file: "RIFF" size "WAVE", then "fmt " (16 bytes of PCM format),
// "dep " (16-bit name length, the source's path, its 64-bit Windows file time), "xor " (one key
// byte) and "data" (the PCM, each byte combined with the key by exclusive or). All little-endian.
namespace Vorn {

class PFILE;

struct SoundFormat {
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16; // 8: unsigned samples; 16: signed little-endian

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bits / 8); }
};

// Where a reader puts what it decodes: one buffer of the format and byte count, written in place.
class SoundBufferSink {
public:
    virtual ~SoundBufferSink() = default;
    // The bytes to fill; null when no such buffer can be made.
    virtual uint8_t* Open(const SoundFormat& format, uint32_t bytes) = 0;
    // Ends the writing of an opened buffer; false when the buffer refuses it.
    virtual bool Close() = 0;
};

// The current file time of a path (GetFileTime64), asked for the source a cache file names.
using SoundFileTime = std::function<uint64_t(const std::string& path)>;

// Largest PCM a reader makes, in bytes.
constexpr uint32_t MaxSoundBytes = 0x0FFFFFFF;
// Sample rates a file may have, in Hz.
constexpr uint32_t MinSoundRate = 100;
constexpr uint32_t MaxSoundRate = 200000;

// A WAVE file: 8 or 16-bit PCM in 1 or 2 channels; without a "fmt " chunk before "data", 16-bit
// mono at 22050 Hz. A "dep " chunk whose time differs from its source's current time makes the
// file stale (false); an "xor " chunk's key unscrambles the data. False for any other format tag,
// a chunk that runs past the end, or no "data" chunk.
[[nodiscard]] bool ReadWaveSound(PFILE& file, SoundBufferSink& sink, const SoundFileTime& fileTime);
// An Ogg Vorbis file through the integer decoder, as 16-bit PCM.
[[nodiscard]] bool ReadOggSound(PFILE& file, SoundBufferSink& sink);
// A Sun audio (".snd") file of 8-bit mu-law (as 16-bit PCM) or 8-bit linear samples (turned from
// signed into unsigned 8-bit PCM).
[[nodiscard]] bool ReadSunAudioSound(PFILE& file, SoundBufferSink& sink);
// The 16-bit sample of one mu-law byte by this decoder's own piecewise-linear table, which differs
// slightly from the G.711 one.
int16_t SunMuLawSample(uint8_t byte);

// The key the cache writer scrambles with; a reader takes the key its file carries.
constexpr uint8_t SoundCacheKey = 0x5A;

// The bytes of a cache file of the PCM; false when the source's path is longer than a reader
// takes (255 characters) or the PCM is larger than MaxSoundBytes.
[[nodiscard]] bool MakeSoundCacheFile(const SoundFormat& format, const std::string& sourcePath, uint64_t sourceTime,
                                      const uint8_t* pcm, uint32_t bytes, std::vector<uint8_t>& file);

} // namespace Vorn
