/*
 * Plays the tutorial's lessons by turning the running step into at most one click per call. Act
 * counts the calls, checks that the board and the lesson are ready, and passes the step to
 * ActOnStep, which picks a helper to take, drop or right-click. The helpers find their target by
 * asking the stations, belt items or customers where they are, and their clicks go out through
 * ClickAt. ClickAt's counter tells Act whether anything was done. Whether an item is in the hand
 * is read afresh from the board each time, so a step of two clicks is spread over two calls.
 */
#include "game/board/player/LessonPlayer.h"

#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/LessonIds.h"
#include "game/board/player/ScriptedPlayer.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <vector>

namespace Vorn {

namespace {

constexpr int32_t Plate = 58;

// For steps where the first item the station lists will do, whatever its type.
bool Any(Item&)
{
    return true;
}

// The type is captured by value, so the returned test stays valid after this call ends.
std::function<bool(Item&)> OfType(int32_t type)
{
    return [type](Item& item) { return item.type == type; };
}

} // namespace

// The board is kept by reference and must outlive the player.
LessonPlayer::LessonPlayer(Board& owner) : board(owner) {}

void LessonPlayer::Act()
{
    // Counts calls, including those that return early, so a wait set by readyAt runs on while the
    // board is paused.
    ++now;
    const TutorialMgr2* tutorial = TutorialOf(board);
    if (!board.running || board.paused || tutorial == nullptr || !tutorial->IsActive() || tutorial->IsStepPending() ||
        now < readyAt || board.IsAutoSendRunning())
        return;
    // A pupil reads the step's bubble before doing what it says.
    const BubbleText* bubble = tutorial->GetBubble();
    if (bubble != nullptr && bubble->age < BubbleReadTicks)
        return;
    // Only a click starts the pause: one at call 50 sets readyAt to 60, and calls 51 to 59 do
    // nothing. A step whose target was not there leaves the counter as it was and is tried again
    // on the next call.
    const int32_t before = clicks;
    ActOnStep(tutorial->GetStep());
    if (clicks != before)
        readyAt = now + ActGap;
}

// Relies on Act having checked that the board has a tutorial, since the pointer is dereferenced
// here without a test. Each branch may click once at most: the next click needs the board's state
// after this one.
void LessonPlayer::ActOnStep(int32_t step)
{
    const TutorialMgr2& tutorial = *TutorialOf(board);
    const bool holding = board.GetCarriedItem() != nullptr;
    // Held in a local because the drink pointer below points into this string and is used
    // throughout the switch.
    const std::string drinkId = tutorial.GetDrinkStation();
    const char* drink = drinkId.c_str();
    const auto product = OfType(tutorial.GetDrinkProduct());
    const auto raw = OfType(tutorial.GetIngredientType());
    const auto cooked = OfType(tutorial.GetProductType());
    switch (step) {
    case LessonStep::BasicsTakePlate:
        TakeFrom("belt", OfType(Plate));
        break;
    case LessonStep::BasicsAddEgg:
        DropOnBeltItem(43);
        break;
    case LessonStep::BasicsAddTheRest:
        // The second type is tried only when the belt has no item of the first; a click on the
        // first returns true and ends the step's work for this call.
        if (!DropOnBeltItem(6))
            DropOnBeltItem(43);
        break;
    case LessonStep::BasicsServe:
    case LessonStep::GrillServe:
    case LessonStep::TipMeterDropRobot:
    case LessonStep::SamplesGiveTreat:
        DropOnCustomer();
        break;
    case LessonStep::BasicsTakeReadyOrder:
    case LessonStep::BasicsTakeEggPlate:
    case LessonStep::BasicsOffBelt:
    case LessonStep::MachineTakeContainer:
    case LessonStep::MachineTakeLastContainer:
    case LessonStep::ReadyMadeTake:
        TakeFrom("belt", Any);
        break;
    case LessonStep::BasicsRightClickServe:
    case LessonStep::SamplesRightClickTrayBack:
        RightClick(nullptr, Any);
        break;
    case LessonStep::BasicsOntoWorkStation:
        DropOn("workstation");
        break;
    case LessonStep::BasicsOffWorkStation:
        TakeFrom("workstation", Any);
        break;
    case LessonStep::BasicsBackOnBelt:
        // Does nothing until a take from the belt has filled the hand once. The grab offset is the
        // distance from pointer to carried item, so it is subtracted to bring the item, not the
        // pointer, to the spot: for a spot at x 300 and an offset of 12 the click is at 288.
        if (beltSpotKnown) {
            ClickAt(static_cast<int32_t>(beltSpot.x) - board.grabOffsetX,
                    static_cast<int32_t>(beltSpot.y) - board.grabOffsetY, 1);
        }
        break;
    case LessonStep::BasicsTrash:
    case LessonStep::GrillTrash:
        DropOn("trash");
        break;
    case LessonStep::MachineFill:
    case LessonStep::MachineFillLast:
    case LessonStep::MachinePutBack:
        DropOn(drink);
        break;
    case LessonStep::MachineServe:
        // The hand decides which half of the step is due: an empty hand fetches the drink now, and
        // a later call, finding it held, serves it.
        if (holding)
            DropOnCustomer();
        else
            TakeFrom(drink, product);
        break;
    case LessonStep::MachineFillAnother:
        if (holding)
            DropOn(drink);
        else
            TakeFrom("belt", Any);
        break;
    case LessonStep::MachineRightClickServe:
    case LessonStep::MachineServeFromMachine:
        RightClick(drink, product);
        break;
    case LessonStep::MachineTakeNext:
        TakeFrom(drink, product);
        break;
    case LessonStep::GrillTakeRaw:
    case LessonStep::ToasterTakeRaw:
    case LessonStep::ToasterTakeRawForTwo:
        TakeFrom("belt", raw);
        break;
    case LessonStep::GrillIntoOven:
        DropOn("oven2");
        break;
    case LessonStep::GrillTakeCooked:
        TakeFrom("oven2", cooked);
        break;
    case LessonStep::GrillOntoPlate:
        DropOnBeltItem(Plate);
        break;
    case LessonStep::GrillRightClickIntoOven:
    case LessonStep::ToasterRightClickIn:
        RightClick("belt", raw);
        break;
    case LessonStep::GrillTakeCookedAhead:
        // The other oven is asked only when this one shows no cooked item. TakeFrom returns true
        // once it has clicked, even if the hand stayed empty, so two clicks never follow each
        // other here.
        if (!TakeFrom("oven2", cooked))
            TakeFrom("oven1", cooked);
        break;
    case LessonStep::ToasterPutIn:
    case LessonStep::ToasterPutInBoth:
        DropOn("toaster");
        break;
    case LessonStep::ToasterServe:
    case LessonStep::ToasterPlateAndServe:
    case LessonStep::ToasterServeNext:
    case LessonStep::ToasterServeLast:
        // Toast onto a plate from the belt, more toast onto the plate from the toaster, then serve.
        if (!holding)
            TakeFrom("toaster", cooked);
        else if (FirstSeatedCustomer() != nullptr && FirstSeatedCustomer()->WantsItem(*board.GetCarriedItem()))
            DropOnCustomer();
        else if (!DropOnBeltItem(Plate))
            DropOn("toaster");
        break;
    case LessonStep::ToasterTakeSecondRaw:
        DropOnBeltItem(tutorial.GetIngredientType());
        break;
    case LessonStep::ToasterTakeTwoMore:
        if (holding)
            DropOnBeltItem(tutorial.GetIngredientType());
        else
            TakeFrom("belt", raw);
        break;
    case LessonStep::ToasterTakeOut:
        if (holding)
            DropOn("toaster");
        else
            TakeFrom("toaster", cooked);
        break;
    case LessonStep::ReadyMadeRightClickServe:
    case LessonStep::ReadyMadeServeTwo:
        if (holding)
            RightClick(nullptr, Any);
        else
            TakeFrom("belt", Any);
        break;
    case LessonStep::TipMeterTakeRobot:
        TakeFrom("tipmeter", Any);
        break;
    case LessonStep::BurgerTakeBottomBun:
        TakeFrom("belt", OfType(ItemType::BottomBun));
        break;
    case LessonStep::BurgerOntoWorkStation:
        DropOn("workstation");
        break;
    case LessonStep::BurgerAddPatty:
        // The patty onto the bun on the work station, which hands the two back.
        if (holding)
            DropOn("workstation");
        else
            TakeFrom("belt", OfType(ItemType::BeefPatty));
        break;
    case LessonStep::BurgerAddTopBun:
        DropOnBeltItem(ItemType::TopBun);
        break;
    case LessonStep::BurgerServe:
        DropOnCustomer();
        break;
    case LessonStep::UpgradeClickMeter:
        ClickStation("tipmeter");
        break;
    case LessonStep::UpgradeFinishFirst:
    case LessonStep::UpgradeFinishSecond:
    case LessonStep::UpgradeFinishThird:
    case LessonStep::SamplesServe:
        if (holding)
            DropOnCustomer();
        else
            TakeFrom("belt", Any);
        break;
    case LessonStep::SamplesTakeTray:
        TakeFrom("samples", Any);
        break;
    case LessonStep::SamplesPutTrayBack:
        DropOn("samples");
        break;
    case LessonStep::SamplesGiveAnother:
        if (holding)
            DropOnCustomer();
        else
            TakeFrom("samples", Any);
        break;
    // A step without a case makes no click, so Act sets no pause and looks again on the next call.
    default:
        break;
    }
}

// Needs an empty hand. True means that a click was made, not that the item was taken.
bool LessonPlayer::TakeFrom(const char* stationId, const std::function<bool(Item&)>& wanted)
{
    Station* station = board.FindStationById(stationId);
    if (station == nullptr || board.GetCarriedItem() != nullptr)
        return false;
    std::vector<RefPtr<Item>> items;
    station->CollectItems(items);
    for (const RefPtr<Item>& item : items) {
        if (!wanted(*item))
            continue;
        const auto px = static_cast<int32_t>(item->x);
        const auto py = static_cast<int32_t>(item->y);
        ClickAt(px, py, 1);
        // Noted only when the hand really holds something after the click, so that
        // BasicsBackOnBelt does not aim at a place where the take failed.
        if (board.GetCarriedItem() != nullptr && std::string(stationId) == "belt") {
            beltSpot = FPoint { static_cast<float>(px), static_cast<float>(py) };
            beltSpotKnown = true;
        }
        return true;
    }
    // Items a station keeps to itself (the tip meter's robot) are found where the pointer takes them.
    FPoint home;
    station->GetPos(home);
    // Tries a grid of points 4 pixels apart, row by row from the top, and stops at the first that
    // yields a wanted item. For a station at (400, 300) it covers x 350 to 498 and y 150 to 350,
    // at most 51 x 38 = 1938 points.
    for (int32_t dy = -150; dy <= 50; dy += 4) {
        for (int32_t dx = -50; dx <= 100; dx += 4) {
            const int32_t px = static_cast<int32_t>(home.x) + dx;
            const int32_t py = static_cast<int32_t>(home.y) + dy;
            const RefPtr<Item> item = station->TakeItemAt(px, py, true);
            if (item && wanted(*item)) {
                ClickAt(px, py, 1);
                return true;
            }
        }
    }
    return false;
}

bool LessonPlayer::DropOn(const char* stationId)
{
    Item* hand = board.GetCarriedItem();
    Station* station = board.FindStationById(stationId);
    if (hand == nullptr || station == nullptr)
        return false;
    // AimDropAt gives the station's drop target if the item would be within reach there, else the
    // station's own position. True from this method means only that the click was made; the
    // station may still refuse the item.
    const FPoint point = AimDropAt(*station, *hand);
    ClickAt(static_cast<int32_t>(point.x) - board.grabOffsetX, static_cast<int32_t>(point.y) - board.grabOffsetY, 1);
    return true;
}

bool LessonPlayer::DropOnBeltItem(int32_t type)
{
    Station* belt = board.FindStationById("belt");
    if (board.GetCarriedItem() == nullptr || belt == nullptr)
        return false;
    std::vector<RefPtr<Item>> items;
    belt->CollectItems(items);
    // The first match in the order the belt lists its items is used, and only the item's own type
    // counts, not the parts of a dish.
    for (const RefPtr<Item>& item : items) {
        if (item->type != type)
            continue;
        ClickAt(static_cast<int32_t>(item->x) - board.grabOffsetX, static_cast<int32_t>(item->y) - board.grabOffsetY, 1);
        return true;
    }
    return false;
}

bool LessonPlayer::DropOnCustomer()
{
    Item* hand = board.GetCarriedItem();
    if (hand == nullptr)
        return false;
    // The customer who wants the item; else the one who has waited longest (a tray of treats is
    // wanted by nobody's order).
    Customer* customer = FirstSeatedCustomer();
    // Overrides the fallback with the first customer in slot order who wants the item, however
    // long the others have waited. Customers who are done or still walking in are passed over.
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* seated = slot.customer.Get();
        if (seated != nullptr && !seated->done && !seated->IsWalkingIn() && seated->WantsItem(*hand)) {
            customer = seated;
            break;
        }
    }
    if (customer == nullptr)
        return false;
    ClickAt(customer->x - board.grabOffsetX, customer->GetDrawY() - board.grabOffsetY, 1);
    return true;
}

