#pragma once

// Small helpers the machine and station tests share: items offered at a station, updates run
// by the tick, plates put together, an item that remembers where it was drawn, and the auto-send
// flag raised for a scope.
#include "game/board/Station.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/DinnerItem.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Vorn::test {

// An item of the type at the station's position (moved by dx, dy), as the hand offers it.
inline RefPtr<Item> ItemAt(const Station& station, int32_t type, int32_t dx = 0, int32_t dy = 0)
{
    RefPtr<Item> item(CreateItem(type));
    item->SetPosition(static_cast<float>(station.x + dx), static_cast<float>(station.y + dy));
    return item;
}

inline void Tick(Station& station, int32_t ticks)
{
    for (int32_t i = 0; i < ticks; ++i)
        station.Update();
}

inline RefPtr<DinnerItem> PlateOf(std::initializer_list<int32_t> parts)
{
    RefPtr<DinnerItem> plate(new DinnerItem());
    for (int32_t part : parts)
        plate->AddItem(*RefPtr<Item>(CreateItem(part)), false);
    return plate;
}

// An item that remembers the points it was drawn at.
class PlacedItem : public Item {
public:
    PlacedItem() : Item(ItemType::Bacon) {}
    void Draw(Graphics&) override { draws.push_back(FPoint { x, y }); }
    std::vector<FPoint> draws;
};

// Keeps the auto-send flag raised for a scope.
struct AutoSendScope {
    AutoSendScope() { AutoSendActive = true; }
    ~AutoSendScope() { AutoSendActive = false; }
};

} // namespace Vorn::test
