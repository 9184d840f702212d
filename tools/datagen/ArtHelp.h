#pragma once

#include "tools/datagen/PageLayout.h"

#include <cstdint>
#include <vector>

namespace Vorn::datagen {

// The help's picture pages, IMAGE_HELP_PAGE1 and on.
constexpr int32_t HelpPageCount = 10;

// Where each help page, as the generator draws it, puts its texts and pictures; the texts' room is
// the page below its banner, clear of the edges the help dialog's frame overlaps.
std::vector<PageLayout> HelpPageLayouts();

} // namespace Vorn::datagen
