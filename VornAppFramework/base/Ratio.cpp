#include "VornAppFramework/base/Ratio.h"

namespace Vorn {

void Ratio::Set(int32_t a, int32_t b)
{
    // 64-bit so that INT32_MIN % -1 and INT32_MIN / -1 stay defined.
    int64_t p = a;
    int64_t q = b;
    while (q != 0) {
        const int64_t r = p % q;
        p = q;
        q = r;
    }
    if (p == 0) {
        numerator = 1;
        denominator = 1;
        return;
    }
    int64_t n = a / p;
    int64_t d = b / p;
    // Only a divisor of -1 against INT32_MIN leaves the int32 range; dividing by +1 instead
    // gives the same ratio.
    if (n > INT32_MAX || d > INT32_MAX) {
        n = -n;
        d = -d;
    }
    numerator = static_cast<int32_t>(n);
    denominator = static_cast<int32_t>(d);
}

} // namespace Vorn
