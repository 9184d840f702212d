/*
 * Carries items along a curve and lets the player take, combine and lay down items on it. Places
 * are indexes into the path, growing from start to end; items is kept in that order, front nearest
 * the start, while drawList holds the same items unowned in drawing order. Each tick moves the
 * line from its far end backward, so that an item is bounded by the one ahead. Taking an item
 * starts a hold that keeps the items queued behind it still for a time. Every change to the line
 * must keep items, drawList and the aim pointers in step.
 */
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
#include <cmath>
#include <cstddef>
#include <iterator>

namespace Vorn {

namespace {

constexpr int32_t InitialBeltSpacing = 50;
// One value for every belt and for the robot's arm: the least number of path points between
// neighbours, and the progress at which the arm's trip ends.
int32_t beltSpacing = InitialBeltSpacing;

// OfferPowerup turns this kind down while the belt holds fewer than MoneyPowerupMinItems items.
constexpr int32_t MoneyKind = 2;
constexpr int32_t TriangleCentreX = 420;
constexpr int32_t TriangleTop = 150;

// Left squared, as the results are compared with squared radii.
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
    // Zero and negative values are ignored; the robot divides by the spacing to place its item on
    // the arm.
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
    // An item that left the belt during the walk may be released only here.
    updating.clear();
}

// Settles the hold and the aim first, since both decide which items stand still, then skips the
// queued items at the far end and moves the rest.
void ConveyorBelt::MoveItems()
{
    if (holding) {
        // The hold starts at the rearmost item it still holds: items riding up from the start
        // behind that one ride on. It ends with its last item, or when the robot needs the room.
        const auto rearmost = std::find_if(items.begin(), items.end(), [this](const RefPtr<Item>& item) {
            return item->slotIndex >= holdFrom && item->slotIndex < holdIndex;
        });
        // The held stretch runs from holdFrom up to, but not including, holdIndex, the place of
        // the taken item. Raising holdFrom to the rearmost held item keeps later arrivals out of
        // it.
        if (rearmost != items.end())
            holdFrom = (*rearmost)->slotIndex;
        holdAge = std::min(holdAge + 1, TakeHoldLongest);
        // A hold with items left in it lasts at least TakeHoldTicks. After that it goes on while
        // the robot has room, or, when it has none, while the pointer stays near and
        // TakeHoldLongest is not reached.
        holding = rearmost != items.end() &&
                  (holdAge < TakeHoldTicks || !RobotNeedsRoom() || (holdAge < TakeHoldLongest && IsPointerOverHold()));
    }
    UpdateAim();
    if (items.empty())
        return;
    const int32_t s = GetBeltSpacing();
    const int32_t n = path.GetPointCount();
    const auto step = static_cast<int32_t>(Speed);

    // From the farthest item toward the start: the first one with room to move on, the farthest
    // more than a spacing from the end.
    const Item* ahead = nullptr;
    auto movable = items.rbegin();
    for (; movable != items.rend(); ++movable) {
        // With 400 points and a spacing of 50, the farthest item counts as arrived from index 349
        // on, while the move below may take it to 350 at most.
        const int32_t bound = ahead != nullptr ? PlaceBehind(**movable, *ahead, ahead->slotIndex) : n - 1 - s;
        if ((*movable)->slotIndex < bound)
            break;
        ahead = movable->Get();
    }
    for (auto at = movable; at != items.rend(); ++at) {
        Item& item = **at;
        // A held item still becomes the one ahead for the next, so the items behind close up to it
        // instead of passing through.
        const bool held = (holding && item.slotIndex >= holdFrom && item.slotIndex < holdIndex) || &item == aimed;
        if (!held) {
            const int32_t reach = ahead != nullptr ? PlaceBehind(item, *ahead, ahead->slotIndex) : n - s;
            // An item nearer than its place (a dish grown on the belt) waits rather than sliding back.
            PlaceAtIndex(item, std::max(std::min(item.slotIndex + step, reach), item.slotIndex));
        }
        ahead = &item;
    }
}

// An index outside the path is recorded, but the picture stays where it was.
void ConveyorBelt::PlaceAtIndex(Item& item, int32_t index)
{
    if (index >= 0 && index < path.GetPointCount()) {
        const SplinePath::Point point = path.GetPoint(index);
        item.SetPosition(point.x, point.y);
    }
    item.slotIndex = index;
}

// Call it while the taken item is still in the list, because the walk starts from its entry. With
// narrow items queued at 100, 150 and 200 and a spacing of 50, taking the one at 200 holds the
// stretch from 100 up to 200. When nothing is queued behind, a new stretch is empty and the next
// MoveItems ends it.
void ConveyorBelt::HoldBehind(int32_t index)
{
    // The items right behind the taken one that stand queued at their places hold them; items
    // still riding up from the start queue behind those.
    auto at = std::find_if(items.begin(), items.end(), [index](const RefPtr<Item>& item) { return item->slotIndex == index; });
    int32_t from = index;
    while (at != items.end() && at != items.begin()) {
        const auto behind = std::prev(at);
        if ((*behind)->slotIndex < PlaceBehind(**behind, **at, (*at)->slotIndex))
            break;
        from = (*behind)->slotIndex;
        at = behind;
    }
    // A take during a hold widens the held stretch, and its least time starts again: the hold may
    // have outlasted that time while the robot had room, and the next click aims at where the
    // items stand now.
    if (holding) {
        holdFrom = std::min(holdFrom, from);
        holdIndex = std::max(holdIndex, index);
    } else {
        holding = true;
        holdFrom = from;
        holdIndex = index;
    }
    holdAge = 0;
}

bool ConveyorBelt::IsPointerOverHold() const
{
    if (board == nullptr)
        return false;
    float distanceSq = 0.0f;
    const int32_t at = NearestDropIndex(static_cast<float>(board->mouseX), static_cast<float>(board->mouseY), distanceSq);
    // Within a spacing of the held stretch: the taken item's place and the items behind it.
    const int32_t s = GetBeltSpacing();
    // For a stretch from 100 to 200 and a spacing of 50, the pointer counts between 50 and 250, if
    // it is also close enough to the path. An empty path gives -1 and fails the first test.
    return at >= 0 && distanceSq < PointerReachSq && at >= holdFrom - s && at <= holdIndex + s;
}

// Keeps the item under the pointer still, so that a click does not miss it, but only for a limited
// time.
void ConveyorBelt::UpdateAim()
{
    if (board == nullptr)
        return;
    const bool moved = board->mouseX != lastPointerX || board->mouseY != lastPointerY;
    lastPointerX = board->mouseX;
    lastPointerY = board->mouseY;
    const auto under = FindItemAt(board->mouseX, board->mouseY);
    const Item* pointed = under != items.end() ? under->Get() : nullptr;
    if (pointed != aimed) {
        aimed = nullptr;
        // The pointer must have moved: an item that merely rides under a resting pointer is not
        // stopped. One whose time has run out is not aimed at again while aimSpent names it.
        if (pointed != nullptr && pointed != aimSpent && moved) {
            aimed = pointed;
            aimAge = 0;
        }
    }
    // Without this limit a pointer left on an item would block the line behind it for good.
    if (aimed != nullptr && ++aimAge >= TakeHoldLongest) {
        aimSpent = aimed;
        aimed = nullptr;
    }
}

// Both are plain pointers that keep nothing alive. Left in place after the item is gone, one could
// match a new item at the same address.
void ConveyorBelt::ForgetAim(const Item& item)
{
    if (aimed == &item)
        aimed = nullptr;
    if (aimSpent == &item)
        aimSpent = nullptr;
}

// The last test asks the pointer directly, which also finds an item whose aim has run out or that
// rode under a resting pointer.
bool ConveyorBelt::IsAimedAt(const Item& item)
{
    if (&item == aimed || (holding && item.slotIndex >= holdFrom && item.slotIndex < holdIndex))
        return true;
    if (board == nullptr)
        return false;
    const auto under = FindItemAt(board->mouseX, board->mouseY);
    return under != items.end() && under->Get() == &item;
}

bool ConveyorBelt::RobotNeedsRoom() const
{
    if (items.empty())
        return false;
    const int32_t s = GetBeltSpacing();
    const Item* waiting = source != nullptr ? source->GetCarried() : nullptr;
    // A non-null waiting item implies a source. The progress test leaves out an item still under
    // way on the arm, which needs no room yet.
    if (waiting != nullptr && source->GetProgress() >= static_cast<float>(s) && !HasRoomAtStart(*waiting))
        return true;
    // The line reaches back to the start and stands there.
    const Item& front = *items.front();
    if (front.slotIndex >= s)
        return false;
    // A front item inside the held stretch blocks the start by the hold itself; otherwise it
    // blocks only when it already stands at its place behind the next one.
    if (front.slotIndex >= holdFrom && front.slotIndex < holdIndex)
        return true;
    const auto next = std::next(items.begin());
    return next != items.end() && front.slotIndex >= PlaceBehind(front, **next, (*next)->slotIndex);
}

// Measures along the axis on which the path's ends lie farther apart, signed so that values grow
// toward the end. For a belt running from x 700 to x 100 the sign is -1, and -100 at the end is
// greater than -700 at the start.
float ConveyorBelt::Along(float px, float py) const
{
    const int32_t n = path.GetPointCount();
    if (n < 2)
        return px;
    const SplinePath::Point start = path.GetPoint(0);
    const SplinePath::Point end = path.GetPoint(n - 1);
    const bool alongX = std::fabs(end.x - start.x) >= std::fabs(end.y - start.y);
    const float sign = (alongX ? end.x - start.x : end.y - start.y) >= 0.0f ? 1.0f : -1.0f;
    return (alongX ? px : py) * sign;
}

// The distance two positions need so that the pictures do not touch. If the one behind reaches 30
// forward and the one ahead 20 backward, it is 50 plus ItemGap.
float ConveyorBelt::GapBetween(const Item& behind, const Item& ahead) const
{
    // How far an item's picture reaches from its position, backward and forward along the run.
    const auto reach = [this](const Item& item, float& back, float& front) {
        Rect picture;
        item.GetHitRect(picture);
        const float at = Along(item.x, item.y);
        const float first = Along(static_cast<float>(picture.x), static_cast<float>(picture.y));
        const float second = Along(static_cast<float>(picture.x + picture.width), static_cast<float>(picture.y + picture.height));
        // Clamped at zero, so a picture lying wholly to one side of its position does not shorten
        // the gap.
        back = std::max(at - std::min(first, second), 0.0f);
        front = std::max(std::max(first, second) - at, 0.0f);
    };
    float behindBack = 0.0f;
    float behindFront = 0.0f;
    float aheadBack = 0.0f;
    float aheadFront = 0.0f;
    reach(behind, behindBack, behindFront);
    reach(ahead, aheadBack, aheadFront);
    return behindFront + aheadBack + static_cast<float>(ItemGap);
}

// The farthest index at which one item may stand behind another, by both spacing and picture size.
// Callers take a negative answer to mean that there is no room.
int32_t ConveyorBelt::PlaceBehind(const Item& behind, const Item& ahead, int32_t aheadIndex) const
{
    int32_t index = aheadIndex - GetBeltSpacing();
    const int32_t n = path.GetPointCount();
    if (n < 2 || aheadIndex < 0 || aheadIndex >= n)
        return index;
    const float needed = GapBetween(behind, ahead);
    const SplinePath::Point aheadPoint = path.GetPoint(aheadIndex);
    const float aheadAt = Along(aheadPoint.x, aheadPoint.y);
    // Starts a spacing back and gives way point by point: with the item ahead at 200 and a spacing
    // of 50, 150 is tried first, then 149 and so on. If no point is far enough, the index ends at
    // -1.
    for (; index >= 0; --index) {
        const SplinePath::Point point = path.GetPoint(index);
        if (aheadAt - Along(point.x, point.y) >= needed)
            break;
    }
    return index;
}

// Compares positions instead of indexes, so it also serves an item on the robot's arm, which has
// no place on the path.
bool ConveyorBelt::StandsClearOfLine(const Item& item) const
{
    if (items.empty())
        return true;
    const Item& front = *items.front();
    return Along(front.x, front.y) - Along(item.x, item.y) >= GapBetween(item, front);
}

bool ConveyorBelt::HasRoomAtStart(const Item& item) const
{
    return items.empty() || PlaceBehind(item, *items.front(), items.front()->slotIndex) >= 0;
}

// Lays out the closed-up line without moving anything, then adds copies of the given item behind
// it. With 400 points, a spacing of 50 and three narrow items, these stand at 350, 300 and 250,
// which leaves 200, 150, 100, 50 and 0: five places, if atMost allows.
int32_t ConveyorBelt::PlacesLeft(const Item& like, int32_t atMost) const
{
    // Where each item stops once the line has closed up: the farthest a spacing before the end,
    // every other one behind the one ahead of it.
    int32_t at = path.GetPointCount() - GetBeltSpacing();
    const Item* ahead = nullptr;
    for (auto item = items.rbegin(); item != items.rend() && at >= 0; ++item) {
        if (ahead != nullptr)
            at = PlaceBehind(**item, *ahead, at);
        ahead = item->Get();
    }
    int32_t places = 0;
    while (places < atMost && at >= 0) {
        // On an empty belt there is nothing to stand behind, so the first copy takes the farthest
        // place itself.
        if (ahead != nullptr)
            at = PlaceBehind(like, *ahead, at);
        if (at < 0)
            break;
        ahead = &like;
        ++places;
    }
    return places;
}

// A quick test by index, made before the robot picks an item. With 400 points and a spacing of 50,
// the front item must have reached 50, or the farthest must still be short of 300, so that the
// line is yet to move up. Picture sizes are checked later by HasRoomAtStart.
bool ConveyorBelt::CanAcceptNewItem() const
{
    if (items.empty())
        return true;
    const int32_t s = GetBeltSpacing();
    return items.front()->slotIndex >= s || items.back()->slotIndex < path.GetPointCount() - 2 * s;
}

// Index 0 at the front keeps the list in order. Check HasRoomAtStart first, as nothing here looks
// for room.
void ConveyorBelt::AddItemAtStart(Item& item)
{
    items.emplace_front(&item);
    drawList.push_back(&item);
    item.SetCoordSet("belt", "");
    PlaceAtIndex(item, 0);
}

void ConveyorBelt::RemoveEntry(RecycledList<RefPtr<Item>>::iterator at)
{
    // This reference keeps the item alive until its plain pointer is out of drawList and its entry
    // is erased.
    const RefPtr<Item> item = *at;
    ForgetAim(*item);
    item->slotIndex = -1;
    item->SetCoordSet("", "belt");
    drawList.erase(std::remove(drawList.begin(), drawList.end(), item.Get()), drawList.end());
    items.erase(at);
}

void ConveyorBelt::ReplaceEntry(RecycledList<RefPtr<Item>>::iterator at, Item& replacement)
{
    Item& old = **at;
    // Read before the entry changes: the old item loses its index, and may be released when the
    // entry lets go of it.
    const int32_t index = old.slotIndex;
    // A dish on the belt may take the dropped item in and replace itself; and once combined, the
    // old item stands where its dish lays it out, no longer at its place on the belt.
    if (&old != &replacement) {
        ForgetAim(old);
        old.slotIndex = -1;
        std::replace(drawList.begin(), drawList.end(), &old, &replacement);
        *at = RefPtr<Item>(&replacement);
    }
    PlaceAtIndex(replacement, index);
}

// Drops the aim pointers along with the items they could point to, and ends the hold, which has
// nothing left to keep still.
void ConveyorBelt::ClearItems()
{
    items.clear();
    drawList.clear();
    holding = false;
    aimed = nullptr;
    aimSpent = nullptr;
}

// Looks at every DropStride-th point only, so the answer is a multiple of that stride. An empty
// path gives -1 and leaves distanceSq untouched, which is why callers set it beforehand.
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
        // Beyond the farthest item, when that item is within TailReach of the end, a drop is
        // measured to the item and not to the path. If it is too far from the item it is refused,
        // even when the path itself is near.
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
    // The item's own position is tried first and its anchor only if that fails; when both are the
    // same point, a second try would change nothing.
    if (DropDistanceAt(item.x, item.y, distanceSq))
        return true;
    const FPoint anchor = AnchorOf(item);
    if (anchor.x == item.x && anchor.y == item.y)
        return false;
    return DropDistanceAt(anchor.x, anchor.y, distanceSq);
}

