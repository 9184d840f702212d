#include "game/board/Board.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/KitchenFixture.h"
#include "tests/game/board/PictureScope.h"

#include "game/board/Customer.h"
#include "game/board/stations/Toaster.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/BreakfastItem.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::SoundApp;
using test::TrayStation;

// A running story level with nobody left to come, and stations placed by the test.
struct InputWorld {
    InputWorld()
    {
        board.EditQueue().clear();
    }

    TrayStation& Add(int32_t atX, int32_t atY, std::vector<int32_t> accepts = {})
    {
        const RefPtr<TrayStation> station(new TrayStation(atX, atY, std::move(accepts)));
        board.AddStation(*station);
        return *station;
    }

    // A machine that takes items sent by right click.
    TrayStation& AddMachine(int32_t atX, int32_t atY, int32_t typeId)
    {
        TrayStation& machine = Add(atX, atY);
        machine.autoSendTarget = true;
        machine.typeId = typeId;
        return machine;
    }

    // A customer at the seat who wants one item of the type and has finished walking in.
    Customer& SeatWanting(size_t seat, int32_t type, int32_t ticksOnBoard)
    {
        return SeatWanting(seat, *RefPtr<Item>(CreateItem(type)), ticksOnBoard);
    }

    Customer& SeatWanting(size_t seat, Item& wanted, int32_t ticksOnBoard)
    {
        const RefPtr<Customer> customer(new Customer());
        customer->SetPatience(5000, 800);
        customer->AddOrderItem(wanted, false);
        board.EditSlots()[seat].Seat(customer.Get());
        customer->walkStep = 0;
        customer->ticksOnBoard = ticksOnBoard;
        return *customer;
    }

    void Click(int32_t px, int32_t py, int32_t clicks = 1)
    {
        board.MouseMove(px, py);
        board.UpdateHover();
        board.MouseDownClicks(px, py, clicks);
    }

    SoundApp app;
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    Board& board = world.Start(0);
};

std::vector<int> Sounds(std::initializer_list<ResourceId> ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

} // namespace

TEST(BoardInput, AClickTakesTheHoveredItemAndTheNextDropsItOnTheStationThatTakesIt)
{
    InputWorld w;
    ASSERT_TRUE(w.world.started);
    TrayStation& from = w.Add(100, 100);
    TrayStation& to = w.Add(300, 100, { ItemType::Bacon });
    Item& bacon = from.Hold(ItemType::Bacon);

    w.board.MouseMove(110, 95);
    w.board.UpdateHover();
    EXPECT_EQ(w.board.GetHoveredItem(), &bacon);
    EXPECT_EQ(w.board.GetHoveredStation(), &from);
    EXPECT_TRUE(bacon.highlighted);

    w.board.MouseDownClicks(110, 95, 1);
    ASSERT_EQ(w.board.GetCarriedItem(), &bacon);
    EXPECT_EQ(from.held.Get(), nullptr);
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_PICKUP_ID }));

    // Carried on the pointer; the station under it is asked in a test that changes nothing.
    w.board.MouseMove(310, 95);
    EXPECT_EQ(bacon.x, 310.0f);
    EXPECT_EQ(bacon.y, 95.0f);
    w.board.UpdateHover();
    EXPECT_EQ(to.log, std::vector<std::string>({ "test " + std::to_string(ItemType::Bacon) }));
    EXPECT_EQ(to.held.Get(), nullptr);
    EXPECT_EQ(w.board.GetHoveredStation(), &to);
    EXPECT_EQ(w.board.GetHoveredItem(), nullptr);
    EXPECT_TRUE(to.glowHeld);

    w.board.MouseDownClicks(310, 95, 1);
    EXPECT_EQ(to.held.Get(), &bacon);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    w.board.UpdateHover();
    EXPECT_FALSE(to.glowHeld) << "the hover is rebuilt: the pointer is over nothing now";
}

