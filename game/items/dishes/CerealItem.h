#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// An oatmeal bowl, with or without milk, and one kind of fruit.
class CerealItem : public ComplexItem {
public:
    CerealItem();

    bool IsValid() override;
    // A bowl without milk counts as one with milk, so that the availability check finds it.
    void LoadWork() override;
    // The bowl at the position; fruit at its "Cereal" place from the bowl's picture corner.
    void Arrange() override;
    // The bowl's front, over the fruit.
    void DrawFront(Graphics& g) override;
    ComplexItem* CreateEmpty() override;

    // A bowl of oatmeal with milk and the fruit, unreferenced.
    static CerealItem* CreateOatmeal(int32_t fruitType);
};

} // namespace Vorn
