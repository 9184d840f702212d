/*
 * Turns mouse, touch and tick-by-tick pointer input into moves of the one item the hand carries.
 * Mouse and touch presses store the pointer, refresh what is hovered and end in HandleClick, which
 * takes an item with an empty hand and drops it with a full one. Hovering and dropping share
 * DropCarriedItem, so the place that lights up is found by the same search as the real drop. A
 * right click goes through AutoServe to a customer or, failing that, to a machine; the flight to a
 * machine is a countdown that AdvanceAutoSend carries to its end. SetCarriedItem changes the hand
 * and cancels any flight or hand-back memory tied to the former item.
 */
#include "game/board/Board.h"

#include "game/board/BoardHost.h"
#include "game/board/Customer.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <vector>

namespace Vorn {

namespace {

// Start value of the search in DropCarriedItem, compared with squared distances: its root is about
// 3162, so a station that far away or farther never becomes the target.
constexpr float NoDropDistance = 10000000.0f;
// The game puts its hand picture at this cursor kind.
constexpr int32_t HandCursorKind = 1;

// Truncates toward zero before limiting, so 3.9 gives 3 and -3.9 gives -3. The limit is the same
// on both sides of the pointer.
int32_t ClampGrab(float offset)
{
    return std::clamp(static_cast<int32_t>(offset), -Board::MaxGrabOffset, Board::MaxGrabOffset);
}

// A touch near the edge counts as 10 pixels inside it.
int32_t ClampToBoard(int32_t value, int32_t extent)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a margin of 10 and an extent of 15 the upper bound would be 5; it is raised
    // to 10 and the result is 10.
    return std::clamp(value, Board::TouchMargin, std::max(Board::TouchMargin, extent - Board::TouchMargin));
}

// Raises the board-wide auto-send flag for one test or delivery, so that machines can tell an
// item sent by right click from one dropped by hand.
class AutoSendScope {
public:
    // A plain flag, not a counter: if two scopes were nested, the end of the inner one would lower
    // it for the outer one too.
    AutoSendScope() { AutoSendActive = true; }
    ~AutoSendScope() { AutoSendActive = false; }
    // Not copyable, because the end of a copy would lower the flag while the first scope still
    // runs.
    AutoSendScope(const AutoSendScope&) = delete;
    AutoSendScope& operator=(const AutoSendScope&) = delete;
};

} // namespace

void BoardHost::SetDefaultCursor()
{
    SetCursor(CursorKind::Pointer);
}

std::unique_ptr<Image> BoardHost::LoadImage(const std::string&)
{
    // This implementation yields no picture for any name, so a caller has to check the result for
    // null.
    return nullptr;
}

void BoardHost::ShowLessonDialog(const DualString&, const DualString&, DialogListener&) {}

std::unique_ptr<BoardLesson> BoardHost::CreateLesson(Board&)
{
    // Null stands for a host without lessons. The input code calls through tutorial without a null
    // check, so the board must hold a BoardLesson object even then.
    return nullptr;
}

void Board::MouseDownClicks(int mouseXNow, int mouseYNow, int clicks)
{
    // Stored before anything else, because UpdateHover and ClickStations read these members and
    // not the parameters.
    mouseX = mouseXNow;
    mouseY = mouseYNow;
    // What the click takes or drops onto lies under the pointer now, not where it was at the
    // last tick: a move and a click that arrive between two ticks act as they would a tick apart.
    if (manager != nullptr && !paused)
        UpdateHover();
    // Called even when the hover was skipped, since a click is also what resumes a paused board.
    HandleClick(mouseXNow, mouseYNow, clicks);
}

void Board::MouseMove(int mouseXNow, int mouseYNow)
{
    mouseX = mouseXNow;
    mouseY = mouseYNow;
    MoveCarriedItem(mouseXNow, mouseYNow);
}

void Board::MouseDrag(int mouseXNow, int mouseYNow)
{
    MouseMove(mouseXNow, mouseYNow);
}

void Board::MouseEnter()
{
    UpdateCursor();
}

void Board::MouseLeave()
{
    host.SetDefaultCursor();
}

void Board::KeyDown(int) {}

void Board::LostFocus()
{
    Widget::LostFocus();
    StopStationSounds();
}

