/*
 * Runs a customer through a visit: walking in, waiting, being served and walking out. Update
 * advances the timers by a tick; wait climbs towards t5, passing it starts the walk out, and
 * served items or treats bring it down again through ReduceWait. Items dropped, right-clicked or
 * brought by a robot are counted against firstOrder; TryFinishOrder then decides whether the
 * customer keeps waiting, moves on to secondOrder or is finished, and CompleteOrder works out
 * hearts and tip. The order and SetPatience belong before AttachToBoard, which scales the
 * thresholds and prepares the items.
 */
#include "game/board/Customer.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/ItemParticle.h"
#include "game/board/Particle.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/items/dishes/SnackItem.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/levels/LevelDef.h"
#include "game/levels/OrderNodes.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t SoundGap = 5;
constexpr int32_t AnnoyedTicks = 100;
constexpr int32_t AngerCycle = 250;
constexpr int32_t ShakeTicks = 100;
constexpr int32_t ReactionTicks = 100;
constexpr int32_t HeartGrace = 30;
constexpr int32_t HideAfterServe = 50;
constexpr int32_t MenuWarning = 20;
// An item put down by hand lowers wait by this much more than one given by right click.
constexpr int32_t DropExtra = 100;
constexpr int32_t RightClickDelay = 10;
constexpr int32_t ChallengeFloorLimit = 200;
constexpr int32_t FreezePopTicks = 50;
// The dog-bag customer's patience once the dog is fed.
constexpr int32_t FedDogThresholds[] = { 960, 1920, 2880, 3840, 4800 };
constexpr int32_t FedDogMeterStyle = 6;
// Four hearts rise from the head of a customer served at once, one every 15 ticks.
constexpr int32_t HeartCount = 4;
constexpr int32_t HeartLifetime = 75;
constexpr int32_t HeartEvery = 15;
constexpr int32_t HeartOffsets[HeartCount] = { 0, -10, 10, -20 };
constexpr int32_t SmileyLifetime = 70;
constexpr int32_t SmileyFade = 40;
constexpr int32_t SmileyDelay = 10;
// A shirt given by right click lands on the chest, this far below the head.
constexpr float ShirtLanding = 50.0f;
// The shirt is taken anywhere in a column under the head.
constexpr int32_t ShirtZoneHalfWidth = 50;
constexpr int32_t ShirtZoneAbove = 25;
constexpr int32_t ShirtZoneDepth = 1000;
constexpr int32_t ShirtZoneCentreDrop = 100;

// Both ends count. The group rule names a family by its first and last type, so the item types of
// a family must stay consecutive.
bool InRange(int32_t type, int32_t first, int32_t last)
{
    return type >= first && type <= last;
}

// The group rule looks through two dish containers at what they hold.
int32_t GroupType(Item& item)
{
    return item.type == ItemType::Fry || item.type == ItemType::Sundae ? item.GetBaseType() : item.type;
}

bool SnackHoldsSmallSide(Item& item)
{
    auto* snack = dynamic_cast<SnackItem*>(&item);
    return snack != nullptr && snack->HasSmallSide();
}

bool HoldsAnyOf(Item& item, int32_t a, int32_t b)
{
    auto* dish = dynamic_cast<ComplexItem*>(&item);
    return dish != nullptr && (dish->tally.GetCount(a) > 0 || dish->tally.GetCount(b) > 0);
}

// Half-open overlap on both axes; an item rectangle of no size (a picture not loaded) overlaps
// when its point lies inside.
bool Overlap(const Rect& a, const Rect& b)
{
    // Widened to 64 bits so that adding a width or height cannot overflow.
    const auto ax = int64_t {a.x};
    const auto ay = int64_t {a.y};
    const auto bx = int64_t {b.x};
    const auto by = int64_t {b.y};
    return ax < bx + b.width && bx < ax + a.width && ay < by + b.height && by < ay + a.height;
}

