#include "tools/datagen/DishCheck.h"

#include "tools/datagen/ArtFood.h"
#include "tools/datagen/FoodPictures.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/OrderBubbleCheck.h"
#include "tools/datagen/StringTable.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PictureScope.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"
#include "tests/tools/datagen/CheckFaults.h"
#include "tests/tools/datagen/SolidColours.h"

#include "game/board/Customer.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/GroupItem.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {
namespace {

constexpr uint32_t Yellow = 0xFFFFD23Fu;

// Item coordinates, solid pictures and the combiner for one test, all taken back at its end.
class FoodWorld {
public:
    FoodWorld() = default;
    ~FoodWorld()
    {
        for (const auto& [type, picture] : pictures)
            ClearResourceGlobal(GetItemTypeImageId(type));
        FreeGreyImageCache();
    }
    FoodWorld(const FoodWorld&) = delete;
    FoodWorld& operator=(const FoodWorld&) = delete;

    // A w x h picture of one colour for the type, anchored at its centre.
    void Food(int32_t type, int32_t w, int32_t h, uint32_t colour)
    {
        auto picture = std::make_unique<MemoryImage>();
        ResizeMemoryImage(*picture, w, h);
        std::fill(picture->GetBits(), picture->GetBits() + w * h, colour);
        SetResourceGlobal(GetItemTypeImageId(type), picture.get());
        pictures[type] = std::move(picture);
        ItemCoords& coords = *items.table.Edit(type);
        coords.ox = w / 2;
        coords.oy = h / 2;
    }

    // The type's named place in the dishes that look it up by name.
    void Place(int32_t type, const std::string& name, int32_t layer, int32_t stepX, int32_t stepY)
    {
        ItemCoords place;
        place.id = name;
        place.layer = layer;
        place.adjustX = stepX;
        place.adjustY = stepY;
        items.table.SetSubItem(type, name, place);
    }

