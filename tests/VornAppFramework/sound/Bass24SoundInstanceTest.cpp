/*
 * Tests one playing sound on the recording BASS 2.4 library. The fixture's manager loads a wave
 * from a memory pak and hands out an instance. The tests then play, pause, stop and release it and
 * compare its own marks with the calls in the log and with the pulled frames. Waves with a
 * different value in each frame show where playback continues, and constant ones show volume and
 * pan. Playback moves on only when a test pulls frames, so a sound finishes at a known point.
 */
#include "VornAppFramework/sound/Bass24SoundInstance.h"

#include "VornAppFramework/sound/Bass24SoundManager.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// One sound of a manager on the recording library, served from a memory pak.
class Bass24Instance : public test::RecordedBass24 {
protected:
    // Loads the wave and clears the log afterwards, so a test sees only the calls that it causes
    // itself. The name is fixed, and each test uses it for one sound.
    SoundInstance& Instance(const std::string& wave)
    {
        pakScope.pak->files["sfx/sound.wav"] = { wave, 1 };
        id = sounds.FindOrLoadSound("sfx/sound.wav");
        EXPECT_GE(id, 0);
        SoundInstance* instance = sounds.GetSoundInstance(id);
        EXPECT_NE(instance, nullptr);
        log.Clear();
        return *instance;
    }

    test::MemoryPakScope pakScope;
    // Declared after the pak so that it is destroyed before it.
    Bass24SoundManager sounds;
    int id = -1;
};

// The restart argument of each BASS_ChannelPlay, and the looping flag of each BASS_ChannelFlags.
std::vector<double> Restarts(test::BassCallLog& log)
{
    std::vector<double> restarts;
    for (const auto& call : log.Of("BASS_ChannelPlay"))
        restarts.push_back(call[1]);
    return restarts;
}

std::vector<double> LoopFlags(test::BassCallLog& log)
{
    std::vector<double> flags;
    for (const auto& call : log.Of("BASS_ChannelFlags")) {
        // The last argument of BASS_ChannelFlags is the mask of flags to change. With only the
        // loop flag in it, the channel's other flags stay as they are.
        EXPECT_EQ(call[2], host::BassSampleLoop) << "only the loop flag changes";
        flags.push_back(call[1]);
    }
    return flags;
}

TEST_F(Bass24Instance, InstancesMadeAfterAsManyAsTheChannelsWereDeletedAllocateNothing)
{
    // Making as many instances as there are channels, and then deleting them all, leaves storage
    // for that many to be used again. The second round is counted to show that it needs no new
    // memory.
    std::vector<std::unique_ptr<DefSoundInstance>> instances(DefSoundManager::MaxChannels);
    for (std::unique_ptr<DefSoundInstance>& instance : instances)
        instance = std::make_unique<Bass24SoundInstance>(sounds, 0, 0);
    for (std::unique_ptr<DefSoundInstance>& instance : instances)
        instance.reset();
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    test::StartCountingAllocations();
    // The last argument is the position in the vector, worked out from the element's address.
    for (std::unique_ptr<DefSoundInstance>& instance : instances)
        instance = std::make_unique<Bass24SoundInstance>(sounds, 0, static_cast<uint32_t>(&instance - instances.data()));
    // Counting stops here because filling the list of places below allocates memory itself.
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    // Each in storage of its own.
    std::vector<DefSoundInstance*> places;
    for (const std::unique_ptr<DefSoundInstance>& instance : instances)
        places.push_back(instance.get());
    // Sorting brings equal addresses next to each other, so adjacent_find would find two instances
    // that share storage.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
}

