/*
 * Advances the running board by one tick and carries out what a tick sets in motion: seating,
 * refilling, payment, power-ups and the money display. Tick runs the countdowns first, then the
 * stations, then the slots, and checks for the level's end after them. A seated customer is also a
 * station: OnCustomerSeated adds it to the list, and RemoveCustomer takes it out and restarts the
 * seating countdown. Served items apply their power-ups through ApplyPowerup, while offered and
 * lastOfferTick decide when OfferPowerups may put out another.
 */
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/AvailableItems.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t IntroBlinkTicks = 150;
constexpr int32_t GoalPictureTicks = 100;
// Compared with the timer before it is lowered, so the warning comes when 300 ticks, three
// seconds, are left.
constexpr int32_t SpeedWarningTicks = 301;
constexpr int32_t TipMeterClearTick = 20;
constexpr int32_t EffectGap = 5;
constexpr int32_t MoneySteps = 50;
// Below any count of missing items, so CloseSlot prefers an empty open seat to an occupied one.
constexpr int32_t CloseSlotTieBreak = -1;
constexpr int32_t PayTextRise = 50;
constexpr int32_t TicksPerSecond = 100;
constexpr uint32_t PayTextColour = 0xFFFFFF;

// The values index PowerupCategory and the per-kind arrays of the board, the level and the items,
// so their order must match those arrays.
enum PowerupKind : int32_t { Cookie = 0, AllHappy = 1, Money = 2, Speed = 3, CloseSlotKind = 4, HappyGas = 5 };

// The item catalogue's belt category of each power-up kind.
constexpr int32_t PowerupCategory[PowerupKindCount] = { 7, 5, 6, 4, 8, 9 };

// In Relax play these kinds all pay money instead of their own effect; Cookie and Speed keep
// theirs.
bool PaysMoneyInRelax(int32_t kind)
{
    return kind == AllHappy || kind == Money || kind == CloseSlotKind || kind == HappyGas;
}

} // namespace

void Board::Tick()
{
    handFlag = false;
    if (!running)
        return;
    if (introBlink) {
        // LevelTickCount still holds the previous tick's number here. The sound plays at 20, 60,
        // 100 and 140, and the blinking ends at 150.
        if (LevelTickCount >= IntroBlinkTicks)
            introBlink = false;
        else if ((LevelTickCount + 20) % 40 == 0)
            PlaySample(SOUND_NEW_MACHINE);
    }
    // Zero means that no seating is planned, not that one is due. Nobody is seated until
    // SeatNextCustomer, RemoveCustomer or a level load sets the countdown again.
    if (nextCustomerCountdown > 0 && --nextCustomerCountdown == 0)
        SeatNextCustomer();
    // Zero means no picture. UpdateMoneyDisplay starts it at 1, and it counts up to 100 before it
    // disappears.
    if (goalPicture > 0 && ++goalPicture >= GoalPictureTicks)
        goalPicture = 0;
    if (autoSendTicks > 0)
        AdvanceAutoSend();
    ++levelTick;
    ++roundTick;
    tutorial->Update();
    UpdateMoneyDisplay();
    if (allHappyTimer > 0)
        --allHappyTimer;
    if (speedBoostTimer > 0) {
        // The old value is kept so that the boost is switched off exactly once, in the tick that
        // takes the timer from 1 to 0.
        const int32_t was = speedBoostTimer--;
        if (was == 1)
            SetSpeedBoost(false, nullptr);
        else if (was == SpeedWarningTicks)
            NotifySpeedBoost(SpeedWarningTicks);
    }
    if (endless) {
        if (refillBackoff > 0) {
            --refillBackoff;
        } else {
            while (queue.size() < static_cast<size_t>(EndlessQueueSize)) {
                if (!GenerateCustomerOrder()) {
                    // Drawing the whole tree again every tick would not help a tree that yields
                    // nobody now; wait a while.
                    refillBackoff = RefillBackoffTicks;
                    break;
                }
            }
        }
    }
    BoardProfile* profile = GetProfile();
    // The tick number passes 20 once in a level, so the stored tip meter level is cleared a single
    // time, shortly after that level has begun.
    if (levelTick == TipMeterClearTick && level.mode == LevelMode::Adventure && profile != nullptr &&
        profile->GetTipMeterLevel() == levelIndex)
        profile->SetTipMeterLevel(-1);
    LevelTickCount = levelTick;
    OfferPowerups();
    particles.Update();
    floatingTexts.Update();
    sounds.Update();
    // A station's update may seat or remove a customer, which are stations too: the tick walks
    // the list as it stood, each station held alive, in a list kept from tick to tick so that a
    // tick allocates nothing for it.
    tickStations.assign(stations.begin(), stations.end());
    for (const RefPtr<Station>& station : tickStations)
        station->Update();
    // Drops the extra references so that stations removed during the walk can be freed, while the
    // vector keeps its capacity.
    tickStations.clear();
    if (carried)
        carried->Update();
    waitingThisTick = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].Update();
    CheckLevelEnd();
    if (manager != nullptr)
        UpdateHover();
}

