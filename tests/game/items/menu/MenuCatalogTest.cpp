/*
 * Pins the behaviour of the menu catalogue, from its built-in table to the offer a player chooses
 * from before a level. The fixture loads a generated string table and builds the catalogue without
 * order definitions; tests that need those definitions build it again with a callback.
 * ApplyLevelMenu turns a list of entry bytes into the state that the later queries read: pools,
 * accepted names, applied codes and selected entries. Availability, eligibility and offers
 * therefore depend on the menu applied last, and tests that call the inner offer steps directly
 * apply one first.
 */
#include "game/items/menu/MenuCatalog.h"

#include "tests/game/items/dishes/DishTestSupport.h"
#include "tests/support/TestFolders.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/BreakfastSandwichItem.h"
#include "game/items/dishes/GroupItem.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/PizzaItem.h"
#include "game/items/dishes/SaladItem.h"
#include "game/items/drawing/GameStrings.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/TwisterRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

using DishTestSupport::CombinerScope;

namespace {

// A string table whose entry id has the key "k<id>" and the text "t<id>"; entry 226 has a key in
// mixed case.
std::string StringTable()
{
    std::string xml;
    // Ids up to 459 reach past the highest ones looked up by key below: 448, the title of entry
    // 116, and 449, its description.
    for (int32_t id = 0; id < 460; ++id) {
        // Id 226 is the title of entry 1. Its mixed-case key lets a later test ask for it in lower
        // and in upper case; the other keys hold no capitals.
        const std::string key = id == 226 ? "Menu_SausageMuffin" : "k" + std::to_string(id);
        xml += "<String id=\"" + key + "\">t" + std::to_string(id) + "</String>\n";
    }
    return xml;
}

// Each test gets its own fixture and so a catalogue that no other test has touched.
class MenuCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strings are read before Build because titles and descriptions are expected to hold
        // their texts. A fatal failure here also keeps the test body from running on a catalogue
        // that was not built.
        ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTable())));
        catalog.Build();
    }

    // Fills the saved list and leaves useScratch at its default, so the catalogue reads this list
    // and not the scratch one.
    MenuChoices Menu(std::vector<uint8_t> list)
    {
        MenuChoices choices;
        choices.saved = std::move(list);
        return choices;
    }

    // Members are destroyed in reverse order of declaration: the catalogue with its prototypes
    // goes first, then the combiner scope, then the folder.
    test::TempFolder folder {"menu"};
    CombinerScope combiner;
    ItemCatalog catalog;
};

// The group every entry of a category carries, by category.
constexpr int32_t CategoryGroups[MenuCategoryCount] = {2, 2, 0, 0, 0, 2, 1, 3, 3, 3, 4, 0, 0, 0,
                                                        2, 1, 3, 3, 0, 4, 0, 0, 1, 3, 2, 3, 3};

// The meal period whose categories an entry's index block holds: 0 breakfast, 1 lunch, 2 dinner;
// -1 for the upgrades and power-ups, which belong to every period.
int32_t BlockPeriod(int32_t index)
{
    // The limits are tested upwards, so each line needs just the last index of its block: 33 to 70
    // is lunch, 71 to 107 dinner. Index 0 would answer 0 as well, but the caller starts at 1.
    if (index <= 32)
        return 0;
    if (index <= 70)
        return 1;
    if (index <= 107)
        return 2;
    return -1;
}

// Station kinds are 2 to 30; 0 is none.
bool IsStationKind(int32_t kind)
{
    return kind >= 2 && kind <= 30;
}

// The string table's key of an id, as StringTable writes it.
std::string StringKey(int32_t id)
{
    return id == 226 ? "Menu_SausageMuffin" : "k" + std::to_string(id);
}

// Every dish in a prototype: the prototype itself or the members of a group.
std::vector<ComplexItem*> Dishes(Item& prototype)
{
    // Members that are not complex are dropped, so a group of plain items gives an empty list and
    // the dish checks have nothing to look at. The pointers are borrowed from the prototype and
    // must not outlive it.
    std::vector<ComplexItem*> dishes;
    if (auto* group = dynamic_cast<GroupItem*>(&prototype)) {
        for (const RefPtr<Item>& member : group->children) {
            if (member->IsComplex())
                dishes.push_back(static_cast<ComplexItem*>(member.Get()));
        }
    } else if (prototype.IsComplex()) {
        dishes.push_back(static_cast<ComplexItem*>(&prototype));
    }
    return dishes;
}

} // namespace

