/*
 * Checks the fixed sets of item types that belong to the dish types 246 to 262, and the rules of
 * ItemTypeSet that they rest on. Each dish set is fetched with GetDishTypeSet and compared with a
 * written list, both by position and by membership. Small sets built on the spot then show how ids
 * out of range are dropped and how the absorb list works. A last test covers the ingredient list
 * of ItemRecipe.
 */
#include "game/items/core/ItemTypeSet.h"

#include "game/items/core/ItemRecipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {
namespace {

TEST(ItemTypeSet, DishSetsHoldTheirMembersInOrder)
{
    struct Row {
        const char* name;
        int32_t dishType;
        // The order counts: MemberAt and IndexOf are both checked against the position in this
        // list.
        std::vector<int32_t> members;
    };
    const Row rows[] = {
        {"breakfast plate", 246, {58, 40, 46, 43, 44, 45, 6, 138, 42, 47, 48, 49, 54, 50, 51, 52}},
        {"breakfast sandwich", 247, {55, 225, 43, 6, 3, 45, 4}},
        {"breakfast side", 248, {58, 137, 139, 56, 47, 53, 54, 30, 31, 3}},
        {"cereal", 249, {130, 50, 51, 52, 127}},
        {"clown plate", 250, {58, 59, 60, 61, 62, 8}},
        {"dessert", 251, {58, 83, 84, 85, 86, 87, 88, 49, 51, 52}},
        {"dinner", 252, {58,  59,  60,  61,  62,  63, 64, 65, 140, 66, 141, 145, 146, 147, 149,
                         148, 142, 143, 144, 74,  75, 78, 79, 76,  77, 80,  89,  90,  35,  49}},
        {"fries", 253, {21, 22, 100, 102, 104, 101, 103, 105, 32, 33, 34}},
        {"group", 254, {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34}},
        {"mug", 255, {132, 49}},
        {"pizza", 256, {81, 64, 63, 11, 12, 9, 82, 34, 49}},
        {"sandwich", 257, {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34}},
        {"salad", 258, {4, 5, 8, 9, 10, 11, 12, 64, 89, 90, 57, 32, 33, 34}},
        {"snack tray", 259, {13, 15, 16, 17, 18, 100, 102, 104, 14, 32, 33, 34, 173, 174, 175, 176}},
        {"soup", 260, {150, 151, 152, 64, 89, 90, 49}},
        {"sundae", 261, {118, 119, 120, 121, 122, 123, 29, 30, 31, 32, 33, 34}},
        {"toaster", 262, {38, 55, 39, 41}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ItemTypeSet* set = GetDishTypeSet(row.dishType);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->Size(), static_cast<int32_t>(row.members.size()));
        for (size_t i = 0; i < row.members.size(); ++i) {
            EXPECT_EQ(set->MemberAt(static_cast<int32_t>(i)), row.members[i]) << "position " << i;
            EXPECT_EQ(set->IndexOf(row.members[i]), static_cast<int32_t>(i));
        }
        // Asking about each id from 0 to 263 finds members that the list lacks. Cereal lists five,
        // so exactly five ids may answer yes.
        int32_t memberCount = 0;
        for (int32_t type = 0; type < 264; ++type)
            memberCount += set->Contains(type) ? 1 : 0;
        EXPECT_EQ(memberCount, static_cast<int32_t>(row.members.size()));
        EXPECT_FALSE(set->Contains(153));
    }
    // The pointers are compared, so group and sandwich must share one set object and not merely
    // hold equal members.
    EXPECT_EQ(GetDishTypeSet(254), GetDishTypeSet(257));
}

TEST(ItemTypeSet, OnlyDishTypesHaveSets)
{
    // 245 and 263 are the neighbours just outside the dish range; 153 stands for no item.
    for (int32_t type : {-1, 0, 153, 245, 263, 264})
        EXPECT_EQ(GetDishTypeSet(type), nullptr) << type;
}

TEST(ItemTypeSet, IdsOutsideTheTypeRangeAreNeverMembers)
{
    // -1 and 264 are dropped and leave no gap, so 0, the fourth id given, ends up at index 1.
    const int32_t ids[] = {7, -1, 264, 0};
    const ItemTypeSet set(ids, 4);
    EXPECT_EQ(set.Size(), 2);
    EXPECT_EQ(set.IndexOf(7), 0);
    EXPECT_EQ(set.IndexOf(0), 1);
    for (int32_t type : {-1, 264, 100000, 1})
        EXPECT_EQ(set.IndexOf(type), -1) << type;
}

TEST(ItemTypeSet, AbsorbsOnlyListedDishes)
{
    const int32_t ids[] = {1};
    ItemTypeSet set(ids, 1);
    EXPECT_FALSE(set.CanAbsorb(257));
    // Absorbing is separate from membership: the set still holds just type 1, yet it now takes the
    // dishes 257 and 254.
    set.absorbs = {257, 254};
    EXPECT_TRUE(set.CanAbsorb(254));
    EXPECT_TRUE(set.CanAbsorb(257));
    EXPECT_FALSE(set.CanAbsorb(258));
}

TEST(ItemRecipe, KeepsIngredientsInOrder)
{
    RefPtr<ItemRecipe> recipe(new ItemRecipe(257));
    EXPECT_EQ(recipe->itemType, 257);
    EXPECT_TRUE(recipe->ingredients.empty());
    recipe->AddIngredient(7);
    recipe->AddIngredient(0);
    // A repeated ingredient is kept, as the recipe is a list and not a set.
    recipe->AddIngredient(7);
    EXPECT_EQ(recipe->ingredients, (std::vector<int32_t> {7, 0, 7}));
}

} // namespace
} // namespace Vorn
