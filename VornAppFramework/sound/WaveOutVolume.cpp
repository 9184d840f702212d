/*
 * Reads and writes the system's wave-out volume through the Windows mixer API. Both functions
 * share one helper that opens the mixer, finds the line, then its volume control, and runs the
 * caller's get or set on it.
 */
#include "VornAppFramework/sound/WaveOutVolume.h"

#include "host/winmm/WinMM.h"

namespace Vorn {

namespace {

// Runs action on the details record of the wave-out volume control of an open mixer 0.
template <typename Action>
bool WithVolumeControl(uint32_t& value, Action action)
{
    host::MixerHandle mixer = 0;
    if (host::mixerOpen(&mixer, 0, 0, 0, 0) != host::MmSysErrNoError)
        return false;
    host::MixerCaps caps;
    host::MixerLine line;
    line.size = sizeof(line);
    line.componentType = host::MixerLineComponentTypeWaveOut;
    host::MixerControl control;
    host::MixerLineControls controls;
    controls.size = sizeof(controls);
    controls.controlType = host::MixerControlTypeVolume;
    controls.controlCount = 1;
    controls.controlSize = sizeof(control);
    controls.controls = &control;
    host::MixerControlDetails details;
    details.size = sizeof(details);
    // One channel means a single value that applies to all channels of the line.
    details.channels = 1;
    details.items = 0;
    details.detailSize = sizeof(value);
    // The action works directly on the caller's variable, so value must outlive the call.
    details.details = &value;
    bool ok = host::mixerGetDevCapsA(0, &caps, sizeof(caps)) == host::MmSysErrNoError &&
              host::mixerGetLineInfoA(mixer, &line, host::MixerGetLineInfoByComponentType) == host::MmSysErrNoError;
    if (ok) {
        // Each lookup feeds the next: the line's id selects the control, whose id the details
        // need.
        controls.lineId = line.lineId;
        ok = host::mixerGetLineControlsA(mixer, &controls, host::MixerGetLineControlsOneByType) ==
             host::MmSysErrNoError;
    }
    if (ok) {
        details.controlId = control.controlId;
        ok = action(mixer, details) == host::MmSysErrNoError;
    }
    // Reached after a failed lookup as well, so an opened mixer is closed on each path.
    host::mixerClose(mixer);
    return ok;
}

} // namespace

bool ReadWaveOutVolume(uint32_t& value)
{
    // Reads into a copy, so value keeps its old contents on failure.
    uint32_t read = value;
    const bool ok = WithVolumeControl(read, [](host::MixerHandle mixer, host::MixerControlDetails& details) {
        return host::mixerGetControlDetailsA(mixer, &details, host::MixerGetControlDetailsValue);
    });
    if (ok)
        value = read;
    return ok;
}

bool WriteWaveOutVolume(uint32_t value)
{
    return WithVolumeControl(value, [](host::MixerHandle mixer, host::MixerControlDetails& details) {
        return host::mixerSetControlDetails(mixer, &details, host::MixerSetControlDetailsValue);
    });
}

} // namespace Vorn
