/*
 * Runs the lessons and hints as a sequence of numbered steps on top of the board. StartForLevel or
 * StartByNumber picks a first step, SetStep resets the permissions and lets RunStep set up the
 * step, and Advance or ScheduleStep moves on, at once or through a countdown that Update runs. The
 * Allows methods permit everything while no lesson is active; pickups, serving, drops and takes
 * are refused while a step change is pending. Finish records the lesson in the profile, gives the
 * board back to normal play and clears the lesson's state through Reset.
 */
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardMenuHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace Vorn {

int32_t& PendingTutorialLesson = PendingTutorialStep;
int32_t& LastDebugTutorialLesson = LastDebugStep;

namespace {

constexpr int32_t ScriptedPatience = 4800;
constexpr int32_t ScriptedPatiencePerItem = 800;
constexpr int32_t ScriptedMeterStyle = 6;
constexpr int32_t ScriptedLeaveDelay = 30;
constexpr int32_t BubbleBottomLimit = 590;
constexpr int32_t ArrowShowAge = 14;
constexpr int32_t ArrowBlinkPhase = 30;
constexpr int32_t PowerupPauseTicks = 500;
constexpr int32_t HintRobotGoneDelay = 30;
constexpr int32_t LevelsForHints = 20;
constexpr int32_t FirstHintLevel = 4;
constexpr int32_t LastHintLevel = 19;
constexpr int32_t HintCustomerAnnoying = 1;
constexpr int32_t HintCustomerDogBag = 0;

std::string Lower(std::string text)
{
    // The unsigned char keeps negative char values away from std::tolower, whose behaviour is
    // undefined for them.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SameId(const std::string& a, const std::string& b)
{
    // An empty id matches nothing, not even another empty one. Letter case is ignored, so "Grill"
    // equals "grill".
    return !a.empty() && Lower(a) == Lower(b);
}

} // namespace

TutorialMgr2::TutorialMgr2(Board& owner) : board(owner)
{
    Reset();
}

TutorialMgr2::~TutorialMgr2() = default;

bool TutorialMgr2::AllowsPickUp() const
{
    return !IsActive() || (pendingStep == 0 && pickUpAllowed);
}

bool TutorialMgr2::AllowsServe() const
{
    return !IsActive() || (pendingStep == 0 && servingAllowed);
}

bool TutorialMgr2::AllowsDropOn(const Station& station) const
{
    if (!IsActive())
        return true;
    if (pendingStep != 0)
        return false;
    // Customers are matched by the exact word "customer" and not by their id, so one entry opens
    // all of them.
    const bool customer = station.typeId == Customer::TypeId;
    return std::any_of(dropTargets.begin(), dropTargets.end(), [&](const std::string& target) {
        return customer ? target == "customer" : SameId(station.id, target);
    });
}

bool TutorialMgr2::AllowsTakeFrom(const Station& station) const
{
    if (!IsActive())
        return true;
    if (pendingStep != 0)
        return false;
    return std::any_of(takeSources.begin(), takeSources.end(),
                       [&](const std::string& source) { return SameId(station.id, source); });
}

bool TutorialMgr2::AllowsItemType(int32_t type) const
{
    if (!IsActive())
        return true;
    // AnyType does not ask about a type here: the answer is whether the step allows dropping on
    // the belt.
    if (type == AnyType)
        return dropOnBelt;
    return allowedBeltType == AnyType || allowedBeltType == type;
}

bool TutorialMgr2::AllowsItemGlow() const
{
    return !IsActive() || itemGlowAllowed;
}

bool TutorialMgr2::OnStationClicked(const Station& station)
{
    // True means the click was the one the step waits for, even when the step does not advance on
    // clicks.
    if (!IsActive() || pendingStep != 0 || !SameId(station.id, clickStation))
        return false;
    if (advanceOnClick)
        Advance();
    return true;
}

void TutorialMgr2::OnRobotExit()
{
    if (currentStep != 82 || pendingStep != 0)
        return;
    BoardProfile* profile = board.GetProfile();
    // Clears the profile entry behind the hint just given, so that CheckHints does not pick it
    // again on the same ground.
    if (profile != nullptr) {
        if (hintTextId == StringId::HintChatterbox)
            profile->SetCustomerHint(HintCustomerAnnoying, false);
        else if (hintTextId == StringId::HintDog)
            profile->SetCustomerHint(HintCustomerDogBag, false);
        else if (hintTextId == StringId::HintHelp)
            profile->SetHintCounter(0);
    }
    // Finishing goes through the pending countdown: Update hands FinishStep to SetStep 30 ticks
    // later.
    ScheduleStep(FinishStep, HintRobotGoneDelay);
}

void TutorialMgr2::StartForLevel()
{
    Reset();
    newStations = board.introBlink;
    BoardProfile* profile = board.GetProfile();
    if (board.GetLevelDef().mode != LevelMode::Adventure || profile == nullptr || profile->AreLessonsOff())
        return;
    const int32_t level = board.levelIndex;
    if (level == 0) {
        StartTutorial(LessonBit::Basics);
    } else if (const MenuItemInfo* entry = GetItemCatalog().GetItemInfo(profile->GetLevelItemChoice(level))) {
        const int32_t type = entry->mainType;
        if (type == 93 || type == 101) {
            StartTutorial(LessonBit::Machine);
        } else if (entry->extraCode == 2) {
            StartTutorial(LessonBit::Samples);
        } else if (entry->extraCode == 1) {
            StartTutorial(LessonBit::TipMeter);
        } else if (entry->extraCode == 3) {
            StartTutorial(LessonBit::TipMeterUpgrade);
        } else if (type == 137 || type == 138 || type == 139) {
            // The variant is set only for a lesson that will really start. Otherwise it would stay
            // set and change the texts of a lesson or note started further down, through
            // AltTextId. Type 137 gives variant 1, 138 and 139 give 0.
            if (!profile->HasTutorialBits(LessonBit::Toaster))
                variant = type == 137 ? 1 : 0;
            StartTutorial(LessonBit::Toaster);
        } else if (type == 145 || type == 149) {
            if (!profile->HasTutorialBits(LessonBit::Grill))
                variant = type == 145 ? 1 : 0;
            StartTutorial(LessonBit::Grill);
        }
    }
    // Each fallback runs only if nothing before it has started: the ready-made lesson, then a
    // machine note, then the hints. Level indices 4 to 19 qualify for the first.
    if (!IsActive() && profile->GetLevelsReached() < LevelsForHints && level >= FirstHintLevel &&
        level <= LastHintLevel && profile->GetHintFlag())
        StartTutorial(LessonBit::ReadyMade);
    if (!IsActive())
        StartMachineNote();
    if (!IsActive())
        CheckHints();
}

void TutorialMgr2::StartMachineNote()
{
    // The stations new in this kitchen (only on the level's first play): a fryer, a soup machine
    // or the juice tap that no lesson teaches gets a note the first time one stands there.
    for (const std::string& name : board.GetNewStationNames()) {
        const Station* station = board.FindStationById(name);
        if (station == nullptr)
            continue;
        const MachineKindInfo& info = GetMachineKindInfo(station->typeId);
        int32_t bit = 0;
        if (info.fryer) {
            bit = LessonBit::FryerNote;
            noteTextId = StringId::LessonNoteFryer;
        } else if (info.kind == MachineKind::ChickenSoup || info.kind == MachineKind::PotatoSoup ||
                   info.kind == MachineKind::TomatoSoup) {
            bit = LessonBit::SoupNote;
            noteTextId = StringId::LessonNoteSoup;
        } else if (info.kind == MachineKind::Juice) {
            bit = LessonBit::JuiceNote;
            noteTextId = StringId::LessonNoteJuice;
        }
        if (bit == 0)
            continue;
        StartTutorial(bit);
        // A note already recorded in the profile does not start, so the search goes on with the
        // next new station.
        if (IsActive())
            return;
    }
    // Candidates whose note was already taught have left their text id here.
    noteTextId = -1;
}

void TutorialMgr2::StartTutorial(int32_t bit)
{
    BoardProfile* profile = board.GetProfile();
    // Without a profile nothing counts as taught, so the lesson starts.
    if (profile != nullptr && profile->HasTutorialBits(bit))
        return;
    int32_t step = LessonStep::None;
    switch (bit) {
    case LessonBit::Basics:
        step = LessonStep::BasicsTakePlate;
        break;
    case LessonBit::Machine:
        step = LessonStep::MachineStart;
        break;
    case LessonBit::TipMeter:
        step = LessonStep::TipMeterStart;
        break;
    case LessonBit::Samples:
        step = LessonStep::SamplesStart;
        break;
    case LessonBit::ReadyMade:
        step = LessonStep::ReadyMadeStart;
        break;
    case LessonBit::Grill:
        step = LessonStep::GrillStart;
        break;
    case LessonBit::Toaster:
        step = LessonStep::ToasterStart;
        break;
    case LessonBit::TipMeterUpgrade:
        step = LessonStep::UpgradeStart;
        break;
    case LessonBit::FryerNote:
    case LessonBit::SoupNote:
    case LessonBit::JuiceNote:
        step = LessonStep::MachineNoteStart;
        break;
    default:
        return;
    }
    // Finish records this bit in the profile. A lesson begun through StartByNumber has none, so it
    // leaves no mark there.
    tutorialBit = bit;
    SetStep(step, false);
}

void TutorialMgr2::StartByNumber(int32_t n)
{
    // A lesson begins with its own dialog; nothing left open from before may cover it.
    board.CloseAllDialogs();
    Reset();
    newStations = board.introBlink;
    // Lessons 1 to 12: the first step of each, with the drink and variant a lesson pins.
    static constexpr int32_t FirstSteps[] = {
        LessonStep::BasicsTakePlate, LessonStep::MachineStart, LessonStep::MachineStart,
        LessonStep::GrillStart, LessonStep::GrillStart, LessonStep::ToasterStart,
        LessonStep::ToasterStart, LessonStep::TipMeterStart, LessonStep::UpgradeStart,
        LessonStep::SamplesStart, LessonStep::ReadyMadeStart, LessonStep::HintStart,
    };
    if (n < 1 || n > static_cast<int32_t>(std::size(FirstSteps)))
        return;
    if (n == 2 || n == 3)
        forcedDrink = n == 2 ? 1 : 2;
    // Lessons 4 and 6 get variant 0, 5 and 7 get variant 1: for 7, (7 - 4) % 2 = 1.
    if (n >= 4 && n <= 7)
        variant = (n - 4) % 2;
    if (n == 12)
        hintTextId = StringId::HintHelp;
    SetStep(FirstSteps[n - 1], false);
}

void TutorialMgr2::CheckHints()
{
    if (currentStep == LessonStep::HintFlyBy)
        return;
    BoardProfile* profile = board.GetProfile();
    if (profile == nullptr)
        return;
    // The first match wins: the chatterbox, then the dog, then the general help, which needs a
    // counter of at least 2.
    int32_t hint = -1;
    if (profile->GetCustomerHint(HintCustomerAnnoying) && HasUpcomingCustomer(CustomerKind::Annoying))
        hint = StringId::HintChatterbox;
    else if (profile->GetCustomerHint(HintCustomerDogBag) && HasUpcomingCustomer(CustomerKind::DogBag))
        hint = StringId::HintDog;
    else if (profile->GetHintCounter() > 1)
        hint = StringId::HintHelp;
    if (hint < 0)
        return;
    // Reset sets hintTextId to -1, so the chosen hint has to be stored after it.
    Reset();
    hintTextId = hint;
    SetStep(LessonStep::HintStart, false);
}

bool TutorialMgr2::HasUpcomingCustomer(CustomerKind kind) const
{
    const std::list<RefPtr<Customer>>& queue = board.GetQueue();
    return std::any_of(queue.begin(), queue.end(), [kind](const RefPtr<Customer>& c) { return c->kind == kind; });
}

void TutorialMgr2::Update()
{
    if (!IsActive())
        return;
    if (BoardMenuHost* menu = board.GetMenuHost(); menu != nullptr && menu->TextsJustChanged())
        Refresh();
    // The decrement sits behind the > 0 test, so a countdown fires once on reaching 0 and then
    // rests; 0 means none is running.
    if (blinkLaterCountdown > 0 && --blinkLaterCountdown == 0)
        BlinkStation(blinkLaterStation);
    if (releaseCountdown > 0 && --releaseCountdown == 0) {
        // The customers move to a local list first, so the loop does not depend on queuedCustomers
        // while they are being seated.
        const std::list<RefPtr<Customer>> seated = std::move(queuedCustomers);
        queuedCustomers.clear();
        for (const RefPtr<Customer>& customer : seated)
            SeatCustomer(*customer);
    }
    if (pendingStep != 0 && --pendingCountdown <= 0) {
        const int32_t step = pendingStep;
        // If the board is not running yet, SetStep puts the step back with a countdown of 1, so it
        // is tried again at the next Update.
        pendingStep = 0;
        SetStep(step, false);
    }
    if (bubble)
        bubble->Update();
    for (auto at = fadingBubbles.begin(); at != fadingBubbles.end();) {
        (*at)->Update();
        at = (*at)->IsDone() ? fadingBubbles.erase(at) : std::next(at);
    }
}

void TutorialMgr2::Draw(Graphics& g)
{
    if (bubble) {
        bubble->Draw(g);
        Image* arrow = IMAGE_RIGHTMOUSE;
        if (arrowOffsetX > 0 && arrow != nullptr && bubble->age > ArrowShowAge && bubble->endTick == 0) {
            const int32_t ax = bubble->x + bubble->width - arrow->GetWidth() - arrowOffsetX;
            int32_t ay = bubble->y + arrowOffsetY;
            // A negative offset counts from the bubble's bottom edge: with y 200, height 100,
            // arrow height 30 and offset -5 the arrow is drawn at 200 - 5 + 100 - 30 = 265.
            if (arrowOffsetY < 0)
                ay += bubble->height - arrow->GetHeight();
            g.DrawImage(arrow, ax, ay);
            // The second picture covers the first for 30 ticks out of every 60: ticks 0 to 29 show
            // it, 30 to 59 do not.
            if (IMAGE_RIGHTMOUSE_ON != nullptr && (LevelTickCount / ArrowBlinkPhase) % 2 == 0)
                g.DrawImage(IMAGE_RIGHTMOUSE_ON, ax, ay);
        }
    }
    for (const RefPtr<BubbleText>& fading : fadingBubbles)
        fading->Draw(g);
}

void TutorialMgr2::Refresh()
{
    if (!IsActive())
        return;
    // A step change on its way keeps its countdown: showing the old step again would cancel it
    // and leave the lesson stuck (its bubble is gone already).
    if (pendingStep == 0)
        SetStep(currentStep, true);
    if (board.GetHost().GetDialogCount() > 0 && dialogHeaderId >= 0)
        OpenDialog(dialogTextId, dialogHeaderId, dialogArgument);
}

void TutorialMgr2::RestartStep()
{
    if (!IsActive() || currentStep == LessonStep::WaitingForLevel)
        return;
    // The step's customers and items come again with its one-time actions.
    queuedCustomers.clear();
    releaseCountdown = 0;
    SetStep(currentStep, false);
}

// The step permissions are not touched: the Allows methods ignore them while no lesson is active,
// and SetStep rewrites them for the next step. newStations survives too, so CheckHints can reset
// without losing it.
void TutorialMgr2::Reset()
{
    currentStep = 0;
    pendingStep = 0;
    pendingCountdown = 0;
    bubble = nullptr;
    fadingBubbles.clear();
    queuedCustomers.clear();
    releaseCountdown = 0;
    dialogTextId = dialogHeaderId = -1;
    dialogArgument = 0;
    hintTextId = -1;
    variant = 0;
    tutorialBit = 0;
    ingredientType = productType = AnyType;
    forcedDrink = 0;
    keepTipMeter = false;
    blinkLaterCountdown = 0;
    blinkLaterStation.clear();
    shownTextId = -1;
    stepTextId = -1;
    treatsAtStepStart = 0;
    noteTextId = -1;
}

void TutorialMgr2::SetStep(int32_t step, bool resume)
{
    // FinishStep is handled before the running test, so a lesson can end even while the board is
    // not running.
    if (step == FinishStep) {
        Finish();
        return;
    }
    if (!board.running) {
        // The level has not begun: the step starts with the board's first tick.
        currentStep = LessonStep::WaitingForLevel;
        pendingStep = step;
        pendingCountdown = 1;
        return;
    }
    currentStep = step;
    pendingStep = 0;
    explicitNext = 0;
    arrowOffsetX = arrowOffsetY = 0;
    // "invalid" stands for no station, so sources and targets that RunStep does not name stay
    // closed, while pickups and the item glow are open by default.
    takeSources.fill("invalid");
    dropTargets.fill("invalid");
    clickStation = "invalid";
    servingAllowed = dropOnBelt = false;
    advanceWhenEmpty = advanceWhenHolding = advanceOnServe = advanceOnTrash = advanceOnClick = false;
    pickUpAllowed = itemGlowAllowed = true;
    advanceDelay = 0;
    allowedBeltType = AnyType;
    blinkLaterStation.clear();
    blinkLaterCountdown = 0;
    serveCount = 0;
    // A resumed step reuses the bubble on show; a fresh start lets the old one fade and makes a
    // new one.
    if (!resume)
        DismissBubble();
    if (step == 0)
        return;
    // The bubble has to exist before RunStep, because ShowWords writes to it without a null test.
    if (!bubble)
        bubble = RefPtr<BubbleText>(new BubbleText());
    shownTextId = -1;
    stepTextId = -1;
    RunStep(step, resume);
    // An id still at -1 means that the step showed no text, so it keeps no bubble.
    if (shownTextId < 0)
        bubble = nullptr;
}

void TutorialMgr2::Advance()
{
    const int32_t next = explicitNext != 0 ? explicitNext : currentStep + 1;
    if (advanceDelay > 0) {
        // During the delay currentStep stays as it was, but the pending step blocks pickups and
        // serving until Update makes the change.
        DismissBubble();
        pendingStep = next;
        pendingCountdown = advanceDelay;
        return;
    }
    SetStep(next, false);
}

// Unlike a delayed Advance, this leaves the bubble up until the step changes. A later call
// replaces the step that is pending.
void TutorialMgr2::ScheduleStep(int32_t step, int32_t delay)
{
    if (delay <= 0) {
        SetStep(step, false);
        return;
    }
    pendingStep = step;
    pendingCountdown = delay;
}

void TutorialMgr2::Finish()
{
    BoardProfile* profile = board.GetProfile();
    if (profile != nullptr && tutorialBit != 0) {
        // The drink lesson run with the fryer has taught the fryer: no note on it follows.
        const bool taughtFryer = tutorialBit == LessonBit::Machine && !drinkIsCola;
        profile->SetTutorialBits(taughtFryer ? tutorialBit | LessonBit::FryerNote : tutorialBit);
    }
    board.FreeAllSeats();
    if (BeltControl* belt = board.GetBelt())
        belt->ClearItems();
    if (ChefTronControl* robot = board.GetChefTron()) {
        robot->Reset();
        robot->RearmSound();
        robot->SetDelay(RobotStartDelay);
    }
    board.powerupStart = board.levelTick + PowerupPauseTicks;
    board.SetCustomerSlotCount(static_cast<int32_t>(board.GetSlots().size()));
    if (keepTipMeter && board.GetTipMeter() != nullptr)
        board.GetTipMeter()->MakeReady(true);
    // Reset comes last because tutorialBit and keepTipMeter are read above and cleared by it.
    Reset();
}

void TutorialMgr2::DismissBubble()
{
    if (!bubble)
        return;
    bubble->Dismiss();
    // The fading list keeps the bubble alive until Update finds it done, so the next step's bubble
    // can show meanwhile.
    fadingBubbles.push_back(bubble);
    bubble = nullptr;
}

int32_t TutorialMgr2::AltTextId(int32_t stringId) const
{
    if (variant <= 0)
        return stringId;
    const std::string name = Lower(GetLocStringName(stringId));
    // An empty name is a prefix of every name, so the search below could run on without end.
    if (name.empty())
        return stringId;
    const std::string wanted = name + "_alt" + std::to_string(variant);
    // Variant texts must follow their base text directly, as the search ends at the first name
    // that does not begin with the base name. With variant 1, "grill_hint" looks for
    // "grill_hint_alt1"; if there is none, the base text is used.
    for (int32_t next = stringId + 1;; ++next) {
        const std::string candidate = Lower(GetLocStringName(next));
        if (candidate.compare(0, name.size(), name) != 0)
            return stringId;
        if (candidate == wanted)
            return next;
    }
}

void TutorialMgr2::ShowText(int32_t stringId)
{
    const int32_t id = AltTextId(stringId);
    ShowWords(id, GetLocString(id));
}

void TutorialMgr2::ShowWords(int32_t id, const DualString& words)
{
    shownTextId = id;
    const int32_t atX = GetLocStringAttrIntC(id, "x", 0);
    const int32_t atY = GetLocStringAttrIntC(id, "y", 0);
    const int32_t wide = GetLocStringAttrIntC(id, "width", 0);
    const int32_t rx = GetLocStringAttrIntC(id, "rx", 0);
    const int32_t ry = GetLocStringAttrIntC(id, "ry", 0);
    bubble->fontKind = BubblePanelKind;
    bubble->SetText(words, atX, atY, wide, 0);
    if (rx != 0) {
        arrowOffsetX = rx;
        arrowOffsetY = ry;
    }
    // The anchors need the bubble's size, so they are applied after SetText. With x 400, width 150
    // and xanchor 1 the left edge moves to 250.
    int32_t left = bubble->x;
    int32_t top = bubble->y;
    if (GetLocStringAttrIntC(id, "xanchor", 0) == 1)
        left -= bubble->width;
    if (GetLocStringAttrIntC(id, "yanchor", 0) == 1)
        top -= bubble->height;
    if (top + bubble->height > BubbleBottomLimit)
        top = BubbleBottomLimit - bubble->height;
    // The upper limit is applied last and wins. At height 80 a top of 560 becomes 510; at height
    // 600 the result of -10 becomes 0 and the bubble runs past the bottom limit.
    top = std::max(top, 0);
    bubble->SetPosition(left, top);
}

void TutorialMgr2::OpenDialog(int32_t textId, int32_t headerId, int32_t argument)
{
    const int32_t id = AltTextId(textId);
    dialogTextId = id;
    dialogHeaderId = headerId;
    // The argument stays in the lesson's memory of its dialog: the dialog itself has no use for
    // it, since nothing reads it there.
    dialogArgument = argument;
    // The board answers it: the dialog goes and the board has the focus again.
    board.GetHost().ShowLessonDialog(GetLocString(headerId), GetLocString(id), board);
}

void TutorialMgr2::QueueNewItem(int32_t type)
{
    const RefPtr<Item> item(CreateItem(type));
    if (!item)
        return;
    item->CreateEffect();
    QueueItem(*item);
}

void TutorialMgr2::QueueItem(Item& item)
{
    if (ChefTronControl* robot = board.GetChefTron())
        robot->QueueItem(item);
}

// Queues new items of the same types and leaves the given one alone. Only one level is unpacked: a
// child that is itself complex is made anew from its type.
void TutorialMgr2::QueueChildren(Item& item)
{
    if (!item.IsComplex()) {
        QueueNewItem(item.type);
        return;
    }
    for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children)
        QueueNewItem(child->type);
}

Customer& TutorialMgr2::AddCustomer(Item& order, int32_t delay, Item* second)
{
    const RefPtr<Customer> customer(new Customer());
    customer->kind = CustomerKind::Standard;
    customer->SetPatience(ScriptedPatience, ScriptedPatiencePerItem);
    customer->SetMeterStyle(ScriptedMeterStyle);
    customer->AddOrderItem(order, false);
    if (second != nullptr)
        customer->AddOrderItem(*second, false);
    customer->initialWait = 0;
    customer->leaveDelay = ScriptedLeaveDelay;
    if (delay > 0) {
        queuedCustomers.push_back(customer);
        // Waiting customers share one countdown, so the latest delay holds for all: 100 followed
        // at once by 50 seats both after 50 ticks.
        releaseCountdown = delay;
    } else {
        SeatCustomer(*customer);
    }
    return *customer;
}

void TutorialMgr2::SeatCustomer(Customer& customer)
{
    for (CustomerSlot& slot : board.EditSlots()) {
        if (slot.IsEmpty()) {
            slot.Seat(&customer);
            return;
        }
    }
}

void TutorialMgr2::BlinkStation(const std::string& id)
{
    if (Station* station = board.FindStationById(id))
        station->SetBlinkCount(10000);
}

TutorialMgr2* TutorialOf(Board& board)
{
    // Null when the board has no tutorial or one of another class.
    return dynamic_cast<TutorialMgr2*>(board.GetTutorial());
}

} // namespace Vorn
