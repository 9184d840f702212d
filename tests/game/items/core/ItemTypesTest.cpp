#include "game/items/core/ItemTypes.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace Vorn {
namespace {

struct NameRow {
    const char* name;
    int32_t type;
};

// Every name a data file may use, with its type, in id order.
const NameRow TypeNames[] = {
    {"BottomBun", 0},
    {"BeefPatty", 1},
    {"ChickenPatty", 2},
    {"Cheese", 3},
    {"Lettuce", 4},
    {"Tomato", 5},
    {"Bacon", 6},
    {"TopBun", 7},
    {"Onions", 8},
    {"Olives", 9},
    {"Croutons", 10},
    {"GreenPeppers", 11},
    {"Mushrooms", 12},
    {"SnackTray", 13},
    {"SnackToy", 14},
    {"ChickenNugget", 15},
    {"ChickenWing", 16},
    {"Celery", 17},
    {"Carrot", 18},
    {"SmallDrinkCont", 19},
    {"LargeDrinkCont", 20},
    {"SmallSideCont", 21},
    {"LargeSideCont", 22},
    {"SmallSundaeCont", 23},
    {"LargeSundaeCont", 24},
    {"Treat", 25},
    {"Menu", 26},
    {"Shirt", 27},
    {"DogBiscuit", 28},
    {"Cherry", 29},
    {"Sprinkles", 30},
    {"HotFudge", 31},
    {"Ketchup", 32},
    {"Mustard", 33},
    {"Ranch", 34},
    {"Gravy", 35},
    {"Glass", 36},
    {"CoffeeMug", 37},
    {"Bread", 38},
    {"HashbrownRaw", 39},
    {"Hashbrown", 40},
    {"WaffleRaw", 41},
    {"Pancake", 42},
    {"EggFried", 43},
    {"SausageLink", 44},
    {"SausagePatty", 45},
    {"HomeFries", 46},
    {"Butter", 47},
    {"Syrup", 48},
    {"WhipCream", 49},
    {"Apples", 50},
    {"Blueberries", 51},
    {"Strawberries", 52},
    {"Jam", 53},
    {"Sugar", 54},
    {"EnglishMuffinRaw", 55},
    {"Donut", 56},
    {"Bowl", 57},
    {"PlateEntreeSmall", 58},
    {"PlateEntree", 58},
    {"PlateSide", 58},
    {"SplitTopRoll", 59},
    {"Cornbread", 60},
    {"Kaiserroll", 61},
    {"Phouseroll", 62},
    {"TomatoSauce", 63},
    {"DinnerCheese", 64},
    {"CarrotsRaw", 65},
    {"PeasRaw", 66},
    {"PotatoRaw", 67},
    {"PastaRaw", 68},
    {"ChickenRaw", 69},
    {"HamRaw", 70},
    {"RibSteakRaw", 71},
    {"SalmonRaw", 72},
    {"SteakRaw", 73},
    {"ChickenStrip", 74},
    {"Shrimp", 75},
    {"Parsley", 76},
    {"CornCob", 77},
    {"Lasagna", 78},
    {"Meatloaf", 79},
    {"SteakFries", 80},
    {"PizzaDough", 81},
    {"Pepperoni", 82},
    {"ApplePie", 83},
    {"CarrotCake", 84},
    {"CheeseCake", 85},
    {"CherryPie", 86},
    {"ChocolateCake", 87},
    {"StrawberryCake", 88},
    {"BaconBits", 89},
    {"GreenOnions", 90},
    {"SmallCola", 92},
    {"LargeCola", 93},
    {"SmallOrangeSoda", 94},
    {"LargeOrangeSoda", 95},
    {"SmallLemonLimeSoda", 96},
    {"LargeLemonLimeSoda", 97},
    {"SmallVanillaColaFloat", 98},
    {"LargeVanillaColaFloat", 99},
    {"SmallFries", 100},
    {"LargeFries", 101},
    {"SmallOnionRings", 102},
    {"LargeOnionRings", 103},
    {"SmallCurlyFries", 104},
    {"LargeCurlyFries", 105},
    {"SmallVanillaShakePre", 106},
    {"LargeVanillaShakePre", 107},
    {"SmallChocolateShakePre", 108},
    {"LargeChocolateShakePre", 109},
    {"SmallStrawberryShakePre", 110},
    {"LargeStrawberryShakePre", 111},
    {"SmallVanillaShake", 112},
    {"LargeVanillaShake", 113},
    {"SmallChocolateShake", 114},
    {"LargeChocolateShake", 115},
    {"SmallStrawberryShake", 116},
    {"LargeStrawberryShake", 117},
    {"SmallVanillaSundae", 118},
    {"LargeVanillaSundae", 119},
    {"SmallChocolateSundae", 120},
    {"LargeChocolateSundae", 121},
    {"SmallStrawberrySundae", 122},
    {"LargeStrawberrySundae", 123},
    {"MilkBowl", 124},
    {"FlakesBowl", 125},
    {"FruityOsBowl", 126},
    {"OatmealBowl", 127},
    {"FlakesMilkBowl", 128},
    {"FruityOsMilkBowl", 129},
    {"OatmealMilkBowl", 130},
    {"Coffee", 131},
    {"HotChocolate", 132},
    {"MilkMug", 133},
    {"FudgeMug", 134},
    {"MilkGlass", 135},
    {"OJ", 136},
    {"Toast", 137},
    {"Waffle", 138},
    {"EnglishMuffin", 139},
    {"CarrotsBoiled", 140},
    {"PeasBoiled", 141},
    {"PotatoBaked", 142},
    {"PotatoMashed", 143},
    {"PastaBoiled", 144},
    {"ChickenGrilled", 145},
    {"HamGrilled", 146},
    {"RibSteakGrilled", 147},
    {"SalmonGrilled", 148},
    {"SteakGrilled", 149},
    {"ChickenSoup", 150},
    {"PotatoSoup", 151},
    {"TomatoSoup", 152},
    {"CheeseMelt", 154},
    {"TomatoConveyor", 155},
    {"SaladBaconBits", 156},
    {"SaladCroutons", 157},
    {"SaladCheese", 158},
    {"SaladGreenOnions", 159},
    {"SaladGreenPeppers", 160},
    {"SaladLettuce", 161},
    {"SaladMushrooms", 162},
    {"SaladOlives", 163},
    {"SaladOnions", 164},
    {"SaladTomato", 165},
    {"SnackNugget", 166},
    {"SnackWing", 167},
    {"SnackCelery", 168},
    {"SnackCarrot", 169},
    {"SnackFries", 170},
    {"SnackOnionRings", 171},
    {"SnackCurlyFries", 172},
    {"SnackTrayFront", 173},
    {"SnackDipKetchup", 174},
    {"SnackDipMustard", 175},
    {"SnackDipRanch", 176},
    {"Sprinkles_SM", 177},
    {"Sprinkles_Fudge_SM", 178},
    {"Sprinkles_LG", 179},
    {"Sprinkles_Fudge_LG", 180},
    {"HotFudge_SM", 181},
    {"PlateEntreeConveyor", 182},
    {"PlateEntreeBig", 183},
    {"CarrotsPeas", 184},
    {"CarrotsPeas_Raw", 185},
    {"MacNCheese", 186},
    {"PastaTomatoSauce", 187},
    {"PastaDinnerPlate", 188},
    {"PizzaDoughConveyor", 189},
    {"PizzaCheese", 190},
    {"PizzaTomatoSauce", 191},
    {"CheesePizza", 192},
    {"PizzaGreenPeppersC", 193},
    {"PizzaGreenPeppersUC", 194},
    {"PizzaMushroomsC", 195},
    {"PizzaMushroomsUC", 196},
    {"PizzaOlivesC", 197},
    {"PizzaOlivesUC", 198},
    {"PizzaPepperoniC", 199},
    {"PizzaPepperoniUC", 200},
    {"ShreddedCheese_Soup", 201},
    {"BaconBits_Soup", 202},
    {"GreenOnions_Soup", 203},
    {"ShreddedCheese_Potato", 204},
    {"BaconBits_Potato", 205},
    {"GreenOnions_Potato", 206},
    {"Gravy_Chicken", 207},
    {"Gravy_Ham", 208},
    {"Gravy_MashedPotatos", 209},
    {"Gravy_RibSteak", 210},
    {"Gravy_Steak", 211},
    {"Jam_EnglishMuffin", 212},
    {"Jam_Toast", 213},
    {"Sugar_Waffle", 214},
    {"Syrup_Pancake", 215},
    {"BreadSide", 216},
    {"HashbrownRawSide", 217},
    {"WaffleRawSide", 218},
    {"ToastSide", 219},
    {"HashbrownSide", 220},
    {"WaffleSide", 221},
    {"EnglishMuffinRawSide", 222},
    {"EnglishMuffinSide", 223},
    {"EnglishMuffinBottomRaw", 224},
    {"EnglishMuffinTopRaw", 225},
    {"EnglishMuffinBottom", 226},
    {"EnglishMuffinTop", 227},
    {"DonutSugar", 228},
    {"DonutJam", 229},
    {"DonutSugarJam", 230},
    {"DonutSprinkles", 231},
    {"DonutFudge", 232},
    {"DonutCheese", 233},
    {"EggFried_Plate", 234},
    {"EggFried_Sandwich", 235},
    {"SausagePatty_Plate", 236},
    {"SausagePatty_Sandwich", 237},
    {"Bacon_Plate", 238},
    {"WhipCream_Mug", 239},
    {"Shrimp2", 240},
    {"Shrimp3", 241},
    {"Shrimp4", 242},
    {"Shrimp5", 243},
    {"_Sampler", 245},
    {"Breakfast", 246},
    {"BreakfastSandwich", 247},
    {"BreakfastSide", 248},
    {"Cereal", 249},
    {"ClownPlate", 250},
    {"Dessert", 251},
    {"Dinner", 252},
    {"Pizza", 256},
    {"Sandwich", 257},
    {"Salad", 258},
    {"Snack", 259},
    {"Soup", 260},
    {"Butter_Sugar", 263},
};

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return text;
}

