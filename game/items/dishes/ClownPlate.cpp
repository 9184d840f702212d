/*
 * Lays out a plate of rolls or onions. IsValid and Arrange both count the parts without the plate,
 * one to decide what fits and the other to choose where the default places begin. UpdateLayers
 * sorts the children, and Arrange hands out the default places in the order it finds them.
 */
#include "game/items/dishes/ClownPlate.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t MaxParts = 4;
// Stands in absX for a type that has no place of its own under PlaceName.
constexpr int32_t NoPlace = -1000;
constexpr int32_t OncePerPlate[] = {ItemType::PlateEntree, ItemType::Onions};
constexpr Point DefaultPlaces[] = {{0, -10}, {20, 0}, {-20, 0}, {0, 12}};
const char* const PlaceName = "ClownPlate";

} // namespace

ClownPlate::ClownPlate()
    : ComplexItem(ItemType::ClownPlate, GetDishTypeSet(ItemType::ClownPlate))
{
    powerupOffsetY = 10;
}

bool ClownPlate::IsValid()
{
    if (tally.HasDuplicateAmong(OncePerPlate, static_cast<int32_t>(std::size(OncePerPlate))))
        return false;
    const int32_t parts = tally.total - tally.GetCount(ItemType::PlateEntree);
    if (parts > MaxParts)
        return false;
    const int32_t onions = tally.GetCount(ItemType::Onions);
    // With onions present they must be the sole part: onions and one roll give parts 2 against
    // onions 1 and fail.
    return onions == 0 || parts == onions;
}

void ClownPlate::UpdateLayers()
{
    for (RefPtr<Item>& child : children) {
        child->SetDisplayType(child->type == ItemType::PlateEntree ? ItemType::PlateEntreeBig : child->type);
        child->layer = GetItemSubCoords(child->type, PlaceName).layer;
    }
    SortChildren();
}

void ClownPlate::Arrange()
{
    const int32_t parts = tally.total - tally.GetCount(ItemType::PlateEntree);
    // Two or three parts start beside the middle rather than at the top.
    size_t nextPlace = (parts == 2 || parts == 3) ? size_t {1} : size_t {0};
    for (RefPtr<Item>& child : children) {
        if (child->type == ItemType::PlateEntree) {
            child->SetPosition(0.0f, 0.0f);
            continue;
        }
        const ItemCoords& place = GetItemSubCoords(child->type, PlaceName);
        if (place.absX != NoPlace) {
            child->SetPosition(static_cast<float>(place.absX), static_cast<float>(place.absY));
        } else if (nextPlace < std::size(DefaultPlaces)) {
            // Among parts without a named place, a single one takes (0, -10), two take (20, 0) and
            // (-20, 0), three add (0, 12), and four use the whole table.
            const Point& spot = DefaultPlaces[nextPlace++];
            child->SetPosition(static_cast<float>(spot.x), static_cast<float>(spot.y));
        }
    }
}

ComplexItem* ClownPlate::CreateEmpty()
{
    return new ClownPlate();
}

} // namespace Vorn
