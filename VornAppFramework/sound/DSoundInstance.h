#pragma once

#include "VornAppFramework/sound/SoundInstance.h"
#include "host/dsound/DSound.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class DSoundManager;

// One playable copy of a DirectSound sound: a duplicate of the sound's static buffer, with its own
// position, volume, pan and frequency. Made by DSoundManager::GetSoundInstance, owned by its channel
// table. Without a source buffer (no device, or the duplicate failed) it plays nothing and Play
// answers false.
class DSoundInstance : public SoundInstance {
public:
    // source: the manager's buffer of the sound, or null; it must outlive the instance's making only.
    DSoundInstance(DSoundManager& manager, host::DirectSoundBuffer* source, int soundId);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    // The frequency is kept between 100 and 100000 Hz.
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    // reset rewinds to the start; otherwise the next Play continues where it stopped.
    void Stop(bool reset) override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;
    void SetAutoRelease(bool autoRelease) override;
    bool IsAutoRelease() override;
    int GetPosition() override;
    void SetPosition(int position) override;

    int SoundId() const { return soundId; }
    // The instance's own buffer, null when it has none.
    host::DirectSoundBuffer* GetBuffer() const { return buffer.get(); }
    // The buffer's volume attenuation in hundredths of a decibel of a linear volume: 2333 x
    // (log10(9v + 1) - 1), truncated; anything under -2000 is silence (-10000).
    static int32_t VolumeToAttenuation(double volume);

private:
    void ApplyVolume();
    void ApplyPan();

    friend class DSoundManager;

    int soundId = 0;
    DSoundManager& manager;
    host::DirectSoundBuffer* source = nullptr;
    std::unique_ptr<host::DirectSoundBuffer, host::DsReleaser> buffer;
    bool autoRelease = false;
    bool played = false;
    bool released = false;
    bool paused = false;
    int basePan = 0;
    double baseVolume = 1.0;
    int pan = 0;
    double volume = 1.0;
    uint32_t baseFrequency = 44100;
};

} // namespace Vorn
