#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "bench/BenchSupport.h"
#include "tests/support/MemorySurfaceImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One game-like frame drawn through the native images onto a 32-bit and a 565 display surface,
// beside the same frame drawn through MemoryImage into 32-bit ARGB pixels: an 800 x 600
// background, 200 sprites of 64 x 64 with soft alpha, 20 additive sprites and one rotated sprite.
// The items-per-second column reads as frames per second; the counter native_per_memory is how
// many native frames are drawn in the time of one MemoryImage frame (above 1: native is faster).

namespace {

using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::NativeDisplay;
using Vorn::Rect;
using Vorn::bench::NoisyBackground;
using Vorn::bench::SoftSprite;
using Vorn::test::MakeDisplay32;
using Vorn::test::MakeDisplay565;
using Vorn::test::MemorySurfaceImage;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr size_t ScreenPixels = static_cast<size_t>(ScreenWidth * ScreenHeight);
constexpr int SpriteSize = 64;
constexpr int SpriteCount = 200;
constexpr int AdditiveCount = 20;
constexpr double RotationAngle = 0.5;

struct Placement {
    int x = 0;
    int y = 0;
};

// Sprite positions from a fixed seed, every sprite wholly on the screen.
std::vector<Placement> Placements(int count, uint32_t seed)
{
    std::vector<Placement> result(static_cast<size_t>(count));
    uint32_t state = seed;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    for (Placement& placement : result) {
        placement.x = next(ScreenWidth - SpriteSize);
        placement.y = next(ScreenHeight - SpriteSize);
    }
    return result;
}

// The frame's images; the screen is a native image on the display, or a plain MemoryImage.
// Each scene keeps its own sources, so their cached display-format copies never change format.
class Scene {
public:
    explicit Scene(NativeDisplay* nativeDisplay)
        : display(nativeDisplay),
          background(std::make_unique<MemoryImage>(nullptr)),
          sprite(std::make_unique<MemoryImage>(nullptr)),
          glow(std::make_unique<MemoryImage>(nullptr)),
          normalPlaces(Placements(SpriteCount, 7)),
          additivePlaces(Placements(AdditiveCount, 11))
    {
        if (display != nullptr)
            // Rows packed end to end, as a system-memory surface's are.
            screen = std::make_unique<MemorySurfaceImage>(display, 0);
        else
            screen = std::make_unique<MemoryImage>(nullptr);
        screen->SetBits(NoisyBackground(ScreenPixels), ScreenWidth, ScreenHeight);
        screen->CommitBits();
        background->SetBits(NoisyBackground(ScreenPixels), ScreenWidth, ScreenHeight);
        sprite->SetBits(SoftSprite(SpriteSize, SpriteSize, 0x000040), SpriteSize, SpriteSize);
        glow->SetBits(SoftSprite(SpriteSize, SpriteSize, 0x402000), SpriteSize, SpriteSize);
    }

    void DrawFrame()
    {
        const Rect spriteRect(0, 0, SpriteSize, SpriteSize);
        const Rect screenRect(0, 0, ScreenWidth, ScreenHeight);
        screen->Blt(background.get(), 0, 0, screenRect, Color::White, 0);
        for (const Placement& place : normalPlaces)
            screen->Blt(sprite.get(), place.x, place.y, spriteRect, Color::White, 0);
        for (const Placement& place : additivePlaces)
            screen->Blt(glow.get(), place.x, place.y, spriteRect, Color::White, 1);
        screen->BltRotated(sprite.get(), 300.0f, 200.0f, spriteRect, screenRect, Color::White, 0, RotationAngle,
                           32.0f, 32.0f);
    }

    NativeDisplay* display = nullptr;
    std::unique_ptr<MemoryImage> screen;
    std::unique_ptr<MemoryImage> background;
    std::unique_ptr<MemoryImage> sprite;
    std::unique_ptr<MemoryImage> glow;
    std::vector<Placement> normalPlaces;
    std::vector<Placement> additivePlaces;
};

// Draws the native frame and the MemoryImage frame in turn; the time is the native frame's.
void RunAgainstMemoryImage(benchmark::State& state, Scene& native, Scene& memory)
{
    using Clock = std::chrono::steady_clock;
    // The first frames make the surface and the sources' cached forms.
    native.DrawFrame();
    memory.DrawFrame();
    double nativeSeconds = 0.0;
    double memorySeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        native.DrawFrame();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        memory.DrawFrame();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double nativeTime = std::chrono::duration<double>(middle - start).count();
        nativeSeconds += nativeTime;
        memorySeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(nativeTime);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["native_per_memory"] = nativeSeconds > 0.0 ? memorySeconds / nativeSeconds : 0.0;
    state.counters["memory_fps"] = memorySeconds > 0.0 ? static_cast<double>(state.iterations()) / memorySeconds : 0.0;
}

void BM_SceneMemoryImage(benchmark::State& state)
{
    Scene scene(nullptr);
    scene.DrawFrame();
    for (auto _ : state) {
        scene.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneMemoryImage)->Unit(benchmark::kMillisecond);

void BM_SceneNative32(benchmark::State& state)
{
    auto display = MakeDisplay32();
    Scene native(display.get());
    Scene memory(nullptr);
    RunAgainstMemoryImage(state, native, memory);
}
BENCHMARK(BM_SceneNative32)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SceneNative565(benchmark::State& state)
{
    // A real R5G6B5 screen: the packed 565 blends apply.
    const bool saved = Vorn::RGBOrderedMasks;
    Vorn::RGBOrderedMasks = true;
    auto display = MakeDisplay565();
    Scene native(display.get());
    Scene memory(nullptr);
    RunAgainstMemoryImage(state, native, memory);
    Vorn::RGBOrderedMasks = saved;
}
BENCHMARK(BM_SceneNative565)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
