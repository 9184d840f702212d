/*
 * Checks how the table takes, combines, swaps, refuses and gives back items. The drop tests offer
 * items made by ItemAt and then read the hand and GetItem() together, since a drop has to leave
 * both in step. The hand passed to AcceptDrop receives the result: it is cleared, or filled with
 * what the player carries next. The boolean before it asks for a test drop, which answers without
 * changing the table.
 */
#include "game/board/stations/SandwichStation.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/StationHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

namespace {

using test::ItemAt;

} // namespace

TEST(SandwichStation, AnEmptyTableTakesTheItemAndEmptiesTheHand)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    EXPECT_EQ(table->x, SandwichStation::HomeX);
    EXPECT_EQ(table->y, SandwichStation::HomeY);
    // The offset (20, -10) lies within the drop radius, so the position checks at the end prove
    // that the table pulls the item onto its own point.
    RefPtr<Item> bun = ItemAt(*table, ItemType::BottomBun, 20, -10);
    RefPtr<Item> hand = bun;
    ASSERT_TRUE(table->AcceptDrop(*bun, false, &hand));
    EXPECT_FALSE(hand);
    EXPECT_EQ(table->GetItem(), bun.Get());
    EXPECT_EQ(bun->x, static_cast<float>(SandwichStation::HomeX));
    EXPECT_EQ(bun->y, static_cast<float>(SandwichStation::HomeY));
}

// The hand owns the sole reference here, so the table has to take its own before it clears the
// hand. In the other order the item would be destroyed during the call and the reference bun would
// dangle.
TEST(SandwichStation, AnItemHeldOnlyByTheHandSurvivesItsDrop)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    RefPtr<Item> hand = ItemAt(*table, ItemType::BottomBun);
    Item& bun = *hand;
    ASSERT_TRUE(table->AcceptDrop(bun, false, &hand));
    EXPECT_FALSE(hand);
    ASSERT_NE(table->GetItem(), nullptr);
    EXPECT_EQ(table->GetItem()->type, ItemType::BottomBun);
}

TEST(SandwichStation, ItemsThatCombineGoBackToTheHandAsOneDish)
{
    test::ItemWorldScope world;
    RefPtr<SandwichStation> table(new SandwichStation());
    RefPtr<Item> bun = ItemAt(*table, ItemType::BottomBun);
    ASSERT_TRUE(table->AcceptDrop(*bun, false, nullptr));
    RefPtr<Item> patty = ItemAt(*table, ItemType::BeefPatty);

    RefPtr<Item> hand;
    ASSERT_TRUE(table->AcceptDrop(*patty, true, &hand));
    EXPECT_EQ(hand.Get(), bun.Get()) << "a test drop reports the item on the table";
    EXPECT_EQ(table->GetItem(), bun.Get());

    // Drops the test drop's answer, so that the checks below see only what the real drop puts into
    // the hand.
    hand = nullptr;
    ASSERT_TRUE(table->AcceptDrop(*patty, false, &hand));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->type, ItemType::Sandwich);
    EXPECT_TRUE(ItemHasType(*hand, ItemType::BeefPatty, -1));
    // The finished dish is in the hand alone; the table does not keep a reference to it.
    EXPECT_EQ(table->GetItem(), nullptr);
}

TEST(SandwichStation, ItemsThatDoNotCombineChangePlaces)
{
    test::ItemWorldScope world;
    RefPtr<SandwichStation> table(new SandwichStation());
    RefPtr<Item> cola = ItemAt(*table, ItemType::SmallCola);
    ASSERT_TRUE(table->AcceptDrop(*cola, false, nullptr));
    RefPtr<Item> shirt = ItemAt(*table, ItemType::Shirt, 10, 10);
    RefPtr<Item> hand;
    // The shirt is passed as the dropped item while the hand starts empty; the hand comes back
    // with the cola, and the shirt is moved from its offset of 10 onto the table's x.
    ASSERT_TRUE(table->AcceptDrop(*shirt, false, &hand));
    EXPECT_EQ(hand.Get(), cola.Get());
    EXPECT_EQ(table->GetItem(), shirt.Get());
    EXPECT_EQ(shirt->x, static_cast<float>(table->x));

    // Without a hand a swap would lose the item on the table.
    RefPtr<Item> other = ItemAt(*table, ItemType::SmallCola);
    EXPECT_FALSE(table->AcceptDrop(*other, false, nullptr));
    EXPECT_EQ(table->GetItem(), shirt.Get());
}

