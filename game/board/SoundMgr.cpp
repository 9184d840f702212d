/*
 * Starts sounds at once or after a countdown; both ways end in Play. Waiting requests sit in a
 * list that Update counts down, and a due one is taken out and started like a fresh one. Play
 * fetches an instance, sets it up, and lets the table of last starts decide whether it sounds or
 * is released.
 */
#include "game/board/SoundMgr.h"

#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"

namespace Vorn {

namespace {

constexpr int32_t PanScale = 10000;

} // namespace

void SoundMgr::PlaySound(int32_t soundId, int32_t minGap)
{
    SoundRequest request;
    request.soundId = soundId;
    request.minGap = minGap;
    Play(request);
}

void SoundMgr::PlaySoundDelayed(int32_t soundId, int32_t delay, int32_t minGap)
{
    SoundRequest request;
    request.soundId = soundId;
    request.delay = delay;
    request.minGap = minGap;
    Submit(request);
}

void SoundMgr::Submit(const SoundRequest& request)
{
    if (request.delay < 1)
        Play(request);
    else
        delayed.push_back(request);
}

void SoundMgr::Update()
{
    for (auto it = delayed.begin(); it != delayed.end();) {
        // A delay of 1 plays on the next Update, a delay of 3 on the third.
        if (--it->delay > 0) {
            ++it;
            continue;
        }
        // Copied first, because erasing destroys the element the iterator points to.
        const SoundRequest due = *it;
        it = delayed.erase(it);
        Play(due);
    }
}

void SoundMgr::Clear()
{
    delayed.clear();
}

SoundInstance* SoundMgr::NewInstance(int32_t soundId)
{
    SoundManager* manager = output.GetSoundManager();
    return manager != nullptr ? manager->GetSoundInstance(soundId) : nullptr;
}

void SoundMgr::StopAll(int32_t soundId)
{
    if (SoundManager* manager = output.GetSoundManager())
        manager->StopSound(soundId);
}

void SoundMgr::Play(const SoundRequest& request)
{
    SoundManager* manager = output.GetSoundManager();
    if (manager == nullptr)
        return;
    SoundInstance* sound = manager->GetSoundInstance(request.soundId);
    if (sound == nullptr)
        return;
    if (request.volume != 1.0f)
        sound->SetVolume(static_cast<double>(request.volume));
    if (request.pitch != 0.0f)
        sound->AdjustPitch(static_cast<double>(request.pitch));
    if (request.pan != 0.0f)
        sound->SetPan(static_cast<int>(request.pan * PanScale));
    const int32_t now = output.GetUpdateCount();
    const auto key = std::make_pair(request.soundId, request.pitch);
    if (request.minGap >= 1) {
        // try_emplace makes no entry for a key it has; emplace may make one and throw it away.
        const auto [entry, added] = lastStart.try_emplace(key, now);
        if (!added) {
            // With a gap of 5 and a start at 100, update 104 is refused and 105 plays. The 64-bit
            // difference cannot overflow.
            if (static_cast<int64_t>(now) - entry->second < request.minGap) {
                // The start time stays as it was, so a steady burst cannot stretch the gap.
                sound->Release();
                return;
            }
            entry->second = now;
        }
    } else {
        // Unthrottled starts are recorded too, so a later throttled request counts its gap from
        // them.
        lastStart[key] = now;
    }
    sound->Play(false, true);
}

} // namespace Vorn
