/*
 * Checks which parts a snack dish accepts, which extra parts it adds by itself, where it stands
 * the food and which hot point it answers with. Snack builds a dish inside one BeginUpdate and
 * EndUpdate pair, and the tests then read its children, tally and positions directly. The hot
 * point test installs a shared coordinate table and removes it again at its end. The row test
 * depends on that, because its expected positions hold only while no table is set.
 */
#include "game/items/dishes/SnackItem.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace Vorn {

namespace {

RefPtr<SnackItem> Snack(const std::vector<int32_t>& types)
{
    // The result of AddItem is dropped on purpose: the rows that expect an invalid dish need the
    // offending part to be in it when IsValid looks.
    RefPtr<SnackItem> dish(new SnackItem());
    dish->BeginUpdate();
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        dish->AddItem(*part, false);
    }
    dish->EndUpdate(false);
    return dish;
}

// Counts by type, not by displayType, so a part that is shown with another picture is still found
// under the type it was created with.
int32_t CountChildren(const SnackItem& dish, int32_t type)
{
    int32_t n = 0;
    for (const RefPtr<Item>& child : dish.children)
        n += child->type == type ? 1 : 0;
    return n;
}

} // namespace

// The limit is not a plain count of parts: six nuggets on a tray pass, while four nuggets with one
// celery stick, five pieces of food, fail. Small parts without a tray stop at four, and a second
// dip fails where one passes.
TEST(SnackItem, FollowsTheTrayRules)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"two nuggets and two celery sticks",
         {ItemType::SnackTray, ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::Celery, ItemType::Celery},
         true},
        {"four nuggets and one celery stick",
         {ItemType::SnackTray, ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget,
          ItemType::ChickenNugget, ItemType::Celery},
         false},
        {"three wings and two carrots",
         {ItemType::SnackTray, ItemType::ChickenWing, ItemType::ChickenWing, ItemType::ChickenWing, ItemType::Carrot,
          ItemType::Carrot},
         true},
        {"three wings and three carrots",
         {ItemType::ChickenWing, ItemType::ChickenWing, ItemType::ChickenWing, ItemType::Carrot, ItemType::Carrot,
          ItemType::Carrot},
         false},
        {"wings and nuggets", {ItemType::SnackTray, ItemType::ChickenWing, ItemType::ChickenNugget}, false},
        {"six nuggets",
         {ItemType::SnackTray, ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget,
          ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget},
         true},
        {"seven nuggets",
         {ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget,
          ItemType::ChickenNugget, ItemType::ChickenNugget, ItemType::ChickenNugget},
         false},
        {"a dip without a tray", {ItemType::Ketchup}, false},
        {"a dip on a tray", {ItemType::SnackTray, ItemType::Ketchup}, true},
        {"two dips", {ItemType::SnackTray, ItemType::Ketchup, ItemType::Mustard}, false},
        {"two trays", {ItemType::SnackTray, ItemType::SnackTray}, false},
        {"two small sides", {ItemType::SmallFries, ItemType::SmallOnionRings}, false},
        {"four small parts", {ItemType::Celery, ItemType::Carrot, ItemType::Celery, ItemType::SmallFries}, true},
        {"five small parts",
         {ItemType::Celery, ItemType::Carrot, ItemType::Celery, ItemType::Carrot, ItemType::SmallFries},
         false},
        {"a tray of toys", {ItemType::SnackTray, ItemType::SnackToy, ItemType::SnackToy, ItemType::SnackToy}, true},
        {"two toys with a carrot", {ItemType::SnackToy, ItemType::SnackToy, ItemType::Carrot}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Snack(row.parts)->IsValid(), row.valid);
    }
}

