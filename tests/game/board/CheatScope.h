/*
 * Switches the developer keys for one test's lifetime: the constructor sets CheatSwitch and
 * registers its own queries, and the destructor takes both back, so scopes must not nest.
 */
#pragma once

#include "game/items/drawing/GameState.h"

namespace Vorn::test {

// The developer keys on (or off) for the scope.
class CheatScope {
public:
    explicit CheatScope(bool on)
    {
        CheatSwitch = on;
        // These queries report cheats enabled even when on is false, so the two cases differ in
        // CheatSwitch alone.
        SetGameAppQueries(&queries);
    }
    ~CheatScope()
    {
        SetGameAppQueries(nullptr);
        CheatSwitch = false;
    }
    CheatScope(const CheatScope&) = delete;
    CheatScope& operator=(const CheatScope&) = delete;

private:
    class CheatQueries : public GameAppQueries {
    public:
        BoardQueries* GetCurrentBoard() override { return nullptr; }
        bool CheatsEnabled() override { return true; }
        bool IsTransitionRunning() override { return false; }
    };

    CheatQueries queries;
};

} // namespace Vorn::test
