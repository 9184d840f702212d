#pragma once

#include <cstdint>

namespace Vorn {

class Graphics;
class Item;
class Station;

// The in-game lesson as the board, its stations and customers reach it: what a running step
// allows, the reports of what the player did, and the board's start, tick and drawing of it. The
// tutorial above the board implements it and the board's host hands it over (BoardHost::
// CreateLesson); this class itself is "no lesson": nothing runs, everything is allowed and every
// report is ignored. Main thread only; ticks are board ticks.
class BoardLesson {
public:
    // The id of the lesson's own dialog over the board (BoardHost::ShowLessonDialog).
    static constexpr int32_t DialogId = 15;

    BoardLesson() = default;
    virtual ~BoardLesson() = default;
    BoardLesson(const BoardLesson&) = delete;
    BoardLesson& operator=(const BoardLesson&) = delete;

    // Permissions; all true while no step runs.
    virtual bool IsActive() const { return false; }
    virtual bool AllowsPickUp() const { return true; }
    virtual bool AllowsServe() const { return true; }
    virtual bool AllowsDropOn(const Station& station) const { return static_cast<void>(station), true; }
    virtual bool AllowsTakeFrom(const Station& station) const { return static_cast<void>(station), true; }
    // ItemTypeNone asks about a drop into a free place.
    virtual bool AllowsItemType(int32_t type) const { return static_cast<void>(type), true; }
    virtual bool AllowsItemGlow() const { return true; }

    // Reports of what the player did. The hand's item is null when it is empty.
    virtual void OnHandChanged(Item* hand) { static_cast<void>(hand); }
    virtual void OnMachineInput() {}
    virtual void OnCookingDone() {}
    virtual void OnCustomerServed() {}
    virtual void OnCustomerLeft() {}
    virtual void OnItemTrashed() {}
    // True when the station is the one the step waits to see clicked.
    virtual bool OnStationClicked(const Station& station) { return static_cast<void>(station), false; }
    // The hint's fly-by robot has gone.
    virtual void OnRobotExit() {}
    // The board refused what the player tried (a take, a drop, a serve) with the error sound.
    virtual void OnRefused() {}

    // The level start: the level's own lesson, if any, or lesson n (1 to 12) asked for by number.
    virtual void StartForLevel() {}
    virtual void StartByNumber(int32_t n) { static_cast<void>(n); }
    // One board tick, and the drawing over the board.
    virtual void Update() {}
    virtual void Draw(Graphics& g) { static_cast<void>(g); }
    // The current step again from its start; the caller clears the seats, the belt and the robot.
    virtual void RestartStep() {}
    // The texts were loaded again: the current step shown again in the new words, without its
    // one-time actions, and its dialog opened again while one is open.
    virtual void Refresh() {}
    // The running step (0: none), and a step started at once; resume shows it again without its
    // one-time actions.
    virtual int32_t GetStep() const { return 0; }
    virtual void SetStep(int32_t step, bool resume) { static_cast<void>(step), static_cast<void>(resume); }
};

} // namespace Vorn
