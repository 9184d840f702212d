/*
 * Loads the BASS 2.x library at run time and shares one copy of it among counted users. LoadBass
 * adds a user and, when no library is held, opens the module and has BASS_INSTANCE fill its
 * function table; only a complete table is kept for GetBass to hand out. ReleaseBass takes a user
 * away and with the last one drops the table, which unloads the module. Each LoadBass, even one
 * that returned false, needs its own ReleaseBass, as the user is counted before the load is tried.
 */
#include "VornAppFramework/sound/BassLoader.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/sound/Bass24Loader.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Vorn {

namespace {

struct BassState {
    std::mutex mutex;
    std::unique_ptr<BASS_INSTANCE> library;
    // Changed only under the mutex; being atomic, it can be read by BassUserCount without the
    // lock.
    std::atomic<int> users { 0 };
};

BassState& State()
{
    // Built on the first call, which C++ does once even when several threads arrive together.
    static BassState state;
    return state;
}

template <typename Function>
void LookUp(host::ModuleHandle module, const char* name, Function& function)
{
    function = host::GetModuleFunctionAs<Function>(module, name);
}

// Stores the function and passes it to RequireBassFunction; a false result makes the constructor
// return early with complete still false.
template <typename Function>
bool Require(host::ModuleHandle module, const char* name, Function& function)
{
    LookUp(module, name, function);
    return RequireBassFunction(reinterpret_cast<host::ModuleFunction>(function), name);
}

} // namespace

