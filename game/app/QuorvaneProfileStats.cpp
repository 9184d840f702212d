// The player's statistics, records, tutorial and trophy flags, music choices and the resets of
// the run and of the story.
#include "game/app/QuorvaneProfile.h"

#include "game/app/ProfileSync.h"
#include "game/app/TrophyMgr.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"

#include <algorithm>
#include <limits>

namespace Vorn {

namespace {

// The sign is tested before the cast, so a negative index is refused as such and never compared as
// a huge unsigned number. An empty vector has no index in range.
bool InRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Brings both ways of naming a customer kind to one vector index. A picture number has
// FirstCustomerPicture taken off, so that first picture becomes 0. The result may lie outside the
// vector; EntryOrZero deals with that.
int32_t KindIndex(int32_t kind, bool kindIsIndex)
{
    return kindIsIndex ? kind : kind - QuorvaneProfile::FirstCustomerPicture;
}

// A kind or type without an entry reads as 0, so the getters need no range test of their own.
int32_t EntryOrZero(const std::vector<int32_t>& values, int32_t index)
{
    return InRange(index, values.size()) ? values[static_cast<size_t>(index)] : 0;
}

// The vector does not grow here: a count for an index it does not hold is dropped without notice.
// Whoever sizes the vector decides what can be counted.
void CountInto(std::vector<int32_t>& values, int32_t index)
{
    if (InRange(index, values.size()))
        values[static_cast<size_t>(index)] = SaturatingAdd(values[static_cast<size_t>(index)], 1);
}

// Adds in 64 bits, so several large counts cannot overflow on the way; SaturatingAdd then brings
// the sum back to 32 bits.
int32_t Sum(const std::vector<int32_t>& values)
{
    int64_t sum = 0;
    for (const int32_t value : values)
        sum += value;
    return SaturatingAdd(0, sum);
}

// Checks against the number of trophies rather than the size of a flag vector, because those
// vectors may be shorter and are lengthened when a flag is set.
bool IsTrophyIndex(int32_t index)
{
    return index >= 0 && index < TrophyMgr::TrophyCount;
}

} // namespace

// Takes a plain index, not a picture number. The total goes up even when the kind has no entry, so
// customersServed can exceed the sum over the kinds.
void QuorvaneProfile::AddCustomerServed(int32_t kind)
{
    CountInto(customersByKind, kind);
    customersServed = SaturatingAdd(customersServed, 1);
    dirty = true;
}

int32_t QuorvaneProfile::GetCustomerServedCount(int32_t kind, bool kindIsIndex) const
{
    return EntryOrZero(customersByKind, KindIndex(kind, kindIsIndex));
}

// The row has to be checked first, as it picks the vector whose size the kind is then checked
// against. A refused call leaves dirty as it was.
void QuorvaneProfile::AddCustomerMood(int32_t kind, int32_t row)
{
    if (row < 0 || row >= MoodRowCount || !InRange(kind, moodCounts[static_cast<size_t>(row)].size()))
        return;
    CountInto(moodCounts[static_cast<size_t>(row)], kind);
    dirty = true;
}

// Challenge perfects count as best moods, so they are added for BestMoodRow alone and only on
// request: 7 best moods and 2 perfects give 9 with addPerfects, 7 without.
int32_t QuorvaneProfile::SumCustomerMoodCounts(int32_t kind, int32_t row, bool kindIsIndex, bool addPerfects) const
{
    if (row < 0 || row >= MoodRowCount)
        return 0;
    const std::vector<int32_t>& counts = moodCounts[static_cast<size_t>(row)];
    const bool withPerfects = row == BestMoodRow && addPerfects;
    // Tested before KindIndex, which would otherwise turn the AllKinds marker into an ordinary
    // index. kindIsIndex has no effect on this path.
    if (kind == AllKinds)
        return SaturatingAdd(Sum(counts), withPerfects ? Sum(challengePerfects) : 0);
    const int32_t index = KindIndex(kind, kindIsIndex);
    return SaturatingAdd(EntryOrZero(counts, index), withPerfects ? EntryOrZero(challengePerfects, index) : 0);
}

void QuorvaneProfile::AddChallengePerfect(int32_t kind)
{
    CountInto(challengePerfects, kind);
    dirty = true;
}

int32_t QuorvaneProfile::GetChallengePerfect(int32_t kind, bool kindIsIndex) const
{
    return EntryOrZero(challengePerfects, KindIndex(kind, kindIsIndex));
}

void QuorvaneProfile::AddServedCount(int32_t type)
{
    CountInto(servedItems, type);
    dirty = true;
}

int32_t QuorvaneProfile::GetServedCount(int32_t type) const
{
    return EntryOrZero(servedItems, type);
}

// Counts an item under the type it shows and under its own type. With displayType 5 and type 3
// both entries go up by one; with 5 and 5 the entry goes up once. A complex item then passes its
// children through the same method, so nested parts are counted at every depth.
void QuorvaneProfile::AddServedItem(Item& item)
{
    dirty = true;
    if (item.displayType >= 0)
        CountInto(servedItems, item.displayType);
    if (item.type != item.displayType)
        CountInto(servedItems, item.type);
    if (!item.IsComplex())
        return;
    // The cast relies on the IsComplex test above. Empty child slots are skipped.
    for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children) {
        if (child)
            AddServedItem(*child);
    }
}

