/*
 * Keeps one process-wide copy of the audio library behind a user count. LoadBass24 and
 * ReleaseBass24 must be paired: the first call builds the table of function pointers and opens the
 * device, the last tears both down in reverse. Both work on the state held by State(), which the
 * pause, stall and query functions share. Load errors go through BassFatalError, which can return
 * when a handler is installed, so each step after it still reports failure to its caller.
 */
#include "VornAppFramework/sound/Bass24Loader.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/sound/SoundOwner.h"
#include "host/msgbox/MsgBox.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace Vorn {

namespace {

constexpr uint32_t RequiredVersion = 0x0204;
constexpr uint32_t PlaybackBufferMs = 2000;
constexpr uint32_t OutputFrequency = 44100;
constexpr uint32_t StallFillMs = 200;

// Outlives each loaded library. After a failed load users is above 0 with library null; without a
// device library is set and initialised false. initialised is never true without a library.
struct Bass24State {
    std::unique_ptr<BASS24_INSTANCE> library;
    int users = 0;
    bool initialised = false;
    bool paused = false;
    bool stallExpected = false;
    // Every user that finds no device would say so again; once is enough.
    bool deviceFailureReported = false;
    BassFatalExit fatalExit;
};

Bass24State& State()
{
    static Bass24State state;
    return state;
}

// The installed owner gets the first chance to end the program; if there is none, or its
// ExitProgram returns, the process ends here.
[[noreturn]] void EndProgram(int exitCode)
{
    if (SoundOwner* owner = InstalledSoundOwner(); owner != nullptr)
        owner->ExitProgram(exitCode);
    // _Exit runs no static destructors or exit handlers and need not flush open streams, so
    // pending output is written first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// Function is deduced from the field passed in, so each pointer is cast to the signature its field
// declares.
template <typename Function>
bool Require(host::ModuleHandle module, const char* name, Function& function)
{
    function = host::GetModuleFunctionAs<Function>(module, name);
    return RequireBassFunction(reinterpret_cast<host::ModuleFunction>(function), name);
}

bool LookUpFunctions(BASS24_INSTANCE& bass)
{
    const host::ModuleHandle module = bass.module;
    // The chain stops at the first missing name, so one error is shown rather than one for each
    // function.
    return Require(module, "BASS_ChannelGetData", bass.BASS_ChannelGetData) &&
           Require(module, "BASS_ChannelGetInfo", bass.BASS_ChannelGetInfo) &&
           Require(module, "BASS_ChannelGetLength", bass.BASS_ChannelGetLength) &&
           Require(module, "BASS_ChannelGetPosition", bass.BASS_ChannelGetPosition) &&
           Require(module, "BASS_ChannelFlags", bass.BASS_ChannelFlags) &&
           Require(module, "BASS_ChannelIsActive", bass.BASS_ChannelIsActive) &&
           Require(module, "BASS_ChannelPause", bass.BASS_ChannelPause) &&
           Require(module, "BASS_ChannelPlay", bass.BASS_ChannelPlay) &&
           Require(module, "BASS_ChannelSetAttribute", bass.BASS_ChannelSetAttribute) &&
           Require(module, "BASS_ChannelSetPosition", bass.BASS_ChannelSetPosition) &&
           Require(module, "BASS_ChannelSetSync", bass.BASS_ChannelSetSync) &&
           Require(module, "BASS_ChannelStop", bass.BASS_ChannelStop) &&
           Require(module, "BASS_ChannelUpdate", bass.BASS_ChannelUpdate) &&
           Require(module, "BASS_ErrorGetCode", bass.BASS_ErrorGetCode) &&
           Require(module, "BASS_Free", bass.BASS_Free) &&
           Require(module, "BASS_GetVersion", bass.BASS_GetVersion) &&
           Require(module, "BASS_Init", bass.BASS_Init) &&
           Require(module, "BASS_MusicFree", bass.BASS_MusicFree) &&
           Require(module, "BASS_Pause", bass.BASS_Pause) &&
           Require(module, "BASS_SampleFree", bass.BASS_SampleFree) &&
           Require(module, "BASS_SampleGetData", bass.BASS_SampleGetData) &&
           Require(module, "BASS_SampleGetInfo", bass.BASS_SampleGetInfo) &&
           Require(module, "BASS_SampleGetChannel", bass.BASS_SampleGetChannel) &&
           Require(module, "BASS_SampleLoad", bass.BASS_SampleLoad) &&
           Require(module, "BASS_SetConfig", bass.BASS_SetConfig) &&
           Require(module, "BASS_Start", bass.BASS_Start) &&
           Require(module, "BASS_Stop", bass.BASS_Stop) &&
           Require(module, "BASS_StreamCreateFile", bass.BASS_StreamCreateFile) &&
           Require(module, "BASS_StreamCreateFileUser", bass.BASS_StreamCreateFileUser) &&
           Require(module, "BASS_StreamFree", bass.BASS_StreamFree) &&
           Require(module, "BASS_Update", bass.BASS_Update);
}

// The library checked and its functions looked up, or null after a fatal error a test survived.
std::unique_ptr<BASS24_INSTANCE> LoadLibrary()
{
    // Owned from the start, so every early return below also unloads the module through the
    // destructor.
    auto bass = std::make_unique<BASS24_INSTANCE>();
    bass->module = host::LoadModule(ProgramFolder + host::Bass24ModuleName);
    if (bass->module == nullptr) {
        BassFatalError("Can't find bass24.dll.");
        return nullptr;
    }
    // The version is checked before the full lookup, so a wrong library is reported as such and
    // not as a missing function.
    decltype(&host::BASS_GetVersion) getVersion = nullptr;
    if (!Require(bass->module, "BASS_GetVersion", getVersion))
        return nullptr;
    // The high 16 bits hold major and minor version: 0x02040F00 >> 16 is 0x0204 and passes,
    // whatever the low bits are.
    if (getVersion() >> 16 != RequiredVersion) {
        BassFatalError("Invalid bass.dll version");
        return nullptr;
    }
    if (!LookUpFunctions(*bass))
        return nullptr;
    return bass;
}

void* DeviceWindow()
{
    SoundOwner* owner = InstalledSoundOwner();
    return owner != nullptr ? owner->SoundWindow() : nullptr;
}

} // namespace

void BassFatalError(const std::string& text)
{
    host::ShowMessageBox(text, "Error", host::MB_OK | host::MB_ICONERROR);
    if (State().fatalExit)
        State().fatalExit(1);
    else
        EndProgram(1);
}

BASS24_INSTANCE::~BASS24_INSTANCE()
{
    if (module != nullptr)
        host::FreeModule(module);
}

bool LoadBass24()
{
    Bass24State& state = State();
    // Counted before loading and kept when that fails, so a caller that got false still owes a
    // ReleaseBass24. Later users get the first one's result without a new attempt until the count
    // is back at 0.
    state.users += 1;
    if (state.users > 1)
        return state.initialised;

    std::unique_ptr<BASS24_INSTANCE> bass = LoadLibrary();
    if (bass == nullptr)
        return false;
    bass->BASS_SetConfig(host::BassConfigBuffer, PlaybackBufferMs);
    state.initialised = bass->BASS_Init(host::BassFirstDevice, OutputFrequency, 0, DeviceWindow(), nullptr);
    // The error code is that of the latest library call, so no other call may come between
    // BASS_Init and BASS_ErrorGetCode.
    if (!state.initialised && !state.deviceFailureReported) {
        state.deviceFailureReported = true;
        // One line: a player without a sound card needs to know no more.
        OutputDebug("No sound card (audio error %d): sound effects and music stay silent.",
                    bass->BASS_ErrorGetCode());
    }
    // Kept even without a device: GetBass24 is then not null while IsBass24Initialized is false.
    state.library = std::move(bass);
    return state.initialised;
}

void ReleaseBass24()
{
    Bass24State& state = State();
    // A release too many is ignored, so the count never goes below 0.
    if (state.users == 0)
        return;
    state.users -= 1;
    if (state.users > 0)
        return;
    // The device is closed while the module is still loaded, since these calls run code inside it.
    if (state.initialised) {
        state.library->BASS_Stop();
        state.library->BASS_Free();
        state.initialised = false;
    }
    state.library.reset();
    // A library loaded again starts playing and with nothing decoded ahead.
    state.paused = false;
    state.stallExpected = false;
}

void SetBass24Paused(bool paused)
{
    Bass24State& state = State();
    // Pauses do not add up: after true, true, false the output runs again.
    if (paused == state.paused)
        return;
    state.paused = paused;
    if (state.library == nullptr)
        return;
    if (paused)
        state.library->BASS_Pause();
    else
        state.library->BASS_Start();
}

void SetBass24StallExpected(bool expected)
{
    Bass24State& state = State();
    if (expected == state.stallExpected)
        return;
    // Only the change from false to true decodes ahead; true, true, false, true fills twice. The
    // call has to come before the blocking work starts.
    if (expected && state.library != nullptr)
        state.library->BASS_Update(StallFillMs);
    state.stallExpected = expected;
}

bool RequireBassFunction(host::ModuleFunction function, const std::string& name)
{
    if (function != nullptr)
        return true;
    BassFatalError(name + " function not found in bass.dll");
    return false;
}

const BASS24_INSTANCE* GetBass24()
{
    return State().library.get();
}

const BASS24_INSTANCE& Bass24()
{
    // Callers must know that a library is loaded; those that don't ask GetBass24 first. The check
    // disappears when NDEBUG is defined.
    assert(State().library != nullptr);
    return *State().library;
}

int Bass24UserCount()
{
    // Includes users whose load failed.
    return State().users;
}

bool IsBass24Initialized()
{
    return State().initialised;
}

BassFatalExitScope InstallBassFatalExit(BassFatalExit exit)
{
    // Scopes nest and must end in reverse order: with A installed, then B, the end of B's scope
    // brings back A, and the end of A's the handler before it.
    BassFatalExit previous = std::exchange(State().fatalExit, std::move(exit));
    return BassFatalExitScope(std::move(previous));
}

BassFatalExitScope::BassFatalExitScope(BassFatalExit previousExit) : previous(std::move(previousExit)) {}

BassFatalExitScope::~BassFatalExitScope()
{
    State().fatalExit = std::move(previous);
}

} // namespace Vorn
