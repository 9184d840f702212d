// One game frame of 10,000 sprites drawn and presented by the display's two paths, in turn in each
// iteration: the 2D path (the DirectDraw screen image, its software blitters and the windowed
// blit) and the 3D path (the Direct3D 9 renderer over OpenGL and its present). On Mesa's software
// GL the figure is the cost of the hardware path itself, not what a GPU would give. The row's
// time is the 3D path's; fps_2d and fps_3d are frames per second, ours_per_2d how many 3D frames
// take the time of one 2D frame. Needs an X server (DISPLAY); skipped without one.

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/display/D3D9Interface.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DImage.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "host/d3d9/D3D9.h"
#include "host/ddraw/DDraw.h"
#include "host/window/Window.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorn::Color;
using Vorn::Image;
using Vorn::MemoryImage;
using Vorn::Rect;

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int SpritesPerFrame = 10000;

// Twelve soft-edged pictures of the sizes a scene's customers, items and effects have.
std::vector<std::unique_ptr<MemoryImage>> MakePictures()
{
    const int sizes[][2] = { { 24, 24 }, { 32, 32 }, { 48, 40 }, { 16, 64 }, { 60, 60 }, { 30, 30 },
                             { 90, 45 }, { 20, 20 }, { 128, 96 }, { 64, 48 }, { 64, 64 }, { 40, 80 } };
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    uint32_t tint = 0;
    for (const auto& size : sizes) {
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->SetBits(Vorn::bench::SoftSprite(size[0], size[1], tint), size[0], size[1]);
        pictures.push_back(std::move(image));
        tint += 0x101010u;
    }
    return pictures;
}

// The same frame on either screen image: runs of 16 sprites share a picture, one run in five adds
// and one in seven is tinted and translucent.
void DrawScene(Image& screen, const std::vector<std::unique_ptr<MemoryImage>>& pictures)
{
    const Color white(255, 255, 255, 255);
    const Color tinted(255, 200, 160, 180);
    for (int i = 0; i < SpritesPerFrame; ++i) {
        const int run = i / 16;
        MemoryImage& picture = *pictures[static_cast<size_t>(run) % pictures.size()];
        const int x = (i * 37) % (ScreenWidth - 40);
        const int y = (i * 53) % (ScreenHeight - 40);
        screen.Blt(&picture, x, y, Rect(0, 0, picture.width, picture.height), run % 7 == 3 ? tinted : white,
                   run % 5 == 4 ? 1 : 0);
    }
}

void BM_SpriteSceneFrame(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X server (DISPLAY): the 3D path needs an OpenGL context");
        return;
    }
    Vorn::host::RegisterDDrawModule();
    Vorn::host::d3d9::RegisterD3D9Module();
    if (Vorn::ProbeD3D9() == nullptr) {
        state.SkipWithError("no OpenGL context for Direct3D 9");
        return;
    }

    Vorn::VornAppBase app;
    app.width = ScreenWidth;
    app.height = ScreenHeight;
    std::string error;
    std::unique_ptr<Vorn::host::Window> window2D = Vorn::host::Window::Create("2D path", ScreenWidth, ScreenHeight, &error);
    std::unique_ptr<Vorn::host::Window> window3D = Vorn::host::Window::Create("3D path", ScreenWidth, ScreenHeight, &error);
    if (window2D == nullptr || window3D == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    window2D->Show();
    window3D->Show();

    Vorn::DDInterface display(&app, 0);
    if (display.Init(window2D.get(), true, 0) != Vorn::DisplayResultOk || display.GetScreenImage() == nullptr) {
        state.SkipWithError(("2D display: " + display.errorText).c_str());
        return;
    }
    Image& screen2D = *display.GetScreenImage();

    auto renderer = std::make_unique<Vorn::D3D9Interface>(nullptr);
    renderer->window = window3D.get();
    renderer->width = ScreenWidth;
    renderer->height = ScreenHeight;
    if (!renderer->Init()) {
        state.SkipWithError(("3D renderer: " + Vorn::LastRendererError).c_str());
        return;
    }
    {
        const auto pictures = MakePictures();
        Vorn::X3DImage screen3D(renderer.get(), ScreenWidth, ScreenHeight);

        // Each path's own time, for its frames per second.
        using Clock = std::chrono::steady_clock;
        double seconds2D = 0.0;
        double seconds3D = 0.0;
        const auto frame2D = [&] {
            const auto start = Clock::now();
            DrawScene(screen2D, pictures);
            display.Redraw(nullptr);
            seconds2D += std::chrono::duration<double>(Clock::now() - start).count();
        };
        const auto frame3D = [&] {
            const auto start = Clock::now();
            DrawScene(screen3D, pictures);
            renderer->EndDrawing();
            renderer->Present();
            seconds3D += std::chrono::duration<double>(Clock::now() - start).count();
        };
        // One untimed frame each: the 2D path makes its display-format copies and the 3D path its
        // textures on the first draw.
        frame2D();
        frame3D();
        seconds2D = 0.0;
        seconds3D = 0.0;

        Vorn::bench::RunInterleaved(state, "ours_per_2d", frame3D, frame2D);
        const auto frames = static_cast<double>(state.iterations());
        state.counters["fps_2d"] = seconds2D > 0.0 ? frames / seconds2D : 0.0;
        state.counters["fps_3d"] = seconds3D > 0.0 ? frames / seconds3D : 0.0;
        // The pictures' textures go before the renderer that made them.
        renderer->Cleanup();
    }
    display.Cleanup();
}

BENCHMARK(BM_SpriteSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
