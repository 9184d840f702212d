/*
 * Tests the BASS 2.4 music interface against a recording library. Tracks are constant waves in a
 * memory pak, so the level of a pulled frame tells which track plays and at what volume. The
 * fixture's log gives the exact values sent to the library. Fades advance only through Update, one
 * step per call, while a track's end comes from pulling frames past its last one and is then
 * collected with TakeSongEnded. Many tests clear the log right before the step they measure, so
 * that earlier calls do not count.
 */
#include "VornAppFramework/sound/Bass24MusicInterface.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// The music interface on the recording library, tracks served by a memory pak.
class Bass24Music : public test::RecordedBass24 {
protected:
    // The members are already constructed here, so this drops the calls made while the library was
    // being loaded.
    Bass24Music() { log.Clear(); }

    void AddTrack(const std::string& name, int16_t level, size_t frames)
    {
        // Every frame has the same level, so a changed level in the output can only come from the
        // volume or the mix.
        pakScope.pak->files[name] = { test::MonoWave(std::vector<int16_t>(frames, level)), 1 };
    }
    // The volume argument of each BASS_ChannelSetAttribute, as single precision.
    std::vector<float> Volumes()
    {
        std::vector<float> volumes;
        for (const auto& call : log.Of("BASS_ChannelSetAttribute")) {
            if (call[1] == host::BassAttribVolume)
                volumes.push_back(static_cast<float>(call[2]));
        }
        return volumes;
    }
    // The values given to one BASS_SetConfig option.
    std::vector<double> Config(uint32_t option)
    {
        std::vector<double> values;
        for (const auto& call : log.Of("BASS_SetConfig")) {
            if (call[0] == option)
                values.push_back(call[1]);
        }
        return values;
    }

    test::MemoryPakScope pakScope;
    // Declared after the pak so that it is destroyed first, while the files behind its streams are
    // still there.
    Bass24MusicInterface music;
};

TEST_F(Bass24Music, LoadMusicGrowsTheTableToTheIdAndRefusesATakenOne)
{
    AddTrack("music/a.wav", 1000, 4);
    AddTrack("music/b.wav", 1000, 4);
    test::TempFolder disk { "vorn-music" };
    const std::string diskTrack = disk.Write("c.wav", test::MonoWave({ 1, 2 }));

    EXPECT_TRUE(music.LoadMusic(5, "music/a.wav"));
    for (int id = 0; id < 5; ++id)
        EXPECT_FALSE(music.IsLoaded(id)) << id;
    EXPECT_TRUE(music.IsLoaded(5));
    EXPECT_FALSE(music.LoadMusic(5, "music/b.wav")) << "the id holds a track";
    EXPECT_FALSE(music.LoadMusic(-1, "music/b.wav"));
    EXPECT_FALSE(music.LoadMusic(2, "music/missing.ogg"));
    EXPECT_FALSE(music.IsLoaded(2));
    EXPECT_TRUE(music.LoadMusic(3, diskTrack)) << "from the disk when the pak lacks it";

    // Only a.wav has come from the pak so far. The refused loads for the taken id and for -1
    // create no stream at all, or these counts would be higher.
    EXPECT_EQ(log.Count("BASS_StreamCreateFileUser"), 1u);
    EXPECT_EQ(log.Count("BASS_StreamCreateFile"), 2u) << "the missing track and the disk one";
    const auto syncs = log.Of("BASS_ChannelSetSync");
    // Only the loads into 5 and 3 succeeded, and each of them gets one sync for the end of its
    // stream.
    ASSERT_EQ(syncs.size(), 2u);
    for (const auto& sync : syncs)
        EXPECT_EQ(sync[1], host::BassSyncEnd);

    music.UnloadMusic(5);
    EXPECT_FALSE(music.IsLoaded(5));
    EXPECT_TRUE(music.LoadMusic(5, "music/b.wav"));
    music.UnloadAllMusic();
    EXPECT_FALSE(music.IsLoaded(3));
    // One stream is freed by UnloadMusic, and two by UnloadAllMusic: the tracks in 3 and in the
    // reused 5.
    EXPECT_EQ(log.Count("BASS_StreamFree"), 3u);
}

