#pragma once

#include <cstdint>

// The wave-out mixer as the program reads and sets it: one mixer device (0) whose wave-out source
// line has one volume control, 0 to 65535. The volume is the program's own value: the system's
// mixer is never touched, and the value is not applied to the output. Any thread.
namespace Vorn::host {

using MmResult = uint32_t;
using MixerHandle = uint32_t; // 0 is none

constexpr MmResult MmSysErrNoError = 0;
constexpr MmResult MmSysErrBadDeviceId = 2;
constexpr MmResult MmSysErrInvalHandle = 5;
constexpr MmResult MmSysErrInvalFlag = 10;
constexpr MmResult MmSysErrInvalParam = 11;
constexpr MmResult MixerErrInvalLine = 1024;
constexpr MmResult MixerErrInvalControl = 1025;

constexpr uint32_t MixerLineComponentTypeWaveOut = 0x1008; // the wave-out source line
constexpr uint32_t MixerControlTypeVolume = 0x50030001;
constexpr uint32_t MixerGetLineInfoByComponentType = 3;
constexpr uint32_t MixerGetLineControlsOneByType = 2;
constexpr uint32_t MixerGetControlDetailsValue = 0;
constexpr uint32_t MixerSetControlDetailsValue = 0;

struct MixerCaps {
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
    uint32_t driverVersion = 0;
    char name[32] = {};
    uint32_t support = 0;
    uint32_t destinations = 0;
};

struct MixerLine {
    uint32_t size = 0; // sizeof(MixerLine)
    uint32_t destination = 0;
    uint32_t source = 0;
    uint32_t lineId = 0;
    uint32_t status = 0;
    uint32_t channels = 0;
    uint32_t connections = 0;
    uint32_t controls = 0;
    uint32_t componentType = 0; // asked for by MixerGetLineInfoByComponentType
    char shortName[16] = {};
    char name[64] = {};
};

struct MixerControl {
    uint32_t size = 0; // sizeof(MixerControl)
    uint32_t controlId = 0;
    uint32_t controlType = 0;
    uint32_t controlFlags = 0;
    uint32_t items = 0;
    char shortName[16] = {};
    char name[64] = {};
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t steps = 0;
};

struct MixerLineControls {
    uint32_t size = 0; // sizeof(MixerLineControls)
    uint32_t lineId = 0;
    uint32_t controlType = 0; // asked for by MixerGetLineControlsOneByType
    uint32_t controlCount = 0; // 1
    uint32_t controlSize = 0;  // sizeof(MixerControl)
    MixerControl* controls = nullptr;
};

struct MixerControlDetails {
    uint32_t size = 0; // sizeof(MixerControlDetails)
    uint32_t controlId = 0;
    uint32_t channels = 0; // 1: one value for every channel
    uint32_t items = 0;    // 0
    uint32_t detailSize = 0; // 4
    uint32_t* details = nullptr;
};

MmResult mixerOpen(MixerHandle* mixer, uint32_t device, uintptr_t callback, uintptr_t instance, uint32_t flags);
MmResult mixerClose(MixerHandle mixer);
// size: sizeof(MixerCaps).
MmResult mixerGetDevCapsA(uint32_t device, MixerCaps* caps, uint32_t size);
MmResult mixerGetLineInfoA(MixerHandle mixer, MixerLine* line, uint32_t flags);
MmResult mixerGetLineControlsA(MixerHandle mixer, MixerLineControls* controls, uint32_t flags);
MmResult mixerGetControlDetailsA(MixerHandle mixer, MixerControlDetails* details, uint32_t flags);
// Values above 65535 are kept as 65535.
MmResult mixerSetControlDetails(MixerHandle mixer, const MixerControlDetails* details, uint32_t flags);

} // namespace Vorn::host
