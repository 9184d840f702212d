/*
 * Turns drawing calls on the screen image into calls on the renderer it points to, mostly by
 * reordering arguments, widening integer positions to float and passing clip rectangles by
 * address. Three paths do work of their own first: scan lines with coverage are gathered into one
 * textured blit, blits at float positions choose between a plain and a clipped call, and flat
 * vertex lists are regrouped into triangles. The coverage path wraps its map in a temporary
 * palettised image, which the renderer must forget before that image is destroyed.
 */
#include "VornAppFramework/display/X3DImage.h"

#include "VornAppFramework/display/X3DInterface.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Vorn {

// The drawing methods use the renderer without a null check, so the owner must be a real object.
// The size is set in the body because an initializer list cannot name inherited members.
X3DImage::X3DImage(X3DInterface* owner, int32_t imageWidth, int32_t imageHeight) : renderer(owner)
{
    width = imageWidth;
    height = imageHeight;
}

bool X3DImage::PolyFill(const Point* points, int count, const Rect& clipRect, const Color& color, int drawMode,
                        int tx, int ty, bool)
{
    renderer->FillPoly(points, count, &clipRect, color, drawMode, tx, ty);
    return true;
}

void X3DImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    renderer->FillRect(rect, color, drawMode);
}

void X3DImage::ClearRect(const Rect&) {}

void X3DImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    renderer->DrawLine(x1, y1, x2, y2, color, drawMode);
}

void X3DImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    renderer->DrawLineAA(x1, y1, x2, y2, color, drawMode);
}

void X3DImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                         const uint8_t* coverage, int mapX, int mapY, int mapWidth, int mapHeight)
{
    // The bounds below start from the first span, so an empty list must leave here. A colour with
    // alpha below 1 would add nothing.
    if (color.alpha < 1 || count < 1 || spans == nullptr || coverage == nullptr || mapWidth <= 0 || mapHeight <= 0)
        return;
    // The horizontal edges are 64-bit so that adding a width to a large x cannot overflow. The
    // right edge is exclusive while bottom is the last row itself, hence the + 1 in the height
    // below.
    int64_t left = spans[0].x;
    int64_t right = int64_t { spans[0].x } + spans[0].width;
    int32_t top = spans[0].y;
    int32_t bottom = spans[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min<int64_t>(left, spans[i].x);
        right = std::max<int64_t>(right, int64_t { spans[i].x } + spans[i].width);
        top = std::min(top, spans[i].y);
        bottom = std::max(bottom, spans[i].y);
    }
    CoverageImage mask(coverage, mapWidth, mapHeight);
    // The box is moved from screen to map coordinates. Spans at x 10 width 4 on row 5 and x 8
    // width 10 on row 6 give left 8, right 18, top 5 and bottom 6; with the map at (6, 5) the
    // source is (2, 0), 10 wide and 2 high.
    const Rect source(static_cast<int32_t>(left - mapX), top - mapY, static_cast<int32_t>(right - left),
                      bottom - top + 1);
    // One blit covers the whole bounding box, so pixels between the spans also take their weight
    // from the map.
    renderer->Blt(&mask, static_cast<float>(left), static_cast<float>(top), source, color, drawMode, false);
    // The texture must not outlive the stack image it was made from.
    renderer->Remove3DData(&mask);
}

void X3DImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    renderer->Blt(image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
}

void X3DImage::BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode)
{
    // Under a transform the final position differs from x and y, so the comparison below would
    // prove nothing and the clipping is left to the renderer.
    if (renderer->TransformsActive()) {
        renderer->BltClipF(image, x, y, srcRect, &clipRect, color, drawMode);
        return;
    }
    const FRect destination(x, y, srcRect.width, srcRect.height);
    const FRect clip(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
    // A 10 by 10 source at x 95 against a clip ending at 100 keeps a width of 5 and takes the
    // clipped call; at x 20.5 it keeps all 10 and takes the plain one.
    const FRect visible = destination.Intersection(clip);
    if (visible.width == srcRect.width && visible.height == srcRect.height)
        renderer->Blt(image, x, y, srcRect, color, drawMode, true);
    else if (visible.width > 0.0 && visible.height > 0.0)
        renderer->BltClipF(image, x, y, srcRect, &clipRect, color, drawMode);
}

void X3DImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    renderer->BltRotated(image, x, y, &clipRect, color, drawMode, angle, centerX, centerY, srcRect);
}

void X3DImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch)
{
    renderer->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode, fastStretch, false);
}

void X3DImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearBlend)
{
    renderer->BltTransformed(image, &clipRect, color, drawMode, srcRect, matrix, linearBlend, x, y, true);
}

void X3DImage::BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount,
                               const Rect& clipRect, const Color& color, int drawMode, float offsetX, float offsetY,
                               bool smooth)
{
    if (vertices == nullptr || triangleCount <= 0)
        return;
    // The renderer takes triples, so triangle 2 is filled from vertices 6, 7 and 8. The copy is
    // freed on return and is valid only during the call.
    auto triangles = std::make_unique<TriFillVertex[][3]>(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        for (int i = 0; i < 3; ++i)
            triangles[static_cast<size_t>(t)][i] = vertices[t * 3 + i];
    }
    renderer->DrawTrianglesTex(triangles.get(), triangleCount, clipRect, color, drawMode, texture, offsetX, offsetY,
                               smooth);
}

void X3DImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    renderer->BltMirror(image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
}

void X3DImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, bool fastStretch)
{
    renderer->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode, fastStretch, true);
}

void X3DImage::Precache(bool) {}

void X3DImage::ReleaseMemory() {}

bool X3DImage::Is3D()
{
    return true;
}

namespace {

const std::vector<uint32_t>& CoveragePalette()
{
    // Built on the first call and then shared by every coverage image, so the table must stay
    // constant.
    static const std::vector<uint32_t> palette = [] {
        std::vector<uint32_t> entries(256);
        // The shift binds tighter than the OR, so entry 128 becomes 0x80FFFFFF: alpha 128 over
        // white.
        for (uint32_t i = 0; i < 256; ++i)
            entries[i] = i << 24 | 0xFFFFFF;
        return entries;
    }();
    return palette;
}

} // namespace

CoverageImage::CoverageImage(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight) : MemoryImage(nullptr)
{
    // Negative sizes count as zero, and widening before the multiplication keeps large maps from
    // overflowing 32 bits. The mask must hold this many bytes, with no padding between rows.
    const size_t count = static_cast<size_t>(std::max(maskWidth, 0)) * static_cast<size_t>(std::max(maskHeight, 0));
    SetPaletteData(std::vector<uint8_t>(mask, mask + count), maskWidth, maskHeight, CoveragePalette());
    SetTransparencyFlags(true, true);
}

} // namespace Vorn
