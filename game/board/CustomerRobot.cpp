/*
 * Lets a robot item fill a customer's order. AcceptRobot claims everything still owed, while
 * ClaimForRobot reserves one unit of a single entry; robotServesAll records which kind of claim
 * stands. RequestMissingItems and CanRobotServe put the outstanding units to an AvailableItems,
 * and FinishRobotDelivery turns the claim into served entries and then releases it.
 */
#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/KitchenRobots.h"

#include "game/items/core/ItemTypeIds.h"
#include "game/items/menu/AvailableItems.h"

#include <algorithm>

namespace Vorn {

bool Customer::AcceptRobot(Item& robot, bool testOnly)
{
    if (!secondOrder.empty())
        return false;
    if (testOnly)
        return true;
    TipMeterControl* meter = board != nullptr ? board->GetTipMeter() : nullptr;
    if (meter == nullptr)
        return false;
    // Both flags are set before the meter is handed this customer, and are taken back if it
    // refuses, so a failed send leaves no claim behind.
    robotClaimed = true;
    robotServesAll = true;
    if (!meter->SendRobot(*this, robot, false)) {
        robotClaimed = false;
        robotServesAll = false;
        return false;
    }
    CancelLeaving();
    wait = std::min(wait, t5);
    SnapWaitToHeart();
    return true;
}

bool Customer::ClaimForRobot(bool testOnly)
{
    if (robotClaimed)
        return false;
    auto open = std::find_if(firstOrder.begin(), firstOrder.end(),
                             [](const OrderEntry& entry) { return entry.served != entry.needed; });
    if (open == firstOrder.end())
        return false;
    if (testOnly)
        return true;
    robotClaimed = true;
    robotServesAll = false;
    // Holds one unit only: an entry with 1 of 3 served still has one unit open to others.
    open->reserved = true;
    CancelLeaving();
    wait = std::min(wait, t5);
    return true;
}

bool Customer::ShirtObtainable(AvailableItems& sources)
{
    if (!needsShirt)
        return true;
    const RefPtr<Item> shirt(CreateItem(ItemType::Shirt));
    return sources.IsObtainable(*shirt);
}

// The answers of IsObtainable are dropped, so these calls matter only for their effect on sources.
// It is asked once per unit: needed 3 and served 1 asks twice under a full claim, once for a
// reserved entry.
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
    bool covered = ShirtObtainable(sources);
    for (std::vector<OrderEntry>* order : { &firstOrder, &secondOrder }) {
        for (OrderEntry& entry : *order) {
            // The reserved unit is left out because the robot already owes it: needed 3, served 1
            // and reserved leaves 1. The loop goes on after a failure, so each remaining unit is
            // still asked for.
            const int32_t units = entry.needed - entry.served - (entry.reserved ? 1 : 0);
            for (int32_t i = 0; i < units; ++i) {
                if (!sources.IsObtainable(*entry.item))
                    covered = false;
            }
        }
    }
    return covered;
}

void Customer::FinishRobotDelivery()
{
    const bool tutorial = board != nullptr && board->IsTutorialActive();
    // Stays null during a tutorial, so the full delivery below then adds nothing to the profile.
    BoardProfile* profile = board != nullptr && !tutorial ? board->GetProfile() : nullptr;
    bool servedAny = false;
    if (robotServesAll) {
        for (OrderEntry& entry : firstOrder) {
            if (entry.served == entry.needed)
                continue;
            entry.item->highlighted = false;
            entry.item->marked = false;
            if (profile != nullptr) {
                for (int32_t copy = entry.served; copy < entry.needed; ++copy)
                    profile->AddServedItem(*entry.item);
            }
            entry.served = entry.needed;
            servedAny = true;
        }
    } else {
        for (OrderEntry& entry : firstOrder) {
            if (!entry.reserved)
                continue;
            entry.reserved = false;
            // The entry may have been filled since it was reserved; then only the reservation is
            // dropped.
            if (entry.served != entry.needed)
                ServeEntry(entry, nullptr, false);
            break;
        }
    }
    extraServed = true;
    // Reached with servedAny set only after a full delivery that changed an entry. The claim flags
    // are still set during this call.
    if (servedAny)
        CompleteOrder(0);
    robotClaimed = false;
    robotServesAll = false;
}

} // namespace Vorn
