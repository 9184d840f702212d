// The tutorial's step machine on a small board: what completes each kind of step, and what a
// step lets the player do through the board's real input path.
#include "game/board/tutorial/TutorialMgr2.h"

#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardInputSupport.h"
#include "tests/game/board/BoardTestSupport.h"

#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/KitchenRobots.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/SamplerItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

using test::SoundApp;
using test::TrayStation;

// The sample tray's stand as the lessons see it: its count of treats.
class TreatStand : public TrayStation, public TreatSupply {
public:
    // Placed clear of the four stations LessonBoard adds, so one board can hold them all without
    // overlapping positions.
    TreatStand() : TrayStation(500, 300) { id = "samples"; }

    // Only the number is kept. The item is ignored, so the stand takes no reference to it.
    void AddTreats(Item*, int32_t count) override { treats += count; }
    bool IsTrayFull() const override { return false; }
    int32_t GetTreatCount() const override { return treats; }
    void SetTreatCount(int32_t count) override { treats = count; }
    bool ReturnTray(Item&) override { return false; }

    // The step 76 rows are measured against this starting count: a tray of four equals it and does
    // not advance the step, while trays of three and one fall below it and do.
    int32_t treats = 4;
};

// A running story level with nobody left to come, lessons switched off at its start so that each
// test chooses its step, and stations named as the lessons name them.
struct LessonBoard {
    // By the time this body runs, the member initializers have already started level 0, so the
    // queue and stations changed here belong to a running level.
    LessonBoard()
    {
        // With the queue empty, a customer who turns up later can only come from a lesson or from
        // SeatWanting. The check that step 17 brings exactly one customer rests on this.
        board.EditQueue().clear();
        belt = &Add("belt", 100, 100);
        workstation = &Add("workstation", 300, 100);
        trash = &Add("trash", 500, 100);
        trash->swallows = true;
        cola = &Add("cola", 100, 300);
    }

    // The local RefPtr lets go on return, so the returned reference, and the pointers the
    // constructor keeps, rely on the board holding its own reference to the station.
    TrayStation& Add(const char* id, int32_t atX, int32_t atY)
    {
        const RefPtr<TrayStation> station(new TrayStation(atX, atY));
        station->id = id;
        board.AddStation(*station);
        return *station;
    }

    // A customer at the first seat who wants one item of the type and has walked in.
    Customer& SeatWanting(int32_t type)
    {
        // As in Add, the local reference ends with the function; the seat must keep the customer
        // alive for the returned reference to stay usable.
        const RefPtr<Customer> customer(new Customer());
        customer->SetPatience(5000, 800);
        customer->AddOrderItem(*RefPtr<Item>(CreateItem(type)), false);
        board.EditSlots()[0].Seat(customer.Get());
        customer->walkStep = 0;
        customer->ticksOnBoard = 200;
        return *customer;
    }

    // Sends what a real click sends, in order: the pointer moves, the hover is worked out for that
    // place, then the button goes down. Without the first two steps the press would act on a stale
    // hover. A count of 1 is a left click and -1 a right click.
    void Click(int32_t px, int32_t py, int32_t clicks)
    {
        board.MouseMove(px, py);
        board.UpdateHover();
        board.MouseDownClicks(px, py, clicks);
    }

    // Dereferences without a check, so the board must have a tutorial manager even when no lesson
    // runs.
    TutorialMgr2& Tutorial() { return *TutorialOf(board); }

    // Members are built in the order declared, so the order matters: the app exists before the
    // world, and the world before the board reference that its Start returns. Destruction runs the
    // other way, with the app going last.
    SoundApp app;
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    Board& board = world.Start(0);
    // The four station pointers do not own anything. They are filled in the constructor body and
    // point at stations the board holds.
    TrayStation* belt = nullptr;
    TrayStation* workstation = nullptr;
    TrayStation* trash = nullptr;
    TrayStation* cola = nullptr;
};

// A plate with the parts of the types put onto it in order.
RefPtr<Item> Dish(std::initializer_list<int32_t> parts)
{
    // The list is padded to the four part types CombineItemTypes takes: an egg and bacon become
    // egg, bacon, none, none. A list longer than four would lose its tail in the resize.
    std::vector<int32_t> types(parts);
    types.resize(4, ItemTypeNone);
    // Starts out null; CombineItemTypes receives it by reference and puts the finished dish into
    // it.
    RefPtr<Item> dish;
    CombineItemTypes(dish, ItemType::PlateEntree, types[0], types[1], types[2], types[3]);
    return dish;
}

