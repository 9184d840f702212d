#include "game/items/dishes/SaladItem.h"

#include "tests/game/items/DishTestIds.h"

#include "game/items/core/ItemCoords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

RefPtr<SaladItem> Build(const std::vector<int32_t>& types)
{
    RefPtr<SaladItem> dish(new SaladItem());
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        dish->AddItem(*part, false);
    }
    return dish;
}

} // namespace

TEST(SaladItem, FollowsTheSaladRecipes)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"empty", {}, true},
        {"lettuce, tomato and croutons", {Lettuce, Tomato, Croutons}, true},
        {"lettuce, tomato and cheese", {Lettuce, Tomato, DinnerCheese}, false},
        {"a bowl with mushrooms and cheese", {Bowl, Mushrooms, DinnerCheese}, true},
        {"mushrooms and bacon bits", {Mushrooms, BaconBits}, false},
        {"a topping with croutons", {Lettuce, BaconBits, Croutons}, false},
        {"lettuce twice", {Lettuce, Lettuce}, false},
        {"onions with everything of their recipe", {Bowl, Lettuce, Onions, Olives, Croutons, Ranch}, true},
        {"onions with tomato", {Onions, Tomato}, false},
        {"cheese with croutons and olives", {Lettuce, DinnerCheese, Croutons, Olives}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Build(row.parts)->IsValid(), row.valid);
    }
}

TEST(SaladItem, ShowsSaladPicturesAtTheirPlacesInTheBowl)
{
    ItemCoordsTable table;
    table.Edit(Bowl)->ox = 30;
    table.Edit(Bowl)->oy = 20;
    table.Edit(SaladTomato)->absX = 5;
    table.Edit(SaladTomato)->absY = -12;
    table.Edit(SaladTomato)->ox = 4;
    table.Edit(SaladTomato)->oy = 6;
    table.Edit(SaladTomato)->layer = 3;
    table.Edit(SaladLettuce)->layer = 2;
    SetItemCoordsTable(&table);

    RefPtr<SaladItem> bowl = Build({Tomato, Bowl, Lettuce});
    ASSERT_EQ(bowl->children.size(), 3u);
    EXPECT_EQ(bowl->children[0]->type, Bowl);
    EXPECT_EQ(bowl->children[0]->x, 0.0f);
    EXPECT_EQ(bowl->children[1]->displayType, SaladLettuce);
    EXPECT_EQ(bowl->children[2]->displayType, SaladTomato);
    // (absx + ox - bowl ox, absy + oy - bowl oy)
    EXPECT_EQ(bowl->children[2]->x, -21.0f);
    EXPECT_EQ(bowl->children[2]->y, -26.0f);

    // Without a bowl the parts sit 8 pixels up.
    RefPtr<SaladItem> loose = Build({Tomato});
    EXPECT_EQ(loose->children[0]->x, -21.0f);
    EXPECT_EQ(loose->children[0]->y, -14.0f);
    SetItemCoordsTable(nullptr);

    EXPECT_EQ(SaladDisplayTypeFor(Olives), 163);
    EXPECT_EQ(SaladDisplayTypeFor(Bowl), Bowl);
    EXPECT_FALSE(bowl->drawsPowerups);
}

} // namespace Vorn
