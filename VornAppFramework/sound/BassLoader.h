#pragma once

#include "host/bass2x/Bass2x.h"
#include "host/modules/Modules.h"

// The BASS 2.x audio library of the alternative music path, loaded at run time from "bass.dll" in
// the program folder. It comes in the 2.0 form and in the 2.2 form (which has BASS_SetConfig); the
// table holds the calls of the form found. Users are counted; the last one unloads it. A missing
// library or a missing required function is fatal (BassFatalError, exit code 1).
namespace Vorn {

class BASS_INSTANCE {
public:
    // Looks the functions up in the library's table; a required one missing is fatal.
    explicit BASS_INSTANCE(host::ModuleHandle module);
    // Unloads the library.
    virtual ~BASS_INSTANCE();
    BASS_INSTANCE(const BASS_INSTANCE&) = delete;
    BASS_INSTANCE& operator=(const BASS_INSTANCE&) = delete;

    // False after a fatal error that an installed BassFatalExit survived.
    bool Complete() const { return complete; }

    host::ModuleHandle module = nullptr;
    bool newApi = false; // the 2.2 form
    decltype(&host::bass2x::BASS_GetVersion) BASS_GetVersion = nullptr;
    decltype(&host::bass2x::BASS_Init20) BASS_Init20 = nullptr;
    decltype(&host::bass2x::BASS_Init22) BASS_Init22 = nullptr;
    decltype(&host::bass2x::BASS_Free) BASS_Free = nullptr;
    decltype(&host::bass2x::BASS_Stop) BASS_Stop = nullptr;
    decltype(&host::bass2x::BASS_Start) BASS_Start = nullptr;
    decltype(&host::bass2x::BASS_SetGlobalVolumes) BASS_SetGlobalVolumes = nullptr;
    decltype(&host::bass2x::BASS_SetVolume) BASS_SetVolume = nullptr;
    decltype(&host::bass2x::BASS_GetVolume) BASS_GetVolume = nullptr;
    decltype(&host::bass2x::BASS_GetInfo) BASS_GetInfo = nullptr;
    decltype(&host::bass2x::BASS_SetConfig) BASS_SetConfig = nullptr;
    decltype(&host::bass2x::BASS_GetConfig) BASS_GetConfig = nullptr;
    decltype(&host::bass2x::BASS_ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&host::bass2x::BASS_ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&host::bass2x::BASS_ChannelPause) BASS_ChannelPause = nullptr;
    decltype(&host::bass2x::BASS_ChannelSetAttributes) BASS_ChannelSetAttributes = nullptr;
    decltype(&host::bass2x::BASS_ChannelGetAttributes) BASS_ChannelGetAttributes = nullptr;
    decltype(&host::bass2x::BASS_ChannelSetPosition) BASS_ChannelSetPosition = nullptr;
    decltype(&host::bass2x::BASS_ChannelGetPosition) BASS_ChannelGetPosition = nullptr;
    decltype(&host::bass2x::BASS_ChannelSetFlags) BASS_ChannelSetFlags = nullptr;
    decltype(&host::bass2x::BASS_ChannelIsActive) BASS_ChannelIsActive = nullptr;
    decltype(&host::bass2x::BASS_ChannelSlideAttributes) BASS_ChannelSlideAttributes = nullptr;
    decltype(&host::bass2x::BASS_ChannelIsSliding) BASS_ChannelIsSliding = nullptr;
    decltype(&host::bass2x::BASS_ChannelGetLevel) BASS_ChannelGetLevel = nullptr;
    decltype(&host::bass2x::BASS_ChannelSetFX) BASS_ChannelSetFX = nullptr;
    decltype(&host::bass2x::BASS_ChannelRemoveFX) BASS_ChannelRemoveFX = nullptr;
    decltype(&host::bass2x::BASS_ChannelGetLength) BASS_ChannelGetLength = nullptr;
    decltype(&host::bass2x::BASS_ChannelGetData) BASS_ChannelGetData = nullptr;
    decltype(&host::bass2x::BASS_ChannelPreBuf) BASS_ChannelPreBuf = nullptr;
    decltype(&host::bass2x::BASS_ChannelSetSync) BASS_ChannelSetSync = nullptr;
    decltype(&host::bass2x::BASS_ChannelRemoveSync) BASS_ChannelRemoveSync = nullptr;
    decltype(&host::bass2x::BASS_MusicLoad20) BASS_MusicLoad20 = nullptr;
    decltype(&host::bass2x::BASS_MusicLoad22) BASS_MusicLoad22 = nullptr;
    decltype(&host::bass2x::BASS_MusicFree) BASS_MusicFree = nullptr;
    decltype(&host::bass2x::BASS_StreamCreateFile) BASS_StreamCreateFile = nullptr;
    decltype(&host::bass2x::BASS_StreamCreateFileUser) BASS_StreamCreateFileUser = nullptr;
    decltype(&host::bass2x::BASS_StreamFree) BASS_StreamFree = nullptr;
    decltype(&host::bass2x::BASS_FXSetParameters) BASS_FXSetParameters = nullptr;
    decltype(&host::bass2x::BASS_FXGetParameters) BASS_FXGetParameters = nullptr;
    decltype(&host::bass2x::BASS_MusicGetAttribute) BASS_MusicGetAttribute = nullptr;
    decltype(&host::bass2x::BASS_MusicSetAttribute) BASS_MusicSetAttribute = nullptr;
    decltype(&host::bass2x::BASS_MusicGetOrders) BASS_MusicGetOrders = nullptr;
    decltype(&host::bass2x::BASS_MusicGetOrderPosition) BASS_MusicGetOrderPosition = nullptr;
    decltype(&host::bass2x::BASS_PluginLoad) BASS_PluginLoad = nullptr;
    decltype(&host::bass2x::BASS_SampleLoad) BASS_SampleLoad = nullptr;
    decltype(&host::bass2x::BASS_SampleFree) BASS_SampleFree = nullptr;
    decltype(&host::bass2x::BASS_SampleSetInfo) BASS_SampleSetInfo = nullptr;
    decltype(&host::bass2x::BASS_SampleGetInfo) BASS_SampleGetInfo = nullptr;
    decltype(&host::bass2x::BASS_SampleGetChannel) BASS_SampleGetChannel = nullptr;
    decltype(&host::bass2x::BASS_SampleStop) BASS_SampleStop = nullptr;
    decltype(&host::bass2x::BASS_ErrorGetCode) BASS_ErrorGetCode = nullptr;

private:
    bool complete = false;
};

// Adds one user; the first loads the library. False when the library could not be loaded (after
// the fatal error, when an installed BassFatalExit returned).
bool LoadBass();
// Removes one user; the last unloads the library.
void ReleaseBass();
// The loaded library, null while none is. Valid until the last ReleaseBass.
BASS_INSTANCE* GetBass();
int BassUserCount();

} // namespace Vorn
