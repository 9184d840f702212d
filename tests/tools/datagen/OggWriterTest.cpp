#include "tools/datagen/OggWriter.h"

#include "tools/datagen/Sounds.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The encoder's output read back with the reference Vorbis decoder (libvorbisfile). The game's
// own decoder, Tremor, reads every generated file when the data set is checked; it cannot share a
// process with libvorbis, whose functions have the same names.
namespace Vorn::datagen {
namespace {

StereoBuffer Tones(size_t frames)
{
    StereoBuffer audio(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        audio.left[i] = static_cast<float>(0.5 * std::sin(6.283185307179586 * 440.0 * t));
        audio.right[i] = static_cast<float>(0.25 * std::sin(6.283185307179586 * 660.0 * t));
    }
    return audio;
}

struct Memory {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source)
{
    Memory& memory = *static_cast<Memory*>(source);
    const size_t n = std::min(size * count, memory.bytes->size() - memory.at);
    std::memcpy(out, memory.bytes->data() + memory.at, n);
    memory.at += n;
    return n / size;
}

struct Decoded {
    long rate = 0;
    int channels = 0;
    ogg_int64_t frames = 0;
    std::vector<float> left;
    std::vector<float> right;
};

bool Decode(const std::vector<uint8_t>& bytes, Decoded& decoded)
{
    Memory memory {&bytes, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks {&Read, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    decoded.rate = info->rate;
    decoded.channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file, &pcm, 1024, &section);
        if (got < 0) {
            ov_clear(&file);
            return false;
        }
        if (got == 0)
            break;
        decoded.left.insert(decoded.left.end(), pcm[0], pcm[0] + got);
        decoded.right.insert(decoded.right.end(), pcm[1], pcm[1] + got);
    }
    decoded.frames = static_cast<ogg_int64_t>(decoded.left.size());
    ov_clear(&file);
    return true;
}

// The error of the decoded signal against the original, as a share of the original's RMS.
double RelativeError(const std::vector<float>& original, const std::vector<float>& decoded)
{
    double error = 0.0;
    double signal = 0.0;
    for (size_t i = 0; i < original.size(); ++i) {
        error += (decoded[i] - original[i]) * (decoded[i] - original[i]);
        signal += original[i] * original[i];
    }
    return std::sqrt(error / signal);
}

TEST(DataGenOggWriter, DecodesBackToTheSameFramesAndTones)
{
    // Not a whole number of the encoder's blocks, so the last page must trim the end exactly.
    const StereoBuffer audio = Tones(44100 + 777);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeOggVorbis(audio, MusicQuality, 1234, bytes, error)) << error;
    Decoded decoded;
    ASSERT_TRUE(Decode(bytes, decoded));
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_EQ(decoded.channels, 2);
    ASSERT_EQ(decoded.frames, 44100 + 777);
    EXPECT_LT(RelativeError(audio.left, decoded.left), 0.05);
    EXPECT_LT(RelativeError(audio.right, decoded.right), 0.05);
}

// Every page of the stream carries the serial given, and the same samples with the same serial
// give the same bytes, so the data set is the same on every run.
TEST(DataGenOggWriter, SameSamplesAndSerialGiveTheSameBytes)
{
    const StereoBuffer audio = Tones(20000);
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    std::vector<uint8_t> other;
    std::string error;
    ASSERT_TRUE(EncodeOggVorbis(audio, MusicQuality, 0xC0FFEE, first, error)) << error;
    ASSERT_TRUE(EncodeOggVorbis(audio, MusicQuality, 0xC0FFEE, second, error)) << error;
    ASSERT_TRUE(EncodeOggVorbis(audio, MusicQuality, 7, other, error)) << error;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    size_t pages = 0;
    // An Ogg page: "OggS", version, flags, granule (8), serial (4, little-endian), ...; 27 bytes of
    // header, then the segment table whose sizes add up to the body.
    for (size_t at = 0; at < first.size(); ++pages) {
        ASSERT_LE(at + 27, first.size());
        ASSERT_EQ(std::memcmp(first.data() + at, "OggS", 4), 0) << "page " << pages;
        uint32_t serial = 0;
        for (size_t b = 0; b < 4; ++b)
            serial |= static_cast<uint32_t>(first[at + 14 + b]) << (8 * b);
        EXPECT_EQ(serial, 0xC0FFEEu) << "page " << pages;
        const size_t segments = first[at + 26];
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s)
            body += first[at + 27 + s];
        at += 27 + segments + body;
    }
    EXPECT_GE(pages, 3u) << "the headers on their own pages, then the audio";
}

TEST(DataGenOggWriter, RefusesWhatItCannotEncode)
{
    StereoBuffer uneven(100);
    uneven.right.resize(99);
    StereoBuffer broken = Tones(100);
    broken.right[50] = std::nanf("");
    struct Case {
        const char* what;
        StereoBuffer audio;
        float quality;
    };
    const Case cases[] = {
        {"no samples", StereoBuffer(0), MusicQuality},
        {"channels of different lengths", uneven, MusicQuality},
        {"a quality past the scale", Tones(100), 2.0f},
        {"a quality that is not a number", Tones(100), std::nanf("")},
        {"a sample that is not a number", broken, MusicQuality},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes {1, 2, 3};
        std::string error;
        EXPECT_FALSE(EncodeOggVorbis(c.audio, c.quality, 1, bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytes, (std::vector<uint8_t> {1, 2, 3})) << "the output is left alone";
    }
}

} // namespace
} // namespace Vorn::datagen
