#include "VornAppFramework/sound/Bass24SoundInstance.h"

#include "VornAppFramework/sound/Bass24Loader.h"
#include "VornAppFramework/sound/Bass24SoundManager.h"

#include "host/bass24/Bass24.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>

namespace Vorn {

namespace {

// The twelfth root of two as a single-precision constant holds it: the frequency ratio of one
// semitone.
constexpr double SemitoneRatio = 1.0594631433486938;
constexpr double MaxSemitones = 1000.0;

// The storage of deleted instances, for Bass24SoundInstance's operator new.
class SpareStorage {
public:
    void* Take()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return count > 0 ? blocks[--count] : nullptr;
    }

    // False when full: the block is the caller's to free.
    bool Give(void* block)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (count == std::size(blocks))
            return false;
        blocks[count++] = block;
        return true;
    }

private:
    std::mutex mutex;
    void* blocks[DefSoundManager::MaxChannels] = {};
    size_t count = 0;
};

SpareStorage& Spares()
{
    // Never destroyed: a manager destroyed at exit may delete its instances after it would be.
    static SpareStorage* const spares = new SpareStorage();
    return *spares;
}

} // namespace

void* Bass24SoundInstance::operator new(size_t size)
{
    if (size == sizeof(Bass24SoundInstance)) {
        if (void* block = Spares().Take())
            return block;
    }
    return ::operator new(size);
}

void Bass24SoundInstance::operator delete(void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (size == sizeof(Bass24SoundInstance) && Spares().Give(block))
        return;
    ::operator delete(block);
}

Bass24SoundInstance::Bass24SoundInstance(Bass24SoundManager& owner, uint32_t sampleHandle, uint32_t channelHandle)
    : manager(owner), channel(channelHandle), sample(sampleHandle)
{
}

Bass24SoundInstance::~Bass24SoundInstance()
{
    // Stopping a sample channel hands it back to the library.
    Bass24().BASS_ChannelStop(channel);
}

void Bass24SoundInstance::AdjustPitch(double semitones)
{
    host::BassSampleInfo info;
    if (!Bass24().BASS_SampleGetInfo(sample, &info))
        return;
    // Far beyond any audible change the factor is 0 or too large for a float; the library refuses
    // such frequencies, and the conversions must not overflow on the way there.
    const auto steps = static_cast<float>(std::clamp(semitones, -MaxSemitones, MaxSemitones));
    const double power = std::pow(SemitoneRatio, static_cast<double>(steps));
    const auto factor = static_cast<float>(std::min(power, static_cast<double>(std::numeric_limits<float>::max())));
    const float frequency = static_cast<float>(info.frequency) * factor;
    Bass24().BASS_ChannelSetAttribute(channel, host::BassAttribFrequency, frequency);
}

bool Bass24SoundInstance::Play(bool looping, bool newAutoRelease)
{
    const bool resumes = paused;
    DefSoundInstance::Play(looping, newAutoRelease);
    if (resumes) {
        Bass24().BASS_ChannelPlay(channel, false);
    } else {
        Bass24().BASS_ChannelFlags(channel, looping ? host::BassSampleLoop : 0, host::BassSampleLoop);
        Bass24().BASS_ChannelPlay(channel, true);
    }
    return true;
}

void Bass24SoundInstance::Stop(bool reset)
{
    DefSoundInstance::Stop(reset);
    Bass24().BASS_ChannelPause(channel);
}

bool Bass24SoundInstance::IsPlaying()
{
    if (!played || paused)
        return false;
    const uint32_t activity = Bass24().BASS_ChannelIsActive(channel);
    return activity == host::BassActivePlaying || activity == host::BassActiveStalled;
}

int Bass24SoundInstance::GetPosition()
{
    return 0;
}

void Bass24SoundInstance::SetPosition(int /*position*/) {}

void Bass24SoundInstance::ApplyVolume()
{
    const double level = volume * baseVolume * manager.GetMasterVolume();
    Bass24().BASS_ChannelSetAttribute(channel, host::BassAttribVolume, static_cast<float>(level));
}

void Bass24SoundInstance::ApplyPan() {}

bool Bass24SoundInstance::IsFromSound(const DefSoundInfo& record)
{
    return static_cast<const Bass24SoundInfo&>(record).sample == sample;
}

} // namespace Vorn
