#include "game/board/BBExit.h"

#include "game/board/BBPlane.h"
#include "game/board/Board.h"
#include "game/board/ParticleMgr.h"

#include "game/items/dishes/RobotItem.h"
#include "game/items/drawing/GameState.h"
#include "game/resources/ResourceIds.h"

namespace Vorn {

BBExit::BBExit(Board& owner, const DualString& bannerText, bool leaving)
    : Particle(Plain), board(&owner), outbound(leaving), text(bannerText)
{
    const TipMeterControl* meter = owner.GetTipMeter();
    flies = meter != nullptr;
    if (!flies)
        return;
    const FPoint home = meter->GetRobotHome();
    start = outbound ? home : FPoint(OffLeft, home.y);
    end = outbound ? FPoint(OffRight, home.y) : home;
    lifetime = outbound ? OutboundTicks : InboundTicks;
    auto* shown = new RobotItem();
    // Facing right, the way it flies both ways.
    shown->SetDirection(0.0f);
    robot = RefPtr<Item>(shown);
    robot->SetPosition(start.x, start.y);
}

BBExit::~BBExit() = default;

FPoint BBExit::GetRobotPosition() const
{
    if (lifetime <= 0)
        return start;
    const float f = static_cast<float>(age) / static_cast<float>(lifetime);
    return FPoint(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f);
}

bool BBExit::Update(ParticleMgr& manager)
{
    if (!flies) {
        Finish(manager);
        return false;
    }
    ++age;
    if (age < 0)
        return true;
    TipMeterControl* meter = board->GetTipMeter();
    if (meter == nullptr) {
        Finish(manager);
        return false;
    }
    if (outbound && age <= 1 && !meter->IsRobotReady()) {
        // The robot leaves from the meter: it has to rise out of it first. Once gone it does not
        // wait for the meter again, which has its own fill back.
        if (!meter->IsFull()) {
            PlaySample(SOUND_CHEFBOT_BEEP);
            filledMeter = true;
            fillBefore = meter->GetFill();
            meter->MakeReady(false);
        }
        age = 0;
        return true;
    }
    if (age == 1) {
        PlaySample(SOUND_CHEFBOT_FLY_CD3);
        if (outbound) {
            meter->SetEnabled(false);
            // The fill the robot rose on was for the show: the meter keeps only what tips earned,
            // so that a full meter always means a robot the player can use.
            if (filledMeter) {
                meter->DockRobot();
                meter->SetFill(fillBefore);
            }
        }
    }
    const FPoint at = GetRobotPosition();
    robot->SetPosition(at.x, at.y);
    if (age < lifetime)
        return true;
    Finish(manager);
    return false;
}

void BBExit::Finish(ParticleMgr& manager)
{
    if (outbound) {
        RefPtr<BBPlane> plane(new BBPlane(*board, text));
        plane->age = -PlaneDelay;
        manager.AddParticle(*plane);
        return;
    }
    if (TipMeterControl* meter = board->GetTipMeter())
        meter->SetEnabled(true);
    if (BoardLesson* tutorial = board->GetTutorial())
        tutorial->OnRobotExit();
}

void BBExit::Draw(Graphics& g)
{
    if (flies && age > 0)
        robot->Draw(g);
}

} // namespace Vorn
