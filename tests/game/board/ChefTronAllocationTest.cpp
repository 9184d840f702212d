#include "game/board/Board.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/board/KitchenFixture.h"
#include "tests/support/AllocationCounter.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Vorn {

using test::Kitchen;

// The robot's choice, made again and again while a level runs, allocates nothing once it has
// been made: its table of what the board holds is kept and cleared, never built anew. Nor does its
// look for an item to take off a full line.
TEST(ChefTron, ChoosingTheNextItemAllocatesNothingAfterTheFirstChoice)
{
    if (!test::CanCountAllocations())
        GTEST_SKIP() << "this build cannot count allocations";
    Kitchen kitchen;
    kitchen.Seat(0, { ItemType::Bacon, ItemType::Lettuce });
    kitchen.Seat(1, { ItemType::Tomato });
    kitchen.board->EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Cheese, ItemType::Onions }));
    kitchen.board->EditQueue().push_back(kitchen.MakeCustomer({ ItemType::Tomato }));
    kitchen.OnBelt(ItemType::Lettuce, 300);
    kitchen.board->SetCarriedItem(test::NewKitchenItem(ItemType::Bacon).Get());
    for (int32_t i = 0; i < 5; ++i) {
        kitchen.OnBelt(ItemType::Onions, 0);
        for (int32_t move = 0; move < 60; ++move)
            kitchen.belt->MoveItems();
    }
    SRand(7);
    ASSERT_NE(kitchen.robot->ChooseNextType(), ItemTypeNone);
    kitchen.robot->ClearUnusedItem();
    test::StartCountingAllocations();
    int32_t chosen = ItemTypeNone;
    for (int32_t pick = 0; pick < 20; ++pick) {
        chosen = kitchen.robot->ChooseNextType();
        kitchen.robot->ClearUnusedItem();
    }
    const size_t allocations = test::StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    EXPECT_NE(chosen, ItemTypeNone);
}

} // namespace Vorn
