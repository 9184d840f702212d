#pragma once

#include "game/board/KitchenRobots.h"
#include "game/board/Station.h"

#include "game/levels/SplinePath.h"

#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Vorn {

class ChefTron;
class FillingStation;

// The distance between the belt's items in path points, program-wide: 50 until a layout sets
// another, kept from level to level. It is also the robot's hand-over length and its idle wait in
// ticks.
int32_t GetBeltSpacing();
// Values of 0 or less change nothing.
void SetBeltSpacing(int32_t spacing);

// The conveyor belt: items ride a densely sampled path from the robot at its start toward its
// end, where they queue up a spacing apart. An item's place is its slot index into the path's
// points (-1 off the belt). The player takes items off, drops items onto a belt item to combine
// them, or into a free place behind the last item. Power-ups ride on belt items as marks.
class ConveyorBelt : public Station, public BeltControl {
public:
    static constexpr float Speed = 8.0f;
    // Drop points are looked for every this many path points.
    static constexpr int32_t DropStride = 20;
    // Squared distance of a drop point: 30 pixels.
    static constexpr float DropRadiusSq = 900.0f;
    // A drop beyond the last item reaches it when it is within this many points of the end.
    static constexpr int32_t TailReach = 200;
    static constexpr float TailRadiusSq = 2500.0f;
    // No free place this close to the end of the path.
    static constexpr int32_t EndMargin = 30;
    static constexpr int32_t MoneyPowerupMinItems = 10;
    // After a take the items queued behind the taken one stand still at least this long, even
    // when the robot needs the room, so that a quick next click finds the item it aims at; while
    // the pointer stays over the held items, up to the longest hold. An item the pointer comes onto
    // stands as long, and so the line behind it.
    static constexpr int32_t TakeHoldTicks = 30;
    static constexpr int32_t TakeHoldLongest = 150;
    // The pointer is over the belt within 40 pixels of its line (the square of the distance).
    static constexpr float PointerReachSq = 1600.0f;
    // Pixels between the pictures of two neighbours on the belt.
    static constexpr int32_t ItemGap = 4;

    ConveyorBelt();
    ~ConveyorBelt() override;

    void Draw(Graphics& g) override;
    // The countdowns, the belt's motion, then each item's own tick.
    void Update() override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void DebugDraw(Graphics& g) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    void CollectItemTypes(AvailableItems& items) override;
    void CollectItems(std::vector<RefPtr<Item>>& out) override;
    RefPtr<Item> TakeItem(Item& key) override;
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    bool RemoveItem(Item& item, bool evenIfUnfinished) override;
    // Keeps the board, whose pointer over the held items lengthens a hold, and finds the machines drawn
    // before the belt, behind its items.
    void OnAddedToBoard(Board& owner) override;

    // BeltControl. The Money power-up needs at least 10 riding items.
    bool OfferPowerup(int32_t kind, int32_t ticks) override;
    void ClearItems() override;

    void SetSource(ChefTron* robot) { source = robot; }
    // At path point 0, in front of every other item.
    void AddItemAtStart(Item& item);
    // Room for the robot to start another item.
    bool CanAcceptNewItem() const;
    // Room at the start for the item the robot hands over: its picture clear of the nearest item's.
    bool HasRoomAtStart(const Item& item) const;
    // How many items like this one, up to atMost, would find a place behind the belt's items once
    // they have closed up toward the end; 0 when the line would reach back to the start.
    int32_t PlacesLeft(const Item& like, int32_t atMost) const;
    // The farthest index at which an item behind the one ahead (at aheadIndex) keeps the spacing
    // and its picture clear of that one's by ItemGap pixels; below 0 when the belt has no such
    // place.
    int32_t PlaceBehind(const Item& behind, const Item& ahead, int32_t aheadIndex) const;
    // Whether the item, where it stands before the belt's start, has its picture clear of the
    // nearest belt item's.
    bool StandsClearOfLine(const Item& item) const;
    // One tick: items advance by the speed, each stopping where it keeps the spacing and its
    // picture clear of the one ahead (PlaceBehind), the farthest a spacing before the end; a
    // blocked item blocks all behind it. While a take's hold lasts, the queued items behind the
    // taken one stand still; it lasts until the robot needs room at the start, yet at least
    // TakeHoldTicks from its last take, and up to TakeHoldLongest while the pointer stays over
    // the held items. The aimed item stands too (and the robot waits when it stands at the start).
    void MoveItems();
    // Whether the items queued behind an item taken off the belt stand still.
    bool IsHolding() const { return holding; }
    // The belt item the pointer came onto, which stands while the pointer rests on it, up to
    // TakeHoldLongest; null when none.
    const Item* GetAimedItem() const { return aimed; }
    // Whether the player may be about to click the item: it lies under the pointer, or stands in
    // a hold.
    bool IsAimedAt(const Item& item);
    // The items by their y, then the fronts of the machines behind them where the two cross.
    void DrawItems(Graphics& g);