// Wherever on its picture an item is taken, the hand holds it by its point on the pointer's hot
// spot: it is dropped where the pointer is, and where the player sees it.
TEST(BoardInput, ATakenItemHangsOnThePointerByItsPoint)
{
    struct Row {
        const char* name;
        int32_t itemX;
        int32_t itemY;
    };
    static const Row rows[] = {
        { "100 right", 200, 100 },
        { "100 left and 80 up", 0, 20 },
        { "20 below", 100, 120 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputWorld w;
        TrayStation& tray = w.Add(row.itemX, row.itemY);
        tray.Hold(ItemType::Bacon);
        // The pointer sits at (100, 100) while the item is offered there by a wide tray.
        w.board.MouseMove(100, 100);
        w.board.HoverScan(row.itemX, row.itemY);
        w.board.MouseDownClicks(100, 100, 1);
        Item* hand = w.board.GetCarriedItem();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->x, 100.0f);
        EXPECT_EQ(hand->y, 100.0f);
        w.board.MouseMove(130, 160);
        EXPECT_EQ(hand->x, 130.0f);
        EXPECT_EQ(hand->y, 160.0f);
    }
}

TEST(BoardInput, TheNearestTakerGetsTheDropAndTheEarlierOneOnATie)
{
    struct Row {
        const char* name;
        int32_t firstX;
        int32_t secondX;
        int32_t winner; // 0 first, 1 second
    };
    static const Row rows[] = {
        { "the second is nearer", 130, 110, 1 },
        { "the first is nearer", 105, 130, 0 },
        { "a tie keeps the earlier", 90, 110, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputWorld w;
        TrayStation& first = w.Add(row.firstX, 100);
        TrayStation& second = w.Add(row.secondX, 100);
        const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
        w.board.SetCarriedItem(bacon.Get());
        w.board.MouseMove(100, 100);
        w.board.MouseDownClicks(100, 100, 1);
        EXPECT_EQ(first.held.Get() == bacon.Get(), row.winner == 0);
        EXPECT_EQ(second.held.Get() == bacon.Get(), row.winner == 1);
        EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    }
}

// The player puts the item on the customer meant: on its order bubble or anywhere on its figure
// (which hangs below and left of the bubble, under the neighbour's bubble zone), never on the
// neighbour whose zone the item's edge touches.
TEST(BoardInput, AnItemPutOnACustomersFigureOrBubbleGoesToThatCustomer)
{
    struct Row {
        const char* name;
        // The item's point from the second customer's position.
        int32_t dx;
        int32_t dy;
    };
    static const Row rows[] = {
        { "on the bubble", 0, -10 },
        { "on the face, its edge in the neighbour's bubble zone", -115, 40 },
        { "on the chest, below every bubble", -110, 100 },
    };
    // Solid pictures: every pixel of the figure's cel and of the rasher counts.
    const std::unique_ptr<MemoryImage> figure = test::SolidImage(200, 160, 0xFF808080);
    const std::unique_ptr<MemoryImage> rasher = test::SolidImage(70, 12, 0xFFC4473A);
    const test::PictureScope figureScope(static_cast<ResourceId>(IMAGE_CUSTOMER_RED_ID), figure.get());
    const test::PictureScope rasherScope(static_cast<ResourceId>(IMAGE_FOOD_Bacon_ID), rasher.get());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputWorld w;
        Customer& left = w.SeatWanting(0, ItemType::Bacon, 50);
        Customer& meant = w.SeatWanting(1, ItemType::Bacon, 50);
        for (Customer* customer : { &left, &meant }) {
            customer->kind = CustomerKind::Standard;
            customer->BuildAnimations();
        }
        const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
        w.board.SetCarriedItem(bacon.Get());
        w.Click(meant.x + row.dx, meant.y + row.dy);
        EXPECT_EQ(meant.firstOrder[0].served, 1);
        EXPECT_EQ(left.firstOrder[0].served, 0);
        EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    }
}

