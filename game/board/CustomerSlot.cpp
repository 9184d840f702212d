#include "game/board/CustomerSlot.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/Particle.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t LastLeaverCountdown = 50;
constexpr int32_t ConeSoundGap = 5;
constexpr int32_t ConeLandDelay = 15;
// The belt robot looks away from a customer who leaves unserved.
constexpr int32_t LostCustomerGlance = 200;
// The falling cone leaves a trail of orange sparkles, one every few pixels of its fall, the lower
// ones lit later as the cone passes them.
constexpr uint32_t ConeTrailColour = 0xFF8800;
constexpr float ConeTrailSpacing = 5.0f;
constexpr int32_t ConeTrailLifetime = 20;
constexpr int32_t ConeTrailSpread = 30;
constexpr int32_t ConeTrailScatter = 20;
constexpr int32_t ConeLeftOfSeat = 40;
constexpr int32_t ConeRestBelowSeat = 70;
// A seat placed far below the board still gets a trail of bounded length.
constexpr int32_t MostConeTrailSparkles = 200;

// Along the cone's fall from the top of the board to its place by the seat at (seatX, seatY).
void AddConeTrail(Board& board, int32_t seatX, int32_t seatY)
{
    const int32_t coneHeight = IMAGE_TRAFFIC_CONE != nullptr ? IMAGE_TRAFFIC_CONE->GetHeight() : 0;
    const float restX = static_cast<float>(seatX - ConeLeftOfSeat);
    const float restY = static_cast<float>(seatY - coneHeight + ConeRestBelowSeat);
    const int32_t count = std::clamp(static_cast<int32_t>(restY / ConeTrailSpacing), 1, MostConeTrailSparkles);
    for (int32_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        const RefPtr<Particle> sparkle(new Particle(Particle::Sparkle));
        sparkle->colour = ConeTrailColour;
        sparkle->lifetime = ConeTrailLifetime;
        sparkle->x = restX + static_cast<float>(Rand() % ConeTrailScatter - ConeTrailScatter / 2);
        sparkle->y = restY * f * f;
        sparkle->age = -(ConeTrailSpread * i / count);
        board.GetParticles().AddParticle(*sparkle);
    }
}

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
        // A customer of its own seated while a lesson runs is the lesson's.
        customer = given;
        customer->lessonGuest = board->IsTutorialActive();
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
        board->QueueSound(SOUND_CONE_DROP, 0, ConeSoundGap);
        board->QueueSound(SOUND_CONE_LAND, ConeLandDelay, ConeSoundGap);
        AddConeTrail(*board, x, y);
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
