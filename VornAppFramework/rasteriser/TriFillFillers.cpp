#include "VornAppFramework/rasteriser/TriFillFiller.h"

#include <utility>

namespace Vorn {

namespace {

TriFillPath path = TriFillPath::Fastest;

} // namespace

TriFillPath TriFillSetPath(TriFillPath newPath)
{
    const TriFillPath previous = path;
    path = newPath;
    return previous;
}

bool TriFillVectorSpans()
{
    return path == TriFillPath::Fastest;
}

// The fillers are instantiated from the slot formula, so the table cannot drift from the keys.
void TriFillStoreCoreSlots(std::array<TriFillFunc, TriFillSlotCount>& table)
{
    TriFillStoreSlots<0>(table, std::make_integer_sequence<int32_t, 72> {});
}

} // namespace Vorn
