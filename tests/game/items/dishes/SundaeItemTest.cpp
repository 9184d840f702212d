#include "game/items/dishes/SundaeItem.h"

#include "tests/game/items/DishTestIds.h"

#include "game/items/core/ItemCoords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

RefPtr<SundaeItem> Build(const std::vector<int32_t>& types)
{
    RefPtr<SundaeItem> dish(new SundaeItem());
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        dish->AddItem(*part, false);
    }
    return dish;
}

ItemCoords Place(int32_t absX, int32_t absY)
{
    ItemCoords coords;
    coords.absX = absX;
    coords.absY = absY;
    return coords;
}

} // namespace

TEST(SundaeItem, TakesOneSundaeAndEachToppingOnce)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"a sundae with every topping", {SmallVanillaSundae, Cherry, Sprinkles, HotFudge, Ketchup}, true},
        {"two sundaes", {SmallVanillaSundae, LargeVanillaSundae}, false},
        {"two cherries", {SmallVanillaSundae, Cherry, Cherry}, false},
        {"a cherry waiting for its sundae", {Cherry}, true},
        {"sprinkles waiting for their sundae", {Sprinkles, Cherry}, true},
        {"fudge without a sundae", {HotFudge}, false},
        {"a dip without a sundae", {Ketchup}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Build(row.parts)->IsValid(), row.valid);
    }
}

TEST(SundaeItem, ToppingsShowTheirSmallPicturesAtTheirNamedPlaces)
{
    ItemCoordsTable table;
    table.Edit(SmallVanillaSundae)->ox = 10;
    table.Edit(SmallVanillaSundae)->oy = 30;
    table.Edit(181)->ox = 4; // small fudge
    table.Edit(181)->oy = 2;
    table.Edit(Cherry)->ox = 5;
    table.Edit(Cherry)->oy = 5;
    table.SetSubItem(HotFudge, "Small", Place(1, -20));
    table.SetSubItem(Sprinkles, "SmallFudge", Place(2, -25));
    table.SetSubItem(Cherry, "SmallWithTopping", Place(3, -30));
    SetItemCoordsTable(&table);

    RefPtr<SundaeItem> dish = Build({SmallVanillaSundae, Cherry});
    EXPECT_EQ(dish->children[1]->x, 0.0f) << "a cherry alone has no small place here";

    RefPtr<Item> fudge(CreateItem(HotFudge));
    ASSERT_TRUE(dish->AddItem(*fudge, true));
    EXPECT_EQ(fudge->displayType, 181);
    EXPECT_EQ(fudge->x, -5.0f); // 4 + 1 - 10
    EXPECT_EQ(fudge->y, -48.0f); // 2 - 20 - 30
    // With a topping the cherry moves to its topped place: (5 + 3 - 10, 5 - 30 - 30).
    EXPECT_EQ(dish->children[1]->type, Cherry);
    EXPECT_EQ(dish->children[1]->displayType, Cherry);
    EXPECT_EQ(dish->children[1]->x, -2.0f);
    EXPECT_EQ(dish->children[1]->y, -55.0f);

    RefPtr<Item> sprinkles(CreateItem(Sprinkles));
    ASSERT_TRUE(dish->AddItem(*sprinkles, true));
    EXPECT_EQ(sprinkles->displayType, 178);
    EXPECT_EQ(sprinkles->x, -8.0f);
    EXPECT_EQ(sprinkles->y, -55.0f);
    SetItemCoordsTable(nullptr);

    RefPtr<SundaeItem> large = Build({LargeVanillaSundae, HotFudge, Sprinkles});
    EXPECT_EQ(large->children[1]->displayType, HotFudge);
    EXPECT_EQ(large->children[2]->displayType, 180);
    RefPtr<Item> sameKind(CreateItem(LargeVanillaSundae));
    EXPECT_TRUE(large->IsSameKind(*sameKind));
    EXPECT_FALSE(dish->IsSameKind(*sameKind));
}

} // namespace Vorn
