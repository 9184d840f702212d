#pragma once

#include "VornAppFramework/sound/DefMusicInterface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// The music interface over the BASS 2.4 library: every track is a stream decoded as it plays,
// read from the pak when it has the file, else from the disk. It works without an output device
// too: then no track loads.
class Bass24MusicInterface : public DefMusicInterface {
public:
    Bass24MusicInterface();
    ~Bass24MusicInterface() override;

    void SetStallExpected(bool expected) override;
    // Pauses or resumes the whole output.
    void SetPaused(bool paused) override;
    void Update() override;
    std::unique_ptr<DefMusicInfo> CreateMusicInfo(const std::string& fileName) override;
    // The library's stream and module volumes, 0 to 10000.
    void ApplyMasterVolume() override;
};

// One track as a library stream, which lives until the track is unloaded.
class Bass24MusicInfo : public DefMusicInfo {
public:
    // The stream belongs to the track from now on.
    Bass24MusicInfo(uint32_t streamHandle, std::string path);
    ~Bass24MusicInfo() override;

    void UpdateBuffer(int milliseconds) override;
    void SeekFromEnd(int bytes) override;
    bool IsPaused() override;
    bool IsPlaying() override;
    void Pause() override;
    // From the start for an offset of 0 or more (then at the offset when above 0); a negative one
    // continues.
    void Play(int offset, bool noLoop) override;
    void ApplyVolume() override;
    void Resume() override;
    void SetAmplify(float amplify) override;
    void Stop() override;

    uint32_t stream = 0;
    bool started = false;
    std::string filePath;

private:
    // Makes the stream again when there is none; false when that fails.
    bool HasStream();
};

// A stream of the file with its end reported to MarkSongEnded; 0 when it cannot be opened or
// decoded, or no output device is open.
uint32_t CreateBass24Stream(const std::string& path);

} // namespace Vorn
