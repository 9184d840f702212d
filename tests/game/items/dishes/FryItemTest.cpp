#include "game/items/dishes/FryItem.h"

#include "tests/game/items/DishTestIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;

} // namespace

TEST(FryItem, TakesOneContainerOrPortionAndEachDipOnce)
{
    struct Row {
        const char* name;
        std::vector<int32_t> start;
        int32_t offered;
        bool expected;
    };
    static const Row rows[] = {
        {"portion on an empty dish", {}, SmallFries, true},
        {"second portion", {SmallFries}, SmallOnionRings, false},
        {"same portion again", {SmallFries}, SmallFries, false},
        {"portion in a container", {SmallSideCont}, LargeFries, false},
        {"second container", {SmallSideCont}, LargeSideCont, false},
        {"a dip on fries", {SmallFries}, Ketchup, true},
        {"a second kind of dip", {SmallFries, Ketchup}, Mustard, true},
        {"the same dip twice", {SmallFries, Ketchup}, Ketchup, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FryItem> dish(new FryItem());
        for (int32_t t : row.start) {
            RefPtr<Item> part(CreateItem(t));
            ASSERT_TRUE(dish->AddItem(*part, true));
        }
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->AddItem(*offered, true), row.expected);
    }
}

TEST(FryItem, IsTheSameKindAsItsFirstPart)
{
    RefPtr<FryItem> dish(new FryItem());
    RefPtr<Item> fries(CreateItem(SmallFries));
    fries->SetPosition(12.0f, 9.0f);
    ASSERT_TRUE(dish->AddItem(*fries, true));
    EXPECT_EQ(fries->x, 0.0f);
    EXPECT_EQ(fries->y, 0.0f);
    RefPtr<Item> same(CreateItem(SmallFries));
    RefPtr<Item> other(CreateItem(LargeFries));
    EXPECT_TRUE(dish->IsSameKind(*same));
    EXPECT_FALSE(dish->IsSameKind(*other));
    EXPECT_EQ(dish->type, 253);
}

} // namespace Vorn
