/*
 * Checks the older music interface against recorded forms of the BASS library, and how it fails
 * when the library is incomplete. The fixture installs a manual output and replaces the library
 * module by one whose calls are logged; tests load tracks from a memory pak, play, fade or seek
 * them, and compare the logged arguments or the pulled samples. The log and the song-ended flag
 * are shared by the whole process, so the fixture clears both before each test. The module has to
 * be replaced before an interface is made, since that is when the library is loaded and started.
 */
#include "VornAppFramework/sound/BassMusicInterface.h"

#include "VornAppFramework/sound/Bass24Loader.h"
#include "VornAppFramework/sound/BassLoader.h"
#include "VornAppFramework/sound/DSoundManager.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "host/bass2x/Bass2x.h"
#include "host/dsound/DSound.h"
#include "host/msgbox/MsgBox.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

namespace b2 = host::bass2x;

// The library in one of its forms, with the calls the music interface makes recorded.
host::ModuleExports RecordingBass2xExports(host::Bass2xForm form)
{
    using test::AddRecorded;
    // The full set of functions comes first and only those the tests look at are replaced, so the
    // rest still work but leave no trace in the log.
    host::ModuleExports exports = host::Bass2xExports(form);
    // The two forms export BASS_Init and BASS_MusicLoad under the same names with different
    // argument lists. Each form needs its own wrapper, or the arguments would be passed wrongly.
    // The volume calls differ as well, so each form records its own.
    if (form == host::Bass2xForm::Version22) {
        AddRecorded<&b2::BASS_Init22>(exports, "BASS_Init");
        AddRecorded<&b2::BASS_MusicLoad22>(exports, "BASS_MusicLoad");
        AddRecorded<&b2::BASS_SetConfig>(exports, "BASS_SetConfig");
        AddRecorded<&b2::BASS_ChannelGetLength>(exports, "BASS_ChannelGetLength");
    } else {
        AddRecorded<&b2::BASS_Init20>(exports, "BASS_Init");
        AddRecorded<&b2::BASS_MusicLoad20>(exports, "BASS_MusicLoad");
        AddRecorded<&b2::BASS_SetGlobalVolumes>(exports, "BASS_SetGlobalVolumes");
    }
    AddRecorded<&b2::BASS_ChannelSetAttributes>(exports, "BASS_ChannelSetAttributes");
    AddRecorded<&b2::BASS_ChannelStop>(exports, "BASS_ChannelStop");
    AddRecorded<&b2::BASS_ChannelPlay>(exports, "BASS_ChannelPlay");
    AddRecorded<&b2::BASS_ChannelPause>(exports, "BASS_ChannelPause");
    AddRecorded<&b2::BASS_ChannelSetFlags>(exports, "BASS_ChannelSetFlags");
    AddRecorded<&b2::BASS_ChannelSetPosition>(exports, "BASS_ChannelSetPosition");
    AddRecorded<&b2::BASS_StreamCreateFile>(exports, "BASS_StreamCreateFile");
    AddRecorded<&b2::BASS_StreamCreateFileUser>(exports, "BASS_StreamCreateFileUser");
    AddRecorded<&b2::BASS_StreamFree>(exports, "BASS_StreamFree");
    AddRecorded<&b2::BASS_Start>(exports, "BASS_Start");
    AddRecorded<&b2::BASS_Stop>(exports, "BASS_Stop");
    AddRecorded<&b2::BASS_Free>(exports, "BASS_Free");
    return exports;
}

// The recording library on a manual output, tracks served by a memory pak.
class BassMusic : public ::testing::Test {
protected:
    explicit BassMusic(host::Bass2xForm form = host::Bass2xForm::Version22)
        : moduleScope(host::OverrideModule(host::Bass2xModuleName, RecordingBass2xExports(form)))
    {
        // The log belongs to the process, so calls from an earlier test would otherwise be counted
        // in this one.
        log.Clear();
        TakeSongEndedNow();
    }

