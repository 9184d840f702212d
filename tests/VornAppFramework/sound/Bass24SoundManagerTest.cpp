/*
 * Drives the BASS 2.4 sound manager through a recorded library and a device that moves on only
 * when a test pulls frames. A test puts sounds into the memory pak, makes a manager, asks it for
 * ids and then for instances to play, and checks the ids, the sample bytes held, the record fields
 * and the number of library calls. Decoded Ogg sounds go through a cache folder on disk, which the
 * fixture points at a temporary place through the global CacheFolder and puts back afterwards. The
 * pak, the app flags and the test clock have to be set before the call that reads them.
 */
#include "VornAppFramework/sound/Bass24SoundManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/sound/Bass24MusicInterface.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "host/fs/Fs.h"
#include "host/time/Time.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// The manager with its records in reach.
class InspectedManager : public Bass24SoundManager {
public:
    // The cast turns a negative id into a huge index, so at() throws for it just as for an id past
    // the end, and a wrong id in a test cannot read outside the table.
    DefSoundInfo& Sound(int id) { return *sounds.at(static_cast<size_t>(id)); }
};

using test::SourceSeconds;

// The library on a manual device, sounds served by a memory pak, and a cache folder of its own.
class Bass24Sounds : public test::RecordedBass24 {
protected:
    // The old folder is saved in the initializer list, before the body changes the global.
    // Swapping the two would save the temporary folder, and later tests would go on using it.
    Bass24Sounds() : previousCacheFolder(CacheFolder) { SetCacheFolder(cacheFolder); }
    // The body runs before the members are destroyed, so the global has stopped pointing into the
    // temporary folder by the time temp goes away.
    ~Bass24Sounds() override { CacheFolder = previousCacheFolder; }

    void AddSound(const std::string& name, const std::string& bytes, int64_t seconds = SourceSeconds)
    {
        pakScope.pak->files[name] = { bytes, seconds };
    }

    // Members are built in the order they are declared: cacheFolder reads temp.path, so temp has
    // to stay above it.
    test::TempFolder temp { "vorn-sounds" };
    std::string cacheFolder = temp.path + "cache/";
    std::string previousCacheFolder;
    test::MemoryPakScope pakScope;
};

// Ids go out from 255 downwards. The count of sample loads tells a sound that was found from one
// loaded a second time, which the returned id alone would not show.
TEST_F(Bass24Sounds, FindOrLoadSoundFillsFromTheTopAndFindsTheExactNameAgain)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1, 2 }));
    AddSound("sfx/b.wav", test::MonoWave({ 3 }));
    InspectedManager sounds;
    ASSERT_TRUE(sounds.Initialized());

    EXPECT_EQ(sounds.FindOrLoadSound("sfx/a.wav"), 255);
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/a.wav"), 255);
    EXPECT_EQ(log.Count("BASS_SampleLoad"), 1u) << "found, not loaded again";
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/b.wav"), 254);
    EXPECT_EQ(sounds.FindOrLoadSound("SFX/A.WAV"), -1) << "names are compared with case";
    // The free id is 0 although loads by name have been filling from 255, so the two searches
    // start from opposite ends of the table.
    EXPECT_EQ(sounds.GetFreeSoundId(), 0);
    EXPECT_EQ(sounds.GetNumSounds(), 2);
    // Three 16-bit mono samples are held, two in a and one in b: 3 x 2 = 6 bytes.
    EXPECT_EQ(sounds.GetSampleMemory(), 6);

    sounds.ReleaseSound(255);
    EXPECT_EQ(log.Count("BASS_SampleFree"), 1u);
    EXPECT_EQ(sounds.GetNumSounds(), 1);
    // The search by name has to go past the hole left at 255 and find b at 254. Taking the first
    // free id straight away would load b twice.
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/b.wav"), 254);
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/a.wav"), 255);
}