TEST_F(Bass24Music, ATrackPlayedOnceEndsOnceAndTheNextOneFollows)
{
    AddTrack("music/music0.wav", 1000, 3);
    AddTrack("music/music1.wav", 2000, 3);
    ASSERT_TRUE(music.LoadMusic(0, "music/music0.wav"));
    ASSERT_TRUE(music.LoadMusic(1, "music/music1.wav"));
    music.SetSongMaxVolume(1, 0.5);

    music.PlayMusic(0, 0, true);
    EXPECT_EQ(Volumes().back(), 1.0f) << "at the track's maximum";
    EXPECT_EQ(Pull(2), test::Levels(4, 1000));
    EXPECT_FALSE(music.TakeSongEnded());
    // The track has three frames and two are gone, so this pull gets one frame of 1000 and one
    // frame of silence.
    EXPECT_EQ(Pull(2), (std::vector<int16_t> { 1000, 1000, 0, 0 }));
    EXPECT_FALSE(music.IsPlaying(0));
    EXPECT_TRUE(music.TakeSongEnded());
    EXPECT_FALSE(music.TakeSongEnded()) << "once per end";

    // The game's play list starts the next track when an end is reported.
    int current = 0;
    for (int update = 0; update < 3; ++update) {
        // The end was already taken above, so the first round moves on because nothing plays. If
        // StopAllMusic reported an end of its own, a later round would move on again and the list
        // would skip past track 1.
        if (music.TakeSongEnded() || (update == 0 && !music.IsPlaying(current))) {
            current += 1;
            music.StopAllMusic();
            music.PlayMusic(current, 0, true);
        }
        music.Update();
    }
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(music.IsPlaying(1));
    // 2000 times the maximum of 0.5 gives 1000.
    EXPECT_EQ(Pull(1), test::Levels(2, 1000)) << "the next track at its maximum volume of 0.5";
}

TEST_F(Bass24Music, FadeOutReachesSilenceOnTheFourthUpdateAndStopsOnTheFifth)
{
    AddTrack("music/a.wav", 1000, 4);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    music.PlayMusic(0, 0, false);
    music.FadeOut(0, true, 0.25);
    log.Clear();
    for (int update = 1; update <= 4; ++update)
        music.Update();
    // The volume starts at 1.0 and loses 0.25 on each update. These steps are exact in single
    // precision, so they can be compared for equality.
    EXPECT_EQ(Volumes(), (std::vector<float> { 0.75f, 0.5f, 0.25f, 0.0f }));
    EXPECT_TRUE(music.IsPlaying(0));
    // Silence and the stop are separate steps: the fourth update sends 0.0 while the track still
    // plays, and this one stops it.
    music.Update();
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u);
    EXPECT_FALSE(music.IsPlaying(0));
    music.Update();
    // The fifth update sent one more volume along with the stop. The sixth sends none.
    EXPECT_EQ(Volumes().size(), 5u) << "the fade is over";

    // A silent track does not fade out.
    music.StopMusic(0);
    music.FadeOut(0, false, 0.25);
    log.Clear();
    music.Update();
    EXPECT_TRUE(Volumes().empty());
}

