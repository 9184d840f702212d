#pragma once

#include "game/app/CampaignRecord.h"
#include "game/board/BoardProfile.h"
#include "game/items/core/ItemTypeIds.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/userdata/Profile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vorn {

class DataSync;
class Item;

// Everything the game remembers about one player: both story campaigns, the menu item chosen at
// each level, the Challenge and Relax records, customer and item statistics, tutorial and notice
// flags, music preferences and options. The file is the framework player's (version, body,
// digest); the body is SyncDetails', data version 111, and versions 102 to 111 read. Any other
// version, or a body that cannot be read, leaves the defaults of Reset.
//
// Beside the saved fields it carries what is never written: the run record of the running
// Challenge or Relax run, the pending mode choice, the current level, the pending trophies and the
// scratch menu choices. Every changing operation sets dirty unless its comment says otherwise.
// Indexes out of range never fail: getters answer 0, 0.0, false or -1; counters ignore them.
// Main thread only.
class QuorvaneProfile : public Profile {
public:
    static constexpr int32_t DataVersion = 111;
    static constexpr int32_t OldestDataVersion = 102;
    static constexpr int32_t CustomerKindCount = Vorn::CustomerKindCount;
    // Customer pictures are resource ids kind + 313.
    static constexpr int32_t FirstCustomerPicture = 313;
    static constexpr int32_t MoodRowCount = 6;
    static constexpr int32_t BestMoodRow = 5;
    // One count per item type.
    static constexpr int32_t ServedItemCount = ItemTypeCount;
    static constexpr int32_t RestaurantCount = 8;
    // The playlist's song ids.
    static constexpr int32_t FirstSongId = 10;
    static constexpr int32_t SongCount = 11;
    // The kind argument of SumCustomerMoodCounts that sums the whole row.
    static constexpr int32_t AllKinds = -1000;

    QuorvaneProfile();
    ~QuorvaneProfile() override;

    int32_t GetDataVersion() const override;
    void Reset() override;
    // Reading throws KelException for a version outside 102 to 111 and for a list longer than
    // the game keeps; the framework player then resets and keeps the file aside.
    void SyncDetails(DataSync& sync) override;

    // The campaign selected by campaignIndex (0 or 1; any other value reads as 0).
    CampaignRecord& Campaign();
    const CampaignRecord& Campaign() const;
    int32_t GetLevel() const;
    int32_t GetLevelsReached() const;
    int32_t GetCampaignTotal() const;
    int32_t GetCampaignBestTotal() const;
    int32_t GetCampaignKey() const;
    bool IsCampaignComplete() const;
    bool GetStoryFlag() const;
    // Dirty only on a change.
    void SetStoryFlag(bool on);
    int32_t GetTipMeterLevel() const;
    // Dirty only on a change.
    void SetTipMeterLevel(int32_t level);
    // Next level := index, highest reached follows upwards, 120 or more completes the campaign.
    void SetLevelReached(int32_t index);
    // Makes the current level the campaign's next level (CampaignRecord::SetCurrentLevel); in
    // campaign 0 the item choices keep the entries up to the current level. Not dirty by itself.
    void PrepareLevel();
    int32_t GetLevelScore(int32_t index) const;
    float GetLevelRating(int32_t index) const;
    bool IsLevelExpert(int32_t index) const;
    // The gain over the stored best, added to the total (the best total follows upwards); 0 and
    // nothing changed when the score is not higher. Level indexes 0 to 120 only.
    int32_t SetLevelScore(int32_t index, int32_t score);
    void SetLevelRating(int32_t index, float rating);
    void SetLevelExpert(int32_t index);
    // Stores both values as they are and recomputes the total; not dirty.
    void SetLevelResult(int32_t index, float rating, int32_t score);
    float GetAverageRating() const;
    bool IsPlayingNewestLevel() const;
    void RememberSelectedLevel();
    void RestoreSelectedLevel();

    // The saved choice at the level index (0 to 255), -1 beyond the list.
    int32_t GetLevelItemChoice(int32_t index) const;
    // Into the scratch choices while they are active (dirty unchanged), else into the saved ones
    // (dirty); true when the saved list was written. Level indexes 0 to 120 only.
    bool SetLevelItemChoice(int32_t choice, int32_t index);
    // The menu choices' replay of the first n levels (MenuChoices::BeginReplay).
    void BeginReplay(int32_t n);

