#pragma once

namespace Vorn {

// One playable copy of a loaded sound, handed out by SoundManager::GetSoundInstance and owned by
// the manager. Played with auto-release, it is deleted by the manager once it has finished; an
// owner that keeps one (a looping sound) calls Release when done. Nobody else deletes it.
// Volumes are 0 to 1, pans -10000 to +10000, pitch in semitones.
class SoundInstance {
public:
    SoundInstance() = default;
    virtual ~SoundInstance();
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // Stops the instance and hands it back: the manager deletes it at its next clean-up.
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // From the sound's own frequency each time, never cumulative.
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Continues after a pause (Stop without reset), else plays from the start.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Play without looping.
    virtual bool PlayOnce(int ignored, bool autoRelease);
    // reset false pauses, so that the next Play continues.
    virtual void Stop(bool reset) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
    virtual void SetAutoRelease(bool autoRelease) = 0;
    virtual bool IsAutoRelease() = 0;
    // Bytes into the sound.
    virtual int GetPosition() = 0;
    virtual void SetPosition(int position) = 0;
};

} // namespace Vorn
