/*
 * Feeds the conveyor belt, one item at a time. Each tick counts down a delay, picks an item or
 * moves the carried one along the arm, and hands it to the belt once progress reaches the belt
 * spacing; zero progress means the arm is idle. The pick comes from the queue first, otherwise
 * from a table filled by asking the customers, seated ones before those still to come, and is then
 * weighed against the places left on the line. When the line is full, the same table tells which
 * item may go. Nothing moves until a belt is attached.
 */
#include "game/board/stations/ChefTron.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemTypeIds.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t LeftX = 0;
constexpr int32_t LeftY = 0;
constexpr int32_t RightX = 227;
constexpr int32_t RightY = 149;
// Squared, to compare with DistanceSqTo: a drop less than 50 pixels from (BodyX, BodyY) counts as
// on the body.
constexpr float BodyRadiusSq = 2500.0f;
// More seats than any restaurant has.
constexpr size_t SeatsReserved = 16;

} // namespace

ChefTron::ChefTron(Board* owner) : board(owner), gauge(new Item(ItemTypeNone))
{
    id = "cheftron";
    seated.reserve(SeatsReserved);
}

ChefTron::~ChefTron() = default;

void ChefTron::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

// Belt indexes count from the shortened path, and items already riding are not renumbered, so the
// belt should be empty when it is attached.
void ChefTron::AttachBelt(ConveyorBelt& newBelt)
{
    belt = RefPtr<ConveyorBelt>(&newBelt);
    newBelt.SetSource(this);
    // The curve's first segment becomes the arm; the belt starts at its second control point.
    std::vector<SplinePath::Point>& points = newBelt.path.points;
    const auto armEnd = static_cast<size_t>(std::min<int32_t>(newBelt.path.GetSegmentStart(1), newBelt.path.GetPointCount()));
    armPath.Reset();
    // With armEnd at 50 the arm gets points 0 to 48 and the belt begins at old point 50. The guard
    // keeps armEnd - 1 from running below zero.
    if (armEnd >= 1)
        armPath.points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(armEnd - 1));
    // The segment starts move with the points: with armEnd at 50, starts of 0, 50 and 120 become
    // 0, 0 and 70.
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(armEnd));
    for (int32_t& start : newBelt.path.segmentStarts)
        start = std::max(start - static_cast<int32_t>(armEnd), 0);
}

void ChefTron::SetImage(std::unique_ptr<Image> picture)
{
    customPicture = std::move(picture);
}

void ChefTron::QueueItem(Item& item)
{
    queue.emplace_back(&item);
    // Ends any wait, so an idle arm fetches on its next tick, provided the belt passes
    // CanAcceptNewItem.
    delay = 0;
}

void ChefTron::Reset()
{
    carried = RefPtr<Item>();
    queue.clear();
    progress = 0.0f;
    delay = 0;
}

// The longer of two overlapping glances wins, so a short request does not cut a running one.
// Update turns the eyes back to EyeRest when the ticks run out.
void ChefTron::Glance(int32_t ticks)
{
    eyeTarget = 0;
    glanceTicks = std::max(glanceTicks, ticks);
}

void ChefTron::Update()
{
    Station::Update();
    if (glanceTicks > 0 && --glanceTicks == 0)
        eyeTarget = EyeRest;
    // One step a tick: from rest at 16 down to 0 takes 16 ticks, and DrawEyes changes cel every 4
    // steps.
    if (eyeValue < eyeTarget)
        ++eyeValue;
    else if (eyeValue > eyeTarget)
        --eyeValue;
    if (!belt)
        return;
    // The exact comparison works because progress is set to 0.0f itself at the end of each trip,
    // not counted down to it.
    if (progress == 0.0f) {
        if (delay > 0) {
            --delay;
            return;
        }
        if (!belt->CanAcceptNewItem()) {
            MakeRoom();
            return;
        }
        FetchNextItem();
    }
    // Progress runs even when nothing was fetched: an empty arm makes the whole trip too before a
    // new choice is made.
    progress += ConveyorBelt::Speed;
    const auto spacing = static_cast<float>(GetBeltSpacing());
    if (spacing <= progress) {
        // The item waits at the arm's end until its picture has room beside the belt's first one.
        if (carried && !belt->HasRoomAtStart(*carried)) {
            // Kept at the spacing and not at zero, so the next tick comes back here to ask for
            // room again instead of fetching another item.
            progress = spacing;
            carried->Update();
            StandClearOfLine();
            MakeRoom();
            return;
        }
        if (carried) {
            // This reference keeps the item alive between clearing carried and the belt taking its
            // own.
            const RefPtr<Item> handed = carried;
            carried = RefPtr<Item>();
            belt->AddItemAtStart(*handed);
        }
        progress = 0.0f;
        return;
    }
    if (carried) {
        carried->Update();
        const int32_t count = armPath.GetPointCount();
        // Scales progress to the arm's points: with 49 points and a spacing of 50, progress 25
        // gives 24.5, cut to point 24. An arm without points fails the range check and leaves the
        // item where it is.
        const auto index = static_cast<int32_t>(progress * static_cast<float>(count) / spacing);
        if (index >= 0 && index < count) {
            const SplinePath::Point point = armPath.GetPoint(index);
            carried->SetPosition(point.x, point.y);
        }
    }
}

