/*
 * Drives a real Board through seating, goals, medals, challenge settings, closed seats, powerups,
 * level ends and the saved run, on a temporary data folder with a fake host and profile. A typical
 * test starts a level by index, overwrites the board's counters, seats or queue directly, calls
 * one method and compares the fields it leaves. The indexes refer to the shared level text, where
 * 2 is a Challenge level and 3 a Relax level. Tables that need a board build a new world for each
 * row, so no state passes between rows.
 */
#include "game/board/Board.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/Customer.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

// The price is put straight into cachedPrice, so it comes from no order. ComputeGoals adds up
// these prices in the queue, and ComputeMedal reads the hearts in the finished list.
RefPtr<Customer> QueuedCustomer(int32_t price, int32_t hearts = 0)
{
    RefPtr<Customer> customer(new Customer());
    customer->cachedPrice = price;
    customer->hearts = hearts;
    customer->SetPatience(5000, 800);
    return customer;
}

// Seats the queue's front customer at the seat.
Customer& SeatAt(Board& board, size_t seat)
{
    // Seat is given no customer here and takes one from the queue, so an empty queue first gets
    // one at price 10. Without it the last line would dereference an empty seat.
    if (board.GetQueue().empty())
        board.EditQueue().push_back(QueuedCustomer(10));
    board.EditSlots()[seat].Seat(nullptr);
    // The slot owns the customer; the returned reference does not keep it alive. Where seated
    // customers slide, the one found at this seat need not be the newcomer.
    return *board.GetSlots()[seat].customer;
}

// Keeps the boost calls in the order the board makes them, so a test can check their number as
// well as their values.
class RecordingStation : public Station {
public:
    void NotifySpeedBoost(int32_t ticksLeft) override { warnings.push_back(ticksLeft); }
    void SetSpeedBoost(bool on) override { boosts.push_back(on); }

    std::vector<int32_t> warnings;
    std::vector<bool> boosts;
};

} // namespace

// SeatNextCustomer compares the idle counts of the open seats and takes the highest, with ties
// going to the lower index.
TEST(Board, TheNextCustomerTakesTheOpenSeatEmptyLongest)
{
    struct Row {
        const char* name;
        std::vector<int32_t> idle;
        std::vector<bool> open;
        int32_t seat;
    };
    // In the second row seats 1 and 2 tie at 3 and seat 1 wins. In the fourth, seat 1 has the
    // highest count but is closed; the others tie at 0, which leaves seat 0.
    static const Row rows[] = {
        { "all equal: the leftmost", { 0, 0, 0, 0 }, { true, true, true, true }, 0 },
        { "the longest idle, leftmost of a tie", { 1, 3, 3, 2 }, { true, true, true, true }, 1 },
        { "the last seat", { 0, 0, 0, 9 }, { true, true, true, true }, 3 },
        { "a closed seat is passed over", { 0, 5, 0, 0 }, { true, false, true, true }, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(8);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        // The loops below index four seats, so any other count has to end the test here.
        ASSERT_EQ(board.GetSlots().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            board.EditSlots()[i].idle = row.idle[i];
            board.EditSlots()[i].closedFor = row.open[i] ? 0 : 1000;
        }
        board.SeatNextCustomer();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(!board.GetSlots()[i].IsEmpty(), static_cast<int32_t>(i) == row.seat) << i;
        // Four seats stand 200 apart starting at 120, so seat 3 is at 120 + 600 = 720.
        EXPECT_EQ(board.GetSlots()[static_cast<size_t>(row.seat)].x, 120 + 200 * row.seat);
        EXPECT_EQ(board.present, 1);
        EXPECT_EQ(board.nextCustomerCountdown, 300);
    }
}

// Level 6 is one where customers slide. On level 0 the same seating calls leave everyone in place,
// which the countdown test relies on.
TEST(Board, SlidingCustomersMoveRightAndTheNewOneSitsLeftmost)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(6);
    ASSERT_TRUE(world.started);
    SeatAt(board, 0);
    SeatAt(board, 1);
    // Who sits where is read only after both seatings, because filling seat 1 can already move the
    // customer of seat 0.
    Customer* atZero = board.GetSlots()[0].customer.Get();
    Customer* atOne = board.GetSlots()[1].customer.Get();
    ASSERT_NE(atZero, nullptr);
    ASSERT_NE(atOne, nullptr);
    ASSERT_TRUE(board.GetSlots()[2].IsEmpty());
    // Seat 2 is the free one, so the customer of seat 1 moves to 2, that of seat 0 moves to 1, and
    // the newcomer gets seat 0.
    board.EditSlots()[2].Seat(nullptr);
    EXPECT_EQ(board.GetSlots()[2].customer.Get(), atOne);
    EXPECT_EQ(board.GetSlots()[1].customer.Get(), atZero);
    ASSERT_FALSE(board.GetSlots()[0].IsEmpty());
    EXPECT_NE(board.GetSlots()[0].customer.Get(), atZero);
    EXPECT_NE(board.GetSlots()[0].customer.Get(), atOne);
    // The slot changes hands at once, while the moved customer begins a full MoveTicks count.
    EXPECT_EQ(atOne->moveTicks, Customer::MoveTicks);
}

