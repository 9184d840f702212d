#pragma once

#include <cstdint>

namespace Vorn {

// The format chunk of a RIFF WAVE file as the sound layer reads and writes it: plain PCM only.
inline constexpr uint16_t PcmFormatTag = 1;
inline constexpr uint32_t FormatChunkBytes = 16;

} // namespace Vorn