// Walks entries 1 to 116 and holds each against the same rules. Entry 0 is left to a test of its
// own, because its category lies outside the range demanded here.
TEST_F(MenuCatalogTest, EveryBuiltInEntryKeepsTheCatalogueRules)
{
    // Fatal, since the loop below relies on the table having exactly indices 0 to 116.
    ASSERT_EQ(catalog.GetEntryCount(), 117);
    std::set<int32_t> stringIds;
    std::map<int32_t, int32_t> carriers; // extra code -> entries carrying it
    for (int32_t index = 1; index <= 116; ++index) {
        SCOPED_TRACE(index);
        const MenuItemInfo* e = catalog.GetItemInfo(index);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->index, index);

        // The four blocks hold the categories of their meal period, in index order.
        ASSERT_GE(e->category, 0);
        // The range checks are fatal because the category indexes CategoryGroups a few lines on,
        // and a value outside 0 to 26 would read beyond the array.
        ASSERT_LT(e->category, MenuCategoryCount);
        const int32_t period = BlockPeriod(index);
        if (period < 0) {
            EXPECT_TRUE(e->category == 0 || e->category == 1) << e->category;
        } else {
            // All three periods are asked, so a category that also belonged to a second period
            // would fail. Entry 40 has period 1 and must answer false, true, false.
            for (int32_t p = 0; p < 3; ++p)
                EXPECT_EQ(ItemCatalog::CategoryInMealPeriod(e->category, p), p == period) << e->category;
        }
        EXPECT_EQ(e->group, CategoryGroups[e->category]);

        // Title and description are two neighbouring strings of the table; the title's key finds
        // the entry again.
        EXPECT_TRUE(stringIds.insert(e->stringId).second) << "string " << e->stringId << " titles two entries";
        // An entry whose stringId is 226 must read "t226" as its title and "t227" as its
        // description.
        EXPECT_EQ(e->title.ToNarrowString(), "t" + std::to_string(e->stringId));
        EXPECT_EQ(e->description.ToNarrowString(), "t" + std::to_string(e->stringId + 1));
        EXPECT_EQ(catalog.GetIdByName(StringKey(e->stringId)), index);

        // Types, pools, stations and codes stay within what the board and the order language know.
        if (e->mainType != ItemTypeNone) {
            // HasKey has to answer for the main type as well as for the listed keys. Entries
            // without a main type, such as 106 and 107, skip this.
            EXPECT_TRUE(IsItemType(e->mainType)) << e->mainType;
            EXPECT_TRUE(e->HasKey(e->mainType));
        }
        for (const int32_t key : e->keyTypes) {
            EXPECT_TRUE(IsItemType(key) && key != ItemTypeNone) << key;
            EXPECT_TRUE(e->HasKey(key));
        }
        // An entry that marks its keys must have at least one to mark.
        if (e->markKeys) {
            EXPECT_FALSE(e->keyTypes.empty());
        }
        EXPECT_GE(e->pool, 0);
        // Pools 15 and above accept any type in IsTypeAvailable, so an entry placed there would
        // not be restricted by its pool. No entry uses pool 7 either.
        EXPECT_LT(e->pool, 15);
        EXPECT_NE(e->pool, 7);
        // Stations are packed from the front: 4, 29, 0 passes, while 13, 0, 15 fails because 15
        // follows a gap.
        for (size_t slot = 0; slot < e->stations.size(); ++slot) {
            if (e->stations[slot] == 0) {
                // A gap ends the list: nothing follows it.
                for (size_t later = slot; later < e->stations.size(); ++later)
                    EXPECT_EQ(e->stations[later], 0) << later;
                break;
            }
            EXPECT_TRUE(IsStationKind(e->stations[slot])) << e->stations[slot];
        }
        if (e->anyStation) {
            // With the slots packed from the front, a filled second slot is enough to prove that
            // there are two stations.
            EXPECT_NE(e->stations[1], 0) << "a choice needs two stations at least";
        }
        EXPECT_TRUE(e->requiredStation == 0 || IsStationKind(e->requiredStation)) << e->requiredStation;
        if (e->extraCode != 0) {
            EXPECT_TRUE((e->extraCode >= 1 && e->extraCode <= 14) || e->extraCode == 18) << e->extraCode;
            // The map creates a missing counter as zero, so the first carrier of a code brings it
            // to 1 and a second one to 2.
            carriers[e->extraCode] += 1;
        }
        // -1 means no text. A text before may stand alone, as with the loaded potato (207 and -1),
        // but a text after needs one before it.
        if (e->recipeTextAfter != -1) {
            EXPECT_NE(e->recipeTextBefore, -1);
        }
        EXPECT_FALSE(e->hidden);

        // A prototype's dishes are dishes their own rules allow; a dish standing for its main
        // type holds it.
        if (e->prototype.Get() == nullptr)
            continue;
        // Entries without a prototype have left the loop by now, so it can be dereferenced.
        for (ComplexItem* dish : Dishes(*e->prototype)) {
            EXPECT_TRUE(dish->IsValid());
            EXPECT_FALSE(dish->children.empty());
        }
        // Groups are exempt: their members are separate items, and the main type is not demanded
        // of them here.
        if (e->mainType != ItemTypeNone && dynamic_cast<GroupItem*>(e->prototype.Get()) == nullptr) {
            EXPECT_TRUE(e->PrototypeHasType(e->mainType)) << e->mainType;
        }
    }
    // Together with the size check this proves that each of the 15 codes has exactly one carrier:
    // the allowed values are 1 to 14 and 18, fifteen in all, and none may be counted twice.
    for (const auto& [code, count] : carriers)
        EXPECT_EQ(count, 1) << "code " << code;
    EXPECT_EQ(carriers.size(), 15u) << "codes 1 to 14 and 18";
}

// Pins values of single entries that the general rules above would let change unnoticed.
TEST_F(MenuCatalogTest, SingledOutEntriesHoldTheirValues)
{
    // 108 is the first index after the dinner block and 116 the last of the table, so the two ends
    // of the block of upgrades and power-ups are fixed here.
    const MenuItemInfo* upgrade = catalog.GetItemInfo(108);
    EXPECT_EQ(upgrade->category, 0);
    EXPECT_EQ(upgrade->extraCode, 1);
    const MenuItemInfo* powerUp = catalog.GetItemInfo(116);
    EXPECT_EQ(powerUp->category, 1);
    EXPECT_EQ(powerUp->extraCode, 9);

    // Entries 106 and 107 have no main type, so what they need is stated through their keys, name
    // and recipe texts.
    const MenuItemInfo* peasAndCarrots = catalog.GetItemInfo(106);
    EXPECT_EQ(peasAndCarrots->mainType, ItemTypeNone);
    EXPECT_EQ(peasAndCarrots->name, "Veg_PeasCarrots");
    const MenuItemInfo* loadedPotato = catalog.GetItemInfo(107);
    EXPECT_EQ(loadedPotato->mainType, ItemTypeNone);
    EXPECT_EQ(loadedPotato->pool, 9);
    EXPECT_EQ(loadedPotato->keyTypes, (std::vector<int32_t> {ItemType::DinnerCheese, ItemType::BaconBits, ItemType::GreenOnions}));
    EXPECT_EQ(loadedPotato->extraCode, 13);
    EXPECT_EQ(loadedPotato->recipeTextBefore, 207);
    EXPECT_EQ(loadedPotato->recipeTextAfter, -1);

    // The salad trio is clipped to its button and drawn a little lower; no other entry moves.
    const MenuItemInfo* salads = catalog.GetItemInfo(44);
    EXPECT_TRUE(salads->clipPicture);
    EXPECT_TRUE(salads->markKeys);
    EXPECT_EQ(salads->pictureOffsetX, 0);
    EXPECT_EQ(salads->pictureOffsetY, 2);
    for (int32_t index = 1; index <= 116; ++index) {
        if (index != 44) {
            const MenuItemInfo* e = catalog.GetItemInfo(index);
            EXPECT_FALSE(e->clipPicture) << index;
            EXPECT_EQ(e->pictureOffsetX, 0) << index;
            EXPECT_EQ(e->pictureOffsetY, 0) << index;
        }
    }

    // The grills and vegetables take their recipe texts from their main type.
    struct Texts {
        int32_t mainType;
        int32_t before;
        int32_t after;
    };
    // The five grilled types each have their own text before and share 155 as the text after.
    static const Texts byMainType[] = {
        {ItemType::Gravy, 198, 188},
        {ItemType::CarrotsBoiled, 201, 202},
        {ItemType::PeasBoiled, 199, 200},
        {ItemType::PotatoBaked, 205, 206},
        {ItemType::PotatoMashed, 203, 204},
        {ItemType::ChickenGrilled, 150, 155},
        {ItemType::HamGrilled, 152, 155},
        {ItemType::RibSteakGrilled, 154, 155},
        {ItemType::SalmonGrilled, 153, 155},
        {ItemType::SteakGrilled, 151, 155},
    };
    // An entry whose main type has no row is passed over. That is why entry 106, which has no main
    // type, is checked separately after the loop.
    for (const int32_t category : {23, 24}) {
        for (const MenuItemInfo& e : catalog.GetCategoryList(category)) {
            for (const Texts& texts : byMainType) {
                if (e.mainType == texts.mainType) {
                    EXPECT_EQ(e.recipeTextBefore, texts.before) << e.index;
                    EXPECT_EQ(e.recipeTextAfter, texts.after) << e.index;
                }
            }
        }
    }
    // Peas and carrots use the same pair of texts as the boiled peas row, 199 and 200.
    EXPECT_EQ(catalog.GetItemInfo(106)->recipeTextBefore, 199);
    EXPECT_EQ(catalog.GetItemInfo(106)->recipeTextAfter, 200);
}

