#pragma once

#include "game/items/core/ComplexItem.h"

namespace Vorn {

// A bowl of soup with toppings: one soup, each topping once.
class SoupItem : public ComplexItem {
public:
    SoupItem();

    // As a dish draws, then the power-up row over it.
    void Draw(Graphics& g) override;
    // The dish's update, then every part's, so that the soup's steam keeps moving.
    void Update() override;
    bool IsValid() override;
    // Cheese, bacon bits and green onions show their soup pictures.
    void UpdateLayers() override;
    // Parts with an absolute place stand there, relative to the bowl's anchor; the rest stack.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
