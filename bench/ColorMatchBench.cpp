/*
 * Times the matching of a million-pixel opaque picture to a 256-entry palette, alone and against
 * an exhaustive search. Both benchmarks take the colour count as their argument, build the palette
 * from it and share one picture that is made on first use and never changed. Palette, picture and
 * output buffers are ready before the timing loop, so the loop holds only the matching. Fixed
 * seeds give each run of one build the same input.
 */
#include "VornAppFramework/resources/ColorMatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t PictureSide = 1024;
// 1024 * 1024 = 1,048,576 pixels, which is also the item count for each iteration.
constexpr int32_t PixelCount = PictureSide * PictureSide;

// A smooth opaque gradient with +-12 of noise per channel: the colours a decoded JPEG brings to
// palette matching.
const std::vector<uint32_t>& NoisyPicture()
{
    // Built once, on the first call, and then shared by reference, so later benchmarks don't pay
    // for it again.
    static const std::vector<uint32_t> picture = [] {
        std::vector<uint32_t> pixels(static_cast<size_t>(PixelCount));
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> noise(-12, 12);
        auto channel = [&noise, &random](int base) {
            // The clamp keeps a noisy value inside its byte: base 250 with noise 12 gives 255, and
            // base 3 with noise -12 gives 0. Without it the value would spill into the
            // neighbouring channel when shifted.
            return static_cast<uint32_t>(std::clamp(base + noise(random), 0, 255));
        };
        for (int32_t y = 0; y < PictureSide; ++y) {
            for (int32_t x = 0; x < PictureSide; ++x) {
                // Each divisor maps its range onto 0 to 255: 1023 / 4 = 255, and (1023 + 1023) / 8
                // = 255. The three draws stand in separate statements so that their order, and
                // with it the picture, is fixed.
                const uint32_t red = channel(x / 4);
                const uint32_t green = channel(y / 4);
                const uint32_t blue = channel((x + y) / 8);
                pixels[static_cast<size_t>(y * PictureSide + x)] = 0xFF000000u | red << 16 | green << 8 | blue;
            }
        }
        return pixels;
    }();
    return picture;
}

// colourCount opaque entries from a fixed seed; the rest are 0, as a palette section leaves them.
std::array<uint32_t, 256> MakePalette(int colourCount)
{
    std::mt19937 random(77);
    // With 16 colours, entries 16 to 255 stay 0 and still take part in the brute-force search.
    // Against an opaque pixel such an entry costs at least 255 * 255 = 65025 for alpha alone.
    std::array<uint32_t, 256> palette {};
    for (int i = 0; i < colourCount; ++i)
        palette[static_cast<size_t>(i)] = 0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    return palette;
}

// Every entry for every pixel: the reference the sorted, cached search is measured against.
void BruteForceMatch(const std::array<uint32_t, 256>& palette, const uint32_t* colours, uint8_t* indices,
                     int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t colour = colours[i];
        int32_t best = 0;
        int32_t bestDistance = 0x7FFFFFFF;
        for (int32_t entry = 0; entry < 256; ++entry) {
            int32_t distance = 0;
            // All four bytes count equally, alpha included. The largest sum is 4 * 65025 = 260100,
            // well within int32_t.
            for (int shift = 0; shift < 32; shift += 8) {
                const int32_t d = static_cast<int32_t>((colour >> shift) & 0xFF)
                    - static_cast<int32_t>((palette[static_cast<size_t>(entry)] >> shift) & 0xFF);
                distance += d * d;
            }
            // Strictly less, so the lowest index wins a tie, as among the equal zero entries.
            if (distance < bestDistance) {
                best = entry;
                bestDistance = distance;
            }
        }
        indices[i] = static_cast<uint8_t>(best);
    }
}

void BM_MatchColorsToPalette(benchmark::State& state)
{
    const std::array<uint32_t, 256> palette = MakePalette(static_cast<int>(state.range(0)));
    const std::vector<uint32_t>& picture = NoisyPicture();
    std::vector<uint8_t> indices(picture.size());
    for (auto _ : state) {
        Vorn::MatchColorsToPalette(Vorn::ColorMatchOptions(palette.data(), 2), picture.data(), indices.data(),
                                   PixelCount);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_MatchColorsToPalette)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

// Ours and the brute-force search in turn on the same picture; the time is ours, and the counter
// says how many times faster ours is.
void BM_RatioMatchVsBruteForce(benchmark::State& state)
{
    const std::array<uint32_t, 256> palette = MakePalette(static_cast<int>(state.range(0)));
    const std::vector<uint32_t>& picture = NoisyPicture();
    std::vector<uint8_t> ours(picture.size());
    std::vector<uint8_t> brute(picture.size());
    double oursSeconds = 0.0;
    double bruteSeconds = 0.0;
    for (auto _ : state) {
        // Three clock readings split the iteration: start to middle is ours, middle to end is the
        // brute-force search.
        const auto start = std::chrono::steady_clock::now();
        Vorn::MatchColorsToPalette(Vorn::ColorMatchOptions(palette.data(), 2), picture.data(), ours.data(),
                                   PixelCount);
        const auto middle = std::chrono::steady_clock::now();
        BruteForceMatch(palette, picture.data(), brute.data(), PixelCount);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(brute.data());
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        bruteSeconds += std::chrono::duration<double>(end - middle).count();
        // Only our share is reported as the iteration's time, so the items per second count our
        // matching alone. This needs UseManualTime on the registration.
        state.SetIterationTime(oursTime);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
    // A ratio of total times, not an average of per-iteration ratios: 2 s of brute force over 0.1
    // s of ours gives 20. It stays 0 if no time was measured.
    state.counters["brute_per_ours"] = oursSeconds > 0.0 ? bruteSeconds / oursSeconds : 0.0;
}
BENCHMARK(BM_RatioMatchVsBruteForce)->Arg(16)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
