/*
 * Drives a straight belt tick by tick and checks where its items stand, which drops and takes it
 * allows, and how the robot feeds it. Items come on at the start, through AcceptDrop or from the
 * robot's arm; MoveItems carries them toward the end, where they queue a spacing apart, and taking
 * one holds the line behind it. Tests with several cases walk a table of rows and build a fresh
 * belt per row, after the spacing and item world scopes are in place. Expectations mostly compare
 * the slot indices that Indices reads off the belt.
 */
#include "game/board/BoardLesson.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/drawing/GameState.h"

#include "tests/game/board/BeltFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// At 8 points a tick the farthest item reaches its stop, 450 - 50 = 400, after 50 ticks, so the 60
// ticks used below to close the line up suffice even from the start. The belt has nine resting
// places, 0, 50, ..., 400. Changing Spacing or Length shifts the expected numbers in the tables.
constexpr int32_t Spacing = 50;
constexpr int32_t Length = 450;
constexpr float LineX = test::BeltLineX;
constexpr float LineY = test::BeltLineY;
using SpacingScope = test::BeltSpacingScope;

RefPtr<ConveyorBelt> StraightBelt(int32_t length = Length)
{
    return test::StraightBelt(length);
}

RefPtr<Item> NewItem(int32_t type)
{
    if (type == ItemType::Robot)
        return RefPtr<Item>(new RobotItem());
    return RefPtr<Item>(CreateItem(type));
}

// A belt of Length on a curve whose first segment, 30 points, becomes the robot's arm.
void RobotAtBelt(RefPtr<ConveyorBelt>& belt, RefPtr<ChefTron>& robot)
{
    // The arm takes the additional 30 points: of 480 points AttachBelt leaves 450 on the belt, so
    // an index means the same as on a plain belt, but stands 30 points farther right.
    belt = StraightBelt(Length + 30);
    // This must be set before AttachBelt, which cuts the path at the second segment start.
    belt->path.segmentStarts = { 0, 30 };
    // The robot gets no board, so the tests hand it its items through QueueItem.
    robot = RefPtr<ChefTron>(new ChefTron(nullptr));
    robot->AttachBelt(*belt);
}

// Moves the belt until the newest item (at the front) has travelled that many ticks.
void MoveFor(ConveyorBelt& belt, int32_t ticks)
{
    for (int32_t i = 0; i < ticks; ++i)
        belt.MoveItems();
}

// Lists the slot indices in belt order, newest item first. Items cannot pass one another, so the
// numbers rise from the start toward the end, and the expected lists are written that way.
std::vector<int32_t> Indices(const ConveyorBelt& belt)
{
    std::vector<int32_t> out;
    for (const RefPtr<Item>& item : belt.GetItems())
        out.push_back(item->slotIndex);
    return out;
}

// Puts an item onto the belt at the index, behind nothing, the way a placed drop does.
RefPtr<Item> PutAt(ConveyorBelt& belt, int32_t type, int32_t index)
{
    RefPtr<Item> item = NewItem(type);
    // The belt finds the place from the item's position, so the index should be one of the drop
    // points 20 apart and at least a spacing behind the items already there. Otherwise the drop is
    // moved or refused: with an item at 300, asking for 260 gives 250.
    item->SetPosition(LineX + static_cast<float>(index), LineY);
    // With no hand passed in, an item that overlaps one on the belt would combine with it there
    // instead of taking its own place.
    EXPECT_TRUE(belt.AcceptDrop(*item, false, nullptr)) << "placing at " << index;
    return item;
}

// A running board whose lesson step lets only one item type off the belt.
class OneTypeLesson : public BoardLesson, public BoardQueries, public GameAppQueries {
public:
    // Registers itself as the source of the game's state, so an instance must outlive the belt
    // calls it is meant to restrict. The destructor clears the registration rather than restoring
    // an earlier one.
    explicit OneTypeLesson(int32_t type) : allowed(type) { SetGameAppQueries(this); }
    ~OneTypeLesson() override { SetGameAppQueries(nullptr); }
    // The registered pointer is this object's address; a copy's destructor would clear it while
    // the first object is still in use.
    OneTypeLesson(const OneTypeLesson&) = delete;
    OneTypeLesson& operator=(const OneTypeLesson&) = delete;

