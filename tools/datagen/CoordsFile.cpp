// "levels/Coords.xml": a record for every item type that has a picture (anchor at the picture's
// centre; stacking heights, layers and places of the foods in dishes from FindFoodPlace), prices
// for everything a customer can order,
// conveyor flags (station products never ride the belt: the robot brings their inputs), and the
// named places of the sundae toppings.

#include "tools/datagen/ArtFood.h"
#include "tools/datagen/Catalog.h"

#include "game/items/core/ItemTypes.h"
#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Vorn::datagen {

namespace {

struct PriceRange {
    int32_t first;
    int32_t last;
    int32_t price;
};

// Parts are cheap so that a dish's price (the sum over its parts) stays within 10 to 40.
const PriceRange Prices[] = {
    { 0, 7, 4 },       // sandwich parts
    { 8, 12, 3 },      // salad and pizza toppings
    { 13, 18, 4 },     // snack tray and its food
    { 19, 24, 1 },     // containers
    { 25, 28, 10 },    // treat, menu, shirt, dog biscuit
    { 29, 35, 3 },     // toppings, dips, gravy
    { 36, 37, 1 },
    { 38, 55, 9 },     // breakfast parts
    { 56, 56, 12 },    // donut
    { 57, 58, 2 },     // bowl, plate
    { 59, 82, 12 },    // dinner parts
    { 83, 88, 14 },    // desserts
    { 89, 90, 2 },
    { 92, 97, 12 },    // sodas
    { 98, 99, 16 },    // floats
    { 100, 105, 11 },  // fries
    { 106, 111, 8 },   // shakes before mixing
    { 112, 117, 17 },  // shakes
    { 118, 123, 16 },  // sundaes
    { 124, 130, 14 },  // cereal bowls
    { 131, 136, 10 },  // hot and cold drinks
    { 137, 139, 11 },  // toaster products
    { 140, 144, 7 },   // boiled and mashed
    { 145, 149, 16 },  // grilled
    { 150, 152, 18 },  // soups
};

// Station products: made by a machine, so they never ride the belt. Pancakes and hash browns
// are menu entries that need no machine, so the robot brings them ready.
bool IsStationProduct(int32_t type)
{
    return type >= 92 && type <= 152;
}

int32_t PriceOf(int32_t type)
{
    for (const PriceRange& range : Prices) {
        if (type >= range.first && type <= range.last)
            return range.price;
    }
    return 0;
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
        } else if (type == 29 || type == 30 || type == 31) {
            // Where the topping sits on a small or large sundae, with and without fudge below it.
            text += ">\n";
            static const char* const places[][3] = {
                { "Small", "0", "-26" },      { "SmallFudge", "0", "-30" }, { "SmallWithTopping", "0", "-30" },
                { "Large", "0", "-34" },      { "LargeFudge", "0", "-38" }, { "LargeWithTopping", "0", "-38" },
            };
            for (const auto& place : places) {
                std::snprintf(line, sizeof line, "<SubItem id=\"%s\" absx=\"%s\" absy=\"%s\"/>\n", place[0], place[1],
                              place[2]);
                text += line;
            }
            text += "</Item>\n";
        } else {
            text += "/>\n";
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
