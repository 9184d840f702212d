/*
 * Reads RIFF WAVE files, either whole into a PCM buffer or block by block as a stream decoder.
 * Both start with ReadWaveLayout, which checks the chunks and reduces the file to a format, a data
 * offset and a count of whole frames. The loading and decoding code relies on that layout and does
 * not look at the headers again. A loaded sample keeps the file's encoding, while the stream
 * decoder turns 8-bit data into 16-bit.
 */
#include "host/bass24/WaveFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vorn::host {

namespace {

constexpr uint16_t WaveFormatPcm = 1;
constexpr uint64_t RiffHeaderBytes = 12;
constexpr uint64_t ChunkHeaderBytes = 8;
constexpr uint64_t PcmFormatBytes = 16;
constexpr size_t DecodeBlockFrames = 4096;

uint16_t ReadLE16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t ReadLE32(const uint8_t* bytes)
{
    // Each byte is widened before the shift, because a byte of 128 or more shifted left by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadExactly(ByteSource& source, uint64_t offset, uint8_t* dest, size_t size)
{
    return source.ReadAt(offset, dest, size) == size;
}

// Frames of 16-bit PCM from the file's bytes, in either encoding.
void ToSigned16(const uint8_t* bytes, size_t samples, PcmEncoding encoding, int16_t* out)
{
    // Unsigned 8-bit silence is 128, so it is moved to 0 and then scaled: 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512. The 16-bit branch assembles each sample from its bytes and
    // so does not depend on the machine's byte order.
    if (encoding == PcmEncoding::Unsigned8) {
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>((static_cast<int32_t>(bytes[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(ReadLE16(bytes + 2 * i));
    }
}

class WaveDecoder final : public StreamDecoder {
public:
    WaveDecoder(std::unique_ptr<ByteSource> file, const WaveLayout& waveLayout)
        : source(std::move(file))
        , layout(waveLayout)
    {
    }

    // Reports 16-bit even for an 8-bit file, since Decode converts. Sizes in bytes derived from
    // this format therefore differ from those in the file.
    PcmFormat Format() const override { return { layout.format.frequency, layout.format.channels, PcmEncoding::Signed16 }; }
    uint64_t LengthFrames() const override { return layout.frames; }

    size_t Decode(int16_t* frames, size_t maxFrames) override
    {
        const uint32_t frameBytes = layout.format.BytesPerFrame();
        size_t done = 0;
        while (done < maxFrames && cursor < layout.frames) {
            // Limited by the room in the output, the frames left in the data and the block size,
            // so the scratch buffer stays small however much is asked for.
            const size_t want = static_cast<size_t>(
                std::min<uint64_t>({ maxFrames - done, layout.frames - cursor, DecodeBlockFrames }));
            bytes.resize(want * frameBytes);
            // The division drops a frame that was only partly read. Ten bytes of 16-bit stereo
            // give two frames.
            const size_t got = source->ReadAt(layout.dataOffset + cursor * frameBytes, bytes.data(), bytes.size()) /
                               frameBytes;
            ToSigned16(bytes.data(), got * layout.format.channels, layout.format.encoding,
                       frames + done * layout.format.channels);
            done += got;
            cursor += got;
            // With the cursor at the end, later calls return 0 until Seek moves it back.
            if (got < want) {
                // A read error ends the stream here.
                cursor = layout.frames;
                break;
            }
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        // The end itself is a valid position, from which Decode returns 0.
        if (frame > layout.frames)
            return false;
        cursor = frame;
        return true;
    }

private:
    std::unique_ptr<ByteSource> source;
    WaveLayout layout;
    uint64_t cursor = 0;
    std::vector<uint8_t> bytes;
};

} // namespace

int32_t ReadWaveLayout(ByteSource& source, WaveLayout& layout)
{
    const uint64_t size = source.Size();
    uint8_t riff[RiffHeaderBytes];
    if (size < RiffHeaderBytes || !ReadExactly(source, 0, riff, sizeof(riff)) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return BassErrorFileFormat;
    const uint64_t riffSize = ReadLE32(riff + 4);
    // The RIFF size leaves out its own 8-byte header but includes the "WAVE" mark, hence the
    // minimum of 4. A file of 44 bytes may state at most 36. The subtraction cannot wrap, as size
    // is at least 12 here.
    if (riffSize < 4 || riffSize > size - ChunkHeaderBytes)
        return BassErrorFileFormat;
    // Chunks are sought only up to this point; bytes of the file after the RIFF chunk are ignored.
    const uint64_t end = ChunkHeaderBytes + riffSize;

    bool haveFormat = false;
    bool haveData = false;
    uint8_t format[PcmFormatBytes] = {};
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
    for (uint64_t at = RiffHeaderBytes; at < end;) {
        uint8_t chunk[ChunkHeaderBytes];
        if (end - at < ChunkHeaderBytes || !ReadExactly(source, at, chunk, sizeof(chunk)))
            return BassErrorFileFormat;
        const uint64_t chunkSize = ReadLE32(chunk + 4);
        const uint64_t body = at + ChunkHeaderBytes;
        // The header was shown to fit, so body is at most end and the subtraction cannot wrap.
        if (chunkSize > end - body)
            return BassErrorFileFormat;
        // Only the first "fmt " and the first "data" chunk count, in whichever order they come.
        // Later ones and unknown chunks are stepped over. A longer format chunk is accepted, but
        // just its first 16 bytes are read.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (chunkSize < PcmFormatBytes || !ReadExactly(source, body, format, sizeof(format)))
                return BassErrorFileFormat;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            dataOffset = body;
            dataBytes = chunkSize;
            haveData = true;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat || !haveData)
        return BassErrorFileFormat;

    const uint16_t tag = ReadLE16(format);
    const uint16_t channels = ReadLE16(format + 2);
    const uint32_t rate = ReadLE32(format + 4);
    const uint16_t blockAlign = ReadLE16(format + 12);
    const uint16_t bits = ReadLE16(format + 14);
    // Any width other than 8 is provisionally called 16-bit here; the next test refuses it unless
    // it really is 16.
    const PcmFormat pcm { rate, channels, bits == 8 ? PcmEncoding::Unsigned8 : PcmEncoding::Signed16 };
    if (tag != WaveFormatPcm || (bits != 8 && bits != 16) || !IsPlayableFormat(pcm))
        return BassErrorSampleFormat;
    // The stated frame size must agree with channels and width, for example 4 for 16-bit stereo.
    // This also makes it fit to divide by below.
    if (blockAlign != pcm.BytesPerFrame())
        return BassErrorFileFormat;
    // Rounds down: 1003 bytes of 4-byte frames give 250 frames.
    const uint64_t frames = dataBytes / blockAlign;
    if (frames == 0)
        return BassErrorEmpty;
    // The caller's layout is written only once everything has passed.
    layout.format = pcm;
    layout.dataOffset = dataOffset;
    layout.frames = frames;
    return BassOk;
}

int32_t LoadWaveSample(ByteSource& source, std::shared_ptr<const PcmBuffer>& pcm)
{
    WaveLayout layout;
    if (const int32_t result = ReadWaveLayout(source, layout); result != BassOk)
        return result;
    const uint64_t bytes = layout.frames * layout.format.BytesPerFrame();
    // Checked before the buffer is allocated, so a large file costs no memory when it is refused.
    if (bytes > Bass24MaxSampleBytes)
        return BassErrorMemory;
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    if (!ReadExactly(source, layout.dataOffset, data.data(), data.size()))
        return BassErrorFileOpen;
    const size_t samples = static_cast<size_t>(layout.frames) * layout.format.channels;
    std::shared_ptr<const PcmBuffer> buffer;
    // PcmBuffer takes 8-bit data in its first vector and 16-bit data in its second, with the other
    // one left empty. 8-bit bytes can be handed over as they are.
    if (layout.format.encoding == PcmEncoding::Unsigned8) {
        buffer = PcmBuffer::Create(layout.format, std::move(data), {});
    } else {
        std::vector<int16_t> signed16(samples);
        ToSigned16(data.data(), samples, PcmEncoding::Signed16, signed16.data());
        buffer = PcmBuffer::Create(layout.format, {}, std::move(signed16));
    }
    if (!buffer)
        return BassErrorSampleFormat;
    pcm = std::move(buffer);
    return BassOk;
}

int32_t OpenWaveDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<StreamDecoder>& decoder)
{
    WaveLayout layout;
    // The layout is read while the source is still held here; only a good file moves it into the
    // decoder.
    if (const int32_t result = ReadWaveLayout(*source, layout); result != BassOk)
        return result;
    decoder = std::make_unique<WaveDecoder>(std::move(source), layout);
    return BassOk;
}

} // namespace Vorn::host
