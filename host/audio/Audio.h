#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The audio device: one mixer that plays voices into a 16-bit stereo output. A voice reads either
// PCM that several voices share (a loaded sound) or a stream whose decoder runs on a worker thread
// and hands its frames over through a ring. Voices have a volume, a playback rate (the pitch, by
// linear resampling), a loop switch, pause and an end callback.
//
// The output is an SDL2 audio device (SDL's dummy driver when SDL_AUDIODRIVER=dummy), or a
// manual device that a test installs and pulls samples from.
namespace Vorn::host {

enum class PcmEncoding : uint8_t {
    Unsigned8, // 0..255, silence at 128
    Signed16,  // native byte order
};

struct PcmFormat {
    uint32_t frequency = 0; // frames per second
    uint16_t channels = 0;  // 1 or 2; stereo frames are left, right
    PcmEncoding encoding = PcmEncoding::Signed16;

    uint32_t BytesPerFrame() const { return channels * (encoding == PcmEncoding::Unsigned8 ? 1u : 2u); }
};

// Playback rates a voice and a PCM format may have, in Hz.
constexpr uint32_t MinPcmFrequency = 1;
constexpr uint32_t MaxPcmFrequency = 1000000;

// True for 1 or 2 channels and a frequency in [MinPcmFrequency, MaxPcmFrequency].
bool IsPlayableFormat(const PcmFormat& format);

// Interleaved PCM that does not change once made; voices share it.
class PcmBuffer {
public:
    // Null when the format is not playable, there is no frame, or a sample array holds a part of a
    // frame. The array of the other encoding must be empty.
    static std::shared_ptr<const PcmBuffer> Create(const PcmFormat& format, std::vector<uint8_t> unsigned8,
                                                   std::vector<int16_t> signed16);

    const PcmFormat& Format() const { return format; }
    uint64_t Frames() const { return frames; }
    uint64_t Bytes() const { return frames * format.BytesPerFrame(); }
    // The samples of the buffer's encoding; the other one is empty.
    const std::vector<uint8_t>& Unsigned8() const { return unsigned8; }
    const std::vector<int16_t>& Signed16() const { return signed16; }

private:
    PcmBuffer() = default;

    PcmFormat format;
    uint64_t frames = 0;
    std::vector<uint8_t> unsigned8;
    std::vector<int16_t> signed16;
};

// A source of 16-bit PCM decoded on demand. The mixer calls it from one thread at a time (its worker,
// or a control call that seeks or fills), never from the audio thread.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;

    // Frequency and channels of what Decode writes; the encoding is always Signed16.
    virtual PcmFormat Format() const = 0;
    virtual uint64_t LengthFrames() const = 0;
    // Writes up to maxFrames frames; fewer only at the end of the stream or on a read error, 0 when
    // nothing is left.
    virtual size_t Decode(int16_t* frames, size_t maxFrames) = 0;
    // Continues decoding at the frame; false (position unknown) when it cannot.
    virtual bool Seek(uint64_t frame) = 0;
};

// A voice of one mixer; 0 is none.
using VoiceId = uint32_t;

enum class VoiceActivity : uint8_t {
    Stopped, // never played, stopped, or played to its end
    Playing,
    Stalled, // playing, but the stream's decoder has not caught up
    Paused,
};

// Mixes every playing voice. Control calls come from any thread but the audio thread; Render is the
// audio thread's only call and takes no lock, allocates nothing and never waits. Parameters set by
// a control call reach the audio thread at the start of its next Render.
class AudioMixer {
public:
    static constexpr uint32_t DefaultVoiceCapacity = 1024;

    // outputFrequency in [MinPcmFrequency, MaxPcmFrequency]; voiceCapacity 1 to 65535.
    explicit AudioMixer(uint32_t outputFrequency, uint32_t voiceCapacity = DefaultVoiceCapacity);
    // The device must be closed first: nothing may render while the mixer goes.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t OutputFrequency() const;

    // A new voice, stopped at frame 0, volume 1, at the source's own frequency, not looping; 0 when
    // every voice is taken. The voice keeps the PCM alive while the audio thread may still read it.
    [[nodiscard]] VoiceId AddSampleVoice(std::shared_ptr<const PcmBuffer> pcm);
    // A stream voice whose ring holds ringMilliseconds of audio (at least two frames). Null or a
    // decoder of an unplayable format gives 0. The decoder is destroyed after the voice is removed,
    // on the thread that drops it last (a control call or the worker).
    [[nodiscard]] VoiceId AddStreamVoice(std::unique_ptr<StreamDecoder> decoder, uint32_t ringMilliseconds);
    // Unknown ids are ignored. An end callback of the voice already under way may still finish.
    void RemoveVoice(VoiceId voice);