// Leaves carried empty when there is nothing to bring. During a tutorial only queued items come,
// and no delay is set; otherwise a fruitless choice adds a spacing of ticks before the next one.
void ChefTron::FetchNextItem()
{
    if (!queue.empty()) {
        carried = queue.front();
        queue.pop_front();
    } else if (board != nullptr && board->IsTutorialActive()) {
        return;
    } else {
        const int32_t itemType = ChooseNextType();
        if (itemType != ItemTypeNone)
            GetItemCombiner().CreateItem(carried, itemType);
    }
    if (!carried) {
        delay = GetBeltSpacing();
        return;
    }
    carried->SetCoordSet("belt", "");
    // Sounds for the first item only, until RearmSound clears the flag; Reset leaves it set.
    if (!announced) {
        PlaySample(SOUND_CONVEYOR);
        announced = true;
    }
}

void ChefTron::StandClearOfLine()
{
    // Back along the arm until the waiting item's picture no longer covers the belt's first one.
    for (int32_t index = armPath.GetPointCount() - 1; index >= 0; --index) {
        const SplinePath::Point point = armPath.GetPoint(index);
        carried->SetPosition(point.x, point.y);
        if (belt->StandsClearOfLine(*carried))
            return;
    }
}

void ChefTron::MakeRoom()
{
    // Looked at once a spacing of ticks while the line stands full.
    if (clearWait > 0) {
        --clearWait;
        return;
    }
    // Set before looking, so that a look which clears nothing also waits a full spacing and the
    // customers are not all asked again every tick.
    clearWait = GetBeltSpacing();
    if (board != nullptr && !board->IsTutorialActive())
        ClearUnusedItem();
}

int32_t ChefTron::ChooseNextType()
{
    if (board == nullptr)
        return ItemTypeNone;
    table.Reset();
    const int32_t chosen = ChooseFromTable();
    // The table lets go of the board's items until the next choice.
    table.Reset();
    return chosen;
}

int32_t ChefTron::UrgentNeed()
{
    return table.HasPendingItems() ? table.ChooseNextType() : ItemTypeNone;
}

// Works in stages, because each customer asked adds needs to the same table. An urgent need of the
// seated customers is returned at once, without passing KeepRoom; whatever is chosen later must
// pass it.
int32_t ChefTron::ChooseFromTable()
{
    int32_t missing = AskSeatedCustomers(table);
    const int32_t urgent = UrgentNeed();
    if (urgent != ItemTypeNone)
        return urgent;
    // What the seated customers lack, before the customers still to come are asked too.
    NoteSeatedNeeds();

    int32_t fallback = ItemTypeNone;
    // With one or two seated customers unserved, a roll of 0 to 64 settles on their needs and 65
    // to 99 goes on to the customers to come; three or more always settle. Raising missing to
    // ManyMissing stops the loop below before it asks anyone.
    if (missing >= ManyMissing || (missing > 0 && static_cast<uint32_t>(Rand()) % 100U < MissingChance)) {
        fallback = table.ChooseNextType();
        missing = ManyMissing;
    }
    const std::list<RefPtr<Customer>>& coming = board->GetQueue();
    bool tried = false;
    for (const RefPtr<Customer>& customer : coming) {
        if (missing >= ManyMissing)
            break;
        if (!customer->CanRobotServe(table))
            ++missing;
        // Only the first customer asked here can cut the loop short with an urgent need; the later
        // ones just add to the table.
        if (!tried) {
            tried = true;
            const int32_t needed = UrgentNeed();
            if (needed != ItemTypeNone)
                return KeepRoom(needed);
        }
    }
    // When the loop stopped before asking anyone, the first customer to come may still put an
    // urgent need ahead of the fallback.
    if (!tried && !coming.empty()) {
        coming.front()->CanRobotServe(table);
        const int32_t needed = UrgentNeed();
        if (needed != ItemTypeNone)
            return KeepRoom(needed);
    }
    if (fallback == ItemTypeNone)
        fallback = table.ChooseNextType();
    return KeepRoom(fallback);
}

