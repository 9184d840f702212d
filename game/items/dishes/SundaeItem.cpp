#include "game/items/dishes/SundaeItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"

#include <iterator>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t SundaeType = 261;
constexpr int32_t Cherry = 29;
constexpr int32_t Sprinkles = 30;
constexpr int32_t HotFudge = 31;
constexpr int32_t HotFudgeSmall = 181;
constexpr int32_t SprinklesSmall = 177;
constexpr int32_t SprinklesFudgeSmall = 178;
constexpr int32_t SprinklesLarge = 179;
constexpr int32_t SprinklesFudgeLarge = 180;
constexpr int32_t NoPlace = -1000;
constexpr int32_t SingleParts[] = {Cherry, Sprinkles, HotFudge, 32, 33, 34};
constexpr int32_t Sundaes[] = {118, 119, 120, 121, 122, 123};
constexpr int32_t Dips[] = {32, 33, 34};

bool IsSmallSundae(int32_t t)
{
    return t == 118 || t == 120 || t == 122;
}

} // namespace

SundaeItem::SundaeItem()
    : ComplexItem(SundaeType, GetDishTypeSet(SundaeType))
{
}

bool SundaeItem::IsValid()
{
    if (tally.HasDuplicateAmong(SingleParts, static_cast<int32_t>(std::size(SingleParts))))
        return false;
    const int32_t sundaes = CountAmong(Sundaes);
    if (sundaes > 1)
        return false;
    if (sundaes == 0 && (tally.GetCount(HotFudge) > 0 || CountAmong(Dips) > 0))
        return false;
    return true;
}

void SundaeItem::Arrange()
{
    if (children.empty())
        return;
    const bool large = !IsSmallSundae(children.front()->type);
    const bool sprinkles = tally.GetCount(Sprinkles) > 0;
    const bool fudge = tally.GetCount(HotFudge) > 0;
    FPoint anchor;
    GetItemOffset(anchor, children.front()->displayType);
    static const ItemCoordsTable empty;
    const ItemCoordsTable* table = GetItemCoordsTable();
    if (table == nullptr)
        table = &empty;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        std::string place;
        if (t == HotFudge) {
            child->SetDisplayType(large ? HotFudge : HotFudgeSmall);
            place = large ? "Large" : "Small";
        } else if (t == Sprinkles) {
            if (large)
                child->SetDisplayType(fudge ? SprinklesFudgeLarge : SprinklesLarge);
            else
                child->SetDisplayType(fudge ? SprinklesFudgeSmall : SprinklesSmall);
            place = std::string(large ? "Large" : "Small") + (fudge ? "Fudge" : "");
        } else if (t == Cherry) {
            place = std::string(large ? "Large" : "Small") + (fudge || sprinkles ? "WithTopping" : "");
        }
        const ItemCoords& sub = table->GetSubItem(t, place);
        if (place.empty() || sub.absX == NoPlace || sub.absY == NoPlace) {
            child->SetPosition(0.0f, 0.0f);
            continue;
        }
        const ItemCoords& shown = table->Get(child->displayType);
        child->SetPosition(static_cast<float>(shown.ox + sub.absX) - anchor.x,
                           static_cast<float>(shown.oy + sub.absY) - anchor.y);
    }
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
