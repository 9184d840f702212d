// The fame screen's statistics list from a small string table and a profile with known counts:
// which lines it holds, in which order, with which values.
#include "game/screens/FameStatsPage.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameStrings.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/base/Formatting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {

// Builds the statistics list from a string table written for the test and a profile whose counts
// each test sets, then compares values and whole lines. The string table decides which lines exist
// and what they count, and the profile supplies only numbers. The fixture therefore writes and
// reads the table first and sizes the profile's arrays, after which a test sets counts and asks
// FameStatsPage for its result. This printer and the comparison after it let googletest compare
// lines and show them when they differ.
static void PrintTo(const StatsLine& line, std::ostream* os)
{
    *os << "{\"" << line.label.ToNarrowString() << "\", \"" << line.value.ToNarrowString() << "\", " << line.kind
        << "}";
}

// Stands outside the unnamed namespace because googletest's own code looks for it in the namespace
// of StatsLine.
bool operator==(const StatsLine& a, const StatsLine& b)
{
    return a.label == b.label && a.value == b.value && a.kind == b.kind;
}

namespace {

// Group marks the headings and entries of the served items; the title, the blank lines and the
// whole customer part are Plain.
constexpr int32_t Plain = StatsLine::Plain;
constexpr int32_t Group = StatsLine::Group;

// Entries 0 to 1633 with empty texts and no attributes, except these.
const std::map<int32_t, std::string>& FixtureEntries()
{
    // The key is the entry's place in the table. The three customer names fit 48 + 3 * kind: kind
    // 9 is at 75, kind 1 at 51 and kind 15 at 93. An entry with text but no type is a heading, and
    // a type starting with @ names a sum over a range of items instead of one item.
    static const std::map<int32_t, std::string> entries = {
        // The names of customer kinds 9 (Standard), 1 (BizChick) and 15 (OldChap).
        { 75, R"(<String id="standard">Regulars</String>)" },
        { 51, R"(<String id="bizchick">Businesswomen</String>)" },
        { 93, R"(<String id="oldchap">Old chaps</String>)" },
        { 1455, R"(<String id="title">Stats</String>)" },
        // Before any heading: counted nowhere.
        { 1456, R"(<String id="early" type="Coffee">Early coffee</String>)" },
        { 1457, R"(<String id="lunch">Lunch</String>)" },
        { 1458, R"(<String id="colas" type="LargeCola" plus="SmallCola, LargeOrangeSoda" minus="SmallOrangeSoda">Colas</String>)" },
        { 1459, R"(<String id="bowls" type="@bowls">Bowls</String>)" },
        { 1460, R"(<String id="cups" type="@CUPS">Cups</String>)" },
        { 1461, R"(<String id="odd" type="@plates">Odd</String>)" },
        { 1462, R"(<String id="nonsense" type="NoSuchFood">Nonsense</String>)" },
        { 1463, R"(<String id="breakfast">Breakfast</String>)" },
        { 1464, R"(<String id="toast" type="Toast">Toast</String>)" },
        { 1465, R"(<String id="waffles" type="Waffle">Waffles</String>)" },
        // Past the last statistics string (1621): not read.
        { 1622, R"(<String id="late" type="Coffee">Late coffee</String>)" },
        { 1623, R"(<String id="customers">Customers</String>)" },
        { 1624, R"(<String id="note">Note</String>)" },
        { 1625, R"(<String id="all">Everyone</String>)" },
        { 1626, R"(<String id="mood">%s1 (%s2%%)</String>)" },
        { 1627, R"(<String id="h0">h0</String>)" },
        { 1628, R"(<String id="h1">h1</String>)" },
        { 1629, R"(<String id="h2">h2</String>)" },
        { 1630, R"(<String id="h3">h3</String>)" },
        { 1631, R"(<String id="h4">h4</String>)" },
        { 1632, R"(<String id="h5">h5</String>)" },
        { 1633, R"(<String id="total">Total</String>)" },
    };
    return entries;
}

// The entries carry no numbers of their own, so each one's place gives its number. That is why
// every gap is filled with an empty string: leaving one out would move all later entries down by
// one.
std::string FixtureTable()
{
    std::string xml;
    for (int32_t id = 0; id <= 1633; ++id) {
        const auto found = FixtureEntries().find(id);
        xml += found != FixtureEntries().end() ? found->second : "<String id=\"s" + std::to_string(id) + "\"></String>";
        xml += "\n";
    }
    return xml;
}

class FameStatsPageTest : public ::testing::Test {
protected:
    // The old separator is saved before the assertion, because googletest calls TearDown even when
    // SetUp fails. The arrays are filled with zeros at full size, so a test names only the counts
    // it cares about.
    void SetUp() override
    {
        savedSeparator = ThousandsSeparator;
        ThousandsSeparator = ',';
        ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", FixtureTable())))
            << LocStrings.GetErrorText().ToNarrowString();
        player.servedItems.assign(ItemTypeCount, 0);
        for (auto& row : player.moodCounts)
            row.assign(QuorvaneProfile::CustomerKindCount, 0);
    }
    void TearDown() override { ThousandsSeparator = savedSeparator; }

