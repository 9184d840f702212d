/*
 * Checks the free helpers that build dishes from item types or letter codes, look for a type
 * inside an item, and time an item's flight. The cases sit in tables, and SCOPED_TRACE adds the
 * row's label to a failure message. The builders fill a RefPtr owned by the caller, so a test
 * passes an empty one, asserts that it was set, and only then reads the dish's parts. Where part
 * order is not the point, both sides are in sorted order before they are compared.
 */
#include "game/items/dishes/ItemHelpers.h"

#include "game/items/core/ItemTypes.h"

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

using namespace DishTestSupport;

} // namespace

// A type that does not combine is skipped without ending the run: in bun, bowl, patty the patty
// still joins the bun. ItemTypeNone does end it, so in bun, none, patty the patty is not reached
// and the lone bun comes back.
TEST(ItemHelpers, CombineItemTypesLeavesOutWhatCombinesWithNothing)
{
    // Named so that it lives until the end of the test; an unnamed temporary would be destroyed
    // before the first row runs.
    const CombinerScope combiner;
    struct Row {
        const char* name;
        std::vector<int32_t> types; // five, trailing ones ItemTypeNone
        int32_t resultType;
        std::vector<int32_t> parts; // sorted
    };
    static const Row rows[] = {
        {"a whole sandwich",
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun, ItemTypeNone},
         ItemType::Sandwich,
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun}},
        {"a bowl on a bun is left out",
         {ItemType::BottomBun, ItemType::Bowl, ItemType::BeefPatty, ItemTypeNone, ItemTypeNone},
         ItemType::Sandwich,
         {ItemType::BottomBun, ItemType::BeefPatty}},
        {"one type alone",
         {ItemType::Cheese, ItemTypeNone, ItemTypeNone, ItemTypeNone, ItemTypeNone},
         ItemType::Cheese,
         {}},
        {"no item", {ItemTypeNone, ItemType::Cheese, ItemTypeNone, ItemTypeNone, ItemTypeNone}, ItemTypeNone, {}},
        {"the list stops at the first no-item",
         {ItemType::BottomBun, ItemTypeNone, ItemType::BeefPatty, ItemTypeNone, ItemTypeNone},
         ItemType::BottomBun,
         {}},
        {"a second top bun is left out",
         {ItemType::TopBun, ItemType::TopBun, ItemType::BottomBun, ItemTypeNone, ItemTypeNone},
         ItemType::Sandwich,
         {ItemType::BottomBun, ItemType::TopBun}},
        {"a pizza",
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::Pepperoni, ItemTypeNone},
         ItemType::Pizza,
         {ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::PizzaDough, ItemType::Pepperoni}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Item> item;
        // Comparing addresses shows that the helper returns the caller's own RefPtr, not another
        // one holding the same item.
        EXPECT_EQ(&CombineItemTypes(item, row.types[0], row.types[1], row.types[2], row.types[3], row.types[4]), &item);
        // Holds for the "no item" row too: the result there is an item of type ItemTypeNone, not a
        // null pointer.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type, row.resultType);
        // The cast below is valid only for a dish. Rows that end in one plain item stop here, so
        // their empty parts list is not compared.
        if (!item->IsComplex())
            continue;
        std::vector<int32_t> parts = PartTypes(static_cast<ComplexItem&>(*item));
        // The expected lists are written in ascending type number, which is why the pizza row
        // names the sauce before the dough.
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
    // Both buns come without a letter, so "b" gives three parts and an empty code gives two.
    // Letters that yield no sandwich part are skipped, and the second "l" adds nothing because a
    // sandwich holds one lettuce.
    static const Row sandwiches[] = {
        {"kla", {ItemType::BottomBun, 2, ItemType::Lettuce, ItemType::Bacon, ItemType::TopBun}},
        {"b", {ItemType::BottomBun, ItemType::BeefPatty, ItemType::TopBun}},
        // With no layers given, second copies stack 20 layers above every first one.
        {"bcbcl",
         {ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::Lettuce, ItemType::TopBun,
          ItemType::BeefPatty, ItemType::Cheese}},
        {"", {ItemType::BottomBun, ItemType::TopBun}},
        {"xyz?", {ItemType::BottomBun, ItemType::TopBun}},
        {"e", {ItemType::BottomBun, ItemType::TopBun}}, // the egg is no sandwich part
        {"ll", {ItemType::BottomBun, ItemType::Lettuce, ItemType::TopBun}},
    };
    for (const Row& row : sandwiches) {
        SCOPED_TRACE(row.code);
        RefPtr<SandwichItem> sandwich;
        EXPECT_EQ(&BuildSandwichFromCode(sandwich, row.code), &sandwich);
        ASSERT_TRUE(sandwich);
        // Left unsorted on purpose: the order of the parts is the stacking order, which these rows
        // check as well.
        EXPECT_EQ(PartTypes(*sandwich), row.parts);
        // The counter has to be back at zero when the builder returns, so no hold outlives the
        // build.
        EXPECT_EQ(sandwich->updateHolds, 0);
    }
    // Letters are read per dish: "c" is cheese in the sandwiches above and croutons here. A part
    // that breaks the recipe is dropped and the earlier ones stay, so in "covlt" the tomato loses
    // to the onions read before it.
    static const Row salads[] = {
        {"lt", {ItemType::Bowl, ItemType::Lettuce, ItemType::Tomato}},
        {"cvlt", {ItemType::Bowl, ItemType::Croutons, ItemType::Olives, ItemType::Lettuce, ItemType::Tomato}},
        {"covlt",
         {ItemType::Bowl, ItemType::Croutons, ItemType::Onions, ItemType::Olives,
          ItemType::Lettuce}}, // onions and tomato make no salad
        {"", {ItemType::Bowl}},
        {"lbl", {ItemType::Bowl, ItemType::Lettuce}},
    };
    for (const Row& row : salads) {
        SCOPED_TRACE(row.code);
        RefPtr<ComplexItem> salad;
        BuildSaladFromCode(salad, row.code);
        ASSERT_TRUE(salad);
        EXPECT_EQ(salad->type, ItemType::Salad);
        std::vector<int32_t> parts = PartTypes(*salad);
        // The rows are const, so the expected list is copied before sorting.
        std::vector<int32_t> expected = row.parts;
        std::sort(parts.begin(), parts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(parts, expected);
    }
}

