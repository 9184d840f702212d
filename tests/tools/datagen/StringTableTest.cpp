/*
 * Builds the game's string table with the generator, writes it into a temporary folder and reads
 * it back through the game's own text helpers and the table checker. Some tests expect the
 * generated table to pass as it is; others spoil one spot of it and expect a fault that names the
 * string by its number, counted from 0. ReadLocStrings has to run before GetLocString and the
 * helpers built on it, since they look up the loaded table, not the file. The last two tests
 * search the generated entries in memory, one of them together with the README, for wording and
 * level requirements that have to agree with the game's rules.
 */
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringCheck.h"
#include "tools/datagen/StringTable.h"

#include "game/items/drawing/GameStrings.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TestFolders.h"

#include "VornAppFramework/base/Formatting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

// Puts a line break after each line, the last one too, so the faults "a" and "b" become "a\nb\n"
// and an empty list becomes "". Comparing the result with "" makes a failing test print the faults
// themselves, and an exact comparison with one fault needs the "\n" at its end.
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
    // Two runs of the generator write the same file.
    EXPECT_EQ(StringTableText(), StringTableText());
}

TEST(StringTable, TheGamesTextHelpersReadTheGeneratedTable)
{
    test::TempFolder folder("strings");
    ASSERT_TRUE(ReadLocStrings(folder.Write("strings.xml", StringTableText())));
    // The separator outlives this test, so it is put back at the end. From here to there the test
    // uses EXPECT only: a failing ASSERT would return early and leave the changed separator to
    // later tests.
    const uint16_t savedSeparator = ThousandsSeparator;
    // The table has to be loaded by now, for the separator is the first character of its own
    // entry. The number rows expect commas, as in "$1,234,567".
    ThousandsSeparator = static_cast<uint16_t>(GetLocString(StringId::ThousandsSeparator).CharAt(0));
    struct Row {
        const char* name;
        DualString actual;
        const char* expected;
    };
    // The helpers run while this array is being filled, so it has to stay below the loading and
    // the separator. The level names start at 1215 and the expert ones 120 later, at 1335, which
    // makes 1454 the last. Eight restaurants share 120 levels, 15 each, so 1215 + 52 is past three
    // restaurants (45) and seven more levels: the eighth level of restaurant 3, the Downtown Deli.
    const Row rows[] = {
        {"money", FormatNumber(1234567, true), "$1,234,567"},
        {"negative money", FormatNumber(-5, true), "-$5"},
        {"plain number", FormatNumber(-1000, false), "-1,000"},
        {"first title", GetScoreRank(false, 0), "Dish Washer"},
        {"a middle title", GetScoreRank(false, 20000), "Line Cook"},
        {"the top title", GetScoreRank(false, 2000000000), "Quorvane Legend"},
        {"the first expert title", GetScoreRank(true, 4999), "Expert Cook"},
        {"the top expert title", GetScoreRank(true, 2000000000), "The Perfect Chef"},
        {"first restaurant", GetRestaurantName(0), "Corner Diner"},
        {"last restaurant", GetRestaurantName(7), "Star Pagoda"},
        {"the city on the map", GetRestaurantName(3), "Downtown Deli"},
        {"gold", GetMedalName(2), "Gold"},
        {"the mode intro's gold row", GetLocString(595), "Gold"},
        {"the mode intro's bronze row", GetLocString(593), "Bronze"},
        {"OK button", GetLocString(0), "OK"},
        {"a menu title", GetLocString(226), "Sausage Muffin"},
        {"its description", GetLocString(227), "An English muffin from the belt with a hot sausage patty."},
        {"the tip meter upgrade", GetLocString(432), "Tip Meter"},
        {"a mood row", FormatLocString(1626, "12", "40"), "12 (40%)"},
        {"a trophy status", FormatLocString(723, "1", GetLocString(776)), "1 alien served before losing a star so far"},
        {"a level name", GetLocString(1215), "Corner Diner: Opening Day, Breakfast"},
        {"the last expert level name", GetLocString(1454), "Star Pagoda: Galactic Summit, Dinner"},
        {"a level at the city", GetLocString(1215 + 52), "Downtown Deli: Office Party, Lunch"},
        {"a challenge header", FormatLocString(585, GetRestaurantName(2)), "Hilltop Saloon Challenge"},
        {"the challenge body's last sentence", GetLocString(587), " The run ends with the first customer who leaves unserved."},
        {"the relax body's last sentence", GetLocString(590), " Power-ups pay out money here."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual.ToNarrowString(), row.expected) << row.name;
    // Starts at 0 so that the -1 expected below must come from the call: above the top title there
    // is no next score to reach.
    int32_t next = 0;
    GetScoreRank(false, 2000000000, &next);
    EXPECT_EQ(next, -1);
    // The level names are keyed by their levels' ids.
    EXPECT_EQ(GetLocStringName(1215), "Diner Breakfast 1");
    EXPECT_EQ(GetLocStringName(1335), "Expert Diner Breakfast 1");
    ThousandsSeparator = savedSeparator;
}

// Texts with what the reader would otherwise change: blanks at either end go as "&sp;", a line
// break as "&cr;" (a bare one would become a blank), runs of blanks stay.
TEST(StringTable, TheGameReadsEveryTextAsWritten)
{
    std::vector<StringEntry> entries(5);
    const char* const texts[] = {" (120 so far)", "First line.\nSecond line.", "two  blanks", "ends with a blank ",
                                 "<b> & \"q\" </b>"};
    // An entry's place in the vector is the id it is read back by: text 3 is looked up with
    // GetLocString(3). The expected texts hold the plain characters, not the "&sp;" and "&cr;" of
    // the file, so writing and reading have to cancel out exactly.
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].key = "TEXT_" + std::to_string(i);
        entries[i].text = texts[i];
    }
    test::TempFolder folder("strings");
    std::string error;
    ASSERT_TRUE(WriteStringTable(folder.path + "strings.xml", entries, error)) << error;
    ASSERT_TRUE(ReadLocStrings(folder.path + "strings.xml"));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(GetLocString(static_cast<int32_t>(i)).ToNarrowString(), texts[i]);
}

