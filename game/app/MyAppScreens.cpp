// Screen switching: the Show operations, the transitions between screens, the application's
// dialogs and its answers to window close, focus and suspend.
#include "game/app/MyApp.h"

#include "game/app/AppBoardHost.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/QuorvaneProfile.h"
#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/items/drawing/Campaign.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/StartTimeline.h"
#include "VornAppFramework/sound/MusicInterface.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn {

namespace {

// Puts one full-window widget at a time on display, either a screen from the factory or the board,
// and lays dialogs and transitions over it. The TransitionTo methods store what the next screen
// needs in members such as mapStage or storyChapter, since the Show method they pass on as a
// callback takes no arguments. TransitionTo hands that callback to a transition widget, or runs it
// directly when noTransition is set. While a transition exists, UpdateScreenFlags keeps updates
// and mouse input from the screens and the board.
constexpr int32_t OptionsDialogId = 5;
constexpr int32_t InGameMenuDialogId = 21;
constexpr int32_t HelpButtonId = 5;
constexpr int32_t ModeIntroDialogId = 13;
constexpr int32_t ChallengeIntroTop = 20;
constexpr int32_t RelaxIntroTop = 100;
constexpr int32_t StoryChapterCount = 9;
constexpr int32_t LastStoryLevel = 119;
constexpr int32_t ChallengeStage = 12;
constexpr int32_t RelaxStage = 13;
constexpr int32_t LastMapStage = 8;
// Text changes of the application's event broadcast.
constexpr int AppEventTextsChanged = 12;

} // namespace

void MyApp::SetScreenFactory(std::unique_ptr<ScreenFactory> factory)
{
    screenFactory = std::move(factory);
}

// The old screens and the board go first, even when there is no factory to make a new one, so
// callers must expect GetScreen to return null afterwards.
void MyApp::ShowScreen(ScreenKind kind, bool focus)
{
    RemoveScreens();
    if (screenFactory == nullptr)
        return;
    // The array keeps a plain pointer; RemoveScreens later passes the screen to SafeDeleteLater.
    GameScreen* screen = screenFactory->MakeScreen(kind).release();
    screens[static_cast<size_t>(kind)] = screen;
    screen->Resize(0, 0, width, height);
    widgetManager->AddWidget(screen);
    if (focus)
        widgetManager->SetFocus(screen);
    // A screen made while a transition is running must take over its hold on updates and mouse
    // input.
    UpdateScreenFlags();
}

void MyApp::RemoveScreens()
{
    // The loop variable is a reference to the slot, so setting it to null clears the array entry
    // and not a copy.
    for (GameScreen*& screen : screens) {
        if (screen == nullptr)
            continue;
        widgetManager->RemoveWidget(screen);
        SafeDeleteLater(screen);
        screen = nullptr;
    }
    if (board != nullptr) {
        board->StopStationSounds();
        widgetManager->RemoveWidget(board);
        // Removal can happen inside a call on the board itself, as in StartLevelNow, where KeyChar
        // brings the results page. Hence SafeDeleteLater instead of a direct delete.
        SafeDeleteLater(board);
        board = nullptr;
    }
}

void MyApp::RemoveTransition()
{
    if (transition != nullptr) {
        widgetManager->RemoveWidget(transition);
        SafeDeleteLater(transition);
        transition = nullptr;
    }
    // With transition now null, this gives updates and mouse input back to the screens.
    UpdateScreenFlags();
}

void MyApp::UpdateScreenFlags()
{
    const int removed = transition != nullptr ? WidgetFlag::Update | WidgetFlag::AllowMouse : 0;
    for (GameScreen* screen : screens) {
        if (screen != nullptr)
            screen->flagsRemove = removed;
    }
    if (board != nullptr)
        board->flagsRemove = removed;
}

void MyApp::SetScreensVisible(bool show)
{
    for (GameScreen* screen : screens) {
        if (screen != nullptr)
            screen->SetVisible(show);
    }
    if (board != nullptr)
        board->SetVisible(show);
}

