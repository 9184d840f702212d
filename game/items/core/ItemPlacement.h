#pragma once

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Rect.h"

#include <cstdint>
#include <string>

namespace Vorn {

class Image;

struct ItemCoords;

// The type's whole placement record: the defaults without a table or outside 0 to 263.
const ItemCoords& GetItemCoords(int32_t type);

// Placement values of an item type from the item-coordinates table the application has set.
// Without a table, or for a type outside 0 to 263, every value is 0.
int32_t GetItemHeight(int32_t type);
int32_t GetItemLayer(int32_t type);
void GetItemAdjust(FPoint& adjust, int32_t type);
// The anchor ("ox", "oy").
void GetItemOffset(FPoint& offset, int32_t type);
// The display value the coordinates table assigns to (name, kind), or kind when it assigns none
// (and when no table is set).
int32_t CoordsLookup(const std::string& name, int32_t kind);

// The front layer of the container a type is served in, drawn over the item's contents; null for
// every other type and while the picture is not extracted.
Image* GetContainerFrontImage(int32_t type);
// Its resource id, or RESOURCE_ID_COUNT when the type has none.
ResourceId GetContainerFrontImageId(int32_t type);

} // namespace Vorn