// Restaurants are numbered from 1 here, so restaurant 1 uses slot 0. Equalling the best also
// returns true and sets dirty.
bool QuorvaneProfile::SetChallengeBest(int32_t restaurant, int32_t amount)
{
    if (restaurant < 1 || restaurant > RestaurantCount)
        return false;
    int32_t& best = challengeBest[static_cast<size_t>(restaurant - 1)];
    if (amount < best)
        return false;
    best = amount;
    dirty = true;
    return true;
}

int32_t QuorvaneProfile::GetChallengeBest(int32_t restaurant) const
{
    if (restaurant < 1 || restaurant > RestaurantCount)
        return 0;
    return challengeBest[static_cast<size_t>(restaurant - 1)];
}

// The relax figures are shared by the restaurants: slot 0 holds them and the restaurant argument
// is ignored, here and in the relax methods below.
void QuorvaneProfile::AddRelaxServed(int32_t /*restaurant*/)
{
    relaxServed[0] = SaturatingAdd(relaxServed[0], 1);
    dirty = true;
}

int32_t QuorvaneProfile::GetRelaxServed(int32_t /*restaurant*/) const
{
    return relaxServed[0];
}

int32_t QuorvaneProfile::GetRelaxServedTotal() const
{
    return relaxServed[0];
}

// Returns the sum before clamping, so a caller can see a shortfall the bank does not keep: a bank
// of 100 and an amount of -250 store 0 and return -150.
int64_t QuorvaneProfile::AddRelaxMoney(int32_t /*restaurant*/, int32_t amount)
{
    // Summed in 64 bits rather than guessing a wrap from a sum below -10000000: a 32-bit sum that
    // overflows is undefined in C++, and a true loss that deep would read as a full bank.
    const int64_t sum = int64_t{relaxMoney[0]} + amount;
    relaxMoney[0] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    dirty = true;
    return sum;
}

int32_t QuorvaneProfile::GetRelaxMoney(int32_t /*restaurant*/) const
{
    return relaxMoney[0];
}

int32_t QuorvaneProfile::GetRelaxMoneyTotal() const
{
    return relaxMoney[0];
}

void QuorvaneProfile::AddRelaxGame(int32_t /*restaurant*/, int32_t value)
{
    relaxValues[0] = SaturatingAdd(relaxValues[0], value);
    relaxGames[0] = SaturatingAdd(relaxGames[0], 1);
    dirty = true;
}

int32_t QuorvaneProfile::GetRelaxPlays(int32_t /*restaurant*/) const
{
    return relaxGames[0];
}

// Bits can only be added here; ResetTutorials clears them. Setting bits that are already present
// does not mark the profile dirty.
void QuorvaneProfile::SetTutorialBits(int32_t bits)
{
    const int32_t merged = tutorialBits | bits;
    if (merged == tutorialBits)
        return;
    tutorialBits = merged;
    dirty = true;
}

// One matching bit is enough when several are asked for. Asking for 0 gives false.
bool QuorvaneProfile::HasTutorialBits(int32_t bits) const
{
    return (tutorialBits & bits) != 0;
}

