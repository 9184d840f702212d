#include "VornAppFramework/display/NativeImage.h"

#include "VornAppFramework/display/NativeImageFillKernels.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImageKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace Vorn {

namespace {

using kernels::AllFinite;
using kernels::TruncClamped;
using kernels::WalkLineAA;
using nativedraw::ClipToGrid;
using nativedraw::ColorChannels;
using nativedraw::KeepSurfaceAsOnlyCopy;
using nativedraw::PixelArea;
using nativedraw::ScopedSurfaceLock;
using nativedraw::SurfaceChannel;
using nativedraw::SurfaceLayout;
using nativedraw::VisitLockedSurface;

// The colour in the display's format, each channel as (M * level) >> 8 cut to its mask, where
// level(channel index, channel value) gives the channel's level.
template <typename Level>
uint32_t ColorValue(const SurfaceLayout& layout, const ColorChannels& color, Level&& level)
{
    uint32_t value = 0;
    for (size_t c = 0; c < 3; ++c) {
        const uint32_t mask = layout.channels[c].mask;
        value += ((mask * level(color.values[c])) >> 8) & mask;
    }
    return value;
}

// The plain conversion, without rounding: each channel (M * c) >> 8.
uint32_t PlainColorValue(const SurfaceLayout& layout, const ColorChannels& color)
{
    return ColorValue(layout, color, [](uint32_t c) { return c; });
}

// Every pixel of area through op(destination word) -> new word.
template <typename View, typename Op>
void ForEachPixel(const View& view, const PixelArea& area, Op&& op)
{
    for (int64_t y = area.y0; y < area.y1; ++y)
        for (int64_t x = area.x0; x < area.x1; ++x)
            view.Set(x, y, op(view.Get(x, y)));
}

// The additive operation of the fills and lines: each channel of the destination plus the
// colour's premultiplied channel cut to the field width, saturated.
class AdditiveColor {
public:
    AdditiveColor(const SurfaceLayout& surfaceLayout, const ColorChannels& color) : layout(surfaceLayout)
    {
        for (size_t c = 0; c < 3; ++c)
            added[c] = layout.channels[c].FromByte(color.Premultiplied(c));
    }

