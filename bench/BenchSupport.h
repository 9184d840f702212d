#pragma once

#include "tests/support/ShippedFonts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// Pictures the drawing benchmarks share, so that they measure the same kind of content, and the
// interleaved timing of a side-by-side row.

namespace Vorn::bench {

// A sprite with soft alpha: an opaque disc in the middle, a ring fading to transparent around it,
// transparent corners. Red grows along a row and green down a column, both XORed with tint
// (whose low byte gives blue).
inline std::vector<uint32_t> SoftSprite(int width, int height, uint32_t tint = 0x000040)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const double radius = 0.5 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - 0.5 * width) / radius;
            const double dy = (y + 0.5 - 0.5 * height) / radius;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const double coverage = std::clamp((1.0 - distance) * 2.0, 0.0, 1.0);
            const auto alpha = static_cast<uint32_t>(std::lround(coverage * 255.0));
            const auto red = static_cast<uint32_t>(x * 255 / std::max(1, width - 1));
            const auto green = static_cast<uint32_t>(y * 255 / std::max(1, height - 1));
            pixels[static_cast<size_t>(y * width + x)] = alpha << 24 | ((red << 16 | green << 8) ^ tint);
        }
    }
    return pixels;
}

// The pixels with each channel scaled by the pixel's alpha, rounded: the form pixman draws from.
inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> result(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        auto scale = [a](uint32_t channel) { return (channel * a + 127) / 255; };
        result[i] = a << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
    }
    return result;
}

// An opaque screen of count pixels whose colours scatter by a multiplicative hash of the index.
inline std::vector<uint32_t> NoisyBackground(size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 2654435761u >> 8 & 0xFFFFFF);
    return pixels;
}

// A temporary folder, named after the prefix, that is removed with everything in it at the end of
// its scope. Its path ends with a slash, and is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

// A fixed pseudo-random sequence from a linear congruential generator, the same in every run, for
// scattering what a row draws.
class FixedSequence {
public:
    explicit FixedSequence(uint32_t seed) : state(seed) {}

    // The next value in 0 .. range - 1; range must be above 0.
    int Next(int range)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t state = 0;
};

// The row's goal for its counter: at least the value (a speed ratio, where higher is better) or,
// with AtMost, at most it (memory, processor time). Set before anything that may skip the row, so
// that a skipped row still names its goals (SkipRow); tools/run-bench.sh checks every one.
enum class Bound { AtLeast, AtMost };

inline void SetGoal(benchmark::State& state, const std::string& counter, double goal,
                    Bound bound = Bound::AtLeast)
{
    state.counters[(bound == Bound::AtMost ? "goal_at_most:" : "goal:") + counter] = goal;
}

// Ends the row with the error. A skipped row reports no counters, so the goals set so far go into
// the message as "{goal:X=value}", for tools/run-bench.sh to list the row as a goal not met.
inline void SkipRow(benchmark::State& state, const std::string& error)
{
    std::string message = error;
    for (const auto& [name, counter] : state.counters) {
        if (name == "goal" || name.rfind("goal:", 0) == 0 || name.rfind("goal_at_most:", 0) == 0)
            message += " {" + name + "=" + std::to_string(counter.value) + "}";
    }
    state.SkipWithError(message.c_str());
}

// A reference operation and the name of the counter that holds its time over ours; restore,
// when given, puts back the pixels it draws onto, in place of the row's own restore.
struct NamedReference {
    std::string ratioName;
    std::function<void()> run;
    std::function<void()> restore = {};
};

// Our operation and the references in turn within each iteration, so that all meet the same
// machine state; the row's time is ours alone. restore, when given, runs untimed before ours and
// before each reference that has none of its own, so all draw onto the same pixels; where each
// side draws onto pixels of its own, each restores only those, so that no side starts with the
// other's freshly written pixels pushing its own out of the cache. Each reference's counter is its
// time over ours (above 1: ours is faster); goal, when above 0, is what tools/run-bench.sh checks
// every one of them against.
inline void RunInterleaved(benchmark::State& state, const std::function<void()>& ours,
                           const std::vector<NamedReference>& references, const std::function<void()>& restore = {},
                           double goal = 0.0)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    std::vector<double> referenceSeconds(references.size(), 0.0);
    for (auto _ : state) {
        if (restore)
            restore();
        auto start = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const double oursTime = std::chrono::duration<double>(Clock::now() - start).count();
        for (size_t i = 0; i < references.size(); ++i) {
            if (references[i].restore)
                references[i].restore();
            else if (restore)
                restore();
            start = Clock::now();
            references[i].run();
            benchmark::ClobberMemory();
            referenceSeconds[i] += std::chrono::duration<double>(Clock::now() - start).count();
        }
        oursSeconds += oursTime;
        state.SetIterationTime(oursTime);
    }
    for (size_t i = 0; i < references.size(); ++i) {
        state.counters[references[i].ratioName] = oursSeconds > 0.0 ? referenceSeconds[i] / oursSeconds : 0.0;
        if (goal > 0.0)
            state.counters["goal:" + references[i].ratioName] = goal;
    }
}

// RunInterleaved with one reference, whose counter is named ratioName.
inline void RunInterleaved(benchmark::State& state, const std::string& ratioName, const std::function<void()>& ours,
                           const std::function<void()>& reference, const std::function<void()>& restore = {},
                           double goal = 0.0)
{
    RunInterleaved(state, ours, {{ratioName, reference}}, restore, goal);
}

// The shipped DejaVu faces through the program's own font configuration, in the source tree that
// VORN_SOURCE_ROOT names (tools/run-bench.sh sets it). False, never an exception, when it is not
// set or the files are missing: the rows that draw text then skip with an error, and the rows
// after them still run.
inline bool UseShippedFonts()
{
    try {
        return test::UseShippedFonts();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Vorn::bench