    // Front: nearest the start (smallest index). Indices strictly grow toward the back.
    const RecycledList<RefPtr<Item>>& GetItems() const { return items; }
    int32_t GetLength() const { return path.GetPointCount(); }

    SplinePath path;
    bool drawsItems = true;

private:
    bool DropDistanceAt(float px, float py, float& distanceSq) const;
    // A point's place along the axis the belt mostly runs on, growing in the direction it runs.
    float Along(float px, float py) const;
    // How far apart along the run an item and the one ahead of it stand when their pictures keep
    // ItemGap pixels between them.
    float GapBetween(const Item& behind, const Item& ahead) const;
    // The nearest drop point (every DropStride points) within reach; -1 when none.
    int32_t NearestDropIndex(float px, float py, float& distanceSq) const;
    bool PlaceItem(Item& offered, bool testOnly, RefPtr<Item>* outHand, float px, float py, bool allowFree);
    void RemoveEntry(RecycledList<RefPtr<Item>>::iterator at);
    void ReplaceEntry(RecycledList<RefPtr<Item>>::iterator at, Item& replacement);
    void PlaceAtIndex(Item& item, int32_t index);
    // The player took the item at the index: the items queued behind it hold their places, so
    // that the next click finds the item it aims at where the player saw it.
    void HoldBehind(int32_t index);
    // The robot waits with its item for room at the start, or the line stands back to the start.
    bool RobotNeedsRoom() const;
    // Whether the board's pointer rests over the belt's line where the held items stand.
    bool IsPointerOverHold() const;
    // The belt item under the point as a click there finds it; end() when none.
    RecycledList<RefPtr<Item>>::iterator FindItemAt(int32_t px, int32_t py);
    // Follows the pointer: an item it moves onto becomes the aimed one, for TakeHoldLongest at
    // most; an item that slides under a pointer at rest does not.
    void UpdateAim();
    // The item left the belt: it is no longer aimed at.
    void ForgetAim(const Item& item);

    // Over its items, the belt draws again the front of each machine they pass in front of.
    void DrawMachineFronts(Graphics& g);

    // Not owned; the robot that fills the belt, and the board the belt stands on.
    ChefTron* source = nullptr;
    Board* board = nullptr;
    RecycledList<RefPtr<Item>> items;
    // The items an update walks; empty between updates.
    std::vector<RefPtr<Item>> updating;
    // The same items, sorted by y before each draw.
    std::vector<Item*> drawList;
    // The machines before the belt in the board's drawing order.
    std::vector<RefPtr<FillingStation>> machinesBehind;
    // The hold after a take: the items from holdFrom up to (not including) holdIndex, the index
    // of the farthest item taken during it, stand still.
    bool holding = false;
    int32_t holdAge = 0;
    int32_t holdFrom = 0;
    int32_t holdIndex = 0;
    // The aimed item and how long it has stood; the last one whose time ran out, which the
    // pointer resting on it does not hold again. Both are on the belt or null.
    const Item* aimed = nullptr;
    int32_t aimAge = 0;
    const Item* aimSpent = nullptr;
    int32_t lastPointerX = 0;
    int32_t lastPointerY = 0;
};

} // namespace Vorn
