#include "VornAppFramework/base/LockSection.h"

#include "host/time/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace Vorn {
namespace {

// Asks from another thread, as the section's owner itself would always get in.
bool OtherThreadCanEnter(LockSection& lock)
{
    bool entered = false;
    std::thread other([&] {
        entered = lock.section.TryEnter();
        if (entered)
            lock.section.Leave();
    });
    other.join();
    return entered;
}

TEST(LockScope, HoldsTheSectionForItsLifeAndNests)
{
    LockSection lock;
    {
        LockScope outer(lock);
        EXPECT_EQ(outer.count, 1);
        EXPECT_EQ(outer.lock, &lock.section);
        {
            LockScope inner(lock);
            EXPECT_FALSE(OtherThreadCanEnter(lock));
        }
        EXPECT_FALSE(OtherThreadCanEnter(lock));
    }
    EXPECT_TRUE(OtherThreadCanEnter(lock));
}

TEST(LockScope, LeavesTheSectionWhenAnExceptionUnwindsIt)
{
    LockSection lock;
    try {
        LockScope scope(lock);
        throw std::runtime_error("failure while locked");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(OtherThreadCanEnter(lock));
}

TEST(LockScope, LeavesAsOftenAsItEntered)
{
    LockSection lock;
    {
        LockScope scope(lock);
        // An owner that entered once more through the guard hands that entry to it as well.
        lock.section.Enter();
        ++scope.count;
    }
    EXPECT_TRUE(OtherThreadCanEnter(lock));
}

TEST(SleepMs, AdvancesAnInstalledTestClockInsteadOfWaiting)
{
    host::TestClock clock(100);
    const auto scope = host::InstallTestClock(clock);
    SleepMs(250);
    EXPECT_EQ(clock.NowMs(), 350u);
}

} // namespace
} // namespace Vorn
