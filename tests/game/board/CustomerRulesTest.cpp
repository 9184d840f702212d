/*
 * Runs customers through the rules of the board and compares their counters before and after.
 * RuleWorld starts a level with an empty queue, Seated puts customers straight into its seats, and
 * RuleWorld::Tick advances just the customers it is given, so that a rule can be counted tick by
 * tick; one test uses Board::Tick instead to see annoyance in a running level. Where a call takes
 * a test flag, true only asks and false acts. FakeMeter answers for the tip meter, so the robot
 * rules can be tried with either answer.
 */
#include "game/board/Customer.h"

#include "game/board/KitchenRobots.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/items/core/MadeItems.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/menu/AvailableItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

using test::BoardWorld;

// Level 9: samples lower the wait by 250; AllHappy freezes for 300 ticks.
const std::string RuleLevels = std::string(test::ModeLevels) +
                               "<Level id=\"Rules\" Stage=\"1\" SampleTray_Level=\"250\" PowerupLevel_AllHappy=\"300\" "
                               "PowerupFreq_AllHappy=\"0\"/>\n";
constexpr int32_t RuleLevel = 9;

using test::MakeItem;

// A customer of the kind with thresholds 1000 .. 5000, wanting the types, seated in the seat and
// done walking in.
RefPtr<Customer> Seated(Board& board, int32_t seat, CustomerKind kind, const std::vector<int32_t>& order)
{
    // Skips the walk to the seat: walkStep 0 and 100 ticks on the board give a customer that has
    // sat for a while. Kind, order and patience are complete before OnAddedToBoard. Equal types in
    // the order merge into one entry with a higher needed count.
    RefPtr<Customer> customer(new Customer());
    customer->kind = kind;
    for (int32_t type : order)
        customer->AddOrderItem(*MakeItem(type), false);
    customer->SetPatience(5000, 800);
    customer->walkStep = 0;
    customer->ticksOnBoard = 100;
    customer->OnAddedToBoard(board);
    board.EditSlots()[static_cast<size_t>(seat)].Seat(customer.Get());
    return customer;
}

struct RuleWorld {
    RuleWorld() : world(RuleLevels, test::BaconCustomers)
    {
        board = &world.Start(RuleLevel);
        // No customer of the level itself may come in, or counts such as annoyingCount and
        // itemsServed would no longer concern only those a test adds.
        board->EditQueue().clear();
    }

    // The timer runs down before the customers see it: of a freeze of 300, ticks 1 to 299 are
    // frozen, and in tick 300 the timer is already 0 when Update runs. Customers left out of the
    // list stand still but keep their seats, so an annoying one still annoys the others.
    void Tick(const std::vector<Customer*>& customers, int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i) {
            if (board->allHappyTimer > 0)
                --board->allHappyTimer;
            for (Customer* customer : customers)
                customer->Update();
            board->GetParticles().Update();
        }
    }

    BoardWorld world;
    Board* board = nullptr;
};

// A tip meter that answers the robot's requests as told, and remembers them.
class FakeMeter : public TipMeterControl {
public:
    virtual ~FakeMeter() = default;
    void SetLevelParams(const LevelDef&) override {}
    void SetRaised(bool) override {}
    void AddTip(int32_t) override {}
    void MakeReady(bool) override {}
    void SetFill(float) override {}
    float GetFill() const override { return 0.0f; }
    bool IsFull() const override { return false; }
    bool SendRobot(Customer& customer, Item&, bool chain) override
    {
        // The request is recorded even when the answer is no, so a refusal by the meter can be
        // told from a meter that was not asked.
        sentTo = &customer;
        chained = chain;
        return agrees;
    }
    bool ServeEveryone(Item&, bool) override { return false; }

    bool agrees = true;
    Customer* sentTo = nullptr;
    // Starts as true, so that a false read later can only come from a SendRobot call.
    bool chained = true;
};

} // namespace

