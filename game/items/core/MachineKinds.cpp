/*
 * Keeps one constant table of what sets each kitchen machine apart and answers lookups on it. A
 * station type is turned into a row by subtracting the first kind's number, so the table must have
 * no gaps and follow the enum's order, which is checked at compile time. The family index is
 * counted from the same table, and nothing here changes at run time.
 */
#include "game/items/core/MachineKinds.h"

#include <cstddef>
#include <iterator>

namespace Vorn {

namespace {

using Family = MachineFamily;
using Step = MachineStep;

// One row a kind, in kind order: kind, family, layout ids, step, fizzy, fryer, pourer.
constexpr MachineKindInfo Machines[] = {
    { MachineKind::Shake, Family::Shake, { "milkshake", "fudgebg" }, Step::Mix },
    { MachineKind::Topping, Family::Topping, { "hotfudge", "fudgebg" }, Step::Pour },
    { MachineKind::Toaster, Family::Toaster, { "toaster" }, Step::Toast },
    { MachineKind::Oven, Family::Oven, { "oven1", "oven2" }, Step::Oven },
    { MachineKind::BoilingPot, Family::BoilingPot, { "pot1", "pot2" }, Step::Pot },
    { MachineKind::Cola, Family::Drink, { "cola" }, Step::Fill, true },
    { MachineKind::Orange, Family::Drink, { "orange" }, Step::Fill, true },
    { MachineKind::LemonLime, Family::Drink, { "lemonlime" }, Step::Fill, true },
    { MachineKind::Coffee, Family::Drink, { "coffee" }, Step::Fill },
    { MachineKind::Juice, Family::Drink, { "oj" }, Step::Fill },
    { MachineKind::Milk, Family::Drink, { "milk" }, Step::Fill },
    { MachineKind::Fries, Family::Sides, { "fries" }, Step::Fill, false, true },
    { MachineKind::OnionRings, Family::Sides, { "onionrings" }, Step::Fill, false, true },
    { MachineKind::CurlyFries, Family::Sides, { "curlyfries" }, Step::Fill, false, true },
    { MachineKind::Flakes, Family::Sides, { "flakes" }, Step::Fill, false, false, true },
    { MachineKind::FruityOs, Family::Sides, { "fruityos" }, Step::Fill, false, false, true },
    { MachineKind::Oatmeal, Family::Sides, { "oatmeal" }, Step::Fill },
    { MachineKind::ChickenSoup, Family::Sides, { "chickensoup" }, Step::Fill },
    { MachineKind::PotatoSoup, Family::Sides, { "potatosoup" }, Step::Fill },
    { MachineKind::TomatoSoup, Family::Sides, { "tomatosoup" }, Step::Fill },
    { MachineKind::Vanilla, Family::IceCream, { "vanilla" }, Step::Fill },
    { MachineKind::Chocolate, Family::IceCream, { "chocolate" }, Step::Fill },
    { MachineKind::Strawberry, Family::IceCream, { "strawberry" }, Step::Fill },
    { MachineKind::Ketchup, Family::Condiment, { "ketchup" }, Step::Pour },
    { MachineKind::Mustard, Family::Condiment, { "mustard" }, Step::Pour },
    { MachineKind::Ranch, Family::Condiment, { "ranch" }, Step::Pour },
    { MachineKind::Syrup, Family::Condiment, { "syrup" }, Step::Pour },
    { MachineKind::WhipCream, Family::Condiment, { "whipcream" }, Step::Pour },
    { MachineKind::Gravy, Family::Condiment, { "gravy" }, Step::Pour },
};

// Shared answer for numbers without a row; its defaults are no family, null layout ids and no
// step, so callers get a reference they can read without a null test.
constexpr MachineKindInfo NoMachine {};

// Number of the first row's kind, 2, since 0 and 1 are not machines; station type 8 (Orange) is
// therefore row 6.
constexpr int32_t First = MachineKindNumber(FirstMachineKind);

// Runs at compile time. A row out of place would make the lookup by subtraction hand out another
// machine's data without any error.
constexpr bool RowsInKindOrder()
{
    for (size_t i = 0; i < std::size(Machines); ++i) {
        if (MachineKindNumber(Machines[i].kind) != First + static_cast<int32_t>(i))
            return false;
    }
    return true;
}

static_assert(RowsInKindOrder(), "the machines' rows follow the kinds' numbers");
// The order check alone would still pass if rows were lacking at the end, so the count is compared
// too: 30 - 2 + 1 = 29 rows.
static_assert(std::size(Machines) == static_cast<size_t>(MachineKindNumber(LastMachineKind) - First + 1),
              "one row a kind");

} // namespace

const MachineKindInfo& GetMachineKindInfo(int32_t stationType)
{
    // The lower bound is tested first, so the subtraction is never done on a number below First
    // and cannot overflow or give a negative index.
    if (stationType < First || stationType - First >= static_cast<int32_t>(std::size(Machines)))
        return NoMachine;
    return Machines[stationType - First];
}

const MachineKindInfo& GetMachineKindInfo(MachineKind kind)
{
    return GetMachineKindInfo(MachineKindNumber(kind));
}

// Counts the rows of the same family that stand before the kind. Orange gives 1, as Cola comes
// first among the drinks; Flakes gives 3, after the three fryers of its family. Reordering kinds
// in the enum therefore changes these indexes.
int32_t IndexInFamily(MachineKind kind)
{
    const MachineKindInfo& info = GetMachineKindInfo(kind);
    if (info.family == MachineFamily::None)
        return -1;
    int32_t index = 0;
    for (const MachineKindInfo& row : Machines) {
        if (row.kind == kind)
            break;
        if (row.family == info.family)
            ++index;
    }
    return index;
}

// The words are string literals, so callers may keep the pointer and must not free it. A new step
// needs its own case here, or it falls through to the empty word.
const char* MachineStepName(MachineStep step)
{
    switch (step) {
    case MachineStep::Mix:
        return "mix";
    case MachineStep::Pour:
        return "pour";
    case MachineStep::Toast:
        return "toast";
    case MachineStep::Oven:
        return "oven";
    case MachineStep::Pot:
        return "pot";
    case MachineStep::Fill:
        return "fill";
    case MachineStep::None:
        break;
    }
    return "";
}

} // namespace Vorn
