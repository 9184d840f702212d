// "levels/Coords.xml": a record for every item type that has a picture (anchor at the picture's
// centre; stacking heights, layers and places of the foods in dishes from FindFoodPlace), prices
// for everything a customer can order,
// conveyor flags (station products never ride the belt: the robot brings their inputs), and the
// named places of the sundae toppings.

#include "tools/datagen/ArtFood.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/LevelSet.h"

#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <string>
#include <utility>

namespace Vorn::datagen {

namespace {

struct PriceRange {
    int32_t first;
    int32_t last;
    int32_t price;
};

// Every entry of an order costs the same, whatever the dish: a level's takings, and so its goal in
// money, follow from how many entries its customers order, never from which dishes the player's
// menu brings. A dish costs its class's price and its parts nothing; a drink, side, bread or
// breakfast portion ordered alone costs its own price, and the dish classes built on one of those
// (a plate of toast, a sundae with its topping, fries with ketchup, a mug of cocoa with cream, a
// soup with its topping, cereal with fruit, a waffle with its topping) cost nothing of their own.
// The breakfast, dinner and clown plates hold either kind: their price is their plate's (the big
// plate they show it as), so an egg on its plate costs an entry, and so does a waffle with fruit
// on no plate.
const int32_t PricedAlone[] = {
    ItemType::PlateEntreeBig,
    ItemType::DogBiscuit, ItemType::SplitTopRoll, ItemType::Cornbread, ItemType::Kaiserroll, ItemType::ChickenStrip,
    ItemType::Pancake,    ItemType::Donut,        ItemType::Toast,     ItemType::Waffle,     ItemType::EnglishMuffin,
    ItemType::Coffee,     ItemType::HotChocolate, ItemType::MilkGlass, ItemType::OJ,
};
struct PricedRange {
    int32_t first;
    int32_t last;
};
// Sodas and floats, fries and rings, the mixed shakes, the sundaes, cereal with milk, soups.
const PricedRange PricedAloneRanges[] = {
    { ItemType::SmallCola, ItemType::LargeCurlyFries },
    { ItemType::SmallVanillaShake, ItemType::LargeStrawberrySundae },
    { ItemType::FlakesMilkBowl, ItemType::OatmealMilkBowl },
    { ItemType::ChickenSoup, ItemType::TomatoSoup },
};
const int32_t PricedDishes[] = {
    ItemType::BreakfastSandwich, ItemType::Dessert, ItemType::Pizza, ItemType::Sandwich, ItemType::Salad, ItemType::Snack,
};
// A snack tray's side shows as the tray's own picture of it, and the side costs its own price
// alone: in the tray it costs one unit, the least a shown picture can cost, so a tray with a side
// is the one dish a unit dearer than the rest.
const int32_t TraySides[] = { ItemType::SnackFries, ItemType::SnackOnionRings, ItemType::SnackCurlyFries };
// The treats, menu and shirt a customer is given, never ordered.
const int32_t GivenThings[] = { ItemType::Treat, ItemType::Menu, ItemType::Shirt };
constexpr int32_t GivenPrice = 10;

// Station products: made by a machine, so they never ride the belt. Pancakes and hash browns
// are menu entries that need no machine, so the robot brings them ready.
bool IsStationProduct(int32_t type)
{
    return type >= 92 && type <= 152;
}

template <typename List>
bool Lists(const List& list, int32_t type)
{
    return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

int32_t PriceOf(int32_t type)
{
    for (const PricedRange& range : PricedAloneRanges) {
        if (type >= range.first && type <= range.last)
            return OrderEntryPrice;
    }
    if (Lists(PricedAlone, type) || Lists(PricedDishes, type))
        return OrderEntryPrice;
    if (Lists(TraySides, type))
        return 1;
    return Lists(GivenThings, type) ? GivenPrice : 0;
}

// Toppings the dishes lay on one part by their own picture places ("absx", "absy": the topping's
// picture corner from its base's): the gravies on the meats and mashed potatoes, the baked
// potato's toppings.
struct ToppingBase {
    int32_t topping;
    int32_t base;
};
constexpr ToppingBase ToppingBases[] = {
    { ItemType::ShreddedCheese_Potato, ItemType::PotatoBaked }, { ItemType::BaconBits_Potato, ItemType::PotatoBaked },
    { ItemType::GreenOnions_Potato, ItemType::PotatoBaked },    { ItemType::Gravy_Chicken, ItemType::ChickenGrilled },
    { ItemType::Gravy_Ham, ItemType::HamGrilled },              { ItemType::Gravy_MashedPotatos, ItemType::PotatoMashed },
    { ItemType::Gravy_RibSteak, ItemType::RibSteakGrilled },    { ItemType::Gravy_Steak, ItemType::SteakGrilled },
};

// The size of a type's picture; 40 x 40 for one without a recipe.
void PictureSize(int32_t type, int32_t& width, int32_t& height)
{
    width = 40;
    height = 40;
    ImageRecipe recipe;
    if (FindImageRecipe(ResourceNames[GetItemTypeImageId(type)], recipe)) {
        width = recipe.CelWidth();
        height = recipe.CelHeight();
    }
}

// A topping lies centred on its base, a little up on the base's top face.
bool FindToppingSpot(int32_t type, int32_t& x, int32_t& y)
{
    for (const ToppingBase& pair : ToppingBases) {
        if (pair.topping != type)
            continue;
        int32_t width = 0;
        int32_t height = 0;
        int32_t baseWidth = 0;
        int32_t baseHeight = 0;
        PictureSize(type, width, height);
        PictureSize(pair.base, baseWidth, baseHeight);
        x = (baseWidth - width) / 2;
        y = (baseHeight - height) / 2 - 2;
        return true;
    }
    return false;
}

// Where a topping's picture lies on a small or a large sundae, by the names the sundae looks up:
// the fudge and the sprinkles (on cream, or on fudge) over the scoop's crown, the cherry on the
// crown or on the fudge or sprinkles over it.
std::string SundaeToppingPlaces(int32_t type)
{
    std::string places;
    char line[200];
    const auto add = [&places, &line](const std::string& id, int32_t x, int32_t y) {
        std::snprintf(line, sizeof line, "<SubItem id=\"%s\" absx=\"%d\" absy=\"%d\"/>\n", id.c_str(), x, y);
        places += line;
    };
    for (const auto& [size, cup] : { std::pair<const char*, Size2> { "Small", SmallSundaeCup }, { "Large", LargeSundaeCup } }) {
        const std::string name = size;
        if (type == ItemType::Cherry) {
            int32_t x = 0;
            int32_t y = 0;
            CherryOnSundae(cup, false, x, y);
            add(name, x, y);
            CherryOnSundae(cup, true, x, y);
            add(name + "WithTopping", x, y);
            continue;
        }
        add(name, 0, -SundaeToppingRise);
        if (type == ItemType::Sprinkles)
            add(name + "Fudge", 0, -SundaeToppingRise);
    }
    return places;
}

} // namespace

std::string CoordsFileText()
{
    std::string text;
    char line[512];
    for (int32_t type = 0; type < ItemTypeCount; ++type) {
        if (type == ItemTypeNone)
            continue;
        const ResourceId picture = GetItemTypeImageId(type);
        const std::string resource = ResourceNames[picture];
        const std::string prefix = "IMAGE_FOOD_";
        if (resource.compare(0, prefix.size(), prefix) != 0)
            continue;
        int32_t width = 0;
        int32_t height = 0;
        PictureSize(type, width, height);
        FoodPlace food;
        const bool placed = FindFoodPlace(type, food);
        std::snprintf(line, sizeof line, "<Item type=\"%s\" ox=\"%d\" oy=\"%d\" height=\"%d\" price=\"%d\"%s",
                      resource.substr(prefix.size()).c_str(), width / 2, height / 2, food.height, PriceOf(type),
                      IsStationProduct(type) ? " conveyor=\"false\"" : "");
        text += line;
        if (placed) {
            std::snprintf(line, sizeof line, " layer=\"%d\" adjustx=\"%d\" adjusty=\"%d\"", food.layer, food.adjustX, food.adjustY);
            text += line;
            if (food.absX != -1000) {
                std::snprintf(line, sizeof line, " absx=\"%d\" absy=\"%d\"", food.absX, food.absY);
                text += line;
            }
        }
        int32_t spotX = 0;
        int32_t spotY = 0;
        if (!placed && FindToppingSpot(type, spotX, spotY)) {
            std::snprintf(line, sizeof line, " absx=\"%d\" absy=\"%d\"", spotX, spotY);
            text += line;
        }
        if (!food.subItems.empty()) {
            text += ">\n" + food.subItems + "</Item>\n";
        } else if (type == ItemType::Cherry || type == ItemType::Sprinkles || type == ItemType::HotFudge) {
            text += ">\n" + SundaeToppingPlaces(type) + "</Item>\n";
        } else {
            text += "/>\n";
        }
    }
    // The dish classes have no pictures of their own; their records hold their prices.
    for (const int32_t dish : PricedDishes) {
        for (const ItemTypeName& name : ItemTypeNames) {
            if (name.type == dish) {
                std::snprintf(line, sizeof line, "<Item type=\"%s\" price=\"%d\"/>\n", name.name, OrderEntryPrice);
                text += line;
                break;
            }
        }
    }
    text += "<DisplayType type=\"WaffleRaw\" display=\"WaffleRawSide\">toaster</DisplayType>\n"
            "<DisplayType type=\"Bread\" display=\"BreadSide\">toaster</DisplayType>\n"
            "<DisplayType type=\"Toast\" display=\"ToastSide\">toaster</DisplayType>\n"
            "<DisplayType type=\"PlateEntreeSmall\" display=\"PlateEntreeConveyor\">belt</DisplayType>\n"
            "<DisplayType type=\"PizzaDough\" display=\"PizzaDoughConveyor\">belt</DisplayType>\n";
    return text;
}

} // namespace Vorn::datagen
