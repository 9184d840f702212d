#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/display/NativeDisplay.h"
#include "VornAppFramework/display/NativeImageFillKernels.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Vorn {

namespace {

using kernels::SourceReader;
using kernels::TruncClamped;
using nativedraw::ColorChannels;
using nativedraw::KeepSurfaceAsOnlyCopy;
using nativedraw::ScopedSurfaceLock;
using nativedraw::SurfaceChannel;
using nativedraw::SurfaceLayout;
using nativedraw::VisitLockedSurface;

constexpr int64_t FixedOne = 0x10000;

Rect GridOf(const MemoryImage& image)
{
    return Rect(0, 0, image.GetBitsWidth(), image.GetBitsHeight());
}

// The locked surface can be handed to the rasteriser: a pixel pointer and a pitch that holds a
// row of the grid in the display's word size.
bool LockedSurfaceFitsGrid(const NativeImage& image)
{
    const std::optional<SurfaceLayout> layout = SurfaceLayout::FromDisplay(image.display);
    return layout && image.lockedBits != nullptr && image.pitch >= 0 &&
           int64_t {image.pitch} >= int64_t {image.GetBitsWidth()} * layout->bytesPerPixel;
}

// A source's native table (premultiplied display-format colour, alpha in the top byte) by grid
// position; a palettised source through its native palette.
class NativeSource {
public:
    NativeSource(MemoryImage& source, const DisplayPixelFormat& format)
        : width(source.GetBitsWidth()), height(source.GetBitsHeight())
    {
        table = source.GetNativeBits(format);
        const bool palettised = !source.palette.empty();
        if (palettised && source.colorIndices.size() >= source.PixelCount())
            indices = source.colorIndices.data();
        const size_t needed = palettised ? 256 : source.PixelCount();
        if (source.nativeBits.size() < needed || (palettised && indices == nullptr))
            table = nullptr;
    }

    bool IsValid() const { return table != nullptr; }
    bool Contains(int64_t column, int64_t row) const
    {
        return column >= 0 && row >= 0 && column < width && row < height;
    }

    uint32_t operator()(int64_t column, int64_t row) const
    {
        const auto index = static_cast<size_t>(row * width + column);
        return table[indices != nullptr ? indices[index] : index];
    }

private:
    const uint32_t* table = nullptr;
    const uint8_t* indices = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

// The colour as the stretch and rotation pixel operations weigh it: the draw mode, whether the
// colour is plain white, its alpha and its premultiplied channels.
struct ColorWeights {
    ColorWeights(const ColorChannels& color, bool additiveMode)
        : additive(additiveMode), white(color.IsWhite()), alpha(color.alpha)
    {
        for (size_t c = 0; c < 3; ++c)
            scaled[c] = color.Premultiplied(c);
    }

    bool additive = false;
    bool white = true;
    uint32_t alpha = 255;
    std::array<uint32_t, 3> scaled {};
};

// What a nearest-pixel stretch does with one native value v over the destination word d; a
// sample that leaves the pixel alone gives d back.
class StretchPixel : private ColorWeights {
public:
    StretchPixel(const SurfaceLayout& surfaceLayout, const ColorChannels& color, bool additiveMode)
        : ColorWeights(color, additiveMode), layout(surfaceLayout)
    {
    }

