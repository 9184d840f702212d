/*
 * Turns drawing requests into device primitives. Textured calls start in BeginTexturedDraw, which
 * opens the scene, readies the texture and sets the blend mode; the caller then picks the filter
 * and hands the geometry to the image's X3DTextureData. Mirrored, stretched, rotated and clipped
 * copies are reduced to one matrix and meet in BltTransformed. Untextured shapes build their own
 * vertices for AddPrimitive or the polygon clipper, while the smooth line bypasses the batch and
 * draws with a texture made on first use.
 */
#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include "VornAppFramework/display/X3DPolygonClip.h"
#include "VornAppFramework/display/X3DTextureData.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

Matrix3 Translation(float x, float y)
{
    Matrix3 matrix;
    matrix.Translate(x, y);
    return matrix;
}

// The line texture's disc: radius 31 about the corner between texels 95 and 96 on both axes.
constexpr int32_t LineImageSize = 128;
constexpr int32_t DiscCentre = 96;
constexpr int32_t DiscRadius = 31;

// Offsets run from 0 to 31: offset 0 writes texels 96 and 95, offset 31 writes 127 and 64. A
// larger one would run past the row or the buffer.
void SetDiscPixel(std::vector<uint8_t>& indices, int32_t a, int32_t b, uint8_t value)
{
    // Offsets a, b from the centre corner, mirrored into all four quadrants.
    const int32_t xs[2] = { DiscCentre + a, DiscCentre - 1 - a };
    const int32_t ys[2] = { DiscCentre + b, DiscCentre - 1 - b };
    for (int32_t x : xs) {
        for (int32_t y : ys)
            indices[static_cast<size_t>(y * LineImageSize + x)] = value;
    }
}

} // namespace

// The scene has to be open first, because opening it resets the blend mode and filter that later
// steps compare with. A null image, or one that is not a MemoryImage, fails the cast and gives
// null. A non-null result also tells the caller that its own static_cast to MemoryImage is valid.
X3DTextureData* X3DInterfaceImpl::BeginTexturedDraw(Image* image, int drawMode)
{
    if (!BeginDrawing())
        return nullptr;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr || !CreateImageTexture(source))
        return nullptr;
    UseBlendMode(drawMode);
    return static_cast<X3DTextureData*>(source->textureData);
}

void X3DInterfaceImpl::Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                           bool linear)
{
    // The direct path takes no matrix. The linear argument is lost on this route, since
    // BltTransformed filters linearly whenever a transform is active.
    if (TransformsActive()) {
        BltClipF(image, x, y, srcRect, nullptr, color, drawMode);
        return;
    }
    X3DTextureData* data = BeginTexturedDraw(image, drawMode);
    if (data == nullptr)
        return;
    UseTextureFilter(linear, static_cast<MemoryImage*>(image));
    data->Blt(this, static_cast<MemoryImage*>(image), x, y, srcRect, color);
}

void X3DInterfaceImpl::BltClipF(Image* image, float x, float y, const Rect& srcRect, const Rect* clipRect,
                                const Color& color, int drawMode)
{
    BltTransformed(image, clipRect, color, drawMode, srcRect, Translation(x, y), true, 0.0f, 0.0f, false);
}

void X3DInterfaceImpl::BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color,
                                 int drawMode, bool linear)
{
    // The steps act in the order written. For a source 10 wide drawn at x = 100, the left edge
    // goes 0, -10, 10, 110 and the right edge 10, 0, 0, 100, so the flipped copy fills the same
    // span as a plain one.
    Matrix3 matrix;
    matrix.Translate(-static_cast<float>(srcRect.width), 0.0f);
    matrix.Scale(-1.0f, 1.0f);
    matrix.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, matrix, linear, 0.0f, 0.0f, false);
}

