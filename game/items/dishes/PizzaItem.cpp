/*
 * Keeps the rules, pictures and placement of a pizza in its unbaked and baked states. The baked
 * flag steers validity, the picture of each part and matching, so a change to it has to be
 * followed by a rebuild. UpdateLayers picks pictures and sorts the parts by layer, and Arrange
 * then places them by those pictures. Players start from CreateEmpty, orders from CreateForOrder.
 */
#include "game/items/dishes/PizzaItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include <initializer_list>

namespace Vorn {

namespace {

// Marks a coordinate record that has no absolute place.
constexpr int32_t NoPlace = -1000;
constexpr int32_t Toppings[] = {ItemType::Pepperoni, ItemType::Mushrooms, ItemType::GreenPeppers, ItemType::Olives};
constexpr int32_t BakeParts[] = {ItemType::PizzaDough, ItemType::DinnerCheese, ItemType::TomatoSauce};

struct ToppingPictures {
    int32_t type;
    int32_t unbaked;
    int32_t baked;
};

constexpr ToppingPictures ToppingLooks[] = {
    {ItemType::Olives, ItemType::PizzaOlivesUC, ItemType::PizzaOlivesC},
    {ItemType::GreenPeppers, ItemType::PizzaGreenPeppersUC, ItemType::PizzaGreenPeppersC},
    {ItemType::Mushrooms, ItemType::PizzaMushroomsUC, ItemType::PizzaMushroomsC},
    {ItemType::Pepperoni, ItemType::PizzaPepperoniUC, ItemType::PizzaPepperoniC},
};

} // namespace

PizzaItem::PizzaItem(bool isBaked)
    : ComplexItem(ItemType::Pizza, GetDishTypeSet(ItemType::Pizza))
    , baked(isBaked)
{
    powerupOffsetY = 10;
}

bool PizzaItem::IsValid()
{
    // No part is required, so cheese alone is valid. Dough with olives and mushrooms is not, since
    // two toppings are counted.
    if (tally.HasDuplicate() || CountAmong(Toppings) > 1)
        return false;
    return baked || tally.GetCount(ItemType::WhipCream) == 0;
}

void PizzaItem::UpdateLayers()
{
    const int32_t dough = tally.GetCount(ItemType::PizzaDough);
    // The part count feeds into the pictures, so adding one part can change how the others look.
    const int32_t n = tally.total;
    for (RefPtr<Item>& child : children) {
        const int32_t t = child->type;
        int32_t shown = t;
        for (const ToppingPictures& look : ToppingLooks) {
            if (look.type == t)
                shown = baked ? look.baked : look.unbaked;
        }
        // Unbaked sauce keeps its plain picture only while it is the sole part. Cheese keeps its
        // own only on dough with nothing else: dough and cheese (n is 2) show plain cheese, and
        // adding sauce (n is 3) switches both to their pizza pictures.
        if (t == ItemType::TomatoSauce)
            shown = baked ? ItemTypeNone : (n < 2 ? ItemType::TomatoSauce : ItemType::PizzaTomatoSauce);
        else if (t == ItemType::DinnerCheese)
            shown = baked ? ItemTypeNone : (dough > 0 && n == 2 ? ItemType::DinnerCheese : ItemType::PizzaCheese);
        else if (t == ItemType::PizzaDough && baked)
            shown = ItemType::CheesePizza;
        child->SetDisplayType(shown);
        // Plain sauce and cheese on the dough take the layers of their pizza pictures.
        int32_t layerType = shown;
        if (shown == ItemType::TomatoSauce)
            layerType = ItemType::PizzaTomatoSauce;
        else if (shown == ItemType::DinnerCheese)
            layerType = ItemType::PizzaCheese;
        child->layer = GetItemLayer(layerType);
    }
    SortChildren();
}

void PizzaItem::Arrange()
{
    float stackY = 0.0f;
    for (RefPtr<Item>& child : children) {
        const ItemCoords& shown = GetItemCoords(child->displayType);
        // The horizontal coordinate alone decides whether the part has a fixed place. Only parts
        // without one raise the stack.
        if (shown.absX == NoPlace) {
            child->SetPosition(0.0f, stackY);
            stackY -= static_cast<float>(shown.height);
        } else {
            child->SetPosition(static_cast<float>(shown.absX), static_cast<float>(shown.absY));
        }
    }
    if (!children.empty())
        ArrangeDipsOver(*children.front());
}

Item* PizzaItem::Clone()
{
    auto* copy = static_cast<PizzaItem*>(ComplexItem::Clone());
    if (baked) {
        // CreateEmpty gives an unbaked pizza, so the copy needs the flag set. The rebuild comes
        // after it because IsValid and UpdateLayers both read the flag.
        copy->baked = true;
        copy->Rebuild();
    }
    return copy;
}

bool PizzaItem::Matches(Item& other)
{
    auto* pizza = dynamic_cast<PizzaItem*>(&other);
    // The baked state is compared here because the tally counts parts only and cannot tell the two
    // states apart.
    if (other.type != ItemType::Pizza || pizza == nullptr || pizza->baked != baked)
        return false;
    return ComplexItem::Matches(other);
}

ComplexItem* PizzaItem::CreateEmpty()
{
    return new PizzaItem(false);
}

ComplexItem* PizzaItem::CreateForOrder()
{
    return new PizzaItem(true);
}

bool PizzaItem::IsReadyToBake() const
{
    // IsValid allows each part once, so a count of 3 means one of each. Toppings do not enter the
    // count.
    return CountAmong(BakeParts) == 3;
}

RefPtr<Item>& MakePizza(RefPtr<Item>& out, int32_t topping, bool baked)
{
    // The baked state is given before the first part is added, so each add is judged and pictured
    // under the final state.
    RefPtr<PizzaItem> pizza(new PizzaItem(baked));
    for (int32_t t : {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, topping}) {
        if (t != ItemTypeNone)
            pizza->AddNewItem(t, false);
    }
    out = pizza;
    return out;
}

} // namespace Vorn
