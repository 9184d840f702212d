#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/display/X3DRecordingDevice.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// The hardware renderer's own share of a frame: 10,000 sprites of mixed pictures go through the
// screen image into a device that records nothing, so the time is the batching, state caching
// and vertex work alone (the textures are made before timing starts). time_per_sprite is that
// time per sprite; draw_calls_per_frame shows how well the batch held together.

namespace {

using Vorn::Color;
using Vorn::MemoryImage;
using Vorn::Rect;

constexpr int SpritesPerFrame = 10000;

struct Scene {
    explicit Scene(bool shared)
    {
        Vorn::ShareTexturesWanted = shared;
        // Twelve pictures: the small ones share one atlas group, the larger ones span pieces.
        const int sizes[][2] = { { 24, 24 }, { 32, 32 }, { 48, 40 }, { 16, 64 }, { 60, 60 }, { 30, 30 },
                                 { 90, 45 }, { 20, 20 }, { 128, 96 }, { 300, 200 }, { 64, 64 }, { 40, 80 } };
        int index = 0;
        for (const auto& size : sizes) {
            auto image = std::make_unique<MemoryImage>(nullptr);
            image->SetBits(Vorn::bench::SoftSprite(size[0], size[1], static_cast<uint32_t>(index) * 0x101010u),
                           size[0], size[1]);
            image->sharedTextureGroup = size[0] * size[1] <= 4096 ? 1 : 0;
            images.push_back(std::move(image));
            ++index;
        }
        device = std::make_unique<Vorn::X3DRecordingDevice>(800, 600);
        device->recording = false;
        device->Init();
        for (auto& image : images)
            device->CreateImageTexture(image.get());
        screen = std::make_unique<Vorn::X3DImage>(device.get(), 800, 600);
    }
    ~Scene()
    {
        device.reset();
        Vorn::ShareTexturesWanted = true;
    }

    void Frame()
    {
        for (int i = 0; i < SpritesPerFrame; ++i) {
            // Runs of the same picture and the same state, as a scene draws its many customers and
            // items: a run of 16 shares a picture, some runs add, some sit between pixels.
            const int run = i / 16;
            MemoryImage& image = *images[static_cast<size_t>(run) % images.size()];
            const int x = (i * 37) % 760;
            const int y = (i * 53) % 560;
            const Rect source(0, 0, image.width, image.height);
            if (run % 7 == 3)
                screen->BltAtFloat(&image, static_cast<float>(x) + 0.5f, static_cast<float>(y), source,
                                   Rect(0, 0, 800, 600), Color(255, 255, 255, 200), 0);
            else
                screen->Blt(&image, x, y, source, Color(), run % 5 == 4 ? 1 : 0);
        }
        device->EndDrawing();
    }

    std::vector<std::unique_ptr<MemoryImage>> images;
    std::unique_ptr<Vorn::X3DRecordingDevice> device;
    std::unique_ptr<Vorn::X3DImage> screen;
};

void RunScene(benchmark::State& state, bool shared)
{
    Scene scene(shared);
    int64_t drawCalls = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        drawCalls += scene.device->drawCalls;
        ++frames;
    }
    state.SetItemsProcessed(frames * SpritesPerFrame);
    state.counters["time_per_sprite"] = benchmark::Counter(static_cast<double>(frames * SpritesPerFrame),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["draw_calls_per_frame"] =
        frames > 0 ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
}

void BM_X3DSpritesSplitTextures(benchmark::State& state)
{
    RunScene(state, false);
}

void BM_X3DSpritesSharedAtlas(benchmark::State& state)
{
    RunScene(state, true);
}

BENCHMARK(BM_X3DSpritesSplitTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X3DSpritesSharedAtlas)->Unit(benchmark::kMillisecond);

} // namespace
