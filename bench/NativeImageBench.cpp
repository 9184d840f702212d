#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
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
using Vorn::Image;
using Vorn::MemoryImage;
using Vorn::NativeDisplay;
using Vorn::NativeImage;
using Vorn::Rect;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int SpriteSize = 64;
constexpr int SpriteCount = 200;
constexpr int AdditiveCount = 20;
constexpr double RotationAngle = 0.5;

// A native image whose surface is plain memory, as a DirectDraw system-memory surface would be.
class MemorySurfaceImage : public NativeImage {
public:
    explicit MemorySurfaceImage(NativeDisplay* nativeDisplay) : NativeImage(nativeDisplay) {}
    ~MemorySurfaceImage() override { MemorySurfaceImage::ReleaseSurface(); }

    bool CreateSurface() override
    {
        surfacePitch = GetBitsWidth() * BytesPerPixel();
        surface.assign(static_cast<size_t>(surfacePitch) * static_cast<size_t>(GetBitsHeight()), 0);
        hasSurface = true;
        return true;
    }

    bool LockSurface() override
    {
        if (!hasSurface)
            return false;
        lockedBits = surface.data();
        pitch = surfacePitch;
        return true;
    }

    bool UnlockSurface() override { return hasSurface; }
    bool HasSurface() override { return hasSurface; }

    void ReleaseSurface() override
    {
        hasSurface = false;
        std::vector<uint8_t>().swap(surface);
    }

    // Nearest-pixel copy between memory surfaces of one format.
    void BltSurface(Image* source, const Rect& srcRect, const Rect& destRect) override
    {
        auto* from = dynamic_cast<MemorySurfaceImage*>(source);
        if (from == nullptr || destRect.width <= 0 || destRect.height <= 0)
            return;
        if (!from->GenerateSurface() || !GenerateSurface())
            return;
        const int32_t size = BytesPerPixel();
        for (int32_t j = 0; j < destRect.height; ++j) {
            const int32_t sy = srcRect.y + j * srcRect.height / destRect.height;
            for (int32_t i = 0; i < destRect.width; ++i) {
                const int32_t sx = srcRect.x + i * srcRect.width / destRect.width;
                std::memcpy(&surface[static_cast<size_t>((destRect.y + j) * surfacePitch + (destRect.x + i) * size)],
                            &from->surface[static_cast<size_t>(sy * from->surfacePitch + sx * size)],
                            static_cast<size_t>(size));
            }
        }
    }

    int32_t BytesPerPixel() const { return display != nullptr && display->bitsPerPixel == 16 ? 2 : 4; }

    std::vector<uint8_t> surface;
    int32_t surfacePitch = 0;
    bool hasSurface = false;
};

std::unique_ptr<NativeDisplay> MakeDisplay(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                           uint32_t blueMask)
{
    auto display = std::make_unique<NativeDisplay>(nullptr);
    display->bitsPerPixel = bitsPerPixel;
    display->redMask = redMask;
    display->greenMask = greenMask;
    display->blueMask = blueMask;
    NativeDisplay::MaskToShiftAndBits(redMask, display->redShift, display->redBits);
    NativeDisplay::MaskToShiftAndBits(greenMask, display->greenShift, display->greenBits);
    NativeDisplay::MaskToShiftAndBits(blueMask, display->blueShift, display->blueBits);
    display->InitTables();
    return display;
}

// An opaque disc in the middle, a ring fading to transparent around it, transparent corners;
// the colours vary over it.
std::vector<uint32_t> SoftSprite(uint32_t tint)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(SpriteSize * SpriteSize));
    const double radius = 0.5 * SpriteSize;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (y + 0.5 - radius) / radius;
            const double coverage = std::clamp((1.0 - std::sqrt(dx * dx + dy * dy)) * 2.0, 0.0, 1.0);
            const auto alpha = static_cast<uint32_t>(std::lround(coverage * 255.0));
            const auto red = static_cast<uint32_t>(x * 255 / (SpriteSize - 1));
            const auto green = static_cast<uint32_t>(y * 255 / (SpriteSize - 1));
            pixels[static_cast<size_t>(y * SpriteSize + x)] = alpha << 24 | ((red << 16 | green << 8) ^ tint);
        }
    }
    return pixels;
}

std::vector<uint32_t> Background()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth * ScreenHeight));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 2654435761u >> 8 & 0xFFFFFF);
    return pixels;
}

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
            screen = std::make_unique<MemorySurfaceImage>(display);
        else
            screen = std::make_unique<MemoryImage>(nullptr);
        screen->SetBits(Background(), ScreenWidth, ScreenHeight);
        screen->CommitBits();
        background->SetBits(Background(), ScreenWidth, ScreenHeight);
        sprite->SetBits(SoftSprite(0x000040), SpriteSize, SpriteSize);
        glow->SetBits(SoftSprite(0x402000), SpriteSize, SpriteSize);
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
    auto display = MakeDisplay(32, 0xFF0000, 0x00FF00, 0x0000FF);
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
    auto display = MakeDisplay(16, 0xF800, 0x07E0, 0x001F);
    Scene native(display.get());
    Scene memory(nullptr);
    RunAgainstMemoryImage(state, native, memory);
    Vorn::RGBOrderedMasks = saved;
}
BENCHMARK(BM_SceneNative565)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
