/*
 * Combines two items into a dish and creates items by type, using one empty prototype for each
 * buildable dish class. Combine first offers one item to a dish among the two; failing that,
 * FindRecipe asks the prototypes in order through TryPrototype, and the first that accepts both
 * makes the empty dish that Combine then fills. Init has to run before this, since an empty
 * prototype list starts no dish and sends CreateItem to the plain factory.
 */
#include "game/items/dishes/ItemCombiner.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/BreakfastItem.h"
#include "game/items/dishes/BreakfastSandwichItem.h"
#include "game/items/dishes/BreakfastSideItem.h"
#include "game/items/dishes/CerealItem.h"
#include "game/items/dishes/ClownPlate.h"
#include "game/items/dishes/DessertItem.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/FryItem.h"
#include "game/items/dishes/MugItem.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/dishes/SnackItem.h"
#include "game/items/dishes/SoupItem.h"
#include "game/items/dishes/SundaeItem.h"
#include "game/items/dishes/ToasterItem.h"

namespace Vorn {

namespace {

using PrototypeFactory = ComplexItem* (*)();

template <typename Dish>
ComplexItem* MakeDish()
{
    return new Dish();
}

// The pizza's constructor takes its baked state, so the MakeDish template cannot build it.
ComplexItem* MakeUnbakedPizza()
{
    return new PizzaItem(false);
}

// The prototype order is a game rule: the earliest class that accepts two items wins.
const PrototypeFactory PrototypeOrder[] = {
    MakeDish<SandwichItem>,          // 257
    MakeDish<SaladItem>,             // 258
    MakeDish<FryItem>,               // 253
    MakeDish<SnackItem>,             // 259
    MakeDish<BreakfastSideItem>,     // 248
    MakeDish<DessertItem>,           // 251
    MakeDish<BreakfastSandwichItem>, // 247
    MakeDish<BreakfastItem>,         // 246
    MakeDish<SundaeItem>,            // 261
    MakeDish<DinnerItem>,            // 252
    MakeUnbakedPizza,                // 256
    MakeDish<SoupItem>,              // 260
    MakeDish<CerealItem>,            // 249
    MakeDish<ToasterItem>,           // 262
    MakeDish<MugItem>,               // 255
    MakeDish<ClownPlate>,            // 250
};

// Without a coordinate table every type counts as riding, which leaves the number of shared
// members as the only test for a link.
bool RidesConveyor(int32_t itemType)
{
    const ItemCoordsTable* table = GetItemCoordsTable();
    return table == nullptr || table->Get(itemType).conveyor;
}

} // namespace

ItemCombiner::~ItemCombiner() = default;

void ItemCombiner::Init()
{
    for (PrototypeFactory make : PrototypeOrder)
        prototypes.emplace_back(make());
    LinkPrototypes();
}

void ItemCombiner::LinkPrototypes()
{
    for (size_t i = 0; i < prototypes.size(); ++i) {
        ItemTypeSet* later = GetIngredientSet(prototypes[i]->type);
        if (later == nullptr)
            continue;
        // Only prototypes before i are tried, so links run one way: the salad's set can take in
        // the sandwich type, but the sandwich's set never takes in the salad type.
        for (size_t j = 0; j < i; ++j) {
            const ItemTypeSet* earlier = prototypes[j]->tally.GetTypeSet();
            if (earlier == nullptr)
                continue;
            int32_t shared = 0;
            bool conveyor = false;
            for (int32_t k = 0; k < later->Size(); ++k) {
                const int32_t member = later->MemberAt(k);
                if (earlier->Contains(member)) {
                    ++shared;
                    conveyor = conveyor || RidesConveyor(member);
                }
            }
            if (shared >= 2 && conveyor)
                later->absorbs.push_back(prototypes[j]->type);
        }
    }
}

bool ItemCombiner::Combine(Item& a, Item& b, bool checkOnly, RefPtr<Item>& out)
{
    // Read before anything changes, because the result must stand in b's place even when a is the
    // dish that receives.
    const float placeX = b.x;
    const float placeY = b.y;
    const int32_t slot = b.slotIndex;
    // a receives only when it is a dish and b is not. With two dishes, or two plain items, b is
    // the receiver.
    const bool aLeads = a.IsComplex() && !b.IsComplex();
    Item& receiver = aLeads ? a : b;
    Item& other = aLeads ? b : a;

    if (receiver.IsComplex()) {
        auto& dish = static_cast<ComplexItem&>(receiver);
        if (checkOnly) {
            if (dish.CanAccept(other, true))
                return true;
        } else if (dish.AddItem(other, true)) {
            dish.slotIndex = slot;
            dish.SetPosition(placeX, placeY);
            out = &dish;
            return true;
        }
    }

    // A dish that refused the other item still gets here, so the pair may yet start a dish of
    // another class.
    RefPtr<ComplexItem> made;
    if (!FindRecipe(other, receiver, checkOnly ? nullptr : &made))
        return false;
    if (checkOnly)
        return true;
    made->slotIndex = slot;
    made->SetPosition(placeX, placeY);
    made->BeginUpdate();
    // The receiver goes in before the offered item. The prototype has already counted both
    // together, so the results of the two adds are not read.
    made->AddItem(receiver, false);
    made->AddItem(other, false);
    made->EndUpdate(false);
    out = made;
    return true;
}

bool ItemCombiner::FindRecipe(Item& a, Item& b, RefPtr<ComplexItem>* out)
{
    for (RefPtr<ComplexItem>& prototype : prototypes) {
        if (TryPrototype(*prototype, a, b, out))
            return true;
    }
    return false;
}

// Both items are counted into the same tally, so IsValid judges them together. The tally is
// cleared on entry, not on exit, because a refusal can leave one item counted from the previous
// try.
bool TryPrototype(ComplexItem& prototype, Item& a, Item& b, RefPtr<ComplexItem>* out)
{
    if (prototype.tally.total > 0)
        prototype.tally.Clear();
    if (!prototype.CountItem(a) || !prototype.CountItem(b))
        return false;
    const bool ok = prototype.IsValid();
    if (ok && out != nullptr)
        *out = prototype.CreateEmpty();
    return ok;
}

RefPtr<Item>& ItemCombiner::CreateItem(RefPtr<Item>& out, int32_t type)
{
    for (RefPtr<ComplexItem>& prototype : prototypes) {
        if (prototype->type == type) {
            // The order form can differ from the prototype: the pizza prototype is unbaked, but
            // this gives a baked pizza.
            out = prototype->CreateForOrder();
            return out;
        }
    }
    // The qualifier is needed, since inside the class the bare name finds this method instead of
    // the free function.
    out = Vorn::CreateItem(type);
    return out;
}

ItemTypeSet* ItemCombiner::GetIngredientSet(int32_t dishType)
{
    // The prototype list decides the answer, so before Init and after Clear every type gives null.
    for (RefPtr<ComplexItem>& prototype : prototypes) {
        if (prototype->type == dishType)
            return GetDishTypeSet(dishType);
    }
    return nullptr;
}

void ItemCombiner::Clear()
{
    prototypes.clear();
}

ItemCombiner& GetItemCombiner()
{
    // Built on the first call, with no prototypes until Init is called on it.
    static ItemCombiner combiner;
    return combiner;
}

} // namespace Vorn
