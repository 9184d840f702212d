#pragma once

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdint>

namespace Vorn {

class X3DInterface;

// The screen image of the hardware path: every drawing operation goes to the renderer.
class X3DImage : public Image {
public:
    // The renderer is not owned and must outlive the image.
    X3DImage(X3DInterface* owner, int32_t imageWidth, int32_t imageHeight);

    // Always true: the renderer fills polygons itself.
    bool PolyFill(const Point* points, int count, const Rect& clipRect, const Color& color, int drawMode, int tx,
                  int ty, bool tryImageFirst) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    // The screen is never cleared to transparency.
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    // The coverage map becomes a texture for the time of one blit, tinted by the colour.
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                   int mapHeight) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // The plain blit with filtering when the clip rectangle cuts nothing, the clipped one when it
    // cuts, nothing when it leaves nothing.
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
    void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                         const Color& color, int drawMode, float offsetX, float offsetY, bool smooth) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override;
    void Precache(bool flag) override;
    void ReleaseMemory() override;
    bool Is3D() override;

    X3DInterface* renderer = nullptr;
};

// A palettised image over an 8-bit coverage map: every palette entry is white with the entry's
// number as alpha, so drawing it tinted by a colour lays the colour down with the map's weights.
class CoverageImage : public MemoryImage {
public:
    CoverageImage(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight);
};

} // namespace Vorn
