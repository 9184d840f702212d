#pragma once

#include "game/board/KitchenRobots.h"
#include "game/board/Station.h"

#include "game/levels/SplinePath.h"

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
    // When the player takes an item off the belt, the items behind it stand still this long
    // before they close the gap, so that a quick second click finds the item it aims at.
    static constexpr int32_t TakeHoldTicks = 50;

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
    // Finds the machines drawn before the belt, behind its items.
    void OnAddedToBoard(Board& board) override;

    // BeltControl. The Money power-up needs at least 10 riding items.
    bool OfferPowerup(int32_t kind, int32_t ticks) override;
    void ClearItems() override;

    void SetSource(ChefTron* robot) { source = robot; }
    // At path point 0, in front of every other item.
    void AddItemAtStart(Item& item);
    // Room for the robot to start another item.
    bool CanAcceptNewItem() const;
    // One tick: items advance by the speed, each stopping a spacing behind the one ahead and the
    // farthest a spacing before the end; a blocked item blocks all behind it, and while a take's
    // hold runs the items behind the taken one stand still.
    void MoveItems();
    // The items by their y, then the fronts of the machines behind them where the two cross.
    void DrawItems(Graphics& g);

    // Front: nearest the start (smallest index). Indices strictly grow toward the back.
    const std::list<RefPtr<Item>>& GetItems() const { return items; }
    int32_t GetLength() const { return path.GetPointCount(); }

    SplinePath path;
    bool drawsItems = true;

private:
    bool DropDistanceAt(float px, float py, float& distanceSq) const;
    // The nearest drop point (every DropStride points) within reach; -1 when none.
    int32_t NearestDropIndex(float px, float py, float& distanceSq) const;
    bool PlaceItem(Item& offered, bool testOnly, RefPtr<Item>* outHand, float px, float py, bool allowFree);
    void RemoveEntry(std::list<RefPtr<Item>>::iterator at);
    void ReplaceEntry(std::list<RefPtr<Item>>::iterator at, Item& replacement);
    void PlaceAtIndex(Item& item, int32_t index);
    // The player took the item at the index: what rides behind it holds its place for a while.
    void HoldBehind(int32_t index);

    // Over its items, the belt draws again the front of each machine they pass in front of.
    void DrawMachineFronts(Graphics& g);

    // Not owned; the robot that fills the belt.
    ChefTron* source = nullptr;
    std::list<RefPtr<Item>> items;
    // The items an update walks; empty between updates.
    std::vector<RefPtr<Item>> updating;
    // The same items, sorted by y before each draw.
    std::vector<Item*> drawList;
    // The machines before the belt in the board's drawing order.
    std::vector<RefPtr<FillingStation>> machinesBehind;
    // Ticks left of the hold after a take, and the index of the farthest item taken during it.
    int32_t holdTicks = 0;
    int32_t holdIndex = 0;
};

} // namespace Vorn