// A threshold times the patience factor (in float, as the thresholds always were), held to the
// ticks an int can count; a factor that is not a number counts nothing.
int32_t ScaleTicks(int32_t ticks, float factor)
{
    const float scaled = static_cast<float>(ticks) * factor;
    if (std::isnan(scaled))
        return 0;
    // This is the largest float below 2 to the power of 31; converting anything from 2 to the
    // power of 31 up to an int32_t would be undefined.
    if (scaled >= 2147483520.0f)
        return INT32_MAX;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

float DistanceSq(float ax, float ay, float bx, float by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

} // namespace

Customer::Customer()
{
    id = "customer";
    typeId = TypeId;
    // This number is thrown away, but it moves the random sequence on; without it the kind, and
    // the draws after it, would come out differently.
    Rand();
    // The cast to unsigned keeps the remainder within 0 to 2 even for a negative random number.
    kind = CustomerKindFromNumber(static_cast<int32_t>(static_cast<uint32_t>(Rand()) % 3u));
}

Customer::~Customer() = default;

void Customer::SetPatience(int32_t total, int32_t perItem)
{
    // The division drops the remainder: a total of 1503 gives steps of 300 and a t5 of 1500.
    const int32_t step = total / 5;
    t1 = step;
    t2 = 2 * step;
    t3 = 3 * step;
    t4 = 4 * step;
    t5 = 5 * step;
    perItemReduction = perItem;
}

// Returns true when the item clashes with a family recorded earlier, and otherwise records its own
// family. The call therefore changes state, and the order in which items are checked decides which
// of two clashing ones is refused. The flags cover both order lists together.
bool Customer::CheckGroupConflict(Item& item)
{
    const int32_t type = GroupType(item);
    if (InRange(type, ItemType::SmallCola, ItemType::LargeLemonLimeSoda)) {
        if (shakeDrinkRestriction && sawFloatOrShake)
            return true;
        sawSoda = true;
    } else if (InRange(type, ItemType::SmallVanillaColaFloat, ItemType::LargeVanillaColaFloat) ||
               InRange(type, ItemType::SmallVanillaShake, ItemType::LargeStrawberryShake)) {
        if ((shakeDrinkRestriction && sawSoda) || (sundaeShakeRestriction && sawSundae))
            return true;
        sawFloatOrShake = true;
    } else if (InRange(type, ItemType::SmallFries, ItemType::LargeCurlyFries)) {
        if (sideSnackRestriction && sawSnackWithSide)
            return true;
        sawSmallSide = true;
    } else if (InRange(type, ItemType::SmallVanillaSundae, ItemType::LargeStrawberrySundae)) {
        if (sundaeShakeRestriction && sawFloatOrShake)
            return true;
        sawSundae = true;
    } else if (type == ItemType::Snack && sideSnackRestriction && SnackHoldsSmallSide(item)) {
        if (sawSmallSide)
            return true;
        sawSnackWithSide = true;
    }
    return false;
}

void Customer::ClearGroupFlags()
{
    sawSoda = sawFloatOrShake = sawSmallSide = sawSnackWithSide = sawSundae = false;
}

// A clashing item is silently left out unless force is set; then it stays and the entries it
// clashes with go.
void Customer::AddOrderItem(Item& item, bool force)
{
    std::vector<OrderEntry>& list = item.secondary ? secondOrder : firstOrder;
    if (!CheckGroupConflict(item))
        AddToList(list, item);
    else if (force)
        ReplaceConflicting(list, item);
}

void Customer::AddToList(std::vector<OrderEntry>& list, Item& item)
{
    // An equal groupable item raises the count of the entry already there, so two matching drinks
    // share one entry.
    for (OrderEntry& entry : list) {
        if (entry.item->type != item.type || !entry.item->groupable || !item.groupable || !entry.item->Matches(item))
            continue;
        // Plates and pizzas stay one entry each: each is its own dish in the bubble.
        if (item.IsComplex() && HoldsAnyOf(item, ItemType::PlateEntreeSmall, ItemType::PizzaDough))
            continue;
        ++entry.needed;
        return;
    }
    item.drawEffect = false;
    OrderEntry entry;
    entry.item = &item;
    list.push_back(std::move(entry));
}

// Starts the flags afresh with the new item recorded first, so that the older entries are the ones
// found to clash. A forced shake under the drink rule, for instance, erases the sodas from both
// lists. The flags end up describing just the survivors and the new item.
void Customer::ReplaceConflicting(std::vector<OrderEntry>& list, Item& item)
{
    ClearGroupFlags();
    CheckGroupConflict(item);
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (auto it = order->begin(); it != order->end();) {
            if (CheckGroupConflict(*it->item))
                it = order->erase(it);
            else
                ++it;
        }
    }
    if (!CheckGroupConflict(item))
        AddToList(list, item);
    if (firstOrder.empty())
        firstOrder = secondOrder;
}

void Customer::CopyOrderFrom(const Customer& other)
{
    firstOrder = other.firstOrder;
    secondOrder = other.secondOrder;
    secondOrderPause = other.secondOrderPause;
    // The last entry in the first order of a customer with a dog is the dog's, so it is not
    // copied.
    if (other.GetKindInfo().rules.hasDog && !firstOrder.empty())
        firstOrder.pop_back();
    // Taken along so that items added to the copy later are checked against what it already holds.
    sawSoda = other.sawSoda;
    sawFloatOrShake = other.sawFloatOrShake;
    sawSmallSide = other.sawSmallSide;
    sawSnackWithSide = other.sawSnackWithSide;
    sawSundae = other.sawSundae;
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (OrderEntry& entry : *order) {
            // The copied lists still point at the other customer's items; without clones, moving
            // or marking an item for one customer would show on both.
            entry.item = entry.item->Clone();
            entry.flying.clear();
        }
    }
}

void Customer::AttachToBoard(Board& owner)
{
    board = &owner;
    onBoard = true;
    const LevelDef& level = owner.GetLevelDef();
    neverLeaves = relaxBubble = level.mode == LevelMode::Relax;
    challenge = level.mode == LevelMode::Challenge;
    // The level file keeps the value unsigned; a negative one arrives as its bit pattern.
    const auto minPatience = static_cast<int32_t>(level.minPatience);
    // A minPatience of 300 gives a minWait of -300: wait may fall below 0, which stores up extra
    // patience.
    minWait = minPatience > 0 ? -minPatience : 0;
    if (challenge)
        initialWait = 0;
    // In a tutorial wait stands still, and the customer would not leave even if it were raised
    // some other way.
    if (owner.IsTutorialActive()) {
        patienceRuns = false;
        neverLeaves = true;
    }
    ApplyPatienceScale();
    wait = initialWait;
    BuildAnimations();
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (OrderEntry& entry : *order) {
            entry.item->CreateEffect();
            entry.item->steam = false;
        }
    }
    LayoutOrderItems();
}

// Multiplies the thresholds in place, so they must hold unscaled values on entry; a second call on
// the same numbers would scale them twice. OnDogFed writes fresh ones first.
void Customer::ApplyPatienceScale()
{
    float m = board != nullptr ? board->GetPatienceMult() : 1.0f;
    // A fifth threshold of 0 is refused at load; a tutorial customer set to one keeps it.
    if (t5 > 0 && static_cast<float>(t5) * m < static_cast<float>(LowestPatience))
        m = static_cast<float>(LowestPatience) / static_cast<float>(t5);
    for (int32_t* threshold : { &t1, &t2, &t3, &t4, &t5 })
        *threshold = ScaleTicks(*threshold, m);
    // In a challenge, impatience starts midway between t3 and t4: 900 and 1200 give 1050.
    // Elsewhere it starts LowestPatience ticks before t5, but not below 0.
    if (challenge)
        impatienceThreshold = (t3 + t4) / 2;
    else
        impatienceThreshold = std::max(t5 - LowestPatience, 0);
}