    test::ItemWorldScope items;

private:
    std::map<int32_t, std::unique_ptr<MemoryImage>> pictures;
};

// The group drawn at (20, 10) on a grey ground, in a 40 x 20 frame.
std::vector<PartSight> SeeGroup(GroupItem& group)
{
    return SeeParts(group, 40, 20, [&group](Graphics& g) {
        g.SetColor(Color(0x808080));
        g.FillRect(0, 0, 40, 20);
        g.Translate(20, 10);
        group.Draw(g);
        g.Translate(-20, -10);
    });
}

TEST(DishCheck, APartIsSeenWhereTheSceneChangesClearlyWhenItIsLeftOut)
{
    struct Row {
        const char* name;
        uint32_t eggColour;
        // The egg's position and whether it is drawn before the plate.
        float eggX;
        bool eggFirst;
        int32_t eggSeen;
        int32_t plateSeen;
    };
    // A 20 x 10 plate and a 6 x 4 egg (24 pixels), both anchored at their centres at the origin.
    const Row rows[] = {
        { "an egg the plate covers keeps nothing", Yellow, 0, true, 0, 200 },
        { "an egg on the plate keeps all of itself and hides the plate under it", Yellow, 0, false, 24, 176 },
        { "an egg half over the plate's edge, under it, keeps the half outside", Yellow, 10, true, 12, 200 },
        { "a piece of the plate's own colour on it is not seen", Blue, 0, false, 0, 176 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        world.Food(ItemType::PlateEntreeBig, 20, 10, Blue);
        world.Food(ItemType::EggFried_Plate, 6, 4, row.eggColour);
        RefPtr<Item> plate(CreateItem(ItemType::PlateEntreeBig));
        RefPtr<Item> egg(CreateItem(ItemType::EggFried_Plate));
        egg->SetPosition(row.eggX, 0);
        RefPtr<GroupItem> group(new GroupItem());
        group->AddChild(row.eggFirst ? *egg : *plate);
        group->AddChild(row.eggFirst ? *plate : *egg);
        const std::vector<PartSight> sights = SeeGroup(*group);
        ASSERT_EQ(sights.size(), 2u);
        const PartSight& eggSight = row.eggFirst ? sights[0] : sights[1];
        const PartSight& plateSight = row.eggFirst ? sights[1] : sights[0];
        EXPECT_EQ(eggSight.type, ItemType::EggFried_Plate);
        EXPECT_EQ(eggSight.own, 24);
        EXPECT_EQ(eggSight.seen, row.eggSeen);
        EXPECT_EQ(plateSight.own, 200);
        EXPECT_EQ(plateSight.seen, row.plateSeen);
    }
}

TEST(DishCheck, ATraysFrontIsSeenTogetherWithTheTrayAndAnUndrawnPartNotAtAll)
{
    FoodWorld world;
    world.Food(ItemType::SnackTray, 20, 10, Red);
    world.Food(ItemType::SnackTrayFront, 20, 4, Blue);
    world.Food(ItemType::SnackNugget, 6, 4, Yellow);
    RefPtr<Item> tray(CreateItem(ItemType::SnackTray));
    RefPtr<Item> nugget(CreateItem(ItemType::SnackNugget));
    RefPtr<Item> front(CreateItem(ItemType::SnackTrayFront));
    RefPtr<Item> hidden(CreateItem(ItemType::SnackNugget));
    hidden->displayType = ItemTypeNone;
    // The front covers the tray's lower four rows and the nugget's lowest row.
    front->SetPosition(0, 3);
    nugget->SetPosition(0, 0);
    RefPtr<GroupItem> group(new GroupItem());
    for (Item* child : { tray.Get(), nugget.Get(), hidden.Get(), front.Get() })
        group->AddChild(*child);
    const std::vector<PartSight> sights = SeeGroup(*group);
    ASSERT_EQ(sights.size(), 2u);
    EXPECT_EQ(sights[0].type, ItemType::SnackTray);
    EXPECT_EQ(sights[0].own, 200);
    // All of the tray and its front but where the nugget lies over the tray.
    EXPECT_EQ(sights[0].seen, 200 - 18);
    EXPECT_EQ(sights[1].type, ItemType::SnackNugget);
    EXPECT_EQ(sights[1].seen, 18);
}

TEST(DishCheck, FailsAPlateThatCoversItsFoodAndTwoPiecesInOnePlace)
{
    struct Row {
        const char* name;
        int32_t eggLayer;
        int32_t eggStep;
        // A piece of the one fault, or empty for none.
        const char* fault;
    };
    const Row rows[] = {
        { "the plate under the egg, a second egg beside the first", 5, 12, "" },
        { "no layers: a plate dropped on an egg lies over it", 0, 12,
          "Breakfast of PlateEntreeSmall EggFried, in the hand built EggFried, PlateEntreeSmall: its EggFried keeps 0 % of its pixels in sight, less than 40 %" },
        { "a second egg in the first one's place", 5, 0,
          "Breakfast of PlateEntreeSmall EggFried, with one more EggFried: its EggFried keeps 0 %" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        // Without layers the plate follows the egg by the egg's step, still covering it.
        world.Food(ItemType::PlateEntreeBig, 40, 12, Blue);
        world.Food(ItemType::EggFried_Plate, 10, 6, Yellow);
        world.Place(ItemType::PlateEntreeBig, "Breakfast", 0, 0, 0);
        world.Place(ItemType::EggFried_Plate, "Breakfast", row.eggLayer, row.eggStep, 0);
        const std::vector<std::string> faults =
            CheckDishes({ { ItemType::Breakfast, { ItemType::PlateEntree, ItemType::EggFried } } });
        if (row.fault[0] == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_NE(faults[0].find(row.fault), std::string::npos) << faults[0];
    }
}

// Toast is ordered two slices to a plate (the toaster lesson's customers and the menu's toast), and
// the order bubble is all a player has to go by: the generated stacking height must keep the slice
// under the other in sight, where a height of 0 lays both in one place.
TEST(DishCheck, TwoSlicesOfToastOnAPlateShowTwoWithTheGeneratedHeight)
{
    FoodPlace toast;
    ASSERT_TRUE(FindFoodPlace(ItemType::Toast, toast));
    struct Row {
        const char* name;
        int32_t height;
        // A piece of the one fault, or empty for none.
        const char* fault;
    };
    const Row rows[] = {
        { "the generated height", toast.height, "" },
        { "one slice on the other", 0, "with one more Toast: its Toast keeps 0 %" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        // The sizes of the generated plate and slice.
        world.Food(ItemType::PlateEntree, 90, 40, Blue);
        world.Food(ItemType::Toast, 44, 40, Yellow);
        world.items.table.Edit(ItemType::Toast)->height = row.height;
        const std::vector<std::string> faults =
            CheckDishes({ { ItemType::BreakfastSide, { ItemType::PlateEntree, ItemType::Toast } } });
        if (row.fault[0] == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(Joined(faults).find(row.fault), std::string::npos) << Joined(faults);
    }
}

// Toast is made of bread, which a player may carry to the toaster two slices at once: the two in
// the hand must show two, as the toast on its plate does.
TEST(DishCheck, TwoSlicesOfBreadHeldForTheToasterShowTwoWithTheGeneratedHeight)
{
    FoodPlace bread;
    ASSERT_TRUE(FindFoodPlace(ItemType::Bread, bread)) << "bread stacks by its own height";
    struct Row {
        const char* name;
        int32_t height;
        // A piece of the one fault, or empty for none.
        const char* fault;
    };
    const Row rows[] = {
        { "the generated height", bread.height, "" },
        { "one slice on the other", 0, "in the hand built Bread, Bread: its Bread keeps 0 %" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        world.Food(ItemType::Bread, 44, 40, Yellow);
        world.items.table.Edit(ItemType::Bread)->height = row.height;
        const std::vector<DishRecipe> pairs = HeldRawPairs({ ItemType::Toast, ItemType::Bacon });
        ASSERT_EQ(pairs.size(), 1u) << "only toast is made of a food held two at once";
        EXPECT_EQ(pairs[0].parts, (std::vector<int32_t> { ItemType::Bread, ItemType::Bread }));
        EXPECT_FALSE(pairs[0].ordered);
        const std::vector<std::string> faults = CheckDishes(pairs);
        if (row.fault[0] == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        EXPECT_TRUE(Mentions(faults, row.fault)) << Joined(faults);
    }
}

// A waffle is ordered with its topping and may be built with one more waffle: the second lies
// beside the first by the generated step, which must keep half of the first in sight, where the
// step it once had laid the second over all but a thin band of the first.
TEST(DishCheck, TwoWafflesShowTwoWithTheGeneratedStep)
{
    test::TempFolder folder { "wafflestep" };
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    CoordParser generated;
    ASSERT_TRUE(generated.LoadFile(folder.path + "levels/Coords.xml", false));
    const ItemCoords* step = generated.GetTable().Get(ItemType::Waffle).FindSubItem("Breakfast", true);
    ASSERT_NE(step, nullptr);
    struct Row {
        const char* name;
        ItemCoords place;
        // A piece of the one fault, or empty for none.
        const char* fault;
    };
    ItemCoords narrow = *step;
    narrow.adjustX = 6;
    narrow.adjustY = 0;
    narrow.height = 6;
    const Row rows[] = {
        { "the generated step", *step, "" },
        { "six pixels right and six up", narrow, "in the hand built Waffle, Waffle: its Waffle keeps 2" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        // The size of the generated waffle.
        world.Food(ItemType::Waffle, 48, 34, Yellow);
        world.items.table.SetSubItem(ItemType::Waffle, "Breakfast", row.place);
        const std::vector<std::string> faults = CheckDishes({ { ItemType::Breakfast, { ItemType::Waffle, ItemType::Waffle } } });
        if (row.fault[0] == '\0') {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        EXPECT_TRUE(Mentions(faults, row.fault)) << Joined(faults);
    }
}

// The bubble's entries drawn alone: where two are drawn over each other and where the patience
// meter (drawn over the bubble) hides one.
TEST(OrderBubbleCheck, SeesEntriesThatCoverEachOtherAndAnEntryUnderTheMeter)
{
    FoodWorld world;
    world.Food(ItemType::Bacon, 40, 12, Blue);
    world.Food(ItemType::Lettuce, 40, 12, Yellow);
    MemoryImage meterPicture;
    ResizeMemoryImage(meterPicture, 84, 24);
    std::fill(meterPicture.GetBits(), meterPicture.GetBits() + 84 * 24, 0xFF808080u);
    const test::PictureScope meterShown(IMAGE_PATIENCE_WIDGET_ID, &meterPicture);
    QuietBoardHost host;
    Board board(host);
    const RefPtr<Customer> customer =
        SeatOrder(board, { RefPtr<Item>(CreateItem(ItemType::Bacon)), RefPtr<Item>(CreateItem(ItemType::Lettuce)) });
    ASSERT_EQ(customer->firstOrder.size(), 2u);
    Item& bacon = *customer->firstOrder[0].item;
    Item& lettuce = *customer->firstOrder[1].item;
    const BubbleSight apart = SeeBubble(*customer);
    ASSERT_EQ(apart.names.size(), 2u);
    EXPECT_EQ(apart.own[0], 40 * 12);
    EXPECT_EQ(apart.shared[0][1], 0);
    EXPECT_EQ(apart.underMeter[0] + apart.underMeter[1], 0);

    // The lettuce 10 pixels right of the bacon, on its row.
    lettuce.SetPosition(bacon.x + 10, bacon.y);
    const BubbleSight covered = SeeBubble(*customer);
    EXPECT_EQ(covered.shared[0][1], 30 * 12);
    // The bacon placed 4 rows into the meter, whose top lies 55 below the customer: the bubble
    // draws it inside its body instead (which ends 39 below the customer), clear of the meter.
    bacon.SetPosition(0, 55 + 4 - 6);
    lettuce.SetPosition(-40, 0);
    const BubbleSight hidden = SeeBubble(*customer);
    EXPECT_EQ(hidden.underMeter[0], 0);
    EXPECT_EQ(hidden.own[0], 40 * 12);
    EXPECT_EQ(hidden.shared[0][1], 0);
}

// A bubble picture whose top left corner, 40 pixels square, is left clear: what an entry draws
// there lies off the bubble.
class CornerlessBubble {
public:
    CornerlessBubble()
    {
        ResizeMemoryImage(picture, 160, 100);
        std::fill(picture.GetBits(), picture.GetBits() + 160 * 100, 0xFFFFFFFFu);
        for (int32_t y = 0; y < 40; ++y)
            std::fill(picture.GetBits() + y * 160, picture.GetBits() + y * 160 + 40, 0u);
    }

    MemoryImage picture;
};

TEST(OrderBubbleCheck, SeesWhatAnEntryDrawsOffItsBubble)
{
    FoodWorld world;
    world.Food(ItemType::Bacon, 40, 12, Blue);
    world.Food(ItemType::Lettuce, 40, 12, Yellow);
    QuietBoardHost host;
    Board board(host);
    const RefPtr<Customer> customer =
        SeatOrder(board, { RefPtr<Item>(CreateItem(ItemType::Bacon)), RefPtr<Item>(CreateItem(ItemType::Lettuce)) });
    ASSERT_EQ(customer->firstOrder.size(), 2u);
    // In bubble pixels (the bubble hangs 81 left of and 45 above the customer): the bacon from
    // (6, 6), inside the body's top left corner, 34 of its columns in the clear corner; the
    // lettuce well inside.
    customer->firstOrder[0].item->SetPosition(-81 + 6 + 20, -45 + 6 + 6);
    customer->firstOrder[1].item->SetPosition(-81 + 100 + 20, -45 + 50 + 6);
    {
        SCOPED_TRACE("no bubble picture: nothing to stand in");
        const BubbleSight sight = SeeBubble(*customer);
        EXPECT_EQ(sight.outsideBubble, (std::vector<int32_t> { 0, 0 }));
    }
    CornerlessBubble bubble;
    const test::PictureScope bubbleShown(IMAGE_SPEECHBUBBLE_PERFECT_ID, &bubble.picture);
    const BubbleSight sight = SeeBubble(*customer);
    EXPECT_EQ(sight.outsideBubble, (std::vector<int32_t> { 34 * 12, 0 }));
    EXPECT_EQ(sight.own, (std::vector<int32_t> { 40 * 12, 40 * 12 }));

    LevelOrders level;
    level.level = "level 1";
    level.orders.push_back({ -1, { RefPtr<Item>(CreateItem(ItemType::Bacon)), RefPtr<Item>(CreateItem(ItemType::Lettuce)) } });
    // Laid out by the board, the two stand in the bubble's middle, clear of the corner.
    const std::vector<std::string> faults = CheckOrderBubbles({ level });
    EXPECT_FALSE(Mentions(faults, "lies off its bubble")) << Joined(faults);
}

// Four tall entries (a cup and a carton over two burgers, as the tip meter's lesson orders) need
// more than the bubble's height at their own size: the bubble draws them smaller, each inside the
// body of the bubble (from 6 to 154 across and 6 to 84 down), none over another.
TEST(OrderBubbleCheck, FourTallEntriesStandInsideTheBubblesBody)
{
    FoodWorld world;
    const int32_t types[] = { ItemType::Bacon, ItemType::Lettuce, ItemType::Cheese, ItemType::Tomato };
    for (const int32_t type : types)
        world.Food(type, 60, 60, type == ItemType::Lettuce || type == ItemType::Tomato ? Yellow : Blue);
    // The body only: everything else of the bubble's picture is clear.
    MemoryImage body;
    ResizeMemoryImage(body, 160, 100);
    std::fill(body.GetBits(), body.GetBits() + 160 * 100, 0u);
    for (int32_t y = 6; y < 84; ++y)
        std::fill(body.GetBits() + y * 160 + 6, body.GetBits() + y * 160 + 154, 0xFFFFFFFFu);
    const test::PictureScope bubbleShown(IMAGE_SPEECHBUBBLE_PERFECT_ID, &body);
    QuietBoardHost host;
    Board board(host);
    std::vector<RefPtr<Item>> order;
    for (const int32_t type : types)
        order.push_back(RefPtr<Item>(CreateItem(type)));
    const RefPtr<Customer> customer = SeatOrder(board, order);
    const BubbleSight sight = SeeBubble(*customer);
    ASSERT_EQ(sight.names.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(sight.names[i]);
        EXPECT_EQ(sight.outsideBubble[i], 0);
        // Smaller, but still a picture a player makes out.
        EXPECT_LT(sight.own[i], 60 * 60);
        EXPECT_GT(sight.own[i], 30 * 30);
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_EQ(sight.shared[i][j], 0) << sight.names[j];
    }
}

// The lessons' scripted customers are checked with the levels' own: the tip meter lesson's
// customer, with four entries, among them.
TEST(OrderBubbleCheck, ReadsTheLessonsOrdersAfterTheLevels)
{
    test::TempFolder folder { "bubblelessons" };
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/strings.xml", StringTableText());
    FoodWorld world;
    // As the data check reads them: the dishes first, which builds the menu the levels name.
    std::vector<DishRecipe> dishes;
    ASSERT_TRUE(ReadOrderedDishes(folder.path, dishes, error)) << error;
    std::vector<LevelOrders> levels;
    ASSERT_TRUE(ReadLevelOrders(folder.path, 1, levels, error)) << error;
    const auto fourEntries = std::find_if(levels.begin(), levels.end(), [](const LevelOrders& level) {
        return level.level.rfind("the lessons' customer", 0) == 0 && level.orders.size() == 1 &&
               level.orders[0].items.size() == 4;
    });
    ASSERT_NE(fourEntries, levels.end());
    std::vector<int32_t> types;
    for (const RefPtr<Item>& item : fourEntries->orders[0].items)
        types.push_back(item->type);
    EXPECT_EQ(types, (std::vector<int32_t> { ItemType::LargeCola, ItemType::LargeFries, ItemType::Sandwich, ItemType::Sandwich }));
    FreeItemGlobals();
}

TEST(OrderBubbleCheck, FailsTwoItemsOfOneLevelThatLookAlikeInTheirBubbles)
{
    struct Row {
        const char* name;
        uint32_t lettuce;
        bool fault;
    };
    const Row rows[] = { { "two colours", Yellow, false }, { "one colour", Blue, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        world.Food(ItemType::Bacon, 40, 12, Blue);
        world.Food(ItemType::Lettuce, 40, 12, row.lettuce);
        LevelOrders level;
        level.level = "level 1";
        for (const int32_t type : { ItemType::Bacon, ItemType::Lettuce })
            level.orders.push_back({ -1, { RefPtr<Item>(CreateItem(type)) } });
        // The same two on another level are not a second fault.
        LevelOrders again = level;
        again.level = "level 2";
        const std::vector<std::string> faults = CheckOrderBubbles({ level, again });
        if (!row.fault) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_TRUE(Mentions(faults, "level 1 orders Bacon and Lettuce, whose bubbles differ in only 0 %")) << Joined(faults);
    }
}

// A burger with cheese and one without, ordered on one level: what tells them apart is the cheese.
// A slice drawn as a thin line tells them apart by a line at a glance, however much higher it
// lifts the patty and the bun over it; a slice with a band of its own and edges past the patty
// tells them apart clearly.
TEST(OrderBubbleCheck, TellsTwoBurgersApartByTheCheeseNotByHowHighTheirStacksStand)
{
    struct Row {
        const char* name;
        int32_t cheeseWidth;
        int32_t cheeseHeight;
        bool fault;
    };
    const Row rows[] = { { "a slice as a 3-pixel line", 60, 3, true }, { "a slice with a band of its own", 78, 10, false } };
    constexpr uint32_t Bun = 0xFFE0A044u;
    constexpr uint32_t Patty = 0xFF6E3A1Fu;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FoodWorld world;
        // The generated burger's sizes, each part stacked by its own height.
        world.Food(ItemType::BottomBun, 60, 16, Bun);
        world.Food(ItemType::BeefPatty, 66, 14, Patty);
        // On a patty the slice shows melted.
        world.Food(ItemType::Cheese, row.cheeseWidth, row.cheeseHeight, Yellow);
        world.Food(ItemType::CheeseMelt, row.cheeseWidth, row.cheeseHeight, Yellow);
        world.Food(ItemType::TopBun, 60, 24, Bun);
        const struct {
            int32_t type;
            int32_t height;
            int32_t layer;
        } stack[] = { { ItemType::BottomBun, 7, 0 }, { ItemType::BeefPatty, 8, 2 }, { ItemType::Cheese, row.cheeseHeight, 4 },
                      { ItemType::CheeseMelt, row.cheeseHeight, 4 }, { ItemType::TopBun, 0, 200 } };
        for (const auto& part : stack) {
            world.items.table.Edit(part.type)->height = part.height;
            world.items.table.Edit(part.type)->layer = part.layer;
        }
        LevelOrders level;
        level.level = "level 1";
        for (const bool cheese : { false, true }) {
            RefPtr<Item> made;
            GetItemCombiner().CreateItem(made, ItemType::Sandwich);
            ASSERT_TRUE(made && made->IsComplex());
            auto& burger = static_cast<ComplexItem&>(*made);
            burger.BeginUpdate();
            for (const int32_t type : { ItemType::BottomBun, ItemType::BeefPatty, ItemType::Cheese, ItemType::TopBun }) {
                if (type != ItemType::Cheese || cheese)
                    burger.AddItem(*RefPtr<Item>(CreateItem(type)), true);
            }
            burger.Refresh();
            burger.EndUpdate(false);
            level.orders.push_back({ -1, { made } });
        }
        const std::vector<std::string> faults = CheckOrderBubbles({ level });
        if (!row.fault) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_TRUE(Mentions(faults, "whose bubbles differ in only")) << Joined(faults);
    }
}

TEST(DishCheck, ReadsTheDishesTheLevelsOrderAndTheNamedOnes)
{
    test::TempFolder folder { "dishcheck" };
    std::string error;
    ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
    std::filesystem::create_directories(folder.path + "properties");
    folder.Write("properties/strings.xml", StringTableText());
    FoodWorld world;
    std::vector<DishRecipe> dishes;
    ASSERT_TRUE(ReadOrderedDishes(folder.path, dishes, error)) << error;
    FreeItemGlobals();
    const auto ordered = [&dishes](int32_t dishType, const std::vector<int32_t>& parts) {
        return std::any_of(dishes.begin(), dishes.end(),
                           [&](const DishRecipe& dish) { return dish.dishType == dishType && dish.parts == parts; });
    };
    using namespace ItemType;
    // Families of a customer file, and dishes only the catalogue names. The customer files order
    // no sandwich that no menu card shows (a player has no recipe for it), so the tall sandwich
    // comes from the catalogue.
    EXPECT_TRUE(ordered(Breakfast, { PlateEntree, EggFried, Bacon }));
    EXPECT_TRUE(ordered(BreakfastSandwich, { EnglishMuffinRaw, Bacon, EggFried }));
    EXPECT_TRUE(ordered(Sandwich, { BottomBun, BeefPatty, Bacon, Bacon, Bacon, TopBun }));
    EXPECT_TRUE(ordered(Snack, { SnackTray, ChickenNugget, ChickenNugget, ChickenNugget, ChickenNugget, ChickenNugget,
                                 ChickenNugget }));
    EXPECT_TRUE(std::all_of(dishes.begin(), dishes.end(), [](const DishRecipe& dish) {
        return dish.dishType >= FirstDishType && dish.dishType <= LastDishType && !dish.parts.empty();
    }));

    std::filesystem::remove(folder.path + "levels/ComplexItems.xml");
    dishes.clear();
    EXPECT_FALSE(ReadOrderedDishes(folder.path, dishes, error));
    EXPECT_FALSE(error.empty());
}

// The dish an order holds, its parts added one by one as the order language adds them.
RefPtr<Item> OrderedDish(const DishRecipe& recipe)
{
    RefPtr<Item> made;
    GetItemCombiner().CreateItem(made, recipe.dishType);
    if (!made || !made->IsComplex())
        return made;
    auto& dish = static_cast<ComplexItem&>(*made);
    dish.BeginUpdate();
    for (const int32_t type : recipe.parts) {
        RefPtr<Item> part(CreateItem(type));
        dish.AddItem(*part, true);
    }
    dish.Refresh();
    dish.EndUpdate(false);
    return made;
}

// A level set written by the generator into a folder of its own, its item coordinates in force
// for the items made while the world lives.
struct GeneratedItemWorld {
    explicit GeneratedItemWorld(const std::string& name) : folder(name) {}

    void Load()
    {
        std::string error;
        ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
        ASSERT_TRUE(coords.LoadFile(folder.path + "levels/Coords.xml", false)) << coords.GetErrorText().ToNarrowString();
        items.table = coords.GetTable();
    }

    test::TempFolder folder;
    CoordParser coords;
    test::ItemWorldScope items;
};

// The dishes a player can pick whose toppings lie over their base, with the generated pictures
// placed by the generated item coordinates: each part keeps its share in sight in the hand, with
// one more of a part and in the order bubble; and any two of them ordered, or one and the plain
// dish it tops, ordered on one level, tell apart in their bubbles (a dish only held on the way to
// an order is seen in the hand). The dishes go on sheets in the build's screenshot folder for
// people to look at, named after the meal.
void ExpectToppedDishesRead(const std::string& meal, const std::vector<DishRecipe>& dishes, const std::vector<DishRecipe>& plain)
{
    GeneratedItemWorld world { meal + "dishes" };
    ASSERT_NO_FATAL_FAILURE(world.Load());
    const FoodPictures pictures { { "IMAGE_FOOD_", "IMAGE_SPEECHBUBBLE", "IMAGE_THOUGHTBUBBLE", "IMAGE_PATIENCE" } };
    const std::string shots = test::ShotFolder("dishes");
    std::filesystem::create_directories(shots);
    const std::vector<std::string> faults = CheckDishes(dishes, shots + meal + "-toppings.png");
    EXPECT_TRUE(faults.empty()) << Joined(faults);

    LevelOrders level;
    level.level = "the " + meal + " dishes";
    for (const std::vector<DishRecipe>* list : { &dishes, &plain }) {
        for (const DishRecipe& recipe : *list) {
            if (recipe.ordered)
                level.orders.push_back({ -1, { OrderedDish(recipe) } });
        }
    }
    const std::vector<std::string> bubbleFaults = CheckOrderBubbles({ level }, shots + meal + "-toppings-bubbles.png");
    EXPECT_TRUE(bubbleFaults.empty()) << Joined(bubbleFaults);
}

// The Clown orders a tray of six nuggets, which the tray sets 6 pixels apart, three to a row and
// the second row beside the first: each must keep most of itself in sight, or six read as three.
TEST(DishCheck, EachOfSixNuggetsInATrayKeepsMostOfItselfInSightWithTheGeneratedPictures)
{
    GeneratedItemWorld world { "nuggets" };
    ASSERT_NO_FATAL_FAILURE(world.Load());
    const FoodPictures pictures { { "IMAGE_FOOD_" } };
    using namespace ItemType;
    const RefPtr<Item> made = OrderedDish({ Snack, { SnackTray, ChickenNugget, ChickenNugget, ChickenNugget, ChickenNugget, ChickenNugget,
                                                     ChickenNugget, SnackTrayFront } });
    ASSERT_TRUE(made && made->IsComplex());
    auto& tray = static_cast<ComplexItem&>(*made);
    Rect bounds;
    tray.GetBounds(bounds);
    const std::vector<PartSight> sights = SeeParts(tray, bounds.width, bounds.height, [&tray, &bounds](Graphics& g) {
        g.SetColor(Color(0x808080));
        g.FillRect(0, 0, bounds.width, bounds.height);
        g.Translate(-bounds.x, -bounds.y);
        tray.Draw(g);
        g.Translate(bounds.x, bounds.y);
    });
    int32_t nuggets = 0;
    for (const PartSight& sight : sights) {
        if (sight.type != ChickenNugget)
            continue;
        ++nuggets;
        EXPECT_GE(sight.Share(), 0.6f) << "nugget " << nuggets;
    }
    EXPECT_EQ(nuggets, 6);
}

// The size of the roundest patch of yolk in a picture width wide: of each patch of touching yolk
// pixels (opaque, a bright yellow to orange, where a muffin's crust is a darker brown and its
// crumb a pale cream), the lesser of its width and height, the largest of these.
int32_t YolkSize(const uint32_t* argb, int32_t width, int32_t height)
{
    const auto yolk = [&](int32_t i) {
        const uint32_t pixel = argb[static_cast<size_t>(i)];
        return (pixel >> 24) >= 128 && ((pixel >> 16) & 0xFF) >= 220 && ((pixel >> 8) & 0xFF) >= 150 && (pixel & 0xFF) <= 110;
    };
    std::vector<uint8_t> seen(static_cast<size_t>(width * height), 0);
    int32_t largest = 0;
    for (int32_t start = 0; start < width * height; ++start) {
        if (seen[static_cast<size_t>(start)] != 0 || !yolk(start))
            continue;
        seen[static_cast<size_t>(start)] = 1;
        std::vector<int32_t> stack = { start };
        int32_t left = width;
        int32_t right = -1;
        int32_t top = height;
        int32_t bottom = -1;
        while (!stack.empty()) {
            const int32_t i = stack.back();
            stack.pop_back();
            const int32_t x = i % width;
            const int32_t y = i / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (const auto& [nx, ny] : { std::pair { x - 1, y }, std::pair { x + 1, y }, std::pair { x, y - 1 }, std::pair { x, y + 1 } }) {
                const int32_t j = ny * width + nx;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[static_cast<size_t>(j)] != 0 || !yolk(j))
                    continue;
                seen[static_cast<size_t>(j)] = 1;
                stack.push_back(j);
            }
        }
        largest = std::max(largest, std::min(right - left, bottom - top) + 1);
    }
    return largest;
}

// The egg of an egg muffin, white between two pale halves of muffin, was barely seen in its
// bubble, its yolk a thin smear of yellow under the top half: the yolk shows there round, at least
// two thirds the size of the yolk of a fried egg's picture.
TEST(DishCheck, AnEggMuffinShowsTheEggsYolkRoundInItsBubble)
{
    GeneratedItemWorld world { "eggmuffin" };
    ASSERT_NO_FATAL_FAILURE(world.Load());
    const FoodPictures pictures { { "IMAGE_FOOD_", "IMAGE_SPEECHBUBBLE", "IMAGE_THOUGHTBUBBLE", "IMAGE_PATIENCE" } };
    using namespace ItemType;
    auto* fried = dynamic_cast<MemoryImage*>(GetItemTypeImage(EggFried));
    ASSERT_NE(fried, nullptr);
    const int32_t friedYolk = YolkSize(fried->GetBits(), fried->GetBitsWidth(), fried->GetHeight());
    ASSERT_GT(friedYolk, 0);
    QuietBoardHost host;
    Board board(host);
    for (const DishRecipe& recipe : std::vector<DishRecipe> { { BreakfastSandwich, { EnglishMuffinRaw, EggFried } },
                                                              { BreakfastSandwich, { EnglishMuffinRaw, Bacon, EggFried } } }) {
        SCOPED_TRACE(recipe.parts.size());
        const RefPtr<Item> dish = OrderedDish(recipe);
        ASSERT_TRUE(dish);
        const std::vector<uint32_t> look = LookInBubble(board, *dish).pixels;
        const int32_t shown = YolkSize(look.data(), BubbleFrameWidth, BubbleFrameHeight);
        EXPECT_GE(3 * shown, 2 * friedYolk) << shown << " pixels, the fried egg's " << friedYolk;
    }
}

// A sauce, a topping or a second vegetable leaves its pasta, pizza or first vegetable showing
// round it.
TEST(DishCheck, TheDinnerDishesWithToppingsShowTheirBaseWithTheGeneratedPictures)
{
    using namespace ItemType;
    ExpectToppedDishesRead("dinner",
                           {
                               { Dinner, { PlateEntree, PastaBoiled, TomatoSauce } },
                               { Pizza, { PizzaDough, TomatoSauce, DinnerCheese } },
                               { Pizza, { PizzaDough, TomatoSauce, DinnerCheese, Pepperoni } },
                               { Pizza, { PizzaDough, TomatoSauce, DinnerCheese, Olives } },
                               { Pizza, { PizzaDough, TomatoSauce, DinnerCheese, GreenPeppers } },
                               { Pizza, { PizzaDough, TomatoSauce, DinnerCheese, Mushrooms } },
                               { Dinner, { PlateEntree, PeasBoiled, CarrotsBoiled } },
                           },
                           { { Dinner, { PlateEntree, PeasBoiled } }, { Dinner, { PlateEntree, CarrotsBoiled } } });
}

// Toppings lie scattered over a potato soup or a baked potato, each on places of its own, so that
// the soup or potato shows round them and a loaded potato tells from a plain one; gravy runs over
// part of a steak.
TEST(DishCheck, ThePotatoesSoupsAndSteakWithToppingsShowTheirBaseWithTheGeneratedPictures)
{
    using namespace ItemType;
    ExpectToppedDishesRead("potato",
                           {
                               { Soup, { PotatoSoup, DinnerCheese } },
                               { Soup, { PotatoSoup, BaconBits } },
                               { Soup, { PotatoSoup, GreenOnions } },
                               { Dinner, { PlateEntree, PotatoBaked, DinnerCheese, BaconBits, GreenOnions } },
                               { Dinner, { PlateEntree, SteakGrilled, Gravy } },
                           },
                           { { PotatoSoup, {} }, { Dinner, { PlateEntree, PotatoBaked } }, { Dinner, { PlateEntree, SteakGrilled } } });
}

// The sundaes with their toppings: each topping alone on a large sundae of each flavour, as the
// levels order them, and on a small one, and the toppings together as a player may heap them.
std::vector<DishRecipe> ToppedSundaes()
{
    using namespace ItemType;
    std::vector<DishRecipe> sundaes;
    for (const int32_t topping : { HotFudge, Sprinkles, Cherry }) {
        for (const int32_t sundae : { LargeVanillaSundae, LargeChocolateSundae, LargeStrawberrySundae })
            sundaes.push_back({ Sundae, { sundae, topping } });
        for (const int32_t sundae : { SmallVanillaSundae, SmallChocolateSundae, SmallStrawberrySundae })
            sundaes.push_back({ Sundae, { sundae, topping }, false });
    }
    for (const int32_t sundae : { LargeVanillaSundae, SmallStrawberrySundae }) {
        for (const std::vector<int32_t>& toppings : std::vector<std::vector<int32_t>> {
                 { HotFudge, Sprinkles }, { HotFudge, Cherry }, { Sprinkles, Cherry }, { HotFudge, Sprinkles, Cherry } }) {
            DishRecipe heap { Sundae, { sundae }, false };
            heap.parts.insert(heap.parts.end(), toppings.begin(), toppings.end());
            sundaes.push_back(heap);
        }
    }
    return sundaes;
}

// Syrup runs over a waffle and cream sits on a waffle or a cake as a dollop, each leaving its
// waffle or cake in sight, as the waffles with fruit or sugar do; fudge, sprinkles and a cherry
// leave a sundae's scoop in sight, and each other.
TEST(DishCheck, TheWafflesCakesAndSundaesWithToppingsShowTheirBaseWithTheGeneratedPictures)
{
    using namespace ItemType;
    ExpectToppedDishesRead("breakfast",
                           {
                               { Breakfast, { Waffle, Syrup } },
                               { Breakfast, { Waffle, WhipCream } },
                               { Breakfast, { Waffle, Strawberries } },
                               { Breakfast, { Waffle, Blueberries } },
                               { Breakfast, { Waffle, Apples } },
                               { Breakfast, { Waffle, Sugar } },
                           },
                           { { Waffle, {} }, { Pancake, {} } });
    std::vector<DishRecipe> desserts = {
        { Dessert, { PlateEntree, ChocolateCake, WhipCream } },
        { Dessert, { PlateEntree, CheeseCake, Blueberries } },
        { Dessert, { PlateEntree, CheeseCake, Strawberries } },
    };
    for (const DishRecipe& sundae : ToppedSundaes())
        desserts.push_back(sundae);
    ExpectToppedDishesRead("dessert", desserts,
                           { { Dessert, { PlateEntree, ChocolateCake } }, { Dessert, { PlateEntree, CheeseCake } },
                             { LargeVanillaSundae, {} }, { LargeChocolateSundae, {} }, { LargeStrawberrySundae, {} } });
}

// The pixels of a dish drawn with only its children of the listed types, in a frame as the scene
// puts it, whose alpha is at least the least given: half for what shows, above 32 for what a
// click takes.
struct Opaque {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<bool> pixels;

    bool At(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<size_t>(y * width + x)];
    }
    // The first opaque row of the column from the top, or from the bottom; -1 for none.
    int32_t Top(int32_t x) const
    {
        for (int32_t y = 0; y < height; ++y) {
            if (At(x, y))
                return y;
        }
        return -1;
    }
    int32_t Bottom(int32_t x) const
    {
        for (int32_t y = height - 1; y >= 0; --y) {
            if (At(x, y))
                return y;
        }
        return -1;
    }
    // The lowest opaque row, and the middle of the opaque columns; -1 with nothing opaque.
    int32_t LowestRow() const
    {
        int32_t lowest = -1;
        for (int32_t x = 0; x < width; ++x)
            lowest = std::max(lowest, Bottom(x));
        return lowest;
    }
    float MiddleColumn() const
    {
        int32_t left = width;
        int32_t right = -1;
        for (int32_t x = 0; x < width; ++x) {
            if (Top(x) >= 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return right < 0 ? -1.0f : static_cast<float>(left + right + 1) / 2.0f;
    }
};

Opaque DrawnOnly(ComplexItem& dish, const std::vector<int32_t>& types, int32_t width, int32_t height, uint32_t least = 128)
{
    std::vector<std::pair<Item*, int32_t>> hidden;
    for (RefPtr<Item>& child : dish.children) {
        if (std::find(types.begin(), types.end(), child->type) == types.end()) {
            hidden.emplace_back(child.Get(), child->displayType);
            child->displayType = ItemTypeNone;
        }
    }
    const std::vector<uint32_t> pixels = RenderScene(width, height, [&dish](Graphics& g) { dish.Draw(g); });
    for (const auto& [child, displayType] : hidden)
        child->displayType = displayType;
    Opaque opaque { width, height, std::vector<bool>(pixels.size()) };
    std::transform(pixels.begin(), pixels.end(), opaque.pixels.begin(), [least](uint32_t argb) { return (argb >> 24) >= least; });
    return opaque;
}

// The row where the picture is widest, the first of them: an empty sundae cup's is the middle of
// its rim.
int32_t WidestRow(MemoryImage& picture)
{
    int32_t widestRow = 0;
    int32_t widest = 0;
    for (int32_t y = 0; y < picture.GetHeight(); ++y) {
        const uint32_t* row = picture.GetBits() + static_cast<size_t>(y) * static_cast<size_t>(picture.GetBitsWidth());
        const auto width = static_cast<int32_t>(std::count_if(row, row + picture.GetWidth(), [](uint32_t argb) { return (argb >> 24) >= 128; }));
        if (width > widest) {
            widest = width;
            widestRow = y;
        }
    }
    return widestRow;
}

// Hot fudge stood 6 pixels over a sundae's scoop, sprinkles higher still, and a cherry floated
// over the scoop's left edge. Every topping lies on what it tops, with the generated pictures and
// item coordinates, on both sizes of each flavour and in every heap of them: the fudge and the
// sprinkles cover the top of the scoop (or of the fudge the sprinkles are shaken over, where they
// lie on a glaze a click takes), centred on it; the cherry stands centred on the top of what is
// under it, its foot sunk in a little; and nothing of a topping reaches down to the middle of the
// cup's rim, where it would lie over the cup's front.
TEST(DishCheck, EveryToppingOfASundaeLiesOnWhatItTopsWithTheGeneratedPictures)
{
    GeneratedItemWorld world { "sundaes" };
    ASSERT_NO_FATAL_FAILURE(world.Load());
    const FoodPictures pictures;
    using namespace ItemType;
    // The sundae's picture corner lies at (Margin, Margin) of the frame; the toppings rise above it.
    constexpr int32_t Margin = 40;
    constexpr int32_t Frame = 120;
    const int32_t toppings[] = { HotFudge, Sprinkles, Cherry };
    for (const auto& [cup, sundaes] : std::vector<std::pair<int32_t, std::vector<int32_t>>> {
             { SmallSundaeCont, { SmallVanillaSundae, SmallChocolateSundae, SmallStrawberrySundae } },
             { LargeSundaeCont, { LargeVanillaSundae, LargeChocolateSundae, LargeStrawberrySundae } } }) {
        auto* empty = dynamic_cast<MemoryImage*>(GetItemTypeImage(cup));
        ASSERT_NE(empty, nullptr);
        const int32_t rimMiddle = Margin + WidestRow(*empty);
        const float middle = static_cast<float>(Margin) + static_cast<float>(empty->GetWidth()) / 2.0f;
        const auto middleColumn = static_cast<int32_t>(middle);
        for (const int32_t sundae : sundaes) {
            // Each heap of toppings: fudge, sprinkles and cherry by the bits of the number.
            for (int32_t heap = 1; heap < 8; ++heap) {
                DishRecipe recipe { Sundae, { sundae } };
                for (size_t bit = 0; bit < std::size(toppings); ++bit) {
                    if ((heap & (1 << bit)) != 0)
                        recipe.parts.push_back(toppings[bit]);
                }
                std::string name;
                for (const int32_t part : recipe.parts)
                    name += ItemTypeText(part) + " ";
                SCOPED_TRACE(name);
                const RefPtr<Item> made = OrderedDish(recipe);
                ASSERT_TRUE(made && made->IsComplex());
                auto& dish = static_cast<ComplexItem&>(*made);
                ASSERT_EQ(dish.children.size(), recipe.parts.size());
                const Item& first = *dish.children.front();
                ASSERT_EQ(first.type, sundae);
                const ItemCoords& anchor = GetItemCoords(sundae);
                dish.SetPosition(static_cast<float>(Margin + anchor.ox) - first.x, static_cast<float>(Margin + anchor.oy) - first.y);
                for (size_t part = 1; part < recipe.parts.size(); ++part) {
                    const int32_t topping = recipe.parts[part];
                    SCOPED_TRACE(ItemTypeText(topping));
                    // What it lies on: the sundae, the fudge under sprinkles, everything under the cherry.
                    std::vector<int32_t> under = { sundae };
                    for (size_t other = 1; other < recipe.parts.size(); ++other) {
                        const int32_t below = recipe.parts[other];
                        if (topping == Cherry ? below != Cherry : topping == Sprinkles && below == HotFudge)
                            under.push_back(below);
                    }
                    const Opaque base = DrawnOnly(dish, under, Frame, Frame);
                    const Opaque own = DrawnOnly(dish, { topping }, Frame, Frame);
                    ASSERT_GE(own.LowestRow(), 0) << "it draws nothing";
                    EXPECT_LT(own.LowestRow(), rimMiddle) << "it reaches over the cup";
                    EXPECT_NEAR(own.MiddleColumn(), middle, 2.0f) << "it lies off the middle";
                    const int32_t top = base.Top(middleColumn);
                    if (topping != Cherry) {
                        const Opaque clicked = DrawnOnly(dish, { topping }, Frame, Frame, 33);
                        EXPECT_TRUE(clicked.At(middleColumn, top)) << "it leaves the top of what it tops bare, at row " << top;
                        continue;
                    }
                    const int32_t foot = own.Bottom(middleColumn);
                    EXPECT_TRUE(base.At(middleColumn, foot)) << "its foot at row " << foot << " stands on nothing";
                    EXPECT_GE(foot - top, 2) << "it barely touches the top";
                    EXPECT_LE(foot - top, 8) << "it sinks in";
                }
            }
        }
    }
}

} // namespace
} // namespace Vorn::datagen