void Board::SetCustomerSlotCount(int32_t count)
{
    // Seat positions by count: two seats stand at 200 and 450, three at 180, 430 and 680, and four
    // at 120, 320, 520 and 720.
    int32_t firstX = 120;
    int32_t step = 200;
    if (count == 2) {
        firstX = 200;
        step = 250;
    } else if (count == 3) {
        firstX = 180;
        step = 250;
    }
    for (CustomerSlot& slot : slots)
        slot.customer = nullptr;
    // A negative count gives no slots, and the loop below then does nothing.
    slots.assign(static_cast<size_t>(std::max(count, 0)), CustomerSlot());
    for (int32_t i = 0; i < count; ++i)
        slots[static_cast<size_t>(i)].Init(this, i, firstX + i * step, SeatY);
    seatCount = count;
    nextCustomerCountdown = level.mode == LevelMode::Challenge ? level.initCustomerDelay : 100;
}

bool Board::WantsMoreCustomers()
{
    switch (level.mode) {
    case LevelMode::Challenge:
        return challengeClock > 0;
    case LevelMode::Relax:
        // Seated customers count as if already served, so the round does not seat more than it
        // needs: with two seats taken, seating stops two serves before the target.
        return roundServed + present < RelaxRoundServes;
    default:
        return !IsTutorialActive();
    }
}

void Board::SeatNextCustomer()
{
    // While the carried item is this far down, a level that slides customers waits: a countdown of
    // 1 brings the call back on the next tick.
    if (level.slideCustomersRight && carried && carried->y >= 370.0f) {
        nextCustomerCountdown = 1;
        return;
    }
    CustomerSlot* chosen = nullptr;
    for (CustomerSlot& slot : slots) {
        // The seat that has been idle longest wins, and the lower index wins a tie: idle times 30,
        // 80 and 80 choose the second seat.
        if (slot.IsOpen() && slot.IsEmpty() && (chosen == nullptr || slot.idle > chosen->idle))
            chosen = &slot;
    }
    // With no free seat the countdown stays at 0, and RemoveCustomer starts it again when somebody
    // leaves.
    if (chosen == nullptr)
        return;
    chosen->Seat(nullptr);
    nextCustomerCountdown = defaultWait;
}

void Board::OnCustomerSeated(Customer& customer)
{
    stations.emplace_back(&customer);
    customer.AttachToBoard(*this);
    ++present;
    CountAnnoyingCustomers();
}