TEST(ItemTypes, EveryNameFindsItsTypeInAnyCase)
{
    ASSERT_EQ(std::size(TypeNames), 258u);
    for (const NameRow& row : TypeNames) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetItemTypeByName(row.name), row.type);
        EXPECT_EQ(GetItemTypeByName(Lower(row.name)), row.type);
    }
}

TEST(ItemTypes, NamesThatFindNoType)
{
    static const char* const names[] = {"", "NoSuchThing", "BottomBun ", " BottomBun", "Bottom_Bun", "Robot", "Fry"};
    for (const char* name : names)
        EXPECT_EQ(GetItemTypeByName(name), 153) << name;
    EXPECT_EQ(GetItemTypeByName("plateside"), 58);
    EXPECT_EQ(GetItemTypeByName("PLATEENTREE"), 58);
    EXPECT_EQ(GetItemTypeByName("Gravy"), 35);
}

TEST(ItemTypes, ToppingNames)
{
    static const NameRow rows[] = {
        {"Cherry", 29}, {"HotFudge", 31}, {"Ketchup", 32}, {"Mustard", 33}, {"Ranch", 34}, {"Sprinkles", 30},
        {"sprinkles", 30}, {"HOTFUDGE", 31}, {"Gravy", 153}, {"", 153}, {"Cherry ", 153}, {"WhipCream", 153},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(GetToppingTypeByName(row.name), row.type) << row.name;
}

// The first name of each type 0 to 243 and 263 names its picture; gravy shows the gravy on mashed
// potatoes; everything else is the blank picture.
TEST(ItemTypes, PictureTable)
{
    std::set<int32_t> named;
    for (const NameRow& row : TypeNames) {
        if (!named.insert(row.type).second)
            continue;
        SCOPED_TRACE(row.name);
        std::string expected = "IMAGE_BLANKIMAGE";
        if ((row.type <= 243 || row.type == 263) && row.type != 35)
            expected = std::string("IMAGE_FOOD_") + row.name;
        if (row.type == 35)
            expected = "IMAGE_FOOD_Gravy_MashedPotatos";
        EXPECT_EQ(GetResourceNameById(GetItemTypeImageId(row.type)), expected);
        if (expected != "IMAGE_BLANKIMAGE") {
            EXPECT_GE(GetItemTypeImageId(row.type), 465);
            EXPECT_LE(GetItemTypeImageId(row.type), 708);
        }
    }
    EXPECT_EQ(GetResourceNameById(GetItemTypeImageId(58)), std::string("IMAGE_FOOD_PlateEntreeSmall"));
    for (const int32_t blank : {91, 153, 244, 245, 246, 252, 253, 255, 260, 261, 262, 264, -1, 265, INT32_MIN, INT32_MAX})
        EXPECT_EQ(GetItemTypeImageId(blank), IMAGE_BLANKIMAGE_ID) << blank;
}

TEST(ItemTypes, PictureBeforeExtractionIsEmptyNotNull)
{
    for (const int32_t type : {0, 35, 153, 264, -5, 1000}) {
        SCOPED_TRACE(type);
        Image* picture = GetItemTypeImage(type);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 0);
        EXPECT_EQ(picture->GetHeight(), 0);
    }
    Image bun;
    SetResourceGlobal(IMAGE_FOOD_BottomBun_ID, &bun);
    EXPECT_EQ(GetItemTypeImage(0), &bun);
    ClearResourceGlobal(IMAGE_FOOD_BottomBun_ID);
}

