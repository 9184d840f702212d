#pragma once

#include "game/resources/ResourceIds.h"

#include <cstddef>
#include <cstdint>

namespace Vorn {

// One row of a table that gives some item types a picture.
struct TypePicture {
    int32_t type;
    ResourceId picture;
};

// The picture the table gives the type, or RESOURCE_ID_COUNT when it lists no such type.
template <size_t Count>
ResourceId FindTypePicture(const TypePicture (&table)[Count], int32_t type)
{
    for (const TypePicture& row : table) {
        if (row.type == type)
            return row.picture;
    }
    return RESOURCE_ID_COUNT;
}

} // namespace Vorn