void Board::TouchBegan(int touch, int touchX, int touchY)
{
    const int32_t px = ClampToBoard(touchX, width);
    const int32_t py = ClampToBoard(touchY, height);
    // The newest finger becomes the tracked one. If another was down, its later moves and its end
    // no longer match touchId and are ignored.
    touchId = touch;
    touchStartX = px;
    touchStartY = py;
    mouseX = px;
    mouseY = py;
    // A finger comes down without a move before it, so the held item is brought under it before
    // the hover tests where it could be dropped.
    if (!paused && !IsTutorialActive())
        MoveCarriedItem(px, py);
    // No pointer hovered before the finger came down: what the tap takes or drops onto is found
    // at the finger.
    UpdateHover();
    // A tap is a left click: it drops what the hand holds, or takes an item with the pick-up sound.
    HandleClick(px, py, 1);
}

void Board::TouchMoved(int touch, int touchX, int touchY)
{
    if (touch != touchId)
        return;
    // Stores the position but, unlike MouseMove, does not move the carried item here.
    mouseX = ClampToBoard(touchX, width);
    mouseY = ClampToBoard(touchY, height);
}

void Board::TouchEnded(int touch, int touchX, int touchY)
{
    if (touch != touchId)
        return;
    // The last position has to be taken over before the id is cleared, because TouchMoved ignores
    // a touch that is not the tracked one.
    TouchMoved(touch, touchX, touchY);
    touchId = -1;
}

void Board::HandleClick(int32_t px, int32_t py, int32_t clicks)
{
    // The click that resumes a paused board is used up by that and neither takes nor drops
    // anything.
    if (host.IsActive() && paused) {
        paused = false;
        return;
    }
    if (!host.IsActive() || host.GetDialogCount() > 0 || !running) {
        paused = false;
        return;
    }
    // While an item flies to its machine clicks are swallowed, so the item in flight cannot be
    // dropped or replaced.
    if (autoSendTicks > 0)
        return;
    // The sign carries the button: negative clicks mean the right one.
    const bool right = clicks < 0;
    if (carried) {
        if (right && carried->type == ItemType::Sampler) {
            ReturnSampleTray();
            return;
        }
        // Returns at once for a right click, which then reaches the AutoServe call at the end with
        // the item still in the hand.
        DropCarriedItem(clicks, false);
    } else {
        // Asked as a test first: an item that no customer and no machine would take is refused
        // while it still lies in its station, instead of ending up in the hand.
        if (right && hoveredItem && !AutoServe(hoveredItem.Get(), true)) {
            Refuse();
            return;
        }
        if (!right && !tutorial->AllowsPickUp()) {
            Refuse();
            return;
        }
        if (PickUp(right)) {
            // Keeps the distance between item and pointer so that the item does not jump when
            // taken: an item at x 130 taken at 120 gets offset 10. A distance beyond MaxGrabOffset
            // is cut, and the move that follows pulls the item closer.
            grabOffsetX = ClampGrab(carried->x - static_cast<float>(px));
            grabOffsetY = ClampGrab(carried->y - static_cast<float>(py));
            MoveCarriedItem(px, py);
            if (!right)
                PlaySample(SOUND_PICKUP);
        }
    }
    // Also reached right after a right-click PickUp, so one click takes the item and delivers it.
    // A failure is refused only with something in the hand; a right click with an empty hand stays
    // silent here.
    if (right && !AutoServe(nullptr, false) && carried)
        Refuse();
}

// Returns true only when an item has come into the hand. A click that pressed a station instead
// returns false, so the caller does not read carried.
bool Board::PickUp(bool forServe)
{
    if (carried)
        return false;
    if (TakeFromStation(hoveredStation.Get(), hoveredItem.Get(), forServe))
        return true;
    // Stations get the click before it can count as a mistake, and a click on an empty spot makes
    // no error. The hoveredItem check prevents a second refusal after TakeFromStation has already
    // refused that item.
    if (!ClickStations() && !hoveredItem && (IsFoodCookingAt(mouseX, mouseY) || IsLessonKeptItemAt(mouseX, mouseY)))
        Refuse();
    return false;
}

bool Board::IsLessonKeptItemAt(int32_t px, int32_t py)
{
    // The belt neither hands out nor lights up an item the lesson's step keeps there: a click on
    // it is refused all the same, so that the lesson says what to take instead.
    Station* line = IsTutorialActive() ? FindStationById("belt") : nullptr;
    if (line == nullptr)
        return false;
    std::vector<RefPtr<Item>> items;
    line->CollectItems(items);
    return std::any_of(items.begin(), items.end(), [this, px, py](const RefPtr<Item>& item) {
        return item->ContainsPoint(px, py) && !tutorial->AllowsItemType(item->type);
    });
}

