/*
 * Translates item types to and from names, pictures, container backs and the types they are made
 * from. The name map and picture table are both derived from ItemTypeNames on first use and then
 * stay fixed, so later changes to the resources' names are not picked up. Image getters resolve a
 * type to a resource id first and then ask the resource table on each call, so a picture that
 * loads later appears without any refresh. GetBaseItemType repeats GetParentItemType until a type
 * is its own parent.
 */
#include "game/items/core/ItemTypes.h"

#include "game/items/core/TypePictures.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <array>
#include <map>

namespace Vorn {

namespace {

// Lookups ignore case through the map's comparator. If two entries have names equal but for case,
// emplace keeps the one listed first.
const std::map<std::string, int32_t, CaseInsensitiveLess>& NameMap()
{
    static const std::map<std::string, int32_t, CaseInsensitiveLess> map = [] {
        std::map<std::string, int32_t, CaseInsensitiveLess> byName;
        for (const ItemTypeName& entry : ItemTypeNames)
            byName.emplace(entry.name, entry.type);
        return byName;
    }();
    return map;
}

// Indexed by type 0 to 264.
const std::array<ResourceId, ItemTypeCount + 1>& PictureTable()
{
    // The extra slot lets the id equal to ItemTypeCount be looked up like a real type. Each slot
    // starts as the blank picture, so a type without a named picture still has a usable id.
    static const std::array<ResourceId, ItemTypeCount + 1> table = [] {
        std::array<ResourceId, ItemTypeCount + 1> pictures;
        pictures.fill(IMAGE_BLANKIMAGE_ID);
        for (const ItemTypeName& entry : ItemTypeNames) {
            const size_t slot = static_cast<size_t>(entry.type);
            // A type can have several names; the first one that leads to a picture wins and later
            // ones are passed over. A name without a picture leaves the slot blank, so the next
            // name gets its chance.
            if (pictures[slot] != IMAGE_BLANKIMAGE_ID)
                continue;
            // The dishes' names have no picture of their own; they keep the blank one.
            const ResourceId picture = GetResourceIdByName(std::string("IMAGE_FOOD_") + entry.name);
            if (picture != RESOURCE_ID_COUNT)
                pictures[slot] = picture;
        }
        // Placed after the loop so that it overrides whatever the name lookup found for gravy.
        pictures[ItemType::Gravy] = IMAGE_FOOD_Gravy_MashedPotatos_ID;
        return pictures;
    }();
    return table;
}

// Types not listed have no back picture; that includes the side containers and the mugs. Bowls of
// cereal with milk, such as FlakesMilkBowl, share the plain bowl's back.
constexpr TypePicture ContainerBacks[] = {
    {ItemType::SmallDrinkCont, IMAGE_CONT_DRINKBACK_SM_ID}, {ItemType::SmallCola, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallOrangeSoda, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallLemonLimeSoda, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallVanillaShakePre, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallChocolateShakePre, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallStrawberryShakePre, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallVanillaShake, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallChocolateShake, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::SmallStrawberryShake, IMAGE_CONT_DRINKBACK_SM_ID},
    {ItemType::LargeDrinkCont, IMAGE_CONT_DRINKBACK_LG_ID}, {ItemType::LargeCola, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeOrangeSoda, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeLemonLimeSoda, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeVanillaShakePre, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeChocolateShakePre, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeStrawberryShakePre, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeVanillaShake, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeChocolateShake, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::LargeStrawberryShake, IMAGE_CONT_DRINKBACK_LG_ID},
    {ItemType::SmallSundaeCont, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {ItemType::SmallVanillaSundae, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {ItemType::SmallChocolateSundae, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {ItemType::SmallStrawberrySundae, IMAGE_CONT_SUNDAEBACK_SM_ID},
    {ItemType::LargeSundaeCont, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {ItemType::LargeVanillaSundae, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {ItemType::LargeChocolateSundae, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {ItemType::LargeStrawberrySundae, IMAGE_CONT_SUNDAEBACK_LG_ID},
    {ItemType::Glass, IMAGE_GLASS_BACK_ID}, {ItemType::MilkGlass, IMAGE_GLASS_BACK_ID},
    {ItemType::OJ, IMAGE_GLASS_BACK_ID},
    {ItemType::Bowl, IMAGE_BOWL_BACK_ID}, {ItemType::MilkBowl, IMAGE_BOWL_BACK_ID},
    {ItemType::FlakesBowl, IMAGE_BOWL_BACK_ID}, {ItemType::FruityOsBowl, IMAGE_BOWL_BACK_ID},
    {ItemType::OatmealBowl, IMAGE_BOWL_BACK_ID}, {ItemType::FlakesMilkBowl, IMAGE_BOWL_BACK_ID},
    {ItemType::FruityOsMilkBowl, IMAGE_BOWL_BACK_ID}, {ItemType::OatmealMilkBowl, IMAGE_BOWL_BACK_ID},
};

// One step from a type to the type it is made from. The search takes the first row for a type, so
// a second row for the same type would have no effect.
struct Parent {
    int32_t type;
    int32_t parent;
};

// The steps that do not depend on where the reduction started.
constexpr Parent Parents[] = {
    {ItemType::SmallCola, ItemType::SmallDrinkCont}, {ItemType::SmallOrangeSoda, ItemType::SmallDrinkCont},
    {ItemType::SmallLemonLimeSoda, ItemType::SmallDrinkCont},
    {ItemType::SmallChocolateShakePre, ItemType::SmallDrinkCont},
    {ItemType::SmallStrawberryShakePre, ItemType::SmallDrinkCont},
    {ItemType::LargeCola, ItemType::LargeDrinkCont}, {ItemType::LargeOrangeSoda, ItemType::LargeDrinkCont},
    {ItemType::LargeLemonLimeSoda, ItemType::LargeDrinkCont},
    {ItemType::LargeChocolateShakePre, ItemType::LargeDrinkCont},
    {ItemType::LargeStrawberryShakePre, ItemType::LargeDrinkCont},
    {ItemType::SmallVanillaColaFloat, ItemType::SmallVanillaShakePre},
    {ItemType::LargeVanillaColaFloat, ItemType::LargeVanillaShakePre},
    {ItemType::SmallFries, ItemType::SmallSideCont}, {ItemType::SmallOnionRings, ItemType::SmallSideCont},
    {ItemType::SmallCurlyFries, ItemType::SmallSideCont},
    {ItemType::LargeFries, ItemType::LargeSideCont}, {ItemType::LargeOnionRings, ItemType::LargeSideCont},
    {ItemType::LargeCurlyFries, ItemType::LargeSideCont},
    {ItemType::SmallVanillaShake, ItemType::SmallVanillaShakePre},
    {ItemType::LargeVanillaShake, ItemType::LargeVanillaShakePre},
    {ItemType::SmallChocolateShake, ItemType::SmallChocolateShakePre},
    {ItemType::LargeChocolateShake, ItemType::LargeChocolateShakePre},
    {ItemType::SmallStrawberryShake, ItemType::SmallStrawberryShakePre},
    {ItemType::LargeStrawberryShake, ItemType::LargeStrawberryShakePre},
    {ItemType::SmallVanillaSundae, ItemType::SmallSundaeCont},
    {ItemType::SmallChocolateSundae, ItemType::SmallSundaeCont},
    {ItemType::SmallStrawberrySundae, ItemType::SmallSundaeCont},
    {ItemType::LargeVanillaSundae, ItemType::LargeSundaeCont},
    {ItemType::LargeChocolateSundae, ItemType::LargeSundaeCont},
    {ItemType::LargeStrawberrySundae, ItemType::LargeSundaeCont},
    {ItemType::MilkBowl, ItemType::Bowl}, {ItemType::ChickenSoup, ItemType::Bowl},
    {ItemType::PotatoSoup, ItemType::Bowl}, {ItemType::TomatoSoup, ItemType::Bowl},
    {ItemType::FlakesMilkBowl, ItemType::FlakesBowl}, {ItemType::FruityOsMilkBowl, ItemType::FruityOsBowl},
    {ItemType::OatmealMilkBowl, ItemType::OatmealBowl},
    {ItemType::Coffee, ItemType::CoffeeMug}, {ItemType::MilkMug, ItemType::CoffeeMug},
    {ItemType::HotChocolate, ItemType::FudgeMug},
    {ItemType::MilkGlass, ItemType::Glass}, {ItemType::OJ, ItemType::Glass},
    {ItemType::Toast, ItemType::Bread}, {ItemType::Waffle, ItemType::WaffleRaw},
    {ItemType::EnglishMuffin, ItemType::EnglishMuffinRaw},
    {ItemType::CarrotsBoiled, ItemType::CarrotsRaw}, {ItemType::PeasBoiled, ItemType::PeasRaw},
    {ItemType::PotatoBaked, ItemType::PotatoRaw}, {ItemType::PotatoMashed, ItemType::PotatoRaw},
    {ItemType::PastaBoiled, ItemType::PastaRaw},
    {ItemType::ChickenGrilled, ItemType::ChickenRaw}, {ItemType::HamGrilled, ItemType::HamRaw},
    {ItemType::RibSteakGrilled, ItemType::RibSteakRaw}, {ItemType::SalmonGrilled, ItemType::SalmonRaw},
    {ItemType::SteakGrilled, ItemType::SteakRaw},
};

} // namespace

// ItemTypeCount itself is not an item type, although the picture table has a slot for it.
bool IsItemType(int32_t type)
{
    return type >= 0 && type < ItemTypeCount;
}

int32_t GetItemTypeByName(const std::string& name)
{
    // An empty name is answered without building or searching the map.
    if (name.empty())
        return ItemTypeNone;
    const auto& map = NameMap();
    const auto found = map.find(name);
    return found != map.end() ? found->second : ItemTypeNone;
}

// Recognises only the six toppings listed, so "Cheese" gives ItemTypeNone here even if it names an
// item type elsewhere.
int32_t GetToppingTypeByName(const std::string& name)
{
    static constexpr ItemTypeName Toppings[] = {
        {"Cherry", ItemType::Cherry}, {"HotFudge", ItemType::HotFudge}, {"Ketchup", ItemType::Ketchup},
        {"Mustard", ItemType::Mustard}, {"Ranch", ItemType::Ranch}, {"Sprinkles", ItemType::Sprinkles},
    };
    const CaseInsensitiveLess less;
    for (const ItemTypeName& topping : Toppings) {
        // Two names are equal when neither sorts before the other, so "ketchup" matches "Ketchup"
        // under the same ordering that NameMap uses.
        if (!less(name, topping.name) && !less(topping.name, name))
            return topping.type;
    }
    return ItemTypeNone;
}

ResourceId GetItemTypeImageId(int32_t type)
{
    // The upper test is > rather than >= because the table has one slot more than there are item
    // types.
    if (type < 0 || type > ItemTypeCount)
        return IMAGE_BLANKIMAGE_ID;
    return PictureTable()[static_cast<size_t>(type)];
}

// Returns a non-null picture for any type, so callers can draw without a test. The empty image is
// one shared static object that callers must not delete.
Image* GetItemTypeImage(int32_t type)
{
    // Stands in for a picture that is not loaded yet.
    static Image emptyPicture;
    Image* picture = static_cast<Image*>(GetResourceById(GetItemTypeImageId(type)));
    return picture != nullptr ? picture : &emptyPicture;
}

Image* GetItemTypeImageOrGrey(int32_t type, bool grey)
{
    if (grey) {
        // When no grey copy can be had, control falls through to the normal picture, so the item
        // is drawn in colour rather than not at all.
        if (Image* copy = GetResourceImageOrGrey(GetItemTypeImageId(type), true); copy != nullptr)
            return copy;
    }
    return GetItemTypeImage(type);
}

// Depends on the six fries and ring types having consecutive ids from SmallFries to
// LargeCurlyFries; an unrelated id placed between them would count as fries.
bool IsFriesType(int32_t type)
{
    return type >= ItemType::SmallFries && type <= ItemType::LargeCurlyFries;
}

// The same kind of range test, with both ends included; the sundae ids must stay together, and the
// empty sundae containers must stay outside the range.
bool IsSundaeType(int32_t type)
{
    return type >= ItemType::SmallVanillaSundae && type <= ItemType::LargeStrawberrySundae;
}

// Gives one step back towards the empty container or raw item. startType is the type the whole
// reduction began with; it matters where several chains pass through one type and then part.
int32_t GetParentItemType(int32_t type, int32_t startType)
{
    if (!IsItemType(type))
        return ItemTypeNone;
    switch (type) {
    case ItemType::SmallVanillaShakePre:
        // A float goes on through cola and a shake does not: SmallVanillaColaFloat,
        // SmallVanillaShakePre, SmallCola, SmallDrinkCont, against SmallVanillaShake,
        // SmallVanillaShakePre, SmallDrinkCont.
        return startType == ItemType::SmallVanillaColaFloat ? ItemType::SmallCola : ItemType::SmallDrinkCont;
    case ItemType::LargeVanillaShakePre:
        return startType == ItemType::LargeVanillaColaFloat ? ItemType::LargeCola : ItemType::LargeDrinkCont;
    case ItemType::FlakesBowl:
    case ItemType::FruityOsBowl:
    case ItemType::OatmealBowl:
        // Dry cereal as the start leads straight to the bowl. Reached from its milk version it
        // leads through milk: FlakesMilkBowl, FlakesBowl, MilkBowl, Bowl.
        return startType == type ? ItemType::Bowl : ItemType::MilkBowl;
    case ItemType::FudgeMug:
        // Hot chocolate contains milk as well as fudge, so its chain is HotChocolate, FudgeMug,
        // MilkMug, CoffeeMug, while a plain fudge mug goes directly to CoffeeMug.
        return startType == ItemType::HotChocolate ? ItemType::MilkMug : ItemType::CoffeeMug;
    default:
        break;
    }
    for (const Parent& step : Parents) {
        if (step.type == type)
            return step.parent;
    }
    // Returning the type itself marks the end of a chain; GetBaseItemType stops on exactly this.
    return type;
}

int32_t GetBaseItemType(int32_t type)
{
    // The longest chain has four steps; the bound only guards against a cycle.
    int32_t current = type;
    for (int step = 0; step < 16; ++step) {
        // The original type is passed at each step, not current. With current, FlakesBowl would
        // look like the start and the MilkBowl step of FlakesMilkBowl would be skipped.
        const int32_t parent = GetParentItemType(current, type);
        if (parent == current)
            break;
        current = parent;
    }
    return current;
}

ResourceId GetContainerImageId(int32_t type)
{
    return FindTypePicture(ContainerBacks, type);
}

Image* GetContainerImage(int32_t type)
{
    return static_cast<Image*>(GetResourceById(GetContainerImageId(type)));
}

} // namespace Vorn
