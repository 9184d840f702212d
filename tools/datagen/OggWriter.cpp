/*
 * Turns two channels of float samples into the bytes of an Ogg Vorbis stream, held in memory. The
 * input is checked first, then the encoder is set up, its three headers are paged out, and the
 * samples go through in slices: samples become blocks, blocks become packets, and packets become
 * pages. Pages gather in a local buffer that replaces the caller's only at the end. One object
 * owns the library's state, so an early return releases just what was set up.
 */
#include "tools/datagen/OggWriter.h"

#include "tools/datagen/Sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace Vorn::datagen {

namespace {

constexpr long AnalysisFrames = 4096;

// The encoder's C state, cleared in the reverse order of its set-up however the encoding ends.
struct Encoder {
    vorbis_info info {};
    vorbis_comment comment {};
    vorbis_dsp_state dsp {};
    vorbis_block block {};
    ogg_stream_state stream {};
    // Set once dsp, block and stream are initialised; until then the destructor must leave those
    // three alone.
    bool analysing = false;

    Encoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder()
    {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The library's structs point at one another and own memory, so a copy would clear the same
    // memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// A page only points into the stream's own memory, which later calls on the stream reuse, so its
// bytes are copied at once.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

bool EncodeOggVorbis(const StereoBuffer& audio, float quality, uint32_t serial, std::vector<uint8_t>& out, std::string& error)
{
    // The slices below read the same range from both channels. With equal lengths, testing one for
    // emptiness covers both.
    if (audio.left.size() != audio.right.size() || audio.left.empty()) {
        error = "the music to encode has no samples or channels of different lengths";
        return false;
    }
    // libvorbisenc takes any quality and quietly clamps it to its scale.
    if (!(quality >= -0.1f && quality <= 1.0f)) {
        // A quality that is not a number also ends here, as both comparisons are then false.
        error = "the Vorbis quality " + std::to_string(quality) + " lies outside -0.1 to 1";
        return false;
    }
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        if (!std::all_of(channel->begin(), channel->end(), [](float v) { return std::isfinite(v); })) {
            error = "the music to encode holds a sample that is not a number";
            return false;
        }
    }
    Encoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, 2, SampleRate, quality) != 0) {
        error = "the Vorbis encoder refuses quality " + std::to_string(quality);
        return false;
    }
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, static_cast<int>(serial));
    encoder.analysing = true;

    std::vector<uint8_t> bytes;
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page;
    // The headers end their own page, as the format asks, so the audio starts on a fresh one.
    while (ogg_stream_flush(&encoder.stream, &page) != 0)
        AppendPage(page, bytes);

    const size_t frames = audio.Frames();
    // 10000 frames take four turns: 4096, 4096, 1808 and 0.
    for (size_t at = 0;;) {
        const auto count = static_cast<long>(std::min<size_t>(static_cast<size_t>(AnalysisFrames), frames - at));
        if (count == 0) {
            // Writing zero frames marks the end of the input, so that the encoder gives up the
            // blocks it still holds back.
            vorbis_analysis_wrote(&encoder.dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
            std::copy(audio.left.begin() + static_cast<long>(at), audio.left.begin() + static_cast<long>(at) + count, buffer[0]);
            std::copy(audio.right.begin() + static_cast<long>(at), audio.right.begin() + static_cast<long>(at) + count, buffer[1]);
            vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
            at += static_cast<size_t>(count);
        }
        // A slice may complete no block or several, so this drains whatever is ready.
        while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
            vorbis_analysis(&encoder.block, nullptr);
            vorbis_bitrate_addblock(&encoder.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
                ogg_stream_packetin(&encoder.stream, &packet);
                while (ogg_stream_pageout(&encoder.stream, &page) != 0)
                    AppendPage(page, bytes);
            }
        }
        // Leaves only after the drain above, or the last blocks would be lost.
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&encoder.stream, &page) != 0)
        AppendPage(page, bytes);
    out = std::move(bytes);
    return true;
}

} // namespace Vorn::datagen
