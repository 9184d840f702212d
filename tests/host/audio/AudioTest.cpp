/*
 * Checks the audio mixer by the exact 16-bit levels it puts out, both alone and behind an output
 * device. Sources are short PCM buffers or a ramp decoder whose level tells which frame was
 * played, so a lost, repeated or blended frame shows up as a wrong number. Some tests call Render,
 * FillStream and Service themselves and so decide when a ring is refilled; others pull frames
 * through a manual device that drives the mixer for them. The allocation tests build their voices
 * and buffers before counting starts. The device tests at the end cover opening, starting,
 * pausing, closing and failing to open.
 */
#include "host/audio/Audio.h"

#include "tests/support/AllocationCounter.h"
#include "tests/host/audio/StereoFrames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Vorn::host {
namespace {

// Samples are interleaved, so a stereo buffer takes two per frame. The empty second argument is
// where the 8-bit rows below pass their bytes; 16-bit samples go in the third.
std::shared_ptr<const PcmBuffer> Signed16(uint32_t frequency, uint16_t channels, std::vector<int16_t> samples)
{
    return PcmBuffer::Create({ frequency, channels, PcmEncoding::Signed16 }, {}, std::move(samples));
}

// A stream of length frames whose frame i holds 100 * (i + 1) in every channel. With a counter,
// it keeps count there of the decoders alive.
class RampDecoder final : public StreamDecoder {
public:
    // Without a counter the decoder counts nothing. The counter is atomic, so decoders sharing it
    // may be created and destroyed on different threads.
    RampDecoder(uint32_t frequency, uint16_t channels, uint64_t frames, std::atomic<int>* aliveCount = nullptr)
        : format { frequency, channels, PcmEncoding::Signed16 }
        , length(frames)
        , alive(aliveCount)
    {
        if (alive != nullptr)
            ++*alive;
    }
    ~RampDecoder() override
    {
        if (alive != nullptr)
            --*alive;
    }
    // A copy would not raise the count but would lower it when destroyed, so copying is ruled out.
    RampDecoder(const RampDecoder&) = delete;
    RampDecoder& operator=(const RampDecoder&) = delete;
    PcmFormat Format() const override { return format; }
    uint64_t LengthFrames() const override { return length; }
    // Gives fewer frames than asked for when the ramp ends, and 0 once the cursor is at the end.
    // Levels fit 16 bits up to frame 326 (100 * 327 = 32700); a longer ramp wraps round into
    // negative levels, so tests that look at levels must keep to shorter ones.
    size_t Decode(int16_t* frames, size_t maxFrames) override
    {
        size_t done = 0;
        for (; done < maxFrames && cursor < length; ++done, ++cursor) {
            for (uint16_t c = 0; c < format.channels; ++c)
                frames[done * format.channels + c] = static_cast<int16_t>(100 * (cursor + 1));
        }
        return done;
    }
    // The position just past the last frame is accepted too, and the next Decode then returns 0. A
    // refusal to seek to the very end must therefore come from the mixer, not from here.
    bool Seek(uint64_t frame) override
    {
        cursor = frame;
        return frame <= length;
    }

private:
    PcmFormat format;
    uint64_t length = 0;
    uint64_t cursor = 0;
    std::atomic<int>* alive = nullptr;
};

// A mixer on an installed manual device, started.
struct ManualOutput {
    // A failed open is reported with EXPECT, since gtest's fatal assertions return from the
    // function and cannot stand in a constructor; the null check then keeps Start from being
    // called on nothing.
    explicit ManualOutput(uint32_t frequency)
        : mixer(frequency)
    {
        std::string error;
        output = OpenAudioDevice(mixer, error);
        EXPECT_NE(output, nullptr) << error;
        if (output)
            output->Start();
    }
    // The output is closed while the mixer it plays and the device it runs on still exist.
    ~ManualOutput() { output.reset(); }

