/*
 * Checks which items a fry dish accepts and how it is matched against plain items. Each table row
 * builds a fresh dish from starting parts that must all be accepted, then compares the answer for
 * one more item with the expected one. A second test follows an accepted part's position and the
 * dish's answers to IsSameKind.
 */
#include "game/items/dishes/FryItem.h"

#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

TEST(FryItem, TakesOneContainerOrPortionAndEachDipOnce)
{
    struct Row {
        const char* name;
        std::vector<int32_t> start;
        int32_t offered;
        bool expected;
    };
    static const Row rows[] = {
        {"portion on an empty dish", {}, ItemType::SmallFries, true},
        {"second portion", {ItemType::SmallFries}, ItemType::SmallOnionRings, false},
        {"same portion again", {ItemType::SmallFries}, ItemType::SmallFries, false},
        {"portion in a container", {ItemType::SmallSideCont}, ItemType::LargeFries, false},
        {"second container", {ItemType::SmallSideCont}, ItemType::LargeSideCont, false},
        {"a dip on fries", {ItemType::SmallFries}, ItemType::Ketchup, true},
        {"a second kind of dip", {ItemType::SmallFries, ItemType::Ketchup}, ItemType::Mustard, true},
        {"the same dip twice", {ItemType::SmallFries, ItemType::Ketchup}, ItemType::Ketchup, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<FryItem> dish(new FryItem());
        for (int32_t t : row.start) {
            RefPtr<Item> part(CreateItem(t));
            // A refused starting part ends the whole test, since the answer for the offered item
            // means nothing on a half-built dish.
            ASSERT_TRUE(dish->AddItem(*part, true));
        }
        RefPtr<Item> offered(CreateItem(row.offered));
        EXPECT_EQ(dish->AddItem(*offered, true), row.expected);
    }
}

TEST(FryItem, IsTheSameKindAsItsFirstPart)
{
    RefPtr<FryItem> dish(new FryItem());
    RefPtr<Item> fries(CreateItem(ItemType::SmallFries));
    // A position away from the origin makes the reset visible: the accepted part goes from (12, 9)
    // to (0, 0).
    fries->SetPosition(12.0f, 9.0f);
    ASSERT_TRUE(dish->AddItem(*fries, true));
    EXPECT_EQ(fries->x, 0.0f);
    EXPECT_EQ(fries->y, 0.0f);
    RefPtr<Item> same(CreateItem(ItemType::SmallFries));
    RefPtr<Item> other(CreateItem(ItemType::LargeFries));
    EXPECT_TRUE(dish->IsSameKind(*same));
    EXPECT_FALSE(dish->IsSameKind(*other));
    EXPECT_EQ(dish->type, 253);
}

} // namespace Vorn
