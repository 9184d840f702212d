/*
 * Maps item types to and from the names, pictures and simpler types that belong to them, using
 * constant tables keyed by the type number. TypeNames feeds two lookups, each built once on first
 * use: names to types, and types to picture ids. A separate set of steps reduces a finished food
 * or drink to what it was made from, one parent at a time, until a type is its own parent. The
 * type numbers are written directly into the tables, switches and range checks, so renumbering a
 * type means changing all of them together.
 */
#include "game/items/ItemTypes.h"

#include "game/items/TypePictures.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <array>
#include <map>

namespace Vorn {

namespace {

// Several entries may share a type, as the three plate names do with 58, but each type must lie
// within 0 to 264, since it is used directly as an index into the picture table.
struct TypeName {
    const char* name;
    int32_t type;
};

// Every name a data file may give a type, in id order; the first name of a type names its
// picture.
constexpr TypeName TypeNames[] = {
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

// Lookups ignore case, so names that differ only in case count as the same key. In that event
// emplace keeps the entry that stands first in TypeNames.
const std::map<std::string, int32_t, CaseInsensitiveLess>& NameMap()
{
    // A function-local static is built on the first call and only once, so it does not depend on
    // the order in which other globals are initialised.
    static const std::map<std::string, int32_t, CaseInsensitiveLess> map = [] {
        std::map<std::string, int32_t, CaseInsensitiveLess> byName;
        for (const TypeName& entry : TypeNames)
            byName.emplace(entry.name, entry.type);
        return byName;
    }();
    return map;
}

// Indexed by type 0 to 264.
const std::array<ResourceId, ItemTypeCount + 1>& PictureTable()
{
    static const std::array<ResourceId, ItemTypeCount + 1> table = [] {
        std::array<ResourceId, ItemTypeCount + 1> pictures;
        // Numbers without an entry in TypeNames, such as 91 and 153, keep this blank picture, so
        // every index yields a usable id.
        pictures.fill(IMAGE_BLANKIMAGE_ID);
        for (const TypeName& entry : TypeNames) {
            const size_t slot = static_cast<size_t>(entry.type);
            // A type that already got a picture from an earlier name keeps it. If the first name
            // found none, the slot is still blank and the next name for the same type gets its
            // turn.
            if (pictures[slot] != IMAGE_BLANKIMAGE_ID)
                continue;
            // The dishes' names have no picture of their own; they keep the blank one.
            const ResourceId picture = GetResourceIdByName(std::string("IMAGE_FOOD_") + entry.name);
            if (picture != RESOURCE_ID_COUNT)
                pictures[slot] = picture;
        }
        // Set after the loop so that it replaces whatever the plain name Gravy found.
        pictures[35] = IMAGE_FOOD_Gravy_MashedPotatos_ID;
        return pictures;
    }();
    return table;
}

// Back pictures for cups, glasses and bowls. Rows are keyed by the exact type, not by its base, so
// each stage of a container needs its own row: the small cup appears as 19 when empty, 92 when it
// holds cola and 112 as a vanilla shake.
constexpr TypePicture ContainerBacks[] = {
    {19, IMAGE_CONT_DRINKBACK_SM_ID}, {92, IMAGE_CONT_DRINKBACK_SM_ID}, {94, IMAGE_CONT_DRINKBACK_SM_ID},
    {96, IMAGE_CONT_DRINKBACK_SM_ID}, {106, IMAGE_CONT_DRINKBACK_SM_ID}, {108, IMAGE_CONT_DRINKBACK_SM_ID},
    {110, IMAGE_CONT_DRINKBACK_SM_ID}, {112, IMAGE_CONT_DRINKBACK_SM_ID}, {114, IMAGE_CONT_DRINKBACK_SM_ID},
    {116, IMAGE_CONT_DRINKBACK_SM_ID},
    {20, IMAGE_CONT_DRINKBACK_LG_ID}, {93, IMAGE_CONT_DRINKBACK_LG_ID}, {95, IMAGE_CONT_DRINKBACK_LG_ID},
    {97, IMAGE_CONT_DRINKBACK_LG_ID}, {107, IMAGE_CONT_DRINKBACK_LG_ID}, {109, IMAGE_CONT_DRINKBACK_LG_ID},
    {111, IMAGE_CONT_DRINKBACK_LG_ID}, {113, IMAGE_CONT_DRINKBACK_LG_ID}, {115, IMAGE_CONT_DRINKBACK_LG_ID},
    {117, IMAGE_CONT_DRINKBACK_LG_ID},
    {23, IMAGE_CONT_SUNDAEBACK_SM_ID}, {118, IMAGE_CONT_SUNDAEBACK_SM_ID}, {120, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {122, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {24, IMAGE_CONT_SUNDAEBACK_LG_ID}, {119, IMAGE_CONT_SUNDAEBACK_LG_ID}, {121, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {123, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {36, IMAGE_GLASS_BACK_ID}, {135, IMAGE_GLASS_BACK_ID}, {136, IMAGE_GLASS_BACK_ID},
    {57, IMAGE_BOWL_BACK_ID}, {124, IMAGE_BOWL_BACK_ID}, {125, IMAGE_BOWL_BACK_ID}, {126, IMAGE_BOWL_BACK_ID},
    {127, IMAGE_BOWL_BACK_ID}, {128, IMAGE_BOWL_BACK_ID}, {129, IMAGE_BOWL_BACK_ID}, {130, IMAGE_BOWL_BACK_ID},
};

// One reduction step, from type to the simpler parent it came from. A type may appear only once as
// the first number, because GetParentItemType takes the first match.
struct Parent {
    int32_t type;
    int32_t parent;
};

// The steps that do not depend on where the reduction started.
constexpr Parent Parents[] = {
    {92, 19}, {94, 19}, {96, 19}, {108, 19}, {110, 19},
    {93, 20}, {95, 20}, {97, 20}, {109, 20}, {111, 20},
    {98, 106}, {99, 107},
    {100, 21}, {102, 21}, {104, 21},
    {101, 22}, {103, 22}, {105, 22},
    {112, 106}, {113, 107}, {114, 108}, {115, 109}, {116, 110}, {117, 111},
    {118, 23}, {120, 23}, {122, 23},
    {119, 24}, {121, 24}, {123, 24},
    {124, 57}, {150, 57}, {151, 57}, {152, 57},
    {128, 125}, {129, 126}, {130, 127},
    {131, 37}, {133, 37}, {132, 134},
    {135, 36}, {136, 36},
    {137, 38}, {138, 41}, {139, 55},
    {140, 65}, {141, 66}, {142, 67}, {143, 67}, {144, 68},
    {145, 69}, {146, 70}, {147, 71}, {148, 72}, {149, 73},
};

} // namespace

// This is a range check only: it also accepts numbers inside the range that have no name, such as
// 91. ItemTypeCount itself is rejected.
bool IsItemType(int32_t type)
{
    return type >= 0 && type < ItemTypeCount;
}

// Any name listed for a type is accepted, in any case, so both PlateEntree and plateside give 58.
// Empty and unknown names give ItemTypeNone.
int32_t GetItemTypeByName(const std::string& name)
{
    if (name.empty())
        return ItemTypeNone;
    const auto& map = NameMap();
    const auto found = map.find(name);
    return found != map.end() ? found->second : ItemTypeNone;
}

// Searches a short list of its own instead of NameMap, so a valid item name that is not a topping
// here, such as Cheese, gives ItemTypeNone.
int32_t GetToppingTypeByName(const std::string& name)
{
    static constexpr TypeName Toppings[] = {
        {"Cherry", 29}, {"HotFudge", 31}, {"Ketchup", 32}, {"Mustard", 33}, {"Ranch", 34}, {"Sprinkles", 30},
    };
    const CaseInsensitiveLess less;
    for (const TypeName& topping : Toppings) {
        // Two names are equal when neither sorts before the other, which reuses the map's case
        // rule: ketchup matches Ketchup and gives 32.
        if (!less(name, topping.name) && !less(topping.name, name))
            return topping.type;
    }
    return ItemTypeNone;
}

ResourceId GetItemTypeImageId(int32_t type)
{
    // Unlike IsItemType, this lets ItemTypeCount through, because the table has one slot beyond
    // the last valid type. Anything further out gets the blank picture instead of an index outside
    // the array.
    if (type < 0 || type > ItemTypeCount)
        return IMAGE_BLANKIMAGE_ID;
    return PictureTable()[static_cast<size_t>(type)];
}

Image* GetItemTypeImage(int32_t type)
{
    // Stands in for a picture that is not loaded yet.
    static Image emptyPicture;
    Image* picture = static_cast<Image*>(GetResourceById(GetItemTypeImageId(type)));
    return picture != nullptr ? picture : &emptyPicture;
}

// Covers the small and large fries, onion rings and curly fries. The snack tray versions, 170 to
// 172, and the empty side containers, 21 and 22, are outside the range.
bool IsFriesType(int32_t type)
{
    return type >= 100 && type <= 105;
}

// Covers the six filled sundaes only; the empty sundae containers 23 and 24 do not count.
bool IsSundaeType(int32_t type)
{
    return type >= 118 && type <= 123;
}

// Goes back a single step. startType is the type where the whole reduction began, and it matters
// only for the few types in the switch, which can be reached from different products. A type
// without a parent returns itself, which is the signal to stop.
int32_t GetParentItemType(int32_t type, int32_t startType)
{
    if (!IsItemType(type))
        return ItemTypeNone;
    switch (type) {
    case 106:
        // A float passes through the vanilla shake stage and must still give back its cola, so 98
        // goes to 106, 92 and then 19. A vanilla shake, 112, goes from 106 straight to the empty
        // cup.
        return startType == 98 ? 92 : 19;
    case 107:
        return startType == 99 ? 93 : 20;
    case 125:
    case 126:
    case 127:
        // Cereal that was the starting point reduces to the empty bowl, 57. Reached from a bowl
        // with milk, it leaves the milk: 128 goes to 125, 124 and then 57.
        return startType == type ? 57 : 124;
    case 134:
        // Hot chocolate is fudge and milk in a mug, so 132 goes to 134, 133 and then 37, while a
        // mug with fudge alone goes directly to 37.
        return startType == 132 ? 133 : 37;
    default:
        break;
    }
    for (const Parent& step : Parents) {
        if (step.type == type)
            return step.parent;
    }
    return type;
}

// The original type is handed to every step unchanged, because the switch in GetParentItemType
// needs it to choose the right branch; passing current instead would lose the cola of a float. An
// invalid type turns into ItemTypeNone at the first step.
int32_t GetBaseItemType(int32_t type)
{
    // The longest chain has four steps; the bound only guards against a cycle.
    int32_t current = type;
    for (int step = 0; step < 16; ++step) {
        const int32_t parent = GetParentItemType(current, type);
        if (parent == current)
            break;
        current = parent;
    }
    return current;
}

// The type is passed on as given, without reducing it to its base first.
ResourceId GetContainerImageId(int32_t type)
{
    return FindTypePicture(ContainerBacks, type);
}

Image* GetContainerImage(int32_t type)
{
    return static_cast<Image*>(GetResourceById(GetContainerImageId(type)));
}

} // namespace Vorn
