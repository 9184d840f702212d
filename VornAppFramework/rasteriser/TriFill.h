#pragma once

#include "VornAppFramework/rasteriser/TriFillVertex.h"

#include <array>
#include <cstdint>

namespace Vorn {

class Rect;

// One vertex of the triangle a filler draws, in 16.16 fixed point. x and y are destination
// pixel-centre coordinates; a, r, g, b are the vertex colour's channels shifted left by 16 (read
// only under per-vertex colours); u and v are texels (read only by textured fillers).
struct TriFillFixedVertex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t a = 0;
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t u = 0;
    int32_t v = 0;
};

// The strip colour, each channel 0..255; read only by fillers that tint.
struct TriFillColour {
    int32_t alpha = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// The texture as the textured fillers read it. texels holds width texels a row, rows back to
// back: 32-bit ARGB words for 32-bit textures, 8-bit indices into palette for palette textures.
// size is width x height modulo 2^32, the bound of the nearest fetch. shift, maxU and maxV are
// kept for the record's layout; no filler reads them.
struct TriFillTextureInfo {
    const void* texels = nullptr;
    const uint32_t* palette = nullptr;
    int32_t shift = 0;
    int32_t maxU = 0;
    int32_t maxV = 0;
    int32_t width = 0;
    uint32_t size = 0;
    int32_t height = 0;
};

// One specialised triangle filler: three consecutive vertices in any order and winding, the
// destination's pixel (0, 0), its pitch in bytes, the texture and the strip colour. It writes
// only the pixels its triangle covers and does not check them against the destination.
using TriFillFunc = void (*)(const TriFillFixedVertex* vertices, void* bits, uint32_t pitch,
                             const TriFillTextureInfo* texture, const TriFillColour* colour);

constexpr int32_t TriFillSlotCount = 126;

// Destination format codes: a 32-bit A8R8G8B8 buffer (the software image's pixels), and a 32-bit
// display surface. Every other code is drawn as a 16-bit display surface (callers pass 0x565 or 0x555).
constexpr int32_t TriFillFormatArgb = 0x8888;
constexpr int32_t TriFillFormatDisplay32 = 0x888;

// The fillers by slot; every slot is empty until TriFillInitTable has run, and a strip drawn
// while its slot is empty draws nothing.
extern std::array<TriFillFunc, TriFillSlotCount> TriFillFuncTable;

// The five keys that choose a filler. The texture's texels: none (untextured), 32-bit ARGB words,
// or 8-bit indices into a palette.
enum class TriFillTextureKey : int32_t { None = 0, Argb = 1, Palette = 2 };
// The destination: an A8R8G8B8 buffer, a 32-bit display surface or a 16-bit display surface.
enum class TriFillFormatKey : int32_t { Argb = 0, Display32 = 1, Display16 = 2 };
// The tint: none, the strip colour, or each vertex's colour scaled by the strip colour.
enum class TriFillColourKey : int32_t { None = 0, Strip = 1, Vertex = 2 };
// How a pixel meets the destination: blended over it, or added to it.
enum class TriFillAdditiveKey : int32_t { Blend = 0, Add = 1 };
// How the texture is read: the nearest texel; the nearest texel, skipping texels of alpha 8 or
// less; or four texels filtered. Untextured fillers have Nearest.
enum class TriFillSamplingKey : int32_t { Nearest = 0, AlphaTest = 1, Bilinear = 2 };

// The slot of a key combination. Keys outside their ranges give a slot that TriFillDispatch
// refuses (above 125 as an unsigned number).
constexpr uint32_t TriFillSlot(TriFillTextureKey textureKey, TriFillFormatKey formatKey, TriFillColourKey colourKey,
                               TriFillAdditiveKey additiveKey, TriFillSamplingKey samplingKey)
{
    const auto t = static_cast<uint32_t>(textureKey);
    const auto f = static_cast<uint32_t>(formatKey);
    const auto c = static_cast<uint32_t>(colourKey);
    const auto a = static_cast<uint32_t>(additiveKey);
    const auto s = static_cast<uint32_t>(samplingKey);
    if (t == 0)
        return 6 * f + 2 * c + a;
    return 54 * t - 36 + 18 * f + 6 * c + 3 * a + s;
}

// Fills the rasteriser's table of fillers; the application calls it once at construction.
void TriFillInitTable();

// Calls the filler of the keys' slot; a slot above 125 or an empty slot does nothing.
void TriFillDispatch(TriFillTextureKey textureKey, TriFillFormatKey formatKey, TriFillColourKey colourKey,
                     TriFillAdditiveKey additiveKey, TriFillSamplingKey samplingKey, const TriFillFixedVertex* vertices,
                     void* bits, uint32_t pitch, const TriFillTextureInfo* texture, const TriFillColour* colour);

// The texels of a texture: width x height of them, rows back to back, as 32-bit ARGB words, or as
// 8-bit indices into a 256-entry palette when palette is set.
struct TriFillTextureView {
    const void* texels = nullptr;
    const uint32_t* palette = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// A texture as the strip drawer reads it. GetTexels is asked once for every triangle that is left
// after clipping, so a texture that makes its pixels on demand makes them only when they are drawn.
class TriFillTexture {
public:
    // True when nearest sampling must skip texels by their alpha (the texture has alpha or
    // transparent pixels).
    virtual bool HasAlpha() const = 0;
    // False when the texture has no pixels to read; the triangle is then not drawn.
    virtual bool GetTexels(TriFillTextureView& view) = 0;

protected:
    ~TriFillTexture() = default;
};

// The buffer a strip is drawn into: the address of its pixel (0, 0), its pitch in bytes and its
// format code (TriFillFormatArgb, TriFillFormatDisplay32 or a 16-bit display code).
struct TriFillTarget {
    void* bits = nullptr;
    int32_t pitch = 0;
    int32_t formatCode = TriFillFormatArgb;
};

// Draws count vertices as a triangle strip (count - 2 triangles, every second one with its last
// two vertices swapped so that all keep the first one's winding) into the target, writing only the
// pixels of clip. Pixel centres sit at whole x, y; u, v are fractions of the texture's size.
// texture may be null (untextured). colour's channels are held to 0..255; all four at 255 leave
// the texture untinted. drawMode 1 adds, every other value blends. Display surfaces draw only
// while a display layout is set (TriFillContext.h). bilinear filters the texture;
// perVertexColours tints each vertex by its own colour, scaled by colour.
//
// The caller keeps clip inside the target and makes the target describe real memory; pixels
// beyond column or row 32766 are never drawn, and a null bits pointer or a negative pitch draws
// nothing. Triangles with a coordinate that is not finite, and textured triangles of a texture
// without pixels, draw nothing. Nothing is allocated here; a texture that makes its texels on
// demand may throw from GetTexels. All working storage is local to the call, so calls may nest.
void TriFillDrawStrip(const TriFillVertex* vertices, int32_t count, TriFillTexture* texture,
                      const TriFillColour& colour, int32_t drawMode, const Rect& clip, const TriFillTarget& target,
                      bool bilinear, bool perVertexColours);

} // namespace Vorn
