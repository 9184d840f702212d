#include "tools/datagen/Sounds.h"

#include "game/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace Vorn::datagen {
namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(DataGenSounds, WaveFileIsCanonicalSixteenBitMono)
{
    const std::vector<uint8_t> bytes = EncodeWave({0.0f, 0.5f, -1.0f, 2.0f});
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), 36u + 8u) << "chunk size: the file less 8 bytes";
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read32(bytes, 16), 16u) << "format chunk size";
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1) << "PCM";
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 1) << "one channel";
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    EXPECT_EQ(Read32(bytes, 28), 88200u) << "bytes per second";
    EXPECT_EQ(bytes[32] | bytes[33] << 8, 2) << "block align";
    EXPECT_EQ(bytes[34] | bytes[35] << 8, 16) << "bits per sample";
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(Read32(bytes, 40), 8u);
    // 0, 0.5 -> 16384 (0x4000), -1 -> -32767 (0x8001), 2 clamps to 32767 (0x7FFF).
    const std::vector<uint8_t> samples(bytes.begin() + 44, bytes.end());
    EXPECT_EQ(samples, (std::vector<uint8_t> {0x00, 0x00, 0x00, 0x40, 0x01, 0x80, 0xFF, 0x7F}));
}

// -18 dBFS is an amplitude of 10^(-18/20) = 0.12589 for a square wave or a constant, -24 dBFS
// 0.063096. The fades take a little off the first and last 10 ms, so a second of sound comes out
// within 0.1 dB (1.2 %) of those.
TEST(DataGenSounds, OneShotsFadeAndLevelToTheCueLoudness)
{
    Sound sound;
    sound.samples.assign(44100, 0.25f);
    FinishSound(sound);
    ASSERT_EQ(sound.samples.size(), 44100u);
    EXPECT_EQ(sound.samples.front(), 0.0f);
    EXPECT_NEAR(sound.samples.back(), 0.0f, 0.01f);
    EXPECT_NEAR(sound.samples[22050], 0.12589f, 0.0015f);
}

// A square wave has no headroom to spare: levelled by its peak it plays 15 dB louder than a chime.
TEST(DataGenSounds, SquareWavesLevelToTheirLoudnessNotToTheirPeak)
{
    struct Case {
        bool bed;
        float amplitude;
    };
    for (const Case c : {Case {false, 0.12589f}, Case {true, 0.063096f}}) {
        SCOPED_TRACE(c.bed ? "bed" : "cue");
        Sound sound;
        sound.bed = c.bed;
        for (int i = 0; i < 44100; ++i)
            sound.samples.push_back((i / 50) % 2 == 0 ? 0.6f : -0.6f);
        FinishSound(sound);
        for (const int i : {1000, 1050, 20000, 40000})
            EXPECT_NEAR(std::abs(sound.samples[static_cast<size_t>(i)]), c.amplitude, c.amplitude * 0.012f) << i;
    }
}

// One click in a second of silence measures -26.4 dBFS over its 10 ms block; raising it to -18
// would lift the click to 2.6, so the peak limit of -3 dBFS (0.7079) holds it.
TEST(DataGenSounds, LevellingNeverLiftsThePeakAboveMinusThreeDecibels)
{
    Sound sound;
    sound.samples.assign(44100, 0.0f);
    sound.samples[22050] = 0.5f;
    FinishSound(sound);
    EXPECT_NEAR(sound.samples[22050], 0.7079f, 0.0001f);
}

TEST(DataGenSounds, LoudnessCountsTheSoundingBlocksOnly)
{
    const auto square = [](float amplitude, int count) {
        std::vector<float> out;
        for (int i = 0; i < count; ++i)
            out.push_back((i / 30) % 2 == 0 ? amplitude : -amplitude);
        return out;
    };
    std::vector<float> sine;
    for (int i = 0; i < 44100; ++i)
        sine.push_back(std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(i) / 44100.0f));
    std::vector<float> burst = square(0.5f, 4410);
    burst.resize(44100, 0.0f);
    // A loud block and a block 30 dB down (0.5 / 31.6): the quiet one lies below the gate.
    std::vector<float> steps = square(0.5f, 441);
    for (const float v : square(0.5f / 31.62f, 441))
        steps.push_back(v);
    struct Case {
        const char* what;
        std::vector<float> samples;
        float loudness;
    };
    const Case cases[] = {
        {"full-scale square", square(1.0f, 44100), 0.0f},
        {"half-scale square", square(0.5f, 44100), -6.02f},
        {"full-scale sine", sine, -3.01f},
        {"100 ms burst in a second of silence", burst, -6.02f},
        {"a block 30 dB below the loudest", steps, -6.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Loudness(c.samples), c.loudness, 0.02f);
    }
    EXPECT_TRUE(std::isinf(Loudness(std::vector<float>(441, 0.0f))));
}

