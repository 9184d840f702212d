#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <functional>

namespace Vorn {

class Board;
class Customer;
class Item;
class Station;

// A headless pupil for the tutorial's lessons, for tests and the game's input scripts: it reads
// the running step and does what the step's bubble asks, through the board's pointer operations
// only (moves, left clicks, right clicks), as a player would. It acts at most once every few
// ticks, never while a step change is pending and not before the step's bubble has grown in. Deterministic: it draws no random numbers.
class LessonPlayer {
public:
    static constexpr int32_t ActGap = 10;
    // A step's bubble has grown in full after this many ticks.
    static constexpr int32_t BubbleReadTicks = 20;

    explicit LessonPlayer(Board& owner);

    // Looks at the board and perhaps clicks once; call once before each board tick.
    void Act();

    int32_t clicks = 0;
    // Where the clicks go (position and click count) instead of straight to the board: a game
    // that records its input sends them through its window's input. Unset: the board.
    std::function<void(int32_t, int32_t, int32_t)> clickRoute;

private:
    // The step's wish, done when it can be done now.
    void ActOnStep(int32_t step);
    // Clicks an item the station shows that passes the test; false when none does.
    bool TakeFrom(const char* stationId, const std::function<bool(Item&)>& wanted);
    // Carries the hand's item onto the station and clicks.
    bool DropOn(const char* stationId);
    // Carries the hand's item onto an item of the type on the belt, to put the two together.
    bool DropOnBeltItem(int32_t type);
    // Carries the hand's item onto the customer who has waited longest and clicks.
    bool DropOnCustomer();
    // A right click on the hand's item, or on an item the station shows that passes the test.
    bool RightClick(const char* stationId, const std::function<bool(Item&)>& wanted);
    // A left click where the station reacts to the pointer (a button).
    bool ClickStation(const char* stationId);
    void ClickAt(int32_t px, int32_t py, int32_t count);
    Customer* FirstSeatedCustomer();

    Board& board;
    int32_t now = 0;
    int32_t readyAt = 0;
    // Where the belt last gave an item: free belt to put one back on.
    FPoint beltSpot;
    bool beltSpotKnown = false;
};

} // namespace Vorn
