/*
 * Checks how the global menu catalogue gets a prototype dish for its named entries. The tests
 * write or generate an XML definitions file, read it into a LevelParser, build the catalogue from
 * it or from null, and then inspect the entries. Expected dishes are compared by ingredient
 * counts, so the order of the parts plays no role. Catalogue and order state are global, so scope
 * objects clean up after a test and several tests also check that the first-entry mode is off
 * again. The combiner scope has to be opened before anything builds or parses dishes.
 */
#include "game/levels/MenuPrototypes.h"

#include "tests/game/items/dishes/DishTestSupport.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/LevelSet.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"

#include "VornAppFramework/base/KelException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

using DishTestSupport::CombinerScope;

namespace {

// One expected catalogue entry: the index is the one passed to GetItemInfo, the name must match
// the entry exactly, and the other two fields describe its prototype.
struct NamedRow {
    int32_t index;
    const char* name;
    int32_t dishType;
    // One value per piece, so repeats matter: {0, 1, 1, 3, 7} expects a count of 2 for type 1 and
    // a count of 1 for types 0, 3 and 7.
    std::vector<int32_t> parts;
};

// The named dishes as the generated definitions spell them.
const NamedRow GeneratedRows[] = {
    {33, "San_Chicken", ItemType::Sandwich, {0, 2, 7}},
    {34, "San_Lettuce", ItemType::Sandwich, {0, 1, 4, 7}},
    {35, "San_Tomato", ItemType::Sandwich, {0, 1, 5, 7}},
    {36, "San_Bacon", ItemType::Sandwich, {0, 1, 6, 7}},
    {37, "San_BLT", ItemType::Sandwich, {0, 6, 4, 5, 7}},
    {38, "San_Double", ItemType::Sandwich, {0, 1, 1, 3, 7}},
    {39, "San_DoubleBacon", ItemType::Sandwich, {0, 1, 6, 6, 7}},
    {40, "San_Triple", ItemType::Sandwich, {0, 1, 1, 1, 3, 7}},
    {41, "San_TripleBacon", ItemType::Sandwich, {0, 1, 6, 6, 6, 7}},
    {45, "Snack_3Nuggets", ItemType::Snack, {13, 15, 15, 15}},
    {46, "Snack_6Nuggets", ItemType::Snack, {13, 15, 15, 15, 15, 15, 15}},
    {47, "Snack_NuggetsCelery", ItemType::Snack, {13, 15, 15, 15, 17, 17}},
    {48, "Snack_FunMeal", ItemType::Snack, {13, 15, 15, 15, 14}},
    {49, "Snack_VeggiePack", ItemType::Snack, {13, 17, 17, 18, 18}},
    {50, "Snack_SuperFunMeal", ItemType::Snack, {13, 15, 15, 15, 100, 14}},
    {51, "Snack_VeggieFunMeal", ItemType::Snack, {13, 17, 18, 14}},
};

// The ingredient types the rows use; every other count (decorations) is left alone.
const int32_t CheckedTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16, 17, 18, 100};

// Compares a prototype with a row by counting each checked type on both sides. For {13, 15, 15,
// 15} the tally must give 3 for type 15, 1 for type 13 and 0 for the other checked types, so an
// extra ingredient fails as well as a lacking one. A failed ASSERT leaves only this helper; the
// calling test goes on.
void ExpectDish(const MenuItemInfo& entry, int32_t dishType, const std::vector<int32_t>& parts)
{
    ASSERT_TRUE(entry.prototype);
    EXPECT_EQ(entry.prototype->type, dishType);
    // Has to hold before the static_cast below, which does no check of its own.
    ASSERT_TRUE(entry.prototype->IsComplex());
    const auto& dish = static_cast<const ComplexItem&>(*entry.prototype);
    for (int32_t t : CheckedTypes) {
        SCOPED_TRACE(t);
        EXPECT_EQ(dish.tally.GetCount(t), std::count(parts.begin(), parts.end(), t));
    }
}

// Rebuilds the program's catalogue without prototypes when the test ends.
struct CatalogScope {
    // Runs even when an ASSERT leaves the test early, so the global catalogue never carries
    // entries over into the next test.
    ~CatalogScope() { GetItemCatalog().Clear(); }
};

