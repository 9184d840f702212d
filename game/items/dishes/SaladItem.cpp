#include "game/items/dishes/SaladItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"

namespace Vorn {

namespace {

constexpr int32_t SaladType = 258;
constexpr int32_t Lettuce = 4;
constexpr int32_t Tomato = 5;
constexpr int32_t Onions = 8;
constexpr int32_t Olives = 9;
constexpr int32_t Croutons = 10;
constexpr int32_t GreenPeppers = 11;
constexpr int32_t Mushrooms = 12;
constexpr int32_t DinnerCheese = 64;
constexpr int32_t BaconBits = 89;
constexpr int32_t GreenOnions = 90;
constexpr int32_t Bowl = 57;
// Without a bowl the parts sit this far above the position.
constexpr int32_t BowlLessLift = 8;

constexpr int32_t BaseTypes[] = {Bowl, Lettuce, 32, 33, 34};
constexpr int32_t ToppingTypes[] = {GreenOnions, BaconBits, Mushrooms, GreenPeppers};

struct DisplayPair {
    int32_t from;
    int32_t to;
};

constexpr DisplayPair SaladPictures[] = {
    {Lettuce, 161},  {Tomato, 165},       {Onions, 164},    {Olives, 163},    {Croutons, 157},
    {GreenPeppers, 160}, {Mushrooms, 162}, {DinnerCheese, 158}, {BaconBits, 156}, {GreenOnions, 159},
};

} // namespace

int32_t SaladDisplayTypeFor(int32_t itemType)
{
    for (const DisplayPair& pair : SaladPictures) {
        if (pair.from == itemType)
            return pair.to;
    }
    return itemType;
}

SaladItem::SaladItem()
    : ComplexItem(SaladType, GetDishTypeSet(SaladType))
{
    drawsPowerups = false;
}

bool SaladItem::IsValid()
{
    if (tally.HasDuplicate())
        return false;
    const int32_t n = tally.total;
    const int32_t base = CountAmong(BaseTypes);
    const int32_t topping = CountAmong(ToppingTypes);
    const int32_t cheese = tally.GetCount(DinnerCheese);
    const int32_t sides = tally.GetCount(Croutons) + tally.GetCount(Olives);
    if (topping > 1)
        return false;
    if (topping == 1)
        return n == base + cheese + topping;
    if (tally.GetCount(Onions) > 0)
        return n == base + sides + tally.GetCount(Onions);
    if (tally.GetCount(Tomato) > 0)
        return n == base + sides + tally.GetCount(Tomato);
    if (cheese > 0)
        return n == base + sides + cheese;
    return true;
}

void SaladItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SaladDisplayTypeFor(child->type));
        child->layer = GetItemLayer(child->displayType);
    }
    SortChildren();
}

void SaladItem::Arrange()
{
    FPoint bowlAnchor;
    GetItemOffset(bowlAnchor, Bowl);
    const float dy = tally.GetCount(Bowl) > 0 ? -bowlAnchor.y : -static_cast<float>(BowlLessLift);
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SaladDisplayTypeFor(child->type));
        if (child->displayType == Bowl) {
            child->SetPosition(0.0f, 0.0f);
            continue;
        }
        const ItemCoords& record = table != nullptr ? table->Get(child->displayType) : defaults;
        child->SetPosition(static_cast<float>(record.absX + record.ox) - bowlAnchor.x,
                           static_cast<float>(record.absY + record.oy) + dy);
    }
    if (!children.empty())
        ArrangeDipsOver(*children.front());
}

int32_t SaladItem::GetTopExtent()
{
    if (children.empty())
        return 0;
    Item& first = *children.front();
    return static_cast<int32_t>(static_cast<float>(first.GetTopExtent()) - first.y);
}

ComplexItem* SaladItem::CreateEmpty()
{
    return new SaladItem();
}

} // namespace Vorn
