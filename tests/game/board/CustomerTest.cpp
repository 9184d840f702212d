/*
 * Tests how a customer takes an order, waits, is served and leaves, by writing the customer's
 * fields directly and reading them back after one call or many ticks. Tests that involve a board
 * start a level of a BoardWorld first, because attaching to the board fits the patience thresholds
 * to that level. The usual order is items, then SetPatience, then AttachToBoard, and only then a
 * wait chosen for the case. Serving lowers that wait and each Update outside a pause raises it,
 * while completion turns it into hearts and a tip. Tests of order building, copying and the figure
 * work on a customer without a board.
 */
#include "game/board/Customer.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/resources/ResourceTable.h"
#include "tests/support/TestFolders.h"
#include "tests/game/items/core/MadeItems.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

using test::MakeItem;

// A customer attached to the world's board with thresholds 1000 .. 5000.
RefPtr<Customer> Attached(Board& board, const std::vector<int32_t>& order)
{
    RefPtr<Customer> customer(new Customer());
    for (int32_t type : order)
        customer->AddOrderItem(*MakeItem(type), false);
    // Patience goes in before attaching because AttachToBoard adapts it to the running level. The
    // 1000 to 5000 steps therefore hold on level 0; on level 2 the same call ends with t1 at 800
    // and t5 at 4000.
    customer->SetPatience(5000, 800);
    customer->AttachToBoard(board);
    return customer;
}

// Gives one type per entry, not per copy: three stacked bacons come out as a single Bacon, so a
// count has to be checked through the entry's needed field.
std::vector<int32_t> EntryTypes(const std::vector<OrderEntry>& order)
{
    std::vector<int32_t> types;
    for (const OrderEntry& entry : order)
        types.push_back(entry.item->type);
    return types;
}

} // namespace

// Completion gives five hearts less one for each threshold the wait has passed, with 30 ticks of
// grace. A wait of 1029 is 29 past the first threshold, so it is set back to 999 and keeps five
// hearts, while 1030 stays and gives four. A wait beyond t5 is pulled to 4999, so one heart always
// remains in these rows.
TEST(Customer, HeartsAndTipsFollowTheWaitAtCompletion)
{
    struct Row {
        const char* name;
        int32_t wait;
        int32_t price;
        int32_t hearts;
        int32_t tip;
        int32_t waitAfter;
    };
    static const Row rows[] = {
        { "just inside five hearts", 999, 7, 5, 4, 999 },
        { "a heart lost 29 ticks ago comes back", 1029, 7, 5, 4, 999 },
        { "a heart lost 30 ticks ago stays lost", 1030, 7, 4, 2, 1030 },
        { "at the fourth threshold one heart", 4030, 7, 1, 0, 4030 },
        { "past the fifth threshold held below it", 6000, 100, 1, 0, 4999 },
        { "a free order tips nothing", -300, 0, 5, 0, -300 },
    };
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    ASSERT_TRUE(world.loaded) << world.host.parser.GetErrorText().ToNarrowString();
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer = Attached(board, {});
        // The order is empty, so the price is planted in the cache, where a nonzero value stands
        // for an order already priced. This lets the tip be tested without items or a price list.
        customer->cachedPrice = row.price;
        customer->wait = row.wait;
        customer->CompleteOrder(0);
        EXPECT_EQ(customer->hearts, row.hearts);
        EXPECT_EQ(customer->tip, row.tip);
        EXPECT_EQ(customer->wait, row.waitAfter);
        EXPECT_TRUE(customer->done);
    }
}

// A cached price of 0 counts as not priced yet, so the order is added up again on the next call.
// Once two bacons at 10 give 20, that sum is kept: raising the price to 30 still returns 20, not
// 60.
TEST(Customer, AFreeOrderIsPricedAgainAndAPaidOneOnce)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    RefPtr<Customer> customer = Attached(board, { ItemType::Bacon, ItemType::Bacon });
    EXPECT_EQ(customer->OrderPrice(), 0);
    world.items.SetPrice(ItemType::Bacon, 10);
    EXPECT_EQ(customer->OrderPrice(), 20);
    world.items.SetPrice(ItemType::Bacon, 30);
    EXPECT_EQ(customer->OrderPrice(), 20);
}

