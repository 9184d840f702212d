#pragma once

#include "game/items/core/ComplexItem.h"

#include "VornAppFramework/base/Rect.h"

namespace Vorn {

class Graphics;

// Items, dishes included, held together so that they draw, update and lay out as one (a menu
// entry that shows a combination). Never built by combining: it accepts nothing through the
// dish rules and changes only through AddChild.
class GroupItem : public ComplexItem {
public:
    GroupItem();

    // As a dish draws, clipped to clipRect (relative to the position) when clipped is set.
    void Draw(Graphics& g) override;
    // Updates every child; the group keeps no countdown of its own.
    void Update() override;
    // Every child lays out its own parts; the children keep their positions.
    void Arrange() override;
    Item* Clone() override;
    ComplexItem* CreateEmpty() override;

    // Appends the item; no tally, no flags, no refresh.
    void AddChild(Item& item);

    bool clipped = false;
    Rect clipRect;
};

} // namespace Vorn