    // Every transport call answers false for an unknown voice.
    // restart plays from frame 0; otherwise a paused or stopped voice continues where it is, one
    // that played to its end starts again, and a playing one goes on.
    bool Play(VoiceId voice, bool restart);
    // False when the voice is not playing.
    bool Pause(VoiceId voice);
    // Stops where it is; Play without restart continues from there.
    bool Stop(VoiceId voice);
    // False when frame is not below the length (or a stream cannot seek); keeps playing or not.
    bool SetPosition(VoiceId voice, uint64_t frame);
    // 0 (silent) to 1 (as recorded).
    bool SetVolume(VoiceId voice, float volume);
    // Factors of the left and right output, each 0 to 1 (1 and 1 at first): a mono source plays
    // on both sides, a stereo one keeps its sides.
    bool SetBalance(VoiceId voice, float left, float right);
    // Playback rate in Hz, MinPcmFrequency to MaxPcmFrequency: twice the source's own frequency
    // plays an octave higher and twice as fast.
    bool SetFrequency(VoiceId voice, double frequency);
    // At the end a looping voice goes on from frame 0 without a gap.
    bool SetLooping(VoiceId voice, bool looping);
    // Called on the worker thread (or in ManualAudioDevice::Pull) once each time the voice reaches
    // its end, looping or not; an empty function removes it. The callback may make control calls.
    bool SetEndCallback(VoiceId voice, std::function<void()> callback);

    // Stopped for an unknown voice. What the voice is doing as the last Render left it, or as the
    // control calls since have set it.
    VoiceActivity Activity(VoiceId voice) const;
    // The frame the voice plays next, in its source (0 for an unknown voice); the length after the
    // end.
    uint64_t Position(VoiceId voice) const;
    uint64_t LengthFrames(VoiceId voice) const;

    // Multiplies the volume of every stream voice, 0 to 1.
    void SetStreamVolume(float volume);
    // Decodes on the calling thread until the stream's ring holds at least the given time ahead
    // (0: fills it), or the ring is full; false for a voice that is not a stream.
    bool FillStream(VoiceId voice, uint32_t milliseconds);
    // The same for every stream voice.
    void FillStreams(uint32_t milliseconds);

    // The audio thread: adds nothing to, but overwrites, frames stereo frames (left, right) of
    // 16-bit PCM at the output frequency.
    void Render(int16_t* stereoFrames, size_t frames) noexcept;

    // The worker's turn: refills the stream rings, calls the end callbacks due and frees what the
    // audio thread no longer reads. Called by one thread at a time.
    void Service();
    // Blocks the worker until a Render asks for service or the time has passed.
    void WaitForWork(uint32_t milliseconds);
    // Makes a WaitForWork return (to stop the worker).
    void WakeWorker() noexcept;

    struct State;

private:
    std::unique_ptr<State> state;
};

// An open audio output; it renders from its mixer until destroyed. Opened paused.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Start() = 0;
    // Output stops at once, voices keep their places; Start continues them.
    virtual void Pause() = 0;
};

// Opens the output for the mixer: the installed manual device when there is one, else the SDL2
// audio device (16-bit stereo at the mixer's frequency; SDL converts for the hardware), whose
// worker thread serves the mixer. Null, with a message, when there is no device to open; nothing
// is written to standard error then (ALSA's own account of a missing card is silenced), so the
// caller can say it in one line.
[[nodiscard]] std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string& error);

// Test double: a device that plays only when the test pulls samples from it, on the test's thread.
// Opened and pulled on one thread; there is no worker thread, Pull serves the mixer itself.
class ManualAudioDevice {
public:
    ManualAudioDevice() = default;
    // Must not be installed or open any more.
    ~ManualAudioDevice();
    ManualAudioDevice(const ManualAudioDevice&) = delete;
    ManualAudioDevice& operator=(const ManualAudioDevice&) = delete;

    // false: opening fails, as on a machine without audio hardware.
    void SetAvailable(bool available);
    bool IsOpen() const;
    bool IsRunning() const;

    // frames stereo frames as the device would play them next: the mixer is served (rings
    // filled, end callbacks called), renders, and is served again. Silence while closed or paused.
    std::vector<int16_t> Pull(size_t frames);

private:
    friend class ManualDeviceBinding;
    friend std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string& error);

    bool available = true;
    AudioMixer* mixer = nullptr;
    bool running = false;
};

class ManualAudioDeviceScope;

// Makes OpenAudioDevice open device until the returned scope ends.
[[nodiscard]] ManualAudioDeviceScope InstallManualAudioDevice(ManualAudioDevice& device);

class ManualAudioDeviceScope {
public:
    ~ManualAudioDeviceScope();
    ManualAudioDeviceScope(const ManualAudioDeviceScope&) = delete;
    ManualAudioDeviceScope& operator=(const ManualAudioDeviceScope&) = delete;

private:
    friend ManualAudioDeviceScope InstallManualAudioDevice(ManualAudioDevice& device);
    explicit ManualAudioDeviceScope(ManualAudioDevice* previous);

    ManualAudioDevice* previous = nullptr;
};

} // namespace Vorn::host
