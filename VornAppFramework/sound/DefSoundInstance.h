#pragma once

#include "VornAppFramework/sound/SoundInstance.h"

namespace Vorn {

class DefSoundInfo;

// The state every back end's instance shares: volumes, pans, and the play, pause, release and
// auto-release marks. A back end adds the library calls.
class DefSoundInstance : public SoundInstance {
public:
    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    // The shared part of a back end's Play: resumes after a pause, else stops first. True.
    bool Play(bool looping, bool autoRelease) override = 0;
    // Releases a finished fire-and-forget instance (played with auto-release) on the way, which
    // is how the manager's clean-up finds them.
    bool IsReleased() override;
    double GetVolume() override;
    void SetAutoRelease(bool autoRelease) override;
    bool IsAutoRelease() override;
    // The shared part of a back end's Stop: clears auto-release; without reset it is a pause.
    void Stop(bool reset) override = 0;

    // Send the volumes and pans to the library.
    virtual void ApplyVolume() = 0;
    virtual void ApplyPan() = 0;
    // Made from the record's sample.
    virtual bool IsFromSound(const DefSoundInfo& record) = 0;

    int soundId = 0;

protected:
    bool autoRelease = false;
    bool played = false;
    bool released = false;
    int basePan = 0;
    double baseVolume = 1.0;
    int pan = 0;
    double volume = 1.0;
    bool paused = false;
};

} // namespace Vorn