TEST(BoardInput, ARefusedDropKeepsTheHandAndASwapHandsTheProductBack)
{
    InputWorld w;
    TrayStation& machine = w.Add(300, 300, { ItemType::Bacon });
    machine.swap = true;
    Item& product = machine.Hold(ItemType::BeefPatty);
    const RefPtr<Item> bun(CreateItem(ItemType::BottomBun));
    w.board.SetCarriedItem(bun.Get());

    // Nothing in reach takes a bun.
    w.board.MouseMove(300, 300);
    w.board.MouseDownClicks(300, 300, 1);
    EXPECT_EQ(w.board.GetCarriedItem(), bun.Get());
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_ERROR_ID }));

    // A bacon held by its corner goes in and the patty comes out into the hand; the hover showed
    // it beforehand. The patty comes to the pointer itself, not to where the bacon hung from it:
    // else it would stay over the machine as if it had never been taken out.
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w.board.SetCarriedItem(bacon.Get());
    w.board.grabOffsetX = -20;
    w.board.grabOffsetY = 10;
    w.board.MouseMove(325, 290);
    EXPECT_EQ(bacon->x, 305.0f);
    w.board.UpdateHover();
    EXPECT_EQ(w.board.GetHoveredItem(), &product);
    EXPECT_EQ(machine.held.Get(), &product);
    w.board.MouseDownClicks(325, 290, 1);
    EXPECT_EQ(machine.held.Get(), bacon.Get());
    ASSERT_EQ(w.board.GetCarriedItem(), &product);
    EXPECT_EQ(product.x, 325.0f);
    EXPECT_EQ(product.y, 290.0f);
    EXPECT_EQ(w.board.grabOffsetX, 0);
    EXPECT_EQ(w.board.grabOffsetY, 0);
    w.board.MouseMove(400, 200);
    EXPECT_EQ(product.x, 400.0f) << "and it stays at the pointer as the pointer moves on";
    EXPECT_EQ(product.y, 200.0f);
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_ERROR_ID, SOUND_PICKUP_ID }));
}

TEST(BoardInput, AClickOnFoodStillCookingIsRefusedAndTheDoneFoodIsTaken)
{
    InputWorld w;
    TrayStation& oven = w.Add(300, 300, { ItemType::SteakRaw });
    oven.turnsInto = ItemType::SteakGrilled;
    oven.cookTicks = 50;
    const RefPtr<Item> steak(CreateItem(ItemType::SteakRaw));
    w.board.SetCarriedItem(steak.Get());
    w.Click(300, 300);
    ASSERT_EQ(oven.held.Get(), steak.Get());
    ASSERT_EQ(w.board.GetCarriedItem(), nullptr);
    w.app.sounds->log.clear();

    struct Row {
        const char* name;
        int32_t x;
        int32_t clicks;
        std::vector<int> sounds;
    };
    const Row rows[] = {
        { "a left click on the steak", 300, 1, Sounds({ SOUND_ERROR_ID }) },
        { "a right click on the steak", 300, -1, Sounds({ SOUND_ERROR_ID }) },
        { "a click on the floor beside", 400, 1, Sounds({}) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.app.sounds->log.clear();
        w.Click(row.x, 300, row.clicks);
        EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
        EXPECT_EQ(oven.held.Get(), steak.Get());
        EXPECT_EQ(w.app.sounds->Played(), row.sounds);
    }

    for (int32_t tick = 0; tick < 50; ++tick)
        oven.Update();
    w.app.sounds->log.clear();
    w.Click(300, 300);
    EXPECT_EQ(w.board.GetCarriedItem(), steak.Get()) << "done, it is taken";
    EXPECT_EQ(steak->type, ItemType::SteakGrilled);
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_PICKUP_ID }));
}

