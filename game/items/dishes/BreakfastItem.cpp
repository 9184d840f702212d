/*
 * Decides which foods may share a breakfast plate, which picture each part shows and where it
 * stands. The checks read the tally of part types, while layering and placing walk the child
 * parts. UpdateLayers must run before Arrange: it sets the display types and layers, sorts the
 * children and counts the main portions, and Arrange picks the named places from that count. Most
 * pictures of toppings depend on what else is on the plate, so a change of parts calls for both
 * steps again.
 */
#include "game/items/dishes/BreakfastItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameState.h"

#include <string>

namespace Vorn {

namespace {

// An absX of this value means the table has no place for the topping; Arrange then puts the part
// down like an ordinary piece.
constexpr int32_t NoPlace = -1000;
constexpr int32_t Fruit[] = {ItemType::Apples, ItemType::Blueberries, ItemType::Strawberries};
// Foods that count towards the level's cap; waffles and pancakes are left out and have rules of
// their own in IsValid.
constexpr int32_t MainPieces[] = {ItemType::SausagePatty, ItemType::Bacon,     ItemType::SausageLink,
                                  ItemType::EggFried,     ItemType::Hashbrown, ItemType::HomeFries};
constexpr int32_t OneKindEach[] = {ItemType::HomeFries,   ItemType::Hashbrown,    ItemType::EggFried,
                                   ItemType::SausageLink, ItemType::SausagePatty, ItemType::Bacon};
// Types of which a plate holds one at most, and those it holds three of at most.
constexpr int32_t AtMostOne[] = {ItemType::PlateEntree, ItemType::Syrup,     ItemType::Butter, ItemType::WhipCream,
                                 ItemType::Sugar,       ItemType::HomeFries, ItemType::Bacon};
constexpr int32_t AtMostThree[] = {ItemType::Hashbrown, ItemType::EggFried, ItemType::SausageLink,
                                   ItemType::SausagePatty};
// The cap on main pieces grows by one every this many levels.
constexpr int32_t LevelsPerExtraPiece = 15;
constexpr int32_t BaseMainPieces = 3;
constexpr int32_t LastMainLayer = 19;
const char* const PlaceName = "Breakfast";

// The range test leans on the numeric order of the type ids: a type numbered between Butter and
// Strawberries becomes a topping here. Sugar is tested by itself.
bool IsTopping(int32_t t)
{
    return (t >= ItemType::Butter && t <= ItemType::Strawberries) || t == ItemType::Sugar;
}

// Layers 1 to 19 hold the main portions; parts on other layers never open a new portion in
// UpdateLayers or Arrange.
bool IsMainLayer(int32_t layer)
{
    return layer >= 1 && layer <= LastMainLayer;
}

} // namespace

BreakfastItem::BreakfastItem()
    : ComplexItem(ItemType::Breakfast, GetDishTypeSet(ItemType::Breakfast))
{
    powerupOffsetY = 10;
}

// Reads the tally, so the same part can change its picture when another is added; types without a
// case show as themselves.
int32_t BreakfastItem::BreakfastDisplayTypeFor(int32_t itemType) const
{
    switch (itemType) {
    case ItemType::Bacon:
        return ItemType::Bacon_Plate;
    case ItemType::EggFried:
        return ItemType::EggFried_Plate;
    case ItemType::SausagePatty:
        return ItemType::SausagePatty_Plate;
    case ItemType::Butter:
        // Syrup outweighs sugar: butter with sugar alone takes the sugared picture, but with sugar
        // and syrup it keeps its own.
        return tally.GetCount(ItemType::Sugar) > 0 && tally.GetCount(ItemType::Syrup) == 0 ? ItemType::Butter_Sugar
                                                                                           : ItemType::Butter;
    // Poured over a pancake or a waffle, syrup is a glossy run over its top: the bottle it is
    // taken as would stand over a waffle and hide it in the order.
    case ItemType::Syrup:
        return tally.GetCount(ItemType::Pancake) > 0 || tally.GetCount(ItemType::Waffle) > 0 ? ItemType::Syrup_Pancake
                                                                                              : ItemType::Syrup;
    // On a plate the cream is a dollop, as on a mug: the can it is taken as would hide the
    // waffle under it.
    case ItemType::WhipCream:
        return ItemType::WhipCream_Mug;
    case ItemType::Sugar:
        return ItemType::Sugar_Waffle;
    case ItemType::PlateEntree:
        return ItemType::PlateEntreeBig;
    default:
        return itemType;
    }
}

// Tests the whole plate as it stands and changes nothing in it; the portion that lone toppings
// stand for exists in local counts only.
bool BreakfastItem::IsValid()
{
    // The running board's level progress: the cap on main pieces grows with it.
    const int32_t progress = GetCurrentLevelProgress();
    // A negative progress skips the cap. Otherwise the division rounds down: progress 14 allows 3
    // pieces, 15 allows 4 and 30 allows 5.
    if (progress >= 0 && CountAmong(MainPieces) > progress / LevelsPerExtraPiece + BaseMainPieces)
        return false;

    const int32_t fruit = CountAmong(Fruit);
    int32_t waffles = tally.GetCount(ItemType::Waffle);
    int32_t pancakes = tally.GetCount(ItemType::Pancake);
    // Toppings alone stand for the portion they go on.
    if (waffles == 0 && pancakes == 0) {
        // Waffle toppings are tested first, so syrup with cream stands for a waffle, while syrup
        // alone stands for pancakes. The assumed portion then counts below: syrup, egg and bacon
        // make three kinds and are refused.
        if (fruit > 0 || tally.GetCount(ItemType::Sugar) > 0 || tally.GetCount(ItemType::WhipCream) > 0)
            waffles = 1;
        else if (tally.GetCount(ItemType::Butter) > 0 || tally.GetCount(ItemType::Syrup) > 0)
            pancakes = 1;
    }
    // Counts different foods, not pieces: three eggs and one bacon are two kinds.
    int32_t kinds = (waffles > 0 ? 1 : 0) + (pancakes > 0 ? 1 : 0);
    for (int32_t t : OneKindEach)
        kinds += tally.GetCount(t) > 0 ? 1 : 0;
    if (kinds > 2)
        return false;

    if (waffles > 2 || fruit > 1)
        return false;
    for (int32_t t : AtMostOne) {
        if (tally.GetCount(t) > 1)
            return false;
    }
    for (int32_t t : AtMostThree) {
        if (tally.GetCount(t) > 3)
            return false;
    }
    // Waffles go alone; pancakes take butter and syrup only.
    if (waffles > 0 && kinds > 1)
        return false;
    // Beside pancakes the limit for eggs drops from three to two.
    if (pancakes > 0 &&
        (tally.GetCount(ItemType::EggFried) > 2 || tally.GetCount(ItemType::Sugar) > 0 ||
         tally.GetCount(ItemType::WhipCream) > 0 || fruit > 0))
        return false;
    // This also holds for a plate without a waffle or pancake, where the toppings stand alone.
    if (tally.GetCount(ItemType::Butter) > 0 && (fruit > 0 || tally.GetCount(ItemType::WhipCream) > 0))
        return false;
    return true;
}

// Works in two passes: the first gives each child its picture and layer, the second, after the
// sort, counts runs of equal main layers into mainGroups.
void BreakfastItem::UpdateLayers()
{
    mainGroups = 0;
    for (RefPtr<Item>& child : children) {
        // The picture comes first because the layer is looked up by display type, not by the
        // part's own type.
        child->SetDisplayType(BreakfastDisplayTypeFor(child->type));
        child->layer = GetItemSubCoords(child->displayType, PlaceName).layer;
    }
    SortChildren();

    int32_t previousLayer = -1;
    bool portionFound = false;
    for (RefPtr<Item>& child : children) {
        // The first waffle, pancake or part above layer 19 settles the portion. If a topping at
        // layer 25 comes first, it is moved to 19 and counts as a portion; toppings after it keep
        // their layers and do not count.
        if (!portionFound &&
            (child->type == ItemType::Waffle || child->type == ItemType::Pancake || child->layer > LastMainLayer)) {
            portionFound = true;
            // Toppings alone count as one portion.
            if (child->layer > LastMainLayer)
                child->layer = LastMainLayer;
        }
        // Only a change of layer opens a portion, so three eggs on one layer count once. This
        // needs the sort to have brought equal layers together.
        if (child->layer != previousLayer && IsMainLayer(child->layer))
            ++mainGroups;
        previousLayer = child->layer;
    }
}

// Walks the sorted children with a running position px, py for pieces, while toppings hang from
// the corner of the last piece placed. The order of the children therefore decides what a topping
// lies on.
void BreakfastItem::Arrange()
{
    std::string portionName;
    if (tally.GetCount(ItemType::Waffle) > 0)
        portionName = "Waffle";
    else if (tally.GetCount(ItemType::Pancake) > 0)
        portionName = "Pancake";
    // Sums are kept in 64 bits so that adding several 32-bit table values cannot overflow before
    // the conversion to float.
    int64_t px = 0;
    int64_t py = 0;
    Point corner;
    int64_t toppingY = 0;
    int32_t previousLayer = -1;
    int32_t group = 0;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        const int32_t shownType = child->displayType;
        const ItemCoords& shown = GetItemCoords(shownType);
        if (IsTopping(t) && !portionName.empty()) {
            // Places are looked up by the part's own type, but the offsets ox and oy come from the
            // picture shown. Without an entry for the portion, the shown type's general
            // coordinates serve instead.
            const ItemCoords* found = FindItemSubCoords(t, portionName);
            const ItemCoords& place = found != nullptr ? *found : shown;
            if (place.absX != NoPlace) {
                child->SetPosition(static_cast<float>(int64_t {place.absX} + corner.x + shown.ox),
                                   static_cast<float>(int64_t {place.absY} + toppingY + shown.oy));
                // Each topping lifts the next by its height: after heights 6 and 4, the third is
                // placed 10 less in y than the first's base line.
                toppingY -= GetItemCoords(t).height;
                continue;
            }
        }
        const ItemCoords& piece = GetItemSubCoords(shownType, PlaceName);
        if (IsMainLayer(child->layer) && child->layer != previousLayer) {
            ++group;
            if (mainGroups > 1) {
                // Two portions use the places "Breakfast1" and "Breakfast2"; three or more use
                // names such as "Breakfast1b". A single portion takes no named place and goes on
                // from the running position.
                std::string placeName = PlaceName + std::to_string(group);
                if (mainGroups >= 3)
                    placeName += "b";
                const ItemCoords& portion = GetItemSubCoords(ItemType::PlateEntreeBig, placeName);
                px = portion.adjustX;
                py = portion.adjustY;
            } else if (shownType == ItemType::Pancake) {
                px += 1;
                py -= 3;
            }
            // Several pieces of one food are centred on the portion's place.
            const int64_t extra = tally.GetCount(t) - 1;
            // Steps back half the spread of the run. With adjustX 10 and three pieces, px drops by
            // 10, so from 0 the pieces stand at -10, 0 and 10.
            px -= piece.adjustX * extra / 2;
            py -= piece.adjustY * extra / 2;
        }
        child->SetPosition(static_cast<float>(px), static_cast<float>(py));
        // Asked for after the move, so that following toppings line up with this piece where it
        // now stands; toppingY starts afresh from its top.
        child->GetImageTopLeft(corner);
        toppingY = corner.y;
        px += piece.adjustX;
        py += int64_t {piece.adjustY} - piece.height;
        previousLayer = child->layer;
    }
}

ComplexItem* BreakfastItem::CreateEmpty()
{
    return new BreakfastItem();
}

} // namespace Vorn
