/*
 * Both factories go through one helper, which gives a bare Station its id and sets its home, last
 * and current position to the same point.
 */
#include "game/board/stations/PendingStations.h"

namespace Vorn {

namespace {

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

RefPtr<Station> CreatePendingTreatTray()
{
    return StationAtHome("", 553, 272);
}

RefPtr<Station> CreatePendingTrashCan()
{
    return StationAtHome("trash", 410, 69);
}

} // namespace Vorn