// A simple item gives 0, not 1, because only a complex item has children. A bare plate is
// therefore 0, yet a plate with one egg is 2, since the plate becomes a child beside the egg.
int32_t PartCount(Item& item)
{
    return item.IsComplex() ? static_cast<int32_t>(static_cast<ComplexItem&>(item).children.size()) : 0;
}

// One value for each tutorial callback that Send can call.
enum class Report { HandChanged, MachineInput, CookingDone, Served, Left, Trashed };

// What the player holds when the report is sent. Only HandChanged passes it on; rows with another
// report use Empty.
enum class Hand { Empty, Plate, PlateEgg, PlateEggBacon, Breakfast, TrayOneTreat, TrayThreeTreats, TrayFourTreats };

// One report sent to one step, checked twice: right after it and again after some ticks. The row
// for the serve in step 5 reads: step 6 runs at once with 7 waiting, and 80 ticks later step 7
// runs.
struct AdvanceRow {
    const char* name;
    int32_t step;
    Report report;
    Hand hand;
    // Right after the report: the step and the step waiting to start (0 none).
    int32_t stepNow;
    // A waiting step leaves stepNow as the running one until its delay is over: the throw in step
    // 14 gives 14 here with 15 pending.
    int32_t pendingNow;
    // After that many more ticks, the step running.
    int32_t ticks;
    // With ticks at 0 this is read at the same moment as stepNow and so repeats it.
    int32_t stepLater;
};

// An empty hand is a null RefPtr, so its Get() hands the tutorial a null item, just as the reports
// about an empty hand need.
RefPtr<Item> MakeHand(Hand hand)
{
    switch (hand) {
    case Hand::Empty:
        return RefPtr<Item>();
    case Hand::Plate:
        return RefPtr<Item>(CreateItem(ItemType::PlateEntree));
    case Hand::PlateEgg:
        return Dish({ ItemType::EggFried });
    case Hand::PlateEggBacon:
        return Dish({ ItemType::EggFried, ItemType::Bacon });
    case Hand::Breakfast:
        return Dish({ ItemType::EggFried, ItemType::Bacon, ItemType::EggFried });
    case Hand::TrayOneTreat:
    case Hand::TrayThreeTreats:
    case Hand::TrayFourTreats: {
        RefPtr<Item> tray(new SamplerItem(nullptr));
        // The cast holds because the object was created as a SamplerItem on the line before. The
        // three tray hands differ only in this count: 1, 3 or 4.
        static_cast<SamplerItem&>(*tray).AddSamples(hand == Hand::TrayOneTreat ? 1 : hand == Hand::TrayThreeTreats ? 3 : 4);
        return tray;
    }
    }
    // Each enumerator returns inside the switch; this covers a value outside them, so that every
    // path returns something.
    return RefPtr<Item>();
}

// Calls the tutorial directly, without going through the board's input, so a row tests the step's
// own rule and nothing about clicking. The hand matters to OnHandChanged alone; the other
// callbacks take no argument.
void Send(TutorialMgr2& tutorial, Report report, Item* hand)
{
    switch (report) {
    case Report::HandChanged:
        tutorial.OnHandChanged(hand);
        break;
    case Report::MachineInput:
        tutorial.OnMachineInput();
        break;
    case Report::CookingDone:
        tutorial.OnCookingDone();
        break;
    case Report::Served:
        tutorial.OnCustomerServed();
        break;
    case Report::Left:
        tutorial.OnCustomerLeft();
        break;
    case Report::Trashed:
        tutorial.OnItemTrashed();
        break;
    }
}

} // namespace

// Guards the table in the next test: if a dish were put together differently, rows about two,
// three or four parts would pass or fail for the wrong reason.
TEST(Tutorial, TheHandsThatCompleteStepsHoldTheDishesTheRowsName)
{
    const test::ItemWorldScope items;
    // The advance table below leans on these: parts are counted with the plate.
    EXPECT_EQ(PartCount(*MakeHand(Hand::Plate)), 0);
    EXPECT_EQ(PartCount(*MakeHand(Hand::PlateEgg)), 2);
    EXPECT_EQ(PartCount(*MakeHand(Hand::PlateEggBacon)), 3);
    // Plate, egg, bacon and a second egg make four; that second egg is what separates the whole
    // breakfast from the three parts step 4 turns down.
    EXPECT_EQ(PartCount(*MakeHand(Hand::Breakfast)), 4);
}

