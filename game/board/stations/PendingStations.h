#pragma once

#include "game/board/Station.h"

#include "VornAppFramework/resources/RefCount.h"

#include <string>

namespace Vorn {

// Stand-ins for the stations whose own behaviour comes later: the treat tray and the trash can.
// Each is a plain station at its home position that holds, gives and draws nothing, so that a
// layout places and finds them like the real ones.

// TODO: the treat tray proper. Home (553, 272).
RefPtr<Station> CreatePendingTreatTray();
// TODO: the trash can proper. Id "trash", home (410, 69).
RefPtr<Station> CreatePendingTrashCan();

} // namespace Vorn