TEST_F(Bass24Sounds, ASoundThatFailsToLoadLeavesItsIdFreeForTheNextTry)
{
    AddSound("sfx/text.wav", "not a sound at all");
    InspectedManager sounds;

    // The pak has no late.wav yet. It is added further down under the same name, to show that the
    // first failure is not remembered.
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/late.wav"), -1);
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/text.wav"), -1);
    // A load into a chosen id goes through the same failure, so id 7 has to come out as empty as
    // 255.
    EXPECT_FALSE(sounds.LoadSound(7, "sfx/text.wav"));
    EXPECT_EQ(sounds.FindOrLoadSound(""), -1) << "an empty name is no sound";
    EXPECT_EQ(sounds.GetNumSounds(), 0);
    // An empty name marks the record as unused. If the name stayed after a failed load, the next
    // search would match it and give back an id with no sample behind it.
    EXPECT_EQ(sounds.Sound(255).name, "");
    EXPECT_EQ(sounds.Sound(7).name, "");

    AddSound("sfx/late.wav", test::MonoWave({ 5 }));
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/late.wav"), 255) << "tried again, not answered with a dead id";
    EXPECT_NE(sounds.GetSoundInstance(255), nullptr);
}

// Each row lists what the pak holds, the name asked for and the file that should be read. The mp3
// row fails because a bare name is tried with .ogg and .wav and with no other ending.
TEST_F(Bass24Sounds, ANameWithoutExtensionTakesTheOggThenTheWave)
{
    struct Row {
        const char* name;
        std::vector<std::string> files;
        const char* given;
        const char* loaded; // null: the load fails
    };
    const Row rows[] = {
        { "both present", { "sfx/x.ogg", "sfx/x.wav" }, "sfx/x", "sfx/x.ogg" },
        { "only the wave", { "sfx/x.wav" }, "sfx/x", "sfx/x.wav" },
        { "only the ogg", { "sfx/x.ogg" }, "sfx/x", "sfx/x.ogg" },
        { "neither", { "sfx/x.mp3" }, "sfx/x", nullptr },
        { "an extension of its own", { "sfx/x.ogg", "sfx/x.wav" }, "sfx/x.wav", "sfx/x.wav" },
        { "an extension's case is kept", { "sfx/x.WAV" }, "sfx/x.WAV", "sfx/x.WAV" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one pak, so a file left from the row before could satisfy a name that
        // should fail or should fall through to the wave.
        pakScope.pak->files.clear();
        for (const std::string& file : row.files)
            AddSound(file, file.find(".ogg") != std::string::npos ? test::OggTone() : test::MonoWave({ 1 }));
        InspectedManager sounds;
        // With the cache on, filePath of an Ogg sound becomes the path of its cached wave, as the
        // click test below shows. Switching it off leaves the source's path there to compare.
        sounds.wavCache = false;
        const int id = sounds.FindOrLoadSound(row.given);
        if (row.loaded == nullptr) {
            EXPECT_EQ(id, -1);
            // There is no record to look at after a failed load, as id is -1 and Sound(-1) would
            // throw.
            continue;
        }
        ASSERT_EQ(id, 255);
        EXPECT_EQ(sounds.Sound(id).filePath, row.loaded);
        // The record keeps the name as it was asked for, not the file that was found, so that a
        // second request with the same short name matches.
        EXPECT_EQ(sounds.Sound(id).name, row.given);
    }
}

// Four managers run one after the other over the same folder: the first writes the cache, the
// second reads it, the third finds it stale, and the last has no source at all. Each starts with
// an empty table, so what carries over is the file on disk.
TEST_F(Bass24Sounds, AnOggSourceIsDecodedOnceIntoAWaveCacheStampedWithItsTime)
{
    AddSound("sfx/click.ogg", test::OggTone());
    const std::string cachePath = cacheFolder + "sfx/click.wav";
    {
        InspectedManager sounds;
        ASSERT_EQ(sounds.FindOrLoadSound("sfx/click"), 255);
        EXPECT_EQ(sounds.Sound(255).filePath, cachePath);
        // The cache file gets the time of the source rather than the time of writing. Equality of
        // the two is what marks the cache as current.
        EXPECT_EQ(GetDiskFileDate(cachePath), SourceSeconds);
    }
    const std::string cache = test::ReadFile(cachePath);
    // A header of 44 bytes and 2205 mono samples of two bytes make 4454 bytes.
    ASSERT_EQ(cache.size(), 44u + 2205 * 2);
    struct Field {
        const char* name;
        size_t offset;
        uint32_t value;
        bool wide;
    };
    // The sizes follow from the data: 2205 x 2 = 4410 bytes of samples, and the RIFF size is 36 +
    // 4410 = 4446, the file less its first eight bytes. Bytes per second are 22050 x 2 = 44100.
    static const Field fields[] = {
        { "RIFF size", 4, 36 + 2205 * 2, true },  { "format size", 16, 16, true },
        { "format tag", 20, 1, false },           { "channels", 22, 1, false },
        { "rate", 24, 22050, true },              { "bytes per second", 28, 44100, true },
        { "block size", 32, 2, false },           { "bits", 34, 16, false },
        { "data size", 40, 2205 * 2, true },
    };
    EXPECT_EQ(cache.substr(0, 4), "RIFF");
    EXPECT_EQ(cache.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(cache.substr(36, 4), "data");
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.wide ? test::Get32(cache, field.offset) : test::Get16(cache, field.offset), field.value);
    }

    // The next run reads the cache, not the source: a cache of three frames with the same stamp
    // proves which was read.
    ASSERT_TRUE(WriteBytesToDiskFile(cachePath, test::MonoWave({ 1, 2, 3 }, 22050).data(), 44 + 6));
    // Writing the file gave it the present time, which would make it look stale. Stamping it again
    // keeps it matching the source.
    ASSERT_TRUE(SetFileDate(cachePath, SourceSeconds));
    pakScope.pak->opened.clear();
    {
        InspectedManager sounds;
        ASSERT_EQ(sounds.FindOrLoadSound("sfx/click"), 255);
        // Three samples of two bytes: the short cache was read. Decoding the source would have
        // given 4410.
        EXPECT_EQ(sounds.GetSampleMemory(), 6);
        EXPECT_EQ(sounds.Sound(255).filePath, cachePath);
        EXPECT_TRUE(pakScope.pak->opened.empty());
    }

    // A source with another time is decoded again and the cache written anew.
    pakScope.pak->files["sfx/click.ogg"].seconds = SourceSeconds + 60;
    {
        InspectedManager sounds;
        ASSERT_EQ(sounds.FindOrLoadSound("sfx/click"), 255);
        EXPECT_EQ(sounds.GetSampleMemory(), 2205 * 2);
        EXPECT_EQ(GetDiskFileDate(cachePath), SourceSeconds + 60);
        EXPECT_EQ(test::ReadFile(cachePath).size(), 44u + 2205 * 2);
    }

    // Without its source a sound does not load, cache or not.
    pakScope.pak->files.clear();
    // The cache is still on disk with a matching stamp here, yet the load fails, because the
    // source's time is needed to judge the cache.
    InspectedManager sounds;
    EXPECT_EQ(sounds.FindOrLoadSound("sfx/click"), -1);
}

