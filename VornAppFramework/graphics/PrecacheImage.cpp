/*
 * Stands in for a drawing destination and turns blits into texture preparation. The single-image
 * blits ignore position, clip, colour and mode and pass their image to Prepare, which calls its
 * Precache when the 3D flag is set. Fills, lines and scan-line spans do nothing, so a screen's
 * normal drawing code can run against it unchanged.
 */
#include "VornAppFramework/graphics/PrecacheImage.h"

#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"

namespace Vorn {

// Asked once and kept: a later change of renderer is not noticed, so the object should be made
// after the display is set up.
PrecacheImage::PrecacheImage() : is3D(DefaultRegistryIs3D()) {}

PrecacheImage::~PrecacheImage() = default;

// A null image or one of another type fails the cast and is passed over.
void PrecacheImage::Prepare(Image* image)
{
    if (!is3D)
        return;
    // The image's own precache asks the display for its texture now.
    if (auto* memoryImage = dynamic_cast<MemoryImage*>(image); memoryImage != nullptr)
        memoryImage->Precache(true);
}

bool PrecacheImage::PolyFill(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return true;
}

void PrecacheImage::FillRect(const Rect&, const Color&, int) {}

void PrecacheImage::ClearRect(const Rect&) {}

void PrecacheImage::DrawLine(double, double, double, double, const Color&, int) {}

void PrecacheImage::DrawLineAA(double, double, double, double, const Color&, int) {}

void PrecacheImage::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int, int)
{
}

// The rectangle is ignored too: a blit of one small cell prepares the image as a whole.
void PrecacheImage::Blt(Image* image, int, int, const Rect&, const Color&, int)
{
    Prepare(image);
}

void PrecacheImage::BltAtFloat(Image* image, float, float, const Rect&, const Rect&, const Color&, int)
{
    Prepare(image);
}

void PrecacheImage::BltRotated(Image* image, float, float, const Rect&, const Rect&, const Color&, int, double, float,
                               float)
{
    Prepare(image);
}

void PrecacheImage::StretchBlt(Image* image, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    Prepare(image);
}

void PrecacheImage::BltMatrix(Image* image, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&,
                              bool)
{
    Prepare(image);
}

void PrecacheImage::BltTrianglesTex(Image*, const TriFillVertex*, int, const Rect&, const Color&, int, float, float,
                                    bool)
{
}

void PrecacheImage::BltMirror(Image* image, int, int, const Rect&, const Color&, int)
{
    Prepare(image);
}

void PrecacheImage::StretchBltMirror(Image* image, const Rect&, const Rect&, const Rect&, const Color&, int, bool)
{
    Prepare(image);
}

bool PrecacheImage::Is3D()
{
    return is3D;
}

} // namespace Vorn
