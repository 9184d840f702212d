#include "game/board/Board.h"
#include "game/board/player/ScriptedPlayer.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/MenuPrototypes.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn {

namespace {

// The generated data set read as the game reads it: coordinates, dishes, the catalogue and the
// level file; a new player's menu choices made with a fixed seed.
class GeneratedLevels : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(datagen::WriteLevelSet(Folder().path, error)) << error;
        std::filesystem::create_directories(Folder().path + "properties");
        Folder().Write("properties/strings.xml", datagen::StringTableText());
    }

    static test::TempFolder& Folder()
    {
        static test::TempFolder folder("boardlevels");
        return folder;
    }

    void SetUp() override
    {
        host.dataFolder = Folder().path;
        host.profile = &profile;
        GetItemCombiner().Init();
        // The catalogue's entry names, which the level file's mode lists use, come from the strings.
        ASSERT_TRUE(ReadLocStrings(Folder().path + "properties/strings.xml"));
        ASSERT_TRUE(coords.LoadFile(Folder().path + "levels/Coords.xml", false)) << test::ParserMessage(coords);
        SetItemCoordsTable(&coords.GetTable());
        ASSERT_TRUE(ReadComplexItemDefinitions(definitions, Folder().path + "levels/ComplexItems.xml"))
            << test::ParserMessage(definitions);
        BuildItemCatalog(&definitions);
        host.parser.SetMenu(&GetItemCatalog());
        ASSERT_TRUE(host.parser.LoadGameFile(Folder().path + "levels/Game.xml")) << test::ParserMessage(host.parser);
        SRand(1);
        GetItemCatalog().AssignLevelItems(profile.choices, datagen::RestaurantCount * datagen::LevelsPerRestaurant - 1);
    }

    void TearDown() override
    {
        SetItemCoordsTable(nullptr);
        FreeItemGlobals();
        PruneLevel = -1;
    }

    struct Result {
        bool started = false;
        bool won = false;
        int32_t served = 0;
        int32_t expected = 0;
    };

    // Plays the level as the newest one of a new player.
    Result Play(int32_t index, const PlayerSkill& skill)
    {
        profile.nextLevel = index;
        profile.currentLevel = index;
        SRand(static_cast<uint32_t>(1000 + index));
        Board board(host);
        Result result;
        result.started = board.StartLevel();
        if (!result.started)
            return result;
        ScriptedPlayer player(board, skill, static_cast<uint32_t>(index));
        for (int32_t tick = 0; board.running && tick < 200000; ++tick) {
            player.Act();
            board.Tick();
        }
        result.won = !board.running && host.endWon;
        result.served = board.served;
        result.expected = board.expected;
        return result;
    }

    test::FakeProfile profile;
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

} // namespace Vorn
