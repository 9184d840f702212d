#pragma once

#include "game/board/Customer.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Board;

// One seat of the board's row: its customer, how long it has been empty, and the closed time of
// the CloseSlot power-up. A value; the board rebuilds its row at each level start.
class CustomerSlot {
public:
    static constexpr int32_t ConeFallTicks = 30;
    static constexpr int32_t ReopenWarningTicks = 200;

    CustomerSlot() = default;
    CustomerSlot(const CustomerSlot&) = default;
    CustomerSlot& operator=(const CustomerSlot&) = default;
    virtual ~CustomerSlot() = default;

    // Releases any customer and opens the seat.
    void Init(Board* owner, int32_t seatIndex, int32_t seatX, int32_t seatY);
    // Seats the customer, or the front of the board's queue when none is given and the board
    // wants more customers. Nothing when the seat is taken.
    void Seat(Customer* given);
    // One tick: the closed time, the idle count, and a customer who has gone.
    void Update();
    void Close(int32_t ticks);
    // A closed seat reopens within 200 ticks.
    void RaiseCountdown();
    // Moves the customers left of this seat one seat right, up to the first empty seat.
    void ShiftRight();
    // Lets the customer go without counting it.
    void FreeSeat();

    bool IsOpen() const { return closedFor <= 0; }
    bool IsEmpty() const { return !customer; }

    Board* board = nullptr;
    int32_t closedAt = 0;
    int32_t closedFor = 0;
    RefPtr<Customer> customer;
    int32_t idle = 0;
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace Vorn