    uint32_t operator()(uint32_t v, uint32_t d) const
    {
        if (additive) {
            if (v == 0)
                return d;
            uint32_t pixel = 0;
            for (size_t c = 0; c < 3; ++c) {
                const SurfaceChannel& channel = layout.channels[c];
                const uint32_t added = white ? channel.Field(v) : channel.Field(v) * scaled[c] / 256;
                pixel |= channel.Saturated(channel.Field(d) + added) << channel.shift;
            }
            return pixel;
        }
        const uint32_t a = v >> 24;
        if (white) {
            if (a == 0)
                return d;
            uint32_t kept = 0;
            for (const SurfaceChannel& channel : layout.channels)
                kept += (((d & channel.mask) * (256 - a)) >> 8) & channel.mask;
            return kept + v;
        }
        const uint32_t q = a * alpha / 255;
        if (q == 0)
            return d;
        uint32_t pixel = 0;
        for (size_t c = 0; c < 3; ++c) {
            const uint64_t mask = layout.channels[c].mask;
            pixel += static_cast<uint32_t>((((d & mask) * (256 - q) + (v & mask) * scaled[c]) >> 8) & mask);
        }
        return pixel;
    }

private:
    const SurfaceLayout& layout;
};

// The nearest-pixel stretch of src of the source's native table onto dest of the surface, in
// 16.16 steps; mirrored, the destination columns run from dest's right end leftwards.
template <typename View>
void StretchRows(const View& view, const NativeSource& source, const Rect& dest, const FRect& src, bool mirrored,
                 const StretchPixel& apply)
{
    const int64_t du = TruncClamped(src.width * 65536.0 / dest.width);
    const int64_t dv = TruncClamped(src.height * 65536.0 / dest.height);
    const int64_t uStart = TruncClamped(src.x * 65536.0);
    int64_t v = TruncClamped(src.y * 65536.0);
    for (int64_t j = 0; j < dest.height; ++j, v += dv) {
        const int64_t y = int64_t {dest.y} + j;
        if (v < 0)
            continue;
        const int64_t row = v >> 16;
        int64_t u = uStart;
        for (int64_t i = 0; i < dest.width; ++i, u += du) {
            const int64_t x = mirrored ? int64_t {dest.x} + dest.width - 1 - i : int64_t {dest.x} + i;
            if (u < 0 || !source.Contains(u >> 16, row) || !view.Contains(x, y))
                continue;
            view.Set(x, y, apply(source(u >> 16, row), view.Get(x, y)));
        }
    }
}

// The fast and the mirrored stretch on the native path: the destination gets its surface first,
// so that an opaque image without one is drawn into like every other native routine.
void DrawNativeStretch(NativeImage& target, MemoryImage& source, const Rect& dest, const FRect& src,
                       const Color& color, int drawMode, bool mirrored)
{
    const std::optional<SurfaceLayout> layout = SurfaceLayout::FromDisplay(target.display);
    if (!layout)
        return;
    source.CommitBits();
    target.GenerateSurface();
    {
        const ScopedSurfaceLock lock(target);
        if (!lock.Locked())
            return;
        const NativeSource table(source, target.display->GetPixelFormat());
        if (!table.IsValid())
            return;
        const StretchPixel apply(*layout, ColorChannels(color), drawMode == 1);
        VisitLockedSurface(target, *layout,
                           [&](const auto& view) { StretchRows(view, table, dest, src, mirrored, apply); });
    }
    KeepSurfaceAsOnlyCopy(target);
}

// Narrows the samples [first, last] of a rotated row along one axis so that every 2 x 2 sample
// block stays inside [0, size) of the source rectangle; start and step are 16.16. Integer
// divisions truncate toward zero, as the bounds were worked out for. False when the row has no
// sample on this axis.
bool NarrowSampleRange(int64_t start, int64_t step, int64_t size, int64_t& first, int64_t& last)
{
    if (step < 0) {
        if (start < 0)
            return false;
        first = std::max(first, (size * FixedOne - start - 0x27FFF) / step);
        last = std::min(last, (0x7FFF - start) / step);
    } else if (step > 0) {
        if (start >= (size - 1) * FixedOne)
            return false;
        first = std::max(first, (FixedOne - start) / step);
        last = std::min(last, (size * FixedOne - start - 0x17FFF) / step);
    } else if (start < 0 || start >= (size - 1) * FixedOne) {
        return false;
    }
    return first <= last;
}

uint32_t ByteChannel(uint32_t pixel, size_t channel)
{
    return (pixel >> (16 - 8 * channel)) & 0xFF;
}

// The rotated blit's weighting of one 2 x 2 block of plain ARGB pixels over the destination
// word: the bilinear weights scaled by each pixel's alpha, blended over (normal) or added
// through the saturation tables (every other draw mode).
class RotatedPixel : private ColorWeights {
public:
    RotatedPixel(const SurfaceLayout& surfaceLayout, const ColorChannels& color, bool additiveMode)
        : ColorWeights(color, additiveMode), layout(surfaceLayout), values(color.values)
    {
    }

    // fu, fv: the sample's odd 16-bit fractions; p: the pixels at (0, 0), (1, 0), (0, 1), (1, 1).
    uint32_t operator()(uint32_t fu, uint32_t fv, const std::array<uint32_t, 4>& p, uint32_t d) const
    {
        const uint32_t gu = 0x10000 - fu;
        const uint32_t gv = 0x10000 - fv;
        const std::array<uint32_t, 4> area = {(gu * gv) >> 16, (fu * gv) >> 16, (gu * fv) >> 16, (fu * fv) >> 16};
        std::array<uint32_t, 4> e {};
        uint32_t total = 0;
        for (size_t i = 0; i < 4; ++i) {
            e[i] = (area[i] * (p[i] >> 24)) >> 16;
            if (!additive) {
                e[i] &= 0xFF;
                if (!white)
                    e[i] = (e[i] * alpha) >> 8;
            }
            total += e[i];
        }
        std::array<uint32_t, 3> sums {};
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < 4; ++i)
                sums[c] += e[i] * ByteChannel(p[i], c);

