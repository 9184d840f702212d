#include "game/items/dishes/BreakfastSideItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <iterator>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t BreakfastSideType = 248;
constexpr int32_t Cheese = 3;
constexpr int32_t Sprinkles = 30;
constexpr int32_t HotFudge = 31;
constexpr int32_t Butter = 47;
constexpr int32_t Jam = 53;
constexpr int32_t Sugar = 54;
constexpr int32_t Donut = 56;
constexpr int32_t PlateEntree = 58;
constexpr int32_t Toast = 137;
constexpr int32_t EnglishMuffin = 139;
constexpr int32_t MaxToast = 2;
constexpr int32_t NoPlace = -1000;
constexpr int32_t ToastOnly[] = {Toast};
constexpr int32_t DonutToppings[] = {Sprinkles, Donut, HotFudge, Sugar, Cheese};
constexpr int32_t BreadAndSpread[] = {EnglishMuffin, Toast, Butter};

bool Has(const IngredientCounts& counts, int32_t t)
{
    return counts.GetCount(t) > 0;
}

} // namespace

BreakfastSideItem::BreakfastSideItem()
    : ComplexItem(BreakfastSideType, GetDishTypeSet(BreakfastSideType))
{
    powerupOffsetY = 10;
}

int32_t BreakfastSideItem::BreakfastSideDisplayTypeFor(int32_t itemType) const
{
    const bool donut = Has(tally, Donut);
    // A spread alone on the plate shows its own picture.
    const bool alone = tally.total == tally.GetCount(PlateEntree) + 1;
    switch (itemType) {
    case Cheese:
        return donut ? 233 : Cheese;
    case Sprinkles:
        return donut ? 231 : Sprinkles;
    case HotFudge:
        return donut ? 232 : HotFudge;
    case Jam:
        if (donut)
            return ItemTypeNone;
        if (Has(tally, EnglishMuffin))
            return 212;
        return alone ? Jam : 213;
    case Sugar:
        if (donut)
            return ItemTypeNone;
        return alone ? Sugar : 214;
    case Donut:
        if (Has(tally, Sugar) && Has(tally, Jam))
            return 230;
        if (Has(tally, Sugar))
            return 228;
        return Has(tally, Jam) ? 229 : Donut;
    default:
        return itemType;
    }
}

int32_t BreakfastSideItem::BreakfastSideLayerFor(const Item& child) const
{
    switch (child.type) {
    case PlateEntree:
        return 0;
    case Donut:
    case Toast:
    case EnglishMuffin:
        return 1;
    case Sugar:
        return 2;
    case Jam:
        return 4;
    case Butter:
        return 5;
    case Cheese:
        return 9;
    case HotFudge:
        return 10;
    case Sprinkles:
        return 11;
    default:
        return GetItemLayer(child.type);
    }
}

bool BreakfastSideItem::IsValid()
{
    if (tally.HasDuplicateOutside(ToastOnly, static_cast<int32_t>(std::size(ToastOnly))))
        return false;
    const int32_t toast = tally.GetCount(Toast);
    if (toast > MaxToast)
        return false;
    const int32_t bases = tally.GetCount(EnglishMuffin) + tally.GetCount(Donut) + (toast > 0 ? 1 : 0);
    if (bases > 1)
        return false;
    if (Has(tally, Cheese) && Has(tally, HotFudge))
        return false;
    // Donut toppings and bread spreads do not mix.
    if (CountAmong(DonutToppings) > 0 && CountAmong(BreadAndSpread) > 0)
        return false;
    return !Has(tally, HotFudge) || Has(tally, Donut);
}

void BreakfastSideItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(BreakfastSideDisplayTypeFor(child->type));
        child->layer = BreakfastSideLayerFor(*child);
    }
    SortChildren();
}

void BreakfastSideItem::Arrange()
{
    std::string baseName;
    if (Has(tally, Toast))
        baseName = "Toast";
    else if (Has(tally, EnglishMuffin))
        baseName = "EnglishMuffin";
    else if (Has(tally, Donut))
        baseName = "Donut";
    float stackY = 0.0f;
    Point corner;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        if (child->displayType == ItemTypeNone)
            continue;
        const ItemCoords& shown = GetItemCoords(child->displayType);
        const bool spread = t == Sprinkles || t == HotFudge || t == Butter || t == Jam;
        if (spread && !baseName.empty()) {
            const ItemCoords& place = GetItemSubCoords(t, baseName);
            if (place.absX != NoPlace) {
                child->SetPosition(static_cast<float>(int64_t {corner.x} + place.absX + shown.ox),
                                   static_cast<float>(int64_t {corner.y} + place.absY + shown.oy));
                continue;
            }
        }
        child->SetPosition(0.0f, stackY);
        // Cheese lies on the base without raising the stack.
        if (t == Cheese)
            continue;
        child->GetImageTopLeft(corner);
        stackY -= static_cast<float>(shown.height);
    }
}

ComplexItem* BreakfastSideItem::CreateEmpty()
{
    return new BreakfastSideItem();
}

} // namespace Vorn