// A take for a right-click serve skips the check of the station but not the check of the item type
// on the belt.
bool Board::TakeFromStation(Station* station, Item* item, bool forServe)
{
    if (station == nullptr || item == nullptr)
        return false;
    // A lesson step names the stations it lets the player take from, and on the belt the type.
    if ((!forServe && !tutorial->AllowsTakeFrom(*station)) ||
        (station->id == "belt" && !tutorial->AllowsItemType(item->type))) {
        Refuse();
        return false;
    }
    // The station may let go of its last reference to the item while handing it over.
    const RefPtr<Item> key(item);
    const RefPtr<Item> taken = station->TakeItem(*key);
    // If the station hands over nothing, the hand stays empty, the lesson still gets its report
    // and the result is false.
    SetCarriedItem(taken.Get());
    tutorial->OnHandChanged(carried.Get());
    return carried.Get() != nullptr;
}

bool Board::IsFoodCookingAt(int32_t px, int32_t py) const
{
    return std::any_of(stations.begin(), stations.end(),
                       [px, py](const RefPtr<Station>& station) { return station->IsCookingAt(px, py); });
}

bool Board::ClickStations()
{
    // Walks a copy of the list, so a click that adds or removes stations cannot break the loop.
    for (const RefPtr<Station>& station : std::vector<RefPtr<Station>>(stations)) {
        if (station->OnClick(mouseX, mouseY))
            return true;
    }
    return false;
}

// Finds anew what the pointer is over and moves the light there. The old marks are cleared first,
// while the old item and station are still known.
void Board::UpdateHover()
{
    if (hoveredItem)
        hoveredItem->highlighted = false;
    if (hoveredStation)
        hoveredStation->glowHeld = false;
    hoveredItem = nullptr;
    hoveredStation = nullptr;
    if (carried) {
        // A trial drop: it fills hoveredStation, and hoveredItem with what would come back, and
        // leaves the hand as it is.
        DropCarriedItem(1, true);
        // After a swap the new item hangs right over the place that gave it. The first hover after
        // that remembers the station and item found, and they stay dark until the pointer finds
        // something else, which ends the memory.
        if (handedBack && !handedBackPinned) {
            handedBackPinned = true;
            handedBackStation = hoveredStation;
            handedBackItem = hoveredItem;
        }
        if (handedBack && hoveredStation.Get() == handedBackStation.Get() && hoveredItem.Get() == handedBackItem.Get()) {
            hoveredItem = nullptr;
            hoveredStation = nullptr;
        } else {
            ForgetHandBack();
        }
    } else {
        HoverScan(mouseX, mouseY);
    }
    if (hoveredItem)
        hoveredItem->highlighted = true;
    else if (hoveredStation && autoSendTicks == 0)
        hoveredStation->glowHeld = true;
}

// Looks through the stations for the item under the pointer. Among overlapping ones an item that
// passes HitTest beats one that does not; otherwise the larger y wins, so 220 beats 200, and on
// equal y the later station wins.
void Board::HoverScan(int32_t px, int32_t py)
{
    RefPtr<Item> candidate;
    Station* holder = nullptr;
    for (const RefPtr<Station>& station : stations) {
        const RefPtr<Item> item = station->TakeItemAt(px, py, true);
        if (item) {
            bool replace = candidate.Get() == nullptr;
            if (!replace) {
                const bool laterHit = item->HitTest(px, py);
                const bool candidateHit = candidate->HitTest(px, py);
                if (laterHit != candidateHit)
                    replace = laterHit;
                else
                    replace = item->y >= candidate->y;
            }
            if (replace) {
                candidate = item;
                holder = station.Get();
            }
            continue;
        }
        // Without an item so far, the first station under the pointer ends the scan, so later
        // stations are not asked; the list order matters here. UpdateCursor turns handFlag into
        // the hand cursor.
        if (candidate.Get() == nullptr && station->IsMouseOver(px, py)) {
            hoveredStation = station;
            handFlag = true;
            return;
        }
    }
    if (candidate) {
        hoveredItem = candidate;
        hoveredStation = holder;
    }
}

