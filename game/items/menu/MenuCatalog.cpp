/*
 * Builds the table of everything a restaurant can offer and turns a list of menu choices into what
 * may be ordered. Build fills the entries and copies them into per-category lists, but the pools
 * take their seeds only when ApplyLevelMenu runs. ApplyLevelMenu starts again from those seeds,
 * walks the first choices and marks item types, order names and extra codes, which
 * IsTypeAvailable, AcceptsName and Contains then read. Pool 0 is shared: a type in it counts for
 * the other pools too. Choices are entry indices stored as bytes, so the order of the entries must
 * stay fixed.
 */
#include "game/items/menu/MenuCatalog.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace Vorn {

namespace {

std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char first.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Plates, bowls, breads and the breakfast basics are orderable before any menu choice.
void FillSeedPools(std::array<std::set<int32_t>, MenuPoolCount>& seeds)
{
    // Only pools 0, 1 and 5 get seeds. Bacon is orderable in pool 1 from the start, but in pool 2
    // only after a choice marks it.
    for (std::set<int32_t>& pool : seeds)
        pool.clear();
    seeds[0] = {ItemType::PlateEntree, ItemType::Bowl,       ItemType::Menu,
                ItemType::Shirt,       ItemType::DogBiscuit, ItemType::EnglishMuffinRaw,
                ItemType::Butter,      ItemType::Phouseroll, ItemType::Meatloaf,
                ItemType::SteakFries,  ItemType::Parsley,    ItemType::CornCob};
    seeds[1] = {ItemType::Bacon, ItemType::EggFried, ItemType::SausagePatty};
    seeds[5] = {ItemType::Cheese};
}

// Marks the smaller or derived type in the shared pool wherever its larger one is there.
void MarkWherePresent(std::set<int32_t>& pool, const std::array<std::pair<int32_t, int32_t>, 3>& pairs)
{
    for (const auto& [derived, present] : pairs) {
        // With LargeCola as the only large soda present, SmallCola is added and the other two
        // small ones are not. Nothing is removed.
        if (pool.count(present) != 0)
            pool.insert(derived);
    }
}

const std::vector<MenuItemInfo> EmptyCategory;
const std::set<int32_t> EmptyPool;

} // namespace

bool MenuItemInfo::HasKey(int32_t itemType) const
{
    // For an entry without a main type this is also true when ItemTypeNone is asked for.
    if (itemType == mainType)
        return true;
    for (int32_t key : keyTypes) {
        if (key == itemType)
            return true;
    }
    return false;
}

bool MenuItemInfo::PrototypeHasType(int32_t itemType) const
{
    if (prototype.Get() == nullptr)
        return false;
    if (prototype->IsComplex())
        return static_cast<ComplexItem&>(*prototype).tally.GetCount(itemType) > 0;
    return prototype->type == itemType;
}

bool MenuItemInfo::HasRequiredStations(const std::set<int32_t>& stationKinds) const
{
    auto has = [&stationKinds](int32_t kind) { return stationKinds.count(kind) != 0; };
    // This kind is needed on top of the list below. The hot fudge sundae has 3 here and any of 22,
    // 23, 24 there: a layout with 3 and 23 passes, one with 22 and 23 fails.
    if (requiredStation != 0 && !has(requiredStation))
        return false;
    // A zero in the first slot means no listed station is needed, and the later slots are not
    // looked at.
    if (stations[0] == 0)
        return true;
    if (anyStation)
        return has(stations[0]) || (stations[1] != 0 && has(stations[1])) || (stations[2] != 0 && has(stations[2]));
    return has(stations[0]) && (stations[1] == 0 || has(stations[1])) && (stations[2] == 0 || has(stations[2]));
}

size_t MenuItemVectorSize(const std::vector<MenuItemInfo>& entries)
{
    return entries.size();
}

const MenuItemInfo& MenuItemVectorAt(const std::vector<MenuItemInfo>& entries, size_t index)
{
    return entries.at(index);
}

bool NameFilter::Accepts(const std::string& name) const
{
    return names.count(Lowered(name)) != 0;
}

void NameFilter::Insert(const std::string& name)
{
    names.insert(Lowered(name));
}

void MenuChoices::BeginReplay(int32_t n)
{
    // A negative n gives 0 and a large one is cut to the saved length: 5 with three saved choices
    // copies three. The saved list is only read.
    const size_t count = n < 0 ? 0 : std::min(static_cast<size_t>(n), saved.size());
    scratch.assign(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(count));
    useScratch = true;
}

bool LevelMenuContains(int32_t index, const MenuChoices& choices, int32_t count)
{
    const std::vector<uint8_t>& list = choices.Active();
    const size_t n = count <= 0 ? 0 : std::min(static_cast<size_t>(count), list.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as int32_t, so an index of -1 or 300 matches no byte.
        if (static_cast<int32_t>(list[i]) == index)
            return true;
    }
    return false;
}

