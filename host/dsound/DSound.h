#pragma once

#include <cstdint>

// DirectSound as the alternative sound-effect path calls it: a device object, static secondary
// buffers filled through Lock and Unlock, duplicates that share a buffer's memory, and a primary
// buffer whose format can be set. Buffers play on the shared output's mixer (host/audio). The
// calls keep DirectSound's shapes and result codes; "dsound.dll" in the module table (host/modules)
// hands out DirectSoundCreate.
//
// Objects are reference counted as the library's are: Release drops the caller's reference and
// the object goes with the last one; a buffer keeps the device's output alive. A buffer is used
// from one thread at a time; different buffers from any threads.
namespace Vorn::host {

using HResult = int32_t;

constexpr HResult DsOk = 0;
constexpr HResult DsErrInvalidParam = static_cast<HResult>(0x80070057);
constexpr HResult DsErrOutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult DsErrNoAggregation = static_cast<HResult>(0x80040110);
constexpr HResult DsErrUnsupported = static_cast<HResult>(0x80004001);
constexpr HResult DsErrAllocated = static_cast<HResult>(0x8878000A);
constexpr HResult DsErrControlUnavail = static_cast<HResult>(0x8878001E);
constexpr HResult DsErrInvalidCall = static_cast<HResult>(0x88780032);
constexpr HResult DsErrPrioLevelNeeded = static_cast<HResult>(0x88780046);
constexpr HResult DsErrBadFormat = static_cast<HResult>(0x88780064);
constexpr HResult DsErrNoDriver = static_cast<HResult>(0x88780078);
constexpr HResult DsErrAlreadyInitialized = static_cast<HResult>(0x887800AA);

constexpr bool DsSucceeded(HResult result) { return result >= 0; }

// SetCooperativeLevel.
constexpr uint32_t DsSclNormal = 1;
constexpr uint32_t DsSclPriority = 2;
constexpr uint32_t DsSclExclusive = 3;
constexpr uint32_t DsSclWritePrimary = 4;

// Buffer description flags.
constexpr uint32_t DsbCapsPrimaryBuffer = 0x1;
constexpr uint32_t DsbCapsStatic = 0x2;
constexpr uint32_t DsbCapsLocHardware = 0x4;
constexpr uint32_t DsbCapsLocSoftware = 0x8;
constexpr uint32_t DsbCapsCtrlFrequency = 0x20;
constexpr uint32_t DsbCapsCtrlPan = 0x40;
constexpr uint32_t DsbCapsCtrlVolume = 0x80;
constexpr uint32_t DsbCapsGlobalFocus = 0x8000; // playing on while another program has the focus
constexpr uint32_t DsbCapsGetCurrentPosition2 = 0x10000;

constexpr uint32_t DsbPlayLooping = 0x1;
constexpr uint32_t DsbStatusPlaying = 0x1;
constexpr uint32_t DsbStatusLooping = 0x4;
constexpr uint32_t DsbLockEntireBuffer = 0x2;

// Volumes are attenuations in hundredths of a decibel, pans the attenuation of the other side.
constexpr int32_t DsbVolumeMin = -10000; // silence
constexpr int32_t DsbVolumeMax = 0;
constexpr int32_t DsbPanLeft = -10000;
constexpr int32_t DsbPanRight = 10000;
constexpr uint32_t DsbFrequencyOriginal = 0;
constexpr uint32_t DsbFrequencyMin = 100;
constexpr uint32_t DsbFrequencyMax = 200000;
constexpr uint32_t DsbSizeMin = 4;
constexpr uint32_t DsbSizeMax = 0x0FFFFFFF;

constexpr uint16_t WaveFormatPcm = 1;

// A PCM format as the library takes it: 8-bit unsigned or 16-bit signed little-endian samples,
// 1 or 2 channels, blockAlign = channels x bits / 8 and avgBytesPerSec = blockAlign x rate.
struct DsWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

constexpr uint32_t DsBufferDescSize = 20; // the size a caller puts into DsBufferDesc::size

struct DsBufferDesc {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t bufferBytes = 0; // 0 for the primary buffer
    uint32_t reserved = 0;
    const DsWaveFormat* format = nullptr; // null for the primary buffer
};

class DirectSoundBuffer {
public:
    // The references left.
    virtual uint32_t Release() = 0;
    // size: the bytes of format the caller offers (at least 16); written: bytes filled, may be null.
    virtual HResult GetFormat(DsWaveFormat* format, uint32_t size, uint32_t* written) = 0;
    // The primary buffer's only; it needs the priority level.
    virtual HResult SetFormat(const DsWaveFormat* format) = 0;
    virtual HResult GetFrequency(uint32_t* frequency) = 0;
    // DsbFrequencyOriginal, or DsbFrequencyMin to DsbFrequencyMax; needs DsbCapsCtrlFrequency.
    virtual HResult SetFrequency(uint32_t frequency) = 0;
    virtual HResult GetVolume(int32_t* volume) = 0;
    // DsbVolumeMin to DsbVolumeMax; needs DsbCapsCtrlVolume.
    virtual HResult SetVolume(int32_t volume) = 0;
    virtual HResult GetPan(int32_t* pan) = 0;
    // DsbPanLeft to DsbPanRight; needs DsbCapsCtrlPan.
    virtual HResult SetPan(int32_t pan) = 0;
    // DsbStatusPlaying (and DsbStatusLooping) while it plays.
    virtual HResult GetStatus(uint32_t* status) = 0;
    // Plays from the current position; reserved and priority must be 0. flags: DsbPlayLooping.
    virtual HResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    // Stops where it is.
    virtual HResult Stop() = 0;
    // Byte offsets; either pointer may be null. A buffer that played to its end reports 0.
    virtual HResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) = 0;
    // A byte offset below the buffer's size.
    virtual HResult SetCurrentPosition(uint32_t position) = 0;
    // Write access to bytes bytes from offset (DsbLockEntireBuffer: all of it); a range that runs
    // past the end goes on from the start in the second part. One lock at a time.
    virtual HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                         uint32_t* bytes2, uint32_t flags) = 0;
    // Ends the lock; what was written plays from the next Play on.
    virtual HResult Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) = 0;

