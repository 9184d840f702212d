/*
 * Builds a ready kitchen for board tests: a started level with its customer queue emptied, and a
 * belt, a belt robot and a tip meter tied to each other and to the board. Tests then seat
 * customers with chosen orders and drop items at chosen belt points, so that nothing happens but
 * what they set up.
 */
#pragma once

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/TipMeter.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/board/BeltFixtures.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/game/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn::test {

inline RefPtr<Item> NewKitchenItem(int32_t type)
{
    return RefPtr<Item>(CreateItem(type));
}

// A story level's board without its own customers, with a straight belt (point i at
// (100 + i, 300)), its robot and a tip meter.
struct Kitchen {
    static constexpr int32_t Spacing = 50;

    explicit Kitchen(const char* levels = ModeLevels) : world(levels, BaconCustomers)
    {
        board = &world.Start(0);
        board->EditQueue().clear();
        // The belt is needed first: the robot is given the belt and the belt takes the robot as
        // its source, before the board learns of either.
        belt = StraightBelt(450);
        robot = RefPtr<ChefTron>(new ChefTron(board));
        robot->belt = belt;
        belt->SetSource(robot.Get());
        meter = RefPtr<TipMeter>(new TipMeter(board));
        board->AddStation(*robot);
        board->AddStation(*belt);
        board->AddStation(*meter);
        board->SetBelt(belt.Get(), robot.Get());
        board->SetTipMeter(meter.Get());
    }

    RefPtr<Customer> MakeCustomer(const std::vector<int32_t>& order)
    {
        RefPtr<Customer> customer(new Customer());
        for (int32_t type : order)
            customer->AddOrderItem(*NewKitchenItem(type), false);
        customer->SetPatience(5000, 800);
        return customer;
    }

    RefPtr<Customer> Seat(size_t seat, const std::vector<int32_t>& order)
    {
        RefPtr<Customer> customer = MakeCustomer(order);
        board->EditSlots()[seat].Seat(customer.Get());
        return customer;
    }

    RefPtr<Item> OnBelt(int32_t type, int32_t index)
    {
        RefPtr<Item> item = NewKitchenItem(type);
        item->SetPosition(BeltLineX + static_cast<float>(index), BeltLineY);
        // A real drop, not a test one. A refusal is reported but the item is still returned, so
        // the calling test runs on.
        EXPECT_TRUE(belt->AcceptDrop(*item, false, nullptr));
        return item;
    }

    bool OnBelt(const Item& item) const
    {
        for (const RefPtr<Item>& riding : belt->GetItems()) {
            // Compares addresses, so another item of the same type does not count.
            if (riding.Get() == &item)
                return true;
        }
        return false;
    }

    // Declared first so that the spacing is in force before the world and the belt are built, and
    // is given back after they are gone.
    BeltSpacingScope spacing { Spacing };
    BoardWorld world;
    Board* board = nullptr;
    RefPtr<ConveyorBelt> belt;
    RefPtr<ChefTron> robot;
    RefPtr<TipMeter> meter;
};

} // namespace Vorn::test
