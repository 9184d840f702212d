#pragma once

#include "host/font/Font.h"

#include <string>

namespace Vorn::test {

// Points the system fonts at the shipped DejaVu faces through the program's own font
// configuration, so that text renders the same on every machine and its pictures can be pinned.
inline bool UseShippedFonts()
{
    std::string root = __FILE__;
    root.erase(root.rfind("/tests/support/"));
    return host::SetFontConfiguration(root + "/tools/data/fonts.conf", "/usr/share/fonts/truetype/dejavu");
}

} // namespace Vorn::test
