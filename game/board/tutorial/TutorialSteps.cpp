// The lessons' steps: what each shows and allows, what it does once, and what completes it.

#include "game/board/tutorial/TutorialMgr2.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/KitchenRobots.h"
#include "game/board/LessonIds.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/drawing/StringIds.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// Settings of a step beyond its places.
enum StepFlag : uint32_t {
    // Each flag is one bit of StepRow::flags, and RunStep tests them one by one. This one allows
    // serving in a step that has no "customer" drop target, such as BasicsTakeReadyOrder, whose
    // only place is the belt to take from.
    Serving = 1u << 0,
    LeftAligned = 1u << 1,
    NoPickUp = 1u << 2,
    // WhenEmpty and WhenHolding complete the step on a hand report alone, and Hear checks them
    // before it looks at the Reports table. A row there for the same step and an empty or full
    // hand would never be reached.
    WhenEmpty = 1u << 3,
    WhenHolding = 1u << 4,
    OnServe = 1u << 5,
    OnTrash = 1u << 6,
    // The station to click is not part of the row: RunStep sets clickStation to "tipmeter" for
    // every step with this flag. A step that waits for a click elsewhere needs more than a new
    // row.
    OnClick = 1u << 7,
    NoGlow = 1u << 8,
    DropOnBelt = 1u << 9,
    // The limit is the lesson's ingredientType, which GrillStart or ToasterStart fills in. Before
    // one of them has run, the field holds AnyType and the flag limits nothing.
    IngredientOnly = 1u << 10,
    // The drop target "customer" lets the player drop, not serve by right click.
    NoServing = 1u << 11,
    // Only the burger lesson's next part may be taken from the belt or combined on it.
    BurgerPartOnly = 1u << 12,
};

// "drink" stands for the drink lesson's machine. A drop target "customer" switches serving on
// unless the step says NoServing.
struct StepRow {
    // The key FindStep searches for, so each step may have one row at most; a second one would
    // never be found.
    int32_t step;
    // The bubble's string id; the drink lesson's fries text is the next id. 0: no bubble.
    int32_t text;
    // True when the cola and fries words are two neighbouring string ids: StepTextId returns text
    // for cola and text + 1 for fries. Both ids must stay next to each other.
    bool drinkPair;
    // Station ids the player may take from, null for an unused slot. RunStep loops over the size
    // of takeSources (2) and dropTargets (3), so these two arrays must be at least as long as
    // those members.
    const char* take[2];
    const char* drop[3];
    uint32_t flags;
    const char* blink;
    // Copied to the advanceDelay member for the changes that come from the step's own flags. A
    // change named in the Reports table uses that row's delay instead, so a step with both kinds
    // has two separate delays.
    int32_t advanceDelay;
};

// Item type numbers that the steps' orders and queued items are built from. Cola must stay equal
// to the default of the drinkProduct member, 93.
constexpr int32_t Cola = 93;
constexpr int32_t Fries = 101;
constexpr int32_t Sundae = 119;
constexpr int32_t Plate = 58;
constexpr int32_t Egg = 43;
constexpr int32_t Bacon = 6;
constexpr int32_t Sausage = 45;
// The oven's and the toaster's lessons: chicken or steak, toast or waffles.
constexpr int32_t GrilledChicken = 145;
constexpr int32_t GrilledSteak = 149;
constexpr int32_t Toast = 137;
constexpr int32_t Waffle = 138;
// The usual delay RunOnceActions gives a step's bubble. A resumed step skips those actions, so its
// bubble is not held back by this.
constexpr int32_t BubbleDelay = 120;
// The burger of the drink lesson.
constexpr const char* LessonBurger = "b";

// The burger part a step of the drink lesson lets the player take from the belt or combine there.
int32_t BurgerPartOfStep(int32_t step)
{
    // Any step other than the first two gives the top bun. A new step with the BurgerPartOnly flag
    // therefore needs its own case here, or the player could only take top buns.
    return step == LessonStep::BurgerTakeBottomBun ? ItemType::BottomBun
           : step == LessonStep::BurgerAddPatty    ? ItemType::BeefPatty
                                                   : ItemType::TopBun;
}

