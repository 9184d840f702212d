#include "VornAppFramework/graphics/ImageFontStateScope.h"

#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/SysFont.h"

namespace Vorn {

namespace {

// Made once and kept to the end of the process, so text drawn by static objects' destructors
// still finds it; the pointer keeps it reachable.
ImageFont* DebugFont = nullptr;

} // namespace

ImageFontStateScope::ImageFontStateScope(ImageFont* fontToChange, int newSpacing, bool skipWhenZero, bool apply)
    : font(fontToChange), spacing(newSpacing)
{
    if (font == nullptr || (skipWhenZero && spacing == 0))
        return;
    savedSpacing = font->GetSpacing();
    if (apply) {
        font->SetSpacing(spacing);
        active = true;
    }
}

ImageFontStateScope::~ImageFontStateScope()
{
    Restore();
}

void ImageFontStateScope::Restore()
{
    if (!active)
        return;
    font->SetSpacing(savedSpacing);
    active = false;
}

ImageFont* GetDebugFont()
{
    if (DebugFont == nullptr) {
        SysFont systemFont("Tahoma", 8, false, false, false);
        DebugFont = systemFont.CreateImageFont().release();
    }
    return DebugFont;
}

} // namespace Vorn
