#pragma once

#include "game/items/core/Item.h"

#include <cstdint>

namespace Vorn {

// The kitchen robot the robot station turns and flies about the board: a cel of its rotation
// strip, 28 pixels left of and 56 above its position. It is never dropped on a station.
class RobotItem : public Item {
public:
    RobotItem();

    // The jet under the robot (flickering while the board runs), the glow while hovered, then
    // the robot's cel, brightened while hovered.
    void Draw(Graphics& g) override;
    // Built from the strip's first cel; false while the strip is not loaded.
    bool PrepareGlow() override;
    // The cel's rectangle; no click minimum.
    void GetBounds(Rect& bounds) const override;
    // The rotation picture's pixel under the point, within one cel from the top-left corner.
    bool HitTest(int32_t px, int32_t py) override;
    bool IsDroppable() override;

    // Chooses the cel for a heading in radians (0 faces cel 60 degrees round the strip). While
    // the strip is not loaded the cel is 0.
    void SetDirection(float radians);

    int32_t direction = 0;
};

} // namespace Vorn
