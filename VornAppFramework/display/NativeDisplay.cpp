#include "VornAppFramework/display/NativeDisplay.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/X3DInterface.h"
#include "VornAppFramework/rasteriser/TriFillContext.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

std::vector<int32_t> SaturationTable(int32_t bits)
{
    // A channel of no bits still gets its one entry, so that the sum 0 + 0 can be looked up.
    const int32_t max = static_cast<int32_t>((1u << std::clamp(bits, 0, 30)) - 1);
    std::vector<int32_t> table(static_cast<size_t>(2 * max + 1));
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::min(static_cast<int32_t>(i), max);
    return table;
}

} // namespace

NativeDisplay::NativeDisplay(VornAppBase* owner) : application(owner) {}

NativeDisplay::~NativeDisplay()
{
    // Images the renderer frees on its way out find no renderer to tell.
    X3DInterface* old = renderer;
    renderer = nullptr;
    delete old;
}

std::string NativeDisplay::ResultName(int code)
{
    // Code 7 has no name of its own: it reads like any code the display does not know.
    static const std::array<const char*, 9> names = {
        "RESULT_OK",
        "RESULT_FAIL",
        "RESULT_DD_CREATE_FAIL",
        "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL",
        "RESULT_DISPCHANGE_FAIL",
        "RESULT_INVALID_COLORDEPTH",
        "RESULT_UNKNOWN",
        "RESULT_DISPLAY_SCALE_FAIL",
    };
    if (code < 0 || static_cast<size_t>(code) >= names.size())
        return "RESULT_UNKNOWN";
    return names[static_cast<size_t>(code)];
}

void NativeDisplay::DetectOSVersion() {}

bool NativeDisplay::Is3DTestPassed()
{
    return false;
}

bool NativeDisplay::Is3DTestClean()
{
    return false;
}

bool NativeDisplay::PrefersHardware3D()
{
    return windows7OrLater;
}

void NativeDisplay::UpdateViewport() {}

void NativeDisplay::RendererNotify(int first, int second)
{
    if (is3D && renderer != nullptr)
        renderer->RendererNotify(first, second);
}

Image* NativeDisplay::GetScreenImage()
{
    return nullptr;
}

bool NativeDisplay::MatchesDesktopSize()
{
    return false;
}

bool NativeDisplay::CanDraw3D()
{
    return is3D && renderer != nullptr && renderer->CanDraw();
}

Rect NativeDisplay::GetPresentationRect()
{
    return presentationRect;
}

void NativeDisplay::Remove3DData(MemoryImage* image)
{
    // Also while 2D: textures made under an earlier 3D run still point at the image.
    if (renderer != nullptr)
        renderer->Remove3DData(image);
}

bool NativeDisplay::PresentationFillsDisplay() const
{
    return presentationRect.width == displayWidth && presentationRect.height == displayHeight;
}

int32_t NativeDisplay::InitTables()
{
    redAddTable = SaturationTable(redBits);
    greenAddTable = SaturationTable(greenBits);
    blueAddTable = SaturationTable(blueBits);
    // The rasteriser draws into display surfaces with the same layout and tables.
    if (!TriFillSetDisplayLayout(redMask, greenMask, blueMask))
        TriFillClearDisplay();

    bool unusable = false;
    if (refreshRate < 60) {
        refreshRate = 60;
        framePeriod = 16;
        unusable = true;
    } else if (refreshRate <= 100) {
        framePeriod = 1000 / refreshRate;
    } else {
        refreshRate = 100;
        framePeriod = 10;
        unusable = true;
    }
    if (application != nullptr)
        application->vsyncUnreliable = unusable;
    return framePeriod;
}

void NativeDisplay::SetDefault32BitFormat()
{
    bitsPerPixel = 32;
    redMask = 0xFF0000;
    greenMask = 0xFF00;
    blueMask = 0xFF;
    MaskToShiftAndBits(redMask, redShift, redBits);
    MaskToShiftAndBits(greenMask, greenShift, greenBits);
    MaskToShiftAndBits(blueMask, blueShift, blueBits);
    InitTables();
}

void NativeDisplay::MaskToShiftAndBits(uint32_t mask, int32_t& shift, int32_t& bits)
{
    if (mask == 0)
        return;
    int32_t lowest = 0;
    while ((mask >> lowest & 1u) == 0)
        ++lowest;
    int32_t width = 0;
    for (int32_t k = 1; k <= 32 && lowest + k - 1 < 32; ++k) {
        if ((mask >> (lowest + k - 1)) != 0)
            width = k;
    }
    shift = lowest;
    bits = width;
}

DisplayPixelFormat NativeDisplay::GetPixelFormat() const
{
    return DisplayPixelFormat::FromMasks(bitsPerPixel, redMask, greenMask, blueMask);
}

} // namespace Vorn
