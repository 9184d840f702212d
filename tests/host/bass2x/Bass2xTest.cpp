/*
 * Plays small in-memory WAVE files through the BASS 2.x calls and checks the exact frames that
 * come out, along with handles, states and error codes. The fixture initialises the library on a
 * manual output, so a test decides how many frames are mixed by calling Pull, and the expected
 * samples can be worked out by hand. A typical test builds a file, makes a stream, starts it,
 * pulls frames and then asks for the state. After a refused call the error code is read at once,
 * before another library call can change it.
 */
#include "host/bass2x/Bass2x.h"

#include "host/audio/Audio.h"
#include "host/modules/Modules.h"
#include "tests/host/audio/StereoFrames.h"
#include "tests/host/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

// Beside the library's functions, whose names the 2.4 library's share: these are found first.
namespace Vorn::host::bass2x {
namespace {

using Bytes = std::vector<uint8_t>;

using Vorn::test::Put16;
using Vorn::test::Put32;

// A 16-bit mono WAVE file at 44100 Hz.
Bytes MonoWave(const std::vector<int16_t>& levels)
{
    Bytes file;
    // Copies exactly four characters, so the literal's terminating zero stays out of the file.
    auto tag = [&](const char* t) { file.insert(file.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36. Eight levels give 36 + 16 = 52, in a file of 60 bytes.
    Put32(file, static_cast<uint32_t>(36 + 2 * levels.size()));
    tag("WAVE");
    tag("fmt ");
    Put32(file, 16);
    Put16(file, 1);     // PCM
    Put16(file, 1);     // channels
    Put32(file, 44100); // rate
    Put32(file, 88200); // bytes per second
    Put16(file, 2);     // block size
    Put16(file, 16);    // bits
    tag("data");
    Put32(file, static_cast<uint32_t>(2 * levels.size()));
    for (int16_t level : levels)
        Put16(file, static_cast<uint16_t>(level));
    return file;
}

// The library (2.2 form) opened on a manual output that the test pulls.
class Bass2x : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the manual output is already installed
    // when the library opens it.
    Bass2x() { EXPECT_TRUE(BASS_Init22(1, 44100, 0, nullptr, nullptr)); }
    // This body runs before the members are destroyed, so the library lets go while the output
    // still exists.
    ~Bass2x() override { BASS_Free(); }

    uint32_t Stream(const Bytes& file, uint32_t flags = 0)
    {
        return BASS_StreamCreateFile(true, file.data(), 0, file.size(), flags);
    }

    ManualAudioDevice output;
    // Declared after output, so the scope ends first on destruction and never refers to a dead
    // device.
    ManualAudioDeviceScope outputScope = InstallManualAudioDevice(output);
};

TEST(Bass2xInit, WithoutAnOutputTheDriverIsMissing)
{
    ManualAudioDevice output;
    output.SetAvailable(false);
    ManualAudioDeviceScope scope = InstallManualAudioDevice(output);
    EXPECT_FALSE(BASS_Init20(-1, 44100, 0, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorDriver);
    // Device 2 is reported as a bad device even though the output is unavailable too.
    EXPECT_FALSE(BASS_Init22(2, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorDevice);
}

TEST(Bass2xForms, TheTwoFormsDifferInTheirCalls)
{
    const ModuleExports old = Bass2xExports(Bass2xForm::Version20);
    const ModuleExports current = Bass2xExports(Bass2xForm::Version22);
    for (const char* name : { "BASS_SetConfig", "BASS_GetConfig", "BASS_ChannelGetLength", "BASS_ChannelPreBuf",
                              "BASS_PluginLoad" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(old.count(name), 0u);
        EXPECT_EQ(current.count(name), 1u);
    }
    EXPECT_EQ(old.count("BASS_SetGlobalVolumes"), 1u);
    EXPECT_EQ(current.count("BASS_SetGlobalVolumes"), 0u);
    EXPECT_EQ(old.at("BASS_Init"), reinterpret_cast<ModuleFunction>(&BASS_Init20));
    EXPECT_EQ(current.at("BASS_Init"), reinterpret_cast<ModuleFunction>(&BASS_Init22));
    // The table holds untyped function pointers, so each must be cast back to its real type before
    // the call. The upper 16 bits of the result carry the version: 0x0200 or 0x0202.
    EXPECT_EQ(reinterpret_cast<decltype(&BASS_GetVersion)>(old.at("BASS_GetVersion"))() >> 16, 0x0200u);
    EXPECT_EQ(reinterpret_cast<decltype(&BASS_GetVersion)>(current.at("BASS_GetVersion"))() >> 16, 0x0202u);
}

TEST_F(Bass2x, AStreamPlaysAtItsVolumeTimesTheStreamVolume)
{
    // The fixture has already initialised the library, so a second attempt is refused.
    EXPECT_FALSE(BASS_Init22(1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorAlready);
    const Bytes file = MonoWave(std::vector<int16_t>(8, 8000));
    const uint32_t stream = Stream(file);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, Bass2xKeepFrequency, 50, Bass2xKeepPan));
    ASSERT_TRUE(BASS_SetConfig(Bass2xConfigStreamVolume, 50));
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(BASS_ChannelIsActive(stream), Bass2xActivePlaying);
    // Both volumes are percentages and multiply: 8000 * 50/100 * 50/100 = 2000.
    EXPECT_EQ(output.Pull(2), Mono({ 2000, 2000 }));
    // Length and position count bytes, not frames: eight 16-bit samples are 16 bytes, and the two
    // pulled so far are 4.
    EXPECT_EQ(BASS_ChannelGetLength(stream), 16u);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 4u);
    uint32_t frequency = 0;
    uint32_t volume = 0;
    // Starts at a value other than the expected 0, so the check proves that the call wrote it.
    int32_t pan = 7;
    ASSERT_TRUE(BASS_ChannelGetAttributes(stream, &frequency, &volume, &pan));
    EXPECT_EQ(frequency, 44100u);
    EXPECT_EQ(volume, 50u);
    EXPECT_EQ(pan, 0);
    // The Keep values leave frequency and volume alone. A positive pan lowers the left side only:
    // at 50, left is 2000 * 50/100 = 1000 and right stays 2000.
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, Bass2xKeepFrequency, Bass2xKeepVolume, 50));
    ASSERT_TRUE(BASS_ChannelGetAttributes(stream, nullptr, nullptr, &pan));
    EXPECT_EQ(pan, 50);
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, Bass2xKeepFrequency, Bass2xKeepVolume, 50));
    EXPECT_EQ(output.Pull(1), Frames({ 1000, 2000 })) << "half the left side";
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, Bass2xKeepFrequency, Bass2xKeepVolume, -100));
    EXPECT_EQ(output.Pull(1), Frames({ 2000, 0 }));
    // Volume ends at 100, so 101 is refused.
    EXPECT_FALSE(BASS_ChannelSetAttributes(stream, Bass2xKeepFrequency, 101, Bass2xKeepPan));
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorIllegalParameter);
    // Puts the shared stream volume back to full, which the fixture's teardown does not do itself.
    EXPECT_TRUE(BASS_SetConfig(Bass2xConfigStreamVolume, 100));
}

