/*
 * Turns draws of a picture stored as a grid of texture pieces into vertices for the renderer's
 * AddPrimitive. The rectangle draws cut their source to texels inside the texture, then walk the
 * pieces it touches and place one quad per piece. Blt and BltTransformed get those texels from
 * SourceToTexels, which applies the scale, while StretchBltF cuts its source itself. DrawTriangles
 * instead cuts each triangle along the grid cells it may touch.
 */
#include "VornAppFramework/display/X3DTextureData.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DPolygonClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorn {

// Multiplies packed colours channel by channel, dividing by 256, so 255 * 128 / 256 gives 127. The
// arguments are not interchangeable: only a is tested for 0 and only b for white.
uint32_t ModulateColor(uint32_t a, uint32_t b)
{
    // A colour of 0 counts as none given; multiplying would give 0 in every channel.
    if (a == 0)
        return b;
    // White must leave a exact: the loop would turn 0xFFFFFFFF into 0xFEFEFEFE.
    if (b == 0xFFFFFFFF)
        return a;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) / 256;
        result |= channel << shift;
    }
    return result;
}

namespace {

// Casting a double outside the int32 range is undefined, so the value is clamped first.
int32_t TruncToInt(double value)
{
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The four corners of a quad as a strip: top-left, bottom-left, top-right, bottom-right.
void EmitQuad(X3DInterfaceImpl* renderer, X3DTextureDataPiece* piece, float left, float top, float right,
              float bottom, uint32_t diffuse, float ua, float va, float ub, float vb)
{
    const std::array<X3DVertex, 4> quad { MakeX3DVertex(left, top, diffuse, ua, va),
                                          MakeX3DVertex(left, bottom, diffuse, ua, vb),
                                          MakeX3DVertex(right, top, diffuse, ub, va),
                                          MakeX3DVertex(right, bottom, diffuse, ub, vb) };
    renderer->AddPrimitive(PrimitiveType::TriangleStrip, piece, quad.data(), 4);
}

// One piece's share of a texel rectangle: its local corners and texture coordinates.
struct PiecePart {
    X3DTextureDataPiece* piece = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float ua = 0.0f;
    float va = 0.0f;
    float ub = 0.0f;
    float vb = 0.0f;
};

// Cuts the texel rectangle along the pieces, row by row; a part's corners are (x0, y0) plus its
// texel offset from the rectangle times the step.
template <typename Emit>
void ForEachPiecePart(X3DTextureData& data, const Rect& texels, float x0, float y0, float stepX, float stepY,
                      Emit emit)
{
    const int32_t right = texels.x + texels.width;
    const int32_t bottom = texels.y + texels.height;
    for (int32_t ty = texels.y; ty < bottom;) {
        int32_t rowHeight = bottom - ty;
        for (int32_t tx = texels.x; tx < right;) {
            int32_t w = right - tx;
            int32_t h = bottom - ty;
            PiecePart part;
            // w and h go in as the texels still wanted and come back as this piece's share. If a
            // piece ended at column 64, a request from 50 with width 40 would yield 14 texels, and
            // the next turn would ask for the other 26.
            part.piece = data.GetPiece(tx, ty, w, h, part.ua, part.va, part.ub, part.vb);
            // A share of no size would leave tx or ty in place and loop forever. Parts already
            // emitted stay drawn.
            if (part.piece == nullptr || w <= 0 || h <= 0)
                return;
            part.left = x0 + static_cast<float>(tx - texels.x) * stepX;
            part.top = y0 + static_cast<float>(ty - texels.y) * stepY;
            part.right = part.left + static_cast<float>(w) * stepX;
            part.bottom = part.top + static_cast<float>(h) * stepY;
            emit(part);
            tx += w;
            // The last piece met sets the row's height, so pieces across a row must give equal
            // heights.
            rowHeight = h;
        }
        ty += rowHeight;
    }
}

} // namespace

// Returns false and leaves texels untouched when the source is empty or nothing of it lies inside
// the texture.
bool X3DTextureData::SourceToTexels(const Rect& srcRect, Rect& texels) const
{
    if (srcRect.width <= 0 || srcRect.height <= 0)
        return false;
    int64_t left = srcRect.x;
    int64_t top = srcRect.y;
    int64_t right = left + srcRect.width;
    int64_t bottom = top + srcRect.height;
    if (scaled) {
        const auto fx = static_cast<double>(scaleX);
        const auto fy = static_cast<double>(scaleY);
        // Edges are rounded rather than the width, so rectangles that touch in the source still
        // touch in texels. At scale 0.5, x 3 with width 5 gives left trunc(2.0) = 2 and right
        // trunc(4.5) = 4.
        left = TruncToInt(static_cast<double>(srcRect.x) * fx + 0.5);
        right = std::min<int64_t>(TruncToInt(static_cast<double>(right) * fx + 0.5), textureWidth);
        top = TruncToInt(static_cast<double>(srcRect.y) * fy + 0.5);
        bottom = std::min<int64_t>(TruncToInt(static_cast<double>(bottom) * fy + 0.5), textureHeight);
        // A source thinner than a texel can round to no width, so one texel is kept. At scale
        // 0.25, x 4 with width 1 gives 1 for both edges, and left moves back to 0.
        if (left == right && right > 0)
            left = right - 1;
        if (top == bottom && bottom > 0)
            top = bottom - 1;
    }
    // Texels outside the texture have no piece to come from.
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, textureWidth);
    bottom = std::min<int64_t>(bottom, textureHeight);
    if (left >= right || top >= bottom)
        return false;
    texels = Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                  static_cast<int32_t>(bottom - top));
    return true;
}