TEST(MenuPrototypes, TheGeneratedDefinitionsGiveEveryNamedEntryItsDish)
{
    // Locals are destroyed in reverse order, so the catalogue is cleared while the combiner scope
    // is still open. Keep the combiner first.
    CombinerScope combiner;
    CatalogScope catalogScope;
    test::TempFolder folder("menuproto");
    std::string error;
    // The definitions are produced by the generator itself, so this test fails when its output and
    // the table above drift apart. The file name is appended straight to the path, which therefore
    // has to end in a separator.
    ASSERT_TRUE(datagen::WriteLevelSet(folder.path, error)) << error;
    LevelParser definitions;
    ASSERT_TRUE(ReadComplexItemDefinitions(definitions, folder.path + "levels/ComplexItems.xml"))
        << test::ParserMessage(definitions);

    BuildItemCatalog(&definitions);
    const ItemCatalog& catalog = GetItemCatalog();
    ASSERT_EQ(catalog.GetEntryCount(), 117);
    for (const NamedRow& row : GeneratedRows) {
        SCOPED_TRACE(row.name);
        const MenuItemInfo* entry = catalog.GetItemInfo(row.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, row.name);
        ExpectDish(*entry, row.dishType, row.parts);
        // Every copy shares the one prototype.
        const std::vector<MenuItemInfo>& list = catalog.GetCategoryList(entry->category);
        // The category list holds entries by value and is searched by catalogue index. Comparing
        // the raw pointers afterwards shows that the copy refers to the same prototype object and
        // not merely to an equal dish.
        const auto copy = std::find_if(list.begin(), list.end(),
                                       [&row](const MenuItemInfo& e) { return e.index == row.index; });
        ASSERT_NE(copy, list.end());
        EXPECT_EQ(copy->prototype.Get(), entry->prototype.Get());
    }
    // Building switches to taking the first entry of a choice; left on, that global flag would
    // affect later draws.
    EXPECT_FALSE(GetOrderState().firstEntryMode);
}

TEST(MenuPrototypes, DefinitionsAreFoundByListOrByIdAsEachEntryAsks)
{
    CombinerScope combiner;
    CatalogScope catalogScope;
    test::TempFolder folder("menuproto");
    // San_Lettuce (entry 34) scans the configids in file order in any case; San_BLT (37) asks the
    // index of ids, which holds no "San_BLT" here. San_Bacon's bag of counts is empty, so
    // generating it fails. Snack_3Nuggets picks between two dishes and takes the first.
    const std::string xml = "<Item id=\"San_Chicken\" configid=\"San_Chicken\">Sandwich BottomBun ChickenPatty TopBun</Item>\n"
                            "<Item id=\"First\" configid=\"san_lettuce\">Sandwich BottomBun Lettuce TopBun</Item>\n"
                            "<Item id=\"Second\" configid=\"San_Lettuce\">Sandwich BottomBun Tomato TopBun</Item>\n"
                            "<Item id=\"Blt\" configid=\"San_BLT\">Sandwich BottomBun Bacon TopBun</Item>\n"
                            "<Item id=\"San_Bacon\" configid=\"San_Bacon\" type=\"pickvar\" pickvar=\"0\">Bacon, Lettuce</Item>\n"
                            "<Item id=\"Nuggets\">Snack SnackTray ChickenNugget</Item>\n"
                            "<Item id=\"Wings\">Snack SnackTray ChickenWing</Item>\n"
                            "<Item id=\"Snack_3Nuggets\" configid=\"Snack_3Nuggets\">Wings, Nuggets</Item>\n";
    LevelParser definitions;
    ASSERT_TRUE(ReadComplexItemDefinitions(definitions, folder.Write("ComplexItems.xml", xml)))
        << test::ParserMessage(definitions);

    BuildItemCatalog(&definitions);
    const ItemCatalog& catalog = GetItemCatalog();
    ASSERT_EQ(catalog.GetEntryCount(), 117);
    {
        SCOPED_TRACE("San_Chicken");
        // Here id and configid are the same, so either way of looking up finds the definition.
        ExpectDish(*catalog.GetItemInfo(33), ItemType::Sandwich, {0, 2, 7});
    }
    {
        SCOPED_TRACE("San_Lettuce");
        // Type 4 shows that the item "First" was used: its configid differs only in case and it
        // stands earlier in the file. The exact match "Second" would have given type 5.
        ExpectDish(*catalog.GetItemInfo(34), ItemType::Sandwich, {0, 4, 7});
    }
    {
        SCOPED_TRACE("Snack_3Nuggets");
        // The definition lists Wings before Nuggets, so taking the first gives type 16; a random
        // choice could also have given 15.
        ExpectDish(*catalog.GetItemInfo(45), ItemType::Snack, {13, 16});
    }
    // These stay without a prototype for different reasons: 36 fails while generating, 37 is not
    // found by id, and the rest have no definition in this file. None of them stops the build.
    for (int32_t index : {35, 36, 37, 38, 39, 40, 41, 46, 47, 48, 49, 50, 51}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(catalog.GetItemInfo(index)->prototype);
    }
    // The entries after the failing one were still built, with their own prototypes.
    ASSERT_TRUE(catalog.GetItemInfo(42)->prototype);
    EXPECT_FALSE(GetOrderState().firstEntryMode);
}

