#pragma once

#include <cstdint>
#include <vector>

namespace Vorn {
class ItemCatalog;
}

namespace Vorn::datagen {

// One way a dish comes onto a new player's menu: the catalogue entry picked, after the fewest
// entries chosen before it with which the catalogue offers it.
struct PickMenu {
    int32_t entry = 0;
    // The entries chosen before, in ascending order; the pick comes after them.
    std::vector<uint8_t> before;
    // The first level number it can be picked at.
    int32_t firstLevel = 1;
};

// The first levels offer fixed choices (none, then the lessons' machines) and are followed one by
// one; the bound below starts after them.
constexpr int32_t FixedOfferLevels = 4;

// Every dish entry (catalogue category 2 and up) that a new player of the first campaign can pick,
// each with every least menu it can be picked after: any menu a player holds when the entry is
// offered holds all of one of them. The bound of every way of picking, without following them
// one by one (they grow as the product of the categories' choices):
// - a category offers its first entries not chosen, the first always and a second when the offer
//   is topped up, so the entries before a pick are all chosen but at most one, and never one that
//   stops the topping up; which of them a player skipped is a least menu of its own;
// - the entries of other categories count only where the pick needs them to be offered (a sundae
//   before its toppings); where several would do, each is a least menu of its own;
// - tiers are left out, as a topped-up offer leaves them out;
// - the picks of the first FixedOfferLevels levels are followed one by one.
// Orders drawn under a least menu can ask for no more than under a menu that holds it. Leaves the
// catalogue's applied menu empty.
std::vector<PickMenu> LeastPickMenus(ItemCatalog& catalog);

} // namespace Vorn::datagen
