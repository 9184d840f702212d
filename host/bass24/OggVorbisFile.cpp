/*
 * Decodes Ogg Vorbis either piece by piece for streaming or whole into a PCM buffer. Both ways go
 * through OpenDecoder, which first walks the page structure and only then lets Tremor open the
 * data. Tremor pulls its bytes through static callbacks that receive the decoder itself and move
 * its byte position over the source. Decode reports only a frame count, so a caller that must tell
 * damage from a normal end asks ReadFailed afterwards, as LoadOggSample does.
 */
#include "host/bass24/OggVorbisFile.h"

#include <tremor/ivorbiscodec.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vorn::host {

namespace {

constexpr size_t PageHeaderBytes = 27;
constexpr size_t SampleDecodeFrames = 4096;
// Holes (lost pages) in a row after which the data is taken as ended.
constexpr int MaxHolesInARow = 64;
// Decoded bytes per file byte up to which the stated length is believed when reserving memory.
constexpr uint64_t BelievableExpansion = 64;

// The RFC 3533 page layout: "OggS", version 0, flags, granule position, serial number, page
// number, checksum, then the count of segments and that many lacing values giving the body.
int32_t CheckOggPages(ByteSource& source)
{
    const uint64_t size = source.Size();
    if (size < PageHeaderBytes)
        return BassErrorFileFormat;
    for (uint64_t at = 0; at < size;) {
        uint8_t header[PageHeaderBytes];
        // The room left is tested before each read, and by subtraction, so that no sum of
        // untrusted sizes can wrap.
        if (size - at < PageHeaderBytes || source.ReadAt(at, header, sizeof(header)) != sizeof(header) ||
            std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
            return BassErrorFileFormat;
        const uint8_t segments = header[26];
        uint8_t lacing[255];
        if (size - at - PageHeaderBytes < segments || source.ReadAt(at + PageHeaderBytes, lacing, segments) != segments)
            return BassErrorFileFormat;
        uint64_t body = 0;
        // The index stops at 255 at most, so it cannot wrap, and the body is at most 255 * 255 =
        // 65025 bytes.
        for (uint8_t i = 0; i < segments; ++i)
            body += lacing[i];
        if (size - at - PageHeaderBytes - segments < body)
            return BassErrorFileFormat;
        // The step is at least 27 bytes, so the walk always ends. A page with the two lacing
        // values 255 and 10 moves it by 27 + 2 + 265 = 294. Only a walk that lands exactly on size
        // succeeds.
        at += PageHeaderBytes + segments + body;
    }
    return BassOk;
}

// Tremor keeps the address of this object as its data source, so the decoder must stay where it is
// once opened. It is therefore held by unique_ptr and cannot be copied.
class OggDecoder final : public StreamDecoder {
public:
    explicit OggDecoder(std::unique_ptr<ByteSource> file)
        : source(std::move(file))
    {
    }
    ~OggDecoder() override
    {
        if (open)
            ov_clear(&vorbis);
    }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int32_t Open()
    {
        const ov_callbacks callbacks { &Read, &SeekTo, &Close, &Tell };
        if (ov_open_callbacks(this, &vorbis, nullptr, 0, callbacks) != 0)
            return BassErrorFileFormat;
        // Set before the checks below, so that a file refused by them still has its Tremor state
        // released by the destructor.
        open = true;
        const vorbis_info* first = ov_info(&vorbis, 0);
        const long links = ov_streams(&vorbis);
        if (first == nullptr || links < 1)
            return BassErrorFileFormat;
        // Chained streams are played as one, with a single format and a single length. A link with
        // another rate or channel count would be misread by Decode, so it is refused here.
        for (int link = 1; link < links; ++link) {
            const vorbis_info* info = ov_info(&vorbis, link);
            if (info == nullptr || info->channels != first->channels || info->rate != first->rate)
                return BassErrorSampleFormat;
        }
        if (first->channels < 1 || first->channels > 2 || first->rate < long(MinPcmFrequency) ||
            first->rate > long(MaxPcmFrequency))
            return BassErrorSampleFormat;
        // The link number -1 asks for the total over all links.
        const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
        if (total < 0)
            return BassErrorFileFormat;
        format = { static_cast<uint32_t>(first->rate), static_cast<uint16_t>(first->channels), PcmEncoding::Signed16 };
        length = static_cast<uint64_t>(total);
        return BassOk;
    }

    PcmFormat Format() const override { return format; }
    uint64_t LengthFrames() const override { return length; }
    bool ReadFailed() const { return failed; }

    size_t Decode(int16_t* frames, size_t maxFrames) override
    {
        const size_t frameBytes = 2u * format.channels;
        // The largest whole number of frames that fits the int length of ov_read. For stereo that
        // is 2147483647 / 4 * 4 = 2147483644 bytes.
        const size_t maxRead = INT_MAX / frameBytes * frameBytes;
        size_t done = 0;
        int holes = 0;
        while (done < maxFrames) {
            int link = 0;
            const size_t want = std::min((maxFrames - done) * frameBytes, maxRead);
            const long got = ov_read(&vorbis, reinterpret_cast<char*>(frames + done * format.channels),
                                     static_cast<int>(want), &link);
            // A hole is a gap that Tremor can continue after, so it is skipped up to 64 times in a
            // row. The 65th falls through to the next test and counts as a failed read.
            if (got == OV_HOLE && ++holes <= MaxHolesInARow)
                continue;
            if (got < 0)
                failed = true;
            // Zero is the normal end and leaves failed untouched; negative values have set it just
            // above.
            if (got <= 0)
                break;
            holes = 0;
            // ov_read returns bytes and may give fewer than asked for, hence the loop. A return of
            // 4096 bytes in stereo adds 1024 frames.
            done += static_cast<size_t>(got) / frameBytes;
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        return frame <= length && ov_pcm_seek(&vorbis, static_cast<ogg_int64_t>(frame)) == 0;
    }

private:
    // Follows the contract of fread: the result counts whole items, not bytes. The division guards
    // size * count against overflow.
    static size_t Read(void* dest, size_t size, size_t count, void* self)
    {
        auto& decoder = *static_cast<OggDecoder*>(self);
        if (size == 0 || count > SIZE_MAX / size)
            return 0;
        const size_t got = decoder.source->ReadAt(decoder.position, dest, size * count);
        decoder.position += got;
        return got / size;
    }

    static int SeekTo(void* self, ogg_int64_t offset, int whence)
    {
        auto& decoder = *static_cast<OggDecoder*>(self);
        const auto size = static_cast<ogg_int64_t>(decoder.source->Size());
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<ogg_int64_t>(decoder.position);
        else if (whence == SEEK_END)
            base = size;
        else if (whence != SEEK_SET)
            return -1;
        // Both bounds are compared before adding, so base + offset cannot overflow. From base 100,
        // an offset of -150 is refused because it is below -100. Landing exactly on the end is
        // allowed.
        if (offset < -base || offset > size - base)
            return -1;
        decoder.position = static_cast<uint64_t>(base + offset);
        return 0;
    }

    // The decoder owns the source; it goes with the decoder.
    static int Close(void*) { return 0; }

    static long Tell(void* self) { return static_cast<long>(static_cast<OggDecoder*>(self)->position); }

    std::unique_ptr<ByteSource> source;
    uint64_t position = 0;
    OggVorbis_File vorbis {};
    bool open = false;
    bool failed = false;
    PcmFormat format;
    uint64_t length = 0;
};

int32_t OpenDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<OggDecoder>& decoder)
{
    // The page walk needs the source before it is moved into the decoder. On any failure the
    // source is destroyed here and the caller's decoder stays as it was.
    if (const int32_t framing = CheckOggPages(*source); framing != BassOk)
        return framing;
    auto opened = std::make_unique<OggDecoder>(std::move(source));
    if (const int32_t result = opened->Open(); result != BassOk)
        return result;
    decoder = std::move(opened);
    return BassOk;
}

} // namespace

int32_t OpenOggDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<StreamDecoder>& decoder)
{
    std::unique_ptr<OggDecoder> opened;
    const int32_t result = OpenDecoder(std::move(source), opened);
    if (result == BassOk)
        decoder = std::move(opened);
    return result;
}

