/*
 * Stacks sandwich parts by layer and limits which of them may repeat. UpdateLayers sorts the
 * children bottom to top, and Arrange then walks them in that order, so its stacking, melting and
 * bacon rules depend on the sort having been done.
 */
#include "game/items/dishes/SandwichItem.h"

#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include <algorithm>
#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t CopyLayerStep = 20;
// A bacon slice on a bacon slice sinks this many pixels into it.
constexpr int32_t BaconOverlap = 5;
constexpr int32_t SingleParts[] = {ItemType::BottomBun, ItemType::Lettuce, ItemType::Tomato, ItemType::TopBun,
                                   ItemType::Ketchup,   ItemType::Mustard, ItemType::Ranch};

} // namespace

SandwichItem::SandwichItem()
    : ComplexItem(ItemType::Sandwich, GetDishTypeSet(ItemType::Sandwich))
{
    powerupOffsetY = 10;
}

bool SandwichItem::IsValid()
{
    return !tally.HasDuplicateAmong(SingleParts, static_cast<int32_t>(std::size(SingleParts)));
}

void SandwichItem::UpdateLayers()
{
    // Copy numbers start afresh on each call; without this they would go on from the last one and
    // lift every layer.
    tally.ResetWork();
    for (RefPtr<Item>& child : children) {
        // An uncounted child (no copy number) keeps its type's layer rather than sinking below.
        const int32_t copy = std::max(tally.IncrementWork(child->type), 1);
        // The third patty is copy 3 and lies 40 above its type's own layer.
        child->layer = GetItemLayer(child->type) + CopyLayerStep * (copy - 1);
    }
    SortChildren();
}

void SandwichItem::Arrange()
{
    float stackY = 0.0f;
    int32_t previousType = ItemTypeNone;
    const Item* lastStacked = nullptr;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        // Ends the walk at the first dip, which relies on dips sorting after the stacked parts.
        if (IsDipType(t)) {
            if (lastStacked != nullptr)
                ArrangeDipsOver(*lastStacked);
            return;
        }
        // Only cheese directly on a patty melts; a second slice has cheese below it and goes back
        // to its plain picture.
        const bool melts =
            t == ItemType::Cheese && (previousType == ItemType::BeefPatty || previousType == ItemType::ChickenPatty);
        child->SetDisplayType(melts ? ItemType::CheeseMelt : t);
        if (previousType == ItemType::Bacon && t == ItemType::Bacon)
            stackY += static_cast<float>(BaconOverlap);
        FPoint adjust;
        GetItemAdjust(adjust, child->displayType);
        child->SetPosition(adjust.x, adjust.y + stackY);
        // Up is negative y: after parts 10 and 6 high, the next one starts at -16.
        stackY -= static_cast<float>(GetItemHeight(child->displayType));
        previousType = t;
        lastStacked = child.Get();
    }
}

int32_t SandwichItem::GetTopExtent()
{
    if (children.empty())
        return 0;
    Item& top = *children.back();
    return static_cast<int32_t>(static_cast<float>(top.GetTopExtent()) - top.y);
}

ComplexItem* SandwichItem::CreateEmpty()
{
    return new SandwichItem();
}

} // namespace Vorn