void Customer::OnRemovedFromBoard()
{
    onBoard = false;
    DeleteAnimations();
    firstOrder.clear();
    secondOrder.clear();
}

void Customer::OnAddedToBoard(Board&)
{
    if (GetKindInfo().rules.annoys)
        needsShirt = true;
}

void Customer::SetPosition(int32_t newX, int32_t newY)
{
    Station::SetPosition(newX, newY);
}

// Only stores the two ends; Update makes the move. A call during a move starts a new one from
// wherever the customer is then.
void Customer::SetMoveTarget(int32_t toX, int32_t toY)
{
    moveTicks = MoveTicks;
    moveFromX = static_cast<float>(x);
    moveFromY = static_cast<float>(y);
    moveToX = static_cast<float>(toX);
    moveToY = static_cast<float>(toY);
}

bool Customer::PatienceFrozen() const
{
    return board != nullptr && board->GetAllHappyTimer() > 0;
}

void Customer::QueueSound(int32_t soundId, int32_t delay)
{
    if (board != nullptr)
        board->QueueSound(soundId, delay, SoundGap);
}

// The order of the steps matters. UpdateAnnoyance runs first because the fast flag reads
// annoyedTicks, and the impatience step comes before the waiting step, so it judges wait as the
// previous tick left it.
void Customer::Update()
{
    Station::Update();
    ++ticksOnBoard;
    UpdateAnnoyance();
    // Started by TryFinishOrder. While it runs, wait stands still and the order cannot be
    // finished.
    if (secondOrderDelay > 0) {
        --secondOrderDelay;
        if (secondOrderDelay == MenuWarning && GetKindInfo().rules.readsMenu)
            QueueSound(SOUND_OLDCHAP_MENU2, 0);
        if (secondOrderDelay == 0) {
            firstOrder = std::move(secondOrder);
            // Must end up empty, or TryFinishOrder would take it for a second order still to come.
            secondOrder.clear();
            LayoutOrderItems();
            QueueSound(SOUND_NEW_CUSTOMER, 0);
        }
    }
    if (freezePop > 0)
        --freezePop;
    // Runs while a right-clicked item is on its way to the dog; feeding takes effect when it
    // arrives.
    if (dogEatDelay > 0 && --dogEatDelay == 0)
        OnDogFed();
    if (moveTicks > 0) {
        --moveTicks;
        // The share of the way still to go. It is 0 on the last tick, so the customer ends exactly
        // on the target.
        const float f = static_cast<float>(moveTicks) / static_cast<float>(MoveTicks);
        SetPosition(static_cast<int32_t>((1.0f - f) * moveToX + f * moveFromX),
                    static_cast<int32_t>((1.0f - f) * moveToY + f * moveFromY));
    }
    // Zero means no reaction. The delay is used up first, then the count runs past 100 and returns
    // to 0; for a finished customer it keeps counting.
    if (reactionTicks > 0) {
        if (reactionDelay > 0) {
            --reactionDelay;
        } else {
            ++reactionTicks;
            if (!done && reactionTicks > ReactionTicks)
                reactionTicks = 0;
        }
    }

    // After 100 annoyed ticks impatience starts at three quarters of the threshold, 787 instead of
    // 1050, and wait grows by 2 a tick instead of 1.
    const bool fast = annoyedTicks >= AnnoyedTicks && !IsWalkingIn() && !done;
    const int32_t threshold = fast ? impatienceThreshold * 3 / 4 : impatienceThreshold;
    if (impatientTicks > 0) {
        if (PatienceFrozen()) {
            // Held at 1, the start of the cycle, so a customer still impatient after the freeze
            // begins with the angry sound again.
            impatientTicks = 1;
            shakeX = shakeY = 0;
        } else if (wait < threshold) {
            impatientTicks = 0;
        } else {
            if (walkStep <= 0) {
                // A cycle lasts 250 ticks: the sound on tick 1, a shake for the first 100, then
                // stillness. The offset flips between 6 and -3 every 8 ticks. Nothing shakes while
                // the customer walks.
                const int32_t r = impatientTicks % AngerCycle;
                if (r == 1)
                    QueueSound(SOUND_CUSTOMER_ANGRY, 0);
                if (r >= ShakeTicks)
                    shakeX = shakeY = 0;
                else if (r % 8 == 0)
                    shakeY = shakeY > 0 ? -3 : 6;
            }
            ++impatientTicks;
        }
    } else if (wait >= threshold && !neverLeaves) {
        impatientTicks = 1;
    }

    // A positive leaveTicks means leaving, and walkStep then counts up. Without it a positive
    // walkStep counts down, which is walking in. With both at 0 the customer stands and waits.
    if (leaveTicks > 0) {
        if (walkStep > 0) {
            if (GetKindInfo().rules.fades && walkStep == 1)
                QueueSound(SOUND_NINJALEAVE, 0);
            ++walkStep;
            if (walkStep >= WalkOutSteps) {
                walkStep = WalkOutSteps;
                gone = true;
            }
        } else {
            ++leaveTicks;
            // Reached by a customer whose order is complete, who stands for leaveDelay ticks
            // before walking. One whose patience ran out starts with walkStep at 1 and skips this
            // pause.
            if (leaveTicks > leaveDelay) {
                impatientTicks = 0;
                walkStep = 1;
            }
        }
    } else if (walkStep > 0) {
        // Also brings back a customer whose leaving was cancelled partway; arrivalDone keeps the
        // arrival sound and the recount from happening a second time.
        --walkStep;
        if (ticksOnBoard == 1 && GetKindInfo().rules.fades)
            QueueSound(SOUND_NINJAENTER, 0);
        if (ticksOnBoard == 1 && GetKindInfo().rules.hasDog)
            QueueSound(SOUND_DOG_MAD, 50);
        if (walkStep == 0 && !arrivalDone) {
            arrivalDone = true;
            if (!GetKindInfo().rules.fades)
                QueueSound(SOUND_NEW_CUSTOMER, 0);
            if (board != nullptr)
                board->CountAnnoyingCustomers();
        }
    } else if (!PatienceFrozen() && !robotClaimed && secondOrderDelay == 0) {
        if (patienceRuns)
            wait += fast ? 2 : 1;
        // A customer who never leaves is held at t5. For others both counters start at 1, so the
        // walk out begins on the next tick without a pause.
        if (wait > t5) {
            if (neverLeaves) {
                wait = t5;
            } else {
                leaveTicks = 1;
                walkStep = 1;
            }
        }
    }
    UpdateFlyingItems();
}