// Rows are found by step number, so their order carries no meaning. A step without a row, such as
// the start and done steps, gets no words or places from here and acts only through the switches
// in RunStep and RunOnceActions. Most rows say what may be done; what completes the step is either
// a flag in the row or an entry in Reports.
const StepRow Steps[] = {
    { LessonStep::BasicsTakePlate, StringId::LessonBasicsS2, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { LessonStep::BasicsAddEgg, StringId::LessonBasicsS3, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { LessonStep::BasicsAddTheRest, StringId::LessonBasicsS4, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { LessonStep::BasicsServe, StringId::LessonBasicsS5, false, {}, { "customer" }, 0, nullptr, 0 },
    { LessonStep::BasicsTakeReadyOrder, StringId::LessonBasicsS7, false, { "belt" }, {}, Serving, nullptr, 0 },
    { LessonStep::BasicsRightClickServe, StringId::LessonBasicsS8, false, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { LessonStep::BasicsTakeEggPlate, StringId::LessonBasicsS9, false, { "belt" }, {}, 0, nullptr, 0 },
    { LessonStep::BasicsOntoWorkStation, StringId::LessonBasicsS10, false, {}, { "workstation" }, WhenEmpty, "workstation", 0 },
    { LessonStep::BasicsOffWorkStation, StringId::LessonBasicsS11, false, { "workstation" }, {}, WhenHolding, nullptr, 0 },
    { LessonStep::BasicsBackOnBelt, StringId::LessonBasicsS12, false, {}, { "belt" }, DropOnBelt | WhenEmpty, "belt", 0 },
    { LessonStep::BasicsOffBelt, StringId::LessonBasicsS13, false, { "belt" }, {}, WhenHolding, nullptr, 0 },
    { LessonStep::BasicsTrash, StringId::LessonBasicsS14, false, {}, { "trash" }, 0, "trash", 0 },
    { LessonStep::MachineTakeContainer, StringId::LessonColaS17, true, { "belt" }, {}, 0, nullptr, 0 },
    { LessonStep::MachineFill, StringId::LessonColaS18, true, {}, { "drink" }, 0, "drink", 0 },
    { LessonStep::MachineServe, StringId::LessonColaS19, true, { "drink" }, { "customer" }, 0, nullptr, 0 },
    { LessonStep::MachineFillAnother, StringId::LessonColaS20, true, { "belt" }, { "drink" }, 0, nullptr, 0 },
    { LessonStep::MachineTakeLastContainer, StringId::LessonColaS21, true, { "belt" }, {}, 0, nullptr, 0 },
    { LessonStep::MachineFillLast, StringId::LessonColaS22, true, {}, { "drink" }, 0, nullptr, 0 },
    { LessonStep::MachineRightClickServe, StringId::LessonColaS23, true, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { LessonStep::MachineTakeNext, StringId::LessonColaS24, true, { "drink" }, {}, 0, nullptr, 0 },
    { LessonStep::MachinePutBack, StringId::LessonColaS25, true, {}, { "drink" }, 0, "drink", 0 },
    { LessonStep::MachineServeFromMachine, StringId::LessonColaS26, true, { "drink" }, {}, LeftAligned | Serving | NoPickUp, nullptr, 0 },
    // The drink lesson goes on with a burger, put together on the work station.
    { LessonStep::BurgerTakeBottomBun, StringId::LessonBurgerS84, false, { "belt" }, {}, WhenHolding | BurgerPartOnly, nullptr, 0 },
    { LessonStep::BurgerOntoWorkStation, StringId::LessonBurgerS85, false, {}, { "workstation" }, WhenEmpty, "workstation", 0 },
    { LessonStep::BurgerAddPatty, StringId::LessonBurgerS86, false, { "belt" }, { "workstation" }, BurgerPartOnly, nullptr, 0 },
    { LessonStep::BurgerAddTopBun, StringId::LessonBurgerS87, false, {}, { "belt" }, BurgerPartOnly, nullptr, 0 },
    { LessonStep::BurgerServe, StringId::LessonBurgerS88, false, {}, { "customer" }, 0, nullptr, 0 },
    { LessonStep::GrillTakeRaw, StringId::LessonGrillS29, false, { "belt" }, {}, WhenHolding | Serving | IngredientOnly, nullptr, 0 },
    { LessonStep::GrillIntoOven, StringId::LessonGrillS30, false, {}, { "oven2" }, WhenEmpty | Serving, "oven2", 100 },
    { LessonStep::GrillTakeCooked, StringId::LessonGrillS31, false, { "oven2" }, {}, WhenHolding, nullptr, 0 },
    { LessonStep::GrillOntoPlate, StringId::LessonGrillS32, false, {}, { "belt" }, WhenHolding, nullptr, 0 },
    { LessonStep::GrillServe, StringId::LessonGrillS33, false, {}, { "customer" }, WhenEmpty, nullptr, 0 },
    { LessonStep::GrillRightClickIntoOven, StringId::LessonGrillS34, false, { "belt" }, { "oven2" }, LeftAligned | Serving | NoPickUp | WhenEmpty, nullptr, 100 },
    { LessonStep::GrillTakeCookedAhead, StringId::LessonGrillS35, false, { "oven2", "oven1" }, {}, WhenHolding, nullptr, 0 },
    { LessonStep::GrillTrash, StringId::LessonGrillS36, false, {}, { "trash" }, OnTrash, "trash", 100 },
    { LessonStep::ToasterTakeRaw, StringId::LessonToasterS39, false, { "belt" }, {}, WhenHolding | Serving | IngredientOnly, nullptr, 0 },
    { LessonStep::ToasterPutIn, StringId::LessonToasterS40, false, {}, { "toaster" }, WhenEmpty | Serving, "toaster", 100 },
    { LessonStep::ToasterServe, StringId::LessonToasterS41, false, { "toaster", "belt" }, { "customer", "belt", "toaster" }, OnServe, nullptr, 0 },
    { LessonStep::ToasterTakeRawForTwo, StringId::LessonToasterS42, false, { "belt" }, {}, WhenHolding | IngredientOnly, nullptr, 0 },
    { LessonStep::ToasterTakeSecondRaw, StringId::LessonToasterS43, false, {}, { "belt" }, WhenHolding | IngredientOnly, nullptr, 0 },
    { LessonStep::ToasterPutInBoth, StringId::LessonToasterS44, false, {}, { "toaster" }, WhenEmpty | Serving, "toaster", 0 },
    // The first order's waffles may wait in the toaster for the swap, or come out first.
    { LessonStep::ToasterTakeTwoMore, StringId::LessonToasterS45, false, { "belt", "toaster" }, { "belt" }, IngredientOnly, nullptr, 0 },
    { LessonStep::ToasterTakeOut, StringId::LessonToasterS46, false, { "toaster" }, { "toaster" }, WhenHolding, "toaster", 0 },
    { LessonStep::ToasterPlateAndServe, StringId::LessonToasterS47, false, { "toaster" }, { "customer", "belt", "toaster" }, OnServe,
      nullptr, 100 },
    { LessonStep::ToasterServeNext, StringId::LessonToasterS48, false, { "toaster", "belt" }, { "customer", "toaster", "belt" }, OnServe, nullptr, 100 },
    { LessonStep::ToasterRightClickIn, StringId::LessonToasterS49, false, { "belt" }, { "belt" }, LeftAligned | IngredientOnly | Serving | NoPickUp | WhenEmpty,
      nullptr, 100 },
    { LessonStep::ToasterServeLast, StringId::LessonToasterS50, false, { "toaster", "belt" }, { "customer", "toaster", "belt" }, OnServe, nullptr, 100 },
    { LessonStep::ReadyMadeTake, StringId::LessonReadyMadeS53, false, { "belt" }, {}, 0, nullptr, 0 },
    { LessonStep::ReadyMadeRightClickServe, StringId::LessonReadyMadeS54, false, { "belt" }, {}, LeftAligned | Serving, nullptr, 0 },
    { LessonStep::ReadyMadeServeTwo, StringId::LessonReadyMadeS55, false, { "belt" }, {}, LeftAligned | Serving, nullptr, 0 },
    { LessonStep::TipMeterTakeRobot, StringId::LessonTipMeterS59, false, { "tipmeter" }, {}, 0, "tipmeter", 0 },
    { LessonStep::TipMeterDropRobot, StringId::LessonTipMeterS60, false, {}, { "customer" }, NoServing, nullptr, 0 },
    { LessonStep::UpgradeClickMeter, StringId::LessonTipMeterUpgradeS64, false, {}, {}, OnClick | NoGlow, "tipmeter", 0 },
    { LessonStep::UpgradeRobotServesFirst, 0, false, {}, {}, OnServe, nullptr, 0 },
    { LessonStep::UpgradeRobotServesSecond, 0, false, {}, {}, OnServe, nullptr, 0 },
    { LessonStep::UpgradeRobotServesThird, 0, false, {}, {}, OnServe, nullptr, 40 },
    { LessonStep::UpgradeFinishFirst, StringId::LessonTipMeterUpgradeS68, false, { "belt" }, { "customer" }, OnServe, nullptr, 0 },
    { LessonStep::UpgradeFinishSecond, 0, false, { "belt" }, { "customer" }, OnServe, nullptr, 0 },
    { LessonStep::UpgradeFinishThird, 0, false, { "belt" }, { "customer" }, OnServe, nullptr, 80 },
    { LessonStep::SamplesTakeTray, StringId::LessonSamplesS73, false, { "samples" }, {}, 0, nullptr, 0 },
    { LessonStep::SamplesGiveTreat, StringId::LessonSamplesS74, false, {}, { "customer" }, NoServing, nullptr, 0 },
    { LessonStep::SamplesPutTrayBack, StringId::LessonSamplesS75, false, {}, { "samples" }, Serving, "samples", 0 },
    { LessonStep::SamplesGiveAnother, StringId::LessonSamplesS76, false, { "samples" }, { "customer" }, NoServing, "samples", 0 },
    { LessonStep::SamplesRightClickTrayBack, StringId::LessonSamplesS77, false, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { LessonStep::SamplesServe, StringId::LessonSamplesS78, false, { "belt" }, { "customer" }, 0, nullptr, 0 },
};

// Gives null for a step that has no row, which callers must check. The pointer leads into the
// constant table and stays valid for the whole run.
const StepRow* FindStep(int32_t step)
{
    const auto found = std::find_if(std::begin(Steps), std::end(Steps), [step](const StepRow& row) { return row.step == step; });
    return found != std::end(Steps) ? found : nullptr;
}

// What a step says when the board refuses what the player tried, where its own words would not
// tell what to do instead: the right button where a left click was refused, and the way round
// that the lesson goes. The drink lesson's fries words are the next id.
struct RefusalRow {
    // RefusalTextId takes the first row with this step, so one row per step is enough.
    int32_t step;
    int32_t text;
    bool drinkPair;
};

// A step missing here is no error: RefusalTextId gives 0 and OnRefused then puts the step's own
// words into the LessonNotQuite sentence. Two steps may share words, as ToasterPlateAndServe and
// ToasterServeNext do.
const RefusalRow Refusals[] = {
    { LessonStep::BasicsRightClickServe, StringId::LessonBasicsS8No, false },
    { LessonStep::MachineRightClickServe, StringId::LessonColaS23No, true },
    { LessonStep::MachinePutBack, StringId::LessonColaS25No, true },
    { LessonStep::MachineServeFromMachine, StringId::LessonColaS26No, true },
    { LessonStep::GrillRightClickIntoOven, StringId::LessonGrillS34No, false },
    { LessonStep::ToasterPlateAndServe, StringId::LessonToasterS47No, false },
    { LessonStep::ToasterServeNext, StringId::LessonToasterS47No, false },
    { LessonStep::ToasterRightClickIn, StringId::LessonToasterS49No, false },
    { LessonStep::ReadyMadeRightClickServe, StringId::LessonReadyMadeS54No, false },
    { LessonStep::ReadyMadeServeTwo, StringId::LessonReadyMadeS55No, false },
    { LessonStep::TipMeterDropRobot, StringId::LessonTipMeterS60No, false },
    { LessonStep::SamplesRightClickTrayBack, StringId::LessonSamplesS77No, false },
};

// The basics' breakfast is a plate with two fried eggs and the bacon, put together in any order:
// the words name what the hand's dish still lacks.
int32_t BreakfastText(Item* hand, int32_t stepText)
{
    // With an empty hand there is no dish to judge, so the step keeps its own words.
    if (hand == nullptr)
        return stepText;
    // A single item is not a dish yet. A bare plate asks for the first egg; anything else must
    // first go onto the plate.
    if (!hand->IsComplex())
        return hand->type == Plate ? StringId::LessonBasicsS3 : StringId::LessonBasicsOntoPlate;
    // Only eggs and bacon are counted; the plate and any other part count for neither. The checks
    // below go from the emptiest dish to the fullest, and each relies on the ones before it having
    // returned.
    int32_t eggs = 0;
    int32_t bacon = 0;
    for (const RefPtr<Item>& part : static_cast<ComplexItem*>(hand)->children) {
        eggs += part->type == Egg ? 1 : 0;
        bacon += part->type == Bacon ? 1 : 0;
    }
    if (eggs == 0 && bacon == 0)
        return StringId::LessonBasicsS3;
    // At least one egg is on the plate here. One egg gives the step text that asks for the rest,
    // two or more leave only the bacon to ask for.
    if (bacon == 0)
        return eggs == 1 ? StringId::LessonBasicsS4 : StringId::LessonBasicsAddBacon;
    // Bacon is on the plate here, so only eggs can be missing. Plate, bacon and one egg give eggs
    // 1 and bacon 1, and the words ask for one more egg; plate and bacon alone ask for both.
    if (eggs < 2)
        return eggs == 0 ? StringId::LessonBasicsAddEggs : StringId::LessonBasicsAddEgg;
    return stepText;
}

// What the hand must hold for a report to count. FewerTreats: the sample tray, with fewer treats
// than when the step began (one was handed out). Product: the lesson's product and nothing else,
// one or more of it.
enum class Hand { Any, Holding, MoreThanOnePart, FourParts, TwoParts, ThreeParts, FewerTreats, Product };

// A step change caused by a report: to the next step (after the delay, the bubble dismissed
// first when asked), or only the bubble dismissed when next is 0; next -1 completes the step as
// its settings say.
struct ReportRow {
    int32_t step;
    // One of the numbers below, compared with the Report value that Hear has cast to an integer.
    int32_t report;
    Hand hand;
    int32_t next;
    // Used only when next is above 0, because only then does Hear call ScheduleStep. With next 0
    // or -1 the value has no effect.
    int32_t delay;
    // Not looked at when next is -1: Hear goes straight to Advance in that case.
    bool dismiss;
};

// These numbers repeat the order of TutorialMgr2::Report, which is private to the class and cannot
// be named by this table. Hear compares them with the cast enum value, so inserting or moving an
// enumerator without changing them would make rows answer the wrong report.
constexpr int32_t HandChanged = 0;
constexpr int32_t MachineInput = 1;
constexpr int32_t CookingDone = 2;
constexpr int32_t Served = 3;
constexpr int32_t Left = 4;
constexpr int32_t Trashed = 5;

// Hear takes the first row that fits step, report and hand, so order matters where two rows
// overlap. For ToasterTakeTwoMore a hand with two finished products matches both Product and
// TwoParts; the Product row stands first so that this hand leads to plating and not to the end of
// the step. A step may also wait for two reports in turn: MachineFill loses its bubble on
// MachineInput and moves on at CookingDone.
const ReportRow Reports[] = {
    { LessonStep::BasicsTakePlate, HandChanged, Hand::Any, LessonStep::BasicsAddEgg, 0, false },
    { LessonStep::BasicsAddEgg, HandChanged, Hand::MoreThanOnePart, LessonStep::BasicsAddTheRest, 0, false },
    { LessonStep::BasicsAddTheRest, HandChanged, Hand::FourParts, LessonStep::BasicsServe, 0, false },
    { LessonStep::BasicsTakeReadyOrder, HandChanged, Hand::Holding, LessonStep::BasicsRightClickServe, 0, false },
    { LessonStep::BasicsTakeEggPlate, HandChanged, Hand::Holding, LessonStep::BasicsOntoWorkStation, 0, false },
    { LessonStep::MachineTakeContainer, HandChanged, Hand::Holding, LessonStep::MachineFill, 0, false },
    { LessonStep::MachineTakeLastContainer, HandChanged, Hand::Holding, LessonStep::MachineFillLast, 0, false },
    { LessonStep::MachineTakeNext, HandChanged, Hand::Holding, LessonStep::MachinePutBack, 0, false },
    { LessonStep::MachinePutBack, HandChanged, Hand::Any, LessonStep::MachineServeFromMachine, 0, false },
    { LessonStep::ReadyMadeTake, HandChanged, Hand::Any, LessonStep::ReadyMadeRightClickServe, 0, false },
    { LessonStep::TipMeterTakeRobot, HandChanged, Hand::Any, LessonStep::TipMeterDropRobot, 0, false },
    { LessonStep::SamplesTakeTray, HandChanged, Hand::Any, LessonStep::SamplesGiveTreat, 0, false },
    { LessonStep::SamplesGiveTreat, HandChanged, Hand::Any, LessonStep::SamplesPutTrayBack, 0, false },
    { LessonStep::SamplesPutTrayBack, HandChanged, Hand::Any, LessonStep::SamplesGiveAnother, 0, false },
    { LessonStep::SamplesRightClickTrayBack, HandChanged, Hand::Any, LessonStep::SamplesServe, 0, false },
    // Finished waffles taken out before the batter: they go on a plate and to the first customer.
    { LessonStep::ToasterTakeTwoMore, HandChanged, Hand::Product, LessonStep::ToasterPlateAndServe, 0, false },
    { LessonStep::ToasterTakeTwoMore, HandChanged, Hand::TwoParts, -1, 0, false },
    { LessonStep::BurgerAddPatty, HandChanged, Hand::TwoParts, -1, 0, false },
    { LessonStep::BurgerAddTopBun, HandChanged, Hand::ThreeParts, -1, 0, false },
    { LessonStep::TipMeterDropRobot, HandChanged, Hand::Any, 0, 0, true },
    { LessonStep::SamplesGiveAnother, HandChanged, Hand::FewerTreats, LessonStep::SamplesRightClickTrayBack, 0, false },
    { LessonStep::MachineFill, MachineInput, Hand::Any, 0, 0, true },
    { LessonStep::MachineFillAnother, MachineInput, Hand::Any, LessonStep::MachineTakeLastContainer, 0, false },
    { LessonStep::MachineFillLast, MachineInput, Hand::Any, LessonStep::MachineRightClickServe, 0, false },
    { LessonStep::MachineFill, CookingDone, Hand::Any, LessonStep::MachineServe, 0, false },
    { LessonStep::BasicsServe, Served, Hand::Any, LessonStep::BasicsServed, 0, true },
    { LessonStep::MachineRightClickServe, Served, Hand::Any, LessonStep::MachineTakeNext, 0, false },
    { LessonStep::BasicsTakeReadyOrder, Served, Hand::Any, LessonStep::BasicsTakeEggPlate, 80, true },
    { LessonStep::BasicsRightClickServe, Served, Hand::Any, LessonStep::BasicsTakeEggPlate, 80, true },
    { LessonStep::MachineServe, Served, Hand::Any, LessonStep::MachineFillAnother, 80, true },
    { LessonStep::MachineServeFromMachine, Served, Hand::Any, LessonStep::BurgerTakeBottomBun, 80, true },
    { LessonStep::BurgerServe, Served, Hand::Any, LessonStep::MachineDone, 80, true },
    { LessonStep::ReadyMadeRightClickServe, Served, Hand::Any, LessonStep::ReadyMadeServeTwo, 80, true },
    { LessonStep::SamplesServe, Served, Hand::Any, LessonStep::SamplesDone, 80, true },
    { LessonStep::TipMeterDropRobot, Left, Hand::Any, LessonStep::TipMeterDone, 0, false },
    { LessonStep::BasicsTrash, Trashed, Hand::Any, LessonStep::BasicsDone, 100, true },
};

// A simple item counts as 0 parts, not 1, and so does an empty hand. A lone bun therefore never
// satisfies a count, while two combined parts give 2.
int32_t PartCount(Item* hand)
{
    return hand != nullptr && hand->IsComplex() ? static_cast<int32_t>(static_cast<ComplexItem*>(hand)->children.size())
                                                : 0;
}

bool HoldsOnly(Item* hand, int32_t type)
{
    // In lessons without an oven or toaster product the type is ItemTypeNone, and then nothing may
    // match. The null check must come before the hand is used.
    if (hand == nullptr || type == ItemTypeNone)
        return false;
    if (!hand->IsComplex())
        return hand->type == type;
    const auto& parts = static_cast<ComplexItem*>(hand)->children;
    // The check for an empty list is needed because all_of is true for no elements, so a dish
    // without parts would otherwise count as holding only the product.
    return !parts.empty() && std::all_of(parts.begin(), parts.end(), [type](const RefPtr<Item>& part) { return part->type == type; });
}

// Decides whether a row's hand condition is met. The part counts look at the number of parts only;
// which parts can be in the hand is governed by the step's places and belt limit.
bool HandMatches(Hand wanted, Item* hand, int32_t treatsAtStepStart, int32_t productType)
{
    switch (wanted) {
    case Hand::Any:
        return true;
    case Hand::Holding:
        return hand != nullptr;
    case Hand::MoreThanOnePart:
        return PartCount(hand) > 1;
    // Four is the basics' full breakfast of plate, egg, bacon and egg. With three parts the step
    // stays and Hear only changes the words.
    case Hand::FourParts:
        return PartCount(hand) == 4;
    case Hand::TwoParts:
        return PartCount(hand) == 2;
    case Hand::ThreeParts:
        return PartCount(hand) == 3;
    // The type must be checked before the cast, since only a Sampler item may be read as a
    // SamplerItem. The comparison is strict: if the step began with 3 treats, lifting the tray
    // with 3 does not count, and 2 does.
    case Hand::FewerTreats:
        return hand != nullptr && hand->type == ItemType::Sampler &&
               static_cast<SamplerItem*>(hand)->samples < treatsAtStepStart;
    case Hand::Product:
        return HoldsOnly(hand, productType);
    }
    // Each case above returns, so this is reached only by a value outside the enum.
    return false;
}

// In calls such as AddCustomer(*Combined(...), ...) the returned RefPtr is a temporary that lives
// to the end of the statement, so the reference is good for the whole call and no longer through
// this pointer.
RefPtr<Item> Combined(int32_t a, int32_t b, int32_t c = ItemTypeNone, int32_t d = ItemTypeNone)
{
    RefPtr<Item> item;
    CombineItemTypes(item, a, b, c, d);
    return item;
}

RefPtr<Item> Sandwich(const char* code)
{
    // BuildSandwichFromCode fills a pointer to SandwichItem, so the result is wrapped again as a
    // pointer to the base type that orders are made of.
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, code);
    return RefPtr<Item>(sandwich.Get());
}

RefPtr<Item> NewItem(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

// The tip meter lesson's customer: a cola with fries, a burger and a cheeseburger.
std::vector<RefPtr<Item>> TipMeterOrder()
{
    // The TipMeterOrders step reads this by position: the first two go into AddCustomer, the
    // others follow through AddOrderItem. It needs two items at least. Each call builds new items,
    // so no two callers share them.
    return { NewItem(Cola), NewItem(Fries), Sandwich("b"), Sandwich("bc") };
}

// The upgraded meter's lesson: three customers, each a sandwich with a side.
std::vector<std::vector<RefPtr<Item>>> UpgradeOrders()
{
    // Every order must be a sandwich first and a side second, because the UpgradeOrders step puts
    // the parts of element 0 on the belt and hands element 1 over as the second item. The sides
    // are queued there from a separate list of Cola, Sundae and Fries, so a side changed here must
    // be changed there too.
    const struct {
        const char* code;
        int32_t side;
    } orders[] = { { "bcl", Cola }, { "kla", Fries }, { "bcbcl", Sundae } };
    std::vector<std::vector<RefPtr<Item>>> made;
    for (const auto& order : orders)
        made.push_back({ Sandwich(order.code), NewItem(order.side) });
    return made;
}

} // namespace

// This list is kept by hand beside RunOnceActions: an order given to AddCustomer there must have
// its match here. The plate with one egg from BasicsTakeEggPlate is absent because it is only
// queued and no customer asks for it. The result holds 8 orders from the list, 8 from the four
// products and 3 from the upgrade lesson, 19 in all.
std::vector<std::vector<RefPtr<Item>>> TutorialMgr2::ScriptedOrders()
{
    std::vector<std::vector<RefPtr<Item>>> orders = {
        { Combined(Plate, Egg, Bacon, Egg) },
        { Combined(Plate, Egg, Sausage, Sausage) },
        { NewItem(Cola) },
        { NewItem(Fries) },
        { Sandwich(LessonBurger) },
        { Sandwich("bc") },
        { Sandwich("b") },
        TipMeterOrder(),
    };
    // The oven's and the toaster's variants: one product on a plate, and two.
    for (const int32_t product : { GrilledChicken, GrilledSteak, Toast, Waffle }) {
        // Both orders of a product are built whichever variant a lesson would pick, since this
        // function is static and knows no running lesson. Toast, for example, gives plate and
        // toast, then plate and two toasts.
        orders.push_back({ Combined(Plate, product) });
        orders.push_back({ Combined(Plate, product, product) });
    }
    // The loop keeps the returned vector alive until it ends, so its orders can be moved out of
    // it.
    for (std::vector<RefPtr<Item>>& order : UpgradeOrders())
        orders.push_back(std::move(order));
    return orders;
}

// Applies the step's row first, then sets up what the lesson's later steps read, then either leads
// on to another step or runs the one-time actions. Places, servingAllowed, allowedBeltType and
// clickStation are only added to here and never cleared, so they must be back at their defaults
// before a step is run, or the previous step's permissions would carry over.
void TutorialMgr2::RunStep(int32_t step, bool resume)
{
    if (const StepRow* row = FindStep(step)) {
        // Turns the table's "drink" into the machine of this lesson, "cola" or "fries", and leaves
        // other ids as they are. MachineStart must have set drinkStation before. The comparison
        // goes through std::string because comparing two char pointers would compare addresses.
        const auto stationId = [this](const char* id) { return std::string(id) == "drink" ? drinkStation : std::string(id); };
        for (size_t i = 0; i < takeSources.size(); ++i) {
            if (row->take[i] != nullptr)
                takeSources[i] = stationId(row->take[i]);
        }
        for (size_t i = 0; i < dropTargets.size(); ++i) {
            // Empty slots are skipped because a std::string must not be made from a null pointer.
            if (row->drop[i] == nullptr)
                continue;
            dropTargets[i] = stationId(row->drop[i]);
            // Looks at the resolved id. MachineServe has a "customer" target and no NoServing, so
            // it allows serving; TipMeterDropRobot keeps the target but serving stays off.
            if (dropTargets[i] == "customer" && (row->flags & NoServing) == 0)
                servingAllowed = true;
        }
        const uint32_t flags = row->flags;
        // The old value is kept in the expression because the loop above may just have switched
        // serving on; a plain assignment would undo that for steps without the Serving flag.
        servingAllowed = servingAllowed || (flags & Serving) != 0;
        // From here on the settings are assigned outright, so a step with a row always overwrites
        // them. A step without a row leaves them as they were.
        pickUpAllowed = (flags & NoPickUp) == 0;
        itemGlowAllowed = (flags & NoGlow) == 0;
        dropOnBelt = (flags & DropOnBelt) != 0;
        advanceWhenEmpty = (flags & WhenEmpty) != 0;
        advanceWhenHolding = (flags & WhenHolding) != 0;
        advanceOnServe = (flags & OnServe) != 0;
        advanceOnTrash = (flags & OnTrash) != 0;
        advanceOnClick = (flags & OnClick) != 0;
        if ((flags & IngredientOnly) != 0)
            allowedBeltType = ingredientType;
        if ((flags & BurgerPartOnly) != 0)
            allowedBeltType = BurgerPartOfStep(step);
        if ((flags & OnClick) != 0)
            clickStation = "tipmeter";
        advanceDelay = row->advanceDelay;
        // Blinking is part of showing the step, so a resumed step blinks its station again.
        if (row->blink != nullptr)
            BlinkStation(stationId(row->blink));
        // The bubble must exist before a step with words is run, as it is used here without a
        // check. Text 0 marks steps that show nothing, such as the ones where the robot serves.
        if (row->text != 0) {
            bubble->justification = (flags & LeftAligned) != 0 ? -1 : 0;
            ShowText(StepTextId(step));
            // ShowText may pick the variant's id, so the id actually shown is read back. Hear
            // later compares it with the result of AltTextId, and the id straight from the row
            // would look like a change of words.
            stepTextId = shownTextId;
        }
    }
    // These settings are made for resumed steps as well, since they hold values and not actions
    // that would add something twice.
    switch (step) {
    case LessonStep::MachineStart:
        // A drink asked for by number wins; only with 0 does the kitchen decide, and it is cola as
        // soon as a "cola" station exists. With forcedDrink 2 the result is false, so the
        // container is 22, the product 101 and the station "fries". All later steps of the lesson
        // rely on these four fields agreeing.
        drinkIsCola = forcedDrink != 0 ? forcedDrink == 1 : board.FindStationById("cola") != nullptr;
        drinkContainer = drinkIsCola ? 20 : 22;
        drinkProduct = drinkIsCola ? Cola : Fries;
        drinkStation = drinkIsCola ? "cola" : "fries";
        break;
    case LessonStep::GrillStart:
        // The raw and the cooked type must belong together: variant 1 pairs 69 with
        // GrilledChicken, any other variant pairs 73 with GrilledSteak. The belt limit and the
        // queued items use the first, the customers' orders the second.
        ingredientType = variant == 1 ? 69 : 73;
        productType = variant == 1 ? GrilledChicken : GrilledSteak;
        break;
    case LessonStep::ToasterStart:
        ingredientType = variant == 1 ? 38 : 41;
        productType = variant == 1 ? Toast : Waffle;
        break;
    case LessonStep::SamplesTakeTray:
        // The tray blinks once the lesson's dialog has had its moment.
        blinkLaterStation = "samples";
        // The same 70 that RunOnceActions gives the bubble of this step, and the reason its row
        // has no blink of its own: a blink in the row would start at once.
        blinkLaterCountdown = 70;
        break;
    case LessonStep::SamplesGiveAnother:
        // Taken each time the step is shown, so after a resume only a treat handed out from then
        // on counts. Hand::FewerTreats compares the tray in the hand with this number.
        if (const TreatSupply* tray = board.FindTreatSupply())
            treatsAtStepStart = tray->GetTreatCount();
        break;
    case LessonStep::GrillTakeRaw:
    case LessonStep::ToasterTakeRaw:
    case LessonStep::ReadyMadeTake:
        // A step shown again sends the robot off at once too: its first items may still wait.
        if (ChefTronControl* robot = board.GetChefTron())
            robot->SetDelay(RobotStartDelay);
        break;
    case LessonStep::UpgradeStart:
        if (TipMeterControl* meter = board.GetTipMeter()) {
            // Shown again, the meter is already empty: what it held at the first start stays kept.
            const bool wasFull = meter->EmptyMeter();
            keepTipMeter = keepTipMeter || wasFull;
        }
        // Hands over directly instead of scheduling, and passes resume on so that a resumed lesson
        // does not queue the three orders again. Nothing may follow for the old step, hence the
        // return.
        SetStep(LessonStep::UpgradeOrders, resume);
        return;
    default:
        break;
    }
    // Steps that only lead on; their waits are no one-time actions, so a resumed step waits again.
    switch (step) {
    case LessonStep::MachineStart:
    case LessonStep::GrillStart:
    case LessonStep::ToasterStart:
    case LessonStep::ReadyMadeStart:
    case LessonStep::TipMeterStart:
    case LessonStep::SamplesStart:
    case LessonStep::HintStart:
    case LessonStep::MachineNoteStart:
        // The first real step of each of these lessons must be numbered directly after its start
        // step. The wait is 150 when the level blinks in new stations and 2 otherwise.
        ScheduleStep(step + 1, StepDelay());
        return;
    default:
        break;
    }
    // Showing a step again must not open its dialog, queue its items or add its customers a second
    // time.
    if (!resume)
        RunOnceActions(step);
}

void TutorialMgr2::RunOnceActions(int32_t step)
{
    // A board may have no robot, so every use goes through the null check in startRobot. The
    // bubble is checked in the same way, as steps without words may have none.
    ChefTronControl* robot = board.GetChefTron();
    const auto startRobot = [robot] {
        if (robot != nullptr)
            robot->SetDelay(RobotStartDelay);
    };
    const auto delayBubble = [this](int32_t ticks) {
        if (bubble)
            bubble->SetDelay(ticks);
    };
    switch (step) {
    case LessonStep::BasicsTakePlate: {
        OpenDialog(StringId::LessonBasics, StringId::LessonTitle, 0);
        const RefPtr<Item> breakfast = Combined(Plate, Egg, Bacon, Egg);
        // The belt gets the parts of the breakfast one by one, while the customer orders the whole
        // dish. Building both from one item keeps the order and the supply in step.
        QueueChildren(*breakfast);
        delayBubble(BubbleDelay);
        AddCustomer(*breakfast, 100, nullptr);
        break;
    }
    // A step that only makes a pause: its row in Reports has delay 0, and the 80 is spent here.
    // The pending step makes Hear ignore all reports meanwhile.
    case LessonStep::BasicsServed:
        ScheduleStep(LessonStep::BasicsTakeReadyOrder, 80);
        break;
    case LessonStep::BasicsTakeReadyOrder: {
        const RefPtr<Item> breakfast = Combined(Plate, Egg, Sausage, Sausage);
        QueueItem(*breakfast);
        // The dish itself goes to the belt for the player to serve, so the order is made from a
        // clone and the two are separate objects.
        const RefPtr<Item> copy(breakfast->Clone());
        AddCustomer(*copy, 100, nullptr);
        delayBubble(BubbleDelay);
        break;
    }
    // No customer is added. The plate is for practice: it goes to the work station and back, onto
    // the belt and off, and ends in the trash.
    case LessonStep::BasicsTakeEggPlate:
        OpenDialog(StringId::LessonBasicsMore, StringId::LessonTitleMore, 0);
        delayBubble(BubbleDelay);
        QueueItem(*Combined(Plate, Egg));
        break;
    case LessonStep::BasicsDone:
    case LessonStep::MachineDone:
    case LessonStep::GrillDone:
    case LessonStep::TipMeterDone:
        OpenDialog(step == LessonStep::BasicsDone    ? StringId::LessonBasicsDone
                   : step == LessonStep::MachineDone ? StringId::LessonMachineDone
                   : step == LessonStep::GrillDone   ? StringId::LessonGrillDone
                                                     : StringId::LessonTipMeterDone,
                   StringId::LessonDone, 0);
        // The finish is scheduled like any other step, so reports during these last ticks are
        // ignored.
        ScheduleStep(FinishStep, 10);
        break;
    case LessonStep::ToasterDone:
    case LessonStep::UpgradeDone:
        OpenDialog(step == LessonStep::ToasterDone ? StringId::LessonToasterDone : StringId::LessonTipMeterUpgradeDone, StringId::LessonDone, -1);
        ScheduleStep(FinishStep, 10);
        break;
    case LessonStep::ReadyMadeDone:
        OpenDialog(StringId::LessonReadyMadeDone, StringId::LessonDone, 0);
        ScheduleStep(FinishStep, 10);
        // The profile may be null, and then there is no flag to clear.
        if (BoardProfile* profile = board.GetProfile())
            profile->SetHintFlag(false);
        break;
    case LessonStep::MachineTakeContainer:
        OpenDialog(StringId::LessonMachine, StringId::LessonTitle, 0);
        // Three containers cover the whole drink part: one customer is added here and two in
        // MachineFillAnother, which queues no more containers. Changing one number means changing
        // the other.
        for (int32_t i = 0; i < 3; ++i)
            QueueNewItem(drinkContainer);
        delayBubble(BubbleDelay);
        startRobot();
        AddCustomer(*NewItem(drinkProduct), 100, nullptr);
        break;
    case LessonStep::MachineFillAnother:
        AddCustomer(*NewItem(drinkProduct), 0, nullptr);
        AddCustomer(*NewItem(drinkProduct), 0, nullptr);
        delayBubble(30);
        break;
    case LessonStep::BurgerTakeBottomBun: {
        // Lunch orders burgers: one is built with the player, from the bottom bun up.
        OpenDialog(StringId::LessonBurger, StringId::LessonTitleMore, 0);
        const RefPtr<Item> burger = Sandwich(LessonBurger);
        // All parts are queued at once, but the belt limit from BurgerPartOfStep lets the player
        // use only the one the current step names.
        QueueChildren(*burger);
        delayBubble(BubbleDelay);
        AddCustomer(*burger, 100, nullptr);
        startRobot();
        break;
    }
    case LessonStep::GrillTakeRaw:
    case LessonStep::ToasterTakeRaw:
        OpenDialog(step == LessonStep::GrillTakeRaw ? StringId::LessonGrill : StringId::LessonToaster, StringId::LessonTitle, 0);
        // The cooked product is never queued; the player has to make it. In the oven's variant 1
        // the belt gets the plate 58 and the raw 69, and the customer asks for the plate with 145.
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        delayBubble(BubbleDelay);
        AddCustomer(*Combined(Plate, productType), 100, nullptr);
        startRobot();
        break;
    // Neither plate nor customer this time: what is cooked here is taken out ahead and thrown away
    // in GrillTrash.
    case LessonStep::GrillRightClickIntoOven:
        delayBubble(BubbleDelay);
        QueueNewItem(ingredientType);
        break;
    case LessonStep::ToasterTakeRawForTwo:
    case LessonStep::ToasterTakeTwoMore:
        // One plate and two raw items make one order of two. For waffles the belt gets 58, 41 and
        // 41, and the order is the plate with 138 twice. Only the customer's delay differs between
        // the two steps, 100 and 50.
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        QueueNewItem(ingredientType);
        AddCustomer(*Combined(Plate, productType, productType), step == LessonStep::ToasterTakeRawForTwo ? 100 : 50,
                    nullptr);
        delayBubble(BubbleDelay);
        break;
    case LessonStep::ToasterRightClickIn:
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        AddCustomer(*Combined(Plate, productType), 50, nullptr);
        delayBubble(BubbleDelay);
        break;
    case LessonStep::ReadyMadeTake:
        OpenDialog(StringId::LessonReadyMade, StringId::LessonTitle, 0);
        // All three ready dishes of the lesson are queued here, one for this step's customer and
        // two for those of ReadyMadeServeTwo. That step adds customers only, so three must remain
        // enough.
        for (int32_t i = 0; i < 3; ++i)
            QueueItem(*Sandwich("bc"));
        delayBubble(BubbleDelay);
        AddCustomer(*Sandwich("bc"), 100, nullptr);
        startRobot();
        break;
    case LessonStep::ReadyMadeServeTwo:
        AddCustomer(*Sandwich("bc"), 0, nullptr);
        AddCustomer(*Sandwich("bc"), 0, nullptr);
        delayBubble(0);
        break;
    case LessonStep::TipMeterOrders: {
        // While this step change is pending, Hear ignores what the player does, so nothing can
        // complete the step before the tray of orders is introduced.
        ScheduleStep(LessonStep::TipMeterTakeRobot, 150);
        OpenDialog(StringId::LessonTipMeter, StringId::LessonTitle, 0);
        const std::vector<RefPtr<Item>> order = TipMeterOrder();
        // AddCustomer takes two items; the rest of the order is added one by one from index 2.
        // Adding from an earlier index would put an item in the order twice.
        Customer& customer = AddCustomer(*order[0], 100, order[1].Get());
        for (size_t i = 2; i < order.size(); ++i)
            customer.AddOrderItem(*order[i], false);
        // Bare item types for the four dishes of the order, so a change to TipMeterOrder needs a
        // look at this list. The 20 and 22 are the cola and fries containers that MachineStart
        // uses too.
        for (const int32_t type : { 0, 7, 1, 20, 1, 7, 22, 3, 0 })
            QueueNewItem(type);
        startRobot();
        break;
    }
    case LessonStep::TipMeterTakeRobot:
    case LessonStep::UpgradeClickMeter:
        if (TipMeterControl* meter = board.GetTipMeter())
            meter->SetBeepDelay(20);
        break;
    case LessonStep::UpgradeOrders: {
        ScheduleStep(LessonStep::UpgradeClickMeter, 150);
        OpenDialog(StringId::LessonTipMeterUpgrade, StringId::LessonTitle, 0);
        for (const std::vector<RefPtr<Item>>& order : UpgradeOrders()) {
            AddCustomer(*order[0], 100, order[1].Get());
            // Only the sandwiches are taken apart for the belt. The three sides follow below as
            // whole items, one for each customer.
            QueueChildren(*order[0]);
        }
        for (const int32_t type : { Cola, Sundae, Fries })
            QueueNewItem(type);
        startRobot();
        break;
    }
    case LessonStep::SamplesTakeTray: {
        OpenDialog(StringId::LessonSamples, StringId::LessonTitle, 0);
        Customer& customer = AddCustomer(*Sandwich("b"), 10, nullptr);
        // This customer must still be waiting when SamplesServe comes, because the burger is not
        // queued before that step. The waiting values set here have to outlast all the steps with
        // the tray.
        customer.SetPatience(3000, 800);
        customer.initialWait = 2500;
        delayBubble(70);
        break;
    }
    case LessonStep::SamplesServe:
        QueueItem(*Sandwich("b"));
        delayBubble(100);
        break;
    case LessonStep::SamplesDone:
        OpenDialog(StringId::LessonSamplesDone, StringId::LessonDone, 0);
        // The end goes through SamplesRefill and not straight to the finish, so that the treats
        // are added once the closing dialog has been asked for.
        ScheduleStep(LessonStep::SamplesRefill, 10);
        break;
    case LessonStep::SamplesRefill:
        // Without a treat supply on the board the lesson still finishes. Finish is called directly
        // because this step has nothing left to wait for.
        if (TreatSupply* tray = board.FindTreatSupply())
            tray->AddTreats(nullptr, 3);
        Finish();
        break;
    case LessonStep::MachineNote:
        // The machine has blinked in: what it is and what goes in it, then the day goes on.
        OpenDialog(noteTextId, StringId::LessonNoteTitle, 0);
        ScheduleStep(FinishStep, 10);
        break;
    case LessonStep::HintFlyBy:
        // The robot carries the hint off behind its plane; its return completes the step.
        board.StartFlyBy(hintTextId, 10);
        break;
    default:
        break;
    }
}

// A report is offered in a fixed order: the hand flags, the serve and trash flags, the count of
// ReadyMadeServeTwo, the Reports table, and last the breakfast's words. The first one that takes
// it returns, so one report causes one step change at most.
void TutorialMgr2::Hear(Report report, Item* hand)
{
    // Without the check for a pending step, a second report during the delay could replace the
    // change that is already on its way.
    if (!IsActive() || pendingStep != 0)
        return;
    const auto kind = static_cast<int32_t>(report);
    // The kind must be checked along with the hand: all other reports come with a null hand, and a
    // machine input would otherwise pass for a hand just emptied.
    if (report == Report::HandChanged &&
        ((advanceWhenHolding && hand != nullptr) || (advanceWhenEmpty && hand == nullptr))) {
        Advance();
        return;
    }
    if ((report == Report::Served && advanceOnServe) || (report == Report::Trashed && advanceOnTrash)) {
        Advance();
        return;
    }
    if (report == Report::Served && currentStep == LessonStep::ReadyMadeServeTwo) {
        // The first of the two customers is only counted. The second one ends the step, and the
        // function returns either way because this step has no row in the table.
        if (++serveCount == 2) {
            DismissBubble();
            ScheduleStep(LessonStep::ReadyMadeDone, 80);
        }
        return;
    }
    for (const ReportRow& row : Reports) {
        // A row whose hand does not fit is passed over and the search goes on, so a later row for
        // the same step and report can still match.
        if (row.step != currentStep || row.report != kind || !HandMatches(row.hand, hand, treatsAtStepStart, productType))
            continue;
        if (row.next < 0) {
            Advance();
        } else {
            // The bubble goes at once, while the next step may be up to 100 ticks away. With next
            // 0 the step stays current and waits for another report, as TipMeterDropRobot does for
            // the customer to leave.
            if (row.dismiss)
                DismissBubble();
            if (row.next > 0)
                ScheduleStep(row.next, row.delay);
        }
        return;
    }
    // The words follow what the hand's dish still lacks.
    if (report == Report::HandChanged && bubble && stepTextId >= 0 &&
        (currentStep == LessonStep::BasicsAddEgg || currentStep == LessonStep::BasicsAddTheRest)) {
        // Reached only when no row matched. In BasicsAddTheRest a dish of plate, egg and bacon has
        // three parts, not four, so the step stays and the words change to ask for one more egg.
        // StepTextId asks the board for the carried item, so the board must already hold the new
        // one when it reports the change.
        const int32_t words = AltTextId(StepTextId(currentStep));
        // Unchanged words leave the bubble alone, or it would pop in again at every change of the
        // hand.
        if (words != stepTextId) {
            ShowText(words);
            stepTextId = shownTextId;
            bubble->age = 0;
        }
    }
}

int32_t TutorialMgr2::StepTextId(int32_t step) const
{
    // The result is 0 for a step without a row or without words; RunStep calls it only after
    // checking the text.
    const StepRow* row = FindStep(step);
    if (row == nullptr || row->text == 0)
        return 0;
    // These two steps choose their words by the dish in the hand, so the same step can give
    // different ids from one call to the next.
    if (step == LessonStep::BasicsAddEgg || step == LessonStep::BasicsAddTheRest)
        return BreakfastText(board.GetCarriedItem(), row->text);
    return row->drinkPair && !drinkIsCola ? row->text + 1 : row->text;
}

int32_t TutorialMgr2::RefusalTextId(int32_t step) const
{
    for (const RefusalRow& row : Refusals) {
        if (row.step == step)
            return row.drinkPair && !drinkIsCola ? row.text + 1 : row.text;
    }
    // No string of its own for this step; OnRefused takes 0 as the sign to reuse the step's words.
    return 0;
}

void TutorialMgr2::OnRefused()
{
    // A step change on its way shows its own words soon; a step without words has none to add.
    if (!IsActive() || pendingStep != 0 || !bubble || stepTextId < 0)
        return;
    if (const int32_t words = RefusalTextId(currentStep); words != 0) {
        // Only shownTextId follows the refusal; stepTextId keeps the step's own words.
        ShowText(words);
    } else {
        // Built from stepTextId and not from what the bubble shows, so a second refusal does not
        // wrap words that were already wrapped. The step's id also picks the layout, which keeps
        // the bubble in its place.
        ShowWords(stepTextId, FormatLocString(StringId::LessonNotQuite, GetLocString(stepTextId)));
        shownTextId = StringId::LessonNotQuite;
    }
    // The bubble pops in again, so that the player sees the answer to the click.
    bubble->age = 0;
}

void TutorialMgr2::OnHandChanged(Item* hand)
{
    Hear(Report::HandChanged, hand);
}

void TutorialMgr2::OnMachineInput()
{
    // Every report but OnHandChanged passes a null hand. Rows for these reports must use
    // Hand::Any, because each other condition fails for an empty hand.
    Hear(Report::MachineInput, nullptr);
}

void TutorialMgr2::OnCookingDone()
{
    Hear(Report::CookingDone, nullptr);
}

void TutorialMgr2::OnCustomerServed()
{
    Hear(Report::Served, nullptr);
}

void TutorialMgr2::OnCustomerLeft()
{
    // Only TipMeterDropRobot has a row for this report; in every other step a leaving customer
    // changes nothing.
    Hear(Report::Left, nullptr);
}

void TutorialMgr2::OnItemTrashed()
{
    // Two steps wait for this in different ways: GrillTrash through its OnTrash flag, BasicsTrash
    // through a row that dismisses the bubble and moves on after 100 ticks.
    Hear(Report::Trashed, nullptr);
}

} // namespace Vorn
