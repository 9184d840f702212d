/*
 * Stacks a plate, a slice, berries and cream into one dessert picture. UpdateLayers gives the
 * parts their pictures and layers and sorts them, and Arrange piles them up in the order of the
 * children, so a wrong layer would also put a part at the wrong height.
 */
#include "game/items/dishes/DessertItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

constexpr int32_t CakesAndPies[] = {ItemType::ApplePie,  ItemType::CarrotCake,    ItemType::CheeseCake,
                                    ItemType::CherryPie, ItemType::ChocolateCake, ItemType::StrawberryCake};
constexpr int32_t Berries[] = {ItemType::Blueberries, ItemType::Strawberries};
// Above any layer the item coordinates give a cake, a pie or berries.
constexpr int32_t CreamLayer = 1000;

} // namespace

DessertItem::DessertItem()
    : ComplexItem(ItemType::Dessert, GetDishTypeSet(ItemType::Dessert))
{
    powerupOffsetY = 10;
}

bool DessertItem::IsValid()
{
    // No group is required, so a plate alone passes and the dish can be built up part by part.
    return !tally.HasDuplicate() && CountAmong(CakesAndPies) < 2 && CountAmong(Berries) < 2;
}

void DessertItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        const bool cream = child->type == ItemType::WhipCream;
        child->SetDisplayType(cream ? ItemType::WhipCream_Mug : child->type);
        child->layer = cream ? CreamLayer : GetItemLayer(child->displayType);
    }
    SortChildren();
}

void DessertItem::Arrange()
{
    float stackY = 0.0f;
    for (RefPtr<Item>& child : children) {
        // A refresh arranges without the layers: a plate or cream that another dish showed its own
        // way shows as this one's.
        if (child->type == ItemType::PlateEntree)
            child->SetDisplayType(ItemType::PlateEntree);
        else if (child->type == ItemType::WhipCream)
            child->SetDisplayType(ItemType::WhipCream_Mug);
        // The record is read after the picture is settled, because the offsets and the height
        // belong to the picture and not to the type.
        const ItemCoords& shown = GetItemCoords(child->displayType);
        child->SetPosition(static_cast<float>(shown.adjustX), static_cast<float>(shown.adjustY) + stackY);
        // Each part raises the next by its height: after a plate 10 high, the cake stands at its
        // adjustY minus 10.
        stackY -= static_cast<float>(shown.height);
    }
}

ComplexItem* DessertItem::CreateEmpty()
{
    return new DessertItem();
}

DessertItem* DessertItem::CreateOnPlate(int32_t dessertType)
{
    auto* dish = new DessertItem();
    dish->AddNewItem(ItemType::PlateEntree, false);
    dish->AddNewItem(dessertType, false);
    return dish;
}

} // namespace Vorn