// Works on the first order alone: animates the items still wanted, hides entries whose time is up
// and moves served items along their flight.
void Customer::UpdateFlyingItems()
{
    for (OrderEntry& entry : firstOrder) {
        if (!entry.IsSatisfied())
            entry.item->Update();
        if (entry.hideDelay > 0 && --entry.hideDelay == 0)
            entry.shown = false;
        for (auto it = entry.flying.begin(); it != entry.flying.end();) {
            if (--it->ticksLeft <= 0) {
                it = entry.flying.erase(it);
                continue;
            }
            // Falls towards 0 as the flight goes on: halfway from (100, 20) to (0, 0) the item is
            // at (50, 10).
            const float f = static_cast<float>(it->ticksLeft) / static_cast<float>(FlyTicks);
            // Relative to the customer, as the entry's place is: the flight follows a customer
            // that moves.
            it->item->SetPosition(f * it->startX + (1.0f - f) * it->endX, f * it->startY + (1.0f - f) * it->endY);
            ++it;
        }
    }
}

// A walking customer is drawn 4 pixels lower per step, so step 10 is 40 pixels below the seat.
// Kinds that fade stay in place.
int32_t Customer::GetDrawY() const
{
    return walkStep != 0 && !GetKindInfo().rules.fades ? y + 4 * walkStep : y;
}

// Tells whether the item touches this customer and how closely. The result is 0 on the order
// bubble, 1 on the figure, and otherwise a squared distance in pixels, so that customers touched
// by the same item can be compared.
bool Customer::GetDropDistance(Item& item, float& distanceSq)
{
    if (item.type == ItemType::Shirt) {
        const FPoint head = GetHeadAnchor(false);
        const int32_t left = static_cast<int32_t>(head.x - static_cast<float>(ShirtZoneHalfWidth));
        const int32_t top = static_cast<int32_t>(head.y - static_cast<float>(ShirtZoneAbove));
        // With the head at (200, 100) the column covers x from 150 up to 250 and starts at y 75,
        // and the distance is taken from (200, 175). A shirt outside it still goes through the
        // tests below.
        if (item.x >= static_cast<float>(left) && item.x < static_cast<float>(left + 2 * ShirtZoneHalfWidth) &&
            item.y >= static_cast<float>(top) && item.y < static_cast<float>(top + ShirtZoneDepth)) {
            distanceSq = DistanceSq(item.x, item.y, static_cast<float>(left + ShirtZoneHalfWidth),
                                    static_cast<float>(top + ShirtZoneCentreDrop));
            return true;
        }
    }
    Rect hit;
    item.GetHitRect(hit);
    const int32_t drawY = GetDrawY();
    // The dog has a zone of its own, left of and below the bubble, which takes nothing but the
    // item its entry asks for.
    if (GetKindInfo().rules.hasDog && !firstOrder.empty() && firstOrder.back().item->Matches(item)) {
        if (Overlap(Rect(x - 107, drawY + 75, 62, 50), hit)) {
            distanceSq = DistanceSq(item.x, item.y, static_cast<float>(x - 121), static_cast<float>(drawY + 75));
            return true;
        }
    }
    const Rect zone(x - 75, drawY - 48, 150, 96);
    // An item put on a customer is meant for that customer, whatever neighbour's zone its edge
    // also touches: on the order bubble first (bubbles are drawn over every figure), then on the
    // figure itself, which hangs below and left of the bubble.
    const int32_t atX = static_cast<int32_t>(item.x);
    const int32_t atY = static_cast<int32_t>(item.y);
    if (Overlap(zone, Rect(atX, atY, 1, 1))) {
        distanceSq = 0.0f;
        return true;
    }
    if (IsPictureAt(atX, atY)) {
        distanceSq = 1.0f;
        return true;
    }
    // Here the item's own point is on neither bubble nor figure, so an edge touching the bubble
    // has to compete by distance.
    if (!Overlap(zone, hit))
        return false;
    distanceSq = DistanceSq(item.x, item.y, static_cast<float>(x), static_cast<float>(drawY));
    return true;
}

// With testOnly set, nothing is served; the result and outHand just tell what would happen. The
// order of the cases matters: robots, samplers and a wanted shirt are dealt with before the order
// is looked at, and a treat the customer ordered counts as that entry before it can be eaten as an
// extra.
bool Customer::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (item.type == ItemType::Robot) {
        if (outHand != nullptr)
            *outHand = nullptr;
        return AcceptRobot(item, testOnly);
    }
    if (item.type == ItemType::Sampler)
        return EatSample(item, testOnly, outHand);
    if (item.type == ItemType::Shirt && needsShirt)
        return AcceptShirt(item, testOnly, false);
    // While a robot is bringing the whole order, nothing for it is taken by hand. A wanted shirt
    // has been dealt with above and still goes through.
    if (robotServesAll)
        return false;
    for (OrderEntry& entry : firstOrder) {
        if (entry.IsSatisfied() || !entry.item->Matches(item))
            continue;
        if (testOnly) {
            if (outHand != nullptr)
                *outHand = entry.item;
        } else {
            ServeEntry(entry, &item, false);
        }
        return true;
    }
    if (item.type == ItemType::Treat) {
        if (outHand != nullptr)
            *outHand = nullptr;
        return EatTreat(testOnly);
    }
    if (!testOnly)
        ShowWrongItemHint(item);
    return false;
}

