#pragma once

// Shared between DDraw.cpp and DDrawSurface.cpp only; the framework includes DDraw.h.

#include "host/ddraw/DDraw.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Vorn::host {

// The pixels of a surface: rows of pitch bytes (padded past width x bytes per pixel).
struct SurfaceMemory {
    std::vector<uint8_t> bytes;
    int32_t pitch = 0;

    uint8_t* Row(int32_t y) { return bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch); }
};

// The state a DirectDraw object shares with its surfaces. Surfaces may outlive the object (an
// image keeps its surface across a re-initialisation of the display): they keep this state alive,
// and the object's end clears its window and mode.
struct DDrawDevice {
    std::mutex mutex;
    Window* window = nullptr; // of SetCooperativeLevel
    bool cooperativeLevelSet = false;
    bool exclusive = false;
    bool windowMadeFullScreen = false;
    bool hasMode = false;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    PixelLayout modeLayout = PixelLayout::X8R8G8B8;
    // Every live surface, for TestLoseAllSurfaces; the primary among them, for the one-primary rule.
    std::vector<DirectDrawSurface*> surfaces;
    DirectDrawSurface* primary = nullptr;
    std::atomic<uint32_t> verticalBlankWaits { 0 };
};

// The hooks installed now (the defaults when none are); valid until a hooks scope changes them.
const DDrawTestHooks& CurrentDDrawTestHooks();

// The short description of an extended one (colour keys included, caps beyond the first word
// dropped).
void ShortenDesc(const DDSurfaceDesc2& extended, DDSurfaceDesc& desc);

// Rows are padded to a multiple of this many bytes, so that code which assumes pitch = width x
// bytes per pixel shows its fault.
constexpr int32_t SurfaceRowAlignment = 16;
constexpr int32_t MaxSurfaceSide = 16384;

// New surface memory, zeroed; null when the size is out of range or memory runs out.
std::unique_ptr<SurfaceMemory> AllocateSurfaceMemory(int32_t width, int32_t height, PixelLayout layout);

} // namespace Vorn::host