TEST(BoardInput, AStationThatHandlesThePointerEndsTheDropScan)
{
    InputWorld w;
    TrayStation& button = w.Add(500, 500, { ItemType::Lettuce });
    button.consumesClicks = true;
    TrayStation& tray = w.Add(100, 100);
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w.board.SetCarriedItem(bacon.Get());
    w.board.MouseMove(100, 100);
    // Hovering is no click: the station is not clicked every tick while an item is carried.
    w.board.UpdateHover();
    EXPECT_EQ(button.clicks, 0);
    w.board.MouseDownClicks(100, 100, 1);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(tray.held.Get(), nullptr);
    EXPECT_EQ(w.board.GetCarriedItem(), bacon.Get());
    EXPECT_TRUE(w.app.sounds->Played().empty());
}

TEST(BoardInput, TheLowerOfTwoItemsUnderThePointerIsHoveredAndAnEmptyHandClicksStations)
{
    InputWorld w;
    TrayStation& upper = w.Add(100, 100);
    TrayStation& lower = w.Add(100, 110);
    upper.Hold(ItemType::Bacon);
    Item& lowerItem = lower.Hold(ItemType::Lettuce);
    w.board.MouseMove(100, 105);
    w.board.UpdateHover();
    EXPECT_EQ(w.board.GetHoveredItem(), &lowerItem);
    EXPECT_EQ(w.board.GetHoveredStation(), &lower);

    // Nothing under the pointer to take: a station that reacts is hovered, and the click is
    // offered to the stations.
    InputWorld empty;
    TrayStation& bell = empty.Add(400, 400);
    bell.mouseOver = true;
    empty.board.MouseMove(400, 400);
    empty.board.UpdateHover();
    EXPECT_EQ(empty.board.GetHoveredStation(), &bell);
    EXPECT_TRUE(empty.board.handFlag);
    EXPECT_TRUE(bell.glowHeld);
    empty.board.MouseDownClicks(400, 400, 1);
    EXPECT_EQ(bell.clicks, 1);
    EXPECT_EQ(empty.board.GetCarriedItem(), nullptr);
}

TEST(BoardInput, ARightClickServesTheWantedItemToTheCustomerWaitingLongest)
{
    InputWorld w;
    TrayStation& tray = w.Add(100, 100);
    Item& bacon = tray.Hold(ItemType::Bacon);
    Customer& newer = w.SeatWanting(0, ItemType::Bacon, 50);
    Customer& older = w.SeatWanting(1, ItemType::Bacon, 80);
    Customer& walking = w.SeatWanting(2, ItemType::Bacon, 0);
    // Still walking in: passed over although it came first.
    walking.walkStep = 5;
    walking.ticksOnBoard = 90;
    const RefPtr<Item> keep(&bacon);

    w.Click(100, 100, -1);
    EXPECT_EQ(tray.held.Get(), nullptr);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    EXPECT_EQ(older.firstOrder[0].served, 1);
    EXPECT_EQ(newer.firstOrder[0].served, 0);
    EXPECT_EQ(walking.firstOrder[0].served, 0);
    EXPECT_EQ(w.board.rightClickServes, 1);
    const std::vector<int> played = w.app.sounds->Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_PICKUP_ID), 0) << "taken silently";
    EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_RIGHTCLICK_COMPLETE_ID), 1);
}

TEST(BoardInput, ARightClickedDishGoesToTheLongestWaitingCustomerWhoseDishItIsWhole)
{
    // A dish matches an order only with the same parts in the same numbers: a part short or
    // over makes another dish, whoever has waited longer.
    struct Row {
        const char* name;
        std::vector<int32_t> held;
        // The seat served; -1 for none (the plate stays in the hand).
        int32_t served;
    };
    const std::vector<int32_t> eggAndBacon { ItemType::PlateEntreeSmall, ItemType::EggFried, ItemType::Bacon };
    const std::vector<int32_t> egg { ItemType::PlateEntreeSmall, ItemType::EggFried };
    const Row rows[] = {
        { "one egg: the egg plate's customer", egg, 2 },
        { "egg and bacon: the first customer", eggAndBacon, 0 },
        { "two eggs: nobody", { ItemType::PlateEntreeSmall, ItemType::EggFried, ItemType::EggFried }, -1 },
    };
    const auto plate = [](const std::vector<int32_t>& parts) {
        RefPtr<Item> dish(new BreakfastItem());
        for (const int32_t type : parts)
            static_cast<ComplexItem&>(*dish).AddItem(*RefPtr<Item>(CreateItem(type)), false);
        return dish;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputWorld w;
        Customer& first = w.SeatWanting(0, *plate(eggAndBacon), 90);
        Customer& later = w.SeatWanting(2, *plate(egg), 30);
        const RefPtr<Item> held = plate(row.held);
        w.board.SetCarriedItem(held.Get());
        w.Click(400, 300, -1);
        EXPECT_EQ(first.firstOrder[0].served, row.served == 0 ? 1 : 0);
        EXPECT_EQ(later.firstOrder[0].served, row.served == 2 ? 1 : 0);
        EXPECT_EQ(w.board.GetCarriedItem(), row.served < 0 ? held.Get() : nullptr);
    }
}

