#include "VornAppFramework/app/VornAppBase.h"
#include "host/time/Time.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {

// Every allocation of the whole benchmark program passes through here, so a benchmark can tell
// how many its loop made: C's allocators are replaced by counting ones that hand over to glibc's
// own, and operator new allocates through malloc.
std::atomic<uint64_t> allocationCount { 0 };

} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

// The replacements stay out of line: inlined, GCC pairs their malloc and free with the other
// side's operator and reports a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t /*size*/) noexcept
{
    std::free(block);
}

namespace {

// Far from 0, which the update clock takes for "never read".
constexpr uint32_t StartMs = 100000;

// One pass of the main loop with an empty widget manager on the test clock, whose sleeps cost
// nothing: the loop's own cost per pass, averaged over pumping, updating, redrawing and sleeping.
void BM_MainLoopPass(benchmark::State& state)
{
    Vorn::host::TestClock clock(StartMs);
    auto clockScope = Vorn::host::InstallTestClock(clock);
    Vorn::VornAppBase app;
    app.ResetUpdateTimer(false);
    bool updated = false;
    // Past the first frames and the first present, into the steady state.
    for (int pass = 0; pass < 10000; ++pass)
        app.RunAppStep(updated);

    const uint64_t allocationsBefore = allocationCount.load(std::memory_order_relaxed);
    const int32_t updatesBefore = app.updateCount;
    for (auto _ : state)
        benchmark::DoNotOptimize(app.RunAppStep(updated));
    const uint64_t allocations = allocationCount.load(std::memory_order_relaxed) - allocationsBefore;

    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["updates_per_pass"] =
        benchmark::Counter(app.updateCount - updatesBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainLoopPass);

// Runs the real main loop until ten seconds of wall time have passed.
class IdleApp : public Vorn::VornAppBase {
public:
    void UpdateFrames() override
    {
        VornAppBase::UpdateFrames();
        if (Vorn::host::TickCountMs() - startMs >= 10000)
            shutdown = true;
    }

    uint32_t startMs = Vorn::host::TickCountMs();
};

// Ten seconds of idle running on the real clock: the loop must sleep between updates, never
// spin, so the process should use only a small fraction of one CPU second.
void BM_MainLoopIdleTenSeconds(benchmark::State& state)
{
    double cpuSeconds = 0.0;
    int32_t updates = 0;
    for (auto _ : state) {
        IdleApp app;
        app.ResetUpdateTimer(false);
        const std::clock_t cpuStart = std::clock();
        app.MainLoop();
        cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        updates = app.updateCount;
    }
    state.counters["cpu_seconds"] = cpuSeconds;
    state.counters["updates"] = updates;
}
BENCHMARK(BM_MainLoopIdleTenSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
