// The host layer's cost of showing a frame: one 800 x 600 draw surface blitted into the windowed
// primary, which uploads it to the window's streaming texture and presents it. Time per iteration
// is milliseconds per frame. Runs on whatever SDL video driver is configured (offscreen when
// headless).

#include "host/ddraw/DDraw.h"
#include "host/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Vorn::host;

void BM_PresentFrame(benchmark::State& state, PixelLayout layout)
{
    constexpr int32_t width = 800;
    constexpr int32_t height = 600;
    auto desktop = OverrideDesktopMode({ 1920, 1080, layout, 60 });
    std::string error;
    std::unique_ptr<Window> window = Window::Create("present bench", width, height, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->MoveClientTo(0, 0);
    window->Show();

    DirectDraw* directDraw = nullptr;
    DirectDrawSurface* primary = nullptr;
    DirectDrawSurface* frame = nullptr;
    DirectDrawClipper* clipper = nullptr;
    DDSurfaceDesc2 primaryDesc;
    primaryDesc.flags = DDSD_CAPS;
    primaryDesc.caps.caps = DDSCAPS_PRIMARYSURFACE;
    DDSurfaceDesc2 frameDesc;
    frameDesc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    frameDesc.caps.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    frameDesc.width = width;
    frameDesc.height = height;
    if (DirectDrawCreateEx(nullptr, &directDraw, IID_IDirectDraw7) != DD_OK ||
        directDraw->SetCooperativeLevel(window.get(), DDSCL_NORMAL) != DD_OK ||
        directDraw->CreateSurface(&primaryDesc, &primary) != DD_OK ||
        directDraw->CreateSurface(&frameDesc, &frame) != DD_OK || directDraw->CreateClipper(0, &clipper) != DD_OK) {
        state.SkipWithError("DirectDraw set-up failed");
    } else {
        clipper->SetHWnd(0, window.get());
        primary->SetClipper(clipper);
        // A frame with some content, so that no path can take a shortcut for an empty one.
        DDSurfaceDesc2 locked;
        if (frame->Lock(nullptr, &locked, DDLOCK_WAIT) == DD_OK) {
            auto* bytes = static_cast<uint8_t*>(locked.surface);
            for (int32_t y = 0; y < height; ++y)
                std::memset(bytes + static_cast<size_t>(locked.pitch) * static_cast<size_t>(y), y & 0xFF,
                            static_cast<size_t>(locked.pitch));
            frame->Unlock(nullptr);
        }
        WindowPoint origin = window->GetClientOrigin();
        DDRect destination { origin.x, origin.y, origin.x + width, origin.y + height };
        for (auto _ : state) {
            HResult result = primary->Blt(&destination, frame, nullptr, DDBLT_WAIT, nullptr);
            if (result != DD_OK) {
                state.SkipWithError(window->LastPresentError().c_str());
                break;
            }
        }
        state.SetLabel(VideoDriverName());
    }
    if (clipper != nullptr)
        clipper->Release();
    if (frame != nullptr)
        frame->Release();
    if (primary != nullptr)
        primary->Release();
    if (directDraw != nullptr)
        directDraw->Release();
}

BENCHMARK_CAPTURE(BM_PresentFrame, X8R8G8B8, PixelLayout::X8R8G8B8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentFrame, R5G6B5, PixelLayout::R5G6B5)->Unit(benchmark::kMillisecond);

} // namespace
