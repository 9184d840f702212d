#pragma once

#include "game/items/core/ComplexItem.h"

#include <string>

namespace Vorn {

// The toaster's tray: up to two pieces side by side.
class ToasterItem : public ComplexItem {
public:
    ToasterItem();

    bool IsValid() override;
    // Two pieces swap places on every refresh; nothing else (no layers, no sort).
    void UpdateLayers() override;
    // The first piece at the position, each next one a step on by its type's "idx" and "idy".
    void Arrange() override;
    // Moves the tray and its pieces to the set; a raw muffin beside another piece while dragged
    // shows from the side. True when any picture changed.
    bool SetCoordSet(const std::string& set, const std::string& onlyIfSet) override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
