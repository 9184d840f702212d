/*
 * Tests the localised string tables and the helpers that build on them: number, money and time
 * formatting, score ranks, trophy texts, ratings, case-blind comparison and caret escaping.
 * Fixture tests start from a 701-entry table written to a temporary folder and read into the
 * global LocStrings, so a test may load another table without harming the next fixture test. The
 * separator, the language define and the social first name are globals too, and are put back by
 * TearDown or by the test that changed them.
 */
#include "game/items/drawing/GameStrings.h"

#include "tests/support/TestFolders.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/msgbox/MsgBox.h"
#include "host/thread/Thread.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vorn {

// gtest finds this by argument-dependent lookup, which does not look inside an unnamed namespace,
// so it has to stay here, outside the one below.
static void PrintTo(const DualString& text, std::ostream* os)
{
    *os << '"' << text.ToNarrowString() << '"';
}

namespace {

// A string table of `count` entries "s<id>" with text "t<id>", except those given.
std::string TableText(int32_t count, const std::map<int32_t, std::string>& special)
{
    std::string xml;
    // The id is the entry's position in the file and the number the accessors take. Special
    // entries whose key is count or more are never written.
    for (int32_t id = 0; id < count; ++id) {
        const auto found = special.find(id);
        xml += found != special.end() ? found->second
                                      : "<String id=\"s" + std::to_string(id) + "\">t" + std::to_string(id) + "</String>";
        xml += "\n";
    }
    return xml;
}

// The fixture table: money formats, a separator, layout offsets, restaurants, medals, a normal
// score table of three titles and an expert one whose last thresholds repeat up to the end.
const std::map<int32_t, std::string>& FixtureEntries()
{
    // The keys matter as much as the texts, because the helpers look at fixed ids. The normal
    // ranks start at 660 and stop at 663, which has no score; the expert ranks start at 698, and
    // 700 is the last entry SetUp writes.
    static const std::map<int32_t, std::string> entries = {
        {5, "<String id=\"five\" Count=\"12\" _Word=\"abc\">t5</String>"},
        {6, "<String id=\"money\">$%s1</String>"},
        {7, "<String id=\"debt\">($%s1)</String>"},
        {8, "<String id=\"template\">100%% of %s1, %n%s2</String>"},
        {10, "<String id=\"sep\">.</String>"},
        {26, "<String id=\"round\" challengedx=\"-12\" RELAXDX=\"7\">Round</String>"},
        {27, "<String id=\"goal\" rx=\"700\">Goal</String>"},
        {530, "<String id=\"r0\">First Diner</String>"},
        {537, "<String id=\"r7\">Last Diner</String>"},
        {611, "<String id=\"m0\">Bronze</String>"},
        {613, "<String id=\"m2\">Gold</String>"},
        {660, "<String id=\"n0\" score=\"0\">Novice</String>"},
        {661, "<String id=\"n1\" score=\"100\">Cook</String>"},
        {662, "<String id=\"n2\" score=\"200\">Chef</String>"},
        {663, "<String id=\"nEnd\">end</String>"},
        {698, "<String id=\"e0\" score=\"0\">Expert</String>"},
        {699, "<String id=\"e1\" score=\"50\">Master</String>"},
        {700, "<String id=\"e2\" score=\"50\">Grand Master</String>"},
    };
    return entries;
}

class GameStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator = ThousandsSeparator;
        ThousandsSeparator = ',';
        path = folder.Write("strings.xml", TableText(701, FixtureEntries()));
        // A fatal failure here makes gtest skip the test body, so no test runs against a table
        // that did not load.
        ASSERT_TRUE(ReadLocStrings(path)) << LocStrings.GetErrorText().ToNarrowString();
    }
    void TearDown() override
    {
        ThousandsSeparator = savedSeparator;
        SetLanguageDefine("");
    }

    test::TempFolder folder {"strings"};
    std::string path;
    uint16_t savedSeparator = 0;
};

TEST_F(GameStringsTest, AccessorsReadTextsKeysAndAttributes)
{
    EXPECT_EQ(GetLocString(4), DualString("t4"));
    EXPECT_EQ(GetLocStringName(6), "money");
    EXPECT_EQ(&GetLocalizer(), &LocStrings);
    // The table holds ids 0 to 700, so 701 is the first one past it. The default of -3 proves that
    // the caller's value comes back and not a plain 0.
    for (const int32_t outside : {-1, 701, INT_MAX}) {
        EXPECT_TRUE(GetLocString(outside).Empty()) << outside;
        EXPECT_EQ(GetLocStringName(outside), "") << outside;
        EXPECT_EQ(GetLocStringAttrInt(outside, "count", -3), -3) << outside;
    }
    EXPECT_EQ(GetLocStringAttrInt(5, "COUNT", 0), 12);
    EXPECT_EQ(GetLocStringAttrIntC(5, "count", 0), 12);
    EXPECT_EQ(GetLocStringAttrIntC(5, "missing", 9), 9);
    // A null name is treated like a missing attribute and gives the default.
    EXPECT_EQ(GetLocStringAttrIntC(5, nullptr, 9), 9);
    // Stored as _Word, so the leading underscore is not part of the name asked for.
    EXPECT_EQ(GetLocStringAttr(5, "word"), "abc");
    EXPECT_EQ(GetLocStringAttrCopy(5, "WORD"), "abc");
    EXPECT_EQ(GetLocStringAttrCopy(4, "word"), "");
}

