/*
 * Manages the life of one sound's sample around the back end's calls, with loaded deciding whether
 * there is something to free. For the cache it builds a complete WAVE file in memory, header first
 * and PCM after, and touches the disk only once the back end has delivered the data.
 */
#include "VornAppFramework/sound/DefSoundInfo.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/sound/WaveFormat.h"

namespace Vorn {

namespace {

// The 44-byte header less the 8 bytes of the RIFF tag and its size field, which that size does not
// count.
constexpr uint32_t WaveHeaderBytesAfterRiffSize = 36;

void PutChunkId(std::vector<uint8_t>& bytes, const char (&tag)[5])
{
    for (size_t i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

void Put16(std::vector<uint8_t>& bytes, uint16_t value)
{
    // Low byte first: 0x1234 is stored as 34 12.
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

} // namespace

DefSoundInfo::~DefSoundInfo() = default;

void DefSoundInfo::Unload()
{
    if (loaded)
        FreeSample();
    loaded = false;
}

void DefSoundInfo::Reset()
{
    Unload();
    baseVolume = 1.0;
    basePan = 0;
    lastUse = 0;
    name.clear();
    filePath.clear();
}

bool DefSoundInfo::LoadFromFile(const std::string& path)
{
    // The old sample goes before the new one is tried, so both are never held together; filePath
    // changes only on success.
    Unload();
    if (!LoadSample(path))
        return false;
    loaded = true;
    filePath = path;
    return true;
}

bool DefSoundInfo::WriteWavFile(const std::string& path, int64_t fileTime)
{
    uint32_t length = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    if (!GetFormat(length, channels, rate, bits))
        return false;
    // The RIFF size below must not wrap.
    if (length > UINT32_MAX - WaveHeaderBytesAfterRiffSize)
        return false;

    // The canonical 44-byte header of a PCM WAVE file, little-endian.
    const auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> bytes;
    PutChunkId(bytes, "RIFF");
    Put32(bytes, length + WaveHeaderBytesAfterRiffSize);
    PutChunkId(bytes, "WAVE");
    PutChunkId(bytes, "fmt ");
    Put32(bytes, FormatChunkBytes);
    Put16(bytes, PcmFormatTag);
    Put16(bytes, channels);
    Put32(bytes, rate);
    // Bytes per second: 44100 frames of 16-bit stereo have a block of 4 bytes and give 176400.
    Put32(bytes, rate * blockAlign);
    Put16(bytes, blockAlign);
    Put16(bytes, bits);
    PutChunkId(bytes, "data");
    Put32(bytes, length);
    if (!WriteSampleData(bytes, length))
        return false;

    if (!WriteBytesToDiskFile(path, bytes.data(), bytes.size()))
        return false;
    // Without its stamp the file would never be taken for the source's cache.
    if (!SetFileDate(path, fileTime)) {
        EraseDiskFile(path);
        return false;
    }
    return true;
}

} // namespace Vorn
