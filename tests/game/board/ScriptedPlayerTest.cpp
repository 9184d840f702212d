#include "game/board/player/ScriptedPlayer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

namespace {

struct Outcome {
    bool won = false;
    int32_t served = 0;
    int32_t lost = 0;
    int32_t refused = 0;
    int32_t money = 0;
};

Outcome Play(int32_t level, const PlayerSkill& skill, uint32_t seed)
{
    test::BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
    Board& board = world.Start(level);
    EXPECT_TRUE(world.started);
    ScriptedPlayer player(board, skill, seed);
    world.RunToEnd(100000, [&player] { player.Act(); });
    EXPECT_FALSE(board.running);
    return { world.host.endWon, board.served, board.lost, player.refusedDrops, board.money };
}

} // namespace

TEST(ScriptedPlayer, ServesAsFastAndAsWellAsItsSkill)
{
    struct Row {
        const char* name;
        PlayerSkill skill;
        bool won;
        int32_t served;
        int32_t lost;
        // 3 orders of 10 with tips: 50 % each at five hearts.
        int32_t money;
    };
    static const Row rows[] = {
        { "perfect", { 0, 1.0f, false }, true, 3, 0, 45 },
        { "ten seconds to react: five, four and three hearts", { 1000, 1.0f, false }, true, 3, 0, 30 + 5 + 4 + 2 },
        { "idle", { 0, 1.0f, true }, false, 0, 3, 0 },
        { "never right", { 0, 0.0f, false }, false, 0, 3, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = Play(0, row.skill, 11);
        EXPECT_EQ(outcome.won, row.won);
        EXPECT_EQ(outcome.served, row.served);
        EXPECT_EQ(outcome.lost, row.lost);
        EXPECT_EQ(outcome.money, row.money);
    }
}

TEST(ScriptedPlayer, AnInaccuratePlayerHasDropsRefusedAndTheSameSeedPlaysAlike)
{
    const PlayerSkill skill { 50, 0.5f, false };
    const Outcome first = Play(0, skill, 3);
    const Outcome again = Play(0, skill, 3);
    EXPECT_GT(first.refused, 0);
    EXPECT_EQ(first.served, 3);
    EXPECT_EQ(first.refused, again.refused);
    EXPECT_EQ(first.money, again.money);
}

} // namespace Vorn
