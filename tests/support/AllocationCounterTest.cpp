#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace Vorn::test {
namespace {

// Where the blocks go, so that the compiler cannot drop an allocation together with its release.
void* volatile sink = nullptr;

TEST(AllocationCounter, CountsInEveryBuildOfTheProject)
{
    // Plain, address and thread sanitizer builds alike: a build in which it cannot count would
    // quietly skip every allocation check.
    EXPECT_TRUE(CanCountAllocations());
}

TEST(AllocationCounter, CountsEachAllocatingCallOnce)
{
    struct Row {
        const char* name;
        std::function<void()> allocate;
        size_t expected;
    };
    const Row rows[] = {
        { "nothing", [] {}, 0 },
        { "malloc", [] { sink = std::malloc(24); std::free(sink); }, 1 },
        { "calloc", [] { sink = std::calloc(3, 8); std::free(sink); }, 1 },
        { "realloc of nothing", [] { sink = std::realloc(nullptr, 24); std::free(sink); }, 1 },
        { "malloc grown by realloc", [] { sink = std::realloc(std::malloc(8), 4096); std::free(sink); }, 2 },
        { "free alone", [] { std::free(nullptr); }, 0 },
        { "operator new", [] { auto* block = new int(5); sink = block; delete block; }, 1 },
        { "operator new[]", [] { auto* block = new int[40]; sink = block; delete[] block; }, 1 },
        { "make_unique of an array", [] { auto block = std::make_unique<int[]>(64); sink = block.get(); }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartCountingAllocations();
        row.allocate();
        EXPECT_EQ(StopCountingAllocations(), row.expected);
    }
}

TEST(AllocationCounter, CountsOnlyWhileOnAndStartsFromZero)
{
    StartCountingAllocations();
    sink = std::malloc(16);
    std::free(sink);
    ASSERT_EQ(StopCountingAllocations(), 1u);
    sink = std::malloc(16);
    std::free(sink);
    StartCountingAllocations();
    EXPECT_EQ(StopCountingAllocations(), 0u);
}

TEST(AllocationCounter, AnotherThreadsAllocationsAreNotCounted)
{
    std::atomic<bool> go { false };
    size_t workerCount = 0;
    std::thread worker([&] {
        while (!go.load())
            std::this_thread::yield();
        StartCountingAllocations();
        for (int i = 0; i < 4; ++i) {
            sink = std::malloc(32);
            std::free(sink);
        }
        workerCount = StopCountingAllocations();
    });
    StartCountingAllocations();
    go.store(true);
    worker.join();
    EXPECT_EQ(StopCountingAllocations(), 0u);
    EXPECT_EQ(workerCount, 4u);
}

TEST(AllocationCounter, ObserverSeesEachCountedAllocationButNotItsOwn)
{
    struct Seen {
        int calls = 0;
    } seen;
    const AllocationObserver observer = [](void* context, const void*) {
        ++static_cast<Seen*>(context)->calls;
        // An observer that allocates (a stack walk may) neither counts nor sees itself.
        sink = std::malloc(8);
        std::free(sink);
    };
    ObserveCountedAllocations(observer, &seen);
    StartCountingAllocations();
    for (int i = 0; i < 3; ++i) {
        sink = std::malloc(16);
        std::free(sink);
    }
    EXPECT_EQ(StopCountingAllocations(), 3u);
    EXPECT_EQ(seen.calls, 3);

    // Not while the counter is off, nor once the observer is removed.
    sink = std::malloc(16);
    std::free(sink);
    ObserveCountedAllocations(nullptr, nullptr);
    StartCountingAllocations();
    sink = std::malloc(16);
    std::free(sink);
    EXPECT_EQ(StopCountingAllocations(), 1u);
    EXPECT_EQ(seen.calls, 3);
}

} // namespace
} // namespace Vorn::test