bool LessonPlayer::RightClick(const char* stationId, const std::function<bool(Item&)>& wanted)
{
    // A held item takes precedence: station and test are then ignored, and the click falls where
    // the pointer must be for the item to be at its present position. The count of -1 is what
    // marks a right click.
    if (Item* hand = board.GetCarriedItem()) {
        ClickAt(static_cast<int32_t>(hand->x) - board.grabOffsetX, static_cast<int32_t>(hand->y) - board.grabOffsetY,
                -1);
        return true;
    }
    // A null station id means that only an item in the hand will do, so with an empty hand the
    // call returns false.
    Station* station = stationId != nullptr ? board.FindStationById(stationId) : nullptr;
    if (station == nullptr)
        return false;
    std::vector<RefPtr<Item>> items;
    station->CollectItems(items);
    for (const RefPtr<Item>& item : items) {
        if (wanted(*item)) {
            ClickAt(static_cast<int32_t>(item->x), static_cast<int32_t>(item->y), -1);
            return true;
        }
    }
    return false;
}

bool LessonPlayer::ClickStation(const char* stationId)
{
    Station* station = board.FindStationById(stationId);
    if (station == nullptr || board.GetCarriedItem() != nullptr)
        return false;
    // The station's button is found where the pointer makes it react, around the station.
    FPoint home;
    station->GetPos(home);
    const auto left = static_cast<int32_t>(home.x) - 100;
    const auto top = static_cast<int32_t>(home.y) - 150;
    // Scans 200 x 300 pixels in steps of 4, from 100 left of and 150 above the station's position.
    // The scan runs from the top left, so the first hit lies near the button's upper edge; the
    // click goes 2 pixels further in, half a step.
    for (int32_t py = top; py < top + 300; py += 4) {
        for (int32_t px = left; px < left + 200; px += 4) {
            if (station->IsMouseOver(px, py)) {
                ClickAt(px + 2, py + 2, 1);
                return true;
            }
        }
    }
    return false;
}

// With a route set, the board is not touched here and the route alone delivers the click. Both
// ways must raise the counter, because Act sets its pause by it.
void LessonPlayer::ClickAt(int32_t px, int32_t py, int32_t count)
{
    if (clickRoute) {
        clickRoute(px, py, count);
        ++clicks;
        return;
    }
    // The pointer is moved and the hover state refreshed before the button goes down, in the order
    // a player's hand would cause them.
    board.MouseMove(px, py);
    board.UpdateHover();
    board.MouseDownClicks(px, py, count);
    ++clicks;
}

// Picks the customer with the most ticks on the board among those seated, not done and with their
// order shown; null when there is none. On a tie the earlier slot wins, since only a larger count
// replaces the choice: of 900, 1200 and 1200 the second is chosen.
Customer* LessonPlayer::FirstSeatedCustomer()
{
    Customer* chosen = nullptr;
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown() || customer->IsWalkingIn())
            continue;
        if (chosen == nullptr || customer->ticksOnBoard > chosen->ticksOnBoard)
            chosen = customer;
    }
    return chosen;
}

} // namespace Vorn
