#pragma once

#include "VornAppFramework/sound/SoundManager.h"
#include "host/dsound/DSound.h"
#include "host/modules/Modules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Vorn {

class DSoundInstance;

// The sound manager of the alternative audio path: every sound decoded completely into its own
// static DirectSound buffer (from a WAVE file, the sound cache, an Ogg Vorbis or a Sun audio file),
// played through duplicates of it (DSoundInstance) in 32 channels. Sounds decoded from Ogg Vorbis
// or Sun audio are written to the cache folder as WAVE files that name their source and its time,
// so that later runs read the PCM directly while the source is unchanged.
//
// Without a window, or when the library has no device, the manager is not Initialized: loads
// answer true and instances play nothing.
class DSoundManager : public SoundManager {
public:
    static constexpr int MaxSounds = 256;
    static constexpr int MaxChannels = 32;

    // window: the program's window, null for none; dsound: the loaded "dsound.dll" (may be null).
    DSoundManager(void* window, host::ModuleHandle dsound);
    ~DSoundManager() override;

    bool Initialized() override;
    bool CopySoundsFrom(SoundManager& other) override;
    // Matches only ids that hold a buffer; otherwise loads into the lowest free id.
    int FindOrLoadSound(const std::string& fileName) override;
    // name is completed with ".wav", ".ogg" or ".au" (in that order) after ResourceFolder, unless
    // it ends with one of them; a relative name of a decoded format is looked for in the sound
    // cache first. A failed load leaves the id free.
    bool LoadSound(int id, const std::string& fileName) override;
    void ReleaseSound(int id) override;
    void SetVolume(double masterVolume) override;
    bool SetBaseVolume(int id, double volume) override;
    bool SetBasePan(int id, int pan) override;
    SoundInstance* GetSoundInstance(int id) override;
    void StopSound(int id) override;
    // Frees every buffer; the names stay, but no longer match in FindOrLoadSound.
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;
    // Around a load on the loading thread while the main thread plays.
    void Lock() override;
    void Unlock() override;
    void SetCooperativeWindow(void* window, bool windowed) override;

    // The wave-out volume of the first mixer device, 0 to 1.
    virtual double GetMixerVolume();
    virtual void SetMixerVolume(double volume);

    // The files a load reads; each leaves the id's buffer and data length set on success.
    bool ReadWavFile(int id, const std::string& path);
    bool ReadOggFile(int id, const std::string& path);
    bool ReadAuFile(int id, const std::string& path);
    // The id's PCM as a cache file naming the source; false for an empty path or an id without a
    // buffer, or when the file cannot be written (no partial file is left).
    bool WriteCacheFile(int id, const std::string& cachePath, const std::string& sourcePath);

    host::DirectSound* Device() const { return directSound.get(); }
    double GetMasterVolume() const { return masterVolume; }
    // The PCM bytes of the id's buffer, 0 without one.
    int GetDataLength(int id) const;
    // The name the id was loaded from, empty when free.
    const std::string& GetFileName(int id) const;
    host::DirectSoundBuffer* GetBuffer(int id) const;

private:
    using BufferPtr = std::unique_ptr<host::DirectSoundBuffer, host::DsReleaser>;

    template <typename Reader>
    bool ReadInto(int id, const std::string& path, Reader reader);
    static bool IsValidId(int id) { return id >= 0 && id < MaxSounds; }

    std::array<BufferPtr, MaxSounds> soundBuffers;
    std::array<std::string, MaxSounds> fileNames;
    BufferPtr primaryBuffer;
    std::array<int, MaxSounds> dataLengths {};
    std::array<double, MaxSounds> baseVolumes;
    std::array<int, MaxSounds> basePans {};
    std::array<std::unique_ptr<DSoundInstance>, MaxChannels> channels;
    double masterVolume = 1.0;
    uint32_t lastCleanupTick = 0;
    std::recursive_mutex lock;
    std::unique_ptr<host::DirectSound, host::DsReleaser> directSound;
};

} // namespace Vorn
