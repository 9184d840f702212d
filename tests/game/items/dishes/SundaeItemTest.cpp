/*
 * Checks which toppings a sundae accepts and how their pictures and places depend on its size and
 * on what else is on it. The dishes are built through the shared BuildDish helper. The placement
 * test installs a local coordinate table, adds toppings one at a time to watch earlier ones move,
 * and clears the table before it turns to the large sundae, where it checks just pictures and
 * kind.
 */
#include "game/items/dishes/SundaeItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

RefPtr<SundaeItem> Sundae(const std::vector<int32_t>& types)
{
    return DishTestSupport::BuildDish(RefPtr<SundaeItem>(new SundaeItem()), types);
}

// Fills just the absolute place; a topping's own ox and oy still come from the table entry of the
// picture it shows.
ItemCoords Place(int32_t absX, int32_t absY)
{
    ItemCoords coords;
    coords.absX = absX;
    coords.absY = absY;
    return coords;
}

} // namespace

// The cherry and the sprinkles may be in the dish before the sundae, while the fudge and the dip
// are valid just with one.
TEST(SundaeItem, TakesOneSundaeAndEachToppingOnce)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"a sundae with every topping",
         {ItemType::SmallVanillaSundae, ItemType::Cherry, ItemType::Sprinkles, ItemType::HotFudge, ItemType::Ketchup},
         true},
        {"two sundaes", {ItemType::SmallVanillaSundae, ItemType::LargeVanillaSundae}, false},
        {"two cherries", {ItemType::SmallVanillaSundae, ItemType::Cherry, ItemType::Cherry}, false},
        {"a cherry waiting for its sundae", {ItemType::Cherry}, true},
        {"sprinkles waiting for their sundae", {ItemType::Sprinkles, ItemType::Cherry}, true},
        {"fudge without a sundae", {ItemType::HotFudge}, false},
        {"a dip without a sundae", {ItemType::Ketchup}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Sundae(row.parts)->IsValid(), row.valid);
    }
}

TEST(SundaeItem, ToppingsShowTheirSmallPicturesAtTheirNamedPlaces)
{
    ItemCoordsTable table;
    table.Edit(ItemType::SmallVanillaSundae)->ox = 10;
    table.Edit(ItemType::SmallVanillaSundae)->oy = 30;
    table.Edit(181)->ox = 4; // small fudge
    table.Edit(181)->oy = 2;
    table.Edit(ItemType::Cherry)->ox = 5;
    table.Edit(ItemType::Cherry)->oy = 5;
    // The place name depends on what the dish holds: the fudge uses "Small", sprinkles over it use
    // "SmallFudge", and the cherry uses "SmallWithTopping" once there is a topping.
    table.SetSubItem(ItemType::HotFudge, "Small", Place(1, -20));
    table.SetSubItem(ItemType::Sprinkles, "SmallFudge", Place(2, -25));
    table.SetSubItem(ItemType::Cherry, "SmallWithTopping", Place(3, -30));
    SetItemCoordsTable(&table);

    RefPtr<SundaeItem> dish = Sundae({ItemType::SmallVanillaSundae, ItemType::Cherry});
    EXPECT_EQ(dish->children[1]->x, 0.0f) << "a cherry alone has no small place here";

    RefPtr<Item> fudge(CreateItem(ItemType::HotFudge));
    ASSERT_TRUE(dish->AddItem(*fudge, true));
    EXPECT_EQ(fudge->displayType, 181);
    EXPECT_EQ(fudge->x, -5.0f); // 4 + 1 - 10
    EXPECT_EQ(fudge->y, -48.0f); // 2 - 20 - 30
    // With a topping the cherry moves to its topped place: (5 + 3 - 10, 5 - 30 - 30).
    EXPECT_EQ(dish->children[1]->type, ItemType::Cherry);
    EXPECT_EQ(dish->children[1]->displayType, ItemType::Cherry);
    EXPECT_EQ(dish->children[1]->x, -2.0f);
    EXPECT_EQ(dish->children[1]->y, -55.0f);

    RefPtr<Item> sprinkles(CreateItem(ItemType::Sprinkles));
    ASSERT_TRUE(dish->AddItem(*sprinkles, true));
    EXPECT_EQ(sprinkles->displayType, 178);
    // Picture 178 has no offsets of its own here, so the sums are 2 - 10 = -8 and -25 - 30 = -55.
    EXPECT_EQ(sprinkles->x, -8.0f);
    EXPECT_EQ(sprinkles->y, -55.0f);
    SetItemCoordsTable(nullptr);

    RefPtr<SundaeItem> large = Sundae({ItemType::LargeVanillaSundae, ItemType::HotFudge, ItemType::Sprinkles});
    // On a large sundae the fudge keeps its own picture, and the sprinkles show 180 where the
    // small one showed 178.
    EXPECT_EQ(large->children[1]->displayType, ItemType::HotFudge);
    EXPECT_EQ(large->children[2]->displayType, 180);
    // A bare sundae of the same size matches despite the toppings; the size is what tells the two
    // dishes apart.
    RefPtr<Item> sameKind(CreateItem(ItemType::LargeVanillaSundae));
    EXPECT_TRUE(large->IsSameKind(*sameKind));
    EXPECT_FALSE(dish->IsSameKind(*sameKind));
}

} // namespace Vorn
