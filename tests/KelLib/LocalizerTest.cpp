/*
 * Loads small string tables from a temporary folder into a Localizer and checks the texts, names,
 * extra attributes and errors that come out. The fixture's Load writes the file, reads it into the
 * test's one table and hands back the error text, so calling it twice shows what a reload drops.
 * Defines are added before the load they should affect. The marker formatting is checked last,
 * through a static function that needs no file.
 */
#include "KelLib/Localizer.h"

#include "tests/support/TestFolders.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Vorn {

namespace {

class LocalizerFiles : public ::testing::Test {
protected:
    // Loads a string table with that text; the error text, empty on success.
    std::string Load(const std::string& text, const char* name = "strings.xml")
    {
        const std::string path = folder.Write(name, text);
        const bool ok = table.LoadFile(path, false);
        // Return value and error flag must agree. This has to be an EXPECT: GoogleTest's ASSERT
        // macros return without a value and do not compile in a function returning a string.
        EXPECT_EQ(ok, !table.HadError());
        return table.GetErrorText().ToNarrowString();
    }

    test::TempFolder folder;
    Localizer table;
};

TEST_F(LocalizerFiles, LoadsAGeneratedTableOf2000Strings)
{
    struct Expected {
        std::string text;
        std::string name;
        // Matches the default passed to GetExtraInt below, so entries without the attribute
        // compare equal; entry 0 carries a real width of 0.
        int width = -1;
        std::string note;
    };
    std::vector<Expected> expected;
    std::string xml;
    for (int group = 0; group < 10; ++group) {
        xml += "<Group id=\"g" + std::to_string(group) + "\">\n";
        std::string prefix;
        // Only odd groups set a prefix, so even ones show that it ends with its group: entry 200
        // is odd1_s200, entry 400 plain s400.
        if (group % 2 == 1) {
            prefix = "odd" + std::to_string(group) + "_";
            xml += "<DefVals prefix=\"" + prefix + "\"/>\n";
        }
        for (int k = 0; k < 200; ++k) {
            const int index = static_cast<int>(expected.size());
            const std::string number = std::to_string(index);
            // An id of "!" takes the running index as its name, after any prefix: entry 3 is named
            // 3, entry 206 odd1_206.
            const bool anonymous = index % 7 == 3;
            Expected entry;
            entry.text = "Text " + number + " with   runs & %s1";
            entry.name = prefix + (anonymous ? number : "s" + number);
            std::string attributes;
            if (index % 10 == 0) {
                attributes = " _Width=\"" + number + "\" Note=\"n" + number + "\"";
                entry.width = index;
                entry.note = "n" + number;
            }
            xml += "<String id=\"" + std::string(anonymous ? "!" : "s" + number) + "\"" + attributes + ">Text "
                   + number + " with   runs &amp; %s1</String>\n";
            if (index % 50 == 1) {
                // A variant for a define that is set: it replaces the entry, keeping its name.
                xml += "<String id=\"@Hard\">Hard " + number + "</String>\n";
                // The variant takes no index of its own, so only one entry is pushed. Entry 101 is
                // both anonymous and replaced: its text is "Hard 101", its name stays 101.
                entry.text = "Hard " + number;
            }
            // Easy is never defined, so this variant must change neither the entry before it nor
            // the numbering after it.
            if (index % 50 == 2)
                xml += "<String id=\"@Easy\">Easy " + number + "</String>\n";
            expected.push_back(entry);
        }
        xml += "</Group>\n";
    }

    table.AddDefine("Hard");
    ASSERT_EQ(Load(xml), "");
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        SCOPED_TRACE(i);
        const Expected& entry = expected[static_cast<size_t>(i)];
        EXPECT_EQ(table.GetText(i), entry.text.c_str());
        EXPECT_EQ(table.GetName(i), entry.name);
        EXPECT_EQ(table.GetExtraInt(i, "width", -1), entry.width);
        EXPECT_EQ(table.GetExtraString(i, "NOTE"), entry.note);
    }
    EXPECT_EQ(table.GetText(2000), "");
    EXPECT_EQ(table.GetName(2000), "");
    EXPECT_EQ(table.GetText(-1), "");

