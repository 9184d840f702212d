/*
 * Holds opaque white in 0xAARRGGBB form for tests to share.
 */
#pragma once

#include <cstdint>

namespace Vorn::test {

constexpr uint32_t White = 0xFFFFFFFFu;

} // namespace Vorn::test
