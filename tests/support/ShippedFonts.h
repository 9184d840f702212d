#pragma once

#include "host/font/Font.h"
#include "tests/support/SourceRoot.h"

#include <string>

namespace Vorn::test {

// Points the system fonts at the shipped DejaVu faces through the program's own font
// configuration, so that text renders the same on every machine and its pictures can be pinned.
inline bool UseShippedFonts()
{
    return host::SetFontConfiguration(SourceRoot() + "/tools/data/fonts.conf", "/usr/share/fonts/truetype/dejavu");
}

} // namespace Vorn::test
