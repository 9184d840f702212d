#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A sundae cup with toppings: one sundae, each topping and dip once; a cherry and sprinkles may
// wait for the sundae, fudge and dips may not.
class SundaeItem : public ComplexItem {
public:
    SundaeItem();

    bool IsValid() override;
    // Toppings show their small or large picture and sit at their named places on the sundae.
    void Arrange() override;
    // The other's base type is this dish's first part's type.
    bool IsSameKind(Item& other) override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
