#pragma once

#include <string>

namespace Vorn {

// The table of music tracks, addressed by ids from 0 upward. Volumes are 0 to 1. An offset of 0
// plays from the beginning and a negative one continues where the track is; otherwise it is a
// byte position of the decoded stream. A fade speed is the volume change of each Update (once per
// logical update of the application).
//
// The base class is the silent music interface: nothing loads, so nothing ever plays. The audio
// back ends derive from it.
class MusicInterface {
public:
    MusicInterface() = default;
    virtual ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // Loads every track the other interface holds into the same ids.
    virtual bool CopyMusicFrom(MusicInterface& other);
    virtual bool LoadMusic(int id, const std::string& fileName);
    virtual void PlayMusic(int id, int offset, bool noLoop);
    virtual void StopMusic(int id);
    virtual void PauseMusic(int id);
    virtual void ResumeMusic(int id);
    virtual void StopAllMusic();
    virtual void UpdateMusicBuffer(int id, int milliseconds);
    virtual void SeekMusicFromEnd(int id, int bytes);
    virtual void UnloadMusic(int id);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int id, int offset, double speed, bool noLoop);
    virtual void FadeOut(int id, bool stopWhenFaded, double speed);
    virtual void FadeOutAll(bool stopWhenFaded, double speed);
    virtual void SetSongVolume(int id, double volume);
    virtual void SetSongMaxVolume(int id, double volume);
    virtual bool IsPlaying(int id);
    // Playing or paused.
    virtual bool IsActive(int id);
    // True once for each time since the last call that a track reached its end.
    virtual bool TakeSongEnded();
    virtual bool IsLoaded(int id);
    // Moves the master music volume to target over that many updates.
    virtual void FadeMasterVolume(double target, int updates);
    // The master music volume.
    virtual void SetVolume(double masterVolume);
    virtual void SetSongAmplify(int id, double amplify);
    // Around blocking work, so that playback carries on from what was decoded ahead.
    virtual void SetStallExpected(bool expected);
    virtual bool ReservedQuery();
    // While minimised.
    virtual void SetPaused(bool paused);
    // Once per logical update: fades.
    virtual void Update();
};

} // namespace Vorn
