#pragma once

#include <cstdint>

namespace Vorn {

// Toward zero like a cast, but NaN gives 0 and values beyond the int32 range give its limits.
int32_t TruncToInt32(double value);

} // namespace Vorn
