#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vorn::test {

// A pixel or mask as a failure message shows it: all eight digits, so the channels line up.
inline std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

} // namespace Vorn::test
