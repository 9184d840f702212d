/*
 * Checks the tip meter and its robot, the robot that stocks the conveyor belt, and the powerups
 * offered on belt items. A test either builds a Kitchen, which ties board, belt, robot and meter
 * together, or a bare TipMeter with no board when only the meter's own arithmetic matters. Most
 * tests walk a table of rows and build a new fixture for each row, so no state passes from one row
 * to the next. The usual order is to seat or queue customers, put items on the belt, then run
 * ticks by hand and look at the result. Nothing moves unless a test calls Update, MoveItems or
 * Tick, which is why exact tick counts can be expected.
 */
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/TipMeter.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/RobotItem.h"
#include "game/levels/LevelDef.h"

#include "tests/game/board/BeltFixtures.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/KitchenFixture.h"
#include "tests/game/board/PictureScope.h"
#include "tests/game/board/StationHelpers.h"

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

namespace {

using test::Kitchen;

// Sets only the two meter values, so whatever else a LevelDef holds keeps its defaults. The first
// is the tip total that fills the meter, the second the seconds a full meter takes to drain, with
// 0 for no drain.
LevelDef MeterLevel(int32_t full, int32_t dec)
{
    LevelDef level;
    level.tipMeterFull = full;
    level.tipMeterDec = dec;
    return level;
}

using test::Tick;

} // namespace

// Each row sets up demand (seated and coming customers) and supply (belt, player's hand, robot's
// queue), then runs a single robot update. The robot should bring demand minus supply: with bacon
// and lettuce wanted and bacon on the belt, it brings lettuce.
TEST(ChefTron, TheRobotBringsWhatTheCustomersMissAndTheKitchenLacks)
{
    struct Row {
        const char* name;
        std::vector<int32_t> seated;
        std::vector<int32_t> coming;
        std::vector<int32_t> onBelt;
        // The item the player holds. It counts as supply, so the robot must not fetch a second
        // one.
        int32_t inHand;
        // An item handed to the robot beforehand. It goes ahead of the robot's own choice, so the
        // cheese comes even though the seated customer lacks bacon.
        int32_t queued;
        // ItemTypeNone: nothing.
        int32_t carried;
    };
    static const Row rows[] = {
        { "a seated customer's missing item", { ItemType::Bacon }, {}, {}, ItemType::None, ItemType::None, ItemType::Bacon },
        { "nothing while the belt holds it", { ItemType::Bacon }, {}, { ItemType::Bacon }, ItemType::None, ItemType::None, ItemType::None },
        { "nothing while the player holds it", { ItemType::Bacon }, {}, {}, ItemType::Bacon, ItemType::None, ItemType::None },
        { "the part the belt lacks", { ItemType::Bacon, ItemType::Lettuce }, {}, { ItemType::Bacon }, ItemType::None, ItemType::None, ItemType::Lettuce },
        { "what the next customer will want", {}, { ItemType::Tomato }, {}, ItemType::None, ItemType::None, ItemType::Tomato },
        { "nothing for nobody", {}, {}, {}, ItemType::None, ItemType::None, ItemType::None },
        { "a queued item first", { ItemType::Bacon }, {}, {}, ItemType::None, ItemType::Cheese, ItemType::Cheese },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        // An empty list means no customer at all, rather than a customer with an empty order.
        if (!row.seated.empty())
            kitchen.Seat(0, row.seated);
        if (!row.coming.empty())
            kitchen.board->EditQueue().push_back(kitchen.MakeCustomer(row.coming));
        for (int32_t type : row.onBelt)
            kitchen.OnBelt(type, 300);
        if (row.inHand != ItemType::None)
            kitchen.board->SetCarriedItem(test::NewKitchenItem(row.inHand).Get());
        if (row.queued != ItemType::None)
            kitchen.robot->QueueItem(*test::NewKitchenItem(row.queued));

        // One update is enough for the robot to choose and pick up. The whole scene has to stand
        // before it, because the choice depends on what is on the belt and in the hand at that
        // moment.
        kitchen.robot->Update();
        Item* carried = kitchen.robot->GetCarried();
        // An empty hand is compared as ItemType::None, so one column covers both outcomes and a
        // null pointer is not read.
        EXPECT_EQ(carried != nullptr ? carried->type : ItemType::None, row.carried);
        if (carried == nullptr) {
            EXPECT_EQ(kitchen.robot->delay, Kitchen::Spacing) << "with nothing to bring the robot waits a spacing";
        }
    }
}

