#pragma once

// The solid colours the picture checks paint their made-up pictures with.
#include <cstdint>

namespace Vorn::datagen {

constexpr uint32_t Red = 0xFFC8383Au;
constexpr uint32_t Blue = 0xFF3A9AD9u;

} // namespace Vorn::datagen
