#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Vorn {

class SoundInstance;
class SoundManager;

// Where a SoundMgr's sounds play: the application's sound manager, and its update count, the clock
// of the minimum gaps. The board's host is the board's; the screens hand in the application.
// Without one (these defaults) nothing plays.
class SoundOutput {
public:
    // Null: nothing plays.
    virtual SoundManager* GetSoundManager() { return nullptr; }
    virtual int32_t GetUpdateCount() { return 0; }

protected:
    ~SoundOutput() = default;
};

// One sound to start, now or after a delay. Times are ticks of the owner's update.
struct SoundRequest {
    int32_t delay = 0;
    // Application updates between two starts of the same sound and pitch; below 1 no throttle.
    int32_t minGap = 1;
    // -1 (left) to 1 (right).
    float pan = 0.0f;
    // Semitones.
    float pitch = 0.0f;
    int32_t soundId = -1;
    float volume = 1.0f;
};

// Plays sounds through its output, now or after a delay, and never starts the same sound at the
// same pitch twice within its minimum gap: a burst of equal events (several customers served in
// one tick) is heard once. The gap is counted in the output's updates. Main thread only.
class SoundMgr {
public:
    // The output outlives the manager.
    explicit SoundMgr(SoundOutput& target) : output(target) {}

    void PlaySound(int32_t soundId, int32_t minGap);
    void PlaySoundDelayed(int32_t soundId, int32_t delay, int32_t minGap);
    // A delay below 1 plays now; else the request waits.
    void Submit(const SoundRequest& request);
    // Once per tick: counts the waiting requests down and plays those that are due.
    void Update();
    // Forgets the waiting requests; the last start times stay, so a level start cannot
    // double a sound that has just played.
    void Clear();

    size_t GetDelayedCount() const { return delayed.size(); }

    // A new instance of the sound for the caller to play, loop and release (a machine's hum, the
    // plane's engine), outside the gap; null when the output plays nothing.
    SoundInstance* NewInstance(int32_t soundId);
    // Every playing instance of the sound stops.
    void StopAll(int32_t soundId);

private:
    void Play(const SoundRequest& request);

    SoundOutput& output;
    // In the order they came; keeps its storage, so a level's sounds wait without allocating.
    std::vector<SoundRequest> delayed;
    // (sound id, pitch) -> the application update at which it last started.
    std::map<std::pair<int32_t, float>, int32_t> lastStart;
};

} // namespace Vorn