// The belt's remaining places are rationed. Goods for customers still to come may be brought only
// while more than two places are free, and the last place is left for something a seated customer
// lacks. With 5 others plus the bacon, 6 of 9 places are taken, 3 are free, and tomato or cheese
// may come; with 6 others only 2 are free and nothing is brought.
TEST(ChefTron, TheBeltsLastPlacesAreKeptForWhatTheSeatedCustomersLack)
{
    struct Row {
        const char* name;
        std::vector<int32_t> seated;
        // Belt items besides the seated customer's bacon, closed up at the end of the belt.
        int32_t others;
        // What the robot may bring; empty: nothing.
        std::vector<int32_t> allowed;
        // The first of the others, when not onions.
        int32_t firstOther = ItemType::Onions;
    };
    // The belt takes nine items. The customers still to come want tomato and cheese.
    static const Row rows[] = {
        { "one place left, a seated customer lacks lettuce", { ItemType::Bacon, ItemType::Lettuce }, 7, { ItemType::Lettuce } },
        { "one place left, the seated customers lack nothing", { ItemType::Bacon }, 7, {} },
        // What is stocked for customers still to come leaves the last two places free.
        { "two places left, nothing stocked ahead", { ItemType::Bacon }, 6, {} },
        { "three places left, one stocked ahead", { ItemType::Bacon }, 5, { ItemType::Tomato, ItemType::Cheese } },
        // A second lettuce would close the line with no tomato on it.
        { "one place left, a seated customer lacks a second lettuce and the tomato",
          { ItemType::Bacon, ItemType::Lettuce, ItemType::Lettuce, ItemType::Tomato }, 7, { ItemType::Tomato }, ItemType::Lettuce },
        { "two places left, a seated customer lacks a second lettuce and the tomato",
          { ItemType::Bacon, ItemType::Lettuce, ItemType::Lettuce, ItemType::Tomato }, 6,
          { ItemType::Lettuce, ItemType::Tomato, ItemType::Cheese }, ItemType::Lettuce },
    };
    // Every row runs under 20 seeds, since one lucky draw could hide a wrong choice. The nested
    // traces name both the row and the seed of a failure.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The robot's choice draws from the program's generator: every seed must keep to the rule.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(seed);
            Kitchen kitchen;
            kitchen.Seat(0, row.seated);
            kitchen.board->EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Tomato }));
            kitchen.board->EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Cheese }));
            // The bound is inclusive: item 0 is the seated customer's bacon and the others follow
            // it. For others = 7 that makes 8 items and leaves one of the nine places.
            for (int32_t i = 0; i <= row.others; ++i) {
                kitchen.OnBelt(i == 0 ? ItemType::Bacon : i == 1 ? row.firstOther : ItemType::Onions, 0);
                // Each item is moved along before the next one enters at 0, so that the items
                // close up at the end and the free places are left at the start.
                for (int32_t move = 0; move < 60; ++move)
                    kitchen.belt->MoveItems();
            }
            // Guards the setup: if an item had combined with another or left the belt, the number
            // of free places would not be the one the row names.
            ASSERT_EQ(static_cast<int32_t>(kitchen.belt->GetItems().size()), row.others + 1);
            // Seeded after the setup and right before the update, so that random draws made while
            // building the kitchen cannot shift the robot's choice for a given seed.
            SRand(seed);
            kitchen.robot->Update();
            const Item* carried = kitchen.robot->GetCarried();
            if (row.allowed.empty()) {
                // The streamed message is evaluated only when the check fails, and then carried is
                // not null, so reading its type here does not dereference a null pointer.
                EXPECT_EQ(carried, nullptr) << "brought type " << carried->type;
            } else {
                // Must stop the test on failure, because the next check reads the item's type.
                ASSERT_NE(carried, nullptr);
                EXPECT_NE(std::find(row.allowed.begin(), row.allowed.end(), carried->type), row.allowed.end())
                    << "brought type " << carried->type;
            }
        }
    }
}

namespace {

// Fills the kitchen's belt with items of the types, the first farthest along, closed up at its end.
void FillBelt(Kitchen& kitchen, const std::vector<int32_t>& types)
{
    for (const int32_t type : types) {
        kitchen.OnBelt(type, 0);
        // The item has to travel up to the ones before it before the next enters at 0; otherwise
        // the items would not stand closed up and nine of them might not fill the belt.
        for (int32_t move = 0; move < 60; ++move)
            kitchen.belt->MoveItems();
    }
}

std::vector<int32_t> BeltTypes(const Kitchen& kitchen)
{
    // The belt keeps its newest item first and the farthest one last. Reading it backwards gives
    // farthest first, the same order FillBelt takes, so the two lists can be compared directly.
    std::vector<int32_t> types;
    for (auto item = kitchen.belt->GetItems().rbegin(); item != kitchen.belt->GetItems().rend(); ++item)
        types.push_back((*item)->type);
    return types;
}

} // namespace

