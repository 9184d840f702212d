/*
 * Shows one portion or container of fries with its dips. The first child stands for the whole
 * dish: it gives the hit rectangle, the base for the dips and the type used for comparison, so the
 * holder has to come first.
 */
#include "game/items/dishes/FryItem.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

namespace Vorn {

namespace {

// The two containers and the six portions, small and large fries, onion rings and curly fries.
constexpr int32_t Holders[] = {ItemType::SmallSideCont,   ItemType::LargeSideCont,   ItemType::SmallFries,
                               ItemType::LargeFries,      ItemType::SmallOnionRings, ItemType::LargeOnionRings,
                               ItemType::SmallCurlyFries, ItemType::LargeCurlyFries};

} // namespace

FryItem::FryItem()
    : ComplexItem(ItemType::Fry, GetDishTypeSet(ItemType::Fry))
{
}

void FryItem::GetRectThunk(Rect& rect) const
{
    if (children.empty()) {
        GetRect(rect);
        return;
    }
    children.front()->GetHitRect(rect);
    // The child's rectangle is relative to the dish, so the dish's position is added.
    rect.x += static_cast<int32_t>(x);
    rect.y += static_cast<int32_t>(y);
}

bool FryItem::IsValid()
{
    return !tally.HasDuplicate() && CountAmong(Holders) < 2;
}

void FryItem::Arrange()
{
    for (RefPtr<Item>& child : children)
        child->SetPosition(0.0f, 0.0f);
    // Runs after the reset to the origin, which would otherwise undo the places of the dips.
    if (!children.empty())
        ArrangeDipsOver(*children.front());
}

bool FryItem::IsSameKind(Item& other)
{
    return other.GetBaseType() == GetFirstChildType();
}

ComplexItem* FryItem::CreateEmpty()
{
    return new FryItem();
}

} // namespace Vorn