TEST_F(Bass24Music, FadeInRisesFromSilenceToTheTrackMaximum)
{
    AddTrack("music/a.wav", 1000, 4);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    music.StopMusic(0);
    music.SetSongMaxVolume(0, 0.5);
    // With 0.2 added per update the volume goes to 0.2 and 0.4, and then 0.6 is cut to the track's
    // maximum of 0.5. The fade ends there, so the last two of the five updates send nothing.
    music.FadeIn(0, 0, 0.2, false);
    EXPECT_TRUE(music.IsPlaying(0));
    log.Clear();
    for (int update = 0; update < 5; ++update)
        music.Update();
    EXPECT_EQ(Volumes(), (std::vector<float> { 0.2f, 0.4f, 0.5f }));

    // The fade starts from the 0.5 reached above: 0.25, then 0.0. Without a stop at the end the
    // third update sends 0.0 again and the track goes on.
    music.FadeOutAll(false, 0.25);
    log.Clear();
    music.Update();
    music.Update();
    music.Update();
    EXPECT_EQ(Volumes(), (std::vector<float> { 0.25f, 0.0f, 0.0f }));
    EXPECT_TRUE(music.IsPlaying(0)) << "kept playing, silent";
}

TEST_F(Bass24Music, TheMasterFadeMovesTheLibraryVolumeLinearlyOverItsUpdates)
{
    music.FadeMasterVolume(0.0, 50);
    // Two updates more than the fade needs, to show that nothing is sent once it is over.
    for (int update = 0; update < 52; ++update)
        music.Update();
    const std::vector<double> streamVolumes = Config(host::BassConfigStreamVolume);
    EXPECT_EQ(Config(host::BassConfigMusicVolume), streamVolumes);
    ASSERT_EQ(streamVolumes.size(), 50u) << "one per update of the fade";
    for (size_t step = 0; step < streamVolumes.size(); ++step) {
        SCOPED_TRACE(step + 1);
        // 10000 spread over 50 updates is 200 per step: 9800 after the first and 5000 after the
        // 25th. The tolerance of 1 allows for rounding to whole library units.
        EXPECT_NEAR(streamVolumes[step], 10000.0 - 200.0 * static_cast<double>(step + 1), 1.0);
    }
    EXPECT_EQ(streamVolumes.back(), 0.0);
}