// With hover set it only looks for the place and returns whether there is one; otherwise it drops
// the item and returns true when the drop, or a station's button, took the click.
bool Board::DropCarriedItem(int32_t clicks, bool hover)
{
    if (clicks < 0 || !carried)
        return false;
    float best = NoDropDistance;
    Station* target = nullptr;
    for (const RefPtr<Station>& station : stations) {
        float distanceSq = 0.0f;
        // Strictly nearer wins, so of two equal distances the earlier station stays. A station
        // that does not become the best goes on to the checks below, where a press of its button
        // ends the call with the item still in the hand.
        if (station->GetDropDistance(*carried, distanceSq) && distanceSq < best) {
            best = distanceSq;
            target = station.Get();
            continue;
        }
        if (hover && station->IsMouseOver(mouseX, mouseY)) {
            hoveredStation = station;
            return true;
        }
        // Only a real click may press a station's button; the hover runs every tick.
        if (!hover && station->OnClick(mouseX, mouseY))
            return true;
    }
    if (hover) {
        RefPtr<Item> handBack;
        // Only the nearest station is asked; if it declines, the next nearest is not tried.
        if (target == nullptr || !target->AcceptDrop(*carried, true, &handBack))
            return false;
        hoveredItem = handBack;
        hoveredStation = target;
        return true;
    }
    if (target == nullptr) {
        Refuse();
        return false;
    }
    if (!tutorial->AllowsDropOn(*target)) {
        Refuse();
        return false;
    }
    // A reference of its own keeps the item alive through AcceptDrop and the change of the hand.
    const RefPtr<Item> dropped = carried;
    RefPtr<Item> handBack;
    BeginDropHighlight();
    const bool accepted = target->AcceptDrop(*dropped, false, &handBack);
    EndDropHighlight();
    if (!accepted) {
        Refuse();
        return false;
    }
    SetCarriedItem(handBack.Get());
    // SetCarriedItem leaves early when the same item comes back, so the old memory is cleared here
    // in any case, before handedBack is set for the new one.
    ForgetHandBack();
    handedBack = static_cast<bool>(carried);
    if (carried) {
        // What comes back (a product swapped out, a dish joined on the belt) comes to the pointer
        // itself: at the place the dropped item hung from, it would still sit over the station it
        // came from, as if it had never been taken.
        carried->SetPosition(static_cast<float>(mouseX), static_cast<float>(mouseY));
        grabOffsetX = ClampGrab(carried->x - static_cast<float>(mouseX));
        grabOffsetY = ClampGrab(carried->y - static_cast<float>(mouseY));
        PlaySample(SOUND_PICKUP);
    }
    tutorial->OnHandChanged(carried.Get());
    return true;
}

// Gives the item, or the carried one when item is null, to whoever wants it: the tip meter for a
// robot, else a customer, else a machine. With test set it only answers whether that would work.
bool Board::AutoServe(Item* item, bool test)
{
    const RefPtr<Item> given(item != nullptr ? item : carried.Get());
    if (!given || !tutorial->AllowsServe())
        return false;
    if (given->type == ItemType::Robot) {
        if (tipMeter == nullptr || !tipMeter->ServeEveryone(*given, test))
            return false;
        if (!test && given.Get() == carried.Get()) {
            SetCarriedItem(nullptr);
            tutorial->OnHandChanged(nullptr);
        }
        return true;
    }
    Customer* chosen = nullptr;
    for (const CustomerSlot& slot : slots) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->robotClaimed || customer->IsWalkingIn() || !customer->WantsItem(*given))
            continue;
        // The customer longest on the board is served first. On a tie the later slot wins: with
        // 300, 450 and 450 ticks the third customer gets the item.
        if (chosen == nullptr || customer->ticksOnBoard >= chosen->ticksOnBoard)
            chosen = customer;
    }
    if (chosen != nullptr && chosen->GiveItem(*given, test)) {
        if (test || given.Get() != carried.Get())
            return true;
        // Counts only items given from the hand to a customer outside a lesson; robots and sends
        // to machines do not count.
        if (!IsTutorialActive())
            ++rightClickServes;
        SetCarriedItem(nullptr);
        tutorial->OnHandChanged(nullptr);
        return true;
    }
    return AutoSendToStation(*given, test);
}

// Starts the flight but does not deliver. AdvanceAutoSend moves the carried item, so a call that
// is not a test needs the item to be in the hand already.
bool Board::AutoSendToStation(Item& item, bool test)
{
    if (autoSendTicks > 0 || !GetItemCoords(item.type).allowRightClick)
        return false;
    Station* candidate = nullptr;
    {
        const AutoSendScope sending;
        for (const RefPtr<Station>& station : stations) {
            if (!station->autoSendTarget || !station->AcceptDrop(item, true, nullptr))
                continue;
            if (candidate == nullptr) {
                candidate = station.Get();
            } else if (station->typeId != candidate->typeId) {
                // Two kinds of machine would take it: the player has to choose by hand.
                candidate = nullptr;
                // Leaving the loop is needed: with candidate null again, a later station would
                // pass for the only one that fits.
                break;
            } else if (station->dropPriority > candidate->dropPriority) {
                // Among machines of one kind the higher priority wins and a tie keeps the earlier:
                // with 1, 3 and 3 the second is chosen.
                candidate = station.Get();
            }
        }
    }
    if (test || candidate == nullptr)
        return candidate != nullptr;
    PlaySample(SOUND_RIGHTCLICK_COMPLETE);
    autoSendTicks = AutoSendTicks;
    autoSendStart = FPoint { item.x, item.y };
    autoSendTarget = candidate;
    return true;
}

