/*
 * Checks, dresses and stacks a breakfast sandwich. UpdateLayers comes before Arrange, as it may
 * add a muffin half, picks the display types that the places are looked up by, and sorts the
 * children into the order in which Arrange piles them up.
 */
#include "game/items/dishes/BreakfastSandwichItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

constexpr int32_t Meats[] = {ItemType::SausagePatty, ItemType::Bacon};
// Any one of these makes the cheese show as melted.
constexpr int32_t HotFillings[] = {ItemType::SausagePatty, ItemType::EggFried, ItemType::Bacon};
const char* const PlaceName = "BreakfastSandwich";

} // namespace

BreakfastSandwichItem::BreakfastSandwichItem()
    : ComplexItem(ItemType::BreakfastSandwich, GetDishTypeSet(ItemType::BreakfastSandwich))
{
    powerupOffsetY = 10;
}

bool BreakfastSandwichItem::IsValid()
{
    return !tally.HasDuplicate() && CountAmong(Meats) < 2;
}

void BreakfastSandwichItem::UpdateLayers()
{
    // Done before the loop, so that the new half also gets its picture and layer and is sorted
    // with the rest. The test for an existing top keeps repeated refreshes from adding another.
    if (tally.GetCount(ItemType::EnglishMuffinRaw) > 0 && tally.GetCount(ItemType::EnglishMuffinTopRaw) == 0)
        AppendNewPart(ItemType::EnglishMuffinTopRaw);
    const bool melts = CountAmong(HotFillings) > 0;
    for (RefPtr<Item>& child : children) {
        int32_t shown = child->type;
        switch (child->type) {
        case ItemType::Cheese:
            shown = melts ? ItemType::CheeseMelt : ItemType::Cheese;
            break;
        case ItemType::EggFried:
            shown = ItemType::EggFried_Sandwich;
            break;
        case ItemType::EnglishMuffinRaw:
            shown = ItemType::EnglishMuffinBottomRaw;
            break;
        case ItemType::EnglishMuffin:
            shown = ItemType::EnglishMuffinBottom;
            break;
        default:
            break;
        }
        child->SetDisplayType(shown);
        // The layer belongs to the picture shown, so it is looked up with the changed type.
        child->layer = GetItemSubCoords(shown, PlaceName).layer;
    }
    SortChildren();
}

// Each part rests on the heights of those before it: with heights 5 and 3, the third part is
// shifted by -8, plus its own adjustY.
void BreakfastSandwichItem::Arrange()
{
    float stackY = 0.0f;
    for (RefPtr<Item>& child : children) {
        const ItemCoords& place = GetItemSubCoords(child->displayType, PlaceName);
        child->SetPosition(static_cast<float>(place.adjustX), static_cast<float>(place.adjustY) + stackY);
        stackY -= static_cast<float>(place.height);
    }
}

ComplexItem* BreakfastSandwichItem::CreateEmpty()
{
    return new BreakfastSandwichItem();
}

} // namespace Vorn