// Has to run after the seated customers are asked and before anyone from the queue is, or the
// needs of both would mix. The amounts are dropped: only the presence of a kind matters.
void ChefTron::NoteSeatedNeeds()
{
    seatedNeeds.clear();
    for (const TypeCounts* needs : { &table.needUrgent, &table.needHigh, &table.needMedium, &table.needLow }) {
        for (const auto [itemType, count] : *needs)
            seatedNeeds[itemType] = 1;
    }
}

int32_t ChefTron::PlacesLeftFor(int32_t itemType, int32_t atMost)
{
    gauge->SetType(itemType);
    gauge->SetCoordSet("belt", "");
    return belt->PlacesLeft(*gauge, atMost);
}

// Looks at the belt alone, so an item still on the arm does not count as present. The belt must be
// attached.
int32_t ChefTron::AbsentSeatedNeed() const
{
    for (const auto [itemType, count] : seatedNeeds) {
        if (!BeltCarries(itemType))
            return itemType;
    }
    return ItemTypeNone;
}

int32_t ChefTron::KeepRoom(int32_t itemType)
{
    if (itemType == ItemTypeNone || !belt)
        return itemType;
    const bool seatedNeed = seatedNeeds.Has(itemType);
    // A kind a seated customer lacks and the belt carries none of (two burgers' buns and no
    // patty) must find a place after this item.
    const int32_t absent = AbsentSeatedNeed();
    // A needed kind that the belt has none of passes without measuring, and so does any needed
    // kind while no other is absent.
    if (seatedNeed && (absent == ItemTypeNone || !BeltCarries(itemType)))
        return itemType;
    // What this item leaves free: one place for what a seated customer lacks, more when it is
    // stocked for customers still to come.
    const int32_t leaves = seatedNeed ? 1 : StockLeavesPlaces;
    // Counting stops at leaves + 1, which is enough to decide: stock with leaves at 2 needs 3
    // places, one to stand in and two left over. The absent kind is measured on its own, since a
    // wider picture fits fewer times.
    if (PlacesLeftFor(itemType, leaves + 1) > leaves &&
        (absent == ItemTypeNone || PlacesLeftFor(absent, leaves + 1) > leaves))
        return itemType;
    if (absent != ItemTypeNone)
        return absent;
    // Stocked ahead for customers still to come, this item would close the line; what a seated
    // customer lacks could then not come until the player cleared the belt.
    if (seatedNeeds.empty())
        return ItemTypeNone;
    // Asking only the seated customers again drops the needs of those still to come, so the choice
    // falls on a seated one's.
    table.Reset();
    AskSeatedCustomers(table);
    return table.ChooseNextType();
}

bool ChefTron::BeltCarries(int32_t itemType) const
{
    const RecycledList<RefPtr<Item>>& riding = belt->GetItems();
    return std::any_of(riding.begin(), riding.end(), [itemType](const RefPtr<Item>& item) { return item->type == itemType; });
}

// The inventory is filled before anyone is asked, because each answer is judged against it. The
// seated list is a buffer shared with ClearUnusedItem, valid only until the next fill.
int32_t ChefTron::AskSeatedCustomers(AvailableItems& inventory)
{
    inventory.specialItem = RefPtr<Item>(board->GetCarriedItem());
    board->CollectAvailableItems(inventory, true);
    board->GetCustomersByTime(seated);
    int32_t missing = 0;
    for (Customer* customer : seated) {
        if (!customer->CanRobotServe(inventory))
            ++missing;
    }
    return missing;
}

// Compares the items themselves, not their types: of two alike, only the one an order took counts
// as taken.
bool ChefTron::IsTaken(const Item& item, size_t count) const
{
    const size_t end = std::min(count, table.taken.size());
    for (size_t i = 0; i < end; ++i) {
        if (table.taken[i].Get() == &item)
            return true;
    }
    return false;
}

