#include "VornAppFramework/display/X3DInterface.h"

namespace Vorn {

X3DInterface::~X3DInterface() = default;

void X3DInterface::UpdateViewport() {}

void X3DInterface::RendererNotify(int, int) {}

bool X3DInterface::CanDraw()
{
    return false;
}

void X3DInterface::Remove3DData(MemoryImage*) {}

} // namespace Vorn
