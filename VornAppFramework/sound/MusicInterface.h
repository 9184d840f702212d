#pragma once

namespace Vorn {

// The base class is the silent music interface; the audio back ends derive from it.
class MusicInterface {
public:
    MusicInterface() = default;
    virtual ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // 0..1.
    virtual void SetVolume(double volume);
    virtual void StopAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void SetPaused(bool paused);
    // Once per logical update.
    virtual void Update();
};

} // namespace Vorn
