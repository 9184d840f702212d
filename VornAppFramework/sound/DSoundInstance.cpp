/*
 * Plays one copy of a sound through a duplicate of its DirectSound buffer. Volume and pan setters
 * store their value and push the combined result to the buffer, while Play, Stop and IsReleased
 * share the played, paused and autoRelease flags that decide whether playing resumes and when the
 * instance counts as finished. Without a buffer the setters still store their values but nothing
 * sounds.
 */
#include "VornAppFramework/sound/DSoundInstance.h"

#include "VornAppFramework/sound/DSoundManager.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// The twelfth root of two, one semitone.
constexpr double SemitoneFactor = 1.0594630943592953;
constexpr double MinPitchFrequency = 100.0;
constexpr double MaxPitchFrequency = 100000.0;
constexpr double SilentAttenuation = -2000.0;

} // namespace

DSoundInstance::DSoundInstance(DSoundManager& owner, host::DirectSoundBuffer* sourceBuffer, int id)
    : soundId(id)
    , manager(owner)
    , source(sourceBuffer)
{
    if (source == nullptr || manager.Device() == nullptr)
        return;
    host::DirectSoundBuffer* duplicate = nullptr;
    if (!host::DsSucceeded(manager.Device()->DuplicateSoundBuffer(source, &duplicate)))
        return;
    buffer.reset(duplicate);
    uint32_t frequency = 0;
    // AdjustPitch scales from this rate; if the query fails, the default of 44100 stays.
    if (host::DsSucceeded(buffer->GetFrequency(&frequency)))
        baseFrequency = frequency;
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() = default;

int32_t DSoundInstance::VolumeToAttenuation(double linear)
{
    // Full volume gives 0, 0.5 gives 2333 * (log10(5.5) - 1) = -605, and volumes under about 0.043
    // fall below the limit and become silence.
    const double attenuation = std::trunc(2333.0 * (std::log10(9.0 * linear + 1.0) - 1.0));
    // Also catches a negative volume, whose logarithm is not a number.
    if (!(attenuation >= SilentAttenuation))
        return host::DsbVolumeMin;
    // A volume above 1 would give a positive value; 0 is the loudest a DirectSound buffer goes.
    return static_cast<int32_t>(std::min(attenuation, 0.0));
}

void DSoundInstance::Release()
{
    Stop(true);
    released = true;
}

void DSoundInstance::SetBaseVolume(double newVolume)
{
    baseVolume = newVolume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int newPan)
{
    basePan = newPan;
    ApplyPan();
}

void DSoundInstance::SetVolume(double newVolume)
{
    volume = newVolume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int newPan)
{
    pan = newPan;
    ApplyPan();
}

void DSoundInstance::ApplyVolume()
{
    if (buffer != nullptr)
        buffer->SetVolume(VolumeToAttenuation(volume * baseVolume * manager.GetMasterVolume()));
}

void DSoundInstance::ApplyPan()
{
    // The device refuses a pan outside its range, and the buffer keeps the one it had.
    if (buffer != nullptr)
        buffer->SetPan(static_cast<int32_t>(std::clamp<int64_t>(int64_t(pan) + basePan, INT32_MIN, INT32_MAX)));
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (buffer == nullptr)
        return;
    // Counts from the base rate, not the current one, so calls don't add up: 12 semitones turn
    // 22050 Hz into 44100 however often it is called.
    double frequency = baseFrequency * std::pow(SemitoneFactor, semitones);
    // Also catches a pitch that is not a number.
    if (!(frequency >= MinPitchFrequency))
        frequency = MinPitchFrequency;
    frequency = std::min(frequency, MaxPitchFrequency);
    buffer->SetFrequency(static_cast<uint32_t>(frequency));
}

bool DSoundInstance::Play(bool looping, bool newAutoRelease)
{
    // After Stop(false) the position is kept and playing goes on from there; otherwise the buffer
    // is stopped and rewound.
    if (paused)
        paused = false;
    else
        Stop(true);
    played = true;
    // Must follow Stop, which clears the flag.
    autoRelease = newAutoRelease;
    if (buffer == nullptr)
        return false;
    return host::DsSucceeded(buffer->Play(0, 0, looping ? host::DsbPlayLooping : 0));
}

void DSoundInstance::Stop(bool reset)
{
    if (buffer == nullptr)
        return;
    buffer->Stop();
    if (reset) {
        paused = false;
        buffer->SetCurrentPosition(0);
    } else {
        paused = true;
    }
    autoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    if (!played || buffer == nullptr)
        return false;
    uint32_t status = 0;
    return host::DsSucceeded(buffer->GetStatus(&status)) && (status & host::DsbStatusPlaying) != 0;
}

bool DSoundInstance::IsReleased()
{
    // Asking is what releases a finished auto-release instance. One paused by Stop(false) is not
    // released, because Stop has cleared its autoRelease.
    if (!released && autoRelease && played && !IsPlaying())
        Release();
    return released;
}

double DSoundInstance::GetVolume()
{
    return volume;
}

void DSoundInstance::SetAutoRelease(bool newAutoRelease)
{
    autoRelease = newAutoRelease;
}

bool DSoundInstance::IsAutoRelease()
{
    return autoRelease;
}

int DSoundInstance::GetPosition()
{
    // The cursor is a byte offset into the buffer, not a time or a sample count.
    uint32_t playCursor = 0;
    if (buffer == nullptr || !host::DsSucceeded(buffer->GetCurrentPosition(&playCursor, nullptr)))
        return 0;
    return static_cast<int>(playCursor);
}

void DSoundInstance::SetPosition(int position)
{
    if (buffer != nullptr && position >= 0)
        buffer->SetCurrentPosition(static_cast<uint32_t>(position));
}

} // namespace Vorn