// With nobody left on the seats the wait for the next customer drops from 300 to 50; with two
// others present it stays at 300.
TEST(Board, TheLastCustomerLeavingShortensTheCountdown)
{
    for (bool othersStay : { false, true }) {
        SCOPED_TRACE(othersStay ? "two others stay" : "the last one leaves");
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        Board& board = world.Start(0);
        Customer& leaving = SeatAt(board, 0);
        if (othersStay) {
            SeatAt(board, 1);
            SeatAt(board, 2);
        }
        // Set after the seatings, so nothing they do to the countdown reaches the check.
        board.nextCustomerCountdown = 300;
        leaving.gone = true;
        // The slot's Update is what notices the gone flag, counts the customer as lost and reports
        // mood row 0 to the profile.
        board.EditSlots()[0].Update();
        EXPECT_EQ(board.lost, 1);
        EXPECT_EQ(board.nextCustomerCountdown, othersStay ? 300 : 50);
        EXPECT_EQ(world.profile.moods[0], 1);
    }
}

// A negative goal is a percentage of the queued prices, rounded down to a multiple of 5; a
// positive one is taken as it stands. Half of 1234 is 617 and gives 615; 110 percent is 1357.4 and
// gives 1355. The earning goal never falls below 1, while the expert goal may be 0.
TEST(Board, GoalsAreAShareOfTheQueuedOrdersInFivesOrAFixedSum)
{
    struct Row {
        const char* name;
        int32_t goal;
        int32_t total;
        int32_t earning;
        int32_t expert;
    };
    static const Row rows[] = {
        { "half of 1234", -50, 1234, 615, 615 },
        { "nothing queued: at least 1 to earn", -50, 0, 1, 0 },
        { "a fixed sum", 120, 1234, 120, 120 },
        { "more than all", -110, 1234, 1355, 1355 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        // The parser belongs to this row's world, so the edited level definition does not reach
        // the other rows.
        world.host.parser.GetLevelDef(0)->earningGoal = row.goal;
        world.host.parser.GetLevelDef(0)->expertGoal = row.goal;
        Board& board = world.Start(0);
        ASSERT_TRUE(world.started);
        // The customers the level queued itself would add to the sum, so they go first.
        board.EditQueue().clear();
        if (row.total > 0) {
            // The total is split over two customers, 1200 and 34 for 1234, so a goal taken from
            // one price alone would not match.
            board.EditQueue().push_back(QueuedCustomer(row.total - 34));
            board.EditQueue().push_back(QueuedCustomer(34));
        }
        board.ComputeGoals();
        EXPECT_EQ(board.earningGoal, row.earning);
        EXPECT_EQ(board.expertGoal, row.expert);
    }
}

// Entries 0 up to the round are applied in order, and the last value for a setting wins. Level 2
// goes from 2 seats to 3 and from factor 1.0 to 0.8 in round 1, and round 6 has nothing further to
// apply.
TEST(Board, ChallengeSettingsApplyEntriesUpToTheRound)
{
    struct Row {
        const char* name;
        int32_t level;
        int32_t round;
        size_t seats;
        int32_t wait;
        float factor;
        size_t popups;
    };
    static const Row rows[] = {
        { "round 0: the first entry", 2, 0, 2, 500, 1.0f, 0 },
        { "round 1: both entries", 2, 1, 3, 500, 0.8f, 0 },
        { "later rounds keep the last entry", 2, 6, 3, 500, 0.8f, 0 },
        { "an invalid item warns and keeps the seats", 7, 0, 3, 300, 1.0f, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        // The board picks up the round from the run record while starting, so it has to be there
        // before Start.
        world.profile.run.round = row.round;
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        EXPECT_EQ(board.GetSlots().size(), row.seats);
        EXPECT_EQ(board.defaultWait, row.wait);
        EXPECT_FLOAT_EQ(board.GetPatienceMult(), row.factor);
        // Asserted rather than expected, because the next check reads the first popup.
        ASSERT_EQ(world.host.popups.size(), row.popups);
        if (row.popups > 0) {
            EXPECT_EQ(world.host.popups[0], "Warning: Invalid challenge settings: s5");
        }
    }
}

// Colons join items within one entry; commas, tabs and line breaks begin the next. In the first
// row round 3 reaches the fourth entry, so s4 replaces s2. Reading stops at the first invalid
// item: s2:w3001:p2 keeps 2 seats, leaves wait and patience alone, and hands back w3001:p2.
TEST(Board, ChallengeSettingsTextsAreReadStrictly)
{
    struct Row {
        const char* name;
        const char* text;
        int32_t round;
        int32_t seats;
        int32_t wait;
        float patience;
        const char* invalidRest;
    };
    static const Row rows[] = {
        { "commas, tabs and lines separate entries", "s2,w500\tp0.5\ns4", 3, 4, 500, 0.5f, "" },
        { "the largest seats and wait", "s4:w3000", 0, 4, 3000, 1.0f, "" },
        { "one wait too many", "s2:w3001:p2", 0, 2, 300, 1.0f, "w3001:p2" },
        { "no patience", "p0", 0, 3, 300, 1.0f, "p0" },
        { "an infinite patience", "pinf", 0, 3, 300, 1.0f, "pinf" },
        { "an empty item", "s2::w5", 0, 2, 300, 1.0f, ":w5" },
        { "a number with a tail", "s2x", 0, 3, 300, 1.0f, "s2x" },
        { "an unknown letter", "q1", 0, 3, 300, 1.0f, "q1" },
        { "an empty text", "", 5, 3, 300, 1.0f, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new struct for each row, so a setting the text doesn't change shows its default: 3
        // seats, wait 300, patience 1.
        ChallengeSettings settings;
        ReadChallengeSettings(row.text, row.round, settings);
        EXPECT_EQ(settings.seats, row.seats);
        EXPECT_EQ(settings.wait, row.wait);
        EXPECT_FLOAT_EQ(settings.patience, row.patience);
        EXPECT_EQ(settings.invalidRest, row.invalidRest);
    }
}

// Missing the goal gives 0, and a lost customer caps the medal at 1. Otherwise the average of the
// hearts decides: 5 gives 3, 14/3 = 4.67 gives 2, 11/3 = 3.67 gives 1. In the second campaign one
// customer at 3 is enough for 1: {5,5,3} and {5,4,4} both average 4.33 but get 1 and 2.
TEST(Board, TheMedalComesFromTheGoalLostCustomersAndHearts)
{
    struct Row {
        const char* name;
        std::vector<int32_t> hearts;
        int32_t campaign;
        int32_t lost;
        int32_t money;
        int32_t medal;
    };
    static const Row rows[] = {
        { "all five hearts", { 5, 5, 5 }, 0, 0, 100, 3 },
        { "an average of 4.67", { 5, 5, 4 }, 0, 0, 100, 2 },
        { "an average below 4", { 5, 3, 3 }, 0, 0, 100, 1 },
        { "second campaign: one customer at 3", { 5, 5, 3 }, 1, 0, 100, 1 },
        { "second campaign: all above 3", { 5, 4, 4 }, 1, 0, 100, 2 },
        { "a lost customer", { 5, 5, 5 }, 0, 1, 100, 1 },
        { "below the goal", { 5, 5, 5 }, 0, 0, 10, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        world.profile.campaign = row.campaign;
        Board& board = world.Start(0);
        // Replaces the goal computed at the start, so 100 money passes and 10 fails whatever the
        // level queued.
        board.earningGoal = 50;
        board.money = row.money;
        board.lost = row.lost;
        for (int32_t hearts : row.hearts)
            board.EditFinished().push_back(QueuedCustomer(10, hearts));
        EXPECT_EQ(board.ComputeMedal(), row.medal);
    }
}

TEST(Board, TheMoneyDisplayMovesAFiftiethOfTheGapAtLeastOne)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    // A goal far out of reach keeps the goal picture out of the first three steps.
    board.earningGoal = 100000;
    board.money = 1234;
    board.UpdateMoneyDisplay();
    // The gap is divided as an integer: 1234 / 50 = 24, and the next step is 1210 / 50 = 24 again.
    EXPECT_EQ(board.shownMoney, 24);
    board.UpdateMoneyDisplay();
    EXPECT_EQ(board.shownMoney, 24 + (1234 - 24) / 50);
    // A gap of 49 divides to 0, so the minimum step of 1 applies; without it the display would
    // never arrive.
    board.shownMoney = 1234 - 49;
    board.UpdateMoneyDisplay();
    EXPECT_EQ(board.shownMoney, 1234 - 48);
    // Crossing the goal starts the goal picture.
    board.earningGoal = 1200;
    // The gap of 35 moves the display by 1, from 1199 to exactly 1200, and reaching the goal
    // counts as crossing it.
    board.shownMoney = 1199;
    board.UpdateMoneyDisplay();
    EXPECT_EQ(board.goalPicture, 1);
}

// The boost lasts the 1000 ticks set for powerup 3. The warning looks at the ticks left before the
// current one is taken off: 699 have passed when tick 700 finds 301. Tick 1000 brings the count to
// 0 and switches the boost off.
TEST(Board, TheSpeedBoostWarnsAt301TicksAndEndsWhenItRunsOut)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.host.parser.GetLevelDef(0)->powerupLevels[3] = 1000;
    Board& board = world.Start(0);
    RefPtr<RecordingStation> station(new RecordingStation());
    // Added before the powerup is applied, so that the station also records the boost being
    // switched on.
    board.AddStation(*station);
    board.ApplyPowerup(3, nullptr, nullptr, 0);
    int32_t warnedAt = -1;
    int32_t endedAt = -1;
    // The bound ends the loop even if the boost never does; endedAt then stays -1 and the checks
    // fail.
    for (int32_t tick = 1; tick <= 1000 && endedAt < 0; ++tick) {
        board.Tick();
        if (warnedAt < 0 && !station->warnings.empty())
            warnedAt = tick;
        if (station->boosts.size() == 2)
            endedAt = tick;
    }
    ASSERT_EQ(station->boosts.size(), 2u);
    EXPECT_TRUE(station->boosts[0]);
    EXPECT_FALSE(station->boosts[1]);
    EXPECT_EQ(station->warnings, std::vector<int32_t> { 301 });
    EXPECT_EQ(warnedAt, 700);
    EXPECT_EQ(endedAt, 1000);
}

TEST(Board, ClosingASeatPrefersTheEmptyOneAndKeepsOneSeatReopeningSoon)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    Customer& own = SeatAt(board, 0);
    // Seat 1 is closed already, seat 2 is empty: the empty seat goes first.
    board.EditSlots()[1].closedFor = 1000;
    board.EditSlots()[1].closedAt = 100;
    // The customer's own seat is open too, but an empty open seat is closed before an occupied
    // one.
    board.CloseSlot(&own, 1500);
    EXPECT_EQ(board.GetSlots()[2].closedFor, 1500);
    EXPECT_EQ(board.GetSlots()[0].closedFor, 0);
    // Closing the last open seat makes the seat that reopens soonest do so within 200 ticks.
    board.CloseSlot(&own, 1500);
    EXPECT_EQ(board.GetSlots()[0].closedFor, 1500);
    // A closed seat reopens when closedAt reaches closedFor. Seat 1 had 900 ticks left and seat 2
    // had 1500, so seat 1 is moved on to 1000 - 200 = 800 and seat 2 keeps its count.
    EXPECT_EQ(board.GetSlots()[1].closedAt, 800);
    EXPECT_EQ(board.GetSlots()[2].closedAt, 0);
}

// Powerup 2 pays the level's 40, and powerup 1 on the same item doubles it to 80 instead of
// starting the all-happy timer. The amount is booked once in each of the three totals.
TEST(Board, ARelaxServeWithMoneyAndAllHappyPaysTwiceTheMoneyOnce)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    world.host.parser.GetLevelDef(3)->powerupLevels[2] = 40;
    Board& board = world.Start(3);
    ASSERT_TRUE(world.started);
    Customer& customer = SeatAt(board, 0);
    RefPtr<Item> item(CreateItem(ItemType::Bacon));
    item->AddPowerup(1, 1);
    item->AddPowerup(2, 1);
    board.OnItemServed(customer, *item, 0);
    EXPECT_EQ(board.powerupMoney, 80);
    EXPECT_EQ(board.GetMoney(), 80);
    EXPECT_EQ(world.profile.relaxMoney, 80);
    EXPECT_EQ(board.allHappyTimer, 0);
}