TEST(BoardInput, ARightClickNobodyWantsIsRefusedWhenTwoKindsOfMachineCouldTakeIt)
{
    InputWorld w;
    TrayStation& pot = w.AddMachine(300, 100, 6);
    w.AddMachine(500, 100, 5);
    w.SeatWanting(0, ItemType::Lettuce, 100);
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w.board.SetCarriedItem(bacon.Get());
    w.board.MouseMove(100, 100);
    w.board.MouseDownClicks(100, 100, -1);
    EXPECT_EQ(w.board.GetCarriedItem(), bacon.Get());
    EXPECT_FALSE(w.board.IsAutoSendRunning());
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_ERROR_ID }));
    EXPECT_EQ(pot.log, std::vector<std::string>({ "test " + std::to_string(ItemType::Bacon) + " sent" }));
    EXPECT_FALSE(AutoSendActive);

    // A right click on a tray item nobody takes leaves it where it is.
    TrayStation& tray = w.Add(100, 300);
    tray.Hold(ItemType::BottomBun);
    w.board.SetCarriedItem(nullptr);
    w.Click(100, 300, -1);
    EXPECT_NE(tray.held.Get(), nullptr);
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_ERROR_ID, SOUND_ERROR_ID }));
}

// A belt item goes into its machine only by a right click. A left click with a plate over a raw
// muffin, which no dish holds with a plate, puts the plate on the belt behind the muffin; the
// muffin stays for the right click that sends it into the toaster.
TEST(BoardInput, OnlyARightClickSendsABeltItemIntoItsMachine)
{
    test::Kitchen kitchen;
    Board& board = *kitchen.board;
    const RefPtr<Toaster> toaster(new Toaster());
    toaster->SetPosition(600, 100);
    board.AddStation(*toaster);
    toaster->OnAddedToBoard(board);
    const RefPtr<Item> muffin = kitchen.OnBelt(ItemType::EnglishMuffinRaw, 300);
    const auto muffinX = static_cast<int32_t>(muffin->x);
    const auto muffinY = static_cast<int32_t>(muffin->y);

    const RefPtr<Item> plate(CreateItem(ItemType::PlateEntree));
    board.SetCarriedItem(plate.Get());
    board.MouseMove(muffinX, muffinY);
    board.MouseDownClicks(muffinX, muffinY, 1);
    EXPECT_FALSE(board.IsAutoSendRunning());
    for (int32_t tick = 0; tick < Board::AutoSendTicks; ++tick)
        board.Tick();
    EXPECT_TRUE(kitchen.OnBelt(*muffin));
    EXPECT_TRUE(kitchen.OnBelt(*plate));
    EXPECT_LT(plate->slotIndex, muffin->slotIndex);
    EXPECT_EQ(board.GetCarriedItem(), nullptr);
    EXPECT_FALSE(toaster->slotItems[0]);
    EXPECT_FALSE(toaster->slotItems[1]);

    const auto atX = static_cast<int32_t>(muffin->x);
    const auto atY = static_cast<int32_t>(muffin->y);
    board.MouseMove(atX, atY);
    board.UpdateHover();
    board.MouseDownClicks(atX, atY, -1);
    ASSERT_TRUE(board.IsAutoSendRunning());
    for (int32_t tick = 0; tick < Board::AutoSendTicks; ++tick)
        board.Tick();
    EXPECT_FALSE(kitchen.OnBelt(*muffin));
    EXPECT_EQ(toaster->slotItems[0].Get(), muffin.Get()) << "a sent item takes the left slot";
    EXPECT_EQ(board.GetCarriedItem(), nullptr);
}

