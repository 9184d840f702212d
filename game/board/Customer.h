#pragma once

#include "game/board/CustomerAnim.h"
#include "game/board/Station.h"

#include "game/items/drawing/CustomerKinds.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Vorn {

class AvailableItems;
class Board;
class Customer;
class EvalCustomer;

// A served item on its way from the hand into the order bubble.
struct FlyingServedItem {
    RefPtr<Item> item;
    // Relative to the customer's position.
    float startX = 0.0f;
    float startY = 0.0f;
    // The entry item's place.
    float endX = 0.0f;
    float endY = 0.0f;
    int32_t ticksLeft = 10;
};

// One wanted item of an order.
struct OrderEntry {
    // Satisfied when every copy is served, or all but the one the robot brings.
    bool IsSatisfied() const { return served == needed || (reserved && served == needed - 1); }

    int32_t needed = 1;
    int32_t served = 0;
    bool reserved = false;
    // The wanted item, a prototype drawn in the bubble.
    RefPtr<Item> item;
    std::list<FlyingServedItem> flying;
    bool shown = true;
    // Shown in the dog's thought bubble.
    bool separate = false;
    // Must be served before the order completes; the dog's item is not.
    bool required = true;
    int32_t hideDelay = 0;
};

// A guest: waits at a seat, accepts the items of its order, pays by how fast it was served or
// leaves when its patience runs out. A station so that the board updates it and offers it items.
// Times are board ticks; the wait counter runs through five heart levels t1 < ... < t5.
class Customer : public Station {
public:
    static constexpr int32_t TypeId = 1;
    static constexpr int32_t WalkSteps = 30;
    static constexpr int32_t WalkOutSteps = 50;
    static constexpr int32_t MoveTicks = 40;
    static constexpr int32_t FlyTicks = 10;
    // The scaled fifth threshold never falls below this.
    static constexpr int32_t LowestPatience = 800;

    // Draws one value and discards it, then the kind from the next one modulo 3.
    Customer();
    ~Customer() override;

    // Set-up by the order drawing and the tutorial.
    void SetPatience(int32_t total, int32_t perItem);
    void SetMeterStyle(int32_t style) { meterStyle = style; }
    // force keeps the item when it clashes with the order (the featured item), dropping the
    // clashing entries instead.
    void AddOrderItem(Item& item, bool force);
    // Both orders as copies; a dog-bag customer's dog entry stays behind.
    void CopyOrderFrom(const Customer& other);
    // True when the item may not share this order (the group rule); records its group otherwise.
    bool CheckGroupConflict(Item& item);

    // The board side.
    void AttachToBoard(Board& owner);
    void OnRemovedFromBoard();
    void Update() override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void Refresh() override;
    void OnAddedToBoard(Board& owner) override;
    void SetPosition(int32_t newX, int32_t newY) override;
    // The right-click serve.
    bool WantsItem(Item& item);
    bool GiveItem(Item& item, bool testOnly);
    void SetMoveTarget(int32_t toX, int32_t toY);

    bool TryFinishOrder(int32_t delay);
    // Computed once while positive.
    int32_t OrderPrice();
    int32_t CountMissingItems(bool includeSecond) const;
    // The kind number for statistics: a kind that counts as another (the shirted annoying
    // customer) gives that one's.
    int32_t GetStatsType() const;
    const CustomerKindInfo& GetKindInfo() const { return GetCustomerKindInfo(kind); }
    int32_t GetImageId() const;
    // A developer's report: for each kind's picture, how many rows of a cel show above the screen
    // edge and how many could be cropped away. Writes "_customers.txt" in the user's output
    // folder; false when it could not.
    static bool DumpImageUse();
    void ReduceWait(int32_t amount);
    void CancelLeaving();
    void SnapWaitToHeart();
    void ServeEntry(OrderEntry& entry, Item* item, bool byRightClick);
    void CompleteOrder(int32_t delay);
    void ApplyPatienceScale();
    // The power-ups that act on customers.
    void FreezePatience();
    void ResetPatience(bool delayed);
    // The tip meter's robot. Given the robot, the customer has it fetch the
    // whole order; refused while a second order is still to come.
    bool AcceptRobot(Item& robot, bool testOnly);
    // The serve-everyone claim: the robot brings one open item; refused when already claimed or
    // when nothing is open.
    bool ClaimForRobot(bool testOnly);
    // Asks the sources for what the robot has to bring.
    void RequestMissingItems(AvailableItems& sources);
    // Whether the sources cover what is still missing besides the robot's share; every missing
    // unit is asked for, so the sources learn what is needed.
    bool CanRobotServe(AvailableItems& sources);
    // The robot arrived with what it fetched.
    void FinishRobotDelivery();
    // True when no shirt is needed or the sources give one.
    bool ShirtObtainable(AvailableItems& sources);

