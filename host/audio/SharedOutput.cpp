/*
 * Keeps one mixer and its device alive as long as somebody holds them: a process-wide slot refers
 * to the pair weakly, so a request shares the running pair or opens a new one.
 */
#include "host/audio/SharedOutput.h"

#include <mutex>
#include <utility>

namespace Vorn::host {

namespace {

struct SharedSlot {
    std::mutex mutex;
    std::weak_ptr<SharedAudioOutput> output;
};

SharedSlot& Slot()
{
    static SharedSlot slot;
    return slot;
}

} // namespace

SharedAudioOutput::SharedAudioOutput(std::unique_ptr<AudioMixer> newMixer, std::unique_ptr<AudioDevice> newDevice)
    : mixer(std::move(newMixer))
    , device(std::move(newDevice))
{
}

SharedAudioOutput::~SharedAudioOutput()
{
    // The device was opened on the mixer, so it goes first.
    device.reset();
    mixer.reset();
}

std::shared_ptr<SharedAudioOutput> AcquireSharedAudioOutput(std::string& error)
{
    SharedSlot& slot = Slot();
    // Held while opening too, so two first users cannot open two devices.
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (std::shared_ptr<SharedAudioOutput> running = slot.output.lock())
        return running;
    auto mixer = std::make_unique<AudioMixer>(SharedAudioOutput::OutputFrequency);
    std::unique_ptr<AudioDevice> device = OpenAudioDevice(*mixer, error);
    if (!device)
        return nullptr;
    device->Start();
    auto output = std::make_shared<SharedAudioOutput>(std::move(mixer), std::move(device));
    slot.output = output;
    return output;
}

} // namespace Vorn::host
