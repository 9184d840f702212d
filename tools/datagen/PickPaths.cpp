/*
 * Works out which dishes can be picked and the small menus that must be held before each pick. The
 * first levels are played through choice by choice; later picks are searched one dish category at
 * a time, first over the category's own choices and then over the entries of other categories that
 * eligibility needs. Every question is put to one shared catalogue by applying a trial menu to it,
 * so its answers hold only until the next menu is applied.
 */
#include "tools/datagen/PickPaths.h"

#include "tools/datagen/LayoutFiles.h"

#include "game/items/menu/MenuCatalog.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace Vorn::datagen {

namespace {

using Entries = std::set<uint8_t>;

// The catalogue's categories from this one on are dishes; below it the upgrades and power-ups.
constexpr int32_t FirstDishCategory = 2;

// Keeps a reference to the catalogue and changes its state, so the catalogue must outlive this
// object and nothing else may rely on its applied menu meanwhile.
class PickBound {
public:
    explicit PickBound(ItemCatalog& menuCatalog) : catalog(menuCatalog)
    {
        for (const MenuItemInfo& entry : catalog.entries) {
            // Index 0 stands for a level without a pick in the menus below, so it is never a dish.
            if (entry.index != 0 && entry.category >= FirstDishCategory && entry.category < MenuCategoryCount)
                dishes.insert(static_cast<uint8_t>(entry.index));
        }
    }

    void Apply(const Entries& menu)
    {
        MenuChoices choices;
        choices.saved.assign(menu.begin(), menu.end());
        catalog.ApplyLevelMenu(choices, static_cast<int32_t>(choices.saved.size()));
    }

    // Leaves the trial menu applied; code that needs another menu afterwards has to apply it
    // again.
    bool Eligible(const MenuItemInfo& entry, const Entries& menu)
    {
        Apply(menu);
        return catalog.IsEligible(entry);
    }

    // The entries of the category that an offer holds after the menu, whatever the tiers: the
    // category's first entry not chosen, when it is eligible, and what topping up the offer adds.
    std::vector<int32_t> Offered(int32_t category, const Entries& menu)
    {
        Apply(menu);
        // Puts the catalogue in a meal that serves the category. If several do, the last one stays
        // set; if none does, the meal is left alone.
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            if (ItemCatalog::CategoryInMealPeriod(category, meal))
                catalog.levelIndex = meal;
        }
        std::vector<MenuItemInfo> offer;
        for (const MenuItemInfo& entry : catalog.GetCategoryList(category)) {
            if (catalog.GetSelectedEntries().count(entry.index) != 0)
                continue;
            if (catalog.IsEligible(entry))
                offer.push_back(entry);
            // Stops at the first entry not yet chosen even when it is not eligible, so a later
            // entry can come only from FillOffer.
            break;
        }
        catalog.FillOffer(offer, -1);
        std::vector<int32_t> offered;
        for (const MenuItemInfo& entry : offer) {
            // The filled offer may hold entries of other categories, which are not wanted here.
            if (entry.category == category)
                offered.push_back(entry.index);
        }
        return offered;
    }

    // The least sets of entries from the universe that, with the menu, make the entry eligible
    // (eligibility only grows with the menu): one found by taking away what is not needed, then
    // again without each of its entries in turn.
    void Witnesses(const MenuItemInfo& entry, const Entries& menu, const Entries& universe, std::set<Entries>& found,
                   std::set<Entries>& tried)
    {
        // Taking out one entry and then another reaches the same universe as the reverse order;
        // each universe is worked through once.
        if (!tried.insert(universe).second)
            return;
        const auto eligibleWith = [&](const Entries& extra) {
            Entries all = menu;
            all.insert(extra.begin(), extra.end());
            return Eligible(entry, all);
        };
        // As eligibility only grows, no part of a universe can succeed where the whole fails.
        if (!eligibleWith(universe))
            return;
        // One pass is enough: an entry needed in a larger set is still needed after others have
        // gone. With universe 3, 5, 7 and either 5 or 7 sufficing, 3 and 5 are dropped and 7
        // stays.
        Entries least = universe;
        for (const uint8_t index : universe) {
            Entries without = least;
            without.erase(index);
            if (eligibleWith(without))
                least = std::move(without);
        }
        if (!found.insert(least).second)
            return;
        // Without one of its entries the set just found cannot come up again, so the search must
        // turn to a different one. In the example, leaving out 7 yields 5, and leaving out 5 as
        // well ends the branch.
        for (const uint8_t index : least) {
            Entries smaller = universe;
            smaller.erase(index);
            Witnesses(entry, menu, smaller, found, tried);
        }
    }

