#include "host/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

namespace Vorn::host {
namespace {

// Asks from another thread, as the section's owner itself would always get in.
bool OtherThreadCanEnter(CriticalSection& section)
{
    bool entered = false;
    std::thread other([&] {
        entered = section.TryEnter();
        if (entered)
            section.Leave();
    });
    other.join();
    return entered;
}

TEST(CriticalSection, OwnerReentersAndOthersWaitUntilEveryEntryIsLeft)
{
    CriticalSection section;
    section.Enter();
    ASSERT_TRUE(section.TryEnter());
    EXPECT_FALSE(OtherThreadCanEnter(section));
    section.Leave();
    EXPECT_FALSE(OtherThreadCanEnter(section));
    section.Leave();
    EXPECT_TRUE(OtherThreadCanEnter(section));
}

struct Probe {
    std::atomic<uint32_t> threadId { 0 };
    std::atomic<bool> ran { false };
};

uint32_t RecordThreadId(void* argument)
{
    auto* probe = static_cast<Probe*>(argument);
    probe->threadId = GetCurrentThreadId();
    probe->ran = true;
    return 7;
}

TEST(Thread, CreatedThreadRunsItsEntryWithTheArgumentAndIsWaitedFor)
{
    Probe probe;
    ThreadHandle handle = CreateThread(RecordThreadId, &probe);
    ASSERT_TRUE(handle.IsValid());
    WaitAndCloseThread(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(probe.ran);
    EXPECT_NE(probe.threadId, 0u);
    EXPECT_NE(probe.threadId, GetCurrentThreadId());
}

TEST(Thread, NoneHandleIsAcceptedEverywhere)
{
    ThreadHandle none = CreateThread(nullptr, nullptr);
    EXPECT_FALSE(none.IsValid());
    WaitAndCloseThread(none);
    SetThreadPriority(&none, 2);
    SetThreadPriority(nullptr, -2);
    EXPECT_FALSE(none.IsValid());
}

TEST(Thread, PriorityChangeOfARunningThreadIsAccepted)
{
    Probe probe;
    ThreadHandle handle = CreateThread(RecordThreadId, &probe);
    SetThreadPriority(&handle, 15);
    WaitAndCloseThread(handle);
    EXPECT_TRUE(probe.ran);
}

TEST(Thread, MovedHandleStillWaitsForItsThread)
{
    Probe probe;
    ThreadHandle first = CreateThread(RecordThreadId, &probe);
    ThreadHandle second;
    second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    WaitAndCloseThread(second);
    EXPECT_TRUE(probe.ran);
}

TEST(Thread, CurrentThreadIdIsNonZeroAndStable)
{
    const uint32_t id = GetCurrentThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetCurrentThreadId(), id);
}

TEST(Thread, CPUCountIsAtLeastOne)
{
    EXPECT_GE(GetCPUCount(), 1);
}

} // namespace
} // namespace Vorn::host
