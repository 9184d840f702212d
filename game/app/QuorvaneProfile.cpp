/*
 * Holds one player's progress in memory, moves it to and from the player file and applies the
 * rules for recording level results. Reset gives every saved field its default and the statistics
 * lists their sizes; SyncDetails runs it before reading, so whatever an older file lacks is
 * already filled in. The level methods act on the campaign record that campaignIndex selects, so
 * that index must be right before they are called. Scores and ratings normally only rise, while
 * SetLevelResult overwrites them. Changes to saved data are flagged through dirty.
 */
#include "game/app/QuorvaneProfile.h"

#include "game/app/ProfileSync.h"
#include "game/app/TrophyMgr.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"

#include <algorithm>
#include <cstddef>

namespace Vorn {

namespace {

// The first file versions that hold each later field.
constexpr int SongsOffVersion = 105;
// SyncDetails compares the file's version with these numbers. A field added later needs its own
// constant and a higher DataVersion, or older files would be read out of step.
constexpr int ModeChoiceVersion = 106;
constexpr int MoodRowsVersion = 107;
constexpr int EndLevelHintVersion = 108;
constexpr int PerfectsVersion = 109;
constexpr int OptionFlagVersion = 110;
constexpr int TrophiesVersion = 111;

bool InRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// The bound for every write by level index. It limits how far GrowToHold can stretch a list and
// keeps the saved item choices within the count SyncDetails writes.
bool IsLevelIndex(int32_t index)
{
    return index >= 0 && index < CampaignRecord::MaxLevelEntries;
}

// Needs an index of 0 or more, which callers check first. Index 7 on a list of 3 gives 8 entries,
// with 3 to 7 zero or false; a list already long enough is left alone.
template <typename T>
void GrowToHold(std::vector<T>& values, int32_t index)
{
    if (static_cast<size_t>(index) >= values.size())
        values.resize(static_cast<size_t>(index) + 1, T());
}

} // namespace

QuorvaneProfile::QuorvaneProfile()
{
    // Reset gives the per-kind and per-type lists their sizes.
    QuorvaneProfile::Reset();
}

QuorvaneProfile::~QuorvaneProfile() = default;

int32_t QuorvaneProfile::GetDataVersion() const
{
    return DataVersion;
}

// Leaves dirty, the run record, the mode introduction flag and the pending mode choice as they
// are.
void QuorvaneProfile::Reset()
{
    for (CampaignRecord& campaign : campaigns)
        campaign.Reset();
    currentLevel = -1;
    // Later item choices go to the saved list again; what the scratch list holds stays there
    // unused.
    itemChoices.useScratch = false;
    notice558Shown = false;
    notice559Shown = false;
    dogBagHint = false;
    annoyingHint = false;
    stillBackground = false;
    optionFlag = false;
    campaignIndex = 0;
    endLevelHint = 0;
    savedMeal = 3;
    savedAllMeals = false;
    savedRestaurant = 0;
    tutorialBits = 0;
    hintFlag = false;
    hintCounter = 0;
    challengeBest.fill(0);
    relaxServed.fill(0);
    relaxMoney.fill(0);
    relaxGames.fill(0);
    relaxValues.fill(0);
    customersServed = 0;
    // At their sizes again: a read that failed may have left a list longer.
    servedItems.assign(ServedItemCount, 0);
    for (std::vector<int32_t>& row : moodCounts)
        row.assign(CustomerKindCount, 0);
    challengePerfects.assign(CustomerKindCount, 0);
    customersByKind.assign(CustomerKindCount, 0);
    trophiesPending.clear();
    trophiesAnnounced.clear();
    songsOff.clear();
    shuffle = false;
    itemChoices.saved.clear();
}

// One routine serves both reading and writing, so the order of the calls is the file format.
// Moving, adding or removing one without a version test makes existing files unreadable.
void QuorvaneProfile::SyncDetails(DataSync& sync)
{
    const int version = sync.GetLastVersion();
    if (sync.IsReading()) {
        // Checked before Reset, so a refused version throws while the fields still hold their
        // former values.
        if (version < OldestDataVersion || version > DataVersion)
            throw KelException(FormatString("data version %d is not read (%d to %d are)", version,
                                            static_cast<int>(OldestDataVersion), static_cast<int>(DataVersion)));
        // A file of an older version leaves the fields it lacks at their defaults.
        Reset();
    }
    for (CampaignRecord& campaign : campaigns)
        campaign.Sync(sync);
    // The values are interleaved: all five of restaurant 0, then all five of restaurant 1, and so
    // on, not one array after another.
    for (size_t i = 0; i < RestaurantCount; ++i) {
        sync.SyncLong(challengeBest[i]);
        sync.SyncLong(relaxServed[i]);
        sync.SyncLong(relaxMoney[i]);
        sync.SyncLong(relaxValues[i]);
        sync.SyncLong(relaxGames[i]);
    }
    SyncByteList(sync, itemChoices.saved, CampaignRecord::MaxLevelEntries, "item choices");
    // The order in the braces is the order of the bits in the file and differs from the order of
    // declaration.
    for (bool* flag : { &notice558Shown, &notice559Shown, &hintFlag, &dogBagHint, &annoyingHint, &savedAllMeals,
                        &shuffle, &stillBackground })
        sync.SyncBool(*flag);
    sync.FlushBits();
    // This flag has a bit run of its own because it came later: the eight flags above keep the
    // layout that older files have.
    if (version >= OptionFlagVersion) {
        sync.SyncBool(optionFlag);
        sync.FlushBits();
    }
    // A list no longer used: written empty, read and dropped.
    std::vector<bool> unused;
    sync.SyncBoolVector(unused);
    sync.FlushBits();
    sync.SyncLong(customersServed);
    SyncIntList(sync, servedItems, ServedItemCount, "served items");
    SyncIntList(sync, customersByKind, CustomerKindCount, "customers by kind");
    if (version >= MoodRowsVersion) {
        for (std::vector<int32_t>& row : moodCounts)
            SyncIntList(sync, row, CustomerKindCount, "mood counts");
    } else {
        // Files before version 107 hold a single row. It goes to row 5, and the other five rows
        // keep the zeros from Reset.
        SyncIntList(sync, moodCounts[BestMoodRow], CustomerKindCount, "mood counts");
    }
    if (version >= PerfectsVersion)
        SyncIntList(sync, challengePerfects, CustomerKindCount, "Challenge perfects");
    // A file may hold fewer entries than the game now indexes. The missing ones are added as
    // zeros, so a valid kind or type always has an entry.
    if (sync.IsReading()) {
        customersByKind.resize(std::max<size_t>(customersByKind.size(), CustomerKindCount), 0);
        for (std::vector<int32_t>& row : moodCounts)
            row.resize(std::max<size_t>(row.size(), CustomerKindCount), 0);
        challengePerfects.resize(std::max<size_t>(challengePerfects.size(), CustomerKindCount), 0);
        servedItems.resize(std::max<size_t>(servedItems.size(), ServedItemCount), 0);
    }
    sync.SyncLong(tutorialBits);
    sync.SyncLong(hintCounter);
    // The value above has to be read even for these files, or everything after it would be taken
    // from the wrong place; only then is it dropped.
    if (version == OldestDataVersion) {
        // The oldest files kept a counter that means nothing now.
        hintCounter = 0;
    } else {
        // Each field has its own test. A version 107 file gives the songs and the mode choice here
        // but leaves endLevelHint at 0.
        if (version >= SongsOffVersion)
            SyncIntList(sync, songsOff, SongCount, "songs switched off");
        if (version >= ModeChoiceVersion) {
            sync.SyncLong(savedMeal);
            sync.SyncByteToInt(savedRestaurant);
        }
        if (version >= EndLevelHintVersion)
            sync.SyncLong(endLevelHint);
    }
    if (version >= TrophiesVersion) {
        // Not padded like the statistics lists: after a read it may be shorter than TrophyCount,
        // and for older files it is empty.
        SyncBitList(sync, trophiesAnnounced, TrophyMgr::TrophyCount, "trophies announced");
        sync.FlushBits();
    }
}

CampaignRecord& QuorvaneProfile::Campaign()
{
    return campaigns[campaignIndex == 1 ? 1 : 0];
}

const CampaignRecord& QuorvaneProfile::Campaign() const
{
    return campaigns[campaignIndex == 1 ? 1 : 0];
}

// The level the campaign continues with, which differs from currentLevel while an earlier level is
// replayed.
int32_t QuorvaneProfile::GetLevel() const
{
    return Campaign().nextLevel;
}

int32_t QuorvaneProfile::GetLevelsReached() const
{
    return Campaign().highestReached;
}

int32_t QuorvaneProfile::GetCampaignTotal() const
{
    return Campaign().total;
}

int32_t QuorvaneProfile::GetCampaignBestTotal() const
{
    return Campaign().bestTotal;
}

int32_t QuorvaneProfile::GetCampaignKey() const
{
    return Campaign().playthrough;
}

bool QuorvaneProfile::IsCampaignComplete() const
{
    return Campaign().completed;
}

bool QuorvaneProfile::GetStoryFlag() const
{
    return Campaign().storyPending;
}

void QuorvaneProfile::SetStoryFlag(bool on)
{
    if (Campaign().storyPending == on)
        return;
    Campaign().storyPending = on;
    dirty = true;
}

int32_t QuorvaneProfile::GetTipMeterLevel() const
{
    return Campaign().tipMeterLevel;
}

void QuorvaneProfile::SetTipMeterLevel(int32_t level)
{
    if (Campaign().tipMeterLevel == level)
        return;
    Campaign().tipMeterLevel = level;
    dirty = true;
}

// Going back never lowers the record: with highest 40, index 12 makes the next level 12 and leaves
// highest at 40. A completed campaign stays completed as well.
void QuorvaneProfile::SetLevelReached(int32_t index)
{
    CampaignRecord& campaign = Campaign();
    campaign.nextLevel = index;
    campaign.highestReached = std::max(campaign.highestReached, index);
    if (index >= CampaignRecord::CompletedLevel)
        campaign.completed = true;
    dirty = true;
}

void QuorvaneProfile::PrepareLevel()
{
    Campaign().SetCurrentLevel(currentLevel);
    if (campaignIndex == 0) {
        // The campaign's lists now hold exactly the entries the item choices keep.
        itemChoices.saved.resize(Campaign().bestScores.size(), 0);
    }
}

int32_t QuorvaneProfile::GetLevelScore(int32_t index) const
{
    const std::vector<int32_t>& scores = Campaign().bestScores;
    return InRange(index, scores.size()) ? scores[static_cast<size_t>(index)] : 0;
}

float QuorvaneProfile::GetLevelRating(int32_t index) const
{
    const std::vector<float>& ratings = Campaign().bestRatings;
    return InRange(index, ratings.size()) ? ratings[static_cast<size_t>(index)] : 0.0f;
}

bool QuorvaneProfile::IsLevelExpert(int32_t index) const
{
    const std::vector<bool>& flags = Campaign().expertFlags;
    return InRange(index, flags.size()) && flags[static_cast<size_t>(index)];
}

// With a best of 300, a total of 1000 and a best total of 1200, a score of 450 returns 150 and
// makes the total 1150, while the best total stays 1200. A level without an entry counts as a best
// of 0, so a score of 0 or less is not recorded for it.
int32_t QuorvaneProfile::SetLevelScore(int32_t index, int32_t score)
{
    if (!IsLevelIndex(index))
        return 0;
    CampaignRecord& campaign = Campaign();
    // Growing may move the elements, so the reference to the best score is taken only afterwards.
    GrowToHold(campaign.bestScores, index);
    int32_t& best = campaign.bestScores[static_cast<size_t>(index)];
    if (score <= best)
        return 0;
    // In 64 bits: a best read from a file may be far below the new score.
    const int32_t gain = SaturatingAdd(score, -int64_t{best});
    best = score;
    campaign.total = SaturatingAdd(campaign.total, gain);
    campaign.bestTotal = std::max(campaign.bestTotal, campaign.total);
    dirty = true;
    return gain;
}

void QuorvaneProfile::SetLevelRating(int32_t index, float rating)
{
    if (!IsLevelIndex(index))
        return;
    std::vector<float>& ratings = Campaign().bestRatings;
    GrowToHold(ratings, index);
    float& best = ratings[static_cast<size_t>(index)];
    // A new entry starts at 0.0, so only a positive rating is stored for a level not rated before.
    // A NaN fails the comparison and is ignored.
    if (rating > best) {
        best = rating;
        dirty = true;
    }
}

void QuorvaneProfile::SetLevelExpert(int32_t index)
{
    if (!IsLevelIndex(index))
        return;
    std::vector<bool>& flags = Campaign().expertFlags;
    GrowToHold(flags, index);
    if (!flags[static_cast<size_t>(index)]) {
        flags[static_cast<size_t>(index)] = true;
        dirty = true;
    }
}

void QuorvaneProfile::SetLevelResult(int32_t index, float rating, int32_t score)
{
    if (!IsLevelIndex(index))
        return;
    CampaignRecord& campaign = Campaign();
    GrowToHold(campaign.bestScores, index);
    GrowToHold(campaign.bestRatings, index);
    campaign.bestScores[static_cast<size_t>(index)] = score;
    campaign.bestRatings[static_cast<size_t>(index)] = rating;
    // The score just stored may be lower than the old one, so the total cannot be kept by adding
    // gains as in SetLevelScore; it is worked out anew once the list is up to date.
    campaign.RecomputeTotal();
}

// The mean covers every entry in the list, including zeros that growing put in for skipped levels:
// 3, 0 and 4.5 give 2.5. An empty list returns early to avoid dividing by zero.
float QuorvaneProfile::GetAverageRating() const
{
    const std::vector<float>& ratings = Campaign().bestRatings;
    if (ratings.empty())
        return 0.0f;
    double sum = 0.0;
    for (const float rating : ratings)
        sum += rating;
    return static_cast<float>(sum / static_cast<double>(ratings.size()));
}

bool QuorvaneProfile::IsPlayingNewestLevel() const
{
    // A negative currentLevel means no level was picked, which counts as playing on from the
    // newest one.
    return currentLevel < 0 || currentLevel == Campaign().nextLevel;
}

void QuorvaneProfile::RememberSelectedLevel()
{
    if (currentLevel >= 0 && currentLevel < CampaignRecord::CompletedLevel)
        Campaign().lastChosenLevel = currentLevel;
}

// A remembered level outside 0 to 119 leaves currentLevel unchanged.
void QuorvaneProfile::RestoreSelectedLevel()
{
    const int32_t last = Campaign().lastChosenLevel;
    if (last >= 0 && last < CampaignRecord::CompletedLevel)
        currentLevel = last;
}

// Reads the saved list even while the scratch choices are active. The -1 sets a missing entry
// apart from a stored 0, which is also what padding leaves.
int32_t QuorvaneProfile::GetLevelItemChoice(int32_t index) const
{
    const std::vector<uint8_t>& saved = itemChoices.saved;
    return InRange(index, saved.size()) ? saved[static_cast<size_t>(index)] : -1;
}

bool QuorvaneProfile::SetLevelItemChoice(int32_t choice, int32_t index)
{
    if (!IsLevelIndex(index))
        return false;
    const bool toSaved = !itemChoices.useScratch;
    std::vector<uint8_t>& list = toSaved ? itemChoices.saved : itemChoices.scratch;
    GrowToHold(list, index);
    // Only the low eight bits are kept, so a choice must lie in 0 to 255 to read back unchanged;
    // -1 would come back as 255.
    list[static_cast<size_t>(index)] = static_cast<uint8_t>(choice);
    if (toSaved)
        dirty = true;
    return toSaved;
}

void QuorvaneProfile::BeginReplay(int32_t n)
{
    itemChoices.BeginReplay(n);
}

} // namespace Vorn
