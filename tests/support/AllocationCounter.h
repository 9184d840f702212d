#pragma once

#include <cstddef>

// Counts the allocations the calling thread makes between the two calls: every malloc, calloc and
// realloc, and so every operator new, which allocates through malloc. The binary that links
// AllocationCounter.cpp counts through replaced C allocators that hand over to glibc's own; under
// a sanitizer, whose own allocator must stay in place, it counts through the sanitizer's
// allocation hook instead. Tests and benchmarks share it.
namespace Vorn::test {

// False when this binary cannot count (a sanitizer runtime without the allocation hook): the
// counter then always gives 0, and a caller that checks a count skips that check.
bool CanCountAllocations();

void StartCountingAllocations();
size_t StopCountingAllocations();

// Called on the counting thread for every allocation it counts, with the context given and the
// return address in the code that called the allocator (null under a sanitizer, whose hook cannot
// tell). What the observer allocates itself is neither counted nor observed. Installed for the
// calling thread; null removes it.
using AllocationObserver = void (*)(void* context, const void* caller);
void ObserveCountedAllocations(AllocationObserver observer, void* context);

} // namespace Vorn::test
