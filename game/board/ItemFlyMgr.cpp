/*
 * Moves items along straight lines, one list entry per flight. AddFlight places the item at its
 * destination at once, Update ages the entries and drops the finished ones, and Draw puts the item
 * at its point of the line just for the drawing. The point is worked out from the age each time.
 */
#include "game/board/ItemFlyMgr.h"

#include "game/items/dishes/ItemHelpers.h"

namespace Vorn {

namespace {

constexpr int32_t MinFlightTicks = 3;

} // namespace

ItemFlight& ItemFlyMgr::AddFlight(Item& item, const FPoint& from, const FPoint& to, int32_t maxTicks)
{
    ItemFlight flight;
    flight.duration = FlyDuration(from, to, MinFlightTicks, maxTicks);
    flight.item = &item;
    flight.from = from;
    flight.to = to;
    flight.rest = to;
    item.SetPosition(to.x, to.y);
    flights.push_back(flight);
    // List elements stay in place, so this reference outlives later additions and removals of
    // other flights.
    return flights.back();
}

void ItemFlyMgr::Update()
{
    for (auto it = flights.begin(); it != flights.end();) {
        ++it->age;
        if (it->age >= it->duration)
            it = flights.erase(it);
        else
            ++it;
    }
}

void ItemFlyMgr::Draw(Graphics& g)
{
    for (ItemFlight& flight : flights) {
        // A flight whose maximum was below 1 has no length: it shows at its end.
        const float t = flight.duration > 0 ? static_cast<float>(flight.age) / static_cast<float>(flight.duration) : 1.0f;
        Item& item = *flight.item;
        item.SetPosition(flight.from.x + (flight.to.x - flight.from.x) * t,
                         flight.from.y + (flight.to.y - flight.from.y) * t);
        if (flight.glow)
            item.DrawWithGlow(g);
        else
            item.DrawAll(g);
        // Outside Draw the item must stand at its rest position, which SetRestPosition may have
        // moved away from the line's end.
        item.SetPosition(flight.rest.x, flight.rest.y);
    }
}

bool ItemFlyMgr::IsFlying(const Item& item) const
{
    for (const ItemFlight& flight : flights) {
        if (flight.item.Get() == &item)
            return true;
    }
    return false;
}

void ItemFlyMgr::SetRestPosition(ItemFlight& flight, const FPoint& point)
{
    flight.rest = point;
    flight.item->SetPosition(point.x, point.y);
}

void ItemFlyMgr::Clear()
{
    flights.clear();
}

} // namespace Vorn
