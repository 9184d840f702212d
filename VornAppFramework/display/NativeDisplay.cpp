#include "VornAppFramework/display/NativeDisplay.h"

namespace Vorn {

NativeDisplay::~NativeDisplay() = default;

// TODO: the full table of result codes belongs to the display back end; only success is named.
std::string NativeDisplay::ResultName(int code)
{
    return code == 0 ? "RESULT_OK" : "RESULT_UNKNOWN";
}

Image* NativeDisplay::GetScreenImage()
{
    return nullptr;
}

bool NativeDisplay::IsSizeUnchanged()
{
    return true;
}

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
    return false;
}

bool NativeDisplay::Can3DDraw()
{
    return false;
}

void NativeDisplay::OnFullScreenFocus(bool /*showSystemDrawing*/) {}
void NativeDisplay::RemoveImage(Image* /*image*/) {}

} // namespace Vorn