// A line standing full of what no order uses keeps the robot from bringing what a seated customer
// lacks: the robot takes the farthest such item off, and only when a seated customer lacks
// something. What the seated customers and the next ones to come use stays; of what only those
// to come use, one gives way when the belt carries none of a kind a seated customer lacks.
TEST(ChefTron, AFullLineOfWhatNoOrderUsesMakesRoomForWhatASeatedCustomerLacks)
{
    // Short names keep the nine-item belts readable as rows of letters in the table.
    constexpr int32_t B = ItemType::Bacon;
    constexpr int32_t O = ItemType::Onions;
    constexpr int32_t T = ItemType::Tomato;
    constexpr int32_t L = ItemType::Lettuce;
    struct Row {
        const char* name;
        std::vector<int32_t> seated;
        std::vector<std::vector<int32_t>> coming;
        // Farthest first; nine fill the belt.
        std::vector<int32_t> belt;
        // The belt afterwards, farthest first.
        std::vector<int32_t> after;
    };
    static const Row rows[] = {
        { "onions nobody orders, bacon lacking: the farthest onion goes", { B }, {}, { O, O, O, O, O, O, O, O, O },
          { O, O, O, O, O, O, O, O } },
        { "the seated customers lack nothing: the belt stays", { B }, {}, { O, O, B, O, O, O, O, O, O },
          { O, O, B, O, O, O, O, O, O } },
        { "nobody seated: the belt stays", {}, {}, { O, O, O, O, O, O, O, O, O }, { O, O, O, O, O, O, O, O, O } },
        { "the next customers' tomatoes stay, the farthest onion goes", { B }, { { T }, { T } }, { T, O, T, O, O, O, O, O, O },
          { T, T, O, O, O, O, O, O } },
        { "the seated customer's tomato stays", { L, T }, {}, { T, O, O, O, O, O, O, O, O }, { T, O, O, O, O, O, O, O } },
        { "only customers to come use them, and no bacon rides: a tomato goes", { B }, { { T, T, T, T, T, T, T, T, T } },
          { T, T, T, T, T, T, T, T, T }, { T, T, T, T, T, T, T, T } },
        { "the fourth customer to come keeps nothing", { B }, { { O }, { O }, { O }, { T } }, { T, O, O, O, O, O, O, O, O },
          { O, O, O, O, O, O, O, O } },
    };
    // Customers are seated and queued before the belt is filled, and the robot is never updated
    // here. ClearUnusedItem is called directly, so what changes on the belt comes from that one
    // call.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        if (!row.seated.empty())
            kitchen.Seat(0, row.seated);
        for (const std::vector<int32_t>& order : row.coming)
            kitchen.board->EditQueue().push_back(kitchen.MakeCustomer(order));
        FillBelt(kitchen, row.belt);
        // Confirms that the belt holds the row's items in the row's order. The next check makes
        // sure it is really full, the situation in which clearing a place matters.
        ASSERT_EQ(BeltTypes(kitchen), row.belt);
        ASSERT_FALSE(kitchen.belt->CanAcceptNewItem());
        // The call should report true exactly when an item was taken off, which the row shows by a
        // shorter list afterwards. Comparing the types next also tells which item went: T, O, T,
        // O... becomes T, T, O..., so the first onion left and not the first tomato.
        EXPECT_EQ(kitchen.robot->ClearUnusedItem(), row.after.size() < row.belt.size());
        EXPECT_EQ(BeltTypes(kitchen), row.after);
    }
}

// The player may be about to click the item under the pointer: the robot takes another.
TEST(ChefTron, TheRobotTakesNoItemThePlayerPointsAt)
{
    Kitchen kitchen;
    kitchen.belt->OnAddedToBoard(*kitchen.board);
    kitchen.Seat(0, { ItemType::Bacon });
    FillBelt(kitchen, std::vector<int32_t>(9, ItemType::Onions));
    // The last entry is the item farthest along, the one the robot would take first if the pointer
    // were elsewhere. Only its address is compared after the call.
    const Item& farthest = *kitchen.belt->GetItems().back();
    Rect picture;
    farthest.GetBounds(picture);
    // A picture without width has no middle to point at, and the pointer would then protect
    // nothing.
    ASSERT_GT(picture.width, 0);
    kitchen.board->MouseMove(picture.x + picture.width / 2, picture.y + picture.height / 2);
    // The robot must still clear a place, only not this one: eight items remain and the farthest
    // is the same object as before.
    ASSERT_TRUE(kitchen.robot->ClearUnusedItem());
    EXPECT_EQ(kitchen.belt->GetItems().back().Get(), &farthest);
    EXPECT_EQ(kitchen.belt->GetItems().size(), 8u);
}

// The robot waits with an onion nobody seated wants for room on a full line, while a seated
// customer lacks bacon, which no belt item is: the onion in its hand gives way to bacon.
TEST(ChefTron, TheItemWaitingForRoomGivesWayToWhatASeatedCustomerLacks)
{
    struct Row {
        const char* name;
        std::vector<int32_t> seated;
        // The item the robot already holds when the last place is taken.
        int32_t waiting;
        // What the robot holds after ten more ticks. It swaps only if a seated customer lacks
        // something and nobody seated wants the held item; in the last row the lettuce is already
        // on the belt, so nothing is lacking and the onion stays.
        int32_t afterwards;
    };
    static const Row rows[] = {
        { "an onion nobody seated wants", { ItemType::Bacon }, ItemType::Onions, ItemType::Bacon },
        { "an onion a seated customer wants too", { ItemType::Bacon, ItemType::Onions }, ItemType::Onions, ItemType::Onions },
        { "nothing lacking", { ItemType::Lettuce }, ItemType::Onions, ItemType::Onions },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        kitchen.Seat(0, row.seated);
        // Lettuce closed up at the belt's end, leaving one place at the start.
        while (kitchen.belt->PlacesLeft(*test::NewKitchenItem(ItemType::Lettuce), 2) > 1)
            FillBelt(kitchen, { ItemType::Lettuce });
        // Queuing makes the robot pick up this very item, whatever the customers want. Left to
        // choose, it would fetch the bacon at once and there would be nothing to swap.
        kitchen.robot->QueueItem(*test::NewKitchenItem(row.waiting));
        kitchen.robot->Update();
        ASSERT_NE(kitchen.robot->GetCarried(), nullptr);
        // Another item takes that place while the robot's is on its way.
        kitchen.belt->AddItemAtStart(*test::NewKitchenItem(ItemType::Lettuce));
        for (int32_t tick = 0; tick < 10; ++tick)
            kitchen.robot->Update();
        ASSERT_NE(kitchen.robot->GetCarried(), nullptr);
        EXPECT_EQ(kitchen.robot->GetCarried()->type, row.afterwards);
    }
}

