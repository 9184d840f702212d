#pragma once

#include "game/board/Station.h"

#include "game/levels/SplinePath.h"

#include "VornAppFramework/resources/RefCount.h"

#include <string>

namespace Vorn {

// Stand-ins for the stations whose own behaviour comes later: the conveyor belt and its robot,
// and the tip meter. Each is a plain station at its home position that holds, gives and draws
// nothing, so that a layout places and finds them like the real ones.

// TODO: the conveyor belt proper; until then it only keeps the path its items will ride.
class PendingBelt : public Station {
public:
    PendingBelt();

    SplinePath path;
};

RefPtr<PendingBelt> CreatePendingBelt();
// The distance between the belt's items, program-wide: 50 until a layout sets another.
int32_t GetBeltSpacing();
// Values of 0 or less change nothing.
void SetBeltSpacing(int32_t spacing);
// TODO: the robot proper. Id "cheftron".
RefPtr<Station> CreatePendingChefTron();
// TODO: the tip meter proper. Home (20, 270).
RefPtr<Station> CreatePendingTipMeter();

} // namespace Vorn
