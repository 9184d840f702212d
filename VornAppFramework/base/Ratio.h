#pragma once

#include <cstdint>

namespace Vorn {

// Two ints reduced by their greatest common divisor, as the display code keeps aspect ratios.
class Ratio {
public:
    // 1:1.
    Ratio() = default;

    // Reduces a:b by their greatest common divisor (Euclid's remainder loop, so the divisor and
    // with it both results may come out negative). Set(0, 0) leaves 1:1, having no divisor.
    void Set(int32_t a, int32_t b);

    int32_t numerator = 1;
    int32_t denominator = 1;
};

} // namespace Vorn
