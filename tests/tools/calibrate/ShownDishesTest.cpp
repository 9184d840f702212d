// Nothing is ordered before it is shown: the steps of making a dish in a generated kitchen, and
// the story played as a new player who sees the lessons and recipe pages, level by level.

#include "tools/calibrate/ShownDishes.h"
#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/SandwichItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn::calibrate {

namespace {

class ShownDishes : public testing::Test {
protected:
    static void SetUpTestSuite() { playground = std::make_unique<LevelPlayground>(); }
    static void TearDownTestSuite() { playground.reset(); }

    void SetUp() override { ASSERT_EQ(playground->GetError(), ""); }

    static inline std::unique_ptr<LevelPlayground> playground;
};

RefPtr<Item> Combined(int32_t a, int32_t b, int32_t c = ItemTypeNone)
{
    RefPtr<Item> item;
    CombineItemTypes(item, a, b, c);
    return item;
}

} // namespace

TEST_F(ShownDishes, TheStepsOfADishAreItsClassAndHowEachPartIsMade)
{
    struct Row {
        const char* name;
        int32_t level;
        RefPtr<Item> item;
        std::set<std::string> steps;
    };
    RefPtr<SandwichItem> burger;
    BuildSandwichFromCode(burger, "bc");
    const Row rows[] = {
        { "a breakfast plate from the belt", 0, Combined(ItemType::PlateEntree, ItemType::EggFried),
          { "Breakfast", "belt PlateEntreeSmall", "belt EggFried" } },
        { "a cheeseburger", 1, RefPtr<Item>(burger.Get()),
          { "Sandwich", "belt BottomBun", "belt BeefPatty", "belt Cheese", "belt TopBun" } },
        { "a grilled steak on a plate", 2, Combined(ItemType::PlateEntree, ItemType::SteakGrilled),
          { "Dinner", "belt PlateEntreeSmall", "belt SteakRaw", "oven" } },
        // Each part the belt brings is a step: a player who has built a steak plate has not seen meatloaf.
        { "meatloaf and corn on a plate", 2, Combined(ItemType::PlateEntree, ItemType::Meatloaf, ItemType::CornCob),
          { "Dinner", "belt PlateEntreeSmall", "belt Meatloaf", "belt CornCob" } },
        // A part made by a machine names what the belt brings for it; a side alone takes what comes.
        { "toast on a plate", 3, Combined(ItemType::PlateEntree, ItemType::Toast),
          { "BreakfastSide", "belt PlateEntreeSmall", "belt Bread", "toast" } },
        { "toast", 3, RefPtr<Item>(CreateItem(ItemType::Toast)), { "toast", "belt" } },
        { "a sundae nobody's machine makes in a breakfast kitchen", 0, RefPtr<Item>(CreateItem(ItemType::LargeVanillaSundae)),
          { "make LargeVanillaSundae" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const std::unique_ptr<Board> board = playground->Start({ LevelKind::Story, row.level }, error);
        ASSERT_NE(board, nullptr) << error;
        ASSERT_NE(row.item.Get(), nullptr);
        EXPECT_EQ(StepsToMake(*board, *row.item), row.steps);
    }
}

TEST_F(ShownDishes, TheDrinkOfTheSecondLevelIsFilledAtItsMachine)
{
    std::string error;
    const std::unique_ptr<Board> board = playground->Start({ LevelKind::Story, 1 }, error);
    ASSERT_NE(board, nullptr) << error;
    // The new player chose cola or fries for this level: its machine stands in the kitchen.
    const int32_t drink = board->FindStationById("cola") != nullptr ? ItemType::LargeCola : ItemType::LargeFries;
    const RefPtr<Item> item(CreateItem(drink));
    EXPECT_EQ(StepsToMake(*board, *item), (std::set<std::string> { "belt", "fill" }));
}

TEST_F(ShownDishes, EveryDishAStoryLevelOrdersWasShownBefore)
{
    // Three new players, each with the menu choices the game draws for its seed.
    for (const uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE("menus of seed " + std::to_string(seed));
        playground->ChooseMenus(seed);
        const std::vector<std::string> faults =
            FindDishesOrderedBeforeShown(*playground, datagen::RestaurantCount * datagen::LevelsPerRestaurant);
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
    playground->ChooseMenus(1);
}

TEST_F(ShownDishes, EveryStoryLevelOrdersTheDishChosenForIt)
{
    // The levels of the first lessons offer the drink or the fries, the grill and the toaster's
    // dish; a player who picks one meets it in the level.
    constexpr int32_t LessonLevels = 4;
    for (const uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE("menus of seed " + std::to_string(seed));
        playground->ChooseMenus(seed);
        const std::vector<std::string> faults = FindChosenDishesSeldomOrdered(*playground, LessonLevels);
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
    playground->ChooseMenus(1);
}

} // namespace Vorn::calibrate