TEST_F(MenuCatalogTest, EntryZeroStandsForNothingAndIndicesEndAt116)
{
    const MenuItemInfo* first = catalog.GetItemInfo(0);
    ASSERT_NE(first, nullptr);
    // Category 27 is one past the last real category, 26, and belongs to no meal period, which
    // keeps entry 0 out of the 27 lists that offers draw from.
    EXPECT_EQ(first->category, 27);
    EXPECT_EQ(first->mainType, 153);
    EXPECT_EQ(first->group, 4);
    EXPECT_EQ(first->prototype.Get(), nullptr);
    // An index outside the table gives a null pointer and is not clamped to the nearest entry, so
    // callers with an unchecked index must test the result.
    EXPECT_EQ(catalog.GetItemInfo(117), nullptr);
    EXPECT_EQ(catalog.GetItemInfo(-1), nullptr);

    // Every category list holds its entries in index order; only category 19 is empty, and
    // only category 21 lets a later entry have a lower tier.
    for (int32_t c = 0; c < 27; ++c) {
        const std::vector<MenuItemInfo>& list = catalog.GetCategoryList(c);
        EXPECT_EQ(list.empty(), c == 19) << c;
        // Neighbours are compared from the second entry on; a list with no entry or a single one
        // passes without a comparison.
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_LT(list[i - 1].index, list[i].index) << c;
            // Tiers may repeat, hence the comparison allows equal values, whereas indices must
            // strictly rise.
            if (c != 21) {
                EXPECT_LE(list[i - 1].unlockTier, list[i].unlockTier) << c;
            }
        }
    }
    // Category 21 is the exception to the tier order, so its contents are fixed by index instead.
    std::vector<int32_t> lunchSalads;
    for (const MenuItemInfo& e : catalog.GetCategoryList(21))
        lunchSalads.push_back(e.index);
    EXPECT_EQ(lunchSalads, (std::vector<int32_t> {42, 43, 44}));
    // Entry 0 names category 27, yet asking for that list gives an empty one: the entry is
    // reachable by index alone.
    EXPECT_TRUE(catalog.GetCategoryList(27).empty());
}

TEST_F(MenuCatalogTest, NamesAndTheirKeysFindEntries)
{
    // An entry's name is a separate thing from the key of its title: the name identifies orders,
    // while GetIdByName is asked here for title keys.
    const std::pair<int32_t, const char*> named[] = {
        {33, "San_Chicken"}, {41, "San_TripleBacon"}, {45, "Snack_3Nuggets"}, {51, "Snack_VeggieFunMeal"},
        {89, "Pizza_Cheese"}, {100, "Pasta_TomatoSauce"}, {101, "Pasta_Cheese"}, {106, "Veg_PeasCarrots"}};
    for (const auto& [index, name] : named)
        EXPECT_EQ(catalog.GetItemInfo(index)->name, name) << index;
    // Having no name does not prevent a lookup, since entry 1 is found by its title key just
    // below.
    EXPECT_EQ(catalog.GetItemInfo(1)->name, "");

    // The stored key is "Menu_SausageMuffin"; both spellings must find it, so the comparison
    // ignores case.
    EXPECT_EQ(catalog.GetIdByName("menu_sausagemuffin"), 1);
    EXPECT_EQ(catalog.GetIdByName("MENU_SAUSAGEMUFFIN"), 1);
    EXPECT_EQ(catalog.GetIdByName("k448"), 116);
    // 449 exists in the string table as the description of entry 116, but a description key does
    // not identify an entry and gives -1 just as an unknown key does.
    EXPECT_EQ(catalog.GetIdByName("k449"), -1);
    EXPECT_EQ(catalog.GetIdByName("nothing"), -1);
}

