#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Vorn::test {

// The application's saturation table (entry i = min(i, 255)), for tests that run the rasteriser
// without an application object.
inline const std::array<uint8_t, 512>& Add8()
{
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> values {};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<uint8_t>(std::min<size_t>(i, 255));
        return values;
    }();
    return table;
}

} // namespace Vorn::test