// Running on: the robot clears a place and brings the bacon into it.
TEST(ChefTron, ARobotFacingAFullLineOfWhatNobodyUsesBringsWhatIsLacking)
{
    Kitchen kitchen;
    kitchen.Seat(0, { ItemType::Bacon });
    FillBelt(kitchen, std::vector<int32_t>(9, ItemType::Onions));
    bool bacon = false;
    // Runs robot and belt together until bacon shows up on the belt. The limit of 500 ticks turns
    // a robot that never clears a place into a failed check instead of an endless loop.
    for (int32_t tick = 0; tick < 500 && !bacon; ++tick) {
        kitchen.robot->Update();
        kitchen.belt->MoveItems();
        bacon = std::any_of(kitchen.belt->GetItems().begin(), kitchen.belt->GetItems().end(),
                            [](const RefPtr<Item>& item) { return item->type == ItemType::Bacon; });
    }
    EXPECT_TRUE(bacon);
}

// Marking the customer as gone is not enough by itself: the slot's update counts the loss and
// makes the robot glance away. The glance lasts 200 ticks, after which the eyes head back to their
// rest position.
TEST(ChefTron, ALostCustomerTurnsTheRobotsEyesAway)
{
    Kitchen kitchen;
    RefPtr<Customer> customer = kitchen.Seat(0, { ItemType::Bacon });
    customer->gone = true;
    kitchen.board->EditSlots()[0].Update();
    EXPECT_EQ(kitchen.board->lost, 1);
    EXPECT_EQ(kitchen.robot->glanceTicks, 200);
    EXPECT_EQ(kitchen.robot->eyeTarget, 0);
    for (int32_t i = 0; i < 200; ++i)
        kitchen.robot->Update();
    EXPECT_EQ(kitchen.robot->eyeTarget, ChefTron::EyeRest);
    // A value of 1 after exactly 200 updates means the eyes were at 0 until the glance ran out,
    // and that the update which ended it also made the first step back.
    EXPECT_EQ(kitchen.robot->eyeValue, 1) << "the eyes stayed turned and now turn back a step a tick";
}

TEST(ConveyorBelt, TheBoardOffersPowerupsOnBeltItemsAndServingOneAppliesIt)
{
    // A Relax level, where Money needs no menu category: offered every tick, for 2 seconds on
    // the belt, worth 25.
    static const char* const levels =
        "<Mode id=\"M1\">Cola</Mode>\n"
        "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" LayoutFileDinner=\"d.xml\" "
        "CustomerFile=\"c.xml\" CustomerId=\"Root\" Seed=\"5\"/>\n"
        "<Level id=\"Calm\" Stage=\"13\" Mode=\"Relax\" ModeItems=\"M1\" CustomerId=\"Endless\" "
        "PowerupFreq_Money=\"1\" PowerupDuration_Money=\"2\" PowerupLevel_Money=\"25\"/>\n";
    // Index 2 in the powerup arrays below is Money. Its duration of 2 seconds appears there as
    // 200, at 100 ticks a second.
    Kitchen kitchen(levels);
    Board& board = *kitchen.board;
    ASSERT_TRUE(kitchen.world.started);
    SetBeltSpacing(40);
    // Money needs ten riding items; 40 points apart they do not overlap and combine.
    for (int32_t i = 0; i < 9; ++i)
        kitchen.OnBelt(ItemType::Bacon, 400 - 40 * i);
    board.EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Bacon }));
    board.OfferPowerups();
    for (const RefPtr<Item>& item : kitchen.belt->GetItems())
        EXPECT_EQ(item->powerupLevels[2], 0) << "not on nine items";
    kitchen.OnBelt(ItemType::Bacon, 40);
    board.OfferPowerups();

    // Finds the item that got the offer, since which of the ten it falls on is not fixed here.
    Item* marked = nullptr;
    for (const RefPtr<Item>& item : kitchen.belt->GetItems()) {
        if (item->powerupLevels[2] != 0)
            marked = item.Get();
    }
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->powerupLevels[2], 200);
    // The recorded tick is the one on which the offer ends, not the one on which it was made.
    EXPECT_EQ(board.lastOfferTick[2], board.levelTick + 200);

    RefPtr<Customer> customer = kitchen.Seat(0, { ItemType::Bacon });
    // Serving the marked item to a customer who wants bacon is what pays out: the level's 25 ends
    // up in the board's money powerup.
    ASSERT_TRUE(customer->AcceptDrop(*marked, false, nullptr));
    EXPECT_EQ(board.powerupMoney, 25);
}

