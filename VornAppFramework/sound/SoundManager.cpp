#include "VornAppFramework/sound/SoundManager.h"

namespace Vorn {

void SoundEnumEntry::Set(int32_t lastUse, void* record, int64_t (*unloadRecord)(void* record))
{
    key = lastUse;
    object = record;
    unload = unloadRecord;
}

SoundManager::~SoundManager() = default;

bool SoundManager::Initialized()
{
    return true;
}

bool SoundManager::CopySoundsFrom(SoundManager& /*other*/)
{
    return false;
}

// Silence stands in for every sound, so resource groups load whether or not a device exists.
int SoundManager::FindOrLoadSound(const std::string& /*fileName*/)
{
    return 0;
}

bool SoundManager::LoadSound(int /*id*/, const std::string& /*fileName*/)
{
    return true;
}

void SoundManager::ReleaseSound(int /*id*/) {}
void SoundManager::SetVolume(double /*masterVolume*/) {}

bool SoundManager::SetBaseVolume(int /*id*/, double /*volume*/)
{
    return true;
}

bool SoundManager::SetBasePan(int /*id*/, int /*pan*/)
{
    return true;
}

SoundInstance* SoundManager::GetSoundInstance(int /*id*/)
{
    return nullptr;
}

void SoundManager::StopSound(int /*id*/) {}
void SoundManager::PrepareSound(int /*id*/) {}
void SoundManager::ReleaseSounds() {}
void SoundManager::ReleaseChannels() {}
void SoundManager::Reserved() {}
void SoundManager::StopAllSounds() {}

int SoundManager::GetFreeSoundId()
{
    return 0;
}

int SoundManager::GetNumSounds()
{
    return 0;
}

int64_t SoundManager::GetSampleMemory()
{
    return 0;
}

int64_t SoundManager::GetSampleMemoryUsed(int /*firstUpdate*/, int /*endUpdate*/)
{
    return 0;
}

void SoundManager::CollectUnloadableSounds(std::vector<SoundEnumEntry>& /*entries*/) {}
void SoundManager::Lock() {}
void SoundManager::Unlock() {}
void SoundManager::SetCooperativeWindow(void* /*window*/, bool /*windowed*/) {}
void SoundManager::SetPaused(bool /*paused*/) {}

} // namespace Vorn
