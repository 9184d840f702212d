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

// The machine that makes each single-machine product; 0 for the products that have a page of
// their own.
struct MachineProduct {
    int32_t type;
    int32_t station;
};

constexpr MachineProduct MachineProducts[] = {
    { 93, 7 },   { 95, 8 },   { 97, 9 },   { 101, 13 }, { 103, 14 }, { 105, 15 }, { 119, 22 },
    { 121, 23 }, { 123, 24 }, { 131, 10 }, { 135, 12 }, { 136, 11 }, { 137, 4 },  { 138, 4 },
    { 139, 4 },  { 140, 6 },  { 141, 6 },  { 143, 6 },  { 144, 6 },  { 142, 5 },  { 145, 5 },
    { 146, 5 },  { 147, 5 },  { 148, 5 },  { 149, 5 },  { 150, 19 }, { 151, 20 }, { 152, 21 },
};

// Toppings a machine pours are shown as that machine.
int32_t PouringStation(int32_t type)
{
    switch (type) {
    case 31:
        return 3;
    case 35:
        return 30;
    case 48:
        return 28;
    case 49:
        return 29;
    default:
        return 0;
    }
}

} // namespace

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
    const int32_t machine = entry.mainType == 128 ? 16 : entry.mainType == 129 ? 17 : 18;
    AddParagraph(144);
    AddItem(Bowl);
    AddPlus();
    AddStation(machine);
    AddPlus();
    AddStation(12);
    AddEquals();
    AddItem(entry.mainType);
    AddParagraph(145);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddCondimentRecipe(const MenuItemInfo& entry)
{
    const int32_t machine = entry.mainType == 32 ? 25 : entry.mainType == 33 ? 26 : 27;
    AddParagraph(160);
    AddItem(0, 1, 7);
    AddPlus();
    AddStation(machine);
    AddEquals();
    AddItem(0, 1, 7, entry.mainType);
    AddParagraph(161);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddHotChocolateRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(146);
    AddItem(37);
    AddPlus();
    AddStation(12);
    AddPlus();
    AddStation(3);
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
    AddStation(22);
    AddPlus();
    AddStation(2);
    AddEquals();
    AddItem(113);
    AddParagraph(157);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddFloatRecipe(const MenuItemInfo& /*entry*/)
{
    AddParagraph(158);
    AddItem(20);
    AddPlus();
    AddStation(22);
    AddPlus();
    AddStation(7);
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
    AddStation(6);
    AddEquals();
    AddItem(141, 140);
    AddParagraph(173);
    LayoutPage();
    return true;
}

bool TutorialDialog::AddPastaRecipe(const MenuItemInfo& entry)
{
    int32_t text = 166;
    int32_t sauce = TomatoSauce;
    if (entry.prototype.Get() != nullptr && entry.prototype->IsComplex() &&
        static_cast<ComplexItem*>(entry.prototype.Get())->tally.GetCount(DinnerCheese) >= 1) {
        text = 169;
        sauce = DinnerCheese;
    }
    AddParagraph(text);
    AddItem(68);
    AddPlus();
    AddStation(6);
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
    AddStation(5);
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
    AddItem(PizzaDough, TomatoSauce, DinnerCheese);
    AddPlus();
    AddStation(5);
    AddEquals();
    RefPtr<ComplexItem> baked(new PizzaItem(true));
    baked->AddNewItem(PizzaDough, false);
    baked->AddNewItem(TomatoSauce, false);
    baked->AddNewItem(DinnerCheese, false);
    AddElement(*baked);
    LayoutPage();
    return true;
}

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
    int32_t station = 0;
    for (const MachineProduct& product : MachineProducts) {
        if (product.type == type)
            station = product.station;
    }
    if (station == 0)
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
    if (entry.prototype.Get() == nullptr || !entry.prototype->IsComplex())
        return false;
    AddParagraph(entry.recipeTextBefore);
    AddDishRow(entry.prototype.Get());
    AddParagraph(entry.recipeTextAfter);
    return true;
}

bool TutorialDialog::AddSamplerRecipe(const MenuItemInfo& entry)
{
    AddParagraph(entry.recipeTextBefore);
    if (entry.prototype.Get() != nullptr && entry.prototype->IsComplex()) {
        auto* tray = static_cast<ComplexItem*>(entry.prototype.Get());
        for (RefPtr<Item>& child : tray->children) {
            AddDishRow(child.Get());
            if (!rows.empty())
                rows.back().spacing = 20;
            NewRow();
        }
    }
    AddParagraph(entry.recipeTextAfter);
    return true;
}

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
    if (complex->type == Salad && parts.size() > 2 && parts[0]->type == Bowl && parts[1]->type == Lettuce) {
        start = 2;
        AddItem(Bowl, Lettuce);
        built->AddNewItem(Bowl, false);
        built->AddNewItem(Lettuce, false);
        first = false;
    }
    for (size_t i = start; i < parts.size(); ++i) {
        const int32_t type = parts[i]->type;
        const bool repeated = type == previous;
        previous = type;
        if (repeated || type == Plates || type == EnglishMuffinTopRaw || type == EnglishMuffinTop)
            continue;
        if (!first)
            AddPlus();
        first = false;
        built->AddNewItem(type, true);
        if (const int32_t station = PouringStation(type)) {
            AddStation(station);
            continue;
        }
        RefPtr<Item> copy(parts[i]->Clone());
        copy->SetCoordSet("belt", "");
        AddElement(*copy);
    }
    AddEquals();
    AddElement(*built);
    return true;
}

void TutorialDialog::AddItem(int32_t type1, int32_t type2, int32_t type3, int32_t type4, int32_t type5)
{
    RefPtr<Item> item;
    CombineItemTypes(item, type1, type2, type3, type4, type5);
    if (item.Get() == nullptr)
        return;
    item->CreateEffect();
    AddElement(*item);
}

void TutorialDialog::AddStation(int32_t stationType)
{
    RefPtr<Station> station = CreateStationForType(stationType);
    if (station.Get() != nullptr)
        AddElement(*station);
}

} // namespace Vorn