    bool IsActive() const override { return true; }
    bool AllowsItemType(int32_t type) const override { return type == allowed; }
    bool IsPaused() override { return false; }
    bool IsWaitingFlagSet() override { return false; }
    int32_t GetLevelMode() override { return 0; }
    // One object plays all three parts: the game queries lead to the board, the board to its
    // lesson, and the lesson decides by AllowsItemType. Breaking any link, or reporting the lesson
    // inactive, would leave the restriction untested.
    BoardLesson* GetTutorial() override { return this; }
    bool IsTutorialActive() override { return true; }
    BoardQueries* GetCurrentBoard() override { return this; }
    bool CheatsEnabled() override { return false; }
    bool IsTransitionRunning() override { return false; }

private:
    int32_t allowed;
};

} // namespace

TEST(ConveyorBelt, ItemsRideToTheEndAndQueueASpacingApart)
{
    SpacingScope spacing(Spacing);
    // Each row adds an item at the start after each listed number of ticks, then runs on.
    struct Row {
        const char* name;
        std::vector<int32_t> addAfter;
        int32_t runOn;
        std::vector<int32_t> indices;
    };
    // In the last row the first item is 7 * 8 = 56 points along when the second starts; ten more
    // ticks bring them to 136 and 80. In the longer rows the ticks exceed the way, so the stopping
    // places decide: 400, then 350, then 300.
    static const Row rows[] = {
        { "one tick moves eight points", { 0 }, 1, { 8 } },
        { "ten ticks", { 0 }, 10, { 80 } },
        { "the first item stops a spacing before the end", { 0 }, 60, { 400 } },
        { "a second item stops a spacing behind the first", { 0, 60 }, 60, { 350, 400 } },
        { "a third stops behind the second", { 0, 60, 60 }, 60, { 300, 350, 400 } },
        { "two items started together keep their distance", { 0, 7 }, 10, { 80, 136 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<ConveyorBelt> belt = StraightBelt();
        for (int32_t ticks : row.addAfter) {
            // The ticks run before the add, so the listed number is the head start that the items
            // already on the belt have over the new one.
            MoveFor(*belt, ticks);
            belt->AddItemAtStart(*NewItem(ItemType::Bacon));
        }
        MoveFor(*belt, row.runOn);
        EXPECT_EQ(Indices(*belt), row.indices);
        // The path advances one pixel per point from LineX, so x must follow from the index. This
        // catches an index that was updated without moving the item.
        for (const RefPtr<Item>& item : belt->GetItems())
            EXPECT_EQ(item->x, LineX + static_cast<float>(item->slotIndex)) << "an item stands on its point";
    }
}

TEST(ConveyorBelt, TakingTheBlockingItemLetsTheOthersMoveOn)
{
    SpacingScope spacing(Spacing);
    RefPtr<ConveyorBelt> belt = StraightBelt();
    RefPtr<Item> first = NewItem(ItemType::Bacon);
    belt->AddItemAtStart(*first);
    MoveFor(*belt, 60);
    belt->AddItemAtStart(*NewItem(ItemType::Lettuce));
    MoveFor(*belt, 60);
    ASSERT_EQ(Indices(*belt), (std::vector<int32_t> { 350, 400 }));

    RefPtr<Item> taken = belt->TakeItem(*first);
    ASSERT_EQ(taken.Get(), first.Get());
    EXPECT_EQ(first->slotIndex, -1) << "an item off the belt has no place on it";
    // Without the hold the item at 350 would need just 7 ticks to reach 400, so 500 ticks show
    // that it is kept there and not merely slow.
    MoveFor(*belt, 500);
    EXPECT_EQ(Indices(*belt), (std::vector<int32_t> { 350 })) << "the item queued behind holds its place";
    // This empties the belt, which ends the hold; the next item must not inherit it.
    EXPECT_TRUE(belt->RemoveItem(*belt->GetItems().front(), false));
    // The hold ends with its last item.
    belt->AddItemAtStart(*NewItem(ItemType::Lettuce));
    MoveFor(*belt, 60);
    EXPECT_EQ(Indices(*belt), (std::vector<int32_t> { 400 })) << "a new item rides through where the held one stood";
    EXPECT_TRUE(belt->RemoveItem(*belt->GetItems().front(), false));
    // The item was taken earlier, so the belt no longer knows it. Removal reports this by
    // returning false and leaves the belt as it is.
    EXPECT_FALSE(belt->RemoveItem(*first, false)) << "an item not on the belt";
    EXPECT_TRUE(belt->GetItems().empty());
}

// What a player clicks stays where it was clicked: taking an item, by hand or by combining it into
// the hand, holds the items queued behind it in their places, while new items ride up behind them,
// until the line reaches back to the start and the robot needs the room.
TEST(ConveyorBelt, ATakeHoldsTheLineBehindItUntilTheLineReachesBackToTheStart)
{
    SpacingScope spacing(Spacing);
    struct Row {
        const char* name;
        // Which of the items queued at 300, 350 and 400 is taken (0 the farthest), and how.
        size_t taken;
        bool byCombining;
        std::vector<int32_t> held;
    };
    static const Row rows[] = {
        { "the farthest taken", 0, false, { 300, 350 } },
        { "the middle one taken: the farthest stays at the end", 1, false, { 300, 400 } },
        { "the middle one combined into the hand", 1, true, { 300, 400 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        std::vector<RefPtr<Item>> riding;
        for (int32_t i = 0; i < 3; ++i) {
            // The items are collected in the order they were added, so riding[0] is the farthest,
            // at 400, while the belt's own list has it last.
            riding.push_back(NewItem(ItemType::BottomBun));
            belt->AddItemAtStart(*riding.back());
            MoveFor(*belt, 60);
        }
        ASSERT_EQ(Indices(*belt), (std::vector<int32_t> { 300, 350, 400 }));
        Item& target = *riding[row.taken];
        if (row.byCombining) {
            RefPtr<Item> patty = NewItem(ItemType::BeefPatty);
            // Five points past its target the patty overlaps that bun alone: items are 40 wide and
            // the neighbours are 45 and 55 points away.
            patty->SetPosition(target.x + 5.0f, LineY);
            RefPtr<Item> hand;
            ASSERT_TRUE(belt->AcceptDrop(*patty, false, &hand));
            ASSERT_TRUE(hand);
            EXPECT_EQ(hand->type, ItemType::Sandwich);
        } else {
            // The click is 5 pixels above the line, so the item is found by its area and not by an
            // exact match with its point.
            ASSERT_TRUE(belt->TakeItemAt(static_cast<int32_t>(target.x), static_cast<int32_t>(LineY) - 5, false));
        }
        MoveFor(*belt, 500);
        EXPECT_EQ(Indices(*belt), row.held);
        // New items queue behind the held ones, 50 points apart, back to the start.
        for (int32_t added = 0; added < 6; ++added) {
            // The hold must survive while there is still room behind the line. In the first row
            // the new items stop at 250, 200, 150, 100 and 50, and the sixth then stands at 0.
            EXPECT_TRUE(belt->IsHolding());
            // The farthest item would be the first to move if the hold broke early, so its index
            // is checked before each addition.
            EXPECT_EQ(belt->GetItems().back()->slotIndex, row.held.back());
            belt->AddItemAtStart(*NewItem(ItemType::Lettuce));
            MoveFor(*belt, 40);
        }
        // The sixth item fills the place at the start, and the take lies over 500 ticks back, so
        // the hold gives way within these 40 moves and the line closes the gap that the take left.
        EXPECT_FALSE(belt->IsHolding()) << "the line stands back to the start";
        EXPECT_GT(belt->GetItems().front()->slotIndex, 0) << "the whole line moves up";
    }
}

// A hold that lasted long while the robot had room still gives the next take its moment: the line
// the player aims at stands still after that take too, though the robot now needs the room.
TEST(ConveyorBelt, ATakeDuringALongHoldHoldsTheLineAgain)
{
    SpacingScope spacing(Spacing);
    test::ItemWorldScope world;
    RefPtr<ConveyorBelt> belt = StraightBelt();
    for (int32_t i = 0; i < 3; ++i) {
        belt->AddItemAtStart(*NewItem(ItemType::BottomBun));
        MoveFor(*belt, 60);
    }
    ASSERT_EQ(Indices(*belt), (std::vector<int32_t> { 300, 350, 400 }));
    ASSERT_TRUE(belt->TakeItemAt(static_cast<int32_t>(LineX) + 400, static_cast<int32_t>(LineY), false));
    // The line grows back to one spacing from the start while the first hold lasts.
    for (int32_t added = 0; added < 5; ++added) {
        // The five new items stop at 250, 200, 150, 100 and 50. That leaves the place at the start
        // free, which is why the first hold still lasts afterwards.
        belt->AddItemAtStart(*NewItem(ItemType::Lettuce));
        MoveFor(*belt, 100);
    }
    ASSERT_EQ(Indices(*belt), (std::vector<int32_t> { 50, 100, 150, 200, 250, 300, 350 }));
    ASSERT_TRUE(belt->IsHolding());

    ASSERT_TRUE(belt->TakeItemAt(static_cast<int32_t>(LineX) + 350, static_cast<int32_t>(LineY), false));
    // This fills the start, which would end an old hold at once. The second take has just begun a
    // new hold, so the line must still stand for TakeHoldTicks.
    belt->AddItemAtStart(*NewItem(ItemType::Lettuce));
    const std::vector<int32_t> standing { 0, 50, 100, 150, 200, 250, 300 };
    // Stopping one tick short of the limit and then going two past it pins the release to the
    // limit without depending on which tick of the two moves the line.
    MoveFor(*belt, ConveyorBelt::TakeHoldTicks - 1);
    EXPECT_EQ(Indices(*belt), standing) << "the line stands though it reaches back to the start";
    MoveFor(*belt, 2);
    EXPECT_FALSE(belt->IsHolding());
    EXPECT_NE(Indices(*belt), standing) << "then the robot gets its room";
}

// Room means either that the newest item is at least a spacing from the start or that the farthest
// one is still below 350, so the line can move up. Of { 20, 300 } the second holds; of { 20, 360 }
// neither does. An empty belt has room as well.
TEST(ConveyorBelt, TheRobotMayStartAnItemWhileThereIsRoom)
{
    SpacingScope spacing(Spacing);
    struct Row {
        const char* name;
        std::vector<int32_t> indices;
        bool room;
    };
    // Length 450: the back item leaves room below 450 - 100. Drops land on every 20th point.
    static const Row rows[] = {
        { "an empty belt", {}, true },
        { "the newest item a spacing along", { 60, 400 }, true },
        { "the newest item too near the start, the line still moving", { 20, 300 }, true },
        { "the newest item too near the start, the line full", { 20, 360 }, false },
        { "one item far along", { 360 }, true },
        { "one item near the start", { 20 }, true },
    };
    // Placing the farthest item first is required, because a drop beyond an item already on the
    // belt is refused.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        // From the farthest to the nearest, each put behind the ones already there.
        for (auto index = row.indices.rbegin(); index != row.indices.rend(); ++index)
            PutAt(*belt, ItemType::Bacon, *index);
        ASSERT_EQ(Indices(*belt), row.indices);
        EXPECT_EQ(belt->CanAcceptNewItem(), row.room);
    }
}

// The count looks ahead to the closed-up line, not at the gaps of the moment. With eight items and
// the newest still at 0, the others stand at 100 to 400; the newest will move up to 50 and free
// the start, so one place is left, the same as after it has moved.
TEST(ConveyorBelt, PlacesLeftCountsTheRoomBehindTheLineOnceItHasClosedUp)
{
    SpacingScope spacing(Spacing);
    struct Row {
        const char* name;
        // Items put on at the start one after another, each moved on before the next.
        int32_t items;
        // Moves after the last one: 0 leaves it at the start.
        int32_t movesAfter;
        int32_t atMost;
        int32_t places;
    };
    // Length 450: the farthest item stops at 400, the others every 50 points behind it.
    static const Row rows[] = {
        { "an empty belt", 0, 0, 20, 9 },
        { "an empty belt, asked for two", 0, 0, 2, 2 },
        { "one item still at the start", 1, 0, 20, 8 },
        { "one item at the end", 1, 60, 20, 8 },
        { "eight items, one place left", 8, 60, 20, 1 },
        { "eight items, the newest still at the start", 8, 0, 20, 1 },
        { "nine items, the line full", 9, 60, 20, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        for (int32_t i = 0; i < row.items; ++i) {
            // Index 0 is free each time because the earlier items had 60 ticks to close up; even
            // the ninth finds the eighth at 50, exactly a spacing away.
            PutAt(*belt, ItemType::Bacon, 0);
            MoveFor(*belt, i + 1 < row.items ? 60 : row.movesAfter);
        }
        ASSERT_EQ(static_cast<int32_t>(belt->GetItems().size()), row.items);
        // The second argument caps the answer: the empty belt has nine places, but reports 2 when
        // asked for at most two.
        EXPECT_EQ(belt->PlacesLeft(*NewItem(ItemType::Bacon), row.atMost), row.places);
    }
}

TEST(ConveyorBelt, TheRobotHandsItsItemOverSevenTicksAfterStarting)
{
    SpacingScope spacing(Spacing);
    test::ItemWorldScope world;
    RefPtr<ConveyorBelt> belt;
    RefPtr<ChefTron> robot;
    RobotAtBelt(belt, robot);
    EXPECT_EQ(belt->GetLength(), Length);
    EXPECT_EQ(belt->path.GetPoint(0).x, LineX + 30.0f) << "the belt starts at the second control point";
    // The arm has one point fewer than the 30 that were cut off, and the expected positions below
    // depend on that count.
    EXPECT_EQ(robot->GetArmPath().GetPointCount(), 29);

    RefPtr<Item> cheese = NewItem(ItemType::Cheese);
    robot->QueueItem(*cheese);
    std::vector<float> armX;
    // The arm index is progress / 50 * 29 with the fraction dropped: after the first tick 8 / 50 *
    // 29 = 4.64 gives point 4, x 104, and after the sixth 48 / 50 * 29 = 27.84 gives point 27, x
    // 127.
    for (int32_t tick = 1; tick <= 6; ++tick) {
        robot->Update();
        ASSERT_EQ(robot->GetCarried(), cheese.Get()) << "tick " << tick;
        armX.push_back(cheese->x);
    }
    // Progress 8, 16, ..., 48 of 50 along 29 arm points.
    EXPECT_EQ(armX, (std::vector<float> { 104.0f, 109.0f, 113.0f, 118.0f, 123.0f, 127.0f }));
    EXPECT_TRUE(belt->GetItems().empty());
    // The seventh tick takes progress to 56, past the spacing of 50, and the start is free, so the
    // item leaves the arm and enters the belt at index 0.
    robot->Update();
    EXPECT_EQ(robot->GetCarried(), nullptr);
    ASSERT_EQ(Indices(*belt), (std::vector<int32_t> { 0 }));
    EXPECT_EQ(belt->GetItems().front().Get(), cheese.Get());
    EXPECT_EQ(cheese->coordSet, "belt");
}

TEST(ConveyorBelt, AnItemWaitingInTheRobotsHandForRoomIsTakenByAClick)
{
    SpacingScope spacing(Spacing);
    test::ItemWorldScope world;
    RefPtr<ConveyorBelt> belt;
    RefPtr<ChefTron> robot;
    RobotAtBelt(belt, robot);
    // Eight items closed up leave one place, at the start.
    for (int32_t i = 0; i < 8; ++i) {
        belt->AddItemAtStart(*NewItem(ItemType::Bacon));
        MoveFor(*belt, 60);
    }
    RefPtr<Item> cheese = NewItem(ItemType::Cheese);
    robot->QueueItem(*cheese);
    // This one tick, made while the start is still free, puts the item on the arm. The drop that
    // fills the start has to come after it to produce the wait.
    robot->Update();
    ASSERT_EQ(robot->GetCarried(), cheese.Get());
    // A drop takes that place while the robot's item is on its way.
    belt->AddItemAtStart(*NewItem(ItemType::Bacon));
    ASSERT_FALSE(belt->HasRoomAtStart(*cheese));
    // The position is read anew at each call because the updates move the item along the arm; a
    // stored one would miss it later.
    const auto at = [&] { return std::pair(static_cast<int32_t>(cheese->x), static_cast<int32_t>(cheese->y)); };
    EXPECT_EQ(robot->TakeItemAt(at().first, at().second, true).Get(), nullptr) << "on its way along the arm";
    // Seven ticks would complete the handover if there were room, so 20 leave no doubt that the
    // robot is waiting.
    for (int32_t tick = 0; tick < 20; ++tick)
        robot->Update();
    ASSERT_EQ(robot->GetCarried(), cheese.Get()) << "no room on the belt: it waits at the arm's end";
    EXPECT_EQ(robot->TakeItemAt(at().first + 200, at().second, true).Get(), nullptr) << "a click beside it";
    // The last argument makes this a look, as for a hover: it returns the item, but the robot
    // keeps it. The item is really taken by TakeItem below.
    EXPECT_EQ(robot->TakeItemAt(at().first, at().second, true).Get(), cheese.Get()) << "the hover finds it";
    ASSERT_EQ(robot->GetCarried(), cheese.Get()) << "a look takes nothing";
    EXPECT_EQ(robot->TakeItem(*cheese).Get(), cheese.Get());
    EXPECT_EQ(robot->GetCarried(), nullptr);
    EXPECT_EQ(robot->GetProgress(), 0.0f) << "the robot starts afresh once there is room";
    // Eight queued items and the one dropped at the start make nine; the robot's item must not
    // appear among them.
    EXPECT_EQ(belt->GetItems().size(), 9u) << "nothing went onto the belt";
}

// An overlap is tried first and gives a combination; otherwise the item needs a place behind the
// whole line. At 260 the lettuce merely touches the bun at 300, since both are 40 wide, so it does
// not combine and moves back to 300 - 50 = 250.
TEST(ConveyorBelt, DropsCombineWithABeltItemOrTakeAFreePlaceBehindTheLine)
{
    SpacingScope spacing(Spacing);
    struct Row {
        const char* name;
        std::vector<int32_t> onBelt;
        int32_t offered;
        // Where the offered item is dropped, along the line and off it.
        int32_t at;
        float offLine;
        bool accepted;
        // The belt's indices afterwards.
        std::vector<int32_t> indices;
        // What the hand holds afterwards: ItemTypeNone for nothing.
        int32_t hand;
    };
    // Items without pictures measure 40 x 40 pixels, so they overlap within 40 points.
    static const Row rows[] = {
        { "on a bun: the sandwich goes to the hand", { 300 }, ItemType::BeefPatty, 310, 0.0f, true, {}, ItemType::Sandwich },
        { "behind every item", { 300 }, ItemType::Lettuce, 200, 0.0f, true, { 200, 300 }, ItemType::None },
        { "behind every item, moved back to keep the spacing", { 300 }, ItemType::Lettuce, 260, 0.0f, true, { 250, 300 }, ItemType::None },
        { "into the gap between two items", { 200, 300 }, ItemType::Lettuce, 250, 0.0f, false, { 200, 300 }, ItemType::Lettuce },
        { "beyond the farthest item", { 100 }, ItemType::Lettuce, 300, 0.0f, false, { 100 }, ItemType::Lettuce },
        { "on an empty belt", {}, ItemType::Lettuce, 400, 0.0f, true, { 400 }, ItemType::None },
        { "closer than 30 points to the end", {}, ItemType::Lettuce, 440, 0.0f, false, {}, ItemType::Lettuce },
        { "30 pixels off the line", {}, ItemType::Lettuce, 200, 30.0f, false, {}, ItemType::Lettuce },
        { "29 pixels off the line", {}, ItemType::Lettuce, 200, 29.0f, true, { 200 }, ItemType::None },
        { "the robot's own item refuses", {}, ItemType::Robot, 200, 0.0f, false, {}, ItemType::Robot },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        for (auto index = row.onBelt.rbegin(); index != row.onBelt.rend(); ++index)
            PutAt(*belt, ItemType::BottomBun, *index);
        RefPtr<Item> offered = NewItem(row.offered);
        offered->SetPosition(LineX + static_cast<float>(row.at), LineY + row.offLine);

        // The hand starts out holding the offered item, as when a player lets go of it. A refused
        // drop must leave it there.
        RefPtr<Item> tested = offered;
        EXPECT_EQ(belt->AcceptDrop(*offered, true, &tested), row.accepted) << "the test drop agrees";
        EXPECT_EQ(Indices(*belt), row.onBelt) << "a test changes nothing";

        // The test drop worked on its own hand, so the real one starts from the same state and its
        // result can be compared with the test's answer.
        RefPtr<Item> hand = offered;
        EXPECT_EQ(belt->AcceptDrop(*offered, false, &hand), row.accepted);
        EXPECT_EQ(Indices(*belt), row.indices);
        EXPECT_EQ(hand ? hand->type : ItemType::None, row.hand);
        // An accepted item leaves the hand empty only by getting its own place, and then it must
        // use the belt's coordinates. After a combination the hand holds the dish instead, so this
        // check does not apply.
        if (row.accepted && row.hand == ItemType::None) {
            EXPECT_EQ(offered->coordSet, "belt");
        }
    }
}

// Without a hand to take it, a combination stays on the belt where the belt item was, also when
// the belt item is a dish that takes the dropped item in.
TEST(ConveyorBelt, ACombinationWithoutAHandKeepsTheBeltItemsPlace)
{
    SpacingScope spacing(Spacing);
    test::ItemWorldScope world;
    RefPtr<ConveyorBelt> belt = StraightBelt();
    PutAt(*belt, ItemType::BottomBun, 300);
    PutAt(*belt, ItemType::Bacon, 100);
    // The two drops take different paths: the patty and the bare bun make a new sandwich, while
    // the lettuce goes into the sandwich that now exists. The belt's slot has to survive both.
    for (const int32_t type : { ItemType::BeefPatty, ItemType::Lettuce }) {
        SCOPED_TRACE(type);
        RefPtr<Item> offered = NewItem(type);
        offered->SetPosition(LineX + 310.0f, LineY);
        // The null hand is the point of the test: with a hand given, the combination would leave
        // the belt.
        ASSERT_TRUE(belt->AcceptDrop(*offered, false, nullptr));
        EXPECT_EQ(Indices(*belt), std::vector<int32_t>({ 100, 300 }));
        EXPECT_EQ(offered->slotIndex, -1) << "the dropped item is part of the dish, not a belt item";
        // The dish must stand on the belt item's point at 300, not at 310 where the drop was made.
        const Item& dish = *belt->GetItems().back();
        EXPECT_EQ(dish.x, LineX + 300.0f);
        EXPECT_EQ(dish.y, LineY);
    }
    Item& dish = *belt->GetItems().back();
    ASSERT_EQ(dish.type, ItemType::Sandwich);
    EXPECT_TRUE(ItemHasType(dish, ItemType::Lettuce, -1));
    // In 20 ticks the bacon rides 160 points, from 100 to 260, while the dish covers the 100
    // points to its stop at 400. A dish with a wrong index or place in the list would upset this.
    MoveFor(*belt, 20);
    EXPECT_EQ(Indices(*belt), std::vector<int32_t>({ 260, 400 })) << "the line rides on in order";
}

// Distances are squared pixels: 210 lies 10 from the drop points at 200 and 220, giving 100. With
// an item at 300, a drop at 340 is measured to that item, 40 * 40 = 1600, although 340 is itself a
// drop point; with the item at 200 it counts as 0.
TEST(ConveyorBelt, DropDistanceIsToTheNearestDropPointOrTheLastItemNearTheEnd)
{
    SpacingScope spacing(Spacing);
    struct Row {
        const char* name;
        std::vector<int32_t> onBelt;
        int32_t at;
        float offLine;
        bool takes;
        float distanceSq;
    };
    // Drop points lie every 20 points.
    static const Row rows[] = {
        { "on a drop point", {}, 200, 0.0f, true, 0.0f },
        { "between two drop points", {}, 210, 0.0f, true, 100.0f },
        { "off the line", {}, 200, 20.0f, true, 400.0f },
        { "too far off the line", {}, 200, 30.0f, false, 0.0f },
        { "beyond a last item near the end: measured to that item", { 300 }, 340, 0.0f, true, 1600.0f },
        { "beyond a last item near the end, too far from it", { 300 }, 360, 0.0f, false, 0.0f },
        { "beyond a last item far from the end: the drop point", { 200 }, 340, 0.0f, true, 0.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        for (int32_t index : row.onBelt)
            PutAt(*belt, ItemType::Bacon, index);
        RefPtr<Item> offered = NewItem(ItemType::Lettuce);
        offered->SetPosition(LineX + static_cast<float>(row.at), LineY + row.offLine);
        // The negative start value can't be a squared distance, so a call that accepts the item
        // but forgets to set the result fails the comparison.
        float distanceSq = -1.0f;
        EXPECT_EQ(belt->GetDropDistance(*offered, distanceSq), row.takes);
        if (row.takes) {
            EXPECT_EQ(distanceSq, row.distanceSq);
        }
    }
}

TEST(ConveyorBelt, PowerupsAreOfferedOnlyOnItemsThatMayCarryThem)
{
    // The smaller spacing lets ten items stand 40 apart, from 400 down to 40. At the usual 50 the
    // belt has nine places, and the Money row with ten items could not be built.
    SpacingScope spacing(10);
    constexpr int32_t Money = 2;
    constexpr int32_t Speed = 3;
    struct Row {
        const char* name;
        int32_t kind;
        int32_t items;
        bool alreadyMarked;
        bool typeAllows;
        bool offered;
    };
    static const Row rows[] = {
        { "Speed on one item", Speed, 1, false, true, true },
        { "Money on nine items", Money, 9, false, true, false },
        { "Money on ten items", Money, 10, false, true, true },
        { "an empty belt", Speed, 0, false, true, false },
        { "only items with a power-up", Speed, 3, true, true, false },
        { "only items whose type takes none", Speed, 3, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::ItemWorldScope world;
        world.table.Edit(ItemType::Bacon)->allowPowerup = row.typeAllows;
        RefPtr<ConveyorBelt> belt = StraightBelt();
        for (int32_t i = 0; i < row.items; ++i) {
            // 40 points apart the items do not overlap, so none combines with the next.
            RefPtr<Item> item = PutAt(*belt, ItemType::Bacon, 400 - 40 * i);
            // The existing mark is of kind 0, not the kind offered, so the row shows that an item
            // with one power-up is passed over for a different one too.
            if (row.alreadyMarked)
                item->AddPowerup(0, 500);
        }
        EXPECT_EQ(belt->OfferPowerup(row.kind, 3000), row.offered);
        int32_t marked = 0;
        for (const RefPtr<Item>& item : belt->GetItems()) {
            // The level 3000 differs from the 500 set above, so the count finds items marked by
            // this offer. An accepted offer marks a single item, however many could carry it.
            if (item->powerupLevels[static_cast<size_t>(row.kind)] == 3000)
                ++marked;
        }
        EXPECT_EQ(marked, row.offered ? 1 : 0);
    }
}

TEST(ConveyorBelt, ALessonStepHandsOutOnlyTheBeltItemsItAllows)
{
    SpacingScope spacing(Spacing);
    test::ItemWorldScope world;
    RefPtr<ConveyorBelt> belt = StraightBelt();
    const RefPtr<Item> lettuce = PutAt(*belt, ItemType::Lettuce, 300);
    const RefPtr<Item> bacon = PutAt(*belt, ItemType::Bacon, 100);
    // The lesson starts after both items are on the belt, and it ends with the test, which clears
    // the registered queries again.
    const OneTypeLesson lesson(ItemType::Lettuce);
    const auto x = [](const RefPtr<Item>& item) { return static_cast<int32_t>(item->x); };
    const auto y = [](const RefPtr<Item>& item) { return static_cast<int32_t>(item->y); };

    EXPECT_EQ(belt->TakeItemAt(x(bacon), y(bacon), true).Get(), nullptr) << "a forbidden item is not even shown";
    EXPECT_EQ(belt->TakeItemAt(x(bacon), y(bacon), false).Get(), nullptr);
    // Taking an item directly must obey the lesson just as a click does; otherwise a caller that
    // already has the item could get round the step.
    EXPECT_EQ(belt->TakeItem(*bacon).Get(), nullptr);
    EXPECT_EQ(Indices(*belt), (std::vector<int32_t> { 100, 300 }));

    EXPECT_EQ(belt->TakeItemAt(x(lettuce), y(lettuce), true).Get(), lettuce.Get());
    // The look just before must not have taken the lettuce, or this real take would find nothing.
    // Afterwards the forbidden bacon is still at 100.
    EXPECT_EQ(belt->TakeItemAt(x(lettuce), y(lettuce), false).Get(), lettuce.Get());
    EXPECT_EQ(Indices(*belt), (std::vector<int32_t> { 100 }));
}

} // namespace Vorn
