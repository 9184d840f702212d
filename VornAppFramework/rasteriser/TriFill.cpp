#include "VornAppFramework/rasteriser/TriFill.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/rasteriser/TriFillClip.h"
#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

std::array<TriFillFunc, TriFillSlotCount> TriFillFuncTable {};

namespace {

// 16.16 positions and their differences fit 32 bits only for columns and rows below 32768.
constexpr int64_t CoordinateLimit = 32767;
// How far, in 1/65536 pixel, a clipped vertex may lie outside a clip edge before it is pulled
// back onto the limit: far above the rounding of clipping an ordinary triangle, which keeps its
// exact position, and within the quarter pixel that the fillers' span limits rely on. Only
// vertices far off-screen, whose intersections are rounded coarsely, ever reach it.
constexpr int64_t ClipTolerance = 0x3FFF;

// Limits of the fixed-point positions, inclusive.
struct FixedBounds {
    int64_t left = 0;
    int64_t right = 0;
    int64_t top = 0;
    int64_t bottom = 0;
};

// The clip edges as floats: left, right, top, bottom.
struct ClipEdges {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// On an edge counts as inside, as the clipper has it.
bool IsInside(const TriFillVertex& vertex, const ClipEdges& edges)
{
    return vertex.x >= edges.left && vertex.x <= edges.right && vertex.y >= edges.top && vertex.y <= edges.bottom;
}

bool IsDrawable(const TriFillVertex& vertex, bool textured)
{
    const bool position = std::isfinite(vertex.x) && std::isfinite(vertex.y);
    return position && (!textured || (std::isfinite(vertex.u) && std::isfinite(vertex.v)));
}

// Times 65536, truncated toward zero, then held to the limits.
int32_t ToFixed(float value, int64_t low, int64_t high)
{
    const double fixed = std::trunc(static_cast<double>(value) * 65536.0);
    return static_cast<int32_t>(std::clamp(fixed, static_cast<double>(low), static_cast<double>(high)));
}

// 16 - floor(log2(width)), counting the halvings of width / 2 down to 0.
int32_t TextureShift(int32_t width)
{
    int32_t halvings = 0;
    for (int32_t rest = width / 2; rest > 0; rest /= 2)
        ++halvings;
    return 16 - halvings;
}

// Fills the description of the texture for the fillers and makes the texture key Palette when
// the texture is read from its index form; false when it has no pixels to read.
bool DescribeTexture(TriFillTexture& texture, TriFillTextureInfo& info, TriFillTextureKey& textureKey)
{
    TriFillTextureView view;
    if (!texture.GetTexels(view) || view.width <= 0 || view.height <= 0 || view.texels == nullptr)
        return false;
    info.texels = view.texels;
    info.palette = view.palette;
    if (view.palette != nullptr)
        textureKey = TriFillTextureKey::Palette;
    const int32_t width = view.width;
    const int32_t height = view.height;
    info.width = width;
    info.height = height;
    info.size = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    info.maxU = static_cast<int32_t>((static_cast<uint32_t>(width) - 1) << 16);
    info.maxV = static_cast<int32_t>((static_cast<uint32_t>(height) - 1) << 16);
    info.shift = TextureShift(width);
    return true;
}

void ConvertVertex(const TriFillVertex& vertex, const FixedBounds& bounds, bool textured, float textureWidth,
                   float textureHeight, bool perVertexColours, TriFillFixedVertex& fixed)
{
    fixed.x = ToFixed(vertex.x, bounds.left, bounds.right);
    fixed.y = ToFixed(vertex.y, bounds.top, bounds.bottom);
    if (textured) {
        // Coordinates far outside the texture saturate; the fetch bounds every read.
        fixed.u = TruncToInt32(static_cast<double>(vertex.u) * static_cast<double>(textureWidth) * 65536.0);
        fixed.v = TruncToInt32(static_cast<double>(vertex.v) * static_cast<double>(textureHeight) * 65536.0);
    }
    if (perVertexColours) {
        fixed.a = static_cast<int32_t>((vertex.colour >> 24) << 16);
        fixed.r = static_cast<int32_t>(((vertex.colour >> 16) & 0xFF) << 16);
        fixed.g = static_cast<int32_t>(((vertex.colour >> 8) & 0xFF) << 16);
        fixed.b = static_cast<int32_t>((vertex.colour & 0xFF) << 16);
    }
}

} // namespace

void TriFillInitTable()
{
    TriFillStoreCoreSlots(TriFillFuncTable);
    TriFillStorePaletteSlots(TriFillFuncTable);
}

void TriFillDispatch(TriFillTextureKey textureKey, TriFillFormatKey formatKey, TriFillColourKey colourKey,
                     TriFillAdditiveKey additiveKey, TriFillSamplingKey samplingKey, const TriFillFixedVertex* vertices,
                     void* bits, uint32_t pitch, const TriFillTextureInfo* texture, const TriFillColour* colour)
{
    const uint32_t slot = TriFillSlot(textureKey, formatKey, colourKey, additiveKey, samplingKey);
    if (slot >= static_cast<uint32_t>(TriFillSlotCount))
        return;
    const TriFillFunc filler = TriFillFuncTable[slot];
    if (filler != nullptr)
        filler(vertices, bits, pitch, texture, colour);
}

void TriFillDrawStrip(const TriFillVertex* vertices, int32_t count, TriFillTexture* texture,
                      const TriFillColour& colour, int32_t drawMode, const Rect& clip, const TriFillTarget& target,
                      bool bilinear, bool perVertexColours)
{
    // The clip rectangle, held to the columns and rows that 16.16 positions can reach.
    const int64_t clipLeft = std::max<int64_t>(clip.x, 0);
    const int64_t clipTop = std::max<int64_t>(clip.y, 0);
    const int64_t clipRight = std::min<int64_t>(int64_t {clip.x} + clip.width, CoordinateLimit);
    const int64_t clipBottom = std::min<int64_t>(int64_t {clip.y} + clip.height, CoordinateLimit);
    // The edges lie half a pixel outside, so that exactly the rectangle's pixel centres are inside.
    const auto edge = [](int64_t position) { return static_cast<float>(static_cast<double>(position) - 0.5); };
    const float left = edge(clipLeft);
    const float right = edge(clipRight);
    const float top = edge(clipTop);
    const float bottom = edge(clipBottom);
    const FixedBounds bounds {clipLeft * 65536 - 0x8000 - ClipTolerance, clipRight * 65536 - 0x8000 + ClipTolerance,
                              clipTop * 65536 - 0x8000 - ClipTolerance, clipBottom * 65536 - 0x8000 + ClipTolerance};

    const auto channel = [](int32_t value) { return std::clamp(value, 0, 255); };
    const TriFillColour colourRecord {channel(colour.alpha), channel(colour.red), channel(colour.green),
                                      channel(colour.blue)};
    const bool white = colour.alpha == 255 && colour.red == 255 && colour.green == 255 && colour.blue == 255;

    TriFillKeys keys;
    keys.additive = drawMode == 1 ? TriFillAdditiveKey::Add : TriFillAdditiveKey::Blend;
    keys.texture = texture != nullptr ? TriFillTextureKey::Argb : TriFillTextureKey::None;
    if (texture != nullptr)
        keys.sampling = bilinear ? TriFillSamplingKey::Bilinear
                                 : (texture->HasAlpha() ? TriFillSamplingKey::AlphaTest : TriFillSamplingKey::Nearest);
    const int32_t formatCode = target.formatCode;
    keys.format = formatCode == TriFillFormatArgb        ? TriFillFormatKey::Argb
                  : formatCode == TriFillFormatDisplay32 ? TriFillFormatKey::Display32
                                                         : TriFillFormatKey::Display16;
    keys.colour = perVertexColours ? TriFillColourKey::Vertex : (white ? TriFillColourKey::None : TriFillColourKey::Strip);

    void* const bits = target.bits;
    const int32_t pitch = target.pitch;
    if (count < 3 || clipRight <= clipLeft || clipBottom <= clipTop || bits == nullptr || pitch < 0)
        return;

    const bool textured = texture != nullptr;
    const ClipEdges edges {left, right, top, bottom};
    TriFillTextureInfo textureInfo;
    const auto fill = [&](const TriFillFixedVertex* fan) {
        TriFillDispatch(keys.texture, keys.format, keys.colour, keys.additive, keys.sampling, fan, bits,
                        static_cast<uint32_t>(pitch), &textureInfo, &colourRecord);
    };
    for (int32_t j = 0; j + 2 < count; ++j) {
        // Every second triangle swaps its last two vertices, so all keep the first one's winding.
        const auto at = [vertices](int32_t index) { return &vertices[static_cast<size_t>(index)]; };
        // The lists are left unset past their terminator, which is all the clipper reads:
        // clearing 64 pointers costs a small triangle more than clipping it.
        TriFillVertexList triangle;
        triangle[0] = at(j);
        triangle[1] = at(j % 2 == 0 ? j + 1 : j + 2);
        triangle[2] = at(j % 2 == 0 ? j + 2 : j + 1);
        triangle[3] = nullptr;
        if (!IsDrawable(*triangle[0], textured) || !IsDrawable(*triangle[1], textured) ||
            !IsDrawable(*triangle[2], textured))
            continue;

        // A triangle inside every edge is what clipping would hand back unchanged: its own three
        // vertices, in order.
        if (IsInside(*triangle[0], edges) && IsInside(*triangle[1], edges) && IsInside(*triangle[2], edges)) {
            if (textured && !DescribeTexture(*texture, textureInfo, keys.texture))
                continue;
            const float textureWidth = textured ? static_cast<float>(textureInfo.width) : 0.0f;
            const float textureHeight = textured ? static_cast<float>(textureInfo.height) : 0.0f;
            std::array<TriFillFixedVertex, 3> fan {};
            for (size_t k = 0; k < 3; ++k)
                ConvertVertex(*triangle[k], bounds, textured, textureWidth, textureHeight, perVertexColours, fan[k]);
            fill(fan.data());
            continue;
        }

        TriFillClipPool pool;
        TriFillVertexList polygon;
        const int32_t n = TriFillClipPolygon(triangle, polygon, left, right, top, bottom, pool);
        const auto polygonEnd = polygon.begin() + n;
        if (n == 0 ||
            !std::all_of(polygon.begin(), polygonEnd, [textured](const TriFillVertex* v) { return IsDrawable(*v, textured); }))
            continue;
        if (textured && !DescribeTexture(*texture, textureInfo, keys.texture))
            continue;

        const float textureWidth = textured ? static_cast<float>(textureInfo.width) : 0.0f;
        const float textureHeight = textured ? static_cast<float>(textureInfo.height) : 0.0f;
        const auto convert = [&](int32_t k, TriFillFixedVertex& fixed) {
            ConvertVertex(*polygon[static_cast<size_t>(k)], bounds, textured, textureWidth, textureHeight,
                          perVertexColours, fixed);
        };
        // The polygon as the fan (0, 1, 2), (0, 2, 3), ..., (0, n - 2, n - 1), each vertex
        // converted once: the last of one triangle is the middle of the next.
        std::array<TriFillFixedVertex, 3> fan {};
        convert(0, fan[0]);
        convert(1, fan[2]);
        for (int32_t k = 2; k < n; ++k) {
            fan[1] = fan[2];
            convert(k, fan[2]);
            fill(fan.data());
        }
    }
}

} // namespace Vorn
