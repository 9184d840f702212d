#include "tests/support/AllocationCounter.h"

#include <cstddef>

namespace {

// Constant-initialised, so reaching them from inside an allocator allocates nothing.
thread_local bool counting = false;
thread_local size_t allocations = 0;

void CountAllocation()
{
    if (counting)
        allocations += 1;
}

} // namespace

namespace Vorn::test {

void StartCountingAllocations()
{
    allocations = 0;
    counting = true;
}

size_t StopCountingAllocations()
{
    counting = false;
    return allocations;
}

} // namespace Vorn::test

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer calls the hook for every block its allocator hands out, whichever C or C++ entry
// asked for it. Declared here: older compilers ship no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnAllocate(const volatile void*, size_t)
{
    CountAllocation();
}

void OnFree(const volatile void*) {}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);

} // namespace

#else

// glibc's allocator under its internal names; every other allocating call of the process,
// libstdc++'s operator new included, reaches the replacements below.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept
{
    CountAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    CountAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    CountAllocation();
    return __libc_realloc(block, size);
}
}

#endif
