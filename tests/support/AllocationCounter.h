#pragma once

#include <cstddef>

// Counts the allocations the calling thread makes between the two calls: every malloc, calloc and
// realloc, and so every operator new, which allocates through malloc. The binary that links
// AllocationCounter.cpp counts through replaced C allocators that hand over to glibc's own, or,
// under AddressSanitizer (whose allocator must stay in place), through its allocation hook. Tests
// and benchmarks share it.
namespace Vorn::test {

void StartCountingAllocations();
size_t StopCountingAllocations();

} // namespace Vorn::test
