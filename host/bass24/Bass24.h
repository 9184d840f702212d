#pragma once

#include <cstdint>

// The BASS 2.4 audio library as the sound code calls it: samples loaded from WAVE or Ogg Vorbis
// files, channels played from them, and streams decoded while they play, over host/audio's mixer.
// The functions keep the library's names; "bass24.dll" in the module table (host/modules) hands
// them out by name, and a caller casts each back with decltype(&BASS_...).
//
// Handles are non-zero 32-bit values; a call that fails answers 0, false or the documented failure
// value, and BASS_ErrorGetCode then tells why (per thread). Every object belongs to the device:
// BASS_Free frees them all. Calls may come from any thread.
namespace Vorn::host {

constexpr uint32_t BassVersion = 0x02040000; // the high 16 bits are the version callers check

// BASS_ErrorGetCode.
constexpr int32_t BassOk = 0;
constexpr int32_t BassErrorMemory = 1;           // a sample larger than Bass24MaxSampleBytes
constexpr int32_t BassErrorFileOpen = 2;         // the file cannot be opened or read
constexpr int32_t BassErrorDriver = 3;           // no audio device to open
constexpr int32_t BassErrorHandle = 5;           // not a handle of the kind the call takes
constexpr int32_t BassErrorSampleFormat = 6;     // audio other than 8 or 16-bit PCM (WAVE), 1 or 2 channels
constexpr int32_t BassErrorPosition = 7;         // a position past the end
constexpr int32_t BassErrorInit = 8;             // BASS_Init has not succeeded
constexpr int32_t BassErrorAlready = 14;         // BASS_Init twice
constexpr int32_t BassErrorNoChannel = 18;       // the sample's playbacks or the mixer's voices are all taken
constexpr int32_t BassErrorIllegalType = 19;     // an attribute or sync the channel does not have
constexpr int32_t BassErrorIllegalParameter = 20;
constexpr int32_t BassErrorDevice = 23;          // a device number other than the default or the first
constexpr int32_t BassErrorNotPlaying = 24;      // pausing a channel that does not play
constexpr int32_t BassErrorEmpty = 31;           // a file without a single sample frame
constexpr int32_t BassErrorNotAvailable = 37;    // a request this library does not offer
constexpr int32_t BassErrorFileFormat = 41;      // neither a well-formed WAVE nor an Ogg Vorbis file

// BASS_Init devices.
constexpr int32_t BassDefaultDevice = -1;
constexpr int32_t BassFirstDevice = 1;

// Sample, stream and channel flags.
constexpr uint32_t BassSample8Bits = 0x1;   // reported by BASS_SampleGetInfo and BASS_ChannelFlags
constexpr uint32_t BassSampleLoop = 0x4;    // taken by BASS_SampleLoad, the stream calls and BASS_ChannelFlags
constexpr uint32_t BassSampleFloat = 0x100; // never reported: samples keep their 8 or 16 bits

// BASS_ChannelSetAttribute.
constexpr uint32_t BassAttribFrequency = 1;      // Hz, 0 for the sample's or stream's own
constexpr uint32_t BassAttribVolume = 2;         // 0 to 1
constexpr uint32_t BassAttribMusicAmplify = 0x100; // module music only: refused here

// BASS_ChannelIsActive.
constexpr uint32_t BassActiveStopped = 0;
constexpr uint32_t BassActivePlaying = 1;
constexpr uint32_t BassActiveStalled = 2; // playing, but the stream's decoding has not caught up
constexpr uint32_t BassActivePaused = 3;

constexpr uint32_t BassPositionBytes = 0;
constexpr uint32_t BassSyncEnd = 2;

// BASS_SetConfig.
constexpr uint32_t BassConfigBuffer = 0;       // ms of decoded audio a stream keeps ahead, 10 to 5000 (500)
constexpr uint32_t BassConfigStreamVolume = 5; // all streams, 0 to 10000
constexpr uint32_t BassConfigMusicVolume = 6;  // all module music, 0 to 10000 (kept; there is no module music)

constexpr uint32_t BassFileSystemNoBuffer = 0; // BASS_StreamCreateFileUser: reads go straight to the procedures

constexpr uint32_t BassFailedFlags = 0xFFFFFFFF;        // BASS_ChannelFlags and BASS_ChannelGetData
constexpr uint64_t BassFailedPosition = ~uint64_t(0);  // BASS_ChannelGetPosition and BASS_ChannelGetLength

// Decoded samples above this many bytes are refused (BassErrorMemory).
constexpr uint64_t Bass24MaxSampleBytes = uint64_t(128) << 20;

// Sample facts, as a 68-byte record of 17 32-bit fields.
struct BassSampleInfo {
    uint32_t frequency = 0; // default playback rate, Hz
    float volume = 1.0f;
    float pan = 0.0f;
    uint32_t flags = 0; // BassSample8Bits, BassSampleLoop
    uint32_t length = 0; // bytes of PCM
    uint32_t maxPlaybacks = 0;
    uint32_t originalBits = 0;
    uint32_t channels = 0;
    uint32_t unused[9] = {}; // settings of features this library does not offer
};
static_assert(sizeof(BassSampleInfo) == 68);

struct BassChannelInfo {
    uint32_t frequency = 0; // the source's own rate, Hz
    uint32_t channels = 0;
    uint32_t flags = 0;
    uint32_t originalBits = 0;
    uint32_t sample = 0; // the sample of a sample channel, 0 for a stream
};

// A stream's file, read through the caller's procedures (all called on the library's threads,
// never at once). close is called exactly once: when the stream is freed, or before
// BASS_StreamCreateFileUser returns 0.
struct BassFileProcedures {
    void (*close)(void* user) = nullptr;
    uint64_t (*length)(void* user) = nullptr;
    uint32_t (*read)(void* buffer, uint32_t length, void* user) = nullptr; // bytes read
    bool (*seek)(uint64_t offset, void* user) = nullptr;                  // from the start
};

// Called on a library thread; may call the library, except BASS_Free.
using BassSyncProcedure = void (*)(uint32_t sync, uint32_t channel, uint32_t data, void* user);

// Output device. device is BassDefaultDevice or BassFirstDevice, frequency the mixing rate (8000
// to 192000 Hz), flags 0; the window is not needed on this platform. Without an audio device the
// result is false with BassErrorDriver. The output starts running.
bool BASS_Init(int32_t device, uint32_t frequency, uint32_t flags, void* window, const void* classId);
// Frees every sample, channel and stream, then closes the device. Not from a sync procedure.
bool BASS_Free();
bool BASS_Start();
// Stops the output; channels keep their state and continue on BASS_Start.
bool BASS_Pause();
bool BASS_Stop();
uint32_t BASS_GetVersion();
int32_t BASS_ErrorGetCode();
// Works before BASS_Init; out-of-range values are clamped. The buffer length applies to streams
// created afterwards.
bool BASS_SetConfig(uint32_t option, uint32_t value);
// Decodes every stream until it holds the given time of audio ahead.
bool BASS_Update(uint32_t milliseconds);

// A sample from a WAVE (8 or 16-bit PCM, 1 or 2 channels, any rate) or Ogg Vorbis file: a path
// when inMemory is false (offset and length, 0 for the rest, select a part of the file), else
// length bytes at file (offset must be 0), which the call copies. maxPlaybacks: channels of the
// sample at once, 1 to 65535. flags: 0 or BassSampleLoop (channels loop from the start).
uint32_t BASS_SampleLoad(bool inMemory, const void* file, uint64_t offset, uint32_t length, uint32_t maxPlaybacks,
                         uint32_t flags);
// Frees the sample and its channels.
bool BASS_SampleFree(uint32_t sample);
bool BASS_SampleGetInfo(uint32_t sample, BassSampleInfo* info);
// Copies the sample's PCM, as BASS_SampleGetInfo gives its format and length, to buffer.
bool BASS_SampleGetData(uint32_t sample, void* buffer);
// A new channel of the sample, stopped at its start; 0 when maxPlaybacks channels exist already.
// onlyNew false behaves the same: a channel is never taken from another caller.
uint32_t BASS_SampleGetChannel(uint32_t sample, bool onlyNew);

// A stream of a WAVE or Ogg Vorbis file, decoded ahead on a library thread as it plays: a path when
// inMemory is false (offset and length select a part of the file), else length bytes at file,
// which must stay valid until the stream is freed. flags: 0 or BassSampleLoop.
uint32_t BASS_StreamCreateFile(bool inMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags);
// A stream read through procedures; fileSystem must be BassFileSystemNoBuffer.
uint32_t BASS_StreamCreateFileUser(uint32_t fileSystem, uint32_t flags, const BassFileProcedures* procedures,
                                   void* user);
bool BASS_StreamFree(uint32_t stream);
// There is no module music: every handle is refused.
bool BASS_MusicFree(uint32_t music);

// Channels: sample channels and streams. restart plays from the start; otherwise a paused or
// stopped channel continues, one that played to its end starts again.
bool BASS_ChannelPlay(uint32_t channel, bool restart);
bool BASS_ChannelPause(uint32_t channel);
// A sample channel is freed by stopping it (its handle is invalid afterwards); a stream keeps its
// position.
bool BASS_ChannelStop(uint32_t channel);
uint32_t BASS_ChannelIsActive(uint32_t channel);
// Only BassSampleLoop changes; answers the flags after the change, BassFailedFlags on failure.
uint32_t BASS_ChannelFlags(uint32_t channel, uint32_t flags, uint32_t mask);
bool BASS_ChannelSetAttribute(uint32_t channel, uint32_t attribute, float value);
// Positions and lengths in bytes (mode BassPositionBytes) of 16-bit PCM for streams and of the
// sample's own PCM for sample channels.
uint64_t BASS_ChannelGetLength(uint32_t channel, uint32_t mode);
uint64_t BASS_ChannelGetPosition(uint32_t channel, uint32_t mode);
// Past the end gives BassErrorPosition.
bool BASS_ChannelSetPosition(uint32_t channel, uint64_t position, uint32_t mode);
// type BassSyncEnd, parameter 0: procedure is called each time the channel reaches its end
// (looping or not), with data 0. Answers the sync's handle.
uint32_t BASS_ChannelSetSync(uint32_t channel, uint32_t type, uint64_t parameter, BassSyncProcedure procedure,
                             void* user);
// Decodes a stream until it holds the time of audio ahead (0: its whole buffer).
bool BASS_ChannelUpdate(uint32_t channel, uint32_t milliseconds);
bool BASS_ChannelGetInfo(uint32_t channel, BassChannelInfo* info);
// Reading a channel's output is not offered: BassFailedFlags with BassErrorNotAvailable.
uint32_t BASS_ChannelGetData(uint32_t channel, void* buffer, uint32_t length);

constexpr const char* Bass24ModuleName = "bass24.dll";

// Registers "bass24.dll" with the 31 functions above under their names (a test's OverrideModule
// still wins while it lasts). Calling it again changes nothing.
void RegisterBass24Module();

} // namespace Vorn::host
