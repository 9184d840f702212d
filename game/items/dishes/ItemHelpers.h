#pragma once

#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <string>

namespace Vorn {

class ComplexItem;
class Item;
class SandwichItem;
struct ItemCoords;

// Forwards to the program-wide combiner's Combine: a is the item offered, b the item already
// there, and the result takes b's place.
bool CombineItems(Item& a, Item& b, bool checkOnly, RefPtr<Item>& out);
// A plain item of the first type (ItemTypeNone included), then each later type up to the first
// ItemTypeNone combined onto it; a type that combines with nothing is left out.
RefPtr<Item>& CombineItemTypes(RefPtr<Item>& out, int32_t type1, int32_t type2 = ItemTypeNone,
                               int32_t type3 = ItemTypeNone, int32_t type4 = ItemTypeNone,
                               int32_t type5 = ItemTypeNone);
// Buns around the fillings the letters name (a bacon, b beef, c cheese, e egg, k chicken,
// l lettuce, t tomato), added through the sandwich's rules; other characters add nothing.
RefPtr<SandwichItem>& BuildSandwichFromCode(RefPtr<SandwichItem>& out, const std::string& code);
// A bowl with the vegetables the letters name (c croutons, l lettuce, o onions, t tomato,
// v olives), added through the salad's rules.
RefPtr<ComplexItem>& BuildSaladFromCode(RefPtr<ComplexItem>& out, const std::string& code);
// A plain item of the type, or a dish that counts it; a variant of 0 or more must match too (a
// dish then needs a part of that type and variant).
bool ItemHasType(Item& item, int32_t type, int32_t variant);
bool ItemHasAnyType(Item& item, const int32_t* types, int32_t count, int32_t variant);
// Ticks for a flight between the points at 10 pixels a tick, held to [minimum, maximum].
int32_t FlyDuration(const FPoint& from, const FPoint& to, int32_t minimum, int32_t maximum);

// The named sub-record of a type, or the type's own record when it has none of that name.
const ItemCoords& GetItemSubCoords(int32_t type, const std::string& name);
// The named sub-record, or null when the type has none of that name.
const ItemCoords* FindItemSubCoords(int32_t type, const std::string& name);

} // namespace Vorn