// BltTransformed does not come through here, because its corners must pass through the matrix
// first.
void X3DTextureData::EmitPieces(X3DInterfaceImpl* renderer, const Rect& texels, float x0, float y0, float stepX,
                                float stepY, uint32_t diffuse)
{
    ForEachPiecePart(*this, texels, x0, y0, stepX, stepY, [&](const PiecePart& part) {
        EmitQuad(renderer, part.piece, part.left, part.top, part.right, part.bottom, diffuse, part.ua, part.va,
                 part.ub, part.vb);
    });
}

// The picture keeps its source size on screen even when the texture holds a scaled copy. image is
// read only on the scaled path, where it must not be null.
void X3DTextureData::Blt(X3DInterfaceImpl* renderer, MemoryImage* image, float x, float y, const Rect& srcRect,
                         const Color& color)
{
    Rect texels;
    if (!SourceToTexels(srcRect, texels))
        return;
    const uint32_t diffuse = PackVertexColor(color);
    if (!scaled) {
        // Texels cut off at the left or top shift the start by as much: with srcRect.x at -3,
        // texels.x is 0 and drawing begins 3 pixels further right.
        EmitPieces(renderer, texels, x - TexturePixelOffset + static_cast<float>(texels.x - srcRect.x),
                   y - TexturePixelOffset + static_cast<float>(texels.y - srcRect.y), 1.0f, 1.0f, diffuse);
        return;
    }
    if ((image->textureFlags & TextureFlagSnap) != 0 && renderer->application != nullptr) {
        // Keeps a scaled picture on whole window pixels, so it does not shimmer as it moves.
        const float sx = renderer->application->windowScaleX;
        const float sy = renderer->application->windowScaleY;
        if (sx > 0.0f && sy > 0.0f) {
            // At a window scale of 1.5, x 10.5 becomes 15.75 window pixels, is cut to 15 and goes
            // back as 10.
            x = std::trunc(x * sx) / sx;
            y = std::trunc(y * sy) / sy;
        }
    }
    // Stretches the texels back to source size: 100 source pixels held in 50 texels give a step of
    // 2.
    const float stepX = static_cast<float>(srcRect.width) / static_cast<float>(texels.width);
    const float stepY = static_cast<float>(srcRect.height) / static_cast<float>(texels.height);
    EmitPieces(renderer, texels, x - TexturePixelOffset, y - TexturePixelOffset, stepX, stepY, diffuse);
}

