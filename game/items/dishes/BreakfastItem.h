#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A breakfast plate: at most two kinds of main food (waffles and pancakes count as kinds, and
// toppings alone stand for one of them), with the toppings each portion takes.
class BreakfastItem : public ComplexItem {
public:
    BreakfastItem();

    bool IsValid() override;
    // Plate pictures and "Breakfast" layers; counts the distinct main portions.
    void UpdateLayers() override;
    // Portions stand at the plate's named places, pieces of one food centred on theirs; toppings
    // sit at their waffle or pancake places on the portion below.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;

    // The picture a part shows on this plate.
    int32_t BreakfastDisplayTypeFor(int32_t itemType) const;

    // Distinct main portions, recomputed by every refresh.
    int32_t mainGroups = 0;
};

} // namespace Vorn
