#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

class SoundInstance;

// The base class is the silent sound manager: it is usable (Initialized), accepts every sound as id 0
// and plays nothing (no instances). The audio back ends derive from it.
class SoundManager {
public:
    SoundManager() = default;
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    virtual bool Initialized();
    // Master volume of sound effects, 0..1.
    virtual void SetVolume(double volume);
    // The window is an opaque handle of the platform layer.
    virtual void SetWindow(void* window, bool windowed);
    // The id of the loaded sound, or -1 or less on failure.
    virtual int LoadSound(const std::string& fileName);
    virtual bool LoadSoundInto(int id, const std::string& fileName);
    virtual void ReleaseSound(int id);
    // The lowest free id, -1 when none is free.
    virtual int GetFreeSoundId();
    virtual bool SetBaseVolume(int id, double volume);
    virtual void SetBasePan(int id, int pan);
    virtual void Lock();
    virtual void Unlock();
    // Null when the id holds no sound; owned by the manager (auto-released after playing).
    virtual SoundInstance* GetSoundInstance(int id);
    virtual void StopAllSounds();
    virtual void SetPaused(bool paused);
    virtual int64_t GetMemory();
    // Sample memory of the sounds whose creation stamp lies in [from, to).
    virtual int64_t GetMemoryInRange(int from, int to);
    virtual int32_t GetLoadedCount();
};

} // namespace Vorn
