#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/AnimInfo.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/rasteriser/TriFillVertex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class Matrix3;

// One part of a source image and where its top-left corner lands.
struct BlitPart {
    int32_t x = 0;
    int32_t y = 0;
    Rect srcRect;
};

// The program-wide number of the frame being drawn; the application raises it before each
// redraw, and images record it when they are drawn.
extern int32_t CurrentDrawFrame;

// The abstract drawable picture: a size, a grid of cels for sprite strips, optional animation
// timing, its names, and the drawing primitives that Graphics calls. The primitives default to
// doing nothing, so a plain Image (such as the placeholder destination of a Graphics built
// without one) can be drawn into without effect. Coordinates are destination pixels; the
// draw mode is 0 normal, 1 additive.
class Image {
public:
    Image();
    // Copies the size, the two spare ints, the cel grid and a deep copy of the animation; the
    // names start empty and the last drawn frame is the current one.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Returns false: the image cannot fill polygons, so the caller scan-converts them.
    virtual bool PolyFill(const Point* points, int count, const Rect& clipRect, const Color& color, int drawMode,
                          int tx, int ty, bool tryImageFirst);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // Outlines (x, y) to (x + w, y + h) inclusive through four FillRect calls.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // One FillRect((x, y, width, 1)) per span.
    virtual void FillScanLines(const Span* spans, int count, const Color& color, int drawMode);
    // coverage is a mapWidth x mapHeight map of 0..255 weights whose top-left pixel lies at
    // (mapX, mapY) in destination coordinates.
    virtual void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                           const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                           int mapHeight);
    virtual void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    // The parts' Blt calls in their order, one source and one colour and draw mode for all: text
    // draws its glyphs this way, so that a destination can take the checks common to every glyph once.
    virtual void BltParts(Image* image, const BlitPart* parts, size_t count, const Color& color, int drawMode);
    virtual void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode);
    // Turns the source by angle (radians) about (centerX, centerY), measured from the source
    // rectangle's top-left corner; that point lands at (x + centerX, y + centerY).
    virtual void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode, double angle, float centerX, float centerY);
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode, bool fastStretch);
    // A source pixel at (sx, sy) from the source rectangle's top-left lands at
    // (x, y) + matrix · (sx - w/2, sy - h/2): the matrix acts about the source rectangle's centre.
    virtual void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                           const Color& color, int drawMode, const Rect& srcRect, bool linearBlend);
    // triangleCount triangles of three vertices each, moved by (offsetX, offsetY); the texture
    // may be null.
    virtual void BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount,
                                 const Rect& clipRect, const Color& color, int drawMode, float offsetX,
                                 float offsetY, bool smooth);
    virtual void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                  const Color& color, int drawMode, bool fastStretch);
    virtual void Precache(bool flag);
    virtual void ReleaseMemory();
    virtual bool Is3D();

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // A grid of fewer than one row or column counts as one.
    int32_t GetRows() const;
    int32_t GetColumns() const;
    // width / columns and height / rows, truncated.
    int32_t GetCelWidth() const;
    int32_t GetCelHeight() const;
    // Rows when there is more than one row, else columns.
    int32_t GetAnimCelCount() const;
    // Cel n lies in column n mod columns and row n / columns.
    Rect GetCelRect(int32_t cel) const;
    // The size of the pixel rows a texture is read from: a MemoryImage's own bits size when it
    // has one, else the image size.
    int32_t GetTextureWidth() const;
    int32_t GetTextureHeight() const;
    // Null when the image is not animated; owned by the image.
    AnimInfo* GetAnimInfo() const { return animInfo.get(); }

    // The frame in which the image was last drawn.
    int32_t lastDrawnFrame = CurrentDrawFrame;
    // The name under which the image was asked for.
    std::string requestedPath;
    // The file the pixels came from.
    std::string filePath;
    // The separate alpha image's file, when one was used.
    std::string alphaFilePath;
    int32_t width = 0;
    int32_t height = 0;
    // Carried along by copies; the image itself gives them no meaning.
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    // The cel grid; read it through GetRows and GetColumns, which treat values below 1 as 1.
    int32_t rows = 1;
    int32_t columns = 1;
    std::unique_ptr<AnimInfo> animInfo;
};

} // namespace Vorn
