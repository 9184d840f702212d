#pragma once

#include "game/board/Particle.h"

#include "VornAppFramework/resources/RefCount.h"

namespace Vorn {

class Customer;
class Item;

// An item flying in a straight line from (from) to (to) over the lifetime: the shirt on its way
// to an annoying customer, who puts it on when it arrives.
class ItemParticle : public Particle {
public:
    ItemParticle(Item& flying, Customer* receiver);
    ~ItemParticle() override;

    void Draw(Graphics& g) override;
    // When the flight ends and the customer is still on the board, the customer wears the shirt.
    bool Update(ParticleMgr& manager) override;

    RefPtr<Item> item;
    RefPtr<Customer> customer;
};

} // namespace Vorn