TEST_F(MenuCatalogTest, PrototypesAreBuiltFromTheirParts)
{
    // A null prototype is a valid state. The whole block of upgrades and power-ups, 108 to 116, is
    // among the entries that have none.
    for (int32_t index : {14, 15, 16, 18, 19, 20, 21, 52, 53, 54, 56, 57, 58, 60, 61, 62, 67, 83, 84, 85, 108, 109,
                          110, 111, 112, 113, 114, 115, 116})
        EXPECT_EQ(catalog.GetItemInfo(index)->prototype.Get(), nullptr) << index;
    // Without order definitions the named sandwiches and snack trays have none either.
    for (int32_t index = 33; index <= 51; ++index) {
        // 42 to 44 are the lunch salads and do not depend on order definitions, unlike the named
        // entries on both sides of them.
        if (index < 42 || index > 44) {
            EXPECT_EQ(catalog.GetItemInfo(index)->prototype.Get(), nullptr) << index;
        }
    }

    const MenuItemInfo* shake = catalog.GetItemInfo(66);
    ASSERT_NE(shake->prototype.Get(), nullptr);
    EXPECT_FALSE(shake->prototype->IsComplex());
    EXPECT_EQ(shake->prototype->type, 113);

    // Dishes count their parts.
    struct DishCase {
        int32_t index;
        // How often each item type must occur in the dish's tally. Entry 10, for example, holds
        // type 58 once and type 44 twice.
        std::vector<std::pair<int32_t, int32_t>> counts; // type, count
    };
    const DishCase dishes[] = {
        {1, {{55, 1}, {45, 1}}},
        {10, {{58, 1}, {44, 2}}},
        {17, {{130, 1}, {52, 1}}},
        {32, {{58, 1}, {138, 2}, {49, 1}}},
        {63, {{119, 1}, {29, 1}}},
        {77, {{57, 1}, {4, 1}, {8, 1}, {9, 1}, {10, 1}}},
        {90, {{81, 1}, {63, 1}, {64, 1}, {82, 1}}},
        // The plate's own rules take the gravy once.
        {99, {{58, 1}, {35, 1}, {149, 1}}},
        {107, {{58, 1}, {142, 1}, {64, 1}, {89, 1}, {90, 1}}},
    };
    for (const DishCase& dish : dishes) {
        const MenuItemInfo* e = catalog.GetItemInfo(dish.index);
        ASSERT_NE(e->prototype.Get(), nullptr) << dish.index;
        // Both checks are fatal because the cast that follows is unchecked and valid only for a
        // complex item.
        ASSERT_TRUE(e->prototype->IsComplex()) << dish.index;
        const auto& tally = static_cast<ComplexItem&>(*e->prototype).tally;
        for (const auto& [type, count] : dish.counts)
            EXPECT_EQ(tally.GetCount(type), count) << dish.index << " type " << type;
        for (const auto& [type, count] : dish.counts)
            EXPECT_TRUE(e->PrototypeHasType(type)) << dish.index;
        // Type 14 is in none of the dishes listed, so this catches a PrototypeHasType that would
        // simply say yes to everything.
        EXPECT_FALSE(e->PrototypeHasType(14)) << dish.index;
    }
    EXPECT_NE(dynamic_cast<BreakfastSandwichItem*>(catalog.GetItemInfo(1)->prototype.Get()), nullptr);
    auto* pizza = dynamic_cast<PizzaItem*>(catalog.GetItemInfo(89)->prototype.Get());
    ASSERT_NE(pizza, nullptr);
    EXPECT_TRUE(pizza->baked);

    // Groups keep their members in the listed order at the listed places.
    struct GroupCase {
        // Offsets of the members in child order. The order matters, since other checks find a
        // particular member by its position.
        int32_t index;
        std::vector<std::pair<float, float>> places;
    };
    const GroupCase groups[] = {
        {44, {{-15, -30}, {0, 0}, {15, 30}}},
        {55, {{0, -30}, {-24, 0}, {24, 0}}},
        {59, {{-24, 0}, {24, 0}, {0, -40}}},
        {72, {{0, 0}, {-22, -5}, {22, -5}, {0, 12}}},
        {78, {{15, -25}, {-15, 0}, {15, 25}}},
        {68, {{-20, 0}, {20, 0}}},
    };
    for (const GroupCase& g : groups) {
        auto* group = dynamic_cast<GroupItem*>(catalog.GetItemInfo(g.index)->prototype.Get());
        ASSERT_NE(group, nullptr) << g.index;
        // The sizes must agree before the loop indexes the children by the positions of the
        // expected list.
        ASSERT_EQ(group->children.size(), g.places.size()) << g.index;
        for (size_t i = 0; i < g.places.size(); ++i) {
            // Exact comparison of floats is fine here because the places are small whole numbers,
            // which a float holds exactly.
            EXPECT_EQ(group->children[i]->x, g.places[i].first) << g.index << " member " << i;
            EXPECT_EQ(group->children[i]->y, g.places[i].second) << g.index << " member " << i;
        }
    }
    // The casts need no null check of their own: entries 72, 55 and 44 are in the table above,
    // where a failed cast would have ended the test.
    auto* rolls = dynamic_cast<GroupItem*>(catalog.GetItemInfo(72)->prototype.Get());
    EXPECT_EQ(rolls->children[0]->type, 183);
    auto* sodas = dynamic_cast<GroupItem*>(catalog.GetItemInfo(55)->prototype.Get());
    EXPECT_EQ(sodas->children[2]->type, 96);
    auto* salads = dynamic_cast<GroupItem*>(catalog.GetItemInfo(44)->prototype.Get());
    ASSERT_NE(dynamic_cast<SaladItem*>(salads->children[1].Get()), nullptr);
    EXPECT_EQ(static_cast<ComplexItem&>(*salads->children[1]).tally.GetCount(12), 1);
}

// Build asks the callback for a prototype by name. The answers cover three outcomes: an item,
// nothing, and an exception.
TEST_F(MenuCatalogTest, NamedEntriesTakeTheirPrototypesFromTheDefinitions)
{
    // Records each question in the order asked, so that a name left out, repeated or passed with
    // the wrong flag is noticed.
    std::vector<std::pair<std::string, bool>> asked;
    catalog.Build([&asked](const std::string& name, bool byList) -> RefPtr<Item> {
        asked.emplace_back(name, byList);
        // One broken definition must not stop the build: San_Bacon is entry 36, which ends up
        // without a prototype, and the names after it are still asked for.
        if (name == "San_Bacon")
            throw KelException("broken definition");
        if (name == "San_Chicken")
            return RefPtr<Item>(new Item(7));
        return RefPtr<Item>();
    });
    // The names come in index order, 33 to 41 and then 45 to 51, once each. Having a name is not
    // enough to be asked for: Pizza_Cheese and Pasta_Cheese have one too and do not appear.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"San_Chicken", false}, {"San_Lettuce", true}, {"San_Tomato", true}, {"San_Bacon", true},
        {"San_BLT", false}, {"San_Double", true}, {"San_DoubleBacon", true}, {"San_Triple", true},
        {"San_TripleBacon", true}, {"Snack_3Nuggets", false}, {"Snack_6Nuggets", false},
        {"Snack_NuggetsCelery", false}, {"Snack_FunMeal", false}, {"Snack_VeggiePack", false},
        {"Snack_SuperFunMeal", false}, {"Snack_VeggieFunMeal", false}};
    EXPECT_EQ(asked, expected);
    ASSERT_EQ(catalog.GetEntryCount(), 117);
    ASSERT_NE(catalog.GetItemInfo(33)->prototype.Get(), nullptr);
    EXPECT_EQ(catalog.GetItemInfo(33)->prototype->type, 7);
    EXPECT_EQ(catalog.GetItemInfo(36)->prototype.Get(), nullptr);
    EXPECT_EQ(catalog.GetItemInfo(116)->extraCode, 9);
    // A rebuild starts from scratch.
    catalog.Build();
    // Adding to the previous build would give 234 entries here and 18 in category 2.
    EXPECT_EQ(catalog.GetEntryCount(), 117);
    EXPECT_EQ(catalog.GetCategoryList(2).size(), 9u);
}

