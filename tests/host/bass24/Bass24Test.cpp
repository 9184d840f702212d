/*
 * Checks the BASS functions from loading a file to the frames heard and the error codes left
 * behind. Sounds are WAVE files built in memory, field by field so that single fields can be made
 * wrong, or Ogg fixtures read from disk. The fixture class installs a manual device before it
 * initialises the library, so audio moves on only when a test pulls frames, and results can be
 * compared exactly. A failing call is followed at once by BASS_ErrorGetCode, since the next call
 * may replace the code. Tests that need a missing device, SDL's device or the module table do
 * their own setup without the fixture class.
 */
#include "host/bass24/Bass24.h"

#include "host/audio/Audio.h"
#include "host/modules/Modules.h"

#include "tests/host/audio/StereoFrames.h"
#include "tests/host/audio/WaveBytes.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// The Ogg fixtures were made once with oggenc from 441 Hz sine tones of amplitude 12000: 2205
// mono frames at 22050 Hz, and 4410 stereo frames at 44100 Hz (the right channel inverted).
namespace Vorn::host {
namespace {

using Bytes = std::vector<uint8_t>;

// The folder of the fixtures, with its closing "/".
std::string Fixtures()
{
    return Vorn::test::SourceRoot() + "/tests/host/bass24/";
}

// A file that cannot be opened gives empty bytes and no error, so a caller that relies on the
// contents has to check for that.
Bytes ReadFixture(const std::string& name)
{
    std::ifstream file(Fixtures() + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Copies exactly four characters, without the closing null; a shorter tag would be read past its
// end.
void PutTag(Bytes& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

using Vorn::test::Put16;
using Vorn::test::Put32;

// Two bytes per sample, low byte first: -2 becomes 0xFE 0xFF.
Bytes Pcm16(std::initializer_list<int16_t> samples)
{
    Bytes bytes;
    for (int16_t sample : samples)
        Put16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

// A RIFF WAVE file; the fields a row leaves alone make a well-formed one.
struct WaveSpec {
    // Tag 1 is plain PCM; the row of float samples below sets it to 3.
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    // When unset, the size of one frame is worked out from channels and bits.
    std::optional<uint16_t> blockAlign;
    // Both the size written for the format chunk and the number of bytes it really gets. The
    // fields fill 16 bytes, so 14 cuts off the bits per sample.
    uint32_t formatSize = 16;
    Bytes data = Pcm16({ 0, 0 });
    // The size the data chunk claims. Unset, it is the true one; a row sets it to claim more bytes
    // than follow.
    std::optional<uint32_t> dataSize;
    bool withData = true;
    // Added to the size in the RIFF header only, so that the header can claim more than the file
    // holds.
    uint32_t riffSizeExtra = 0;
};

// Builds the file from the inside out, because each chunk writes its size before its contents:
// first the format fields, then the body from "WAVE" on, then the RIFF header around it.
Bytes Wave(const WaveSpec& spec)
{
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame.
    const uint16_t blockAlign = spec.blockAlign.value_or(static_cast<uint16_t>(spec.channels * spec.bits / 8));
    Bytes format;
    Put16(format, spec.tag);
    Put16(format, spec.channels);
    Put32(format, spec.rate);
    Put32(format, spec.rate * blockAlign); // bytes per second
    Put16(format, blockAlign);
    Put16(format, spec.bits);
    // Cuts the fields short or pads them with zeros, so the chunk always matches the size it
    // announces.
    format.resize(spec.formatSize);

    Bytes body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, spec.formatSize);
    body.insert(body.end(), format.begin(), format.end());
    if (spec.withData) {
        PutTag(body, "data");
        Put32(body, spec.dataSize.value_or(static_cast<uint32_t>(spec.data.size())));
        body.insert(body.end(), spec.data.begin(), spec.data.end());
        // RIFF chunks start on even offsets, so odd data is followed by a padding byte. The
        // chunk's own size leaves it out, but the size of the RIFF chunk below counts it.
        if (spec.data.size() % 2 != 0)
            body.push_back(0);
    }
    Bytes file;
    PutTag(file, "RIFF");
    // The RIFF size covers what follows it, beginning with "WAVE", and not the eight bytes of tag
    // and size.
    Put32(file, static_cast<uint32_t>(body.size()) + spec.riffSizeExtra);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Block size and data size stay unset in the spec, so they follow from the arguments and the file
// is consistent.
Bytes PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, Bytes data)
{
    WaveSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.bits = bits;
    spec.data = std::move(data);
    return Wave(spec);
}

// The library initialised on a manual device that the test pulls.
class Bass24 : public ::testing::Test {
protected:
    // The manual device is installed by the member initialisers, which run before SetUp, so the
    // library opens that device and no real one.
    void SetUp() override { ASSERT_TRUE(BASS_Init(BassFirstDevice, 44100, 0, nullptr, nullptr)); }
    // Expects the library to be still initialised, so a test on this fixture must not free it
    // itself.
    void TearDown() override { EXPECT_TRUE(BASS_Free()); }

    static uint32_t Load(const Bytes& bytes, uint32_t flags = 0)
    {
        // Four is the number of channels the sample may have at once; the format test reads it
        // back as maxPlaybacks.
        return BASS_SampleLoad(true, bytes.data(), 0, static_cast<uint32_t>(bytes.size()), 4, flags);
    }

    // A playing channel of 16-bit mono PCM at 44100 Hz.
    static uint32_t PlayMono(std::initializer_list<int16_t> samples)
    {
        // The spec's default rate equals the rate the library was initialised with, so each sample
        // put in comes out as one frame, unblended.
        WaveSpec spec;
        spec.data = Pcm16(samples);
        const uint32_t channel = BASS_SampleGetChannel(Load(Wave(spec)), true);
        EXPECT_NE(channel, 0u);
        EXPECT_TRUE(BASS_ChannelPlay(channel, true));
        return channel;
    }

    Frames Pull(size_t frames) { return device.Pull(frames); }

    ManualAudioDevice device;
    // Declared after the device, so it is built after it and gives up the installation before the
    // device is destroyed.
    ManualAudioDeviceScope scope = InstallManualAudioDevice(device);
};

// Lengths are in bytes of decoded PCM: 4410 stereo frames of 16 bits make 4410 * 4. Three 16-bit
// samples in stereo hold one whole frame and half of another; the half is dropped, which leaves 4
// bytes.
TEST_F(Bass24, SamplesReportTheirFormatAndKeepTheirPcm)
{
    struct Row {
        const char* name;
        Bytes file;
        uint32_t frequency;
        uint32_t flags;
        uint32_t length;
        uint32_t channels;
        Bytes data; // empty: not compared
    };
    const Bytes eightBit { 0x00, 0x80, 0xFF, 0x10, 0x20, 0x30 };
    const Bytes sixteenBit = Pcm16({ -32768, 32767, 1, -1 });
    const Row rows[] = {
        { "8-bit mono 22050 Hz", PcmWave(1, 22050, 8, eightBit), 22050, BassSample8Bits, 6, 1, eightBit },
        { "8-bit stereo 44100 Hz", PcmWave(2, 44100, 8, eightBit), 44100, BassSample8Bits, 6, 2, eightBit },
        { "16-bit mono 44100 Hz", PcmWave(1, 44100, 16, sixteenBit), 44100, 0, 8, 1, sixteenBit },
        { "16-bit stereo 22050 Hz", PcmWave(2, 22050, 16, sixteenBit), 22050, 0, 8, 2, sixteenBit },
        { "16-bit stereo, a part frame at the end",
          PcmWave(2, 22050, 16, Pcm16({ 1, 2, 3 })), 22050, 0, 4, 2, Pcm16({ 1, 2 }) },
        { "Ogg mono 22050 Hz", ReadFixture("tone-mono-22050.ogg"), 22050, 0, 2205 * 2, 1, {} },
        { "Ogg stereo 44100 Hz", ReadFixture("tone-stereo-44100.ogg"), 44100, 0, 4410 * 4, 2, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint32_t sample = Load(row.file);
        ASSERT_NE(sample, 0u) << BASS_ErrorGetCode();
        BassSampleInfo info;
        ASSERT_TRUE(BASS_SampleGetInfo(sample, &info));
        EXPECT_EQ(info.frequency, row.frequency);
        EXPECT_EQ(info.flags, row.flags);
        EXPECT_EQ(info.length, row.length);
        EXPECT_EQ(info.channels, row.channels);
        EXPECT_EQ(info.maxPlaybacks, 4u);
        // The buffer is sized from the reported length, since BASS_SampleGetData is given no size
        // of its own.
        Bytes data(info.length);
        ASSERT_TRUE(BASS_SampleGetData(sample, data.data()));
        if (!row.data.empty()) {
            EXPECT_EQ(data, row.data);
        }
        EXPECT_TRUE(BASS_SampleFree(sample));
        // The handle of a freed sample must be refused rather than still answer.
        EXPECT_FALSE(BASS_SampleGetInfo(sample, &info));
        EXPECT_EQ(BASS_ErrorGetCode(), BassErrorHandle);
    }
}

TEST_F(Bass24, OggSamplesDecodeToTheirTone)
{
    const Bytes file = ReadFixture("tone-mono-22050.ogg");
    const uint32_t sample = Load(file);
    ASSERT_NE(sample, 0u);
    Bytes data(2205 * 2);
    ASSERT_TRUE(BASS_SampleGetData(sample, data.data()));
    // The highest level regardless of sign. Each sample is put together from two bytes, low one
    // first, and the cast to 16 bits restores its sign before the absolute value is taken.
    int peak = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(data[i] | data[i + 1] << 8)));
    // A low-quality encoding of amplitude 12000 stays near it.
    EXPECT_GT(peak, 10000);
    EXPECT_LT(peak, 14000);
}

TEST_F(Bass24, DamagedOrForeignFilesAreRefusedWithTheirReason)
{
    Bytes ogg = ReadFixture("tone-mono-22050.ogg");
    // The iterator arithmetic below steps back ten bytes from the end, so a fixture that could not
    // be read must stop the test here.
    ASSERT_FALSE(ogg.empty());
    Bytes cutOgg(ogg.begin(), ogg.end() - 10);
    Bytes paddedOgg = ogg;
    // Five zero bytes after a complete Ogg file, which belong to no page.
    paddedOgg.insert(paddedOgg.end(), 5, 0);
    Bytes oggPageClaimingMore = ogg;
    oggPageClaimingMore[26] = 255; // the first page's segment count, past its lacing values

    WaveSpec wave;
    // The spec is taken by value, so each row changes its own copy and starts from the well-formed
    // file.
    auto with = [](WaveSpec spec, auto change) {
        change(spec);
        return Wave(spec);
    };
    struct Row {
        const char* name;
        Bytes file;
        int32_t error;
    };
    // The codes fall into three groups. A sound file of an unsupported kind, such as 24 bits or
    // three channels, gives the sample format error. A file that contradicts itself gives the file
    // format error: a block size of 4 where a mono 16-bit frame has 2, or 6 bytes claimed where 4
    // follow. A single byte of 16-bit data holds no whole frame, so that file counts as empty.
    const Row rows[] = {
        { "text", Bytes { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!' }, BassErrorFileFormat },
        { "float samples", with(wave, [](WaveSpec& s) {
                                s.tag = 3;
                                s.bits = 32;
                            }), BassErrorSampleFormat },
        { "24-bit samples", with(wave, [](WaveSpec& s) { s.bits = 24; }), BassErrorSampleFormat },
        { "three channels", with(wave, [](WaveSpec& s) { s.channels = 3; }), BassErrorSampleFormat },
        { "rate 0", with(wave, [](WaveSpec& s) { s.rate = 0; }), BassErrorSampleFormat },
        { "block size not the frame size", with(wave, [](WaveSpec& s) { s.blockAlign = 4; }), BassErrorFileFormat },
        { "format chunk too short", with(wave, [](WaveSpec& s) { s.formatSize = 14; }), BassErrorFileFormat },
        { "no data chunk", with(wave, [](WaveSpec& s) { s.withData = false; }), BassErrorFileFormat },
        { "data chunk larger than the bytes left", with(wave, [](WaveSpec& s) { s.dataSize = 6; }),
          BassErrorFileFormat },
        { "data chunk of 4 GiB", with(wave, [](WaveSpec& s) { s.dataSize = 0xFFFFFFFF; }), BassErrorFileFormat },
        { "RIFF chunk larger than the file", with(wave, [](WaveSpec& s) { s.riffSizeExtra = 1; }),
          BassErrorFileFormat },
        { "half a frame of data", with(wave, [](WaveSpec& s) { s.data = Bytes { 1 }; }), BassErrorEmpty },
        { "Ogg cut short", cutOgg, BassErrorFileFormat },
        { "Ogg with bytes after its last page", paddedOgg, BassErrorFileFormat },
        { "Ogg page with more segments than bytes", oggPageClaimingMore, BassErrorFileFormat },
        { "Ogg mark and nothing else", Bytes { 'O', 'g', 'g', 'S', 0, 0, 0, 0 }, BassErrorFileFormat },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Load(row.file), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), row.error);
        // Streams must refuse the same bytes with the same code as samples do, though they are
        // opened by another call.
        EXPECT_EQ(BASS_StreamCreateFile(true, row.file.data(), 0, row.file.size(), 0), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), row.error);
    }
}

TEST_F(Bass24, ChannelPlaysAtItsVolumeAndStopsAtTheEnd)
{
    const uint32_t channel = PlayMono({ 1000, -2000, 3000, -4000 });
    EXPECT_TRUE(BASS_ChannelSetAttribute(channel, BassAttribVolume, 0.5f));
    EXPECT_EQ(BASS_ChannelIsActive(channel), BassActivePlaying);
    // Four frames at half volume, then silence. The position then stands at the length, 4 frames *
    // 2 bytes = 8.
    EXPECT_EQ(Pull(6), Mono({ 500, -1000, 1500, -2000, 0, 0 }));
    EXPECT_EQ(BASS_ChannelIsActive(channel), BassActiveStopped);
    EXPECT_EQ(BASS_ChannelGetPosition(channel, BassPositionBytes), 8u);
    EXPECT_EQ(BASS_ChannelGetLength(channel, BassPositionBytes), 8u);
}

// What the game's sound effects ask of the library, a few at once and again and again: a channel
// of a sample, its volume and loop flag set, played, asked after, paused and given back.
TEST_F(Bass24, SoundEffectsPlayedOverAndOverAllocateNothingOnceWarm)
{
    WaveSpec spec;
    spec.data = Pcm16({ 1000, 2000, 3000, 4000 });
    const uint32_t sample = Load(Wave(spec));
    ASSERT_NE(sample, 0u);
    // Each round takes three channels of a sample that allows four, so the next round succeeds
    // only if stopping really gave the channels back.
    const auto round = [&] {
        uint32_t channels[3] = {};
        for (uint32_t& channel : channels) {
            channel = BASS_SampleGetChannel(sample, true);
            ASSERT_NE(channel, 0u);
            EXPECT_TRUE(BASS_ChannelSetAttribute(channel, BassAttribVolume, 0.5f));
            // The second argument holds the new flag values and the third says which flags to
            // change. This clears the loop flag, and the result shows the flags afterwards.
            EXPECT_EQ(BASS_ChannelFlags(channel, 0, BassSampleLoop), 0u);
            EXPECT_TRUE(BASS_ChannelPlay(channel, true));
            EXPECT_EQ(BASS_ChannelIsActive(channel), BassActivePlaying);
        }
        for (uint32_t channel : channels) {
            EXPECT_TRUE(BASS_ChannelPause(channel));
            EXPECT_TRUE(BASS_ChannelStop(channel));
            // Given back for good, though its entry now serves another handle.
            EXPECT_FALSE(BASS_ChannelPlay(channel, true));
        }
    };
    // One uncounted round lets the library make the allocations that later rounds can reuse.
    round();
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    test::StartCountingAllocations();
    for (int i = 0; i < 10; ++i)
        round();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
}

// 88200 is twice the sample's 44100, so every second frame is heard: frames 0, 2, 4 and 6 give
// 8000, -8000, 8000, -8000, and the fifth pulled frame is silent.
TEST_F(Bass24, DoubleFrequencyHalvesThePeriod)
{
    const uint32_t channel = PlayMono({ 8000, 8000, -8000, -8000, 8000, 8000, -8000, -8000 });
    EXPECT_TRUE(BASS_ChannelSetAttribute(channel, BassAttribFrequency, 88200.0f));
    EXPECT_EQ(Pull(5), Mono({ 8000, -8000, 8000, -8000, 0 }));
    // Frequency 0 goes back to the sample's own.
    EXPECT_TRUE(BASS_ChannelSetAttribute(channel, BassAttribFrequency, 0.0f));
    // The channel ran to its end above, so it has to be started again before its own frequency can
    // be heard.
    EXPECT_TRUE(BASS_ChannelPlay(channel, true));
    EXPECT_EQ(Pull(4), Mono({ 8000, 8000, -8000, -8000 }));
}

TEST_F(Bass24, LoopingChannelHasNoGapAtTheSeamAndReportsEachEnd)
{
    const uint32_t channel = PlayMono({ 1000, 2000, 3000 });
    int ends = 0;
    // The library takes a plain function pointer, so the lambda captures nothing and reaches the
    // counter through the user pointer. The counter must outlive the channel's playing.
    const uint32_t sync = BASS_ChannelSetSync(
        channel, BassSyncEnd, 0,
        [](uint32_t, uint32_t, uint32_t data, void* user) {
            EXPECT_EQ(data, 0u);
            *static_cast<int*>(user) += 1;
        },
        &ends);
    EXPECT_NE(sync, 0u);
    EXPECT_EQ(BASS_ChannelFlags(channel, BassSampleLoop, BassSampleLoop), BassSampleLoop);
    // Eight frames are two passes of three and two frames of a third, so two ends have been
    // reported and the next frame due is 3000.
    EXPECT_EQ(Pull(8), Mono({ 1000, 2000, 3000, 1000, 2000, 3000, 1000, 2000 }));
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(BASS_ChannelIsActive(channel), BassActivePlaying);

    // Looping switched off: it ends with the pass under way.
    EXPECT_EQ(BASS_ChannelFlags(channel, 0, BassSampleLoop), 0u);
    EXPECT_EQ(Pull(3), Mono({ 3000, 0, 0 }));
    // The last pass counts as an end too, just like the two at the seam.
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(BASS_ChannelIsActive(channel), BassActiveStopped);
}

TEST_F(Bass24, PauseContinuesWherePausedAndRestartGoesBackToTheStart)
{
    const uint32_t channel = PlayMono({ 100, 200, 300, 400, 500, 600 });
    EXPECT_EQ(Pull(2), Mono({ 100, 200 }));
    EXPECT_TRUE(BASS_ChannelPause(channel));
    EXPECT_EQ(BASS_ChannelIsActive(channel), BassActivePaused);
    EXPECT_EQ(Pull(2), Mono({ 0, 0 }));
    // Two mono 16-bit frames were heard, so the position is 4 bytes; the pull made during the
    // pause did not move it.
    EXPECT_EQ(BASS_ChannelGetPosition(channel, BassPositionBytes), 4u);

    EXPECT_TRUE(BASS_ChannelPlay(channel, false));
    EXPECT_EQ(Pull(2), Mono({ 300, 400 }));
    EXPECT_TRUE(BASS_ChannelPlay(channel, true));
    EXPECT_EQ(Pull(2), Mono({ 100, 200 }));

    // A channel that played to its end starts again, with or without restart.
    EXPECT_EQ(Pull(5), Mono({ 300, 400, 500, 600, 0 }));
    // A channel that has ended is not playing, so there is nothing to pause and the call fails.
    EXPECT_FALSE(BASS_ChannelPause(channel));
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorNotPlaying);
    EXPECT_TRUE(BASS_ChannelPlay(channel, false));
    EXPECT_EQ(Pull(1), Mono({ 100 }));

    // The device paused: nothing is heard and the channel keeps its place.
    EXPECT_TRUE(BASS_Pause());
    EXPECT_EQ(Pull(1), Mono({ 0 }));
    EXPECT_TRUE(BASS_Start());
    EXPECT_EQ(Pull(1), Mono({ 200 }));
}

// The file holds the levels 2, 4, 6 up to 600. They are all even, so half volume gives 1, 2, 3 up
// to 300 with no rounding, and scale is the factor from frame number to level.
TEST_F(Bass24, StreamPlaysToItsEndAndGivesTheEndNoticeOnce)
{
    struct Row {
        const char* name;
        uint32_t streamVolume;
        int16_t scale;
    };
    const Row rows[] = { { "full stream volume", 10000, 2 }, { "half stream volume", 5000, 1 } };
    WaveSpec spec;
    std::vector<int16_t> ramp;
    for (int16_t i = 1; i <= 300; ++i)
        ramp.push_back(static_cast<int16_t>(2 * i));
    // The spec starts with two samples of silence, which would shift the ramp by two frames.
    spec.data.clear();
    for (int16_t sample : ramp)
        Put16(spec.data, static_cast<uint16_t>(sample));
    const Bytes file = Wave(spec);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The volume is set before the stream is created, and the stream's own volume attribute is
        // left alone, so any change in level comes from this setting.
        EXPECT_TRUE(BASS_SetConfig(BassConfigStreamVolume, row.streamVolume));
        const uint32_t stream = BASS_StreamCreateFile(true, file.data(), 0, file.size(), 0);
        ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
        EXPECT_EQ(BASS_ChannelGetLength(stream, BassPositionBytes), 600u);
        int ends = 0;
        ASSERT_NE(BASS_ChannelSetSync(
                      stream, BassSyncEnd, 0,
                      [](uint32_t, uint32_t, uint32_t, void* user) { *static_cast<int*>(user) += 1; }, &ends),
                  0u);
        ASSERT_TRUE(BASS_ChannelPlay(stream, true));
        Frames played;
        // Ten pulls of 64 make 640 frames, far past the 300 in the file, so a second end notice or
        // a repeat of the sound would be seen.
        for (int pull = 0; pull < 10; ++pull) {
            const Frames part = Pull(64);
            played.insert(played.end(), part.begin(), part.end());
        }
        Frames expected;
        for (int16_t i = 1; i <= 320; ++i) {
            const auto level = static_cast<int16_t>(i <= 300 ? i * row.scale : 0);
            expected.push_back(level);
            expected.push_back(level);
        }
        // The loop above writes 320 frames; the other 320 that were pulled are expected to be
        // silent.
        expected.resize(played.size(), 0);
        EXPECT_EQ(played, expected);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(BASS_ChannelIsActive(stream), BassActiveStopped);
        EXPECT_EQ(BASS_ChannelGetPosition(stream, BassPositionBytes), 600u);
        EXPECT_TRUE(BASS_StreamFree(stream));
    }
}

TEST_F(Bass24, OggStreamFromAFileSeeksAndEnds)
{
    const std::string path = Fixtures() + "tone-stereo-44100.ogg";
    // With false as first argument the second one is a path; elsewhere true is passed along with
    // the bytes themselves.
    const uint32_t stream = BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    BassChannelInfo info;
    ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.frequency, 44100u);
    EXPECT_EQ(info.channels, 2u);
    EXPECT_EQ(BASS_ChannelGetLength(stream, BassPositionBytes), 4410u * 4);
    int ends = 0;
    ASSERT_NE(BASS_ChannelSetSync(
                  stream, BassSyncEnd, 0, [](uint32_t, uint32_t, uint32_t, void* user) { *static_cast<int*>(user) += 1; },
                  &ends),
              0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    // The last 410 frames are left after the seek.
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, 4000u * 4, BassPositionBytes));
    // The length itself is not a valid position, the last frame being 4409. The refused call must
    // also leave the earlier seek to 4000 in force, as the pulls below show.
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, 4410u * 4, BassPositionBytes));
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorPosition);
    // Refills the stream from its new position before the first pull.
    EXPECT_TRUE(BASS_ChannelUpdate(stream, 0));
    // 400 of the 410 frames left are played, so the stream is still active with ten to go; the
    // next 100 take it past its end.
    Pull(400);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BassActivePlaying);
    EXPECT_EQ(ends, 0);
    Pull(100);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BassActiveStopped);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BassPositionBytes), 4410u * 4);
}