// Rows come in pairs where a condition has an edge: the report that completes the step and a near
// miss that must leave it alone. The two throw rows of step 14 do the same for time, with 99 ticks
// still in 14 and 100 in 15.
TEST(Tutorial, EachStepAdvancesOnlyOnTheReportItWaitsFor)
{
    static const AdvanceRow rows[] = {
        { "2: any hand change", 2, Report::HandChanged, Hand::Plate, 3, 0, 0, 3 },
        { "3: a plate alone is not enough", 3, Report::HandChanged, Hand::Plate, 3, 0, 0, 3 },
        { "3: a plate with an egg", 3, Report::HandChanged, Hand::PlateEgg, 4, 0, 0, 4 },
        { "4: three parts are not enough", 4, Report::HandChanged, Hand::PlateEggBacon, 4, 0, 0, 4 },
        { "4: the whole breakfast", 4, Report::HandChanged, Hand::Breakfast, 5, 0, 0, 5 },
        { "5: the serve leads on, step 6 waits", 5, Report::Served, Hand::Empty, 6, 7, 80, 7 },
        { "5: a hand change does nothing", 5, Report::HandChanged, Hand::Plate, 5, 0, 0, 5 },
        { "7: the serve, 80 ticks later", 7, Report::Served, Hand::Empty, 7, 9, 80, 9 },
        { "10: empty-handed", 10, Report::HandChanged, Hand::Empty, 11, 0, 0, 11 },
        { "10: still holding", 10, Report::HandChanged, Hand::Plate, 10, 0, 0, 10 },
        { "11: holding", 11, Report::HandChanged, Hand::Plate, 12, 0, 0, 12 },
        { "14: other reports leave it", 14, Report::HandChanged, Hand::Empty, 14, 0, 0, 14 },
        { "14: the throw, then 100 ticks", 14, Report::Trashed, Hand::Empty, 14, 15, 99, 14 },
        { "14: the throw leads to 15", 14, Report::Trashed, Hand::Empty, 14, 15, 100, 15 },
        { "18: the machine's input waits", 18, Report::MachineInput, Hand::Empty, 18, 0, 0, 18 },
        { "18: the finished fill", 18, Report::CookingDone, Hand::Empty, 19, 0, 0, 19 },
        { "19: the serve", 19, Report::Served, Hand::Empty, 19, 20, 80, 20 },
        { "20: the machine's input", 20, Report::MachineInput, Hand::Empty, 21, 0, 0, 21 },
        { "23: the serve at once", 23, Report::Served, Hand::Empty, 24, 0, 0, 24 },
        { "30: empty-handed, after its delay", 30, Report::HandChanged, Hand::Empty, 30, 31, 100, 31 },
        { "36: the throw, after its delay", 36, Report::Trashed, Hand::Empty, 36, 37, 100, 37 },
        { "41: the serve", 41, Report::Served, Hand::Empty, 42, 0, 0, 42 },
        { "45: two parts", 45, Report::HandChanged, Hand::PlateEgg, 46, 0, 0, 46 },
        { "45: one item", 45, Report::HandChanged, Hand::Plate, 45, 0, 0, 45 },
        { "60: the customer left", 60, Report::Left, Hand::Empty, 61, 83, 0, 61 },
        { "60: a hand change only dismisses", 60, Report::HandChanged, Hand::Empty, 60, 0, 0, 60 },
        { "67: the robot's serve, 40 ticks", 67, Report::Served, Hand::Empty, 67, 68, 40, 68 },
        // The stand's tray held four treats when the step began.
        { "76: the tray taken up as full as it was", 76, Report::HandChanged, Hand::TrayFourTreats, 76, 0, 0, 76 },
        { "76: the tray after one treat was handed out", 76, Report::HandChanged, Hand::TrayThreeTreats, 77, 0, 0, 77 },
        { "76: a tray with one treat", 76, Report::HandChanged, Hand::TrayOneTreat, 77, 0, 0, 77 },
    };
    for (const AdvanceRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh board for each row keeps a waiting step or a half-counted serve of one row from
        // reaching the next.
        LessonBoard w;
        ASSERT_TRUE(w.world.started);
        const RefPtr<TreatStand> stand(new TreatStand());
        // The stand has to be on the board before SetStep, because step 76 compares the hand with
        // the treats the stand held when the step began.
        w.board.AddStation(*stand);
        TutorialMgr2& tutorial = w.Tutorial();
        // False starts the step afresh; true, used further down, shows a step again.
        tutorial.SetStep(row.step, false);
        ASSERT_EQ(tutorial.GetStep(), row.step);
        // Held here for the rest of the row, since Send passes on only a raw pointer.
        const RefPtr<Item> hand = MakeHand(row.hand);
        Send(tutorial, row.report, hand.Get());
        EXPECT_EQ(tutorial.GetStep(), row.stepNow);
        EXPECT_EQ(tutorial.GetPendingStep(), row.pendingNow);
        for (int32_t i = 0; i < row.ticks; ++i)
            w.board.Tick();
        EXPECT_EQ(tutorial.GetStep(), row.stepLater);
    }
}

