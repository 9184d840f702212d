/*
 * Answers the board's requests by passing them to the application, converting arguments and
 * ownership where the two sides differ. Little state lives here: a cached view of the current
 * player, the text of the last failed level load, and the level's results counters. A failed load
 * runs through two calls, the question first and the exit after it, and the exit prints the text
 * that the question stored. At a level's end the counters are filled before the application takes
 * over.
 */
#include "game/app/AppBoardHost.h"

#include "game/app/HighScoreMgr.h"
#include "game/app/MyApp.h"
#include "game/app/TrophyMgr.h"
#include "game/board/Board.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/tutorial/TutorialMgr2.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/msgbox/MsgBox.h"

#include <algorithm>
#include <cstdio>

namespace Vorn {

// The menu host is built from this same reference by its initializer in the class, so app must
// stay declared before menuHost.
AppBoardHost::AppBoardHost(MyApp& owner)
    : app(owner)
{
}

AppBoardHost::~AppBoardHost() = default;

BoardProfile* AppBoardHost::GetCurrentProfile()
{
    QuorvaneProfile* profile = app.GetCurrentProfile();
    if (profile == nullptr) {
        profileView.reset();
        return nullptr;
    }
    // The view is kept while the application returns the same profile object, compared by address.
    // A switch of player destroys the old view, so a pointer returned earlier must not be kept
    // across it.
    if (!profileView || &profileView->GetProfile() != profile)
        profileView = std::make_unique<ProfileBoardAdapter>(*profile);
    return profileView.get();
}

LevelParser& AppBoardHost::GetLevelParser()
{
    return app.GetLevelParser();
}

std::unique_ptr<LayoutReader> AppBoardHost::CreateLayoutReader(Board& board)
{
    return std::make_unique<LayoutParser>(board);
}

std::unique_ptr<BoardLesson> AppBoardHost::CreateLesson(Board& board)
{
    return std::make_unique<TutorialMgr2>(board);
}

bool AppBoardHost::AskRetryLevelLoad(const DualString& error)
{
    // Stored before the box opens, because ExitAfterLevelLoadFailure gets no text of its own and
    // prints this one.
    lastLoadError = error;
    return app.MsgBox(error, DualString("Game.xml error"), host::MB_RETRYCANCEL) == host::IDRETRY;
}

void AppBoardHost::ExitAfterLevelLoadFailure()
{
    std::fprintf(stderr, "quorvane2: Game.xml error: %s\n", lastLoadError.ToNarrowString().c_str());
    app.SaveBeforeExitAndQuit(1);
}

void AppBoardHost::Popup(const DualString& text)
{
    app.Popup(text, false);
}

SoundManager* AppBoardHost::GetSoundManager()
{
    return app.GetSoundManager();
}

int32_t AppBoardHost::GetUpdateCount()
{
    return app.GetUpdateCount();
}

void AppBoardHost::SetCursor(int32_t kind)
{
    app.SetCursor(kind);
}

bool AppBoardHost::ReadDataFile(const std::string& path, Buffer& out)
{
    return app.ReadBufferFromFile(path, out, false);
}

std::unique_ptr<Image> AppBoardHost::LoadImage(const std::string& path)
{
    ImageLoadRequest request(path, true);
    // GetImage hands back a raw pointer; wrapping it at once makes the caller the image's owner,
    // and a null result becomes an empty pointer.
    return std::unique_ptr<Image>(app.GetImage(request, true, true));
}

bool AppBoardHost::IsLocalized()
{
    return app.GetBoolean("Localize", false);
}

bool AppBoardHost::IsActive()
{
    return app.active;
}

int32_t AppBoardHost::GetDialogCount()
{
    return app.GetDialogCount();
}

void AppBoardHost::AddDemoMarker(const std::string& text)
{
    app.DemoAddMarker(text);
}

void AppBoardHost::ResetUpdateTimer()
{
    // The level load is not lag for the main loop to catch up.
    app.ResetUpdateTimer(false);
}

void AppBoardHost::PlayMusicTrack(int32_t restaurant)
{
    app.PlayMusicTrack(restaurant);
}

void AppBoardHost::PlayLevelEndJingle(bool won, int32_t medal)
{
    // The counts are copied before the application is told of the level's end, so the results
    // record is filled by the time that call runs. Without a board the record keeps the counts it
    // had.
    if (app.board != nullptr) {
        for (int32_t kind = 0; kind < LevelResults::PowerupKinds; ++kind)
            levelResults.SetPowerupCount(kind, app.board->powerupsUsed[static_cast<size_t>(kind)]);
    }
    app.PlayLevelEndJingle(won, medal);
}

void AppBoardHost::TransitionToMapOrStory(int32_t how, int32_t level)
{
    app.TransitionToMapOrStory(how != 0, level);
}

void AppBoardHost::TransitionToModeScreen(int32_t mode)
{
    app.TransitionToModeScreen(mode != 0);
}

void AppBoardHost::ShowModeIntro(Board& board)
{
    app.ShowModeIntroDialog(board);
}

void AppBoardHost::ResetLevelResults()
{
    levelResults.Reset();
}

void AppBoardHost::SubmitScore(BoardProfile& profile, int32_t restaurant, int32_t money, int32_t round,
                               int32_t served)
{
    // Only the application's own players enter the machine's tables.
    if (auto* player = dynamic_cast<ProfileBoardAdapter*>(&profile))
        static_cast<void>(app.GetHighScoreMgr().SubmitScore(player->GetProfile(), restaurant, money, round, served));
}

void AppBoardHost::ClearPendingTrophies()
{
    app.GetTrophyMgr().ClearNewTrophies();
}

void AppBoardHost::ShowLessonDialog(const DualString& header, const DualString& lines, DialogListener& listener)
{
    // The lesson's own plain message: the footer of string 0 and a single OK button.
    constexpr int LessonButtonMode = 3;
    Dialog* dialog =
        app.DoDialog(TutorialMgr2::DialogId, true, header, lines, GetLocString(StringId::ButtonOk), LessonButtonMode);
    // With no dialog there is nothing to place or focus, and the listener is never attached.
    if (dialog == nullptr)
        return;
    // The dialog keeps only the listener's address, so the listener has to live as long as the
    // dialog may call it.
    dialog->dialogListener = &listener;
    // Centred in a height of 600, but with its top no lower than 100: a dialog 300 high would
    // centre at 150 and goes to 100, one 500 high stays at 50.
    const int top = std::min(100, (600 - dialog->height) / 2);
    dialog->Resize(dialog->x, top, dialog->width, dialog->height);
    auto* simple = dynamic_cast<SimpleDialog*>(dialog);
    if (simple != nullptr && !app.IsTransitionRunning() && !TextsChangedFlag)
        simple->SlideInFromTop();
    // Focus is given whether or not the dialog slides in.
    app.widgetManager->SetFocus(dialog);
}

} // namespace Vorn
