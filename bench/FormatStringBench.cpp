/*
 * Times Vorn::FormatString beside a plain two-pass vsnprintf on the same two inputs: a short mixed
 * format and a 10 KB string argument. The long text is built once and shared, and it is fetched
 * ahead of each loop, so its construction stays out of the timing.
 */
#include "VornAppFramework/base/Formatting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string& TenKilobytes()
{
    static const std::string text(10 * 1024, 'k');
    return text;
}

void BM_FormatStringShort(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorn::FormatString("Level %d score %s", 12, "1,234"));
}
BENCHMARK(BM_FormatStringShort);

void BM_FormatStringTenKilobytes(benchmark::State& state)
{
    const char* text = TenKilobytes().c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorn::FormatString("<%s>", text));
    // Counts the argument's 10240 bytes per iteration, without the two angle brackets.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TenKilobytes().size()));
}
BENCHMARK(BM_FormatStringTenKilobytes);

// Baseline: the C library alone, measuring then writing into a string of the exact size.
std::string PlainFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string PlainFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf uses up the va_list it is given, so the measuring pass gets a copy and args stays
    // fresh for the writing pass.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // The extra byte holds the terminator: "Level 12 score 1,234" measures 20, so 21 are allocated
    // and pop_back leaves 20. A negative length, an encoding error, counts as 0.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.pop_back();
    return text;
}

void BM_PlainSnprintfShort(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFormat("Level %d score %s", 12, "1,234"));
}
BENCHMARK(BM_PlainSnprintfShort);

void BM_PlainSnprintfTenKilobytes(benchmark::State& state)
{
    const char* text = TenKilobytes().c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFormat("<%s>", text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TenKilobytes().size()));
}
BENCHMARK(BM_PlainSnprintfTenKilobytes);

} // namespace
