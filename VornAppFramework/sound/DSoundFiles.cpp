/*
 * Turns WAVE, Ogg Vorbis and Sun audio files into PCM and builds the bytes of a sound cache file.
 * Each reader wraps its open file in FileBytes, checks the header, settles a SoundFormat and byte
 * count, and only then passes a fill function to FillBuffer, which opens the sink, fills it and
 * closes it. The cache builder writes the same chunk layout that the WAVE reader walks, so a
 * change to one side has to be made on the other as well.
 */
#include "VornAppFramework/sound/DSoundFiles.h"

#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/sound/WaveFormat.h"
#include "host/audio/Audio.h"
#include "host/bass24/Bass24.h"
#include "host/bass24/ByteSource.h"
#include "host/bass24/OggVorbisFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace Vorn {

namespace {

// Shared by both sides of the cache: the writer refuses a longer path and the reader keeps at most
// this many bytes, so a written path is read back whole.
constexpr uint32_t MaxDependencyName = 255;
// Six fields of four bytes: the tag, data offset, data size, encoding, rate and channels. A
// smaller data offset would point into the header itself.
constexpr uint32_t SunHeaderBytes = 24;
constexpr uint32_t SunMuLaw = 1;
constexpr uint32_t SunLinear8 = 2;

// Reads of a file whose size is known, so that every count can be checked against what is left.
class FileBytes {
public:
    // Measures the file by seeking to its end and back to where it stood. When the end can't be
    // found but the way back works, the size stays 0 and every read of one byte or more fails.
    explicit FileBytes(PFILE& opened) : file(opened)
    {
        const int32_t start = file.Tell();
        if (start >= 0 && file.Seek(0, 2) == 0) {
            const int32_t end = file.Tell();
            if (end >= start)
                size = static_cast<uint32_t>(end);
        }
        ok = start >= 0 && file.Seek(start, 0) == 0;
        position = ok ? static_cast<uint32_t>(start) : 0;
    }

    bool Usable() const { return ok; }
    // Gives 0 instead of wrapping round when the position lies past the measured size.
    uint32_t Left() const { return position <= size ? size - position : 0; }
    uint32_t Position() const { return position; }
    uint32_t Size() const { return size; }

    // The position moves only after a complete read. After a short one the file itself may have
    // moved, so a caller must give up or use SeekTo before reading again.
    bool Read(void* dest, uint32_t count)
    {
        if (count > Left())
            return false;
        if (count == 0)
            return true;
        const int32_t got = file.Read(dest, 1, static_cast<int32_t>(count));
        if (got < 0 || static_cast<uint32_t>(got) != count)
            return false;
        position += count;
        return true;
    }
    bool Skip(uint32_t count) { return count <= Left() && SeekTo(position + count); }
    // Offsets count from the start of the file. The end itself is allowed, so a last chunk can be
    // stepped over and the next read then reports the end.
    bool SeekTo(uint32_t to)
    {
        if (to > size || file.Seek(static_cast<int32_t>(to), 0) != 0)
            return false;
        position = to;
        return true;
    }
    bool ReadTag(char (&tag)[4]) { return Read(tag, 4); }
    bool ReadLe16(uint16_t& value)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        // Low byte first, whatever the byte order of the machine: 44 AC gives 0xAC44, which is
        // 44100.
        value = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool ReadLe32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool ReadLe64(uint64_t& value)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!ReadLe32(low) || !ReadLe32(high))
            return false;
        value = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    bool ReadBe32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        // High byte first, as Sun audio headers store their numbers: 00 00 1F 40 gives 8000.
        value = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
                static_cast<uint32_t>(b[3]);
        return true;
    }

private:
    PFILE& file;
    uint32_t size = 0;
    uint32_t position = 0;
    bool ok = false;
};

bool IsTag(const char (&tag)[4], const char* name)
{
    // A tag has no terminator, so exactly four bytes are compared; this is why "fmt " and its like
    // carry a trailing space.
    return std::memcmp(tag, name, 4) == 0;
}