TEST(ItemTypes, KindPredicatesAtTheirEdges)
{
    for (const int32_t type : {99, 100, 105, 106})
        EXPECT_EQ(IsFriesType(type), type >= 100 && type <= 105) << type;
    for (const int32_t type : {117, 118, 123, 124})
        EXPECT_EQ(IsSundaeType(type), type >= 118 && type <= 123) << type;
    for (const int32_t type : {-1, 0, 263, 264})
        EXPECT_EQ(IsItemType(type), type == 0 || type == 263) << type;
}

TEST(ItemTypes, ParentOfEachMadeType)
{
    struct Row {
        int32_t type;
        int32_t start;
        int32_t parent;
    };
    static const Row rows[] = {
        {92, 92, 19}, {94, 94, 19}, {96, 96, 19}, {108, 108, 19}, {110, 110, 19},
        {93, 93, 20}, {95, 95, 20}, {97, 97, 20}, {109, 109, 20}, {111, 111, 20},
        {98, 98, 106}, {99, 99, 107},
        {100, 100, 21}, {102, 102, 21}, {104, 104, 21}, {101, 101, 22}, {103, 103, 22}, {105, 105, 22},
        {106, 98, 92}, {106, 106, 19}, {106, 112, 19}, {107, 99, 93}, {107, 107, 20}, {107, 98, 20},
        {112, 112, 106}, {113, 113, 107}, {114, 114, 108}, {115, 115, 109}, {116, 116, 110}, {117, 117, 111},
        {118, 118, 23}, {120, 120, 23}, {122, 122, 23}, {119, 119, 24}, {121, 121, 24}, {123, 123, 24},
        {124, 124, 57}, {150, 150, 57}, {151, 151, 57}, {152, 152, 57},
        {125, 125, 57}, {125, 128, 124}, {126, 126, 57}, {126, 129, 124}, {127, 127, 57}, {127, 130, 124},
        {128, 128, 125}, {129, 129, 126}, {130, 130, 127},
        {131, 131, 37}, {133, 133, 37}, {132, 132, 134}, {134, 132, 133}, {134, 134, 37},
        {135, 135, 36}, {136, 136, 36},
        {137, 137, 38}, {138, 138, 41}, {139, 139, 55},
        {140, 140, 65}, {141, 141, 66}, {142, 142, 67}, {143, 143, 67}, {144, 144, 68},
        {145, 145, 69}, {146, 146, 70}, {147, 147, 71}, {148, 148, 72}, {149, 149, 73},
        {0, 0, 0}, {19, 19, 19}, {57, 57, 57}, {250, 250, 250}, {263, 263, 263},
        // Outside the table: no item.
        {-1, -1, 153}, {264, 264, 153}, {264, 98, 153}, {INT32_MIN, 98, 153}, {INT32_MAX, 0, 153},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetParentItemType(row.type, row.start), row.parent) << row.type << " from " << row.start;
}

