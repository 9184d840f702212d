#include "game/board/stations/ConveyorBelt.h"

#include "game/board/Board.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/FillingStation.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t InitialBeltSpacing = 50;
int32_t beltSpacing = InitialBeltSpacing;

constexpr int32_t MoneyKind = 2;
constexpr int32_t TriangleCentreX = 420;
constexpr int32_t TriangleTop = 150;

float DistanceSq(float ax, float ay, float bx, float by)
{
    const float dx = ax - bx;
    const float dy = ay - by;
    return dx * dx + dy * dy;
}

// Where an item is measured for drops: its position moved by its type's copy-origin offset.
FPoint AnchorOf(const Item& item)
{
    const ItemCoords& coords = GetItemCoords(item.type);
    return FPoint(item.x + static_cast<float>(coords.copyOriginOffsetX), item.y + static_cast<float>(coords.copyOriginOffsetY));
}

} // namespace

int32_t GetBeltSpacing()
{
    return beltSpacing;
}

void SetBeltSpacing(int32_t spacing)
{
    if (spacing > 0)
        beltSpacing = spacing;
}

ConveyorBelt::ConveyorBelt()
{
    id = "belt";
}

ConveyorBelt::~ConveyorBelt() = default;

void ConveyorBelt::Draw(Graphics& g)
{
    if (drawsItems)
        DrawItems(g);
    if (IsBlinkOn() && IMAGE_TRIANGLE != nullptr) {
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 0));
        g.DrawImage(IMAGE_TRIANGLE, TriangleCentreX - IMAGE_TRIANGLE->GetWidth() / 2, TriangleTop);
        g.SetColorizeImages(false);
    }
}

void ConveyorBelt::Update()
{
    Station::Update();
    MoveItems();
    // The items as they stood, each held alive: an item's own tick must not disturb the walk. The
    // list is kept from tick to tick, so that a tick allocates nothing for it.
    updating.assign(items.begin(), items.end());
    for (const RefPtr<Item>& item : updating)
        item->Update();
    updating.clear();
}

void ConveyorBelt::MoveItems()
{
    const bool holding = holdTicks > 0;
    if (holding)
        --holdTicks;
    if (items.empty())
        return;
    const int32_t s = GetBeltSpacing();
    const int32_t n = path.GetPointCount();
    const auto step = static_cast<int32_t>(Speed);

    // From the farthest item toward the start: the first one with more than a spacing of room.
    int32_t limit = n - 1;
    auto movable = items.rbegin();
    for (; movable != items.rend(); ++movable) {
        if (limit - (*movable)->slotIndex > s)
            break;
        limit = (*movable)->slotIndex;
    }
    if (movable == items.rend())
        return;
    limit = movable == items.rbegin() ? n : (*std::prev(movable))->slotIndex;
    for (auto at = movable; at != items.rend(); ++at) {
        Item& item = **at;
        if (holding && item.slotIndex < holdIndex)
            break;
        int32_t index = item.slotIndex + step;
        if (limit - index < s)
            index = limit - s;
        index = std::max(index, 0);
        PlaceAtIndex(item, index);
        limit = index;
    }
}

void ConveyorBelt::PlaceAtIndex(Item& item, int32_t index)
{
    if (index >= 0 && index < path.GetPointCount()) {
        const SplinePath::Point point = path.GetPoint(index);
        item.SetPosition(point.x, point.y);
    }
    item.slotIndex = index;
}

void ConveyorBelt::HoldBehind(int32_t index)
{
    // A take during a hold widens the held stretch without lengthening the hold, so that a quick
    // run of takes cannot stop the belt for longer.
    if (holdTicks > 0) {
        holdIndex = std::max(holdIndex, index);
        return;
    }
    holdIndex = index;
    holdTicks = TakeHoldTicks;
}

bool ConveyorBelt::CanAcceptNewItem() const
{
    if (items.empty())
        return true;
    const int32_t s = GetBeltSpacing();
    return items.front()->slotIndex >= s || items.back()->slotIndex < path.GetPointCount() - 2 * s;
}

void ConveyorBelt::AddItemAtStart(Item& item)
{
    items.emplace_front(&item);
    drawList.push_back(&item);
    item.SetCoordSet("belt", "");
    PlaceAtIndex(item, 0);
}

void ConveyorBelt::RemoveEntry(std::list<RefPtr<Item>>::iterator at)
{
    const RefPtr<Item> item = *at;
    item->slotIndex = -1;
    item->SetCoordSet("", "belt");
    drawList.erase(std::remove(drawList.begin(), drawList.end(), item.Get()), drawList.end());
    items.erase(at);
}

void ConveyorBelt::ReplaceEntry(std::list<RefPtr<Item>>::iterator at, Item& replacement)
{
    Item& old = **at;
    replacement.slotIndex = old.slotIndex;
    replacement.SetPosition(old.x, old.y);
    old.slotIndex = -1;
    std::replace(drawList.begin(), drawList.end(), &old, &replacement);
    *at = RefPtr<Item>(&replacement);
}