        if (additive) {
            const std::array<uint32_t, 3> fields = {
                ((sums[0] >> (16 - layout.Red().bits)) * scaled[0]) >> 8,
                (sums[1] * scaled[1]) >> (24 - layout.Green().bits),
                (sums[2] * scaled[2]) >> (24 - layout.Blue().bits),
            };
            uint32_t pixel = 0;
            for (size_t c = 0; c < 3; ++c) {
                const SurfaceChannel& channel = layout.channels[c];
                pixel |= channel.Saturated(fields[c] + channel.Field(d)) << channel.shift;
            }
            return pixel;
        }

        std::array<uint32_t, 3> fields {};
        if (white) {
            for (size_t c = 0; c < 3; ++c)
                fields[c] = sums[c] >> (16 - layout.channels[c].bits);
        } else {
            // Only the blue sum is cut to 8 bits before its multiplication.
            fields[0] = (sums[0] * (values[0] + 1)) >> (24 - layout.Red().bits);
            fields[1] = (sums[1] * (values[1] + 1)) >> (24 - layout.Green().bits);
            fields[2] = ((sums[2] >> 8) * (values[2] + 1)) >> (16 - layout.Blue().bits);
        }
        const uint32_t keep = 256 - total;
        uint32_t pixel = 0;
        for (size_t c = 0; c < 3; ++c) {
            const SurfaceChannel& channel = layout.channels[c];
            pixel += (fields[c] << channel.shift) + ((((d & channel.mask) * keep) >> 8) & channel.mask);
        }
        return pixel;
    }

private:
    const SurfaceLayout& layout;
    std::array<uint32_t, 3> values {};
};

// Where a rotated blit samples: the destination rows and columns it covers, the 16.16 steps
// along a row, and the part of the source rectangle that lies on the source image.
struct RotatedSampling {
    float x = 0.0f;
    float y = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    double cosine = 1.0;
    double sine = 0.0;
    int64_t du = FixedOne;
    int64_t dv = 0;
    // The covered destination rectangle: first column and row, last column offset, row count.
    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t lastColumn = 0;
    double rowCount = 0.0;
    // The sampled part of the source rectangle: its image position, its offset inside the
    // rectangle and its size.
    int64_t columnBase = 0;
    int64_t rowBase = 0;
    int64_t columnLow = 0;
    int64_t rowLow = 0;
    int64_t sampleWidth = 0;
    int64_t sampleHeight = 0;
};

// Each destination row of the rotated blit: its first sample in source-rectangle coordinates,
// the range of samples whose 2 x 2 block stays inside the source, then every sample blended in.
template <typename View>
void RotateRows(const View& view, const RotatedSampling& at, const SourceReader& read, const RotatedPixel& blend)
{
    if (at.sampleWidth < 2 || at.sampleHeight < 2)
        return;
    for (int64_t r = 0; static_cast<double>(r) < at.rowCount; ++r) {
        const int64_t row = at.y0 + r;
        const double ax = static_cast<double>(at.x0) - at.x - at.centerX;
        const double ay = static_cast<double>(row) - at.y - at.centerY;
        const int64_t uStart =
            TruncClamped(65536.0 * (at.centerX + ax * at.cosine - ay * at.sine)) - at.columnLow * FixedOne;
        const int64_t vStart =
            TruncClamped(65536.0 * (at.centerY + ax * at.sine + ay * at.cosine)) - at.rowLow * FixedOne;
        int64_t first = 0;
        int64_t last = at.lastColumn;
        if (!NarrowSampleRange(uStart, at.du, at.sampleWidth, first, last) ||
            !NarrowSampleRange(vStart, at.dv, at.sampleHeight, first, last))
            continue;
        for (int64_t i = first; i <= last; ++i) {
            const int64_t u = uStart + i * at.du;
            const int64_t v = vStart + i * at.dv;
            const int64_t x = at.x0 + i;
            // The range rule keeps every block inside; the test guards the reads only.
            if (u < 0 || v < 0 || (u >> 16) + 1 >= at.sampleWidth || (v >> 16) + 1 >= at.sampleHeight ||
                !view.Contains(x, row))
                continue;
            const int64_t column = at.columnBase + (u >> 16);
            const int64_t sourceRow = at.rowBase + (v >> 16);
            const std::array<uint32_t, 4> p = {read(column, sourceRow), read(column + 1, sourceRow),
                                               read(column, sourceRow + 1), read(column + 1, sourceRow + 1)};
            const auto fu = static_cast<uint32_t>((u & 0xFFFF) | 1);
            const auto fv = static_cast<uint32_t>((v & 0xFFFF) | 1);
            view.Set(x, row, blend(fu, fv, p, view.Get(x, row)));
        }
    }
}

} // namespace

