#pragma once

// Shared between the Direct3D 7 facade's sources only; the framework includes D3D7.h.

#include "host/d3d7/D3D7.h"
#include "host/gl/GL.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::host::d3d7 {

// Direct3D 7 draws with the context Direct3D 9 uses.
using d3d9::SharedContext;

// The hooks installed now, or null.
const D3D7TestHooks* CurrentD3D7TestHooks();

enum class TexelFormat { None, Argb8888, Argb4444, Rgb565, Palette8 };

// The texel format of a texture pixel format (None for the others), and its bytes per texel.
TexelFormat TexelFormatOf(const DDPixelFormat& format);
uint32_t TexelBytes(TexelFormat format);

// The texture formats devices list, in order.
std::vector<DDPixelFormat> DeviceTextureFormats();
HResult EnumFormats(HResult (*callback)(DDPixelFormat* format, void* context), void* context);

// The texels of a texture and its mip levels; shared by the surfaces that stand for its levels.
struct TextureStore {
    struct Level {
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t pitch = 0;
        std::vector<uint8_t> bits;
        bool locked = false;
        bool readOnly = false;
    };

    ~TextureStore();
    // Converts a level to 0xAARRGGBB and hands it to OpenGL.
    bool Send(uint32_t index);
    // Sends every level again when the palette changed since they were sent.
    void Refresh();

    std::shared_ptr<gl::Context> context;
    std::unique_ptr<gl::Texture> texture;
    TexelFormat format = TexelFormat::None;
    DDPixelFormat pixelFormat;
    bool chain = false;
    std::vector<Level> levels;
    Palette* palette = nullptr;
    const Palette* sentPalette = nullptr;
    uint32_t sentGeneration = 0;
};

} // namespace Vorn::host::d3d7
