#pragma once

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <map>

namespace Vorn {

class Board;
class Customer;
class Item;

// How well a scripted player plays.
struct PlayerSkill {
    // Ticks from seeing an order until serving it, and between two serves.
    int32_t reactionTicks = 0;
    // The share of serves that bring the right item; the rest bring a wrong one.
    float accuracy = 1.0f;
    // An idle player looks but never serves.
    bool idle = false;
};

// A headless player for tests and tools. It sees the board as a person does: the seated
// customers whose order bubbles show, and the items those bubbles show. It acts only through the
// board's hand: it takes the item into the hand, carries it to the customer and drops it. Until
// the kitchen is part of the board the item comes straight from the order (a direct drop).
// Deterministic for a seed; it draws from its own generator, never the game's.
class ScriptedPlayer {
public:
    ScriptedPlayer(Board& owner, const PlayerSkill& playerSkill, uint32_t seed);

    // Looks at the board and perhaps serves one item; call once before each board tick.
    void Act();

    int32_t serves = 0;
    int32_t refusedDrops = 0;

private:
    Customer* ChooseCustomer();
    RefPtr<Item> MakeWrongItem(Item& wanted);
    bool DropOn(Customer& customer, Item& item);

    Board& board;
    PlayerSkill skill;
    TwisterRandom random;
    int32_t now = 0;
    int32_t readyAt = 0;
    // When the player first saw each customer's order.
    std::map<const Customer*, int32_t> seenAt;
};

} // namespace Vorn
