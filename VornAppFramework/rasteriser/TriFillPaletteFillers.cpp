#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include <utility>

namespace Vorn {

// Each palette filler is its 32-bit twin 54 slots earlier with the texel read through the
// palette; the fetch stage tells them apart by the texture key.
void TriFillStorePaletteSlots(std::array<TriFillFunc, TriFillSlotCount>& table)
{
    TriFillStoreSlots<72>(table, std::make_integer_sequence<int32_t, 54> {});
}

} // namespace Vorn
