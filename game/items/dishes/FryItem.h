#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A side container with fries or onion rings: one container or one portion, each type once,
// dips on top.
class FryItem : public ComplexItem {
public:
    FryItem();

    void GetRectThunk(Rect& rect) const override;
    bool IsValid() override;
    void Arrange() override;
    // The other's base type is this dish's first part's type.
    bool IsSameKind(Item& other) override;
    ComplexItem* CreateEmpty() override;
};

} // namespace Vorn
