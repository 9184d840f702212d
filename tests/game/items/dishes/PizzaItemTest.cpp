#include "game/items/dishes/PizzaItem.h"

#include "tests/game/items/DishTestIds.h"
#include "tests/game/items/dishes/DishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using namespace DishTestIds;
using namespace DishTestSupport;

RefPtr<PizzaItem> Pizza(bool baked, const std::vector<int32_t>& parts)
{
    return BuildDish(RefPtr<PizzaItem>(new PizzaItem(baked)), parts);
}

} // namespace

TEST(PizzaItem, TakesEachPartOnceOneToppingAndCreamOnlyOnceBaked)
{
    struct Row {
        const char* name;
        bool baked;
        std::vector<int32_t> parts;
        bool valid;
    };
    static const Row rows[] = {
        {"a whole pizza", false, {PizzaDough, TomatoSauce, DinnerCheese, Mushrooms}, true},
        {"ranch on it", false, {PizzaDough, TomatoSauce, DinnerCheese, Pepperoni, Ranch}, true},
        {"two toppings", false, {PizzaDough, Mushrooms, Olives}, false},
        {"peppers and pepperoni", false, {GreenPeppers, Pepperoni}, false},
        {"two doughs", false, {PizzaDough, PizzaDough}, false},
        {"cream before baking", false, {PizzaDough, WhipCream}, false},
        {"cream once baked", true, {PizzaDough, TomatoSauce, DinnerCheese, WhipCream}, true},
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
    static const Row rows[] = {
        {"sauce alone", false, {TomatoSauce}, {TomatoSauce}},
        {"sauce on dough", false, {PizzaDough, TomatoSauce}, {PizzaDough, 191}},
        {"cheese on dough", false, {PizzaDough, DinnerCheese}, {PizzaDough, DinnerCheese}},
        {"cheese alone", false, {DinnerCheese}, {190}},
        {"sauce and cheese on dough", false, {PizzaDough, TomatoSauce, DinnerCheese}, {PizzaDough, 191, 190}},
        {"raw toppings", false, {Olives, GreenPeppers}, {198, 194}},
        {"raw mushrooms and pepperoni", false, {Mushrooms, Pepperoni}, {196, 200}},
        {"baked with mushrooms", true, {PizzaDough, TomatoSauce, DinnerCheese, Mushrooms}, {192, None, None, 195}},
        {"baked toppings", true, {Olives, GreenPeppers, Pepperoni}, {197, 193, 199}},
        {"cream and ranch stay", true, {WhipCream, Ranch}, {WhipCream, Ranch}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PartPictures(*Pizza(row.baked, row.parts)), row.pictures);
    }
}

TEST(PizzaItem, PlainSauceAndCheeseTakeTheLayersOfTheirPizzaPictures)
{
    CoordsScope coords;
    coords.Edit(PizzaDough).layer = 1;
    coords.Edit(191).layer = 2; // sauce on dough
    coords.Edit(190).layer = 3; // cheese on dough
    coords.Edit(TomatoSauce).layer = 9;
    coords.Edit(DinnerCheese).layer = 0;

    RefPtr<PizzaItem> cheese = Pizza(false, {DinnerCheese, PizzaDough});
    EXPECT_EQ(PartTypes(*cheese), (std::vector<int32_t> {PizzaDough, DinnerCheese}));
    EXPECT_EQ(PartPictures(*cheese), (std::vector<int32_t> {PizzaDough, DinnerCheese}));
    EXPECT_EQ(PartLayers(*cheese), (std::vector<int32_t> {1, 3}));
    EXPECT_EQ(PartLayers(*Pizza(false, {TomatoSauce})), (std::vector<int32_t> {2}));
}

TEST(PizzaItem, PartsWithAPlaceStandThereAndTheRestStack)
{
    CoordsScope coords;
    coords.Edit(PizzaDough).height = 10;
    coords.Edit(191).height = 4;
    coords.Edit(196).absX = 5; // raw mushrooms
    coords.Edit(196).absY = 6;
    coords.Edit(196).height = 50;
    RefPtr<PizzaItem> pizza = Pizza(false, {PizzaDough, TomatoSauce, Mushrooms, DinnerCheese});
    EXPECT_EQ(PartSpots(*pizza), (std::vector<Spot> {{0, 0}, {0, -10}, {5, 6}, {0, -14}}));
}

TEST(PizzaItem, BakedAndUnbakedNeverMatchAndACopyStaysBaked)
{
    const std::vector<int32_t> parts {PizzaDough, TomatoSauce, DinnerCheese, Olives};
    RefPtr<PizzaItem> baked = Pizza(true, parts);
    RefPtr<PizzaItem> raw = Pizza(false, parts);
    EXPECT_FALSE(baked->Matches(*raw));
    EXPECT_FALSE(raw->Matches(*baked));
    EXPECT_TRUE(baked->Matches(*Pizza(true, {Olives, DinnerCheese, TomatoSauce, PizzaDough})));
    EXPECT_FALSE(baked->Matches(*Pizza(true, {PizzaDough, TomatoSauce, DinnerCheese})));
    RefPtr<Item> plainPizza(CreateItem(PizzaType));
    EXPECT_FALSE(baked->Matches(*plainPizza));

    RefPtr<Item> copy(baked->Clone());
    auto& copied = static_cast<PizzaItem&>(*copy);
    EXPECT_TRUE(copied.baked);
    EXPECT_TRUE(copied.Matches(*baked));
    EXPECT_EQ(PartPictures(copied), (std::vector<int32_t> {192, None, None, 197}));
    RefPtr<Item> rawCopy(raw->Clone());
    EXPECT_FALSE(static_cast<PizzaItem&>(*rawCopy).baked);
}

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
    static const Row rows[] = {
        {"the three", {PizzaDough, TomatoSauce, DinnerCheese}, true},
        {"the three and a topping", {PizzaDough, TomatoSauce, DinnerCheese, Pepperoni}, true},
        {"no cheese", {PizzaDough, TomatoSauce, Pepperoni}, false},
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
    EXPECT_EQ(&MakePizza(plain, None, false), &plain);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(static_cast<PizzaItem&>(*plain).baked);
    EXPECT_EQ(PartTypes(static_cast<ComplexItem&>(*plain)),
              (std::vector<int32_t> {PizzaDough, TomatoSauce, DinnerCheese}));

    RefPtr<Item> pepperoni;
    MakePizza(pepperoni, Pepperoni, true);
    auto& baked = static_cast<PizzaItem&>(*pepperoni);
    EXPECT_TRUE(baked.baked);
    EXPECT_EQ(baked.tally.total, 4);
    EXPECT_EQ(baked.tally.GetCount(Pepperoni), 1);
}

} // namespace Vorn
