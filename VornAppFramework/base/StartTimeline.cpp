/*
 * Collects timed marks from the threads of a process into a fixed table and prints them on
 * request. One lock guards the table, its count and the closed flag, while the slept total is a
 * separate atomic that each mark copies. A thread has to be named before it marks a step, since a
 * mark keeps the name current at that moment.
 */
#include "VornAppFramework/base/StartTimeline.h"

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <mutex>

namespace Vorn {

namespace {

struct Mark {
    const char* step = nullptr;
    const char* thread = nullptr;
    int64_t wallUs = 0;
    int64_t cpuUs = 0;
    int64_t faults = 0;
    uint32_t sleptMs = 0;
};

// A start-up has a few dozen steps; this leaves room for screens that mark their own.
constexpr int32_t MaxMarks = 256;

// Marks come a few dozen times in a start, so one lock is cheap enough.
std::mutex lock;
Mark marks[MaxMarks];
int32_t count = 0;
bool closed = false;
std::atomic<uint32_t> sleptMs { 0 };
thread_local const char* threadName = nullptr;

int64_t Microseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

void MarkStartStep(const char* step)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (closed || count >= MaxMarks)
        return;
    Mark& mark = marks[count++];
    // The clocks are read while the lock is held, so the order of the table is also the order of
    // the wall times.
    mark.wallUs = Microseconds(CLOCK_MONOTONIC);
    mark.cpuUs = Microseconds(CLOCK_PROCESS_CPUTIME_ID);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    mark.faults = usage.ru_minflt + usage.ru_majflt;
    mark.sleptMs = sleptMs.load(std::memory_order_relaxed);
    mark.step = step;
    mark.thread = threadName != nullptr ? threadName : "main";
}

void NameStartThread(const char* name)
{
    threadName = name;
}

void AddStartWaitMs(uint32_t milliseconds)
{
    // Relaxed order is enough, as the total is a lone counter that publishes no other data.
    sleptMs.fetch_add(milliseconds, std::memory_order_relaxed);
}

void WriteStartTimeline(std::FILE* out)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Set under the lock that marking takes, so no mark can slip in during or after the printing;
    // a second call prints the same table again.
    closed = true;
    for (int32_t i = 0; i < count; ++i) {
        const Mark& mark = marks[i];
        std::fprintf(out, "starttimeline %lld %s %lld %lld %u %s\n", static_cast<long long>(mark.wallUs), mark.thread,
                     static_cast<long long>(mark.cpuUs), static_cast<long long>(mark.faults), mark.sleptMs, mark.step);
    }
    std::fflush(out);
}

int32_t StartTimelineMarks()
{
    const std::lock_guard<std::mutex> guard(lock);
    return count;
}

} // namespace Vorn
