#include "game/items/core/ItemPlacement.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/TypePictures.h"
#include "game/resources/ResourceTable.h"

namespace Vorn {

namespace {

const ItemCoords& Coords(int32_t type)
{
    static const ItemCoords defaults;
    const ItemCoordsTable* table = GetItemCoordsTable();
    return table != nullptr ? table->Get(type) : defaults;
}

constexpr TypePicture ContainerFronts[] = {
    {13, IMAGE_FOOD_SnackTrayFront_ID},
    {19, IMAGE_CONT_DRINKFRONT_SM_ID}, {92, IMAGE_CONT_DRINKFRONT_SM_ID}, {94, IMAGE_CONT_DRINKFRONT_SM_ID},
    {96, IMAGE_CONT_DRINKFRONT_SM_ID}, {106, IMAGE_CONT_DRINKFRONT_SM_ID}, {108, IMAGE_CONT_DRINKFRONT_SM_ID},
    {110, IMAGE_CONT_DRINKFRONT_SM_ID}, {112, IMAGE_CONT_DRINKFRONT_SM_ID}, {114, IMAGE_CONT_DRINKFRONT_SM_ID},
    {116, IMAGE_CONT_DRINKFRONT_SM_ID},
    {20, IMAGE_CONT_DRINKFRONT_LG_ID}, {93, IMAGE_CONT_DRINKFRONT_LG_ID}, {95, IMAGE_CONT_DRINKFRONT_LG_ID},
    {97, IMAGE_CONT_DRINKFRONT_LG_ID}, {107, IMAGE_CONT_DRINKFRONT_LG_ID}, {109, IMAGE_CONT_DRINKFRONT_LG_ID},
    {111, IMAGE_CONT_DRINKFRONT_LG_ID}, {113, IMAGE_CONT_DRINKFRONT_LG_ID}, {115, IMAGE_CONT_DRINKFRONT_LG_ID},
    {117, IMAGE_CONT_DRINKFRONT_LG_ID},
    {21, IMAGE_CONT_SIDESFRONT_SM_ID}, {100, IMAGE_CONT_SIDESFRONT_SM_ID}, {102, IMAGE_CONT_SIDESFRONT_SM_ID},
    {104, IMAGE_CONT_SIDESFRONT_SM_ID},
    {22, IMAGE_CONT_SIDESFRONT_LG_ID}, {101, IMAGE_CONT_SIDESFRONT_LG_ID}, {103, IMAGE_CONT_SIDESFRONT_LG_ID},
    {105, IMAGE_CONT_SIDESFRONT_LG_ID},
    {23, IMAGE_CONT_SUNDAEFRONT_SM_ID}, {118, IMAGE_CONT_SUNDAEFRONT_SM_ID}, {120, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {122, IMAGE_CONT_SUNDAEFRONT_SM_ID},
    {24, IMAGE_CONT_SUNDAEFRONT_LG_ID}, {119, IMAGE_CONT_SUNDAEFRONT_LG_ID}, {121, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {123, IMAGE_CONT_SUNDAEFRONT_LG_ID},
    {36, IMAGE_GLASS_FRONT_ID}, {135, IMAGE_GLASS_FRONT_ID}, {136, IMAGE_GLASS_FRONT_ID},
    {37, IMAGE_COFFEEMUG_FRONT_ID}, {131, IMAGE_COFFEEMUG_FRONT_ID}, {132, IMAGE_COFFEEMUG_FRONT_ID},
    {133, IMAGE_COFFEEMUG_FRONT_ID}, {134, IMAGE_COFFEEMUG_FRONT_ID},
    {57, IMAGE_BOWL_FRONT_ID}, {124, IMAGE_BOWL_FRONT_ID}, {125, IMAGE_BOWL_FRONT_ID}, {126, IMAGE_BOWL_FRONT_ID},
    {127, IMAGE_BOWL_FRONT_ID},
};

} // namespace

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
    return table != nullptr ? table->GetDisplayType(name, kind) : kind;
}

ResourceId GetContainerFrontImageId(int32_t type)
{
    return FindTypePicture(ContainerFronts, type);
}

Image* GetContainerFrontImage(int32_t type)
{
    return static_cast<Image*>(GetResourceById(GetContainerFrontImageId(type)));
}

} // namespace Vorn
