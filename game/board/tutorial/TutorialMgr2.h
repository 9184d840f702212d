#pragma once

#include "game/board/BoardLesson.h"
#include "game/board/LessonIds.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/DualString.h"

#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vorn {

class Board;
class BubbleText;
class Customer;
enum class CustomerKind : int32_t;
class Graphics;
class Item;
class Station;

// The lesson the next level start runs instead of the one the level would choose (1 to 12), 0 for
// none; the developer keys and the test scripts set it, the level start consumes it. The board's
// pending tutorial step under the tutorial's name: the developer keys set that one.
extern int32_t& PendingTutorialLesson;
// The lesson a developer last started by number, for starting it again: the board's last debug
// step.
extern int32_t& LastDebugTutorialLesson;

// The in-game tutorial: a machine of numbered steps (2 to 82, 84 to 88, the drink lesson's burger,
// and 89 to 90, the note on a new machine) run inside an Adventure level. A step shows a speech bubble, may open a lesson dialog,
// has the robot queue items for the belt, seats scripted customers and limits what the player may
// do; the board, its stations and customers report what the player did, and each step waits for
// one such report. A finished lesson sets its bit in the player's profile and never runs again for
// that player. The board's lesson (BoardLesson): the board's host creates it for the board, which
// owns it; main thread only. Ticks are board ticks.
class TutorialMgr2 : public BoardLesson {
public:
    // Finishes a lesson.
    static constexpr int32_t FinishStep = LessonStep::Finish;
    // ItemTypeNone stands for "any type" as the allowed belt type, "a free drop" for AllowsItemType.
    static constexpr int32_t AnyType = ItemTypeNone;
    // The robot's wait before it starts on what the lesson queued.
    static constexpr int32_t RobotStartDelay = 2;
    // The text panel kind (DrawTextPanel) of the steps' bubbles: the small font with wide sides,
    // so that no wrapped line runs against the panel's edge.
    static constexpr int32_t BubblePanelKind = 4;

    explicit TutorialMgr2(Board& owner);
    ~TutorialMgr2() override;
    TutorialMgr2(const TutorialMgr2&) = delete;
    TutorialMgr2& operator=(const TutorialMgr2&) = delete;

    // Permissions; all true while no step runs.
    bool IsActive() const override { return currentStep != 0; }
    bool AllowsPickUp() const override;
    bool AllowsServe() const override;
    bool AllowsDropOn(const Station& station) const override;
    bool AllowsTakeFrom(const Station& station) const override;
    bool AllowsItemType(int32_t type) const override;
    bool AllowsItemGlow() const override;

    // Reports of what the player did; each does nothing unless a step runs and no step change is
    // pending. The hand's item is null when it is empty.
    void OnHandChanged(Item* hand) override;
    void OnMachineInput() override;
    void OnCookingDone() override;
    void OnCustomerServed() override;
    void OnCustomerLeft() override;
    void OnItemTrashed() override;
    // True when the station is the step's click station.
    bool OnStationClicked(const Station& station) override;
    // The hint's fly-by robot has gone.
    void OnRobotExit() override;
    // The step's bubble says how to do it instead, and pops in again.
    void OnRefused() override;

    // Chooses the level's lesson, if any, at the level start.
    void StartForLevel() override;
    // Nothing when the profile already has the bit.
    void StartTutorial(int32_t bit);
    // Lessons 1 to 12, whatever the profile has seen; every open dialog is closed first.
    void StartByNumber(int32_t n) override;
    // One board tick; the tick after the texts were loaded again shows the step anew.
    void Update() override;
    void Draw(Graphics& g) override;
    // The current step shown again without its one-time actions (not while a step change is on
    // its way), and the last dialog reopened while a dialog is open.
    void Refresh() override;
    // The current step again from its start, one-time actions and all (the step's customers not
    // yet seated are dropped first); the caller clears the seats, the belt and the robot. Nothing
    // while no step runs or while the first step waits for the level to run.
    void RestartStep() override;
    // No step, nothing pending, no bubbles, no queued customers.
    void Reset();

    // Starts the step at once (83 finishes the lesson); resume shows it again without its one-time
    // actions. Before the level runs the step waits for the board's first tick.
    void SetStep(int32_t step, bool resume) override;

