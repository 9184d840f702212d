/*
 * Implements the ScreenFactory interface for the application, so callers create screens and
 * dialogs by kind or purpose and hold them only through base types. Nearly all results pass
 * ownership through unique_ptr, while the dialog skin comes back as a raw pointer.
 */
#pragma once

#include "game/app/GameScreen.h"

namespace Vorn {

class MyApp;

// The game's screens, dialogs and dialog skin for the application.
class GameScreenFactory : public ScreenFactory {
public:
    explicit GameScreenFactory(MyApp& application);

    std::unique_ptr<GameScreen> MakeScreen(ScreenKind kind) override;
    std::unique_ptr<Dialog> MakeOptionsDialog(int32_t id, int32_t mode) override;
    std::unique_ptr<Dialog> MakeJukeboxDialog() override;
    DialogSkin* MakeDialogSkin() override;
    std::unique_ptr<Dialog> MakeModeIntroDialog(const LevelDef& level, int32_t restaurant) override;
    std::unique_ptr<Dialog> MakeHelpDialog() override;
    std::unique_ptr<Dialog> MakeCustomerIntroDialog(int32_t kind) override;
    std::unique_ptr<Dialog> MakeItemChooser(bool history, bool levelItems, int32_t levelKey) override;
    int32_t GetChosenItem(Dialog& chooser) override;
    std::unique_ptr<GameScreen> MakeEndLevelScreen(Board* endedBoard) override;
    void ReloadScreen(GameScreen& screen) override;

private:
    // Kept by reference, so the application must outlive the factory.
    MyApp& app;
};

} // namespace Vorn