    DualString formatted;
    table.Format(formatted, 5, "you");
    EXPECT_EQ(formatted, "Text 5 with   runs & you");
}

TEST_F(LocalizerFiles, VariantsReplaceTheEntryBefore)
{
    const std::string file = "<DefVals prefix=\"p_\"/>\n"
                             "<String id=\"a\">plain a</String>\n"
                             "<String id=\"@Big\">big a</String>\n"
                             "<String id=\"b\">plain b</String>\n";
    ASSERT_EQ(Load(file), "");
    EXPECT_EQ(table.GetText(0), "plain a");
    EXPECT_EQ(table.GetText(1), "plain b");

    table.AddDefine("Big");
    // The second load starts the table over: had it appended, index 0 would still read "plain a"
    // and index 2 would not be empty.
    ASSERT_EQ(Load(file), "");
    EXPECT_EQ(table.GetText(0), "big a");
    EXPECT_EQ(table.GetName(0), "p_a");
    EXPECT_EQ(table.GetText(1), "plain b");
    EXPECT_EQ(table.GetText(2), "");
}

TEST_F(LocalizerFiles, PrefixesAndNames)
{
    ASSERT_EQ(Load("<DefVals prefix=\"menu_\"/>\n"
                   "<String id=\"start\">Start</String>\n"
                   "<String id=\"!\">anonymous</String>\n"
                   "<String id=\"empty\"/>\n"
                   "<Group id=\"g\">\n"
                   "<String id=\"in\">in group</String>\n"
                   "<DefVals/>\n"
                   "<String id=\"!\">x</String>\n"
                   "</Group>\n"),
              "");
    // Opening the group drops menu_, so "in" stands bare; the anonymous strings at indices 1 and 4
    // are named by their index.
    const char* names[] = { "menu_start", "menu_1", "menu_empty", "in", "4" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.GetName(i), names[i]) << i;
    EXPECT_EQ(table.GetText(2), "");

    // A reload starts without the prefix the previous load ended with.
    ASSERT_EQ(Load("<DefVals prefix=\"old_\"/><String id=\"a\">a</String>", "first.xml"), "");
    ASSERT_EQ(Load("<String id=\"b\">b</String>", "second.xml"), "");
    EXPECT_EQ(table.GetName(0), "b");
    EXPECT_EQ(table.GetText(1), "");
}

TEST_F(LocalizerFiles, TextKeepsRunsOfBlanks)
{
    ASSERT_EQ(Load("<String id=\"a\">  three   spaces\nand\n\n  a line  </String>"), "");
    // Blanks at both ends go and runs within a line stay, but a run holding line breaks shrinks to
    // one blank.
    EXPECT_EQ(table.GetText(0), "three   spaces and a line");
}

TEST_F(LocalizerFiles, Extras)
{
    ASSERT_EQ(Load("<String id=\"a\" _Count=\" -12abc\" word=\"abc\" huge=\"99999999999\" ID2=\"7\">a</String>"
                   "<String id=\"b\">b</String>"),
              "");
    struct Row {
        int index;
        const char* name;
        int number;
        const char* text;
    };
    // Names match in any case and without the file's leading underscore, so "_count" finds
    // nothing. Numbers skip leading blanks and stop at the first non-digit, giving -12; text
    // without digits gives 0, not the default, and a value too large gives INT_MAX. The id is no
    // extra, and indices 2 and -1 lie outside the table.
    static const Row rows[] = {
        { 0, "count", -12, " -12abc" },
        { 0, "COUNT", -12, " -12abc" },
        { 0, "_count", -99, "" },
        { 0, "word", 0, "abc" },
        { 0, "huge", INT_MAX, "99999999999" },
        { 0, "id2", 7, "7" },
        { 0, "id", -99, "" },
        { 1, "count", -99, "" },
        { 2, "count", -99, "" },
        { -1, "count", -99, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.name);
        EXPECT_EQ(table.GetExtraInt(row.index, row.name, -99), row.number);
        EXPECT_EQ(table.GetExtraString(row.index, row.name), row.text);
    }
}