TEST(MenuPrototypes, AFailingDefinitionThrowsAndLeavesTheFirstChoiceModeOff)
{
    CombinerScope combiner;
    test::TempFolder folder("menuproto");
    LevelParser definitions;
    ASSERT_TRUE(ReadComplexItemDefinitions(
        definitions, folder.Write("c.xml", "<Item id=\"Bad\" configid=\"Bad\" type=\"pickvar\" pickvar=\"0\">Bacon</Item>")));
    // The count "0" leaves nothing to draw from, so generation fails with an exception that
    // reaches the caller. The mode checked next must be reset on this path too, not just after a
    // normal return.
    EXPECT_THROW(GenerateNamedPrototype(definitions, "Bad", true), KelException);
    EXPECT_FALSE(GetOrderState().firstEntryMode);
    // An unknown name is no error: the result is empty for both values of the last argument, and
    // nothing is thrown.
    EXPECT_FALSE(GenerateNamedPrototype(definitions, "Missing", true));
    EXPECT_FALSE(GenerateNamedPrototype(definitions, "Missing", false));
}

TEST(MenuPrototypes, WithoutDefinitionsOnlyTheNamedEntriesLackPrototypes)
{
    CombinerScope combiner;
    CatalogScope catalogScope;
    // Null is an accepted argument. The catalogue still gets its full 117 entries with their
    // names; only the prototypes that come from definitions stay empty.
    BuildItemCatalog(nullptr);
    const ItemCatalog& catalog = GetItemCatalog();
    ASSERT_EQ(catalog.GetEntryCount(), 117);
    for (const NamedRow& row : GeneratedRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(catalog.GetItemInfo(row.index)->name, row.name);
        EXPECT_FALSE(catalog.GetItemInfo(row.index)->prototype);
    }
    // Entry 42 lies between the sandwich and snack rows and is not in the table, so its prototype
    // does not depend on the definitions.
    EXPECT_TRUE(catalog.GetItemInfo(42)->prototype);
}

TEST(MenuPrototypes, ABrokenDefinitionsFileIsAnError)
{
    CombinerScope combiner;
    test::TempFolder folder("menuproto");
    LevelParser definitions;
    EXPECT_FALSE(ReadComplexItemDefinitions(definitions, folder.Write("c.xml", "<Item id=\"a\">NoSuchType</Item>")));
    EXPECT_EQ(test::ParserMessage(definitions), "Unknown item type: NoSuchType");
    // A file that does not exist is reported by the return value as well, like a file with bad
    // content.
    EXPECT_FALSE(ReadComplexItemDefinitions(definitions, folder.path + "absent.xml"));
}

TEST(MenuPrototypes, FreeingTheItemGlobalsEmptiesTheCatalogue)
{
    CombinerScope combiner;
    BuildItemCatalog(nullptr);
    // Makes sure there is something to free; otherwise the checks below would pass on a catalogue
    // that was never filled.
    ASSERT_EQ(GetItemCatalog().GetEntryCount(), 117);
    FreeItemGlobals();
    EXPECT_EQ(GetItemCatalog().GetEntryCount(), 0);
    // With no entries left, a lookup gives null instead of a stale entry. The category lists hold
    // their own copies, so they are checked separately.
    EXPECT_EQ(GetItemCatalog().GetItemInfo(1), nullptr);
    for (int32_t category = 0; category < MenuCategoryCount; ++category)
        EXPECT_TRUE(GetItemCatalog().GetCategoryList(category).empty());
}

} // namespace

} // namespace Vorn