void NativeImage::BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode)
{
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void NativeImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr)
        return;
    if (!IsNativeDrawable()) {
        MemoryImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        return;
    }
    if (source->bitsWidth != 0) {
        BltMatrix(image, 0.0f, 0.0f, RotationMatrix(x, y, srcRect, angle, centerX, centerY), clipRect, color, drawMode,
                  srcRect, true);
        return;
    }
    source->CommitBits();
    FRect bounds;
    if (!BltRotatedHelper(x, y, srcRect, clipRect.Intersection(GridOf(*this)), angle, centerX, centerY, bounds))
        return;
    const std::optional<SurfaceLayout> layout = SurfaceLayout::FromDisplay(display);
    if (!layout)
        return;

    // Samples stay inside the part of the source rectangle that lies on the image; for a
    // rectangle inside the image that is the whole rectangle.
    RotatedSampling at;
    at.x = x;
    at.y = y;
    at.centerX = centerX;
    at.centerY = centerY;
    at.cosine = std::cos(angle);
    at.sine = std::sin(angle);
    at.du = TruncClamped(at.cosine * 65536.0);
    at.dv = TruncClamped(at.sine * 65536.0);
    at.x0 = TruncClamped(bounds.x);
    at.y0 = TruncClamped(bounds.y);
    at.lastColumn = TruncClamped(bounds.width - 1.0);
    at.rowCount = bounds.height;
    at.columnLow = std::max<int64_t>(0, -int64_t {srcRect.x});
    at.rowLow = std::max<int64_t>(0, -int64_t {srcRect.y});
    at.sampleWidth = std::min<int64_t>(srcRect.width, int64_t {source->GetBitsWidth()} - srcRect.x) - at.columnLow;
    at.sampleHeight = std::min<int64_t>(srcRect.height, int64_t {source->GetBitsHeight()} - srcRect.y) - at.rowLow;
    at.columnBase = int64_t {srcRect.x} + at.columnLow;
    at.rowBase = int64_t {srcRect.y} + at.rowLow;

    GenerateSurface();
    {
        const ScopedSurfaceLock lock(*this);
        if (!lock.Locked())
            return;
        const SourceReader read(*source);
        if (!read.IsValid())
            return;
        const RotatedPixel blend(*layout, ColorChannels(color), drawMode != 0);
        VisitLockedSurface(*this, *layout, [&](const auto& view) { RotateRows(view, at, read, blend); });
    }
    KeepSurfaceAsOnlyCopy(*this);
}

bool NativeImage::ClipStretchMirrorRects(const Rect& srcRect, const Rect& clipRect, const Rect& destRect,
                                         FRect& clippedSrc, Rect& clippedDest)
{
    if (destRect.width <= 0 || destRect.height <= 0)
        return false;
    clippedDest = destRect.Intersection(clipRect);
    if (clippedDest.width <= 0 || clippedDest.height <= 0)
        return false;
    const double rx = static_cast<double>(srcRect.width) / destRect.width;
    const double ry = static_cast<double>(srcRect.height) / destRect.height;
    // What is cut off on the right of the destination comes off the left of the source.
    const int64_t cutRight =
        int64_t {destRect.x} + destRect.width - int64_t {clippedDest.x} - clippedDest.width;
    clippedSrc.x = rx * static_cast<double>(cutRight) + srcRect.x;
    clippedSrc.y = ry * static_cast<double>(int64_t {clippedDest.y} - destRect.y) + srcRect.y;
    clippedSrc.width = srcRect.width + rx * static_cast<double>(int64_t {clippedDest.width} - destRect.width);
    clippedSrc.height = srcRect.height + ry * static_cast<double>(int64_t {clippedDest.height} - destRect.height);
    return clippedSrc.width > 0.0 && clippedSrc.height > 0.0;
}

void NativeImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, bool fastStretch)
{
    MemoryImage* source = BlitSource(image);
    if (source == nullptr)
        return;
    // Both the fast and the smooth stretch follow the rule of every native drawing routine: an
    // image that cannot take a surface is drawn into as a MemoryImage.
    if (!IsNativeDrawable()) {
        MemoryImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        return;
    }
    FRect src;
    Rect dest;
    if (!ClipStretchRects(srcRect, clipRect.Intersection(GridOf(*this)), destRect, src, dest))
        return;
    if (source->bitsWidth != 0) {
        StretchBltTri(image, color, drawMode, src, dest, true);
        return;
    }

    if (!fastStretch) {
        MemoryImage stretched(app);
        stretched.Create(dest.width, dest.height);
        stretched.SlowStretchBlt(*source, Rect(0, 0, dest.width, dest.height), src, Color::White);
        Blt(&stretched, dest.x, dest.y, Rect(0, 0, dest.width, dest.height), color, drawMode);
        KeepSurfaceAsOnlyCopy(*this);
        return;
    }

    auto* nativeSource = dynamic_cast<NativeImage*>(image);
    source->CommitBits();
    if (nativeSource != nullptr && nativeSource->display == display && nativeSource->HasSurface() &&
        !nativeSource->hasAlpha && ColorChannels(color).IsWhite() && drawMode == 0) {
        // The surfaces copy between themselves; our lock, when one is held, is let go around it.
        const Rect from(TruncToInt32(src.x), TruncToInt32(src.y), TruncToInt32(src.width), TruncToInt32(src.height));
        const bool wasLocked = lockCount > 0;
        if (wasLocked)
            UnlockSurface();
        BltSurface(image, from, dest);
        if (wasLocked && !LockSurface())
            return;
        KeepSurfaceAsOnlyCopy(*this);
        return;
    }
    DrawNativeStretch(*this, *source, dest, src, color, drawMode, false);
}

void NativeImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                   const Color& color, int drawMode, bool /*fastStretch*/)
{
    MemoryImage* source = BlitSource(image);
    if (image == nullptr)
        return;
    CommitBits();
    FRect src;
    Rect dest;
    if (source == nullptr ||
        !ClipStretchMirrorRects(srcRect, clipRect.Intersection(GridOf(*this)), destRect, src, dest))
        return;
    DrawNativeStretch(*this, *source, dest, src, color, drawMode, true);
}

void NativeImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                            const Color& color, int drawMode, const Rect& srcRect, bool linearBlend)
{
    if (BlitSource(image) == nullptr)
        return;
    if (!IsNativeDrawable()) {
        MemoryImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, linearBlend);
        return;
    }
    GenerateSurface();
    {
        const ScopedSurfaceLock lock(*this);
        if (!lock.Locked() || !LockedSurfaceFitsGrid(*this))
            return;
        BltMatrixHelper(image, x, y, matrix, clipRect.Intersection(GridOf(*this)), color, drawMode, srcRect,
                        lockedBits, pitch, GetFormatCode(), linearBlend);
    }
    KeepSurfaceAsOnlyCopy(*this);
}

void NativeImage::BltTrianglesTex(Image* texture, const TriFillVertex* vertices, int triangleCount,
                                  const Rect& clipRect, const Color& color, int drawMode, float offsetX,
                                  float offsetY, bool smooth)
{
    if (texture != nullptr)
        texture->lastDrawnFrame = CurrentDrawFrame;
    if (!IsNativeDrawable()) {
        MemoryImage::BltTrianglesTex(texture, vertices, triangleCount, clipRect, color, drawMode, offsetX, offsetY,
                                     smooth);
        return;
    }
    GenerateSurface();
    {
        const ScopedSurfaceLock lock(*this);
        if (!lock.Locked() || !LockedSurfaceFitsGrid(*this))
            return;
        BltTrianglesTexHelper(texture, vertices, triangleCount, clipRect.Intersection(GridOf(*this)), color,
                              drawMode, lockedBits, pitch, GetFormatCode(), offsetX, offsetY, smooth);
    }
    KeepSurfaceAsOnlyCopy(*this);
}

void NativeImage::BltTri(Image* image, float x, float y, const Color& color, int drawMode, const Rect& srcRect,
                         bool bilinear)
{
    GenerateSurface();
    {
        const ScopedSurfaceLock lock(*this);
        if (!lock.Locked() || !LockedSurfaceFitsGrid(*this))
            return;
        BltTriHelper(*this, image, x, y, color, drawMode, srcRect, bilinear, lockedBits, pitch, GetFormatCode());
    }
    KeepSurfaceAsOnlyCopy(*this);
}

void NativeImage::StretchBltTri(Image* image, const Color& color, int drawMode, const FRect& srcRect,
                                const Rect& destRect, bool bilinear)
{
    GenerateSurface();
    {
        const ScopedSurfaceLock lock(*this);
        if (!lock.Locked() || !LockedSurfaceFitsGrid(*this))
            return;
        StretchBltTriHelper(*this, image, color, drawMode, srcRect, destRect, bilinear, lockedBits, pitch,
                            GetFormatCode());
    }
    KeepSurfaceAsOnlyCopy(*this);
}

} // namespace Vorn