// srcRect is taken directly as texel coordinates; scaleX and scaleY play no part.
void X3DTextureData::StretchBltF(X3DInterfaceImpl* renderer, const FRect& destRect, const Rect& srcRect,
                                 const Color& color)
{
    Rect source = srcRect;
    // An empty width borrows the column to its left: x 5 with width 0 becomes x 4 with width 1. At
    // x 0 there is none, and the draw ends below.
    if (source.width == 0 && source.x > 0) {
        source.x -= 1;
        source.width = 1;
    }
    if (source.height == 0 && source.y > 0) {
        source.y -= 1;
        source.height = 1;
    }
    if (source.width <= 0 || source.height <= 0)
        return;
    const int64_t right = std::min<int64_t>(int64_t { source.x } + source.width, textureWidth);
    const int64_t bottom = std::min<int64_t>(int64_t { source.y } + source.height, textureHeight);
    const int32_t left = std::max(source.x, 0);
    const int32_t top = std::max(source.y, 0);
    if (left >= right || top >= bottom)
        return;
    const Rect texels(left, top, static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
    // The step uses the width before cutting, so a cut source keeps its scale. With source.x -2,
    // width 10 and a destination 50 wide, the step is 5 and drawing starts 10 pixels in.
    const auto stepX = static_cast<float>(destRect.width / source.width);
    const auto stepY = static_cast<float>(destRect.height / source.height);
    EmitPieces(renderer, texels,
               static_cast<float>(destRect.x) + static_cast<float>(left - source.x) * stepX - TexturePixelOffset,
               static_cast<float>(destRect.y) + static_cast<float>(top - source.y) * stepY - TexturePixelOffset,
               stepX, stepY, PackVertexColor(color));
}

// Corners are laid out in local coordinates, mapped through matrix and then moved by (x, y). With
// center set the local origin is the middle of the source, otherwise its top-left corner.
void X3DTextureData::BltTransformed(X3DInterfaceImpl* renderer, const Matrix3& matrix, const Rect& srcRect,
                                    const Color& color, const Rect* clipRect, float x, float y, bool center)
{
    Rect texels;
    if (!SourceToTexels(srcRect, texels))
        return;
    const float stepX = scaled ? static_cast<float>(srcRect.width) / static_cast<float>(texels.width) : 1.0f;
    const float stepY = scaled ? static_cast<float>(srcRect.height) / static_cast<float>(texels.height) : 1.0f;
    // Half of srcRect, not of the cut texels, keeps the centre in place. Unscaled, a centred
    // source 10 wide starts at -5, or at -3 when its first 2 columns lie outside the texture.
    const float startX = (center ? -static_cast<float>(srcRect.width) / 2.0f : 0.0f) +
                         (scaled ? 0.0f : static_cast<float>(texels.x - srcRect.x));
    const float startY = (center ? -static_cast<float>(srcRect.height) / 2.0f : 0.0f) +
                         (scaled ? 0.0f : static_cast<float>(texels.y - srcRect.y));
    const float offset = scaled && center ? 0.0f : TexturePixelOffset;
    const uint32_t diffuse = PackVertexColor(color);

    ForEachPiecePart(*this, texels, startX, startY, stepX, stepY, [&](const PiecePart& part) {
        const auto corner = [&](float lx, float ly, float u, float v) {
            const FPoint p = matrix.TransformPoint(FPoint(lx, ly));
            return MakeX3DVertex(p.x + x - offset, p.y + y - offset, diffuse, u, v);
        };
        const X3DVertex topLeft = corner(part.left, part.top, part.ua, part.va);
        const X3DVertex bottomLeft = corner(part.left, part.bottom, part.ua, part.vb);
        const X3DVertex topRight = corner(part.right, part.top, part.ub, part.va);
        const X3DVertex bottomRight = corner(part.right, part.bottom, part.ub, part.vb);
        // Points on the right and bottom edges count as outside. clipRect is dereferenced here, so
        // the null test below must come first.
        const auto outside = [clipRect](const X3DVertex& v) {
            return v.x < static_cast<float>(clipRect->x) || v.y < static_cast<float>(clipRect->y) ||
                   v.x >= static_cast<float>(int64_t { clipRect->x } + clipRect->width) ||
                   v.y >= static_cast<float>(int64_t { clipRect->y } + clipRect->height);
        };
        // The clip rectangle is convex, so a quad with all four corners inside needs no clipping.
        if (clipRect != nullptr &&
            (outside(topLeft) || outside(bottomLeft) || outside(topRight) || outside(bottomRight))) {
            // The polygon runs around the outline; the zigzag order of the strip below would make
            // it cross itself.
            VertexList polygon;
            polygon.Append(topLeft);
            polygon.Append(bottomLeft);
            polygon.Append(bottomRight);
            polygon.Append(topRight);
            ClipPolygonToRect(*clipRect, polygon, renderer, part.piece);
        } else {
            const std::array<X3DVertex, 4> quad { topLeft, bottomLeft, topRight, bottomRight };
            renderer->AddPrimitive(PrimitiveType::TriangleStrip, part.piece, quad.data(), 4);
        }
    });
}

void X3DTextureData::DrawTriangles(X3DInterfaceImpl* renderer, const TriFillVertex (*triangles)[3], int32_t count,
                                   const Color& color, float tx, float ty, const Rect* clipRect)
{
    const uint32_t diffuse = PackVertexColor(color);
    for (int32_t t = 0; t < count; ++t) {
        std::array<X3DVertex, 3> vertices {};
        for (int i = 0; i < 3; ++i) {
            const TriFillVertex& in = triangles[t][i];
            // The grid scales bring u and v to units of one cell, which cellRange relies on.
            vertices[static_cast<size_t>(i)] =
                MakeX3DVertex(tx + in.x - TexturePixelOffset, ty + in.y - TexturePixelOffset,
                           ModulateColor(in.colour, diffuse), in.u * gridScaleU, in.v * gridScaleV);
        }
        float ua = 0.0f;
        float va = 0.0f;
        float ub = 0.0f;
        float vb = 0.0f;
        // A single piece has no cell borders to cut along, so ClipPolygonToUV is skipped.
        if (pieces.size() == 1) {
            X3DTextureDataPiece* piece = GetCellPiece(0, 0, vertices.data(), 3, ua, va, ub, vb);
            if (clipRect != nullptr) {
                VertexList polygon;
                for (const X3DVertex& v : vertices)
                    polygon.Append(v);
                ClipPolygonToRect(*clipRect, polygon, renderer, piece);
            } else {
                renderer->AddPrimitive(PrimitiveType::TriangleList, piece, vertices.data(), 3);
            }
            continue;
        }
        float leastU = vertices[0].u;
        float mostU = vertices[0].u;
        float leastV = vertices[0].v;
        float mostV = vertices[0].v;
        for (const X3DVertex& v : vertices) {
            leastU = std::min(leastU, v.u);
            mostU = std::max(mostU, v.u);
            leastV = std::min(leastV, v.v);
            mostV = std::max(mostV, v.v);
        }
        // Gives a half-open cell range clamped to the grid: 0.4 to 2.1 with 4 columns gives first
        // 0 and end 3, so columns 0, 1 and 2.
        const auto cellRange = [](float least, float most, int32_t limit, int32_t& first, int32_t& end) {
            first = static_cast<int32_t>(std::clamp(std::floor(least), 0.0f, static_cast<float>(limit)));
            end = static_cast<int32_t>(std::clamp(std::ceil(most), 0.0f, static_cast<float>(limit)));
        };
        int32_t firstColumn = 0;
        int32_t endColumn = 0;
        int32_t firstRow = 0;
        int32_t endRow = 0;
        cellRange(leastU, mostU, columns, firstColumn, endColumn);
        cellRange(leastV, mostV, rows, firstRow, endRow);
        for (int32_t row = firstRow; row < endRow; ++row) {
            for (int32_t column = firstColumn; column < endColumn; ++column) {
                // Each cell starts again from the whole triangle, because ClipPolygonToUV cuts the
                // polygon in place.
                VertexList polygon;
                for (const X3DVertex& v : vertices)
                    polygon.Append(v);
                X3DTextureDataPiece* piece = GetCellPiece(column, row, polygon.Data(), 3, ua, va, ub, vb);
                if (piece == nullptr)
                    continue;
                ClipPolygonToUV(ua, va, ub, vb, polygon);
                // The range covers the triangle's bounding box, so it can include cells the
                // triangle misses; fewer than three points enclose no area.
                if (polygon.Size() <= 2)
                    continue;
                // Cutting a triangle to a cell can leave more than three corners. The result stays
                // convex, so a fan covers it.
                if (clipRect != nullptr)
                    ClipPolygonToRect(*clipRect, polygon, renderer, piece);
                else
                    renderer->AddPrimitive(PrimitiveType::TriangleFan, piece, polygon.Data(), polygon.Size());
            }
        }
    }
}

} // namespace Vorn