TEST(ItemHelpers, ItemHasTypeLooksIntoDishesAndVariants)
{
    RefPtr<Item> plain(CreateItem(ItemType::Cheese));
    RefPtr<Item> variant(CreateItem(ItemType::Cheese));
    variant->variant = 2;
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, "bc");
    // Gives one part inside the dish a variant. The row that uses it reads the type back from the
    // same child, so it holds whichever part stands at index 1.
    sandwich->children[1]->variant = 0;
    struct Row {
        const char* name;
        Item* item;
        int32_t type;
        int32_t variant;
        bool has;
    };
    // A variant of -1 accepts any. Zero is a real variant and not a wildcard: the plain cheese,
    // whose variant was left as created, fails when 0 is asked for.
    const Row rows[] = {
        {"plain, any variant", plain.Get(), ItemType::Cheese, -1, true},
        {"plain, variant 0 asked, none held", plain.Get(), ItemType::Cheese, 0, false},
        {"plain, its variant", variant.Get(), ItemType::Cheese, 2, true},
        {"plain, another type", plain.Get(), ItemType::Lettuce, -1, false},
        {"dish, a part", sandwich.Get(), ItemType::Cheese, -1, true},
        {"dish, a part it lacks", sandwich.Get(), ItemType::Lettuce, -1, false},
        {"dish, a part of the variant", sandwich.Get(), sandwich->children[1]->type, 0, true},
        {"dish, no part of the variant", sandwich.Get(), ItemType::Cheese, 3, false},
        {"dish, its own type is no part", sandwich.Get(), ItemType::Sandwich, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ItemHasType(*row.item, row.type, row.variant), row.has);
    }
    const int32_t lettuceOrCheese[] = {ItemType::Lettuce, ItemType::Cheese};
    const int32_t lettuceOrTomato[] = {ItemType::Lettuce, ItemType::Tomato};
    EXPECT_TRUE(ItemHasAnyType(*sandwich, lettuceOrCheese, 2, -1));
    EXPECT_FALSE(ItemHasAnyType(*sandwich, lettuceOrTomato, 2, -1));
    // With a count of 0 no type is looked at, so the answer is false although the sandwich holds
    // cheese.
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
    // From (0, 0) to (300, 400) is 500 pixels, so 50 ticks, cut to 40 where that is the maximum.
    // Equal points give 0 ticks, raised to the minimum of 20. A distance of 219 gives 21.9, which
    // becomes 21.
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