// Fill is the sum of tips divided by the full amount, held at 1 at most: 30 + 20 of 200 gives
// 0.25, and 1200 of 1000 gives 1. No ticks run, so the decay of 60 does not enter into it.
TEST(TipMeter, TipsFillTheMeterByTheLevelsFullAmount)
{
    struct Row {
        const char* name;
        int32_t full;
        std::vector<int32_t> tips;
        float fill;
    };
    static const Row rows[] = {
        { "a tip of 50 of 1000", 1000, { 50 }, 0.05f },
        { "tips add up", 200, { 30, 20 }, 0.25f },
        { "never past full", 1000, { 600, 600 }, 1.0f },
        { "a full amount of 0 counts as 1", 0, { 1 }, 1.0f },
        { "a negative full amount counts as 1", -5, { 0 }, 0.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TipMeter> meter(new TipMeter(nullptr));
        meter->SetLevelParams(MeterLevel(row.full, 60));
        // The amount is raised to at least 1, so the division stays valid for levels that give 0
        // or a negative number.
        EXPECT_GE(meter->fullAmount, 1.0f);
        for (int32_t tip : row.tips)
            meter->AddTip(tip);
        EXPECT_FLOAT_EQ(meter->GetFill(), row.fill);
    }
}

// The decay is the number of seconds a whole meter lasts. At 100 ticks a second, 60 seconds are
// 6000 ticks, so 600 ticks take off 0.1 and 0.5 becomes 0.4. A decay of 0 means no drain.
TEST(TipMeter, TheMeterDrainsByItsDecayButNotWhenFull)
{
    struct Row {
        const char* name;
        int32_t dec;
        float start;
        int32_t ticks;
        float fill;
    };
    // In the third row a whole meter lasts 500 ticks, so 0.02 is gone after 10; the other 990 show
    // that the fill stops at 0 and does not go negative.
    static const Row rows[] = {
        { "a tenth of a meter in 6 of 60 seconds", 60, 0.5f, 600, 0.4f },
        { "no decay", 0, 0.5f, 600, 0.5f },
        { "down to empty and no further", 5, 0.02f, 1000, 0.0f },
        { "a full meter keeps its fill", 60, 1.0f, 600, 1.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<TipMeter> meter(new TipMeter(nullptr));
        meter->SetLevelParams(MeterLevel(1000, row.dec));
        if (row.start >= 1.0f)
            meter->MakeReady(true);
        else
            meter->SetFill(row.start);
        Tick(*meter, row.ticks);
        // The fill is lowered a little on each tick, so rounding errors add up and an exact
        // comparison would be too strict.
        EXPECT_NEAR(meter->GetFill(), row.fill, 0.0005f);
    }
}

// The shown fill runs behind the real one. The tip lifts the real fill from 0.5 to 1 at once, but
// the display climbs 0.01 a tick, and the robot wakes only after the display is full.
TEST(TipMeter, TheDisplayCatchesUpThenTheRobotActivatesAndRises)
{
    RefPtr<TipMeter> meter(new TipMeter(nullptr));
    meter->SetLevelParams(MeterLevel(1000, 0));
    meter->SetFill(0.5f);
    meter->AddTip(500);
    struct Step {
        int32_t ticks;
        bool shownFull;
        bool active;
        bool ready;
    };
    // 50 ticks to show the jump from 0.5 to 1, 20 more to the beep, 18 more to rise.
    static const Step steps[] = {
        { 49, false, false, false }, { 1, true, false, false }, { 19, true, false, false },
        { 1, true, true, false },    { 17, true, true, false }, { 1, true, true, true },
    };
    int32_t elapsed = 0;
    // The ticks in the table are steps from the previous row, checked just before and at each
    // change: 49 and 50 for the display, 69 and 70 for the robot becoming active, 87 and 88 for it
    // being ready.
    for (const Step& step : steps) {
        Tick(*meter, step.ticks);
        elapsed += step.ticks;
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(meter->shownFill >= 1.0f, step.shownFull);
        EXPECT_EQ(meter->IsRobotActive(), step.active);
        EXPECT_EQ(meter->IsRobotReady(), step.ready);
    }
    EXPECT_TRUE(meter->TakeItem(*meter->GetDockedRobot())) << "the ready robot can be taken";
}

// A ready robot left alone for 2000 ticks makes the meter call on the next tick, but only if there
// is still a customer to serve. The two checks sit on either side of that limit.
TEST(TipMeter, AFullIdleMeterCallsForAttentionWhileCustomersRemain)
{
    struct Row {
        const char* name;
        bool customerComing;
        int32_t attentionAt2001;
    };
    static const Row rows[] = {
        { "a customer still to come", true, TipMeter::AttentionTicks },
        { "nobody left", false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        if (row.customerComing)
            kitchen.board->EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Bacon }));
        kitchen.meter->MakeReady(true);
        Tick(*kitchen.meter, 2000);
        EXPECT_EQ(kitchen.meter->attention, 0);
        Tick(*kitchen.meter, 1);
        EXPECT_EQ(kitchen.meter->attention, row.attentionAt2001);
    }
}

