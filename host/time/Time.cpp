/*
 * Supplies monotonic time and sleeping, taken from the kernel or from a test clock. One atomic
 * pointer selects the source: ticks, sleeps and counter reads each load it on entry, and null
 * means the kernel. A scope swaps its clock in and puts the earlier pointer back, so scopes must
 * end in reverse order and a clock must outlive its scope.
 */
#include "host/time/Time.h"

#include <cerrno>
#include <time.h>

namespace Vorn::host {

namespace {

constexpr uint64_t NanosecondsPerSecond = 1000000000;
constexpr uint64_t NanosecondsPerMs = 1000000;

std::atomic<TestClock*> installedClock { nullptr };

uint64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

uint32_t TickCountMs()
{
    if (const TestClock* clock = installedClock.load())
        return clock->NowMs();
    return static_cast<uint32_t>(MonotonicNs() / NanosecondsPerMs);
}

void SleepMs(uint32_t milliseconds)
{
    if (TestClock* clock = installedClock.load()) {
        clock->AdvanceMs(milliseconds);
        return;
    }
    // nanosleep needs the nanosecond part below one second: 2500 ms becomes 2 s and 500000000 ns.
    timespec remaining { static_cast<time_t>(milliseconds / 1000),
                         static_cast<long>(milliseconds % 1000) * static_cast<long>(NanosecondsPerMs) };
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

uint64_t PerformanceCounter()
{
    if (const TestClock* clock = installedClock.load())
        return clock->NowNs();
    return MonotonicNs();
}

uint64_t PerformanceFrequency()
{
    // Holds for both sources, as the test clock counts nanoseconds too.
    return NanosecondsPerSecond;
}

TestClock::TestClock(uint32_t startMs)
    : nowNs(uint64_t { startMs } * NanosecondsPerMs)
{
}

void TestClock::AdvanceMs(uint32_t milliseconds)
{
    // Widened before multiplying, because 5000 ms is already 5000000000 ns, beyond 32 bits.
    nowNs += uint64_t { milliseconds } * NanosecondsPerMs;
}

void TestClock::AdvanceNs(uint64_t amount)
{
    nowNs += amount;
}

uint32_t TestClock::NowMs() const
{
    return static_cast<uint32_t>(nowNs.load() / NanosecondsPerMs);
}

uint64_t TestClock::NowNs() const
{
    return nowNs.load();
}

TestClockScope::TestClockScope(TestClock& clock)
    : previous(installedClock.exchange(&clock))
{
}

TestClockScope::~TestClockScope()
{
    installedClock.store(previous);
}

TestClockScope InstallTestClock(TestClock& clock)
{
    return TestClockScope(clock);
}

} // namespace Vorn::host
