#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include <utility>

namespace Vorn {

// The fillers are instantiated from the slot formula, so the table cannot drift from the keys.
void TriFillStoreCoreSlots(std::array<TriFillFunc, TriFillSlotCount>& table)
{
    TriFillStoreSlots<0>(table, std::make_integer_sequence<int32_t, 72> {});
}

} // namespace Vorn