void ConveyorBelt::ClearItems()
{
    items.clear();
    drawList.clear();
    holdTicks = 0;
}

int32_t ConveyorBelt::NearestDropIndex(float px, float py, float& distanceSq) const
{
    int32_t best = -1;
    for (int32_t i = 0; i < path.GetPointCount(); i += DropStride) {
        const SplinePath::Point point = path.GetPoint(i);
        const float d = DistanceSq(px, py, point.x, point.y);
        if (best < 0 || d < distanceSq) {
            best = i;
            distanceSq = d;
        }
    }
    return best;
}

bool ConveyorBelt::DropDistanceAt(float px, float py, float& distanceSq) const
{
    float d = 0.0f;
    const int32_t dropIndex = NearestDropIndex(px, py, d);
    if (!items.empty()) {
        const Item& back = *items.back();
        if (back.slotIndex < dropIndex && back.slotIndex + TailReach >= path.GetPointCount()) {
            const float toBack = back.DistanceSqTo(FPoint(px, py));
            if (toBack >= TailRadiusSq)
                return false;
            distanceSq = toBack;
            return true;
        }
    }
    if (dropIndex < 0 || d >= DropRadiusSq)
        return false;
    distanceSq = d;
    return true;
}

bool ConveyorBelt::GetDropDistance(Item& item, float& distanceSq)
{
    if (!item.IsDroppable())
        return false;
    if (DropDistanceAt(item.x, item.y, distanceSq))
        return true;
    const FPoint anchor = AnchorOf(item);
    if (anchor.x == item.x && anchor.y == item.y)
        return false;
    return DropDistanceAt(anchor.x, anchor.y, distanceSq);
}

bool ConveyorBelt::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (!item.IsDroppable())
        return false;
    const FPoint anchor = AnchorOf(item);
    const bool atPosition = anchor.x == item.x && anchor.y == item.y;
    if (PlaceItem(item, testOnly, outHand, anchor.x, anchor.y, atPosition))
        return true;
    if (atPosition)
        return false;
    return PlaceItem(item, testOnly, outHand, item.x, item.y, true);
}

bool ConveyorBelt::PlaceItem(Item& offered, bool testOnly, RefPtr<Item>* outHand, float px, float py, bool allowFree)
{
    const int32_t s = GetBeltSpacing();
    const int32_t n = path.GetPointCount();
    float pointDistance = 0.0f;
    int32_t i = NearestDropIndex(px, py, pointDistance);
    if (i < 0 || pointDistance >= DropRadiusSq)
        return false;

    auto a = std::find_if(items.begin(), items.end(), [i](const RefPtr<Item>& item) { return item->slotIndex >= i; });
    auto b = a != items.begin() ? std::prev(a) : items.end();
    auto candidate = items.end();
    float candidateDistance = 1000000.0f;
    int32_t frontLimit = 100000;
    int32_t backIndex = -100000;

    if (a != items.end()) {
        if ((*a)->Overlaps(offered, 0)) {
            candidate = a;
            candidateDistance = (*a)->DistanceSqTo(FPoint(px, py));
        }
        frontLimit = (*a)->slotIndex;
        if ((*a)->slotIndex - i < s)
            i = (*a)->slotIndex - s;
    }
    if (b != items.end()) {
        if ((*b)->Overlaps(offered, 0) && (*b)->DistanceSqTo(FPoint(px, py)) < candidateDistance)
            candidate = b;
        backIndex = (*b)->slotIndex;
        if (i - (*b)->slotIndex < s) {
            if (frontLimit - (*b)->slotIndex >= 2 * s)
                i = (*b)->slotIndex + s;
            else
                allowFree = false;
        }
    } else {
        // Before every belt item the item on the robot's arm stands behind, a spacing back.
        const auto progress = static_cast<int32_t>(source != nullptr ? source->GetProgress() : 0.0f);
        if (i < progress) {
            if (s + frontLimit - progress >= 2 * s)
                i = progress;
            else
                allowFree = false;
        }
    }

    BoardLesson* tutorial = GetBoardTutorial();
    if (candidate != items.end()) {
        const RefPtr<Item> there = *candidate;
        if (tutorial != nullptr && !tutorial->AllowsItemType(there->type))
            return false;
        RefPtr<Item> combined;
        if (CombineItems(offered, *there, testOnly, combined)) {
            if (testOnly) {
                if (outHand != nullptr)
                    *outHand = there;
                return true;
            }
            ReplaceEntry(candidate, *combined);
            if (outHand != nullptr) {
                *outHand = combined;
                HoldBehind(combined->slotIndex);
                RemoveEntry(candidate);
            }
            return true;
        }
    }

    if (backIndex >= 0 || i < 0 || i >= n - EndMargin || !allowFree)
        return false;
    if (outHand != nullptr)
        *outHand = nullptr;
    if (testOnly)
        return true;
    if (tutorial != nullptr && !tutorial->AllowsItemType(ItemTypeNone))
        return false;
    blinkCount = 0;
    PlaceAtIndex(offered, i);
    items.emplace(a, &offered);
    drawList.push_back(&offered);
    offered.SetCoordSet("belt", "");
    return true;
}