bool IsPlayable(const SoundFormat& format)
{
    // These limits also keep later arithmetic small: at most 4 bytes a frame and 800000 bytes a
    // second.
    return (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16) &&
           format.rate >= MinSoundRate && format.rate <= MaxSoundRate;
}

// Fills an opened buffer through a function and closes it; false when it could not be opened.
template <typename Fill>
bool FillBuffer(SoundBufferSink& sink, const SoundFormat& format, uint32_t bytes, Fill fill)
{
    if (bytes == 0 || bytes > MaxSoundBytes)
        return false;
    uint8_t* buffer = sink.Open(format, bytes);
    if (buffer == nullptr)
        return false;
    const bool filled = fill(buffer);
    // Closes even after a failed fill, so an opened buffer isn't left locked.
    const bool closed = sink.Close();
    return filled && closed;
}

// The file's bytes to the Ogg decoder, through the file's own reads.
class PfileSource final : public host::ByteSource {
public:
    explicit PfileSource(FileBytes& opened) : bytes(opened) {}

    uint64_t Size() const override { return bytes.Size(); }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) override
    {
        // The offset is compared in 64 bits before it is narrowed, so a huge one can't wrap to a
        // valid position.
        if (offset >= bytes.Size() || !bytes.SeekTo(static_cast<uint32_t>(offset)))
            return 0;
        // A request over the end is shortened: with 1000 bytes, offset 900 and count 4096, 100
        // bytes are read.
        const auto want = static_cast<uint32_t>(std::min<uint64_t>(count, bytes.Left()));
        return bytes.Read(dest, want) ? want : 0;
    }

private:
    FileBytes& bytes;
};

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// Walks the chunks in file order and ends at the first "data", so "fmt ", "dep " and "xor " count
// only when they come before it. The RIFF size is read but not used; the measured file size is the
// limit.
bool ReadWaveSound(PFILE& file, SoundBufferSink& sink, const SoundFileTime& fileTime)
{
    FileBytes in(file);
    char tag[4];
    uint32_t riffSize = 0;
    if (!in.Usable() || !in.ReadTag(tag) || !IsTag(tag, "RIFF") || !in.ReadLe32(riffSize) || !in.ReadTag(tag) ||
        !IsTag(tag, "WAVE"))
        return false;

    SoundFormat format;
    // Exclusive or with 0 changes nothing, so a plain WAVE file passes through the same loop as a
    // scrambled one.
    uint8_t key = 0;
    for (;;) {
        uint32_t length = 0;
        if (!in.ReadTag(tag) || !in.ReadLe32(length))
            return false; // the end, and no "data" chunk on the way
        // Also keeps the sum of chunk start and length within the file size, so the seek below
        // can't overflow.
        if (length > in.Left())
            return false;
        const uint32_t chunkStart = in.Position();
        if (IsTag(tag, "fmt ")) {
            uint16_t formatTag = 0;
            uint32_t bytesPerSecond = 0;
            uint16_t blockAlign = 0;
            if (length < FormatChunkBytes || !in.ReadLe16(formatTag) || !in.ReadLe16(format.channels) ||
                !in.ReadLe32(format.rate) || !in.ReadLe32(bytesPerSecond) || !in.ReadLe16(blockAlign) ||
                !in.ReadLe16(format.bits))
                return false;
            if (formatTag != PcmFormatTag || !IsPlayable(format))
                return false;
        } else if (IsTag(tag, "dep ")) {
            uint16_t nameLength = 0;
            if (!in.ReadLe16(nameLength))
                return false;
            const uint32_t kept = std::min<uint32_t>(nameLength, MaxDependencyName);
            std::string name(kept, '\0');
            uint64_t time = 0;
            // The 10 bytes are the name length (2) and the file time (8): a path of 20 characters
            // needs a chunk of at least 30.
            if (kept + 10 > length || !in.Read(name.data(), kept) || !in.ReadLe64(time))
                return false;
            // Without a time function a file that carries a "dep " chunk is refused.
            if (!fileTime || fileTime(name) != time)
                return false; // the source changed since the cache was made
        } else if (IsTag(tag, "xor ")) {
            if (length < 1 || !in.Read(&key, 1))
                return false;
        } else if (IsTag(tag, "data")) {
            return FillBuffer(sink, format, length, [&](uint8_t* buffer) {
                if (!in.Read(buffer, length))
                    return false;
                for (uint32_t i = 0; i < length; ++i)
                    buffer[i] ^= key;
                return true;
            });
        }
        // Seeking from the chunk's start skips unknown chunks and unread tails alike. No padding
        // byte is expected after an odd length, which matches the cache writer: its one-byte "xor
        // " chunk is followed directly by "data".
        if (!in.SeekTo(chunkStart + length))
            return false;
    }
}

