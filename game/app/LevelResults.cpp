/*
 * Clears the level's counters and maps a power-up kind to its slot in their shared array, behind
 * one range check.
 */
#include "game/app/LevelResults.h"

namespace Vorn {

namespace {

bool IsPowerupKind(int32_t kind)
{
    return kind >= 0 && kind < LevelResults::PowerupKinds;
}

} // namespace

void LevelResults::Reset()
{
    for (int32_t i = 0; i < CounterCount; ++i) {
        if (i != KeptCounter)
            counters[static_cast<size_t>(i)] = 0;
    }
    // The field last keeps its value through a reset.
    text = DualString();
}

int32_t LevelResults::GetPowerupCount(int32_t kind) const
{
    // Kind 5 reads counter 15; unchecked, kind 11 would index 21, past the end.
    return IsPowerupKind(kind) ? counters[static_cast<size_t>(FirstPowerupCounter + kind)] : 0;
}

void LevelResults::SetPowerupCount(int32_t kind, int32_t count)
{
    if (IsPowerupKind(kind))
        counters[static_cast<size_t>(FirstPowerupCounter + kind)] = count;
}

} // namespace Vorn