// A name that leads out of the cache folder costs the sound its cache file and nothing else: it
// still loads, and its record names the source. The names cover parent steps, both kinds of
// leading slash and a link inside the folder.
TEST_F(Bass24Sounds, CacheFilesAreWrittenOnlyInsideTheCacheFolder)
{
    const std::string outside = temp.path + "outside/";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(cacheFolder);
    // The name linked/escape looks harmless as text, and only following the link shows that it
    // ends outside. The cache folder is made first because the link needs an existing parent.
    std::filesystem::create_symlink(outside, cacheFolder + "linked");

    struct Row {
        const char* name;
        bool cached;
    };
    static const Row rows[] = {
        { "sfx/fine", true },
        { "../escape", false },
        { "sfx/../../escape", false },
        { "/abs/escape", false },
        { "\\abs\\escape", false },
        { "linked/escape", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = std::string(row.name) + ".ogg";
        AddSound(source, test::OggTone());
        InspectedManager sounds;
        ASSERT_EQ(sounds.FindOrLoadSound(row.name), 255) << "the sound itself loads";
        EXPECT_EQ(sounds.GetSampleMemory(), 2205 * 2);
        EXPECT_EQ(sounds.Sound(255).filePath, row.cached ? cacheFolder + row.name + ".wav" : source);
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    // Both rows with parent steps would land here: cache/../escape and cache/sfx/../../escape come
    // to the same file, so one check covers the two.
    EXPECT_FALSE(std::filesystem::exists(temp.path + "escape.wav"));
    EXPECT_FALSE(std::filesystem::exists("/abs"));
}

TEST_F(Bass24Sounds, ACacheThatCannotBeWrittenLeavesNothingAndKeepsTheSound)
{
    // A plain file where the cache's folder would go.
    std::filesystem::create_directories(cacheFolder);
    const std::string blocker = cacheFolder + "sfx";
    // With a file called sfx in the way, the folder sfx/ cannot be made, so the write of
    // sfx/click.wav has to fail.
    ASSERT_TRUE(WriteBytesToDiskFile(blocker, "x", 1));
    AddSound("sfx/click.ogg", test::OggTone());

    InspectedManager sounds;
    ASSERT_EQ(sounds.FindOrLoadSound("sfx/click"), 255);
    EXPECT_EQ(sounds.Sound(255).filePath, "sfx/click.ogg");
    EXPECT_NE(sounds.GetSoundInstance(255), nullptr);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder))
        names.push_back(entry.path().filename().string());
    // The blocker is the sole entry, so the failed write left no partial or temporary file beside
    // it.
    EXPECT_EQ(names, std::vector<std::string> { "sfx" });
    EXPECT_EQ(test::ReadFile(blocker), "x");
}