// Level 1 takes a tenth of the total: 3600 becomes 360, which is lifted to 800, so t1 is 160. The
// impatience threshold is normally t5 less 800, giving 4200 on level 0 and 0 on level 1. The
// Challenge level has its own rule, 2800 with t5 at 4000.
TEST(Customer, PatienceScalesWithTheLevelAndNeverBelowEightHundred)
{
    struct Row {
        const char* name;
        int32_t level;
        int32_t total;
        int32_t t1;
        int32_t t5;
        int32_t threshold;
    };
    static const Row rows[] = {
        { "the story level keeps the thresholds", 0, 5000, 1000, 5000, 4200 },
        { "a tenth of 3600 is raised to 800", 1, 3600, 160, 800, 0 },
        { "the Challenge threshold lies between the third and fourth", 2, 5000, 800, 4000, 2800 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        if (row.level == 2) {
            // The round's settings are applied before the customer attaches, since its thresholds
            // are worked out during AttachToBoard and are read straight afterwards.
            board.roundNumber = 1;
            board.ApplyChallengeSettings();
        }
        RefPtr<Customer> customer(new Customer());
        customer->SetPatience(row.total, 800);
        customer->AttachToBoard(board);
        EXPECT_EQ(customer->t1, row.t1);
        EXPECT_EQ(customer->t5, row.t5);
        EXPECT_EQ(customer->impatienceThreshold, row.threshold);
    }
}

// The floor is a negative wait, a credit that lets a well served customer start below zero. It
// comes from the level: a MinPatience of 500 allows -500, a negative one allows nothing below 0,
// and a level that sets none gets -300.
TEST(Customer, ServedItemsLowerTheWaitNoFurtherThanTheLevelsFloor)
{
    struct Row {
        const char* name;
        int32_t level;
        int32_t floor;
    };
    static const Row rows[] = {
        { "MinPatience 500", 1, -500 },
        { "a negative MinPatience gives 0", 5, 0 },
        { "Challenge: the factor's share of 500, at most 200", 2, -200 },
        { "the default 300", 0, -300 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started);
        RefPtr<Customer> customer = Attached(board, { ItemType::Bacon });
        customer->wait = 100;
        // The reduction is far larger than any floor, so the wait that remains is the floor itself
        // and not the result of the subtraction.
        customer->ReduceWait(100000);
        EXPECT_EQ(customer->wait, row.floor);
    }
}

// From a wait of 2000, GiveItem takes off 800 and leaves 1200, while AcceptDrop takes off 900 and
// leaves 1100.
TEST(Customer, ADropTakesAHundredMoreOffTheWaitThanARightClick)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    for (bool rightClick : { false, true }) {
        SCOPED_TRACE(rightClick ? "right click" : "drop");
        // The lettuce is never served, so the order stays open and completion cannot adjust the
        // wait before it is compared. Each pass needs a new customer because the bacon can be
        // served only once.
        RefPtr<Customer> customer = Attached(board, { ItemType::Bacon, ItemType::Lettuce });
        customer->wait = 2000;
        RefPtr<Item> bacon = MakeItem(ItemType::Bacon);
        EXPECT_TRUE(rightClick ? customer->GiveItem(*bacon, false) : customer->AcceptDrop(*bacon, false, nullptr));
        EXPECT_EQ(customer->wait, rightClick ? 1200 : 1100);
        EXPECT_FALSE(customer->done);
    }
}

