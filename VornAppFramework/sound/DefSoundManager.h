#pragma once

#include "VornAppFramework/sound/SoundManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DefSoundInfo;
class DefSoundInstance;

// The logic of a sound manager over a sample library: 256 sound records, 32 channels that hold
// the instances handed out, file names completed to ".ogg" or ".wav", a cache of decoded sounds
// as WAVE files, and loading deferred until a sound is first played. A back end supplies the
// records and instances; until it calls AllocateTables the manager is not initialised and loads
// nothing.
class DefSoundManager : public SoundManager {
public:
    static constexpr int MaxSounds = 256;
    static constexpr int MaxChannels = 32;

    DefSoundManager() = default;
    ~DefSoundManager() override;

    bool Initialized() override;
    bool CopySoundsFrom(SoundManager& other) override;
    // Holds the sound owner's lock (SoundOwner) for the search and the load.
    int FindOrLoadSound(const std::string& fileName) override;
    // A sound that fails to load leaves its id free.
    bool LoadSound(int id, const std::string& fileName) override;
    void ReleaseSound(int id) override;
    void SetVolume(double masterVolume) override;
    bool SetBaseVolume(int id, double volume) override;
    bool SetBasePan(int id, int pan) override;
    SoundInstance* GetSoundInstance(int id) override;
    void StopSound(int id) override;
    void PrepareSound(int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    // Stops everything; finished fire-and-forget instances are still collected afterwards.
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;
    int64_t GetSampleMemory() override;
    int64_t GetSampleMemoryUsed(int firstUpdate, int endUpdate) override;
    // Only while deferred loading is allowed: a sound unloaded this way loads again when played.
    void CollectUnloadableSounds(std::vector<SoundEnumEntry>& entries) override;

    // Loads the named sound's sample into the record, or with defer only notes its file.
    virtual bool LoadSoundFile(const std::string& fileName, DefSoundInfo& record, bool defer);
    // Null when the library has no channel to give.
    virtual std::unique_ptr<DefSoundInstance> CreateInstance(DefSoundInfo& record) = 0;
    virtual std::unique_ptr<DefSoundInfo> CreateSoundInfo() = 0;

    double GetMasterVolume() const { return masterVolume; }

    // Loads may be deferred, and idle samples listed for unloading.
    bool allowDeferred = true;
    // Sources other than WAVE are decoded once into WAVE files in the cache folder.
    bool wavCache = true;

protected:
    // Makes the records and channels; the manager is initialised from then on.
    void AllocateTables();
    // Deletes every instance and record. A back end calls it in its destructor, while it can
    // still free their samples.
    void FreeTables();
    // The first empty channel or one whose instance was released; -1 when all are busy.
    int FindFreeChannel();
    // Deletes the instances that are released (fire-and-forget ones that finished, too).
    void CleanupChannels();
    bool IsSoundPlaying(const DefSoundInfo& record);
    // Null for an id outside the table.
    DefSoundInfo* Record(int id);

    bool initialised = false;
    int soundCount = 0;
    int channelCount = 0;
    std::vector<std::unique_ptr<DefSoundInfo>> sounds;
    std::vector<std::unique_ptr<DefSoundInstance>> channels;
    double masterVolume = 1.0;
    uint32_t lastCleanupTick = 0;
};

} // namespace Vorn
