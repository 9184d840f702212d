#include "game/app/CampaignRecord.h"

#include "game/app/ProfileSync.h"

#include "VornAppFramework/resources/DataSync.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// The first file version that stores the best total.
constexpr int BestTotalVersion = 104;
constexpr float BestRating = 5.0f;

// A rating read from the file is a count of stars: one that is no number, or lies outside 0 to 5,
// would turn into no whole count of stars at all; the nearest rating takes its place.
float SaneRating(float rating)
{
    if (std::isnan(rating))
        return 0.0f;
    return std::clamp(rating, 0.0f, BestRating);
}

} // namespace

void CampaignRecord::Reset()
{
    *this = CampaignRecord();
}

void CampaignRecord::Sync(DataSync& sync)
{
    sync.SyncLong(playthrough);
    sync.SyncLong(highestReached);
    sync.SyncLong(nextLevel);
    sync.SyncLong(total);
    // Its low 16 bits; a stored -1 comes back as 65535.
    sync.SyncUShortToInt(tipMeterLevel);
    SyncIntList(sync, bestScores, MaxLevelEntries, "best scores");
    SyncFloatList(sync, bestRatings, MaxLevelEntries, "best ratings");
    if (sync.IsReading()) {
        for (float& rating : bestRatings)
            rating = SaneRating(rating);
    }
    sync.SyncBool(completed);
    sync.SyncBool(storyPending);
    sync.FlushBits();
    SyncBitList(sync, expertFlags, MaxLevelEntries, "expert flags");
    sync.FlushBits();
    if (sync.GetLastVersion() >= BestTotalVersion)
        sync.SyncLong(bestTotal);
    else
        bestTotal = total;
}

void CampaignRecord::SetCurrentLevel(int32_t index)
{
    if (nextLevel > 0 && index == 0)
        playthrough = SaturatingAdd(playthrough, 1);
    else if (index >= CompletedLevel)
        completed = true;
    nextLevel = index;
    if (index > highestReached)
        highestReached = index;
    tipMeterLevel = -1;
    // A negative index keeps no entry; none past the last level index is ever kept.
    const size_t entries = index < 0 ? 0 : static_cast<size_t>(std::min(index, MaxLevelEntries - 1)) + 1;
    bestScores.resize(entries, 0);
    bestRatings.resize(entries, 0.0f);
    expertFlags.resize(entries, false);
    RecomputeTotal();
}

void CampaignRecord::RecomputeTotal()
{
    int64_t sum = 0;
    for (const int32_t score : bestScores)
        sum += score;
    total = SaturatingAdd(0, sum);
}

} // namespace Vorn
