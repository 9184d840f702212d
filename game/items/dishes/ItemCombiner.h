#pragma once

#include "game/items/core/ComplexItem.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class Item;
class ItemTypeSet;

// Decides what happens when one item is put onto another, and creates items by type id. Holds
// one empty prototype of every buildable dish class in a fixed order: two items that several
// classes accept start the earliest. The prototypes' tallies are scratch space, so combining is
// not reentrant. Main thread only.
class ItemCombiner {
public:
    ItemCombiner() = default;
    virtual ~ItemCombiner();
    ItemCombiner(const ItemCombiner&) = delete;
    ItemCombiner& operator=(const ItemCombiner&) = delete;

    // Creates the prototypes in order, then links them. Once per run, after the item coordinates
    // are set (the links read their conveyor flags).
    void Init();
    // Each later prototype's set takes in an earlier one's dishes when the two sets share two or
    // more members and at least one shared member rides a conveyor.
    void LinkPrototypes();
    // a is the item offered, b the item already there; the result takes b's place and slot. A
    // dish among them takes the other when its rules allow; otherwise the first prototype that
    // accepts both starts a new dish of both. With checkOnly nothing changes. False (and out
    // untouched) when nothing accepts them.
    bool Combine(Item& a, Item& b, bool checkOnly, RefPtr<Item>& out);
    // The first prototype that accepts a and b; out (when given) receives a new empty dish of its
    // class.
    bool FindRecipe(Item& a, Item& b, RefPtr<ComplexItem>* out);
    // A dish type with a prototype gives its order form; any other type (the group item too) a
    // plain item; a type outside 0 to 263 gives null.
    RefPtr<Item>& CreateItem(RefPtr<Item>& out, int32_t type);
    // The set of the prototype of the dish type; null when none has it.
    ItemTypeSet* GetIngredientSet(int32_t dishType);
    void Clear();

    std::vector<RefPtr<ComplexItem>> prototypes;
};

// One prototype's answer: whether a dish of its class could start from a and b.
bool TryPrototype(ComplexItem& prototype, Item& a, Item& b, RefPtr<ComplexItem>* out);

// The program-wide combiner.
ItemCombiner& GetItemCombiner();

} // namespace Vorn
