#include "game/items/dishes/CerealItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/dishes/ItemHelpers.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/graphics/Graphics.h"

namespace Vorn {

namespace {

constexpr int32_t CerealType = 249;
constexpr int32_t OatmealBowl = 127;
constexpr int32_t OatmealMilkBowl = 130;
constexpr int32_t Bowls[] = {OatmealMilkBowl, OatmealBowl};
constexpr int32_t Fruit[] = {50, 51, 52};
constexpr TypeSubstitution MilkForBowl[] = {{OatmealBowl, OatmealMilkBowl}};

bool IsFruit(int32_t t)
{
    return t >= 50 && t <= 52;
}

} // namespace

CerealItem::CerealItem()
    : ComplexItem(CerealType, GetDishTypeSet(CerealType))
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
        child->SetPosition(static_cast<float>(int64_t {corner.x} + place.absX + shown.ox),
                           static_cast<float>(int64_t {corner.y} + place.absY + shown.oy));
    }
}

void CerealItem::DrawFront(Graphics& g)
{
    if (children.empty())
        return;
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
    dish->AddNewItem(OatmealMilkBowl, false);
    dish->AddNewItem(fruitType, false);
    return dish;
}

} // namespace Vorn