TEST_F(Bass2x, TheEndSyncRunsOnceForAStreamThatDoesNotLoop)
{
    // Static, because a lambda without captures is needed for a plain function pointer. It is
    // zeroed below so that a repeated run in one process starts afresh.
    static std::atomic<int> ends { 0 };
    ends = 0;
    const Bytes file = MonoWave({ 100, 200 });
    const uint32_t stream = Stream(file);
    ASSERT_NE(BASS_ChannelSetSync(stream, Bass2xSyncEnd, 0, [](uint32_t, uint32_t, uint32_t, void*) { ends += 1; },
                                  nullptr),
              0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(output.Pull(4), Mono({ 100, 200, 0, 0 }));
    // Pulls again past the end, where a sync that fired more than once would raise the count.
    output.Pull(4);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(BASS_ChannelIsActive(stream), Bass2xActiveStopped);
}

TEST_F(Bass2x, StopPausesTheLibrarysChannelsAndStartContinuesThem)
{
    const Bytes file = MonoWave({ 1, 2, 3, 4 });
    const uint32_t stream = Stream(file);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(output.Pull(1), Mono({ 1 }));
    ASSERT_TRUE(BASS_Stop());
    EXPECT_EQ(BASS_ChannelIsActive(stream), Bass2xActivePaused);
    // A paused channel gives silence and keeps its place, so the next frame after the restart is
    // 2, not 3.
    EXPECT_EQ(output.Pull(1), Mono({ 0 }));
    ASSERT_TRUE(BASS_Start());
    EXPECT_EQ(output.Pull(1), Mono({ 2 }));
}

TEST_F(Bass2x, ModuleMusicAndOtherFilesAreRefusedCleanly)
{
    const std::string module = "Extended Module: tune";
    EXPECT_EQ(BASS_MusicLoad22(true, module.data(), 0, static_cast<uint32_t>(module.size()), 0x204, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorFileFormat);
    // The path form gives the same format error as the memory form, unlike the missing stream file
    // below, which fails on opening.
    EXPECT_EQ(BASS_MusicLoad20(false, "music/tune.xm", 0, 0, 4), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorFileFormat);
    const Bytes mp3 = { 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(Stream(mp3), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorFileFormat);
    EXPECT_EQ(BASS_StreamCreateFile(false, "/nonexistent/track.ogg", 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorFileOpen);
    EXPECT_EQ(BASS_ChannelSlideAttributes(1, 0, 0, 0, 0), false);
    EXPECT_EQ(BASS_ErrorGetCode(), Bass2xErrorNotAvailable);
}

TEST_F(Bass2x, AUserFileIsReadThroughItsProcedureAndClosedOnce)
{
    struct File {
        Bytes bytes;
        uint32_t position = 0;
        int closes = 0;
    };
    static File file;
    file = File { MonoWave({ 5, 6, 7 }), 0, 0 };
    auto procedure = [](uint32_t action, uint32_t value, void* buffer, void*) -> uint32_t {
        switch (action) {
        case Bass2xFileClose:
            file.closes += 1;
            return 0;
        case Bass2xFileLength:
            return static_cast<uint32_t>(file.bytes.size());
        case Bass2xFileSeek:
            file.position = value;
            return 1;
        case Bass2xFileRead: {
            // Clamps the read to what is left: the 50-byte file at position 44 yields 6 bytes
            // however many more are asked for, and 0 at the end.
            const uint32_t count = std::min<uint32_t>(value, static_cast<uint32_t>(file.bytes.size()) - file.position);
            std::memcpy(buffer, file.bytes.data() + file.position, count);
            file.position += count;
            return count;
        }
        default:
            return 0;
        }
    };
    const uint32_t stream = BASS_StreamCreateFileUser(Bass2xFileUnbuffered, 0, procedure, nullptr);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(output.Pull(3), Mono({ 5, 6, 7 }));
    EXPECT_TRUE(BASS_StreamFree(stream));
    EXPECT_EQ(file.closes, 1);

    // Replacing the whole struct also zeroes the position and the close count, so the check below
    // counts this attempt alone.
    file = File { { 'n', 'o', 'p', 'e' }, 0, 0 };
    EXPECT_EQ(BASS_StreamCreateFileUser(Bass2xFileUnbuffered, 0, procedure, nullptr), 0u);
    EXPECT_EQ(file.closes, 1) << "closed when the stream could not be made";
}

} // namespace
} // namespace Vorn::host::bass2x
