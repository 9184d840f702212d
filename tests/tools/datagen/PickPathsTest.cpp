#include "tools/datagen/PickPaths.h"

#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include "tests/support/TestFolders.h"

#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// The game's catalogue, its named dishes read from the generated level set.
class PickPaths : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteLevelSet(folder.path, error)) << error;
        ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
        if (GetItemCombiner().prototypes.empty())
            GetItemCombiner().Init();
        ASSERT_TRUE(ReadComplexItemDefinitions(definitions, folder.path + "levels/ComplexItems.xml"));
        BuildItemCatalog(&definitions);
        picks = LeastPickMenus(GetItemCatalog());
    }
    void TearDown() override { FreeItemGlobals(); }

    // The menus the entry can be picked after from the level on.
    std::set<std::vector<uint8_t>> MenusOf(int32_t entry, int32_t firstLevel) const
    {
        std::set<std::vector<uint8_t>> menus;
        for (const PickMenu& pick : picks) {
            if (pick.entry == entry && pick.firstLevel == firstLevel)
                menus.insert(pick.before);
        }
        return menus;
    }

    test::TempFolder folder { "pickpaths" };
    LevelParser definitions;
    std::vector<PickMenu> picks;
};

TEST_F(PickPaths, EveryDishOfTheCatalogueCanBePicked)
{
    std::set<int32_t> picked;
    for (const PickMenu& pick : picks)
        picked.insert(pick.entry);
    for (const MenuItemInfo& entry : GetItemCatalog().entries) {
        // Categories 0 and 1 are the upgrades and the power-ups.
        if (entry.index == 0 || entry.category < 2)
            continue;
        EXPECT_EQ(picked.count(entry.index), 1u) << "entry " << entry.index << " " << entry.title.ToNarrowString();
    }
}

TEST_F(PickPaths, ThePicksComeAfterTheirLeastMenus)
{
    struct Row {
        const char* name;
        int32_t entry;
        int32_t firstLevel;
        std::set<std::vector<uint8_t>> menus;
    };
    const Row rows[] = {
        // The second level offers the large cola or the large fries to a player who chose nothing.
        { "the second level's cola", 52, 2, { {} } },
        { "the fourth level's waffles, after the cola or the fries and a grill", 26, 4,
          { { 52, 94 }, { 52, 95 }, { 56, 94 }, { 56, 95 } } },
        // A category offers its first entries not chosen: the sprinkles come after the donuts.
        { "sprinkle donuts", 6, FixedOfferLevels + 1, { { 5 } } },
        // The egg muffin stops the topping up of the offer: the muffins after it come only once
        // both before them are chosen.
        { "the sausage and cheese muffin", 3, FixedOfferLevels + 1, { { 1, 2 } } },
        // A topping needs a sundae, any of the three.
        { "the cherry on top", 63, FixedOfferLevels + 1, { { 60 }, { 61 }, { 62 } } },
        // The lunch salads need the lettuce of the dinner salad.
        { "the cheese salad", 42, FixedOfferLevels + 1, { { 75 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MenusOf(row.entry, row.firstLevel), row.menus);
    }
}

} // namespace
} // namespace Vorn::datagen
