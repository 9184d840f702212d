#include "VornAppFramework/display/D3DTester.h"

namespace Vorn {

D3DTester::~D3DTester() = default;

void D3DTester::SetMemoryLimits(int32_t minimum, int32_t recommended)
{
    minVidMemory = minimum;
    recVidMemory = recommended;
}

} // namespace Vorn