// The step counts serves between reports: the first must leave nothing waiting, the second must
// set 56 waiting. No ticks run, so only the pending step is checked.
TEST(Tutorial, TheSecondServeOfStep55LeadsTo56)
{
    LessonBoard w;
    TutorialMgr2& tutorial = w.Tutorial();
    tutorial.SetStep(LessonStep::ReadyMadeServeTwo, false);
    tutorial.OnCustomerServed();
    EXPECT_EQ(tutorial.GetPendingStep(), LessonStep::None);
    tutorial.OnCustomerServed();
    EXPECT_EQ(tutorial.GetPendingStep(), LessonStep::ReadyMadeDone);
}

// Step 14 hands over to 15 after 100 ticks. A repeated throw one tick in would show itself either
// by starting 15 early or by restarting the count and starting it late.
TEST(Tutorial, WhileAStepChangeWaitsNoReportCounts)
{
    LessonBoard w;
    TutorialMgr2& tutorial = w.Tutorial();
    tutorial.SetStep(LessonStep::BasicsTrash, false);
    tutorial.OnItemTrashed();
    ASSERT_EQ(tutorial.GetPendingStep(), LessonStep::BasicsDone);
    // A second throw while 15 waits does not start it sooner or again.
    w.board.Tick();
    tutorial.OnItemTrashed();
    // One tick before the second throw and 98 here make 99, the last tick at which the old step
    // must still run. The single tick after this is the hundredth.
    for (int32_t i = 0; i < 98; ++i)
        w.board.Tick();
    EXPECT_EQ(tutorial.GetStep(), LessonStep::BasicsTrash);
    w.board.Tick();
    EXPECT_EQ(tutorial.GetStep(), LessonStep::BasicsDone);
}

TEST(Tutorial, TheClickStationAloneAnswersAndAdvancesStep64)
{
    LessonBoard w;
    TutorialMgr2& tutorial = w.Tutorial();
    // The capitals in the id are deliberate: the step has to recognise the station although it may
    // spell the name differently.
    TrayStation& meter = w.Add("TipMeter", 20, 270);
    tutorial.SetStep(LessonStep::UpgradeClickMeter, false);
    // A click on another station is not claimed by the tutorial and leaves the step where it is.
    EXPECT_FALSE(tutorial.OnStationClicked(*w.workstation));
    EXPECT_EQ(tutorial.GetStep(), LessonStep::UpgradeClickMeter);
    // Item glow is held back while the step waits for its click and returns with the step that
    // follows.
    EXPECT_FALSE(tutorial.AllowsItemGlow());
    EXPECT_TRUE(tutorial.OnStationClicked(meter)) << "ids compare without regard to case";
    EXPECT_EQ(tutorial.GetStep(), LessonStep::UpgradeRobotServesFirst);
    EXPECT_TRUE(tutorial.AllowsItemGlow());
}

namespace {

// The first three start with an empty hand and pick something up; the other four start with an
// item in hand.
enum class Action { TakeBelt, TakeWorkstation, PickUpCola, DropWorkstation, DropTrash, DropBelt, RightServe };

struct PermissionRow {
    const char* name;
    int32_t step;
    // Step 5 served first: step 6 runs and 7 waits.
    bool pending;
    Action action;
    // Decides what is checked: an allowed action must only stay free of the error sound, while a
    // forbidden one must play it and also leave the hand and the stations as they were.
    bool allowed;
};

} // namespace

