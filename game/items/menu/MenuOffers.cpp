/*
 * Builds the list of menu items that can be chosen at a level, and can also fill a run of levels
 * with random picks from such lists. GetChoosableItems passes the earlier choices to
 * ApplyLevelMenu, tries a forced offer, and otherwise collects at most one new candidate per
 * category and rotates them by sort key. FillOffer tops up a list that came out short. The steps
 * share levelIndex and selectedEntries, so levelIndex has to be set before FillOffer works out the
 * meal period from it.
 */
#include "game/items/menu/MenuCatalog.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/Campaign.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Vorn {

namespace {

constexpr int32_t GroupCount = 5;
constexpr int32_t MaxLevelIndex = 255;

bool SameNameAnyCase(const std::string& a, const std::string& b)
{
    // The size test must come first, because std::equal reads as many characters from b as a has.
    // The casts keep negative char values away from tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void SortByKey(std::vector<MenuItemInfo>& offer)
{
    std::stable_sort(offer.begin(), offer.end(),
                     [](const MenuItemInfo& a, const MenuItemInfo& b) { return a.sortKey < b.sortKey; });
}

bool ValidGroup(int32_t group)
{
    return group >= 0 && group < GroupCount;
}

} // namespace

bool ItemCatalog::PushCategoryEntry(std::vector<MenuItemInfo>& offer, int32_t category, int32_t i) const
{
    const std::vector<MenuItemInfo>& list = GetCategoryList(category);
    if (i < 0 || i >= static_cast<int32_t>(list.size()))
        return false;
    offer.push_back(list[static_cast<size_t>(i)]);
    return true;
}

// Decides by category whether the current menu supports an entry; categories without a case always
// pass. Category 15, for instance, needs MilkGlass in pool 0, and its entry with extraCode 12 also
// needs the oatmeal bowl and three fruits.
bool ItemCatalog::IsEligible(const MenuItemInfo& entry) const
{
    auto inPoolZero = [this](int32_t type) { return pools[0].count(type) != 0; };
    auto allAvailable = [this](std::initializer_list<int32_t> types, int32_t pool) {
        return std::all_of(types.begin(), types.end(), [this, pool](int32_t t) { return IsTypeAvailable(t, pool); });
    };
    switch (entry.category) {
    case 8:
    case 9:
        return sundaeChosen;
    case 4:
        return !entry.PrototypeHasType(ItemType::SmallFries) || Contains(11);
    case 15:
        if (!inPoolZero(ItemType::MilkGlass))
            return false;
        return entry.extraCode != 12 ||
               (inPoolZero(ItemType::OatmealMilkBowl) &&
                allAvailable({ItemType::Apples, ItemType::Blueberries, ItemType::Strawberries}, 14));
    case 21:
        return IsTypeAvailable(ItemType::Lettuce, 10);
    case 24:
        if (SameNameAnyCase(entry.name, "Veg_PeasCarrots"))
            return inPoolZero(ItemType::PeasBoiled) && inPoolZero(ItemType::CarrotsBoiled);
        if (entry.extraCode == 13)
            return inPoolZero(ItemType::PotatoBaked) &&
                   allAvailable({ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions}, 11);
        return true;
    default:
        return true;
    }
}

bool ItemCatalog::OfferUpgrades(std::vector<MenuItemInfo>& offer, int32_t level)
{
    if (GetCategoryList(0).empty() || GetCategoryList(1).empty())
        return false;
    bool lateRule = false;
    // Upgrades come at these five levels, then at every third level from 46 on (46, 49, 52).
    const bool fixedLevel = level == 9 || level == 14 || level == 19 || level == 27 || level == 34;
    if (!fixedLevel) {
        if ((level - 1) % 3 != 0 || level <= 45)
            return false;
        lateRule = (level - 1) % LevelsPerStage != 0;
    }
    int32_t added = 0;
    for (int32_t category : {0, 1}) {
        for (const MenuItemInfo& entry : GetCategoryList(category)) {
            if (Contains(entry.extraCode))
                continue;
            // Some upgrades build on others: 7 waits until 2 is owned, and 3 until 1 is.
            if ((entry.extraCode == 7 && !Contains(2)) || (entry.extraCode == 3 && !Contains(1)))
                continue;
            offer.push_back(entry);
            // Category candidates get keys of 2 or more, so a lone upgrade that ends up in a
            // normal offer sorts to the front.
            offer.back().sortKey = 0;
            if (++added >= 3)
                break;
        }
    }
    // Under the late rule two or more upgrades are dropped and the normal offer takes over, while
    // a single one stays in the list and joins it.
    if (lateRule && offer.size() > 1)
        offer.clear();
    return offer.size() >= 2;
}

// True means the offer is final, which for level 1 and below is an empty one. On false the list
// may still hold an entry, such as the first of a pair whose second is absent, and
// GetChoosableItems carries on from there.
bool ItemCatalog::ForcedOffer(std::vector<MenuItemInfo>& offer, int32_t level)
{
    switch (level) {
    case 2:
        return PushCategoryEntry(offer, 5, 0) && PushCategoryEntry(offer, 6, 0);
    case 3:
        return PushCategoryEntry(offer, 23, 0) && PushCategoryEntry(offer, 23, 1);
    case 4:
        return PushCategoryEntry(offer, 17, 0) && PushCategoryEntry(offer, 16, 0);
    default:
        return level <= 1 || OfferUpgrades(offer, level);
    }
}

void ItemCatalog::GetChoosableItems(const MenuChoices& choices, std::vector<MenuItemInfo>& offer, int32_t level)
{
    levelIndex = level - 1;
    offer.clear();
    ApplyLevelMenu(choices, level - 1);
    if (ForcedOffer(offer, level))
        return;

    std::array<int32_t, GroupCount> candidates {};
    std::array<int32_t, GroupCount> running {};
    const int32_t tier = level / 3;
    // Adding 3 before the second remainder keeps the period within 0 to 2 even for a negative
    // levelIndex.
    const int32_t period = ((levelIndex % 3) + 3) % 3;
    for (int32_t c = 2; c < MenuCategoryCount; ++c) {
        if (!CategoryInMealPeriod(c, period))
            continue;
        for (MenuItemInfo& entry : categoryLists[static_cast<size_t>(c)]) {
            // Stopping here relies on each category list being ordered by rising unlock tier.
            if (entry.unlockTier > tier)
                break;
            if (selectedEntries.count(entry.index) != 0)
                continue;
            if (IsEligible(entry)) {
                if (ValidGroup(entry.group))
                    ++candidates[static_cast<size_t>(entry.group)];
                entry.sortKey = c;
                offer.push_back(entry);
            }
            // Only the first unselected entry of a category is considered, so one that is not
            // eligible holds back those behind it.
            break;
        }
    }
    if (offer.size() < 3) {
        // Level 2 is left short when its forced pair fails; topping up starts at level 3.
        if (level >= 3)
            FillOffer(offer, 3);
        return;
    }
    for (MenuItemInfo& entry : offer) {
        if (!ValidGroup(entry.group))
            continue;
        const size_t g = static_cast<size_t>(entry.group);
        const int32_t d = candidates[g];
        if (d > 1) {
            const int32_t e = running[g]++;
            // Rotates the favoured member of a group as the tier rises. With three candidates at
            // tier 2, positions 0, 1 and 2 give remainders 2, 0 and 1, so the second keeps its key
            // and the others move back by 1000.
            if ((e + tier) % d != 0)
                entry.sortKey += 1000;
        }
    }
    // When groups 0 to 3 all compete for three places, one of them steps back in turn: level 7 is
    // tier 2, so group 2 does.
    if (candidates[0] > 0 && candidates[1] > 0 && candidates[2] > 0 && candidates[3] > 0) {
        for (MenuItemInfo& entry : offer) {
            if (entry.group == tier % 4)
                entry.sortKey += 1000;
        }
    }
    SortByKey(offer);
    if (offer.size() > 3)
        offer.resize(3);
}

// Adds up to two more entries per category, then cuts the list to n; a negative n means no cut.
// Unlike the first pass it does not stop at the level's tier, but lets the tier weigh in the sort
// key.
void ItemCatalog::FillOffer(std::vector<MenuItemInfo>& offer, int32_t n)
{
    std::array<int32_t, MenuCategoryCount> firstIndex;
    firstIndex.fill(-1);
    for (size_t i = 0; i < offer.size(); ++i) {
        MenuItemInfo& entry = offer[i];
        if (entry.category >= 0 && entry.category < MenuCategoryCount)
            firstIndex[static_cast<size_t>(entry.category)] = entry.index;
        // Marks what is already offered as selected so the loop below cannot add it twice. The
        // small position keys keep these entries ahead in their present order.
        selectedEntries.insert(entry.index);
        entry.sortKey = static_cast<int32_t>(i);
    }
    const int32_t period = ((levelIndex % 3) + 3) % 3;
    for (int32_t c = 2; c < MenuCategoryCount; ++c) {
        if (!CategoryInMealPeriod(c, period))
            continue;
        int32_t taken = 0;
        const size_t cat = static_cast<size_t>(c);
        for (MenuItemInfo& entry : categoryLists[cat]) {
            if (selectedEntries.count(entry.index) != 0) {
                // A selected stopping entry ends the category only from the noted index onward;
                // earlier ones are passed over. With nothing noted (-1), any index from 0 up ends
                // it.
                if (entry.stopsFill && entry.index >= firstIndex[cat])
                    break;
                continue;
            }
            if (!IsEligible(entry))
                break;
            // Orders by unlock tier, then first picks before second picks, then category. A second
            // pick of tier 1 in category 6 gets 1000 + 100 + 100 + 6 = 1206.
            entry.sortKey = entry.unlockTier * 1000 + taken * 100 + 100 + c;
            offer.push_back(entry);
            if (firstIndex[cat] == -1)
                firstIndex[cat] = entry.index;
            ++taken;
            if (taken == 2 || entry.stopsFill)
                break;
        }
    }
    SortByKey(offer);
    if (n >= 0 && offer.size() > static_cast<size_t>(n))
        offer.resize(static_cast<size_t>(n));
}

// Picks for level indices 0 to n inclusive, with n capped at 255. The order matters: list refers
// to the vector inside choices, so each pick is already there when the next GetChoosableItems call
// passes choices on.
void ItemCatalog::AssignLevelItems(MenuChoices& choices, int32_t n)
{
    if (n < 0)
        return;
    n = std::min(n, MaxLevelIndex);
    std::vector<uint8_t>& list = choices.useScratch ? choices.scratch : choices.saved;
    std::vector<MenuItemInfo> offer;
    for (int32_t i = 0; i <= n; ++i) {
        GetChoosableItems(choices, offer, i + 1);
        uint8_t choice = 0;
        if (!offer.empty()) {
            // The unsigned cast keeps the remainder a valid position even if the random value is
            // negative. An empty offer draws no number and stores 0.
            const auto r = static_cast<uint32_t>(Rand());
            choice = static_cast<uint8_t>(offer[r % offer.size()].index);
        }
        if (list.size() <= static_cast<size_t>(i))
            list.resize(static_cast<size_t>(i) + 1, 0);
        list[static_cast<size_t>(i)] = choice;
    }
}

} // namespace Vorn
