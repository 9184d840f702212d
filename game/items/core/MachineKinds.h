#pragma once

#include <array>
#include <cstdint>

namespace Vorn {

// The kinds of kitchen machine. The numbers are the station types the kitchens, the catalogue and
// the stations keep (0 is no machine, 1 the customer), so a kind keeps its number.
enum class MachineKind : int32_t {
    None = 0,
    Shake = 2,
    Topping,
    Toaster,
    Oven,
    BoilingPot,
    Cola,
    Orange,
    LemonLime,
    Coffee,
    Juice,
    Milk,
    Fries,
    OnionRings,
    CurlyFries,
    Flakes,
    FruityOs,
    Oatmeal,
    ChickenSoup,
    PotatoSoup,
    TomatoSoup,
    Vanilla,
    Chocolate,
    Strawberry,
    Ketchup,
    Mustard,
    Ranch,
    Syrup,
    WhipCream,
    Gravy,
};

constexpr MachineKind FirstMachineKind = MachineKind::Shake;
constexpr MachineKind LastMachineKind = MachineKind::Gravy;

// The machines built from one preset, sharing its places and sounds.
enum class MachineFamily { None, Shake, Topping, Toaster, Oven, BoilingPot, Drink, Sides, IceCream, Condiment };

// What a dish goes through at a machine, in the words of the tools that list the steps.
enum class MachineStep { None, Mix, Pour, Toast, Oven, Pot, Fill };

struct MachineKindInfo {
    MachineKind kind = MachineKind::None;
    MachineFamily family = MachineFamily::None;
    // The layout ids the machine places; null where there is no second one.
    std::array<const char*, 2> layoutIds {};
    MachineStep step = MachineStep::None;
    // A soda machine: the drink fizzes in the cup, with the soda sounds.
    bool fizzy = false;
    // A fryer: pieces drop into its oil basket.
    bool fryer = false;
    // A cereal machine: pieces pour into the bowl.
    bool pourer = false;
};

constexpr int32_t MachineKindNumber(MachineKind kind)
{
    return static_cast<int32_t>(kind);
}

// The row of a station type; a type that is no machine gets the row of MachineKind::None (no
// family, no layout ids).
const MachineKindInfo& GetMachineKindInfo(int32_t stationType);
const MachineKindInfo& GetMachineKindInfo(MachineKind kind);
// The place of the kind among its family's kinds in kind order, from 0; -1 for no machine.
int32_t IndexInFamily(MachineKind kind);
// The lower-case word of a step ("mix", "pour", "toast", "oven", "pot", "fill"); "" for none.
const char* MachineStepName(MachineStep step);

} // namespace Vorn