void Board::RemoveCustomer(Customer& customer)
{
    // Keeps the customer alive through the rest of the method, since erasing it from the stations
    // may drop another reference.
    const RefPtr<Customer> held(&customer);
    customer.OnRemovedFromBoard();
    const auto found = std::find_if(stations.begin(), stations.end(),
                                    [&customer](const RefPtr<Station>& s) { return s.Get() == &customer; });
    if (found != stations.end())
        stations.erase(found);
    --present;
    if (!IsTutorialActive())
        finished.push_back(held);
    else
        tutorial->OnCustomerLeft();
    // A countdown already running is left alone, so a departure does not delay a customer who is
    // about to arrive.
    if (nextCustomerCountdown == 0)
        nextCustomerCountdown = defaultWait;
    UpdatePowerupOffers();
    CountAnnoyingCustomers();
}

void Board::FreeAllSeats()
{
    present = 0;
    waitingThisTick = 0;
    for (CustomerSlot& slot : slots)
        slot.FreeSeat();
    // Set again after the loop so that the count ends at zero whatever freeing a seat does to it.
    // Clearing the countdown last likewise stops any seating that was restarted on the way.
    present = 0;
    nextCustomerCountdown = 0;
}

void Board::CountAnnoyingCustomers()
{
    const int32_t before = annoyingCount;
    annoyingCount = 0;
    for (const CustomerSlot& slot : slots) {
        if (slot.customer && slot.customer->kind == CustomerKind::Annoying && slot.customer->walkStep == 0)
            ++annoyingCount;
    }
    // The last annoying customer is gone or wears a shirt: nobody has cause to grumble on.
    if (before > 0 && annoyingCount == 0)
        sounds.StopAll(SOUND_ANNOYING_MAD);
}

void Board::CountRemainingCustomers()
{
    // The count is taken once and then kept; later calls return while it is above zero.
    if (hintReference > 0)
        return;
    int32_t open = 0;
    for (const CustomerSlot& slot : slots) {
        if (slot.customer && !slot.customer->done)
            ++open;
    }
    hintReference = static_cast<int32_t>(queue.size()) + open;
}

void Board::PayCustomer(Customer& customer, int32_t delay)
{
    // A lesson pays nothing, so its customer's mood shows no tip either.
    if (IsTutorialActive()) {
        customer.tip = 0;
        return;
    }
    const int32_t price = customer.price;
    const int32_t tip = customer.tip;
    const int32_t hearts = customer.hearts;
    if (price > 0) {
        FloatingText& text =
            AddFloatingText(DualString("+") + FormatNumber(price + tip, true), static_cast<float>(customer.x),
                            static_cast<float>(customer.y - PayTextRise), FONT_TITLE_ID);
        text.colour = PayTextColour;
        text.shadowColour = 0;
        // A negative age holds the text back: a delay of 30 starts it at -30, so its visible life
        // begins 30 ticks later.
        text.age = -delay;
    }
    ++served;
    ++roundServed;
    BoardProfile* profile = GetProfile();
    if (profile != nullptr) {
        const int32_t kind = customer.GetStatsType();
        if (level.mode == LevelMode::Relax) {
            profile->AddRelaxServed(restaurant);
            profile->AddCustomerServed(kind);
        } else {
            // Challenge play records only perfect serves of five hearts, while the campaign and
            // Test levels record every mood, with the hearts as the row.
            if (level.mode != LevelMode::Challenge)
                profile->AddCustomerMood(kind, hearts);
            else if (hearts == 5)
                profile->AddChallengePerfect(kind);
            profile->AddCustomerServed(kind);
        }
    }
    // Tip and price are booked separately so that tipMoney and orderMoney can be told apart; the
    // floating text shows their sum.
    AddMoney(tip);
    tipMoney += tip;
    if (tipMeter != nullptr)
        tipMeter->AddTip(tip);
    heartsSum += hearts;
    AddMoney(price);
    orderMoney += price;
}