bool ChefTron::ClearUnusedItem()
{
    if (board == nullptr || !belt || belt->IsHolding() || belt->GetItems().empty())
        return false;
    table.Reset();
    table.recordTaken = true;
    table.specialItem = RefPtr<Item>(board->GetCarriedItem());
    // The belt's items go in last, so that the orders take them first: a belt item counts as
    // unused only when no order could use it at all.
    for (const RefPtr<Station>& station : board->GetStations()) {
        if (station.Get() != belt.Get())
            station->CollectItemTypes(table);
    }
    if (Item* hand = board->GetCarriedItem())
        table.Add(*hand);
    belt->CollectItemTypes(table);
    board->GetCustomersByTime(seated);
    for (Customer* customer : seated)
        customer->CanRobotServe(table);
    NoteSeatedNeeds();
    // Takes recorded up to here belong to seated customers, later ones to customers still to come;
    // this count is the border IsTaken is given below.
    const size_t takenBySeated = table.taken.size();
    int32_t asked = 0;
    for (const RefPtr<Customer>& customer : board->GetQueue()) {
        if (asked++ >= ComingKeepItems)
            break;
        customer->CanRobotServe(table);
    }
    // Only to make room for what a seated customer lacks.
    const int32_t absent = AbsentSeatedNeed();
    // The item waiting in the hand for room gives way first, unless a seated customer's order uses it.
    if (carried && absent != ItemTypeNone && !IsTaken(*carried, takenBySeated)) {
        table.Reset();
        GetItemCombiner().CreateItem(carried, absent);
        if (carried)
            carried->SetCoordSet("belt", "");
        return true;
    }
    Item* unused = nullptr;
    Item* comingOnly = nullptr;
    if (!seatedNeeds.empty()) {
        // The walk goes from the belt's start to its end and each match replaces the one before,
        // so the farthest is kept. Items the player points at or that a hold covers are passed
        // over, so that none vanishes under a click.
        for (const RefPtr<Item>& riding : belt->GetItems()) {
            if (belt->IsAimedAt(*riding))
                continue;
            if (!IsTaken(*riding, table.taken.size()))
                unused = riding.Get();
            else if (!IsTaken(*riding, takenBySeated))
                comingOnly = riding.Get();
        }
    }
    table.Reset();
    // The belt still owns the item, so the plain pointer outlives the emptied table. An item that
    // only customers to come would use goes only when the belt lacks a needed kind altogether.
    Item* cleared = unused != nullptr ? unused : absent != ItemTypeNone ? comingOnly : nullptr;
    if (cleared == nullptr)
        return false;
    belt->RemoveItem(*cleared, true);
    Glance(ClearGlanceTicks);
    return true;
}

void ChefTron::CollectItemTypes(AvailableItems& inventory)
{
    if (carried)
        inventory.Add(*carried);
}

bool ChefTron::GetDropDistance(Item& item, float& distanceSq)
{
    const float d = item.DistanceSqTo(FPoint(BodyX, BodyY));
    if (d >= BodyRadiusSq)
        return false;
    distanceSq = d;
    return true;
}

// Draw hides the carried item under the same waiting flag, so an item that is not shown cannot be
// taken either.
bool ChefTron::WaitsAtArmEnd() const
{
    return carried && progress >= static_cast<float>(GetBeltSpacing()) &&
           (board == nullptr || !board->IsWaitingFlagSet());
}

// Zero progress makes the arm idle again, so a following Update can fetch the next item.
RefPtr<Item> ChefTron::HandOverCarried()
{
    RefPtr<Item> taken = carried;
    carried = RefPtr<Item>();
    progress = 0.0f;
    return taken;
}

RefPtr<Item> ChefTron::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!WaitsAtArmEnd() || !carried->ContainsPoint(px, py))
        return RefPtr<Item>();
    return peekOnly ? carried : HandOverCarried();
}

RefPtr<Item> ChefTron::TakeItem(Item& key)
{
    if (!WaitsAtArmEnd() || carried.Get() != &key)
        return RefPtr<Item>();
    return HandOverCarried();
}

void ChefTron::DrawEyes(Graphics& g)
{
    // Values 0 to 16 map to cels 0 to 4, the last being the resting eyes.
    const int32_t cel = eyeValue / 4;
    if (IMAGE_CHEFTRONEYES != nullptr && cel >= 0 && cel < EyeCels)
        g.DrawImageCel(IMAGE_CHEFTRONEYES, EyesX, EyesY, cel);
}

void ChefTron::DrawBackground(Graphics& g)
{
    if (customPicture) {
        g.DrawImage(customPicture.get(), x, y);
        return;
    }
    if (IMAGE_CHEFTRON_LEFT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_LEFT, LeftX, LeftY);
    if (IMAGE_CHEFTRON_RIGHT != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_RIGHT, RightX, RightY);
    DrawEyes(g);
}

void ChefTron::Draw(Graphics& g)
{
    // The background holds the resting eyes.
    if (eyeValue / 4 != EyeRest / 4)
        DrawEyes(g);
    if (carried && (board == nullptr || !board->IsWaitingFlagSet()))
        carried->Draw(g);
}

} // namespace Vorn
