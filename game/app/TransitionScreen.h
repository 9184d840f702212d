#pragma once

#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class MyApp;

// The cover laid over the window while the screen changes: it closes, calls the switch callback
// at its switch point while the window is covered, and opens again; the application then removes
// it. A level-end jingle may hold it first. It lies over the screens and dialogs (z-order 1000).
class TransitionScreen : public Widget {
public:
    using Callback = void (MyApp::*)();
    static constexpr int32_t ClosingTime = 19;
    static constexpr int32_t SwitchPoint = 31;
    static constexpr int32_t Length = 50;

    TransitionScreen(MyApp& application, Callback switchCallback, bool startSound);
    ~TransitionScreen() override;

    void Update() override;
    // Dialogs still queued are removed when the transition leaves before its switch point.
    void RemovedFromManager(WidgetManager* oldManager) override;
    // At the switch point; at once when that has passed.
    void KillDialogAtSwitch(int32_t dialogId);
    // A kind above 0 holds the transition for 100 updates (150 for kind 3) with its picture.
    void SetJingleKind(int32_t kind);

    int32_t Elapsed() const { return updateCount; }
    int32_t jingleCounter = 0;
    int32_t jingleHold = 80;
    int32_t jingleKind = 0;

protected:
    MyApp& app;

private:
    void KillQueuedDialogs();

    Callback callback = nullptr;
    bool playStartSound = false;
    std::vector<int32_t> dialogsToKill;
};

// The transition of the game: a giant bun top slides down and a bun bottom slides up until they
// meet, and open again after the switch.
class TransitionScreen_Buns : public TransitionScreen {
public:
    using TransitionScreen::TransitionScreen;
    void Draw(Graphics& g) override;

private:
    // False while the jingle's hold time is not over.
    bool DrawJingle(Graphics& g);
};

} // namespace Vorn
