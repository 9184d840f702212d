#pragma once

#include <atomic>
#include <cstdint>

namespace Vorn::host {

// Milliseconds of a monotonic clock, wrapping at 2^32 (about 49.7 days): compare two readings by
// unsigned difference only.
uint32_t TickCountMs();
// Suspends the calling thread; with a test clock installed, advances that clock instead.
void SleepMs(uint32_t milliseconds);
// A monotonic counter and its ticks per second.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

// A clock that moves only when told to; while installed, TickCountMs and PerformanceCounter read
// it and SleepMs advances it, so code that waits runs without waiting. Safe to read and advance
// from several threads.
class TestClock {
public:
    explicit TestClock(uint32_t startMs = 0);

    void AdvanceMs(uint32_t milliseconds);
    void AdvanceNs(uint64_t amount);
    uint32_t NowMs() const;
    uint64_t NowNs() const;

private:
    std::atomic<uint64_t> nowNs { 0 };
};

class TestClockScope;

// Installs clock until the returned scope ends: `auto scope = InstallTestClock(clock);`
[[nodiscard]] TestClockScope InstallTestClock(TestClock& clock);

// Removes the test clock it installed (restoring the one before it) when destroyed.
class TestClockScope {
public:
    ~TestClockScope();
    TestClockScope(const TestClockScope&) = delete;
    TestClockScope& operator=(const TestClockScope&) = delete;

private:
    friend TestClockScope InstallTestClock(TestClock& clock);
    explicit TestClockScope(TestClock& clock);

    TestClock* previous = nullptr;
};

} // namespace Vorn::host
