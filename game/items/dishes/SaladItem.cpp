/*
 * Decides which ingredients may share a salad, swaps them for their in-bowl pictures and places
 * them relative to the bowl. UpdateLayers sorts the parts by the layer of the picture shown, and
 * Arrange places each from that picture's coordinate record, with dips laid last over the first
 * part. The bowl is optional, both for validity and for layout.
 */
#include "game/items/dishes/SaladItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"

namespace Vorn {

namespace {

// Without a bowl the parts sit this far above the position.
constexpr int32_t BowlLessLift = 8;

// These go with any mix of the other ingredients, so IsValid adds them to every sum it checks.
constexpr int32_t BaseTypes[] = {ItemType::Bowl, ItemType::Lettuce, ItemType::Ketchup, ItemType::Mustard,
                                 ItemType::Ranch};
constexpr int32_t ToppingTypes[] = {ItemType::GreenOnions, ItemType::BaconBits, ItemType::Mushrooms,
                                    ItemType::GreenPeppers};

struct DisplayPair {
    int32_t from;
    int32_t to;
};

constexpr DisplayPair SaladPictures[] = {
    {ItemType::Lettuce, ItemType::SaladLettuce},     {ItemType::Tomato, ItemType::SaladTomato},
    {ItemType::Onions, ItemType::SaladOnions},       {ItemType::Olives, ItemType::SaladOlives},
    {ItemType::Croutons, ItemType::SaladCroutons},   {ItemType::GreenPeppers, ItemType::SaladGreenPeppers},
    {ItemType::Mushrooms, ItemType::SaladMushrooms}, {ItemType::DinnerCheese, ItemType::SaladCheese},
    {ItemType::BaconBits, ItemType::SaladBaconBits}, {ItemType::GreenOnions, ItemType::SaladGreenOnions},
};

} // namespace

int32_t SaladDisplayTypeFor(int32_t itemType)
{
    for (const DisplayPair& pair : SaladPictures) {
        if (pair.from == itemType)
            return pair.to;
    }
    // Types without a salad picture, such as the bowl, keep their own.
    return itemType;
}

SaladItem::SaladItem()
    : ComplexItem(ItemType::Salad, GetDishTypeSet(ItemType::Salad))
{
    // Draw calls DrawPowerups itself once the base dish is drawn, so the base is told to leave
    // them out.
    drawsPowerups = false;
}

void SaladItem::Draw(Graphics& g)
{
    ComplexItem::Draw(g);
    DrawPowerups(g);
}

bool SaladItem::IsValid()
{
    if (tally.HasDuplicate())
        return false;
    const int32_t n = tally.total;
    const int32_t base = CountAmong(BaseTypes);
    const int32_t topping = CountAmong(ToppingTypes);
    const int32_t cheese = tally.GetCount(ItemType::DinnerCheese);
    const int32_t sides = tally.GetCount(ItemType::Croutons) + tally.GetCount(ItemType::Olives);
    if (topping > 1)
        return false;
    // Each sum lists what may accompany the deciding ingredient; any other part makes n larger and
    // the salad is refused. A topping allows cheese but no croutons or olives.
    if (topping == 1)
        return n == base + cheese + topping;
    // Bowl, lettuce, tomato and olives give n = 4 and pass the tomato sum 2 + 1 + 1. Adding onions
    // makes n = 5, but the onion sum is still 2 + 1 + 1, so onions and tomato never mix.
    if (tally.GetCount(ItemType::Onions) > 0)
        return n == base + sides + tally.GetCount(ItemType::Onions);
    if (tally.GetCount(ItemType::Tomato) > 0)
        return n == base + sides + tally.GetCount(ItemType::Tomato);
    if (cheese > 0)
        return n == base + sides + cheese;
    return true;
}

void SaladItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SaladDisplayTypeFor(child->type));
        // The layer follows the picture, not the ingredient, so the display type has to be set
        // first.
        child->layer = GetItemLayer(child->displayType);
    }
    SortChildren();
}

void SaladItem::Arrange()
{
    FPoint bowlAnchor;
    GetItemOffset(bowlAnchor, ItemType::Bowl);
    // The bowl's anchor shifts parts sideways even when there is no bowl; only the vertical shift
    // differs. With a record height of 20 and an anchor of 12, a part stands at 8 in a bowl and at
    // 12 without one.
    const float dy = tally.GetCount(ItemType::Bowl) > 0 ? -bowlAnchor.y : -static_cast<float>(BowlLessLift);
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(SaladDisplayTypeFor(child->type));
        if (child->displayType == ItemType::Bowl) {
            child->SetPosition(0.0f, 0.0f);
            continue;
        }
        // With no coordinate table, every part but the bowl uses one default record and so lands
        // on the same spot.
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
    // Subtracting the first part's own height offset measures the extent from that part's
    // position, not from the salad's.
    return static_cast<int32_t>(static_cast<float>(first.GetTopExtent()) - first.y);
}

ComplexItem* SaladItem::CreateEmpty()
{
    return new SaladItem();
}

} // namespace Vorn