void Board::UpdateMoneyDisplay()
{
    const int32_t target = GetMoney();
    if (shownMoney == target)
        return;
    // A fiftieth of the gap per tick: a gap of 500 moves by 10, then 490 by 9. Below 50 the
    // division gives 0, so the display moves by 1 towards the target, up or down, and does not
    // stall.
    int32_t step = (target - shownMoney) / MoneySteps;
    if (step == 0)
        step = target > shownMoney ? 1 : -1;
    const int32_t before = shownMoney;
    shownMoney += step;
    // Looks for the shown amount crossing the goal, not the real one, so picture and sound come
    // when the player sees the number reached. If the amount falls below the goal and rises past
    // it again, they play once more.
    if ((level.mode == LevelMode::Adventure || level.mode == LevelMode::Test) && running && before < earningGoal &&
        shownMoney >= earningGoal) {
        goalPicture = 1;
        QueueSound(SOUND_GOAL, 0, EffectGap);
    }
    MarkDirty();
}

void Board::OfferPowerups()
{
    if (levelTick < powerupStart || IsTutorialActive() || (queue.empty() && present < 3))
        return;
    for (int32_t kind = 0; kind < PowerupKindCount; ++kind) {
        const auto k = static_cast<size_t>(kind);
        if (offered[k])
            continue;
        const int32_t f = level.powerupFreqs[k];
        // On average one tick in f passes, so 500 means about once in 500 ticks. Zero or less
        // turns the kind off and keeps the division valid; the unsigned cast keeps a negative
        // random number from giving a negative remainder.
        if (f <= 0 || static_cast<uint32_t>(Rand()) % static_cast<uint32_t>(f) != 0)
            continue;
        // The gap runs from the end of the last offer. With f = 500 and a duration of 10 seconds,
        // an offer at tick 2000 stores 3000, and the next can come at 3500. If the item is served
        // at 2400, ApplyPowerup stores 2400 and the next can come at 2900.
        if (levelTick - lastOfferTick[k] < f)
            continue;
        const bool relaxMoney = level.mode == LevelMode::Relax && PaysMoneyInRelax(kind);
        if (kind != Cookie && !relaxMoney && !GetItemCatalog().Contains(PowerupCategory[k]))
            continue;
        // Treats are offered only when there is a tray with room for them.
        if (kind == Cookie) {
            const TreatSupply* treats = FindTreatSupply();
            if (treats == nullptr || treats->IsTrayFull())
                continue;
        }
        if (belt == nullptr)
            continue;
        const int32_t ticks = level.powerupDurations[k] * TicksPerSecond;
        // The time is stored only if the belt takes the offer, so a refused one can be tried again
        // without the gap.
        if (belt->OfferPowerup(kind, ticks))
            lastOfferTick[k] = levelTick + ticks;
    }
}

void Board::ClearPowerupFlags()
{
    // A set flag marks a kind as withdrawn, which OfferPowerups skips, so clearing the flags lets
    // every kind be offered again.
    offered.fill(false);
}

void Board::OnItemServed(Customer& customer, Item& item, int32_t delay)
{
    tutorial->OnCustomerServed();
    if (customer.done)
        UpdatePowerupOffers();
    // Reset once for each served item, before the loop, so that an item with several money kinds
    // is paid only once in Relax play.
    relaxPaidThisServe = false;
    for (int32_t kind = 0; kind < PowerupKindCount; ++kind) {
        if (item.powerupLevels[static_cast<size_t>(kind)] == 0)
            continue;
        ++powerupsUsed[static_cast<size_t>(kind)];
        ApplyPowerup(kind, &customer, &item, delay);
    }
}

