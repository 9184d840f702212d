// What the recipe page of each kind of menu entry shows: paragraphs of the string table and rows
// of real items and machines that read as ingredients plus machine equals product.
#include "game/screens/TutorialDialog.h"

#include "game/board/Station.h"
#include "game/board/stations/StationPresets.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/base/DualString.h"

namespace Vorn {

namespace {

// The shakes' entry is the one that brings the shake rule (its extra code), whatever its menu group.
constexpr int32_t ShakeCode = 18;
// These categories choose the page in AddRecipeContent; the numbers after them are item types that
// the rows are built from.
constexpr int32_t VegetableCategory = 24;
constexpr int32_t PastaCategory = 25;
constexpr int32_t PizzaCategory = 26;
constexpr int32_t PizzaDough = 81;
constexpr int32_t TomatoSauce = 63;
constexpr int32_t DinnerCheese = 64;
constexpr int32_t Bowl = 57;
constexpr int32_t Lettuce = 4;
constexpr int32_t Salad = 258;
constexpr int32_t Plates = 58;
constexpr int32_t EnglishMuffinTopRaw = 225;
constexpr int32_t EnglishMuffinTop = 227;

// The machine that makes each single-machine product; the products with a page of their own have
// none.
struct MachineProduct {
    int32_t type;
    MachineKind station;
};

// AddMachineRecipe searches this table by product type. A type that is not listed counts as having
// no machine, and its entry is then tried as an assembled dish.
constexpr MachineProduct MachineProducts[] = {
    { 93, MachineKind::Cola }, { 95, MachineKind::Orange }, { 97, MachineKind::LemonLime },
    { 101, MachineKind::Fries }, { 103, MachineKind::OnionRings }, { 105, MachineKind::CurlyFries },
    { 119, MachineKind::Vanilla }, { 121, MachineKind::Chocolate }, { 123, MachineKind::Strawberry },
    { 131, MachineKind::Coffee }, { 135, MachineKind::Milk }, { 136, MachineKind::Juice },
    { 137, MachineKind::Toaster }, { 138, MachineKind::Toaster }, { 139, MachineKind::Toaster },
    { 140, MachineKind::BoilingPot }, { 141, MachineKind::BoilingPot }, { 143, MachineKind::BoilingPot },
    { 144, MachineKind::BoilingPot }, { 142, MachineKind::Oven }, { 145, MachineKind::Oven },
    { 146, MachineKind::Oven }, { 147, MachineKind::Oven }, { 148, MachineKind::Oven },
    { 149, MachineKind::Oven }, { 150, MachineKind::ChickenSoup }, { 151, MachineKind::PotatoSoup },
    { 152, MachineKind::TomatoSoup },
};

// Toppings a machine pours are shown as that machine.
MachineKind PouringStation(int32_t type)
{
    // None tells AddDishRow to draw the part itself instead of a machine.
    switch (type) {
    case 31:
        return MachineKind::Topping;
    case 35:
        return MachineKind::Gravy;
    case 48:
        return MachineKind::Syrup;
    case 49:
        return MachineKind::WhipCream;
    default:
        return MachineKind::None;
    }
}

} // namespace

// Picks the page from the most specific test to the most general: single entries by string id,
// then the shake code and the categories, then machine products, and at last any assembled dish.
// Moving a general test up would take entries away from their special pages. False means that no
// page fits and nothing was added.
bool TutorialDialog::AddRecipeContent(const MenuItemInfo& entry)
{
    if (entry.stringId == StringId::Menu250) {
        AddSamplerRecipe(entry);
        return true;
    }
    if (entry.stringId == StringId::Menu378) {
        AddJamRecipe(entry);
        return true;
    }
    if (entry.extraCode == ShakeCode) {
        AddShakeRecipe(entry);
        return true;
    }
    if (entry.category == VegetableCategory && entry.name == "Veg_PeasCarrots") {
        AddVegetableRecipe(entry);
        return true;
    }
    if (entry.category == PastaCategory) {
        AddPastaRecipe(entry);
        return true;
    }
    if (entry.category == PizzaCategory) {
        AddPizzaBaseRecipe(entry);
        return true;
    }
    if (AddMachineRecipe(entry))
        return true;
    return AddDishRecipe(entry);
}

bool TutorialDialog::AddCerealRecipe(const MenuItemInfo& entry)
{
    // AddMachineRecipe sends types 128, 129 and 130 here, so the last branch stands for 130.
    const MachineKind machine = entry.mainType == 128   ? MachineKind::Flakes
                                : entry.mainType == 129 ? MachineKind::FruityOs
                                                        : MachineKind::Oatmeal;
    AddParagraph(144);
    AddItem(Bowl);
    AddPlus();
    AddStation(machine);
    AddPlus();
    AddStation(MachineKind::Milk);
    AddEquals();
    AddItem(entry.mainType);
    AddParagraph(145);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddCondimentRecipe(const MenuItemInfo& entry)
{
    // Only types 32, 33 and 34 arrive from AddMachineRecipe, which leaves 34 for the last branch.
    const MachineKind machine = entry.mainType == 32   ? MachineKind::Ketchup
                                : entry.mainType == 33 ? MachineKind::Mustard
                                                       : MachineKind::Ranch;
    AddParagraph(160);
    AddItem(0, 1, 7);
    AddPlus();
    AddStation(machine);
    AddEquals();
    // The product is the same combination as on the left side with the condiment's type added, so
    // the two pictures differ by the condiment alone.
    AddItem(0, 1, 7, entry.mainType);
    AddParagraph(161);
    LayoutPage();
    return true;
}

// The row is fixed and does not depend on the entry; changes to the menu entry do not reach this
// page. The shake, float and vegetable pages work the same way.
bool TutorialDialog::AddHotChocolateRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(146);
    AddItem(37);
    AddPlus();
    AddStation(MachineKind::Milk);
    AddPlus();
    AddStation(MachineKind::Topping);
    AddEquals();
    AddItem(132);
    AddParagraph(147);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddShakeRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(156);
    AddItem(20);
    AddPlus();
    AddStation(MachineKind::Vanilla);
    AddPlus();
    AddStation(MachineKind::Shake);
    AddEquals();
    AddItem(113);
    AddParagraph(157);
    LayoutPage();
    return true;
}

// The row starts like the shake's, with item 20 and the vanilla machine; the third step and the
// product are what differ.
bool TutorialDialog::AddFloatRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(158);
    AddItem(20);
    AddPlus();
    AddStation(MachineKind::Vanilla);
    AddPlus();
    AddStation(MachineKind::Cola);
    AddEquals();
    AddItem(99);
    AddParagraph(159);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddVegetableRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(172);
    AddItem(66);
    AddPlus();
    AddItem(65);
    AddPlus();
    AddStation(MachineKind::BoilingPot);
    AddEquals();
    // Types 141 and 140 are both boiling pot products in MachineProducts, shown here combined as
    // one item.
    AddItem(141, 140);
    AddParagraph(173);
    LayoutPage();
    return true;
}