// Each row sets up a full board, starts the step, performs one real click, and then judges it by
// the sounds played and by what the hand and stations hold. Unlike the advance table, this goes
// through the board's own input path, so it shows that the board asks the tutorial before acting.
TEST(Tutorial, AForbiddenActionPlaysTheErrorSoundAndChangesNothing)
{
    static const PermissionRow rows[] = {
        { "9 takes from the belt", 9, false, Action::TakeBelt, true },
        { "9 does not take from the work station", 9, false, Action::TakeWorkstation, false },
        { "9 does not serve by right click", 9, false, Action::RightServe, false },
        { "10 drops on the work station", 10, false, Action::DropWorkstation, true },
        { "10 does not drop in the trash", 10, false, Action::DropTrash, false },
        { "10 does not drop on the belt", 10, false, Action::DropBelt, false },
        { "10 does not take from the belt", 10, false, Action::TakeBelt, false },
        { "11 takes from the work station", 11, false, Action::TakeWorkstation, true },
        { "12 drops on the belt", 12, false, Action::DropBelt, true },
        { "14 drops in the trash", 14, false, Action::DropTrash, true },
        { "14 does not drop on the work station", 14, false, Action::DropWorkstation, false },
        { "8 serves by right click", 8, false, Action::RightServe, true },
        { "19 takes from the drink machine", 19, false, Action::PickUpCola, true },
        { "26 picks nothing up by a left click", 26, false, Action::PickUpCola, false },
        { "a waiting step takes from nowhere", 5, true, Action::TakeBelt, false },
        { "a waiting step drops nowhere", 5, true, Action::DropBelt, false },
    };
    for (const PermissionRow& row : rows) {
        SCOPED_TRACE(row.name);
        LessonBoard w;
        ASSERT_TRUE(w.world.started);
        TutorialMgr2& tutorial = w.Tutorial();
        tutorial.SetStep(row.step, false);
        if (row.pending) {
            // The serve in step 5 starts 6 at once and leaves 7 waiting, which gives the pending
            // state the last two rows need.
            tutorial.OnCustomerServed();
            ASSERT_TRUE(tutorial.IsStepPending());
        }
        // The right-click serve counts as dropping because it too needs an item in hand.
        const bool dropping = row.action == Action::DropWorkstation || row.action == Action::DropTrash ||
                              row.action == Action::DropBelt || row.action == Action::RightServe;
        // Stays null for the taking actions, so the later comparison with the carried item also
        // proves that a forbidden take left the hand empty.
        RefPtr<Item> carried;
        if (dropping) {
            carried = RefPtr<Item>(CreateItem(ItemType::Bacon));
            w.board.SetCarriedItem(carried.Get());
        }
        if (row.action == Action::RightServe)
            w.SeatWanting(ItemType::Bacon);
        // Every station that can be taken from is filled before the click, so a forbidden take has
        // something to move. The raw pointers serve only to compare identity afterwards.
        Item* onBelt = &w.belt->Hold(ItemType::Bacon);
        Item* onTable = &w.workstation->Hold(ItemType::Cheese);
        Item* inMachine = &w.cola->Hold(ItemType::Cheese);
        // Cleared after the setup, so a sound made by starting the step or seating the customer is
        // not mistaken for an answer to the click.
        w.app.sounds->log.clear();

        // The click positions are those LessonBoard gave its stations: belt at 100,100, work
        // station at 300,100, trash at 500,100 and cola at 100,300.
        switch (row.action) {
        case Action::TakeBelt:
            w.Click(100, 100, 1);
            break;
        case Action::TakeWorkstation:
            w.Click(300, 100, 1);
            break;
        case Action::PickUpCola:
            w.Click(100, 300, 1);
            break;
        case Action::DropWorkstation:
            // The station is emptied first so that the drop has room. The item set up for it may
            // be gone after this, which is why the comparison below skips this action.
            w.workstation->held = nullptr;
            w.Click(300, 100, 1);
            break;
        case Action::DropTrash:
            w.Click(500, 100, 1);
            break;
        case Action::DropBelt:
            w.belt->held = nullptr;
            w.Click(100, 100, 1);
            break;
        case Action::RightServe:
            // The point is not the position of any station, and the -1 makes it a right click. The
            // seated customer wants bacon and the hand holds bacon, so only the step's permission
            // decides.
            w.Click(400, 400, -1);
            break;
        }

        const std::vector<int> played = w.app.sounds->Played();
        // Looks for the error sound anywhere in the list, since a click may play other sounds as
        // well.
        const bool error = std::find(played.begin(), played.end(), SOUND_ERROR_ID) != played.end();
        EXPECT_EQ(error, !row.allowed);
        if (row.allowed)
            continue;
        // Nothing moved: the hand holds what it held, every station what it held.
        EXPECT_EQ(w.board.GetCarriedItem(), carried.Get());
        // For a drop on the belt the held item was removed beforehand, so there is nothing to
        // compare; the log check at the end covers that case.
        if (row.action != Action::DropBelt) {
            EXPECT_EQ(w.belt->held.Get(), onBelt);
        }
        if (row.action != Action::DropWorkstation) {
            EXPECT_EQ(w.workstation->held.Get(), onTable);
        }
        EXPECT_EQ(w.cola->held.Get(), inMachine);
        // A match at position 0 means the entry begins with "drop". Other entries in the log are
        // allowed; only a drop counts as a change.
        EXPECT_TRUE(w.trash->log.empty() || std::none_of(w.trash->log.begin(), w.trash->log.end(), [](const std::string& e) {
                        return e.rfind("drop", 0) == 0;
                    }));
        // Covers what the identity checks leave out: a station emptied for the drop must not have
        // received one either.
        for (const TrayStation* station : { w.belt, w.workstation })
            EXPECT_TRUE(std::none_of(station->log.begin(), station->log.end(),
                                     [](const std::string& e) { return e.rfind("drop", 0) == 0; }));
    }
}

