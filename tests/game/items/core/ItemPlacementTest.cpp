/*
 * Checks two lookups keyed by item type: a container's front picture and the placement numbers
 * held in an ItemCoordsTable. Both go through global state, the resource globals and the installed
 * table, so each test puts in its own local objects and takes them out again before it returns.
 * Types outside the table read as zeros, and types without a front give RESOURCE_ID_COUNT or a
 * null image.
 */
#include "game/items/core/ItemPlacement.h"

#include "game/items/core/ItemCoords.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace Vorn {
namespace {

TEST(ItemPlacement, ContainerFrontPictures)
{
    struct Row {
        const char* picture;
        std::initializer_list<int32_t> types;
    };
    static const Row rows[] = {
        {"IMAGE_FOOD_SnackTrayFront", {13}},
        {"IMAGE_CONT_DRINKFRONT_SM", {19, 92, 94, 96, 106, 108, 110, 112, 114, 116}},
        {"IMAGE_CONT_DRINKFRONT_LG", {20, 93, 95, 97, 107, 109, 111, 113, 115, 117}},
        {"IMAGE_CONT_SIDESFRONT_SM", {21, 100, 102, 104}},
        {"IMAGE_CONT_SIDESFRONT_LG", {22, 101, 103, 105}},
        {"IMAGE_CONT_SUNDAEFRONT_SM", {23, 118, 120, 122}},
        {"IMAGE_CONT_SUNDAEFRONT_LG", {24, 119, 121, 123}},
        {"IMAGE_GLASS_FRONT", {36, 135, 136}},
        {"IMAGE_COFFEEMUG_FRONT", {37, 131, 132, 133, 134}},
        {"IMAGE_BOWL_FRONT", {57, 124, 125, 126, 127}},
    };
    std::set<int32_t> withFront;
    for (const Row& row : rows) {
        for (const int32_t type : row.types) {
            EXPECT_STREQ(GetResourceNameById(GetContainerFrontImageId(type)), row.picture) << type;
            withFront.insert(type);
        }
    }
    // The sweep runs past both ends of the table's 0 to 263, so -1, 264 and 265 must give the same
    // id as an ordinary type without a front.
    for (int32_t type = -1; type <= 265; ++type) {
        if (withFront.count(type) == 0) {
            EXPECT_EQ(GetContainerFrontImageId(type), RESOURCE_ID_COUNT) << type;
        }
    }
    EXPECT_EQ(GetContainerFrontImage(128), nullptr) << "milk cereal bowls have no front";
    // The global refers to this local image, so it is cleared before the test returns.
    Image bowl;
    SetResourceGlobal(IMAGE_BOWL_FRONT_ID, &bowl);
    EXPECT_EQ(GetContainerFrontImage(57), &bowl);
    ClearResourceGlobal(IMAGE_BOWL_FRONT_ID);
}

TEST(ItemPlacement, ValuesComeFromTheTableAndAreZeroOutsideIt)
{
    ItemCoordsTable table;
    ItemCoords* bun = table.Edit(0);
    ASSERT_NE(bun, nullptr);
    *bun = ItemCoords {30, 12, 8, 2, -3, 5};
    ItemCoords* last = table.Edit(263);
    ASSERT_NE(last, nullptr);
    last->height = 4;
    EXPECT_EQ(table.Edit(264), nullptr);
    EXPECT_EQ(table.Edit(-1), nullptr);
    table.SetDisplayType("Cola", 2, 7);

    EXPECT_EQ(GetItemHeight(0), 0) << "no table set yet";
    // With no table installed the lookup hands back the type it was given, although the local
    // table already maps it to 7.
    EXPECT_EQ(CoordsLookup("Cola", 2), 2);

    SetItemCoordsTable(&table);
    EXPECT_EQ(GetItemHeight(0), 8);
    EXPECT_EQ(GetItemLayer(0), 2);
    FPoint point;
    GetItemAdjust(point, 0);
    EXPECT_EQ(point.x, -3.0f);
    EXPECT_EQ(point.y, 5.0f);
    GetItemOffset(point, 0);
    EXPECT_EQ(point.x, 30.0f);
    EXPECT_EQ(point.y, 12.0f);
    EXPECT_EQ(GetItemHeight(263), 4);
    for (const int32_t outside : {-1, 264, 100000}) {
        EXPECT_EQ(GetItemHeight(outside), 0) << outside;
        GetItemOffset(point, outside);
        EXPECT_EQ(point.x, 0.0f);
    }
    // Name and type must both match, case included; a miss returns the type passed in.
    EXPECT_EQ(CoordsLookup("Cola", 2), 7);
    EXPECT_EQ(CoordsLookup("Cola", 3), 3);
    EXPECT_EQ(CoordsLookup("cola", 2), 2);
    SetItemCoordsTable(nullptr);
}

} // namespace
} // namespace Vorn