void MyApp::ShowLoadingScreen()
{
    ShowScreen(ScreenKind::Loading, true);
}

void MyApp::ShowMainMenu(bool fresh)
{
    PlayMusicTrack(-1);
    ShowScreen(ScreenKind::MainMenu, true);
    GameScreen* menu = GetScreen(ScreenKind::MainMenu);
    if (menu == nullptr)
        return;
    if (fresh)
        menu->StartOpening();
    if (GetCurrentProfile() != nullptr) {
        menu->RefreshPlayer();
        menu->ShowUnlockNotices();
    } else {
        // Without a player the menu asks for a name at once. The dialog is made after the screen,
        // so the screen does not cover it.
        profileMgr->GetDialogs().ShowNameDialog(false, DualString(""), nullptr);
    }
}

// Gives ShowMainMenu the argument-free form that TransitionTo needs.
void MyApp::ShowMainMenuPlain()
{
    ShowMainMenu(false);
}

void MyApp::ShowMainMenuAfterLoading()
{
    waitForVSync = false;
    ShowMainMenu(true);
    MarkStartStep("main menu made");
}

void MyApp::ShowModeScreen()
{
    // Entering the mode choice puts the player back on campaign 0, which TransitionToMapOrStory
    // and ShowBeginLevelScreen test for.
    if (QuorvaneProfile* profile = GetCurrentProfile())
        profile->campaignIndex = 0;
    PlayMusicTrack(-1);
    ShowScreen(ScreenKind::Mode, true);
}

void MyApp::ShowMapScreen()
{
    ShowScreen(ScreenKind::Map, true);
    GameScreen* map = GetScreen(ScreenKind::Map);
    if (map == nullptr)
        return;
    // Stage 0 asks for the map without its dialog; any other stage leaves the map as built.
    if (mapStage >= 1 && mapStage <= LastMapStage)
        map->FocusStage(mapStage);
    else if (mapStage == 0)
        map->FocusStage(-1);
}

void MyApp::ShowStoryScreen()
{
    ShowScreen(ScreenKind::Story, false);
}

void MyApp::ShowCreditsScreen()
{
    ShowScreen(ScreenKind::Credits, true);
    if (!creditsKeepMusic && musicInterface != nullptr) {
        musicInterface->SetSongVolume(FirstSongId, 1.0);
        musicInterface->StopAllMusic();
        musicInterface->PlayMusic(FirstSongId, 0, true);
        // This start bypasses StartSong, so currentSong must be set here for UpdateMusic to follow
        // the right song.
        currentSong = FirstSongId;
    }
}

void MyApp::ShowFameScreen()
{
    ShowScreen(ScreenKind::Fame, false);
}

void MyApp::ShowBoard()
{
    RemoveScreens();
    // A prepared board is shown as it is. Only a board made here still needs StartLevel, which
    // comes last, once the board has its size, its place among the widgets and the focus.
    const bool fresh = preparedBoard == nullptr;
    board = fresh ? new Board(GetBoardHost()) : preparedBoard;
    preparedBoard = nullptr;
    board->Resize(0, 0, width, height);
    widgetManager->AddWidget(board);
    widgetManager->SetFocus(board);
    UpdateScreenFlags();
    if (fresh)
        board->StartLevel();
}

void MyApp::TransitionToBoard(Board* prepared)
{
    // An earlier prepared board that was not shown yet is given up here; passing the same board
    // again keeps it.
    if (preparedBoard != nullptr && preparedBoard != prepared)
        SafeDeleteLater(preparedBoard);
    preparedBoard = prepared;
    TransitionTo(&MyApp::ShowBoard, true);
}