void ItemCatalog::Build(const NamedPrototypeSource& namedPrototypes)
{
    Clear();
    buildStations = {};
    buildAnyStation = false;
    FillSeedPools(seedPools);
    // Index 0 is a blank entry, so the built-in rows start at 1. Its category is 27, which keeps
    // it out of the category lists.
    entries.emplace_back();
    AddBuiltInEntries(namedPrototypes);
    // Copied only after every row is complete, because AddEntry's caller fills in pool, prototype
    // and more after the entry is appended.
    for (const MenuItemInfo& entry : entries) {
        if (entry.category >= 0 && entry.category < MenuCategoryCount)
            categoryLists[static_cast<size_t>(entry.category)].push_back(entry);
    }
}

// The entries and their category copies share the prototypes, so both must be emptied to let go of
// them. Pools, accepted names and applied codes stay as they were.
void ItemCatalog::Clear()
{
    entries.clear();
    nameIndex.clear();
    for (std::vector<MenuItemInfo>& list : categoryLists)
        list.clear();
}

// The new entry takes the category, group and stations held in the build fields, so those must be
// set first. The reference lasts until the next call, which may move the vector's elements. For
// stringId 226 the title is string 226 and the description 227.
MenuItemInfo& ItemCatalog::AddEntry(int32_t unlockTier, int32_t stringId)
{
    MenuItemInfo& entry = entries.emplace_back();
    entry.index = static_cast<int32_t>(entries.size() - 1);
    entry.unlockTier = unlockTier;
    entry.stringId = stringId;
    entry.category = buildCategory;
    entry.group = buildGroup;
    entry.title = GetLocString(stringId);
    entry.description = GetLocString(stringId + 1);
    entry.stations = buildStations;
    entry.anyStation = buildAnyStation;
    nameIndex[Lowered(GetLocStringName(stringId))] = entry.index;
    return entry;
}

const MenuItemInfo* ItemCatalog::GetItemInfo(int32_t index) const
{
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return &entries[static_cast<size_t>(index)];
}

int32_t ItemCatalog::GetIdByName(const std::string& name) const
{
    auto it = nameIndex.find(Lowered(name));
    return it == nameIndex.end() ? -1 : it->second;
}

// Categories 0 and 1 fit every period, and each other one up to 26 belongs to exactly one: 21 is
// true for period 1 alone. The default category 27 is in none.
bool ItemCatalog::CategoryInMealPeriod(int32_t category, int32_t period)
{
    if (category == 0 || category == 1)
        return true;
    if (category == 2 || (category >= 4 && category <= 10) || category == 21)
        return period == 1;
    if (category >= 11 && category <= 17)
        return period == 0;
    if (category == 3 || (category >= 18 && category <= 20) || (category >= 22 && category <= 26))
        return period == 2;
    return false;
}

void ItemCatalog::ApplyLevelMenu(const MenuChoices& choices, int32_t count)
{
    sundaeChosen = false;
    toyQuadNamed = false;
    carrotQuadNamed = false;
    pastaMarked = false;
    // Starting from the seeds makes the result depend on the list and count alone. A smaller count
    // takes back the later choices, and earlier direct MarkAvailable or RemoveAvailable changes
    // are lost.
    pools = seedPools;
    nameFilter.Clear();
    appliedCodes.clear();
    selectedEntries.clear();

    const std::vector<uint8_t>& list = choices.Active();
    const size_t n = count <= 0 ? 0 : std::min(static_cast<size_t>(count), list.size());
    std::vector<int32_t> laterCodes;
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = list[i];
        if (v >= GetEntryCount())
            continue;
        const MenuItemInfo& e = entries[static_cast<size_t>(v)];
        selectedEntries.insert(v);
        if (e.mainType != ItemTypeNone) {
            MarkAvailable(e.mainType, e.pool);
            if (e.mainType == ItemType::SausagePatty && e.pool == 2)
                MarkAvailable(ItemType::Lettuce, 2);
            if (IsSundaeType(e.mainType))
                sundaeChosen = true;
            if (e.mainType == ItemType::MilkGlass)
                MarkAvailable(ItemType::MilkMug, 0);
        }
        if (e.markKeys) {
            for (int32_t key : e.keyTypes)
                MarkAvailable(key, e.pool);
        }
        if (e.category == 25 && !pastaMarked) {
            MarkAvailable(ItemType::PastaBoiled, 0);
            pastaMarked = true;
        }
        if (!e.name.empty()) {
            nameFilter.Insert(e.name);
            // The two extra names become acceptable once a chosen entry of this category has the
            // matching part in its prototype. Without a prototype they are not added.
            if (e.category == 4) {
                if (!toyQuadNamed && e.PrototypeHasType(ItemType::SnackToy)) {
                    nameFilter.Insert("Snack_QuadToy");
                    toyQuadNamed = true;
                }
                if (!carrotQuadNamed && e.PrototypeHasType(ItemType::Carrot)) {
                    nameFilter.Insert("Snack_QuadCarrot");
                    carrotQuadNamed = true;
                }
            }
        }
        if (e.extraCode != 0) {
            // Codes 10, 11 and 18 look at what pool 0 already holds, so earlier choices' codes
            // wait until everything is marked: small sodas chosen before LargeCola still give
            // SmallCola. At the last choice all marks are made, so its code runs at once, ahead of
            // the waiting ones.
            if (i == n - 1)
                ApplyExtraCode(e.extraCode);
            else
                laterCodes.push_back(e.extraCode);
        }
    }
    for (int32_t code : laterCodes)
        ApplyExtraCode(code);
}

