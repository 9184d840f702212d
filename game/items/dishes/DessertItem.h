#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A slice of cake or pie on a plate with cream and one kind of berry; each part once.
class DessertItem : public ComplexItem {
public:
    DessertItem();

    bool IsValid() override;
    // The cream shows as a dollop (the mug's picture), over everything else on the plate: the can
    // it is taken as would stand over the cake and hide it.
    void UpdateLayers() override;
    // Every part stacks at its type's adjust place; the plate shows as the small plate.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;

    // A plate with the dessert on it, unreferenced.
    static DessertItem* CreateOnPlate(int32_t dessertType);
};

} // namespace Vorn
