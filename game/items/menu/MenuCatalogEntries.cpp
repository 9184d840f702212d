// The built-in catalogue entries. Player profiles save entry indices, so rows are only ever
// appended: moving one changes every saved menu.

#include "game/items/menu/MenuCatalog.h"

#include "game/items/dishes/BreakfastItem.h"
#include "game/items/dishes/BreakfastSandwichItem.h"
#include "game/items/dishes/BreakfastSideItem.h"
#include "game/items/dishes/CerealItem.h"
#include "game/items/dishes/DessertItem.h"
#include "game/items/dishes/DinnerItem.h"
#include "game/items/dishes/FryItem.h"
#include "game/items/dishes/GroupItem.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/MugItem.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/dishes/SoupItem.h"
#include "game/items/dishes/SundaeItem.h"

#include "VornAppFramework/base/KelException.h"

#include <cstring>
#include <initializer_list>

namespace Vorn {

namespace {

// A part added to a dish; with effect it starts with its appearing effect.
struct Part {
    Part(int32_t partType, bool withEffect = false) // NOLINT: a bare type is a part without effect
        : type(partType)
        , effect(withEffect)
    {
    }
    int32_t type;
    bool effect;
};

Part Fx(int32_t type)
{
    return Part(type, true);
}

RefPtr<Item> Dish(ComplexItem* dish, std::initializer_list<Part> parts)
{
    RefPtr<Item> held(dish);
    dish->BeginUpdate();
    for (const Part& part : parts)
        dish->AddNewItem(part.type, part.effect);
    dish->EndUpdate(false);
    return held;
}

RefPtr<Item> Plain(int32_t type, bool withEffect = false)
{
    RefPtr<Item> item(new Item(type));
    if (withEffect)
        item->CreateEffect();
    return item;
}

RefPtr<Item> Combined(int32_t a, int32_t b, int32_t c = 153, int32_t d = 153)
{
    RefPtr<Item> out;
    CombineItemTypes(out, a, b, c, d);
    return out;
}

// Plain items added to a dish built elsewhere; a plain result takes nothing.
RefPtr<Item> WithParts(RefPtr<Item> base, std::initializer_list<int32_t> types)
{
    if (base.Get() != nullptr && base->IsComplex()) {
        for (int32_t t : types)
            static_cast<ComplexItem&>(*base).AddNewItem(t, false);
    }
    return base;
}

RefPtr<Item> Sandwich(const char* code)
{
    RefPtr<SandwichItem> out;
    BuildSandwichFromCode(out, code);
    return out;
}

RefPtr<Item> Salad(const char* code)
{
    RefPtr<ComplexItem> out;
    BuildSaladFromCode(out, code);
    return out;
}

struct Member {
    RefPtr<Item> item;
    float x;
    float y;
};

RefPtr<Item> Group(std::initializer_list<Member> members)
{
    RefPtr<GroupItem> group(new GroupItem());
    for (const Member& member : members) {
        if (member.item.Get() == nullptr)
            continue;
        member.item->SetPosition(member.x, member.y);
        group->AddChild(*member.item);
    }
    return group;
}

using Prototype = RefPtr<Item> (*)();

// flags: K markKeys, S stopsFill, R hasRecipe, P clipPicture. A row with a name and no
// prototype function takes its prototype from the order definitions of that name.
struct Row {
    int32_t category;
    int32_t stringId;
    int32_t tier;
    int32_t mainType;
    std::vector<int32_t> keys;
    int32_t pool;
    std::array<int32_t, 3> stations;
    bool anyStation;
    int32_t requiredStation;
    int32_t code;
    const char* flags;
    int32_t textBefore;
    int32_t textAfter;
    const char* name;
    Prototype prototype;
};

constexpr int32_t GroupOfCategory[MenuCategoryCount] = {2, 2, 0, 0, 0, 2, 1, 3, 3, 3, 4, 0, 0, 0,
                                                         2, 1, 3, 3, 0, 4, 0, 0, 1, 3, 2, 3, 3};

constexpr std::array<int32_t, 3> NoStations {};
constexpr std::array<int32_t, 3> Oven {5, 0, 0};
constexpr std::array<int32_t, 3> Pot {6, 0, 0};
constexpr std::array<int32_t, 3> Toaster {4, 0, 0};
constexpr std::array<int32_t, 3> AnyIceCream {22, 23, 24};
constexpr std::array<int32_t, 3> AnySide {13, 14, 15};

const std::vector<Row>& BuiltInRows()
{
    static const std::vector<Row> rows = {
        // Breakfast.
        {13, 226, 0, 45, {}, 2, NoStations, false, 0, 0, "R", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {55, 45}); }},
        {13, 228, 0, 43, {}, 2, NoStations, false, 0, 0, "SR", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {55, 43}); }},
        {13, 230, 0, 3, {}, 2, NoStations, false, 0, 0, "R", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {55, 3, 45}); }},
        {13, 232, 0, 6, {}, 2, NoStations, false, 0, 0, "", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {55, 6, 43}); }},
        {12, 364, 0, 56, {}, 0, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 56}); }},
        {12, 370, 0, 30, {}, 5, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 56, 30}); }},
        {12, 366, 0, 54, {}, 5, NoStations, false, 0, 0, "R", 176, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 56, 54}); }},
        {12, 368, 0, 53, {}, 5, NoStations, false, 0, 0, "R", 177, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 56, 53}); }},
        {12, 372, 0, 31, {}, 5, {3, 0, 0}, false, 0, 0, "R", 178, 188, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 56, 31}); }},
        {11, 394, 0, 44, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 44, 44}); }},
        {11, 396, 0, 42, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 42, 42}); }},
        {11, 398, 0, 46, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 46, 46}); }},
        {11, 400, 0, 40, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 40, 40}); }},
        {15, 356, 5, 129, {}, 0, {17, 12, 0}, false, 0, 0, "SR", -1, -1, nullptr, nullptr},
        {15, 358, 5, 128, {}, 0, {16, 12, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {15, 360, 5, 130, {}, 0, {18, 12, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {15, 362, 20, 153, {50, 51, 52}, 3, {18, 12, 0}, false, 0, 12, "", -1, -1, nullptr,
         [] { return Dish(new CerealItem(), {130, 52}); }},
        {14, 340, 0, 136, {}, 0, {11, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 338, 0, 135, {}, 0, {12, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 342, 0, 131, {}, 0, {10, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 344, 20, 132, {}, 0, {3, 12, 0}, false, 0, 0, "SR", -1, -1, nullptr, nullptr},
        {14, 346, 30, 49, {}, 6, {12, 3, 29}, false, 0, 0, "R", 148, 149, nullptr,
         [] { return Dish(new MugItem(), {Fx(49), Fx(132)}); }},
        {16, 374, 0, 137, {}, 0, Toaster, false, 0, 0, "SR", 180, 184, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 137, 137}); }},
        {16, 376, 0, 139, {}, 0, Toaster, false, 0, 0, "R", 181, 184, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 139}); }},
        {16, 378, 0, 53, {}, 13, Toaster, false, 0, 0, "R", 182, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {58, 53, 137}); }},
        {17, 380, 5, 138, {}, 0, Toaster, false, 0, 0, "SR", 179, 184, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138}); }},
        {17, 386, 5, 52, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 52}); }},
        {17, 384, 5, 51, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 51}); }},
        {17, 382, 5, 50, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 50}); }},
        {17, 388, 10, 54, {}, 14, Toaster, false, 0, 0, "R", 185, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 54}); }},
        {17, 390, 15, 48, {}, 14, {4, 28, 0}, false, 0, 0, "R", 186, 188, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 48}); }},
        {17, 392, 20, 49, {}, 14, {4, 29, 0}, false, 0, 0, "R", 187, 188, nullptr,
         [] { return Dish(new BreakfastItem(), {58, 138, 138, 49}); }},
        // Lunch.
        {2, 208, 0, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Chicken", nullptr},
        {2, 212, 0, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Lettuce", nullptr},
        {2, 216, 0, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Tomato", nullptr},
        {2, 214, 10, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Bacon", nullptr},
        {2, 218, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_BLT", nullptr},
        {2, 210, 20, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Double", nullptr},
        {2, 220, 20, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_DoubleBacon", nullptr},
        {2, 222, 25, 153, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Triple", nullptr},
        {2, 224, 25, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_TripleBacon", nullptr},
        {21, 244, 10, 64, {}, 10, NoStations, false, 0, 0, "SR", 193, -1, nullptr,
         [] { return Dish(new SaladItem(), {57, 4, 64}); }},
        {21, 246, 10, 90, {}, 10, NoStations, false, 0, 0, "SR", 194, -1, nullptr,
         [] { return Dish(new SaladItem(), {57, 4, 90, 64}); }},
        {21, 250, 1, 153, {89, 12, 11}, 10, NoStations, false, 0, 0, "KRP", 195, -1, nullptr,
         [] {
             return Group({{Combined(57, 4, 89, 64), -15, -30},
                           {Combined(57, 4, 12, 64), 0, 0},
                           {Combined(57, 4, 11, 64), 15, 30}});
         }},
        {4, 316, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_3Nuggets", nullptr},
        {4, 318, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_6Nuggets", nullptr},
        {4, 320, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_NuggetsCelery", nullptr},
        {4, 322, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_FunMeal", nullptr},
        {4, 324, 15, 153, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_VeggiePack", nullptr},
        {4, 326, 15, 153, {}, 0, AnySide, true, 0, 0, "", -1, -1, "Snack_SuperFunMeal", nullptr},
        {4, 328, 15, 153, {}, 0, AnySide, true, 0, 0, "", -1, -1, "Snack_VeggieFunMeal", nullptr},
        {5, 330, 1, 93, {}, 0, {7, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {5, 332, 1, 95, {}, 0, {8, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {5, 334, 1, 97, {}, 0, {9, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {5, 336, 20, 153, {92, 94, 96}, 0, {7, 8, 9}, true, 0, 10, "", -1, -1, nullptr,
         [] { return Group({{Plain(92, true), 0, -30}, {Plain(94, true), -24, 0}, {Plain(96, true), 24, 0}}); }},
        {6, 348, 1, 101, {}, 0, {13, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {6, 350, 1, 103, {}, 0, {14, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {6, 352, 1, 105, {}, 0, {15, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {6, 354, 20, 153, {100, 102, 104}, 0, AnySide, true, 0, 11, "", -1, -1, nullptr,
         [] { return Group({{Plain(102), -24, 0}, {Plain(104), 24, 0}, {Plain(100), 0, -40}}); }},
        {7, 408, 3, 119, {}, 0, {22, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {7, 410, 3, 121, {}, 0, {23, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {7, 412, 3, 123, {}, 0, {24, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {8, 414, 5, 29, {}, 12, AnyIceCream, true, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new SundaeItem(), {119, 29}); }},
        {8, 416, 5, 31, {}, 12, AnyIceCream, true, 3, 0, "R", 196, -1, nullptr,
         [] { return Dish(new SundaeItem(), {119, 31}); }},
        {8, 418, 5, 30, {}, 12, AnyIceCream, true, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new SundaeItem(), {119, 30}); }},
        {9, 420, 10, 153, {113, 115, 117}, 0, AnyIceCream, true, 2, 18, "R", -1, -1, nullptr,
         [] { return Plain(113); }},
        {9, 422, 25, 99, {}, 0, {22, 7, 0}, false, 0, 0, "R", -1, -1, nullptr, nullptr},
        {10, 424, 30, 32, {}, 0, {25, 0, 0}, false, 0, 0, "SR", -1, -1, nullptr,
         [] {
             return Group({{WithParts(Sandwich("b"), {32}), -20, 0}, {Dish(new FryItem(), {101, 32}), 20, 0}});
         }},
        {10, 426, 30, 33, {}, 0, {26, 0, 0}, false, 0, 0, "", -1, -1, nullptr,
         [] { return WithParts(Sandwich("b"), {33}); }},
        {10, 428, 30, 34, {}, 0, {27, 0, 0}, false, 0, 0, "", -1, -1, nullptr,
         [] { return WithParts(Salad("lt"), {34}); }},
        // Dinner.
        {18, 310, 1, 78, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {58, 78}); }},
        {18, 278, 1, 153, {60, 61, 59}, 0, NoStations, false, 0, 14, "", -1, -1, nullptr,
         [] { return Group({{Plain(183), 0, 0}, {Plain(60), -22, -5}, {Plain(61), 22, -5}, {Plain(59), 0, 12}}); }},
        {18, 312, 1, 74, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {58, 74, 74, 74}); }},
        {18, 314, 1, 75, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {58, 75, 75, 75}); }},
        {3, 234, 1, 4, {}, 10, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new SaladItem(), {57, 4}); }},
        {3, 236, 1, 5, {}, 10, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new SaladItem(), {57, 4, 5}); }},
        {3, 248, 1, 153, {8, 9, 10}, 10, NoStations, false, 0, 0, "KR", 192, -1, nullptr,
         [] { return WithParts(Combined(57, 4), {8, 9, 10}); }},
        {20, 268, 1, 153, {85, 86, 87}, 0, NoStations, false, 0, 0, "KS", -1, -1, nullptr,
         [] {
             return Group({{Dish(new DessertItem(), {58, 85}), 15, -25},
                           {Dish(new DessertItem(), {58, 86}), -15, 0},
                           {Dish(new DessertItem(), {58, 87}), 15, 25}});
         }},
        {20, 270, 1, 153, {84, 83, 88}, 0, NoStations, false, 0, 0, "KS", -1, -1, nullptr,
         [] {
             return Group({{Dish(new DessertItem(), {58, 84}), 15, -25},
                           {Dish(new DessertItem(), {58, 83}), -15, 0},
                           {Dish(new DessertItem(), {58, 88}), 15, 25}});
         }},
        {20, 274, 10, 51, {}, 4, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DessertItem(), {58, 85, 51}); }},
        {20, 272, 10, 52, {}, 4, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DessertItem(), {58, 85, 52}); }},
        {20, 276, 20, 49, {}, 4, {29, 0, 0}, false, 0, 0, "R", 197, 188, nullptr,
         [] { return Dish(new DessertItem(), {58, 87, 49}); }},
        {22, 406, 1, 152, {}, 0, {21, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {22, 402, 1, 150, {}, 0, {19, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {22, 404, 1, 151, {}, 0, {20, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {22, 252, 20, 64, {}, 11, NoStations, false, 0, 0, "R", 189, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(151), 64}); }},
        {22, 256, 20, 89, {}, 11, NoStations, false, 0, 0, "R", 191, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(151), 89}); }},
        {22, 254, 20, 90, {}, 11, NoStations, false, 0, 0, "R", 190, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(151), 90}); }},
        {26, 258, 10, 81, {}, 8, Oven, false, 0, 0, "SR", -1, -1, "Pizza_Cheese",
         [] { return Dish(new PizzaItem(true), {81, 63, 64}); }},
        {26, 260, 10, 82, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {81, 63, 64, 82}); }},
        {26, 262, 10, 9, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {81, 63, 64, 9}); }},
        {26, 264, 10, 11, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {81, 63, 64, 11}); }},
        {26, 266, 10, 12, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {81, 63, 64, 12}); }},
        {23, 282, 1, 145, {}, 0, Oven, false, 0, 0, "R", 150, 155, nullptr,
         [] { return Dish(new DinnerItem(), {58, 145}); }},
        {23, 290, 1, 149, {}, 0, Oven, false, 0, 0, "SR", 151, 155, nullptr,
         [] { return Dish(new DinnerItem(), {58, 149}); }},
        {23, 288, 1, 148, {}, 0, Oven, false, 0, 0, "R", 153, 155, nullptr,
         [] { return Dish(new DinnerItem(), {58, 148}); }},
        {23, 284, 1, 146, {}, 0, Oven, false, 0, 0, "R", 152, 155, nullptr,
         [] { return Dish(new DinnerItem(), {58, 146}); }},
        {23, 286, 1, 147, {}, 0, Oven, false, 0, 0, "R", 154, 155, nullptr,
         [] { return Dish(new DinnerItem(), {58, 147}); }},
        {23, 292, 30, 35, {}, 0, {5, 30, 0}, false, 0, 0, "R", 198, 188, nullptr,
         [] { return Dish(new DinnerItem(), {58, 35, 149, 35}); }},
        {25, 294, 10, 153, {}, 0, Pot, false, 0, 0, "R", -1, -1, "Pasta_TomatoSauce",
         [] { return Dish(new DinnerItem(), {58, 144, 63}); }},
        {25, 296, 10, 153, {}, 0, Pot, false, 0, 0, "R", -1, -1, "Pasta_Cheese",
         [] { return Dish(new DinnerItem(), {58, 144, 64}); }},
        {24, 300, 10, 141, {}, 0, Pot, false, 0, 0, "R", 199, 200, nullptr,
         [] { return Dish(new DinnerItem(), {58, 141}); }},
        {24, 298, 10, 140, {}, 0, Pot, false, 0, 0, "R", 201, 202, nullptr,
         [] { return Dish(new DinnerItem(), {58, 140}); }},
        {24, 302, 10, 143, {}, 0, Pot, false, 0, 0, "R", 203, 204, nullptr,
         [] { return Dish(new DinnerItem(), {58, 143}); }},
        {24, 304, 10, 142, {}, 0, Oven, false, 0, 0, "R", 205, 206, nullptr,
         [] { return Dish(new DinnerItem(), {58, 142}); }},
        {24, 306, 10, 153, {}, 0, Pot, false, 0, 0, "R", 199, 200, "Veg_PeasCarrots",
         [] { return Dish(new DinnerItem(), {58, 141, 140}); }},
        {24, 308, 20, 153, {64, 89, 90}, 9, Oven, false, 0, 13, "R", 207, -1, nullptr,
         [] { return Dish(new DinnerItem(), {58, 142, 64, 89, 90}); }},
        // Upgrades and power-ups.
        {0, 432, 4, 153, {}, 0, NoStations, false, 0, 1, "", -1, -1, nullptr, nullptr},
        {0, 434, 4, 153, {}, 0, NoStations, false, 0, 2, "", -1, -1, nullptr, nullptr},
        {0, 436, 4, 153, {}, 0, NoStations, false, 0, 3, "", -1, -1, nullptr, nullptr},
        {1, 438, 6, 153, {}, 0, NoStations, false, 0, 7, "", -1, -1, nullptr, nullptr},
        {1, 440, 6, 153, {}, 0, NoStations, false, 0, 4, "", -1, -1, nullptr, nullptr},
        {1, 442, 6, 153, {}, 0, NoStations, false, 0, 5, "", -1, -1, nullptr, nullptr},
        {1, 444, 6, 153, {}, 0, NoStations, false, 0, 6, "", -1, -1, nullptr, nullptr},
        {1, 446, 6, 153, {}, 0, NoStations, false, 0, 8, "", -1, -1, nullptr, nullptr},
        {1, 448, 6, 153, {}, 0, NoStations, false, 0, 9, "", -1, -1, nullptr, nullptr},
    };
    return rows;
}

// These sandwiches are found by scanning the definitions in file order; the other named
// entries by the definitions' name index.
bool FoundByList(const std::string& name)
{
    for (const char* listed : {"San_Lettuce", "San_Tomato", "San_Bacon", "San_Double", "San_DoubleBacon",
                               "San_Triple", "San_TripleBacon"}) {
        if (name == listed)
            return true;
    }
    return false;
}

bool HasFlag(const char* flags, char flag)
{
    return std::strchr(flags, flag) != nullptr;
}

} // namespace

