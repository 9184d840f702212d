#pragma once

#include "game/items/core/ComplexItem.h"

namespace Vorn {

// Up to four rolls on a plate, or onions alone on it.
class ClownPlate : public ComplexItem {
public:
    ClownPlate();

    bool IsValid() override;
    // The plate shows as the big plate; parts take the layers of their "ClownPlate" places.
    void UpdateLayers() override;
    // Parts with a "ClownPlate" place stand there; the others take the default places in turn.
    void Arrange() override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
