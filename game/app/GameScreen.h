#pragma once

#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn {

class Board;
class DialogSkin;
struct LevelDef;

// The screens the application switches between; one shows at a time.
enum class ScreenKind : int32_t {
    Loading,
    MainMenu,
    Map,
    Mode,
    Story,
    Credits,
    Fame,
    BeginLevel,
    EndLevel,
};
constexpr size_t ScreenKindCount = 9;

// A full-window screen. The application tells a screen what happened around it through these
// hooks; each screen answers only those that concern it.
class GameScreen : public Widget {
public:
    // The main menu's opening, after loading.
    virtual void StartOpening() {}
    // The main menu takes the current player again and tells about newly unlocked play.
    virtual void ShowUnlockNotices() {}
    virtual void RefreshPlayer() {}
    // The map zooms in on a restaurant (stage 1 to 8), or only shows its dialog (negative).
    virtual void FocusStage(int32_t /*stage*/) {}
    // The results page runs its animation to the end at once.
    virtual void SkipToEnd() {}
};

// Makes the screens and the game's dialogs, which live in a layer above the application; the
// program entry installs one in the application before start-up.
class ScreenFactory {
public:
    virtual ~ScreenFactory() = default;
    virtual std::unique_ptr<GameScreen> MakeScreen(ScreenKind kind) = 0;
    // The options dialog; mode is the running level's mode, -1 outside a level.
    virtual std::unique_ptr<Dialog> MakeOptionsDialog(int32_t id, int32_t mode) = 0;
    // The jukebox, or null where the game has none.
    virtual std::unique_ptr<Dialog> MakeJukeboxDialog() { return nullptr; }
    // A new skin with no references yet; may be called on the loading thread.
    virtual DialogSkin* MakeDialogSkin() = 0;
    // The introduction of a Challenge or Relax level; restaurant < 0 gives it one button.
    virtual std::unique_ptr<Dialog> MakeModeIntroDialog(const LevelDef& level, int32_t restaurant) = 0;
    // The help, or null where the game has none.
    virtual std::unique_ptr<Dialog> MakeHelpDialog() { return nullptr; }
    // The introduction of a customer kind (0 to 20), or null where the game has none.
    virtual std::unique_ptr<Dialog> MakeCustomerIntroDialog(int32_t /*kind*/) { return nullptr; }
    // The developer's item chooser over a level (id 6): the choices so far with history, the
    // catalogue around the entry levelKey with levelItems; null when it would hold no items.
    virtual std::unique_ptr<Dialog> MakeItemChooser(bool /*history*/, bool /*levelItems*/, int32_t /*levelKey*/)
    {
        return nullptr;
    }
    // The catalogue entry chosen in an item chooser, -1 for none.
    virtual int32_t GetChosenItem(Dialog& /*chooser*/) { return -1; }
    // The screen's data read again (the credits' text, the story panel), for the developer's
    // Alt+R; nothing for the other screens.
    virtual void ReloadScreen(GameScreen& /*screen*/) {}
    // The results page of the ended board, which it takes over; null (the board staying the
    // caller's) where the game has none.
    virtual std::unique_ptr<GameScreen> MakeEndLevelScreen(Board* endedBoard)
    {
        static_cast<void>(endedBoard);
        return nullptr;
    }
};

} // namespace Vorn
