#pragma once

#include "game/items/core/ComplexItem.h"

namespace Vorn {

// An English muffin with egg, cheese, lettuce and one of sausage or bacon; each part once. The
// raw muffin gains its top half as a part of its own.
class BreakfastSandwichItem : public ComplexItem {
public:
    BreakfastSandwichItem();

    bool IsValid() override;
    // Adds the muffin's top once, gives the parts their sandwich pictures and the layers of
    // their "BreakfastSandwich" places.
    void UpdateLayers() override;
    // Stacks every part by its "BreakfastSandwich" place.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