// Follows one whole trip: taken from the dock, given to a customer, past the belt for the missing
// bacon, to the customer, and home. A full amount of 100 makes the single customer's tip visible
// in the fill at the end.
TEST(TipMeter, TheRobotFetchesTheOrderDeliversItAndFliesHome)
{
    Kitchen kitchen;
    kitchen.meter->SetLevelParams(MeterLevel(100, 0));
    RefPtr<Customer> customer = kitchen.Seat(0, { ItemType::Bacon });
    RefPtr<Item> bacon = kitchen.OnBelt(ItemType::Bacon, 200);
    kitchen.meter->MakeReady(true);
    RefPtr<Item> robot = kitchen.meter->TakeItem(*kitchen.meter->GetDockedRobot());
    ASSERT_TRUE(robot);
    // The robot has just been taken, so the dock is empty and the bacon is refused for what it is,
    // not for lack of room.
    EXPECT_FALSE(kitchen.meter->AcceptDrop(*test::NewKitchenItem(ItemType::Bacon), true, nullptr)) << "only the robot docks";

    // A second reference. AcceptDrop clears the hand it is given, while robot keeps the item alive
    // for the position checks after the flight.
    RefPtr<Item> hand = robot;
    ASSERT_TRUE(customer->AcceptDrop(*robot, false, &hand));
    EXPECT_FALSE(hand) << "the robot left the hand";
    EXPECT_TRUE(customer->robotClaimed);
    // The route lists the belt items to collect, here the one bacon, and is planned as soon as the
    // customer accepts the robot.
    ASSERT_EQ(kitchen.meter->GetRoute().size(), 1U);
    EXPECT_EQ(kitchen.meter->GetRoute().front().Get(), bacon.Get());
    EXPECT_TRUE(kitchen.meter->IsBusy());

    struct Step {
        int32_t tick;
        bool baconOnBelt;
        bool served;
        bool docked;
    };
    // 10 ticks to the bacon, 20 to the customer, 60 home.
    static const Step steps[] = {
        { 9, true, false, false }, { 10, false, false, false }, { 29, false, false, false },
        { 30, false, true, false }, { 89, false, true, false }, { 90, false, true, true },
    };
    int32_t tick = 0;
    for (const Step& step : steps) {
        // These ticks are counted from the start of the trip, so only the difference to the last
        // row is run. Each stop is checked one tick before and at its arrival: 10, then 10 + 20 =
        // 30, then 30 + 60 = 90.
        Tick(*kitchen.meter, step.tick - tick);
        tick = step.tick;
        SCOPED_TRACE(tick);
        EXPECT_EQ(kitchen.OnBelt(*bacon), step.baconOnBelt);
        EXPECT_EQ(customer->done, step.served);
        EXPECT_EQ(kitchen.meter->GetDockedRobot() != nullptr, step.docked);
        EXPECT_LT(kitchen.meter->shownFill, 1.0f) << "the robot's use is spent: the meter does not show it ready";
    }
    EXPECT_FALSE(customer->robotClaimed);
    EXPECT_FALSE(kitchen.meter->IsRobotActive());
    EXPECT_FALSE(kitchen.meter->IsBusy());
    EXPECT_EQ(robot->x, 40.0f);
    EXPECT_EQ(robot->y, 192.0f);
    // The customer's tip came while the robot was away; it is what the meter holds now.
    EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), std::min(static_cast<float>(customer->tip) / 100.0f, 0.9f));
}

// Tips earned during the trip are set aside and become the fill when the robot docks, capped at
// 0.9 so that the meter does not come back full. 1300 of 1000 comes back as 0.9, while 400 comes
// back as 0.4 plus the customer's own tip.
TEST(TipMeter, TipsWhileTheRobotIsAwayComeBackAsAtMostNineTenths)
{
    struct Row {
        int32_t tips;
        float fill;
    };
    static const Row rows[] = { { 1300, 0.9f }, { 400, 0.4f }, { 0, 0.0f } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tips);
        Kitchen kitchen;
        kitchen.meter->SetLevelParams(MeterLevel(1000, 0));
        RefPtr<Customer> customer = kitchen.Seat(0, { ItemType::Bacon });
        kitchen.meter->MakeReady(true);
        RefPtr<Item> robot = kitchen.meter->TakeItem(*kitchen.meter->GetDockedRobot());
        ASSERT_TRUE(customer->AcceptRobot(*robot, false));
        kitchen.meter->AddTip(row.tips);
        EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), 1.0f) << "the meter stays full while its robot is out";
        // The route is empty: straight to the customer (20 ticks' worth of legs) and home.
        for (int32_t i = 0; i < 200 && kitchen.meter->GetDockedRobot() == nullptr; ++i)
            kitchen.meter->Update();
        ASSERT_NE(kitchen.meter->GetDockedRobot(), nullptr);
        const float tip = static_cast<float>(customer->tip) / 1000.0f;
        // The served customer tips too, and that amount comes on top of the row's before the cap
        // is applied.
        EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), std::min(row.fill + tip, 0.9f));
    }
}