TEST(BoardInput, AnAutoSentItemFliesTenTicksToTheHigherPriorityMachineOfItsKind)
{
    InputWorld w;
    TrayStation& low = w.AddMachine(300, 100, 6);
    TrayStation& high = w.AddMachine(400, 100, 6);
    high.dropPriority = 2;
    high.sendX = 200.0f;
    high.sendY = 300.0f;
    TrayStation& plain = w.Add(600, 100);
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w.board.SetCarriedItem(bacon.Get());
    w.board.MouseMove(100, 100);
    w.board.MouseDownClicks(100, 100, -1);
    ASSERT_TRUE(w.board.IsAutoSendRunning());
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_RIGHTCLICK_COMPLETE_ID }));
    EXPECT_TRUE(plain.log.empty()) << "only auto-send targets are asked";

    struct Step {
        int32_t ticks;
        float x;
        float y;
    };
    // From (100, 100) to the send point (200, 300): 10 % of the way per tick.
    static const Step steps[] = { { 1, 110, 120 }, { 4, 150, 200 }, { 4, 190, 280 } };
    for (const Step& step : steps) {
        for (int32_t tick = 0; tick < step.ticks; ++tick)
            w.board.Tick();
        EXPECT_NEAR(bacon->x, step.x, 0.01f);
        EXPECT_NEAR(bacon->y, step.y, 0.01f);
        // The item flies by itself: the pointer and clicks leave it alone.
        w.board.MouseMove(700, 500);
        w.board.MouseDownClicks(700, 500, 1);
        EXPECT_EQ(w.board.GetCarriedItem(), bacon.Get());
    }
    w.board.Tick();
    EXPECT_EQ(high.held.Get(), bacon.Get());
    EXPECT_EQ(high.log.back(), "drop " + std::to_string(ItemType::Bacon) + " sent");
    EXPECT_EQ(low.held.Get(), nullptr);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    EXPECT_FALSE(w.board.IsAutoSendRunning());
    EXPECT_FALSE(AutoSendActive);
}

TEST(BoardInput, ARefusedAutoSendLeavesTheItemInTheHand)
{
    InputWorld w;
    TrayStation& pot = w.AddMachine(300, 100, 6);
    const RefPtr<Item> bacon(CreateItem(ItemType::Bacon));
    w.board.SetCarriedItem(bacon.Get());
    w.board.MouseMove(100, 100);
    w.board.MouseDownClicks(100, 100, -1);
    ASSERT_TRUE(w.board.IsAutoSendRunning());
    // Something else arrives first.
    pot.Hold(ItemType::Lettuce);
    for (int32_t tick = 0; tick < Board::AutoSendTicks; ++tick)
        w.board.Tick();
    EXPECT_EQ(w.board.GetCarriedItem(), bacon.Get());
    EXPECT_FALSE(w.board.IsAutoSendRunning());
    EXPECT_EQ(pot.held->type, ItemType::Lettuce);
}

TEST(BoardInput, AClickWhilePausedOnlyUnpauses)
{
    InputWorld w;
    TrayStation& tray = w.Add(100, 100);
    tray.Hold(ItemType::Bacon);
    w.board.paused = true;
    w.Click(100, 100);
    EXPECT_FALSE(w.board.paused);
    EXPECT_NE(tray.held.Get(), nullptr);
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    w.Click(100, 100);
    EXPECT_EQ(tray.held.Get(), nullptr);
}

