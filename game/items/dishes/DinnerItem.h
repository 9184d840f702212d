#pragma once

#include "game/items/core/ComplexItem.h"

#include <cstdint>

namespace Vorn {

// The dinner plate: one main (grilled meat, chicken strips, shrimp, meatloaf or lasagna) or a
// pasta, one side, one roll, gravy for each meat or mash, and boiled vegetables. Raw carrots and
// peas travel alone in the same class to the boiling pot. A plate of two or more features (pasta,
// main, roll, side) is a full plate: each food has its fixed place on it; otherwise parts stack.
class DinnerItem : public ComplexItem {
public:
    DinnerItem();

    // The dinner recipes; while classifying also records what the plate holds.
    bool IsValid() override;
    // Classifies, pours gravy on every base, gives the layers, sorts and picks the pictures.
    void UpdateLayers() override;
    void Arrange() override;
    // Query: whether boiled vegetables are there to stand for raw ones. Otherwise lets boiled
    // carrots and peas count as the raw ones in the work tally.
    bool SubstituteSources(bool queryOnly) override;
    bool IsRawOnly() override;
    // Marks the part; a marked gravy marks every gravy when there are several.
    void MarkPart(Item& child) override;
    ComplexItem* CreateEmpty() override;

    // Sets the four feature flags and fullPlate from the validity rules.
    void Classify();
    // Raw carrots and peas become boiled ones; the plate rebuilds when any changed.
    void BoilVegetables();
    // The picture of a part after a part of previousType (shrimp are counted down as shown).
    int32_t DinnerDisplayTypeFor(int32_t itemType, int32_t previousType);
    // The layer of a part, in the order the parts are met during one refresh.
    int32_t DinnerLayerFor(const Item& child);

    bool classifying = false;
    bool fullPlate = false;
    bool isPasta = false;
    bool hasMain = false;
    bool hasRoll = false;
    bool hasSides = false;

private:
    // What one refresh has met so far.
    int32_t gravyMet = 0;
    bool grilledMet = false;
    int32_t shrimpToShow = 0;
};

} // namespace Vorn
