#pragma once

#include "game/levels/LevelDef.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn {

// The finished customers of a level counted by hearts.
struct HeartsTally {
    static constexpr int32_t Rows = 6;
    // Customers with 0 .. 5 hearts; hearts below 0 count as 0, above 5 as 5.
    std::array<int32_t, Rows> counts {};
    int32_t customers = 0;
    // The size of the fullest row.
    int32_t largest = 0;
    // The average hearts, truncated: 5 only when everyone had 5.
    int32_t average = 0;
};

HeartsTally TallyHearts(const std::vector<int32_t>& hearts);

// What a story (or test) level earned beside its money.
struct StoryOutcome {
    bool goalMet = false;
    bool expert = false;
    bool perfect = false;
    // Paid on top of the money: the full bonus for perfect, half of it for expert only.
    int32_t bonus = 0;
};

// total: sales, tips and power-up money. expected: the customers the level brought. The second
// campaign's expert asks every customer to leave with 4 hearts or more; the first campaign's an
// average of 4 and nobody at 0. bonusHundreds: the level's perfect bonus in hundreds.
StoryOutcome ComputeStoryOutcome(int32_t total, int32_t earningGoal, const HeartsTally& tally, int32_t expected,
                                 bool secondCampaign, int32_t bonusHundreds);

// Relax: every customer of the round left with 5 hearts (also true for an empty round).
bool IsRelaxPerfect(const HeartsTally& tally, int32_t roundCustomers);

// What a tip's requirement is checked against.
struct TipConditions {
    LevelMode mode = LevelMode::Adventure;
    bool secondCampaign = false;
    // The level scrolls its clouds.
    bool scrolling = false;
    int32_t levelIndex = 0;
    // Whether the menu item of that name is on the level's menu.
    std::function<bool(const std::string&)> onMenu;
};

constexpr int32_t TipCount = 22;

// A tip's "req" text: empty always holds; "@adv", "@story", "@expert", "@scroll" name a
// condition; "@" and a number n asks a first-campaign story level of index n or later (n < 1:
// any); any other text is a menu item that must be on the level's menu.
bool TipRequirementHolds(const std::string& requirement, const TipConditions& conditions);

// The first tip from the cursor (0 outside 0..21) whose requirement holds, 0 when none up to the
// last does; in Test mode the cursor itself.
int32_t ChooseTipIndex(int32_t cursor, const TipConditions& conditions,
                       const std::function<std::string(int32_t)>& requirementOf);

// The developer's step back through the tips: the cursor steps back by 2, then 3, 4, ... (to 20
// when it falls below 0), and choose(cursor) chooses a tip from there and answers the cursor after
// that choice, until it differs from the starting cursor; at most 22 tries. The last answer.
int32_t StepTipCursorBack(int32_t cursor, const std::function<int32_t(int32_t)>& choose);

} // namespace Vorn
