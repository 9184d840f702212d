#pragma once

#include "VornAppFramework/sound/DefSoundInfo.h"
#include "VornAppFramework/sound/DefSoundManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

// The sound manager over the BASS 2.4 library: each sound is a library sample, each instance one
// of its channels. Not initialised when the library finds no output device; the application then
// uses a silent manager.
class Bass24SoundManager : public DefSoundManager {
public:
    Bass24SoundManager();
    ~Bass24SoundManager() override;

    // Pauses or resumes the whole output.
    void SetPaused(bool paused) override;
    std::unique_ptr<DefSoundInstance> CreateInstance(DefSoundInfo& record) override;
    std::unique_ptr<DefSoundInfo> CreateSoundInfo() override;
};

// A sound record holding a library sample, read from the pak when it has the file, else from the
// disk.
class Bass24SoundInfo : public DefSoundInfo {
public:
    Bass24SoundInfo() = default;
    ~Bass24SoundInfo() override;

    void FreeSample() override;
    bool LoadSample(const std::string& path) override;
    int64_t GetSampleSize() override;
    bool GetFormat(uint32_t& length, uint16_t& channels, uint32_t& rate, uint16_t& bits) override;
    bool WriteSampleData(std::vector<uint8_t>& bytes, uint32_t length) override;

    // 0 when none is held.
    uint32_t sample = 0;

private:
    // True when the pak had the file, whether or not the library took its bytes.
    bool LoadSampleFromPak(const std::string& path);
};

} // namespace Vorn