    void AddCustomerServed(int32_t kind);
    // With kindIsIndex clear, the argument is the customer's picture id.
    int32_t GetCustomerServedCount(int32_t kind, bool kindIsIndex) const;
    // Dirty only when the row and the kind are in range.
    void AddCustomerMood(int32_t kind, int32_t row);
    int32_t SumCustomerMoodCounts(int32_t kind, int32_t row, bool kindIsIndex, bool addPerfects) const;
    void AddChallengePerfect(int32_t kind);
    int32_t GetChallengePerfect(int32_t kind, bool kindIsIndex) const;
    // Dirty also for a type out of range.
    void AddServedCount(int32_t type);
    int32_t GetServedCount(int32_t type) const;
    // Counts the item's secondary type and its type, then, for a dish, each part the same way.
    void AddServedItem(Item& item);
    // Restaurant 1 to 8; false, nothing stored, below the stored best.
    bool SetChallengeBest(int32_t restaurant, int32_t money);
    int32_t GetChallengeBest(int32_t restaurant) const;
    // The Relax operations keep one bank for every restaurant; the restaurant is not used.
    void AddRelaxServed(int32_t restaurant);
    int32_t GetRelaxServed(int32_t restaurant) const;
    int32_t GetRelaxServedTotal() const;
    // The bank plus the amount, summed in 64 bits and held at 0 to INT32_MAX; returns the sum
    // before it was held.
    int64_t AddRelaxMoney(int32_t restaurant, int32_t amount);
    int32_t GetRelaxMoney(int32_t restaurant) const;
    int32_t GetRelaxMoneyTotal() const;
    void AddRelaxGame(int32_t restaurant, int32_t value);
    int32_t GetRelaxPlays(int32_t restaurant) const;

    // Dirty when bits were added.
    void SetTutorialBits(int32_t bits);
    bool HasTutorialBits(int32_t bits) const;
    // Not dirty by itself.
    void ResetTutorials();
    // Dirty on a change.
    void SetHintFlag(bool on);
    void SetHintCounter(int32_t value);
    // Trophy indexes 0 to 119; false when already set.
    bool IsTrophySeen(int32_t index) const;
    bool SetTrophySeen(int32_t index);
    // Never dirty.
    bool IsTrophyPending(int32_t index) const;
    bool SetTrophyPending(int32_t index);
    void ClearTrophyPending(int32_t index);

    // True (and dirty) when the list changed; removal moves the last entry into the gap. Only the
    // playlist's song ids are kept.
    bool SetSongOff(int32_t track, bool off);
    // Dirty on a change.
    void SetShuffle(bool on);
    // Clears the run record; the pending mode choice stays.
    void ResetSession();
    // The story starts over. Full: everything resets. Otherwise the statistics, the Challenge and
    // Relax records, the notices, the songs and each campaign's playthrough, highest level, best
    // total and flags stay.
    void RestartProgress(bool full);

    // Saved (file order is SyncDetails').
    bool optionFlag = false;
    std::array<int32_t, RestaurantCount> challengeBest {};
    std::vector<int32_t> challengePerfects;
    int32_t endLevelHint = 0;
    std::array<std::vector<int32_t>, MoodRowCount> moodCounts;
    std::vector<int32_t> customersByKind;
    bool stillBackground = false;
    bool notice559Shown = false;
    std::vector<int32_t> servedItems;
    std::vector<int32_t> songsOff;
    bool notice558Shown = false;
    bool dogBagHint = false;
    bool hintFlag = false;
    bool annoyingHint = false;
    int32_t hintCounter = 0;
    std::vector<bool> trophiesAnnounced;
    std::array<int32_t, RestaurantCount> relaxServed {};
    std::array<int32_t, RestaurantCount> relaxMoney {};
    std::array<int32_t, RestaurantCount> relaxGames {};
    std::array<int32_t, RestaurantCount> relaxValues {};
    bool savedAllMeals = false;
    // 0 breakfast, 1 lunch, 2 dinner, 3 rotating with the round.
    int32_t savedMeal = 3;
    // Restaurant index 0 to 7, saved as one unsigned byte.
    int32_t savedRestaurant = 0;
    bool shuffle = false;
    std::array<CampaignRecord, 2> campaigns;
    int32_t customersServed = 0;
    int32_t tutorialBits = 0;
    // The item choices of campaign 0: saved holds the saved list, scratch and useScratch the
    // working copy of replays and mode games (never saved).
    MenuChoices itemChoices;

    // The run record of a Challenge or Relax run.
    BoardRunRecord run;
    bool modeIntroShown = false;
    // The pending mode choice.
    bool pendingAllMeals = false;
    int32_t pendingMeal = 3;
    int32_t pendingRestaurant = 0;
    // Other state that is never saved.
    int32_t campaignIndex = 0;
    int32_t currentLevel = -1;
    std::vector<uint8_t> trophiesPending;
};

} // namespace Vorn