void Board::ApplyPowerup(int32_t kind, Customer* customer, Item* item, int32_t delay)
{
    // Stored under the item's own kind, before Relax play may turn that kind into Money below.
    // Without an item the offer times stay as they are.
    if (item != nullptr)
        lastOfferTick[static_cast<size_t>(kind)] = levelTick;
    if (level.mode == LevelMode::Relax && PaysMoneyInRelax(kind)) {
        if (relaxPaidThisServe)
            return;
        relaxPaidThisServe = true;
        kind = Money;
    }
    // The meaning depends on the kind: a number of treats, ticks for the freeze, the boost and the
    // closed seat, or an amount of money.
    const int32_t value = level.powerupLevels[static_cast<size_t>(kind)];
    switch (kind) {
    case Cookie:
        if (TreatSupply* treats = FindTreatSupply()) {
            QueueSound(SOUND_LOLLIPOP_POWERUP, 0, EffectGap);
            treats->AddTreats(item, value);
        }
        break;
    case AllHappy:
        QueueSound(SOUND_FREEZE_POWERUP, 0, EffectGap);
        allHappyTimer = value;
        for (CustomerSlot& slot : slots) {
            if (slot.customer)
                slot.customer->FreezePatience();
        }
        break;
    case Money: {
        QueueSound(SOUND_MONEY_POWERUP, 0, EffectGap);
        int32_t amount = value;
        // One payment covers all money kinds on the item: with a value of 50, an item carrying
        // Money and HappyGas pays 50 * 2 = 100.
        if (level.mode == LevelMode::Relax && item != nullptr) {
            int32_t kinds = 0;
            for (int32_t other = 0; other < PowerupKindCount; ++other) {
                if (PaysMoneyInRelax(other) && item->powerupLevels[static_cast<size_t>(other)] != 0)
                    ++kinds;
            }
            amount = value * kinds;
        }
        powerupMoney += amount;
        AddMoney(amount);
        if (item != nullptr)
            particles.AddMoneyEffect(FPoint(item->x, item->y), amount);
        break;
    }
    case Speed: {
        QueueSound(SOUND_POWERUP, 0, EffectGap);
        // Replaces the time left instead of adding to it, so a second boost starts the full
        // duration afresh.
        speedBoostTimer = value;
        FPoint point;
        if (item != nullptr)
            item->GetPos(point);
        SetSpeedBoost(true, item != nullptr ? &point : nullptr);
        break;
    }
    case CloseSlotKind:
        CloseSlot(customer, value);
        break;
    case HappyGas:
        PlaySample(SOUND_HAPPY_POWERUP);
        if (customer != nullptr)
            customer->ResetPatience(delay > 0);
        break;
    default:
        break;
    }
}

void Board::CloseSlot(Customer* customer, int32_t ticks)
{
    CustomerSlot* chosen = nullptr;
    int32_t best = 0;
    for (CustomerSlot& slot : slots) {
        if (!slot.IsOpen())
            continue;
        const int32_t missing = slot.customer ? slot.customer->CountMissingItems(true) : CloseSlotTieBreak;
        const bool own = customer != nullptr && slot.customer.Get() == customer;
        // The seat with the fewest missing items is closed, and the served customer's own seat
        // wins a tie: counts of 2, 2 (own) and 3 close the second seat.
        if (chosen == nullptr || missing < best || (missing == best && own)) {
            chosen = &slot;
            best = missing;
        }
    }
    if (chosen == nullptr)
        return;
    chosen->Close(ticks);
    bool anyOpen = false;
    CustomerSlot* soonest = nullptr;
    for (CustomerSlot& slot : slots) {
        if (slot.IsOpen()) {
            anyOpen = true;
        } else if (soonest == nullptr ||
                   slot.closedFor - slot.closedAt < soonest->closedFor - soonest->closedAt) {
            soonest = &slot;
        }
    }
    if (!anyOpen && soonest != nullptr)
        soonest->RaiseCountdown();
}

