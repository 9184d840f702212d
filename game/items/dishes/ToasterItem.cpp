/*
 * Holds up to two pieces for toasting, one stacked on the other. The order of the children is the
 * stacking order, first at the bottom, and Arrange works from the pictures on display, so a change
 * of picture calls for a new arrangement.
 */
#include "game/items/dishes/ToasterItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <utility>

namespace Vorn {

namespace {

constexpr int32_t MaxPieces = 2;

} // namespace

ToasterItem::ToasterItem()
    : ComplexItem(ItemType::Toaster, GetDishTypeSet(ItemType::Toaster))
{
    powerupOffsetY = 10;
}

bool ToasterItem::IsValid()
{
    return tally.total <= MaxPieces;
}

void ToasterItem::UpdateLayers()
{
    // This is no sort: every call exchanges the pair, so two calls in a row restore the earlier
    // order.
    if (children.size() == 2)
        std::swap(children[0], children[1]);
}

void ToasterItem::Arrange()
{
    int64_t posX = 0;
    int64_t posY = 0;
    bool first = true;
    for (RefPtr<Item>& child : children) {
        const ItemCoords& shown = GetItemCoords(child->displayType);
        if (!first) {
            // With a first piece 12 high and a second whose idX is 3 and idY is -2, the second
            // stands at (3, -14).
            posX += shown.idX;
            posY += shown.idY;
        }
        first = false;
        child->SetPosition(static_cast<float>(posX), static_cast<float>(posY));
        posY -= shown.height;
    }
}

bool ToasterItem::SetCoordSet(const std::string& set, const std::string& onlyIfSet)
{
    // An empty onlyIfSet makes the change unconditional, which is how the children are called
    // below.
    if (!onlyIfSet.empty() && coordSet != onlyIfSet)
        return false;
    coordSet = set;
    bool anyChanged = false;
    for (RefPtr<Item>& child : children) {
        if (child->SetCoordSet(set, std::string()))
            anyChanged = true;
        // A raw muffin shows its side picture only while dragged together with another piece.
        if (child->type == ItemType::EnglishMuffinRaw && children.size() >= 2 && coordSet == "drag" &&
            child->SetDisplayType(ItemType::EnglishMuffinRawSide))
            anyChanged = true;
    }
    if (anyChanged) {
        ReleaseGlow();
        Arrange();
    }
    // False can also mean that the set was stored but no child changed.
    return anyChanged;
}

ComplexItem* ToasterItem::CreateEmpty()
{
    return new ToasterItem();
}

} // namespace Vorn
