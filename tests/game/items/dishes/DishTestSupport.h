#pragma once

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Small helpers the dish class tests share: building a dish from a type list, reading its parts
// back, and a coordinates table installed for one test.
namespace Vorn::DishTestSupport {

// Each type added in order, through the dish's rules when withTest is set.
template <typename Dish>
RefPtr<Dish> BuildDish(RefPtr<Dish> dish, const std::vector<int32_t>& types, bool withTest = false)
{
    for (int32_t t : types) {
        RefPtr<Item> part(CreateItem(t));
        dish->AddItem(*part, withTest);
    }
    return dish;
}

// One field of every part, in the parts' order.
template <typename T>
std::vector<T> PartValues(const ComplexItem& dish, T Item::*field)
{
    std::vector<T> values;
    for (const RefPtr<Item>& child : dish.children)
        values.push_back((*child).*field);
    return values;
}

inline std::vector<int32_t> PartTypes(const ComplexItem& dish)
{
    return PartValues(dish, &Item::type);
}

inline std::vector<int32_t> PartPictures(const ComplexItem& dish)
{
    return PartValues(dish, &Item::displayType);
}

inline std::vector<int32_t> PartLayers(const ComplexItem& dish)
{
    return PartValues(dish, &Item::layer);
}

struct Spot {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Spot& other) const { return x == other.x && y == other.y; }
};

inline std::ostream& operator<<(std::ostream& out, const Spot& spot)
{
    return out << "(" << spot.x << ", " << spot.y << ")";
}

inline std::vector<Spot> PartSpots(const ComplexItem& dish)
{
    std::vector<Spot> spots;
    for (const RefPtr<Item>& child : dish.children)
        spots.push_back({child->x, child->y});
    return spots;
}

// A coordinates table that the dishes read while the scope lives.
class CoordsScope {
public:
    CoordsScope() { SetItemCoordsTable(&table); }
    ~CoordsScope() { SetItemCoordsTable(nullptr); }
    CoordsScope(const CoordsScope&) = delete;
    CoordsScope& operator=(const CoordsScope&) = delete;

    ItemCoords& Edit(int32_t type) { return *table.Edit(type); }
    void SetSub(int32_t type, const std::string& name, const ItemCoords& coords) { table.SetSubItem(type, name, coords); }

    ItemCoordsTable table;
};

inline ItemCoords AbsPlace(int32_t absX, int32_t absY)
{
    ItemCoords coords;
    coords.absX = absX;
    coords.absY = absY;
    return coords;
}

// The program-wide combiner filled for one test, and emptied (with the sets' links) after it.
class CombinerScope {
public:
    CombinerScope()
    {
        for (int32_t t = FirstDishType; t <= LastDishType; ++t)
            saved.push_back(GetDishTypeSet(t)->absorbs);
        GetItemCombiner().Init();
    }
    ~CombinerScope()
    {
        GetItemCombiner().Clear();
        for (int32_t t = FirstDishType; t <= LastDishType; ++t)
            GetDishTypeSet(t)->absorbs = saved[static_cast<size_t>(t - 246)];
    }
    CombinerScope(const CombinerScope&) = delete;
    CombinerScope& operator=(const CombinerScope&) = delete;

private:
    std::vector<std::vector<int32_t>> saved;
};

} // namespace Vorn::DishTestSupport