    uint32_t operator()(uint32_t d) const
    {
        uint32_t pixel = 0;
        for (size_t c = 0; c < 3; ++c) {
            const SurfaceChannel& channel = layout.channels[c];
            pixel |= channel.Saturated(channel.Field(d) + added[c]) << channel.shift;
        }
        return pixel;
    }

private:
    const SurfaceLayout& layout;
    std::array<uint32_t, 3> added {};
};

// Bresenham over the double endpoints, cut to the grid's margin first: the major axis steps by
// whole pixels from the end with the smaller major coordinate, and emit(x, y) receives every
// pixel. The walk stops where rounding drift would take it out of the box the endpoints span.
template <typename Emit>
void WalkLine(double x1, double y1, double x2, double y2, int64_t gridWidth, int64_t gridHeight, Emit&& emit)
{
    if (!ClipLineToGridMargin(x1, y1, x2, y2, gridWidth, gridHeight))
        return;
    const bool xMajor = std::abs(x2 - x1) > std::abs(y2 - y1);
    double major1 = xMajor ? x1 : y1;
    double minor1 = xMajor ? y1 : x1;
    double major2 = xMajor ? x2 : y2;
    double minor2 = xMajor ? y2 : x2;
    if (major2 < major1) {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
    }
    const double majorSpan = major2 - major1;
    const double minorSpan = std::abs(minor2 - minor1);
    const int64_t minorStep = minor2 > minor1 ? 1 : (minor2 < minor1 ? -1 : 0);
    const int64_t inc1 = TruncClamped(2.0 * minorSpan);
    const int64_t inc2 = TruncClamped(2.0 * (minorSpan - majorSpan));
    int64_t error = TruncClamped((minor1 - std::trunc(minor1)) * static_cast<double>(inc1) +
                                 static_cast<double>(inc1) - majorSpan);
    const double minorLow = std::min(minor1, minor2);
    const double minorHigh = std::max(minor1, minor2);

    int64_t major = TruncClamped(major1);
    int64_t minor = TruncClamped(minor1);
    const auto plot = [&]() { xMajor ? emit(major, minor) : emit(minor, major); };
    plot();
    for (++major; static_cast<double>(major) <= major2; ++major) {
        if (error < 1) {
            error += inc1;
        } else {
            minor += minorStep;
            if (static_cast<double>(minor) < minorLow || static_cast<double>(minor) > minorHigh)
                return;
            error += inc2;
        }
        plot();
    }
}

// A horizontal or vertical line is the image's own FillRect one pixel thick, from the smaller
// truncated end to the larger; false for any other line. The rectangle is cut to the grid so
// that it fits a Rect whatever the line's length.
bool FillAxisLine(NativeImage& image, double x1, double y1, double x2, double y2, const Color& color,
                      int drawMode)
{
    if (y1 != y2 && x1 != x2)
        return false;
    const int64_t left = TruncClamped(std::min(x1, x2));
    const int64_t top = TruncClamped(std::min(y1, y2));
    const PixelArea area = ClipToGrid(left, top, TruncClamped(std::max(x1, x2)) - left + 1,
                                      TruncClamped(std::max(y1, y2)) - top + 1, image.GetBitsWidth(),
                                      image.GetBitsHeight());
    image.FillRect(Rect(static_cast<int32_t>(area.x0), static_cast<int32_t>(area.y0),
                        static_cast<int32_t>(area.x1 - area.x0), static_cast<int32_t>(area.y1 - area.y0)),
                   color, drawMode);
    return true;
}

// Makes the surface and keeps it locked while draw(layout) runs; false, drawing nothing, when the
// surface cannot be locked or the display has no layout the routines know.
template <typename Draw>
bool DrawLocked(NativeImage& image, Draw&& draw)
{
    image.GenerateSurface();
    const ScopedSurfaceLock lock(image);
    const std::optional<SurfaceLayout> layout = SurfaceLayout::FromDisplay(image.display);
    if (!lock.Locked() || !layout)
        return false;
    draw(*layout);
    return true;
}

using LineRoutine = void (NativeImage::*)(double, double, double, double, const Color&);

// DrawLine and DrawLineAA once the image draws natively: a line along an axis is a filled
// rectangle, any other goes to the routine of the draw mode.
void DrawNativeLine(NativeImage& image, double x1, double y1, double x2, double y2, const Color& color,
                    int drawMode, LineRoutine normal, LineRoutine additive)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    if (FillAxisLine(image, x1, y1, x2, y2, color, drawMode))
        return;
    image.CommitBits();
    if (drawMode == 0)
        (image.*normal)(x1, y1, x2, y2, color);
    else if (drawMode == 1)
        (image.*additive)(x1, y1, x2, y2, color);
    KeepSurfaceAsOnlyCopy(image);
}

uint32_t Spread(uint32_t pixel, uint32_t packedMask)
{
    return (pixel * 0x10001u) & packedMask;
}

uint32_t Fold(uint32_t spread)
{
    return (spread | spread >> 16) & 0xFFFF;
}

// The anti-aliased line's blend of the colour into one pixel at a weight of 0 to 255, the
// weight first scaled by a translucent colour's alpha.
class WeightedColor {
public:
    WeightedColor(const SurfaceLayout& surfaceLayout, const ColorChannels& color)
        : layout(surfaceLayout), alpha(color.alpha), channels(color.values),
          value(PlainColorValue(surfaceLayout, color)),
          // 16-bit surfaces blend in the packed form: 555 when green has five bits at 03E0,
          // every other layout as 565 (red and blue are treated alike, so their order does not
          // matter).
          packedMask(surfaceLayout.Green().mask == 0x03E0 ? 0x03E07C1Fu : 0x07E0F81Fu),
          spreadValue(Spread(value, packedMask))
    {
    }

