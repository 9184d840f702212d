#pragma once

#include "VornAppFramework/graphics/Image.h"

namespace Vorn {

// A destination that draws nothing: every image blitted into it is made ready for the 3D device
// at once, so a screen can be "drawn" once up front and later frames find its textures in place.
// Without the 3D renderer drawing into it has no effect at all.
class PrecacheImage : public Image {
public:
    // Answers Is3D as the application's display does at construction.
    PrecacheImage();
    PrecacheImage(const PrecacheImage&) = delete;
    PrecacheImage& operator=(const PrecacheImage&) = delete;
    ~PrecacheImage() override;

    // Nothing to scan-convert: answers true.
    bool PolyFill(const Point* points, int count, const Rect& clipRect, const Color& color, int drawMode, int tx,
                  int ty, bool tryImageFirst) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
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
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
    void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount, const Rect& clipRect,
                         const Color& color, int drawMode, float offsetX, float offsetY, bool smooth) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fastStretch) override;
    bool Is3D() override;

private:
    void Prepare(Image* image);

    bool is3D = false;
};

} // namespace Vorn
