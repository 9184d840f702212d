#pragma once

#include "game/board/KitchenRobots.h"
#include "game/board/Station.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Vorn {

class Customer;
class MemoryImage;
class RobotItem;

// The tip meter at the play field's left edge: customers' tips fill it and it drains slowly;
// when it is full a robot rises out of it. Dragged onto a customer, the robot flies around the
// kitchen collecting every item that customer still needs, delivers them and flies home into the
// emptied meter. Tips paid while it is away come back into the meter, up to 0.9 of it. On a
// raised meter a button sends the robot to serve one open item of every seated customer.
// Positions are board pixels, countdowns ticks.
class TipMeter : public Station, public TipMeterControl {
public:
    // How far the robot rises out of the meter before it is ready.
    static constexpr int32_t RiseLength = 20;
    static constexpr float DisplayStep = 0.01f;
    static constexpr int32_t BeepAfterFull = 20;
    static constexpr int32_t IdleCall = 2001;
    static constexpr int32_t AttentionTicks = 140;
    static constexpr float KeptFillCap = 0.9f;
    static constexpr float DropRadiusSq = 16000.0f;
    static constexpr int32_t LegTicks = 10;
    static constexpr int32_t LastPickupLegTicks = 20;
    static constexpr int32_t DeliveryLegTicks = 30;
    static constexpr int32_t HomeLegTicks = 60;
    // Route items higher than this are not flown to.
    static constexpr float TopEdge = 20.0f;
    // The route leaves items with power-ups to the next customers that want them.
    static constexpr int32_t PruneAskLimit = 8;

    explicit TipMeter(Board* owner);
    ~TipMeter() override;

    void Draw(Graphics& g) override;
    // The flying robot.
    void DrawForeground(Graphics& g) override;
    void Update() override;
    bool OnClick(int32_t px, int32_t py) override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    bool IsMouseOver(int32_t px, int32_t py) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    RefPtr<Item> TakeItem(Item& key) override;
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    // While the robot is away.
    bool IsBusy() override;
    void SetPosition(int32_t newX, int32_t newY) override;
    void OnAddedToBoard(Board& owner) override;

    // TipMeterControl. A full amount below 1 counts as 1.
    void SetLevelParams(const LevelDef& level) override;
    // A docked robot moves to the home of the new height.
    void SetRaised(bool on) override;
    void AddTip(int32_t amount) override;
    // With the robot docked.
    void MakeReady(bool instant) override;
    void SetFill(float f) override;
    float GetFill() const override { return fill; }
    bool IsFull() const override { return fill >= 1.0f; }
    bool SendRobot(Customer& customer, Item& robot, bool chain) override;
    bool ServeEveryone(Item& robot, bool testOnly) override;
    void SetBeepDelay(int32_t delayTicks) override;
    bool EmptyMeter() override;

    bool IsRobotReady() const override { return fill >= 1.0f && rise >= RiseLength; }
    // (40, 192), or (40, 172) when raised.
    FPoint GetRobotHome() const override;
    void SetEnabled(bool on) override { enabled = on; }
    void DockRobot() override;
    void ToggleFull() override;
    // The glow picture from the meter's first cel.
    bool Init() override;
    Item* GetDockedRobot() const { return dockedRobot.Get(); }
    Item* GetFlyingRobot() const { return flyingRobot.Get(); }
    Customer* GetTarget() const { return target.Get(); }
    const std::list<RefPtr<Item>>& GetRoute() const { return route; }
    bool IsRobotActive() const { return robotActive; }
    bool IsEnabled() const { return enabled; }
    // How far the docked robot is drawn from its place: it bobs on a small circle.
    static FPoint BobOffset(int32_t levelTick);

    Board* board = nullptr;
    int32_t beepDelay = 0;
    int32_t fullBlink = 0;
    int32_t clickFlash = 0;
    bool hover = false;
    int32_t legTicks = 0;
    int32_t legLength = 0;
    bool skipFullBlink = false;
    float fullAmount = 1000.0f;
    float keptFill = 0.0f;
    bool raised = false;
    float fill = 0.0f;
    float shownFill = 0.0f;
    int32_t readyFlash = 0;
    int32_t rise = 0;
    int32_t attention = 0;
    bool chain = false;
    int32_t idleFull = 0;
    int32_t ticks = 0;
    float decay = 0.0f;
    // Bobbing 5 pixels about its place, one turn in this many ticks.
    static constexpr float BobRadius = 5.0f;
    static constexpr int32_t BobTurnTicks = 180;

private:
    void Activate();
    void Launch(Item& robot);
    void PutRobotBack(Item& robot);
    void PlaceDockedRobot();
    void PruneRoute(Customer& customer);
    void MoveRobot();
    void ServeNextClaimed();
    bool InButton(int32_t px, int32_t py) const;
    bool CustomersRemain() const;
    void DrawButtonGlow(Graphics& g, int32_t atX, int32_t atY);
    // Bobbing about its place; highlighted while the meter blinks, unless raised.
    void DrawDockedRobot(Graphics& g, bool attentionOn);
    // The pictures move with the station away from its home.
    int32_t OffsetX() const;
    int32_t OffsetY() const;

    RefPtr<Customer> target;
    std::list<RefPtr<Item>> route;
    FPoint legStart;
    RefPtr<Item> flyingRobot;
    RefPtr<Item> dockedRobot;
    // The meter's one robot may leave it while active; it comes home inactive.
    bool robotActive = false;
    bool enabled = true;
    // The button's glow while it is hovered or calls for attention; made on first use.
    std::unique_ptr<MemoryImage> buttonGlow;
};

} // namespace Vorn
