#include "game/items/dishes/BreakfastSandwichItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

constexpr int32_t BreakfastSandwichType = 247;
constexpr int32_t Cheese = 3;
constexpr int32_t Bacon = 6;
constexpr int32_t EggFried = 43;
constexpr int32_t SausagePatty = 45;
constexpr int32_t EnglishMuffinRaw = 55;
constexpr int32_t EnglishMuffin = 139;
constexpr int32_t CheeseMelt = 154;
constexpr int32_t EnglishMuffinBottomRaw = 224;
constexpr int32_t EnglishMuffinTopRaw = 225;
constexpr int32_t EnglishMuffinBottom = 226;
constexpr int32_t EggFriedSandwich = 235;
constexpr int32_t Meats[] = {SausagePatty, Bacon};
constexpr int32_t HotFillings[] = {SausagePatty, EggFried, Bacon};
const char* const PlaceName = "BreakfastSandwich";

} // namespace

BreakfastSandwichItem::BreakfastSandwichItem()
    : ComplexItem(BreakfastSandwichType, GetDishTypeSet(BreakfastSandwichType))
{
    powerupOffsetY = 10;
}

bool BreakfastSandwichItem::IsValid()
{
    return !tally.HasDuplicate() && CountAmong(Meats) < 2;
}

void BreakfastSandwichItem::UpdateLayers()
{
    if (tally.GetCount(EnglishMuffinRaw) > 0 && tally.GetCount(EnglishMuffinTopRaw) == 0)
        AppendNewPart(EnglishMuffinTopRaw);
    const bool melts = CountAmong(HotFillings) > 0;
    for (RefPtr<Item>& child : children) {
        int32_t shown = child->type;
        switch (child->type) {
        case Cheese:
            shown = melts ? CheeseMelt : Cheese;
            break;
        case EggFried:
            shown = EggFriedSandwich;
            break;
        case EnglishMuffinRaw:
            shown = EnglishMuffinBottomRaw;
            break;
        case EnglishMuffin:
            shown = EnglishMuffinBottom;
            break;
        default:
            break;
        }
        child->SetDisplayType(shown);
        child->layer = GetItemSubCoords(shown, PlaceName).layer;
    }
    SortChildren();
}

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
