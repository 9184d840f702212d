// The built-in catalogue entries. Player profiles save entry indices, so rows are only ever
// appended: moving one changes every saved menu.

#include "game/items/menu/MenuCatalog.h"

#include "game/items/core/ItemTypes.h"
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
    // Left implicit so that a braced list can mix bare ItemType constants with Fx results:
    // {Fx(PotatoSoup), DinnerCheese} becomes two parts, the first with its effect and the second
    // without.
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

// Fills a freshly allocated dish of whatever ComplexItem class the row names and hands back the
// owning reference. The pointer must come straight from new and belong to nobody else, as this
// function takes it over.
RefPtr<Item> Dish(ComplexItem* dish, std::initializer_list<Part> parts)
{
    // Taken before any part is added, so the dish is released if adding one throws.
    RefPtr<Item> held(dish);
    // The additions run inside one update, closed by EndUpdate(false) after the last part, so the
    // two calls must stay paired around the loop.
    dish->BeginUpdate();
    // Parts go in as listed and repeats count separately: the chicken strip plate makes four
    // AddNewItem calls, one for the plate and three for ChickenStrip.
    for (const Part& part : parts)
        dish->AddNewItem(part.type, part.effect);
    dish->EndUpdate(false);
    return held;
}

// Makes a single item with no dish around it. The small sodas ask for the effect; the small fries,
// the breads and the shake do not.
RefPtr<Item> Plain(int32_t type, bool withEffect = false)
{
    RefPtr<Item> item(new Item(type));
    if (withEffect)
        item->CreateEffect();
    return item;
}

// Leaves it to CombineItemTypes to make the result from two to four types, where Dish needs the
// class named. Unused places stay ItemTypeNone. The result starts out null, and both functions
// that receive it, Group and WithParts, test for null before touching it.
RefPtr<Item> Combined(int32_t a, int32_t b, int32_t c = ItemTypeNone, int32_t d = ItemTypeNone)
{
    RefPtr<Item> out;
    CombineItemTypes(out, a, b, c, d);
    return out;
}

// Plain items added to a dish built elsewhere; a plain result takes nothing.
RefPtr<Item> WithParts(RefPtr<Item> base, std::initializer_list<int32_t> types)
{
    // The null test has to come before IsComplex. A null or plain base is handed back as it came,
    // so a base that could not be made does not stop the table from being turned into entries.
    if (base.Get() != nullptr && base->IsComplex()) {
        // Each type is added to the base itself, not to a copy, and without an effect: the bowl of
        // lettuce gets Onions, Olives and Croutons in that order.
        for (int32_t t : types)
            static_cast<ComplexItem&>(*base).AddNewItem(t, false);
    }
    return base;
}

// Calls BuildSandwichFromCode and widens its SandwichItem reference to the Item one the rows need.
// A result left null is still acceptable to WithParts, which is where the rows pass it.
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

// One item of a Group picture and the position it gets there. A braced {item, -24, 0} fills it
// directly, since whole-number constants of this size convert to float exactly.
struct Member {
    RefPtr<Item> item;
    float x;
    float y;
};

