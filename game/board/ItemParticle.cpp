/*
 * Carries an item along a line by its age and, once the base class reports the end, has the
 * customer put on the shirt.
 */
#include "game/board/ItemParticle.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/Item.h"

namespace Vorn {

ItemParticle::ItemParticle(Item& flying, Customer* receiver)
    : Particle(Plain), item(&flying), customer(receiver)
{
}

ItemParticle::~ItemParticle() = default;

void ItemParticle::Draw(Graphics& g)
{
    const float f = lifetime > 0 ? static_cast<float>(age) / static_cast<float>(lifetime) : 1.0f;
    item->SetPosition((1.0f - f) * fromX + f * toX, (1.0f - f) * fromY + f * toY);
    item->Draw(g);
}

bool ItemParticle::Update(ParticleMgr& manager)
{
    if (Particle::Update(manager))
        return true;
    // The reference keeps the customer object alive, but it may have left the board during the
    // flight.
    if (customer && customer->onBoard && customer->board != nullptr)
        customer->PutOnShirt();
    return false;
}

} // namespace Vorn
