#pragma once

// Shared between DDraw.cpp and DDrawSurface.cpp only; the framework includes DDraw.h.

#include "host/ddraw/DDraw.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Vorn::host {

// The pixels of a surface: rows of pitch bytes (padded past width x bytes per pixel).
// Zeroed bytes from calloc: a large block comes from pages the system hands out zeroed on first
// touch, so only the rows a surface ever draws or shows cost a page fault (a desktop-sized primary
// surface of which the window shows a part; a back buffer until its first frame). A plain zero
// fill would touch every page at once.
class ZeroedBytes {
public:
    ZeroedBytes() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroedBytes(size_t count)
        : block(count > 0 ? static_cast<uint8_t*>(std::calloc(count, 1)) : nullptr)
        , length(count)
    {
        if (count > 0 && block == nullptr)
            throw std::bad_alloc();
    }
    ZeroedBytes(const ZeroedBytes& other)
        : block(other.length > 0 ? static_cast<uint8_t*>(std::malloc(other.length)) : nullptr)
        , length(other.length)
    {
        if (length > 0 && block == nullptr)
            throw std::bad_alloc();
        if (length > 0)
            std::memcpy(block.get(), other.block.get(), length);
    }
    ZeroedBytes& operator=(const ZeroedBytes& other)
    {
        if (this != &other)
            *this = ZeroedBytes(other);
        return *this;
    }
    ZeroedBytes(ZeroedBytes&& other) noexcept
        : block(std::move(other.block))
        , length(other.length)
    {
        other.length = 0;
    }
    ZeroedBytes& operator=(ZeroedBytes&& other) noexcept
    {
        block = std::move(other.block);
        length = other.length;
        other.length = 0;
        return *this;
    }

    uint8_t* data() { return block.get(); }
    const uint8_t* data() const { return block.get(); }
    size_t size() const { return length; }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, Free> block;
    size_t length = 0;
};

struct SurfaceMemory {
    ZeroedBytes bytes;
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