    // The order of the members matters: the scope installs the device declared before it, and the
    // constructor opens the output on a mixer that is already built.
    ManualAudioDevice device;
    ManualAudioDeviceScope scope = InstallManualAudioDevice(device);
    AudioMixer mixer;
    std::unique_ptr<AudioDevice> output;
};

// Bytes are centred on 128 and widened by 256: 255 gives 127 * 256 = 32512, 0 gives -32768. At
// volume 0.5 the stereo row's 255 comes out as 16256 and its 64 as -64 * 256 / 2 = -8192.
TEST(AudioMixer, RendersEachEncodingAndLayoutAtItsVolume)
{
    struct Row {
        const char* name;
        std::shared_ptr<const PcmBuffer> pcm;
        float volume;
        Frames expected;
    };
    const Row rows[] = {
        { "unsigned 8-bit mono",
          PcmBuffer::Create({ 8000, 1, PcmEncoding::Unsigned8 }, { 128, 255, 0, 192 }, {}),
          1.0f,
          Mono({ 0, 32512, -32768, 16384, 0 }) },
        { "unsigned 8-bit stereo",
          PcmBuffer::Create({ 8000, 2, PcmEncoding::Unsigned8 }, { 0, 255, 128, 64 }, {}),
          0.5f,
          { -16384, 16256, 0, -8192, 0, 0, 0, 0, 0, 0 } },
        { "signed 16-bit mono", Signed16(8000, 1, { 1000, -2000, 30000 }), 0.25f, Mono({ 250, -500, 7500, 0, 0 }) },
        { "signed 16-bit stereo",
          Signed16(8000, 2, { 100, -100, 32767, -32768 }),
          1.0f,
          { 100, -100, 32767, -32768, 0, 0, 0, 0, 0, 0 } },
        { "silent", Signed16(8000, 1, { 1000, 2000 }), 0.0f, Mono({ 0, 0, 0, 0, 0 }) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new mixer and device for each row, so no voice of an earlier row is mixed into this
        // one.
        ManualOutput output(8000);
        ASSERT_NE(row.pcm, nullptr);
        const VoiceId voice = output.mixer.AddSampleVoice(row.pcm);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(output.mixer.SetVolume(voice, row.volume));
        EXPECT_TRUE(output.mixer.Play(voice, true));
        // No row has more than four frames, so a pull of five always runs past the end. The voice
        // must then be stopped, with its position resting on its length.
        EXPECT_EQ(output.device.Pull(5), row.expected);
        EXPECT_EQ(output.mixer.Activity(voice), VoiceActivity::Stopped);
        EXPECT_EQ(output.mixer.Position(voice), row.pcm->Frames());
    }
}

// A voice's frequency divided by the output's is the step through the source. At 500 Hz the step
// is 0.5, so between 1000 and -1000 the output gets their midpoint 0; at 2000 Hz the step is 2 and
// frames 0 and 2 are heard.
TEST(AudioMixer, ResamplesByLinearInterpolation)
{
    struct Row {
        const char* name;
        double frequency;
        bool loop;
        Frames expected;
    };
    // Source frames 0, 1000, -1000, 2000 at 1000 Hz, played into a 1000 Hz output.
    const Row rows[] = {
        { "half rate: every frame and the midpoints, the last one towards silence",
          500.0,
          false,
          Mono({ 0, 500, 1000, 0, -1000, 500, 2000, 1000, 0, 0 }) },
        { "double rate: every other frame", 2000.0, false, Mono({ 0, -1000, 0, 0 }) },
        { "double rate, looping: on through the seam", 2000.0, true, Mono({ 0, -1000, 0, -1000, 0 }) },
        { "half rate, looping: the last frame leads into the first",
          500.0,
          true,
          Mono({ 0, 500, 1000, 0, -1000, 500, 2000, 1000, 0, 500 }) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualOutput output(1000);
        const VoiceId voice = output.mixer.AddSampleVoice(Signed16(1000, 1, { 0, 1000, -1000, 2000 }));
        EXPECT_TRUE(output.mixer.SetFrequency(voice, row.frequency));
        EXPECT_TRUE(output.mixer.SetLooping(voice, row.loop));
        EXPECT_TRUE(output.mixer.Play(voice, true));
        // The expected list holds two values per frame, left and right, while Pull counts frames.
        EXPECT_EQ(output.device.Pull(row.expected.size() / 2), row.expected);
    }
}

// The source has four frames and 14 are pulled: looping gives three whole passes and two frames
// more, hence three end notices, while playing once gives a single notice and then silence.
TEST(AudioMixer, StreamRingsCarryLoopsAndEndsWithoutAGap)
{
    struct Row {
        const char* name;
        bool loop;
        Frames expected;
        uint64_t ends;
        VoiceActivity activity;
    };
    const Row rows[] = {
        { "looping", true, Mono({ 100, 200, 300, 400, 100, 200, 300, 400, 100, 200, 300, 400, 100, 200 }), 3,
          VoiceActivity::Playing },
        { "once", false, Mono({ 100, 200, 300, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), 1, VoiceActivity::Stopped },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ManualOutput output(1000);
        // A ring of three frames and pulls of two: every pass crosses the ring's wrap and its end.
        const VoiceId voice = output.mixer.AddStreamVoice(std::make_unique<RampDecoder>(1000, 1, 4), 3);
        ASSERT_NE(voice, 0u);
        uint64_t ends = 0;
        EXPECT_TRUE(output.mixer.SetEndCallback(voice, [&] { ends += 1; }));
        EXPECT_TRUE(output.mixer.SetLooping(voice, row.loop));
        EXPECT_TRUE(output.mixer.Play(voice, true));
        Frames played;
        // Nothing here refills the ring, so pulling through the device has to keep it supplied;
        // otherwise the voice would stall after at most three frames.
        while (played.size() < row.expected.size()) {
            const Frames pulled = output.device.Pull(2);
            played.insert(played.end(), pulled.begin(), pulled.end());
        }
        EXPECT_EQ(played, row.expected);
        EXPECT_EQ(ends, row.ends);
        EXPECT_EQ(output.mixer.Activity(voice), row.activity);
    }
}

// No device is involved: the test fills the ring and renders by hand, which lets it leave the ring
// empty on purpose.
TEST(AudioMixer, StreamStallsWhenItsRingRunsDryAndGoesOnWhereItStopped)
{
    AudioMixer mixer(1000);
    const VoiceId voice = mixer.AddStreamVoice(std::make_unique<RampDecoder>(1000, 2, 100), 4);
    ASSERT_TRUE(mixer.Play(voice, true));
    ASSERT_TRUE(mixer.FillStream(voice, 0));
    // Four frames in the ring; the last one waits for its successor, which it is blended with.
    Frames frames(12);
    mixer.Render(frames.data(), 6);
    EXPECT_EQ(frames, Mono({ 100, 200, 300, 0, 0, 0 }));
    EXPECT_EQ(mixer.Activity(voice), VoiceActivity::Stalled);
    // The held back frame 400 does not count as played, so the position is 3 and the next render
    // starts with it.
    EXPECT_EQ(mixer.Position(voice), 3u);

    ASSERT_TRUE(mixer.FillStream(voice, 0));
    mixer.Render(frames.data(), 2);
    EXPECT_EQ(Frames(frames.begin(), frames.begin() + 4), Mono({ 400, 500 }));
    EXPECT_EQ(mixer.Activity(voice), VoiceActivity::Playing);

    // A seek drops what the ring held and goes on from the new frame.
    ASSERT_TRUE(mixer.SetPosition(voice, 50));
    ASSERT_TRUE(mixer.FillStream(voice, 0));
    mixer.Render(frames.data(), 2);
    EXPECT_EQ(Frames(frames.begin(), frames.begin() + 4), Mono({ 5100, 5200 }));
    // Frame 100 is the length of the stream; the last position that can be sought is 99.
    EXPECT_FALSE(mixer.SetPosition(voice, 100));
}

// Sixteen looping voices, half samples and half streams, are played at a frequency that differs
// from both their own and the mixer's, so the interpolating path is the one measured.
TEST(AudioMixer, RenderAllocatesNothing)
{
    AudioMixer mixer(44100);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(mixer.AddSampleVoice(Signed16(22050, 2, std::vector<int16_t>(2000, 1000))));
        voices.push_back(mixer.AddStreamVoice(std::make_unique<RampDecoder>(32000, 1, 5000), 100));
    }
    for (VoiceId voice : voices) {
        ASSERT_TRUE(mixer.SetLooping(voice, true));
        ASSERT_TRUE(mixer.SetFrequency(voice, 30000.0));
        ASSERT_TRUE(mixer.Play(voice, true));
    }
    // The rings are filled only once. Each holds 100 frames while a render of 4096 asks for about
    // 2786 (4096 * 30000 / 44100), so the count also covers streams that have run dry.
    mixer.FillStreams(0);
    Frames frames(2 * 4096);
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    test::StartCountingAllocations();
    for (int pass = 0; pass < 4; ++pass)
        mixer.Render(frames.data(), 4096);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
}

// The worker's turn while music plays and sounds loop: refilling the rings and calling the end
// callbacks, as the game's audio worker does many times a second.
TEST(AudioMixer, ServiceAllocatesNothingOnceWarm)
{
    AudioMixer mixer(8000);
    uint64_t ends = 0;
    // Both lengths are chosen against the 64 frames of a turn: the 50-frame sample wraps within
    // each turn, and the stream gets at most its ring of 20 frames per turn, so its 300 frames
    // take 15 turns or more.
    for (int i = 0; i < 4; ++i) {
        const VoiceId sample = mixer.AddSampleVoice(Signed16(8000, 1, std::vector<int16_t>(50, 1000)));
        const VoiceId stream = mixer.AddStreamVoice(std::make_unique<RampDecoder>(8000, 2, 300), 20);
        for (VoiceId voice : { sample, stream }) {
            ASSERT_TRUE(mixer.SetLooping(voice, true));
            ASSERT_TRUE(mixer.SetEndCallback(voice, [&ends] { ++ends; }));
            ASSERT_TRUE(mixer.Play(voice, true));
        }
    }
    Frames frames(2 * 64);
    // Render uses up what the rings hold, then Service refills them and delivers the ends, all on
    // this one thread.
    const auto turn = [&] {
        mixer.Render(frames.data(), 64);
        mixer.Service();
    };
    for (int pass = 0; pass < 10; ++pass)
        turn();
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    // The warm-up turns have already raised the count, so only the difference belongs to the
    // measured turns. Eight would be one end for each of the eight voices.
    const uint64_t endsBefore = ends;
    test::StartCountingAllocations();
    for (int pass = 0; pass < 20; ++pass)
        turn();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    // Every source looped within the turns, so the callbacks' part was measured too.
    EXPECT_GE(ends - endsBefore, 8u);
}

// Short sounds one after another, as a level plays them: each a voice added, played, heard and
// removed.
TEST(AudioMixer, PlayingAndRemovingSoundsAllocatesNothingOnceWarm)
{
    AudioMixer mixer(8000);
    const std::shared_ptr<const PcmBuffer> pcm = Signed16(8000, 1, std::vector<int16_t>(30, 1000));
    Frames frames(2 * 64);
    // The 64 rendered frames outlast the sound's 30, so the voice has ended by the time it is
    // removed. A failed ASSERT in here leaves only the lambda, not the test.
    const auto sound = [&] {
        const VoiceId voice = mixer.AddSampleVoice(pcm);
        ASSERT_NE(voice, 0u);
        ASSERT_TRUE(mixer.Play(voice, true));
        mixer.Render(frames.data(), 64);
        mixer.RemoveVoice(voice);
    };
    for (int i = 0; i < 4; ++i)
        sound();
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    test::StartCountingAllocations();
    for (int i = 0; i < 20; ++i)
        sound();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    // Only the caller's hold on the PCM is left: every removed voice's was dropped.
    EXPECT_EQ(pcm.use_count(), 1);
}

// Control calls on one thread while another renders. A read of freed PCM or rings fails at once
// under the address sanitizer; in any build the output stays what the sources can make, every
// voice keeps its own length, removed voices are gone, and once nothing renders every PCM and
// decoder the mixer was given is released.
TEST(AudioMixer, ControlCallsWhileRenderingNeverPullMemoryAway)
{
    AudioMixer mixer(8000, 16);
    std::atomic<bool> done { false };
    std::atomic<uint64_t> renders { 0 };
    // Every source holds levels of 0 or more, so no mix of them is below 0.
    int16_t lowest = 0;
    // The audio thread alone writes lowest while it runs; the main thread reads it after the join,
    // so it needs no lock or atomic.
    std::thread audio([&] {
        Frames frames(2 * 64);
        while (!done.load()) {
            mixer.Render(frames.data(), 64);
            lowest = std::min(lowest, *std::min_element(frames.begin(), frames.end()));
            ++renders;
        }
    });
    uint32_t seed = 7;
    // A linear congruential generator with a fixed seed gives the same numbers on every run. The
    // upper half is returned because the low bits of such a generator repeat after short periods.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    std::atomic<int> decodersAlive { 0 };
    std::vector<std::weak_ptr<const PcmBuffer>> given;
    std::map<VoiceId, uint64_t> lengths;
    std::vector<VoiceId> voices;
    std::vector<VoiceId> removed;
    // On until the audio thread has rendered a good many times while the calls went on.
    for (int step = 0; step < 20000 || renders.load() < 200; ++step) {
        const uint32_t choice = next() % 8;
        if (choice == 0 || voices.empty()) {
            VoiceId voice = 0;
            // Lengths stay within 1 to 300 frames, so the ramp's highest level is 30000. Beyond
            // 327 frames it would wrap to negative levels and break the check on the lowest one.
            uint64_t length = 1 + next() % 300;
            if (next() % 2 == 0) {
                const auto pcm = Signed16(8000, 1, std::vector<int16_t>(length, 1));
                // Only a weak pointer is kept. Once the local pcm goes out of scope the mixer is
                // the sole owner, so an expired pointer later proves that the mixer let go.
                given.push_back(pcm);
                voice = mixer.AddSampleVoice(pcm);
            } else {
                voice = mixer.AddStreamVoice(std::make_unique<RampDecoder>(8000, 2, length, &decodersAlive), 5);
            }
            // The add may be refused and give 0. No voice is recorded then, but the PCM or decoder
            // handed over must still be released by the end.
            if (voice != 0) {
                voices.push_back(voice);
                lengths[voice] = length;
                static_cast<void>(mixer.SetLooping(voice, next() % 2 == 0));
                static_cast<void>(mixer.Play(voice, true));
            }
            continue;
        }
        // Results of the calls below are ignored, as they depend on the voice: a position of up to
        // 199 may lie past the end of a short one, for example.
        const VoiceId voice = voices[next() % voices.size()];
        switch (choice) {
        case 1:
            mixer.RemoveVoice(voice);
            voices.erase(std::find(voices.begin(), voices.end(), voice));
            removed.push_back(voice);
            break;
        case 2:
            static_cast<void>(mixer.SetPosition(voice, next() % 200));
            break;
        case 3:
            static_cast<void>(mixer.Play(voice, next() % 2 == 0));
            break;
        case 4:
            static_cast<void>(mixer.Pause(voice));
            break;
        case 5:
            static_cast<void>(mixer.SetFrequency(voice, 1000.0 + next() % 30000));
            break;
        // Choices 6 and 7 both land here, so about a quarter of the steps run the service.
        default:
            mixer.Service();
            break;
        }
    }
    done.store(true);
    audio.join();

    EXPECT_GE(lowest, 0);
    ASSERT_FALSE(removed.empty());
    for (const VoiceId voice : removed) {
        SCOPED_TRACE(voice);
        // Length 0 is the answer for an unknown voice. It also means that the id of a removed
        // voice must not have been given to a later one.
        EXPECT_EQ(mixer.LengthFrames(voice), 0u);
        EXPECT_FALSE(mixer.Play(voice, true));
    }
    for (const VoiceId voice : voices) {
        SCOPED_TRACE(voice);
        EXPECT_EQ(mixer.LengthFrames(voice), lengths[voice]);
        mixer.RemoveVoice(voice);
    }
    // No Render runs any more, so the next service may free everything.
    mixer.Service();
    EXPECT_EQ(decodersAlive.load(), 0);
    for (const auto& pcm : given)
        EXPECT_TRUE(pcm.expired());
}

// No manual device is installed, and the test never renders or services by itself. The stream is
// forty times as long as its ring, so it reaches its end only if the device's threads keep
// refilling it.
TEST(AudioDevice, SdlDummyDriverPlaysAStreamToItsEndOnItsOwnThreads)
{
    AudioMixer mixer(44100);
    std::string error;
    std::unique_ptr<AudioDevice> output = OpenAudioDevice(mixer, error);
    ASSERT_NE(output, nullptr) << error;
    std::mutex mutex;
    std::condition_variable ended;
    int ends = 0;
    const VoiceId voice = mixer.AddStreamVoice(std::make_unique<RampDecoder>(44100, 2, 2000), 50);
    ASSERT_TRUE(mixer.SetEndCallback(voice, [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ends += 1;
        ended.notify_all();
    }));
    ASSERT_TRUE(mixer.Play(voice, true));
    output->Start();
    {
        // The predicate is checked before waiting, so an end that came earlier is not missed.
        std::unique_lock<std::mutex> lock(mutex);
        // The deadline only keeps a broken device from hanging the run.
        EXPECT_TRUE(ended.wait_for(lock, std::chrono::seconds(30), [&] { return ends > 0; }));
        EXPECT_EQ(ends, 1);
    }
    // Closing the device first stops its threads before the state is read. It also matters for the
    // callback, which uses the mutex, condition and counter: being declared after output, they
    // would be destroyed before it.
    output.reset();
    EXPECT_EQ(mixer.Activity(voice), VoiceActivity::Stopped);
    EXPECT_EQ(mixer.Position(voice), 2000u);
}

TEST(AudioDevice, ManualDeviceOpensOnceIsSilentUntilStartedAndCanBeMissing)
{
    ManualAudioDevice device;
    const auto scope = InstallManualAudioDevice(device);
    AudioMixer mixer(1000);
    const VoiceId voice = mixer.AddSampleVoice(Signed16(1000, 1, { 7, 8, 9 }));
    ASSERT_TRUE(mixer.Play(voice, true));
    std::string error;
    {
        device.SetAvailable(false);
        EXPECT_EQ(OpenAudioDevice(mixer, error), nullptr);
        EXPECT_FALSE(error.empty());
        device.SetAvailable(true);
    }
    std::unique_ptr<AudioDevice> output = OpenAudioDevice(mixer, error);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(device.IsOpen());
    // One device can be open only once at a time, so the second open fails while the first is
    // alive.
    EXPECT_EQ(OpenAudioDevice(mixer, error), nullptr);
    // The voice is already playing, yet an unstarted or paused device gives silence without using
    // up frames: 7 is the first level after the start, and 8, not 9, follows the pause.
    EXPECT_EQ(device.Pull(1), Mono({ 0 }));
    output->Start();
    EXPECT_EQ(device.Pull(1), Mono({ 7 }));
    output->Pause();
    EXPECT_EQ(device.Pull(1), Mono({ 0 }));
    output->Start();
    EXPECT_EQ(device.Pull(1), Mono({ 8 }));
    output.reset();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Pull(1), Mono({ 0 }));
}

// SDL on ALSA with no device configured stands for a machine without a sound card: the open fails
// with a reason, and nothing reaches standard error (ALSA would print a dozen lines of its own).
TEST(AudioDeathTest, AFailedOpenWithoutASoundCardWritesNothing)
{
    // In this style gtest runs the test binary again for the child instead of only forking, which
    // suits a process that may have had threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The environment is changed only in the child process. It leaves with 0 only if the open
    // failed and gave a reason. A plain string as the last argument would be taken as a regular
    // expression to search for; the Matcher compares the whole error output.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
            AudioMixer mixer(44100);
            std::string error;
            const bool opened = OpenAudioDevice(mixer, error) != nullptr;
            _exit(!opened && !error.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::Matcher<const std::string&>(std::string()));
}

} // namespace
} // namespace Vorn::host
