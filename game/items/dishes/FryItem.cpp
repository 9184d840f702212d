#include "game/items/dishes/FryItem.h"

#include "game/items/core/ItemTypeSet.h"

namespace Vorn {

namespace {

constexpr int32_t FryType = 253;
// The two containers and the six portions, small and large fries, onion rings and curly fries.
constexpr int32_t Holders[] = {21, 22, 100, 101, 102, 103, 104, 105};

} // namespace

FryItem::FryItem()
    : ComplexItem(FryType, GetDishTypeSet(FryType))
{
}

void FryItem::GetRectThunk(Rect& rect) const
{
    if (children.empty()) {
        GetRect(rect);
        return;
    }
    children.front()->GetHitRect(rect);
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