void Customer::ShowWrongItemHint(Item& item)
{
    // A near miss points out, for a moment, the part that differs; anything else blinks.
    bool marked = false;
    for (OrderEntry& entry : firstOrder) {
        if (entry.IsSatisfied() || !entry.item->IsSameKind(item))
            continue;
        if (MarkWrongIngredient(*entry.item, item))
            marked = true;
    }
    if (!marked)
        item.StartFlash();
    if (board != nullptr)
        board->RaiseWrongDrop();
}

// Answers without changing anything. A treat is welcome as long as some entry is open, even when
// nobody ordered it.
bool Customer::WantsItem(Item& item)
{
    if (item.type == ItemType::Shirt && needsShirt)
        return true;
    bool anyOpen = false;
    for (OrderEntry& entry : firstOrder) {
        if (entry.IsSatisfied())
            continue;
        anyOpen = true;
        if (entry.item->Matches(item))
            return true;
    }
    return item.type == ItemType::Treat && anyOpen;
}

// The right-click way of serving. The entry is counted at once, while a flying item shows the
// delivery and the sounds and reactions wait RightClickDelay ticks.
bool Customer::GiveItem(Item& item, bool testOnly)
{
    if (item.type == ItemType::Shirt && needsShirt)
        return AcceptShirt(item, testOnly, true);
    for (OrderEntry& entry : firstOrder) {
        if (entry.IsSatisfied() || !entry.item->Matches(item))
            continue;
        if (testOnly)
            return true;
        if (board != nullptr)
            board->QueueSound(SOUND_RIGHTCLICK_COMPLETE, 0, 0);
        ServeEntry(entry, &item, true);
        AddFlyingItem(entry, item);
        return true;
    }
    return item.type == ItemType::Treat && EatTreat(testOnly);
}

void Customer::AddFlyingItem(OrderEntry& entry, Item& item)
{
    FlyingServedItem node;
    node.item = &item;
    // Turned into an offset from the customer: an item at x 300 and a customer at 250 give 50. The
    // end needs no such step, since the entry's place is already relative.
    node.startX = item.x - static_cast<float>(x);
    node.startY = item.y - static_cast<float>(y);
    node.endX = entry.item->x;
    node.endY = entry.item->y;
    entry.flying.push_back(node);
}

// Counts one unit and deals with what follows from it. The item is null when a robot brings it;
// then the profile, the board's OnItemServed and the item's own patience factor are left out.
void Customer::ServeEntry(OrderEntry& entry, Item* item, bool byRightClick)
{
    const int32_t delay = byRightClick ? RightClickDelay : 0;
    if (item != nullptr && IsProfileCounting())
        board->GetProfile()->AddServedItem(*item);
    // The cap matters because TryFinishOrder tests served and needed for equality.
    entry.served = std::min(entry.served + 1, entry.needed);
    if (!entry.required) {
        extraServed = true;
        reactionTicks = 1;
        reactionDelay = delay;
    }
    entry.item->highlighted = false;
    entry.item->marked = false;
    // Worked out before the calls below, while the entry is still known to be in the list.
    const bool isDogEntry = GetKindInfo().rules.hasDog && !firstOrder.empty() && &entry == &firstOrder.back();
    // The entry may go with the order lists once it is finished; nothing reads it after that.
    const bool finished = TryFinishOrder(delay);
    if (isDogEntry) {
        QueueSound(SOUND_EAT_COOKIE, delay);
        entry.hideDelay = delay + HideAfterServe;
        if (delay > 0)
            dogEatDelay = delay;
        else
            OnDogFed();
    }
    if (item != nullptr && board != nullptr)
        board->OnItemServed(*this, *item, delay);
    if (finished) {
        CompleteOrder(delay);
        return;
    }
    // With a perItemReduction of 300, a drop takes off 400 and a right click 300; an item factor
    // of 1.5 makes the drop 600. A negative factor is ignored.
    int32_t reduction = perItemReduction + (byRightClick ? 0 : DropExtra);
    if (item != nullptr) {
        const float s = item->GetAngerDecMult();
        if (s != 1.0f && s >= 0.0f)
            reduction = static_cast<int32_t>(s * static_cast<float>(reduction));
    }
    ReduceWait(reduction);
    // This item completed the first order and a second is on its way. The customer begins it at
    // the midpoint of t2 and t3 at worst, 750 for 600 and 900, and below the point where
    // impatience starts.
    if (secondOrderDelay > 0) {
        wait = std::min(wait, (t2 + t3) / 2);
        if (wait >= impatienceThreshold)
            wait = impatienceThreshold - 1;
    }
    const bool menuPending = GetKindInfo().rules.readsMenu && !secondOrder.empty() && secondOrderDelay > 0;
    QueueSound(menuPending ? SOUND_OLDCHAP_MENU : SOUND_ITEM_DELIVERED, delay);
}

// The lowest value wait may reach. In a challenge it scales with the board's factor but stops at
// -200: a minWait of -300 gives -150 at 0.5 and -200 at 1.5.
int32_t Customer::GetWaitFloor() const
{
    if (!challenge)
        return minWait;
    const float m = board != nullptr ? board->GetPatienceMult() : 1.0f;
    return -std::min(static_cast<int32_t>(m * static_cast<float>(-minWait)), ChallengeFloorLimit);
}

void Customer::ReduceWait(int32_t amount)
{
    wait = std::max(wait - amount, GetWaitFloor());
    // Anything that soothes a customer who is walking out calls them back, even with an amount of
    // 0. One whose order is complete keeps leaving.
    if (leaveTicks > 0 && !TryFinishOrder(0))
        CancelLeaving();
}

// Keeping walkStep makes Update walk the customer back in from where they are. A kind that fades
// reappears on the spot instead.
void Customer::CancelLeaving()
{
    leaveTicks = 0;
    if (GetKindInfo().rules.fades)
        walkStep = 0;
}

