#pragma once

#include "game/items/core/Item.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>

namespace Vorn {

class Graphics;

// One item moving along a straight line. Between draws the item rests at the rest position, so
// that hit tests and the holder see it where it will land.
struct ItemFlight {
    int32_t duration = 0;
    // Drawn with the item's glow outline.
    bool glow = false;
    RefPtr<Item> item;
    FPoint from;
    FPoint to;
    FPoint rest;
    int32_t age = 0;
};

// Items flying in a straight line over a number of ticks (into an order bubble, from a machine to
// its tray), in the order they were added. The manager holds each item until its flight ends.
class ItemFlyMgr {
public:
    // At 10 pixels a tick, 3 ticks at least and maxTicks at most; the item is placed at the
    // destination at once. The flight lives until its duration has passed; the caller may set
    // its glow flag meanwhile.
    ItemFlight& AddFlight(Item& item, const FPoint& from, const FPoint& to, int32_t maxTicks);
    void Update();
    // Each item at its point of the line, then back to its rest position.
    void Draw(Graphics& g);
    bool IsFlying(const Item& item) const;
    void SetRestPosition(ItemFlight& flight, const FPoint& point);
    void Clear();

    bool IsEmpty() const { return flights.empty(); }
    const std::list<ItemFlight>& GetFlights() const { return flights; }

private:
    std::list<ItemFlight> flights;
};

} // namespace Vorn
