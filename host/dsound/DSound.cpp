/*
 * Offers the DirectSound interface on top of the shared audio mixer. DirectSoundCreate makes a
 * device object, which makes buffers once a cooperative level is set. A secondary buffer's bytes
 * are written between Lock and Unlock; Unlock turns them into a PcmBuffer, and Play gives that to
 * a mixer voice. Duplicates share the bytes and the PcmBuffer, but each buffer has its own voice,
 * position and controls. The primary buffer only keeps a format.
 */
#include "host/dsound/DSound.h"

#include "host/audio/Audio.h"
#include "host/audio/SharedOutput.h"
#include "host/modules/Modules.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::host {

namespace {

constexpr uint32_t WaveFormatBytes = 16; // the format record without its extra-size field

// Accepts mono or stereo at 8 or 16 bits, and only when the derived fields agree with the others:
// 2 channels of 16 bits at 22050 need blockAlign 4 and avgBytesPerSec 88200. An accepted
// blockAlign is 1, 2 or 4, so the code below can divide by it.
bool IsPcmFormat(const DsWaveFormat& format)
{
    if (format.formatTag != WaveFormatPcm || (format.channels != 1 && format.channels != 2))
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    const uint32_t blockAlign = format.channels * format.bitsPerSample / 8u;
    return format.blockAlign == blockAlign && format.samplesPerSec >= DsbFrequencyMin &&
           format.samplesPerSec <= DsbFrequencyMax && format.avgBytesPerSec == blockAlign * format.samplesPerSec;
}

// A buffer's format into the caller's record of size bytes.
HResult CopyFormat(const DsWaveFormat& format, DsWaveFormat* out, uint32_t size, uint32_t* written)
{
    if (out == nullptr || size < WaveFormatBytes)
        return DsErrInvalidParam;
    *out = format;
    if (written != nullptr)
        *written = WaveFormatBytes;
    return DsOk;
}

// An attenuation in hundredths of a decibel as a linear factor; the minimum is silence.
float AttenuationGain(int32_t attenuation)
{
    if (attenuation <= DsbVolumeMin)
        return 0.0f;
    // 2000 is the 20 of the decibel formula for amplitudes times the 100 hundredths: -2000 gives
    // 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

// The memory of a secondary buffer, shared with its duplicates.
struct BufferMemory {
    // Held while locked and pcm are read or changed, but not while the program writes between Lock
    // and Unlock. The format and the number of bytes stay fixed once the first buffer is made.
    std::mutex mutex;
    DsWaveFormat format;
    std::vector<uint8_t> bytes;
    // Shared like the bytes: a lock taken through one duplicate refuses a second through another.
    bool locked = false;
    // What voices play: the bytes as they were at the last Unlock.
    std::shared_ptr<const PcmBuffer> pcm;
};

// Copies the bytes, so later writes into the buffer do not reach a voice that is playing. With
// blockAlign 4, 10 bytes give whole = 8, that is two stereo frames of 16-bit samples.
std::shared_ptr<const PcmBuffer> MakePcm(const DsWaveFormat& format, const std::vector<uint8_t>& bytes)
{
    PcmFormat pcmFormat;
    pcmFormat.frequency = format.samplesPerSec;
    pcmFormat.channels = format.channels;
    // A part frame at the end is left out: the buffer's size need not be a whole number of frames.
    const size_t whole = bytes.size() / format.blockAlign * format.blockAlign;
    if (format.bitsPerSample == 8) {
        pcmFormat.encoding = PcmEncoding::Unsigned8;
        return PcmBuffer::Create(pcmFormat, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(whole)), {});
    }
    pcmFormat.encoding = PcmEncoding::Signed16;
    std::vector<int16_t> samples(whole / 2);
    // Builds each sample low byte first, whatever the machine's byte order; the bytes 00 80 become
    // 0x8000, which is -32768.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return PcmBuffer::Create(pcmFormat, {}, std::move(samples));
}

// Accepts the calls a program makes on a primary buffer without touching the mixer: Play and Stop
// succeed and do nothing, the controls are refused, and its memory is not given out at any
// cooperative level.
class PrimaryBuffer final : public DirectSoundBuffer {
public:
    explicit PrimaryBuffer(std::shared_ptr<std::atomic<uint32_t>> deviceLevel) : level(std::move(deviceLevel))
    {
        // The format reported until SetFormat succeeds: stereo at 8 bits is 2 bytes a frame, and
        // 22050 * 2 = 44100 bytes a second.
        format.formatTag = WaveFormatPcm;
        format.channels = 2;
        format.samplesPerSec = 22050;
        format.bitsPerSample = 8;
        format.blockAlign = 2;
        format.avgBytesPerSec = 44100;
    }