// A file in memory for the procedures below. The position never passes the size, and closes counts
// how often the library closed it.
struct MemoryFile {
    Bytes bytes;
    uint64_t position = 0;
    int closes = 0;
};

// The procedures capture nothing and find their file through the user pointer, so one set serves
// several files.
BassFileProcedures MemoryFileProcedures()
{
    BassFileProcedures procedures;
    procedures.close = [](void* user) { static_cast<MemoryFile*>(user)->closes += 1; };
    procedures.length = [](void* user) { return static_cast<uint64_t>(static_cast<MemoryFile*>(user)->bytes.size()); };
    procedures.read = [](void* buffer, uint32_t length, void* user) {
        auto& file = *static_cast<MemoryFile*>(user);
        // Near the end fewer bytes are given than asked for, and 0 at the end. The subtraction
        // cannot wrap round, because read and seek both keep the position within the file.
        const auto taken = static_cast<uint32_t>(std::min<uint64_t>(length, file.bytes.size() - file.position));
        std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(file.position), taken,
                    static_cast<uint8_t*>(buffer));
        file.position += taken;
        return taken;
    };
    procedures.seek = [](uint64_t offset, void* user) {
        auto& file = *static_cast<MemoryFile*>(user);
        // An offset equal to the size is allowed and makes the next read return 0; a larger one is
        // refused and leaves the position as it was.
        if (offset > file.bytes.size())
            return false;
        file.position = offset;
        return true;
    };
    return procedures;
}

