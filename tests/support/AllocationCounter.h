#pragma once

#include <cstddef>

// Counts the operator new calls of the calling thread between the two calls. The test binary that
// links AllocationCounter.cpp has its global operator new and delete replaced for this.
namespace Vorn::test {

void StartCountingAllocations();
size_t StopCountingAllocations();

} // namespace Vorn::test
