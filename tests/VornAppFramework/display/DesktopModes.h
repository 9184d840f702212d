#pragma once

#include "host/window/Window.h"

#include <cstdint>

namespace Vorn {

// A desktop the host reports while a test overrides it: its size, pixel layout and refresh rate
// (0 where the host does not know it).
inline host::DesktopMode Desktop(int32_t width, int32_t height, host::PixelLayout layout = host::PixelLayout::X8R8G8B8,
                                 int32_t refreshRate = 60)
{
    host::DesktopMode mode;
    mode.width = width;
    mode.height = height;
    mode.layout = layout;
    mode.refreshRate = refreshRate;
    return mode;
}

} // namespace Vorn
