#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A bowl of vegetables with a dressing; each ingredient once, and a salad follows one recipe:
// one topping with cheese, or onions, tomato or cheese each with croutons and olives.
class SaladItem : public ComplexItem {
public:
    SaladItem();

    // The bowl and its parts, then the power-up icons, which the dish's own drawing leaves out.
    void Draw(Graphics& g) override;
    bool IsValid() override;
    // Each part shows its salad picture and takes that picture's layer.
    void UpdateLayers() override;
    // Parts sit at their salad places relative to the bowl's anchor; dips beside the first part.
    void Arrange() override;
    // The first part's reach above the position; 0 without children.
    int32_t GetTopExtent() override;
    ComplexItem* CreateEmpty() override;
};

// The picture a salad shows for an ingredient; every other type shows as itself.
int32_t SaladDisplayTypeFor(int32_t itemType);

} // namespace Vorn
