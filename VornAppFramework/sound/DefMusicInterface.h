#pragma once

#include "VornAppFramework/sound/MusicInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn {

// One track of a DefMusicInterface; a back end adds the library calls.
class DefMusicInfo {
public:
    DefMusicInfo() = default;
    virtual ~DefMusicInfo();
    DefMusicInfo(const DefMusicInfo&) = delete;
    DefMusicInfo& operator=(const DefMusicInfo&) = delete;

    virtual void UpdateBuffer(int milliseconds) = 0;
    virtual void SeekFromEnd(int bytes) = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Pause() = 0;
    virtual void Play(int offset, bool noLoop) = 0;
    // Sends volume to the library.
    virtual void ApplyVolume() = 0;
    virtual void Resume() = 0;
    virtual void SetAmplify(float amplify) = 0;
    virtual void Stop() = 0;

    std::string name;
    float volume = 0.0f;
    // Added to the volume by each update until it reaches 0 or maxVolume.
    float fadeSpeed = 0.0f;
    float maxVolume = 1.0f;
    // Stop when a fade-out reaches silence; playing once also sets it.
    bool stopWhenFaded = false;
    bool pausedForSuspend = false;
};

// The logic of a music interface over a streaming library: a table of tracks, per-track fades and
// a timed fade of the master music volume. Main thread only, except that a back end's library
// marks a track's end on its own thread (MarkSongEnded).
class DefMusicInterface : public MusicInterface {
public:
    // Resets the program-wide master music volume and song-ended mark.
    DefMusicInterface();
    ~DefMusicInterface() override;

    bool CopyMusicFrom(MusicInterface& other) override;
    // False for a negative id, one that holds a track, or a file the back end cannot stream.
    bool LoadMusic(int id, const std::string& fileName) override;
    // At the track's maximum volume, without a fade.
    void PlayMusic(int id, int offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void UpdateMusicBuffer(int id, int milliseconds) override;
    void SeekMusicFromEnd(int id, int bytes) override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    // From the track's current volume, which is 0 after a stop.
    void FadeIn(int id, int offset, double speed, bool noLoop) override;
    void FadeOut(int id, bool stopWhenFaded, double speed) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int id, double volume) override;
    void SetSongMaxVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    bool IsActive(int id) override;
    bool TakeSongEnded() override;
    bool IsLoaded(int id) override;
    void FadeMasterVolume(double target, int updates) override;
    // The master volume is volumeScale x masterVolume.
    void SetVolume(double masterVolume) override;
    void SetSongAmplify(int id, double amplify) override;
    bool ReservedQuery() override;
    void SetPaused(bool paused) override;
    void Update() override;

    // Null when the back end cannot stream the file.
    virtual std::unique_ptr<DefMusicInfo> CreateMusicInfo(const std::string& fileName) = 0;
    // Sends the program-wide master music volume to the library.
    virtual void ApplyMasterVolume() = 0;
    // Pauses the playing tracks, or resumes those it paused.
    virtual void PauseAllForSuspend(bool pause);

    // Its own SetPaused pauses and resumes the tracks.
    bool pauseSongsOnSuspend = false;
    float volumeScale = 1.0f;

protected:
    // Null for an id outside the table or without a track.
    DefMusicInfo* Track(int id);

    int fadeStepsDone = 0;
    float fadeTarget = 0.0f;
    float fadeStart = 0.0f;
    // 0: no master fade under way.
    int fadeSteps = 0;
    std::vector<std::unique_ptr<DefMusicInfo>> songs;
};

// The volume the library plays music at, 0 to 1: one for the program, moved by master fades.
float GetMasterMusicVolume();
// A track reached its end. Any thread; TakeSongEnded reads and clears the mark.
void MarkSongEnded();

} // namespace Vorn