void X3DInterfaceImpl::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
                                  const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // An empty source would make the scale factors divide by zero.
    if (srcRect.width == 0 || srcRect.height == 0)
        return;
    const float scaleX = static_cast<float>(destRect.width) / static_cast<float>(srcRect.width);
    const float scaleY = static_cast<float>(destRect.height) / static_cast<float>(srcRect.height);
    Matrix3 matrix;
    if (mirror)
        matrix.Translate(-static_cast<float>(srcRect.width), 0.0f);
    // A source 50 wide stretched to 100 has scaleX 2. Mirrored, its left edge goes 0, -50, 100 and
    // its right edge 50, 0, 0, so it still spans 0 to 100 before the move to destRect.
    matrix.Scale(mirror ? -scaleX : scaleX, scaleY);
    matrix.Translate(static_cast<float>(destRect.x), static_cast<float>(destRect.y));
    BltTransformed(image, clipRect, color, drawMode, srcRect, matrix, !fastStretch, 0.0f, 0.0f, false);
}

void X3DInterfaceImpl::BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color,
                                  int drawMode, double angle, float centerX, float centerY, const Rect& srcRect)
{
    // The centre is moved to the origin, the rotation applied and the centre put back, so that
    // this point lands on (x + centerX, y + centerY) at any angle.
    Matrix3 matrix;
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(static_cast<float>(angle));
    matrix.Translate(centerX + x, centerY + y);
    BltTransformed(image, clipRect, color, drawMode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

void X3DInterfaceImpl::BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode,
                                      const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y,
                                      bool center)
{
    X3DTextureData* data = BeginTexturedDraw(image, drawMode);
    if (data == nullptr)
        return;
    Rect clipStorage;
    clipRect = ClipInEffect(clipRect, clipStorage);
    if (clipRect != nullptr && !ClipNeeded(*clipRect))
        clipRect = nullptr;
    if (!TransformsActive()) {
        UseTextureFilter(linear, static_cast<MemoryImage*>(image));
        data->BltTransformed(this, matrix, srcRect, color, clipRect, x, y, center);
        return;
    }
    UseTextureFilter(true);
    Matrix3 combined = matrix;
    // The offset and the centring are folded into the matrix. The right-hand factor acts first:
    // back by half the size, through matrix, then by (x, y). They are cleared afterwards, or the
    // texture data would apply them a second time. With x and y both 0, center is passed on as it
    // came.
    if (x != 0.0f || y != 0.0f) {
        combined = Translation(x, y) * matrix;
        if (center)
            combined = combined * Translation(-static_cast<float>(srcRect.width) / 2.0f,
                                              -static_cast<float>(srcRect.height) / 2.0f);
        x = 0.0f;
        y = 0.0f;
        center = false;
    }
    data->BltTransformed(this, TopTransform() * combined, srcRect, color, clipRect, x, y, center);
}

void X3DInterfaceImpl::StretchBltF(Image* image, const FRect& destRect, const Rect& srcRect, const Color& color,
                                   int drawMode, bool linear)
{
    if (TransformsActive()) {
        auto* source = dynamic_cast<MemoryImage*>(image);
        if (source == nullptr)
            return;
        // StretchBlt takes whole pixels, so the casts drop the fraction: a destination x of 10.7
        // becomes 10. The image is checked above because ScaleRectFromBits is called on it.
        const Rect dest(static_cast<int32_t>(destRect.x), static_cast<int32_t>(destRect.y),
                        static_cast<int32_t>(destRect.width), static_cast<int32_t>(destRect.height));
        StretchBlt(image, dest, source->ScaleRectFromBits(srcRect), nullptr, color, drawMode, !linear, false);
        return;
    }
    X3DTextureData* data = BeginTexturedDraw(image, drawMode);
    if (data == nullptr)
        return;
    UseTextureFilter(linear, static_cast<MemoryImage*>(image));
    data->StretchBltF(this, destRect, srcRect, color);
}

void X3DInterfaceImpl::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!BeginDrawing())
        return;
    UseBlendMode(drawMode);
    FPoint start(static_cast<float>(x1), static_cast<float>(y1));
    FPoint end(static_cast<float>(x2), static_cast<float>(y2));
    // Mapped before the half-pixel step is added, so that step stays half a screen pixel at any
    // scale.
    if (TransformsActive()) {
        start = TopTransform().TransformPoint(start);
        end = TopTransform().TransformPoint(end);
    }
    const uint32_t diffuse = PackVertexColor(color);
    // The extra half-pixel step makes the device draw the end point too.
    const std::array<X3DVertex, 3> vertices { MakeX3DVertex(start.x, start.y, diffuse),
                                              MakeX3DVertex(end.x, end.y, diffuse),
                                              MakeX3DVertex(end.x + 0.5f, end.y + 0.5f, diffuse) };
    AddPrimitive(PrimitiveType::LineStrip, nullptr, vertices.data(), 3);
}