void ConveyorBelt::CollectItemTypes(AvailableItems& table)
{
    for (const RefPtr<Item>& item : items)
        table.Add(*item);
}

void ConveyorBelt::CollectItems(std::vector<RefPtr<Item>>& out)
{
    out.insert(out.end(), items.begin(), items.end());
}

RefPtr<Item> ConveyorBelt::TakeItem(Item& key)
{
    auto at = std::find_if(items.begin(), items.end(), [&key](const RefPtr<Item>& item) { return item.Get() == &key; });
    BoardLesson* tutorial = GetBoardTutorial();
    if (at == items.end() || (tutorial != nullptr && !tutorial->AllowsItemType(key.type)))
        return RefPtr<Item>();
    RefPtr<Item> taken = *at;
    HoldBehind(taken->slotIndex);
    RemoveEntry(at);
    return taken;
}

RefPtr<Item> ConveyorBelt::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    auto best = items.end();
    bool bestOpaque = false;
    for (auto at = items.begin(); at != items.end(); ++at) {
        Item& item = **at;
        if (!item.ContainsPoint(px, py))
            continue;
        const bool opaque = item.HitTest(px, py);
        if (best == items.end() || (opaque && !bestOpaque) || (opaque == bestOpaque && item.y > (*best)->y)) {
            best = at;
            bestOpaque = opaque;
        }
    }
    // An item a lesson step keeps on the belt is neither handed out nor shown as takeable.
    BoardLesson* tutorial = GetBoardTutorial();
    if (best == items.end() || (tutorial != nullptr && !tutorial->AllowsItemType((*best)->type)))
        return RefPtr<Item>();
    RefPtr<Item> taken = *best;
    if (!peekOnly) {
        HoldBehind(taken->slotIndex);
        RemoveEntry(best);
    }
    return taken;
}

bool ConveyorBelt::RemoveItem(Item& item, bool)
{
    auto at = std::find_if(items.begin(), items.end(), [&item](const RefPtr<Item>& riding) { return riding.Get() == &item; });
    if (at == items.end())
        return false;
    RemoveEntry(at);
    return true;
}

bool ConveyorBelt::OfferPowerup(int32_t kind, int32_t ticks)
{
    if (kind == MoneyKind && static_cast<int32_t>(items.size()) < MoneyPowerupMinItems)
        return false;
    // Counted, then found again by its place among them: an offer made while the level runs
    // allocates nothing.
    const auto eligible = [](const Item& item) {
        return item.powerupCount == 0 && GetItemCoords(item.type).allowPowerup;
    };
    uint32_t count = 0;
    for (const RefPtr<Item>& item : items)
        count += eligible(*item) ? 1u : 0u;
    if (count == 0)
        return false;
    uint32_t place = static_cast<uint32_t>(Rand()) % count;
    for (const RefPtr<Item>& item : items) {
        if (!eligible(*item))
            continue;
        if (place == 0) {
            item->AddPowerup(kind, ticks);
            break;
        }
        --place;
    }
    return true;
}

void ConveyorBelt::DrawItems(Graphics& g)
{
    Board* board = source != nullptr ? source->board : nullptr;
    if (board != nullptr && board->IsWaitingFlagSet())
        return;
    std::stable_sort(drawList.begin(), drawList.end(), [](const Item* a, const Item* b) { return a->y < b->y; });
    for (Item* item : drawList)
        item->Draw(g);
    DrawMachineFronts(g);
    if ((source == nullptr || !source->HasCustomPicture()) && IMAGE_CHEFTRON_MASK != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_MASK, 0, 59);
}

void ConveyorBelt::DrawMachineFronts(Graphics& g)
{
    for (const RefPtr<FillingStation>& machine : machinesBehind) {
        Rect machineRect;
        machine->GetRect(machineRect);
        for (Item* item : drawList) {
            Rect itemRect;
            item->GetHitRect(itemRect);
            const Rect crossing = machineRect.Intersection(itemRect);
            if (crossing.width <= 0 || crossing.height <= 0)
                continue;
            g.PushState();
            g.ClipRect(crossing);
            machine->DrawFrontLayers(g);
            g.PopState();
        }
    }
}

void ConveyorBelt::OnAddedToBoard(Board& board)
{
    machinesBehind.clear();
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (station.Get() == this)
            break;
        if (auto* machine = dynamic_cast<FillingStation*>(station.Get()))
            machinesBehind.emplace_back(machine);
    }
}

void ConveyorBelt::DebugDraw(Graphics& g)
{
    for (Item* item : drawList)
        item->DebugDraw(g);
}

} // namespace Vorn
