#pragma once

#include "game/board/BoardHost.h"
#include "game/board/layout/LayoutParser.h"
#include "game/levels/LevelParser.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// A board's host for programs that load levels and kitchens without the game around them (the
// data check, benchmarks, fuzzing): it answers with its own level parser, data folder, the real
// layout reader and the profile it is given; a failed level load is not retried (its text is
// kept), and nothing is shown, played or saved.
class QuietBoardHost : public BoardHost {
public:
    BoardProfile* GetCurrentProfile() override { return profile; }
    LevelParser& GetLevelParser() override { return parser; }
    std::string GetDataFolder() override { return dataFolder; }
    std::unique_ptr<LayoutReader> CreateLayoutReader(Board& board) override
    {
        return std::make_unique<LayoutParser>(board);
    }
    bool AskRetryLevelLoad(const DualString& error) override
    {
        loadError = error.ToNarrowString();
        return false;
    }
    void ExitAfterLevelLoadFailure() override {}
    void Popup(const DualString&) override {}
    bool IsActive() override { return true; }
    int32_t GetDialogCount() override { return 0; }
    void AddDemoMarker(const std::string&) override {}
    void ResetUpdateTimer() override {}
    void PlayMusicTrack(int32_t) override {}
    void PlayLevelEndJingle(bool, int32_t) override {}
    void TransitionToMapOrStory(int32_t, int32_t) override {}
    void TransitionToModeScreen(int32_t) override {}
    void ShowModeIntro(Board&) override {}
    void ResetLevelResults() override {}
    void SubmitScore(BoardProfile&, int32_t, int32_t, int32_t, int32_t) override {}
    void ClearPendingTrophies() override {}

    LevelParser parser;
    std::string dataFolder;
    // Not owned; null when the program has no player.
    BoardProfile* profile = nullptr;
    std::string loadError;
};

} // namespace Vorn
