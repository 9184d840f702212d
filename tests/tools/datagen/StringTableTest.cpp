#include "tools/datagen/StringCheck.h"
#include "tools/datagen/StringTable.h"

#include "game/items/GameStrings.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/base/Formatting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(StringTable, TheGeneratedTableLoadsAndPassesItsChecks)
{
    test::TempFolder folder("strings");
    const std::string path = folder.Write("strings.xml", StringTableText());
    EXPECT_EQ(Join(CheckStringTable(path)), "");
}

TEST(StringTable, TheGamesTextHelpersReadTheGeneratedTable)
{
    test::TempFolder folder("strings");
    ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
    const uint16_t savedSeparator = ThousandsSeparator;
    ThousandsSeparator = static_cast<uint16_t>(GetLocString(StringId::ThousandsSeparator).CharAt(0));
    struct Row {
        const char* name;
        DualString actual;
        const char* expected;
    };
    const Row rows[] = {
        {"money", FormatNumber(1234567, true), "$1,234,567"},
        {"negative money", FormatNumber(-5, true), "-$5"},
        {"plain number", FormatNumber(-1000, false), "-1,000"},
        {"first title", GetScoreRank(false, 0), "Dish Washer"},
        {"a middle title", GetScoreRank(false, 20000), "Counter Hand"},
        {"the top title", GetScoreRank(false, 2000000000), "Quorvane Legend"},
        {"the top expert title", GetScoreRank(true, 2000000000), "The Perfect Chef"},
        {"first restaurant", GetRestaurantName(0), "Quorvane Diner"},
        {"last restaurant", GetRestaurantName(7), "Jade Pagoda"},
        {"gold", GetMedalName(2), "Gold"},
        {"OK button", GetLocString(0), "OK"},
        {"a menu title", GetLocString(226), "Sausage Muffin"},
        {"its description", GetLocString(227), "A toasted English muffin with a hot sausage patty."},
        {"a mood row", FormatLocString(1626, "12", "40"), "12 (40%)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual.ToNarrowString(), row.expected) << row.name;
    int32_t next = 0;
    GetScoreRank(false, 2000000000, &next);
    EXPECT_EQ(next, -1);
    ThousandsSeparator = savedSeparator;
}

TEST(StringTable, TheCheckNamesWhatATableLacks)
{
    struct Row {
        const char* name;
        std::string from;
        std::string to;
        const char* fault;
    };
    const Row rows[] = {
        {"a money format without its marker", ">$%s1<", ">$<", "string 6: a money format"},
        {"a falling score", "score=\"5000\"", "score=\"1\"", "string 662: score titles must rise strictly"},
        {"a key used twice", "id=\"BUTTON_CANCEL\"", "id=\"BUTTON_OK\"", "string 1: the key BUTTON_OK is used twice"},
        {"a restaurant without a name", ">Jade Pagoda<", "><", "string 537: a restaurant without a name"},
        {"a layout offset missing", " rx=\"780\"", "", "string 27: needs the attribute rx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = StringTableText();
        const size_t at = text.find(row.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, row.from.size(), row.to);
        test::TempFolder folder("strings");
        const std::string faults = Join(CheckStringTable(folder.Write("strings.xml", text)));
        EXPECT_NE(faults.find(row.fault), std::string::npos) << faults;
    }
    // A table cut short misses the entries after the cut.
    std::string text = StringTableText();
    text.resize(text.find("<String id=\"LAST_ENTRY\""));
    test::TempFolder folder("strings");
    EXPECT_NE(Join(CheckStringTable(folder.Write("strings.xml", text))).find("string 1825: missing"), std::string::npos);
    EXPECT_NE(Join(CheckStringTable(folder.path + "none.xml")).find("does not load"), std::string::npos);
}

} // namespace
} // namespace Vorn::datagen
