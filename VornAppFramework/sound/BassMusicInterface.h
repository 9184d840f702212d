#pragma once

#include "VornAppFramework/sound/MusicInterface.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// One track of BassMusicInterface: a stream (or module) handle and its fade state.
struct BassMusicRecord {
    uint32_t module = 0;
    uint32_t stream = 0;
    double volume = 0.0;
    double fadeSpeed = 0.0;
    double maxVolume = 1.0;
    bool stopWhenFaded = false;

    // The module when there is one, else the stream; 0 for an empty record.
    uint32_t Handle() const { return module != 0 ? module : stream; }
};

// The music player of the alternative audio path, over the BASS 2.x library in either of its
// forms. "wav", "ogg" and "mp3" files play as streams (from the pak when it has them, else from the
// disk); any other extension is module music, which the library refuses here: such a track does
// not load. Volumes are 0 to 1, sent to the library as 0 to 100.
class BassMusicInterface : public MusicInterface {
public:
    // window: the program's window for the library's device (may be null).
    explicit BassMusicInterface(void* window);
    ~BassMusicInterface() override;

    bool CopyMusicFrom(MusicInterface& other) override;
    bool LoadMusic(int id, const std::string& fileName) override;
    void PlayMusic(int id, int offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void SeekMusicFromEnd(int id, int bytes) override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int id, int offset, double speed, bool noLoop) override;
    void FadeOut(int id, bool stopWhenFaded, double speed) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int id, double volume) override;
    void SetSongMaxVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    bool IsActive(int id) override;
    bool TakeSongEnded() override;
    bool IsLoaded(int id) override;
    void SetVolume(double masterVolume) override;
    void SetSongAmplify(int id, double amplify) override;
    void Update() override;

    // Null for an id without a record.
    const BassMusicRecord* Record(int id) const;

    // The scale of the whole volume under the 2.0 form.
    int globalVolumeMax = 40;

private:
    BassMusicRecord* Loaded(int id);
    void SendVolume(const BassMusicRecord& record, double volume);
    void PlayRecord(BassMusicRecord& record, int offset, bool noLoop, bool restartModuleAtMinusOne);
    void PlayModule(uint32_t module, int order, uint32_t flags);
    uint32_t State(const BassMusicRecord& record);

    std::vector<BassMusicRecord> songs;
    bool loaded = false;
};

// Set by the library's thread when a track reaches its end.
extern std::atomic<bool> gBassSongEnded;

} // namespace Vorn
