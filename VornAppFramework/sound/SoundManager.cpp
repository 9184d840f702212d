#include "VornAppFramework/sound/SoundManager.h"

namespace Vorn {

SoundManager::~SoundManager() = default;

bool SoundManager::Initialized()
{
    return true;
}

void SoundManager::SetVolume(double /*volume*/) {}
void SoundManager::SetWindow(void* /*window*/, bool /*windowed*/) {}

// Silence stands in for every sound, so resource groups load whether or not a device exists.
int SoundManager::LoadSound(const std::string& /*fileName*/)
{
    return 0;
}

bool SoundManager::LoadSoundInto(int /*id*/, const std::string& /*fileName*/)
{
    return true;
}

void SoundManager::ReleaseSound(int /*id*/) {}

int SoundManager::GetFreeSoundId()
{
    return 0;
}

bool SoundManager::SetBaseVolume(int /*id*/, double /*volume*/)
{
    return true;
}

void SoundManager::SetBasePan(int /*id*/, int /*pan*/) {}
void SoundManager::Lock() {}
void SoundManager::Unlock() {}

SoundInstance* SoundManager::GetSoundInstance(int /*id*/)
{
    return nullptr;
}

void SoundManager::StopAllSounds() {}
void SoundManager::SetPaused(bool /*paused*/) {}

int64_t SoundManager::GetMemory()
{
    return 0;
}

int64_t SoundManager::GetMemoryInRange(int /*from*/, int /*to*/)
{
    return 0;
}

int32_t SoundManager::GetLoadedCount()
{
    return 0;
}

} // namespace Vorn