// A refused drop reports false and marks the board's wrongDrop. A test call, with the second
// argument true, reports that the item would fit and hands the matching item out through the
// pointer, but serves nothing.
TEST(Customer, AWrongItemIsRefusedAndATestChangesNothing)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    RefPtr<Customer> customer = Attached(board, { ItemType::Bacon });
    customer->wait = 2000;
    RefPtr<Item> hand;
    EXPECT_FALSE(customer->AcceptDrop(*MakeItem(ItemType::Lettuce), false, nullptr));
    EXPECT_TRUE(board.wrongDrop);
    EXPECT_TRUE(customer->AcceptDrop(*MakeItem(ItemType::Bacon), true, &hand));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->type, ItemType::Bacon);
    EXPECT_EQ(customer->firstOrder[0].served, 0);
    // The wait is still the 2000 set at the start, which covers both calls: neither the refusal
    // nor the test may lower it.
    EXPECT_EQ(customer->wait, 2000);
}

// Equal items share an entry whose needed count grows with each one added. The order is complete
// only when served reaches needed, here at the third bacon.
TEST(Customer, EqualStackableItemsMakeOneEntryThatNeedsEachCopy)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    RefPtr<Customer> customer = Attached(board, { ItemType::Bacon, ItemType::Bacon, ItemType::Bacon });
    ASSERT_EQ(customer->firstOrder.size(), 1u);
    EXPECT_EQ(customer->firstOrder[0].needed, 3);
    for (int32_t serve = 1; serve <= 3; ++serve) {
        SCOPED_TRACE(serve);
        EXPECT_EQ(customer->done, false);
        EXPECT_TRUE(customer->AcceptDrop(*MakeItem(ItemType::Bacon), false, nullptr));
        EXPECT_EQ(customer->firstOrder[0].served, serve);
    }
    EXPECT_TRUE(customer->done);
    // The board counts finished customers, not items, so three bacons add just one.
    EXPECT_EQ(board.served, 1);
    // A separate entry for an item that may not stack.
    RefPtr<Customer> apart(new Customer());
    RefPtr<Item> single = MakeItem(ItemType::Bacon);
    // Clearing groupable on the newcomer alone is enough to keep it out of the existing bacon
    // entry, although that entry's own item may stack.
    single->groupable = false;
    apart->AddOrderItem(*MakeItem(ItemType::Bacon), false);
    apart->AddOrderItem(*single, false);
    EXPECT_EQ(apart->firstOrder.size(), 2u);
}

TEST(Customer, ASecondOrderWaitsItsPauseAndOnlyTheSecondPays)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    RefPtr<Item> second = MakeItem(ItemType::Lettuce);
    // The secondary flag sends the item to the second order, so the bacon by itself completes the
    // first.
    second->secondary = true;
    RefPtr<Customer> customer(new Customer());
    customer->AddOrderItem(*MakeItem(ItemType::Bacon), false);
    customer->AddOrderItem(*second, false);
    customer->SetPatience(5000, 800);
    customer->AttachToBoard(board);
    // A walkStep of 0 means the customer is already at the seat, so the updates below count
    // against the pause and not the walk.
    customer->walkStep = 0;
    customer->wait = 1500;
    ASSERT_TRUE(customer->AcceptDrop(*MakeItem(ItemType::Bacon), false, nullptr));
    EXPECT_FALSE(customer->done);
    EXPECT_EQ(board.served, 0);
    EXPECT_EQ(customer->secondOrderDelay, 500);
    // Read after the drop, because serving the bacon has already lowered the 1500. The pause must
    // then hold this value still through 499 updates.
    const int32_t waitInPause = customer->wait;
    for (int32_t i = 0; i < 499; ++i)
        customer->Update();
    EXPECT_EQ(customer->wait, waitInPause);
    EXPECT_EQ(EntryTypes(customer->firstOrder), std::vector<int32_t> { ItemType::Bacon });
    // The pause's last tick brings the second order, and the wait runs again.
    customer->Update();
    EXPECT_EQ(customer->wait, waitInPause + 1);
    ASSERT_EQ(EntryTypes(customer->firstOrder), std::vector<int32_t> { ItemType::Lettuce });
    // The second order takes the place of the first and leaves its own list empty, so completing
    // it finishes the customer instead of starting another pause.
    EXPECT_TRUE(customer->secondOrder.empty());
    EXPECT_TRUE(customer->AcceptDrop(*MakeItem(ItemType::Lettuce), false, nullptr));
    EXPECT_TRUE(customer->done);
    EXPECT_EQ(board.served, 1);
}

