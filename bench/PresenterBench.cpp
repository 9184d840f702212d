// The processor time to show one 800 x 600 frame through each of SDL's presenters, beside a plain
// copy of the frame's bytes: the accelerated renderer (GL; on a machine without a GPU that is
// Mesa's software rasteriser, whose threads count here too) and the software renderer that the
// window layer chooses when no GPU draws. Process CPU time per frame; at 100 frames a second,
// 1 ms per frame is 10 % of one core. Needs an X display (DISPLAY); skipped without one.

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

std::vector<uint32_t> MakeFrame()
{
    std::vector<uint32_t> frame(static_cast<size_t>(FrameWidth) * FrameHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return frame;
}

void BM_CopyFrame(benchmark::State& state)
{
    const std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> target(frame.size());
    for (auto _ : state) {
        std::memcpy(target.data(), frame.data(), frame.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void BM_PresentFrameThrough(benchmark::State& state, Uint32 rendererFlags)
{
    if (std::getenv("DISPLAY") == nullptr || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no X display");
        return;
    }
    if ((rendererFlags & SDL_RENDERER_SOFTWARE) != 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("presenter bench", 0, 0, FrameWidth, FrameHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, rendererFlags) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                   SDL_TEXTUREACCESS_STREAMING, FrameWidth, FrameHeight)
                                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0)
            state.SetLabel(info.name);
        const std::vector<uint32_t> frame = MakeFrame();
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, frame.data(), FrameWidth * 4);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PresentFrameThrough, accelerated, SDL_RENDERER_ACCELERATED)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PresentFrameThrough, software, SDL_RENDERER_SOFTWARE)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
