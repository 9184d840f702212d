/*
 * Checks a sundae's toppings and places them by named spots in the coordinates table. Arrange
 * chooses each topping's picture and spot name from the cup's size and from which other toppings
 * are present, so adding fudge or sprinkles can also move the cherry. It takes the first child as
 * the base that the other parts are placed against.
 */
#include "game/items/dishes/SundaeItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

#include <iterator>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t NoPlace = -1000;
constexpr int32_t SingleParts[] = {ItemType::Cherry,  ItemType::Sprinkles, ItemType::HotFudge,
                                   ItemType::Ketchup, ItemType::Mustard,   ItemType::Ranch};
constexpr int32_t Sundaes[] = {ItemType::SmallVanillaSundae,    ItemType::LargeVanillaSundae,
                               ItemType::SmallChocolateSundae,  ItemType::LargeChocolateSundae,
                               ItemType::SmallStrawberrySundae, ItemType::LargeStrawberrySundae};
constexpr int32_t Dips[] = {ItemType::Ketchup, ItemType::Mustard, ItemType::Ranch};

bool IsSmallSundae(int32_t t)
{
    return t == ItemType::SmallVanillaSundae || t == ItemType::SmallChocolateSundae ||
           t == ItemType::SmallStrawberrySundae;
}

} // namespace

SundaeItem::SundaeItem()
    : ComplexItem(ItemType::Sundae, GetDishTypeSet(ItemType::Sundae))
{
}

bool SundaeItem::IsValid()
{
    if (tally.HasDuplicateAmong(SingleParts, static_cast<int32_t>(std::size(SingleParts))))
        return false;
    // Sizes and flavours are counted together, so a small vanilla and a large chocolate sundae
    // cannot share a dish.
    const int32_t sundaes = CountAmong(Sundaes);
    if (sundaes > 1)
        return false;
    if (sundaes == 0 && (tally.GetCount(ItemType::HotFudge) > 0 || CountAmong(Dips) > 0))
        return false;
    return true;
}

void SundaeItem::Arrange()
{
    if (children.empty())
        return;
    // Anything but a small sundae in front counts as large, including a cherry or sprinkles still
    // waiting for their sundae.
    const bool large = !IsSmallSundae(children.front()->type);
    const bool sprinkles = tally.GetCount(ItemType::Sprinkles) > 0;
    const bool fudge = tally.GetCount(ItemType::HotFudge) > 0;
    FPoint anchor;
    GetItemOffset(anchor, children.front()->displayType);
    // Lets the lookups below run without a null check when no table is loaded.
    static const ItemCoordsTable empty;
    const ItemCoordsTable* table = GetItemCoordsTable();
    if (table == nullptr)
        table = &empty;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        std::string place;
        if (t == ItemType::HotFudge) {
            child->SetDisplayType(large ? ItemType::HotFudge : ItemType::HotFudge_SM);
            place = large ? "Large" : "Small";
        } else if (t == ItemType::Sprinkles) {
            if (large)
                child->SetDisplayType(fudge ? ItemType::Sprinkles_Fudge_LG : ItemType::Sprinkles_LG);
            else
                child->SetDisplayType(fudge ? ItemType::Sprinkles_Fudge_SM : ItemType::Sprinkles_SM);
            // On a small sundae with fudge and sprinkles, the fudge goes to "Small", the sprinkles
            // to "SmallFudge" and the cherry to "SmallWithTopping".
            place = std::string(large ? "Large" : "Small") + (fudge ? "Fudge" : "");
        } else if (t == ItemType::Cherry) {
            place = std::string(large ? "Large" : "Small") + (fudge || sprinkles ? "WithTopping" : "");
        }
        const ItemCoords& sub = table->GetSubItem(t, place);
        // The sundae and the dips have no spot name and go to the dish's own position, as does a
        // topping whose record lacks either coordinate.
        if (place.empty() || sub.absX == NoPlace || sub.absY == NoPlace) {
            child->SetPosition(0.0f, 0.0f);
            continue;
        }
        // Read after the display type is set, because the anchor must be that of the picture now
        // shown. With ox 10, absX 25 and a base anchor of 30, x comes to 5.
        const ItemCoords& shown = table->Get(child->displayType);
        child->SetPosition(static_cast<float>(shown.ox + sub.absX) - anchor.x,
                           static_cast<float>(shown.oy + sub.absY) - anchor.y);
    }
    // Has to follow the loop, which puts the dips at 0, 0.
    ArrangeDipsOver(*children.front());
}

bool SundaeItem::IsSameKind(Item& other)
{
    return other.GetBaseType() == GetFirstChildType();
}

ComplexItem* SundaeItem::CreateEmpty()
{
    return new SundaeItem();
}

} // namespace Vorn
