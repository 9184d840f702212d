#include "VornAppFramework/base/TwisterRandom.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int DrawsPerIteration = 4096;

void BM_TwisterRandomNext(benchmark::State& state)
{
    Vorn::TwisterRandom random;
    for (auto _ : state) {
        for (int i = 0; i < DrawsPerIteration; ++i)
            benchmark::DoNotOptimize(random.Next());
    }
    state.SetItemsProcessed(state.iterations() * DrawsPerIteration);
}
BENCHMARK(BM_TwisterRandomNext);

// The standard library's MT19937, drawn the same way and masked to 31 bits like ours.
void BM_StdMt19937(benchmark::State& state)
{
    std::mt19937 random(Vorn::TwisterRandom::DefaultSeed);
    for (auto _ : state) {
        for (int i = 0; i < DrawsPerIteration; ++i)
            benchmark::DoNotOptimize(static_cast<int>(random() & 0x7FFFFFFFu));
    }
    state.SetItemsProcessed(state.iterations() * DrawsPerIteration);
}
BENCHMARK(BM_StdMt19937);

// Through the program-wide function, as game code draws.
void BM_GlobalRand(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < DrawsPerIteration; ++i)
            benchmark::DoNotOptimize(Vorn::Rand());
    }
    state.SetItemsProcessed(state.iterations() * DrawsPerIteration);
}
BENCHMARK(BM_GlobalRand);

} // namespace
