/*
 * Covers which ingredients may share a salad and where their salad pictures land in the bowl.
 * Parts keep their own types but are shown with separate salad pictures, and it is the coordinates
 * of those pictures that give layer and place. The placement test installs its own coordinates
 * table first and then builds dishes against it.
 */
#include "game/items/dishes/SaladItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

// Builds the dish even from parts that clash, leaving the verdict to IsValid.
RefPtr<SaladItem> Salad(const std::vector<int32_t>& types)
{
    return DishTestSupport::BuildDish(RefPtr<SaladItem>(new SaladItem()), types);
}

} // namespace

TEST(SaladItem, FollowsTheSaladRecipes)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    // A salad is judged by whether its parts fit one recipe together, so two parts that are fine
    // with lettuce may still exclude each other, as tomato and cheese do. Neither bowl nor lettuce
    // is required, and a repeated part fails.
    static const Row rows[] = {
        {"empty", {}, true},
        {"lettuce, tomato and croutons", {ItemType::Lettuce, ItemType::Tomato, ItemType::Croutons}, true},
        {"lettuce, tomato and cheese", {ItemType::Lettuce, ItemType::Tomato, ItemType::DinnerCheese}, false},
        {"a bowl with mushrooms and cheese", {ItemType::Bowl, ItemType::Mushrooms, ItemType::DinnerCheese}, true},
        {"mushrooms and bacon bits", {ItemType::Mushrooms, ItemType::BaconBits}, false},
        {"a topping with croutons", {ItemType::Lettuce, ItemType::BaconBits, ItemType::Croutons}, false},
        {"lettuce twice", {ItemType::Lettuce, ItemType::Lettuce}, false},
        {"onions with everything of their recipe",
         {ItemType::Bowl, ItemType::Lettuce, ItemType::Onions, ItemType::Olives, ItemType::Croutons, ItemType::Ranch},
         true},
        {"onions with tomato", {ItemType::Onions, ItemType::Tomato}, false},
        {"cheese with croutons and olives",
         {ItemType::Lettuce, ItemType::DinnerCheese, ItemType::Croutons, ItemType::Olives},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Salad(row.parts)->IsValid(), row.valid);
    }
}

TEST(SaladItem, ShowsSaladPicturesAtTheirPlacesInTheBowl)
{
    ItemCoordsTable table;
    table.Edit(ItemType::Bowl)->ox = 30;
    table.Edit(ItemType::Bowl)->oy = 20;
    table.Edit(ItemType::SaladTomato)->absX = 5;
    table.Edit(ItemType::SaladTomato)->absY = -12;
    table.Edit(ItemType::SaladTomato)->ox = 4;
    table.Edit(ItemType::SaladTomato)->oy = 6;
    table.Edit(ItemType::SaladTomato)->layer = 3;
    table.Edit(ItemType::SaladLettuce)->layer = 2;
    // Installed before the first salad is built, because layers and places are taken from it.
    SetItemCoordsTable(&table);

    // Given out of order on purpose. The layers 2 and 3 are set on the salad pictures, so lettuce
    // comes before tomato only if sorting goes by those, and the bowl comes first.
    RefPtr<SaladItem> bowl = Salad({ItemType::Tomato, ItemType::Bowl, ItemType::Lettuce});
    ASSERT_EQ(bowl->children.size(), 3u);
    EXPECT_EQ(bowl->children[0]->type, ItemType::Bowl);
    EXPECT_EQ(bowl->children[0]->x, 0.0f);
    EXPECT_EQ(bowl->children[1]->displayType, ItemType::SaladLettuce);
    EXPECT_EQ(bowl->children[2]->displayType, ItemType::SaladTomato);
    // (absx + ox - bowl ox, absy + oy - bowl oy)
    EXPECT_EQ(bowl->children[2]->x, -21.0f);
    // Across, 5 + 4 - 30 = -21; down, -12 + 6 - 20 = -26.
    EXPECT_EQ(bowl->children[2]->y, -26.0f);

    // Without a bowl the parts sit 8 pixels up.
    RefPtr<SaladItem> loose = Salad({ItemType::Tomato});
    // The bowl's ox of 30 is subtracted even without a bowl, so x stays -21. Only y changes: -12 +
    // 6 - 8 = -14, with 8 in place of the bowl's oy.
    EXPECT_EQ(loose->children[0]->x, -21.0f);
    EXPECT_EQ(loose->children[0]->y, -14.0f);
    SetItemCoordsTable(nullptr);

    EXPECT_EQ(SaladDisplayTypeFor(ItemType::Olives), 163);
    EXPECT_EQ(SaladDisplayTypeFor(ItemType::Bowl), ItemType::Bowl);
    EXPECT_FALSE(bowl->drawsPowerups);
}

} // namespace Vorn