TEST_F(LocalizerFiles, Errors)
{
    struct Row {
        const char* name;
        const char* file;
        const char* error;
    };
    static const Row rows[] = {
        { "group in a group", "<Group id=\"a\">\n<Group id=\"b\">", "Already in group." },
        { "unknown element", "<String id=\"a\">a</String>\n<Other/>", "Unexpected Element." },
        { "text at the top", "<String id=\"a\">a</String>\nloose<x/>", "Unexpected Element." },
        { "XML declaration", "<?xml version=\"1.0\"?>", "Unexpected Element." },
        { "element inside a string", "<String id=\"a\"><b/></String>", "Unexpected Element." },
        { "element inside a skipped variant", "<String id=\"a\">a</String>\n<String id=\"@No\"><b/></String>",
          "Unexpected Element." },
        { "variant first", "<String id=\"@Yes\">x</String>", "Def cannot be the first string." },
        { "string without id", "<String id=\"a\">a</String>\n<String>x</String>", "id parameter required" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one table, so defines are set afresh. @Yes would apply but has no entry
        // before it to replace; @No is skipped, yet an element inside it is still an error.
        table.ClearDefines();
        table.AddDefine("Yes");
        const std::string error = Load(row.file);
        // Cuts off the file and line that follow the message in brackets; without a bracket, find
        // gives npos and the whole text is compared.
        EXPECT_EQ(error.substr(0, error.find(" (")), row.error);
        EXPECT_NE(error.find("strings.xml:"), std::string::npos) << error;
    }
    // Entries read before the error stay.
    EXPECT_EQ(table.GetText(0), "a");
}

TEST_F(LocalizerFiles, EndTagOutsideAGroup)
{
    // Only a binary cache can hold an end the text reader would refuse: version 1, one end record.
    const std::string path = folder.Write("strings.xml.bin", std::string("\x01\x00\x00\x00\x02", 5));
    // No strings.xml is written, so only the cache beside it can be read, and the error names the
    // cache instead of the path passed in.
    EXPECT_FALSE(table.LoadFile(folder.path + "strings.xml", false));
    EXPECT_EQ(table.GetErrorText(), ("Unexpected end tag. (" + path + ":1)").c_str());
}

TEST(Localizer, FormatsNumberedMarkers)
{
    struct Row {
        const char* text;
        const char* expected;
    };
    // Digits 1 to 4 pick an argument; %s5, %s9 and "%s:" vanish whole. Before a blank, Z, 0 or the
    // end, %s takes the first argument and the next character stays. A percent sign before d, x or
    // another percent sign yields one percent sign and swallows that character; at the end it
    // stays.
    static const Row rows[] = {
        { "%s2 before %s1", "B before A" },
        { "%s3%s4", "CD" },
        { "%s then", "A then" },
        { "%sZ", "AZ" },
        { "end %s", "end A" },
        { "100%%", "100%" },
        { "%d%x", "%%" },
        { "end%", "end%" },
        { "[%s5%s9%s:]", "[]" },
        { "%s0", "A0" },
        { "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Localizer::FormatText(row.text, "A", "B", "C", "D"), row.expected);
    }

    // Wide arguments stay wide, and the output may be the text itself.
    DualString wide("x");
    wide.AppendChar(0x416);
    DualString text("<%s1>");
    Localizer::FormatText(text, text, wide);
    // The marker expands to x and the wide character between the two brackets: length 4, wide one
    // at index 2. The ASSERT keeps CharAt from reading a shorter text.
    ASSERT_EQ(text.Length(), 4);
    EXPECT_EQ(text.CharAt(2), 0x416);
    // Missing arguments are empty.
    EXPECT_EQ(Localizer::FormatText("[%s2]", "A"), "[]");
}

} // namespace
} // namespace Vorn