    // The special rules. Annoyance: while an annoying customer sits in the row, the others'
    // patience runs twice as fast after 100 ticks.
    void UpdateAnnoyance();
    // The dog's treat gives the dog-bag customer a longer patience scale, keeping its place on it.
    void OnDogFed();
    // Only a shirt, only for an annoying customer who has none yet. Dropped, it is worn at once;
    // given by right click, once it has flown to the customer.
    bool AcceptShirt(Item& item, bool testOnly, bool byRightClick);
    void PutOnShirt();
    // One sample from the tray; the tray stays in the hand (outHand). Refused by a finished
    // customer and from an empty tray.
    bool EatSample(Item& sampler, bool testOnly, RefPtr<Item>* outHand);
    // A treat taken from the tray alone (single-pickup levels), dropped or given by right click,
    // is eaten as the tray's sample is; it leaves the hand. Refused by a finished customer.
    bool EatTreat(bool testOnly);

    // The drawn y: 4 pixels lower per walk step, except for a kind that fades.
    int32_t GetDrawY() const;
    // Walking in, walking out or leaving angry.
    bool IsWalkingIn() const { return walkStep > 0 && leaveTicks == 0 && ticksOnBoard < 100; }
    // The order bubble shows once the walk in is over, or after 100 ticks at the latest.
    bool IsOrderShown() const { return walkStep == 0 || ticksOnBoard >= 100; }
    int32_t GetWaitFloor() const;

    // The picture (CustomerDraw.cpp): the kind's animations, built when the customer is attached
    // to the board and again when the kind changes; the dog owner's dog comes with them.
    void BuildAnimations();
    void DeleteAnimations();
    // The picture, tinted, shaken and brightened by the state, the dog and the annoyed steam.
    void Draw(Graphics& g) override;
    // The cel of the kind's picture for the state now.
    int32_t ChooseCel() const;
    // The green and blue of the reddening tint, 80 to 255; -1 when the picture is not tinted.
    int32_t GetTintLevel() const;
    // 255 unless a kind that fades fades in or out.
    int32_t GetFadeAlpha() const;
    // The top of the head on the board; withWalk follows the walk and the kind's anchor height.
    FPoint GetHeadAnchor(bool withWalk) const;
    // Whether the board point lies on the figure as it is drawn now (its cel's opaque pixels), a
    // dog owner's dog included.
    bool IsPictureAt(int32_t px, int32_t py) const;

    // The order (CustomerOrderDraw.cpp). Positions are relative to the customer's position and its
    // drawn y; the order bubble's top-left corner lies at (-81, -45) from there.
    // Lays out the first order inside the bubble, then makes the item positions relative to the
    // customer. A dog-bag customer's last entry becomes the dog's, shown in its thought bubble.
    void LayoutOrderItems();
    // The bubble (or, once served, the mood), the dog's thought bubble and the items in flight.
    void DrawOrder(Graphics& g);
    void DrawPatienceMeter(Graphics& g);
    void DrawServedMood(Graphics& g, int32_t atX, int32_t drawY, int32_t bubbleX, int32_t bubbleY);
    // The meter's heart level (5 full to 1) and how full its bar is (0 to 1).
    void GetMeterState(int32_t& level, float& fraction) const;
    // Recomputed on every DrawOrder.
    bool dogBubbleVisible = false;