TEST(DataGenSounds, LevelCheckFindsLoudQuietAndClippingEffects)
{
    const auto square = [](float amplitude) {
        std::vector<float> out;
        for (int i = 0; i < 4410; ++i)
            out.push_back((i / 30) % 2 == 0 ? amplitude : -amplitude);
        return out;
    };
    std::vector<float> clipped = square(0.12589f);
    clipped[2000] = 0.95f;
    struct Case {
        const char* what;
        std::vector<float> samples;
        float target;
        const char* fault;
    };
    const Case cases[] = {
        {"a cue at its loudness", square(0.12589f), CueLoudness, nullptr},
        {"a bed at its loudness", square(0.063096f), BedLoudness, nullptr},
        {"a cue 2.5 dB loud", square(0.16788f), CueLoudness, nullptr},
        {"a square effect levelled by its peak (-3 dBFS RMS)", square(0.7079f), CueLoudness, "plays at -3.0 dBFS"},
        {"a cue at the loudness of a bed", square(0.063096f), CueLoudness, "plays at -24.0 dBFS"},
        {"a bed at the loudness of a cue", square(0.12589f), BedLoudness, "plays at -18.0 dBFS"},
        {"one sample above -1 dBFS", clipped, CueLoudness, "peak above -1 dBFS"},
        {"silence", std::vector<float>(4410, 0.0f), CueLoudness, "plays at -inf dBFS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> faults = CheckSoundLevel(c.samples, c.target);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
        }
    }
}

// An effect is first heard with its first 10 ms block within 20 dB of its loudest; the check
// allows 20 ms.
TEST(DataGenSounds, OnsetIsTheFirstBlockWithinTwentyDecibelsOfTheLoudest)
{
    const auto tone = [](size_t silence, float quietLevel, size_t quiet) {
        std::vector<float> out(silence, 0.0f);
        out.insert(out.end(), quiet, quietLevel);
        for (int i = 0; i < 4410; ++i)
            out.push_back((i / 30) % 2 == 0 ? 0.5f : -0.5f);
        return out;
    };
    struct Case {
        const char* what;
        std::vector<float> samples;
        float onset;
        bool late;
    };
    const Case cases[] = {
        {"at once", tone(0, 0.0f, 0), 0.0f, false},
        {"after one silent block", tone(441, 0.0f, 0), 0.01f, false},
        {"after two silent blocks", tone(882, 0.0f, 0), 0.02f, false},
        {"after three silent blocks", tone(1323, 0.0f, 0), 0.03f, true},
        {"after 200 ms of silence", tone(8820, 0.0f, 0), 0.2f, true},
        // 0.5 / 0.04 is 22 dB down: below the gate, so still silence to a listener.
        {"after 200 ms far below it", tone(0, 0.04f, 8820), 0.2f, true},
        // 0.5 / 0.06 is 18.4 dB down: heard from the start.
        {"after 200 ms within 20 dB", tone(0, 0.06f, 8820), 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(OnsetSeconds(c.samples), c.onset, 1e-4f);
        const std::vector<std::string> faults = CheckSoundOnset(c.samples);
        if (c.late) {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front().rfind("starts after", 0), 0u) << faults.front();
        } else {
            EXPECT_TRUE(faults.empty()) << faults.front();
        }
    }
    EXPECT_TRUE(std::isinf(OnsetSeconds(std::vector<float>(4410, 0.0f))));
}

