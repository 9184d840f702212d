/*
 * Converts a double to int32 by settling NaN and out-of-range values first, because casting those
 * directly is undefined behaviour in C++.
 */
#include "VornAppFramework/base/Numeric.h"

#include <cmath>
#include <limits>

namespace Vorn {

int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace Vorn
