/*
 * Builds a mug dish whose parts may each occur once and places them from the bottom up. Arrange
 * walks the children in list order and keeps the picture corner of the last stacked part, from
 * which the whipped cream is placed, so the cream has to come after the part it sits on.
 */
#include "game/items/dishes/MugItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

constexpr int32_t NoPlace = -1000;

} // namespace

MugItem::MugItem()
    : ComplexItem(ItemType::Mug, GetDishTypeSet(ItemType::Mug))
{
    powerupOffsetY = 10;
}

void MugItem::Update()
{
    ComplexItem::Update();
    for (RefPtr<Item>& child : children)
        child->Update();
}

bool MugItem::IsValid()
{
    return !tally.HasDuplicate();
}

void MugItem::Arrange()
{
    Point corner;
    float stackY = 0.0f;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        // The display type is set first because the record read next, and so the height and place,
        // belongs to the picture shown.
        child->SetDisplayType(t == ItemType::WhipCream ? ItemType::WhipCream_Mug : t);
        const ItemCoords& shown = GetItemCoords(child->displayType);
        // Cream whose record lacks either coordinate falls through and stacks like any other part.
        if (t == ItemType::WhipCream && shown.absX != NoPlace && shown.absY != NoPlace) {
            // The cream's picture corner lands at its place from the corner of the part below.
            child->SetPosition(static_cast<float>(int64_t {corner.x} + shown.absX + shown.ox),
                               static_cast<float>(int64_t {corner.y} + shown.absY + shown.oy));
            continue;
        }
        // A part with no picture takes no room in the stack.
        if (child->displayType == ItemTypeNone)
            continue;
        child->SetPosition(0.0f, stackY);
        // Up is negative: after a part 40 high at 0, the next stands at -40.
        stackY -= static_cast<float>(shown.height);
        child->GetImageTopLeft(corner);
    }
}

ComplexItem* MugItem::CreateEmpty()
{
    return new MugItem();
}

} // namespace Vorn
