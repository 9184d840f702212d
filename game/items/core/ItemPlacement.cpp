/*
 * Answers placement and container-front questions for an item type. Placement queries go through
 * Coords, which reads the table set with SetItemCoordsTable at the moment of the call, so values
 * change as soon as another table is set. Front pictures come from a fixed type-to-resource list
 * instead and do not depend on that table.
 */
#include "game/items/core/ItemPlacement.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/core/TypePictures.h"
#include "game/resources/ResourceTable.h"

namespace Vorn {

namespace {

// Gives every placement getter a valid record to read, so none of them needs its own null test.
// The table handles out-of-range types itself; the local defaults cover only the time before a
// table is set.
const ItemCoords& Coords(int32_t type)
{
    // Static because the function returns a reference, which must outlive the call.
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    return table != nullptr ? table->Get(type) : defaults;
}

// Types served in the same container share one front: SmallFries and SmallOnionRings both use
// IMAGE_CONT_SIDESFRONT_SM_ID. A new drink, side or sundae type needs its own row here, or it is
// drawn without a front. FlakesMilkBowl and the soups have no row.
constexpr TypePicture ContainerFronts[] = {
    {ItemType::SnackTray, IMAGE_FOOD_SnackTrayFront_ID},
    {ItemType::SmallDrinkCont, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallCola, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallOrangeSoda, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallLemonLimeSoda, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallVanillaShakePre, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallChocolateShakePre, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallStrawberryShakePre, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallVanillaShake, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallChocolateShake, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::SmallStrawberryShake, IMAGE_CONT_DRINKFRONT_SM_ID},
    {ItemType::LargeDrinkCont, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeCola, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeOrangeSoda, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeLemonLimeSoda, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeVanillaShakePre, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeChocolateShakePre, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeStrawberryShakePre, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeVanillaShake, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeChocolateShake, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::LargeStrawberryShake, IMAGE_CONT_DRINKFRONT_LG_ID},
    {ItemType::SmallSideCont, IMAGE_CONT_SIDESFRONT_SM_ID},
    {ItemType::SmallFries, IMAGE_CONT_SIDESFRONT_SM_ID},
    {ItemType::SmallOnionRings, IMAGE_CONT_SIDESFRONT_SM_ID},
    {ItemType::SmallCurlyFries, IMAGE_CONT_SIDESFRONT_SM_ID},
    {ItemType::LargeSideCont, IMAGE_CONT_SIDESFRONT_LG_ID},
    {ItemType::LargeFries, IMAGE_CONT_SIDESFRONT_LG_ID},
    {ItemType::LargeOnionRings, IMAGE_CONT_SIDESFRONT_LG_ID},
    {ItemType::LargeCurlyFries, IMAGE_CONT_SIDESFRONT_LG_ID},
    {ItemType::SmallSundaeCont, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {ItemType::SmallVanillaSundae, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {ItemType::SmallChocolateSundae, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {ItemType::SmallStrawberrySundae, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {ItemType::LargeSundaeCont, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {ItemType::LargeVanillaSundae, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {ItemType::LargeChocolateSundae, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {ItemType::LargeStrawberrySundae, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {ItemType::Glass, IMAGE_GLASS_FRONT_ID},
    {ItemType::MilkGlass, IMAGE_GLASS_FRONT_ID},
    {ItemType::OJ, IMAGE_GLASS_FRONT_ID},
    {ItemType::CoffeeMug, IMAGE_COFFEEMUG_FRONT_ID},
    {ItemType::Coffee, IMAGE_COFFEEMUG_FRONT_ID},
    {ItemType::HotChocolate, IMAGE_COFFEEMUG_FRONT_ID},
    {ItemType::MilkMug, IMAGE_COFFEEMUG_FRONT_ID},
    {ItemType::FudgeMug, IMAGE_COFFEEMUG_FRONT_ID},
    {ItemType::Bowl, IMAGE_BOWL_FRONT_ID},
    {ItemType::MilkBowl, IMAGE_BOWL_FRONT_ID},
    {ItemType::FlakesBowl, IMAGE_BOWL_FRONT_ID},
    {ItemType::FruityOsBowl, IMAGE_BOWL_FRONT_ID},
    {ItemType::OatmealBowl, IMAGE_BOWL_FRONT_ID},
};

} // namespace

// The reference points into the current table or to the shared defaults, so do not keep it past a
// change of table.
const ItemCoords& GetItemCoords(int32_t type)
{
    return Coords(type);
}

int32_t GetItemHeight(int32_t type)
{
    return Coords(type).height;
}

int32_t GetItemLayer(int32_t type)
{
    return Coords(type).layer;
}

// Overwrites both parts of adjust, whatever the caller had in it; the stored integers become
// floats for drawing arithmetic.
void GetItemAdjust(FPoint& adjust, int32_t type)
{
    const ItemCoords& coords = Coords(type);
    adjust = FPoint(static_cast<float>(coords.adjustX), static_cast<float>(coords.adjustY));
}

void GetItemOffset(FPoint& offset, int32_t type)
{
    const ItemCoords& coords = Coords(type);
    offset = FPoint(static_cast<float>(coords.ox), static_cast<float>(coords.oy));
}

int32_t CoordsLookup(const std::string& name, int32_t kind)
{
    const ItemCoordsTable* table = GetItemCoordsTable();
    // Returning kind without a table matches what GetDisplayType does for an unknown pair, so
    // callers see one fallback for both cases.
    return table != nullptr ? table->GetDisplayType(name, kind) : kind;
}

ResourceId GetContainerFrontImageId(int32_t type)
{
    return FindTypePicture(ContainerFronts, type);
}

Image* GetContainerFrontImage(int32_t type)
{
    // The cast is unchecked, so each id in ContainerFronts must name an image resource.
    return static_cast<Image*>(GetResourceById(GetContainerFrontImageId(type)));
}

} // namespace Vorn