// More than a question: it may start the pause before the second order, or write off optional
// entries and set done. True means that the required entries are served and no second order
// remains.
bool Customer::TryFinishOrder(int32_t delay)
{
    if (secondOrderDelay >= 1)
        return false;
    for (const OrderEntry& entry : firstOrder) {
        if (entry.required && entry.served != entry.needed)
            return false;
    }
    if (!secondOrder.empty()) {
        if (secondOrderDelay == 0)
            secondOrderDelay = delay + secondOrderPause;
        return false;
    }
    for (OrderEntry& entry : firstOrder) {
        if (!entry.required) {
            // Optional entries left open are filled and hidden, so they no longer count as
            // missing.
            entry.served = entry.needed;
            entry.shown = false;
        }
    }
    done = true;
    return true;
}

// Forgives up to 29 ticks past a threshold, so a heart is not lost by a moment. With t1 at 300 and
// t2 at 600, a wait of 320 becomes 299, while 340 stays. From t5 on, wait becomes t5 - 1.
void Customer::SnapWaitToHeart()
{
    const int32_t thresholds[] = { t1, t2, t3, t4, t5 };
    if (wait >= t5) {
        wait = t5 - 1;
        return;
    }
    if (wait < t1)
        return;
    for (int32_t i = 1; i < 5; ++i) {
        if (thresholds[i] > wait) {
            const int32_t below = thresholds[i - 1];
            if (wait < below + HeartGrace)
                wait = below - 1;
            return;
        }
    }
}

// Adds up the needed units of both lists, optional ones included. The first sum above 0 is kept,
// so later changes to the lists do not alter it.
int32_t Customer::OrderPrice()
{
    if (cachedPrice >= 1)
        return cachedPrice;
    int32_t sum = 0;
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (OrderEntry& entry : *order)
            sum += entry.item->GetPrice() * entry.needed;
    }
    cachedPrice = sum;
    return sum;
}

void Customer::CompleteOrder(int32_t delay)
{
    done = true;
    leaveTicks = 1;
    // With leaveTicks at 1 and walkStep at 0, Update lets the customer stand for leaveDelay ticks
    // before the walk out.
    walkStep = 0;
    impatientTicks = 0;
    reactionTicks = 1;
    reactionDelay = delay;
    // Must come before the hearts are chosen, since it can move wait back across a threshold.
    SnapWaitToHeart();
    price = OrderPrice();
    if (wait < t1)
        hearts = 5;
    else if (wait < t2)
        hearts = 4;
    else if (wait < t3)
        hearts = 3;
    else if (wait < t4)
        hearts = 2;
    else
        hearts = 1;
    static constexpr int32_t TipPercent[] = { 0, 0, 10, 20, 35, 50 };
    // Adding 50 rounds to the nearest whole number: 35 percent of 250 is 87.5 and gives 88.
    tip = (TipPercent[hearts] * price + 50) / 100;
    if (hearts == 5)
        EmitHeartParticles(delay);
    // Called once price, tip and hearts are set, because the board is handed the customer itself.
    if (board != nullptr)
        board->PayCustomer(*this, delay);
    const int32_t sound = hearts == 5   ? SOUND_CUSTOMER_FINISHED_HIGH
                          : hearts >= 3 ? SOUND_CUSTOMER_FINISHED_MID
                                        : SOUND_CUSTOMER_FINISHED_LOW;
    QueueSound(sound, delay);
}

void Customer::EmitHeartParticles(int32_t delay)
{
    const FPoint head = GetHeadAnchor(false);
    for (int32_t i = 0; i < HeartCount; ++i) {
        // A value is drawn for every heart, with a board or without, so that the game's random
        // sequence (and with it a recorded game) does not depend on it.
        Rand();
        if (board == nullptr)
            continue;
        const RefPtr<Particle> heart(new Particle(Particle::Heart));
        heart->lifetime = HeartLifetime;
        // With a delay of 10 the hearts start at ages -10, -25, -40 and -55.
        heart->age = -(delay + HeartEvery * i);
        heart->x = static_cast<float>(static_cast<int32_t>(head.x) + HeartOffsets[i]);
        heart->y = head.y;
        board->GetParticles().AddParticle(*heart);
    }
}

// Served never passes needed in ServeEntry, so an overfilled entry cannot hide a missing one.
int32_t Customer::CountMissingItems(bool includeSecond) const
{
    int32_t missing = 0;
    for (const OrderEntry& entry : firstOrder)
        missing += entry.needed - entry.served;
    if (includeSecond) {
        for (const OrderEntry& entry : secondOrder)
            missing += entry.needed - entry.served;
    }
    return missing;
}

// A kind may be counted under another one; None means that it counts as itself.
int32_t Customer::GetStatsType() const
{
    const CustomerKind countsAs = GetKindInfo().rules.countsAs;
    return CustomerKindNumber(countsAs != CustomerKind::None ? countsAs : kind);
}

bool Customer::DumpImageUse()
{
    // A seated customer is drawn so that only the top 135 rows of its cel, less the kind's
    // offset and a 3-row margin, are above the counter.
    constexpr int32_t ShownRows = 135;
    constexpr int32_t Margin = 3;
    const std::string folder = GetUserOutputFolder();
    if (folder.empty())
        return false;
    std::string text;
    char line[256];
    for (int32_t kind = 0; kind < CustomerKindCount; ++kind) {
        const Image* picture = GetCustomerKindImage(kind);
        if (picture == nullptr)
            continue;
        const int32_t dy = GetCustomerDrawOffset(kind).y;
        // A cel 150 high with an offset of 10 needs 135 - 13 = 122 rows, which leaves 28 unused.
        // The result is negative when the cel is shorter than what is shown.
        const int64_t unused = int64_t { picture->GetCelHeight() } + dy + Margin - ShownRows;
        // Cropped rows come off every cel, each as wide as a cel.
        const int64_t cels = int64_t { picture->GetRows() } * picture->GetColumns();
        std::snprintf(line, sizeof line, "%s\tNeeded=%d\tUnused=%lld\tSavings=%lld\n",
                      GetResourceNameById(GetCustomerKindImageId(kind)), ShownRows - (dy + Margin),
                      static_cast<long long>(unused), static_cast<long long>(cels * picture->GetCelWidth() * unused));
        text += line;
    }
    return WriteBytesToDiskFile(folder + "_customers.txt", text.data(), text.size());
}

