#pragma once

#include "game/board/stations/ConveyorBelt.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn::test {

// Sets the program-wide belt spacing for a test and puts the old one back.
class BeltSpacingScope {
public:
    explicit BeltSpacingScope(int32_t spacing) : saved(GetBeltSpacing()) { SetBeltSpacing(spacing); }
    ~BeltSpacingScope() { SetBeltSpacing(saved); }
    BeltSpacingScope(const BeltSpacingScope&) = delete;
    BeltSpacingScope& operator=(const BeltSpacingScope&) = delete;

private:
    int32_t saved;
};

constexpr float BeltLineX = 100.0f;
constexpr float BeltLineY = 300.0f;

// A straight belt one pixel per point: point i lies at (100 + i, 300).
inline RefPtr<ConveyorBelt> StraightBelt(int32_t length)
{
    RefPtr<ConveyorBelt> belt(new ConveyorBelt());
    for (int32_t i = 0; i < length; ++i)
        belt->path.points.push_back({ BeltLineX + static_cast<float>(i), BeltLineY });
    return belt;
}

} // namespace Vorn::test
