#include "tools/datagen/Sounds.h"

#include "game/resources/ResourceTable.h"

#include <gtest/gtest.h>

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

TEST(DataGenSounds, OneShotsFadeAndLevelToMinusThreeDecibels)
{
    Sound sound;
    sound.samples.assign(4410, 0.25f);
    FinishSound(sound);
    ASSERT_EQ(sound.samples.size(), 4410u);
    EXPECT_EQ(sound.samples.front(), 0.0f);
    EXPECT_NEAR(sound.samples.back(), 0.0f, 0.01f);
    EXPECT_NEAR(sound.samples[2205], 0.7079f, 0.0001f);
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
    FinishSound(sound);
    ASSERT_EQ(sound.samples.size(), 44100u);
    EXPECT_NEAR(sound.samples.front() / 0.7079f * 0.5f, before, 1e-4f) << "the first sample is the one after the last";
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
        EXPECT_GT(sound.samples.size(), 441u) << "at least 10 ms";
        EXPECT_LT(sound.samples.size(), 44100u * 3u) << "short effects";
    }
    EXPECT_EQ(sounds, 82);
    Sound none;
    EXPECT_FALSE(MakeSound("SOUND_NOTHING", none));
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
