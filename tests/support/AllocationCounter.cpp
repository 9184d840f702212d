#include "tests/support/AllocationCounter.h"

#include <cstddef>

// Every sanitizer that brings its own allocator: replacing malloc under one of them hands its
// blocks to glibc while free still goes to the sanitizer, and the program dies at its first free.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
#define VORN_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(hwaddress_sanitizer)
#define VORN_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace {

// Constant-initialised, so reaching them from inside an allocator allocates nothing.
thread_local bool counting = false;
thread_local size_t allocations = 0;
thread_local Vorn::test::AllocationObserver observer = nullptr;
thread_local void* observerContext = nullptr;
thread_local bool observing = false;

void CountAllocation(const void* caller)
{
    if (!counting || observing)
        return;
    allocations += 1;
    if (observer != nullptr) {
        observing = true;
        observer(observerContext, caller);
        observing = false;
    }
}

} // namespace

#if defined(VORN_SANITIZER_ALLOCATOR)

// The sanitizers' common runtime calls the hook for every block its allocator hands out, whichever
// C or C++ entry asked for it. Declared here, as older compilers ship no header for it, and weak:
// a runtime without it leaves the address null, and then nothing is counted.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                                      void (*onFree)(const volatile void*));

namespace {

void OnAllocate(const volatile void*, size_t)
{
    CountAllocation(nullptr);
}

void OnFree(const volatile void*) {}

bool InstallHooks()
{
    // The runtime keeps a handful of hook pairs and answers 0 when they are all taken.
    return &__sanitizer_install_malloc_and_free_hooks != nullptr &&
           __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
}

const bool hooksInstalled = InstallHooks();

} // namespace

bool Vorn::test::CanCountAllocations()
{
    return hooksInstalled;
}

#else

// glibc's allocator under its internal names; every other allocating call of the process,
// libstdc++'s operator new included, reaches the replacements below.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept
{
    CountAllocation(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    CountAllocation(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    CountAllocation(__builtin_return_address(0));
    return __libc_realloc(block, size);
}
}

bool Vorn::test::CanCountAllocations()
{
    return true;
}

#endif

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

void ObserveCountedAllocations(AllocationObserver newObserver, void* context)
{
    observer = newObserver;
    observerContext = context;
}

} // namespace Vorn::test