    static void TakeSongEndedNow() { gBassSongEnded = false; }
    void AddTrack(const std::string& name, int16_t level, size_t frames)
    {
        pakScope.pak->files[name] = { test::MonoWave(std::vector<int16_t>(frames, level)), 1 };
    }
    // The volume argument of each BASS_ChannelSetAttributes.
    std::vector<double> Volumes()
    {
        // Argument 0 is the channel and argument 1 the frequency, so the volume is at index 2, on
        // a scale of 0 to 100.
        std::vector<double> volumes;
        for (const auto& call : log.Of("BASS_ChannelSetAttributes"))
            volumes.push_back(call[2]);
        return volumes;
    }

    test::BassCallLog& log = test::BassCallLog::Get();
    host::ManualAudioDevice output;
    host::ManualAudioDeviceScope outputScope = host::InstallManualAudioDevice(output);
    host::ModuleOverrideScope moduleScope;
    test::MemoryPakScope pakScope;
};

class BassMusic20 : public BassMusic {
protected:
    BassMusic20() : BassMusic(host::Bass2xForm::Version20) {}
};

TEST_F(BassMusic, AnUpperCaseOggPlaysAsAStreamAndAModuleFailsCleanly)
{
    pakScope.pak->files["music/TUNE.OGG"] = { test::OggTone(), 1 };
    BassMusicInterface music(nullptr);
    // One start with device 1, 44100 Hz and no window, in the newer form with five arguments.
    EXPECT_EQ(log.Of("BASS_Init"), (std::vector<std::vector<double>> { { 1, 44100, 0, 0, 0 } }));
    // Using id 2 with nothing in 0 and 1 shows that the ids below a loaded track do not count as
    // loaded.
    ASSERT_TRUE(music.LoadMusic(2, "music/TUNE.OGG"));
    EXPECT_EQ(log.Count("BASS_StreamCreateFileUser"), 1u) << "from the pak";
    EXPECT_TRUE(music.IsLoaded(2));
    EXPECT_FALSE(music.IsLoaded(0));
    EXPECT_FALSE(music.IsLoaded(1));

    EXPECT_FALSE(music.LoadMusic(3, "music/tune.xm"));
    // The .xm name went to the module loader, with the six arguments of the newer form. The pak
    // does not hold the file, so the load fails.
    EXPECT_EQ(log.Of("BASS_MusicLoad"), (std::vector<std::vector<double>> { { 0, 1, 0, 0, 0x204, 0 } }));
    EXPECT_FALSE(music.IsLoaded(3));
    EXPECT_EQ(music.Record(3), nullptr) << "nothing was added for it";

    music.PlayMusic(2, 0, true);
    EXPECT_TRUE(music.IsPlaying(2));
    const std::vector<int16_t> heard = output.Pull(200);
    // The test asks for a clearly audible sample rather than exact values, which a decoded Ogg
    // would make brittle.
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t sample) { return sample > 1000; }));
}

// Position -1 plays on from where the track is, 0 starts it over, and a larger one starts it over
// and then seeks. The last argument of PlayMusic switches looping off.
TEST_F(BassMusic, PlayingFromMinusOneContinuesAndAPositionIsSet)
{
    AddTrack("music/a.wav", 1000, 100);
    BassMusicInterface music(nullptr);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    log.Clear();
    music.PlayMusic(0, -1, false);
    music.PlayMusic(0, 0, false);
    music.PlayMusic(0, 40, true);
    // The log stores its numbers as doubles, so the stream handle is turned into one for the
    // comparison.
    const double h = music.Record(0)->stream;
    // The second number is the restart flag: 0 for position -1, then 1 for positions 0 and 40.
    EXPECT_EQ(log.Of("BASS_ChannelPlay"), (std::vector<std::vector<double>> { { h, 0 }, { h, 1 }, { h, 1 } }));
    // Flag 4 is the library's loop flag. It is set for the two looping calls and cleared for the
    // last.
    EXPECT_EQ(log.Of("BASS_ChannelSetFlags"), (std::vector<std::vector<double>> { { h, 4 }, { h, 4 }, { h, 0 } }));
    // Position 0 needs no seek, because the restart already goes there.
    EXPECT_EQ(log.Of("BASS_ChannelSetPosition"), (std::vector<std::vector<double>> { { h, 40 } }));
    EXPECT_EQ(Volumes(), (std::vector<double> { 100, 100, 100 }));
}