// A text file without a byte-order mark is read in the game's 8-bit code page, one byte a letter:
// anything beyond ASCII (UTF-8 spells it in two bytes or more) would read as other letters.
TEST(StringTable, TheWriterRefusesTextsTheGameWouldReadOtherwise)
{
    struct Row {
        const char* what;
        StringEntry entry;
        // Null for a table the writer has to accept; otherwise words that both the list of faults
        // and the writer's error must contain.
        const char* fault;
    };
    // Each refused text makes one fault, which names its first bad byte: the accented e in UTF-8
    // is 0xC3 0xA9, and 0xC3 is reported. The code page's single byte 0xE9 is refused as well,
    // though the game could read it. A line feed is the one control character accepted here; a tab
    // or a carriage return is not.
    const Row rows[] = {
        {"plain ASCII with a line break", {"PLAIN", "Keep it?\nYes.", {}}, nullptr},
        {"an e with an accent in UTF-8", {"CAFE", "Caf\xC3\xA9", {}}, "string 1 (CAFE), its text: byte 0xC3 is not ASCII"},
        {"the code page's own e with an accent", {"CAFE", "Caf\xE9", {}}, "string 1 (CAFE), its text: byte 0xE9 is not ASCII"},
        {"a tab", {"TAB", "a\tb", {}}, "string 1 (TAB), its text: the control character 0x09"},
        {"a carriage return", {"CR", "a\r\nb", {}}, "string 1 (CR), its text: the control character 0x0D"},
        {"an attribute beyond ASCII", {"ATTR", "Fine", {{"name", "Jos\xC3\xA9"}}}, "string 1 (ATTR), an attribute: byte 0xC3"},
        {"a key beyond ASCII", {"CL\xC3\x89", "Fine", {}}, "its key: byte 0xC3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The sound entry in front puts the row's entry at index 1, hence "string 1" in the
        // expected faults, and shows that a good neighbour adds no fault of its own.
        std::vector<StringEntry> entries = {{"FIRST", "First", {}}, row.entry};
        const std::vector<std::string> faults = MisreadStringTexts(entries);
        // The first row leaves a strings.xml behind while the later rows expect none, so each row
        // needs an empty folder of its own.
        test::TempFolder folder("strings");
        std::string error;
        const bool written = WriteStringTable(folder.path + "strings.xml", entries, error);
        // The accepted row has to leave the loop body here, because a null fault must not reach
        // the searches below.
        if (row.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << Join(faults);
            EXPECT_TRUE(written) << error;
            continue;
        }
        // Has to be an ASSERT: front() on an empty list is undefined.
        ASSERT_EQ(faults.size(), 1u) << Join(faults);
        EXPECT_NE(faults.front().find(row.fault), std::string::npos) << faults.front();
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(row.fault), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(folder.path + "strings.xml")) << "nothing is written";
    }
    EXPECT_EQ(Join(MisreadStringTexts(GameStringEntries())), "") << "the game's own table";
}