TEST(ItemTypes, BaseOfAReductionChain)
{
    struct Row {
        int32_t type;
        int32_t base;
    };
    static const Row rows[] = {
        {98, 19}, {99, 20}, {112, 19}, {117, 20}, {128, 57}, {125, 57}, {132, 37}, {134, 37}, {131, 37},
        {137, 38}, {143, 67}, {105, 22}, {0, 0}, {250, 250}, {263, 263}, {153, 153},
        {-1, 153}, {264, 153}, {INT32_MIN, 153}, {INT32_MAX, 153},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetBaseItemType(row.type), row.base) << row.type;
}

TEST(ItemTypes, ContainerBackPictures)
{
    struct Row {
        const char* picture;
        std::initializer_list<int32_t> types;
    };
    static const Row rows[] = {
        {"IMAGE_CONT_DRINKBACK_SM", {19, 92, 94, 96, 106, 108, 110, 112, 114, 116}},
        {"IMAGE_CONT_DRINKBACK_LG", {20, 93, 95, 97, 107, 109, 111, 113, 115, 117}},
        {"IMAGE_CONT_SUNDAEBACK_SM", {23, 118, 120, 122}},
        {"IMAGE_CONT_SUNDAEBACK_LG", {24, 119, 121, 123}},
        {"IMAGE_GLASS_BACK", {36, 135, 136}},
        {"IMAGE_BOWL_BACK", {57, 124, 125, 126, 127, 128, 129, 130}},
    };
    std::set<int32_t> withBack;
    for (const Row& row : rows) {
        for (const int32_t type : row.types) {
            EXPECT_STREQ(GetResourceNameById(GetContainerImageId(type)), row.picture) << type;
            withBack.insert(type);
        }
    }
    for (int32_t type = -1; type <= 265; ++type) {
        if (withBack.count(type) == 0) {
            EXPECT_EQ(GetContainerImageId(type), RESOURCE_ID_COUNT) << type;
        }
    }
    EXPECT_EQ(GetContainerImage(92), nullptr) << "not extracted yet";
    Image cup;
    SetResourceGlobal(IMAGE_CONT_DRINKBACK_SM_ID, &cup);
    EXPECT_EQ(GetContainerImage(92), &cup);
    EXPECT_EQ(GetContainerImage(98), nullptr);
    ClearResourceGlobal(IMAGE_CONT_DRINKBACK_SM_ID);
}

} // namespace
} // namespace Vorn
