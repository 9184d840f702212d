// The banner fly-by of the tip meter's robot, as the tutorial's hints and the developer keys
// start it.
#include "game/board/Board.h"

#include "game/board/BBExit.h"

#include "game/items/drawing/GameStrings.h"

namespace Vorn {

void Board::StartFlyBy(int32_t textId, int32_t delay)
{
    RefPtr<BBExit> leaving(new BBExit(*this, GetLocString(textId), true));
    leaving->age = -delay;
    particles.AddParticle(*leaving);
}

} // namespace Vorn