TEST_F(Bass24, StreamsThroughFileProceduresCloseTheFileExactlyOnce)
{
    const BassFileProcedures procedures = MemoryFileProcedures();
    MemoryFile ogg { ReadFixture("tone-mono-22050.ogg") };
    // The library works on the caller's file object through the pointer, so ogg has to stay alive
    // until the stream is freed.
    const uint32_t stream = BASS_StreamCreateFileUser(BassFileSystemNoBuffer, 0, &procedures, &ogg);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_ChannelGetLength(stream, BassPositionBytes), 2205u * 2);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    Pull(64);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BassActivePlaying);
    EXPECT_EQ(ogg.closes, 0);
    EXPECT_TRUE(BASS_StreamFree(stream));
    // Freeing the stream closes the file. When creation fails, as for the text below, the library
    // closes it as well, so a caller must not close it a second time.
    EXPECT_EQ(ogg.closes, 1);

    MemoryFile text { Bytes { 'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o' } };
    EXPECT_EQ(BASS_StreamCreateFileUser(BassFileSystemNoBuffer, 0, &procedures, &text), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorFileFormat);
    EXPECT_EQ(text.closes, 1);
}

TEST_F(Bass24, CallsOutsideTheRulesFailWithTheirCode)
{
    WaveSpec spec;
    const Bytes file = Wave(spec);
    // Only one playback is allowed, so the channel taken next uses up the sample and the first row
    // finds no room.
    const uint32_t sample = BASS_SampleLoad(true, file.data(), 0, static_cast<uint32_t>(file.size()), 1, 0);
    ASSERT_NE(sample, 0u);
    const uint32_t channel = BASS_SampleGetChannel(sample, true);
    ASSERT_NE(channel, 0u);

    // Each call fails; the error code is the one of the call before it is read.
    struct Row {
        const char* name;
        std::function<bool()> call;
        int32_t error;
    };
    // The default file has two mono frames, 4 bytes, so position 4 is its end and is refused.
    // Device 2 is reported as a wrong device although the library is already initialised, so the
    // device number is judged before the repeated call is.
    const Row rows[] = {
        { "a second channel past the sample's one playback", [&] { return BASS_SampleGetChannel(sample, true) != 0; },
          BassErrorNoChannel },
        { "a handle that was never given", [] { return BASS_ChannelPlay(12345, true); }, BassErrorHandle },
        { "a sample channel as a stream", [&] { return BASS_StreamFree(channel); }, BassErrorHandle },
        { "module music", [&] { return BASS_MusicFree(sample); }, BassErrorHandle },
        { "module amplification",
          [&] { return BASS_ChannelSetAttribute(channel, BassAttribMusicAmplify, 100.0f); }, BassErrorIllegalType },
        { "a frequency past the mixer's",
          [&] { return BASS_ChannelSetAttribute(channel, BassAttribFrequency, 2.0e6f); }, BassErrorIllegalParameter },
        { "a position past the end", [&] { return BASS_ChannelSetPosition(channel, 4, BassPositionBytes); },
          BassErrorPosition },
        { "a sync other than the end", [&] { return BASS_ChannelSetSync(channel, 1, 0, nullptr, nullptr) != 0; },
          BassErrorIllegalType },
        { "reading a channel's output", [&] { return BASS_ChannelGetData(channel, nullptr, 0) != BassFailedFlags; },
          BassErrorNotAvailable },
        { "a second initialisation", [] { return BASS_Init(BassDefaultDevice, 44100, 0, nullptr, nullptr); },
          BassErrorAlready },
        { "a device other than the first", [] { return BASS_Init(2, 44100, 0, nullptr, nullptr); }, BassErrorDevice },
        { "zero playbacks",
          [&] { return BASS_SampleLoad(true, file.data(), 0, static_cast<uint32_t>(file.size()), 0, 0) != 0; },
          BassErrorIllegalParameter },
        { "a missing file", [] { return BASS_SampleLoad(false, "/nonexistent/sound.wav", 0, 0, 1, 0) != 0; },
          BassErrorFileOpen },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.call());
        // Read directly after the row's call, as any other library call in between could change
        // the code.
        EXPECT_EQ(BASS_ErrorGetCode(), row.error);
    }

    // Stopping a sample channel frees it, and makes room for another one.
    EXPECT_TRUE(BASS_ChannelStop(channel));
    EXPECT_FALSE(BASS_ChannelPlay(channel, true));
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorHandle);
    EXPECT_NE(BASS_SampleGetChannel(sample, true), 0u);
}