// Kind 0 picks a story level, 1 and 2 the first level of the challenge or relax stage; other kinds
// leave currentLevel alone. With kind 0 and previous set, level 57 becomes 56, a negative level
// becomes the highest one reached, and 130 is cut to 119.
void MyApp::StartLevelNow(bool previous, int32_t kind)
{
    QuorvaneProfile* profile = GetCurrentProfile();
    if (profile == nullptr)
        return;
    int32_t level = profile->currentLevel;
    if (previous && level > 0)
        --level;
    if (level < 0)
        level = profile->Campaign().highestReached;
    if (kind == 1 || kind == 2) {
        const int32_t first = GetMainLevelParser().GetStageFirstLevel(kind == 1 ? ChallengeStage : RelaxStage);
        if (first >= 0)
            profile->currentLevel = first;
    } else if (kind == 0) {
        profile->currentLevel = std::clamp(level, 0, LastStoryLevel);
    }
    // ShowBoard does not use this flag up. It waits for the next TransitionTo, the one that the
    // key press below sets off.
    noTransition = true;
    ShowBoard();
    // The board's own developer key ends the level as won; with the no-transition flag still set,
    // the results page comes at once, and it shows its end without its animation.
    if (board != nullptr)
        board->KeyChar(u'u');
    // The board may already be gone here, as showing another screen removes it; only the results
    // screen is looked up.
    if (GameScreen* results = GetScreen(ScreenKind::EndLevel))
        results->SkipToEnd();
}

void MyApp::TransitionTo(SwitchCallback callback, bool startSound)
{
    if (noTransition) {
        // The flag counts for one switch. It is cleared before the callback, so a TransitionTo
        // made from inside the callback runs with its transition.
        noTransition = false;
        if (callback != nullptr)
            (this->*callback)();
        return;
    }
    // A transition still running is replaced, so at most one exists at a time.
    if (transition != nullptr) {
        widgetManager->RemoveWidget(transition);
        SafeDeleteLater(transition);
        transition = nullptr;
    }
    UpdateScreenFlags();
    transition = new TransitionScreen_Buns(*this, callback, startSound);
    transition->Resize(0, 0, width, height);
    widgetManager->AddWidget(transition);
    // Touches begun on the old screen must not carry on under the transition.
    widgetManager->CancelAllTouches();
    // The first call ran while transition was null; this one puts the hold on the screens below.
    UpdateScreenFlags();
    ResetUpdateTimer(false);
}

void MyApp::TransitionToMainMenu()
{
    TransitionTo(&MyApp::ShowMainMenuPlain, true);
}

void MyApp::TransitionToModeScreen(bool challenge)
{
    modeChallenge = challenge;
    TransitionTo(&MyApp::ShowModeScreen, true);
}

void MyApp::TransitionToFameScreen()
{
    TransitionTo(&MyApp::ShowFameScreen, true);
}

void MyApp::TransitionToCredits(bool keepMusic, int32_t argument)
{
    creditsKeepMusic = keepMusic;
    creditsArgument = argument;
    TransitionTo(&MyApp::ShowCreditsScreen, true);
}

// Returns false and changes nothing for a chapter outside 0..8.
bool MyApp::TransitionToStory(int32_t chapter, bool flag)
{
    if (chapter < 0 || chapter >= StoryChapterCount)
        return false;
    storyChapter = chapter;
    storyFlag = flag;
    TransitionTo(&MyApp::ShowStoryScreen, true);
    return true;
}

void MyApp::TransitionToMapOrStory(bool askForStory, int32_t stage)
{
    const QuorvaneProfile* profile = GetCurrentProfile();
    // A player with no level reached in campaign 0 gets the first story chapter, whatever
    // askForStory and stage say.
    if (profile != nullptr && profile->GetLevelsReached() <= 0 && profile->campaignIndex == 0) {
        TransitionToStory(0, false);
        return;
    }
    if (profile != nullptr && askForStory && profile->GetStoryFlag()) {
        static_cast<void>(TransitionToStory(profile->GetLevel() / LevelsPerStage, false));
        return;
    }
    mapStage = stage;
    TransitionTo(&MyApp::ShowMapScreen, true);
}

void MyApp::ShowBeginLevelScreen()
{
    QuorvaneProfile* profile = GetCurrentProfile();
    if (profile != nullptr) {
        // No level selected means the campaign's newest one.
        if (profile->currentLevel < 0)
            profile->currentLevel = profile->GetLevel();
        // The very first level of campaign 0 skips the begin-level screen and goes straight to the
        // board.
        if (profile->campaignIndex == 0 && profile->IsPlayingNewestLevel() && profile->currentLevel < 1) {
            ShowBoard();
            return;
        }
    }
    ShowScreen(ScreenKind::BeginLevel, true);
}

