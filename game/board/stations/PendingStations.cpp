#include "game/board/stations/PendingStations.h"

namespace Vorn {

namespace {

constexpr int32_t InitialBeltSpacing = 50;
int32_t beltSpacing = InitialBeltSpacing;

RefPtr<Station> StationAtHome(const char* id, int32_t hx, int32_t hy)
{
    RefPtr<Station> station(new Station());
    station->id = id;
    station->homeX = station->lastX = hx;
    station->homeY = station->lastY = hy;
    station->SetPosition(hx, hy);
    return station;
}

} // namespace

PendingBelt::PendingBelt()
{
    id = "belt";
}

RefPtr<PendingBelt> CreatePendingBelt()
{
    return RefPtr<PendingBelt>(new PendingBelt());
}

int32_t GetBeltSpacing()
{
    return beltSpacing;
}

void SetBeltSpacing(int32_t spacing)
{
    if (spacing > 0)
        beltSpacing = spacing;
}

RefPtr<Station> CreatePendingChefTron()
{
    RefPtr<Station> robot(new Station());
    robot->id = "cheftron";
    return robot;
}

RefPtr<Station> CreatePendingTipMeter()
{
    return StationAtHome("", 20, 270);
}

} // namespace Vorn
