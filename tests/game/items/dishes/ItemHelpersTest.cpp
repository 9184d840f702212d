#include "game/items/dishes/ItemHelpers.h"

#include "tests/game/items/DishTestIds.h"
#include "tests/game/items/dishes/DishTestSupport.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/SandwichItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;
using namespace DishTestSupport;

} // namespace

TEST(ItemHelpers, CombineItemTypesLeavesOutWhatCombinesWithNothing)
{
    const CombinerScope combiner;
    struct Row {
        const char* name;
        std::vector<int32_t> types; // five, trailing ones 153
        int32_t resultType;
        std::vector<int32_t> parts; // sorted
    };
    static const Row rows[] = {
        {"a whole sandwich", {BottomBun, BeefPatty, Cheese, TopBun, None}, SandwichType,
         {BottomBun, BeefPatty, Cheese, TopBun}},
        {"a bowl on a bun is left out", {BottomBun, Bowl, BeefPatty, None, None}, SandwichType, {BottomBun, BeefPatty}},
        {"one type alone", {Cheese, None, None, None, None}, Cheese, {}},
        {"no item", {None, Cheese, None, None, None}, None, {}},
        {"the list stops at the first no-item", {BottomBun, None, BeefPatty, None, None}, BottomBun, {}},
        {"a second top bun is left out", {TopBun, TopBun, BottomBun, None, None}, SandwichType, {BottomBun, TopBun}},
        {"a pizza", {PizzaDough, TomatoSauce, DinnerCheese, Pepperoni, None}, PizzaType,
         {TomatoSauce, DinnerCheese, PizzaDough, Pepperoni}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> item;
        EXPECT_EQ(&CombineItemTypes(item, row.types[0], row.types[1], row.types[2], row.types[3], row.types[4]), &item);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type, row.resultType);
        if (!item->IsComplex())
            continue;
        std::vector<int32_t> parts = PartTypes(static_cast<ComplexItem&>(*item));
        std::sort(parts.begin(), parts.end());
        EXPECT_EQ(parts, row.parts);
    }
}

TEST(ItemHelpers, LetterCodesBuildSandwichesAndSalads)
{
    struct Row {
        const char* code;
        std::vector<int32_t> parts;
    };
    static const Row sandwiches[] = {
        {"kla", {BottomBun, 2, Lettuce, Bacon, TopBun}},
        {"b", {BottomBun, BeefPatty, TopBun}},
        // With no layers given, second copies stack 20 layers above every first one.
        {"bcbcl", {BottomBun, BeefPatty, Cheese, Lettuce, TopBun, BeefPatty, Cheese}},
        {"", {BottomBun, TopBun}},
        {"xyz?", {BottomBun, TopBun}},
        {"e", {BottomBun, TopBun}}, // the egg is no sandwich part
        {"ll", {BottomBun, Lettuce, TopBun}},
    };
    for (const Row& row : sandwiches) {
        SCOPED_TRACE(row.code);
        RefPtr<SandwichItem> sandwich;
        EXPECT_EQ(&BuildSandwichFromCode(sandwich, row.code), &sandwich);
        ASSERT_TRUE(sandwich);
        EXPECT_EQ(PartTypes(*sandwich), row.parts);
        EXPECT_EQ(sandwich->updateHolds, 0);
    }
    static const Row salads[] = {
        {"lt", {Bowl, Lettuce, Tomato}},
        {"cvlt", {Bowl, Croutons, Olives, Lettuce, Tomato}},
        {"covlt", {Bowl, Croutons, Onions, Olives, Lettuce}}, // onions and tomato make no salad
        {"", {Bowl}},
        {"lbl", {Bowl, Lettuce}},
    };
    for (const Row& row : salads) {
        SCOPED_TRACE(row.code);
        RefPtr<ComplexItem> salad;
        BuildSaladFromCode(salad, row.code);
        ASSERT_TRUE(salad);
        EXPECT_EQ(salad->type, SaladType);
        std::vector<int32_t> parts = PartTypes(*salad);
        std::vector<int32_t> expected = row.parts;
        std::sort(parts.begin(), parts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(parts, expected);
    }
}

TEST(ItemHelpers, ItemHasTypeLooksIntoDishesAndVariants)
{
    RefPtr<Item> plain(CreateItem(Cheese));
    RefPtr<Item> variant(CreateItem(Cheese));
    variant->variant = 2;
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, "bc");
    sandwich->children[1]->variant = 0;
    struct Row {
        const char* name;
        Item* item;
        int32_t type;
        int32_t variant;
        bool has;
    };
    const Row rows[] = {
        {"plain, any variant", plain.Get(), Cheese, -1, true},
        {"plain, variant 0 asked, none held", plain.Get(), Cheese, 0, false},
        {"plain, its variant", variant.Get(), Cheese, 2, true},
        {"plain, another type", plain.Get(), Lettuce, -1, false},
        {"dish, a part", sandwich.Get(), Cheese, -1, true},
        {"dish, a part it lacks", sandwich.Get(), Lettuce, -1, false},
        {"dish, a part of the variant", sandwich.Get(), sandwich->children[1]->type, 0, true},
        {"dish, no part of the variant", sandwich.Get(), Cheese, 3, false},
        {"dish, its own type is no part", sandwich.Get(), SandwichType, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ItemHasType(*row.item, row.type, row.variant), row.has);
    }
    const int32_t lettuceOrCheese[] = {Lettuce, Cheese};
    const int32_t lettuceOrTomato[] = {Lettuce, Tomato};
    EXPECT_TRUE(ItemHasAnyType(*sandwich, lettuceOrCheese, 2, -1));
    EXPECT_FALSE(ItemHasAnyType(*sandwich, lettuceOrTomato, 2, -1));
    EXPECT_FALSE(ItemHasAnyType(*sandwich, lettuceOrCheese, 0, -1));
}

TEST(ItemHelpers, FlyDurationIsTheDistanceAtTenPixelsATickWithinItsBounds)
{
    struct Row {
        FPoint from;
        FPoint to;
        int32_t minimum;
        int32_t maximum;
        int32_t ticks;
    };
    static const Row rows[] = {
        {{0, 0}, {300, 400}, 20, 60, 50},
        {{0, 0}, {300, 400}, 20, 40, 40},
        {{7, 7}, {7, 7}, 20, 60, 20},
        {{300, 400}, {0, 0}, 0, 100, 50},
        {{0, 0}, {0, 219}, 0, 100, 21}, // truncated, not rounded
        {{0, 0}, {0, 220}, 0, 100, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ticks);
        EXPECT_EQ(FlyDuration(row.from, row.to, row.minimum, row.maximum), row.ticks);
    }
}

} // namespace Vorn