TEST(MenuCatalog, CategoriesBelongToTheirMealPeriods)
{
    // Periods 0 breakfast, 1 lunch, 2 dinner.
    const std::pair<std::vector<int32_t>, std::array<bool, 3>> cases[] = {
        {{0, 1}, {true, true, true}},
        {{2, 4, 5, 6, 7, 8, 9, 10, 21}, {false, true, false}},
        {{11, 12, 13, 14, 15, 16, 17}, {true, false, false}},
        {{3, 18, 19, 20, 22, 23, 24, 25, 26}, {false, false, true}},
        {{27, 28, -1}, {false, false, false}},
    };
    // The first four rows cover categories 0 to 26 exactly once between them. The last row holds
    // values outside that range, which must answer false for all periods.
    for (const auto& [categories, periods] : cases) {
        for (int32_t c : categories) {
            for (int32_t p = 0; p < 3; ++p)
                EXPECT_EQ(ItemCatalog::CategoryInMealPeriod(c, p), periods[static_cast<size_t>(p)]) << c << " " << p;
        }
    }
}

TEST_F(MenuCatalogTest, NoChoicesLeaveTheSeedPools)
{
    // The list has three entries but the count is 0, so none of them is applied. The count decides
    // how much of the list is read.
    catalog.ApplyLevelMenu(Menu({1, 52, 108}), 0);
    // One set for each pool from 0 to 15. Pool 15 is stored empty even though IsTypeAvailable
    // accepts any type there: the acceptance is a rule of the query and not content of the pool.
    const std::vector<std::set<int32_t>> seeds = {
        {58, 57, 26, 27, 28, 55, 47, 62, 79, 80, 76, 77}, {6, 43, 45}, {}, {}, {}, {3}, {}, {}, {}, {}, {}, {}, {}, {},
        {}, {}};
    for (int32_t p = 0; p < 16; ++p)
        EXPECT_EQ(catalog.GetPool(p), seeds[static_cast<size_t>(p)]) << p;
    EXPECT_TRUE(catalog.GetSelectedEntries().empty());
    EXPECT_FALSE(catalog.Contains(1));
    EXPECT_FALSE(catalog.AcceptsName("San_Chicken"));
}

TEST_F(MenuCatalogTest, LevelMenusMarkTheirPoolsNamesAndCodes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> menu;
        // How many places of the menu to read. For the list 52, 55 a count of 1 applies 52 alone,
        // while a count of 5 with a single entry just reads that one.
        int32_t count;
        std::vector<std::pair<int32_t, int32_t>> available;   // type, pool
        std::vector<std::pair<int32_t, int32_t>> unavailable; // type, pool
        std::vector<std::string> names;
        std::vector<int32_t> codes;
        std::set<int32_t> selected;
    };
    // Some entries depend on others: 55 adds type 92 when 52 is on the menu too, in either order,
    // and adds neither 92 nor 93 when alone. Bytes beyond the catalogue are skipped but still use
    // up a place, so in 200, 117, 19 the count must be 3 for entry 19 to be reached.
    const Case cases[] = {
        {"cola then small sodas", {52, 55}, 2, {{93, 0}, {92, 0}}, {{94, 0}, {96, 0}}, {}, {10}, {52, 55}},
        {"small sodas first, cola later", {55, 52}, 2, {{92, 0}, {93, 0}}, {}, {}, {10}, {52, 55}},
        {"small sodas alone", {55}, 5, {}, {{92, 0}, {93, 0}}, {}, {10}, {55}},
        {"cola alone", {52}, 1, {{93, 0}}, {{92, 0}}, {}, {}, {52}},
        {"the count stops early", {52, 55}, 1, {{93, 0}}, {{92, 0}}, {}, {}, {52}},
        {"a byte past the catalogue is skipped", {200, 117, 19}, 3, {{135, 0}, {133, 0}}, {}, {}, {}, {19}},
        {"sausage muffin brings lettuce", {1}, 1, {{45, 2}, {4, 2}}, {{4, 0}}, {}, {}, {1}},
        {"keys of a marking entry", {77}, 1, {{8, 10}, {9, 10}, {10, 10}}, {{153, 10}}, {}, {}, {77}},
        {"keys of a plain entry stay off", {55}, 1, {}, {{92, 0}, {94, 0}}, {}, {10}, {55}},
        {"pasta brings boiled pasta", {100, 101}, 2, {{144, 0}}, {}, {"Pasta_TomatoSauce", "pasta_cheese"}, {}, {100, 101}},
        {"shakes follow sundaes", {61, 66}, 2, {{121, 0}, {115, 0}}, {{113, 0}, {117, 0}}, {}, {18}, {61, 66}},
        {"fruit cereal", {17}, 1, {{50, 3}, {51, 3}, {52, 3}}, {}, {}, {12}, {17}},
        {"loaded potato", {107}, 1, {{64, 9}, {89, 9}, {90, 9}}, {}, {}, {13}, {107}},
        {"bread basket", {72}, 1, {{60, 0}, {61, 0}, {59, 0}, {60, 4}}, {}, {}, {14}, {72}},
        {"small fries", {56, 59}, 2, {{100, 0}}, {{102, 0}}, {}, {11}, {56, 59}},
        {"upgrades and power-ups", {108, 116, 110}, 3, {}, {}, {}, {1, 3, 9}, {108, 110, 116}},
    };
    // The cases share one catalogue, so they also prove that each application drops the last one:
    // "small sodas alone" runs after a case that had type 93 in pool 0 and must not find it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        catalog.ApplyLevelMenu(Menu(c.menu), c.count);
        for (const auto& [type, pool] : c.available)
            EXPECT_TRUE(catalog.IsTypeAvailable(type, pool)) << type << " in " << pool;
        for (const auto& [type, pool] : c.unavailable)
            EXPECT_FALSE(catalog.IsTypeAvailable(type, pool)) << type << " in " << pool;
        for (const std::string& name : c.names)
            EXPECT_TRUE(catalog.AcceptsName(name)) << name;
        // The whole set is compared, so a code left over or added by mistake fails as well. The
        // menu 108, 116, 110 gives 1, 3 and 9.
        EXPECT_EQ(catalog.appliedCodes, std::set<int32_t>(c.codes.begin(), c.codes.end()));
        EXPECT_EQ(catalog.GetSelectedEntries(), c.selected);
    }
    // The flag has to fall again with the next menu, or a sundae from an earlier level would still
    // count.
    catalog.ApplyLevelMenu(Menu({60}), 1);
    EXPECT_TRUE(catalog.sundaeChosen);
    catalog.ApplyLevelMenu(Menu({52}), 1);
    EXPECT_FALSE(catalog.sundaeChosen);
}