    int32_t GetStep() const override { return currentStep; }
    int32_t GetPendingStep() const { return pendingStep; }
    bool IsStepPending() const { return pendingStep != 0; }
    int32_t GetTutorialBit() const { return tutorialBit; }
    int32_t GetVariant() const { return variant; }
    int32_t GetHintText() const { return hintTextId; }
    // The bubble of the step; null when the step shows none.
    BubbleText* GetBubble() const { return bubble.Get(); }
    // The text id the bubble shows (after the variant), -1 for none.
    int32_t GetShownTextId() const { return shownTextId; }
    const std::string& GetDrinkStation() const { return drinkStation; }
    int32_t GetDrinkProduct() const { return drinkProduct; }
    // The raw and the cooked type of the oven and toaster lessons; ItemTypeNone in the others.
    int32_t GetIngredientType() const { return ingredientType; }
    int32_t GetProductType() const { return productType; }

    // The orders the lessons' scripted customers bring, every variant's, each as the items the
    // customer is given in its bubble's order: what the order bubbles must show as well as the
    // levels' customers.
    static std::vector<std::vector<RefPtr<Item>>> ScriptedOrders();

private:
    enum class Report { HandChanged, MachineInput, CookingDone, Served, Left, Trashed };

    void Advance();
    void ScheduleStep(int32_t step, int32_t delay);
    void Finish();
    void DismissBubble();
    void ShowText(int32_t stringId);
    // The words in the bubble placed by the layout of the string id.
    void ShowWords(int32_t id, const DualString& words);
    // The step's words, or the ones that say how to do what the board refused.
    int32_t StepTextId(int32_t step) const;
    int32_t RefusalTextId(int32_t step) const;
    int32_t AltTextId(int32_t stringId) const;
    void OpenDialog(int32_t textId, int32_t headerId, int32_t argument);
    void QueueNewItem(int32_t type);
    void QueueItem(Item& item);
    void QueueChildren(Item& item);
    Customer& AddCustomer(Item& order, int32_t delay, Item* second);
    void SeatCustomer(Customer& customer);
    void CheckHints();
    // A note on a new machine that no lesson teaches, once per kind of machine.
    void StartMachineNote();
    bool HasUpcomingCustomer(CustomerKind kind) const;
    void BlinkStation(const std::string& id);
    // The step table (TutorialSteps.cpp): a step's bubble, permissions and one-time actions, and
    // the step changes the reports cause.
    void RunStep(int32_t step, bool resume);
    void RunOnceActions(int32_t step);
    void Hear(Report report, Item* hand);
    int32_t StepDelay() const { return newStations ? 150 : 2; }

    Board& board;
    int32_t releaseCountdown = 0;
    std::list<RefPtr<Customer>> queuedCustomers;
    bool dropOnBelt = false;
    bool pickUpAllowed = true;
    bool servingAllowed = false;
    bool itemGlowAllowed = true;
    int32_t ingredientType = AnyType;
    int32_t productType = AnyType;
    int32_t blinkLaterCountdown = 0;
    std::string blinkLaterStation;
    int32_t hintTextId = -1;
    int32_t allowedBeltType = AnyType;
    bool keepTipMeter = false;
    std::string clickStation;
    int32_t variant = 0;
    int32_t dialogTextId = -1;
    int32_t dialogHeaderId = -1;
    int32_t dialogArgument = 0;
    std::array<std::string, 3> dropTargets;
    std::array<std::string, 2> takeSources;
    int32_t advanceDelay = 0;
    bool advanceWhenEmpty = false;
    bool advanceWhenHolding = false;
    bool advanceOnServe = false;
    bool advanceOnTrash = false;
    bool advanceOnClick = false;
    int32_t explicitNext = 0;
    bool drinkIsCola = true;
    // 0: the drink follows the kitchen; 1 cola, 2 fries, as a lesson started by number asks.
    int32_t forcedDrink = 0;
    int32_t drinkContainer = 20;
    int32_t drinkProduct = 93;
    std::string drinkStation = "cola";
    int32_t pendingStep = 0;
    int32_t pendingCountdown = 0;
    int32_t arrowOffsetX = 0;
    int32_t arrowOffsetY = 0;
    int32_t currentStep = 0;
    RefPtr<BubbleText> bubble;
    std::list<RefPtr<BubbleText>> fadingBubbles;
    int32_t tutorialBit = 0;
    int32_t serveCount = 0;
    int32_t shownTextId = -1;
    // The words the step itself shows (after the variant), -1 for none; a refusal's words stand
    // in for them until the step changes.
    int32_t stepTextId = -1;
    // The treats on the tray when the step began.
    int32_t treatsAtStepStart = 0;
    // The level blinks its new stations in first: the first steps wait for that.
    bool newStations = false;
    // The dialog text of the machine note on its way; -1 for none.
    int32_t noteTextId = -1;
};

// The board's lesson as the tutorial; null when the board's host gave it another.
TutorialMgr2* TutorialOf(Board& board);

} // namespace Vorn
