// The end of a level: the result sound over the transition, then the results page that takes the
// ended board over.
#include "game/app/MyApp.h"

#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/items/drawing/GameState.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/widgets/WidgetManager.h"

#include <cstdio>

namespace Vorn {

namespace {

constexpr int32_t CompletedJingle = 1;
constexpr int32_t ExpertJingle = 2;
constexpr int32_t PerfectJingle = 3;
constexpr int32_t ModeWinJingle = 4;

} // namespace

void MyApp::PlayLevelEndJingle(bool won, int32_t medal)
{
    if (board == nullptr)
        return;
    const auto mode = static_cast<LevelMode>(board->GetLevelMode());
    if (printResults) {
        std::printf("quorvane2: result level=%d mode=%d round=%d won=%d medal=%d money=%d goal=%d served=%d lost=%d\n",
                    board->levelIndex, static_cast<int>(mode), board->roundNumber, won ? 1 : 0, medal, board->money,
                    board->earningGoal, board->served, board->lost);
        std::fflush(stdout);
    }
    int32_t kind = medal;
    if (won && (mode == LevelMode::Challenge || (mode == LevelMode::Relax && kind != PerfectJingle)))
        kind = ModeWinJingle;
    if (kind == 0) {
        PlaySample(won ? SOUND_LEVELCOMPLETE : SOUND_LEVELFAIL);
        PauseMusic();
    } else {
        PauseMusic();
        if (kind == CompletedJingle || kind == ModeWinJingle)
            PlaySample(SOUND_LEVELCOMPLETE);
        else if (kind == ExpertJingle)
            PlaySample(SOUND_EXPERTBADGE);
        else if (kind == PerfectJingle)
            PlaySample(SOUND_PERFECT);
    }
    // The jingle is the transition's sound; its picture holds the transition over the darkened
    // board before the buns close.
    TransitionTo(&MyApp::ShowEndLevelScreen, false);
    if (kind > 0 && transition != nullptr)
        transition->SetJingleKind(kind);
}

void MyApp::ShowEndLevelScreen()
{
    Board* ended = board;
    if (ended == nullptr)
        return;
    ended->StopStationSounds();
    widgetManager->RemoveWidget(ended);
    board = nullptr;
    RemoveScreens();
    std::unique_ptr<GameScreen> page = screenFactory != nullptr ? screenFactory->MakeEndLevelScreen(ended) : nullptr;
    if (page == nullptr) {
        // No results page to take the board: it goes as a shown board would.
        SafeDeleteLater(ended);
        return;
    }
    GameScreen* screen = page.release();
    screens[static_cast<size_t>(ScreenKind::EndLevel)] = screen;
    screen->Resize(0, 0, width, height);
    widgetManager->AddWidget(screen);
    widgetManager->SetFocus(screen);
    UpdateScreenFlags();
}

} // namespace Vorn
