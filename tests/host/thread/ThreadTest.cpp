#include "host/thread/Thread.h"

#include <gtest/gtest.h>

#include <thread>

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

} // namespace
} // namespace Vorn::host