void MyApp::TransitionToBeginLevel()
{
    TransitionTo(&MyApp::ShowBeginLevelScreen, true);
}

void MyApp::ShowModeIntroDialog(Board& levelBoard)
{
    if (screenFactory == nullptr)
        return;
    const LevelDef& level = levelBoard.GetLevelDef();
    std::unique_ptr<Dialog> dialog = screenFactory->MakeModeIntroDialog(level, -1);
    if (dialog == nullptr)
        return;
    // Centred over the board, but no lower than the mode's highest top, and the board answers it.
    const int32_t highestTop = level.mode == LevelMode::Challenge ? ChallengeIntroTop : RelaxIntroTop;
    // With a board 600 high and a dialog 400 high, centring gives 100: relax keeps 100, challenge
    // moves up to 20. A dialog 700 high would start at -50 and is held at 0.
    const int top = std::max(std::min((levelBoard.height - dialog->height) / 2, highestTop), 0);
    dialog->Resize((levelBoard.width - dialog->width) / 2, top, dialog->width, dialog->height);
    dialog->dialogListener = &levelBoard;
    AddDialog(ModeIntroDialogId, dialog.release());
}

// Call this after TransitionTo, as it looks at transition to decide: with one running, the dialog
// stays until the switch, otherwise it closes at once. A dialog that is not open is ignored, so
// callers may name several.
void MyApp::KillDialogAfterTransition(int32_t dialogId)
{
    if (GetDialog(dialogId) == nullptr)
        return;
    if (transition == nullptr)
        KillDialog(dialogId);
    else
        transition->KillDialogAtSwitch(dialogId);
}

bool MyApp::CanMakeDialogs()
{
    // A screen that comes later lies over a dialog made before it: the loading screen gives way to
    // the menu, and a transition to its next screen.
    return GetCurrentDialogSkin() != nullptr && transition == nullptr && GetScreen(ScreenKind::Loading) == nullptr;
}

Dialog* MyApp::NewDialog(int id, bool modal, const DualString& header, const DualString& lines,
                         const DualString& footer, int buttonMode)
{
    auto* dialog = new SimpleDialog(id, modal, header, lines, footer, buttonMode);
    const int dialogWidth = std::max(dialog->width, 500);
    const int dialogHeight = dialog->GetPreferredHeight(dialogWidth);
    int top = 100;
    // Up to 400 high the top stays at 100, and up to 600 the dialog is centred. Beyond that its
    // bottom edge is held at 600, so a height of 650 gives a top of -50.
    if (dialogHeight > 600)
        top = 600 - dialogHeight;
    else if (dialogHeight > 400)
        top = (height - dialogHeight) / 2;
    dialog->Resize((width - dialogWidth) / 2, top, dialogWidth, dialogHeight);
    return dialog;
}

void MyApp::ShowOptionsDialog(bool slide)
{
    if (screenFactory == nullptr)
        return;
    // The mode is -1 when the options are opened away from a board.
    const int32_t mode = board != nullptr ? GetLevelMode() : -1;
    std::unique_ptr<Dialog> dialog = screenFactory->MakeOptionsDialog(OptionsDialogId, mode);
    // Centred on x = 400: a dialog 420 wide starts at 190.
    dialog->Resize(400 - dialog->width / 2, (height - dialog->height) / 2, dialog->width, dialog->height);
    if (slide) {
        if (auto* simple = dynamic_cast<SimpleDialog*>(dialog.get()))
            simple->SlideInFromTop();
    }
    AddDialog(OptionsDialogId, dialog.release());
}

void MyApp::ShowJukeboxDialog()
{
    if (screenFactory != nullptr)
        ShowTopDialog(screenFactory->MakeJukeboxDialog(), true);
}

