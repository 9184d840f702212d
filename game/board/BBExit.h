#pragma once

#include "game/board/Particle.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Board;
class Item;

// The tip meter's robot leaving for a banner fly-by, or coming back from one. Outbound it waits
// until the meter's robot has risen (filling the meter when it must, and giving it back its own
// fill as the robot leaves), hides the meter's robot and flies its own copy off the right edge in
// 30 ticks, then sends the banner plane. Inbound it flies in from the left edge in 10 ticks,
// shows the meter's robot again and tells the tutorial that the fly-by is over. Without a tip
// meter nobody flies: it ends on its first update, an outbound one still sending the plane. The
// board outlives its particles.
class BBExit : public Particle {
public:
    static constexpr int32_t OutboundTicks = 30;
    static constexpr int32_t InboundTicks = 10;
    static constexpr float OffRight = 850.0f;
    static constexpr float OffLeft = -50.0f;
    static constexpr int32_t PlaneDelay = 20;

    BBExit(Board& owner, const DualString& bannerText, bool leaving);
    ~BBExit() override;

    // The robot, from its second tick on.
    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;

    bool IsOutbound() const { return outbound; }
    const FPoint& GetStart() const { return start; }
    const FPoint& GetEnd() const { return end; }
    // The robot's place now.
    FPoint GetRobotPosition() const;

private:
    // The robot's flight ended: the plane leaves, or the meter has its robot back.
    void Finish(ParticleMgr& manager);

    Board* board = nullptr;
    bool outbound = true;
    // Without a tip meter the robot does not fly.
    bool flies = false;
    FPoint start;
    FPoint end;
    RefPtr<Item> robot;
    DualString text;
    // Outbound: the meter was filled only to let the robot rise, from this fill.
    bool filledMeter = false;
    float fillBefore = 0.0f;
};

} // namespace Vorn
