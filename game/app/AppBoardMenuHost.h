#pragma once

#include "game/board/BoardMenuHost.h"

namespace Vorn {

class MyApp;

// The game's application behind the board's menu, dialogs and developer keys: the options
// dialog, the screens' dialogs through the screen factory, and the current player's switches.
// Main thread only.
class AppBoardMenuHost : public BoardMenuHost {
public:
    explicit AppBoardMenuHost(MyApp& owner);

    void ShowOptionsDialog() override;
    bool UsesMacKeys() override;
    bool TextsJustChanged() override;
    void TransitionToBeginLevel() override;
    Dialog* MakeCustomerIntroDialog(int32_t kind) override;
    Dialog* MakeItemChooser(bool history, bool levelItems, int32_t levelKey) override;
    int32_t GetChosenItem(Dialog& chooser) override;
    // Without a player the switches read off and changes go nowhere.
    bool GetStillBackground() override;
    void SetStillBackground(bool on) override;
    void SetLevelReached(int32_t index) override;
    void ResetTutorials() override;
    void MarkProfileDirty() override;
    int32_t GetBeltSpacing() override;
    void SetBeltSpacing(int32_t spacing) override;

private:
    MyApp& app;
};

} // namespace Vorn
