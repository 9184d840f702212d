#pragma once

#include "game/app/QuorvaneProfile.h"
#include "game/board/BoardProfile.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

// The board's view of a player's saved progress: each question goes to the player's profile,
// which it keeps alive. The run record, the current level and the mode introduction flag are
// never saved, so changing them leaves the profile clean.
class ProfileBoardAdapter : public BoardProfile {
public:
    explicit ProfileBoardAdapter(QuorvaneProfile& profile);

    QuorvaneProfile& GetProfile() const { return *profile; }

    int32_t GetCurrentLevel() const override;
    void SetCurrentLevel(int32_t index) override;
    int32_t GetLevel() const override;
    int32_t GetCampaignIndex() const override;
    MenuChoices& GetItemChoices() override;
    int32_t GetLevelItemChoice(int32_t index) const override;
    // The current run's choice, which the mode screen made.
    int32_t GetMealOption() const override;
    bool GetAllMeals() const override;
    BoardRunRecord& GetRunRecord() override;
    int32_t GetRelaxPlays(int32_t restaurant) const override;
    void AddRelaxMoney(int32_t restaurant, int32_t amount) override;
    void AddRelaxServed(int32_t restaurant) override;
    bool SetChallengeBest(int32_t restaurant, int32_t money) override;
    void AddCustomerServed(int32_t kind) override;
    void AddCustomerMood(int32_t kind, int32_t row) override;
    void AddChallengePerfect(int32_t kind) override;
    void AddServedItem(Item& item) override;
    int32_t GetTipMeterLevel() const override;
    void SetTipMeterLevel(int32_t level) override;
    void SetTutorialBits(int32_t bits) override;
    bool HasTutorialBits(int32_t bits) const override;
    bool GetHintFlag() const override;
    int32_t GetLevelsReached() const override;
    // The profile's saved option flag, which no screen sets.
    bool AreLessonsOff() const override;
    void SetHintFlag(bool on) override;
    int32_t GetHintCounter() const override;
    void SetHintCounter(int32_t value) override;
    // Any other index answers false and changes nothing.
    bool GetCustomerHint(int32_t which) const override;
    void SetCustomerHint(int32_t which, bool on) override;
    bool IsModeIntroShown() const override;
    void SetModeIntroShown() override;
    // A failed write has said so on standard error and leaves the profile dirty for the next save.
    void Save() override;

private:
    bool* CustomerHint(int32_t which) const;

    RefPtr<QuorvaneProfile> profile;
};

} // namespace Vorn
