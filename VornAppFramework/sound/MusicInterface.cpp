#include "VornAppFramework/sound/MusicInterface.h"

namespace Vorn {

MusicInterface::~MusicInterface() = default;

bool MusicInterface::CopyMusicFrom(MusicInterface& /*other*/)
{
    return false;
}

// Nothing loads, so the game's play list stays empty and no track is ever started.
bool MusicInterface::LoadMusic(int /*id*/, const std::string& /*fileName*/)
{
    return false;
}

void MusicInterface::PlayMusic(int /*id*/, int /*offset*/, bool /*noLoop*/) {}
void MusicInterface::StopMusic(int /*id*/) {}
void MusicInterface::PauseMusic(int /*id*/) {}
void MusicInterface::ResumeMusic(int /*id*/) {}
void MusicInterface::StopAllMusic() {}
void MusicInterface::UpdateMusicBuffer(int /*id*/, int /*milliseconds*/) {}
void MusicInterface::SeekMusicFromEnd(int /*id*/, int /*bytes*/) {}
void MusicInterface::UnloadMusic(int /*id*/) {}
void MusicInterface::UnloadAllMusic() {}
void MusicInterface::PauseAllMusic() {}
void MusicInterface::ResumeAllMusic() {}
void MusicInterface::FadeIn(int /*id*/, int /*offset*/, double /*speed*/, bool /*noLoop*/) {}
void MusicInterface::FadeOut(int /*id*/, bool /*stopWhenFaded*/, double /*speed*/) {}
void MusicInterface::FadeOutAll(bool /*stopWhenFaded*/, double /*speed*/) {}
void MusicInterface::SetSongVolume(int /*id*/, double /*volume*/) {}
void MusicInterface::SetSongMaxVolume(int /*id*/, double /*volume*/) {}

bool MusicInterface::IsPlaying(int /*id*/)
{
    return false;
}

bool MusicInterface::IsActive(int id)
{
    return IsPlaying(id);
}

bool MusicInterface::TakeSongEnded()
{
    return false;
}

bool MusicInterface::IsLoaded(int /*id*/)
{
    return false;
}

void MusicInterface::FadeMasterVolume(double /*target*/, int /*updates*/) {}
void MusicInterface::SetVolume(double /*masterVolume*/) {}
void MusicInterface::SetSongAmplify(int /*id*/, double /*amplify*/) {}
void MusicInterface::SetStallExpected(bool /*expected*/) {}

bool MusicInterface::ReservedQuery()
{
    return false;
}

void MusicInterface::SetPaused(bool /*paused*/) {}
void MusicInterface::Update() {}

} // namespace Vorn