// Shows two steps: item 68 is boiled into 144, then 144 is joined with the sauce. The sauce is
// read from the entry's prototype; without a complex prototype the page falls back to tomato
// sauce.
bool TutorialDialog::AddPastaRecipe(const MenuItemInfo& entry)
{
    int32_t text = 166;
    int32_t sauce = TomatoSauce;
    // The complex test must precede the cast, because tally is read through ComplexItem.
    if (entry.prototype.Get() != nullptr && entry.prototype->IsComplex() &&
        static_cast<ComplexItem*>(entry.prototype.Get())->tally.GetCount(DinnerCheese) >= 1) {
        // Each sauce has three consecutive paragraphs: tomato uses 166, 167 and 168, cheese 169,
        // 170 and 171. A new sauce needs such a run of three as well.
        text = 169;
        sauce = DinnerCheese;
    }
    AddParagraph(text);
    AddItem(68);
    AddPlus();
    AddStation(MachineKind::BoilingPot);
    AddEquals();
    AddItem(144);
    AddParagraph(text + 1);
    AddItem(144);
    AddPlus();
    AddItem(sauce);
    AddEquals();
    AddItem(144, sauce);
    AddParagraph(text + 2);
    LayoutPage();
    return true;
}

// Shows the unbaked base of dough, sauce and cheese, plus the entry's topping and the oven, equal
// to the pizza that MakePizza builds for that topping.
bool TutorialDialog::AddPizzaRecipe(const MenuItemInfo& entry)
{
    AddParagraph(162);
    RefPtr<Item> base;
    CombineItemTypes(base, PizzaDough, TomatoSauce, DinnerCheese);
    if (base.Get() != nullptr)
        AddElement(*base);
    AddPlus();
    AddItem(entry.mainType);
    AddPlus();
    AddStation(MachineKind::Oven);
    AddEquals();
    RefPtr<Item> pizza;
    MakePizza(pizza, entry.mainType, true);
    if (pizza.Get() != nullptr)
        AddElement(*pizza);
    AddParagraph(163);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddPizzaBaseRecipe(const MenuItemInfo& entry)
{
    // In the pizza category only the entry whose main type is the dough describes the base; the
    // others are toppings and get the topping page.
    if (entry.mainType != PizzaDough)
        return AddPizzaRecipe(entry);
    AddParagraph(164);
    AddItem(PizzaDough);
    AddPlus();
    AddItem(TomatoSauce);
    AddPlus();
    AddItem(DinnerCheese);
    AddEquals();
    AddItem(PizzaDough, TomatoSauce, DinnerCheese);
    AddParagraph(165);
    // The result of the first row is the starting item of the second, so both calls must name the
    // same three types.
    AddItem(PizzaDough, TomatoSauce, DinnerCheese);
    AddPlus();
    AddStation(MachineKind::Oven);
    AddEquals();
    // Built by hand because the oven's product has to be a PizzaItem made with its flag set, and
    // AddItem can pass nothing but item types.
    RefPtr<ComplexItem> baked(new PizzaItem(true));
    baked->AddNewItem(PizzaDough, false);
    baked->AddNewItem(TomatoSauce, false);
    baked->AddNewItem(DinnerCheese, false);
    AddElement(*baked);
    LayoutPage();
    return true;
}

// The entry's own dish row comes first, followed by a fixed row for the toaster product 139 with
// item 53. The result of AddDishRecipe is not checked, so without a complex prototype only the
// fixed row appears.
bool TutorialDialog::AddJamRecipe(const MenuItemInfo& entry)
{
    AddDishRecipe(entry);
    AddParagraph(183);
    AddItem(139);
    AddPlus();
    AddItem(53);
    AddEquals();
    AddItem(139, 53);
    return true;
}

// Types with a page of their own leave through the switch; the others are looked up in
// MachineProducts. Type 101, for example, gives a row with the fries machine and product 101.
bool TutorialDialog::AddMachineRecipe(const MenuItemInfo& entry)
{
    const int32_t type = entry.mainType;
    switch (type) {
    case 32:
    case 33:
    case 34:
        return AddCondimentRecipe(entry);
    case 99:
        return AddFloatRecipe(entry);
    case 128:
    case 129:
    case 130:
        return AddCerealRecipe(entry);
    case 132:
        return AddHotChocolateRecipe(entry);
    default:
        break;
    }
    MachineKind station = MachineKind::None;
    for (const MachineProduct& product : MachineProducts) {
        if (product.type == type)
            station = product.station;
    }
    // This return comes before anything is added, so AddDishRecipe can still start on an untouched
    // page.
    if (station == MachineKind::None)
        return false;
    AddParagraph(entry.recipeTextBefore);
    AddItem(GetParentItemType(type, type));
    AddPlus();
    AddStation(station);
    AddEquals();
    AddItem(type);
    LayoutPage();
    AddParagraph(entry.recipeTextAfter);
    return true;
}

bool TutorialDialog::AddDishRecipe(const MenuItemInfo& entry)
{
    // Simple items have no parts to list, and the test comes before the first paragraph so that a
    // refusal adds nothing.
    if (entry.prototype.Get() == nullptr || !entry.prototype->IsComplex())
        return false;
    AddParagraph(entry.recipeTextBefore);
    AddDishRow(entry.prototype.Get());
    AddParagraph(entry.recipeTextAfter);
    return true;
}

// Each child of the prototype is a dish with a row of its own, between the entry's two paragraphs.
// Without a complex prototype only the paragraphs remain, and the result is still true.
bool TutorialDialog::AddSamplerRecipe(const MenuItemInfo& entry)
{
    AddParagraph(entry.recipeTextBefore);
    if (entry.prototype.Get() != nullptr && entry.prototype->IsComplex()) {
        auto* tray = static_cast<ComplexItem*>(entry.prototype.Get());
        for (RefPtr<Item>& child : tray->children) {
            AddDishRow(child.Get());
            // The spacing is set before NewRow so that it applies to the row of the dish just
            // added; the empty test guards back().
            if (!rows.empty())
                rows.back().spacing = 20;
            NewRow();
        }
    }
    AddParagraph(entry.recipeTextAfter);
    return true;
}

// Walks the parts once, adding each to the row and to a second dish, built, that ends up as the
// product. For parts 58, 1, 1, 7 the row reads 1 plus 7, and built receives 58, 1 and 7. A null or
// simple dish returns false and adds nothing.
bool TutorialDialog::AddDishRow(Item* dish)
{
    if (dish == nullptr || !dish->IsComplex())
        return false;
    auto* complex = static_cast<ComplexItem*>(dish);
    RefPtr<ComplexItem> built(complex->CreateEmpty());
    int32_t previous = ItemTypeNone;
    bool first = true;
    size_t start = 0;
    const std::vector<RefPtr<Item>>& parts = complex->children;
    // A salad's bowl and lettuce are shown as one item, and the loop starts at the third part.
    // Clearing first makes that part begin with a plus sign. A salad with nothing beyond these two
    // takes the normal path, so its row is not left without separate parts.
    if (complex->type == Salad && parts.size() > 2 && parts[0]->type == Bowl && parts[1]->type == Lettuce) {
        start = 2;
        AddItem(Bowl, Lettuce);
        built->AddNewItem(Bowl, false);
        built->AddNewItem(Lettuce, false);
        first = false;
    }
    for (size_t i = start; i < parts.size(); ++i) {
        const int32_t type = parts[i]->type;
        // Only neighbours of the same type are merged: 1, 1, 7 shows 1 once, while 1, 7, 1 shows
        // it twice. previous is updated for skipped parts too, so a plate between two equal parts
        // keeps both.
        const bool repeated = type == previous;
        previous = type;
        // The plate goes without saying in the parts, but the finished dish stands on it: the
        // recipe's words and every order show a plated dish on its plate, as the player serves it.
        if (type == Plates && !repeated)
            built->AddNewItem(type, true);
        // The two muffin top types are left out of the row and of built; a plate is left out of
        // the row only, having been added just above.
        if (repeated || type == Plates || type == EnglishMuffinTopRaw || type == EnglishMuffinTop)
            continue;
        if (!first)
            AddPlus();
        first = false;
        // Must come before the machine check, because a poured topping leaves the loop early and
        // would otherwise be absent from the finished dish. Type 35 thus appears as the gravy
        // machine in the row and as itself in the product.
        built->AddNewItem(type, true);
        if (const MachineKind station = PouringStation(type); station != MachineKind::None) {
            AddStation(station);
            continue;
        }
        // The parts belong to the dish being described, so the belt coordinates are set on a copy
        // and the menu's prototype stays unchanged.
        RefPtr<Item> copy(parts[i]->Clone());
        copy->SetCoordSet("belt", "");
        AddElement(*copy);
    }
    AddEquals();
    AddElement(*built);
    return true;
}

// Combines the given types into one item and adds its picture. If the combination yields no item
// the call adds nothing, while plus and equals signs added by the caller remain.
void TutorialDialog::AddItem(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t type5)
{
    RefPtr<Item> item;
    CombineItemTypes(item, type1, type2, type3, type4, type5);
    if (item.Get() == nullptr)
        return;
    item->CreateEffect();
    AddElement(*item);
}

// A kind for which no station is created adds nothing to the row.
void TutorialDialog::AddStation(MachineKind kind)
{
    RefPtr<Station> station = CreateStationForType(MachineKindNumber(kind));
    if (station.Get() != nullptr)
        AddElement(*station);
}

} // namespace Vorn