bool ReadOggSound(PFILE& file, SoundBufferSink& sink)
{
    FileBytes in(file);
    if (!in.Usable())
        return false;
    // The whole file is decoded into memory first, so format and size are known before the sink is
    // opened.
    PfileSource source(in);
    std::shared_ptr<const host::PcmBuffer> pcm;
    if (host::LoadOggSample(source, pcm) != host::BassOk || pcm == nullptr)
        return false;
    SoundFormat format;
    format.channels = pcm->Format().channels;
    format.rate = pcm->Format().frequency;
    format.bits = 16;
    if (!IsPlayable(format) || pcm->Bytes() > MaxSoundBytes)
        return false;
    const auto bytes = static_cast<uint32_t>(pcm->Bytes());
    return FillBuffer(sink, format, bytes, [&](uint8_t* buffer) {
        // Writes two bytes per sample, low byte first (-2 becomes FE FF), so Bytes() has to be
        // twice the number of samples.
        for (int16_t sample : pcm->Signed16()) {
            const auto bits = static_cast<uint16_t>(sample);
            *buffer++ = static_cast<uint8_t>(bits & 0xFF);
            *buffer++ = static_cast<uint8_t>(bits >> 8);
        }
        return true;
    });
}

// Bit 7 is the sign, set for positive, and the other bits pick one of eight segments of 16 codes
// whose step doubles from 2 to 256. 0xFF gives 0; 0x80 gives 0x9EE0 - 128 * 256 = 7904, times 4 is
// 31616; 0x00 gives -31616.
int16_t SunMuLawSample(uint8_t byte)
{
    const int m = byte | 0x80;
    int magnitude = 0;
    if (m >= 0xF0)
        magnitude = (0xFF - m) * 2;
    else if (m >= 0xE0)
        magnitude = (0xF7 - m) * 4;
    else if (m >= 0xD0)
        magnitude = (0xEB - m) * 8;
    else if (m >= 0xC0)
        magnitude = (0xDD - m) * 16;
    else if (m >= 0xB0)
        magnitude = (0xCE - m) * 32;
    else if (m >= 0xA0)
        magnitude = 0x2FA0 - m * 64;
    else if (m >= 0x90)
        magnitude = 0x5760 - m * 128;
    else
        magnitude = 0x9EE0 - m * 256;
    const int sample = magnitude * 4;
    return static_cast<int16_t>(byte >= 0x80 ? sample : -sample);
}

