// What the level writer puts into the generated levels beyond their goals: the dog walkers'
// orders as the boards queue them, and the bonus of a perfect level.

#include "tools/calibrate/LevelPlay.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/levels/LevelDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vorn::calibrate {

namespace {

// Starts generated levels through one shared LevelPlayground and checks what they hold without
// running a single tick. The first test reads the customer queues of started boards; the second
// compares level records and needs no board. The playground is built once per suite, and its error
// is checked before each test body.
class GeneratedLevelRecords : public testing::Test {
protected:
    static void SetUpTestSuite() { playground = std::make_unique<LevelPlayground>(); }
    static void TearDownTestSuite() { playground.reset(); }

    // A fatal failure here makes gtest skip the test body, so the bodies use the playground
    // without checking it again.
    void SetUp() override { ASSERT_EQ(playground->GetError(), ""); }

    static inline std::unique_ptr<LevelPlayground> playground;
};

} // namespace

TEST_F(GeneratedLevelRecords, DogWalkersOrderTheDogsBiscuitLastAndNobodyElseDoes)
{
    // The level that brings the dog walker in, later story levels, expert levels and a Challenge
    // level (its first batch).
    const LevelRef levels[] = {
        { LevelKind::Story, 32 }, { LevelKind::Story, 40 },  { LevelKind::Story, 119 },
        { LevelKind::Expert, 50 }, { LevelKind::Expert, 100 }, { LevelKind::Challenge, 5 },
    };
    // Campaign numbers count from 0 and Challenge numbers from 1, so Story 32 has the key S033.
    for (const LevelRef& level : levels) {
        SCOPED_TRACE(LevelKey(level));
        std::string error;
        const std::unique_ptr<Board> board = playground->Start(level, error);
        ASSERT_NE(board, nullptr) << error;
        int32_t dogWalkers = 0;
        for (const RefPtr<Customer>& customer : board->GetQueue()) {
            const std::vector<OrderEntry>& order = customer->firstOrder;
            ASSERT_FALSE(order.empty());
            if (customer->kind == CustomerKind::DogBag) {
                ++dogWalkers;
                // The meal, then the dog's biscuit.
                ASSERT_GE(order.size(), 2u);
                EXPECT_EQ(order.back().item->type, ItemType::DogBiscuit);
                EXPECT_LE(order.size(), 4u);
                // Covers all entries but the last: with three entries, indexes 0 and 1.
                for (size_t i = 0; i + 1 < order.size(); ++i)
                    EXPECT_NE(order[i].item->type, ItemType::DogBiscuit);
            } else {
                for (const OrderEntry& entry : order)
                    EXPECT_NE(entry.item->type, ItemType::DogBiscuit) << "kind " << CustomerKindNumber(customer->kind);
            }
        }
        // Without this minimum, a queue with no dog walkers would pass the checks above unnoticed.
        EXPECT_GE(dogWalkers, 2);
    }
}

TEST_F(GeneratedLevelRecords, APerfectLevelPaysMoreInLaterRestaurantsAndMoreInTheExpertCampaign)
{
    // The lambda returns a value, so it cannot use ASSERT_NE; a missing record is reported and
    // counts as a bonus of 0.
    const auto bonus = [](LevelKind kind, int32_t index) {
        const LevelDef* record = playground->FindLevelDef({ kind, index });
        EXPECT_NE(record, nullptr) << index;
        return record != nullptr ? record->perfectBonus : 0;
    };
    const int32_t last = datagen::RestaurantCount * datagen::LevelsPerRestaurant - 1;
    EXPECT_GE(bonus(LevelKind::Story, 0), 1);
    EXPECT_GT(bonus(LevelKind::Story, last), bonus(LevelKind::Story, 0));
    EXPECT_GT(bonus(LevelKind::Expert, 0), bonus(LevelKind::Story, 0));
    EXPECT_GT(bonus(LevelKind::Expert, last), bonus(LevelKind::Story, last));
    // Neighbouring levels may pay the same; only the first and last must differ strictly.
    for (int32_t index = 1; index <= last; ++index) {
        SCOPED_TRACE(index);
        EXPECT_GE(bonus(LevelKind::Story, index), bonus(LevelKind::Story, index - 1));
    }
}

} // namespace Vorn::calibrate