    // Sets the count instead of adding to it, and does not check the index: the type must be below
    // the size given in SetUp.
    void Serve(int32_t type, int32_t count) { player.servedItems[static_cast<size_t>(type)] = count; }
    // Takes the kind first, though the profile is indexed by mood row and then by kind.
    void Mood(int32_t kind, int32_t row, int32_t count)
    {
        player.moodCounts[static_cast<size_t>(row)][static_cast<size_t>(kind)] = count;
    }

    test::TempFolder folder { "fame-stats" };
    QuorvaneProfile player;
    uint16_t savedSeparator = 0;
};

// Asks for single values, without building the list. Items that must stay out of a sum get 90000,
// far above any expected result, so that counting one by mistake shows clearly.
TEST_F(FameStatsPageTest, EntryValuesAddAndSubtractTheNamedItemTypes)
{
    // The cola line: its type, plus two others, minus one.
    Serve(ItemType::LargeCola, 1000);
    Serve(ItemType::SmallCola, 234);
    Serve(ItemType::LargeOrangeSoda, 10);
    Serve(ItemType::SmallOrangeSoda, 4);
    // Bowls: both ends of each range count, the neighbours do not.
    Serve(ItemType::FlakesMilkBowl, 1);
    Serve(ItemType::OatmealMilkBowl, 2);
    Serve(ItemType::ChickenSoup, 3);
    Serve(ItemType::TomatoSoup, 4);
    Serve(ItemType::Salad, 5);
    Serve(ItemType::OatmealBowl, 90000);
    Serve(ItemType::Coffee, 90000);
    Serve(ItemType::SteakGrilled, 90000);
    Serve(ItemType::Snack, 90000);
    // Cups: the sodas above, the first and last finished milkshake; not the unfinished ones or the
    // fries.
    Serve(ItemType::SmallVanillaShake, 7);
    Serve(ItemType::LargeStrawberryShake, 1);
    Serve(ItemType::LargeStrawberryShakePre, 90000);
    Serve(ItemType::SmallFries, 300);

    struct Row {
        const char* name;
        int32_t stringId;
        int32_t value;
    };
    // Bowls are 1 + 2 + 3 + 4 + 5 = 15. Cups are the sodas 1000 + 234 + 10 + 4 and the shakes 7 +
    // 1, together 1256; the sum's name is matched regardless of case. An entry without a type
    // gives -1, which tells it from one whose type is unknown and counts 0.
    static const Row rows[] = {
        { "a heading", 1457, -1 },
        { "the cola line's type alone", 1458, 1000 },
        { "bowls", 1459, 15 },
        { "cups, named in capitals", 1460, 1256 },
        { "an unknown sum", 1461, 0 },
        { "an unknown item type", 1462, 0 },
        { "an entry without text or attributes", 1500, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FameStatsPage::GetStatValue(player, row.stringId), row.value);
    }
    // The plus list gives 234 + 10 = 244. The parts are returned unsigned, so the minus list gives
    // 4 and not -4, and an attribute the entry lacks gives 0.
    EXPECT_EQ(FameStatsPage::GetItemSetSum(player, "plus", 1458), 244);
    EXPECT_EQ(FameStatsPage::GetItemSetSum(player, "minus", 1458), 4);
    EXPECT_EQ(FameStatsPage::GetItemSetSum(player, "plus", 1459), 0);
}

// Here the parts come together: the colas are 1000 + 244 - 4 = 1240. Cups reach 1000 + 234 + 10 +
// 4 + 8 = 1256 and so come before them, although the colas come first in the string table.
TEST_F(FameStatsPageTest, TheListGroupsSortsAndCountsWhatWasServed)
{
    Serve(ItemType::LargeCola, 1000);
    Serve(ItemType::SmallCola, 234);
    Serve(ItemType::LargeOrangeSoda, 10);
    Serve(ItemType::SmallOrangeSoda, 4);
    Serve(ItemType::Salad, 15);
    Serve(ItemType::SmallVanillaShake, 8);
    Serve(ItemType::Coffee, 50);

    const std::vector<StatsLine> lines = FameStatsPage::BuildLines(player);
    // Headings in title order, entries from most to least, ties and zeros in string order; the
    // early coffee before any heading is nowhere, nor are the empty headings from 1466 on, nor
    // the late coffee after the last statistics string.
    const std::vector<StatsLine> expected = {
        { "Stats", "", Plain },
        { "", "", Plain },
        { "Breakfast", "", Group },
        { "Toast", "0", Group },
        { "Waffles", "0", Group },
        { "", "", Plain },
        { "Lunch", "", Group },
        { "Cups", "1,256", Group },
        { "Colas", "1,240", Group },
        { "Bowls", "15", Group },
        { "Odd", "0", Group },
        { "Nonsense", "0", Group },
        { "", "", Plain },
        { "", "", Plain },
        { "Customers", "", Plain },
        { "Note", "", Plain },
        { "", "", Plain },
    };
    // Ends the test on a short list, since the loop below would otherwise read past its end.
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // 21 kinds of customer and everyone together, nine lines each.
    EXPECT_EQ(lines.size(), expected.size() + 22 * 9);
}

// Checks four of the 22 customer blocks, picked by their place in the list. Each has a name, six
// moods from row 5 down to row 0, a total without a percentage and a blank line.
TEST_F(FameStatsPageTest, MoodBlocksShowCountsAndHalfUpPercentages)
{
    // Regulars: 1 and 2 of 3. Old chaps: 1 and 7 of 8, an exact half each.
    Mood(9, 5, 1);
    Mood(9, 4, 2);
    Mood(15, 5, 1);
    Mood(15, 0, 7);
    // Aliens, whose block has no name in this table.
    Mood(0, 0, 1000);
    // Nothing was served here, yet 17 lines still come before the blocks, because entries with a
    // count of zero stay in the list.
    const std::vector<StatsLine> lines = FameStatsPage::BuildLines(player);
    ASSERT_EQ(lines.size(), 17u + 22 * 9);

    struct Block {
        const char* name;
        size_t index;
        std::vector<StatsLine> lines;
    };
    // The blocks do not follow the kind numbers: kind 9 comes first, then 1, then 15. One of 8 is
    // 12.5 percent and shows as 13, and 7 of 8 is 87.5 and shows as 88. A kind never served shows
    // 0% although its total is zero. Everyone adds up all kinds, the unnamed one too: 7 + 1000 =
    // 1007 of 1011 is 99.6 percent, shown as 100, and 2 of 1011 shows as 0.
    const Block blocks[] = {
        { "the first block, regulars", 0,
          { { "Regulars", "", Plain },
            { "h5", "1 (33%)", Plain },
            { "h4", "2 (67%)", Plain },
            { "h3", "0 (0%)", Plain },
            { "h2", "0 (0%)", Plain },
            { "h1", "0 (0%)", Plain },
            { "h0", "0 (0%)", Plain },
            { "Total", "3", Plain },
            { "", "", Plain } } },
        { "a kind never served", 1,
          { { "Businesswomen", "", Plain },
            { "h5", "0 (0%)", Plain },
            { "h4", "0 (0%)", Plain },
            { "h3", "0 (0%)", Plain },
            { "h2", "0 (0%)", Plain },
            { "h1", "0 (0%)", Plain },
            { "h0", "0 (0%)", Plain },
            { "Total", "0", Plain },
            { "", "", Plain } } },
        { "halves round up", 2,
          { { "Old chaps", "", Plain },
            { "h5", "1 (13%)", Plain },
            { "h4", "0 (0%)", Plain },
            { "h3", "0 (0%)", Plain },
            { "h2", "0 (0%)", Plain },
            { "h1", "0 (0%)", Plain },
            { "h0", "7 (88%)", Plain },
            { "Total", "8", Plain },
            { "", "", Plain } } },
        { "everyone, last", 21,
          { { "Everyone", "", Plain },
            { "h5", "2 (0%)", Plain },
            { "h4", "2 (0%)", Plain },
            { "h3", "0 (0%)", Plain },
            { "h2", "0 (0%)", Plain },
            { "h1", "0 (0%)", Plain },
            { "h0", "1,007 (100%)", Plain },
            { "Total", "1,011", Plain },
            { "", "", Plain } } },
    };
    for (const Block& block : blocks) {
        SCOPED_TRACE(block.name);
        // Nine lines to a block: the last, with index 21, starts at 17 + 189 = 206 and ends at
        // 214, the last line of the list.
        const size_t first = 17 + 9 * block.index;
        for (size_t i = 0; i < block.lines.size(); ++i)
            EXPECT_EQ(lines[first + i], block.lines[i]) << "line " << i;
    }
}

} // namespace
} // namespace Vorn