int32_t LoadOggSample(ByteSource& source, std::shared_ptr<const PcmBuffer>& pcm)
{
    const uint64_t fileBytes = source.Size();
    std::unique_ptr<OggDecoder> decoder;
    // The decoder wants to own its source, so it gets a borrowing wrapper and the caller's source
    // outlives it.
    if (const int32_t result = OpenDecoder(MakeBorrowedSource(source), decoder); result != BassOk)
        return result;
    const PcmFormat format = decoder->Format();
    const uint64_t frameBytes = format.BytesPerFrame();
    const uint64_t maxFrames = Bass24MaxSampleBytes / frameBytes;
    if (decoder->LengthFrames() > maxFrames)
        return BassErrorMemory;

    // The stated length is only a claim of the last page; decoding decides.
    std::vector<int16_t> samples;
    // A small file cannot force a large reservation by stating a huge length. A file of 1000 bytes
    // is believed up to 64000 decoded bytes, which is 16000 stereo frames; beyond that the vector
    // just grows as frames arrive.
    if (decoder->LengthFrames() * frameBytes <= fileBytes * BelievableExpansion)
        samples.reserve(static_cast<size_t>(decoder->LengthFrames()) * format.channels);
    uint64_t frames = 0;
    for (;;) {
        // At the limit, one more frame is tried to tell a sound that fits exactly from one that is
        // too long. Two samples are room enough because Open refuses more than two channels.
        if (frames >= maxFrames) {
            int16_t probe[2];
            if (decoder->Decode(probe, 1) != 0)
                return BassErrorMemory;
            break;
        }
        const size_t want = static_cast<size_t>(std::min<uint64_t>(SampleDecodeFrames, maxFrames - frames));
        samples.resize(static_cast<size_t>(frames + want) * format.channels);
        const size_t got = decoder->Decode(samples.data() + frames * format.channels, want);
        frames += got;
        // Decode fills the request unless the data ends or fails, so a short count finishes the
        // loop in both cases.
        if (got < want)
            break;
    }
    // Tested before the empty case, so that damage before the first frame is reported as a bad
    // file and not as an empty one.
    if (decoder->ReadFailed())
        return BassErrorFileFormat;
    if (frames == 0)
        return BassErrorEmpty;
    // Drops the part of the last block that Decode did not fill.
    samples.resize(static_cast<size_t>(frames) * format.channels);
    pcm = PcmBuffer::Create(format, {}, std::move(samples));
    return pcm ? BassOk : BassErrorSampleFormat;
}

} // namespace Vorn::host
