#pragma once

#include <cstdint>

// A thread entry whose recursion never ends, for tests of what happens when a thread overflows
// its stack.
namespace Vorn::test {

// Never reached; a limit the compiler cannot see through keeps the recursion from being proven
// endless.
inline volatile uint64_t RecursionLimit = UINT64_MAX;

[[gnu::noinline]] inline uint64_t RecurseWithoutEnd(uint64_t depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == RecursionLimit)
        return 0;
    return RecurseWithoutEnd(depth + 1) + static_cast<uint64_t>(frame[0]);
}

inline uint32_t OverflowStack(void*)
{
    return static_cast<uint32_t>(RecurseWithoutEnd(0));
}

} // namespace Vorn::test
