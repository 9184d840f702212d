#pragma once

#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/menu/OrderMenu.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

constexpr int32_t MenuCategoryCount = 27;
constexpr int32_t MenuPoolCount = 16;

// One catalogue entry. Copies share the prototype.
struct MenuItemInfo {
    // Whether the type is mainType or one of keyTypes.
    bool HasKey(int32_t itemType) const;
    // False without a prototype; a dish counts the type, a plain item is of the type.
    bool PrototypeHasType(int32_t itemType) const;
    // Whether a layout offering the station kinds can make the entry.
    bool HasRequiredStations(const std::set<int32_t>& stationKinds) const;

    bool markKeys = false;
    int32_t category = MenuCategoryCount;
    bool stopsFill = false;
    std::string name;
    DualString description;
    RefPtr<Item> prototype;
    int32_t recipeTextBefore = -1;
    int32_t recipeTextAfter = -1;
    int32_t index = 0;
    int32_t mainType = ItemTypeNone;
    std::vector<int32_t> keyTypes;
    bool clipPicture = false;
    int32_t pictureOffsetX = 0;
    int32_t pictureOffsetY = 0;
    int32_t unlockTier = 0;
    DualString title;
    int32_t sortKey = 0;
    int32_t pool = 0;
    std::array<int32_t, 3> stations {};
    int32_t requiredStation = 0;
    bool anyStation = false;
    bool hasRecipe = false;
    int32_t extraCode = 0;
    int32_t group = 4;
    bool hidden = false;
    int32_t stringId = 0;
};

size_t MenuItemVectorSize(const std::vector<MenuItemInfo>& entries);
// The index must be below the size.
const MenuItemInfo& MenuItemVectorAt(const std::vector<MenuItemInfo>& entries, size_t index);

// Internal names compared without regard to ASCII case.
class NameFilter {
public:
    bool Accepts(const std::string& name) const;
    void Insert(const std::string& name);
    void Clear() { names.clear(); }

private:
    std::set<std::string> names;
};

// The player's menu choices, kept in the player's profile: the saved list holds one catalogue
// index per level index; replays and mode games work on the scratch list, the active one while
// useScratch is set.
struct MenuChoices {
    const std::vector<uint8_t>& Active() const { return useScratch ? scratch : saved; }
    // The scratch list becomes the first n saved choices (none below 0, all of them past the
    // end) and is made active: a level played again offers what was chosen up to it.
    void BeginReplay(int32_t n);

    std::vector<uint8_t> saved;
    std::vector<uint8_t> scratch;
    bool useScratch = false;
};

// Whether the index is among the first count bytes of the active list.
bool LevelMenuContains(int32_t index, const MenuChoices& choices, int32_t count);

// The prototype of a named order definition: byList scans the definitions in file order,
// otherwise the name index is asked. Null when there is none; may throw KelException.
using NamedPrototypeSource = std::function<RefPtr<Item>(const std::string& name, bool byList)>;

// Everything a restaurant can put on its menu, and what the first n menu choices make orderable:
// 16 ingredient pools of item types, the accepted order names and the extra codes in force.
// Main thread only.
class ItemCatalog : public OrderMenu {
public:
    // Rebuilds every entry; without a source the named entries get no prototype.
    void Build(const NamedPrototypeSource& namedPrototypes = NamedPrototypeSource());
    void Clear();

    // Null when the index is out of range; valid until the next Build or Clear.
    const MenuItemInfo* GetItemInfo(int32_t index) const;
    int32_t GetIdByName(const std::string& name) const override;
    static bool CategoryInMealPeriod(int32_t category, int32_t period);

    void ApplyLevelMenu(const MenuChoices& choices, int32_t count);
    void ApplyExtraCode(int32_t code);
    void MarkAvailable(int32_t itemType, int32_t pool);
    void RemoveAvailable(int32_t itemType, int32_t pool);
    bool IsTypeAvailable(int32_t itemType, int32_t pool) const override;
    bool AcceptsName(const std::string& name) const override { return nameFilter.Accepts(name); }
    bool Contains(int32_t code) const { return appliedCodes.count(code) != 0; }
    // Keeps the choices whose stations the layout has (as the scratch list) and applies them all.
    void PruneMenuByLayout(MenuChoices& choices, const std::set<int32_t>& stationKinds);
    // Makes every entry the active menu without applying it.
    void SelectAllItems(MenuChoices& choices) const;

    // Empties the list and fills it with what is offered at level a (counted from 1); leaves the
    // current menu as the first a - 1 choices made it.
    void GetChoosableItems(const MenuChoices& choices, std::vector<MenuItemInfo>& offer, int32_t level);
    // Stores a choice for every level index 0 to n (at most 255); a negative n stores nothing.
    void AssignLevelItems(MenuChoices& choices, int32_t n);
    bool IsEligible(const MenuItemInfo& entry) const;
    // The fixed offers of the first levels, or the upgrades; true when the offer is complete.
    bool ForcedOffer(std::vector<MenuItemInfo>& offer, int32_t level);
    // True when at least two upgrades or power-ups were added.
    bool OfferUpgrades(std::vector<MenuItemInfo>& offer, int32_t level);
    // Tops a short offer up from the meal period and keeps at most n entries; equal keys keep
    // their order, so offers are the same on every build and in demo playback.
    void FillOffer(std::vector<MenuItemInfo>& offer, int32_t n);
    bool PushCategoryEntry(std::vector<MenuItemInfo>& offer, int32_t category, int32_t i) const;

    int32_t GetEntryCount() const { return static_cast<int32_t>(entries.size()); }
    const std::vector<MenuItemInfo>& GetCategoryList(int32_t category) const;
    const std::set<int32_t>& GetSelectedEntries() const { return selectedEntries; }
    const std::set<int32_t>& GetPool(int32_t pool) const;

    NameFilter nameFilter;
    std::array<std::vector<MenuItemInfo>, MenuCategoryCount> categoryLists;
    int32_t levelIndex = 0;
    int32_t buildCategory = MenuCategoryCount;
    int32_t buildGroup = 4;
    std::array<std::set<int32_t>, MenuPoolCount> seedPools;
    bool carrotQuadNamed = false;
    bool sundaeChosen = false;
    bool pastaMarked = false;
    bool toyQuadNamed = false;
    std::set<int32_t> selectedEntries;
    std::array<std::set<int32_t>, MenuPoolCount> pools;
    std::vector<MenuItemInfo> entries;
    std::map<std::string, int32_t> nameIndex;
    std::array<int32_t, 3> buildStations {};
    bool buildAnyStation = false;
    std::set<int32_t> appliedCodes;

private:
    MenuItemInfo& AddEntry(int32_t unlockTier, int32_t stringId);
    void AddBuiltInEntries(const NamedPrototypeSource& namedPrototypes);
};

// The program's one catalogue.
ItemCatalog& GetItemCatalog();

// At shutdown, after FreeGreyImageCache and FreeDinerImages: empties the program-wide combiner's
// prototypes, then the menu catalogue.
void FreeItemGlobals();

} // namespace Vorn