void ItemCatalog::AddBuiltInEntries(const NamedPrototypeSource& namedPrototypes)
{
    for (const Row& row : BuiltInRows()) {
        if (row.category != buildCategory) {
            buildCategory = row.category;
            buildGroup = GroupOfCategory[row.category];
        }
        buildStations = row.stations;
        buildAnyStation = row.anyStation;
        MenuItemInfo& entry = AddEntry(row.tier, row.stringId);
        entry.mainType = row.mainType;
        entry.keyTypes = row.keys;
        entry.pool = row.pool;
        entry.requiredStation = row.requiredStation;
        entry.extraCode = row.code;
        entry.markKeys = HasFlag(row.flags, 'K');
        entry.stopsFill = HasFlag(row.flags, 'S');
        entry.hasRecipe = HasFlag(row.flags, 'R');
        entry.clipPicture = HasFlag(row.flags, 'P');
        entry.recipeTextBefore = row.textBefore;
        entry.recipeTextAfter = row.textAfter;
        if (row.name != nullptr)
            entry.name = row.name;
        if (row.prototype != nullptr) {
            entry.prototype = row.prototype();
        } else if (!entry.name.empty() && namedPrototypes) {
            try {
                entry.prototype = namedPrototypes(entry.name, FoundByList(entry.name));
            } catch (const KelException&) {
                entry.prototype = nullptr;
            }
        }
    }
    // The three-salad picture sits a little lower on its button.
    entries[44].pictureOffsetY = 2;
    buildCategory = MenuCategoryCount;
    buildGroup = 4;
    buildStations = {};
    buildAnyStation = false;
}

} // namespace Vorn