// Joins separately built items into one prototype, so a single entry can show several dishes.
// Members are added in the order given; a list of nothing but null items still gives a group, with
// no children added.
RefPtr<Item> Group(std::initializer_list<Member> members)
{
    RefPtr<GroupItem> group(new GroupItem());
    for (const Member& member : members) {
        // A member that could not be built is left out. The others keep their places, since no
        // position is worked out from a neighbour.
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
    // Must be 0 to 26, because AddBuiltInEntries uses it as an array index without a check. It
    // also decides the meal period: 13 falls in period 0, 2 in period 1 and 18 in period 2.
    int32_t category;
    // Id of the title; the description is the next id, which is why the table has even ids only:
    // 226 and 227 belong to the first row, 228 and 229 to the second.
    int32_t stringId;
    int32_t tier;
    // Goes into the row's pool when the entry is chosen. With ItemTypeNone the choice works
    // through its keys, name, category or code instead.
    int32_t mainType;
    // Marked available by flag K. The rows that have keys but no K have a code that does the
    // marking: the fruit oatmeal's code 12 adds its three fruits to pool 3. HasKey finds the keys
    // either way.
    std::vector<int32_t> keys;
    // Keeps the same type apart in different dishes. Jam is in pool 5 for the donut and pool 13
    // for toast, so choosing the jam donut does not make jam toast orderable. A row with pool 0
    // offers its type to the other pools as well.
    int32_t pool;
    // Filled from the front, with zeros for unused places: {4, 28, 0} needs kinds 4 and 28.
    std::array<int32_t, 3> stations;
    // Changes the list from all of its kinds to at least one: with {7, 8, 9} the small sodas need
    // just one of the three.
    bool anyStation;
    // Needed as well as the stations above, even when anyStation is set; 0 asks for nothing more.
    // The shakes need kind 2 and one of 22, 23 or 24.
    int32_t requiredStation;
    // Handed to ApplyExtraCode when the entry is chosen, with 0 for none. Codes 10 to 14 and 18
    // change pools; the upgrades and power-ups have 1 to 9, which are just recorded.
    int32_t code;
    // Must not be null, since HasFlag searches it; a row without flags has an empty string. The
    // letters are looked up one by one, so their order does not matter.
    const char* flags;
    // Both texts are copied whatever the flags say, with -1 as the default: the bacon muffin has
    // 174 and 175 without R, and the hot chocolate has R with -1 for both.
    int32_t textBefore;
    int32_t textAfter;
    // Besides finding a definition, the name joins the accepted order names when the entry is
    // chosen. The cheese pizza therefore has a name although it builds its own prototype.
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. It runs
    // again on each Build and takes precedence over the name. With neither, as for LargeCola, the
    // entry has no prototype.
    Prototype prototype;
};

// Indexed by category, so the order is fixed: category 13 gives 0, 14 gives 2 and 6 gives 1. A new
// category needs its value added at the end, because a missing one would silently become 0.
constexpr int32_t GroupOfCategory[MenuCategoryCount] = {2, 2, 0, 0, 0, 2, 1, 3, 3, 3, 4, 0, 0, 0,
                                                         2, 1, 3, 3, 0, 4, 0, 0, 1, 3, 2, 3, 3};

// HasRequiredStations stops at the zero in the first slot, so rows with this list fit every layout
// as long as requiredStation is 0.
constexpr std::array<int32_t, 3> NoStations {};
constexpr std::array<int32_t, 3> Oven {5, 0, 0};
constexpr std::array<int32_t, 3> Pot {6, 0, 0};
constexpr std::array<int32_t, 3> Toaster {4, 0, 0};
// Means any of the three only in rows that also set anyStation; without it a layout would need 22,
// 23 and 24 together. AnySide depends on the flag in the same way.
constexpr std::array<int32_t, 3> AnyIceCream {22, 23, 24};
constexpr std::array<int32_t, 3> AnySide {13, 14, 15};

// The table is a local static, so it is built on the first call and later Builds go through the
// same rows. It stores function pointers: no dish is made until AddBuiltInEntries calls them.
const std::vector<Row>& BuiltInRows()
{
    // The nth row, counted from 1, becomes entry n, because Build puts a blank entry at index 0.
    // The first row is entry 1, the three-salad row 44 and the last row 116. Choices are stored as
    // bytes, so there is room for 255 rows.
    static const std::vector<Row> rows = {
        // Breakfast.
        {13, 226, 0, ItemType::SausagePatty, {}, 2, NoStations, false, 0, 0, "R", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {ItemType::EnglishMuffinRaw, ItemType::SausagePatty}); }},
        {13, 228, 0, ItemType::EggFried, {}, 2, NoStations, false, 0, 0, "SR", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {ItemType::EnglishMuffinRaw, ItemType::EggFried}); }},
        {13, 230, 0, ItemType::Cheese, {}, 2, NoStations, false, 0, 0, "R", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {ItemType::EnglishMuffinRaw, ItemType::Cheese,
                                                        ItemType::SausagePatty}); }},
        {13, 232, 0, ItemType::Bacon, {}, 2, NoStations, false, 0, 0, "", 174, 175, nullptr,
         [] { return Dish(new BreakfastSandwichItem(), {ItemType::EnglishMuffinRaw, ItemType::Bacon,
                                                        ItemType::EggFried}); }},
        {12, 364, 0, ItemType::Donut, {}, 0, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Donut}); }},
        {12, 370, 0, ItemType::Sprinkles, {}, 5, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Donut, ItemType::Sprinkles}); }},
        {12, 366, 0, ItemType::Sugar, {}, 5, NoStations, false, 0, 0, "R", 176, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Donut, ItemType::Sugar}); }},
        {12, 368, 0, ItemType::Jam, {}, 5, NoStations, false, 0, 0, "R", 177, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Donut, ItemType::Jam}); }},
        {12, 372, 0, ItemType::HotFudge, {}, 5, {3, 0, 0}, false, 0, 0, "R", 178, 188, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Donut, ItemType::HotFudge}); }},
        {11, 394, 0, ItemType::SausageLink, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::SausageLink,
                                                ItemType::SausageLink}); }},
        {11, 396, 0, ItemType::Pancake, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Pancake, ItemType::Pancake}); }},
        {11, 398, 0, ItemType::HomeFries, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::HomeFries, ItemType::HomeFries}); }},
        {11, 400, 0, ItemType::Hashbrown, {}, 1, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Hashbrown, ItemType::Hashbrown}); }},
        {15, 356, 5, ItemType::FruityOsMilkBowl, {}, 0, {17, 12, 0}, false, 0, 0, "SR", -1, -1, nullptr, nullptr},
        {15, 358, 5, ItemType::FlakesMilkBowl, {}, 0, {16, 12, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {15, 360, 5, ItemType::OatmealMilkBowl, {}, 0, {18, 12, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {15, 362, 20, ItemTypeNone, {ItemType::Apples, ItemType::Blueberries, ItemType::Strawberries}, 3, {18, 12, 0},
         false, 0, 12, "", -1, -1, nullptr,
         [] { return Dish(new CerealItem(), {ItemType::OatmealMilkBowl, ItemType::Strawberries}); }},
        {14, 340, 0, ItemType::OJ, {}, 0, {11, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 338, 0, ItemType::MilkGlass, {}, 0, {12, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 342, 0, ItemType::Coffee, {}, 0, {10, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {14, 344, 20, ItemType::HotChocolate, {}, 0, {3, 12, 0}, false, 0, 0, "SR", -1, -1, nullptr, nullptr},
        {14, 346, 30, ItemType::WhipCream, {}, 6, {12, 3, 29}, false, 0, 0, "R", 148, 149, nullptr,
         [] { return Dish(new MugItem(), {Fx(ItemType::WhipCream), Fx(ItemType::HotChocolate)}); }},
        {16, 374, 0, ItemType::Toast, {}, 0, Toaster, false, 0, 0, "SR", 180, 184, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Toast, ItemType::Toast}); }},
        {16, 376, 0, ItemType::EnglishMuffin, {}, 0, Toaster, false, 0, 0, "R", 181, 184, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::EnglishMuffin}); }},
        {16, 378, 0, ItemType::Jam, {}, 13, Toaster, false, 0, 0, "R", 182, -1, nullptr,
         [] { return Dish(new BreakfastSideItem(), {ItemType::PlateEntree, ItemType::Jam, ItemType::Toast}); }},
        {17, 380, 5, ItemType::Waffle, {}, 0, Toaster, false, 0, 0, "SR", 179, 184, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle}); }},
        {17, 386, 5, ItemType::Strawberries, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::Strawberries}); }},
        {17, 384, 5, ItemType::Blueberries, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::Blueberries}); }},
        {17, 382, 5, ItemType::Apples, {}, 14, Toaster, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::Apples}); }},
        {17, 388, 10, ItemType::Sugar, {}, 14, Toaster, false, 0, 0, "R", 185, -1, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::Sugar}); }},
        {17, 390, 15, ItemType::Syrup, {}, 14, {4, 28, 0}, false, 0, 0, "R", 186, 188, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::Syrup}); }},
        {17, 392, 20, ItemType::WhipCream, {}, 14, {4, 29, 0}, false, 0, 0, "R", 187, 188, nullptr,
         [] { return Dish(new BreakfastItem(), {ItemType::PlateEntree, ItemType::Waffle, ItemType::Waffle,
                                                ItemType::WhipCream}); }},
        // Lunch.
        {2, 208, 0, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Chicken", nullptr},
        {2, 212, 0, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Lettuce", nullptr},
        {2, 216, 0, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Tomato", nullptr},
        {2, 214, 10, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Bacon", nullptr},
        {2, 218, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_BLT", nullptr},
        {2, 210, 20, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Double", nullptr},
        {2, 220, 20, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_DoubleBacon", nullptr},
        {2, 222, 25, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "S", -1, -1, "San_Triple", nullptr},
        {2, 224, 25, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "San_TripleBacon", nullptr},
        {21, 244, 10, ItemType::DinnerCheese, {}, 10, NoStations, false, 0, 0, "SR", 193, -1, nullptr,
         [] { return Dish(new SaladItem(), {ItemType::Bowl, ItemType::Lettuce, ItemType::DinnerCheese}); }},
        {21, 246, 10, ItemType::GreenOnions, {}, 10, NoStations, false, 0, 0, "SR", 194, -1, nullptr,
         [] { return Dish(new SaladItem(), {ItemType::Bowl, ItemType::Lettuce, ItemType::GreenOnions,
                                            ItemType::DinnerCheese}); }},
        {21, 250, 1, ItemTypeNone, {ItemType::BaconBits, ItemType::Mushrooms, ItemType::GreenPeppers}, 10, NoStations,
         false, 0, 0, "KRP", 195, -1, nullptr,
         [] {
             // The bowls are stepped by 15 in x and 30 in y around the middle one at 0, 0. Each
             // also contains DinnerCheese, which is not among the keys, so this choice adds
             // BaconBits, Mushrooms and GreenPeppers to pool 10 but not the cheese.
             return Group(
                 {{Combined(ItemType::Bowl, ItemType::Lettuce, ItemType::BaconBits, ItemType::DinnerCheese), -15, -30},
                  {Combined(ItemType::Bowl, ItemType::Lettuce, ItemType::Mushrooms, ItemType::DinnerCheese), 0, 0},
                  {Combined(ItemType::Bowl, ItemType::Lettuce, ItemType::GreenPeppers, ItemType::DinnerCheese), 15, 30}});
         }},
        {4, 316, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_3Nuggets", nullptr},
        {4, 318, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_6Nuggets", nullptr},
        {4, 320, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_NuggetsCelery", nullptr},
        {4, 322, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_FunMeal", nullptr},
        {4, 324, 15, ItemTypeNone, {}, 0, NoStations, false, 0, 0, "", -1, -1, "Snack_VeggiePack", nullptr},
        {4, 326, 15, ItemTypeNone, {}, 0, AnySide, true, 0, 0, "", -1, -1, "Snack_SuperFunMeal", nullptr},
        {4, 328, 15, ItemTypeNone, {}, 0, AnySide, true, 0, 0, "", -1, -1, "Snack_VeggieFunMeal", nullptr},
        {5, 330, 1, ItemType::LargeCola, {}, 0, {7, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {5, 332, 1, ItemType::LargeOrangeSoda, {}, 0, {8, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {5, 334, 1, ItemType::LargeLemonLimeSoda, {}, 0, {9, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {5, 336, 20, ItemTypeNone, {ItemType::SmallCola, ItemType::SmallOrangeSoda, ItemType::SmallLemonLimeSoda}, 0,
         {7, 8, 9}, true, 0, 10, "", -1, -1, nullptr,
         [] {
             // The picture has all three small sodas whatever is on the menu, but code 10 makes a
             // small one orderable only where its large one is in pool 0. If LargeCola is the only
             // large one there, that is SmallCola alone.
             return Group({{Plain(ItemType::SmallCola, true), 0, -30},
                           {Plain(ItemType::SmallOrangeSoda, true), -24, 0},
                           {Plain(ItemType::SmallLemonLimeSoda, true), 24, 0}});
         }},
        {6, 348, 1, ItemType::LargeFries, {}, 0, {13, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {6, 350, 1, ItemType::LargeOnionRings, {}, 0, {14, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {6, 352, 1, ItemType::LargeCurlyFries, {}, 0, {15, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {6, 354, 20, ItemTypeNone, {ItemType::SmallFries, ItemType::SmallOnionRings, ItemType::SmallCurlyFries}, 0,
         AnySide, true, 0, 11, "", -1, -1, nullptr,
         [] {
             // Same rule as for the small sodas, through code 11: with LargeFries and
             // LargeCurlyFries chosen, SmallFries and SmallCurlyFries are added and
             // SmallOnionRings is not.
             return Group({{Plain(ItemType::SmallOnionRings), -24, 0},
                           {Plain(ItemType::SmallCurlyFries), 24, 0},
                           {Plain(ItemType::SmallFries), 0, -40}});
         }},
        {7, 408, 3, ItemType::LargeVanillaSundae, {}, 0, {22, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {7, 410, 3, ItemType::LargeChocolateSundae, {}, 0, {23, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {7, 412, 3, ItemType::LargeStrawberrySundae, {}, 0, {24, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {8, 414, 5, ItemType::Cherry, {}, 12, AnyIceCream, true, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new SundaeItem(), {ItemType::LargeVanillaSundae, ItemType::Cherry}); }},
        {8, 416, 5, ItemType::HotFudge, {}, 12, AnyIceCream, true, 3, 0, "R", 196, -1, nullptr,
         [] { return Dish(new SundaeItem(), {ItemType::LargeVanillaSundae, ItemType::HotFudge}); }},
        {8, 418, 5, ItemType::Sprinkles, {}, 12, AnyIceCream, true, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new SundaeItem(), {ItemType::LargeVanillaSundae, ItemType::Sprinkles}); }},
        {9, 420, 10, ItemTypeNone, {ItemType::LargeVanillaShake, ItemType::LargeChocolateShake,
                                    ItemType::LargeStrawberryShake}, 0, AnyIceCream, true, 2, 18, "R", -1, -1, nullptr,
         [] { return Plain(ItemType::LargeVanillaShake); }},
        {9, 422, 25, ItemType::LargeVanillaColaFloat, {}, 0, {22, 7, 0}, false, 0, 0, "R", -1, -1, nullptr, nullptr},
        {10, 424, 30, ItemType::Ketchup, {}, 0, {25, 0, 0}, false, 0, 0, "SR", -1, -1, nullptr,
         [] {
             // Two dishes 40 apart in x. The sandwich is finished first and gets its ketchup
             // through WithParts, while the fries are built in one go. The row marks Ketchup in
             // pool 0, so it counts for the other pools too.
             return Group({{WithParts(Sandwich("b"), {ItemType::Ketchup}), -20, 0},
                           {Dish(new FryItem(), {ItemType::LargeFries, ItemType::Ketchup}), 20, 0}});
         }},
        {10, 426, 30, ItemType::Mustard, {}, 0, {26, 0, 0}, false, 0, 0, "", -1, -1, nullptr,
         [] { return WithParts(Sandwich("b"), {ItemType::Mustard}); }},
        {10, 428, 30, ItemType::Ranch, {}, 0, {27, 0, 0}, false, 0, 0, "", -1, -1, nullptr,
         [] { return WithParts(Salad("lt"), {ItemType::Ranch}); }},
        // Dinner.
        {18, 310, 1, ItemType::Lasagna, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::Lasagna}); }},
        {18, 278, 1, ItemTypeNone, {ItemType::Cornbread, ItemType::Kaiserroll, ItemType::SplitTopRoll}, 0, NoStations,
         false, 0, 14, "", -1, -1, nullptr,
         [] {
             // The plate and the breads are four loose items in a group, not a DinnerItem. Code 14
             // adds the breads to pool 0, so the row needs no K flag; the big plate belongs to the
             // picture and is not marked.
             return Group({{Plain(ItemType::PlateEntreeBig), 0, 0},
                           {Plain(ItemType::Cornbread), -22, -5},
                           {Plain(ItemType::Kaiserroll), 22, -5},
                           {Plain(ItemType::SplitTopRoll), 0, 12}});
         }},
        {18, 312, 1, ItemType::ChickenStrip, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::ChickenStrip, ItemType::ChickenStrip,
                                             ItemType::ChickenStrip}); }},
        {18, 314, 1, ItemType::Shrimp, {}, 0, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::Shrimp, ItemType::Shrimp,
                                             ItemType::Shrimp}); }},
        {3, 234, 1, ItemType::Lettuce, {}, 10, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new SaladItem(), {ItemType::Bowl, ItemType::Lettuce}); }},
        {3, 236, 1, ItemType::Tomato, {}, 10, NoStations, false, 0, 0, "S", -1, -1, nullptr,
         [] { return Dish(new SaladItem(), {ItemType::Bowl, ItemType::Lettuce, ItemType::Tomato}); }},
        {3, 248, 1, ItemTypeNone, {ItemType::Onions, ItemType::Olives, ItemType::Croutons}, 10, NoStations, false, 0, 0,
         "KR", 192, -1, nullptr,
         [] { return WithParts(Combined(ItemType::Bowl, ItemType::Lettuce), {ItemType::Onions, ItemType::Olives,
                                                                             ItemType::Croutons}); }},
        {20, 268, 1, ItemTypeNone, {ItemType::CheeseCake, ItemType::CherryPie, ItemType::ChocolateCake}, 0, NoStations,
         false, 0, 0, "KS", -1, -1, nullptr,
         [] {
             // Each dessert has its own plate and dish object. Flag K marks all the keys in pool
             // 0, so this one choice makes CheeseCake, CherryPie and ChocolateCake orderable.
             return Group({{Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::CheeseCake}), 15, -25},
                           {Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::CherryPie}), -15, 0},
                           {Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::ChocolateCake}), 15, 25}});
         }},
        {20, 270, 1, ItemTypeNone, {ItemType::CarrotCake, ItemType::ApplePie, ItemType::StrawberryCake}, 0, NoStations,
         false, 0, 0, "KS", -1, -1, nullptr,
         [] {
             // Same placing as in the row before. The two rows share no keys, so choosing one does
             // not make the desserts of the other orderable.
             return Group({{Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::CarrotCake}), 15, -25},
                           {Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::ApplePie}), -15, 0},
                           {Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::StrawberryCake}), 15, 25}});
         }},
        {20, 274, 10, ItemType::Blueberries, {}, 4, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::CheeseCake, ItemType::Blueberries}); }},
        {20, 272, 10, ItemType::Strawberries, {}, 4, NoStations, false, 0, 0, "", -1, -1, nullptr,
         [] { return Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::CheeseCake, ItemType::Strawberries}); }},
        {20, 276, 20, ItemType::WhipCream, {}, 4, {29, 0, 0}, false, 0, 0, "R", 197, 188, nullptr,
         [] { return Dish(new DessertItem(), {ItemType::PlateEntree, ItemType::ChocolateCake, ItemType::WhipCream}); }},
        {22, 406, 1, ItemType::TomatoSoup, {}, 0, {21, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {22, 402, 1, ItemType::ChickenSoup, {}, 0, {19, 0, 0}, false, 0, 0, "", -1, -1, nullptr, nullptr},
        {22, 404, 1, ItemType::PotatoSoup, {}, 0, {20, 0, 0}, false, 0, 0, "S", -1, -1, nullptr, nullptr},
        {22, 252, 20, ItemType::DinnerCheese, {}, 11, NoStations, false, 0, 0, "R", 189, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(ItemType::PotatoSoup), ItemType::DinnerCheese}); }},
        {22, 256, 20, ItemType::BaconBits, {}, 11, NoStations, false, 0, 0, "R", 191, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(ItemType::PotatoSoup), ItemType::BaconBits}); }},
        {22, 254, 20, ItemType::GreenOnions, {}, 11, NoStations, false, 0, 0, "R", 190, -1, nullptr,
         [] { return Dish(new SoupItem(), {Fx(ItemType::PotatoSoup), ItemType::GreenOnions}); }},
        {26, 258, 10, ItemType::PizzaDough, {}, 8, Oven, false, 0, 0, "SR", -1, -1, "Pizza_Cheese",
         [] { return Dish(new PizzaItem(true), {ItemType::PizzaDough, ItemType::TomatoSauce,
                                                ItemType::DinnerCheese}); }},
        {26, 260, 10, ItemType::Pepperoni, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese,
                                                ItemType::Pepperoni}); }},
        {26, 262, 10, ItemType::Olives, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese,
                                                ItemType::Olives}); }},
        {26, 264, 10, ItemType::GreenPeppers, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese,
                                                ItemType::GreenPeppers}); }},
        {26, 266, 10, ItemType::Mushrooms, {}, 8, Oven, false, 0, 0, "R", -1, -1, nullptr,
         [] { return Dish(new PizzaItem(true), {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese,
                                                ItemType::Mushrooms}); }},
        {23, 282, 1, ItemType::ChickenGrilled, {}, 0, Oven, false, 0, 0, "R", 150, 155, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::ChickenGrilled}); }},
        {23, 290, 1, ItemType::SteakGrilled, {}, 0, Oven, false, 0, 0, "SR", 151, 155, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::SteakGrilled}); }},
        {23, 288, 1, ItemType::SalmonGrilled, {}, 0, Oven, false, 0, 0, "R", 153, 155, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::SalmonGrilled}); }},
        {23, 284, 1, ItemType::HamGrilled, {}, 0, Oven, false, 0, 0, "R", 152, 155, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::HamGrilled}); }},
        {23, 286, 1, ItemType::RibSteakGrilled, {}, 0, Oven, false, 0, 0, "R", 154, 155, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::RibSteakGrilled}); }},
        {23, 292, 30, ItemType::Gravy, {}, 0, {5, 30, 0}, false, 0, 0, "R", 198, 188, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::Gravy, ItemType::SteakGrilled,
                                             ItemType::Gravy}); }},
        {25, 294, 10, ItemTypeNone, {}, 0, Pot, false, 0, 0, "R", -1, -1, "Pasta_TomatoSauce",
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PastaBoiled, ItemType::TomatoSauce}); }},
        {25, 296, 10, ItemTypeNone, {}, 0, Pot, false, 0, 0, "R", -1, -1, "Pasta_Cheese",
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PastaBoiled, ItemType::DinnerCheese}); }},
        {24, 300, 10, ItemType::PeasBoiled, {}, 0, Pot, false, 0, 0, "R", 199, 200, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PeasBoiled}); }},
        {24, 298, 10, ItemType::CarrotsBoiled, {}, 0, Pot, false, 0, 0, "R", 201, 202, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::CarrotsBoiled}); }},
        {24, 302, 10, ItemType::PotatoMashed, {}, 0, Pot, false, 0, 0, "R", 203, 204, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PotatoMashed}); }},
        {24, 304, 10, ItemType::PotatoBaked, {}, 0, Oven, false, 0, 0, "R", 205, 206, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PotatoBaked}); }},
        {24, 306, 10, ItemTypeNone, {}, 0, Pot, false, 0, 0, "R", 199, 200, "Veg_PeasCarrots",
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PeasBoiled, ItemType::CarrotsBoiled}); }},
        {24, 308, 20, ItemTypeNone, {ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions}, 9, Oven,
         false, 0, 13, "R", 207, -1, nullptr,
         [] { return Dish(new DinnerItem(), {ItemType::PlateEntree, ItemType::PotatoBaked, ItemType::DinnerCheese,
                                             ItemType::BaconBits, ItemType::GreenOnions}); }},
        // Upgrades and power-ups.
        {0, 432, 4, ItemTypeNone, {}, 0, NoStations, false, 0, 1, "", -1, -1, nullptr, nullptr},
        {0, 434, 4, ItemTypeNone, {}, 0, NoStations, false, 0, 2, "", -1, -1, nullptr, nullptr},
        {0, 436, 4, ItemTypeNone, {}, 0, NoStations, false, 0, 3, "", -1, -1, nullptr, nullptr},
        {1, 438, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 7, "", -1, -1, nullptr, nullptr},
        {1, 440, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 4, "", -1, -1, nullptr, nullptr},
        {1, 442, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 5, "", -1, -1, nullptr, nullptr},
        {1, 444, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 6, "", -1, -1, nullptr, nullptr},
        {1, 446, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 8, "", -1, -1, nullptr, nullptr},
        {1, 448, 6, ItemTypeNone, {}, 0, NoStations, false, 0, 9, "", -1, -1, nullptr, nullptr},
    };
    return rows;
}