// Every effect answers the event that plays it: none starts with a silence.
TEST(DataGenSounds, EverySoundStartsPromptly)
{
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = GetResourceNameById(id);
        if (name.rfind("SOUND_", 0) != 0)
            continue;
        Sound sound;
        ASSERT_TRUE(MakeSound(name, sound)) << name;
        FinishSound(sound);
        for (const std::string& fault : CheckSoundOnset(sound.samples))
            ADD_FAILURE() << name << ": " << fault;
    }
}

// A loop is made a seam longer than it plays; the end folds into the start, so the last sample
// leads into the first as any two neighbours do.
TEST(DataGenSounds, LoopsCloseTheirSeam)
{
    Sound sound;
    sound.loop = true;
    for (int i = 0; i < 44100 + 4410; ++i)
        sound.samples.push_back(std::sin(static_cast<float>(i) * 0.0123f) * 0.5f);
    const float before = sound.samples[44100];
    const float middle = sound.samples[20000];
    FinishSound(sound);
    ASSERT_EQ(sound.samples.size(), 44100u);
    // The levelling scales every sample alike; the middle of the loop shows by how much.
    const float gain = sound.samples[20000] / middle;
    EXPECT_NEAR(sound.samples.front(), before * gain, 1e-4f) << "the first sample is the one after the last";
    EXPECT_LT(std::abs(sound.samples.back() - sound.samples.front()), 0.02f);
}

TEST(DataGenSounds, EverySoundHasARecipeAndTheWorkSoundsLoop)
{
    static const std::set<std::string> loops = {
        "SOUND_SIDE_FILL", "SOUND_CEREAL_LOOP", "SOUND_OATMEAL_LOOP", "SOUND_SOUP", "SOUND_TOASTER_TICK", "SOUND_AIRPLANE",
        "SOUND_BOILINGPOT",
    };
    int sounds = 0;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = GetResourceNameById(id);
        if (name.rfind("SOUND_", 0) != 0)
            continue;
        ++sounds;
        SCOPED_TRACE(name);
        Sound sound;
        ASSERT_TRUE(MakeSound(name, sound));
        EXPECT_EQ(sound.loop, loops.count(name) == 1);
        const bool fill = name.size() > 5 && name.compare(name.size() - 5, 5, "_FILL") == 0;
        EXPECT_EQ(sound.bed, sound.loop || fill || name == "SOUND_MILKSHAKE") << "fills and loops are beds";
        EXPECT_GT(sound.samples.size(), 441u) << "at least 10 ms";
        EXPECT_LT(sound.samples.size(), 44100u * 3u) << "short effects";
    }
    EXPECT_EQ(sounds, 82);
    Sound none;
    EXPECT_FALSE(MakeSound("SOUND_NOTHING", none));
}

// A tone glides smoothly: from one sample to the next a sine of frequency f and peak A moves by
// at most 2 pi f / 44100 times A. A tone broken off mid-wave, or two tones laid end to end, jumps
// by most of A and clicks.
TEST(DataGenSounds, GlidingTonesMoveWithoutAClick)
{
    struct Case {
        const char* name;
        float highestHz;
    };
    static const Case cases[] = {{"SOUND_ZUMEL_BOING", 460.0f}, {"SOUND_CONE_DROP", 900.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sound sound;
        ASSERT_TRUE(MakeSound(c.name, sound));
        FinishSound(sound);
        float peak = 0.0f;
        float step = 0.0f;
        for (size_t i = 0; i < sound.samples.size(); ++i) {
            peak = std::max(peak, std::abs(sound.samples[i]));
            if (i > 0)
                step = std::max(step, std::abs(sound.samples[i] - sound.samples[i - 1]));
        }
        ASSERT_GT(peak, 0.0f);
        EXPECT_LE(step, 1.25f * 2.0f * 3.14159265f * c.highestHz / 44100.0f * peak);
    }
}

TEST(DataGenSounds, SameNameSameSound)
{
    Sound first;
    Sound second;
    ASSERT_TRUE(MakeSound("SOUND_ZAPPY3", first));
    ASSERT_TRUE(MakeSound("SOUND_ZAPPY3", second));
    EXPECT_EQ(first.samples, second.samples);
}

} // namespace
} // namespace Vorn::datagen
