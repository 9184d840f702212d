#pragma once

#include <cstdint>
#include <vector>

namespace Vorn {

class DataSync;

// A player's progress through one story campaign: where the player stands, the best result of
// every level and the campaign's totals. Level indexes run 0 to 119; 120 means the campaign is
// complete.
class CampaignRecord {
public:
    // The most entries a per-level list may hold: one per level index 0 to 120.
    static constexpr int32_t MaxLevelEntries = 121;
    static constexpr int32_t CompletedLevel = 120;

    // Every counter 0, the last chosen and tip-meter levels -1, flags false, lists empty.
    void Reset();
    // The record's part of the player file, for the serialiser's last version. Reading throws
    // KelException for a per-level list longer than MaxLevelEntries, and holds each best rating
    // to 0 to 5 (one that is no number reads as 0).
    void Sync(DataSync& sync);
    // Makes the index the next level: playing level 0 again after progress starts a new
    // playthrough, 120 or more completes the campaign; the per-level lists keep the entries up to
    // the index, the total follows them and the tip meter starts empty.
    void SetCurrentLevel(int32_t index);
    // The sum of the best scores, held at the int32 range.
    void RecomputeTotal();

    int32_t playthrough = 0;
    int32_t highestReached = 0;
    int32_t nextLevel = 0;
    // Not saved.
    int32_t lastChosenLevel = -1;
    int32_t total = 0;
    int32_t bestTotal = 0;
    // Saved in 16 bits: -1 comes back as 65535, which is no level index.
    int32_t tipMeterLevel = -1;
    bool completed = false;
    bool storyPending = false;
    std::vector<int32_t> bestScores;
    std::vector<float> bestRatings;
    std::vector<bool> expertFlags;
};

} // namespace Vorn