TEST(Board, EachModeEndsByItsOwnRule)
{
    struct Row {
        const char* name;
        int32_t level;
        // Ticks the player waits before serving everyone seated; -1 never serves.
        int32_t serveAfter;
        bool won;
        int32_t endMedal;
    };
    static const Row rows[] = {
        { "story served at once: won with gold", 0, 0, true, 3 },
        { "story never served: lost", 0, -1, false, 0 },
        { "Challenge: a lost customer ends the run", 2, -1, false, 0 },
        { "Relax: twenty serves", 3, 0, true, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoardWorld world(test::ModeLevels, test::BaconCustomers);
        world.items.SetPrice(ItemType::Bacon, test::BaconPrice);
        Board& board = world.Start(row.level);
        ASSERT_TRUE(world.started) << testing::PrintToString(world.host.loadErrors);
        // The hook serves before each tick. The limit stops a level that doesn't end by itself,
        // which the running check then reports.
        world.RunToEnd(100000, [&] {
            if (row.serveAfter < 0)
                return;
            for (const CustomerSlot& slot : board.GetSlots()) {
                // Customers with done set are passed over, so nobody is served twice.
                if (slot.customer && !slot.customer->done && slot.customer->walkStep == 0) {
                    RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
                    slot.customer->AcceptDrop(*bacon, false, nullptr);
                }
            }
        });
        EXPECT_FALSE(board.running);
        // Counts the calls, so a level that announced its end twice would fail here.
        EXPECT_EQ(world.host.endings, 1);
        EXPECT_EQ(world.host.endWon, row.won);
        EXPECT_EQ(world.host.endMedal, row.endMedal);
        if (row.level == 3) {
            EXPECT_EQ(board.roundServed, 20);
        }
        if (row.level == 2) {
            EXPECT_EQ(board.lost, 1);
            EXPECT_GT(board.challengeClock, 0);
            EXPECT_EQ(world.host.scores.size(), 1u);
        }
    }
}

// With the queue empty and no customer expected, only the carried item holds the level open. It
// does so for 301 checks, and check 302 ends the level.
TEST(Board, TheEndWaitsUpTo301TicksForTheCarriedItem)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(0);
    board.EditQueue().clear();
    board.expected = 0;
    // This pointer owns the item for the whole loop; the board is handed only a raw pointer.
    RefPtr<Item> held(CreateItem(ItemType::Bacon));
    board.SetCarriedItem(held.Get());
    int32_t checks = 0;
    while (board.running && checks < 1000) {
        board.CheckLevelEnd();
        ++checks;
    }
    EXPECT_EQ(checks, 302);
}