TEST(Tutorial, AStepShownAgainRepeatsNoneOfItsOneTimeActions)
{
    LessonBoard w;
    TutorialMgr2& tutorial = w.Tutorial();
    // Step 17 seats a customer 100 ticks after it starts.
    tutorial.SetStep(LessonStep::MachineTakeContainer, false);
    w.board.Tick();
    // Comes one tick into the step, while its customer is still due, so a repeated one-time action
    // would schedule a second one.
    tutorial.Refresh();
    EXPECT_EQ(tutorial.GetStep(), LessonStep::MachineTakeContainer);
    EXPECT_NE(tutorial.GetBubble(), nullptr);
    // With the tick before the refresh this makes 201, past the 100 tick wait whether counted from
    // the start or from the refresh. A second customer would be on the board by now and make the
    // count 2.
    for (int32_t i = 0; i < 200; ++i)
        w.board.Tick();
    EXPECT_EQ(w.board.present, 1);
}

namespace {

// The robot as the lessons drive it: its delay and what was queued for it.
class RobotLog : public ChefTronControl {
public:
    virtual ~RobotLog() = default;
    void Glance(int32_t) override {}
    void SetDelay(int32_t ticks) override { delay = ticks; }
    void Reset() override {}
    // Counts the call and leaves the item alone; the tests need only to know whether something was
    // queued again.
    void QueueItem(Item&) override { ++queued; }
    void RearmSound() override {}

    int32_t delay = 0;
    int32_t queued = 0;
};

// A tip meter that is full until it is emptied, and remembers being readied again.
class LessonMeter : public TipMeterControl {
public:
    virtual ~LessonMeter() = default;
    void SetLevelParams(const LevelDef&) override {}
    void SetRaised(bool) override {}
    void AddTip(int32_t) override {}
    // Filling up is the only trace this leaves, so a full meter after the lesson ends shows that
    // it was readied.
    void MakeReady(bool) override { full = true; }
    void SetFill(float) override {}
    float GetFill() const override { return full ? 1.0f : 0.0f; }
    bool IsFull() const override { return full; }
    bool SendRobot(Customer&, Item&, bool) override { return false; }
    bool ServeEveryone(Item&, bool) override { return false; }
    // Returns whether there was anything to empty and clears it in the same step: true on a full
    // meter, false on a second call.
    bool EmptyMeter() override { return std::exchange(full, false); }

    bool full = true;
};

} // namespace

