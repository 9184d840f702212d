#pragma once

#include <cstdint>

namespace Vorn {

// The volume control of the wave-out line of mixer device 0, 0 to 65535, through the mixer calls
// (open, capabilities, the line by component type, its volume control by type, the details, close).
// A failing call leaves value as it was; the result says whether every call succeeded.
bool ReadWaveOutVolume(uint32_t& value);
bool WriteWaveOutVolume(uint32_t value);

} // namespace Vorn
