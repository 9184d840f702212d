#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A pizza: dough, sauce, cheese, at most one topping, each part once; whipped cream only once
// baked. Baking changes every part's picture, and a baked pizza never matches an unbaked one.
class PizzaItem : public ComplexItem {
public:
    explicit PizzaItem(bool isBaked);

    bool IsValid() override;
    // Pictures by what lies on the dough and whether it is baked; baked sauce and cheese are
    // hidden under one cheese-pizza picture.
    void UpdateLayers() override;
    // Parts with an absolute place stand there; the rest stack from the position up.
    void Arrange() override;
    // A baked pizza's copy is baked and rebuilt.
    Item* Clone() override;
    // Only another pizza with the same baked state and the same tally.
    bool Matches(Item& other) override;
    // Unbaked: what the player builds.
    ComplexItem* CreateEmpty() override;
    // Baked: what customers order.
    ComplexItem* CreateForOrder() override;

    // Dough, cheese and sauce together count exactly 3; the oven asks.
    bool IsReadyToBake() const;

    bool baked = false;
};

// A pizza of dough, sauce, cheese and the topping (none for ItemTypeNone), added through its rules.
RefPtr<Item>& MakePizza(RefPtr<Item>& out, int32_t topping, bool baked);

} // namespace Vorn
