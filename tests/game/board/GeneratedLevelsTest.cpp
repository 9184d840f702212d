#include "game/board/Board.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/player/ScriptedPlayer.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tools/datagen/FoodPictures.h"
#include "tests/game/board/GeneratedData.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/MenuPrototypes.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// A player's progress that keeps the kinds of the items served (a dish: its class).
class ServedItemsProfile : public test::FakeProfile {
public:
    void AddServedItem(Item& item) override
    {
        test::FakeProfile::AddServedItem(item);
        servedKinds.insert(item.type);
    }

    std::set<int32_t> servedKinds;
};

// The generated data set read as the game reads it: coordinates, dishes, the catalogue and the
// level file; a new player's menu choices made with a fixed seed.
class GeneratedLevels : public testing::Test {
protected:
    static void SetUpTestSuite() { test::WriteGeneratedData(Folder()); }

    static test::TempFolder& Folder()
    {
        static test::TempFolder folder("boardlevels");
        return folder;
    }

    void SetUp() override
    {
        host.profile = &profile;
        test::ReadGeneratedData(Folder(), host, coords, definitions, profile.choices);
    }

    void TearDown() override { test::FreeGeneratedData(); }

    struct Result {
        // The dish kinds (the item type of an order entry, a dish's class) the level's customers
        // order, read from the queue the level file drew; the kinds of the items served.
        std::set<int32_t> ordered;
        std::set<int32_t> kindsServed;
        bool started = false;
        bool won = false;
        int32_t served = 0;
        int32_t expected = 0;
        int32_t refusedDrops = 0;
    };

    // Plays the level as the newest one of a new player.
    Result Play(int32_t index, const PlayerSkill& skill, PlayerHands hands = PlayerHands::DirectDrops)
    {
        profile.nextLevel = index;
        profile.currentLevel = index;
        SRand(static_cast<uint32_t>(1000 + index));
        Board board(host);
        Result result;
        result.started = board.StartLevel();
        if (!result.started)
            return result;
        for (const RefPtr<Customer>& customer : board.GetQueue()) {
            for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
                for (const OrderEntry& entry : *order)
                    result.ordered.insert(entry.item->type);
            }
        }
        profile.servedKinds.clear();
        ScriptedPlayer player(board, skill, static_cast<uint32_t>(index), hands);
        for (int32_t tick = 0; board.running && tick < 200000; ++tick) {
            player.Act();
            board.Tick();
        }
        result.won = !board.running && host.endWon;
        result.served = board.served;
        result.expected = board.expected;
        result.refusedDrops = player.refusedDrops;
        result.kindsServed = profile.servedKinds;
        return result;
    }

    ServedItemsProfile profile;
    test::FakeHost host;
    CoordParser coords;
    LevelParser definitions;
};

} // namespace

TEST_F(GeneratedLevels, EveryStoryLevelIsWonByAPerfectPlayerAndLostByAnIdleOne)
{
    const int32_t storyLevels = datagen::RestaurantCount * datagen::LevelsPerRestaurant;
    ASSERT_GE(host.parser.GetLevelCount(), storyLevels);
    for (int32_t index = 0; index < storyLevels; ++index) {
        SCOPED_TRACE(host.parser.GetLevelDef(index)->name);
        const Result perfect = Play(index, PlayerSkill { 0, 1.0f, false });
        ASSERT_TRUE(perfect.started) << testing::PrintToString(host.loadErrors);
        EXPECT_TRUE(perfect.won);
        EXPECT_EQ(perfect.served, perfect.expected);
        EXPECT_GT(perfect.expected, 0);
        const Result idle = Play(index, PlayerSkill { 0, 1.0f, true });
        EXPECT_FALSE(idle.won);
        EXPECT_EQ(idle.served, 0);
    }
}

// The first restaurant's first breakfasts and lunches through the game's layout reader, belt,
// machines and work station, the player using only the pointer: each is won with every order
// served, and every dish kind its customers order was built and served.
TEST_F(GeneratedLevels, ThroughTheRealKitchensEveryOrderedDishKindIsBuiltAndServed)
{
    host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
    const datagen::FoodPictures pictures;
    std::set<int32_t> ordered;
    std::set<int32_t> served;
    for (const int32_t index : { 0, 1, 3, 4 }) {
        SCOPED_TRACE(host.parser.GetLevelDef(index)->name);
        const Result result = Play(index, PlayerSkill { 0, 1.0f, false }, PlayerHands::ThroughStations);
        ASSERT_TRUE(result.started) << testing::PrintToString(host.loadErrors);
        EXPECT_TRUE(result.won);
        EXPECT_EQ(result.served, result.expected);
        EXPECT_EQ(result.kindsServed, result.ordered);
        EXPECT_EQ(result.refusedDrops, 0);
        ordered.insert(result.ordered.begin(), result.ordered.end());
        served.insert(result.kindsServed.begin(), result.kindsServed.end());
    }
    // Breakfast plates and sandwiches, each put together on the work station, and the items chosen
    // for the second and fourth levels (here the large fries and the waffles).
    EXPECT_EQ(ordered, (std::set<int32_t> { ItemType::LargeFries, ItemType::Waffle, ItemType::Breakfast, ItemType::Sandwich }));
    EXPECT_EQ(served, ordered);
}

// The first dinner grills steaks: the player carries each raw one from the belt to where the
// oven takes it and serves the grilled one on a plate, taken out by its picture.
TEST_F(GeneratedLevels, ThroughTheRealKitchensTheOvensGrillTheSteaks)
{
    host.makeLayout = [](Board& board) { return std::make_unique<LayoutParser>(board); };
    const datagen::FoodPictures pictures;
    const int32_t dinner = 2;
    const Result result = Play(dinner, PlayerSkill { 0, 1.0f, false }, PlayerHands::ThroughStations);
    ASSERT_TRUE(result.started) << testing::PrintToString(host.loadErrors);
    ASSERT_EQ(result.ordered.count(ItemType::Dinner), 1u);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.served, result.expected);
    EXPECT_EQ(result.kindsServed, result.ordered);
    EXPECT_EQ(result.refusedDrops, 0);
}

} // namespace Vorn
