/*
 * Turns calls on an id into calls on the track stored at that index of the table; a playback call
 * for an id without a track does nothing. Fade calls set speeds and targets, and Update then moves
 * the volumes one step per call, so a fade's length depends on how often Update runs, not on
 * elapsed time. The back end supplies the tracks through CreateMusicInfo and receives the results
 * through ApplyVolume and ApplyMasterVolume.
 */
#include "VornAppFramework/sound/DefMusicInterface.h"

#include <algorithm>
#include <atomic>

namespace Vorn {

namespace {

// The library calls back without a user value, so these two are the program's, not an
// interface's.
float masterMusicVolume = 1.0f;
// Written on the library's thread, read on the main thread.
std::atomic<bool> songEnded { false };

} // namespace

float GetMasterMusicVolume()
{
    return masterMusicVolume;
}

void MarkSongEnded()
{
    songEnded.store(true);
}

DefMusicInfo::~DefMusicInfo() = default;

DefMusicInterface::DefMusicInterface()
{
    masterMusicVolume = 1.0f;
    songEnded.store(false);
}

DefMusicInterface::~DefMusicInterface() = default;

// Loads each track afresh by its name under the same id; volumes, fades and playing state are not
// carried over. An id already in use here keeps its own track, and single failed loads are
// ignored, so true only means that other was a DefMusicInterface.
bool DefMusicInterface::CopyMusicFrom(MusicInterface& other)
{
    auto* source = dynamic_cast<DefMusicInterface*>(&other);
    if (source == nullptr)
        return false;
    for (size_t id = 0; id < source->songs.size(); ++id) {
        const DefMusicInfo* info = source->songs[id].get();
        if (info != nullptr && !info->name.empty())
            LoadMusic(static_cast<int>(id), info->name);
    }
    return true;
}

bool DefMusicInterface::LoadMusic(int id, const std::string& fileName)
{
    if (id < 0 || Track(id) != nullptr)
        return false;
    // Made before the table grows, so a file that cannot be streamed leaves the table unchanged.
    std::unique_ptr<DefMusicInfo> info = CreateMusicInfo(fileName);
    if (info == nullptr)
        return false;
    const auto index = static_cast<size_t>(id);
    // Ids may be loaded in any order: id 5 in an empty table makes six slots, with 0 to 4 null,
    // which is why the loops over songs test for null.
    if (songs.size() <= index)
        songs.resize(index + 1);
    info->name = fileName;
    songs[index] = std::move(info);
    return true;
}

void DefMusicInterface::PlayMusic(int id, int offset, bool noLoop)
{
    if (DefMusicInfo* info = Track(id)) {
        info->volume = info->maxVolume;
        // A speed left by an earlier fade would otherwise make Update go on moving the volume of
        // the newly started track.
        info->fadeSpeed = 0.0f;
        info->stopWhenFaded = noLoop;
        info->Play(offset, noLoop);
    }
}

void DefMusicInterface::StopMusic(int id)
{
    if (DefMusicInfo* info = Track(id)) {
        info->volume = 0.0f;
        info->Stop();
    }
}

void DefMusicInterface::PauseMusic(int id)
{
    if (DefMusicInfo* info = Track(id); info != nullptr && info->IsPlaying())
        info->Pause();
}

void DefMusicInterface::ResumeMusic(int id)
{
    if (DefMusicInfo* info = Track(id))
        info->Resume();
}

void DefMusicInterface::StopAllMusic()
{
    for (size_t id = 0; id < songs.size(); ++id)
        StopMusic(static_cast<int>(id));
}

void DefMusicInterface::UpdateMusicBuffer(int id, int milliseconds)
{
    if (DefMusicInfo* info = Track(id))
        info->UpdateBuffer(milliseconds);
}

void DefMusicInterface::SeekMusicFromEnd(int id, int bytes)
{
    if (DefMusicInfo* info = Track(id))
        info->SeekFromEnd(bytes);
}

void DefMusicInterface::UnloadMusic(int id)
{
    if (DefMusicInfo* info = Track(id)) {
        StopMusic(id);
        info->Stop();
        songs[static_cast<size_t>(id)].reset();
    }
}

void DefMusicInterface::UnloadAllMusic()
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info != nullptr)
            info->Stop();
    }
    // Destroys the tracks and empties the table, so Track answers null for every id until the next
    // load.
    songs.clear();
}

void DefMusicInterface::PauseAllMusic()
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info != nullptr && info->IsPlaying())
            info->Pause();
    }
}

void DefMusicInterface::ResumeAllMusic()
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info != nullptr && info->IsPaused())
            info->Resume();
    }
}

void DefMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop)
{
    if (DefMusicInfo* info = Track(id)) {
        info->fadeSpeed = static_cast<float>(speed);
        info->stopWhenFaded = noLoop;
        info->Play(offset, noLoop);
    }
}

void DefMusicInterface::FadeOut(int id, bool stopWhenFaded, double speed)
{
    if (DefMusicInfo* info = Track(id)) {
        // speed is given as a positive amount per update and negated here; a track already at 0
        // keeps the speed it had.
        if (info->volume != 0.0f)
            info->fadeSpeed = -static_cast<float>(speed);
        info->stopWhenFaded = stopWhenFaded;
    }
}

void DefMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info != nullptr) {
            info->stopWhenFaded = stopWhenFaded;
            // Set for silent tracks too: their next update falls below 0, is clamped, and stops
            // them if stopWhenFaded is set.
            info->fadeSpeed = -static_cast<float>(speed);
        }
    }
}

void DefMusicInterface::SetSongVolume(int id, double volume)
{
    if (DefMusicInfo* info = Track(id)) {
        info->volume = static_cast<float>(volume);
        info->ApplyVolume();
    }
}

void DefMusicInterface::SetSongMaxVolume(int id, double volume)
{
    if (DefMusicInfo* info = Track(id)) {
        info->maxVolume = static_cast<float>(volume);
        // Lowering the maximum pulls a louder track down at once, but raising it again does not
        // bring the volume back: 0.8 under a maximum of 0.5 becomes 0.5 and stays there.
        info->volume = std::min(info->volume, info->maxVolume);
        info->ApplyVolume();
    }
}

bool DefMusicInterface::IsPlaying(int id)
{
    DefMusicInfo* info = Track(id);
    return info != nullptr && info->IsPlaying();
}

bool DefMusicInterface::IsActive(int id)
{
    DefMusicInfo* info = Track(id);
    return info != nullptr && (info->IsPlaying() || info->IsPaused());
}

bool DefMusicInterface::TakeSongEnded()
{
    // Reading and clearing in one atomic step keeps a mark set meanwhile on the library's thread
    // from being lost. Several ends between two calls are reported as one.
    return songEnded.exchange(false);
}

bool DefMusicInterface::IsLoaded(int id)
{
    return Track(id) != nullptr;
}

void DefMusicInterface::FadeMasterVolume(double target, int updates)
{
    // Starts from the present volume, so a new fade can replace a running one without a jump.
    // Nothing moves until Update, and with updates at 0 or less no fade takes place.
    fadeStart = masterMusicVolume;
    fadeSteps = updates;
    fadeStepsDone = 0;
    fadeTarget = static_cast<float>(target);
}

void DefMusicInterface::SetVolume(double masterVolume)
{
    masterMusicVolume = static_cast<float>(volumeScale * masterVolume);
    ApplyMasterVolume();
}

void DefMusicInterface::SetSongAmplify(int id, double amplify)
{
    if (DefMusicInfo* info = Track(id))
        info->SetAmplify(static_cast<float>(amplify));
}

bool DefMusicInterface::ReservedQuery()
{
    return false;
}

void DefMusicInterface::SetPaused(bool paused)
{
    if (pauseSongsOnSuspend)
        PauseAllForSuspend(paused);
}

void DefMusicInterface::Update()
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info == nullptr || info->fadeSpeed == 0.0f)
            continue;
        info->volume += info->fadeSpeed;
        // Both limits are tested strictly, so a fade ends on the update that passes them. From 0
        // at 0.25 with a maximum of 1, the fourth update gives exactly 1 and the fifth overshoots,
        // is clamped and clears the speed; a fade-out likewise stops its track on the update after
        // reaching 0.
        if (info->volume > info->maxVolume) {
            info->volume = info->maxVolume;
            info->fadeSpeed = 0.0f;
        } else if (info->volume < 0.0f) {
            info->volume = 0.0f;
            info->fadeSpeed = 0.0f;
            if (info->stopWhenFaded)
                info->Stop();
        }
        info->ApplyVolume();
    }

    if (fadeSteps > 0) {
        fadeStepsDone += 1;
        if (fadeStepsDone >= fadeSteps) {
            // The last step takes the target itself, so rounding cannot leave the volume slightly
            // off.
            masterMusicVolume = fadeTarget;
            fadeSteps = 0;
            fadeStepsDone = 0;
        } else {
            // Single precision, as the volume itself.
            const auto steps = static_cast<float>(fadeSteps);
            const auto done = static_cast<float>(fadeStepsDone);
            // Weighted mean of start and target: from 1 to 0 in 4 updates, the first gives (0 x 1
            // + 3 x 1) / 4 = 0.75, then 0.5 and 0.25, and the fourth takes the branch above.
            masterMusicVolume = (fadeTarget * done + (steps - done) * fadeStart) / steps;
        }
        ApplyMasterVolume();
    }
}

void DefMusicInterface::PauseAllForSuspend(bool pause)
{
    for (std::unique_ptr<DefMusicInfo>& info : songs) {
        if (info == nullptr)
            continue;
        if (pause && info->IsPlaying()) {
            info->Pause();
            // Marks only tracks that were playing, so one paused earlier through PauseMusic stays
            // paused when the suspension ends.
            info->pausedForSuspend = true;
        } else if (!pause && info->pausedForSuspend) {
            info->Resume();
            info->pausedForSuspend = false;
        }
    }
}

DefMusicInfo* DefMusicInterface::Track(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= songs.size())
        return nullptr;
    return songs[static_cast<size_t>(id)].get();
}

} // namespace Vorn