bool ReadSunAudioSound(PFILE& file, SoundBufferSink& sink)
{
    FileBytes in(file);
    char tag[4];
    uint32_t dataOffset = 0;
    uint32_t dataSize = 0;
    uint32_t encoding = 0;
    uint32_t rate = 0;
    uint32_t channels = 0;
    if (!in.Usable() || !in.ReadTag(tag) || !IsTag(tag, ".snd") || !in.ReadBe32(dataOffset) ||
        !in.ReadBe32(dataSize) || !in.ReadBe32(encoding) || !in.ReadBe32(rate) || !in.ReadBe32(channels))
        return false;
    // Any bytes between the header and the data offset are skipped. A data size beyond the bytes
    // left, 0xFFFFFFFF included, is refused rather than cut.
    if (dataOffset < SunHeaderBytes || !in.SeekTo(dataOffset) || dataSize > in.Left())
        return false;
    // Tested before the cast to 16 bits, where 65537 would turn into 1.
    if (channels < 1 || channels > 2)
        return false;
    SoundFormat format;
    format.channels = static_cast<uint16_t>(channels);
    format.rate = rate;
    if (encoding == SunMuLaw) {
        format.bits = 16;
        // Each code becomes two bytes, so half the limit applies, which also keeps the doubling
        // from overflowing.
        if (!IsPlayable(format) || dataSize > MaxSoundBytes / 2)
            return false;
        return FillBuffer(sink, format, dataSize * 2, [&](uint8_t* buffer) {
            // The bytes are read into the upper half, then widened from the front: each sample's
            // two bytes land at or before the byte they come from.
            uint8_t* coded = buffer + dataSize;
            if (!in.Read(coded, dataSize))
                return false;
            for (uint32_t i = 0; i < dataSize; ++i) {
                // The loop has to run upwards. With 4 codes they sit at bytes 4 to 7: sample 2
                // reads byte 6 and writes 4 and 5, sample 3 reads byte 7 and writes 6 and 7.
                // Downwards, sample 3 would destroy the code of sample 2.
                const auto bits = static_cast<uint16_t>(SunMuLawSample(coded[i]));
                buffer[2 * i] = static_cast<uint8_t>(bits & 0xFF);
                buffer[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
            }
            return true;
        });
    }
    if (encoding == SunLinear8) {
        format.bits = 8;
        if (!IsPlayable(format))
            return false;
        return FillBuffer(sink, format, dataSize, [&](uint8_t* buffer) {
            if (!in.Read(buffer, dataSize))
                return false;
            // Sun audio keeps 8-bit samples signed, 8-bit PCM unsigned.
            for (uint32_t i = 0; i < dataSize; ++i)
                buffer[i] ^= 0x80;
            return true;
        });
    }
    return false;
}

bool MakeSoundCacheFile(const SoundFormat& format, const std::string& sourcePath, uint64_t sourceTime,
                        const uint8_t* pcm, uint32_t bytes, std::vector<uint8_t>& file)
{
    // On a refusal the caller's vector is left as it was; it is replaced only once the whole file
    // is built.
    if (sourcePath.size() > MaxDependencyName || bytes > MaxSoundBytes || (pcm == nullptr && bytes != 0))
        return false;
    const auto nameLength = static_cast<uint32_t>(sourcePath.size());
    std::vector<uint8_t> out;
    // 71 is all but the path and PCM: 12 for the RIFF header, 24 for "fmt ", 18 for "dep ", 9 for
    // "xor " and 8 for the "data" header. The RIFF size leaves out its own first 8 bytes, hence
    // 63: a 20-character path and 1000 bytes of PCM make 1091 bytes with a RIFF size of 1083.
    out.reserve(size_t(nameLength) + bytes + 71);
    PutTag(out, "RIFF");
    PutLe(out, uint64_t(nameLength) + bytes + 63, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, FormatChunkBytes, 4);
    PutLe(out, PcmFormatTag, 2);
    PutLe(out, format.channels, 2);
    PutLe(out, format.rate, 4);
    PutLe(out, uint64_t(format.rate) * format.BlockAlign(), 4);
    PutLe(out, format.BlockAlign(), 2);
    PutLe(out, format.bits, 2);
    PutTag(out, "dep ");
    PutLe(out, nameLength + 10, 4);
    PutLe(out, nameLength, 2);
    out.insert(out.end(), sourcePath.begin(), sourcePath.end());
    PutLe(out, sourceTime, 8);
    // The key has to come before "data", because the reader unscrambles as soon as it meets the
    // data.
    PutTag(out, "xor ");
    PutLe(out, 1, 4);
    out.push_back(SoundCacheKey);
    PutTag(out, "data");
    PutLe(out, bytes, 4);
    for (uint32_t i = 0; i < bytes; ++i)
        out.push_back(pcm[i] ^ SoundCacheKey);
    file = std::move(out);
    return true;
}

} // namespace Vorn