// A deferred sound takes its id and record at once, while its sample waits for the first request
// for an instance. Unloading an idle sample keeps the id, and the next request loads it again.
TEST_F(Bass24Sounds, DeferredSoundsLoadOnFirstPlayAndIdleOnesCanBeUnloaded)
{
    AddSound("sfx/a.wav", test::MonoWave({ 100, 200, 300, 400 }));
    VornAppBase app;
    // The app is not handed to the manager, which reads the flag from shared state. It has to be
    // set before FindOrLoadSound, or the sample would be loaded there.
    app.deferLoading = true;
    InspectedManager sounds;

    ASSERT_EQ(sounds.FindOrLoadSound("sfx/a.wav"), 255);
    EXPECT_EQ(log.Count("BASS_SampleLoad"), 0u);
    EXPECT_FALSE(sounds.Sound(255).loaded);
    EXPECT_EQ(sounds.GetSampleMemory(), 0);

    SoundInstance* shot = sounds.GetSoundInstance(255);
    ASSERT_NE(shot, nullptr);
    // Asking for the instance did the loading, before Play was called.
    EXPECT_EQ(log.Count("BASS_SampleLoad"), 1u);
    ASSERT_TRUE(shot->Play(false, true));
    // Eight frames run past the four of the sample, so the shot is over when the unloadable sounds
    // are collected.
    Pull(8);

    // The finished shot is collected first, so the sample counts as idle.
    std::vector<SoundEnumEntry> entries;
    sounds.CollectUnloadableSounds(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, sounds.Sound(255).lastUse);
    // Unloading gives back the bytes it freed: four samples of two bytes.
    EXPECT_EQ(entries[0].unload(entries[0].object), 8);
    EXPECT_FALSE(sounds.Sound(255).loaded);
    EXPECT_NE(sounds.GetSoundInstance(255), nullptr) << "loaded again when played";
    EXPECT_EQ(log.Count("BASS_SampleLoad"), 2u);

    // Without deferred loading the sample loads at once and nothing is offered for unloading.
    InspectedManager eager;
    // The app's deferLoading is still true, so the manager's own switch is enough to turn deferral
    // off.
    eager.allowDeferred = false;
    ASSERT_EQ(eager.FindOrLoadSound("sfx/a.wav"), 255);
    EXPECT_TRUE(eager.Sound(255).loaded);
    entries.clear();
    eager.CollectUnloadableSounds(entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(Bass24Sounds, ThirtyTwoChannelsAreRecycledAndFinishedShotsCollected)
{
    // The clean-up of finished shots goes by the clock. A test clock keeps the first half within
    // one second however slowly the test runs.
    host::TestClock clock(0);
    const auto clockScope = host::InstallTestClock(clock);
    AddSound("sfx/short.wav", test::MonoWave({ 1000, 2000 }));
    InspectedManager sounds;
    const int id = sounds.FindOrLoadSound("sfx/short.wav");
    ASSERT_GE(id, 0);

    std::vector<SoundInstance*> kept;
    for (int i = 0; i < 32; ++i) {
        kept.push_back(sounds.GetSoundInstance(id));
        ASSERT_NE(kept.back(), nullptr) << i;
        // Looping and not released on their own, the 32 instances keep their channels until
        // someone releases them.
        kept.back()->Play(true, false);
    }
    EXPECT_EQ(sounds.GetSoundInstance(id), nullptr) << "every channel busy";
    kept[5]->Release();
    EXPECT_NE(sounds.GetSoundInstance(id), nullptr) << "the released channel is taken";
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u);
    sounds.ReleaseChannels();
    // One stop from the channel recycled above and 32 from releasing them all.
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 33u);

    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(sounds.GetSoundInstance(id)->Play(false, true));
    // Four frames are enough to finish the two-frame sample on all channels, but nothing has
    // collected the shots yet.
    Pull(4);
    log.Clear();
    // Within the second, only the channel handed out is cleared.
    EXPECT_NE(sounds.GetSoundInstance(id), nullptr);
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u);
    // After it, the clean-up collects every finished shot at once.
    clock.AdvanceMs(1001);
    EXPECT_NE(sounds.GetSoundInstance(id), nullptr);
    // The log was not cleared in between: one stop from the request within the second, and 31 from
    // the finished shots that were left.
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 32u);
}

