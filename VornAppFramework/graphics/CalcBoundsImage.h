#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

namespace Vorn {

// A destination that keeps no pixels but records the bounding box of everything drawn into it,
// so that code can measure what a drawing routine would cover by running it once against it.
// Coordinates are recorded as they reach the image: destination pixels, after the Graphics'
// translation, transform and clip.
class CalcBoundsImage : public Image {
public:
    // Empty bounds. With take3D the image answers Is3D as the application's display does (so
    // drawing code takes its 3D paths); without, it answers false.
    explicit CalcBoundsImage(bool take3D = false);
    CalcBoundsImage(const CalcBoundsImage&) = delete;
    CalcBoundsImage& operator=(const CalcBoundsImage&) = delete;
    ~CalcBoundsImage() override;

    // The first point sets the bounds; every later one widens them.
    void AddPoint(float x, float y);
    // (trunc(min x), trunc(min y), round(max x - min x), round(max y - min y)); (0, 0, 0, 0)
    // while nothing was recorded.
    Rect GetBoundsRect() const;
    bool HasBounds() const { return hasBounds; }

    // Records every vertex as given (the translation arguments are not added) and answers true,
    // so the Graphics does not scan-convert.
    bool PolyFill(const Point* points, int count, const Rect& clipRect, const Color& color, int drawMode, int tx,
                  int ty, bool tryImageFirst) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                   int mapHeight) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    // The destination rectangle cut to the clip rectangle.
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
    void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                         const Color& color, int drawMode, float offsetX, float offsetY, bool smooth) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // The destination rectangle, not clipped.
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override;
    bool Is3D() override;

private:
    void AddRect(double x, double y, double w, double h);
    // The four corners of a w x h source mapped through the matrix.
    void AddMappedCorners(const Matrix3& matrix, float w, float h);

    bool hasBounds = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool is3D = false;
};

// A CalcBoundsImage with a Graphics of its own that draws into it, unclipped.
class CalcBoundsImageEx : public CalcBoundsImage {
public:
    // With a Graphics given, its state (translation, transform stack, font, colour, flags) is
    // copied in; either way the clip becomes practically unlimited and the destination this image.
    explicit CalcBoundsImageEx(const Graphics* graphics = nullptr, bool take3D = false);
    ~CalcBoundsImageEx() override;

    // Lives as long as the image.
    Graphics& GetGraphics() { return graphics; }

private:
    Graphics graphics;
};

// Sets the clip of any Graphics to (-1000000, -1000000, 2000000, 2000000), so that nothing drawn
// into a bounds or precache image is clipped away before it is recorded.
void SetUnboundedClip(Graphics& graphics);

} // namespace Vorn
