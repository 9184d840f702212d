/*
 * Keeps the play, pause and release marks consistent, while back ends extend Play and Stop with
 * the library calls. Volume and pan setters store the value first, then have the back end apply
 * it.
 */
#include "VornAppFramework/sound/DefSoundInstance.h"

namespace Vorn {

void DefSoundInstance::Release()
{
    Stop(true);
    released = true;
}

void DefSoundInstance::SetBaseVolume(double newVolume)
{
    baseVolume = newVolume;
    ApplyVolume();
}

void DefSoundInstance::SetBasePan(int newPan)
{
    basePan = newPan;
    ApplyPan();
}

void DefSoundInstance::SetVolume(double newVolume)
{
    volume = newVolume;
    ApplyVolume();
}

void DefSoundInstance::SetPan(int newPan)
{
    pan = newPan;
    ApplyPan();
}

bool DefSoundInstance::Play(bool /*looping*/, bool newAutoRelease)
{
    if (paused) {
        paused = false;
    } else {
        Stop(true);
    }
    // Must follow the Stop above, which clears auto-release.
    autoRelease = newAutoRelease;
    played = true;
    return true;
}

bool DefSoundInstance::IsReleased()
{
    // played protects an instance not yet started; a paused one is not taken for finished, because
    // Stop cleared its auto-release.
    if (!released && autoRelease && played && !IsPlaying())
        Release();
    return released;
}

double DefSoundInstance::GetVolume()
{
    return volume;
}

void DefSoundInstance::SetAutoRelease(bool newAutoRelease)
{
    autoRelease = newAutoRelease;
}

bool DefSoundInstance::IsAutoRelease()
{
    return autoRelease;
}

void DefSoundInstance::Stop(bool reset)
{
    autoRelease = false;
    paused = !reset;
}

} // namespace Vorn