    uint32_t Release() override
    {
        // There is no reference count: a single Release ends the object, and the pointer must not
        // be used afterwards. The private destructor keeps outside code from deleting it in
        // another way.
        delete this;
        return 0;
    }
    HResult GetFormat(DsWaveFormat* out, uint32_t size, uint32_t* written) override
    {
        return CopyFormat(format, out, size, written);
    }
    HResult SetFormat(const DsWaveFormat* wanted) override
    {
        // The level is read at each call, so raising it on the device after this buffer was made
        // takes effect here. A refused format leaves the old one in place.
        if (level->load() < DsSclPriority)
            return DsErrPrioLevelNeeded;
        if (wanted == nullptr || !IsPcmFormat(*wanted))
            return DsErrBadFormat;
        // The mixer converts every buffer to its own output; the format is kept to be read back.
        format = *wanted;
        return DsOk;
    }
    HResult GetFrequency(uint32_t*) override { return DsErrControlUnavail; }
    HResult SetFrequency(uint32_t) override { return DsErrControlUnavail; }
    HResult GetVolume(int32_t*) override { return DsErrControlUnavail; }
    HResult SetVolume(int32_t) override { return DsErrControlUnavail; }
    HResult GetPan(int32_t*) override { return DsErrControlUnavail; }
    HResult SetPan(int32_t) override { return DsErrControlUnavail; }
    HResult GetStatus(uint32_t* status) override
    {
        if (status == nullptr)
            return DsErrInvalidParam;
        *status = 0;
        return DsOk;
    }
    HResult Play(uint32_t, uint32_t, uint32_t) override { return DsOk; }
    HResult Stop() override { return DsOk; }
    HResult GetCurrentPosition(uint32_t*, uint32_t*) override { return DsErrUnsupported; }
    HResult SetCurrentPosition(uint32_t) override { return DsErrInvalidCall; }
    HResult Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override
    {
        return DsErrPrioLevelNeeded;
    }
    HResult Unlock(void*, uint32_t, void*, uint32_t) override { return DsErrInvalidCall; }

private:
    ~PrimaryBuffer() override = default;

    // Shared with the device object, so it stays readable when the device is released before the
    // buffer.
    std::shared_ptr<std::atomic<uint32_t>> level;
    DsWaveFormat format;
};

// One playing instance over memory it may share with duplicates. It has no mixer voice until the
// first Play; controls and position set before that are kept in the fields and handed over when
// the voice is made.
class SecondaryBuffer final : public DirectSoundBuffer {
public:
    // The frequency is read from the member, not from the parameter, which has already been moved
    // from. This depends on memory being declared before frequency, since members are initialised
    // in the order of declaration.
    SecondaryBuffer(std::shared_ptr<SharedAudioOutput> sharedOutput, std::shared_ptr<BufferMemory> sharedMemory,
                    uint32_t capabilities)
        : output(std::move(sharedOutput))
        , memory(std::move(sharedMemory))
        , flags(capabilities)
        , frequency(memory->format.samplesPerSec)
    {
    }

    const std::shared_ptr<SharedAudioOutput>& Output() const { return output; }
    const std::shared_ptr<BufferMemory>& Memory() const { return memory; }
    uint32_t Flags() const { return flags; }

