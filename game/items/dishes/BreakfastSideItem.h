#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// Toast (one or two slices), an English muffin or a donut on a plate, with bread spreads or
// donut toppings, never both.
class BreakfastSideItem : public ComplexItem {
public:
    BreakfastSideItem();

    bool IsValid() override;
    // Each part shows its picture on this base and takes its side-dish layer.
    void UpdateLayers() override;
    // The base and cheese stack; spreads and toppings sit at their places named after the base.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;

    // The picture a part shows with what the tally holds (ItemTypeNone: hidden in the donut's picture).
    int32_t BreakfastSideDisplayTypeFor(int32_t itemType) const;
    int32_t BreakfastSideLayerFor(const Item& child) const;
};

} // namespace Vorn
