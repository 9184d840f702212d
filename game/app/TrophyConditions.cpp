// What earns each kind of trophy, and the status and progress texts the fame screen shows.

#include "game/app/TrophyMgr.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/Campaign.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelDef.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Formatting.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Vorn {

namespace {

constexpr int32_t CampaignLevelCount = 120;
// Ratings are compared with "at least", so a higher one would also count as perfect.
constexpr float PerfectRating = 5.0f;

// Writes the number without thousands separators, unlike FormatThousands; used here for small
// counts of levels and restaurants.
DualString Plain(int32_t value)
{
    return DualString(std::to_string(value));
}

// A negative medal stands for none reached, or for a restaurant without a level record.
DualString MedalText(int32_t medal)
{
    return medal < 0 ? GetLocString(StringId::MedalNone) : GetMedalName(medal);
}

} // namespace

// Both ends belong to the range: 4 to 6 adds three types. Without a first type the range is empty
// and gives 0; without a last type it is the first type alone. A last type below the first gives
// 0. The sum is kept in 64 bits and capped at INT32_MAX.
int32_t SumServedRange(int32_t first, int32_t last, const QuorvaneProfile& profile)
{
    if (first == TrophyInfo::NoItemType)
        return 0;
    if (last == TrophyInfo::NoItemType)
        return profile.GetServedCount(first);
    int64_t sum = 0;
    for (int32_t type = first; type <= last; ++type)
        sum += profile.GetServedCount(type);
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Gives the level at a position counted from the stage's first level, or null when that position
// runs past the stage or the level list. A negative firstLevel gives null too. Callers have to
// handle null, since a stage may hold fewer levels than there are restaurants.
const LevelDef* TrophyMgr::GetRestaurantLevel(int32_t firstLevel, int32_t position)
{
    // GetLevelDef clamps its index, so a record outside the stage would be another level's.
    if (firstLevel < 0 || position < 0 || firstLevel + position >= levelParser->GetLevelCount())
        return nullptr;
    if (levelParser->GetStageOfLevel(firstLevel + position) != levelParser->GetStageOfLevel(firstLevel))
        return nullptr;
    return levelParser->GetLevelDef(firstLevel + position);
}

// Sends the trophy to the check for its kind and has its texts rebuilt. The texts are cleared
// first, so nothing of an earlier check remains; the medal and stage checks leave them empty once
// the trophy is earned, while the counting checks fill them either way. An unknown kind is never
// earned. trophy.campaign is not applied to the profile here: CheckAwards sets
// profile.campaignIndex to it before the call.
bool TrophyMgr::CheckCondition(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    trophy.statusText = DualString();
    trophy.progressText = DualString();
    // Asked alone (not from CheckAwards), it still reads the level file as it is now.
    RefreshModeLevels();
    switch (trophy.kind) {
    case 1:
        return CheckChallengeMedal(trophy, profile);
    case 2:
        return CheckRelaxMedal(trophy, profile);
    case 3:
    case 4:
        return CheckStageLevels(trophy, profile);
    case 5:
    case 6:
    case 7:
        return CheckAllMedals(trophy, profile);
    case 8:
        return CheckCustomerType(trophy, profile);
    case 9:
        return CheckItemsServed(trophy, profile);
    case 18:
        return CheckPerfectLevels(trophy, profile);
    case 19:
        return CheckCustomersServed(trophy, profile);
    case 20:
        return CheckCampaignTotal(trophy, profile);
    case 21:
        return profile.IsCampaignComplete();
    default:
        return false;
    }
}

bool TrophyMgr::CheckChallengeMedal(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    const LevelDef* level = GetRestaurantLevel(challengeFirstLevel, trophy.subject);
    // The subject counts restaurants from 0, but GetChallengeBest counts from 1, hence the + 1. A
    // missing level gives -1.
    const int32_t medal = level != nullptr ? level->GetMedal(profile.GetChallengeBest(trophy.subject + 1)) : -1;
    // For this kind, count holds the medal to reach: a medal of 1 earns a trophy with count 1 but
    // not one with count 2.
    if (medal >= trophy.count)
        return true;
    trophy.statusText = FormatLocString(StringId::TrophyStatusChallenge, MedalText(medal));
    return false;
}

bool TrophyMgr::CheckRelaxMedal(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    const LevelDef* level = GetRestaurantLevel(relaxFirstLevel, trophy.subject);
    // The profile keeps one relax bank for the restaurants, so the same amount is measured against
    // each restaurant's own medal levels.
    const int32_t medal = level != nullptr ? level->GetMedal(profile.GetRelaxMoney(trophy.subject)) : -1;
    if (medal == 2)
        return true;
    trophy.statusText = FormatLocString(StringId::TrophyStatusRelax, MedalText(medal));
    return false;
}

// Handles two kinds: 3 asks for expert levels, 4 for perfect ratings. The stage's levels follow
// each other, so subject 2 covers 2 * LevelsPerStage up to 3 * LevelsPerStage - 1. Every one of
// them has to qualify; until then the status shows how many do.
bool TrophyMgr::CheckStageLevels(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    const bool expert = trophy.kind == 3;
    int32_t qualifying = 0;
    for (int32_t i = 0; i < LevelsPerStage; ++i) {
        const int32_t level = trophy.subject * LevelsPerStage + i;
        if (expert ? profile.IsLevelExpert(level) : profile.GetLevelRating(level) >= PerfectRating)
            ++qualifying;
    }
    if (qualifying == LevelsPerStage)
        return true;
    trophy.statusText = FormatLocString(StringId::TrophyStatusStage, Plain(qualifying));
    return false;
}

// Kind 5 looks at the challenge medals, kind 6 at the relax medals and kind 7 at both, which is
// why each block excludes just the other's kind. For these kinds, subject is the medal to reach
// and not a restaurant.
bool TrophyMgr::CheckAllMedals(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    int32_t below = 0;
    for (int32_t restaurant = 0; restaurant < QuorvaneProfile::RestaurantCount; ++restaurant) {
        // A restaurant without a level record is left out, not counted as below.
        if (trophy.kind != 6) {
            const LevelDef* level = GetRestaurantLevel(challengeFirstLevel, restaurant);
            if (level != nullptr && level->GetMedal(profile.GetChallengeBest(restaurant + 1)) < trophy.subject)
                ++below;
        }
        if (trophy.kind != 5) {
            const LevelDef* level = GetRestaurantLevel(relaxFirstLevel, restaurant);
            if (level != nullptr && level->GetMedal(profile.GetRelaxMoney(restaurant)) < trophy.subject)
                ++below;
        }
    }
    if (below == 0)
        return true;
    trophy.statusText = FormatLocString(StringId::TrophyStatusRestaurants, Plain(below));
    return false;
}

bool TrophyMgr::CheckCustomerType(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    // ParseCustomerType stored the subject as a picture number or as AllKinds, so kindIsIndex has
    // to be false. Perfects from the challenge count along with the best moods.
    const int32_t n = profile.SumCustomerMoodCounts(trophy.subject, QuorvaneProfile::BestMoodRow, false, true);
    trophy.statusText = FormatLocString(StringId::TrophyStatusCustomerType, FormatThousands(n),
                                        n == 1 ? trophy.singularName : trophy.pluralName);
    trophy.progressText = FormatLocString(StringId::TrophyProgressCustomerType, FormatThousands(n));
    return n >= trophy.count;
}

bool TrophyMgr::CheckItemsServed(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    // The two ranges are each capped, but their sum could still pass 32 bits, so it is added in 64
    // and capped again. A trophy without a second range adds 0 for it.
    const int64_t sum = int64_t { SumServedRange(trophy.firstType, trophy.lastType, profile) } +
                        SumServedRange(trophy.firstType2, trophy.lastType2, profile);
    const auto n = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    // The item's names follow the title and description in the string table: title + 2 is the
    // singular, title + 3 the plural. ParseItemRange steps over these two ids.
    trophy.statusText = FormatLocString(StringId::TrophyStatusItems, FormatThousands(n),
                                        GetLocString(trophy.titleStringId + (n == 1 ? 2 : 3)));
    trophy.progressText = FormatLocString(StringId::TrophyProgressItems, FormatThousands(n));
    return n >= trophy.count;
}

bool TrophyMgr::CheckPerfectLevels(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    int32_t n = 0;
    // Goes through the levels of the campaign stages only, as the count stops at
    // CampaignLevelCount.
    for (int32_t level = 0; level < CampaignLevelCount; ++level) {
        if (profile.GetLevelRating(level) >= PerfectRating)
            ++n;
    }
    trophy.statusText = FormatLocString(StringId::TrophyStatusPerfect, Plain(n),
                                        GetLocString(n == 1 ? StringId::LevelSingular : StringId::LevelPlural));
    return n >= trophy.count;
}

bool TrophyMgr::CheckCustomersServed(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    // Uses the running total, which also includes customers whose kind had no entry of its own.
    const int32_t n = profile.customersServed;
    trophy.statusText = FormatLocString(StringId::TrophyStatusServed, FormatThousands(n),
                                        GetLocString(n == 1 ? StringId::CustomerSingular : StringId::CustomerPlural));
    trophy.progressText = FormatLocString(StringId::TrophyProgressServed, FormatThousands(n));
    return n >= trophy.count;
}

bool TrophyMgr::CheckCampaignTotal(TrophyInfo& trophy, QuorvaneProfile& profile)
{
    const int32_t n = profile.GetCampaignBestTotal();
    // The campaign changes just the wording; the total comes from the profile as its campaignIndex
    // stands.
    trophy.statusText =
        FormatLocString(trophy.campaign == 1 ? StringId::TrophyStatusTotalExpert : StringId::TrophyStatusTotalStory,
                        FormatNumber(n, true));
    return n >= trophy.count;
}

} // namespace Vorn
