/*
 * Answers a few Windows mixer calls from memory, for one device with one line and one volume
 * control. A program opens a handle, finds the line by its component type, passes the returned
 * line id on to get the control, and uses the control's id to read or set the volume. The handle
 * calls after mixerOpen check the handle first, and the first check that fails picks the error
 * code. Open handles are guarded by a mutex; the volume is an atomic outside it, shared by every
 * handle and kept when they close.
 */
#include "host/winmm/WinMM.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace Vorn::host {

namespace {

constexpr uint32_t WaveOutLineId = 0x00010000;
constexpr uint32_t WaveOutVolumeControlId = 1;
constexpr uint32_t MaxVolume = 65535;

struct MixerState {
    std::mutex mutex;
    // A handle is valid exactly while it is in this set; the mutex guards both the set and
    // lastHandle.
    std::set<MixerHandle> open;
    MixerHandle lastHandle = 0;
    std::atomic<uint32_t> waveOutVolume { MaxVolume };
};

MixerState& State()
{
    // Built on the first call, which C++ makes thread-safe, so no set-up call is needed.
    static MixerState state;
    return state;
}

bool IsOpen(MixerHandle mixer)
{
    MixerState& state = State();
    // The mutex is not recursive: code that already holds it must not call IsOpen.
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.open.count(mixer) != 0;
}

void CopyName(char* to, size_t size, const char* name)
{
    // strncpy writes no terminator when the name fills the space, hence the explicit one. size
    // must be at least 1; a 16-byte field keeps up to 15 characters.
    std::strncpy(to, name, size - 1);
    to[size - 1] = '\0';
}

// The details of a call on the volume control, checked.
MmResult CheckDetails(MixerHandle mixer, const MixerControlDetails* details, uint32_t flags)
{
    if (!IsOpen(mixer))
        return MmSysErrInvalHandle;
    if (flags != 0)
        return MmSysErrInvalFlag;
    // The value is read and written through details as one uint32_t, so other shapes are refused
    // before the pointer is used.
    if (details == nullptr || details->size != sizeof(MixerControlDetails) || details->details == nullptr ||
        details->detailSize != sizeof(uint32_t) || details->channels != 1 || details->items != 0)
        return MmSysErrInvalParam;
    if (details->controlId != WaveOutVolumeControlId)
        return MixerErrInvalControl;
    return MmSysErrNoError;
}

} // namespace

MmResult mixerOpen(MixerHandle* mixer, uint32_t device, uintptr_t /*callback*/, uintptr_t /*instance*/,
                   uint32_t flags)
{
    if (mixer == nullptr)
        return MmSysErrInvalParam;
    if (device != 0)
        return MmSysErrBadDeviceId;
    if (flags != 0)
        return MmSysErrInvalFlag;
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Counts on from the last handle, so a closed one is not reused until the counter wraps. After
    // 0xFFFFFFFF the sum is 0, which means no handle, and the loop goes on to 1, or past it if 1
    // is still open.
    do {
        state.lastHandle += 1;
    } while (state.lastHandle == 0 || state.open.count(state.lastHandle) != 0);
    state.open.insert(state.lastHandle);
    *mixer = state.lastHandle;
    return MmSysErrNoError;
}

MmResult mixerClose(MixerHandle mixer)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // erase returns how many entries went, so closing a handle twice fails the second time.
    return state.open.erase(mixer) != 0 ? MmSysErrNoError : MmSysErrInvalHandle;
}

MmResult mixerGetDevCapsA(uint32_t device, MixerCaps* caps, uint32_t size)
{
    if (device != 0)
        return MmSysErrBadDeviceId;
    if (caps == nullptr || size != sizeof(MixerCaps))
        return MmSysErrInvalParam;
    *caps = MixerCaps {};
    CopyName(caps->name, sizeof(caps->name), "Vorn output");
    caps->destinations = 1;
    return MmSysErrNoError;
}

MmResult mixerGetLineInfoA(MixerHandle mixer, MixerLine* line, uint32_t flags)
{
    if (!IsOpen(mixer))
        return MmSysErrInvalHandle;
    if (flags != MixerGetLineInfoByComponentType)
        return MmSysErrInvalFlag;
    if (line == nullptr || line->size != sizeof(MixerLine))
        return MmSysErrInvalParam;
    if (line->componentType != MixerLineComponentTypeWaveOut)
        return MixerErrInvalLine;
    // Fields are set one by one instead of clearing the structure, which leaves the caller's size
    // and componentType as they were.
    line->destination = 0;
    line->source = 0;
    line->lineId = WaveOutLineId;
    line->status = 1;
    line->channels = 2;
    line->connections = 0;
    line->controls = 1;
    CopyName(line->shortName, sizeof(line->shortName), "Wave");
    CopyName(line->name, sizeof(line->name), "Wave");
    return MmSysErrNoError;
}

MmResult mixerGetLineControlsA(MixerHandle mixer, MixerLineControls* controls, uint32_t flags)
{
    if (!IsOpen(mixer))
        return MmSysErrInvalHandle;
    if (flags != MixerGetLineControlsOneByType)
        return MmSysErrInvalFlag;
    if (controls == nullptr || controls->size != sizeof(MixerLineControls) || controls->controls == nullptr ||
        controls->controlSize != sizeof(MixerControl) || controls->controlCount != 1)
        return MmSysErrInvalParam;
    if (controls->lineId != WaveOutLineId)
        return MixerErrInvalLine;
    if (controls->controlType != MixerControlTypeVolume)
        return MixerErrInvalControl;
    MixerControl& control = *controls->controls;
    // Clearing first leaves controlFlags and items at 0; CheckDetails likewise accepts only 0
    // items.
    control = MixerControl {};
    control.size = sizeof(MixerControl);
    control.controlId = WaveOutVolumeControlId;
    control.controlType = MixerControlTypeVolume;
    control.minimum = 0;
    control.maximum = MaxVolume;
    // Counts both ends of the range: 0 to 65535 is 65536 values.
    control.steps = MaxVolume + 1;
    CopyName(control.shortName, sizeof(control.shortName), "Volume");
    CopyName(control.name, sizeof(control.name), "Wave Volume");
    return MmSysErrNoError;
}

MmResult mixerGetControlDetailsA(MixerHandle mixer, MixerControlDetails* details, uint32_t flags)
{
    if (const MmResult checked = CheckDetails(mixer, details, flags); checked != MmSysErrNoError)
        return checked;
    *details->details = State().waveOutVolume.load();
    return MmSysErrNoError;
}

MmResult mixerSetControlDetails(MixerHandle mixer, const MixerControlDetails* details, uint32_t flags)
{
    if (const MmResult checked = CheckDetails(mixer, details, flags); checked != MmSysErrNoError)
        return checked;
    // A value of 70000, for example, is stored as 65535 and the call still succeeds.
    State().waveOutVolume.store(std::min(*details->details, MaxVolume));
    return MmSysErrNoError;
}

} // namespace Vorn::host
