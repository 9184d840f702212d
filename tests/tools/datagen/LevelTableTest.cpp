/*
 * Checks the text table of level numbers in both directions. Parsing is tried first on well-formed
 * rows and then on lines it has to refuse, and formatted rows are parsed again and compared with
 * what was written. The remaining tests cover the keys that rows are looked up by and the parsing
 * of the built-in table. A row is a key, nineteen whole numbers (three for the level, then four
 * groups of four) and a name taken from the rest of the line.
 */
#include "tools/datagen/LevelTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::datagen {

TEST(LevelTable, ReadsRowsAndSkipsCommentsAndBlankLines)
{
    // The second row is indented and ends in a space and a carriage return, none of which may end
    // up in its key or name. In the first, the nineteenth number is the 0 after -1, so the 1 that
    // closes "Diner Breakfast 1" belongs to the name.
    const std::string text = "# a comment\n"
                             "\n"
                             "S001  50 105 100   152 100 2 100  147 100 1 55  110 67 0 11  95 33 -1 0   Diner Breakfast 1\n"
                             "  C8 900 3000  80   3100 100 3 100  950 100 2 0  0 0 0 0  0 0 0 0   Challenge Orbit \r\n";
    std::vector<LevelNumbers> rows;
    std::string error;
    ASSERT_TRUE(ParseLevelTable(text, rows, error)) << error;
    // Stops the test on a wrong count, since the checks below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "S001");
    EXPECT_EQ(rows[0].goal, 50);
    EXPECT_EQ(rows[0].expert, 105);
    EXPECT_EQ(rows[0].made, 100);
    EXPECT_EQ(rows[0].skills[0].money, 152);
    EXPECT_EQ(rows[0].skills[1].winPercent, 100);
    EXPECT_EQ(rows[0].skills[2].money, 110);
    EXPECT_EQ(rows[0].skills[2].winPercent, 67);
    EXPECT_EQ(rows[0].skills[3].money, 95);
    EXPECT_EQ(rows[0].skills[3].winPercent, 33);
    EXPECT_EQ(rows[0].skills[0].meterFills, 2);
    // A minus sign is accepted in a number, unlike the lone minus refused in the next test.
    EXPECT_EQ(rows[0].skills[3].meterFills, -1);
    EXPECT_EQ(rows[0].skills[0].expertPercent, 100);
    EXPECT_EQ(rows[0].skills[1].expertPercent, 55);
    EXPECT_EQ(rows[0].skills[2].expertPercent, 11);
    EXPECT_EQ(rows[0].name, "Diner Breakfast 1");
    EXPECT_EQ(rows[1].key, "C8");
    EXPECT_EQ(rows[1].made, 80);
    EXPECT_EQ(rows[1].name, "Challenge Orbit");
    // Asserted rather than expected because the next line dereferences the result; a key that is
    // not in the table gives null.
    ASSERT_NE(FindLevelNumbers(rows, "C8"), nullptr);
    EXPECT_EQ(FindLevelNumbers(rows, "C8")->expert, 3000);
    EXPECT_EQ(FindLevelNumbers(rows, "S002"), nullptr);
}

TEST(LevelTable, RefusesMalformedLinesNamingTheLine)
{
    struct Row {
        const char* name;
        const char* text;
        const char* error;
    };
    static const Row rows[] = {
        { "the learner's numbers missing", "S001 50 105 100 1 2 3 4 5 6 7 8 9 10 11 12 Diner Breakfast 1\n",
          "level table line 1: a key and nineteen whole numbers are wanted" },
        { "the expert shares missing (an older table)", "S001 50 105 100 1 2 3 4 5 6 7 8 9 10 11 12 Diner\n",
          "level table line 1: a key and nineteen whole numbers are wanted" },
        { "a word for a number", "# head\nS001 50 lots 100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n",
          "level table line 2: a key and nineteen whole numbers are wanted" },
        { "a fraction", "S001 50.5 105 100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n",
          "level table line 1: a key and nineteen whole numbers are wanted" },
        { "a number too long to hold", "S001 99999999999 105 100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n",
          "level table line 1: a key and nineteen whole numbers are wanted" },
        { "a lone minus", "S001 - 105 100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n",
          "level table line 1: a key and nineteen whole numbers are wanted" },
        { "a key twice",
          "S001 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\nS001 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n",
          "level table line 2: S001 is listed twice" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh for each case, so that no row or message left by one case can affect the next.
        std::vector<LevelNumbers> read;
        std::string error;
        EXPECT_FALSE(ParseLevelTable(row.text, read, error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(LevelTable, WrittenTableReadsBackToTheSameRows)
{
    LevelNumbers story;
    story.key = "X120";
    story.goal = 88;
    story.expert = 131;
    story.made = 96;
    // The -3 and -1 check that signs survive being written and read.
    story.skills = { { { 140, 100, 2, 100 }, { 120, 67, 1, 44 }, { -3, 0, 0, 0 }, { 55, 11, -1, 6 } } };
    story.name = "Expert Orbit Dinner 5";
    // Its made is left unset, so the default value has to survive the round trip too.
    LevelNumbers relax;
    relax.key = "R2";
    relax.goal = 4000;
    relax.expert = 20000;
    relax.skills = { { { 450, 100, 4, 100 }, { 400, 100, 3, 88 }, { 300, 100, 2, 77 }, { 250, 100, 1, 66 } } };
    relax.name = "Relax Cafe";
    std::vector<LevelNumbers> read;
    std::string error;
    ASSERT_TRUE(ParseLevelTable(FormatLevelTable({ story, relax }), read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const LevelNumbers& written = i == 0 ? story : relax;
        SCOPED_TRACE(written.key);
        EXPECT_EQ(read[i].key, written.key);
        EXPECT_EQ(read[i].goal, written.goal);
        EXPECT_EQ(read[i].expert, written.expert);
        EXPECT_EQ(read[i].made, written.made);
        for (size_t s = 0; s < 4; ++s) {
            EXPECT_EQ(read[i].skills[s].money, written.skills[s].money);
            EXPECT_EQ(read[i].skills[s].winPercent, written.skills[s].winPercent);
            EXPECT_EQ(read[i].skills[s].meterFills, written.skills[s].meterFills);
            EXPECT_EQ(read[i].skills[s].expertPercent, written.skills[s].expertPercent);
        }
        EXPECT_EQ(read[i].name, written.name);
    }
}

TEST(LevelTable, KeysNameTheCampaignLevelsFromOneAndTheModeLevelsByRestaurant)
{
    // The campaign index counts from zero and the key from one, padded to three digits: 14 becomes
    // 015. The flag switches the prefix from S to X.
    EXPECT_EQ(CampaignLevelKey(0, false), "S001");
    EXPECT_EQ(CampaignLevelKey(119, false), "S120");
    EXPECT_EQ(CampaignLevelKey(14, true), "X015");
    // Here the number is used as given, without adding one or padding; the flag switches C to R.
    EXPECT_EQ(ModeLevelKey(1, false), "C1");
    EXPECT_EQ(ModeLevelKey(8, true), "R8");
}

TEST(LevelTable, TheBuiltInTableReads)
{
    std::vector<LevelNumbers> rows;
    std::string error;
    EXPECT_TRUE(BuiltInLevelTable(rows, error)) << error;
}

} // namespace Vorn::datagen