// One click sends the robot to every seated customer with an open item, and it serves just one
// item to each. Two customers with two items and one with nothing open show both sides of that
// rule.
TEST(TipMeter, TheRaisedMetersButtonServesOneItemOfEveryone)
{
    Kitchen kitchen;
    kitchen.meter->SetRaised(true);
    RefPtr<Customer> first = kitchen.Seat(0, { ItemType::Bacon, ItemType::Lettuce });
    RefPtr<Customer> second = kitchen.Seat(1, { ItemType::Tomato, ItemType::Cheese });
    RefPtr<Customer> finished = kitchen.Seat(2, { ItemType::Bacon });
    // Marks the only item as served by hand, so this customer is still seated but has nothing left
    // to claim.
    finished->firstOrder.front().served = 1;
    kitchen.meter->MakeReady(true);

    EXPECT_FALSE(kitchen.meter->OnClick(100, 100)) << "outside the button";
    EXPECT_TRUE(kitchen.meter->IsMouseOver(5, 200));
    ASSERT_TRUE(kitchen.meter->OnClick(5, 200));
    EXPECT_EQ(kitchen.meter->GetDockedRobot(), nullptr);
    EXPECT_TRUE(first->robotClaimed);
    EXPECT_TRUE(second->robotClaimed);
    EXPECT_FALSE(finished->robotClaimed) << "nothing open to claim";

    for (int32_t i = 0; i < 500 && kitchen.meter->GetDockedRobot() == nullptr; ++i)
        kitchen.meter->Update();
    ASSERT_NE(kitchen.meter->GetDockedRobot(), nullptr);
    // The first item is served and the second is not, so the orders stay unfinished. The claims
    // must be released after the trip.
    for (Customer* customer : { first.Get(), second.Get() }) {
        EXPECT_FALSE(customer->robotClaimed);
        EXPECT_EQ(customer->firstOrder[0].served, 1) << "the first open item";
        EXPECT_EQ(customer->firstOrder[1].served, 0);
        EXPECT_FALSE(customer->done);
    }
}

TEST(TipMeter, TheDockedRobotStandsAtTheHomeOfTheMetersHeight)
{
    // The layout places the meter, and its robot, before the level start decides the height.
    Kitchen kitchen;
    Item* robot = kitchen.meter->GetDockedRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_FLOAT_EQ(robot->y, 192.0f);
    kitchen.meter->SetRaised(true);
    EXPECT_FLOAT_EQ(robot->x, 40.0f);
    EXPECT_FLOAT_EQ(robot->y, 172.0f) << "raised: the robot stands 20 pixels higher";
    // Lowering the meter again has to bring back 192 exactly, which would not happen if the 20
    // pixels were added up at each change.
    kitchen.meter->SetRaised(false);
    EXPECT_FLOAT_EQ(robot->y, 192.0f);
}