void ItemCatalog::ApplyExtraCode(int32_t code)
{
    // Recorded even when the switch has no case for it: codes 1 to 9 change no pool but show up
    // through Contains.
    appliedCodes.insert(code);
    switch (code) {
    case 10:
        MarkWherePresent(pools[0],
                         {{{ItemType::SmallCola, ItemType::LargeCola},
                           {ItemType::SmallOrangeSoda, ItemType::LargeOrangeSoda},
                           {ItemType::SmallLemonLimeSoda, ItemType::LargeLemonLimeSoda}}});
        break;
    case 11:
        MarkWherePresent(pools[0],
                         {{{ItemType::SmallFries, ItemType::LargeFries},
                           {ItemType::SmallOnionRings, ItemType::LargeOnionRings},
                           {ItemType::SmallCurlyFries, ItemType::LargeCurlyFries}}});
        break;
    case 18:
        MarkWherePresent(pools[0],
                         {{{ItemType::LargeVanillaShake, ItemType::LargeVanillaSundae},
                           {ItemType::LargeChocolateShake, ItemType::LargeChocolateSundae},
                           {ItemType::LargeStrawberryShake, ItemType::LargeStrawberrySundae}}});
        break;
    case 12:
        for (int32_t t : {ItemType::Apples, ItemType::Strawberries, ItemType::Blueberries})
            MarkAvailable(t, 3);
        break;
    case 13:
        for (int32_t t : {ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions})
            MarkAvailable(t, 9);
        break;
    case 14:
        for (int32_t t : {ItemType::Cornbread, ItemType::Kaiserroll, ItemType::SplitTopRoll})
            MarkAvailable(t, 0);
        break;
    default:
        break;
    }
}

void ItemCatalog::MarkAvailable(int32_t itemType, int32_t pool)
{
    if (pool >= 0 && pool < MenuPoolCount)
        pools[static_cast<size_t>(pool)].insert(itemType);
}

void ItemCatalog::RemoveAvailable(int32_t itemType, int32_t pool)
{
    if (pool >= 0 && pool < MenuPoolCount)
        pools[static_cast<size_t>(pool)].erase(itemType);
}

bool ItemCatalog::IsTypeAvailable(int32_t itemType, int32_t pool) const
{
    if (pool >= 15)
        return true;
    if (pool < 0)
        return false;
    if (pools[static_cast<size_t>(pool)].count(itemType) != 0)
        return true;
    // Pool 0 backs pools 1 to 14: Butter, seeded in pool 0, is available in pool 9 too.
    return pool != 0 && pools[0].count(itemType) != 0;
}

void ItemCatalog::PruneMenuByLayout(MenuChoices& choices, const std::set<int32_t>& stationKinds)
{
    // Collected apart because Active may be the scratch list itself, which must not change while
    // it is walked.
    std::vector<uint8_t> kept;
    for (uint8_t v : choices.Active()) {
        if (v < GetEntryCount() && entries[v].HasRequiredStations(stationKinds))
            kept.push_back(v);
    }
    choices.scratch = std::move(kept);
    choices.useScratch = true;
    ApplyLevelMenu(choices, 100000);
}

void ItemCatalog::SelectAllItems(MenuChoices& choices) const
{
    choices.scratch.clear();
    choices.useScratch = true;
    // The blank entry 0 is included. The list holds bytes, so the cast is exact only while the
    // catalogue has at most 256 entries.
    for (int32_t i = 0; i < GetEntryCount(); ++i)
        choices.scratch.push_back(static_cast<uint8_t>(i));
}

const std::vector<MenuItemInfo>& ItemCatalog::GetCategoryList(int32_t category) const
{
    if (category < 0 || category >= MenuCategoryCount)
        return EmptyCategory;
    return categoryLists[static_cast<size_t>(category)];
}

const std::set<int32_t>& ItemCatalog::GetPool(int32_t pool) const
{
    if (pool < 0 || pool >= MenuPoolCount)
        return EmptyPool;
    return pools[static_cast<size_t>(pool)];
}

ItemCatalog& GetItemCatalog()
{
    // Created on the first call and empty until Build runs.
    static ItemCatalog catalog;
    return catalog;
}

void FreeItemGlobals()
{
    GetItemCombiner().Clear();
    GetItemCatalog().Clear();
}

} // namespace Vorn