// These sandwiches are found by scanning the definitions in file order; the other named
// entries by the definitions' name index.
bool FoundByList(const std::string& name)
{
    // San_Chicken and San_BLT are not listed, so they go through the index. A new named row does
    // the same unless its name is added here. The comparison respects case, unlike the one in
    // NameFilter.
    for (const char* listed : {"San_Lettuce", "San_Tomato", "San_Bacon", "San_Double", "San_DoubleBacon",
                               "San_Triple", "San_TripleBacon"}) {
        if (name == listed)
            return true;
    }
    return false;
}

// True when the letter occurs anywhere in flags: "KRP" has K, R and P but not S. An empty string
// gives false for every letter.
bool HasFlag(const char* flags, char flag)
{
    return std::strchr(flags, flag) != nullptr;
}

} // namespace

// Turns each table row into an entry, in order, and sets its prototype. Build must have added the
// blank entry first, or every index would be one too low. An empty source is allowed; then only
// rows with their own function get a prototype.
void ItemCatalog::AddBuiltInEntries(const NamedPrototypeSource& namedPrototypes)
{
    for (const Row& row : BuiltInRows()) {
        // buildCategory is 27 before the first row, a value no row has, so the group is set there
        // and afterwards whenever the category changes.
        if (row.category != buildCategory) {
            buildCategory = row.category;
            buildGroup = GroupOfCategory[row.category];
        }
        // AddEntry copies these fields, so they have to be set before it is called and afresh for
        // each row, or an entry would take the stations of the row before.
        buildStations = row.stations;
        buildAnyStation = row.anyStation;
        // Refers into the vector, and the next AddEntry may move the elements, so the row is
        // finished within this pass of the loop.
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
        // Building a std::string from a null pointer is undefined. Rows without a name keep the
        // default empty one, which ApplyLevelMenu takes as no name.
        if (row.name != nullptr)
            entry.name = row.name;
        // The row's own function comes first, so Veg_PeasCarrots and the pasta rows do not ask the
        // source. The source is tested before use because calling an empty std::function throws.
        if (row.prototype != nullptr) {
            entry.prototype = row.prototype();
        } else if (!entry.name.empty() && namedPrototypes) {
            // A definition that throws KelException costs just this entry its prototype. The entry
            // itself stays, since dropping it would shift the indices of all later ones.
            try {
                entry.prototype = namedPrototypes(entry.name, FoundByList(entry.name));
            } catch (const KelException&) {
                entry.prototype = nullptr;
            }
        }
    }
    // The three-salad picture sits a little lower on its button.
    entries[44].pictureOffsetY = 2;
    // Back to the class defaults, so the next Build again sees a category change at its first row
    // and the last row's settings do not carry over.
    buildCategory = MenuCategoryCount;
    buildGroup = 4;
    buildStations = {};
    buildAnyStation = false;
}

} // namespace Vorn