// Shakes clash with sodas and with sundaes, but a soda and a sundae do not clash. On a clash the
// newcomer is dropped, unless it is forced, in which case it stays and the earlier item goes.
TEST(Customer, TheGroupRuleDropsClashingItemsUnlessForced)
{
    struct Row {
        const char* name;
        std::vector<int32_t> items;
        bool forceLast;
        bool restrictions;
        std::vector<int32_t> kept;
    };
    static const Row rows[] = {
        { "a shake after a soda is dropped", { ItemType::SmallCola, ItemType::SmallVanillaShake }, false, true,
          { ItemType::SmallCola } },
        { "a forced shake drops the soda", { ItemType::SmallCola, ItemType::SmallVanillaShake }, true, true,
          { ItemType::SmallVanillaShake } },
        { "a sundae after a shake is dropped", { ItemType::SmallVanillaShake, ItemType::SmallVanillaSundae }, false,
          true, { ItemType::SmallVanillaShake } },
        { "a soda and a sundae may share", { ItemType::SmallCola, ItemType::SmallVanillaSundae }, false, true,
          { ItemType::SmallCola, ItemType::SmallVanillaSundae } },
        { "without the restrictions all stay", { ItemType::SmallCola, ItemType::SmallVanillaShake }, false, false,
          { ItemType::SmallCola, ItemType::SmallVanillaShake } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        customer->shakeDrinkRestriction = row.restrictions;
        customer->sundaeShakeRestriction = row.restrictions;
        // Only the last item can be forced, so the items before it are always added under the
        // plain rule and the row shows what the forced one pushes out.
        for (size_t i = 0; i < row.items.size(); ++i)
            customer->AddOrderItem(*MakeItem(row.items[i]), row.forceLast && i + 1 == row.items.size());
        EXPECT_EQ(EntryTypes(customer->firstOrder), row.kept);
    }
}

// The copy must own separate items, since serving or changing one customer's order would otherwise
// reach the other's. The biscuit belongs to the dog-bag customer's dog and is left out.
TEST(Customer, AMimicCopiesTheOrderWithoutTheDogsItemAndSharesNoItem)
{
    RefPtr<Customer> dogBag(new Customer());
    dogBag->kind = CustomerKind::DogBag;
    RefPtr<Item> bacon = MakeItem(ItemType::Bacon);
    // What the order language said of the item holds for the copy too.
    bacon->groupable = false;
    bacon->rearrangeable = false;
    dogBag->AddOrderItem(*bacon, false);
    dogBag->AddOrderItem(*MakeItem(ItemType::DogBiscuit), false);
    RefPtr<Customer> mimic(new Customer());
    mimic->kind = CustomerKind::Mimic;
    mimic->CopyOrderFrom(*dogBag);
    ASSERT_EQ(EntryTypes(mimic->firstOrder), std::vector<int32_t> { ItemType::Bacon });
    EXPECT_NE(mimic->firstOrder[0].item.Get(), dogBag->firstOrder[0].item.Get());
    EXPECT_FALSE(mimic->firstOrder[0].item->groupable);
    EXPECT_FALSE(mimic->firstOrder[0].item->rearrangeable);
}

TEST(Customer, ARefreshBuildsTheFigureOfTheKindAgainAndLeavingTheBoardDropsIt)
{
    RefPtr<Customer> customer(new Customer());
    customer->kind = CustomerKind::Alien;
    customer->AddOrderItem(*MakeItem(ItemType::Bacon), false);
    customer->BuildAnimations();
    ASSERT_EQ(customer->overlay, nullptr);
    // The kind a customer turns into brings its own figure: a dog-bag customer its dog.
    customer->kind = CustomerKind::DogBag;
    // Changing kind does not rebuild anything by itself; Refresh builds the figure for the new
    // kind, which is when the overlay appears.
    customer->Refresh();
    EXPECT_NE(customer->overlay, nullptr);
    // Leaving also empties the order, and it has to work for a customer that was never attached to
    // a board.
    customer->OnRemovedFromBoard();
    EXPECT_EQ(customer->overlay, nullptr);
    EXPECT_TRUE(customer->firstOrder.empty());
}

TEST(Customer, AnUnservedCustomerTurnsImpatientThenLeavesButNeverInRelax)
{
    struct Row {
        const char* name;
        int32_t level;
        bool leaves;
    };
    static const Row rows[] = {
        { "story", 0, true },
        { "Relax", 3, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started);
        RefPtr<Customer> customer = Attached(board, { ItemType::Bacon });
        customer->walkStep = 0;
        customer->wait = 0;
        int32_t impatientAt = -1;
        // The wait rises by one per update from 0, so it stands at 4200 after tick 4200 and
        // impatience shows on tick 4201. The limit of 5200 runs 200 ticks past the story's t5 of
        // 5000, enough for the customer to go; in Relax the loop runs to its end.
        for (int32_t tick = 1; tick <= 5200 && !customer->gone; ++tick) {
            customer->Update();
            if (impatientAt < 0 && customer->impatientTicks > 0)
                impatientAt = tick;
        }
        EXPECT_EQ(customer->gone, row.leaves);
        if (row.leaves) {
            // Impatient from the tick the wait reaches t5 - 800.
            EXPECT_EQ(impatientAt, 4201);
        } else {
            EXPECT_EQ(impatientAt, -1);
            // In Relax the wait is held at t5 instead of running on, so the customer stays and
            // never turns impatient.
            EXPECT_EQ(customer->wait, customer->t5);
        }
    }
}

// The developer's picture report lists the loaded pictures only, and counts rows against the
// 135 that show: the alien (offset 28) has 56 rows to spare, the punk (offset -20) is 2 short.
TEST(Customer, TheImageUseReportCountsRowsAboveTheCounterPerLoadedPicture)
{
    test::TempFolder output;
    const std::string previousOutput = GetAppDataFolder();
    SetAppDataFolder(output.path);
    // Every kind's picture is taken out first, so that the report can hold only the two registered
    // below, whatever was loaded before.
    for (int32_t kind = 0; kind < CustomerKindCount; ++kind)
        ClearResourceGlobal(GetCustomerKindImageId(kind));
    MemoryImage alien;
    // Four rows in 640 pixels make cels 160 high; 104 needed leaves 56 unused. Savings count
    // pixels over the whole sheet: 56 times 4 rows times 1200 wide is 268800. The punk's cels are
    // 150 high against 152 needed, so -2 times 2 times 400 gives -1600.
    alien.Create(1200, 640);
    alien.columns = 6;
    alien.rows = 4;
    MemoryImage punk;
    punk.Create(400, 300);
    punk.columns = 2;
    punk.rows = 2;
    SetResourceGlobal(IMAGE_CUSTOMER_ALIEN_ID, &alien);
    SetResourceGlobal(IMAGE_CUSTOMER_PUNK_ID, &punk);

    EXPECT_TRUE(Customer::DumpImageUse());
    // The file name is the folder string with the suffix joined straight on, with no separator
    // added. The alien's line comes before the punk's.
    EXPECT_EQ(test::ReadFile(output.path + "_customers.txt"),
              "IMAGE_CUSTOMER_ALIEN\tNeeded=104\tUnused=56\tSavings=268800\n"
              "IMAGE_CUSTOMER_PUNK\tNeeded=152\tUnused=-2\tSavings=-1600\n");

    // The table holds plain pointers to these local images, so they are taken out before the
    // images are destroyed. The checks above use EXPECT, which carries on after a failure, so this
    // cleanup and the folder's return still happen.
    ClearResourceGlobal(IMAGE_CUSTOMER_ALIEN_ID);
    ClearResourceGlobal(IMAGE_CUSTOMER_PUNK_ID);
    SetAppDataFolder(previousOutput);
}

} // namespace Vorn