TEST_F(MenuCatalogTest, SnackTraysWithAToyOrCarrotsNameTheQuadTrays)
{
    // Entry 48 gets a prototype of type 14 and entry 49 one of type 18. The quad names follow from
    // what the trays hold, so without these definitions the trays would have nothing to show.
    catalog.Build([](const std::string& name, bool) -> RefPtr<Item> {
        if (name == "Snack_FunMeal")
            return RefPtr<Item>(new Item(14));
        if (name == "Snack_VeggiePack")
            return RefPtr<Item>(new Item(18));
        return RefPtr<Item>();
    });
    // The control case: this tray has no prototype, so it brings its own name and neither quad
    // name.
    catalog.ApplyLevelMenu(Menu({45}), 1);
    EXPECT_TRUE(catalog.AcceptsName("snack_3nuggets"));
    EXPECT_FALSE(catalog.AcceptsName("Snack_QuadToy"));
    EXPECT_FALSE(catalog.AcceptsName("Snack_QuadCarrot"));

    catalog.ApplyLevelMenu(Menu({48, 49}), 2);
    EXPECT_TRUE(catalog.AcceptsName("Snack_QuadToy"));
    EXPECT_TRUE(catalog.AcceptsName("Snack_QuadCarrot"));
    EXPECT_TRUE(catalog.toyQuadNamed);
    EXPECT_TRUE(catalog.carrotQuadNamed);
}

TEST_F(MenuCatalogTest, PoolZeroIsSharedAndPoolFifteenTakesEverything)
{
    // Type 3 is a seed of pool 5 and must be there with an empty menu and with a filled one alike.
    // The count of 10 exceeds both lists.
    for (const std::vector<uint8_t>& menu : {std::vector<uint8_t> {}, std::vector<uint8_t> {1, 52, 100}}) {
        catalog.ApplyLevelMenu(Menu(menu), 10);
        EXPECT_TRUE(catalog.IsTypeAvailable(3, 5));
    }
    catalog.RemoveAvailable(3, 5);
    EXPECT_FALSE(catalog.IsTypeAvailable(3, 5));
    // Type 200 was never added to a pool, so the yes comes from the pool number alone.
    for (int32_t pool : {15, 16, 100})
        EXPECT_TRUE(catalog.IsTypeAvailable(200, pool)) << pool;
    // Sharing goes one way. Type 58 is seeded in pool 0 and therefore found in pool 12; type 6 is
    // seeded in pool 1 and found there, but not in pools 0 or 2.
    EXPECT_TRUE(catalog.IsTypeAvailable(58, 12));
    EXPECT_TRUE(catalog.IsTypeAvailable(58, 0));
    EXPECT_FALSE(catalog.IsTypeAvailable(6, 0));
    EXPECT_TRUE(catalog.IsTypeAvailable(6, 1));
    EXPECT_FALSE(catalog.IsTypeAvailable(6, 2));
    // The next application starts again from the seeds.
    catalog.ApplyLevelMenu(Menu({}), 0);
    EXPECT_TRUE(catalog.IsTypeAvailable(3, 5));
}

// The check needs nothing but the entry's own station fields and the layout, so bare entries are
// used without building a catalogue.
TEST(MenuCatalog, RequiredStationsAreChecked)
{
    struct Case {
        std::array<int32_t, 3> stations;
        bool any;
        int32_t required;
        std::set<int32_t> layout;
        bool expected;
    };
    // The required station comes on top of the list: with any of 22, 23, 24 plus 2, the layout 2,
    // 23 passes, and 22, 23, 24 fails for lack of 2. Without the any flag each filled slot must be
    // present, so 4, 29 fails on a layout of just 4. An empty slot never counts as a match, which
    // is why 13, 0, 15 fails on a layout holding 0.
    const Case cases[] = {
        {{22, 23, 24}, true, 2, {2, 23}, true},
        {{22, 23, 24}, true, 2, {22, 23, 24}, false},
        {{22, 23, 24}, true, 0, {24}, true},
        {{22, 23, 24}, true, 0, {2}, false},
        {{0, 0, 0}, false, 0, {}, true},
        {{0, 0, 0}, false, 3, {}, false},
        {{0, 0, 0}, false, 3, {3}, true},
        {{4, 29, 0}, false, 0, {4, 29}, true},
        {{4, 29, 0}, false, 0, {4}, false},
        {{12, 3, 29}, false, 0, {12, 3}, false},
        {{12, 3, 29}, false, 0, {3, 12, 29, 7}, true},
        {{13, 0, 15}, true, 0, {0}, false},
    };
    for (const Case& c : cases) {
        MenuItemInfo e;
        e.stations = c.stations;
        e.anyStation = c.any;
        e.requiredStation = c.required;
        EXPECT_EQ(e.HasRequiredStations(c.layout), c.expected)
            << c.stations[0] << "/" << c.stations[1] << "/" << c.stations[2] << " any " << c.any << " +" << c.required;
    }
}