int32_t Customer::GetImageId() const
{
    return GetKindInfo().picture;
}

void Customer::Refresh()
{
    BuildAnimations();
    for (OrderEntry& entry : firstOrder)
        entry.item->Refresh();
    LayoutOrderItems();
}

// Patience itself is stopped by the board's timer, which Update reads. This starts the pop and
// calls back a customer walking out; a finished one goes on leaving.
void Customer::FreezePatience()
{
    freezePop = FreezePopTicks;
    if (done)
        return;
    // Only one who is walking out comes back: a Ninja still fading in keeps fading.
    if (leaveTicks > 0)
        CancelLeaving();
    wait = std::min(wait, t5);
}

// Brings wait down to its floor, the most patience a customer can have, and calls back one who is
// leaving with the order unfinished. Without a board there is just no smiley.
void Customer::ResetPatience(bool delayed)
{
    wait = GetWaitFloor();
    if (leaveTicks > 0 && !TryFinishOrder(0))
        CancelLeaving();
    if (board == nullptr)
        return;
    const RefPtr<Particle> smiley(new Particle(Particle::BigSmiley));
    smiley->lifetime = SmileyLifetime;
    smiley->fadeLength = SmileyFade;
    smiley->x = static_cast<float>(x);
    smiley->y = static_cast<float>(y);
    smiley->age = delayed ? -SmileyDelay : 0;
    board->GetParticles().AddParticle(*smiley);
}

// Also vouches for both pointers: callers use the board and its profile directly after a true
// result. Nothing is counted during a tutorial.
bool Customer::IsProfileCounting() const
{
    return board != nullptr && !board->IsTutorialActive() && board->GetProfile() != nullptr;
}

// Counts the ticks spent near an annoying customer. A freeze holds the count, and the sound plays
// once, on reaching 100. When the annoyance ends or no longer applies, the count drops to 0 and a
// reaction starts.
void Customer::UpdateAnnoyance()
{
    const bool immune = GetKindInfo().rules.immuneToAnnoyance;
    if (board != nullptr && board->annoyingCount > 0 && !immune && !IsWalkingIn() && !done) {
        if (PatienceFrozen())
            return;
        if (++annoyedTicks == AnnoyedTicks)
            QueueSound(SOUND_ANNOYING_MAD, 0);
        return;
    }
    if (annoyedTicks != 0) {
        annoyedTicks = 0;
        reactionTicks = 1;
    }
}

void Customer::OnDogFed()
{
    // Both are read before the thresholds are replaced, as the share below needs the old scale.
    const int32_t oldT5 = t5;
    const int32_t oldWait = wait;
    meterStyle = FedDogMeterStyle;
    t1 = FedDogThresholds[0];
    t2 = FedDogThresholds[1];
    t3 = FedDogThresholds[2];
    t4 = FedDogThresholds[3];
    t5 = FedDogThresholds[4];
    ApplyPatienceScale();
    // The same share of the new scale; a customer with no scale before starts afresh.
    const float share = oldT5 != 0 ? static_cast<float>(oldWait) / static_cast<float>(oldT5) : 0.0f;
    // A wait of 750 out of 1500 is half, so with a new t5 of 4800 it becomes 2400.
    wait = std::max(ScaleTicks(t5, share), initialWait);
}

bool Customer::AcceptShirt(Item& item, bool testOnly, bool byRightClick)
{
    if (item.type != ItemType::Shirt || !needsShirt)
        return false;
    if (testOnly)
        return true;
    QueueSound(SOUND_SHIRT_ON, byRightClick ? RightClickDelay : 0);
    // Cleared at once, not on landing, so a second shirt is refused while the first is still in
    // the air.
    needsShirt = false;
    if (IsProfileCounting())
        board->GetProfile()->AddServedItem(item);
    if (byRightClick && board != nullptr) {
        // The customer puts the shirt on when it lands.
        const RefPtr<ItemParticle> flight(new ItemParticle(item, this));
        const FPoint head = GetHeadAnchor(true);
        flight->fromX = flight->x = item.x;
        flight->fromY = flight->y = item.y;
        flight->toX = head.x;
        flight->toY = head.y + ShirtLanding;
        flight->lifetime = FlyTicks;
        board->GetParticles().AddParticle(*flight);
        PlaySample(SOUND_RIGHTCLICK_COMPLETE);
        return true;
    }
    PutOnShirt();
    return true;
}

void Customer::PutOnShirt()
{
    // The kind changes before Refresh and the recount, so that both work with the shirted
    // customer.
    if (GetKindInfo().rules.shirtedKind != CustomerKind::None)
        kind = GetKindInfo().rules.shirtedKind;
    Refresh();
    if (board != nullptr)
        board->CountAnnoyingCustomers();
}

bool Customer::EatSample(Item& sampler, bool testOnly, RefPtr<Item>* outHand)
{
    auto* tray = dynamic_cast<SamplerItem*>(&sampler);
    if (tray == nullptr)
        return false;
    if (testOnly) {
        if (outHand != nullptr)
            *outHand = &sampler;
        return true;
    }
    // TakeSample is tested last because it takes a sample from the tray; a customer who is
    // finished must not use one up.
    if (TryFinishOrder(0) || tray->sampleType == ItemTypeNone || !tray->TakeSample())
        return false;
    if (outHand != nullptr)
        *outHand = &sampler;
    SampleEaten(tray->sampleType);
    return true;
}

