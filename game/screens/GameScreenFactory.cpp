/*
 * Makes the game's screens, dialogs and dialog skin, and returns them as their base types so that
 * callers need not know the concrete classes. MakeScreen takes only a kind; what else a screen
 * needs is read from the application's fields at that moment, so those must be set before the
 * call. GetChosenItem and ReloadScreen go the other way and find the concrete class again with a
 * dynamic cast.
 */
#include "game/screens/GameScreenFactory.h"

#include "game/app/MyApp.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/HelpDialog.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/JukeboxDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/MyDialogSkin.h"
#include "game/screens/MySimpleOptionsDialog.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/FameScreen.h"

namespace Vorn {

GameScreenFactory::GameScreenFactory(MyApp& application)
    : app(application)
{
}

// The result can be null, for EndLevel and for a value outside the enumeration, so callers have to
// check it.
std::unique_ptr<GameScreen> GameScreenFactory::MakeScreen(ScreenKind kind)
{
    switch (kind) {
    case ScreenKind::Loading:
        return std::make_unique<LoadingScreen>(app);
    case ScreenKind::MainMenu:
        return std::make_unique<MainMenu>(app);
    case ScreenKind::Map:
        return std::make_unique<MapScreen>(app);
    case ScreenKind::Mode:
        return std::make_unique<ModeScreen>(app, app.modeChallenge);
    case ScreenKind::Story:
        // Chapter and flag are read now; changing the fields later doesn't alter the arguments
        // this screen was made with.
        return std::make_unique<StoryScreen>(app, app.storyChapter, app.storyFlag);
    case ScreenKind::Credits:
        return std::make_unique<CreditsScreen>(app, app.creditsArgument != 0);
    case ScreenKind::Fame:
        return std::make_unique<FameScreen>(app);
    case ScreenKind::BeginLevel:
        return std::make_unique<BeginLevelScreen>(app);
    case ScreenKind::EndLevel:
        // Made from its board by MakeEndLevelScreen.
        return nullptr;
    }
    return nullptr;
}

std::unique_ptr<Dialog> GameScreenFactory::MakeOptionsDialog(int32_t id, int32_t mode)
{
    return std::make_unique<MySimpleOptionsDialog>(id, mode);
}

std::unique_ptr<Dialog> GameScreenFactory::MakeJukeboxDialog()
{
    return std::make_unique<JukeboxDialog>(app);
}

std::unique_ptr<Dialog> GameScreenFactory::MakeModeIntroDialog(const LevelDef& level, int32_t restaurant)
{
    return std::make_unique<ModeIntroDialog>(level, restaurant);
}

std::unique_ptr<Dialog> GameScreenFactory::MakeHelpDialog()
{
    return std::make_unique<HelpDialog>();
}

std::unique_ptr<Dialog> GameScreenFactory::MakeCustomerIntroDialog(int32_t kind)
{
    return std::make_unique<CustomerIntroDialog>(kind);
}

// The two flags are independent: with both set, the history is shown first and the level's items
// after it. levelKey matters only when levelItems is set.
std::unique_ptr<Dialog> GameScreenFactory::MakeItemChooser(bool history, bool levelItems, int32_t levelKey)
{
    auto chooser = std::make_unique<ItemChooseDialog>(app);
    if (history)
        chooser->ShowHistory();
    if (levelItems)
        chooser->ShowLevelItems(levelKey);
    // A chooser with nothing to offer is destroyed here and null is returned, so no empty dialog
    // reaches the caller.
    if (!chooser->HasItems())
        return nullptr;
    return chooser;
}

// The cast is made on a pointer, so a dialog of another class gives null and the answer -1 instead
// of an exception.
int32_t GameScreenFactory::GetChosenItem(Dialog& chooser)
{
    auto* items = dynamic_cast<ItemChooseDialog*>(&chooser);
    return items != nullptr ? items->chosenIndex : -1;
}

// Separate from MakeScreen because this screen needs the board that has just ended, which a kind
// alone can't carry.
std::unique_ptr<GameScreen> GameScreenFactory::MakeEndLevelScreen(Board* endedBoard)
{
    return std::make_unique<EndLevelScreen>(app, endedBoard);
}

// Only the credits and story screens are refreshed; for other screens the call does nothing.
void GameScreenFactory::ReloadScreen(GameScreen& screen)
{
    if (auto* credits = dynamic_cast<CreditsScreen*>(&screen))
        credits->Reload();
    else if (auto* story = dynamic_cast<StoryScreen*>(&screen))
        story->RefreshPanel();
}

// Each call makes a new skin and keeps no pointer to it, so releasing it is up to whoever receives
// it.
DialogSkin* GameScreenFactory::MakeDialogSkin()
{
    return new MyDialogSkin();
}

} // namespace Vorn