// Leaves dirty alone; RestartProgress has set it before it calls this.
void QuorvaneProfile::ResetTutorials()
{
    tutorialBits = 0;
    hintFlag = false;
    hintCounter = 0;
}

void QuorvaneProfile::SetHintFlag(bool on)
{
    if (hintFlag == on)
        return;
    hintFlag = on;
    dirty = true;
}

void QuorvaneProfile::SetHintCounter(int32_t value)
{
    if (hintCounter == value)
        return;
    hintCounter = value;
    dirty = true;
}

bool QuorvaneProfile::IsTrophySeen(int32_t index) const
{
    return InRange(index, trophiesAnnounced.size()) && trophiesAnnounced[static_cast<size_t>(index)];
}

// True only when the flag changes from unset to set. The vector is lengthened up to the index,
// with the entries in between unset.
bool QuorvaneProfile::SetTrophySeen(int32_t index)
{
    if (!IsTrophyIndex(index) || IsTrophySeen(index))
        return false;
    if (static_cast<size_t>(index) >= trophiesAnnounced.size())
        trophiesAnnounced.resize(static_cast<size_t>(index) + 1, false);
    trophiesAnnounced[static_cast<size_t>(index)] = true;
    dirty = true;
    return true;
}

bool QuorvaneProfile::IsTrophyPending(int32_t index) const
{
    return InRange(index, trophiesPending.size()) && trophiesPending[static_cast<size_t>(index)] != 0;
}

// A true result means the trophy was not pending before, which TrophyMgr::CheckAwards uses to tell
// a new trophy from an old one.
bool QuorvaneProfile::SetTrophyPending(int32_t index)
{
    if (!IsTrophyIndex(index) || IsTrophyPending(index))
        return false;
    if (static_cast<size_t>(index) >= trophiesPending.size())
        trophiesPending.resize(static_cast<size_t>(index) + 1, 0);
    trophiesPending[static_cast<size_t>(index)] = 1;
    return true;
}

void QuorvaneProfile::ClearTrophyPending(int32_t index)
{
    if (InRange(index, trophiesPending.size()))
        trophiesPending[static_cast<size_t>(index)] = 0;
}

bool QuorvaneProfile::SetSongOff(int32_t track, bool off)
{
    // The file keeps at most SongCount entries: an id that is no song would push a real one out.
    if (track < FirstSongId || track >= FirstSongId + SongCount)
        return false;
    const auto found = std::find(songsOff.begin(), songsOff.end(), track);
    // Nothing to do when the song is already in the wanted state. Past this test, switching a song
    // on implies that it was found, so the iterator can be dereferenced below.
    if (off == (found != songsOff.end()))
        return false;
    if (off) {
        songsOff.push_back(track);
    } else {
        *found = songsOff.back();
        // The last entry has just taken the place of the removed one, so the order is not kept: 4,
        // 7, 9 without 4 becomes 9, 7.
        songsOff.pop_back();
    }
    dirty = true;
    return true;
}

void QuorvaneProfile::SetShuffle(bool on)
{
    if (shuffle == on)
        return;
    shuffle = on;
    dirty = true;
}

void QuorvaneProfile::ResetSession()
{
    run = BoardRunRecord();
    modeIntroShown = false;
}

// A full restart hands everything to Reset. The other path clears the story's progress, item
// choices, hints and announced trophies, but keeps customer counts, challenge bests, relax figures
// and song choices. Pending trophy flags stay too; TrophyMgr::CheckAwards clears one when it finds
// its condition no longer met.
void QuorvaneProfile::RestartProgress(bool full)
{
    dirty = true;
    if (full) {
        Reset();
        return;
    }
    currentLevel = -1;
    for (CampaignRecord& campaign : campaigns) {
        campaign.nextLevel = 0;
        campaign.tipMeterLevel = -1;
        campaign.total = 0;
        campaign.bestScores.clear();
        campaign.bestRatings.clear();
        campaign.expertFlags.clear();
    }
    itemChoices.saved.clear();
    ResetTutorials();
    trophiesAnnounced.clear();
    dogBagHint = false;
    annoyingHint = false;
    stillBackground = false;
}

} // namespace Vorn
