/*
 * Shows a bowl of soup whose toppings wear soup pictures. UpdateLayers picks the pictures and
 * sorts by their layers, and Arrange then reads each picture's coordinates record, either for a
 * fixed place in the bowl or for a height to stack by.
 */
#include "game/items/dishes/SoupItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

// Marks a coordinates record that has no absolute place.
constexpr int32_t NoPlace = -1000;
constexpr int32_t Soups[] = {ItemType::ChickenSoup, ItemType::PotatoSoup, ItemType::TomatoSoup};

int32_t SoupDisplayTypeFor(int32_t itemType)
{
    switch (itemType) {
    case ItemType::DinnerCheese:
        return ItemType::ShreddedCheese_Soup;
    case ItemType::BaconBits:
        return ItemType::BaconBits_Soup;
    case ItemType::GreenOnions:
        return ItemType::GreenOnions_Soup;
    default:
        return itemType;
    }
}

} // namespace

SoupItem::SoupItem()
    : ComplexItem(ItemType::Soup, GetDishTypeSet(ItemType::Soup))
{
    powerupOffsetY = 10;
    // Draw puts the power-ups on itself after the parts, so the dish's own drawing must leave them
    // out.
    drawsPowerups = false;
}

void SoupItem::Draw(Graphics& g)
{
    ComplexItem::Draw(g);
    DrawPowerups(g);
}

void SoupItem::Update()
{
    ComplexItem::Update();
    for (RefPtr<Item>& child : children)
        child->Update();
}

bool SoupItem::IsValid()
{
    // Two different soups are no duplicates, hence the separate count. Toppings without a soup
    // pass.
    return !tally.HasDuplicate() && CountAmong(Soups) < 2;
}

void SoupItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SoupDisplayTypeFor(child->type));
        // The layer belongs to the picture, so the display type has to be set first.
        child->layer = GetItemLayer(child->displayType);
    }
    SortChildren();
}

void SoupItem::Arrange()
{
    const ItemCoords& bowl = GetItemCoords(ItemType::Bowl);
    float stackY = 0.0f;
    for (RefPtr<Item>& child : children) {
        const ItemCoords& shown = GetItemCoords(child->displayType);
        if (shown.absX == NoPlace) {
            child->SetPosition(static_cast<float>(shown.adjustX), static_cast<float>(shown.adjustY) + stackY);
            // Only stacked parts raise the stack: after one 30 high, the next stands 30 higher,
            // whatever fixed parts come between.
            stackY -= static_cast<float>(shown.height);
        } else {
            child->SetPosition(static_cast<float>(int64_t {shown.absX} - bowl.ox),
                               static_cast<float>(int64_t {shown.absY} - bowl.oy));
        }
    }
}

ComplexItem* SoupItem::CreateEmpty()
{
    return new SoupItem();
}

} // namespace Vorn
