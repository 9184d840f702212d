#include "game/board/CustomerSlot.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"

#include "game/resources/ResourceIds.h"

namespace Vorn {

namespace {

constexpr int32_t LastLeaverCountdown = 50;
constexpr int32_t ConeSoundGap = 5;
constexpr int32_t ConeLandDelay = 15;
// The belt robot looks away from a customer who leaves unserved.
constexpr int32_t LostCustomerGlance = 200;

} // namespace

void CustomerSlot::Init(Board* owner, int32_t seatIndex, int32_t seatX, int32_t seatY)
{
    board = owner;
    index = seatIndex;
    x = seatX;
    y = seatY;
    customer = nullptr;
    closedAt = 0;
    closedFor = 0;
    idle = 0;
}

void CustomerSlot::Seat(Customer* given)
{
    if (customer || board == nullptr)
        return;
    if (given == nullptr && (board->GetQueue().empty() || !board->WantsMoreCustomers()))
        return;
    if (board->GetLevelDef().slideCustomersRight && index > 0) {
        ShiftRight();
        board->EditSlots()[0].Seat(given);
        return;
    }
    if (given != nullptr) {
        customer = given;
    } else {
        customer = board->EditQueue().front();
        board->EditQueue().pop_front();
    }
    customer->SetPosition(x, y);
    board->OnCustomerSeated(*customer);
}

void CustomerSlot::ShiftRight()
{
    std::vector<CustomerSlot>& row = board->EditSlots();
    int32_t empty = index;
    for (int32_t i = 0; i < index; ++i) {
        if (row[static_cast<size_t>(i)].IsEmpty()) {
            empty = i;
            break;
        }
    }
    for (int32_t j = empty; j >= 1; --j) {
        CustomerSlot& to = row[static_cast<size_t>(j)];
        CustomerSlot& from = row[static_cast<size_t>(j - 1)];
        to.customer = from.customer;
        from.customer = nullptr;
        if (to.customer)
            to.customer->SetMoveTarget(to.x, to.y);
    }
}

void CustomerSlot::Update()
{
    if (closedFor > 0 && (!customer || closedAt < ConeFallTicks)) {
        ++closedAt;
        if (closedAt > closedFor) {
            closedAt = 0;
            closedFor = 0;
            if (board->nextCustomerCountdown == 0)
                board->nextCustomerCountdown = board->defaultWait;
        }
        if (!customer) {
            ++idle;
            return;
        }
    }
    if (!customer) {
        ++idle;
        return;
    }
    if (customer->gone) {
        const RefPtr<Customer> leaving = customer;
        // A customer never paid is lost even when nothing it ordered was required (an order of
        // only the dog's item): else it would be neither served nor lost, and the level not end.
        const bool paid = leaving->hearts > 0;
        if (!leaving->TryFinishOrder(0) || !paid) {
            if (board->GetChefTron() != nullptr)
                board->GetChefTron()->Glance(LostCustomerGlance);
            ++board->lost;
            BoardProfile* profile = board->GetProfile();
            if (board->GetLevelDef().mode == LevelMode::Adventure && profile != nullptr)
                profile->AddCustomerMood(leaving->GetStatsType(), 0);
            board->QueueSound(SOUND_CUSTOMER_LOST, 0, 0);
        }
        customer = nullptr;
        board->RemoveCustomer(*leaving);
        idle = 0;
        if (board->present == 0 && board->nextCustomerCountdown > LastLeaverCountdown)
            board->nextCustomerCountdown = LastLeaverCountdown;
        return;
    }
    if (!customer->done)
        ++board->waitingThisTick;
}

void CustomerSlot::Close(int32_t ticks)
{
    closedFor = ticks;
    closedAt = 0;
    if (ticks > 0 && board != nullptr) {
        // TODO: the cone's trail of sparkles is not wired to the particle layer yet.
        board->QueueSound(SOUND_CONE_DROP, 0, ConeSoundGap);
        board->QueueSound(SOUND_CONE_LAND, ConeLandDelay, ConeSoundGap);
    }
}

void CustomerSlot::RaiseCountdown()
{
    if (closedAt > 0 && closedAt < closedFor - ReopenWarningTicks)
        closedAt = closedFor - ReopenWarningTicks;
}

void CustomerSlot::FreeSeat()
{
    if (!customer)
        return;
    const RefPtr<Customer> leaving = customer;
    customer = nullptr;
    board->RemoveCustomer(*leaving);
}

} // namespace Vorn
