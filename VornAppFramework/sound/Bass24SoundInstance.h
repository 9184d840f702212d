#pragma once

#include "VornAppFramework/sound/DefSoundInstance.h"

#include <cstddef>
#include <cstdint>

namespace Vorn {

class Bass24SoundManager;

// One channel of a BASS 2.4 sample. Pan is kept but not sent to the library: effects play centred.
class Bass24SoundInstance : public DefSoundInstance {
public:
    // The manager outlives the instance; the channel belongs to the instance from now on.
    Bass24SoundInstance(Bass24SoundManager& owner, uint32_t sampleHandle, uint32_t channelHandle);
    ~Bass24SoundInstance() override;

    // A level starts sound effects all the time: a deleted instance leaves its storage for the
    // next one, up to as many as a manager has channels, so starting one allocates nothing once
    // that many have played.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    void AdjustPitch(double semitones) override;
    bool Play(bool looping, bool autoRelease) override;
    // Pauses the channel in either case: after a reset the next Play starts from the beginning.
    void Stop(bool reset) override;
    bool IsPlaying() override;
    int GetPosition() override;
    void SetPosition(int position) override;
    void ApplyVolume() override;
    void ApplyPan() override;
    bool IsFromSound(const DefSoundInfo& record) override;

private:
    Bass24SoundManager& manager;
    uint32_t channel = 0;
    uint32_t sample = 0;
};

} // namespace Vorn
