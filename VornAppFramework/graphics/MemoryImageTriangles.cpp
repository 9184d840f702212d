/*
 * Draws textured quads and loose triangles into a 32-bit memory image through the software
 * rasteriser. The public draw methods check that the destination has a grid, fetch its pixels,
 * hand them to a static helper with pitch and format code, and call BitsChanged afterwards. The
 * helpers turn their arguments into vertices and pass them to the TriFillDrawStrip overload here,
 * which wraps the source image as a texture and calls the rasteriser's own. Each helper runs
 * PrepareFillers first, because the filler table may still be empty at that point.
 */
#include "VornAppFramework/graphics/MemoryImage.h"

#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"
#include "VornAppFramework/rasteriser/TriFill.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Vorn {

namespace {

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

// The fillers write every pixel of the clip rectangle they are given, so it never reaches past
// the destination's grid whatever the caller passes.
Rect ClipToGrid(const Rect& clipRect, int32_t gridWidth, int32_t gridHeight)
{
    // A clip of (-5, -5, 20, 20) on a 10 by 10 grid comes out as (0, 0, 10, 10).
    return clipRect.Intersection(Rect(0, 0, gridWidth, gridHeight));
}

// Texture coordinates of srcRect as fractions of the image's logical size; the rasteriser scales
// them by the texture's own grid, so images with a grid of another size map the same way.
void SetQuadUv(std::array<TriFillVertex, 4>& quad, double left, double top, double right, double bottom,
               double imageWidth, double imageHeight)
{
    // With a 128 wide image, a source from 32 to 64 gives u 0.25 to 0.5; on a texture grid 256
    // wide that covers texels 64 to 128.
    const auto u0 = static_cast<float>(left / imageWidth);
    const auto u1 = static_cast<float>(right / imageWidth);
    const auto v0 = static_cast<float>(top / imageHeight);
    const auto v1 = static_cast<float>(bottom / imageHeight);
    quad[0].u = u0;
    quad[0].v = v0;
    quad[1].u = u1;
    quad[1].v = v0;
    quad[2].u = u0;
    quad[2].v = v1;
    quad[3].u = u1;
    quad[3].v = v1;
    // The quads are drawn with per-vertex colours off, so their tint comes from the strip colour
    // alone; white is just a defined value for the field.
    for (TriFillVertex& vertex : quad)
        vertex.colour = OpaqueWhite;
}

// An axis-aligned quad in strip order: top-left, top-right, bottom-left, bottom-right.
void SetQuadCorners(std::array<TriFillVertex, 4>& quad, float left, float top, float right, float bottom)
{
    quad[0].x = left;
    quad[0].y = top;
    quad[1].x = right;
    quad[1].y = top;
    quad[2].x = left;
    quad[2].y = bottom;
    quad[3].x = right;
    quad[3].y = bottom;
}

// A software image as the rasteriser's texture: its index form where it has one, else its 32-bit
// pixels, made on demand.
class ImageTexture final : public TriFillTexture {
public:
    // Keeps a reference and owns nothing, so the image must outlive the wrapper.
    explicit ImageTexture(MemoryImage& textureImage) : image(textureImage) {}

    bool HasAlpha() const override { return image.hasAlpha || image.hasTransparency; }

    bool GetTexels(TriFillTextureView& view) override
    {
        const int32_t width = image.GetTextureWidth();
        const int32_t height = image.GetTextureHeight();
        if (width <= 0 || height <= 0)
            return false;
        // Widened before multiplying: 70000 by 70000 would overflow a 32-bit product and defeat
        // the size checks below.
        const size_t texelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (!image.colorIndices.empty() && !image.palette.empty()) {
            // A full 256-entry palette and one index per texel are required before the raw
            // pointers are handed out, since the view carries no buffer lengths.
            if (image.colorIndices.size() < texelCount || image.palette.size() < 256)
                return false;
            view.texels = image.colorIndices.data();
            view.palette = image.palette.data();
        } else {
            const uint32_t* bits = image.GetBits();
            // The length can be checked only when GetBits answers the image's own vector; for a
            // pointer from elsewhere just null is ruled out.
            if (bits == nullptr || (bits == image.bits.data() && image.bits.size() < texelCount))
                return false;
            view.texels = bits;
        }
        view.width = width;
        view.height = height;
        return true;
    }

private:
    MemoryImage& image;
};

// The application fills the rasteriser's fillers and its add table when it starts; a program
// that draws software images without one (the data generator, a tool, a test) gets them here, so
// that transformed drawing does not silently leave its picture untouched.
void PrepareFillers()
{
    // Only a table that nobody filled: one filled with other fillers (a test's) stays as it is.
    if (std::all_of(TriFillFuncTable.begin(), TriFillFuncTable.end(), [](TriFillFunc filler) { return filler == nullptr; }))
        TriFillInitTable();
    // Tested apart from the fillers, so a program that installed its own fillers but no add table
    // still gets one.
    if (TriFillGetContext().addTable == nullptr)
        TriFillSetAddTable(kernels::AddTable(nullptr));
}

} // namespace

