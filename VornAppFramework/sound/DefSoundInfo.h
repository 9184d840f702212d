#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// One sound id of a DefSoundManager: its name, its base volume and pan, and the back end's sample.
// An id is free while its name is empty; named but not loaded while its loading is deferred (or
// its sample was unloaded to save memory); loaded while a sample is held.
class DefSoundInfo {
public:
    DefSoundInfo() = default;
    DefSoundInfo(const DefSoundInfo&) = delete;
    DefSoundInfo& operator=(const DefSoundInfo&) = delete;

    virtual void FreeSample() = 0;
    virtual bool LoadSample(const std::string& path) = 0;
    // Bytes of the sample's PCM; 0 without a sample.
    virtual int64_t GetSampleSize() = 0;
    // The sample's PCM: length in bytes, interleaved channels, frames per second, bits per sample.
    virtual bool GetFormat(uint32_t& length, uint16_t& channels, uint32_t& rate, uint16_t& bits) = 0;
    // Appends length bytes of the sample's PCM.
    virtual bool WriteSampleData(std::vector<uint8_t>& bytes, uint32_t length) = 0;
    virtual ~DefSoundInfo();

    // Frees the sample when one is held.
    void Unload();
    // Makes the id free.
    void Reset();
    // Replaces the sample with the file's; the record is left unloaded when that fails.
    bool LoadFromFile(const std::string& path);
    // Writes the sample as a PCM WAVE file stamped with fileTime (seconds since 1970), replacing
    // the file as a whole: a failure leaves no file, or the old one, behind. The path's folders
    // are created.
    bool WriteWavFile(const std::string& path, int64_t fileTime);

    int basePan = 0;
    double baseVolume = 1.0;
    // The name the sound was loaded under; empty while the id is free.
    std::string name;
    bool loaded = false;
    // The owner's update count (SoundOwner) when the sound was last loaded or played.
    int32_t lastUse = 0;
    // What the sample was, or will be, loaded from: the source, or the cache file written for it.
    std::string filePath;
};

} // namespace Vorn