TEST(SandwichStation, RobotAndSamplerItemsAreRefused)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    for (int32_t type : { ItemType::Robot, ItemType::Sampler }) {
        SCOPED_TRACE(type);
        RefPtr<Item> item = ItemAt(*table, type);
        float distance = -1.0f;
        // The distance query and the drop have to agree, or the table would count as a target for
        // an item it then refuses.
        EXPECT_FALSE(table->GetDropDistance(*item, distance));
        RefPtr<Item> hand;
        EXPECT_FALSE(table->AcceptDrop(*item, false, &hand));
        EXPECT_EQ(table->GetItem(), nullptr);
    }
}

TEST(SandwichStation, TheDropRadiusIsFiftyPixels)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    struct Row {
        int32_t dx;
        int32_t dy;
        bool candidate;
        float distance;
    };
    // Distances are squared: 49 * 49 = 2401. The limit itself is outside, as (0, 50) and (-30, 40)
    // show: 900 + 1600 = 2500, which is 50 squared. The distance in a refused row is a filler that
    // the loop does not compare.
    static const Row rows[] = { { 49, 0, true, 2401.0f }, { 0, 50, false, 0.0f }, { -30, 40, false, 0.0f } };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
        RefPtr<Item> bun = ItemAt(*table, ItemType::BottomBun, row.dx, row.dy);
        float distance = -1.0f;
        EXPECT_EQ(table->GetDropDistance(*bun, distance), row.candidate);
        if (row.candidate) {
            EXPECT_EQ(distance, row.distance);
        }
    }
}

TEST(SandwichStation, ABlinkCountdownOfFortyGlowsDarkensAndGlowsAgain)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    struct Row {
        int32_t countdown;
        bool lit;
    };
    // The rows sit on the edges of phases of 20 ticks: 40 is lit, 39 down to 20 is dark, 19 down
    // to 1 is lit again, and 0 means no blink at all.
    static const Row rows[] = { { 40, true }, { 39, false }, { 20, false }, { 19, true }, { 1, true }, { 0, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.countdown);
        table->blinkCount = row.countdown;
        EXPECT_EQ(table->IsHighlighted(), row.lit);
    }
}

TEST(SandwichStation, TheItemMovesWithTheTableAndIsTakenWhereItIs)
{
    RefPtr<SandwichStation> table(new SandwichStation());
    RefPtr<Item> bun = ItemAt(*table, ItemType::BottomBun);
    ASSERT_TRUE(table->AcceptDrop(*bun, false, nullptr));
    table->MoveTo(300.0f, 200.0f);
    EXPECT_EQ(bun->x, 300.0f);
    EXPECT_EQ(bun->y, 200.0f);

    // Taking goes by hotRect, not by the drop radius. This one spans x from 290 up to but not
    // including 310, so 320 misses and 300 hits.
    table->hotRect = Rect(290, 190, 20, 20);
    EXPECT_FALSE(table->TakeItemAt(320, 200, false));
    EXPECT_EQ(table->TakeItemAt(300, 200, true).Get(), bun.Get());
    EXPECT_EQ(table->GetItem(), bun.Get()) << "a peek leaves it";
    EXPECT_EQ(table->TakeItemAt(300, 200, false).Get(), bun.Get());
    EXPECT_EQ(table->GetItem(), nullptr);
}

} // namespace Vorn
