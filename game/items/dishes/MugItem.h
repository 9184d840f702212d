#pragma once

#include "game/items/core/ComplexItem.h"

namespace Vorn {

// A mug of hot chocolate with whipped cream on top; each part once.
class MugItem : public ComplexItem {
public:
    MugItem();

    // The dish's update, then every part's (the drink's steam).
    void Update() override;
    bool IsValid() override;
    // The drink stacks; whipped cream sits at its own place over the corner of the part below.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
