#pragma once

#include "VornAppFramework/base/DualString.h"

#include <array>
#include <cstdint>

namespace Vorn {

// The results counters of the level being played: started afresh at each level start; at its end
// the power-ups that served items triggered are written in. The third counter carries over from
// level to level. One record per board host; main thread only.
struct LevelResults {
    static constexpr int32_t CounterCount = 21;
    static constexpr int32_t KeptCounter = 2;
    static constexpr int32_t FirstPowerupCounter = 10;
    static constexpr int32_t PowerupKinds = 6;

    // Every counter but the third to 0; the text empty.
    void Reset();
    // Counter of the power-up kind (0 Cookie .. 5 HappyGas); 0 for another kind.
    int32_t GetPowerupCount(int32_t kind) const;
    // The uses of the kind in the level; another kind is ignored.
    void SetPowerupCount(int32_t kind, int32_t count);

    std::array<int32_t, CounterCount> counters {};
    DualString text;
    int32_t last = 0;
};

} // namespace Vorn
