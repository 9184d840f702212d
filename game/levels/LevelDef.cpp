/*
 * Defines the power-up names and a level record's operations: the medal for a score, copying the
 * room's look, and whole assignment.
 */
#include "game/levels/LevelDef.h"

namespace Vorn {

const char* const PowerupKindNames[PowerupKindCount] = { "Cookie", "AllHappy", "Money", "Speed", "CloseSlot",
                                                         "HappyGas" };

int32_t LevelDef::GetMedal(int32_t score) const
{
    // With thresholds 200, 500 and 800, a score of 500 gives 1 and 199 gives -1.
    if (score >= medalGold)
        return 2;
    if (score >= medalSilver)
        return 1;
    if (score >= medalBronze)
        return 0;
    return -1;
}

void LevelDef::CopyRoomLooks(LevelDef& target) const
{
    target.roomImage = roomImage;
    target.cloudImage1 = cloudImage1;
    target.cloudImage2 = cloudImage2;
    target.shadowColor = shadowColor;
    target.specialDraw = specialDraw;
}

LevelDef& LevelDef::Assign(const LevelDef& source)
{
    *this = source;
    return *this;
}

} // namespace Vorn