TEST_F(BassMusic, AFadeOutReachesSilenceOnTheFourthUpdateAndStopsOnTheFifth)
{
    AddTrack("music/a.wav", 1000, 1000);
    BassMusicInterface music(nullptr);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    music.PlayMusic(0, 0, false);
    log.Clear();
    // Each update takes 0.25 off the volume, from 1.0 to 0.75, 0.5, 0.25 and 0. Reaching 0 does
    // not stop the track; the update after it does.
    music.FadeOut(0, true, 0.25);
    for (int update = 1; update <= 4; ++update)
        music.Update();
    // Steps of 0.25 are exact in binary, so the comparison with zero can be exact too.
    EXPECT_EQ(music.Record(0)->volume, 0.0);
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 0u);
    music.Update();
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u);
    // The fifth update sends volume 0 once more before it stops the channel, so there are five
    // entries and not four.
    EXPECT_EQ(Volumes(), (std::vector<double> { 75, 50, 25, 0, 0 }));
    music.Update();
    EXPECT_EQ(Volumes().size(), 5u) << "the fade is over";

    music.FadeIn(0, 0, 0.5, false);
    music.Update();
    music.Update();
    music.Update();
    // Starting from 0 the steps give 0.5 and 1.0. The third update would reach 1.5 and is held at
    // 1.0.
    EXPECT_EQ(music.Record(0)->volume, 1.0) << "held at the maximum";
    EXPECT_EQ(Volumes().back(), 100);
}

TEST_F(BassMusic, FadeOutAllMarksEveryRecordAndUpdateSkipsTheEmptyOnes)
{
    AddTrack("music/a.wav", 1000, 1000);
    BassMusicInterface music(nullptr);
    ASSERT_TRUE(music.LoadMusic(2, "music/a.wav"));
    music.SetSongVolume(2, 0.5);
    log.Clear();
    music.FadeOutAll(false, 0.1);
    // Loading into id 2 made records for 0 and 1 as well. They take the fade speed although they
    // have no track, and a fade-out is stored as a negative speed.
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(music.Record(id)->fadeSpeed, -0.1) << id;
    music.Update();
    EXPECT_EQ(log.Count("BASS_ChannelSetAttributes"), 1u) << "only the loaded track";
}

TEST_F(BassMusic, TheVolumeGoesToTheStreamAndModuleSettings)
{
    BassMusicInterface music(nullptr);
    music.SetVolume(0.85);
    // The log is not cleared after the interface is made, so the list begins with a setting that
    // is not a volume. The volume 0.85 then goes out twice as 0.85 x 100 = 85.
    EXPECT_EQ(log.Of("BASS_SetConfig"),
              (std::vector<std::vector<double>> { { 0, 2000 }, { 6, 85 }, { 5, 85 } }));
}

TEST_F(BassMusic, ATrackThatEndsIsReportedOnce)
{
    AddTrack("music/short.wav", 500, 4);
    BassMusicInterface music(nullptr);
    ASSERT_TRUE(music.LoadMusic(0, "music/short.wav"));
    // The true at the end keeps the track from looping. Twenty frames then run well past its four.
    music.PlayMusic(0, 0, true);
    output.Pull(20);
    EXPECT_FALSE(music.IsPlaying(0));
    EXPECT_TRUE(music.TakeSongEnded());
    // Taking the flag also clears it, so whoever asks second is told nothing has ended.
    EXPECT_FALSE(music.TakeSongEnded());
}

TEST_F(BassMusic20, TheOldFormScalesGlobalVolumesAndCannotSeekFromTheEnd)
{
    AddTrack("music/a.wav", 1000, 100);
    BassMusicInterface music(nullptr);
    ASSERT_NE(GetBass(), nullptr);
    EXPECT_FALSE(GetBass()->newApi);
    // The older form starts on device -1, the default one, and takes four arguments.
    EXPECT_EQ(log.Of("BASS_Init"), (std::vector<std::vector<double>> { { -1, 44100, 0, 0 } }));
    music.SetVolume(1.0);
    // Full volume is sent as 40 for all three kinds of sound, so this form does not use the whole
    // range of 100.
    EXPECT_EQ(log.Of("BASS_SetGlobalVolumes"), (std::vector<std::vector<double>> { { 40, 40, 40 } }));
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    log.Clear();
    music.SeekMusicFromEnd(0, 10);
    // The request to seek from the end is dropped and the track's position is left as it is.
    EXPECT_EQ(log.Count("BASS_ChannelSetPosition"), 0u);
    EXPECT_FALSE(music.LoadMusic(1, "music/tune.mod"));
    EXPECT_EQ(log.Of("BASS_MusicLoad"), (std::vector<std::vector<double>> { { 0, 1, 0, 0, 4 } }));
}

