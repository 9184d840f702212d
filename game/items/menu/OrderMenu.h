#pragma once

#include "game/items/core/ItemTypes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// What the order language asks of the menu catalogue: the catalogue implements it, tests stand in
// for it. A parser without a menu treats every type as available and every name as accepted, and
// knows no menu item names.
class OrderMenu {
public:
    virtual ~OrderMenu() = default;
    // Whether the kitchen can make the type now in the prune category (0 to 16).
    virtual bool IsTypeAvailable(int32_t type, int32_t category) const = 0;
    // The name filter: whether a named order (a chosen menu item) may be ordered.
    virtual bool AcceptsName(const std::string& name) const = 0;
    // The catalogue index of a menu item name; -1 when unknown.
    virtual int32_t GetIdByName(const std::string& name) const = 0;
};

// The menu item the player chose for the newest level, as the order language needs it to make
// sure it is ordered.
struct FeaturedEntry {
    // Entries of catalogue category 0 or 1 are never featured.
    int32_t catalogCategory = 0;
    // When not empty, items are matched by name.
    std::string name;
    int32_t mainType = ItemTypeNone;
    std::vector<int32_t> typeList;
    // Prune category; 0 matches any.
    int32_t category = 0;

    // The type is the main type or in the type list.
    bool HasKey(int32_t type) const
    {
        return type == mainType || std::find(typeList.begin(), typeList.end(), type) != typeList.end();
    }
};

} // namespace Vorn