void MyApp::ShowHelpDialog(bool slide)
{
    if (screenFactory != nullptr)
        ShowTopDialog(screenFactory->MakeHelpDialog(), slide);
}

void MyApp::ShowTopDialog(std::unique_ptr<Dialog> dialog, bool slide)
{
    if (dialog == nullptr)
        return;
    // The dialog brings its own id, under which AddDialog files it and DialogButtonDepress later
    // sees it.
    const int32_t id = dialog->dialogId;
    dialog->Resize(400 - dialog->width / 2, 20, dialog->width, dialog->height);
    if (slide) {
        if (auto* simple = dynamic_cast<SimpleDialog*>(dialog.get()))
            simple->SlideInFromTop();
    }
    Dialog* shown = dialog.release();
    AddDialog(id, shown);
    widgetManager->SetFocus(shown);
}

// Help opens over the options and leaves them open. Buttons 0, 10 and 11 act alike in the options
// and the in-game menu, the in-game menu's others close it, and a button of another dialog closes
// that dialog.
void MyApp::DialogButtonDepress(int dialogId, int buttonId)
{
    if (dialogId == OptionsDialogId && buttonId == HelpButtonId) {
        ShowHelpDialog(true);
        return;
    }
    if (dialogId == OptionsDialogId && buttonId != 0 && buttonId != 10 && buttonId != 11) {
        // The options' other buttons close them.
        KillDialog(OptionsDialogId);
        return;
    }
    if (dialogId == OptionsDialogId || dialogId == InGameMenuDialogId) {
        switch (buttonId) {
        case 0:
            // The transition must start before the two calls below, or they would close the
            // dialogs at once instead of at the switch. Both ids are named because either dialog
            // may have sent the button.
            TransitionToMainMenu();
            KillDialogAfterTransition(OptionsDialogId);
            KillDialogAfterTransition(InGameMenuDialogId);
            return;
        case 10:
        case 11:
            // Without a board there is nothing to restart or leave, so buttons 10 and 11 only
            // close the dialogs.
            if (board != nullptr) {
                if (buttonId == 10) {
                    board->RestartLevel();
                    return;
                }
                TransitionToModeScreen(board->GetLevelMode() == static_cast<int32_t>(LevelMode::Challenge));
            }
            KillDialogAfterTransition(OptionsDialogId);
            KillDialogAfterTransition(InGameMenuDialogId);
            return;
        // Only the in-game menu gets here, since the options' other buttons have returned above.
        default:
            KillDialog(InGameMenuDialogId);
            return;
        }
    }
    KillDialog(dialogId);
    // Closing dialog 18 gives the focus back to the main menu, if that is the screen on display.
    if (dialogId == 18) {
        if (GameScreen* menu = GetScreen(ScreenKind::MainMenu))
            widgetManager->SetFocus(menu);
    }
}

void MyApp::CloseRequested(bool force)
{
    // The level stops at once: nothing more happens on the board while the game closes or the
    // menu comes.
    if (board != nullptr)
        board->running = false;
    if (force) {
        Shutdown();
        return;
    }
    // On the main menu an unforced request does nothing; from elsewhere it leads there instead of
    // ending the game.
    if (GetScreen(ScreenKind::MainMenu) == nullptr)
        TransitionToMainMenu();
}

void MyApp::GotFocus()
{
    VornAppBase::GotFocus();
    if (board != nullptr)
        board->MarkDirty();
}

void MyApp::LostFocus()
{
    if (board != nullptr)
        board->MarkDirty();
}

void MyApp::SendSuspendEvent()
{
    VornAppBase::SendSuspendEvent();
    // During a transition the board gets no updates anyway, and an open dialog also keeps this
    // from pausing it.
    if (GetDialogCount() == 0 && board != nullptr && transition == nullptr)
        board->Pause();
}

int MyApp::AppEvent(int code, AppRequest& request)
{
    // The base class handles the event first and its result is returned unchanged; code 12 only
    // sets a flag on top.
    const int result = VornAppBase::AppEvent(code, request);
    if (code == AppEventTextsChanged)
        TextsChangedFlag = true;
    return result;
}

} // namespace Vorn