    uint32_t Release() override
    {
        // Ends this buffer only; duplicates hold the same memory through their own shared
        // pointers.
        delete this;
        return 0;
    }
    HResult GetFormat(DsWaveFormat* out, uint32_t size, uint32_t* written) override
    {
        return CopyFormat(memory->format, out, size, written);
    }
    HResult SetFormat(const DsWaveFormat*) override { return DsErrInvalidCall; }
    HResult GetFrequency(uint32_t* out) override { return ReadControl(DsbCapsCtrlFrequency, out, frequency); }
    HResult SetFrequency(uint32_t value) override
    {
        // Replaced before the range check, so that the check and the stored value see the buffer's
        // own sample rate.
        if (value == DsbFrequencyOriginal)
            value = memory->format.samplesPerSec;
        return WriteControl(DsbCapsCtrlFrequency, value, DsbFrequencyMin, DsbFrequencyMax, frequency);
    }
    HResult GetVolume(int32_t* out) override { return ReadControl(DsbCapsCtrlVolume, out, volume); }
    HResult SetVolume(int32_t value) override
    {
        return WriteControl(DsbCapsCtrlVolume, value, DsbVolumeMin, DsbVolumeMax, volume);
    }
    HResult GetPan(int32_t* out) override { return ReadControl(DsbCapsCtrlPan, out, pan); }
    HResult SetPan(int32_t value) override { return WriteControl(DsbCapsCtrlPan, value, DsbPanLeft, DsbPanRight, pan); }
    HResult GetStatus(uint32_t* status) override
    {
        if (status == nullptr)
            return DsErrInvalidParam;
        *status = 0;
        if (voice == 0)
            return DsOk;
        const VoiceActivity activity = output->Mixer().Activity(voice);
        // A stalled voice still counts as playing. The looping flag is reported only together with
        // the playing one.
        if (activity == VoiceActivity::Playing || activity == VoiceActivity::Stalled)
            *status = DsbStatusPlaying | (looping ? DsbStatusLooping : 0u);
        return DsOk;
    }
    HResult Play(uint32_t reserved, uint32_t priority, uint32_t playFlags) override
    {
        // Looping is the only flag accepted; reserved and priority must be 0.
        if (reserved != 0 || priority != 0 || (playFlags & ~DsbPlayLooping) != 0)
            return DsErrInvalidParam;
        std::shared_ptr<const PcmBuffer> pcm;
        {
            // Only the pointer is taken under the mutex. The shared pointer keeps this PcmBuffer
            // alive even if an Unlock puts another in its place meanwhile.
            std::lock_guard<std::mutex> lock(memory->mutex);
            pcm = memory->pcm;
        }
        if (pcm == nullptr)
            return DsErrInvalidCall; // nothing was ever written
        AudioMixer& mixer = output->Mixer();
        // If the voice already holds the current PcmBuffer it is used again, and its position is
        // left alone.
        if (voice == 0 || pcm.get() != voicePcm) {
            // The memory was written again since the voice was made: it plays what is there now.
            uint64_t frame = pendingFrame;
            // The position of the old voice carries over to the new one; pendingFrame serves only
            // when there was no voice.
            if (voice != 0) {
                frame = mixer.Position(voice);
                mixer.RemoveVoice(voice);
            }
            // A result of 0 is a failure. The field is then 0 as well, so the next Play tries
            // again.
            voice = mixer.AddSampleVoice(pcm);
            if (voice == 0)
                return DsErrAllocated;
            voicePcm = pcm.get();
            // The new voice knows nothing of earlier settings, so frequency, volume and pan are
            // handed over before it starts.
            ApplyControls();
            // A position at or past the end is not passed on; the voice then keeps the position it
            // was made with.
            if (frame < pcm->Frames())
                mixer.SetPosition(voice, frame);
        }
        looping = (playFlags & DsbPlayLooping) != 0;
        mixer.SetLooping(voice, looping);
        mixer.Play(voice, false);
        return DsOk;
    }
    HResult Stop() override
    {
        // Only stops the voice. It is kept, with its PcmBuffer, for a later Play.
        if (voice != 0)
            output->Mixer().Stop(voice);
        return DsOk;
    }
    HResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) override
    {
        // Without a voice the answer is the position that the first Play will start from.
        uint64_t frame = pendingFrame;
        if (voice != 0) {
            frame = output->Mixer().Position(voice);
            // A voice that has reached its end is reported at 0, so the cursor stays below the
            // buffer's size.
            if (frame >= output->Mixer().LengthFrames(voice))
                frame = 0;
        }
        // Frames become bytes: frame 100 with blockAlign 4 is byte 400. Both cursors get this same
        // value, and either pointer may be null.
        const auto position = static_cast<uint32_t>(frame * memory->format.blockAlign);
        if (playCursor != nullptr)
            *playCursor = position;
        if (writeCursor != nullptr)
            *writeCursor = position;
        return DsOk;
    }
    HResult SetCurrentPosition(uint32_t position) override
    {
        if (position >= memory->bytes.size())
            return DsErrInvalidParam;
        // Rounded down to a whole frame: byte 10 with blockAlign 4 is frame 2.
        const uint64_t frame = position / memory->format.blockAlign;
        pendingFrame = frame;
        if (voice != 0 && !output->Mixer().SetPosition(voice, frame))
            return DsErrInvalidParam;
        return DsOk;
    }
    // Gives out the region as up to two parts, because it may run past the end and go on at the
    // start. The failing checks come before the lock is marked, so a refused call needs no Unlock.
    HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
                 uint32_t lockFlags) override
    {
        if (part1 == nullptr || bytes1 == nullptr)
            return DsErrInvalidParam;
        std::lock_guard<std::mutex> lock(memory->mutex);
        const auto size = static_cast<uint32_t>(memory->bytes.size());
        if ((lockFlags & DsbLockEntireBuffer) != 0) {
            offset = 0;
            bytes = size;
        }
        if (offset >= size || bytes == 0 || bytes > size)
            return DsErrInvalidParam;
        if (memory->locked)
            return DsErrInvalidCall;
        // With size 1000, offset 900 and 300 bytes asked for, the first part is 100 bytes from
        // offset 900 and the second 200 bytes from offset 0. As offset is below size, the first
        // part is not empty.
        const uint32_t first = std::min(bytes, size - offset);
        const uint32_t wrapped = bytes - first;
        // A caller that passes no second part would not learn of the wrapped bytes, so such a
        // region is refused.
        if (wrapped != 0 && (part2 == nullptr || bytes2 == nullptr))
            return DsErrInvalidParam;
        memory->locked = true;
        *part1 = memory->bytes.data() + offset;
        *bytes1 = first;
        if (part2 != nullptr)
            *part2 = wrapped != 0 ? memory->bytes.data() : nullptr;
        if (bytes2 != nullptr)
            *bytes2 = wrapped;
        return DsOk;
    }
    // Publishes the written bytes. The whole buffer is converted again whatever part was locked,
    // and the given sizes are ignored. A voice already playing goes on with its old PcmBuffer; the
    // new bytes are heard from the next Play, on this buffer or on a duplicate.
    HResult Unlock(void* part1, uint32_t, void*, uint32_t) override
    {
        std::lock_guard<std::mutex> lock(memory->mutex);
        if (!memory->locked || part1 == nullptr)
            return DsErrInvalidCall;
        // Cleared before the conversion, so the buffer can be locked again even when that fails;
        // the previous PcmBuffer then stays in use.
        memory->locked = false;
        std::shared_ptr<const PcmBuffer> pcm = MakePcm(memory->format, memory->bytes);
        if (pcm == nullptr)
            return DsErrOutOfMemory;
        memory->pcm = std::move(pcm);
        return DsOk;
    }

