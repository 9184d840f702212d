/*
 * Answers draw calls by widening one box of minimum and maximum coordinates. Each override reduces
 * its shape to points that end in AddPoint, directly or through AddRect and AddMappedCorners;
 * source images and colours do not affect the box. The box only grows, so a fresh measurement
 * needs a fresh image. CalcBoundsImageEx adds a Graphics aimed at the image itself.
 */
#include "VornAppFramework/graphics/CalcBoundsImage.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vorn {

// The registry is asked once, here, so a later change of its answer does not reach is3D.
CalcBoundsImage::CalcBoundsImage(bool take3D) : is3D(take3D && DefaultRegistryIs3D()) {}

CalcBoundsImage::~CalcBoundsImage() = default;

void CalcBoundsImage::AddPoint(float x, float y)
{
    // The zero-initialised fields are no real point; without this test the origin would always be
    // in the box.
    if (!hasBounds) {
        minX = maxX = x;
        minY = maxY = y;
        hasBounds = true;
        return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

Rect CalcBoundsImage::GetBoundsRect() const
{
    // In float, as the bounds are kept: (0.2, 0.2) to (9.7, 9.7) must come out 10 wide.
    const float boundsWidth = maxX - minX + 0.5f;
    // The size is rounded from the float difference, not from the truncated corner: 0.9 to 10.0
    // gives position 0 and size 9.
    const float boundsHeight = maxY - minY + 0.5f;
    return Rect(TruncToInt32(minX), TruncToInt32(minY), TruncToInt32(boundsWidth), TruncToInt32(boundsHeight));
}

// Two opposite corners fix an upright box, even with a negative size: x 10 with w -4 records 6 to
// 10. An empty rectangle still records its corner and sets hasBounds.
void CalcBoundsImage::AddRect(double x, double y, double w, double h)
{
    AddPoint(static_cast<float>(x), static_cast<float>(y));
    AddPoint(static_cast<float>(x + w), static_cast<float>(y + h));
}

// All four corners are needed because after a rotation any of them can be the outermost. A 10 by
// 10 square turned 45 degrees is about 14.1 wide and high.
void CalcBoundsImage::AddMappedCorners(const Matrix3& matrix, float w, float h)
{
    for (const FPoint corner : {FPoint(0.0f, 0.0f), FPoint(w, 0.0f), FPoint(0.0f, h), FPoint(w, h)}) {
        const FPoint mapped = matrix.TransformPoint(corner);
        AddPoint(mapped.x, mapped.y);
    }
}

bool CalcBoundsImage::PolyFill(const Point* points, int count, const Rect&, const Color&, int, int, int, bool)
{
    for (int i = 0; i < count; ++i)
        AddPoint(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    return true;
}

void CalcBoundsImage::FillRect(const Rect& rect, const Color&, int)
{
    AddRect(rect.x, rect.y, rect.width, rect.height);
}

void CalcBoundsImage::DrawLine(double x1, double y1, double x2, double y2, const Color&, int)
{
    AddPoint(static_cast<float>(x1), static_cast<float>(y1));
    AddPoint(static_cast<float>(x2), static_cast<float>(y2));
}

void CalcBoundsImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DrawLine(x1, y1, x2, y2, color, drawMode);
}

// Each span is one row high. The coverage map is not read, so pixels with no coverage count too.
void CalcBoundsImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color&, int, const uint8_t*, int,
                                                int, int, int)
{
    for (int i = 0; i < count; ++i)
        AddRect(spans[i].x, spans[i].y, spans[i].width, 1);
}

void CalcBoundsImage::Blt(Image*, int x, int y, const Rect& srcRect, const Color&, int)
{
    AddRect(x, y, srcRect.width, srcRect.height);
}

void CalcBoundsImage::BltAtFloat(Image*, float x, float y, const Rect& srcRect, const Rect&, const Color&, int)
{
    AddRect(x, y, srcRect.width, srcRect.height);
}

void CalcBoundsImage::BltRotated(Image*, float x, float y, const Rect& srcRect, const Rect&, const Color&, int,
                                 double angle, float centerX, float centerY)
{
    Matrix3 matrix;
    // The pivot goes to the origin, the rotation follows, and the pivot then lands at (x +
    // centerX, y + centerY). At angle 0 the corner comes out at (x, y).
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(static_cast<float>(angle));
    matrix.Translate(x + centerX, y + centerY);
    AddMappedCorners(matrix, static_cast<float>(srcRect.width), static_cast<float>(srcRect.height));
}

void CalcBoundsImage::StretchBlt(Image*, const Rect& destRect, const Rect&, const Rect& clipRect, const Color&, int,
                                 bool)
{
    const Rect clipped = destRect.Intersection(clipRect);
    AddRect(clipped.x, clipped.y, clipped.width, clipped.height);
}

void CalcBoundsImage::BltMatrix(Image*, float x, float y, const Matrix3& matrix, const Rect&, const Color&, int,
                                const Rect& srcRect, bool)
{
    const auto w = static_cast<float>(srcRect.width);
    const auto h = static_cast<float>(srcRect.height);
    Matrix3 placed;
    // The source is centred on the origin before matrix applies. With an identity matrix, a 20 by
    // 10 source at (100, 50) covers 90 to 110 and 45 to 55.
    placed.Translate(-w / 2.0f, -h / 2.0f);
    placed = matrix * placed;
    placed.Translate(x, y);
    AddMappedCorners(placed, w, h);
}

void CalcBoundsImage::BltTrianglesTex(Image*, const TriFillVertex* vertices, int triangleCount, const Rect&,
                                      const Color&, int, float, float, bool)
{
    for (int i = 0; i < triangleCount * 3; ++i)
        AddPoint(vertices[i].x, vertices[i].y);
}

// Mirroring moves pixels only within the same box.
void CalcBoundsImage::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Blt(image, x, y, srcRect, color, drawMode);
}

void CalcBoundsImage::StretchBltMirror(Image*, const Rect& destRect, const Rect&, const Rect&, const Color&, int, bool)
{
    AddRect(destRect.x, destRect.y, destRect.width, destRect.height);
}

bool CalcBoundsImage::Is3D()
{
    return is3D;
}

CalcBoundsImageEx::CalcBoundsImageEx(const Graphics* source, bool take3D) : CalcBoundsImage(take3D)
{
    // The state is copied first, because the lines after it must replace the copied clip and
    // destination.
    if (source != nullptr)
        static_cast<GraphicsState&>(graphics) = *source;
    SetUnboundedClip(graphics);
    graphics.destImage = this;
    graphics.is3D = Is3D();
}

CalcBoundsImageEx::~CalcBoundsImageEx() = default;

void SetUnboundedClip(Graphics& graphics)
{
    // The box runs from -1000000 to 1000000 on both axes.
    graphics.clipRect = Rect(-1000000, -1000000, 2000000, 2000000);
}

} // namespace Vorn