TEST(SnackItem, AddsTheTrayFrontAndDipCupOnceHoweverOftenItRefreshes)
{
    // Three parts go in, but the tray front and the dip cup are children of their own that the
    // dish adds next to them.
    RefPtr<SnackItem> dish = Snack({ItemType::SnackTray, ItemType::ChickenNugget, ItemType::Ketchup});
    EXPECT_EQ(CountChildren(*dish, ItemType::SnackTrayFront), 1);
    EXPECT_EQ(CountChildren(*dish, ItemType::SnackDipKetchup), 1);
    RefPtr<Item> nugget(CreateItem(ItemType::ChickenNugget));
    // Another part, a rebuild and a layer update are three more chances to add the front and the
    // cup a second time.
    ASSERT_TRUE(dish->AddItem(*nugget, true));
    dish->Rebuild();
    dish->UpdateLayers();
    EXPECT_EQ(CountChildren(*dish, ItemType::SnackTrayFront), 1);
    // The tally records the parts separately from the children list, so a duplicate could show in
    // one and not in the other.
    EXPECT_EQ(dish->tally.GetCount(ItemType::SnackTrayFront), 1);
    EXPECT_EQ(CountChildren(*dish, ItemType::SnackDipKetchup), 1);
    EXPECT_EQ(dish->children[1]->displayType, 166) << "a nugget shows as a snack nugget";
    EXPECT_TRUE(Snack({ItemType::Celery, ItemType::SmallFries})->HasSmallSide());
    EXPECT_FALSE(dish->HasSmallSide());
}

// Within a row x falls by 6 and y grows by 2 per nugget: (35, 18), (29, 20), (23, 22). The fourth
// nugget reaches column 6 and opens the next row at (50, 22), 15 right of and 4 below the first
// one.
TEST(SnackItem, StandsFoodInRowsAcrossTheTray)
{
    // Without coordinates every anchor, adjustment and layer is 0.
    RefPtr<SnackItem> dish = Snack({ItemType::SnackTray, ItemType::ChickenNugget, ItemType::ChickenNugget,
                                    ItemType::ChickenNugget, ItemType::ChickenNugget});
    struct Expected {
        int32_t type;
        float x;
        float y;
    };
    // Columns step by 2 per piece of meat; at column 6 a new row starts further in and down.
    static const Expected expected[] = {
        {ItemType::SnackTray, 0.0f, 0.0f},       {ItemType::ChickenNugget, 35.0f, 18.0f},
        {ItemType::ChickenNugget, 29.0f, 20.0f}, {ItemType::ChickenNugget, 23.0f, 22.0f},
        {ItemType::ChickenNugget, 50.0f, 22.0f}, {ItemType::SnackTrayFront, 0.0f, 0.0f},
    };
    // Must stop the test on a mismatch, since the loop below indexes children by the length of the
    // expected list. Four nuggets and a tray give six children, with the added front last.
    ASSERT_EQ(dish->children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dish->children[i]->type, expected[i].type);
        EXPECT_EQ(dish->children[i]->x, expected[i].x);
        EXPECT_EQ(dish->children[i]->y, expected[i].y);
    }
}

TEST(SnackItem, ItsHotPointIsThePositionPlusTheTrayTypesCopyOriginOffset)
{
    ItemCoordsTable table;
    // The same offset a lone tray answers with; the anchors play no part.
    table.Edit(ItemType::SnackTray)->ox = 30;
    // These offsets and the ones of the Snack type are there to be ignored: if any of them entered
    // the sum, the result would no longer be 100 + 7 and 50 - 3.
    table.Edit(ItemType::SnackTray)->oy = 20;
    table.Edit(ItemType::SnackTray)->copyOriginOffsetX = 7;
    table.Edit(ItemType::SnackTray)->copyOriginOffsetY = -3;
    table.Edit(ItemType::Snack)->ox = 4;
    table.Edit(ItemType::Snack)->oy = 6;
    SetItemCoordsTable(&table);
    RefPtr<Item> tray(CreateItem(ItemType::SnackTray));
    tray->SetPosition(100.0f, 50.0f);
    FPoint lone;
    tray->GetHotPoint(lone);
    EXPECT_EQ(lone.x, 107.0f);
    EXPECT_EQ(lone.y, 47.0f);
    // The empty dish has no tray among its children, so its offset has to be looked up by the tray
    // type rather than taken from a part.
    for (const std::vector<int32_t>& parts :
         {std::vector<int32_t> {}, std::vector<int32_t> {ItemType::SnackTray, ItemType::ChickenWing}}) {
        SCOPED_TRACE(parts.size());
        RefPtr<SnackItem> dish = Snack(parts);
        dish->SetPosition(100.0f, 50.0f);
        FPoint hot;
        dish->GetHotPoint(hot);
        EXPECT_EQ(hot.x, lone.x);
        EXPECT_EQ(hot.y, lone.y);
    }
    // The table is a local variable, so the shared pointer has to be cleared before it goes out of
    // scope.
    SetItemCoordsTable(nullptr);
}

} // namespace Vorn