// Tries the anchor first, where the item may only combine with one on the belt, unless anchor and
// position coincide. Laying it down on a free place is left to the try at its own position.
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

// Looks for the belt items on either side of the drop, combines with the nearer one that overlaps,
// and otherwise lays the item down if allowFree still holds. With testOnly the belt is left
// unchanged.
bool ConveyorBelt::PlaceItem(Item& offered, bool testOnly, RefPtr<Item>* outHand, float px, float py, bool allowFree)
{
    const int32_t s = GetBeltSpacing();
    const int32_t n = path.GetPointCount();
    float pointDistance = 0.0f;
    int32_t i = NearestDropIndex(px, py, pointDistance);
    if (i < 0 || pointDistance >= DropRadiusSq)
        return false;

    // Since the list is ordered by index, a is the first item at or past the drop point and b the
    // one just before it; either may be end().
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
        // Moves the place back toward the start until the offered picture clears the item ahead.
        i = std::min(i, PlaceBehind(offered, **a, (*a)->slotIndex));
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
            // With a spacing of 50, progress 30 and the next item at 80, 50 + 80 - 30 makes 100,
            // just enough: the item goes to 30. With the next item at 79 there is no free place.
            if (s + frontLimit - progress >= 2 * s)
                i = progress;
            else
                allowFree = false;
        }
    }

    BoardLesson* tutorial = GetBoardTutorial();
    if (candidate != items.end()) {
        // Holds the belt item alive, since its entry may soon be given to the combined dish.
        const RefPtr<Item> there = *candidate;
        if (tutorial != nullptr && !tutorial->AllowsItemType(there->type))
            return false;
        RefPtr<Item> combined;
        if (CombineItems(offered, *there, testOnly, combined)) {
            // A test reports the belt item that would take the drop, without combining anything.
            if (testOnly) {
                if (outHand != nullptr)
                    *outHand = there;
                return true;
            }
            // The order matters: this gives the dish the old index, HoldBehind needs that index
            // and the entry, and RemoveEntry clears both. With outHand given, the dish ends in the
            // hand and not on the belt.
            ReplaceEntry(candidate, *combined);
            if (outHand != nullptr) {
                *outHand = combined;
                HoldBehind(combined->slotIndex);
                RemoveEntry(candidate);
            }
            return true;
        }
    }

    // A free item is laid down only where no belt item rides nearer the start, and not within
    // EndMargin points of the end.
    if (backIndex >= 0 || i < 0 || i >= n - EndMargin || !allowFree)
        return false;
    if (outHand != nullptr)
        *outHand = nullptr;
    if (testOnly)
        return true;
    // A lesson can forbid laying an item on an empty place; ItemTypeNone stands for there being no
    // item to combine with.
    if (tutorial != nullptr && !tutorial->AllowsItemType(ItemTypeNone))
        return false;
    blinkCount = 0;
    PlaceAtIndex(offered, i);
    // Inserted before the first item past the drop point, which keeps the list in path order.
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