protected:
    DirectSoundBuffer() = default;
    virtual ~DirectSoundBuffer() = default;
};

class DirectSound {
public:
    virtual uint32_t Release() = 0;
    // window: the program's window (any non-null handle); level DsSclNormal to DsSclWritePrimary.
    virtual HResult SetCooperativeLevel(void* window, uint32_t level) = 0;
    // desc->size must be DsBufferDescSize; outer must be null. Needs a cooperative level.
    virtual HResult CreateSoundBuffer(const DsBufferDesc* desc, DirectSoundBuffer** buffer, void* outer) = 0;
    // A new secondary buffer playing the original's memory with its own position, volume, pan
    // and frequency (reset to the format's rate).
    virtual HResult DuplicateSoundBuffer(DirectSoundBuffer* original, DirectSoundBuffer** duplicate) = 0;

protected:
    DirectSound() = default;
    virtual ~DirectSound() = default;
};

// device: null for the default output; outer must be null. DsErrNoDriver without an output.
HResult DirectSoundCreate(const void* device, DirectSound** directSound, void* outer);

// Drops an object's reference when its owner goes: std::unique_ptr<DirectSoundBuffer, DsReleaser>.
struct DsReleaser {
    template <typename Object>
    void operator()(Object* object) const
    {
        if (object != nullptr)
            object->Release();
    }
};

constexpr const char* DSoundModuleName = "dsound.dll";

// Registers "dsound.dll" with DirectSoundCreate. Calling it again changes nothing.
void RegisterDSoundModule();

} // namespace Vorn::host
