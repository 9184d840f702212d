#include "VornAppFramework/display/DDInterface.h"

namespace Vorn {

DDInterface::DDInterface(VornAppBase* owner, int type) : NativeDisplay(owner), app(owner), interfaceType(type) {}

DDInterface::~DDInterface() = default;

// TODO: no back end exists yet; initialisation reports success without a screen.
int DDInterface::Init(void* /*window*/, bool /*windowed*/, int type)
{
    interfaceType = type;
    return 0;
}

void DDInterface::RestoreDisplayMode() {}

bool DDInterface::Redraw()
{
    return false;
}

Image* DDInterface::CaptureScreenImage()
{
    return nullptr;
}

} // namespace Vorn