TEST(Board, TheRunStateCarriesMoneyRoundAndClosedSeatsIntoTheNextChallengeRound)
{
    BoardWorld world(test::ModeLevels, test::BaconCustomers);
    Board& board = world.Start(2);
    ASSERT_TRUE(world.started);
    board.money = 345;
    board.served = 7;
    board.roundNumber = 2;
    board.allHappyTimer = 40;
    board.EditSlots()[1].closedAt = 10;
    board.EditSlots()[1].closedFor = 600;
    board.SaveRunState();
    EXPECT_EQ(world.profile.run.money, 345);
    EXPECT_EQ(world.profile.run.round, 2);

    // Start destroys the previous board, so the first reference must not be used from here on. The
    // saved run survives because it lives in the profile.
    Board& next = world.Start(2);
    ASSERT_TRUE(world.started);
    EXPECT_EQ(next.money, 345);
    EXPECT_EQ(next.served, 7);
    EXPECT_EQ(next.roundNumber, 2);
    // Each timer waits the level's first customer delay longer.
    EXPECT_EQ(next.allHappyTimer, 40 + 150);
    // Only the length grows: 600 becomes 750 while closedAt stays at 10, so the ticks left go from
    // 590 to 740.
    EXPECT_EQ(next.GetSlots()[1].closedFor, 600 + 150);
    EXPECT_EQ(next.GetSlots()[1].closedAt, 10);
}

} // namespace Vorn