// Tells two kinds of step effects apart. Settings, such as the robot's delay, must be applied
// again when a step is shown again; one-time actions, such as queued items, must not. The second
// half checks the same for the meter and for what the lesson remembers about it.
TEST(Tutorial, AStepShownAgainTakesItsSettingsAgainButNotItsOneTimeActions)
{
    struct Row {
        const char* name;
        // The lesson's first step chooses what the next one queues.
        int32_t start;
        int32_t step;
    };
    // Each sends the robot off at once, as a setting of the step and as a one-time action.
    const Row rows[] = {
        { "the oven lesson's first item", LessonStep::GrillStart, LessonStep::GrillTakeRaw },
        { "the toaster lesson's first item", LessonStep::ToasterStart, LessonStep::ToasterTakeRaw },
        { "the ready-made lesson's sandwiches", LessonStep::ReadyMadeStart, LessonStep::ReadyMadeTake },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LessonBoard w;
        RobotLog robot;
        w.board.SetBelt(nullptr, &robot);
        TutorialMgr2& tutorial = w.Tutorial();
        tutorial.SetStep(row.start, false);
        // Ticks until the step under test runs and stops right there, so that it cannot move on;
        // 200 is only a limit for a step that never comes.
        for (int32_t i = 0; i < 200 && tutorial.GetStep() != row.step; ++i)
            w.board.Tick();
        ASSERT_EQ(tutorial.GetStep(), row.step);
        EXPECT_EQ(robot.delay, TutorialMgr2::RobotStartDelay);
        const int32_t queued = robot.queued;
        EXPECT_GT(queued, 0);
        // Overwritten so that the check after Refresh can pass only if the delay was set anew, not
        // because the old value was still there.
        robot.delay = 500;
        tutorial.Refresh();
        ASSERT_EQ(tutorial.GetStep(), row.step);
        EXPECT_EQ(robot.delay, TutorialMgr2::RobotStartDelay);
        EXPECT_EQ(robot.queued, queued) << "nothing queued twice";
        // The robot is declared after the board and so destroyed before it; the board has to let
        // go of the pointer first.
        w.board.SetBelt(nullptr, nullptr);
    }

    // The upgrade lesson empties the meter, and readies it again at the end only when it was full.
    for (const bool shownAgain : { false, true }) {
        SCOPED_TRACE(shownAgain ? "its first step shown again" : "its first step once");
        LessonBoard w;
        RobotLog robot;
        LessonMeter meter;
        w.board.SetBelt(nullptr, &robot);
        w.board.SetTipMeter(&meter);
        TutorialMgr2& tutorial = w.Tutorial();
        tutorial.SetStep(LessonStep::UpgradeStart, false);
        EXPECT_FALSE(meter.full);
        // The first step empties the meter and leads on within the same call, without a tick.
        EXPECT_EQ(tutorial.GetStep(), LessonStep::UpgradeOrders);
        const int32_t queued = robot.queued;
        if (shownAgain) {
            // Filled meanwhile, the meter is emptied again; the orders are not given twice.
            meter.full = true;
            tutorial.SetStep(LessonStep::UpgradeStart, true);
            EXPECT_FALSE(meter.full);
            EXPECT_EQ(tutorial.GetStep(), LessonStep::UpgradeOrders);
            EXPECT_EQ(robot.queued, queued);
            // Shown once more on an empty meter: it was full when the lesson first emptied it.
            tutorial.SetStep(LessonStep::UpgradeStart, true);
        }
        // In the second round the last showing found the meter already empty. Had that overwritten
        // what the lesson remembered from the first time, the finish would not ready the meter
        // again.
        tutorial.SetStep(TutorialMgr2::FinishStep, false);
        EXPECT_TRUE(meter.full) << "the meter the lesson emptied is ready again";
        w.board.SetBelt(nullptr, nullptr);
        w.board.SetTipMeter(nullptr);
    }
}

// The same first step is timed twice, with introBlink off and on, and the change must fall on the
// exact tick.
TEST(Tutorial, TheFirstStepsWaitLongerInAKitchenWithNewMachines)
{
    for (const bool newMachines : { false, true }) {
        SCOPED_TRACE(newMachines ? "new machines" : "no new machines");
        LessonBoard w;
        TutorialMgr2& tutorial = w.Tutorial();
        // Set before the lesson starts, so that it is in place when the step's delay is chosen.
        w.board.introBlink = newMachines;
        // The drink lesson's first step leads on after the step delay.
        tutorial.StartByNumber(2);
        EXPECT_EQ(tutorial.GetPendingStep(), LessonStep::MachineTakeContainer);
        const int32_t delay = newMachines ? 150 : 2;
        // Runs to one tick short, 1 or 149, where the first step must still be running; the next
        // tick must bring the change.
        for (int32_t i = 0; i < delay - 1; ++i)
            w.board.Tick();
        EXPECT_EQ(tutorial.GetStep(), LessonStep::MachineStart);
        w.board.Tick();
        EXPECT_EQ(tutorial.GetStep(), LessonStep::MachineTakeContainer);
    }
}

