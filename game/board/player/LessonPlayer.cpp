#include "game/board/player/LessonPlayer.h"

#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/player/ScriptedPlayer.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <vector>

namespace Vorn {

namespace {

constexpr int32_t Plate = 58;

bool Any(Item&)
{
    return true;
}

std::function<bool(Item&)> OfType(int32_t type)
{
    return [type](Item& item) { return item.type == type; };
}

} // namespace

LessonPlayer::LessonPlayer(Board& owner) : board(owner) {}

void LessonPlayer::Act()
{
    ++now;
    const TutorialMgr2* tutorial = TutorialOf(board);
    if (!board.running || board.paused || tutorial == nullptr || !tutorial->IsActive() || tutorial->IsStepPending() ||
        now < readyAt || board.IsAutoSendRunning())
        return;
    // A pupil reads the step's bubble before doing what it says.
    const BubbleText* bubble = tutorial->GetBubble();
    if (bubble != nullptr && bubble->age < BubbleReadTicks)
        return;
    const int32_t before = clicks;
    ActOnStep(tutorial->GetStep());
    if (clicks != before)
        readyAt = now + ActGap;
}

void LessonPlayer::ActOnStep(int32_t step)
{
    const TutorialMgr2& tutorial = *TutorialOf(board);
    const bool holding = board.GetCarriedItem() != nullptr;
    const std::string drinkId = tutorial.GetDrinkStation();
    const char* drink = drinkId.c_str();
    const auto product = OfType(tutorial.GetDrinkProduct());
    const auto raw = OfType(tutorial.GetIngredientType());
    const auto cooked = OfType(tutorial.GetProductType());
    switch (step) {
    case 2:
        TakeFrom("belt", OfType(Plate));
        break;
    case 3:
        DropOnBeltItem(43);
        break;
    case 4:
        if (!DropOnBeltItem(6))
            DropOnBeltItem(43);
        break;
    case 5:
    case 33:
    case 60:
    case 74:
        DropOnCustomer();
        break;
    case 7:
    case 9:
    case 13:
    case 17:
    case 21:
    case 53:
        TakeFrom("belt", Any);
        break;
    case 8:
    case 77:
        RightClick(nullptr, Any);
        break;
    case 10:
        DropOn("workstation");
        break;
    case 11:
        TakeFrom("workstation", Any);
        break;
    case 12:
        if (beltSpotKnown) {
            ClickAt(static_cast<int32_t>(beltSpot.x) - board.grabOffsetX,
                    static_cast<int32_t>(beltSpot.y) - board.grabOffsetY, 1);
        }
        break;
    case 14:
    case 36:
        DropOn("trash");
        break;
    case 18:
    case 22:
    case 25:
        DropOn(drink);
        break;
    case 19:
        if (holding)
            DropOnCustomer();
        else
            TakeFrom(drink, product);
        break;
    case 20:
        if (holding)
            DropOn(drink);
        else
            TakeFrom("belt", Any);
        break;
    case 23:
    case 26:
        RightClick(drink, product);
        break;
    case 24:
        TakeFrom(drink, product);
        break;
    case 29:
    case 39:
    case 42:
        TakeFrom("belt", raw);
        break;
    case 30:
        DropOn("oven2");
        break;
    case 31:
        TakeFrom("oven2", cooked);
        break;
    case 32:
        DropOnBeltItem(Plate);
        break;
    case 34:
    case 49:
        RightClick("belt", raw);
        break;
    case 35:
        if (!TakeFrom("oven2", cooked))
            TakeFrom("oven1", cooked);
        break;
    case 40:
    case 44:
        DropOn("toaster");
        break;
    case 41:
    case 47:
    case 48:
    case 50:
        // Toast onto a plate from the belt, more toast onto the plate from the toaster, then serve.
        if (!holding)
            TakeFrom("toaster", cooked);
        else if (FirstSeatedCustomer() != nullptr && FirstSeatedCustomer()->WantsItem(*board.GetCarriedItem()))
            DropOnCustomer();
        else if (!DropOnBeltItem(Plate))
            DropOn("toaster");
        break;
    case 43:
        DropOnBeltItem(tutorial.GetIngredientType());
        break;
    case 45:
        if (holding)
            DropOnBeltItem(tutorial.GetIngredientType());
        else
            TakeFrom("belt", raw);
        break;
    case 46:
        if (holding)
            DropOn("toaster");
        else
            TakeFrom("toaster", cooked);
        break;
    case 54:
    case 55:
        if (holding)
            RightClick(nullptr, Any);
        else
            TakeFrom("belt", Any);
        break;
    case 59:
        TakeFrom("tipmeter", Any);
        break;
    case 84:
        TakeFrom("belt", OfType(ItemType::BottomBun));
        break;
    case 85:
        DropOn("workstation");
        break;
    case 86:
        // The patty onto the bun on the work station, which hands the two back.
        if (holding)
            DropOn("workstation");
        else
            TakeFrom("belt", OfType(ItemType::BeefPatty));
        break;
    case 87:
        DropOnBeltItem(ItemType::TopBun);
        break;
    case 88:
        DropOnCustomer();
        break;
    case 64:
        ClickStation("tipmeter");
        break;
    case 68:
    case 69:
    case 70:
    case 78:
        if (holding)
            DropOnCustomer();
        else
            TakeFrom("belt", Any);
        break;
    case 73:
        TakeFrom("samples", Any);
        break;
    case 75:
        DropOn("samples");
        break;
    case 76:
        if (holding)
            DropOnCustomer();
        else
            TakeFrom("samples", Any);
        break;
    default:
        break;
    }
}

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
        if (board.GetCarriedItem() != nullptr && std::string(stationId) == "belt") {
            beltSpot = FPoint { static_cast<float>(px), static_cast<float>(py) };
            beltSpotKnown = true;
        }
        return true;
    }
    // Items a station keeps to itself (the tip meter's robot) are found where the pointer takes them.
    FPoint home;
    station->GetPos(home);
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
    if (Item* hand = board.GetCarriedItem()) {
        ClickAt(static_cast<int32_t>(hand->x) - board.grabOffsetX, static_cast<int32_t>(hand->y) - board.grabOffsetY,
                -1);
        return true;
    }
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

void LessonPlayer::ClickAt(int32_t px, int32_t py, int32_t count)
{
    if (clickRoute) {
        clickRoute(px, py, count);
        ++clicks;
        return;
    }
    board.MouseMove(px, py);
    board.UpdateHover();
    board.MouseDownClicks(px, py, count);
    ++clicks;
}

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