// One tick of the flight. Without a flight, a target or an item in the hand it just clears the
// state.
void Board::AdvanceAutoSend()
{
    if (autoSendTicks <= 0 || !autoSendTarget || !carried) {
        autoSendTicks = 0;
        autoSendTarget = nullptr;
        return;
    }
    --autoSendTicks;
    float targetX = 0.0f;
    float targetY = 0.0f;
    // Asked again each tick, so the flight follows a send point that moves.
    autoSendTarget->GetSendPoint(targetX, targetY);
    if (autoSendTicks >= 1) {
        // The share of the way still to go. If AutoSendTicks were 10, the first step would leave 9
        // and place the item at 90 percent of the start and 10 percent of the target.
        const float t = static_cast<float>(autoSendTicks) / static_cast<float>(AutoSendTicks);
        carried->SetPosition(targetX * (1.0f - t) + autoSendStart.x * t, targetY * (1.0f - t) + autoSendStart.y * t);
        return;
    }
    carried->SetPosition(targetX, targetY);
    // Keeps the station referenced while the member is cleared, so the flight is already over when
    // the delivery runs.
    const RefPtr<Station> target = autoSendTarget;
    autoSendTarget = nullptr;
    bool accepted = false;
    {
        const AutoSendScope sending;
        accepted = target->AcceptDrop(*carried, false, nullptr);
    }
    if (accepted) {
        SetCarriedItem(nullptr);
        tutorial->OnHandChanged(nullptr);
    } else if (manager != nullptr) {
        // The machine may have changed since the test and decline. The item then stays in the hand
        // and returns to the pointer, which works because the countdown is already 0.
        MoveCarriedItem(mouseX, mouseY);
    }
}

void Board::ReturnSampleTray()
{
    if (!carried || carried->type != ItemType::Sampler)
        return;
    if (!tutorial->AllowsServe()) {
        Refuse();
        return;
    }
    TreatSupply* treats = FindTreatSupply();
    // If no supply takes the tray back, it stays in the hand without an error sound.
    if (treats == nullptr || !treats->ReturnTray(*carried))
        return;
    SetCarriedItem(nullptr);
    tutorial->OnHandChanged(nullptr);
    PlaySample(SOUND_RIGHTCLICK_COMPLETE);
}

void Board::Refuse()
{
    PlaySample(SOUND_ERROR);
    tutorial->OnRefused();
}

// Does not tell the lesson; callers that need it report OnHandChanged themselves afterwards.
void Board::SetCarriedItem(Item* item)
{
    // Setting the same item again changes nothing, so a flight under way goes on.
    if (item == carried.Get())
        return;
    ForgetHandBack();
    autoSendTicks = 0;
    autoSendTarget = nullptr;
    if (carried)
        carried->SetCoordSet("", "drag");
    carried = item;
    if (carried)
        carried->SetCoordSet("drag", "");
}

void Board::ForgetHandBack()
{
    handedBack = false;
    handedBackPinned = false;
    handedBackStation = nullptr;
    handedBackItem = nullptr;
}

void Board::MoveCarriedItem(int32_t px, int32_t py)
{
    // During a flight AdvanceAutoSend owns the position, and pointer moves must not pull the item
    // back.
    if (carried && autoSendTicks == 0)
        carried->SetPosition(static_cast<float>(px + grabOffsetX), static_cast<float>(py + grabOffsetY));
}

bool Board::RemoveItemEverywhere(Item& item, bool evenIfUnfinished)
{
    // Keeps the item alive while a station or the hand lets go of what may be the last reference.
    const RefPtr<Item> held(&item);
    for (const RefPtr<Station>& station : stations) {
        if (station->RemoveItem(item, evenIfUnfinished))
            return true;
    }
    if (carried.Get() == &item) {
        SetCarriedItem(nullptr);
        return true;
    }
    return false;
}

void Board::UpdateCursor()
{
    // With the pointer outside the board the cursor is left alone.
    if (!isOver)
        return;
    if (!host.IsActive() || paused || host.GetDialogCount() > 0 || !running)
        host.SetDefaultCursor();
    else if (carried)
        host.SetCursor(CursorKind::Hidden);
    else if (handFlag)
        host.SetCursor(HandCursorKind);
    else
        host.SetDefaultCursor();
}

} // namespace Vorn