void X3DInterfaceImpl::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!BeginDrawing())
        return;
    UseBlendMode(drawMode);
    const uint32_t diffuse = PackVertexColor(color);
    const auto left = static_cast<float>(rect.x);
    const auto top = static_cast<float>(rect.y);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    // In strip order, so the two triangles share a diagonal. Each corner is mapped separately,
    // which makes a rotated fill a turned quad and not its bounding box.
    std::array<FPoint, 4> corners { FPoint(left, top), FPoint(left, bottom), FPoint(right, top),
                                    FPoint(right, bottom) };
    std::array<X3DVertex, 4> vertices {};
    for (size_t i = 0; i < corners.size(); ++i) {
        FPoint p = TransformsActive() ? TopTransform().TransformPoint(corners[i]) : corners[i];
        // With the offset at 0.5, a rectangle at x = 10 and 30 wide spans 9.5 to 39.5.
        vertices[i] = MakeX3DVertex(p.x - TexturePixelOffset, p.y - TexturePixelOffset, diffuse);
    }
    AddPrimitive(PrimitiveType::TriangleStrip, nullptr, vertices.data(), 4);
}

void X3DInterfaceImpl::DrawTriangle(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3,
                                    const Color& color, int drawMode)
{
    if (!BeginDrawing())
        return;
    UseBlendMode(drawMode);
    const uint32_t diffuse = PackVertexColor(color);
    const std::array<X3DVertex, 3> vertices { MakeX3DVertex(v1.x, v1.y, ModulateColor(v1.colour, diffuse)),
                                              MakeX3DVertex(v2.x, v2.y, ModulateColor(v2.colour, diffuse)),
                                              MakeX3DVertex(v3.x, v3.y, ModulateColor(v3.colour, diffuse)) };
    // A strip of three vertices is one triangle and can join a batch of any triangle kind.
    AddPrimitive(PrimitiveType::TriangleStrip, nullptr, vertices.data(), 3);
}

void X3DInterfaceImpl::FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color,
                                int drawMode, int tx, int ty)
{
    if (points == nullptr || count < 3)
        return;
    if (!BeginDrawing())
        return;
    UseBlendMode(drawMode);
    const uint32_t diffuse = PackVertexColor(color);
    // The points are drawn as a fan around the first one, which fills a convex polygon correctly
    // but not every concave one.
    VertexList polygon;
    polygon.Reserve(count);
    for (int i = 0; i < count; ++i) {
        // Summed in 64 bits, since the offset plus a coordinate could overflow an int.
        FPoint p(static_cast<float>(int64_t { tx } + points[i].x), static_cast<float>(int64_t { ty } + points[i].y));
        if (TransformsActive())
            p = TopTransform().TransformPoint(p);
        polygon.Append(MakeX3DVertex(p.x, p.y, diffuse));
    }
    Rect clipStorage;
    clipRect = ClipInEffect(clipRect, clipStorage);
    if (clipRect == nullptr || !ClipNeeded(*clipRect))
        AddPrimitive(PrimitiveType::TriangleFan, nullptr, polygon.Data(), polygon.Size());
    else
        ClipPolygonToRect(*clipRect, polygon, this, nullptr);
}