// Entry 8 contains %n, which printf would take as a pointer to write through, so a loaded text
// must never become a format string.
TEST_F(GameStringsTest, TextsAreTemplatesNeverPrintfFormats)
{
    // "%%" is a percent sign; any other "%" sequence but a marker is dropped, never read as a
    // printf conversion.
    EXPECT_EQ(FormatLocString(8, "you", "!"), DualString("100% of you, %!"));
    EXPECT_EQ(FormatLocString(6, "5"), DualString("$5"));
    EXPECT_TRUE(FormatLocString(9999, "5").Empty());
}

TEST_F(GameStringsTest, LayoutOffsetsComeFromTheLoadedTable)
{
    EXPECT_EQ(LocChallengeDx, -12);
    EXPECT_EQ(LocRelaxDx, 7);
    EXPECT_EQ(LocRx, 700);
    // With 30 entries the table still has ids 26 and 27 but without the attributes, so a reload
    // has to reset the offsets and not keep the previous ones.
    const std::string bare = folder.Write("bare.xml", TableText(30, {}));
    ASSERT_TRUE(ReadLocStrings(bare));
    EXPECT_EQ(LocChallengeDx, 0);
    EXPECT_EQ(LocRelaxDx, 0);
    EXPECT_EQ(LocRx, 0);
}

