#include "VornAppFramework/display/X3DInterface.h"

#include "VornAppFramework/display/NativeDisplay.h"

namespace Vorn {

X3DInterface::X3DInterface(NativeDisplay* owner)
    : application(owner != nullptr ? owner->application : nullptr), display(owner)
{
}

X3DInterface::~X3DInterface() = default;

bool X3DInterface::Init()
{
    return false;
}

bool X3DInterface::CheckDevice()
{
    return false;
}

bool X3DInterface::IsDeviceLost()
{
    return false;
}

void X3DInterface::Cleanup() {}

bool X3DInterface::CanDraw()
{
    return false;
}

void X3DInterface::EndDrawing() {}

bool X3DInterface::Present()
{
    return true;
}

void X3DInterface::Remove3DData(MemoryImage*) {}

void X3DInterface::UpdateViewport() {}

void X3DInterface::RendererNotify(int, int) {}

bool X3DInterface::ReservedQuery(bool)
{
    return false;
}

MemoryImage* X3DInterface::CaptureScreen()
{
    return nullptr;
}

// TODO: the Direct3D 7 and Direct3D 9 renderers are not there yet; without a renderer the display
// never switches 3D on and draws through DirectDraw.
X3DInterface* CreateX3DInterface(int32_t, NativeDisplay*)
{
    return nullptr;
}

} // namespace Vorn
