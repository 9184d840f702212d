#pragma once

namespace Vorn::test {

// For angles in tests; the C library's M_PI is not standard C++.
constexpr double Pi = 3.14159265358979323846;

} // namespace Vorn::test
