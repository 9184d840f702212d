#include "host/audio/Audio.h"

#include "host/sdl/ForeignAllocation.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace Vorn::host {

namespace {

// Besides the wake-ups a Render asks for, the worker looks round this often to free what the
// audio thread has let go.
constexpr uint32_t WorkerPeriodMs = 50;
constexpr uint16_t DeviceBufferFrames = 1024;

std::atomic<ManualAudioDevice*> installedManualDevice { nullptr };

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(AudioMixer& owner, SDL_AudioDeviceID id)
        : mixer(owner)
        , device(id)
        , worker([this] { Work(); })
    {
    }

    ~SdlAudioDevice() override
    {
        // Closing waits for a callback under way, so nothing renders after it.
        SDL_CloseAudioDevice(device);
        stopping.store(true);
        mixer.WakeWorker();
        worker.join();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Start() override { SDL_PauseAudioDevice(device, 0); }
    void Pause() override { SDL_PauseAudioDevice(device, 1); }

    static void Callback(void* user, Uint8* stream, int length)
    {
        // SDL's buffer is aligned for its sample format, AUDIO_S16SYS stereo.
        static_cast<AudioMixer*>(user)->Render(reinterpret_cast<int16_t*>(stream),
                                               static_cast<size_t>(length) / (2 * sizeof(int16_t)));
    }

private:
    void Work()
    {
        while (!stopping.load()) {
            mixer.WaitForWork(WorkerPeriodMs);
            if (stopping.load())
                break;
            mixer.Service();
        }
    }

    AudioMixer& mixer;
    SDL_AudioDeviceID device = 0;
    std::atomic<bool> stopping { false };
    std::thread worker;
};

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...)
{
}

// Without a sound card, ALSA's library prints a dozen lines of its own to standard error while
// SDL tries its default device, before SDL hands back the failure that the caller reports. Its
// handler is set in the library that SDL's ALSA driver then opens too; the library stays loaded,
// so the handler does. Nothing to do when SDL is told to use another driver.
void SilenceAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (driver == nullptr)
            driver = std::getenv("SDL_AUDIODRIVER");
        if (driver != nullptr && driver[0] != '\0' && std::strstr(driver, "alsa") == nullptr)
            return;
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr)
            return;
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetErrorHandler = int (*)(ErrorHandler);
        const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler != nullptr)
            setHandler(&IgnoreAlsaError);
    });
}

std::unique_ptr<AudioDevice> OpenSdlDevice(AudioMixer& mixer, std::string& error)
{
    SilenceAlsaErrors();
    const ForeignAllocationScope foreignAllocations;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = static_cast<int>(mixer.OutputFrequency());
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained {};
    // No change allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = std::string("SDL audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(mixer, device);
}

} // namespace

class ManualDeviceBinding final : public AudioDevice {
public:
    ManualDeviceBinding(ManualAudioDevice& target, AudioMixer& mixer)
        : device(target)
    {
        device.mixer = &mixer;
        device.running = false;
    }
    ~ManualDeviceBinding() override
    {
        device.mixer = nullptr;
        device.running = false;
    }
    ManualDeviceBinding(const ManualDeviceBinding&) = delete;
    ManualDeviceBinding& operator=(const ManualDeviceBinding&) = delete;

    void Start() override { device.running = true; }
    void Pause() override { device.running = false; }

private:
    ManualAudioDevice& device;
};

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string& error)
{
    ManualAudioDevice* manual = installedManualDevice.load();
    if (manual == nullptr)
        return OpenSdlDevice(mixer, error);
    if (!manual->available) {
        error = "no audio device";
        return nullptr;
    }
    if (manual->IsOpen()) {
        error = "the audio device is already open";
        return nullptr;
    }
    return std::make_unique<ManualDeviceBinding>(*manual, mixer);
}

ManualAudioDevice::~ManualAudioDevice()
{
    assert(mixer == nullptr);
    assert(installedManualDevice.load() != this);
}

void ManualAudioDevice::SetAvailable(bool isAvailable)
{
    available = isAvailable;
}

bool ManualAudioDevice::IsOpen() const
{
    return mixer != nullptr;
}

bool ManualAudioDevice::IsRunning() const
{
    return mixer != nullptr && running;
}

std::vector<int16_t> ManualAudioDevice::Pull(size_t frames)
{
    std::vector<int16_t> samples(2 * frames, 0);
    if (!IsRunning())
        return samples;
    AudioMixer& source = *mixer;
    source.Service();
    source.Render(samples.data(), frames);
    source.Service();
    return samples;
}

ManualAudioDeviceScope InstallManualAudioDevice(ManualAudioDevice& device)
{
    return ManualAudioDeviceScope(installedManualDevice.exchange(&device));
}

ManualAudioDeviceScope::ManualAudioDeviceScope(ManualAudioDevice* previousDevice)
    : previous(previousDevice)
{
}

ManualAudioDeviceScope::~ManualAudioDeviceScope()
{
    installedManualDevice.store(previous);
}

} // namespace Vorn::host