TEST_F(MenuCatalogTest, PruningKeepsWhatTheLayoutCanMakeAndAppliesIt)
{
    // The saved list is the source here because useScratch is still off. The old scratch content
    // must be replaced and not extended.
    MenuChoices choices = Menu({1, 52, 56, 200, 83, 66, 108});
    choices.scratch = {9};
    catalog.PruneMenuByLayout(choices, {7, 2, 23});
    EXPECT_TRUE(choices.useScratch);
    // 200 is no catalogue entry and goes; 56 and 83 go because the layout does not meet their
    // stations. The survivors keep their order, and the saved list stays as it was.
    EXPECT_EQ(choices.scratch, (std::vector<uint8_t> {1, 52, 66, 108}));
    EXPECT_EQ(choices.saved, (std::vector<uint8_t> {1, 52, 56, 200, 83, 66, 108}));
    EXPECT_EQ(catalog.GetSelectedEntries(), (std::set<int32_t> {1, 52, 66, 108}));
    // The pruned menu is applied too and not merely stored: type 93 comes with the surviving entry
    // 52.
    EXPECT_TRUE(catalog.IsTypeAvailable(93, 0));
    EXPECT_FALSE(catalog.IsTypeAvailable(101, 0));
    EXPECT_TRUE(catalog.Contains(1));
    EXPECT_TRUE(catalog.Contains(18));

    // A second prune reads the scratch list it left.
    catalog.PruneMenuByLayout(choices, {});
    EXPECT_EQ(choices.scratch, (std::vector<uint8_t> {1, 108}));
}

TEST_F(MenuCatalogTest, SelectingAllListsEveryEntryWithoutApplyingIt)
{
    MenuChoices choices = Menu({52});
    choices.scratch = {3, 3};
    // Fills the scratch list with the bytes 0 to 116, entry 0 included, in place of what it held.
    // The pools stay untouched, so a caller who wants the entries in force still has to apply the
    // menu.
    catalog.SelectAllItems(choices);
    ASSERT_TRUE(choices.useScratch);
    ASSERT_EQ(choices.scratch.size(), 117u);
    for (size_t i = 0; i < choices.scratch.size(); ++i)
        EXPECT_EQ(choices.scratch[i], i);
    EXPECT_TRUE(catalog.GetSelectedEntries().empty());
    EXPECT_FALSE(catalog.IsTypeAvailable(93, 0));
}

TEST(MenuCatalog, LevelMenuContainsLooksAtTheFirstChoicesOfTheActiveList)
{
    MenuChoices choices;
    choices.saved = {5, 200, 52};
    choices.scratch = {7};
    // Each query is an entry and the number of places to search. 200 in second place is found with
    // a count of 2, 52 in third place is not. The bytes are unsigned, so -56, which has the same
    // bit pattern as 200, must not match. A count beyond the list stops at its end, and zero or
    // less searches nothing.
    const std::pair<std::pair<int32_t, int32_t>, bool> cases[] = {
        {{5, 1}, true}, {{200, 2}, true}, {{52, 2}, false}, {{52, 3}, true}, {{52, 50}, true},
        {{-56, 3}, false}, {{7, 3}, false}, {{5, 0}, false}, {{5, -1}, false}};
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(LevelMenuContains(query.first, choices, query.second), expected) << query.first << " " << query.second;
    // The flag switches lists completely: 7 is now found, and 5 from the saved list no longer is.
    choices.useScratch = true;
    EXPECT_TRUE(LevelMenuContains(7, choices, 1));
    EXPECT_FALSE(LevelMenuContains(5, choices, 3));
}

namespace {

// Reduces an offer to its indices and keeps the order, so comparisons check the sorting as well as
// the choice.
std::vector<int32_t> Indices(const std::vector<MenuItemInfo>& offer)
{
    std::vector<int32_t> indices;
    for (const MenuItemInfo& e : offer)
        indices.push_back(e.index);
    return indices;
}

} // namespace

TEST_F(MenuCatalogTest, TheFirstLevelsOfferFixedEntries)
{
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        {0, {}}, {1, {}}, {2, {52, 56}}, {3, {94, 95}}, {4, {26, 23}}};
    // Starts with two blank entries to show that GetChoosableItems empties the offer itself;
    // otherwise level 0 could not give an empty one.
    std::vector<MenuItemInfo> offer(2);
    for (const auto& [level, expected] : cases) {
        catalog.GetChoosableItems(Menu({}), offer, level);
        EXPECT_EQ(Indices(offer), expected) << level;
        // The level passed in is one higher than the index stored: level 2 leaves levelIndex at 1.
        EXPECT_EQ(catalog.levelIndex, level - 1);
    }
}

TEST_F(MenuCatalogTest, UpgradeLevelsOfferWhatTheAppliedCodesAllow)
{
    std::vector<MenuItemInfo> offer;
    // The menu is passed in and applied by the call itself. Without an upgrade on it the offer is
    // 108, 109, 112; once 108 and 109 are taken, 110 and 111 move up while 112 is still waiting.
    catalog.GetChoosableItems(Menu({0, 52, 94, 26, 33, 71, 1, 34}), offer, 9);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {108, 109, 112}));
    for (const MenuItemInfo& e : offer)
        EXPECT_EQ(e.sortKey, 0);
    catalog.GetChoosableItems(Menu({0, 52, 94, 108, 109, 71, 1, 34}), offer, 14);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {110, 111, 112}));

    // Late levels: several upgrades left offer none of them, a single one stays.
    catalog.ApplyLevelMenu(Menu({108}), 1);
    offer.clear();
    // OfferUpgrades is called directly from here on, so the test has to apply the menu and empty
    // the offer itself.
    EXPECT_FALSE(catalog.OfferUpgrades(offer, 49));
    EXPECT_TRUE(offer.empty());
    catalog.ApplyLevelMenu(Menu({108, 109, 110, 111, 112, 113, 114, 115}), 8);
    // The result is false although 116 has been added, so it must not be read as "nothing was
    // offered".
    EXPECT_FALSE(catalog.OfferUpgrades(offer, 49));
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {116}));
    // Level 46 is a late level without the late rule; 48 and 10 are no upgrade levels.
    offer.clear();
    catalog.ApplyLevelMenu(Menu({}), 0);
    EXPECT_TRUE(catalog.OfferUpgrades(offer, 46));
    for (int32_t level : {10, 45, 48}) {
        offer.clear();
        EXPECT_FALSE(catalog.OfferUpgrades(offer, level)) << level;
        EXPECT_TRUE(offer.empty()) << level;
    }
}

