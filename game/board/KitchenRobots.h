#pragma once

#include "VornAppFramework/base/Rect.h"

#include <cstdint>

namespace Vorn {

class Customer;
class Item;
struct LevelDef;

// What the board asks of the stations that work for it on their own: the conveyor belt, the
// robot that fills it and the tip meter with its flying robot. The stations live in a library
// above the board, so the board reaches them only through these; the layout reader hands them
// over while a level loads, and each may be absent.

class BeltControl {
public:
    // Marks a belt item with the power-up (kind 0 to 5) for that many ticks; false when no belt
    // item can carry it.
    virtual bool OfferPowerup(int32_t kind, int32_t ticks) = 0;
    virtual void ClearItems() = 0;

protected:
    ~BeltControl() = default;
};

class ChefTronControl {
public:
    // The eyes turn away for at least that many ticks.
    virtual void Glance(int32_t ticks) = 0;
    // Ticks before the robot fetches its next item.
    virtual void SetDelay(int32_t ticks) = 0;
    // Drops what the arm carries and what was queued.
    virtual void Reset() = 0;
    // Delivered before anything the robot would choose, in order.
    virtual void QueueItem(Item& item) = 0;
    // The conveyor sound plays again with the next delivery.
    virtual void RearmSound() = 0;

protected:
    ~ChefTronControl() = default;
};

class TipMeterControl {
public:
    // Takes the level's full amount and decay.
    virtual void SetLevelParams(const LevelDef& level) = 0;
    // The meter with its serve-everyone button, the robot's home 20 pixels higher.
    virtual void SetRaised(bool on) = 0;
    // Tips fill the meter; while the robot is away they are kept for its return.
    virtual void AddTip(int32_t amount) = 0;
    // Fills the meter and readies its robot, at once or with its rise.
    virtual void MakeReady(bool instant) = 0;
    // 0 to 0.99, for a restored run.
    virtual void SetFill(float f) = 0;
    virtual float GetFill() const = 0;
    virtual bool IsFull() const = 0;
    // Sends the robot to fetch everything the customer still needs; false for a finished order.
    virtual bool SendRobot(Customer& customer, Item& robot, bool chain) = 0;
    // The robot serves one open item of every seated customer, one after another; false when
    // nobody could be claimed.
    virtual bool ServeEveryone(Item& robot, bool testOnly) = 0;
    // The tutorial's meter: filled at once with its beep after that many ticks; emptied with the
    // robot docked again (true when it had been full). A meter without a docked robot ignores both.
    virtual void SetBeepDelay(int32_t ticks) { static_cast<void>(ticks); }
    virtual bool EmptyMeter() { return false; }
    // Full and its robot risen out of the meter.
    virtual bool IsRobotReady() const { return IsFull(); }
    // Where the docked robot stands.
    virtual FPoint GetRobotHome() const { return FPoint(); }
    // A disabled meter hides its docked robot, which cannot be taken meanwhile: the fly-by's
    // robot has left it.
    virtual void SetEnabled(bool on) { static_cast<void>(on); }
    // The docked robot, made inactive, docks again: the meter keeps what was earned while it was
    // away, at most 0.9.
    virtual void DockRobot() {}
    // A meter that is not full fills and readies its robot; a full one docks its robot again.
    virtual void ToggleFull() {}

protected:
    ~TipMeterControl() = default;
};

} // namespace Vorn
