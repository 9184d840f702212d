/*
 * Handles a plate with one base, toast, English muffin or donut, and what goes on it. Spreads are
 * drawn as parts of their own on bread, but sugar and jam on a donut are folded into the donut's
 * picture and their own parts show nothing. UpdateLayers sets pictures and order first; Arrange
 * then stacks the parts and sets spreads at places measured from the part last stacked.
 */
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

constexpr int32_t MaxToast = 2;
constexpr int32_t NoPlace = -1000;
// Toast is the one type that may be repeated on this plate.
constexpr int32_t ToastOnly[] = {ItemType::Toast};
constexpr int32_t DonutToppings[] = {ItemType::Sprinkles, ItemType::Donut, ItemType::HotFudge, ItemType::Sugar,
                                     ItemType::Cheese};
constexpr int32_t BreadAndSpread[] = {ItemType::EnglishMuffin, ItemType::Toast, ItemType::Butter};

bool Has(const IngredientCounts& counts, int32_t t)
{
    return counts.GetCount(t) > 0;
}

} // namespace

BreakfastSideItem::BreakfastSideItem()
    : ComplexItem(ItemType::BreakfastSide, GetDishTypeSet(ItemType::BreakfastSide))
{
    powerupOffsetY = 10;
}

// Chooses by the tally, so pictures depend on the whole plate and must be set again when a part is
// added.
int32_t BreakfastSideItem::BreakfastSideDisplayTypeFor(int32_t itemType) const
{
    const bool donut = Has(tally, ItemType::Donut);
    // A spread alone on the plate shows its own picture.
    const bool alone = tally.total == tally.GetCount(ItemType::PlateEntree) + 1;
    switch (itemType) {
    case ItemType::Cheese:
        return donut ? ItemType::DonutCheese : ItemType::Cheese;
    case ItemType::Sprinkles:
        return donut ? ItemType::DonutSprinkles : ItemType::Sprinkles;
    case ItemType::HotFudge:
        return donut ? ItemType::DonutFudge : ItemType::HotFudge;
    case ItemType::Jam:
        // The donut's own picture shows the jam, so the part is hidden with ItemTypeNone, which
        // Arrange skips.
        if (donut)
            return ItemTypeNone;
        if (Has(tally, ItemType::EnglishMuffin))
            return ItemType::Jam_EnglishMuffin;
        // With one plate and one jam the total is 2 and the jam is alone; with a slice of toast
        // the total is 3 and it shows as spread.
        return alone ? ItemType::Jam : ItemType::Jam_Toast;
    case ItemType::Sugar:
        if (donut)
            return ItemTypeNone;
        return alone ? ItemType::Sugar : ItemType::Sugar_Waffle;
    case ItemType::Donut:
        // Both fillings are tested before either one, or a donut with sugar and jam would show the
        // sugar only.
        if (Has(tally, ItemType::Sugar) && Has(tally, ItemType::Jam))
            return ItemType::DonutSugarJam;
        if (Has(tally, ItemType::Sugar))
            return ItemType::DonutSugar;
        return Has(tally, ItemType::Jam) ? ItemType::DonutJam : ItemType::Donut;
    default:
        return itemType;
    }
}

// Goes by the part's own type, not its picture, so hidden parts get a layer too. Bases at 1 come
// before the spreads, which need the base's corner in Arrange.
int32_t BreakfastSideItem::BreakfastSideLayerFor(const Item& child) const
{
    switch (child.type) {
    case ItemType::PlateEntree:
        return 0;
    case ItemType::Donut:
    case ItemType::Toast:
    case ItemType::EnglishMuffin:
        return 1;
    case ItemType::Sugar:
        return 2;
    case ItemType::Jam:
        return 4;
    case ItemType::Butter:
        return 5;
    case ItemType::Cheese:
        return 9;
    case ItemType::HotFudge:
        return 10;
    case ItemType::Sprinkles:
        return 11;
    default:
        return GetItemLayer(child.type);
    }
}

bool BreakfastSideItem::IsValid()
{
    if (tally.HasDuplicateOutside(ToastOnly, static_cast<int32_t>(std::size(ToastOnly))))
        return false;
    const int32_t toast = tally.GetCount(ItemType::Toast);
    if (toast > MaxToast)
        return false;
    // Toast adds one base whether there are one or two slices; two slices and a muffin give 2 and
    // are refused.
    const int32_t bases =
        tally.GetCount(ItemType::EnglishMuffin) + tally.GetCount(ItemType::Donut) + (toast > 0 ? 1 : 0);
    if (bases > 1)
        return false;
    if (Has(tally, ItemType::Cheese) && Has(tally, ItemType::HotFudge))
        return false;
    // Donut toppings and bread spreads do not mix.
    if (CountAmong(DonutToppings) > 0 && CountAmong(BreadAndSpread) > 0)
        return false;
    // Jam is in neither list above, so it may join a donut or bread. Hot fudge needs a donut,
    // while sprinkles may lie on the plate without one.
    return !Has(tally, ItemType::HotFudge) || Has(tally, ItemType::Donut);
}

void BreakfastSideItem::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(BreakfastSideDisplayTypeFor(child->type));
        child->layer = BreakfastSideLayerFor(*child);
    }
    SortChildren();
}

// Stacked parts move stackY and corner on; spreads with a place only read the corner, so they
// neither raise the stack nor shift each other.
void BreakfastSideItem::Arrange()
{
    std::string baseName;
    if (Has(tally, ItemType::Toast))
        baseName = "Toast";
    else if (Has(tally, ItemType::EnglishMuffin))
        baseName = "EnglishMuffin";
    else if (Has(tally, ItemType::Donut))
        baseName = "Donut";
    float stackY = 0.0f;
    Point corner;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        // A hidden part is not positioned and adds no height.
        if (child->displayType == ItemTypeNone)
            continue;
        const ItemCoords& shown = GetItemCoords(child->displayType);
        // Sugar is not among these, so when visible it is stacked like a base.
        const bool spread =
            t == ItemType::Sprinkles || t == ItemType::HotFudge || t == ItemType::Butter || t == ItemType::Jam;
        if (spread && !baseName.empty()) {
            const ItemCoords& place = GetItemSubCoords(t, baseName);
            // Without a place under this base the spread drops to the stacking below.
            if (place.absX != NoPlace) {
                child->SetPosition(static_cast<float>(int64_t {corner.x} + place.absX + shown.ox),
                                   static_cast<float>(int64_t {corner.y} + place.absY + shown.oy));
                continue;
            }
        }
        child->SetPosition(0.0f, stackY);
        // Cheese lies on the base without raising the stack.
        if (t == ItemType::Cheese)
            continue;
        // Cheese has left the loop step by now, so fudge or sprinkles that follow it still measure
        // from the donut's corner. For stacked parts of heights 4 and 6, the next one stands at
        // -10.
        child->GetImageTopLeft(corner);
        stackY -= static_cast<float>(shown.height);
    }
}

ComplexItem* BreakfastSideItem::CreateEmpty()
{
    return new BreakfastSideItem();
}

} // namespace Vorn