private:
    ~SecondaryBuffer() override
    {
        // The voice belongs to this buffer alone, so it goes with it. The output member is still
        // alive here, as members are destroyed after the destructor's body.
        if (voice != 0)
            output->Mixer().RemoveVoice(voice);
    }

    // A control the buffer was made with, read.
    template <typename Value>
    HResult ReadControl(uint32_t capability, Value* out, Value value) const
    {
        // The capability is tested first, so a control the buffer was made without is refused
        // before the pointer is looked at.
        if ((flags & capability) == 0)
            return DsErrControlUnavail;
        if (out == nullptr)
            return DsErrInvalidParam;
        *out = value;
        return DsOk;
    }
    // A control set within its range and handed to the voice.
    template <typename Value>
    HResult WriteControl(uint32_t capability, Value value, Value low, Value high, Value& field)
    {
        if ((flags & capability) == 0)
            return DsErrControlUnavail;
        // Both ends of the range are allowed. A value outside it is refused, not clamped, and the
        // old one stays.
        if (value < low || value > high)
            return DsErrInvalidParam;
        // Stored even without a voice, since Play applies the fields to the voice it makes.
        field = value;
        ApplyControls();
        return DsOk;
    }

    // Sends the frequency and the gains together, so a change to one control sets the others again
    // to their stored values. Does nothing without a voice.
    void ApplyControls()
    {
        if (voice != 0)
            output->Mixer().SetFrequency(voice, frequency);
        ApplyGain();
    }

    // Volume and pan work together: the volume applies to both sides, the balance to one. A pan of
    // 1000 gives the side turned away from AttenuationGain(-1000), about 0.32, and leaves the
    // other at 1.
    void ApplyGain()
    {
        if (voice == 0)
            return;
        AudioMixer& mixer = output->Mixer();
        mixer.SetVolume(voice, AttenuationGain(volume));
        // A pan attenuates the side it turns away from.
        mixer.SetBalance(voice, pan > 0 ? AttenuationGain(-pan) : 1.0f, pan < 0 ? AttenuationGain(pan) : 1.0f);
    }

    std::shared_ptr<SharedAudioOutput> output;
    std::shared_ptr<BufferMemory> memory;
    uint32_t flags = 0;
    uint32_t frequency = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    bool looping = false;
    // The frame last asked for through SetCurrentPosition; it counts only while there is no voice.
    uint64_t pendingFrame = 0;
    // 0 stands for no voice.
    VoiceId voice = 0;
    // Only compared with the current PcmBuffer to notice a later Unlock; it is not an owner and is
    // not read through.
    const PcmBuffer* voicePcm = nullptr;
};

