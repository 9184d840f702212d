#include "game/items/dishes/SnackItem.h"

#include "tests/game/items/DishTestIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

RefPtr<SnackItem> Build(const std::vector<int32_t>& types)
{
    RefPtr<SnackItem> dish(new SnackItem());
    dish->BeginUpdate();
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        dish->AddItem(*part, false);
    }
    dish->EndUpdate(false);
    return dish;
}

int32_t CountChildren(const SnackItem& dish, int32_t type)
{
    int32_t n = 0;
    for (const RefPtr<Item>& child : dish.children)
        n += child->type == type ? 1 : 0;
    return n;
}

} // namespace

TEST(SnackItem, FollowsTheTrayRules)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"two nuggets and two celery sticks", {SnackTray, Nugget, Nugget, Celery, Celery}, true},
        {"four nuggets and one celery stick", {SnackTray, Nugget, Nugget, Nugget, Nugget, Celery}, false},
        {"three wings and two carrots", {SnackTray, Wing, Wing, Wing, Carrot, Carrot}, true},
        {"three wings and three carrots", {Wing, Wing, Wing, Carrot, Carrot, Carrot}, false},
        {"wings and nuggets", {SnackTray, Wing, Nugget}, false},
        {"six nuggets", {SnackTray, Nugget, Nugget, Nugget, Nugget, Nugget, Nugget}, true},
        {"seven nuggets", {Nugget, Nugget, Nugget, Nugget, Nugget, Nugget, Nugget}, false},
        {"a dip without a tray", {Ketchup}, false},
        {"a dip on a tray", {SnackTray, Ketchup}, true},
        {"two dips", {SnackTray, Ketchup, Mustard}, false},
        {"two trays", {SnackTray, SnackTray}, false},
        {"two small sides", {SmallFries, SmallOnionRings}, false},
        {"four small parts", {Celery, Carrot, Celery, SmallFries}, true},
        {"five small parts", {Celery, Carrot, Celery, Carrot, SmallFries}, false},
        {"a tray of toys", {SnackTray, SnackToy, SnackToy, SnackToy}, true},
        {"two toys with a carrot", {SnackToy, SnackToy, Carrot}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Build(row.parts)->IsValid(), row.valid);
    }
}

TEST(SnackItem, AddsTheTrayFrontAndDipCupOnceHoweverOftenItRefreshes)
{
    RefPtr<SnackItem> dish = Build({SnackTray, Nugget, Ketchup});
    EXPECT_EQ(CountChildren(*dish, SnackTrayFront), 1);
    EXPECT_EQ(CountChildren(*dish, SnackDipKetchup), 1);
    RefPtr<Item> nugget(CreateItem(Nugget));
    ASSERT_TRUE(dish->AddItem(*nugget, true));
    dish->Rebuild();
    dish->UpdateLayers();
    EXPECT_EQ(CountChildren(*dish, SnackTrayFront), 1);
    EXPECT_EQ(dish->tally.GetCount(SnackTrayFront), 1);
    EXPECT_EQ(CountChildren(*dish, SnackDipKetchup), 1);
    EXPECT_EQ(dish->children[1]->displayType, 166) << "a nugget shows as a snack nugget";
    EXPECT_TRUE(Build({Celery, SmallFries})->HasSmallSide());
    EXPECT_FALSE(dish->HasSmallSide());
}

TEST(SnackItem, StandsFoodInRowsAcrossTheTray)
{
    // Without coordinates every anchor, adjustment and layer is 0.
    RefPtr<SnackItem> dish = Build({SnackTray, Nugget, Nugget, Nugget, Nugget});
    struct Expected {
        int32_t type;
        float x;
        float y;
    };
    // Columns step by 2 per piece of meat; at column 6 a new row starts further in and down.
    static const Expected expected[] = {
        {SnackTray, 0.0f, 0.0f}, {Nugget, 35.0f, 18.0f}, {Nugget, 29.0f, 20.0f},
        {Nugget, 23.0f, 22.0f},  {Nugget, 50.0f, 22.0f}, {SnackTrayFront, 0.0f, 0.0f},
    };
    ASSERT_EQ(dish->children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dish->children[i]->type, expected[i].type);
        EXPECT_EQ(dish->children[i]->x, expected[i].x);
        EXPECT_EQ(dish->children[i]->y, expected[i].y);
    }
}

} // namespace Vorn
