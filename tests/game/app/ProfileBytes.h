#pragma once

// Player-file bytes written out by hand for the profile tests: little-endian fields, lists as an
// int32 count, "TCEV" above 50 entries, then the entries.
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Vorn::test {

inline std::string Le16(uint16_t value)
{
    return { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
}

inline std::string Byte(uint8_t value)
{
    return std::string(1, static_cast<char>(value));
}

// The count of a list, with the tag that longer lists carry.
inline std::string ListHead(int32_t count)
{
    return Le32(count) + (count > 50 ? std::string("TCEV") : std::string());
}

inline std::string IntList(const std::vector<int32_t>& values)
{
    std::string bytes = ListHead(static_cast<int32_t>(values.size()));
    for (const int32_t value : values)
        bytes += Le32(value);
    return bytes;
}

// count entries, entry k = first + k * step.
inline std::string IntRun(int32_t count, int32_t first, int32_t step)
{
    std::string bytes = ListHead(count);
    for (int32_t k = 0; k < count; ++k)
        bytes += Le32(first + k * step);
    return bytes;
}

} // namespace Vorn::test
