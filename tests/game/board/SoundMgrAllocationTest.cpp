#include "game/board/SoundMgr.h"

#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {
namespace {

// One instance for every sound, counting its starts; nothing of it allocates.
class CountedSound final : public SoundInstance {
public:
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool, bool) override
    {
        ++plays;
        return true;
    }
    void Stop(bool) override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return false; }
    double GetVolume() override { return 1.0; }
    void SetAutoRelease(bool) override {}
    bool IsAutoRelease() override { return true; }
    int GetPosition() override { return 0; }
    void SetPosition(int) override {}

    int plays = 0;
};

class CountedSounds final : public SoundManager {
public:
    SoundInstance* GetSoundInstance(int) override { return &sound; }

    CountedSound sound;
};

class CountedOutput final : public SoundOutput {
public:
    SoundManager* GetSoundManager() override { return &sounds; }
    int32_t GetUpdateCount() override { return updateCount; }

    CountedSounds sounds;
    int32_t updateCount = 0;
};

// A level's sounds, tick after tick: some at once within their gap, some after a delay, several
// waiting together.
TEST(SoundMgr, PlayingAndDelayingSoundsAllocatesNothingOnceWarm)
{
    CountedOutput output;
    SoundMgr sounds { output };
    const auto tick = [&] {
        ++output.updateCount;
        sounds.PlaySound(1, 1);
        sounds.PlaySound(1, 1);
        sounds.PlaySoundDelayed(2, 3, 1);
        sounds.PlaySoundDelayed(3, 1, 0);
        sounds.Update();
    };
    for (int i = 0; i < 5; ++i)
        tick();
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    const int playsBefore = output.sounds.sound.plays;
    test::StartCountingAllocations();
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    // Each tick: sound 1 once (its second start is within the gap), and one each of 2 and 3 due.
    EXPECT_EQ(output.sounds.sound.plays - playsBefore, 20 * 3);
    EXPECT_EQ(sounds.GetDelayedCount(), 2u);
}

} // namespace
} // namespace Vorn
