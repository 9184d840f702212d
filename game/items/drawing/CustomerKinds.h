#pragma once

#include "game/resources/ResourceIds.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

class Image;

// Customer kinds: 0 to 20, the kind's picture id minus that of IMAGE_CUSTOMER_ALIEN; -1 is none.
constexpr int32_t CustomerKindNone = -1;
constexpr int32_t CustomerKindCount = 21;

// The kind whose level-file name equals the text without regard to ASCII case; -1 for any other.
int32_t GetCustomerTypeByName(const std::string& name);

// The picture of a kind; RESOURCE_ID_COUNT (no picture) for a value outside 0 to 20, so that an
// unknown kind never borrows a neighbouring picture.
ResourceId GetCustomerKindImageId(int32_t kind);
// The loaded picture of the kind; null for a kind outside 0 to 20 or a picture not extracted.
Image* GetCustomerKindImage(int32_t kind);

// The display position of each kind (by kind), from the fixed display order of the pictures;
// screens that introduce customers sort them by it.
const std::array<int32_t, CustomerKindCount>& CustomerOrderIndex();

} // namespace Vorn