TEST_F(Bass24Sounds, StopSoundStopsOnlyTheFireAndForgetCopiesOfTheSound)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1000 }));
    AddSound("sfx/b.wav", test::MonoWave({ 1000 }));
    InspectedManager sounds;
    const int a = sounds.FindOrLoadSound("sfx/a.wav");
    const int b = sounds.FindOrLoadSound("sfx/b.wav");
    SoundInstance* kept = sounds.GetSoundInstance(a);
    SoundInstance* shot = sounds.GetSoundInstance(a);
    SoundInstance* other = sounds.GetSoundInstance(b);
    // The second argument of Play makes the difference: kept and shot play the same sound, but
    // only shot is marked to release itself.
    kept->Play(true, false);
    shot->Play(true, true);
    other->Play(true, true);

    sounds.StopSound(a);
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u);
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_TRUE(other->IsPlaying());
}

TEST_F(Bass24Sounds, StopAllSoundsSilencesEverythingAndStillCollectsTheShots)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1000 }));
    InspectedManager sounds;
    const int id = sounds.FindOrLoadSound("sfx/a.wav");
    SoundInstance* shot = sounds.GetSoundInstance(id);
    SoundInstance* kept = sounds.GetSoundInstance(id);
    shot->Play(true, true);
    kept->Play(true, false);

    sounds.StopAllSounds();
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_FALSE(kept->IsPlaying());
    // The mark has to survive the stop. Without it the shot's channel would count as held by a
    // caller and could not be taken back.
    EXPECT_TRUE(shot->IsAutoRelease());
    EXPECT_FALSE(kept->IsAutoRelease());
    EXPECT_EQ(Pull(2), test::Levels(4, 0));
    EXPECT_NE(sounds.GetSoundInstance(id), nullptr);
    EXPECT_EQ(log.Count("BASS_ChannelStop"), 1u) << "the stopped shot's channel is taken back";
}

TEST_F(Bass24Sounds, IdsOutsideTheTableAreRefused)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1 }));
    InspectedManager sounds;
    // The first id on either side of the table, and one far beyond it.
    for (int id : { -1, 256, 1000 }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(sounds.LoadSound(id, "sfx/a.wav"));
        EXPECT_FALSE(sounds.SetBaseVolume(id, 0.5));
        EXPECT_FALSE(sounds.SetBasePan(id, 100));
        EXPECT_EQ(sounds.GetSoundInstance(id), nullptr);
        // There is no result to check here; the call has to return without touching a record.
        sounds.ReleaseSound(id);
    }
    EXPECT_TRUE(sounds.LoadSound(255, "sfx/a.wav"));
    EXPECT_TRUE(sounds.SetBaseVolume(255, 0.5));
    EXPECT_EQ(sounds.Sound(255).baseVolume, 0.5);
}