TEST(TipMeter, TheRaisedMetersButtonShowsWhileTheRobotRisesOrTheMeterIsDisabled)
{
    // A button of three 10-pixel rows, each pixel opaque green.
    const std::unique_ptr<MemoryImage> button = test::SolidImage(20, 30, 0xFF00FF00u);
    button->rows = 3;
    // Declared after the picture it points to, so it is destroyed first and does not outlive that
    // picture.
    const test::PictureScope scope(IMAGE_CHEFBOT_20_BUTTON_ID, button.get());
    struct Row {
        const char* name;
        bool ready;
        bool enabled;
        bool taken;
        bool shown;
    };
    static const Row rows[] = {
        { "the robot sunk in", false, true, false, false },
        { "the robot risen", true, true, false, true },
        { "the robot sunk in, the meter disabled", false, false, false, true },
        { "the robot taken out of the meter", true, true, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        kitchen.meter->SetRaised(true);
        // MakeReady brings the robot up at once, without the ticks for the display and the rise.
        // Otherwise the robot stays sunk in.
        if (row.ready)
            kitchen.meter->MakeReady(true);
        kitchen.meter->SetEnabled(row.enabled);
        if (row.taken) {
            ASSERT_TRUE(kitchen.meter->TakeItem(*kitchen.meter->GetDockedRobot()));
        }
        MemoryImage canvas;
        canvas.Create(100, 300);
        Graphics g(&canvas);
        kitchen.meter->Draw(g);
        // The button's first row stands at (9, 209).
        const uint32_t pixel = canvas.GetBits()[214 * 100 + 15];
        EXPECT_EQ(((pixel >> 8) & 0xFFu) > 0xF0u, row.shown) << std::hex << pixel;
    }
}

TEST(TipMeter, OnlyAFullMeterLooksFullAndItsCallsNeverShowItEmpty)
{
    // Eleven 6 x 6 cels, one above the other; cel n is blue 20 (n + 1), so a pixel names its cel
    // (blending may round a step off).
    constexpr int32_t CelSize = 6;
    const std::unique_ptr<MemoryImage> meterPicture = test::SolidImage(CelSize, 11 * CelSize, 0);
    for (int32_t cel = 0; cel < 11; ++cel)
        std::fill_n(meterPicture->GetBits() + cel * CelSize * CelSize, CelSize * CelSize,
                    0xFF000000u | static_cast<uint32_t>(20 * (cel + 1)));
    // The cels were written straight into the pixel buffer, so the image has to be told that its
    // contents changed before it is drawn.
    meterPicture->BitsChanged();
    meterPicture->rows = 11;
    const test::PictureScope scope(IMAGE_CHEFBOT_METER_ID, meterPicture.get());
    struct Row {
        const char* name;
        float fill;
        int32_t attention;
        int32_t fullBlink;
        int32_t cel;
        bool glow;
    };
    // The cel follows the fill rounded down to tenths, so 0.95 still shows cel 9 and only a real
    // 1.0 reaches cel 10. The calls add a glow around the meter that comes and goes, while the cel
    // stays the full one.
    static const Row rows[] = {
        { "half full", 0.5f, 0, 0, 5, false },
        { "a tip short of full", 0.95f, 0, 0, 9, false },
        { "full", 1.0f, 0, 0, 10, false },
        { "full, calling for attention", 1.0f, 140, 0, 10, true },
        { "full, between two calls", 1.0f, 130, 0, 10, false },
        { "just filled, blinking", 1.0f, 0, 199, 10, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kitchen kitchen;
        if (row.fill >= 1.0f)
            kitchen.meter->MakeReady(true);
        else
            kitchen.meter->SetFill(row.fill);
        // Set after the fill, so these values replace whatever filling the meter left there. No
        // tick runs before drawing, so the counters are drawn exactly as the row gives them.
        kitchen.meter->attention = row.attention;
        kitchen.meter->fullBlink = row.fullBlink;
        MemoryImage canvas;
        canvas.Create(100, 300);
        Graphics g(&canvas);
        kitchen.meter->Draw(g);
        // The meter stands at (0, 209); its glow reaches 4 pixels around it.
        const auto blue = static_cast<int32_t>(canvas.GetBits()[212 * 100 + 2] & 0xFFu);
        // Half full means cel 5 and blue 120. Neighbouring cels lie 20 apart, so a tolerance of 2
        // cannot mistake one for another.
        EXPECT_NEAR(blue, 20 * (row.cel + 1), 2);
        // The pixel at (7, 212), just past the meter's right edge at column 5 and inside the
        // 4-pixel glow. The cels carry no green, so green here comes from the glow.
        const uint32_t beside = canvas.GetBits()[212 * 100 + CelSize + 1];
        EXPECT_EQ(((beside >> 8) & 0xFFu) > 0x20u, row.glow) << std::hex << beside;
    }
}

// Gathers the refusals in one kitchen whose own robot is docked and not active. A separate robot
// item is offered, so that each refusal comes from the customer or the meter and not from a
// missing robot.
TEST(TipMeter, TheRobotIsRefusedWhereItCannotServe)
{
    Kitchen kitchen;
    RefPtr<Customer> finished = kitchen.Seat(0, { ItemType::Bacon });
    finished->firstOrder.front().served = 1;
    RefPtr<Item> robot(new RobotItem());
    EXPECT_FALSE(kitchen.meter->ServeEveryone(*robot, true)) << "nobody with an open item";
    EXPECT_FALSE(kitchen.meter->SendRobot(*finished, *robot, false)) << "a finished order";

    RefPtr<Customer> twoOrders = kitchen.Seat(1, { ItemType::Bacon });
    // Copying the first order's item makes a second order that is still to come, which is enough
    // for the customer to turn the robot down.
    twoOrders->secondOrder.push_back(twoOrders->firstOrder.front());
    EXPECT_FALSE(twoOrders->AcceptRobot(*robot, true)) << "a second order still to come";
    EXPECT_FALSE(kitchen.meter->AcceptDrop(*robot, true, nullptr)) << "a robot is already docked";
    EXPECT_FALSE(kitchen.meter->OnClick(5, 200)) << "no button on a meter that is not raised";
    EXPECT_FALSE(kitchen.meter->TakeItem(*kitchen.meter->GetDockedRobot())) << "an inactive robot stays";
}

// The run state carries the fill and a separate full mark. The mark lets a restored full meter
// bring its robot back ready at once, without filling up and rising again.
TEST(TipMeter, AnEndlessRunKeepsTheMetersFillFromRoundToRound)
{
    struct Row {
        const char* name;
        float fill;
        bool full;
        // What a restored meter holds.
        float restored;
        // Whether the robot can be taken right after the restore, with no ticks run.
        bool ready;
    };
    static const Row rows[] = {
        { "an empty meter", 0.0f, false, 0.0f, false },
        { "a meter half full", 0.5f, false, 0.5f, false },
        { "a full meter comes back with its robot ready", 1.0f, true, 1.0f, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float saved = 0.0f;
        bool savedFull = false;
        {
            // This kitchen lives only inside the inner block. It is gone before the second one is
            // built, so the two saved values are all that passes between the rounds.
            Kitchen kitchen;
            if (row.full)
                kitchen.meter->MakeReady(true);
            else
                kitchen.meter->SetFill(row.fill);
            kitchen.board->SaveRunState();
            saved = kitchen.world.profile.run.meterFill;
            savedFull = kitchen.world.profile.run.meterFull;
        }
        EXPECT_FLOAT_EQ(saved, row.fill);
        EXPECT_EQ(savedFull, row.full);

        Kitchen kitchen;
        // Puts the values into the new kitchen's own profile first, since RestoreRunState reads
        // them from there.
        kitchen.world.profile.run.meterFill = saved;
        kitchen.world.profile.run.meterFull = savedFull;
        kitchen.board->RestoreRunState();
        EXPECT_FLOAT_EQ(kitchen.meter->GetFill(), row.restored);
        EXPECT_EQ(kitchen.meter->IsRobotReady(), row.ready);
    }
}

} // namespace Vorn