TEST_F(Bass24Instance, PlayAfterAPauseContinuesAndAfterAStopRestarts)
{
    SoundInstance& sound = Instance(test::MonoWave({ 100, 200, 300, 400, 500, 600 }));
    ASSERT_TRUE(sound.Play(true, false));
    EXPECT_EQ(Pull(2), (std::vector<int16_t> { 100, 100, 200, 200 }));

    sound.Stop(false);
    EXPECT_FALSE(sound.IsPlaying()) << "paused at once, before the library is asked";
    EXPECT_EQ(Pull(1), test::Levels(2, 0));
    ASSERT_TRUE(sound.Play(true, false));
    EXPECT_EQ(Pull(1), test::Levels(2, 300)) << "continues where it paused";
    // A restart argument of 1 plays from the beginning and 0 continues. Only the play after the
    // pause sends 0.
    EXPECT_EQ(Restarts(log), (std::vector<double> { 1, 0 }));
    EXPECT_EQ(LoopFlags(log), (std::vector<double> { host::BassSampleLoop })) << "the loop flag is not set again";

    sound.Stop(true);
    EXPECT_EQ(Pull(1), test::Levels(2, 0));
    ASSERT_TRUE(sound.Play(false, false));
    EXPECT_EQ(Restarts(log), (std::vector<double> { 1, 0, 1 }));
    // The loop flag is sent only when it changes: on for the first play, nothing for the second,
    // off for the play without looping.
    EXPECT_EQ(LoopFlags(log), (std::vector<double> { host::BassSampleLoop, 0 }));
    EXPECT_EQ(Pull(1), test::Levels(2, 100)) << "from the beginning, without looping";
    EXPECT_TRUE(sound.IsPlaying());
    // One of the six frames was pulled above, so these five finish the sound.
    Pull(5);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(Bass24Instance, MarksFollowPlayStopAndRelease)
{
    SoundInstance& sound = Instance(test::MonoWave({ 100, 200 }));
    // Each step acts on the state that the step before it left behind, so the order of the rows is
    // part of the test.
    struct Step {
        const char* name;
        void (*action)(SoundInstance&);
        bool autoRelease;
        bool playing;
        bool released;
    };
    static const Step steps[] = {
        { "new", [](SoundInstance&) {}, false, false, false },
        { "play looping, kept", [](SoundInstance& s) { s.Play(true, false); }, false, true, false },
        { "pause", [](SoundInstance& s) { s.Stop(false); }, false, false, false },
        { "play as a shot", [](SoundInstance& s) { s.Play(true, true); }, true, true, false },
        { "a stop clears the shot mark", [](SoundInstance& s) { s.Stop(true); }, false, false, false },
        { "play once as a shot", [](SoundInstance& s) { s.PlayOnce(0, true); }, true, true, false },
        { "release", [](SoundInstance& s) { s.Release(); }, false, false, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(sound);
        EXPECT_EQ(sound.IsAutoRelease(), step.autoRelease);
        EXPECT_EQ(sound.IsPlaying(), step.playing);
        EXPECT_EQ(sound.IsReleased(), step.released);
    }
}

TEST_F(Bass24Instance, AFinishedShotReleasesItselfWhenAsked)
{
    SoundInstance& sound = Instance(test::MonoWave({ 100, 200 }));
    sound.PlayOnce(0, true);
    EXPECT_FALSE(sound.IsReleased()) << "still playing";
    // Three frames from a sound of two frames take it past its end.
    Pull(3);
    // Nothing runs between the pull and this question, so it is IsReleased itself that notices the
    // finished shot and releases it.
    EXPECT_TRUE(sound.IsReleased());
}

TEST_F(Bass24Instance, VolumeIsInstanceTimesBaseTimesMaster)
{
    // The fixture's Instance helper is not used here, because the base and master volumes have to
    // be set before the instance is made.
    pakScope.pak->files["sfx/sound.wav"] = { test::MonoWave({ 10000, 10000 }), 1 };
    const int sound = sounds.FindOrLoadSound("sfx/sound.wav");
    ASSERT_TRUE(sounds.SetBaseVolume(sound, 0.8));
    sounds.SetVolume(0.5);
    SoundInstance* instance = sounds.GetSoundInstance(sound);
    ASSERT_NE(instance, nullptr);
    instance->SetVolume(0.5);
    // The instance reports its own volume, not the product that is sent to the library.
    EXPECT_EQ(instance->GetVolume(), 0.5);
    const auto volumes = log.Of("BASS_ChannelSetAttribute");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.back()[1], host::BassAttribVolume);
    // 0.5 for the instance, 0.8 for the base and 0.5 for the master give 0.2, so the level of
    // 10000 comes out as 2000. With the master at 1.0 the product is 0.4 and the level 4000.
    EXPECT_FLOAT_EQ(static_cast<float>(volumes.back()[2]), 0.2f);
    instance->Play(false, false);
    EXPECT_EQ(Pull(1), test::Levels(2, 2000));

    // A new master volume reaches the instances that play.
    sounds.SetVolume(1.0);
    EXPECT_EQ(Pull(1), test::Levels(2, 4000));
}

TEST_F(Bass24Instance, PitchStartsFromTheSampleFrequencyEachTime)
{
    SoundInstance& sound = Instance(test::MonoWave({ 1, 2, 3, 4 }, 22050));
    struct Row {
        double semitones;
        float frequency;
        float tolerance;
    };
    // Twelve semitones come out a little above twice the rate: the semitone ratio is single
    // precision.
    static const Row rows[] = {
        { 12, 44100.03f, 0.005f }, { 0, 22050.0f, 0.0f }, { -12, 11025.0f, 0.01f }, { 1, 23361.16f, 0.01f },
    };
    // All rows use the same instance. Zero semitones right after twelve must give 22050 and not
    // 44100, which shows that a change does not build on the one before it. One semitone is 22050
    // times about 1.05946, or 23361.16.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.semitones);
        log.Clear();
        sound.AdjustPitch(row.semitones);
        const auto calls = log.Of("BASS_ChannelSetAttribute");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0][1], host::BassAttribFrequency);
        EXPECT_NEAR(calls[0][2], row.frequency, row.tolerance);
    }
    log.Clear();
    sound.AdjustPitch(12);
    // Strictly above, so a change to double precision in the ratio would show here.
    EXPECT_GT(log.Of("BASS_ChannelSetAttribute").at(0)[2], 44100.0) << "above the exact octave";

    // Far beyond hearing the factor cannot be sent; nothing overflows on the way.
    sound.AdjustPitch(1e9);
    sound.AdjustPitch(-1e9);
}

TEST_F(Bass24Instance, PanIsKeptButNotSent)
{
    SoundInstance& sound = Instance(test::MonoWave({ 1000 }));
    sound.SetPan(-10000);
    sound.SetBasePan(5000);
    EXPECT_EQ(log.Count("BASS_ChannelSetAttribute"), 0u);
    sound.Play(false, false);
    // Left and right are equal although the pan was set far to one side, so playing does not send
    // the pan later either.
    EXPECT_EQ(Pull(1), test::Levels(2, 1000)) << "centred";
    EXPECT_EQ(sound.GetPosition(), 0);
}

} // namespace
} // namespace Vorn
