#pragma once

#include "game/app/AppBoardMenuHost.h"
#include "game/app/LevelResults.h"
#include "game/app/ProfileBoardAdapter.h"
#include "game/board/BoardHost.h"

#include <memory>
#include <string>

namespace Vorn {

class MyApp;

// The game's application as the board sees it: the current player's progress, the campaign's
// levels and layouts, the application's boxes, music and screens. The application owns one for
// its lifetime. Main thread only.
class AppBoardHost : public BoardHost {
public:
    explicit AppBoardHost(MyApp& app);
    ~AppBoardHost() override;

    // The current player's progress; a new player gets a new view.
    BoardProfile* GetCurrentProfile() override;
    LevelParser& GetLevelParser() override;
    std::string GetDataFolder() override { return dataFolder; }
    std::unique_ptr<LayoutReader> CreateLayoutReader(Board& board) override;
    // The in-game tutorial.
    std::unique_ptr<BoardLesson> CreateLesson(Board& board) override;

    // The application's sounds, pointer, demo-synced files, images and "Localize" setting.
    SoundManager* GetSoundManager() override;
    int32_t GetUpdateCount() override;
    void SetCursor(int32_t kind) override;
    bool ReadDataFile(const std::string& path, Buffer& out) override;
    std::unique_ptr<Image> LoadImage(const std::string& path) override;
    bool IsLocalized() override;

    // The "Game.xml error" box with Retry and Cancel.
    bool AskRetryLevelLoad(const DualString& error) override;
    // Writes the last load error to standard error, saves the dirty players and high scores and
    // ends the process with code 1.
    void ExitAfterLevelLoadFailure() override;
    void Popup(const DualString& text) override;

    bool IsActive() override;
    int32_t GetDialogCount() override;
    void AddDemoMarker(const std::string& text) override;
    void ResetUpdateTimer() override;
    void PlayMusicTrack(int32_t restaurant) override;
    // The level's power-ups into the results record, then the application's result sound and
    // the transition to the results page.
    void PlayLevelEndJingle(bool won, int32_t medal) override;
    // how 0 goes straight to the map; any other value may show the restaurant's story first.
    void TransitionToMapOrStory(int32_t how, int32_t level) override;
    // mode 1 Challenge, 0 Relax.
    void TransitionToModeScreen(int32_t mode) override;
    void ShowModeIntro(Board& board) override;
    void ResetLevelResults() override;
    void SubmitScore(BoardProfile& profile, int32_t restaurant, int32_t money, int32_t round,
                     int32_t served) override;
    void ClearPendingTrophies() override;
    BoardMenuHost* GetMenuHost() override { return &menuHost; }
    // Slides in from the top unless a transition runs or the texts were just reloaded.
    void ShowLessonDialog(const DualString& header, const DualString& lines, DialogListener& listener) override;

    // Where "levels/" lies; empty for the working folder, where the game's data are.
    std::string dataFolder;
    // The results counters of the level being played.
    LevelResults levelResults;

private:
    MyApp& app;
    std::unique_ptr<ProfileBoardAdapter> profileView;
    DualString lastLoadError;
    AppBoardMenuHost menuHost { app };
};

} // namespace Vorn