TEST_F(Bass24Sounds, SampleMemoryInUseFollowsLastUseAndWhatPlays)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1, 2, 3, 4 }));
    AddSound("sfx/b.wav", test::MonoWave({ 1, 2, 3, 4, 5, 6 }));
    VornAppBase app;
    InspectedManager sounds;
    // The update count dates each use: a is used at 10 and b at 20, so the range 0 to 15 holds a's
    // 8 bytes and 15 to 21 holds b's 12.
    app.updateCount = 10;
    const int a = sounds.FindOrLoadSound("sfx/a.wav");
    app.updateCount = 20;
    sounds.FindOrLoadSound("sfx/b.wav");
    EXPECT_EQ(sounds.GetSampleMemory(), 8 + 12);
    EXPECT_EQ(sounds.GetSampleMemoryUsed(0, 15), 8);
    EXPECT_EQ(sounds.GetSampleMemoryUsed(15, 21), 12);

    app.updateCount = 30;
    // Fetching the instance moves a's last use from 10 to 30, and the loop keeps it playing while
    // the ranges are asked.
    sounds.GetSoundInstance(a)->Play(true, false);
    struct Row {
        int first;
        int end;
        int64_t bytes;
    };
    static const Row rows[] = {
        { 0, 15, 0 },       // a was used again since
        { 0, 25, 12 },      // b only: the range ends before now, so playing does not count
        { 0, 30, 8 + 12 },  // the range reaches now: a plays
        { 25, 31, 8 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + ".." + std::to_string(row.end));
        EXPECT_EQ(sounds.GetSampleMemoryUsed(row.first, row.end), row.bytes);
    }
}

TEST_F(Bass24Sounds, CopySoundsFromLoadsTheSameNamesIntoTheSameIds)
{
    AddSound("sfx/a.wav", test::MonoWave({ 1 }));
    AddSound("sfx/b.wav", test::MonoWave({ 2 }));
    InspectedManager source;
    source.FindOrLoadSound("sfx/a.wav");
    // Id 3 is not one that loading by name would pick here, so finding b there in the copy proves
    // that ids are copied and not handed out afresh.
    ASSERT_TRUE(source.LoadSound(3, "sfx/b.wav"));
    InspectedManager copy;
    ASSERT_TRUE(copy.CopySoundsFrom(source));
    EXPECT_EQ(copy.Sound(255).name, "sfx/a.wav");
    EXPECT_EQ(copy.Sound(3).name, "sfx/b.wav");
    EXPECT_EQ(copy.GetNumSounds(), 2);
    SoundManager silent;
    // A plain SoundManager is not of the BASS kind, so copying from it is refused.
    EXPECT_FALSE(copy.CopySoundsFrom(silent));
}

TEST_F(Bass24Sounds, PausingSilencesTheWholeOutputOnceForBothUsers)
{
    AddSound("sfx/hum.wav", test::MonoWave({ 1000, 1000 }));
    InspectedManager sounds;
    Bass24MusicInterface music;
    SoundInstance* hum = sounds.GetSoundInstance(sounds.FindOrLoadSound("sfx/hum.wav"));
    hum->Play(true, false);
    // One output frame is two values, as the mono sample goes to both sides.
    EXPECT_EQ(Pull(1), test::Levels(2, 1000));

    sounds.SetPaused(true);
    music.SetPaused(true);
    // The second pause finds the output already paused and makes no library call of its own.
    EXPECT_EQ(log.Count("BASS_Pause"), 1u);
    EXPECT_EQ(Pull(2), test::Levels(4, 0));
    sounds.SetPaused(false);
    music.SetPaused(false);
    EXPECT_EQ(log.Count("BASS_Start"), 1u);
    // The hum goes on at its level after the pause, so it was held and not stopped.
    EXPECT_EQ(Pull(1), test::Levels(2, 1000));
    EXPECT_TRUE(hum->IsPlaying());
}

} // namespace
} // namespace Vorn