// Withdraws power-ups that the customers still to be served can no longer use. Applies only to
// levels with a fixed queue, since endless play keeps refilling.
void Board::UpdatePowerupOffers()
{
    if ((level.mode != LevelMode::Adventure && level.mode != LevelMode::Test) || IsTutorialActive())
        return;
    int32_t remaining = static_cast<int32_t>(queue.size());
    for (const CustomerSlot& slot : slots) {
        if (slot.customer && !slot.customer->done)
            ++remaining;
    }
    for (int32_t kind : { Cookie, AllHappy, Speed, CloseSlotKind }) {
        const auto k = static_cast<size_t>(kind);
        // Closing a seat is withdrawn as soon as the remaining customers fit the seats, with four
        // left for four seats for example; the other listed kinds last until nobody remains. Money
        // and HappyGas are never withdrawn here.
        const int32_t limit = kind == CloseSlotKind ? SeatCountNow() : 0;
        if (!offered[k] && remaining <= limit) {
            offered[k] = true;
            RemovePowerupFromItems(kind);
        }
    }
}

void Board::RemovePowerupFromItems(int32_t kind)
{
    std::vector<RefPtr<Item>> items;
    // Gathers the items from all stations and the carried one, so a withdrawn power-up cannot
    // still be served from somewhere on the board.
    CollectAllItems(items, true);
    for (const RefPtr<Item>& item : items)
        item->ClearPowerup(kind);
}

void Board::SetSpeedBoost(bool on, const FPoint* point)
{
    speedBoostOn = on;
    for (const RefPtr<Station>& station : stations)
        station->SetSpeedBoost(on);
    // Without a starting point the machines are sped up but no bolts fly; switching the boost off
    // ends here as well.
    if (!on || point == nullptr)
        return;
    // A bolt flies from where the power-up was served to every machine it speeds up; the machine
    // keeps its normal look until the bolt has arrived.
    constexpr int32_t BoltTicks = 20;
    for (const RefPtr<Station>& station : stations) {
        float targetX = 0.0f;
        float targetY = 0.0f;
        // A station that gives no target gets no bolt.
        if (!station->GetDropTarget(targetX, targetY, BoltTicks))
            continue;
        const RefPtr<Particle> bolt(new Particle(Particle::SpeedBolt));
        bolt->lifetime = BoltTicks;
        bolt->fromX = bolt->x = point->x;
        bolt->fromY = bolt->y = point->y;
        bolt->toX = targetX;
        bolt->toY = targetY;
        particles.AddParticle(*bolt);
    }
}

void Board::NotifySpeedBoost(int32_t ticks)
{
    for (const RefPtr<Station>& station : stations)
        station->NotifySpeedBoost(ticks);
}

void Board::GetCustomersByTime(std::vector<Customer*>& out)
{
    out.clear();
    for (const CustomerSlot& slot : slots) {
        if (slot.customer)
            out.push_back(slot.customer.Get());
    }
    // Longest on board first, seat order among equals: an insertion sort keeps that order in
    // place, where std::stable_sort would take a buffer on every call of the robot's choice.
    for (size_t i = 1; i < out.size(); ++i) {
        Customer* customer = out[i];
        size_t at = i;
        // The strict comparison stops at equal times, which keeps seat order: 50, 90 and 90 become
        // 90, 90 and 50 with the two nineties in their old order.
        for (; at > 0 && out[at - 1]->ticksOnBoard < customer->ticksOnBoard; --at)
            out[at] = out[at - 1];
        out[at] = customer;
    }
}

void Board::CollectAvailableItems(AvailableItems& items, bool includeCarried)
{
    for (const RefPtr<Station>& station : stations)
        station->CollectItemTypes(items);
    if (includeCarried && carried)
        items.Add(*carried, ItemTypeNone, nullptr);
}

// Appends to the list without clearing it, unlike GetCustomersByTime. Seated customers are
// stations too, so they are asked for their items as well.
void Board::CollectAllItems(std::vector<RefPtr<Item>>& out, bool includeCarried)
{
    for (const RefPtr<Station>& station : stations)
        station->CollectItems(out);
    if (includeCarried && carried)
        out.push_back(carried);
}

} // namespace Vorn
