#pragma once

#include "host/audio/Audio.h"

#include <memory>
#include <string>

// One mixer and one open output for the facades that stand in for libraries a program uses side by
// side (DirectSound for effects, BASS 2.x for music): each would open the device for itself, but
// the machine, and a test's manual device, have one output. The first user opens it, the last one
// closes it.
namespace Vorn::host {

class SharedAudioOutput {
public:
    static constexpr uint32_t OutputFrequency = 44100;

    SharedAudioOutput(std::unique_ptr<AudioMixer> mixer, std::unique_ptr<AudioDevice> device);
    // Closes the device before the mixer goes.
    ~SharedAudioOutput();
    SharedAudioOutput(const SharedAudioOutput&) = delete;
    SharedAudioOutput& operator=(const SharedAudioOutput&) = delete;

    AudioMixer& Mixer() { return *mixer; }

private:
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioDevice> device;
};

// The running output, opened and started when nobody holds it; null, with the reason in error, when
// there is no device. Any thread but the audio thread.
[[nodiscard]] std::shared_ptr<SharedAudioOutput> AcquireSharedAudioOutput(std::string& error);

} // namespace Vorn::host