BASS_INSTANCE::BASS_INSTANCE(host::ModuleHandle libraryModule) : module(libraryModule)
{
    if (module == nullptr)
        return;
    // The 2.0 and 2.2 forms of BASS_Init and BASS_MusicLoad share their names: the form is told by
    // BASS_SetConfig, which only the 2.2 form has.
    host::ModuleFunction init = nullptr;
    // The two shared names are held as plain pointers until the form is known and they can be cast
    // to the right type.
    host::ModuleFunction musicLoad = nullptr;
    if (!Require(module, "BASS_Init", init) || !Require(module, "BASS_Free", BASS_Free) ||
        !Require(module, "BASS_Stop", BASS_Stop) || !Require(module, "BASS_Start", BASS_Start))
        return;
    LookUp(module, "BASS_SetGlobalVolumes", BASS_SetGlobalVolumes);
    LookUp(module, "BASS_SetVolume", BASS_SetVolume);
    // One of the two volume calls is enough, so neither goes through Require.
    if (BASS_SetGlobalVolumes == nullptr && BASS_SetVolume == nullptr) {
        BassFatalError("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
        return;
    }
    // A missing BASS_SetConfig is no error here; it selects the 2.0 form below.
    LookUp(module, "BASS_SetConfig", BASS_SetConfig);
    LookUp(module, "BASS_GetConfig", BASS_GetConfig);
    // The chain stops at the first missing function, so the entries after it are not looked up and
    // stay null.
    const bool found =
        Require(module, "BASS_GetVolume", BASS_GetVolume) && Require(module, "BASS_GetInfo", BASS_GetInfo) &&
        Require(module, "BASS_GetVersion", BASS_GetVersion) && Require(module, "BASS_ChannelStop", BASS_ChannelStop) &&
        Require(module, "BASS_ChannelPlay", BASS_ChannelPlay) &&
        Require(module, "BASS_ChannelPause", BASS_ChannelPause) &&
        Require(module, "BASS_ChannelSetAttributes", BASS_ChannelSetAttributes) &&
        Require(module, "BASS_ChannelGetAttributes", BASS_ChannelGetAttributes) &&
        Require(module, "BASS_ChannelSetPosition", BASS_ChannelSetPosition) &&
        Require(module, "BASS_ChannelGetPosition", BASS_ChannelGetPosition) &&
        Require(module, "BASS_ChannelIsActive", BASS_ChannelIsActive) &&
        Require(module, "BASS_ChannelSetFlags", BASS_ChannelSetFlags) &&
        Require(module, "BASS_ChannelSlideAttributes", BASS_ChannelSlideAttributes) &&
        Require(module, "BASS_ChannelIsSliding", BASS_ChannelIsSliding) &&
        Require(module, "BASS_ChannelGetLevel", BASS_ChannelGetLevel) &&
        Require(module, "BASS_ChannelSetSync", BASS_ChannelSetSync) &&
        Require(module, "BASS_ChannelRemoveSync", BASS_ChannelRemoveSync) &&
        Require(module, "BASS_ChannelGetData", BASS_ChannelGetData) &&
        Require(module, "BASS_FXSetParameters", BASS_FXSetParameters) &&
        Require(module, "BASS_FXGetParameters", BASS_FXGetParameters) &&
        Require(module, "BASS_ChannelSetFX", BASS_ChannelSetFX) &&
        Require(module, "BASS_ChannelRemoveFX", BASS_ChannelRemoveFX) &&
        Require(module, "BASS_MusicLoad", musicLoad) && Require(module, "BASS_MusicFree", BASS_MusicFree) &&
        Require(module, "BASS_MusicGetAttribute", BASS_MusicGetAttribute) &&
        Require(module, "BASS_MusicSetAttribute", BASS_MusicSetAttribute) &&
        Require(module, "BASS_StreamCreateFile", BASS_StreamCreateFile) &&
        Require(module, "BASS_StreamCreateFileUser", BASS_StreamCreateFileUser) &&
        Require(module, "BASS_StreamFree", BASS_StreamFree) &&
        Require(module, "BASS_MusicGetOrders", BASS_MusicGetOrders) &&
        Require(module, "BASS_MusicGetOrderPosition", BASS_MusicGetOrderPosition) &&
        Require(module, "BASS_SampleLoad", BASS_SampleLoad) && Require(module, "BASS_SampleFree", BASS_SampleFree) &&
        Require(module, "BASS_SampleSetInfo", BASS_SampleSetInfo) &&
        Require(module, "BASS_SampleGetInfo", BASS_SampleGetInfo) &&
        Require(module, "BASS_SampleGetChannel", BASS_SampleGetChannel) &&
        Require(module, "BASS_SampleStop", BASS_SampleStop) &&
        Require(module, "BASS_ErrorGetCode", BASS_ErrorGetCode);
    if (!found)
        return;
    newApi = BASS_SetConfig != nullptr;
    // Just one pair of BASS_Init and BASS_MusicLoad pointers is set, so callers must test newApi
    // before using either. The three lookups in this branch are optional, and with the 2.0 form
    // those entries stay null.
    if (newApi) {
        BASS_Init22 = reinterpret_cast<decltype(BASS_Init22)>(init);
        BASS_MusicLoad22 = reinterpret_cast<decltype(BASS_MusicLoad22)>(musicLoad);
        LookUp(module, "BASS_PluginLoad", BASS_PluginLoad);
        LookUp(module, "BASS_ChannelGetLength", BASS_ChannelGetLength);
        LookUp(module, "BASS_ChannelPreBuf", BASS_ChannelPreBuf);
    } else {
        // The table stores each entry point from its own form's type (see Modules.h).
        BASS_Init20 = reinterpret_cast<decltype(BASS_Init20)>(init);
        BASS_MusicLoad20 = reinterpret_cast<decltype(BASS_MusicLoad20)>(musicLoad);
    }
    // Reached only when every required function was found; the early returns above leave this
    // false.
    complete = true;
}

BASS_INSTANCE::~BASS_INSTANCE()
{
    if (module != nullptr)
        host::FreeModule(module);
}

bool LoadBass()
{
    BassState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.users.fetch_add(1);
    if (state.library != nullptr)
        return true;
    const host::ModuleHandle module = host::LoadModule(ProgramFolder + host::Bass2xModuleName);
    if (module == nullptr) {
        BassFatalError("Can't find bass.dll.");
        return false;
    }
    auto library = std::make_unique<BASS_INSTANCE>(module);
    // Returning here destroys the incomplete table, whose destructor frees the module. The shared
    // pointer stays null, so a later LoadBass tries again.
    if (!library->Complete())
        return false;
    state.library = std::move(library);
    return true;
}

void ReleaseBass()
{
    BassState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A release with no user left is ignored, which keeps the count from going below 0.
    if (state.users.load() <= 0)
        return;
    // fetch_sub returns the old count: with two users the first release gives 2 - 1 = 1 and keeps
    // the library, the second gives 1 - 1 = 0 and unloads it.
    if (state.users.fetch_sub(1) - 1 <= 0)
        state.library.reset();
}

BASS_INSTANCE* GetBass()
{
    return State().library.get();
}

int BassUserCount()
{
    return State().users.load();
}

} // namespace Vorn