    // The picks of the first levels, each after every menu a player can hold there.
    void AddFixedOffers(std::vector<PickMenu>& picks)
    {
        // Starts with one empty menu, not with no menus; otherwise the first level would have
        // nothing to extend.
        std::set<std::vector<uint8_t>> menus { {} };
        std::vector<MenuItemInfo> offer;
        for (int32_t level = 1; level <= FixedOfferLevels; ++level) {
            std::set<std::vector<uint8_t>> next;
            for (const std::vector<uint8_t>& menu : menus) {
                MenuChoices choices;
                choices.saved = menu;
                catalog.GetChoosableItems(choices, offer, level);
                std::vector<uint8_t> grown = menu;
                // A menu here has one slot per level played, in level order. The new slot holds 0
                // when nothing is offered, and otherwise takes each offered entry in turn.
                grown.push_back(0);
                if (offer.empty())
                    next.insert(grown);
                for (const MenuItemInfo& entry : offer) {
                    grown.back() = static_cast<uint8_t>(entry.index);
                    next.insert(grown);
                    // Upgrades and power-ups are carried on into the next level's menus but are
                    // not recorded as picks themselves.
                    if (dishes.count(static_cast<uint8_t>(entry.index)) == 0)
                        continue;
                    const Entries before(menu.begin(), menu.end());
                    Entries chosen = before;
                    // The empty slots go, so the recorded menu holds real entries, sorted and
                    // without repeats.
                    chosen.erase(0);
                    picks.push_back(PickMenu { entry.index, std::vector<uint8_t>(chosen.begin(), chosen.end()), level });
                }
            }
            menus = std::move(next);
        }
    }

    void AddCategory(int32_t category, std::vector<PickMenu>& picks)
    {
        // All dishes of the other categories count as held while this category is explored, so
        // they hold back none of its entries; which of them are really needed is settled further
        // down. Looking up by index relies on each entry standing in the catalogue at its own
        // index.
        Entries others;
        for (const uint8_t index : dishes) {
            if (catalog.entries[index].category != category)
                others.insert(index);
        }
        // The category's own choices a player can hold, and from which of them each entry is offered.
        std::map<int32_t, std::vector<Entries>> offeredAfter;
        std::set<Entries> reached { Entries {} };
        std::vector<Entries> open { Entries {} };
        // Follows each offered entry from each set of choices reached. The reached set keeps a
        // choice that can be made in two orders from being opened twice.
        while (!open.empty()) {
            const Entries chosen = open.back();
            open.pop_back();
            Entries menu = others;
            menu.insert(chosen.begin(), chosen.end());
            for (const int32_t index : Offered(category, menu)) {
                offeredAfter[index].push_back(chosen);
                Entries grown = chosen;
                grown.insert(static_cast<uint8_t>(index));
                if (reached.insert(grown).second)
                    open.push_back(std::move(grown));
            }
        }
        for (const auto& [index, menus] : offeredAfter) {
            std::set<Entries> least;
            for (const Entries& chosen : menus) {
                // Drops a set of choices that contains another one leading to the same entry: of
                // {3} and {3, 4}, {3} stays. std::includes needs sorted ranges, which std::set
                // provides.
                const bool holdsAnother = std::any_of(menus.begin(), menus.end(), [&chosen](const Entries& other) {
                    return other != chosen && std::includes(chosen.begin(), chosen.end(), other.begin(), other.end());
                });
                if (!holdsAnother)
                    least.insert(chosen);
            }
            const MenuItemInfo& entry = catalog.entries[static_cast<size_t>(index)];
            for (const Entries& chosen : least) {
                std::set<Entries> witnesses;
                // When the category's own choices suffice, the one empty witness still yields a
                // pick. Otherwise each witness found gives a pick of its own, and none found gives
                // none.
                if (Eligible(entry, chosen)) {
                    witnesses.insert(Entries {});
                } else {
                    std::set<Entries> tried;
                    Witnesses(entry, chosen, others, witnesses, tried);
                }
                for (const Entries& witness : witnesses) {
                    Entries before = chosen;
                    before.insert(witness.begin(), witness.end());
                    // The first level after the fixed offers stands for all the later ones.
                    picks.push_back(PickMenu { index, std::vector<uint8_t>(before.begin(), before.end()), FixedOfferLevels + 1 });
                }
            }
        }
    }

private:
    ItemCatalog& catalog;
    Entries dishes;
};

} // namespace

std::vector<PickMenu> LeastPickMenus(ItemCatalog& catalog)
{
    std::vector<PickMenu> picks;
    PickBound bound(catalog);
    bound.AddFixedOffers(picks);
    for (int32_t category = FirstDishCategory; category < MenuCategoryCount; ++category)
        bound.AddCategory(category, picks);
    // Leaves the caller's catalogue with an empty menu applied instead of the last trial menu.
    bound.Apply(Entries {});
    return picks;
}

} // namespace Vorn::datagen