TEST_F(MenuCatalogTest, CandidatesComeOnePerCategoryAndRotateByGroup)
{
    std::vector<MenuItemInfo> offer;
    // Level 5 is lunch at tier 1: the first sandwich, the second soda (the cola is taken) and
    // the first fries; the other lunch categories start above tier 1.
    catalog.GetChoosableItems(Menu({0, 52, 94, 26}), offer, 5);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {33, 53, 56}));
    // Level 6 is dinner at tier 2: three candidates of group 0 (salad, lasagna, desserts) of
    // which only the second keeps its key, then soup and the second grill.
    catalog.GetChoosableItems(Menu({0, 52, 94, 26, 33}), offer, 6);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {71, 83, 95}));
}

TEST_F(MenuCatalogTest, EligibilityWaitsForWhatAnEntryNeeds)
{
    catalog.Build([](const std::string& name, bool) -> RefPtr<Item> {
        // Entry 48 then holds type 100, so it has to wait for something; the other named trays
        // stay without a prototype.
        return name == "Snack_FunMeal" ? RefPtr<Item>(new Item(100)) : RefPtr<Item>();
    });
    struct Case {
        int32_t entry;
        std::vector<uint8_t> menu;
        bool expected;
    };
    // Several entries need more than one thing at once: 106 waits for both 102 and 103, and 107
    // stays closed until 88 joins 105, 86 and 87. Entry 45 has no prototype and 108 is an upgrade,
    // and both are eligible with an empty menu.
    const Case cases[] = {
        {63, {}, false}, {63, {60}, true}, {66, {52}, false}, {66, {62}, true},
        {14, {}, false}, {14, {19}, true},
        {17, {19, 16, 27, 28}, false}, {17, {19, 16, 27, 28, 29}, true}, {17, {16, 27, 28, 29}, false},
        {42, {}, false}, {42, {75}, true},
        {106, {102}, false}, {106, {102, 103}, true},
        {107, {105, 86, 87}, false}, {107, {105, 86, 87, 88}, true}, {104, {}, true},
        {48, {}, false}, {48, {59}, true}, {45, {}, true},
        {52, {}, true}, {108, {}, true},
    };
    for (const Case& c : cases) {
        // Eligibility is judged against the applied menu, so this comes first. The count of 100 is
        // larger than the lists and takes them whole.
        catalog.ApplyLevelMenu(Menu(c.menu), 100);
        EXPECT_EQ(catalog.IsEligible(*catalog.GetItemInfo(c.entry)), c.expected) << c.entry;
    }
}

TEST_F(MenuCatalogTest, TheTopUpTakesAtMostTwoPerCategoryLowestTierFirst)
{
    catalog.ApplyLevelMenu(Menu({}), 0);
    // FillOffer reads the meal period from this index, which GetChoosableItems would normally set.
    // 1 is a lunch level, so the offer below stays within entries 33 to 70.
    catalog.levelIndex = 1;
    std::vector<MenuItemInfo> offer;
    catalog.FillOffer(offer, 10);
    // Ten entries are asked for and nine come: the limit per category can leave an offer shorter
    // than requested.
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {33, 52, 56, 53, 60, 61, 45, 46, 68}));
    std::vector<int32_t> keys;
    for (const MenuItemInfo& e : offer)
        keys.push_back(e.sortKey);
    // The keys rise along the offer. They fit tier times 1000, plus 100 for a category's first
    // pick or 200 for its second, plus the category: 1205 for entry 53 is tier 1, second pick,
    // category 5.
    EXPECT_EQ(keys, (std::vector<int32_t> {102, 1105, 1106, 1205, 3107, 3207, 15104, 15204, 30110}));

    offer.clear();
    // No menu is applied in between, yet the same three lead again, so the picks of the first fill
    // do not count as taken.
    catalog.FillOffer(offer, 3);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {33, 52, 56}));

    // An entry already offered counts as chosen and keeps its place in front.
    catalog.ApplyLevelMenu(Menu({}), 0);
    // Three is the size of the whole offer, so with 34 already in it just two more are added.
    offer.assign(1, *catalog.GetItemInfo(34));
    catalog.FillOffer(offer, 3);
    EXPECT_EQ(Indices(offer), (std::vector<int32_t> {34, 33, 52}));
    EXPECT_EQ(catalog.GetSelectedEntries().count(34), 1u);
}

TEST_F(MenuCatalogTest, AssignedChoicesBuildOnEachOther)
{
    MenuChoices choices;
    // A negative level index assigns nothing, and index 0 gives just the placeholder entry 0.
    catalog.AssignLevelItems(choices, -1);
    EXPECT_TRUE(choices.saved.empty());
    catalog.AssignLevelItems(choices, 0);
    EXPECT_EQ(choices.saved, (std::vector<uint8_t> {0}));

    // Picks are random; the fixed seed makes a run repeatable, while the checks accept either
    // entry of each fixed offer.
    SRand(7);
    catalog.AssignLevelItems(choices, 3);
    // One byte per level index from 0 to 3. Position 1 is drawn from the offer of level 2,
    // position 2 from level 3 and position 3 from level 4.
    ASSERT_EQ(choices.saved.size(), 4u);
    EXPECT_EQ(choices.saved[0], 0);
    EXPECT_TRUE(choices.saved[1] == 52 || choices.saved[1] == 56);
    EXPECT_TRUE(choices.saved[2] == 94 || choices.saved[2] == 95);
    EXPECT_TRUE(choices.saved[3] == 26 || choices.saved[3] == 23);

    // Level indices end at 255: one byte each.
    catalog.AssignLevelItems(choices, 1000);
    // 1000 is cut to 255, and indices 0 to 255 make 256 bytes.
    EXPECT_EQ(choices.saved.size(), 256u);
}

} // namespace Vorn
