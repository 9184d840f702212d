#pragma once

// New items for tests, held by a reference from the start so that nothing leaks when a test fails
// half-way.
#include "game/items/core/Item.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn::test {

inline RefPtr<Item> MakeItem(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

inline RefPtr<Item> MakeItem(int32_t type, float x, float y)
{
    RefPtr<Item> item = MakeItem(type);
    item->SetPosition(x, y);
    return item;
}

} // namespace Vorn::test
