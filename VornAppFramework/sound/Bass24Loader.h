#pragma once

#include "host/bass24/Bass24.h"
#include "host/modules/Modules.h"

#include <functional>
#include <string>

// The BASS 2.4 audio library, loaded at run time from "bass24.dll" in the program folder and
// shared by the sound manager and the music interface: the first user loads it and opens the
// output device, the last one closes and unloads it. Main thread only.
namespace Vorn {

// The library's functions, looked up by name.
class BASS24_INSTANCE {
public:
    BASS24_INSTANCE() = default;
    // Unloads the library when it was loaded.
    virtual ~BASS24_INSTANCE();
    BASS24_INSTANCE(const BASS24_INSTANCE&) = delete;
    BASS24_INSTANCE& operator=(const BASS24_INSTANCE&) = delete;

    host::ModuleHandle module = nullptr;
    decltype(&host::BASS_ChannelGetData) BASS_ChannelGetData = nullptr;
    decltype(&host::BASS_ChannelGetInfo) BASS_ChannelGetInfo = nullptr;
    decltype(&host::BASS_ChannelGetLength) BASS_ChannelGetLength = nullptr;
    decltype(&host::BASS_ChannelGetPosition) BASS_ChannelGetPosition = nullptr;
    decltype(&host::BASS_ChannelFlags) BASS_ChannelFlags = nullptr;
    decltype(&host::BASS_ChannelIsActive) BASS_ChannelIsActive = nullptr;
    decltype(&host::BASS_ChannelPause) BASS_ChannelPause = nullptr;
    decltype(&host::BASS_ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&host::BASS_ChannelSetAttribute) BASS_ChannelSetAttribute = nullptr;
    decltype(&host::BASS_ChannelSetPosition) BASS_ChannelSetPosition = nullptr;
    decltype(&host::BASS_ChannelSetSync) BASS_ChannelSetSync = nullptr;
    decltype(&host::BASS_ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&host::BASS_ChannelUpdate) BASS_ChannelUpdate = nullptr;
    decltype(&host::BASS_ErrorGetCode) BASS_ErrorGetCode = nullptr;
    decltype(&host::BASS_Free) BASS_Free = nullptr;
    decltype(&host::BASS_GetVersion) BASS_GetVersion = nullptr;
    decltype(&host::BASS_Init) BASS_Init = nullptr;
    decltype(&host::BASS_MusicFree) BASS_MusicFree = nullptr;
    decltype(&host::BASS_Pause) BASS_Pause = nullptr;
    decltype(&host::BASS_SampleFree) BASS_SampleFree = nullptr;
    decltype(&host::BASS_SampleGetData) BASS_SampleGetData = nullptr;
    decltype(&host::BASS_SampleGetInfo) BASS_SampleGetInfo = nullptr;
    decltype(&host::BASS_SampleGetChannel) BASS_SampleGetChannel = nullptr;
    decltype(&host::BASS_SampleLoad) BASS_SampleLoad = nullptr;
    decltype(&host::BASS_SetConfig) BASS_SetConfig = nullptr;
    decltype(&host::BASS_Start) BASS_Start = nullptr;
    decltype(&host::BASS_Stop) BASS_Stop = nullptr;
    decltype(&host::BASS_StreamCreateFile) BASS_StreamCreateFile = nullptr;
    decltype(&host::BASS_StreamCreateFileUser) BASS_StreamCreateFileUser = nullptr;
    decltype(&host::BASS_StreamFree) BASS_StreamFree = nullptr;
    decltype(&host::BASS_Update) BASS_Update = nullptr;
};

// Adds one user. The first user loads the library, checks its version and functions, sets a 2000 ms
// playback buffer and opens the output device. Answers whether the device works; without one the
// users carry on silently (said once per process on standard error). A missing library, a version
// other than 2.4 or a missing function is fatal: a message box, then the program ends with exit
// code 1 (see InstallBassFatalExit).
bool LoadBass24();
// Removes one user; the last one stops and closes the device and unloads the library.
void ReleaseBass24();
// Pauses or resumes all output; a repeated state changes nothing.
void SetBass24Paused(bool paused);
// Before blocking work (true), every stream decodes 200 ms ahead.
void SetBass24StallExpected(bool expected);
// Shows a fatal error of an audio library (titled "Error"), then ends the program with exit code 1,
// or hands the code to an installed BassFatalExit and returns.
void BassFatalError(const std::string& text);
// True when function is set; otherwise the fatal error "<name> function not found in bass.dll".
bool RequireBassFunction(host::ModuleFunction function, const std::string& name);

// The loaded library, null while none is loaded. Valid until the last ReleaseBass24.
const BASS24_INSTANCE* GetBass24();
// The same for the back end's objects, which exist only while their manager holds the library.
const BASS24_INSTANCE& Bass24();
int Bass24UserCount();
// The output device opened.
bool IsBass24Initialized();

// Ends the program after a fatal library error has been shown. A test installs its own to see the
// exit code without ending; loading then gives up, unloads the library and answers false.
using BassFatalExit = std::function<void(int exitCode)>;

class BassFatalExitScope;

[[nodiscard]] BassFatalExitScope InstallBassFatalExit(BassFatalExit exit);

class BassFatalExitScope {
public:
    ~BassFatalExitScope();
    BassFatalExitScope(const BassFatalExitScope&) = delete;
    BassFatalExitScope& operator=(const BassFatalExitScope&) = delete;

private:
    friend BassFatalExitScope InstallBassFatalExit(BassFatalExit exit);
    explicit BassFatalExitScope(BassFatalExit previous);

    BassFatalExit previous;
};

} // namespace Vorn
