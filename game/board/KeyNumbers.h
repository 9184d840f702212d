// Digit keys read as numbers, for the developer keys of the board and of the screens above it.
#pragma once

#include <cstdint>

namespace Vorn {

// A digit key as a level number for the developer keys: 1..9 and 0 for 10, the shifted digits of a
// US keyboard for 11..20; 0 for any other character or a number above maximum.
int32_t KeyToLevelNumber(char16_t character, int32_t maximum);

} // namespace Vorn
