/*
 * Offers shortcuts over the item and dish classes: combining through the shared combiner, building
 * dishes from type lists or letter codes, testing what an item contains, timing flights and
 * looking up named coordinate records. The builders fill the caller's pointer and return the same
 * reference. CombineItemTypes depends on the combiner's prototypes, while the two code builders
 * create their dish class directly.
 */
#include "game/items/dishes/ItemHelpers.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/dishes/SandwichItem.h"

#include "VornAppFramework/base/Numeric.h"

#include <cmath>
#include <initializer_list>

namespace Vorn {

namespace {

constexpr float FlyPixelsPerTick = 10.0f;

struct LetterType {
    char letter;
    int32_t type;
};

// The egg is no sandwich member, so its letter adds nothing; the mapping stays for codes that
// name it.
constexpr LetterType SandwichLetters[] = {
    {'a', ItemType::Bacon},        {'b', ItemType::BeefPatty}, {'c', ItemType::Cheese}, {'e', ItemType::EggFried},
    {'k', ItemType::ChickenPatty}, {'l', ItemType::Lettuce},   {'t', ItemType::Tomato},
};

constexpr LetterType SaladLetters[] = {
    {'c', ItemType::Croutons}, {'l', ItemType::Lettuce}, {'o', ItemType::Onions},
    {'t', ItemType::Tomato},   {'v', ItemType::Olives},
};

// A letter has a meaning only within its table: 'c' is cheese for a sandwich but croutons for a
// salad. A letter that is not listed gives ItemTypeNone, which AddLetters skips.
template <size_t N>
int32_t TypeForLetter(const LetterType (&letters)[N], char letter)
{
    for (const LetterType& entry : letters) {
        if (entry.letter == letter)
            return entry.type;
    }
    return ItemTypeNone;
}

template <size_t N>
void AddLetters(ComplexItem& dish, const LetterType (&letters)[N], const std::string& code)
{
    for (char letter : code) {
        const int32_t t = TypeForLetter(letters, letter);
        if (t != ItemTypeNone)
            dish.AddNewItem(t, false);
    }
}

} // namespace

bool CombineItems(Item& a, Item& b, bool checkOnly, RefPtr<Item>& out)
{
    return GetItemCombiner().Combine(a, b, checkOnly, out);
}

RefPtr<Item>& CombineItemTypes(RefPtr<Item>& out, int32_t type1, int32_t type2, int32_t type3, int32_t type4,
                               int32_t type5)
{
    out = new Item(type1);
    for (int32_t t : {type2, type3, type4, type5}) {
        // The first gap ends the list, so a type given after an ItemTypeNone is ignored.
        if (t == ItemTypeNone)
            break;
        RefPtr<Item> next(new Item(t));
        RefPtr<Item> combined;
        // When the current result is a dish that takes the new item, the combiner hands back that
        // same dish and nothing needs replacing. Two plain items give a new dish, which takes over
        // as the result.
        if (CombineItems(*next, *out, false, combined) && combined.Get() != out.Get())
            out = combined;
    }
    return out;
}

RefPtr<SandwichItem>& BuildSandwichFromCode(RefPtr<SandwichItem>& out, const std::string& code)
{
    out = new SandwichItem();
    out->BeginUpdate();
    // The order of the adds matters: code "bcl" offers bottom bun, beef patty, cheese, lettuce,
    // then top bun.
    out->AddNewItem(ItemType::BottomBun, false);
    AddLetters(*out, SandwichLetters, code);
    out->AddNewItem(ItemType::TopBun, false);
    out->EndUpdate(false);
    return out;
}

RefPtr<ComplexItem>& BuildSaladFromCode(RefPtr<ComplexItem>& out, const std::string& code)
{
    out = new SaladItem();
    out->AddNewItem(ItemType::Bowl, false);
    AddLetters(*out, SaladLetters, code);
    return out;
}

bool ItemHasType(Item& item, int32_t type, int32_t variant)
{
    if (!item.IsComplex())
        return item.type == type && (variant < 0 || item.variant == variant);
    // A dish is judged by its parts, not by its own type. The tally holds no variant, so a wanted
    // variant needs a second look among the children.
    auto& dish = static_cast<ComplexItem&>(item);
    return dish.tally.GetCount(type) >= 1 && (variant < 0 || dish.HasChild(type, variant));
}

bool ItemHasAnyType(Item& item, const int32_t* types, int32_t count, int32_t variant)
{
    // With a count of 0 the array is not read and the answer is false.
    for (int32_t i = 0; i < count; ++i) {
        if (ItemHasType(item, types[i], variant))
            return true;
    }
    return false;
}

int32_t FlyDuration(const FPoint& from, const FPoint& to, int32_t minimum, int32_t maximum)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The fraction is dropped before the limits apply: from (0, 0) to (30, 45) is about 54.1
    // pixels, or 5 ticks, and a minimum of 10 raises that to 10.
    const int32_t ticks = TruncToInt32(static_cast<double>(distance / FlyPixelsPerTick));
    if (ticks < minimum)
        return minimum;
    if (ticks > maximum)
        return maximum;
    return ticks;
}

const ItemCoords& GetItemSubCoords(int32_t type, const std::string& name)
{
    // The dereference relies on this form of the lookup falling back to the type's own record
    // instead of null.
    return *GetItemCoords(type).FindSubItem(name, false);
}

const ItemCoords* FindItemSubCoords(int32_t type, const std::string& name)
{
    return GetItemCoords(type).FindSubItem(name, true);
}

} // namespace Vorn