void X3DInterfaceImpl::DrawTrianglesTex(const TriFillVertex (*triangles)[3], int count, const Rect& clipRect,
                                        const Color& color, int drawMode, Image* texture, float tx, float ty,
                                        bool smooth)
{
    if (triangles == nullptr || count <= 0)
        return;
    X3DTextureData* data = BeginTexturedDraw(texture, drawMode);
    if (data == nullptr)
        return;
    UseTextureFilter(smooth, static_cast<MemoryImage*>(texture));
    Rect clipStorage;
    // ClipInEffect gives null only for a null clip, so the result can be dereferenced here.
    const Rect* transformed = ClipInEffect(&clipRect, clipStorage);
    const Rect* clip = ClipNeeded(*transformed) ? transformed : nullptr;
    if (!TransformsActive()) {
        data->DrawTriangles(this, triangles, count, color, tx, ty, clip);
        return;
    }
    for (int t = 0; t < count; ++t) {
        // The input is const, so each triangle is copied with its colour and texture coordinates
        // and only the position is replaced. (tx, ty) is added before the matrix acts, which is
        // why the data is then given an offset of 0.
        TriFillVertex moved[1][3];
        for (int i = 0; i < 3; ++i) {
            moved[0][i] = triangles[t][i];
            const FPoint p = TopTransform().TransformPoint(FPoint(tx + triangles[t][i].x, ty + triangles[t][i].y));
            moved[0][i].x = p.x;
            moved[0][i].y = p.y;
        }
        data->DrawTriangles(this, moved, 1, color, 0.0f, 0.0f, clip);
    }
}

void X3DInterfaceImpl::DrawTriangleTex(const TriFillVertex& v1, const TriFillVertex& v2, const TriFillVertex& v3,
                                       const Rect& clipRect, const Color& color, int drawMode, Image* texture,
                                       bool smooth)
{
    const TriFillVertex triangle[1][3] = { { v1, v2, v3 } };
    DrawTrianglesTex(triangle, 1, clipRect, color, drawMode, texture, 0.0f, 0.0f, smooth);
}

void X3DInterfaceImpl::DrawTrianglesTexStrip(const TriFillVertex* vertices, int triangleCount,
                                             const Rect& clipRect, const Color& color, int drawMode, Image* texture,
                                             float tx, float ty, bool smooth)
{
    // The caller must supply triangleCount + 2 vertices. They are unrolled into a fixed buffer, so
    // 250 triangles go out as 100, 100 and 50, the second group starting at vertex 100. The whole
    // (tx, ty) goes with each group because the copied positions are unmoved.
    constexpr int Group = 100;
    if (vertices == nullptr)
        return;
    TriFillVertex group[Group][3];
    for (int first = 0; first < triangleCount; first += Group) {
        const int n = std::min(Group, triangleCount - first);
        for (int t = 0; t < n; ++t) {
            for (int i = 0; i < 3; ++i)
                group[t][i] = vertices[first + t + i];
        }
        DrawTrianglesTex(group, n, clipRect, color, drawMode, texture, tx, ty, smooth);
    }
}

