/*
 * Supplies the default behaviour of a drawable picture. The basic drawing calls do nothing, while
 * outlines, spans and part lists are broken down into virtual FillRect and Blt calls, so a derived
 * class that overrides those two gets the others as well. The cel functions divide the picture
 * into a grid and go through GetRows and GetColumns, whose minimum of 1 keeps the divisions from
 * meeting a zero. CurrentDrawFrame is shared by all images and gives each new one its initial last
 * drawn frame.
 */
#include "VornAppFramework/graphics/Image.h"

#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"

namespace Vorn {

int32_t CurrentDrawFrame = 0;

Image::Image() = default;

Image::Image(const Image& other)
    : width(other.width),
      height(other.height),
      spare1(other.spare1),
      spare2(other.spare2),
      rows(other.rows),
      columns(other.columns),
      animInfo(other.animInfo ? std::make_unique<AnimInfo>(*other.animInfo) : nullptr)
{
}

Image::~Image() = default;

bool Image::PolyFill(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    FillRect(Rect(rect.x, rect.y, rect.width + 1, 1), color, drawMode);
    FillRect(Rect(rect.x, rect.y + rect.height, rect.width + 1, 1), color, drawMode);
    // The sides start one row down and stop above the bottom row, so no corner is filled twice,
    // which would show in a translucent or additive colour. For (10, 20, 5, 3) the rows lie at y
    // 20 and 23 and the sides cover 21 and 22.
    FillRect(Rect(rect.x, rect.y + 1, 1, rect.height - 1), color, drawMode);
    FillRect(Rect(rect.x + rect.width, rect.y + 1, 1, rect.height - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int, int) {}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltParts(Image* image, const BlitPart* parts, size_t count, const Color& color, int drawMode)
{
    for (size_t i = 0; i < count; ++i)
        Blt(image, parts[i].x, parts[i].y, parts[i].srcRect, color, drawMode);
}

void Image::BltAtFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}

void Image::BltTrianglesTex(Image*, const TriFillVertex*, int, const Rect&, const Color&, int, float, float, bool) {}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::Precache(bool) {}

void Image::ReleaseMemory() {}

bool Image::Is3D()
{
    return false;
}

int32_t Image::GetRows() const
{
    return rows < 1 ? 1 : rows;
}

int32_t Image::GetColumns() const
{
    return columns < 1 ? 1 : columns;
}

int32_t Image::GetCelWidth() const
{
    // Pixels left over by the division belong to no cel: a width of 100 in 3 columns gives cels of
    // 33 and leaves the last column of pixels unused.
    return width / GetColumns();
}

int32_t Image::GetCelHeight() const
{
    return height / GetRows();
}

int32_t Image::GetAnimCelCount() const
{
    return rows > 1 ? rows : GetColumns();
}

Rect Image::GetCelRect(int32_t cel) const
{
    // With 4 columns and cels of 64 by 32, cel 6 is in column 2 of row 1, at (128, 32). The number
    // is not checked against the grid, so one past the last row gives a rectangle below the
    // picture.
    const int32_t celWidth = GetCelWidth();
    const int32_t celHeight = GetCelHeight();
    // The row product wraps rather than overflowing for a cel number far past the grid.
    const auto top = static_cast<uint32_t>(celHeight) * static_cast<uint32_t>(cel / GetColumns());
    return Rect(celWidth * (cel % GetColumns()), static_cast<int32_t>(top), celWidth, celHeight);
}

int32_t Image::GetTextureWidth() const
{
    // This function is not virtual, so the type is looked up at run time; any image that is not a
    // MemoryImage reports its plain width.
    const auto* memoryImage = dynamic_cast<const MemoryImage*>(this);
    return memoryImage != nullptr && memoryImage->bitsWidth != 0 ? memoryImage->bitsWidth : width;
}

int32_t Image::GetTextureHeight() const
{
    const auto* memoryImage = dynamic_cast<const MemoryImage*>(this);
    return memoryImage != nullptr && memoryImage->bitsHeight != 0 ? memoryImage->bitsHeight : height;
}

} // namespace Vorn