// Bridges an image to the rasteriser's texture interface. A null texture is valid and draws the
// strip without one, in the given colours.
void TriFillDrawStrip(const TriFillVertex* vertices, int32_t count, MemoryImage* texture, const Color& colour,
                      int32_t drawMode, const Rect& clip, void* bits, int32_t pitch, int32_t formatCode,
                      bool bilinear, bool perVertexColours)
{
    // Comes before the draw, during which the rasteriser may read the image's size and pixels
    // through GetTexels.
    if (texture != nullptr)
        texture->CommitBits();
    const TriFillColour strip {colour.alpha, colour.red, colour.green, colour.blue};
    const TriFillTarget target {bits, pitch, formatCode};
    if (texture == nullptr) {
        TriFillDrawStrip(vertices, count, nullptr, strip, drawMode, clip, target, bilinear, perVertexColours);
        return;
    }
    // Lives on the stack for this one call; the rasteriser gets a pointer to it that is valid no
    // longer than that.
    ImageTexture source(*texture);
    TriFillDrawStrip(vertices, count, &source, strip, drawMode, clip, target, bilinear, perVertexColours);
}

// Draws srcRect centred on the matrix's origin and then moved to (x, y), so x and y name the
// centre, not a corner. The clip is passed on as given: a caller must already have cut it to the
// grid behind bits, as BltMatrix does.
void MemoryImage::BltMatrixHelper(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                                  const Color& color, int drawMode, const Rect& srcRect, void* bits, int32_t pitch,
                                  int32_t formatCode, bool smooth)
{
    PrepareFillers();
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    const auto halfWidth = static_cast<float>(srcRect.width) * 0.5f;
    const auto halfHeight = static_cast<float>(srcRect.height) * 0.5f;
    std::array<TriFillVertex, 4> quad;
    SetQuadCorners(quad, -halfWidth, -halfHeight, halfWidth, halfHeight);
    // Half a pixel is taken off both axes. With an identity matrix, x = 20 and a source 10 wide,
    // the quad runs from 14.5 to 24.5.
    const float originX = x - 0.5f;
    const float originY = y - 0.5f;
    for (TriFillVertex& vertex : quad) {
        // Both old coordinates are saved first, because the second row of the matrix needs the x
        // that the first assignment overwrites. The matrix's third row plays no part: the
        // transform is affine.
        const float px = vertex.x;
        const float py = vertex.y;
        vertex.x = matrix.m[0][0] * px + matrix.m[0][1] * py + matrix.m[0][2] + originX;
        vertex.y = matrix.m[1][0] * px + matrix.m[1][1] * py + matrix.m[1][2] + originY;
    }
    // The far edges are added in double, where the sum of two 32-bit integers is exact and cannot
    // wrap.
    SetQuadUv(quad, srcRect.x, srcRect.y, static_cast<double>(srcRect.x) + srcRect.width,
              static_cast<double>(srcRect.y) + srcRect.height, source->width, source->height);
    TriFillDrawStrip(quad.data(), 4, source, color, drawMode, clipRect, bits, pitch, formatCode, smooth, false);
}

// Reads triangleCount * 3 vertices, three per triangle with none shared; a count of zero or less
// draws nothing. Unlike the quad helpers it goes on without a source image, and the triangles are
// then filled untextured.
void MemoryImage::BltTrianglesTexHelper(Image* texture, const TriFillVertex* vertices, int triangleCount,
                                        const Rect& clipRect, const Color& color, int drawMode, void* bits,
                                        int32_t pitch, int32_t formatCode, float offsetX, float offsetY,
                                        bool smooth)
{
    PrepareFillers();
    if (vertices == nullptr)
        return;
    auto* source = dynamic_cast<MemoryImage*>(texture);
    const float moveX = offsetX - 0.5f;
    const float moveY = offsetY - 0.5f;
    for (int i = 0; i < triangleCount; ++i) {
        std::array<TriFillVertex, 3> triangle;
        bool anyColour = false;
        for (size_t k = 0; k < triangle.size(); ++k) {
            // Works on a copy, so the offset never reaches the caller's array. Triangle 2 takes
            // vertices 6, 7 and 8.
            triangle[k] = vertices[static_cast<size_t>(i) * 3 + k];
            triangle[k].x += moveX;
            triangle[k].y += moveY;
            // One non-zero colour switches the whole triangle to per-vertex colours, its zero
            // vertices included. Only when all three are zero does it go without them; the next
            // triangle is judged afresh.
            anyColour = anyColour || triangle[k].colour != 0;
        }
        TriFillDrawStrip(triangle.data(), 3, source, color, drawMode, clipRect, bits, pitch, formatCode, smooth,
                         anyColour);
    }
}