class DeviceObject final : public DirectSound {
public:
    explicit DeviceObject(std::shared_ptr<SharedAudioOutput> sharedOutput) : output(std::move(sharedOutput)) {}

    uint32_t Release() override
    {
        delete this;
        return 0;
    }
    HResult SetCooperativeLevel(void* window, uint32_t wanted) override
    {
        // The window only has to be given; it is not kept.
        if (window == nullptr || wanted < DsSclNormal || wanted > DsSclWritePrimary)
            return DsErrInvalidParam;
        level->store(wanted);
        return DsOk;
    }
    HResult CreateSoundBuffer(const DsBufferDesc* desc, DirectSoundBuffer** buffer, void* outer) override
    {
        if (buffer == nullptr)
            return DsErrInvalidParam;
        *buffer = nullptr;
        if (outer != nullptr)
            return DsErrNoAggregation;
        if (desc == nullptr || desc->size != DsBufferDescSize || desc->reserved != 0)
            return DsErrInvalidParam;
        // The level starts at 0, so SetCooperativeLevel has to succeed before any buffer can be
        // made.
        if (level->load() == 0)
            return DsErrPrioLevelNeeded;
        if ((desc->flags & DsbCapsPrimaryBuffer) != 0) {
            // A primary buffer's size and format may not be given here; the format is set later
            // through SetFormat.
            if (desc->bufferBytes != 0 || desc->format != nullptr)
                return DsErrInvalidParam;
            *buffer = new PrimaryBuffer(level);
            return DsOk;
        }
        if (desc->format == nullptr || desc->bufferBytes < DsbSizeMin || desc->bufferBytes > DsbSizeMax)
            return DsErrInvalidParam;
        if (!IsPcmFormat(*desc->format))
            return DsErrBadFormat;
        auto memory = std::make_shared<BufferMemory>();
        memory->format = *desc->format;
        try {
            // Fills with silence, which is the middle value 0x80 for unsigned 8-bit samples and 0
            // for signed 16-bit ones. No PcmBuffer is made yet, so Play refuses until the first
            // Unlock.
            memory->bytes.assign(desc->bufferBytes, memory->format.bitsPerSample == 8 ? 0x80 : 0);
        } catch (const std::bad_alloc&) {
            return DsErrOutOfMemory;
        }
        *buffer = new SecondaryBuffer(output, std::move(memory), desc->flags);
        return DsOk;
    }
    HResult DuplicateSoundBuffer(DirectSoundBuffer* original, DirectSoundBuffer** duplicate) override
    {
        if (duplicate == nullptr)
            return DsErrInvalidParam;
        *duplicate = nullptr;
        // The cast gives null for a null pointer and for a primary buffer, so both are refused.
        auto* source = dynamic_cast<SecondaryBuffer*>(original);
        if (source == nullptr)
            return DsErrInvalidCall;
        *duplicate = new SecondaryBuffer(source->Output(), source->Memory(), source->Flags());
        return DsOk;
    }

private:
    ~DeviceObject() override = default;

    std::shared_ptr<SharedAudioOutput> output;
    // 0 until SetCooperativeLevel stores one of the accepted levels; primary buffers hold the same
    // counter.
    std::shared_ptr<std::atomic<uint32_t>> level = std::make_shared<std::atomic<uint32_t>>(0);
};

} // namespace

HResult DirectSoundCreate(const void* device, DirectSound** directSound, void* outer)
{
    if (directSound == nullptr)
        return DsErrInvalidParam;
    *directSound = nullptr;
    if (outer != nullptr)
        return DsErrNoAggregation;
    // Only the default output exists.
    if (device != nullptr)
        return DsErrNoDriver;
    std::string error;
    // The device and each secondary buffer hold this pointer, so the output outlives the device
    // object while a buffer still needs it.
    std::shared_ptr<SharedAudioOutput> output = AcquireSharedAudioOutput(error);
    if (output == nullptr)
        return DsErrNoDriver;
    *directSound = new DeviceObject(std::move(output));
    return DsOk;
}

void RegisterDSoundModule()
{
    ModuleExports exports;
    // The table holds functions without their real type; whoever looks this one up must cast it
    // back to the signature of DirectSoundCreate before calling it.
    exports["DirectSoundCreate"] = reinterpret_cast<ModuleFunction>(&DirectSoundCreate);
    RegisterModule(DSoundModuleName, std::move(exports));
}

} // namespace Vorn::host
