#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class SoundInstance;

// A loaded sound that may be unloaded to save memory, as CollectUnloadableSounds lists it.
struct SoundEnumEntry {
    void Set(int32_t lastUse, void* record, int64_t (*unloadRecord)(void* record));

    int32_t key = 0;           // the sound's last-use update count: the oldest go first
    void* object = nullptr;    // the manager's record of the sound
    int64_t (*unload)(void* object) = nullptr; // unloads it and answers the bytes freed
};

// The table of sound effects, addressed by ids 0 to 255. Volumes are 0 to 1; the level heard is
// instance volume x the sound's base volume x the master volume. Pan runs from -10000 (left only)
// to +10000 (right only).
//
// The base class is the silent sound manager: it is usable (Initialized), accepts every sound as
// id 0 and plays nothing (no instances), so that a program without an audio device runs
// unchanged. The audio back ends derive from it.
class SoundManager {
public:
    SoundManager() = default;
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // True when the back end can play.
    virtual bool Initialized();
    // Loads every sound the other manager holds into the same ids.
    virtual bool CopySoundsFrom(SoundManager& other);
    // The id of a sound loaded from exactly this name, else the name loaded into a free id; -1 on
    // failure.
    virtual int FindOrLoadSound(const std::string& fileName);
    virtual bool LoadSound(int id, const std::string& fileName);
    virtual void ReleaseSound(int id);
    // Master volume of sound effects.
    virtual void SetVolume(double masterVolume);
    // Apply to instances made afterwards; false for an id outside the table.
    virtual bool SetBaseVolume(int id, double volume);
    virtual bool SetBasePan(int id, int pan);
    // A new instance of the sound, owned by the manager: the caller plays it and never deletes it
    // (see SoundInstance). Null when the id holds no sound or every channel is busy.
    virtual SoundInstance* GetSoundInstance(int id);
    // Stops the fire-and-forget instances of the sound (those playing with auto-release).
    virtual void StopSound(int id);
    // Loads a sound whose loading was deferred.
    virtual void PrepareSound(int id);
    virtual void ReleaseSounds();
    // Deletes every instance.
    virtual void ReleaseChannels();
    virtual void Reserved();
    virtual void StopAllSounds();
    // The lowest free id, -1 when none is free.
    virtual int GetFreeSoundId();
    // The number of ids that hold a sound.
    virtual int GetNumSounds();
    // Bytes of every loaded sample.
    virtual int64_t GetSampleMemory();
    // Bytes of the samples last used at an update count in [firstUpdate, endUpdate), and, when
    // endUpdate is not in the past, of those playing now.
    virtual int64_t GetSampleMemoryUsed(int firstUpdate, int endUpdate);
    // Appends the loaded samples that could be unloaded now.
    virtual void CollectUnloadableSounds(std::vector<SoundEnumEntry>& entries);
    // Bracket a load on the loading thread; empty where the back end needs no lock.
    virtual void Lock();
    virtual void Unlock();
    // The window is an opaque handle of the platform layer, handed over whenever it is made again.
    virtual void SetCooperativeWindow(void* window, bool windowed);
    // While minimised.
    virtual void SetPaused(bool paused);
};

} // namespace Vorn