// Here x and y are the top-left corner and no half pixel is taken off: x = 20 with a source 10
// wide spans 20 to 30. The destination supplies only the clip size; the pixels go to bits, whose
// grid must therefore be at least that large.
void MemoryImage::BltTriHelper(MemoryImage& destination, Image* image, float x, float y, const Color& color,
                               int drawMode, const Rect& srcRect, bool smooth, void* bits, int32_t pitch,
                               int32_t formatCode)
{
    PrepareFillers();
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    std::array<TriFillVertex, 4> quad;
    SetQuadCorners(quad, x, y, x + static_cast<float>(srcRect.width), y + static_cast<float>(srcRect.height));
    SetQuadUv(quad, srcRect.x, srcRect.y, static_cast<double>(srcRect.x) + srcRect.width,
              static_cast<double>(srcRect.y) + srcRect.height, source->width, source->height);
    const Rect clip(0, 0, destination.GetBitsWidth(), destination.GetBitsHeight());
    TriFillDrawStrip(quad.data(), 4, source, color, drawMode, clip, bits, pitch, formatCode, smooth, false);
}

void MemoryImage::StretchBltTriHelper(MemoryImage& destination, Image* image, const Color& color, int drawMode,
                                      const FRect& srcRect, const Rect& destRect, bool smooth, void* bits,
                                      int32_t pitch, int32_t formatCode)
{
    PrepareFillers();
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    std::array<TriFillVertex, 4> quad;
    // The far edges are summed in 64 bits, so a rectangle near the top of the integer range does
    // not wrap to a negative edge.
    SetQuadCorners(quad, static_cast<float>(destRect.x), static_cast<float>(destRect.y),
                   static_cast<float>(static_cast<int64_t>(destRect.x) + destRect.width),
                   static_cast<float>(static_cast<int64_t>(destRect.y) + destRect.height));
    // The source rectangle is fractional and is not rounded, so a stretch can start or end inside
    // a texel.
    SetQuadUv(quad, srcRect.x, srcRect.y, srcRect.x + srcRect.width, srcRect.y + srcRect.height, source->width,
              source->height);
    const Rect clip(0, 0, destination.GetBitsWidth(), destination.GetBitsHeight());
    TriFillDrawStrip(quad.data(), 4, source, color, drawMode, clip, bits, pitch, formatCode, smooth, false);
}

void MemoryImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                            const Color& color, int drawMode, const Rect& srcRect, bool linearBlend)
{
    if (BlitSource(image) == nullptr || GetBitsWidth() <= 0 || GetBitsHeight() <= 0)
        return;
    uint32_t* destBits = GetBits();
    // The pitch is in bytes, four per pixel: a row of 640 pixels is 2560.
    BltMatrixHelper(image, x, y, matrix, ClipToGrid(clipRect, GetBitsWidth(), GetBitsHeight()), color, drawMode,
                    srcRect, destBits, GetBitsWidth() * 4, TriFillFormatArgb, linearBlend);
    BitsChanged();
}

void MemoryImage::BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount,
                                  const Rect& clipRect, const Color& color, int drawMode, float offsetX,
                                  float offsetY, bool smooth)
{
    // Stamped before the size check, so the texture counts as drawn in this frame even when the
    // destination has no pixels.
    if (texture != nullptr)
        texture->lastDrawnFrame = CurrentDrawFrame;
    if (GetBitsWidth() <= 0 || GetBitsHeight() <= 0)
        return;
    uint32_t* destBits = GetBits();
    BltTrianglesTexHelper(texture, vertices, triangleCount, ClipToGrid(clipRect, GetBitsWidth(), GetBitsHeight()),
                          color, drawMode, destBits, GetBitsWidth() * 4, TriFillFormatArgb, offsetX, offsetY, smooth);
    BitsChanged();
}

void MemoryImage::BltTri(Image* image, float x, float y, const Color& color, int drawMode, const Rect& srcRect,
                         bool smooth)
{
    // Only the destination is checked here; a null image, or one that is not a MemoryImage, is
    // turned away by the helper's cast.
    if (GetBitsWidth() <= 0 || GetBitsHeight() <= 0)
        return;
    uint32_t* destBits = GetBits();
    BltTriHelper(*this, image, x, y, color, drawMode, srcRect, smooth, destBits, GetBitsWidth() * 4,
                 TriFillFormatArgb);
    BitsChanged();
}

void MemoryImage::StretchBltTri(Image* image, const Color& color, int drawMode, const FRect& srcRect,
                                const Rect& destRect, bool smooth)
{
    if (GetBitsWidth() <= 0 || GetBitsHeight() <= 0)
        return;
    uint32_t* destBits = GetBits();
    StretchBltTriHelper(*this, image, color, drawMode, srcRect, destRect, smooth, destBits, GetBitsWidth() * 4,
                        TriFillFormatArgb);
    // Called once the pixels are written, and also when the helper returned without drawing.
    BitsChanged();
}

} // namespace Vorn