// Builds the disc once and keeps the image; later calls only make sure its texture is current. It
// must fit in one piece, since DrawLineAA's coordinates span the whole image.
bool X3DInterfaceImpl::PrepareLineTexture()
{
    if (!lineImage) {
        auto image = std::make_unique<MemoryImage>(nullptr);
        // White throughout with the index as alpha, so an index is the coverage of its texel and
        // the colour comes from the vertices.
        std::vector<uint32_t> palette(256);
        for (uint32_t i = 0; i < 256; ++i)
            palette[i] = i << 24 | 0xFFFFFF;
        std::vector<uint8_t> indices(static_cast<size_t>(LineImageSize * LineImageSize), 0);
        int32_t extent = DiscRadius;
        double previousFraction = 0.0;
        // At offset k the disc reaches out to r: texels below extent are solid and the rim texel
        // gets the covered share. When the ceiling of r drops, the fraction falls back and extent
        // shrinks. At k = 7, r is about 30.20 and the rim 50; at k = 8, r is about 29.95, extent
        // becomes 30 and the rim 242. Writing both (k, i) and (i, k) lets the loop stop where k
        // meets extent.
        for (int32_t k = 0; k < extent; ++k) {
            const double r = std::sqrt(static_cast<double>(DiscRadius * DiscRadius - k * k));
            const double fraction = std::ceil(r) - r;
            if (fraction < previousFraction)
                --extent;
            previousFraction = fraction;
            for (int32_t i = k; i < extent; ++i) {
                SetDiscPixel(indices, k, i, 255);
                SetDiscPixel(indices, i, k, 255);
            }
            const auto rim = static_cast<uint8_t>((1.0 - fraction) * 255.0);
            SetDiscPixel(indices, k, extent, rim);
            SetDiscPixel(indices, extent, k, rim);
        }
        image->SetPaletteData(std::move(indices), LineImageSize, LineImageSize, std::move(palette));
        image->textureFlags = TextureFlagExactPow2 | TextureFlagMipmapped;
        image->SetTransparencyFlags(true, true);
        lineImage = std::move(image);
    }
    if (!CreateImageTexture(lineImage.get()))
        return false;
    return static_cast<X3DTextureData*>(lineImage->textureData)->pieces.size() == 1;
}

void X3DInterfaceImpl::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (color.alpha <= 0)
        return;
    if (!BeginDrawing())
        return;
    if (!PrepareLineTexture()) {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // The strip goes to the device past the batch, so pending primitives must go out first to keep
    // the drawing order and their own wrap setting.
    FlushBatch();
    UseBlendMode(drawMode);
    UseTexture(static_cast<X3DTextureData*>(lineImage->textureData)->pieces.front().get());
    SetTextureWrap(0, 0);
    // The filter the draws asked for, not the one a forced filter sent in its place.
    const bool previousLinear = requestedLinear;
    UseTextureFilter(true);

    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Division is skipped for a zero-length line.
    const float ux = static_cast<float>(length > 0.0 ? dx / length : dx);
    const float uy = static_cast<float>(length > 0.0 ? dy / length : dy);
    const float nx = -uy;
    const float ny = ux;
    const float sx = static_cast<float>(x1) - 0.5f * ux;
    const float sy = static_cast<float>(y1) - 0.5f * uy;
    const auto ex = static_cast<float>(x2);
    const auto ey = static_cast<float>(y2);
    const uint32_t diffuse = PackVertexColor(color);
    // Across the strip's two pixels u runs from 0.25 to 1.25, a full 128 texels. The disc lies on
    // texels 64 to 127, u 0.5 to 1.0, and so falls on the middle pixel; its centre is 96 / 128 =
    // 0.75.
    constexpr float Near = 0.25f;
    constexpr float Centre = 0.75f;
    constexpr float Far = 1.25f;
    constexpr float Body = 0.75f + 0.0001f / 128.0f;
    const std::array<X3DVertex, 8> strip {
        MakeX3DVertex(sx - nx + ux, sy - ny + uy, diffuse, Far, Near),
        MakeX3DVertex(sx + nx + ux, sy + ny + uy, diffuse, Near, Near),
        MakeX3DVertex(sx - nx, sy - ny, diffuse, Far, Centre),
        MakeX3DVertex(sx + nx, sy + ny, diffuse, Near, Centre),
        MakeX3DVertex(ex - nx, ey - ny, diffuse, Far, Body),
        MakeX3DVertex(ex + nx, ey + ny, diffuse, Near, Body),
        MakeX3DVertex(ex - nx - ux, ey - ny - uy, diffuse, Far, Near),
        MakeX3DVertex(ex + nx - ux, ey + ny - uy, diffuse, Near, Near),
    };
    DrawPrimitive(PrimitiveType::TriangleStrip, strip.data(), static_cast<int32_t>(strip.size()));
    ++drawCalls;

    // Later draws rely on these settings, so they are put back. The fallback to DrawLine returns
    // before they are changed.
    UseTextureFilter(previousLinear);
    SetTextureWrap(1, 1);
    UseTexture(nullptr);
}

} // namespace Vorn
