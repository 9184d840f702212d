#pragma once

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"

#include <cstdint>

namespace Vorn {

// The work station: a table that holds one item. Offering a second item combines the two, or
// swaps them when they do not combine.
class SandwichStation : public Station {
public:
    static constexpr int32_t HomeX = 567;
    static constexpr int32_t HomeY = 370;

    SandwichStation();
    ~SandwichStation() override;

    void Draw(Graphics& g) override;
    void Update() override;
    // Builds the glow picture once from the table picture.
    bool Init() override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    void Clear() override;
    // A sandwich lays out its layers again.
    void Refresh() override;
    // The held item flies in from the top left corner of the board.
    void LaunchItems() override;
    void DrawForeground(Graphics& g) override;
    // The shadow and the table, into the room picture.
    void DrawBackground(Graphics& g) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    void CollectItemTypes(AvailableItems& items) override;
    void CollectItems(std::vector<RefPtr<Item>>& items) override;
    RefPtr<Item> TakeItem(Item& key) override;
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    bool IsBusy() override;
    bool RemoveItem(Item& item, bool evenIfUnfinished) override;
    void SetPosition(int32_t newX, int32_t newY) override;

    // The item (or none) goes on the table; a flight in is over.
    void SetItem(Item* item);
    bool IsHighlighted() const;
    Item* GetItem() const { return held.Get(); }
    const ItemFlyMgr& GetFlights() const { return flights; }

private:
    RefPtr<Item> held;
    ItemFlyMgr flights;
};

} // namespace Vorn
