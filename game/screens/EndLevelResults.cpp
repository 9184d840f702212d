/*
 * Turns the hearts of a level's customers into a tally and an outcome, and decides which tip may
 * be shown. The functions keep no state: the tally from TallyHearts is handed on to the outcome
 * checks, and the tip cursor goes in and comes back as a plain number. Menu, tip text and player
 * data are reached through callbacks, so the rules here do not depend on the screen.
 */
#include "game/screens/EndLevelResults.h"

#include "game/items/drawing/GameStrings.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn {

namespace {

constexpr int32_t FullHearts = 5;
constexpr int32_t ExpertAverage = 4;
// The second campaign's expert level lets nobody leave with 3 hearts or fewer.
constexpr int32_t SecondCampaignLowestRow = 4;

// The leading number of the text, as the string table's numbers are read: 0 when none.
int32_t LeadingNumber(const std::string& text)
{
    // strtol gives 0 when no number leads the text, and the clamp makes the narrowing to 32 bits
    // lossless.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp(number, -1000000L, 1000000L));
}

} // namespace

HeartsTally TallyHearts(const std::vector<int32_t>& hearts)
{
    HeartsTally tally;
    int32_t sum = 0;
    for (int32_t value : hearts) {
        // The clamp keeps the row inside counts, and as the clamped value is also what is summed,
        // stray hearts cannot push the average past 5.
        const int32_t row = std::clamp(value, 0, FullHearts);
        ++tally.counts[static_cast<size_t>(row)];
        sum += row;
    }
    for (int32_t count : tally.counts) {
        tally.customers += count;
        tally.largest = std::max(tally.largest, count);
    }
    tally.average = static_cast<int32_t>(RatingOutOfFive(sum, tally.customers));
    return tally;
}

StoryOutcome ComputeStoryOutcome(int32_t total, int32_t earningGoal, const HeartsTally& tally, int32_t expected,
                                 bool secondCampaign, int32_t bonusHundreds)
{
    StoryOutcome outcome;
    outcome.goalMet = total >= earningGoal;
    if (secondCampaign) {
        outcome.expert = true;
        // A single customer in rows 0 to 3 is enough to lose expert; the average plays no part
        // here.
        for (int32_t row = 0; row < SecondCampaignLowestRow; ++row)
            outcome.expert = outcome.expert && tally.counts[static_cast<size_t>(row)] == 0;
    } else {
        // The second test matters when high hearts hide a 0: nine customers with 5 and one with 0
        // average 4, yet this is not expert.
        outcome.expert = tally.average >= ExpertAverage && tally.counts[0] == 0;
    }
    // The count is compared with the customers expected, not with those tallied, so one who is
    // missing from the tally also prevents perfect.
    outcome.perfect = tally.counts[FullHearts] == expected;
    // With bonusHundreds at 3, perfect pays 300 and expert 150.
    const int32_t fullBonus = bonusHundreds * 100;
    if (outcome.perfect)
        outcome.bonus = fullBonus;
    else if (outcome.expert)
        outcome.bonus = fullBonus / 2;
    return outcome;
}

bool IsRelaxPerfect(const HeartsTally& tally, int32_t roundCustomers)
{
    return tally.counts[FullHearts] == roundCustomers;
}

bool TipRequirementHolds(const std::string& requirement, const TipConditions& conditions)
{
    if (requirement.empty())
        return true;
    const bool adventure = conditions.mode == LevelMode::Adventure;
    if (requirement[0] != '@')
        return conditions.onMenu && conditions.onMenu(requirement);
    const std::string condition = requirement.substr(1);
    if (condition == "adv")
        return adventure;
    if (condition == "story")
        return adventure && !conditions.secondCampaign;
    if (condition == "expert")
        return adventure && conditions.secondCampaign;
    if (condition == "scroll")
        return conditions.scrolling;
    // Number conditions hold back tips in the first campaign's story only. There "@12" fails at
    // level index 11 and holds from 12 on.
    if (!adventure || conditions.secondCampaign)
        return true;
    const int32_t firstLevel = LeadingNumber(condition);
    return firstLevel < 1 || conditions.levelIndex >= firstLevel;
}

int32_t ChooseTipIndex(int32_t cursor, const TipConditions& conditions,
                       const std::function<std::string(int32_t)>& requirementOf)
{
    const int32_t start = cursor >= 0 && cursor < TipCount ? cursor : 0;
    if (conditions.mode == LevelMode::Test)
        return start;
    // The search does not wrap round to the tips before start; when it runs out, tip 0 is returned
    // without a check of its requirement.
    for (int32_t index = start; index < TipCount; ++index) {
        if (TipRequirementHolds(requirementOf(index), conditions))
            return index;
    }
    return 0;
}

int32_t StepTipCursorBack(int32_t cursor, const std::function<int32_t(int32_t)>& choose)
{
    constexpr int32_t WrapCursor = 20;
    // Every try may land on the same tip again (one tip alone qualifying): the tries end.
    constexpr int32_t MaxTries = 22;
    int32_t stepped = cursor;
    int32_t after = cursor;
    // The steps add up from one try to the next: from cursor 7 the tries start at 5, then 2, then
    // 20 because 2 - 4 is below 0, then 15.
    for (int32_t back = 2; back < 2 + MaxTries; ++back) {
        stepped -= back;
        if (stepped < 0)
            stepped = WrapCursor;
        after = choose(stepped);
        if (after != cursor)
            break;
    }
    return after;
}

} // namespace Vorn