TEST_F(Bass24Music, SetVolumeSetsTheStreamAndModuleVolumes)
{
    struct Row {
        float scale;
        double volume;
        double library;
    };
    // The library value is volume times scale times 10000, kept between 0 and 10000. So 0.85
    // becomes 8500, 1.0 at scale 0.5 becomes 5000, 2.0 stays at 10000 and -1.0 becomes 0.
    static const Row rows[] = {
        { 1.0f, 0.85, 8500 }, { 1.0f, 0.0, 0 }, { 1.0f, 1.0, 10000 },
        { 0.5f, 1.0, 5000 },  { 1.0f, 2.0, 10000 }, { 1.0f, -1.0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        log.Clear();
        music.volumeScale = row.scale;
        music.SetVolume(row.volume);
        EXPECT_EQ(log.Of("BASS_SetConfig"), (std::vector<std::vector<double>> { { host::BassConfigMusicVolume, row.library },
                                                                             { host::BassConfigStreamVolume, row.library } }));
    }
}

TEST_F(Bass24Music, PausedTracksResumeWhereTheyWere)
{
    AddTrack("music/a.wav", 1000, 8);
    AddTrack("music/b.wav", 2000, 8);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    ASSERT_TRUE(music.LoadMusic(1, "music/b.wav"));
    music.PlayMusic(0, 0, true);
    Pull(2);

    music.PauseAllMusic();
    EXPECT_FALSE(music.IsPlaying(0));
    EXPECT_TRUE(music.IsActive(0)) << "paused counts as active";
    EXPECT_FALSE(music.IsActive(1));
    EXPECT_EQ(Pull(1), test::Levels(2, 0));
    music.ResumeAllMusic();
    EXPECT_TRUE(music.IsPlaying(0));
    EXPECT_FALSE(music.IsPlaying(1)) << "a track that was not paused stays stopped";
    // One play comes from PlayMusic and one from resuming track 0. Starting the stopped track 1
    // would have made it three.
    EXPECT_EQ(log.Count("BASS_ChannelPlay"), 2u);

    log.Clear();
    music.PauseMusic(0);
    music.PauseMusic(1);
    EXPECT_EQ(log.Count("BASS_ChannelPause"), 1u) << "only a playing track pauses";
    music.ResumeMusic(0);
    EXPECT_TRUE(music.IsPlaying(0));

    music.PauseAllForSuspend(true);
    EXPECT_FALSE(music.IsPlaying(0));
    music.PauseAllForSuspend(false);
    EXPECT_TRUE(music.IsPlaying(0));
}

TEST_F(Bass24Music, APakTrackStreamsThroughItsFileAndSeeksFromTheEnd)
{
    AddTrack("music/long.wav", 1000, 100);
    ASSERT_TRUE(music.LoadMusic(0, "music/long.wav"));
    EXPECT_EQ(pakScope.pak->opened, std::vector<std::string> { "music/long.wav" });
    music.PlayMusic(0, 0, true);
    music.SeekMusicFromEnd(0, 20);
    const auto seeks = log.Of("BASS_ChannelSetPosition");
    ASSERT_EQ(seeks.size(), 1u);
    // The position is counted in bytes: 100 mono frames of 16 bits are 200 bytes, so 20 from the
    // end is byte 180. That is frame 90, which leaves ten frames to play.
    EXPECT_EQ(seeks[0][1], 200 - 20);
    EXPECT_EQ(Pull(10), test::Levels(20, 1000));
    // The ten frames are used up, and asking for one more runs into the end and fires its sync.
    Pull(1);
    EXPECT_TRUE(music.TakeSongEnded()) << "ten frames were left";

    // A seek before the start is refused by the library and changes nothing.
    music.PlayMusic(0, 0, true);
    music.SeekMusicFromEnd(0, 1000000);
    EXPECT_TRUE(music.IsPlaying(0));

    // The second argument is where the track starts, and it is sent as it is.
    music.PlayMusic(0, 100, true);
    EXPECT_EQ(log.Of("BASS_ChannelSetPosition").back()[1], 100) << "an offset is a byte position";
}

TEST_F(Bass24Music, CopyMusicLoadsTheSameTracksIntoTheSameIds)
{
    AddTrack("music/a.wav", 1000, 4);
    AddTrack("music/b.wav", 1000, 4);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    ASSERT_TRUE(music.LoadMusic(3, "music/b.wav"));
    Bass24MusicInterface copy;
    ASSERT_TRUE(copy.CopyMusicFrom(music));
    EXPECT_TRUE(copy.IsLoaded(0));
    EXPECT_FALSE(copy.IsLoaded(1));
    EXPECT_TRUE(copy.IsLoaded(3));
    // A plain MusicInterface as the source makes the copy fail instead of reporting an empty
    // success.
    MusicInterface silent;
    EXPECT_FALSE(copy.CopyMusicFrom(silent));
}

TEST_F(Bass24Music, StallAndAmplifyReachTheLibrary)
{
    AddTrack("music/a.wav", 1000, 4);
    ASSERT_TRUE(music.LoadMusic(0, "music/a.wav"));
    music.SetStallExpected(true);
    music.SetStallExpected(false);
    // Only turning the stall on asks the library to fill its buffers ahead. Turning it off sends
    // nothing.
    EXPECT_EQ(log.Of("BASS_Update"), (std::vector<std::vector<double>> { { 200 } }));
    music.SetSongAmplify(0, 1.5);
    const auto attributes = log.Of("BASS_ChannelSetAttribute");
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes.back()[1], host::BassAttribMusicAmplify);
    // The factor is sent as a percentage: 1.5 becomes 150.
    EXPECT_EQ(attributes.back()[2], 150.0);
    music.UpdateMusicBuffer(0, 300);
    EXPECT_EQ(log.Of("BASS_ChannelUpdate").back()[1], 300);
}

} // namespace
} // namespace Vorn