// LessonBoard starts with lessons off and no step is set here, so each permission question has to
// answer yes by default.
TEST(Tutorial, WithoutAStepEverythingIsAllowed)
{
    LessonBoard w;
    const TutorialMgr2& tutorial = w.Tutorial();
    ASSERT_FALSE(tutorial.IsActive());
    EXPECT_TRUE(tutorial.AllowsPickUp());
    EXPECT_TRUE(tutorial.AllowsServe());
    EXPECT_TRUE(tutorial.AllowsDropOn(*w.trash));
    EXPECT_TRUE(tutorial.AllowsTakeFrom(*w.cola));
    EXPECT_TRUE(tutorial.AllowsItemType(TutorialMgr2::AnyType));
    EXPECT_TRUE(tutorial.AllowsItemType(ItemType::Bacon));
    EXPECT_TRUE(tutorial.AllowsItemGlow());
}

TEST(Tutorial, TheFirstStoryLevelStartsLessonOneOnceAndItsBitKeepsItAway)
{
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    // Must be set before Start, which is where the lesson is chosen: the step is already waiting
    // when Start returns.
    world.profile.lessonsOff = false;
    Board& board = world.Start(0);
    ASSERT_TRUE(world.started);
    const TutorialMgr2& tutorial = *TutorialOf(board);
    EXPECT_TRUE(tutorial.IsActive());
    EXPECT_EQ(tutorial.GetPendingStep(), LessonStep::BasicsTakePlate) << "the step waits for the level's first tick";
    board.Tick();
    EXPECT_EQ(tutorial.GetStep(), LessonStep::BasicsTakePlate);
    EXPECT_EQ(tutorial.GetTutorialBit(), 1);

    // The same level is started again with only the lesson's bit changed, so the bit alone
    // accounts for the lesson staying away.
    world.profile.tutorialBits = 1;
    Board& again = world.Start(0);
    EXPECT_FALSE(again.GetTutorial()->IsActive());

    // The second story level introduces nothing: no lesson.
    world.profile.tutorialBits = 0;
    // The bits were cleared again just before, so here it is the level, not a finished lesson,
    // that keeps the tutorial idle.
    Board& second = world.Start(1);
    EXPECT_FALSE(second.GetTutorial()->IsActive());
}

// Each case removes a single condition. Levels 2 and 3 run with lessons switched on, and the last
// case uses level 0, which does start a lesson when they are on.
TEST(Tutorial, NoLessonStartsOutsideTheStoryOrWhenLessonsAreSwitchedOff)
{
    for (const int32_t level : { 2, 3 }) {
        SCOPED_TRACE(level);
        test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
        world.profile.lessonsOff = false;
        EXPECT_FALSE(world.Start(level).GetTutorial()->IsActive());
    }
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    world.profile.lessonsOff = true;
    EXPECT_FALSE(world.Start(0).GetTutorial()->IsActive());
}

TEST(Tutorial, FinishingALessonSetsItsBitAndTheLevelGoesOn)
{
    test::BoardWorld world { test::ModeLevels, test::BaconCustomers };
    world.profile.lessonsOff = false;
    Board& board = world.Start(0);
    // The lesson's first step only waits after Start; this tick makes it the running one.
    board.Tick();
    TutorialMgr2& tutorial = *TutorialOf(board);
    ASSERT_EQ(tutorial.GetStep(), LessonStep::BasicsTakePlate);
    const size_t waiting = board.GetQueue().size();
    // Without customers left in the queue, the final check that they come again could not succeed,
    // so this fails early and says why.
    ASSERT_GT(waiting, 0u);
    tutorial.SetStep(TutorialMgr2::FinishStep, false);
    EXPECT_FALSE(tutorial.IsActive());
    // Masked to the first lesson's bit, leaving open what the others hold.
    EXPECT_EQ(world.profile.tutorialBits & 1, 1);
    EXPECT_TRUE(board.WantsMoreCustomers());
    // The level's own customers come again.
    for (int32_t i = 0; i < 200 && board.present == 0; ++i)
        board.Tick();
    EXPECT_GT(board.present, 0);
}

} // namespace Vorn