// A library that lacks something needed ends in one message box and one exit with code 1. The exit
// is caught here, so the test can also check what remains usable afterwards.
TEST(BassMusicLoading, AMissingLibraryOrFunctionIsFatalWithExitCodeOne)
{
    // Each call builds a complete set and takes one function out, so a row fails for that function
    // alone.
    auto without = [](const char* name) {
        host::ModuleExports exports = host::Bass2xExports(host::Bass2xForm::Version22);
        exports.erase(name);
        return exports;
    };
    struct Row {
        const char* name;
        std::optional<host::ModuleExports> library;
        const char* message;
    };
    // Removing BASS_SetVolume is enough for the last row, as the newer form has no
    // BASS_SetGlobalVolumes to fall back on.
    host::ModuleExports neitherVolume = without("BASS_SetVolume");
    const Row rows[] = {
        { "no library", std::nullopt, "Can't find bass.dll." },
        { "a required function missing", without("BASS_SampleStop"), "BASS_SampleStop function not found in bass.dll" },
        { "no volume call at all", neitherVolume, "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty library entry makes the module impossible to find. The three scopes belong to
        // one row and are undone before the next.
        const auto library = host::OverrideModule(host::Bass2xModuleName, row.library);
        host::MessageBoxAnswerer answerer;
        const auto answererScope = host::InstallMessageBoxAnswerer(answerer);
        std::vector<int> exitCodes;
        // The replaced exit records the code and returns, so the constructor goes on after the
        // failure and the later calls meet an interface without a library.
        const auto exitScope = InstallBassFatalExit([&](int code) { exitCodes.push_back(code); });
        {
            // The block ends the interface before the user count is read; a failed start must not
            // leave a user behind.
            BassMusicInterface music(nullptr);
            EXPECT_FALSE(music.LoadMusic(0, "music/a.ogg"));
            EXPECT_EQ(GetBass(), nullptr);
        }
        // One box in all: the later LoadMusic fails quietly.
        ASSERT_EQ(answerer.calls.size(), 1u);
        EXPECT_EQ(answerer.calls[0].caption, "Error");
        EXPECT_EQ(answerer.calls[0].text, row.message);
        EXPECT_EQ(exitCodes, std::vector<int> { 1 });
        EXPECT_EQ(BassUserCount(), 0);
    }
}

TEST_F(BassMusic, EffectsAndMusicOfTheAlternativePathShareOneOutput)
{
    // Its address serves as a window handle, which only has to be non-null here.
    int window = 0;
    host::RegisterDSoundModule();
    const host::ModuleHandle dsound = host::LoadModule(host::DSoundModuleName);
    pakScope.pak->files["sfx/beep.wav"] = { test::MonoWave({ 300, 300 }), 1 };
    AddTrack("music/a.wav", 1000, 100);
    {
        DSoundManager sounds(&window, dsound);
        BassMusicInterface music(&window);
        ASSERT_TRUE(sounds.Initialized());
        ASSERT_EQ(sounds.FindOrLoadSound("sfx/beep"), 0);
        ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
        music.SetVolume(1.0);
        music.PlayMusic(0, 0, false);
        ASSERT_TRUE(sounds.GetSoundInstance(0)->Play(false, true));
        // In the first two frames the effect adds to the music, 300 + 1000 = 1300 on both sides.
        // The effect has two frames, so the third carries the music alone.
        EXPECT_EQ(output.Pull(3), std::vector<int16_t>({ 1300, 1300, 1300, 1300, 1000, 1000 }));
    }
    // The manager holds the module handle, so the block above ends the manager before the library
    // is let go.
    host::FreeModule(dsound);
}

} // namespace
} // namespace Vorn