// Runs without the fixture class, whose SetUp would demand that initialisation succeeds. Every
// call that needs the device then fails with the code for a library that is not initialised.
TEST(Bass24WithoutDevice, InitialisationFailsCleanlyWithTheDriverError)
{
    ManualAudioDevice device;
    const auto scope = InstallManualAudioDevice(device);
    device.SetAvailable(false);
    EXPECT_FALSE(BASS_Init(BassFirstDevice, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorDriver);

    const Bytes file = Wave(WaveSpec {});
    EXPECT_EQ(BASS_SampleLoad(true, file.data(), 0, static_cast<uint32_t>(file.size()), 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorInit);
    const BassFileProcedures procedures = MemoryFileProcedures();
    MemoryFile ogg { ReadFixture("tone-mono-22050.ogg") };
    EXPECT_EQ(BASS_StreamCreateFileUser(BassFileSystemNoBuffer, 0, &procedures, &ogg), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorInit);
    // The file is closed even though no stream could be made, the same promise as when its format
    // is refused.
    EXPECT_EQ(ogg.closes, 1);
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorInit);

    // Configuration is kept before initialisation.
    EXPECT_TRUE(BASS_SetConfig(BassConfigBuffer, 2000));
    EXPECT_EQ(BASS_ErrorGetCode(), BassOk);
}

// Freeing the library while a channel plays ends the channel too. A later call on it reports the
// missing initialisation, not a bad handle.
TEST(Bass24WithoutDevice, SdlDummyDriverInitialisesAndFrees)
{
    ASSERT_TRUE(BASS_Init(BassDefaultDevice, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const Bytes file = Wave(WaveSpec {});
    const uint32_t channel =
        BASS_SampleGetChannel(BASS_SampleLoad(true, file.data(), 0, static_cast<uint32_t>(file.size()), 1, 0), true);
    EXPECT_TRUE(BASS_ChannelPlay(channel, true));
    EXPECT_TRUE(BASS_Free());
    EXPECT_FALSE(BASS_ChannelPlay(channel, true));
    EXPECT_EQ(BASS_ErrorGetCode(), BassErrorInit);
}

TEST(Bass24Module, TheLibraryFileHandsOutEveryFunctionByName)
{
    // The module has to be registered before the load that looks it up by the name in the path.
    RegisterBass24Module();
    const ModuleHandle module = LoadModule("C:\\Game\\bass24.dll");
    ASSERT_NE(module, nullptr);
    const char* names[] = {
        "BASS_ChannelGetData",     "BASS_ChannelGetInfo",   "BASS_ChannelGetLength",    "BASS_ChannelGetPosition",
        "BASS_ChannelFlags",       "BASS_ChannelIsActive",  "BASS_ChannelPause",        "BASS_ChannelPlay",
        "BASS_ChannelSetAttribute", "BASS_ChannelSetPosition", "BASS_ChannelSetSync",   "BASS_ChannelStop",
        "BASS_ChannelUpdate",      "BASS_ErrorGetCode",     "BASS_Free",                "BASS_GetVersion",
        "BASS_Init",               "BASS_MusicFree",        "BASS_Pause",               "BASS_SampleFree",
        "BASS_SampleGetData",      "BASS_SampleGetInfo",    "BASS_SampleGetChannel",    "BASS_SampleLoad",
        "BASS_SetConfig",          "BASS_Start",            "BASS_Stop",                "BASS_StreamCreateFile",
        "BASS_StreamCreateFileUser", "BASS_StreamFree",     "BASS_Update",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetModuleFunction(module, name), nullptr);
    }
    // Taking the type from the declared function keeps the pointer's signature in step with it.
    const auto getVersion = GetModuleFunctionAs<decltype(&BASS_GetVersion)>(module, "BASS_GetVersion");
    ASSERT_NE(getVersion, nullptr);
    // The upper 16 bits carry the main version, 0x0204 for 2.4; the lower ones are not compared.
    EXPECT_EQ(getVersion() >> 16, 0x0204u);
    // Released last, after the final call through a pointer that came from the module.
    FreeModule(module);
}

} // namespace
} // namespace Vorn::host