TEST(BoardInput, ATouchFollowsOneFingerAndTapsLikeALeftClick)
{
    InputWorld w;
    TrayStation& tray = w.Add(12, 100);
    tray.Hold(ItemType::Bacon);
    // The pointer was last elsewhere: the tap takes what lies under the finger.
    w.board.MouseMove(400, 400);
    w.board.UpdateHover();
    w.board.TouchBegan(3, 2, 100);
    EXPECT_EQ(w.board.mouseX, 10) << "held 10 pixels inside the edge";
    EXPECT_EQ(w.board.touchId, 3);
    ASSERT_NE(w.board.GetCarriedItem(), nullptr);
    EXPECT_EQ(w.app.sounds->Played(), Sounds({ SOUND_PICKUP_ID }));
    w.board.TouchMoved(4, 300, 300);
    EXPECT_EQ(w.board.mouseX, 10) << "another finger is ignored";
    w.board.TouchMoved(3, 900, 700);
    EXPECT_EQ(w.board.mouseX, 790);
    EXPECT_EQ(w.board.mouseY, 590);
    w.board.TouchEnded(3, 50, 60);
    EXPECT_EQ(w.board.touchId, -1);
    EXPECT_EQ(w.board.mouseX, 50);
}

TEST(BoardInput, TheRobotsRemovalFindsTheItemOnAStationOrInTheHand)
{
    InputWorld w;
    TrayStation& tray = w.Add(100, 100);
    Item& onTray = tray.Hold(ItemType::Bacon);
    const RefPtr<Item> keep(&onTray);
    EXPECT_TRUE(w.board.RemoveItemEverywhere(onTray, false));
    EXPECT_EQ(tray.held.Get(), nullptr);
    const RefPtr<Item> carried(CreateItem(ItemType::Lettuce));
    w.board.SetCarriedItem(carried.Get());
    EXPECT_TRUE(w.board.IsCarried(*carried));
    EXPECT_TRUE(w.board.RemoveItemEverywhere(*carried, false));
    EXPECT_EQ(w.board.GetCarriedItem(), nullptr);
    EXPECT_FALSE(w.board.RemoveItemEverywhere(*carried, false));
}

TEST(BoardInput, ThePointerHidesWhileCarryingShowsAHandOverAStationThatReactsAndIsPlainElsewhere)
{
    InputWorld w;
    TrayStation& bell = w.Add(400, 400);
    bell.mouseOver = true;
    TrayStation& tray = w.Add(100, 100);
    tray.Hold(ItemType::Bacon);
    w.board.isOver = true;
    struct Row {
        const char* name;
        int32_t px;
        int32_t py;
        bool take;
        int32_t cursor;
    };
    static const Row rows[] = {
        { "over nothing", 250, 250, false, CursorKind::Pointer },
        { "over a station that reacts", 400, 400, false, 1 },
        { "carrying", 100, 100, true, CursorKind::Hidden },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.app.SetCursor(CursorKind::Hand);
        w.board.MouseMove(row.px, row.py);
        // The hand flag of the hover scan lasts until the next tick begins.
        w.board.handFlag = false;
        w.board.UpdateHover();
        if (row.take)
            w.board.MouseDownClicks(row.px, row.py, 1);
        w.board.UpdateCursor();
        EXPECT_EQ(w.app.cursorKind, row.cursor);
    }
    w.board.MouseLeave();
    EXPECT_EQ(w.app.cursorKind, CursorKind::Pointer);
    // Off the board the pointer is not the board's to choose.
    w.board.isOver = false;
    w.app.SetCursor(CursorKind::Hand);
    w.board.UpdateCursor();
    EXPECT_EQ(w.app.cursorKind, CursorKind::Hand);
}

TEST(BoardInput, LosingTheFocusStopsTheStationsSounds)
{
    InputWorld w;
    TrayStation& machine = w.Add(100, 100);
    w.board.LostFocus();
    EXPECT_EQ(machine.soundStops, 1);
}

} // namespace Vorn
