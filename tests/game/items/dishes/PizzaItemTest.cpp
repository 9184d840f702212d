/*
 * Pins down how a pizza judges its parts, chooses their pictures, layers and places, and carries
 * its baked flag through matching, copying and ordering. The tests build a dish from a list of
 * part types and then read back its parts, pictures, layers or spots. A part's type stays fixed
 * while its picture depends on the other parts and on the baked flag, and layers and heights are
 * looked up by picture number in the coordinates table. Tests that care about layout therefore
 * edit that table before they build the dish.
 */
#include "game/items/dishes/PizzaItem.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestSupport;

// Clashing parts may be passed as well, such as two doughs; the clash is judged afterwards through
// IsValid.
RefPtr<PizzaItem> Pizza(bool baked, const std::vector<int32_t>& parts)
{
    return BuildDish(RefPtr<PizzaItem>(new PizzaItem(baked)), parts);
}

} // namespace

// Mushrooms, olives, green peppers and pepperoni compete for a single topping place, while ranch
// does not count as a topping and may join one. No part is required, so an empty pizza is valid,
// and whipped cream depends on the baked flag alone: the same part is refused raw and accepted
// baked.
TEST(PizzaItem, TakesEachPartOnceOneToppingAndCreamOnlyOnceBaked)
{
    struct Row {
        const char* name;
        bool baked;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"a whole pizza",
         false,
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::Mushrooms},
         true},
        {"ranch on it",
         false,
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::Pepperoni, ItemType::Ranch},
         true},
        {"two toppings", false, {ItemType::PizzaDough, ItemType::Mushrooms, ItemType::Olives}, false},
        {"peppers and pepperoni", false, {ItemType::GreenPeppers, ItemType::Pepperoni}, false},
        {"two doughs", false, {ItemType::PizzaDough, ItemType::PizzaDough}, false},
        {"cream before baking", false, {ItemType::PizzaDough, ItemType::WhipCream}, false},
        {"cream once baked",
         true,
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::WhipCream},
         true},
        {"nothing yet", false, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Pizza(row.baked, row.parts)->IsValid(), row.valid);
    }
}

TEST(PizzaItem, PartsShowByWhatLiesOnTheDoughAndWhetherItIsBaked)
{
    struct Row {
        const char* name;
        bool baked;
        std::vector<int32_t> parts;
        std::vector<int32_t> pictures; // in the order added (all layers are equal here)
    };
    // Sauce changes to 191 once there is dough under it. Cheese keeps its own picture only on bare
    // dough; alone, or with sauce on the dough, it shows 190. On a baked pizza the dough becomes
    // 192 and sauce and cheese show ItemTypeNone, yet they remain parts. Each topping's baked
    // number is one below its raw one, as with olives at 198 raw and 197 baked. Several rows hold
    // more than one topping, so pictures do not depend on the pizza being valid.
    static const Row rows[] = {
        {"sauce alone", false, {ItemType::TomatoSauce}, {ItemType::TomatoSauce}},
        {"sauce on dough", false, {ItemType::PizzaDough, ItemType::TomatoSauce}, {ItemType::PizzaDough, 191}},
        {"cheese on dough",
         false,
         {ItemType::PizzaDough, ItemType::DinnerCheese},
         {ItemType::PizzaDough, ItemType::DinnerCheese}},
        {"cheese alone", false, {ItemType::DinnerCheese}, {190}},
        {"sauce and cheese on dough",
         false,
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese},
         {ItemType::PizzaDough, 191, 190}},
        {"raw toppings", false, {ItemType::Olives, ItemType::GreenPeppers}, {198, 194}},
        {"raw mushrooms and pepperoni", false, {ItemType::Mushrooms, ItemType::Pepperoni}, {196, 200}},
        {"baked with mushrooms",
         true,
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::Mushrooms},
         {192, ItemTypeNone, ItemTypeNone, 195}},
        {"baked toppings", true, {ItemType::Olives, ItemType::GreenPeppers, ItemType::Pepperoni}, {197, 193, 199}},
        {"cream and ranch stay", true, {ItemType::WhipCream, ItemType::Ranch}, {ItemType::WhipCream, ItemType::Ranch}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Pizza(row.baked, row.parts)), row.pictures);
    }
}

TEST(PizzaItem, PlainSauceAndCheeseTakeTheLayersOfTheirPizzaPictures)
{
    // Has to be in place before the pizzas are built, since their layers come from these entries.
    CoordsScope coords;
    coords.Edit(ItemType::PizzaDough).layer = 1;
    coords.Edit(191).layer = 2; // sauce on dough
    coords.Edit(190).layer = 3; // cheese on dough
    coords.Edit(ItemType::TomatoSauce).layer = 9;
    coords.Edit(ItemType::DinnerCheese).layer = 0;

    // The cheese goes in first and must end up after the dough. It shows its own picture but takes
    // layer 3 from entry 190; with its own layer 0 it would sort below the dough's layer 1.
    RefPtr<PizzaItem> cheese = Pizza(false, {ItemType::DinnerCheese, ItemType::PizzaDough});
    EXPECT_EQ(PartTypes(*cheese), (std::vector<int32_t> {ItemType::PizzaDough, ItemType::DinnerCheese}));
    EXPECT_EQ(PartPictures(*cheese), (std::vector<int32_t> {ItemType::PizzaDough, ItemType::DinnerCheese}));
    EXPECT_EQ(PartLayers(*cheese), (std::vector<int32_t> {1, 3}));
    // Sauce alone also shows its own picture, yet its layer is the 2 of entry 191 and not its own
    // 9.
    EXPECT_EQ(PartLayers(*Pizza(false, {ItemType::TomatoSauce})), (std::vector<int32_t> {2}));
}

