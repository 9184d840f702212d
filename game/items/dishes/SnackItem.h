#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// A tray of nuggets or wings with vegetables, a small side and toys; one dip, only on a tray.
// The tray gets its front and each dip its cup as extra parts.
class SnackItem : public ComplexItem {
public:
    SnackItem();

    bool IsValid() override;
    // Snack pictures and their layers, then the tray front and dip cups once each.
    void UpdateLayers() override;
    // Parts stand in rows across the tray; the tray and its front at the dish's place.
    void Arrange() override;
    // The position plus the hot point offset of the tray type, whatever the tray holds.
    void GetHotPoint(FPoint& point) override;
    ComplexItem* CreateEmpty() override;

    // Adds a part of the decoration type when the source type is counted and the decoration is
    // not yet.
    void AddDecoration(int32_t sourceType, int32_t decorationType);
    // Small fries, onion rings or curly fries are counted.
    bool HasSmallSide() const;
};

// The picture a snack tray shows for an ingredient; every other type shows as itself.
int32_t SnackDisplayTypeFor(int32_t itemType);

} // namespace Vorn
