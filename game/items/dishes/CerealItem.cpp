/*
 * Assembles a bowl of oatmeal with fruit and keeps the pieces lined up while it is drawn. The
 * order of the children matters: Arrange measures fruit from the corner of the bowl it met earlier
 * in the same loop, and DrawFront uses the first child as the bowl. CreateOatmeal therefore adds
 * the bowl before the fruit.
 */
#include "game/items/dishes/CerealItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

namespace {

constexpr int32_t Bowls[] = {ItemType::OatmealMilkBowl, ItemType::OatmealBowl};
constexpr int32_t Fruit[] = {ItemType::Apples, ItemType::Blueberries, ItemType::Strawberries};
constexpr TypeSubstitution MilkForBowl[] = {{ItemType::OatmealBowl, ItemType::OatmealMilkBowl}};

// Relies on the fruit types being neighbours in ItemType: a type added between apples and
// strawberries would be placed as fruit.
bool IsFruit(int32_t t)
{
    return t >= ItemType::Apples && t <= ItemType::Strawberries;
}

} // namespace

CerealItem::CerealItem()
    : ComplexItem(ItemType::Cereal, GetDishTypeSet(ItemType::Cereal))
{
    powerupOffsetY = 10;
}

bool CerealItem::IsValid()
{
    return CountAmong(Bowls) <= 1 && CountAmong(Fruit) < 2;
}

void CerealItem::LoadWork()
{
    tally.LoadWork();
    static_cast<void>(tally.SubstituteWork(MilkForBowl, 1));
}

void CerealItem::Arrange()
{
    Point corner;
    for (RefPtr<Item>& child : children) {
        if (!IsFruit(child->type)) {
            child->SetPosition(0.0f, 0.0f);
            child->GetImageTopLeft(corner);
            continue;
        }
        const ItemCoords& place = GetItemSubCoords(child->type, "Cereal");
        const ItemCoords& shown = GetItemCoords(child->displayType);
        // The sums are made in 64 bits, so large coordinates cannot overflow before the conversion
        // to float.
        child->SetPosition(static_cast<float>(int64_t {corner.x} + place.absX + shown.ox),
                           static_cast<float>(int64_t {corner.y} + place.absY + shown.oy));
    }
}

void CerealItem::DrawFront(Graphics& g)
{
    if (children.empty())
        return;
    // The position is truncated once, so the second Translate undoes exactly the first.
    const int32_t dx = TruncToInt32(static_cast<double>(x));
    const int32_t dy = TruncToInt32(static_cast<double>(y));
    g.Translate(dx, dy);
    children.front()->DrawFront(g);
    g.Translate(-dx, -dy);
}

ComplexItem* CerealItem::CreateEmpty()
{
    return new CerealItem();
}

CerealItem* CerealItem::CreateOatmeal(int32_t fruitType)
{
    auto* dish = new CerealItem();
    dish->AddNewItem(ItemType::OatmealMilkBowl, false);
    dish->AddNewItem(fruitType, false);
    return dish;
}

} // namespace Vorn
