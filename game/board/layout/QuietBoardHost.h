#pragma once

#include "game/board/BoardHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/tutorial/TutorialMgr2.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"

#include <cstddef>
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
    std::unique_ptr<BoardLesson> CreateLesson(Board& board) override { return std::make_unique<TutorialMgr2>(board); }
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

// A new player's progress for the same programs: the level reached, the menu choices and the run
// record are kept; every other report of the board goes nowhere and nothing is saved.
class QuietBoardProfile : public BoardProfile {
public:
    int32_t GetCurrentLevel() const override { return currentLevel; }
    void SetCurrentLevel(int32_t index) override { currentLevel = index; }
    int32_t GetLevel() const override { return nextLevel; }
    int32_t GetCampaignIndex() const override { return campaign; }
    MenuChoices& GetItemChoices() override { return choices; }
    int32_t GetLevelItemChoice(int32_t index) const override
    {
        return index >= 0 && static_cast<size_t>(index) < choices.saved.size() ? choices.saved[static_cast<size_t>(index)] : -1;
    }
    int32_t GetMealOption() const override { return 0; }
    bool GetAllMeals() const override { return false; }
    BoardRunRecord& GetRunRecord() override { return run; }
    int32_t GetRelaxPlays(int32_t) const override { return 0; }
    void AddRelaxMoney(int32_t, int32_t) override {}
    void AddRelaxServed(int32_t) override {}
    bool SetChallengeBest(int32_t, int32_t) override { return false; }
    void AddCustomerServed(int32_t) override {}
    void AddCustomerMood(int32_t, int32_t) override {}
    void AddChallengePerfect(int32_t) override {}
    void AddServedItem(Item&) override {}
    int32_t GetTipMeterLevel() const override { return -1; }
    void SetTipMeterLevel(int32_t) override {}
    void SetTutorialBits(int32_t) override {}
    void SetHintFlag(bool) override {}
    int32_t GetHintCounter() const override { return 0; }
    void SetHintCounter(int32_t) override {}
    bool GetCustomerHint(int32_t) const override { return false; }
    void SetCustomerHint(int32_t, bool) override {}
    bool IsModeIntroShown() const override { return true; }
    void SetModeIntroShown() override {}
    void Save() override {}
    bool HasTutorialBits(int32_t) const override { return false; }
    bool GetHintFlag() const override { return false; }
    int32_t GetLevelsReached() const override { return 0; }
    // Levels play as they stand, without a lesson.
    bool AreLessonsOff() const override { return true; }

    int32_t currentLevel = -1;
    int32_t nextLevel = 0;
    // 0 the story, 1 the expert campaign.
    int32_t campaign = 0;
    MenuChoices choices;
    BoardRunRecord run;
};

} // namespace Vorn
