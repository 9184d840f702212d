#pragma once

#include "game/items/core/ItemTypeIds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vorn {

// The ordered item types one dish class may contain, with a constant-time index from type id to
// position. A member's position here is its position in every IngredientCounts over the set, and
// the member order decides which ingredient a dish reports as extra or missing.
class ItemTypeSet {
public:
    // Members in the order given. Ids outside 0 to 263 are not members.
    ItemTypeSet(const int32_t* ids, int32_t count);

    // The position of the type, or -1 when it is not a member (always for ids outside 0 to 263).
    int32_t IndexOf(int32_t type) const;
    bool Contains(int32_t type) const { return IndexOf(type) != -1; }
    int32_t Size() const { return static_cast<int32_t>(members.size()); }
    // The member at a position 0 to Size() - 1.
    int32_t MemberAt(int32_t position) const;
    // Whether a dish of this set may take in the whole tally of a dish of that type.
    bool CanAbsorb(int32_t dishType) const;

    // Dish type ids whose tallies this set's dishes take in; filled once at start-up by the item
    // combiner, then read only.
    std::vector<int32_t> absorbs;

private:
    std::vector<int32_t> members;
    std::array<int32_t, ItemTypeCount> indexOf {};
};

// The program-wide set of a dish type, 246 to 262 (the group item, 254, shares the sandwich set);
// null for any other id. The sets are built on first use and live until exit.
ItemTypeSet* GetDishTypeSet(int32_t dishType);

} // namespace Vorn