    bool done = false;
    // Seated by the lesson, not drawn from the level's queue: not one of the customers the level
    // counts.
    bool lessonGuest = false;
    int32_t perItemReduction = 800;
    int32_t t1 = 1000;
    int32_t t2 = 1800;
    int32_t t3 = 2400;
    int32_t t4 = 3000;
    int32_t t5 = 3600;
    // 0 calm, else ticks since impatience began plus 1.
    int32_t impatientTicks = 0;
    int32_t impatienceThreshold = 0;
    int32_t annoyedTicks = 0;
    // Not owned; set while seated.
    Board* board = nullptr;
    bool challenge = false;
    int32_t dogEatDelay = 0;
    bool arrivalDone = false;
    bool extraServed = false;
    int32_t reactionTicks = 0;
    int32_t reactionDelay = 0;
    int32_t freezePop = 0;
    bool sawSoda = false;
    bool sawFloatOrShake = false;
    bool sawSmallSide = false;
    bool sawSnackWithSide = false;
    bool sawSundae = false;
    CustomerKind kind = CustomerKind::Alien;
    bool patienceRuns = true;
    int32_t initialWait = -300;
    std::vector<OrderEntry> firstOrder;
    int32_t leaveTicks = 0;
    int32_t leaveDelay = 150;
    int32_t minWait = -300;
    float moveFromX = 0.0f;
    float moveFromY = 0.0f;
    float moveToX = 0.0f;
    float moveToY = 0.0f;
    int32_t moveTicks = 0;
    bool gone = false;
    bool needsShirt = false;
    int32_t meterStyle = 5;
    bool onBoard = false;
    int32_t price = 0;
    int32_t tip = 0;
    int32_t cachedPrice = 0;
    int32_t hearts = 0;
    int32_t walkStep = WalkSteps;
    bool neverLeaves = false;
    bool robotClaimed = false;
    int32_t secondOrderDelay = 0;
    std::vector<OrderEntry> secondOrder;
    int32_t secondOrderPause = 500;
    int32_t shakeX = 0;
    int32_t shakeY = 0;
    bool robotServesAll = false;
    bool relaxBubble = false;
    int32_t ticksOnBoard = 0;
    // Cached for the robot's checks.
    RefPtr<Item> shirt;
    int32_t wait = 0;
    // The node the order drawing made it from.
    RefPtr<EvalCustomer> definition;
    bool shakeDrinkRestriction = true;
    bool sideSnackRestriction = true;
    bool snackFlairRestriction = true;
    bool sundaeShakeRestriction = true;
    // Shared by the customers of the kind (SharedCustomerAnimSet); null until built.
    const CustomerAnimSet* animations = nullptr;
    // The figure beside the customer (a dog owner's dog), shared likewise; null for the kinds
    // without one.
    const CustomerAnim* overlay = nullptr;

private:
    void AddToList(std::vector<OrderEntry>& list, Item& item);
    void ReplaceConflicting(std::vector<OrderEntry>& list, Item& item);
    void ClearGroupFlags();
    void ShowWrongItemHint(Item& item);
    void AddFlyingItem(OrderEntry& entry, Item& item);
    void EmitHeartParticles(int32_t delay);
    void UpdateFlyingItems();
    void QueueSound(int32_t soundId, int32_t delay);
    bool PatienceFrozen() const;
    bool IsProfileCounting() const;
    // A sample of the type eaten: a treat lowers the wait by the level's SampleTray_Level.
    void SampleEaten(int32_t sampleType);

    void LayoutOrder();
    bool IsAnnoyed() const;
    void DrawDogBubble(Graphics& g, int32_t atX, int32_t drawY);
    void DrawOrderContents(Graphics& g, int32_t atX, int32_t drawY, int32_t bubbleX, int32_t bubbleY);
    // The shifts move the flights toward bubbles kept inside the board.
    void DrawFlyingItems(Graphics& g, int32_t atX, int32_t drawY, int32_t speechShift, int32_t thoughtShift);
};

} // namespace Vorn