// Every row takes the sound generated text, changes one piece of it and expects the checker to
// name that fault. The pieces are matched letter by letter, with the order of the attributes, so a
// change to the generator's wording or layout has to be made in the rows too.
TEST(StringTable, TheCheckNamesWhatATableLacks)
{
    struct Row {
        const char* name;
        std::string from;
        // Empty where the piece is simply taken out, as with the missing rx.
        std::string to;
        const char* fault;
    };
    // The numbers in the faults are the entries' places in the table, so adding or removing an
    // entry ahead of them shifts them. A row may also break a rule by position alone: moving the
    // bubble LESSON_BASICS_S2 from y 235 to 150 puts it over the belt, and moving it from x 160 to
    // 400 at a width of 310 takes its right edge from 470 to 710, over the meter or the machines.
    const Row rows[] = {
        {"a money format without its marker", ">$%s1<", ">$<", "string 6: lacks its \"%s1\" marker"},
        {"a marker nothing fills", ">+%s1 tip<", ">+%s1 tip %s2<", "string 8: \"%s2\" is never filled in"},
        {"a printf format", "id=\"MAP_LEVEL\">Level %s1<", "id=\"MAP_LEVEL\">Level %d<",
         "string 570: a \"%\" that is neither"},
        {"a percent sign in a plain text", "id=\"STATS_TOTAL\">Total<", "id=\"STATS_TOTAL\">Total %%<",
         "string 1633: shown as it stands, yet it holds"},
        {"a falling score", "score=\"750\"", "score=\"1\"", "string 662: score titles must rise strictly"},
        {"a key used twice", "id=\"BUTTON_CANCEL\"", "id=\"BUTTON_OK\"", "string 1: the key BUTTON_OK is used twice"},
        {"a restaurant without a name", ">Star Pagoda<", "><", "string 537: no text"},
        {"a layout offset missing", " rx=\"29\"", "", "string 27: needs the attribute rx"},
        {"a play button without width", " width=\"160\"", "", "string 601: needs the attribute width"},
        {"a lesson bubble without width", "id=\"LESSON_BASICS_S2\" x=\"160\" y=\"235\" width=\"310\"",
         "id=\"LESSON_BASICS_S2\" x=\"160\" y=\"235\"", "string 1649: a lesson bubble needs its \"width\""},
        {"a second variant without place", "id=\"LESSON_GRILL_S29_alt1\" x=\"160\"", "id=\"LESSON_GRILL_S29_alt1\"",
         "string 1687: a lesson bubble needs its \"x\""},
        {"a lesson bubble over the belt", "id=\"LESSON_BASICS_S2\" x=\"160\" y=\"235\"",
         "id=\"LESSON_BASICS_S2\" x=\"160\" y=\"150\"", "string 1649: the lesson bubble covers the belt"},
        {"a lesson bubble over the machines", "id=\"LESSON_BASICS_S2\" x=\"160\"", "id=\"LESSON_BASICS_S2\" x=\"400\"",
         "string 1649: the lesson bubble covers the tip meter or the machines"},
        {"a trophy without count", "id=\"TROPHY_778\" count=\"50\"", "id=\"TROPHY_778\"",
         "string 778: a counted trophy needs a \"count\""},
        {"a trophy for an unknown customer", " type=\"Sumo\"", " type=\"Wrestler\"",
         "string 846: \"type\" names no customer type: Wrestler"},
        {"a trophy for an unknown item", " first=\"Coffee\"", " first=\"Coffe\"",
         "string 858: an items-served trophy needs a \"first\" item type"},
        {"a trophy with a second marker", ">Serve %s1 customers.<", ">Serve %s1 of %s2 customers.<",
         "string 779: a trophy text may only hold \"%s1\""},
        {"a statistic of an unknown item", " type=\"Pancake\"", " type=\"Pancakes\"",
         "string 1460: \"type\" names no item type: Pancakes"},
        {"credits without their end", "<String id=\"CREDITS_LINES_END\"></String>",
         "<String id=\"CREDITS_LINES_END\" type=\"2\">More</String>", "the credits lines run into the customers"},
        {"a help page without its start", "id=\"Page3\"", "id=\"Stations3\"", "string 1778: a help page must start here"},
        {"a tip for a missing menu item", "req=\"MENU_380\"", "req=\"MENU_999\"",
         "a tip for a menu item that does not exist: MENU_999"},
        {"a level number without its at sign", "req=\"@3\"", "req=\"3\"", "a tip for a menu item that does not exist: 3"},
        {"a progress text without its leading blank", "id=\"TROPHY_PROGRESS_ITEMS\">&sp;", "id=\"TROPHY_PROGRESS_ITEMS\">",
         "string 726: reads back as \"(%s1 so far)\", not as written: \" (%s1 so far)\""},
        {"a line break written bare", "during this session.&cr;", "during this session.\n",
         "string 18: reads back as \"3D acceleration may not have worked properly during this session. If"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = StringTableText();
        // Only the first match is replaced, so a piece has to be distinct enough to hit the entry
        // whose number the fault names. That is why several rows include the id.
        const size_t at = text.find(row.from);
        // A piece that no longer occurs would leave nothing to test, and replace throws when given
        // npos as its position.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, row.from.size(), row.to);
        test::TempFolder folder("strings");
        // The faults are searched as one text, so a change that breaks further rules may report
        // more than the row asks for.
        const std::string faults = Join(CheckStringTable(folder.Write("strings.xml", text)));
        EXPECT_NE(faults.find(row.fault), std::string::npos) << faults;
    }
    // A table cut short misses the entries after the cut.
    std::string text = StringTableText();
    // Cuts right before the entry's opening tag, so that entry 1825 is the first one gone, along
    // with whatever closed the file. The tag has to occur in the table, since resize throws for a
    // length of npos.
    text.resize(text.find("<String id=\"SPARE_1825\""));
    test::TempFolder folder("strings");
    EXPECT_NE(Join(CheckStringTable(folder.Write("strings.xml", text))).find("string 1825: missing"), std::string::npos);
    // Nothing writes none.xml, and a file that cannot be loaded has to come back as a fault in the
    // list, not as an empty list that would look like a pass.
    EXPECT_NE(Join(CheckStringTable(folder.path + "none.xml")).find("does not load"), std::string::npos);
}

// Level files with the story levels in order, a mode level in between that the names skip.
std::string LevelFile(const std::vector<std::string>& ids)
{
    // The mode level stands first, so a check that counted it would move every story level one
    // place along and the matching set of files would fail.
    std::string text = "<Level id=\"Challenge Diner\" Mode=\"Challenge\" Stage=\"12\">x</Level>\n";
    for (const std::string& id : ids)
        text += "<Level id=\"" + id + "\" Stage=\"1\">x</Level>\n";
    return text;
}

TEST(StringTable, LevelNamesAreKeyedByTheLevelFilesIds)
{
    test::TempFolder folder("strings");
    const std::string table = folder.Write("strings.xml", StringTableText());
    std::vector<std::string> story = CampaignLevelIds(false);
    const std::vector<std::string> expert = CampaignLevelIds(true);
    // The expert file stays correct throughout, so the faults expected below come from Game.xml
    // alone.
    folder.Write("GameExp.xml", LevelFile(expert));

    folder.Write("Game.xml", LevelFile(story));
    EXPECT_EQ(Join(CheckStringTable(table, folder.path)), "");

    // Index 3 belongs to string 1215 + 3 = 1218. The whole output is compared, so this one wrong
    // id must not raise a second fault.
    story[3] = "Diner Lunch 9";
    folder.Write("Game.xml", LevelFile(story));
    EXPECT_EQ(Join(CheckStringTable(table, folder.path)),
              "string 1218: the level name's key is not its level's id Diner Lunch 9\n");

    // Leaves 119 levels, with the wrong id from above still among them. Only the count is expected
    // in the output: with a wrong number of levels the keys are not reported one by one.
    story.pop_back();
    folder.Write("Game.xml", LevelFile(story));
    EXPECT_EQ(Join(CheckStringTable(table, folder.path)),
              "Game.xml: 120 story levels expected for the level names\n");
}

std::string Lower(std::string text)
{
    // The cast to unsigned char matters for bytes beyond ASCII, which the README may hold: where
    // char is signed they are negative, and tolower is undefined for such values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The robot goes to a customer one way only: the player clicks it in the full meter, then clicks
// the customer (the board carries what a click picks up; letting go of the button drops nothing).
// Every text that tells the player how to send it says so, the README's too.
TEST(StringTable, EveryTextTellsTheOneWayToSendTheRobot)
{
    std::ifstream readme(test::SourceRoot() + "/README.md");
    ASSERT_TRUE(readme);
    std::stringstream whole;
    whole << readme.rdbuf();
    // The README's paragraphs, their lines joined.
    std::vector<std::string> texts;
    std::string paragraph;
    std::istringstream lines(whole.str());
    for (std::string line; std::getline(lines, line);) {
        // An empty line, a list item or a heading closes the paragraph before it, and the line
        // itself then opens the next one. The texts pushed may be empty, which does no harm, as
        // they hold none of the words looked for.
        if (line.empty() || line[0] == '-' || line[0] == '#') {
            texts.push_back(paragraph);
            paragraph.clear();
        }
        // Joining the lines lets a sentence that is wrapped between "robot" and "customer" count
        // as one text; the blank keeps the words on either side of the break apart.
        paragraph += " " + line;
    }
    // No line follows the last paragraph to close it, so it is added here.
    texts.push_back(paragraph);
    for (const StringEntry& entry : GameStringEntries())
        texts.push_back(entry.text);
    // Collected so that the test cannot pass by finding nothing: if the wording changed and no
    // text matched any more, the list of faults would be empty too.
    std::vector<std::string> telling;
    std::vector<std::string> faults;
    for (const std::string& text : texts) {
        const std::string words = Lower(text);
        // Parts of words count, so "customers" and "clicking" match as well. A text has to name
        // the robot, the customer and some way of moving it before it is judged; one that merely
        // mentions the robot is passed over.
        const bool sends = words.find("robot") != std::string::npos && words.find("customer") != std::string::npos &&
                           (words.find("click") != std::string::npos || words.find("drag") != std::string::npos ||
                            words.find("drop") != std::string::npos);
        if (!sends)
            continue;
        telling.push_back(text);
        // "Drag the robot to a customer" is a fault, and so is "Click the robot, then drop it on
        // the customer", although it says click. The words alone decide, so even a text warning
        // against dragging would be listed.
        if (words.find("drag") != std::string::npos || words.find("drop") != std::string::npos ||
            words.find("click") == std::string::npos)
            faults.push_back(text);
    }
    // The README, the lesson's step, the help page, the menu entry and its tip at least.
    EXPECT_GE(telling.size(), 5u) << testing::PrintToString(telling);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// Before the first level whose orders hold more than one entry every order pays the same, so a
// tip that bigger orders pay more must not show there.
TEST(StringTable, TheBiggerOrdersTipWaitsForTheFirstLevelWhoseOrdersDifferInSize)
{
    // Stays empty when no entry starts with the tip's words or the tip has no "req", and the
    // ASSERT below then fails.
    std::string requirement;
    for (const StringEntry& entry : GameStringEntries()) {
        if (entry.text.rfind("Bigger orders pay more", 0) != 0)
            continue;
        for (const auto& [name, value] : entry.attributes) {
            if (name == "req")
                requirement = value;
        }
    }
    ASSERT_EQ(requirement.rfind('@', 0), 0u) << "the tip has no level requirement";
    // The number after the at sign is a level's index counted from 0 across all restaurants: "@3"
    // means the fourth level.
    const int32_t firstIndex = std::stoi(requirement.substr(1));
    int32_t firstLarger = -1;
    // Stops at the first level found. Should no level have larger orders, firstLarger stays -1 and
    // the comparison at the end fails.
    for (int32_t index = 0; index < RestaurantCount * LevelsPerRestaurant && firstLarger < 0; ++index) {
        // The plan counts restaurants and levels from 1. With 15 levels to a restaurant, index 0
        // becomes restaurant 1, level 1, and index 52 becomes restaurant 52 / 15 + 1 = 4, level 52
        // % 15 + 1 = 8.
        if (PlannedMaxEntries(index / LevelsPerRestaurant + 1, index % LevelsPerRestaurant + 1, false) > 1)
            firstLarger = index;
    }
    EXPECT_EQ(firstIndex, firstLarger);
}

} // namespace
} // namespace Vorn::datagen
