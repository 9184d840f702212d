#include "game/board/player/ScriptedPlayer.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"

#include <iterator>
#include <set>

namespace Vorn {

ScriptedPlayer::ScriptedPlayer(Board& owner, const PlayerSkill& playerSkill, uint32_t seed)
    : board(owner), skill(playerSkill)
{
    random.SRand(seed);
}

Customer* ScriptedPlayer::ChooseCustomer()
{
    Customer* chosen = nullptr;
    int32_t chosenSeen = 0;
    std::set<const Customer*> present;
    for (const CustomerSlot& slot : board.GetSlots()) {
        Customer* customer = slot.customer.Get();
        if (customer == nullptr || customer->done || !customer->IsOrderShown() || customer->CountMissingItems(false) == 0)
            continue;
        present.insert(customer);
        const int32_t seen = seenAt.emplace(customer, now).first->second;
        if (now - seen < skill.reactionTicks)
            continue;
        if (chosen == nullptr || seen < chosenSeen) {
            chosen = customer;
            chosenSeen = seen;
        }
    }
    // Forget the customers who have left.
    for (auto it = seenAt.begin(); it != seenAt.end();)
        it = present.count(it->first) != 0 ? std::next(it) : seenAt.erase(it);
    return chosen;
}

RefPtr<Item> ScriptedPlayer::MakeWrongItem(Item& wanted)
{
    // A plain item of another type: never what the customer ordered.
    const int32_t type = wanted.type == ItemType::BottomBun ? ItemType::BeefPatty : ItemType::BottomBun;
    return RefPtr<Item>(CreateItem(type));
}

bool ScriptedPlayer::DropOn(Customer& customer, Item& item)
{
    board.SetCarriedItem(&item);
    board.MoveCarriedItem(customer.x, customer.GetDrawY());
    const bool accepted = board.DropCarriedItem(1, false);
    // A refused item goes back to the kitchen.
    if (!accepted)
        board.SetCarriedItem(nullptr);
    return accepted;
}

void ScriptedPlayer::Act()
{
    ++now;
    if (skill.idle || now < readyAt || board.GetCarriedItem() != nullptr)
        return;
    Customer* customer = ChooseCustomer();
    if (customer == nullptr)
        return;
    OrderEntry* wanted = nullptr;
    for (OrderEntry& entry : customer->firstOrder) {
        if (!entry.IsSatisfied() && entry.shown) {
            wanted = &entry;
            break;
        }
    }
    if (wanted == nullptr)
        return;
    const bool right = static_cast<float>(static_cast<uint32_t>(random.Next()) % 10000u) < skill.accuracy * 10000.0f;
    const RefPtr<Item> item = right ? RefPtr<Item>(wanted->item->Clone()) : MakeWrongItem(*wanted->item);
    item->secondary = false;
    if (DropOn(*customer, *item))
        ++serves;
    else
        ++refusedDrops;
    readyAt = now + skill.reactionTicks;
}

} // namespace Vorn