// Gives an empty reference when the item is not on the belt or a lesson keeps it there. HoldBehind
// comes before RemoveEntry, which resets the index it needs.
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

// Pictures can overlap. One with an opaque pixel under the point wins over one hit only in its
// bounds; between equals the greater y wins, as that one is drawn later and lies in front.
RecycledList<RefPtr<Item>>::iterator ConveyorBelt::FindItemAt(int32_t px, int32_t py)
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
    return best;
}

RefPtr<Item> ConveyorBelt::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    const auto best = FindItemAt(px, py);
    // An item a lesson step keeps on the belt is neither handed out nor shown as takeable.
    BoardLesson* tutorial = GetBoardTutorial();
    if (best == items.end() || (tutorial != nullptr && !tutorial->AllowsItemType((*best)->type)))
        return RefPtr<Item>();
    RefPtr<Item> taken = *best;
    // A peek only tells what a click would take: it starts no hold and leaves the item on the
    // belt.
    if (!peekOnly) {
        HoldBehind(taken->slotIndex);
        RemoveEntry(best);
    }
    return taken;
}

// Starts no hold, unlike a take by the player, so the items behind can close the gap at once.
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
    // The cast to unsigned keeps the remainder from being negative. With three eligible items and
    // a place of 1, the walk skips one and gives the powerup to the second.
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
    Board* owner = source != nullptr ? source->board : nullptr;
    // During the waiting flag no items are drawn, nor the machine fronts and the mask that lie
    // over them.
    if (owner != nullptr && owner->IsWaitingFlagSet())
        return;
    // By y, the earlier of two at one y first: an insertion sort in place keeps that order without
    // the buffer std::stable_sort takes, and the list comes nearly sorted from the frame before.
    for (size_t i = 1; i < drawList.size(); ++i) {
        Item* item = drawList[i];
        size_t at = i;
        for (; at > 0 && item->y < drawList[at - 1]->y; --at)
            drawList[at] = drawList[at - 1];
        drawList[at] = item;
    }
    for (Item* item : drawList)
        item->Draw(g);
    // Goes after all the items, so that the parts in front cover them; the mask of the robot's
    // standard picture comes last and is left out when a custom picture is set.
    DrawMachineFronts(g);
    if ((source == nullptr || !source->HasCustomPicture()) && IMAGE_CHEFTRON_MASK != nullptr)
        g.DrawImage(IMAGE_CHEFTRON_MASK, 0, 59);
}

// Draws the front layers again over items that cross a machine, so those items seem to pass behind
// it. Clipping to the crossing leaves the rest of the picture as it was.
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
            // The saved state takes the clip away again, or later drawing would stay cut to this
            // crossing.
            g.PushState();
            g.ClipRect(crossing);
            machine->DrawFrontLayers(g);
            g.PopState();
        }
    }
}

// Collects only the filling stations listed before the belt on the board, stopping at the belt
// itself. One added afterwards is not noticed until this runs again.
void ConveyorBelt::OnAddedToBoard(Board& owner)
{
    board = &owner;
    machinesBehind.clear();
    for (const RefPtr<Station>& station : owner.GetStations()) {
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