TEST_F(GameStringsTest, NumbersCarryTheSeparatorAndTheMoneyFormats)
{
    struct Row {
        int32_t value;
        bool money;
        const char* expected;
    };
    // INT_MIN has no positive counterpart in int32_t, so its digits cannot be had by simply
    // negating the value. Money uses entry 6 from zero up and entry 7 below zero, where
    // parentheses replace the minus sign: -1 becomes ($1).
    static const Row rows[] = {
        {0, false, "0"},
        {999, false, "999"},
        {1000, false, "1,000"},
        {-1234567, false, "-1,234,567"},
        {INT_MAX, false, "2,147,483,647"},
        {INT_MIN, false, "-2,147,483,648"},
        {0, true, "$0"},
        {1234, true, "$1,234"},
        {-1, true, "($1)"},
        {INT_MIN, true, "($2,147,483,648)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatNumber(row.value, row.money), DualString(row.expected)) << row.value << " " << row.money;
    ThousandsSeparator = '.';
    EXPECT_EQ(FormatNumber(-1234567, false), DualString("-1.234.567"));
    // Zero means that digits are not grouped at all.
    ThousandsSeparator = 0;
    EXPECT_EQ(FormatNumber(1234567, true), DualString("$1234567"));
    EXPECT_EQ(PrependChar('x', "yz"), DualString("xyz"));
}

TEST(GameStrings, TimesReadAsMinutesOrHours)
{
    struct Row {
        int32_t hundredths;
        const char* expected;
    };
    // Fractions of a second are dropped: 5999 is 59.99 seconds and reads 0:59. Hours appear from
    // 360000 on; INT_MAX is 21474836 whole seconds, or 5965 hours, 13 minutes and 56 seconds.
    // Negative times read as zero.
    static const Row rows[] = {
        {0, "0:00"},        {99, "0:00"},        {5999, "0:59"},   {6000, "1:00"},
        {359999, "59:59"},  {360000, "1:00:00"}, {365000, "1:00:50"}, {INT_MAX, "5965:13:56"},
        {-500, "0:00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatTimeHundredths(row.hundredths), DualString(row.expected)) << row.hundredths;
}

TEST_F(GameStringsTest, ScoreRanksWalkTheirTableAndStopAtItsEnd)
{
    struct Row {
        const char* name;
        bool expert;
        int32_t score;
        const char* title;
        int32_t next;
        const char* previousTitle;
        int32_t previousThreshold;
        int32_t reached;
    };
    // A score of 150 has passed 100 but not 200, so the title is Cook, next is 200 and the
    // previous rank is Novice at 0. A score below the first threshold still gets the first title,
    // and next is -1 on the last rank.
    static const Row rows[] = {
        {"below the first threshold", false, -5, "Novice", 100, "", 0, 0},
        {"between", false, 150, "Cook", 200, "Novice", 0, 100},
        {"on the last", false, 200, "Chef", -1, "Cook", 100, 200},
        {"far above", false, 1000000000, "Chef", -1, "Cook", 100, 200},
        {"expert start", true, 10, "Expert", 50, "", 0, 0},
        // Repeated thresholds and the end of the string table end the walk.
        {"expert repeated thresholds", true, 60, "Grand Master", -1, "Master", 50, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Start values that no row expects, so an output the call leaves unwritten fails the
        // checks.
        int32_t next = 7;
        DualString previousTitle = "unset";
        int32_t previousThreshold = 7;
        int32_t reached = 7;
        EXPECT_EQ(GetScoreRank(row.expert, row.score, &next, &previousTitle, &previousThreshold, &reached),
                  DualString(row.title));
        EXPECT_EQ(next, row.next);
        EXPECT_EQ(previousTitle, DualString(row.previousTitle));
        EXPECT_EQ(previousThreshold, row.previousThreshold);
        EXPECT_EQ(reached, row.reached);
    }
    EXPECT_EQ(GetScoreRank(false, 150), DualString("Cook"));
}

TEST_F(GameStringsTest, AScoreTableOfUnmarkedEntriesEndsAtOnce)
{
    // No entry after the first has a score: a walk that went on while 0 >= 0 would never end.
    const std::string unmarked = folder.Write("unmarked.xml", TableText(700, {{660, "<String id=\"a\" score=\"0\">A</String>"}}));
    ASSERT_TRUE(ReadLocStrings(unmarked));
    int32_t next = 0;
    EXPECT_EQ(GetScoreRank(false, 500, &next), DualString("A"));
    EXPECT_EQ(next, -1);
    EXPECT_EQ(GetScoreRank(true, 500, &next), DualString("t698"));
}

TEST_F(GameStringsTest, RestaurantAndMedalNamesStayInTheirRanges)
{
    // Restaurants are entries 530 to 537 and medals 611 to 613. The entries on either side exist
    // and have texts such as t538, so the empty results come from a range check and not from a
    // missing id.
    EXPECT_EQ(GetRestaurantName(0), DualString("First Diner"));
    EXPECT_EQ(GetRestaurantName(7), DualString("Last Diner"));
    EXPECT_TRUE(GetRestaurantName(8).Empty());
    EXPECT_TRUE(GetRestaurantName(-1).Empty());
    EXPECT_EQ(GetMedalName(0), DualString("Bronze"));
    EXPECT_EQ(GetMedalName(2), DualString("Gold"));
    EXPECT_TRUE(GetMedalName(-1).Empty());
    EXPECT_TRUE(GetMedalName(3).Empty());
}

TEST_F(GameStringsTest, LanguageDefinesPickTheVariantOfTheirLanguage)
{
    const std::string variants = folder.Write(
        "variants.xml", "<String id=\"hello\">Hello</String>\n<String id=\"@fr\">Bonjour</String>\n");
    // The define is set before the read, and the table is read again after each change. The @fr
    // entry replaces the text of the entry before it, so both variants share id 0.
    SetLanguageDefine("fr");
    ASSERT_TRUE(ReadLocStrings(variants));
    EXPECT_EQ(GetLocString(0), DualString("Bonjour"));
    SetLanguageDefine("");
    ASSERT_TRUE(ReadLocStrings(variants));
    EXPECT_EQ(GetLocString(0), DualString("Hello"));
}

TEST_F(GameStringsTest, AFailedReadKeepsTheErrorText)
{
    EXPECT_FALSE(ReadLocStrings(folder.path + "missing.xml"));
    EXPECT_FALSE(LocStrings.GetErrorText().Empty());
    const std::string broken = folder.Write("broken.xml", "<String id=\"a\">a</String>\n<Other/>\n");
    EXPECT_FALSE(ReadLocStrings(broken));
    EXPECT_NE(LocStrings.GetErrorText().ToNarrowString().find("Unexpected Element."), std::string::npos);
    // Without an application there is nobody to end the program.
    EXPECT_FALSE(LoadLocStrings(broken));
}

// Sends the text of a message box to stderr and returns at once, because the exit test below
// matches the stderr output and nobody is there to press a button.
class BoxPrintingPlatform : public Platform {
public:
    explicit BoxPrintingPlatform(VornAppBase* application) : Platform(application) {}
    int32_t MessageBox(const DualString& text, const DualString& /*caption*/, int32_t /*flags*/,
                       bool /*ownedByMainWindow*/) override
    {
        std::fprintf(stderr, "box: %s\n", text.ToNarrowString().c_str());
        return 0;
    }
    uint32_t GetCurrentThreadId() override { return host::GetCurrentThreadId(); }
};

class QuietApp : public VornAppBase {
public:
    QuietApp() { platform = std::make_unique<BoxPrintingPlatform>(this); }
};

TEST_F(GameStringsTest, AStringTableThatDoesNotLoadEndsTheGameWithCodeOne)
{
    const std::string broken = folder.Write("broken.xml", "<String id=\"a\">a</String>\n<Other/>\n");
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    QuietApp app;
    // EXPECT_EXIT runs the call in a child process, so the exit leaves this test running. The
    // existing application is what turns the failed load into an exit: without one the same call
    // returns false.
    EXPECT_EXIT(LoadLocStrings(broken), ::testing::ExitedWithCode(1), "Unexpected Element");
    EXPECT_TRUE(LoadLocStrings(path));
}

TEST(GameStrings, TrophyTextsFillInTheSocialFirstName)
{
    // Preset, so that the empty results show the outputs being cleared. This check has to come
    // before the trophy table is loaded.
    DualString name = "old";
    DualString description = "old";
    GetTrophyTexts(0, name, description);
    EXPECT_TRUE(name.Empty());
    EXPECT_TRUE(description.Empty());

    test::TempFolder folder("trophies");
    const std::string file = folder.Write("trophies.xml", "<String id=\"t0\">Chef %s1!</String>\n"
                                                          "<String id=\"d0\">Served by %s1.</String>\n");
    ASSERT_TRUE(TrophyStrings.LoadFile(file, false));
    // No social name is set yet, so the marker %s1 is replaced by nothing and the rest of the text
    // stays.
    GetTrophyTexts(0, name, description);
    EXPECT_EQ(name, DualString("Chef !"));
    EXPECT_EQ(description, DualString("Served by ."));
    SocialFirstName = "Ann";
    GetTrophyTexts(0, name, description);
    SocialFirstName.Clear();
    EXPECT_EQ(name, DualString("Chef Ann!"));
    EXPECT_EQ(description, DualString("Served by Ann."));
    // The name still holds Chef Ann! from the last call, so an empty result proves that an index
    // out of range clears it.
    GetTrophyTexts(INT_MAX, name, description);
    EXPECT_TRUE(name.Empty());
    GetTrophyTexts(-1, name, description);
    EXPECT_TRUE(description.Empty());
}

TEST(GameStrings, RatingsShowFiveOnlyForAnExactFive)
{
    struct Row {
        int32_t a;
        int32_t b;
        float expected;
    };
    // Only a quotient of exactly five shows as 5: 15 / 3 does, while 16 / 3 is about 5.33 and is
    // held at 4.9999. Division by zero gives 0. There is no lower limit, as the INT_MIN row shows.
    static const Row rows[] = {
        {14, 3, 4.6666665f}, {15, 3, 5.0f}, {16, 3, 4.9999f}, {3, 0, 0.0f},
        {0, 4, 0.0f},        {-5, -1, 5.0f}, {INT_MAX, 1, 4.9999f}, {INT_MIN, 1, static_cast<float>(INT_MIN)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RatingOutOfFive(row.a, row.b), row.expected) << row.a << " / " << row.b;
}

TEST(GameStrings, CaseInsensitiveComparisons)
{
    struct Row {
        const char* a;
        const char* b;
        bool equal;
    };
    static const Row rows[] = {
        {"Sumo", "sUMO", true}, {"", "", true},          {"Sumo", "Sumos", false},
        {"a", "b", false},      {nullptr, nullptr, true}, {"a", nullptr, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StrEqualNoCase(row.a, row.b), row.equal) << (row.a ? row.a : "null") << " " << (row.b ? row.b : "null");
    // In plain byte order B comes before a, so this holds only when case is ignored.
    EXPECT_TRUE(StringLessNoCase("apple", "Banana"));
    EXPECT_FALSE(StringLessNoCase("Banana", "apple"));
    // Texts that differ only in case are equal, so this one is not less; a sorted container needs
    // that to treat them as one key.
    EXPECT_FALSE(StringLessNoCase("APPLE", "apple"));
}

TEST(GameStrings, CaretsOfUserTextAreEscapedForColourCodes)
{
    // Each caret is doubled, adjacent ones too: the four in the input become eight.
    EXPECT_EQ(EscapeColourCodes("a^FF0000^b^^"), DualString("a^^FF0000^^b^^^^"));
    EXPECT_EQ(EscapeColourCodes("plain"), DualString("plain"));
    EXPECT_TRUE(EscapeColourCodes("").Empty());
}

} // namespace
} // namespace Vorn
