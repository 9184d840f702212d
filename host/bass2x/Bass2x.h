#pragma once

#include "host/modules/Modules.h"

#include <cstdint>

// The BASS 2.x audio library ("bass.dll") as the alternative music path calls it: streams of WAVE
// and Ogg Vorbis files played on the shared output's mixer (host/audio), with volumes of 0 to 100.
// Module music (and MP3) has no decoder here: loading it fails with BassErrorFileFormat. The
// library comes in two forms that differ in a few calls; "bass.dll" in the module table
// (host/modules) is the 2.2 form, and Bass2xExports gives either for a test to install.
//
// Handles are non-zero; a failing call answers 0 or false and BASS_ErrorGetCode tells why (per
// thread). The functions that the program looks up but never calls (effects, slides, levels,
// samples, plug-ins, module attributes) answer BassErrorNotAvailable. Any thread.
namespace Vorn::host {

// BASS_ErrorGetCode, as in the 2.4 library.
constexpr int32_t Bass2xOk = 0;
constexpr int32_t Bass2xErrorFileOpen = 2;
constexpr int32_t Bass2xErrorDriver = 3;
constexpr int32_t Bass2xErrorHandle = 5;
constexpr int32_t Bass2xErrorPosition = 7;
constexpr int32_t Bass2xErrorInit = 8;
constexpr int32_t Bass2xErrorAlready = 14;
constexpr int32_t Bass2xErrorNoChannel = 18;
constexpr int32_t Bass2xErrorIllegalType = 19;
constexpr int32_t Bass2xErrorIllegalParameter = 20;
constexpr int32_t Bass2xErrorDevice = 23;
constexpr int32_t Bass2xErrorNotPlaying = 24;
constexpr int32_t Bass2xErrorNotAvailable = 37;
constexpr int32_t Bass2xErrorFileFormat = 41;

constexpr uint32_t Bass2xVersion22 = 0x02020000;
constexpr uint32_t Bass2xVersion20 = 0x02000000;

constexpr uint32_t Bass2xSampleLoop = 0x4;
constexpr uint32_t Bass2xMusicRamp = 0x200;
constexpr uint32_t Bass2xMusicPositionReset = 0x8000;

constexpr uint32_t Bass2xActiveStopped = 0;
constexpr uint32_t Bass2xActivePlaying = 1;
constexpr uint32_t Bass2xActiveStalled = 2;
constexpr uint32_t Bass2xActivePaused = 3;

constexpr uint32_t Bass2xSyncEnd = 2;

// BASS_SetConfig and BASS_GetConfig (2.2 form).
constexpr uint32_t Bass2xConfigBuffer = 0;       // ms a stream decodes ahead, 10 to 5000
constexpr uint32_t Bass2xConfigStreamVolume = 5; // 0 to 100
constexpr uint32_t Bass2xConfigMusicVolume = 6;  // 0 to 100 (kept; there is no module music)

// BASS_ChannelSetAttributes: values that leave an attribute as it is.
constexpr int32_t Bass2xKeepFrequency = -1;
constexpr int32_t Bass2xKeepVolume = -1;
constexpr int32_t Bass2xKeepPan = -101;

// BASS_StreamCreateFileUser: the one file procedure, by action.
constexpr uint32_t Bass2xFileClose = 0;
constexpr uint32_t Bass2xFileRead = 1; // value bytes into buffer; answers the bytes read
constexpr uint32_t Bass2xFileLength = 3;
constexpr uint32_t Bass2xFileSeek = 4; // to value from the start; answers non-zero on success
constexpr uint32_t Bass2xFileUnbuffered = 0;

using Bass2xFileProcedure = uint32_t (*)(uint32_t action, uint32_t value, void* buffer, void* user);
// Called on a library thread; may call the library, except BASS_Free.
using Bass2xSyncProcedure = void (*)(uint32_t sync, uint32_t channel, uint32_t data, void* user);

struct Bass2xInfo {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t minRate = 0;
    uint32_t maxRate = 0;
    uint32_t frequency = 0; // the output's
    uint32_t speakers = 0;
};

struct Bass2xSampleInfo {
    uint32_t frequency = 0;
    uint32_t volume = 0;
    int32_t pan = 0;
    uint32_t flags = 0;
    uint32_t length = 0;
    uint32_t maxPlaybacks = 0;
};

// The library's functions keep their names in a namespace of their own: host/bass24's library has
// some of the same names and signatures.
namespace bass2x {

// The two forms of the calls that changed between 2.0 and 2.2. Both open the shared output.
// 2.0: device -1 (the default); 2.2: device -1 or 1. frequency 8000 to 192000, flags 0.
bool BASS_Init20(int32_t device, uint32_t frequency, uint32_t flags, void* window);
bool BASS_Init22(int32_t device, uint32_t frequency, uint32_t flags, void* window, const void* classId);
// Module music: always 0 with Bass2xErrorFileFormat.
uint32_t BASS_MusicLoad20(bool inMemory, const void* file, uint32_t offset, uint32_t length, uint32_t flags);
uint32_t BASS_GetVersion20();
uint32_t BASS_MusicLoad22(bool inMemory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                          uint32_t frequency);

// The 2.2 form's version.
uint32_t BASS_GetVersion();
bool BASS_Free();
// Output of the library's channels: Stop pauses every playing channel, Start continues them.
bool BASS_Start();
bool BASS_Stop();
int32_t BASS_ErrorGetCode();
// 2.0 form only: music, sample and stream volumes, 0 to 100 (-1 keeps one).
bool BASS_SetGlobalVolumes(int32_t music, int32_t sample, int32_t stream);
// The output volume, 0 to 100: the wave-out volume of host/winmm, the program's own value.
bool BASS_SetVolume(uint32_t volume);
uint32_t BASS_GetVolume();
bool BASS_GetInfo(Bass2xInfo* info);
// 2.2 form only. Out-of-range values are clamped; an unknown option fails.
bool BASS_SetConfig(uint32_t option, uint32_t value);
uint32_t BASS_GetConfig(uint32_t option);

// A stream of a WAVE or Ogg Vorbis file, decoded ahead as it plays. inMemory: length bytes at
// file, kept by the caller until the stream is freed; else a path (offset and length, 0 for the
// rest, select a part). flags: 0 or Bass2xSampleLoop.
uint32_t BASS_StreamCreateFile(bool inMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags);
// A stream read through the procedure, which closes the file when the stream is freed or this
// call fails. buffered must be Bass2xFileUnbuffered.
uint32_t BASS_StreamCreateFileUser(uint32_t buffered, uint32_t flags, Bass2xFileProcedure procedure, void* user);
bool BASS_StreamFree(uint32_t stream);
bool BASS_MusicFree(uint32_t music);

// restart plays from the start; otherwise a paused or stopped stream continues.
bool BASS_ChannelPlay(uint32_t channel, bool restart);
bool BASS_ChannelPause(uint32_t channel);
// Stops where it is.
bool BASS_ChannelStop(uint32_t channel);
uint32_t BASS_ChannelIsActive(uint32_t channel);
// Only Bass2xSampleLoop has an effect; the other flags are kept.
bool BASS_ChannelSetFlags(uint32_t channel, uint32_t flags);
// frequency: 100 to 100000 Hz, 0 for the stream's own; volume 0 to 100; pan -100 to 100; or the
// Keep values.
bool BASS_ChannelSetAttributes(uint32_t channel, int32_t frequency, int32_t volume, int32_t pan);
bool BASS_ChannelGetAttributes(uint32_t channel, uint32_t* frequency, uint32_t* volume, int32_t* pan);
// Byte positions of the decoded 16-bit PCM.
bool BASS_ChannelSetPosition(uint32_t channel, uint64_t position);
uint64_t BASS_ChannelGetPosition(uint32_t channel);
// 2.2 form only.
uint64_t BASS_ChannelGetLength(uint32_t channel);
bool BASS_ChannelPreBuf(uint32_t channel, uint32_t length);
// type Bass2xSyncEnd: procedure runs each time the channel reaches its end.
uint32_t BASS_ChannelSetSync(uint32_t channel, uint32_t type, uint64_t parameter, Bass2xSyncProcedure procedure,
                             void* user);
bool BASS_ChannelRemoveSync(uint32_t channel, uint32_t sync);

bool BASS_ChannelSlideAttributes(uint32_t channel, int32_t frequency, int32_t volume, int32_t pan, uint32_t time);
uint32_t BASS_ChannelIsSliding(uint32_t channel);
uint32_t BASS_ChannelGetLevel(uint32_t channel);
uint32_t BASS_ChannelGetData(uint32_t channel, void* buffer, uint32_t length);
uint32_t BASS_ChannelSetFX(uint32_t channel, uint32_t type, int32_t priority);
bool BASS_ChannelRemoveFX(uint32_t channel, uint32_t fx);
bool BASS_FXSetParameters(uint32_t fx, const void* parameters);
bool BASS_FXGetParameters(uint32_t fx, void* parameters);
uint32_t BASS_MusicGetAttribute(uint32_t music, uint32_t attribute);
bool BASS_MusicSetAttribute(uint32_t music, uint32_t attribute, uint32_t value);
uint32_t BASS_MusicGetOrders(uint32_t music);
uint32_t BASS_MusicGetOrderPosition(uint32_t music);
uint32_t BASS_PluginLoad(const char* file);
uint32_t BASS_SampleLoad(bool inMemory, const void* file, uint32_t offset, uint32_t length, uint32_t maxPlaybacks,
                         uint32_t flags);
bool BASS_SampleFree(uint32_t sample);
bool BASS_SampleSetInfo(uint32_t sample, const Bass2xSampleInfo* info);
bool BASS_SampleGetInfo(uint32_t sample, Bass2xSampleInfo* info);
uint32_t BASS_SampleGetChannel(uint32_t sample, bool onlyNew);
bool BASS_SampleStop(uint32_t sample);

} // namespace bass2x

enum class Bass2xForm : uint8_t { Version20, Version22 };

constexpr const char* Bass2xModuleName = "bass.dll";

// The library's functions by name in the given form: 2.0 lacks BASS_SetConfig, BASS_GetConfig,
// BASS_ChannelGetLength, BASS_ChannelPreBuf and BASS_PluginLoad; 2.2 lacks BASS_SetGlobalVolumes.
// BASS_GetVersion answers the form's version.
ModuleExports Bass2xExports(Bass2xForm form);

// Registers "bass.dll" in the 2.2 form. Calling it again changes nothing.
void RegisterBass2xModule();

} // namespace Vorn::host
