// The lessons' steps: what each shows and allows, what it does once, and what completes it.

#include "game/board/tutorial/TutorialMgr2.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/dishes/SandwichItem.h"
#include "game/items/drawing/StringIds.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

// Settings of a step beyond its places.
enum StepFlag : uint32_t {
    Serving = 1u << 0,
    LeftAligned = 1u << 1,
    NoPickUp = 1u << 2,
    WhenEmpty = 1u << 3,
    WhenHolding = 1u << 4,
    OnServe = 1u << 5,
    OnTrash = 1u << 6,
    OnClick = 1u << 7,
    NoGlow = 1u << 8,
    DropOnBelt = 1u << 9,
    IngredientOnly = 1u << 10,
    // The drop target "customer" lets the player drop, not serve by right click.
    NoServing = 1u << 11,
    // Only the burger lesson's next part may be taken from the belt or combined on it.
    BurgerPartOnly = 1u << 12,
};

// "drink" stands for the drink lesson's machine. A drop target "customer" switches serving on
// unless the step says NoServing.
struct StepRow {
    int32_t step;
    // The bubble's string id; the drink lesson's fries text is the next id. 0: no bubble.
    int32_t text;
    bool drinkPair;
    const char* take[2];
    const char* drop[3];
    uint32_t flags;
    const char* blink;
    int32_t advanceDelay;
};

constexpr int32_t Cola = 93;
constexpr int32_t Fries = 101;
constexpr int32_t Sundae = 119;
constexpr int32_t Plate = 58;
constexpr int32_t Egg = 43;
constexpr int32_t Bacon = 6;
constexpr int32_t Sausage = 45;
constexpr int32_t BubbleDelay = 120;
// The burger of the drink lesson.
constexpr const char* LessonBurger = "b";

// The burger part a step of the drink lesson lets the player take from the belt or combine there.
int32_t BurgerPartOfStep(int32_t step)
{
    return step == 84 ? ItemType::BottomBun : step == 86 ? ItemType::BeefPatty : ItemType::TopBun;
}