TEST(PizzaItem, PartsWithAPlaceStandThereAndTheRestStack)
{
    CoordsScope coords;
    coords.Edit(ItemType::PizzaDough).height = 10;
    coords.Edit(191).height = 4;
    coords.Edit(196).absX = 5; // raw mushrooms
    coords.Edit(196).absY = 6;
    // A large height on a part with a fixed place, to show that it does not lift the stack: if it
    // counted, the cheese would stand at -64 and not at -14.
    coords.Edit(196).height = 50;
    RefPtr<PizzaItem> pizza =
        Pizza(false, {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::Mushrooms, ItemType::DinnerCheese});
    // The dough's 10 puts the sauce at -10, and the 4 of picture 191 puts the cheese at -14. The
    // mushrooms stand at their own (5, 6) between the two.
    EXPECT_EQ(PartSpots(*pizza), (std::vector<Spot> {{0, 0}, {0, -10}, {5, 6}, {0, -14}}));
}

TEST(PizzaItem, BakedAndUnbakedNeverMatchAndACopyStaysBaked)
{
    const std::vector<int32_t> parts {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese,
                                      ItemType::Olives};
    RefPtr<PizzaItem> baked = Pizza(true, parts);
    RefPtr<PizzaItem> raw = Pizza(false, parts);
    EXPECT_FALSE(baked->Matches(*raw));
    EXPECT_FALSE(raw->Matches(*baked));
    // The order of adding does not matter for a match, but the set of parts does: the next check
    // leaves out the olives and fails.
    EXPECT_TRUE(baked->Matches(
        *Pizza(true, {ItemType::Olives, ItemType::DinnerCheese, ItemType::TomatoSauce, ItemType::PizzaDough})));
    EXPECT_FALSE(baked->Matches(*Pizza(true, {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese})));
    RefPtr<Item> plainPizza(CreateItem(ItemType::Pizza));
    // Having the Pizza type is not enough to match.
    EXPECT_FALSE(baked->Matches(*plainPizza));

    RefPtr<Item> copy(baked->Clone());
    auto& copied = static_cast<PizzaItem&>(*copy);
    EXPECT_TRUE(copied.baked);
    EXPECT_TRUE(copied.Matches(*baked));
    // The copy shows the baked pictures as well, so the flag and the pictures derived from it
    // agree.
    EXPECT_EQ(PartPictures(copied), (std::vector<int32_t> {192, ItemTypeNone, ItemTypeNone, 197}));
    // The raw copy shows that Clone carries the flag over and does not simply set it.
    RefPtr<Item> rawCopy(raw->Clone());
    EXPECT_FALSE(static_cast<PizzaItem&>(*rawCopy).baked);
}

// The source pizza is unbaked, so the order's baked flag cannot have been copied from it. An order
// also starts without parts, and its contents are added later by the caller.
TEST(PizzaItem, OrdersAreBakedAndNewDishesAreNot)
{
    RefPtr<PizzaItem> pizza(new PizzaItem(false));
    RefPtr<ComplexItem> order(pizza->CreateForOrder());
    RefPtr<ComplexItem> empty(pizza->CreateEmpty());
    EXPECT_TRUE(static_cast<PizzaItem&>(*order).baked);
    EXPECT_FALSE(static_cast<PizzaItem&>(*empty).baked);
    EXPECT_TRUE(order->children.empty());
}

TEST(PizzaItem, ReadyToBakeWithDoughSauceAndCheese)
{
    struct Row {
        const char* name;
        std::vector<int32_t> parts;
        bool ready;
    };
    // The row without cheese also has three parts, so counting them is not enough: a topping
    // cannot stand in for a missing base part.
    static const Row rows[] = {
        {"the three", {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese}, true},
        {"the three and a topping",
         {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese, ItemType::Pepperoni},
         true},
        {"no cheese", {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::Pepperoni}, false},
        {"empty", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Pizza(false, row.parts)->IsReadyToBake(), row.ready);
    }
}

TEST(PizzaItem, MakePizzaAddsTheBaseAndTheTopping)
{
    RefPtr<Item> plain;
    // ItemTypeNone as the topping leaves the three base parts alone and adds no fourth.
    EXPECT_EQ(&MakePizza(plain, ItemTypeNone, false), &plain);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(static_cast<PizzaItem&>(*plain).baked);
    EXPECT_EQ(PartTypes(static_cast<ComplexItem&>(*plain)),
              (std::vector<int32_t> {ItemType::PizzaDough, ItemType::TomatoSauce, ItemType::DinnerCheese}));

    RefPtr<Item> pepperoni;
    MakePizza(pepperoni, ItemType::Pepperoni, true);
    auto& baked = static_cast<PizzaItem&>(*pepperoni);
    EXPECT_TRUE(baked.baked);
    // Three base parts and the pepperoni make 4.
    EXPECT_EQ(baked.tally.total, 4);
    EXPECT_EQ(baked.tally.GetCount(ItemType::Pepperoni), 1);
}

} // namespace Vorn
