#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// Buns with fillings stacked bottom to top; dips stand beside the top layer. Buns, lettuce,
// tomato and each dip at most once; patties, cheese and bacon repeat freely.
class SandwichItem : public ComplexItem {
public:
    SandwichItem();

    bool IsValid() override;
    // Each child takes its type's layer, 20 more for every earlier copy of the type, so different
    // ingredients stack by the coordinates data and copies in the order they were added.
    void UpdateLayers() override;
    void Arrange() override;
    // The top layer's reach above the position; 0 without children.
    int32_t GetTopExtent() override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
