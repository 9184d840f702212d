#pragma once

#include <array>
#include <cstdint>

namespace Vorn {

class Item;
struct MenuChoices;

// The record of a running Challenge or Relax run that the board saves at a round's end and reads
// back when the next round or game starts. It lives in the player's profile while the program
// runs and is never written to the profile file.
struct BoardRunRecord {
    static constexpr int32_t SeatCount = 4;

    // Challenge: the round number; Relax: the games played.
    int32_t round = 0;
    int32_t money = 0;
    bool meterFull = false;
    float meterFill = 0.0f;
    int32_t served = 0;
    // -1 without a treat tray.
    int32_t treats = -1;
    std::array<int32_t, SeatCount> seatClosedAt {};
    std::array<int32_t, SeatCount> seatClosedFor {};
    int32_t allHappyTimer = 0;
    int32_t speedBoostTimer = 0;
};

// What the board reads and writes of the current player's saved progress. The game's profile
// implements it; each changing operation marks the profile dirty when it changes something, and
// the profile manager saves it. Main thread only.
class BoardProfile {
public:
    virtual ~BoardProfile() = default;

    // The level the board plays, -1 for "the campaign's next level".
    virtual int32_t GetCurrentLevel() const = 0;
    virtual void SetCurrentLevel(int32_t index) = 0;
    // The campaign's next level to play.
    virtual int32_t GetLevel() const = 0;
    // 0 the first campaign, 1 the second.
    virtual int32_t GetCampaignIndex() const = 0;

    // The menu choices the catalogue applies (saved and scratch lists).
    virtual MenuChoices& GetItemChoices() = 0;
    // The saved choice made at the level index, -1 when there is none.
    virtual int32_t GetLevelItemChoice(int32_t index) const = 0;
    // The meal the player chose for Challenge and Relax play: 0 breakfast, 1 lunch, 2 dinner,
    // 3 rotating with the round; and whether all meals are served at once.
    virtual int32_t GetMealOption() const = 0;
    virtual bool GetAllMeals() const = 0;

    virtual BoardRunRecord& GetRunRecord() = 0;
    // Relax games finished at the restaurant (1 to 8).
    virtual int32_t GetRelaxPlays(int32_t restaurant) const = 0;
    virtual void AddRelaxMoney(int32_t restaurant, int32_t amount) = 0;
    virtual void AddRelaxServed(int32_t restaurant) = 0;
    // True when the money is a new best of the restaurant (1 to 8).
    virtual bool SetChallengeBest(int32_t restaurant, int32_t money) = 0;

    // Statistics; kinds are customer kinds 0 to 20, rows 0 (lost) to 5 (hearts).
    virtual void AddCustomerServed(int32_t kind) = 0;
    virtual void AddCustomerMood(int32_t kind, int32_t row) = 0;
    virtual void AddChallengePerfect(int32_t kind) = 0;
    virtual void AddServedItem(Item& item) = 0;

    // The level at which the tip meter is introduced, -1 for none.
    virtual int32_t GetTipMeterLevel() const = 0;
    virtual void SetTipMeterLevel(int32_t level) = 0;
    virtual void SetTutorialBits(int32_t bits) = 0;
    virtual void SetHintFlag(bool on) = 0;
    virtual int32_t GetHintCounter() const = 0;
    virtual void SetHintCounter(int32_t value) = 0;
    // The two end-of-level customer hints: 0 the dog-bag customer's, 1 the annoying customer's.
    virtual bool GetCustomerHint(int32_t which) const = 0;
    virtual void SetCustomerHint(int32_t which, bool on) = 0;
    // The Challenge and Relax introduction is shown once per player.
    virtual bool IsModeIntroShown() const = 0;
    virtual void SetModeIntroShown() = 0;

    // Writes the profile now (a new Challenge best).
    virtual void Save() = 0;

    // The tutorial's reads: whether any of the bits is set; the hint flag; the highest level
    // reached in the campaign; the saved switch that keeps lessons from starting.
    virtual bool HasTutorialBits(int32_t bits) const = 0;
    virtual bool GetHintFlag() const = 0;
    virtual int32_t GetLevelsReached() const = 0;
    virtual bool AreLessonsOff() const = 0;
};

} // namespace Vorn