bool Customer::EatTreat(bool testOnly)
{
    if (testOnly)
        return true;
    if (TryFinishOrder(0))
        return false;
    SampleEaten(ItemType::Treat);
    return true;
}

void Customer::SampleEaten(int32_t sampleType)
{
    // Only a treat lowers wait, by the level's sampleTrayLevel. Other samples pass 0 to
    // ReduceWait, which can still call back a customer who is leaving.
    const int32_t lowered = sampleType == ItemType::Treat && board != nullptr ? board->GetLevelDef().sampleTrayLevel : 0;
    ReduceWait(lowered);
    PlaySample(SOUND_EAT_COOKIE);
    if (IsProfileCounting()) {
        // Made just so that the profile has an item to count.
        const RefPtr<Item> sample(CreateItem(sampleType));
        if (sample)
            board->GetProfile()->AddServedItem(*sample);
    }
}

// Hands the whole order to a robot, so it is refused while a second order is still to come.
// ClaimForRobot is the smaller form, for a single unit.
bool Customer::AcceptRobot(Item& robot, bool testOnly)
{
    if (!secondOrder.empty())
        return false;
    if (testOnly)
        return true;
    TipMeterControl* meter = board != nullptr ? board->GetTipMeter() : nullptr;
    if (meter == nullptr)
        return false;
    // Set before SendRobot, which is handed this customer and can then see the claim; a failed
    // send takes both flags back.
    robotClaimed = robotServesAll = true;
    if (!meter->SendRobot(*this, robot, false)) {
        robotClaimed = robotServesAll = false;
        return false;
    }
    if (leaveTicks > 0)
        CancelLeaving();
    wait = std::min(wait, t5);
    SnapWaitToHeart();
    return true;
}

// Reserves one unit of the first open entry. The claim stops wait in Update, and
// FinishRobotDelivery later looks for the reserved entry.
bool Customer::ClaimForRobot(bool testOnly)
{
    if (robotClaimed)
        return false;
    const auto open = std::find_if(firstOrder.begin(), firstOrder.end(),
                                   [](const OrderEntry& entry) { return entry.served != entry.needed; });
    if (open == firstOrder.end())
        return false;
    if (testOnly)
        return true;
    robotClaimed = true;
    robotServesAll = false;
    open->reserved = true;
    if (leaveTicks > 0)
        CancelLeaving();
    wait = std::min(wait, t5);
    return true;
}

bool Customer::ShirtObtainable(AvailableItems& sources)
{
    if (!needsShirt)
        return true;
    // Made on first need and kept, so repeated questions use the same item.
    if (!shirt)
        shirt = RefPtr<Item>(CreateItem(ItemType::Shirt));
    return sources.IsObtainable(*shirt);
}

// The answers are ignored on purpose, because asking is what tells the sources of a need. Three
// missing units mean three questions when the robot brings everything, but a reserved entry asks
// for one.
void Customer::RequestMissingItems(AvailableItems& sources)
{
    for (OrderEntry& entry : firstOrder) {
        const int32_t missing = entry.needed - entry.served;
        if (missing <= 0)
            continue;
        if (robotServesAll) {
            for (int32_t i = 0; i < missing; ++i)
                sources.IsObtainable(*entry.item);
        } else if (entry.reserved) {
            sources.IsObtainable(*entry.item);
        }
    }
    if (robotServesAll)
        ShirtObtainable(sources);
}

bool Customer::CanRobotServe(AvailableItems& sources)
{
    if (robotServesAll)
        return true;
    // Every missing unit is asked for even once one is not obtainable: asking is how the sources
    // learn what is needed.
    bool covered = ShirtObtainable(sources);
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (OrderEntry& entry : *order) {
            // The reserved unit is already being brought: 3 needed, 1 served and 1 reserved leaves
            // 1 to ask for.
            const int32_t missing = entry.needed - entry.served - (entry.reserved ? 1 : 0);
            for (int32_t i = 0; i < missing; ++i) {
                if (!sources.IsObtainable(*entry.item))
                    covered = false;
            }
        }
    }
    return covered;
}

// Ends either kind of robot delivery. A whole order is filled in here directly and completed once,
// after the loop; a single reserved unit goes through ServeEntry and follows the usual rules for
// patience and finishing.
void Customer::FinishRobotDelivery()
{
    bool delivered = false;
    if (robotServesAll) {
        for (OrderEntry& entry : firstOrder) {
            if (entry.served == entry.needed)
                continue;
            entry.item->highlighted = false;
            entry.item->marked = false;
            // Taken before served is overwritten, so that the profile counts each unit delivered.
            const int32_t copies = entry.needed - entry.served;
            entry.served = entry.needed;
            delivered = true;
            if (IsProfileCounting()) {
                for (int32_t i = 0; i < copies; ++i)
                    board->GetProfile()->AddServedItem(*entry.item);
            }
        }
    } else {
        for (size_t i = 0; i < firstOrder.size(); ++i) {
            if (!firstOrder[i].reserved)
                continue;
            // The reservation is lifted before ServeEntry. If the entry was filled by other means
            // in the meantime, nothing more is served.
            firstOrder[i].reserved = false;
            if (firstOrder[i].served != firstOrder[i].needed)
                ServeEntry(firstOrder[i], nullptr, false);
            if (board != nullptr && board->GetTutorial() != nullptr)
                board->GetTutorial()->OnCustomerServed();
            // A claim reserves one entry, so there is nothing further to look for.
            break;
        }
    }
    extraServed = true;
    // CompleteOrder pays, so it runs only when this delivery filled something.
    if (robotServesAll && delivered)
        CompleteOrder(0);
    // Lowered last, since the test above still reads robotServesAll; from here on wait can grow
    // again.
    robotClaimed = robotServesAll = false;
}

} // namespace Vorn
