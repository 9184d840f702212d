#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

// A destination layout: format key 0 is the A8R8G8B8 buffer, 1 and 2 display surfaces with the
// given masks.
struct Layout {
    std::string name;
    int32_t format = 0;
    std::array<uint32_t, 3> masks {};
};

inline const Layout Argb {"A8R8G8B8", 0, {}};
inline const Layout X888 {"X8R8G8B8", 1, {0x00FF0000, 0x0000FF00, 0x000000FF}};
inline const Layout R565 {"R5G6B5", 2, {0xF800, 0x07E0, 0x001F}};
inline const Layout X555 {"X1R5G5B5", 2, {0x7C00, 0x03E0, 0x001F}};

} // namespace Vorn
