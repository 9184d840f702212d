/*
 * Feeds small XML texts to CoordParser and checks the item table and display types that come out
 * of them. A test writes its text into a temporary folder through CoordsFile, which loads it at
 * once, and then reads the results back through the parser. Successful cases assert the load
 * first, so that a failure prints the parser's own message rather than a string of wrong values.
 * The last test covers texts that must be refused, with the exact message for each.
 */
#include "game/levels/CoordParser.h"

#include "game/items/core/ItemTypes.h"

#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {

namespace {

// The parser lives as long as this object, so references taken from its table stay usable until
// the end of the test body.
struct CoordsFile {
    test::TempFolder folder;
    CoordParser parser;
    bool loaded = false;

    // A failed load is only recorded here, which lets the same fixture serve tests that expect
    // success and tests that expect an error.
    explicit CoordsFile(const std::string& body) { loaded = parser.LoadFile(folder.Write("Coords.xml", body), false); }
};

TEST(CoordParser, UnnamedTypesKeepTheDefaults)
{
    // Only Cheese has a record, so asking for Lettuce must still give a usable entry, with defined
    // left false and the default values.
    CoordsFile file("<Item type=\"Cheese\" ox=\"3\"/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const ItemCoords& lettuce = file.parser.GetTable().Get(ItemType::Lettuce);
    EXPECT_FALSE(lettuce.defined);
    EXPECT_EQ(lettuce.absX, -1000);
    EXPECT_EQ(lettuce.brightness, 64);
    EXPECT_EQ(lettuce.condimentX, 0);
    EXPECT_EQ(lettuce.condimentY, -3);
    EXPECT_EQ(lettuce.condimentIconY, -20);
    EXPECT_TRUE(lettuce.conveyor);
    EXPECT_TRUE(lettuce.allowPowerup);
    EXPECT_FLOAT_EQ(lettuce.angerDecMult, 1.0f);
    EXPECT_EQ(lettuce.copyOriginOffsetX, 0);
    EXPECT_TRUE(file.parser.GetTable().Get(ItemType::Cheese).defined);
}

TEST(CoordParser, AttributesOfARecord)
{
    CoordsFile file("<Item type=\"Tomato\" ox=\"4\" oy=\"-2\" price=\"25\" availpri=\"3\" conveyor=\"false\" "
                    "icon=\"true\" idx=\"7\" idy=\"8\" angerdecmult=\"0.5\" layer=\"2\">Lettuce, Cheese</Item>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const ItemCoords& tomato = file.parser.GetTable().Get(ItemType::Tomato);
    EXPECT_EQ(tomato.ox, 4);
    EXPECT_EQ(tomato.oy, -2);
    EXPECT_EQ(tomato.price, 25);
    EXPECT_EQ(tomato.availPri, 3);
    EXPECT_FALSE(tomato.conveyor);
    EXPECT_TRUE(tomato.icon);
    EXPECT_EQ(tomato.idX, 7);
    EXPECT_EQ(tomato.idY, 8);
    EXPECT_FLOAT_EQ(tomato.angerDecMult, 0.5f);
    EXPECT_EQ(tomato.layer, 2);
}

TEST(CoordParser, CopiesWithAndWithoutSubItemsAndOriginOffsets)
{
    // The order of the records matters, because a copy takes what its source holds at that moment.
    // BeefPatty overrides ox but inherits oy and price, and Cheese adds subcopy to take the
    // sub-items too.
    CoordsFile file("<Item type=\"BottomBun\" ox=\"10\" oy=\"20\" price=\"5\"><SubItem id=\"top\" absy=\"-9\"/></Item>"
                    "<Item type=\"BeefPatty\" copy=\"BottomBun\" ox=\"4\"/>"
                    "<Item type=\"Cheese\" copy=\"BottomBun\" subcopy=\"true\"><SubItem id=\"side\"/></Item>"
                    "<Item type=\"Lettuce\" copy=\"Tomato\"/>"
                    "<Item type=\"Tomato\" price=\"9\"/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const ItemCoordsTable& table = file.parser.GetTable();
    const ItemCoords& patty = table.Get(ItemType::BeefPatty);
    EXPECT_TRUE(patty.subItems.empty());
    EXPECT_EQ(patty.price, 5);
    // The offset is the source's origin minus the copy's own: 10 - 4 = 6 across, and 20 - 20 = 0
    // down because oy was inherited.
    EXPECT_EQ(patty.copyOriginOffsetX, 6);
    EXPECT_EQ(patty.copyOriginOffsetY, 0);
    const ItemCoords& cheese = table.Get(ItemType::Cheese);
    // With subcopy the copied sub-items come first and the record's own are appended after them.
    ASSERT_EQ(cheese.subItems.size(), 2u);
    EXPECT_EQ(cheese.subItems[0].id, "top");
    EXPECT_EQ(cheese.subItems[1].id, "side");
    EXPECT_EQ(table.Get(ItemType::BottomBun).copyOriginOffsetX, 0);
    // Copied before its source was read: the defaults.
    EXPECT_EQ(table.Get(ItemType::Lettuce).price, 0);
    // Sub-item ids are matched without regard to case: the file says "top".
    EXPECT_EQ(table.GetSubItem(ItemType::BottomBun, "TOP").absY, -9);
    // An id without a sub-item falls back to the item's own record. The addresses are compared to
    // prove it is that very record, while FindSubItem reports the same miss as null.
    EXPECT_EQ(&table.GetSubItem(ItemType::BottomBun, "bottom"), &table.Get(ItemType::BottomBun));
    EXPECT_EQ(table.Get(ItemType::BottomBun).FindSubItem("bottom", true), nullptr);
}

TEST(CoordParser, DisplayTypesFirstDefinitionWins)
{
    // One element can list several places. The second element names Cheese on the belt again and
    // must not replace Lettuce.
    CoordsFile file("<DisplayType type=\"Cheese\" display=\"Lettuce\">belt, toaster</DisplayType>"
                    "<DisplayType type=\"Cheese\" display=\"Tomato\">belt</DisplayType>"
                    "<SubItem type=\"Tomato\" id=\"slice\" height=\"3\"/>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_EQ(file.parser.GetDisplayType("belt", ItemType::Cheese), ItemType::Lettuce);
    EXPECT_EQ(file.parser.GetDisplayType("toaster", ItemType::Cheese), ItemType::Lettuce);
    // Without an entry for the place and type, the type is displayed as itself.
    EXPECT_EQ(file.parser.GetDisplayType("toaster", ItemType::Tomato), ItemType::Tomato);
    // A SubItem may also stand at the top level, where its type attribute says which item it
    // belongs to.
    EXPECT_EQ(file.parser.GetTable().GetSubItem(ItemType::Tomato, "slice").height, 3);
}

TEST(CoordParser, BrokenFilesFailWithTheirMessages)
{
    struct Row {
        const char* name;
        const char* body;
        const char* message;
    };
    // The messages quote the offending name or attribute, so each row also pins down which part of
    // the text the parser objected to.
    static const Row rows[] = {
        { "element", "<Items/>", "Unexpected element: Items" },
        { "type", "<Item type=\"Pie\"/>", "Unknown type: Pie" },
        { "no type", "<Item ox=\"1\"/>", "type parameter required" },
        { "copy", "<Item type=\"Cheese\" copy=\"Pie\"/>", "Unknown copy type: Pie" },
        { "list", "<Item type=\"Cheese\">Lettuce, Pie</Item>", "Unknown item type: Pie" },
        { "child", "<Item type=\"Cheese\"><Place/></Item>", "Unexpected element: Place" },
        { "display", "<DisplayType type=\"Cheese\" display=\"Pie\">belt</DisplayType>", "Unknown type: Pie" },
        { "number", "<Item type=\"Cheese\" ox=\"left\"/>", "Integer expected (ox)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new parser and folder for each row keep one row's error from showing up in the next.
        CoordsFile file(row.body);
        EXPECT_FALSE(file.loaded);
        EXPECT_EQ(test::ParserMessage(file.parser), row.message);
    }
}

} // namespace

} // namespace Vorn