TEST(CustomerRules, AnAnnoyingCustomerDoublesTheOthersPatienceLossUntilItWearsAShirt)
{
    struct Row {
        const char* name;
        CustomerKind kind;
        bool done;
        bool walkingIn;
        bool annoyed;
    };
    // While someone annoying sits without a shirt, annoyedTicks grows by 1 a tick, and from 100 on
    // the wait rises by 2 a tick instead of 1. The last four rows name those who are spared.
    static const Row rows[] = {
        { "a plain customer", CustomerKind::Standard, false, false, true },
        { "a Sumo", CustomerKind::Sumo, false, false, false },
        { "another annoying customer", CustomerKind::Annoying, false, false, false },
        { "a finished customer", CustomerKind::Standard, true, false, false },
        { "a customer walking in", CustomerKind::Standard, false, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RuleWorld rules;
        Board& board = *rules.board;
        RefPtr<Customer> annoying = Seated(board, 0, CustomerKind::Annoying, { ItemType::Bacon });
        ASSERT_TRUE(annoying->needsShirt);
        RefPtr<Customer> other = Seated(board, 1, row.kind, { ItemType::Bacon, ItemType::Lettuce });
        other->done = row.done;
        if (row.walkingIn) {
            // Still on its way in after the 100 ticks below.
            other->walkStep = 200;
            other->ticksOnBoard = -200;
        }
        // RuleWorld::Tick does not recount by itself, so the count is brought up to date here. At
        // least 1 is asked for because in one row both customers are annoying.
        board.CountAnnoyingCustomers();
        ASSERT_GE(board.annoyingCount, 1);
        other->wait = 0;
        rules.Tick({ other.Get() }, 99);
        EXPECT_EQ(other->annoyedTicks, row.annoyed ? 99 : 0);
        // Read after 99 ticks so that the next tick is measured alone: it lifts annoyedTicks to
        // 100 and already costs 2.
        const int32_t before = other->wait;
        rules.Tick({ other.Get() }, 1);
        EXPECT_EQ(other->annoyedTicks, row.annoyed ? 100 : 0);
        if (!row.done && !row.walkingIn) {
            EXPECT_EQ(other->wait - before, row.annoyed ? 2 : 1);
        }

        RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
        EXPECT_FALSE(other->AcceptDrop(*shirt, true, nullptr) && row.kind != CustomerKind::Annoying)
            << "only the annoying customer wants a shirt";
        ASSERT_TRUE(annoying->AcceptDrop(*shirt, true, nullptr));
        EXPECT_EQ(annoying->kind, CustomerKind::Annoying) << "a test changes nothing";
        ASSERT_TRUE(annoying->AcceptDrop(*shirt, false, nullptr));
        EXPECT_EQ(annoying->kind, CustomerKind::AnnoyingWithShirt) << "a dropped shirt is worn at once";
        EXPECT_FALSE(annoying->needsShirt);
        EXPECT_EQ(annoying->GetStatsType(), CustomerKindNumber(CustomerKind::Annoying));
        EXPECT_FALSE(annoying->AcceptDrop(*shirt, true, nullptr)) << "one shirt is enough";
        // The other customer in this row still has no shirt, so the count is not 0 and the checks
        // for calm would not hold.
        if (row.kind == CustomerKind::Annoying)
            continue;
        EXPECT_EQ(board.annoyingCount, 0);
        // One tick is enough to drop annoyedTicks from 100 to 0. The reaction starts only in a
        // customer that had been annoyed.
        rules.Tick({ other.Get() }, 1);
        EXPECT_EQ(other->annoyedTicks, 0) << "calm again";
        EXPECT_EQ(other->reactionTicks > 0, row.annoyed) << "with a short reaction";
    }
}

TEST(CustomerRules, InARunningLevelTheOthersGrowAnnoyedOnceTheAnnoyingCustomerHasSatDown)
{
    RuleWorld rules;
    Board& board = *rules.board;
    std::vector<RefPtr<Customer>> guests;
    for (CustomerKind kind : { CustomerKind::Annoying, CustomerKind::Standard }) {
        RefPtr<Customer> guest(new Customer());
        guest->kind = kind;
        guest->AddOrderItem(*MakeItem(ItemType::Bacon), false);
        guest->SetPatience(5000, 800);
        guest->OnAddedToBoard(board);
        board.EditQueue().push_back(guest);
        guests.push_back(guest);
    }
    Customer& annoying = *guests[0];
    Customer& other = *guests[1];
    int32_t ticks = 0;
    // The limit ends the test with a failed check, not an endless loop, if a customer does not sit
    // down. The count carries on into the second loop, so 4000 is the limit for both together.
    while ((!annoying.onBoard || !other.onBoard || other.walkStep > 0 || annoying.walkStep > 0) && ticks < 2000) {
        board.Tick();
        ++ticks;
    }
    ASSERT_TRUE(board.running);
    ASSERT_EQ(other.walkStep, 0) << "both seated";
    EXPECT_EQ(board.annoyingCount, 1);
    while (other.annoyedTicks < 100 && ticks < 4000) {
        board.Tick();
        ++ticks;
    }
    const int32_t wait = other.wait;
    board.Tick();
    EXPECT_EQ(other.wait - wait, 2) << "annoyed: its patience runs twice as fast";
    EXPECT_EQ(annoying.annoyedTicks, 0) << "the annoying customer is not annoyed by itself";

    RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
    ASSERT_TRUE(annoying.AcceptDrop(*shirt, false, nullptr));
    // The first tick after the shirt clears the annoyance; the wait is measured over the next one,
    // which must cost 1 again.
    board.Tick();
    EXPECT_EQ(other.annoyedTicks, 0);
    const int32_t calmWait = other.wait;
    board.Tick();
    EXPECT_EQ(other.wait - calmWait, 1);
}

TEST(CustomerRules, AShirtGivenByRightClickIsWornWhenItArrives)
{
    RuleWorld rules;
    Board& board = *rules.board;
    RefPtr<Customer> annoying = Seated(board, 0, CustomerKind::Annoying, { ItemType::Bacon });
    RefPtr<Item> shirt = MakeItem(ItemType::Shirt);
    EXPECT_TRUE(annoying->WantsItem(*shirt));
    EXPECT_TRUE(annoying->GiveItem(*shirt, true));
    ASSERT_TRUE(annoying->GiveItem(*shirt, false));
    // The need ends the moment the shirt is given, while kind and annoyingCount change only when
    // it arrives, at the tenth tick. Until then the customer still counts as annoying.
    EXPECT_FALSE(annoying->needsShirt);
    rules.Tick({ annoying.Get() }, 9);
    EXPECT_EQ(annoying->kind, CustomerKind::Annoying);
    EXPECT_EQ(board.annoyingCount, 1);
    rules.Tick({ annoying.Get() }, 1);
    EXPECT_EQ(annoying->kind, CustomerKind::AnnoyingWithShirt);
    EXPECT_EQ(board.annoyingCount, 0);
    EXPECT_EQ(rules.world.profile.itemsServed, 1) << "the shirt counts as served";
}

TEST(CustomerRules, AnAllHappyFreezeHoldsWaitAndAnnoyanceAndBringsLeaversBack)
{
    RuleWorld rules;
    Board& board = *rules.board;
    // Seated without a shirt and not ticked itself, it makes annoyedTicks of the others grow
    // unless the freeze holds them.
    RefPtr<Customer> annoying = Seated(board, 0, CustomerKind::Annoying, { ItemType::Bacon });
    RefPtr<Customer> annoyed = Seated(board, 1, CustomerKind::Standard, { ItemType::Bacon });
    RefPtr<Customer> leaving = Seated(board, 2, CustomerKind::Standard, { ItemType::Bacon });
    annoyed->annoyedTicks = 150;
    annoyed->wait = 1000;
    // One past t5, which is 5000, so the next tick finds the patience used up and starts the
    // leaving.
    leaving->wait = 5001;
    rules.Tick({ leaving.Get() }, 1);
    ASSERT_GT(leaving->leaveTicks, 0) << "out of patience";

    board.ApplyPowerup(1, nullptr, nullptr, 0);
    EXPECT_EQ(board.allHappyTimer, 300);
    EXPECT_EQ(leaving->leaveTicks, 0) << "it comes back";
    EXPECT_EQ(leaving->wait, leaving->t5);
    EXPECT_EQ(annoyed->freezePop, 50);
    // The timer goes from 300 to 1 here and is above 0 at each Update. In the next tick it is 0
    // before Update runs, so annoyance goes on from 150 to 151; the freeze holds the count and
    // does not clear it.
    rules.Tick({ annoyed.Get(), leaving.Get() }, 299);
    EXPECT_EQ(annoyed->annoyedTicks, 150);
    EXPECT_EQ(annoyed->wait, 1000);
    EXPECT_EQ(leaving->leaveTicks, 0);
    rules.Tick({ annoyed.Get() }, 1);
    EXPECT_EQ(annoyed->annoyedTicks, 151) << "the freeze is over";
}

TEST(CustomerRules, AFreezeLetsANinjaFadingInFinishItsEntrance)
{
    RuleWorld rules;
    RefPtr<Customer> ninja = Seated(*rules.board, 0, CustomerKind::Ninja, { ItemType::Bacon });
    // At step 20 the Ninja is still fading in. The freeze must leave walkStep alone, or the fade,
    // whose alpha is worked out from that step, would jump.
    ninja->walkStep = 20;
    ninja->ticksOnBoard = 1;
    ninja->FreezePatience();
    EXPECT_EQ(ninja->walkStep, 20);
}

TEST(CustomerRules, HappyGasSendsTheWaitToItsFloorAndBringsALeaverBack)
{
    RuleWorld rules;
    RefPtr<Customer> customer = Seated(*rules.board, 0, CustomerKind::Standard, { ItemType::Bacon });
    customer->wait = 5001;
    rules.Tick({ customer.Get() }, 1);
    ASSERT_GT(customer->leaveTicks, 0);
    rules.board->ApplyPowerup(5, customer.Get(), nullptr, 0);
    // The floor is -300, not 0. The freeze puts a leaver back at t5 only, with no patience to
    // spare, while the gas gives the whole of it back.
    EXPECT_EQ(customer->wait, -300);
    EXPECT_EQ(customer->leaveTicks, 0);
}

TEST(CustomerRules, FeedingTheDogGivesItsOwnerTheDogScaleAtTheSameShare)
{
    struct Row {
        const char* name;
        int32_t wait;
        int32_t waitAfter;
    };
    // Feeding the dog shrinks the scale from 5000 to 4800, a factor of 0.96, and the wait with it,
    // so the share used up stays equal: 2500 of 5000 becomes 2400 of 4800. Only the lower end is
    // clamped: -1000 would give -960 and is raised to -300, while 6000 gives 5760, still past the
    // end.
    static const Row rows[] = {
        { "half way", 2500, 2400 },
        { "a fifth", 1000, 960 },
        { "below zero", -250, -240 },
        { "at the start", -300, -288 },
        { "never below the starting wait", -1000, -300 },
        { "past the end", 6000, 5760 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RuleWorld rules;
        RefPtr<Customer> owner = Seated(*rules.board, 0, CustomerKind::DogBag, { ItemType::Bacon });
        owner->wait = row.wait;
        owner->OnDogFed();
        EXPECT_EQ(owner->meterStyle, 6);
        EXPECT_EQ(owner->t1, 960);
        EXPECT_EQ(owner->t5, 4800);
        EXPECT_EQ(owner->wait, row.waitAfter);
    }
}

TEST(CustomerRules, TheDogIsFedWhenItsItemArrives)
{
    for (bool rightClick : { false, true }) {
        SCOPED_TRACE(rightClick ? "by right click" : "by drop");
        RuleWorld rules;
        RefPtr<Customer> owner =
            Seated(*rules.board, 0, CustomerKind::DogBag, { ItemType::Bacon, ItemType::Lettuce });
        ASSERT_EQ(owner->firstOrder.size(), 2u);
        // Turns the lettuce, added last, into the dog's item. An entry that is not required does
        // not count towards done, and the bacon is still missing.
        owner->firstOrder.back().required = false;
        RefPtr<Item> treat = MakeItem(ItemType::Lettuce);
        // A drop takes effect inside the call, a right click only after ten ticks, so in that case
        // t5 must still be 5000 at the ninth.
        ASSERT_TRUE(rightClick ? owner->GiveItem(*treat, false) : owner->AcceptDrop(*treat, false, nullptr));
        if (rightClick) {
            EXPECT_EQ(owner->t5, 5000) << "not before the item has flown to the dog";
            rules.Tick({ owner.Get() }, 9);
            EXPECT_EQ(owner->t5, 5000);
            rules.Tick({ owner.Get() }, 1);
        }
        EXPECT_EQ(owner->t5, 4800);
        EXPECT_EQ(owner->meterStyle, 6);
        EXPECT_TRUE(owner->extraServed);
        EXPECT_FALSE(owner->done) << "the dog's item is not the order";
    }
}

TEST(CustomerRules, ASampleBuysPatienceForTreatsOnlyAndNeedsAnOpenOrderAndASample)
{
    struct Row {
        const char* name;
        int32_t sampleType;
        int32_t samples;
        bool finished;
        bool accepted;
        int32_t waitAfter;
        int32_t samplesAfter;
    };
    // A treat uses one sample and lowers the wait by the level's 250, from 1000 to 750. Any other
    // sample is used up and counted as served too, but the wait stays 1000. A refused drop uses
    // nothing: no samples left, no sample type, or an order already complete.
    static const Row rows[] = {
        { "a treat", ItemType::Treat, 4, false, true, 750, 3 },
        { "the last treat", ItemType::Treat, 1, false, true, 750, 0 },
        { "a sample that is no treat", ItemType::Bacon, 4, false, true, 1000, 3 },
        { "an empty tray", ItemType::Treat, 0, false, false, 1000, 0 },
        { "a tray of nothing", ItemTypeNone, 4, false, false, 1000, 4 },
        { "a finished customer", ItemType::Treat, 4, true, false, 1000, 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RuleWorld rules;
        RefPtr<Customer> customer = Seated(*rules.board, 0, CustomerKind::Standard, { ItemType::Bacon });
        if (row.finished)
            customer->firstOrder[0].served = 1;
        customer->wait = 1000;
        RefPtr<SamplerItem> tray(new SamplerItem(nullptr));
        tray->AddSamples(row.samples);
        tray->sampleType = row.sampleType;
        RefPtr<Item> hand;
        // The test call says yes even for an empty tray or a finished customer, so its answer does
        // not promise that the real drop succeeds.
        EXPECT_TRUE(customer->AcceptDrop(*tray, true, &hand)) << "a test always says yes";
        EXPECT_EQ(tray->samples, row.samples);
        // Cleared so that the check below sees only what the real drop puts into it.
        hand = nullptr;
        EXPECT_EQ(customer->AcceptDrop(*tray, false, &hand), row.accepted);
        EXPECT_EQ(customer->wait, row.waitAfter);
        EXPECT_EQ(tray->samples, row.samplesAfter);
        EXPECT_EQ(rules.world.profile.itemsServed, row.accepted ? 1 : 0);
        if (row.accepted) {
            EXPECT_EQ(hand.Get(), tray.Get()) << "the tray stays in the hand";
        }
    }
}

TEST(CustomerRules, TheRobotGoesOnlyToACustomerWithoutASecondOrderAndAMeterThatSendsIt)
{
    struct Row {
        const char* name;
        bool secondOrder;
        bool meter;
        bool meterAgrees;
        bool accepted;
    };
    // The refusals come at different points. A second order is turned down before the meter is
    // asked; a missing or unwilling meter shows only in the real drop, so the test call says yes
    // to both.
    static const Row rows[] = {
        { "sent", false, true, true, true },
        { "a second order to come", true, true, true, false },
        { "no tip meter", false, false, true, false },
        { "the meter cannot send it", false, true, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RuleWorld rules;
        Board& board = *rules.board;
        FakeMeter meter;
        meter.agrees = row.meterAgrees;
        if (row.meter)
            board.SetTipMeter(&meter);
        RefPtr<Customer> customer = Seated(board, 0, CustomerKind::Standard, { ItemType::Bacon });
        if (row.secondOrder) {
            RefPtr<Item> later = MakeItem(ItemType::Lettuce);
            later->secondary = true;
            customer->AddOrderItem(*later, false);
        }
        customer->wait = 5001;
        rules.Tick({ customer.Get() }, 1);
        ASSERT_GT(customer->leaveTicks, 0);
        RefPtr<Item> robot(new RobotItem());
        EXPECT_EQ(customer->AcceptDrop(*robot, true, nullptr), !row.secondOrder);
        EXPECT_EQ(customer->AcceptDrop(*robot, false, nullptr), row.accepted);
        // Dropping the robot sets both flags together; the claim made by ClaimForRobot in the next
        // test leaves robotServesAll false.
        EXPECT_EQ(customer->robotClaimed, row.accepted);
        EXPECT_EQ(customer->robotServesAll, row.accepted);
        EXPECT_EQ(meter.sentTo == customer.Get(), row.meter && !row.secondOrder);
        if (meter.sentTo != nullptr) {
            EXPECT_FALSE(meter.chained);
        }
        if (!row.accepted)
            continue;
        EXPECT_EQ(customer->leaveTicks, 0) << "it comes back for the robot";
        // This is t5 - 1, so the customer stays one short of its last threshold while the robot is
        // on its way.
        EXPECT_EQ(customer->wait, 4999) << "held below the last threshold";
        const int32_t wait = customer->wait;
        rules.Tick({ customer.Get() }, 50);
        EXPECT_EQ(customer->wait, wait) << "a claimed customer waits without losing patience";
    }
}

TEST(CustomerRules, TheServeEveryoneClaimReservesTheFirstMissingEntry)
{
    RuleWorld rules;
    RefPtr<Customer> customer = Seated(*rules.board, 0, CustomerKind::Standard, { ItemType::Bacon, ItemType::Lettuce });
    // The first entry is complete, so the claim has to pass over it and reserve the second. A
    // reserved entry counts as satisfied before anything has been served.
    customer->firstOrder[0].served = 1;
    customer->wait = 4000;
    EXPECT_TRUE(customer->ClaimForRobot(true));
    EXPECT_FALSE(customer->robotClaimed) << "a test changes nothing";
    ASSERT_TRUE(customer->ClaimForRobot(false));
    EXPECT_TRUE(customer->robotClaimed);
    EXPECT_FALSE(customer->robotServesAll);
    EXPECT_FALSE(customer->firstOrder[0].reserved);
    EXPECT_TRUE(customer->firstOrder[1].reserved);
    EXPECT_TRUE(customer->firstOrder[1].IsSatisfied()) << "the robot brings that one";
    EXPECT_FALSE(customer->ClaimForRobot(true)) << "already claimed";

    RefPtr<Customer> served = Seated(*rules.board, 1, CustomerKind::Standard, { ItemType::Bacon });
    served->firstOrder[0].served = 1;
    EXPECT_FALSE(served->ClaimForRobot(true)) << "nothing missing";

    // Called directly, with no robot under way. It serves the reserved entry, drops the claim and,
    // as nothing else is missing, completes the order.
    customer->FinishRobotDelivery();
    EXPECT_FALSE(customer->robotClaimed);
    EXPECT_FALSE(customer->firstOrder[0].reserved || customer->done ? false : customer->firstOrder[1].reserved);
    EXPECT_TRUE(customer->done) << "the reserved entry was the last missing one";
    EXPECT_TRUE(customer->extraServed);
    EXPECT_GT(customer->hearts, 0);
}

TEST(CustomerRules, TheRobotAsksForEveryMissingCopyWhenItServesAllElseForItsReservation)
{
    struct Row {
        const char* name;
        bool servesAll;
        bool needsShirt;
        size_t taken;
    };
    // Three bacons make one entry with needed 3, and one is served, so 2 are missing. Serving all
    // asks for both and for a needed shirt, 2 + 1 = 3; a reservation asks for one copy and leaves
    // the shirt out. Three bacons are on offer, one more than missing, so asking for too many
    // would show.
    static const Row rows[] = {
        { "serving all: both missing bacons", true, false, 2 },
        { "serving all: the shirt too", true, true, 3 },
        { "a reservation: one bacon", false, false, 1 },
        { "a reservation: no shirt", false, true, 1 },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        for (int32_t i = 0; i < 3; ++i)
            customer->AddOrderItem(*MakeItem(ItemType::Bacon), false);
        ASSERT_EQ(customer->firstOrder.size(), 1u);
        customer->firstOrder[0].served = 1;
        customer->firstOrder[0].reserved = !row.servesAll;
        customer->robotServesAll = row.servesAll;
        customer->needsShirt = row.needsShirt;
        AvailableItems sources(nullptr);
        sources.recordTaken = true;
        std::vector<RefPtr<Item>> stock;
        for (int32_t type : { ItemType::Bacon, ItemType::Bacon, ItemType::Bacon, ItemType::Shirt }) {
            stock.push_back(MakeItem(type));
            sources.Add(*stock.back());
        }
        customer->RequestMissingItems(sources);
        EXPECT_EQ(sources.taken.size(), row.taken);
    }
}

TEST(CustomerRules, AnotherCustomerCanBeServedOnlyWhenWhatItStillNeedsIsThere)
{
    struct Row {
        const char* name;
        int32_t bacons;
        bool reserved;
        bool needsShirt;
        bool shirt;
        bool servable;
    };
    // The need is counted in copies: two bacons are missing, and a reserved one is left to the
    // robot that claimed it, so 2 - 1 = 1 is enough. A needed shirt has to be there as well.
    static const Row rows[] = {
        { "two bacons for two missing", 2, false, false, false, true },
        { "one bacon for two missing", 1, false, false, false, false },
        { "one bacon for two missing, one reserved", 1, true, false, false, true },
        { "a shirt needed and there", 2, false, true, true, true },
        { "a shirt needed and missing", 2, false, true, false, false },
    };
    test::ItemWorldScope items;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Customer> customer(new Customer());
        customer->AddOrderItem(*MakeItem(ItemType::Bacon), false);
        customer->AddOrderItem(*MakeItem(ItemType::Bacon), false);
        customer->firstOrder[0].reserved = row.reserved;
        customer->needsShirt = row.needsShirt;
        AvailableItems sources(nullptr);
        std::vector<RefPtr<Item>> stock;
        for (int32_t i = 0; i < row.bacons; ++i)
            stock.push_back(MakeItem(ItemType::Bacon));
        if (row.shirt)
            stock.push_back(MakeItem(ItemType::Shirt));
        for (const RefPtr<Item>& item : stock)
            sources.Add(*item);
        EXPECT_EQ(customer->CanRobotServe(sources), row.servable);
        customer->robotServesAll = true;
        AvailableItems none(nullptr);
        EXPECT_TRUE(customer->CanRobotServe(none)) << "the robot brings all of it";
    }
}

TEST(CustomerRules, TheRobotServingAllCompletesTheOrderAndCountsEachCopy)
{
    RuleWorld rules;
    FakeMeter meter;
    rules.board->SetTipMeter(&meter);
    RefPtr<Customer> customer =
        Seated(*rules.board, 0, CustomerKind::Standard, { ItemType::Bacon, ItemType::Bacon, ItemType::Lettuce });
    RefPtr<Item> robot(new RobotItem());
    // With thresholds 1000 to 5000, a wait of 1500 lies between the first and the second, which
    // earns the 4 hearts expected below.
    customer->wait = 1500;
    ASSERT_TRUE(customer->AcceptDrop(*robot, false, nullptr));
    customer->FinishRobotDelivery();
    EXPECT_TRUE(customer->done);
    EXPECT_EQ(customer->hearts, 4);
    for (const OrderEntry& entry : customer->firstOrder)
        EXPECT_EQ(entry.served, entry.needed);
    // Two bacons and a lettuce are two entries but three items served, while the board's own count
    // goes up by one for the customer.
    EXPECT_EQ(rules.world.profile.itemsServed, 3);
    EXPECT_FALSE(customer->robotClaimed);
    EXPECT_FALSE(customer->robotServesAll);
    EXPECT_EQ(rules.board->served, 1);
}

} // namespace Vorn