    uint32_t operator()(uint32_t d, uint32_t weight) const
    {
        const uint32_t w = alpha < 255 ? ((alpha + 1) * weight) >> 8 : weight;
        if (layout.Is16Bit())
            return Fold((((w >> 3) * spreadValue) >> 5) & packedMask) +
                   Fold(((Spread(d, packedMask) * ((256 - w) >> 3)) >> 5) & packedMask);
        // 32-bit surfaces mix in the colour's own channel, not the colour value's field, which
        // (M * c) >> 8 leaves one step short of a full channel.
        uint32_t pixel = 0;
        for (size_t c = 0; c < 3; ++c) {
            const SurfaceChannel& channel = layout.channels[c];
            pixel |= ((channel.Field(d) * (256 - w) + channel.FromByte(channels[c]) * w) >> 8) << channel.shift;
        }
        return pixel;
    }

private:
    const SurfaceLayout& layout;
    uint32_t alpha = 255;
    // Red, green, blue, 0 to 255.
    std::array<uint32_t, 3> channels {};
    uint32_t value = 0;
    uint32_t packedMask = 0;
    uint32_t spreadValue = 0;
};

} // namespace

void NativeImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!IsNativeDrawable()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    if (drawMode == 0)
        NormalFillRect(rect, color);
    else if (drawMode == 1)
        AdditiveFillRect(rect, color);
    KeepSurfaceAsOnlyCopy(*this);
}

void NativeImage::NormalFillRect(const Rect& rect, const Color& color)
{
    DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const ColorChannels channels(color);
        const uint32_t a = channels.alpha;
        const bool is16 = layout.Is16Bit();
        // The four cases round differently: 16-bit levels are c + 1, 32-bit ones c, and a
        // translucent colour is scaled by its alpha with 128 (16-bit) or 127 (32-bit) added first.
        const uint32_t m = ColorValue(layout, channels, [&](uint32_t c) {
            if (a == 255)
                return is16 ? c + 1 : c;
            return ((a * c + (is16 ? 128u : 127u)) >> 8) + 1;
        });
        const PixelArea area = ClipToGrid(rect.x, rect.y, rect.width, rect.height, GetBitsWidth(), GetBitsHeight());
        VisitLockedSurface(*this, layout, [&](const auto& view) {
            if (a == 255) {
                ForEachPixel(view, area, [m](uint32_t) { return m; });
                return;
            }
            ForEachPixel(view, area, [&](uint32_t d) {
                uint32_t pixel = m;
                for (const SurfaceChannel& channel : layout.channels) {
                    const uint32_t mask = channel.mask;
                    const uint32_t kept = (d & mask) * (256 - a);
                    pixel += ((is16 ? mask + kept : kept) >> 8) & mask;
                }
                return pixel;
            });
        });
    });
}

void NativeImage::AdditiveFillRect(const Rect& rect, const Color& color)
{
    DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const AdditiveColor add(layout, ColorChannels(color));
        const PixelArea area = ClipToGrid(rect.x, rect.y, rect.width, rect.height, GetBitsWidth(), GetBitsHeight());
        VisitLockedSurface(*this, layout, [&](const auto& view) { ForEachPixel(view, area, add); });
    });
}

void NativeImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int /*drawMode*/,
                                            const uint8_t* coverage, int mapX, int mapY, int mapWidth,
                                            int mapHeight)
{
    if (count <= 0 || spans == nullptr || coverage == nullptr)
        return;
    const bool drawn = DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const ColorChannels channels(color);
        const uint32_t m = PlainColorValue(layout, channels);
        const int64_t gridWidth = GetBitsWidth();
        const int64_t gridHeight = GetBitsHeight();
        VisitLockedSurface(*this, layout, [&](const auto& view) {
            for (int i = 0; i < count; ++i) {
                const Span& span = spans[i];
                // Only pixels both on the grid and on the coverage map are weighted.
                const PixelArea onGrid = ClipToGrid(span.x, span.y, span.width, 1, gridWidth, gridHeight);
                const PixelArea onMap = ClipToGrid(int64_t {span.x} - mapX, int64_t {span.y} - mapY, span.width, 1,
                                                   std::max(mapWidth, 0), std::max(mapHeight, 0));
                const int64_t x0 = std::max(onGrid.x0, onMap.x0 + mapX);
                const int64_t x1 = std::min(onGrid.x1, onMap.x1 + mapX);
                if (onGrid.IsEmpty() || onMap.IsEmpty())
                    continue;
                const uint8_t* mapRow = coverage + static_cast<size_t>(onMap.y0) * static_cast<size_t>(mapWidth);
                for (int64_t x = x0; x < x1; ++x) {
                    const uint32_t weight = ((mapRow[x - mapX] + 1u) * channels.alpha) >> 8;
                    const uint32_t d = view.Get(x, span.y);
                    uint32_t pixel = 0;
                    for (const SurfaceChannel& channel : layout.channels) {
                        const uint32_t mask = channel.mask;
                        pixel |= (((m & mask) * weight + (d & mask) * (256 - weight)) >> 8) & mask;
                    }
                    view.Set(x, span.y, pixel);
                }
            }
        });
    });
    if (drawn)
        KeepSurfaceAsOnlyCopy(*this);
}

void NativeImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!IsNativeDrawable()) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    DrawNativeLine(*this, x1, y1, x2, y2, color, drawMode, &NativeImage::NormalDrawLine,
                   &NativeImage::AdditiveDrawLine);
}

void NativeImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!IsNativeDrawable()) {
        MemoryImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
        return;
    }
    DrawNativeLine(*this, x1, y1, x2, y2, color, drawMode, &NativeImage::NormalDrawLineAA,
                   &NativeImage::AdditiveDrawLineAA);
}

void NativeImage::NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const ColorChannels channels(color);
        const uint32_t a = channels.alpha;
        // Each term is rounded by half its mask; a translucent colour is scaled by its alpha first.
        const auto halfMaskTerm = [](uint32_t mask, uint32_t product) {
            return (((mask >> 1) + product) >> 8) & mask;
        };
        uint32_t m = 0;
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t level = a == 255 ? channels.values[c] : (a * channels.values[c] + 128) >> 8;
            m += halfMaskTerm(layout.channels[c].mask, layout.channels[c].mask * level);
        }
        VisitLockedSurface(*this, layout, [&](const auto& view) {
            WalkLine(x1, y1, x2, y2, view.Width(), view.Height(), [&](int64_t x, int64_t y) {
                if (!view.Contains(x, y))
                    return;
                if (a == 255) {
                    view.Set(x, y, m);
                    return;
                }
                const uint32_t d = view.Get(x, y);
                uint32_t pixel = m;
                for (const SurfaceChannel& channel : layout.channels)
                    pixel += halfMaskTerm(channel.mask, (256 - a) * (d & channel.mask));
                view.Set(x, y, pixel);
            });
        });
    });
}

void NativeImage::AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const AdditiveColor add(layout, ColorChannels(color));
        VisitLockedSurface(*this, layout, [&](const auto& view) {
            WalkLine(x1, y1, x2, y2, view.Width(), view.Height(), [&](int64_t x, int64_t y) {
                if (view.Contains(x, y))
                    view.Set(x, y, add(view.Get(x, y)));
            });
        });
    });
}

void NativeImage::NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    DrawLocked(*this, [&](const SurfaceLayout& layout) {
        const WeightedColor blend(layout, ColorChannels(color));
        VisitLockedSurface(*this, layout, [&](const auto& view) {
            double fromX = x1;
            double fromY = y1;
            double toX = x2;
            double toY = y2;
            if (!ClipLineToGridMargin(fromX, fromY, toX, toY, view.Width(), view.Height()))
                return;
            WalkLineAA(fromX, fromY, toX, toY, [&](int64_t x, int64_t y, uint32_t weight) {
                if (view.Contains(x, y))
                    view.Set(x, y, blend(view.Get(x, y), weight));
            });
        });
    });
}

void NativeImage::AdditiveDrawLineAA(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/,
                                     const Color& /*color*/)
{
    // Additive anti-aliased lines are not drawn, on the native path as in the software image.
}

} // namespace Vorn