const StepRow Steps[] = {
    { 2, StringId::LessonBasicsS2, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { 3, StringId::LessonBasicsS3, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { 4, StringId::LessonBasicsS4, false, { "belt" }, { "belt" }, 0, nullptr, 0 },
    { 5, StringId::LessonBasicsS5, false, {}, { "customer" }, 0, nullptr, 0 },
    { 7, StringId::LessonBasicsS7, false, { "belt" }, {}, Serving, nullptr, 0 },
    { 8, StringId::LessonBasicsS8, false, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { 9, StringId::LessonBasicsS9, false, { "belt" }, {}, 0, nullptr, 0 },
    { 10, StringId::LessonBasicsS10, false, {}, { "workstation" }, WhenEmpty, "workstation", 0 },
    { 11, StringId::LessonBasicsS11, false, { "workstation" }, {}, WhenHolding, nullptr, 0 },
    { 12, StringId::LessonBasicsS12, false, {}, { "belt" }, DropOnBelt | WhenEmpty, "belt", 0 },
    { 13, StringId::LessonBasicsS13, false, { "belt" }, {}, WhenHolding, nullptr, 0 },
    { 14, StringId::LessonBasicsS14, false, {}, { "trash" }, 0, "trash", 0 },
    { 17, StringId::LessonColaS17, true, { "belt" }, {}, 0, nullptr, 0 },
    { 18, StringId::LessonColaS18, true, {}, { "drink" }, 0, "drink", 0 },
    { 19, StringId::LessonColaS19, true, { "drink" }, { "customer" }, 0, nullptr, 0 },
    { 20, StringId::LessonColaS20, true, { "belt" }, { "drink" }, 0, nullptr, 0 },
    { 21, StringId::LessonColaS21, true, { "belt" }, {}, 0, nullptr, 0 },
    { 22, StringId::LessonColaS22, true, {}, { "drink" }, 0, nullptr, 0 },
    { 23, StringId::LessonColaS23, true, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { 24, StringId::LessonColaS24, true, { "drink" }, {}, 0, nullptr, 0 },
    { 25, StringId::LessonColaS25, true, {}, { "drink" }, 0, "drink", 0 },
    { 26, StringId::LessonColaS26, true, { "drink" }, {}, LeftAligned | Serving | NoPickUp, nullptr, 0 },
    // The drink lesson goes on with a burger, put together on the work station.
    { 84, StringId::LessonBurgerS84, false, { "belt" }, {}, WhenHolding | BurgerPartOnly, nullptr, 0 },
    { 85, StringId::LessonBurgerS85, false, {}, { "workstation" }, WhenEmpty, "workstation", 0 },
    { 86, StringId::LessonBurgerS86, false, { "belt" }, { "workstation" }, BurgerPartOnly, nullptr, 0 },
    { 87, StringId::LessonBurgerS87, false, {}, { "belt" }, BurgerPartOnly, nullptr, 0 },
    { 88, StringId::LessonBurgerS88, false, {}, { "customer" }, 0, nullptr, 0 },
    { 29, StringId::LessonGrillS29, false, { "belt" }, {}, WhenHolding | Serving | IngredientOnly, nullptr, 0 },
    { 30, StringId::LessonGrillS30, false, {}, { "oven2" }, WhenEmpty | Serving, "oven2", 100 },
    { 31, StringId::LessonGrillS31, false, { "oven2" }, {}, WhenHolding, nullptr, 0 },
    { 32, StringId::LessonGrillS32, false, {}, { "belt" }, WhenHolding, nullptr, 0 },
    { 33, StringId::LessonGrillS33, false, {}, { "customer" }, WhenEmpty, nullptr, 0 },
    { 34, StringId::LessonGrillS34, false, { "belt" }, { "oven2" }, LeftAligned | Serving | NoPickUp | WhenEmpty, nullptr,
      100 },
    { 35, StringId::LessonGrillS35, false, { "oven2", "oven1" }, {}, WhenHolding, nullptr, 0 },
    { 36, StringId::LessonGrillS36, false, {}, { "trash" }, OnTrash, "trash", 100 },
    { 39, StringId::LessonToasterS39, false, { "belt" }, {}, WhenHolding | Serving | IngredientOnly, nullptr, 0 },
    { 40, StringId::LessonToasterS40, false, {}, { "toaster" }, WhenEmpty | Serving, "toaster", 100 },
    { 41, StringId::LessonToasterS41, false, { "toaster", "belt" }, { "customer", "belt", "toaster" }, OnServe, nullptr,
      0 },
    { 42, StringId::LessonToasterS42, false, { "belt" }, {}, WhenHolding | IngredientOnly, nullptr, 0 },
    { 43, StringId::LessonToasterS43, false, {}, { "belt" }, WhenHolding | IngredientOnly, nullptr, 0 },
    { 44, StringId::LessonToasterS44, false, {}, { "toaster" }, WhenEmpty | Serving, "toaster", 0 },
    { 45, StringId::LessonToasterS45, false, { "belt" }, { "belt" }, IngredientOnly, nullptr, 0 },
    { 46, StringId::LessonToasterS46, false, { "toaster" }, { "toaster" }, WhenHolding, "toaster", 0 },
    { 47, StringId::LessonToasterS47, false, {}, { "customer", "belt" }, OnServe, nullptr, 100 },
    { 48, StringId::LessonToasterS48, false, { "toaster", "belt" }, { "customer", "toaster", "belt" }, OnServe, nullptr,
      100 },
    { 49, StringId::LessonToasterS49, false, { "belt" }, { "belt" },
      LeftAligned | IngredientOnly | Serving | NoPickUp | WhenEmpty, nullptr, 100 },
    { 50, StringId::LessonToasterS50, false, { "toaster", "belt" }, { "customer", "toaster", "belt" }, OnServe, nullptr,
      100 },
    { 53, StringId::LessonReadyMadeS53, false, { "belt" }, {}, 0, nullptr, 0 },
    { 54, StringId::LessonReadyMadeS54, false, { "belt" }, {}, LeftAligned | Serving, nullptr, 0 },
    { 55, StringId::LessonReadyMadeS55, false, { "belt" }, {}, LeftAligned | Serving, nullptr, 0 },
    { 59, StringId::LessonTipMeterS59, false, { "tipmeter" }, {}, 0, "tipmeter", 0 },
    { 60, StringId::LessonTipMeterS60, false, {}, { "customer" }, NoServing, nullptr, 0 },
    { 64, StringId::LessonTipMeterUpgradeS64, false, {}, {}, OnClick | NoGlow, "tipmeter", 0 },
    { 65, 0, false, {}, {}, OnServe, nullptr, 0 },
    { 66, 0, false, {}, {}, OnServe, nullptr, 0 },
    { 67, 0, false, {}, {}, OnServe, nullptr, 40 },
    { 68, StringId::LessonTipMeterUpgradeS68, false, { "belt" }, { "customer" }, OnServe, nullptr, 0 },
    { 69, 0, false, { "belt" }, { "customer" }, OnServe, nullptr, 0 },
    { 70, 0, false, { "belt" }, { "customer" }, OnServe, nullptr, 80 },
    { 73, StringId::LessonSamplesS73, false, { "samples" }, {}, 0, nullptr, 0 },
    { 74, StringId::LessonSamplesS74, false, {}, { "customer" }, NoServing, nullptr, 0 },
    { 75, StringId::LessonSamplesS75, false, {}, { "samples" }, Serving, "samples", 0 },
    { 76, StringId::LessonSamplesS76, false, { "samples" }, { "customer" }, NoServing, "samples", 0 },
    { 77, StringId::LessonSamplesS77, false, {}, {}, LeftAligned | Serving, nullptr, 0 },
    { 78, StringId::LessonSamplesS78, false, { "belt" }, { "customer" }, 0, nullptr, 0 },
};

const StepRow* FindStep(int32_t step)
{
    const auto found = std::find_if(std::begin(Steps), std::end(Steps), [step](const StepRow& row) { return row.step == step; });
    return found != std::end(Steps) ? found : nullptr;
}

// What the hand must hold for a report to count.
enum class Hand { Any, Holding, MoreThanOnePart, FourParts, TwoParts, ThreeParts, FewTreats };

// A step change caused by a report: to the next step (after the delay, the bubble dismissed
// first when asked), or only the bubble dismissed when next is 0; next -1 completes the step as
// its settings say.
struct ReportRow {
    int32_t step;
    int32_t report;
    Hand hand;
    int32_t next;
    int32_t delay;
    bool dismiss;
};

constexpr int32_t HandChanged = 0;
constexpr int32_t MachineInput = 1;
constexpr int32_t CookingDone = 2;
constexpr int32_t Served = 3;
constexpr int32_t Left = 4;
constexpr int32_t Trashed = 5;

const ReportRow Reports[] = {
    { 2, HandChanged, Hand::Any, 3, 0, false },
    { 3, HandChanged, Hand::MoreThanOnePart, 4, 0, false },
    { 4, HandChanged, Hand::FourParts, 5, 0, false },
    { 7, HandChanged, Hand::Holding, 8, 0, false },
    { 9, HandChanged, Hand::Holding, 10, 0, false },
    { 17, HandChanged, Hand::Holding, 18, 0, false },
    { 21, HandChanged, Hand::Holding, 22, 0, false },
    { 24, HandChanged, Hand::Holding, 25, 0, false },
    { 25, HandChanged, Hand::Any, 26, 0, false },
    { 53, HandChanged, Hand::Any, 54, 0, false },
    { 59, HandChanged, Hand::Any, 60, 0, false },
    { 73, HandChanged, Hand::Any, 74, 0, false },
    { 74, HandChanged, Hand::Any, 75, 0, false },
    { 75, HandChanged, Hand::Any, 76, 0, false },
    { 77, HandChanged, Hand::Any, 78, 0, false },
    { 45, HandChanged, Hand::TwoParts, -1, 0, false },
    { 86, HandChanged, Hand::TwoParts, -1, 0, false },
    { 87, HandChanged, Hand::ThreeParts, -1, 0, false },
    { 60, HandChanged, Hand::Any, 0, 0, true },
    { 76, HandChanged, Hand::FewTreats, 77, 0, false },
    { 18, MachineInput, Hand::Any, 0, 0, true },
    { 20, MachineInput, Hand::Any, 21, 0, false },
    { 22, MachineInput, Hand::Any, 23, 0, false },
    { 18, CookingDone, Hand::Any, 19, 0, false },
    { 5, Served, Hand::Any, 6, 0, true },
    { 23, Served, Hand::Any, 24, 0, false },
    { 7, Served, Hand::Any, 9, 80, true },
    { 8, Served, Hand::Any, 9, 80, true },
    { 19, Served, Hand::Any, 20, 80, true },
    { 26, Served, Hand::Any, 84, 80, true },
    { 88, Served, Hand::Any, 27, 80, true },
    { 54, Served, Hand::Any, 55, 80, true },
    { 78, Served, Hand::Any, 79, 80, true },
    { 60, Left, Hand::Any, 61, 0, false },
    { 14, Trashed, Hand::Any, 15, 100, true },
};

int32_t PartCount(Item* hand)
{
    return hand != nullptr && hand->IsComplex() ? static_cast<int32_t>(static_cast<ComplexItem*>(hand)->children.size())
                                                : 0;
}

bool HandMatches(Hand wanted, Item* hand)
{
    switch (wanted) {
    case Hand::Any:
        return true;
    case Hand::Holding:
        return hand != nullptr;
    case Hand::MoreThanOnePart:
        return PartCount(hand) > 1;
    case Hand::FourParts:
        return PartCount(hand) == 4;
    case Hand::TwoParts:
        return PartCount(hand) == 2;
    case Hand::ThreeParts:
        return PartCount(hand) == 3;
    case Hand::FewTreats:
        return hand != nullptr && hand->type == ItemType::Sampler && static_cast<SamplerItem*>(hand)->samples < 2;
    }
    return false;
}

RefPtr<Item> Combined(int32_t a, int32_t b, int32_t c = ItemTypeNone, int32_t d = ItemTypeNone)
{
    RefPtr<Item> item;
    CombineItemTypes(item, a, b, c, d);
    return item;
}

RefPtr<Item> Sandwich(const char* code)
{
    RefPtr<SandwichItem> sandwich;
    BuildSandwichFromCode(sandwich, code);
    return RefPtr<Item>(sandwich.Get());
}

RefPtr<Item> NewItem(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

} // namespace

void TutorialMgr2::RunStep(int32_t step, bool resume)
{
    if (const StepRow* row = FindStep(step)) {
        const auto stationId = [this](const char* id) { return std::string(id) == "drink" ? drinkStation : std::string(id); };
        for (size_t i = 0; i < takeSources.size(); ++i) {
            if (row->take[i] != nullptr)
                takeSources[i] = stationId(row->take[i]);
        }
        for (size_t i = 0; i < dropTargets.size(); ++i) {
            if (row->drop[i] == nullptr)
                continue;
            dropTargets[i] = stationId(row->drop[i]);
            if (dropTargets[i] == "customer" && (row->flags & NoServing) == 0)
                servingAllowed = true;
        }
        const uint32_t flags = row->flags;
        servingAllowed = servingAllowed || (flags & Serving) != 0;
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
        if (row->blink != nullptr)
            BlinkStation(stationId(row->blink));
        if (row->text != 0) {
            bubble->justification = (flags & LeftAligned) != 0 ? -1 : 0;
            ShowText(row->drinkPair && !drinkIsCola ? row->text + 1 : row->text);
        }
    }
    switch (step) {
    case 16:
        drinkIsCola = forcedDrink != 0 ? forcedDrink == 1 : board.FindStationById("cola") != nullptr;
        drinkContainer = drinkIsCola ? 20 : 22;
        drinkProduct = drinkIsCola ? Cola : Fries;
        drinkStation = drinkIsCola ? "cola" : "fries";
        break;
    case 28:
        ingredientType = variant == 1 ? 69 : 73;
        productType = variant == 1 ? 145 : 149;
        break;
    case 38:
        ingredientType = variant == 1 ? 38 : 41;
        productType = variant == 1 ? 137 : 138;
        break;
    case 73:
        // The tray blinks once the lesson's dialog has had its moment.
        blinkLaterStation = "samples";
        blinkLaterCountdown = 70;
        break;
    default:
        break;
    }
    // Steps that only lead on; their waits are no one-time actions, so a resumed step waits again.
    switch (step) {
    case 16:
    case 28:
    case 38:
    case 52:
    case 57:
    case 72:
    case 81:
        ScheduleStep(step + 1, StepDelay());
        return;
    default:
        break;
    }
    if (!resume)
        RunOnceActions(step);
}

void TutorialMgr2::RunOnceActions(int32_t step)
{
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
    case 2: {
        OpenDialog(StringId::LessonBasics, StringId::LessonTitle, 0);
        const RefPtr<Item> breakfast = Combined(Plate, Egg, Bacon, Egg);
        QueueChildren(*breakfast);
        delayBubble(BubbleDelay);
        AddCustomer(*breakfast, 100, nullptr);
        break;
    }
    case 6:
        ScheduleStep(7, 80);
        break;
    case 7: {
        const RefPtr<Item> breakfast = Combined(Plate, Egg, Sausage, Sausage);
        QueueItem(*breakfast);
        const RefPtr<Item> copy(breakfast->Clone());
        AddCustomer(*copy, 100, nullptr);
        delayBubble(BubbleDelay);
        break;
    }
    case 9:
        OpenDialog(StringId::LessonBasicsMore, StringId::LessonTitleMore, 0);
        delayBubble(BubbleDelay);
        QueueItem(*Combined(Plate, Egg));
        break;
    case 15:
    case 27:
    case 37:
    case 61:
        OpenDialog(step == 15   ? StringId::LessonBasicsDone
                   : step == 27 ? StringId::LessonMachineDone
                   : step == 37 ? StringId::LessonGrillDone
                                : StringId::LessonTipMeterDone,
                   StringId::LessonDone, 0);
        ScheduleStep(FinishStep, 10);
        break;
    case 51:
    case 71:
        OpenDialog(step == 51 ? StringId::LessonToasterDone : StringId::LessonTipMeterUpgradeDone, StringId::LessonDone,
                   -1);
        ScheduleStep(FinishStep, 10);
        break;
    case 56:
        OpenDialog(StringId::LessonReadyMadeDone, StringId::LessonDone, 0);
        ScheduleStep(FinishStep, 10);
        if (BoardProfile* profile = board.GetProfile())
            profile->SetHintFlag(false);
        break;
    case 17:
        OpenDialog(StringId::LessonMachine, StringId::LessonTitle, 0);
        for (int32_t i = 0; i < 3; ++i)
            QueueNewItem(drinkContainer);
        delayBubble(BubbleDelay);
        startRobot();
        AddCustomer(*NewItem(drinkProduct), 100, nullptr);
        break;
    case 20:
        AddCustomer(*NewItem(drinkProduct), 0, nullptr);
        AddCustomer(*NewItem(drinkProduct), 0, nullptr);
        delayBubble(30);
        break;
    case 84: {
        // Lunch orders burgers: one is built with the player, from the bottom bun up.
        OpenDialog(StringId::LessonBurger, StringId::LessonTitleMore, 0);
        const RefPtr<Item> burger = Sandwich(LessonBurger);
        QueueChildren(*burger);
        delayBubble(BubbleDelay);
        AddCustomer(*burger, 100, nullptr);
        startRobot();
        break;
    }
    case 29:
    case 39:
        OpenDialog(step == 29 ? StringId::LessonGrill : StringId::LessonToaster, StringId::LessonTitle, 0);
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        delayBubble(BubbleDelay);
        AddCustomer(*Combined(Plate, productType), 100, nullptr);
        startRobot();
        break;
    case 34:
        delayBubble(BubbleDelay);
        QueueNewItem(ingredientType);
        break;
    case 42:
    case 45:
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        QueueNewItem(ingredientType);
        AddCustomer(*Combined(Plate, productType, productType), step == 42 ? 100 : 50, nullptr);
        delayBubble(BubbleDelay);
        break;
    case 49:
        QueueNewItem(Plate);
        QueueNewItem(ingredientType);
        AddCustomer(*Combined(Plate, productType), 50, nullptr);
        delayBubble(BubbleDelay);
        break;
    case 53:
        OpenDialog(StringId::LessonReadyMade, StringId::LessonTitle, 0);
        for (int32_t i = 0; i < 3; ++i)
            QueueItem(*Sandwich("bc"));
        delayBubble(BubbleDelay);
        AddCustomer(*Sandwich("bc"), 100, nullptr);
        startRobot();
        break;
    case 55:
        AddCustomer(*Sandwich("bc"), 0, nullptr);
        AddCustomer(*Sandwich("bc"), 0, nullptr);
        delayBubble(0);
        break;
    case 58: {
        ScheduleStep(59, 150);
        OpenDialog(StringId::LessonTipMeter, StringId::LessonTitle, 0);
        Customer& customer = AddCustomer(*NewItem(Cola), 100, NewItem(Fries).Get());
        customer.AddOrderItem(*Sandwich("b"), false);
        customer.AddOrderItem(*Sandwich("bc"), false);
        for (const int32_t type : { 0, 7, 1, 20, 1, 7, 22, 3, 0 })
            QueueNewItem(type);
        startRobot();
        break;
    }
    case 59:
    case 64:
        if (TipMeterControl* meter = board.GetTipMeter())
            meter->SetBeepDelay(20);
        break;
    case 62:
        keepTipMeter = board.GetTipMeter() != nullptr && board.GetTipMeter()->EmptyMeter();
        SetStep(63, false);
        break;
    case 63: {
        ScheduleStep(64, 150);
        OpenDialog(StringId::LessonTipMeterUpgrade, StringId::LessonTitle, 0);
        const struct {
            const char* code;
            int32_t side;
        } orders[] = { { "bcl", Cola }, { "kla", Fries }, { "bcbcl", Sundae } };
        for (const auto& order : orders) {
            const RefPtr<Item> sandwich = Sandwich(order.code);
            AddCustomer(*sandwich, 100, NewItem(order.side).Get());
            QueueChildren(*sandwich);
        }
        for (const int32_t type : { Cola, Sundae, Fries })
            QueueNewItem(type);
        startRobot();
        break;
    }
    case 73: {
        OpenDialog(StringId::LessonSamples, StringId::LessonTitle, 0);
        Customer& customer = AddCustomer(*Sandwich("b"), 10, nullptr);
        customer.SetPatience(3000, 800);
        customer.initialWait = 2500;
        delayBubble(70);
        break;
    }
    case 78:
        QueueItem(*Sandwich("b"));
        delayBubble(100);
        break;
    case 79:
        OpenDialog(StringId::LessonSamplesDone, StringId::LessonDone, 0);
        ScheduleStep(80, 10);
        break;
    case 80:
        if (TreatSupply* tray = board.FindTreatSupply())
            tray->AddTreats(nullptr, 3);
        Finish();
        break;
    case 82:
        // The robot carries the hint off behind its plane; its return completes the step.
        board.StartFlyBy(hintTextId, 10);
        break;
    default:
        break;
    }
}

void TutorialMgr2::Hear(Report report, Item* hand)
{
    if (!IsActive() || pendingStep != 0)
        return;
    const auto kind = static_cast<int32_t>(report);
    if (report == Report::HandChanged &&
        ((advanceWhenHolding && hand != nullptr) || (advanceWhenEmpty && hand == nullptr))) {
        Advance();
        return;
    }
    if ((report == Report::Served && advanceOnServe) || (report == Report::Trashed && advanceOnTrash)) {
        Advance();
        return;
    }
    if (report == Report::Served && currentStep == 55) {
        if (++serveCount == 2) {
            DismissBubble();
            ScheduleStep(56, 80);
        }
        return;
    }
    for (const ReportRow& row : Reports) {
        if (row.step != currentStep || row.report != kind || !HandMatches(row.hand, hand))
            continue;
        if (row.next < 0) {
            Advance();
        } else {
            if (row.dismiss)
                DismissBubble();
            if (row.next > 0)
                ScheduleStep(row.next, row.delay);
        }
        return;
    }
}

void TutorialMgr2::OnHandChanged(Item* hand)
{
    Hear(Report::HandChanged, hand);
}

void TutorialMgr2::OnMachineInput()
{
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
    Hear(Report::Left, nullptr);
}

void TutorialMgr2::OnItemTrashed()
{
    Hear(Report::Trashed, nullptr);
}

} // namespace Vorn
