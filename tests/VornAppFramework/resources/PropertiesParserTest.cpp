/*
 * Feeds small XML texts to PropertiesParser and checks what arrives in the application's string,
 * boolean, integer and double tables, or which error text comes back. The fixture's Parse turns a
 * text into a Buffer, runs a new parser on it and keeps the error; the parser writes straight into
 * the fixture's app, where the tests look the values up. Within one test the tables therefore
 * build up over several Parse calls, while each test starts with a new app. Failures stop at the
 * first error, and what was stored before it depends on the kind of error.
 */
#include "VornAppFramework/resources/PropertiesParser.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/resources/Buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

// Takes the length from the string, not from a terminator, so the bytes reach the buffer exactly
// as written, invalid UTF-8 included.
Buffer BufferOf(const std::string& text)
{
    Buffer buffer;
    buffer.FromBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    return buffer;
}

// The application's tables before any file: the constructor's default texts only.
class PropertiesParserTest : public testing::Test {
protected:
    bool Parse(const std::string& text)
    {
        // The parser lives only for this call, so its error text is copied into the fixture before
        // it goes.
        PropertiesParser parser(&app);
        const bool ok = parser.ParseFromBuffer(BufferOf(text));
        error = parser.GetErrorText();
        return ok;
    }

    VornAppBase app;
    DualString error;
};

TEST_F(PropertiesParserTest, FillsTheFourTables)
{
    // Starts with a UTF-8 byte order mark, which must not count as text at the top level. The
    // values vary in letter case and in surrounding spaces, and two Properties sections follow
    // each other, so the second must add to the tables instead of replacing them.
    const std::string file = "\xEF\xBB\xBF"
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<!-- two sections, both read -->\n"
                             "<Properties>\n"
                             "  <String id=\"Title\">  Quorvane   Crumb &amp; Kettle  </String>\n"
                             "  <String id=\"Title\">Later wins</String>\n"
                             "  <String id=\"Wide\">caf\xC3\xA9 \xE4\xB8\xAD</String>\n"
                             "  <String id=\"Empty\"/>\n"
                             "  <String>no id</String>\n"
                             "  <Boolean id=\"Yes\">Yes</Boolean>\n"
                             "  <Boolean id=\"Off\"> off </Boolean>\n"
                             "  <Boolean id=\"One\">1</Boolean>\n"
                             "</Properties>\n"
                             "<Properties>\n"
                             "  <Integer id=\"Hex\">0x10</Integer>\n"
                             "  <Integer id=\"Negative\"> -42 </Integer>\n"
                             "  <Double id=\"Speed\">-1.25</Double>\n"
                             "  <Double id=\"Whole\">3</Double>\n"
                             "</Properties>\n";
    ASSERT_TRUE(Parse(file)) << error.ToNarrowString();
    EXPECT_TRUE(error.Empty());

    // A repeated id overwrites the earlier entry.
    EXPECT_EQ(app.GetString("Title", ""), "Later wins");
    // Built from code units to compare with the decoded bytes: C3 A9 is U+00E9, and E4 B8 AD is
    // U+4E2D.
    DualString wide("caf");
    wide.AppendChar(0xE9);
    wide.AppendChar(' ');
    wide.AppendChar(0x4E2D);
    EXPECT_EQ(app.GetString("Wide", ""), wide);
    // The count proves that an entry with no text is stored; the lookup then returns that empty
    // text and not the default "x".
    EXPECT_EQ(app.stringProps.count("Empty"), 1u);
    EXPECT_EQ(app.GetString("Empty", "x"), "");
    // An entry without an id is filed under the empty key.
    EXPECT_EQ(app.GetString("", "x"), "no id");
    EXPECT_TRUE(app.GetBoolean("Yes", false));
    EXPECT_FALSE(app.GetBoolean("Off", true));
    EXPECT_TRUE(app.GetBoolean("One", false));
    EXPECT_EQ(app.GetInteger("Hex", 0), 16);
    EXPECT_EQ(app.GetInteger("Negative", 0), -42);
    // -1.25 has an exact binary form, so comparing with equality holds.
    EXPECT_EQ(app.doubleProps.at("Speed"), -1.25);
    EXPECT_EQ(app.doubleProps.at("Whole"), 3.0);
    // The defaults not named in the file are still there.
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "OK");
}

TEST_F(PropertiesParserTest, EntitiesAreDecodedInValues)
{
    // The entities are needed here: a bare '>' in a value is an error, as the table of errors
    // below shows.
    ASSERT_TRUE(Parse("<Properties><String id=\"Sign\">a &gt; b &lt; c</String></Properties>"));
    EXPECT_EQ(app.GetString("Sign", ""), "a > b < c");
}

TEST_F(PropertiesParserTest, ALastSectionWithoutItsEndIsAccepted)
{
    // Only the section's own end may be missing. Input that stops inside a tag still fails with
    // "Unexpected End of File".
    EXPECT_TRUE(Parse("<Properties><String id=\"a\">x</String>"));
    EXPECT_EQ(app.GetString("a", ""), "x");
}

TEST_F(PropertiesParserTest, ErrorsGiveTheFirstMessageAndItsLine)
{
    struct Row {
        const char* name;
        std::string file;
        const char* error;
    };
    static const Row rows[] = {
        { "boolean", "<Properties><Boolean id=\"b\">y</Boolean></Properties>", "Invalid Boolean Value: 'Y' on Line 1" },
        { "integer with a letter", "<Properties><Integer id=\"i\">12a</Integer></Properties>",
          "Invalid Integer Value: '12a' on Line 1" },
        { "empty integer", "<Properties><Integer id=\"i\"/></Properties>", "Invalid Integer Value: '' on Line 1" },
        { "double", "<Properties><Double id=\"d\">1.5x</Double></Properties>", "Invalid Double Value: '1.5x' on Line 1" },
        { "unknown section", "<Settings/>", "Invalid Section 'Settings' on Line 1" },
        { "unknown entry", "<Properties><Float id=\"f\">1</Float></Properties>", "Invalid Section 'Float' on Line 1" },
        { "text at the top", "loose<Properties/>", "Element Not Expected 'loose' on Line 1" },
        { "text in a section", "<Properties>loose</Properties>", "Element Not Expected 'loose' on Line 1" },
        { "child in an entry", "<Properties><String id=\"s\"><b/></String></Properties>",
          "Unexpected Section: 'b' on Line 1" },
        { "reader error", "<Properties><String id=\"s\">a > b</String></Properties>", "Unexpected '>' on Line 1" },
        { "mismatched end", "<Properties><String id=\"s\">x</Str></Properties>",
          "End 'Str' Doesn't Match Start 'String' on Line 1" },
        { "end of file in a tag", "<Properties><String id=", "Unexpected End of File on Line 1" },
        { "line of the entry", "<Properties>\n  <Boolean id=\"a\">yes</Boolean>\n  <Boolean id=\"b\">maybe</Boolean>\n",
          "Invalid Boolean Value: 'MAYBE' on Line 3" },
        { "invalid UTF-8", "<Properties>\n<String id=\"s\">caf\xE9</String></Properties>", "Illegal Character on Line 2" },
    };
    // The rows share one app, so valid entries of earlier rows stay in its tables; only the result
    // and the error text are compared.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Parse(row.file));
        EXPECT_EQ(error.ToNarrowString(), row.error);
    }
}

TEST_F(PropertiesParserTest, EntriesBeforeAnErrorStay)
{
    // Entries are stored as they are read and not rolled back. The bad integer ends the parse, so
    // "kept" is in the table, "n" never gets a value and "after" is not reached.
    EXPECT_FALSE(Parse("<Properties><String id=\"kept\">x</String><Integer id=\"n\">z</Integer>"
                       "<String id=\"after\">y</String></Properties>"));
    EXPECT_EQ(app.GetString("kept", ""), "x");
    EXPECT_EQ(app.stringProps.count("after"), 0u);
    EXPECT_EQ(app.intProps.count("n"), 0u);
}

TEST_F(PropertiesParserTest, BytesThatAreNotUTF8StoreNothing)
{
    // The decoder would stop at the bad byte; nothing before it may pass as a complete file.
    EXPECT_FALSE(Parse("<Properties><String id=\"a\">x</String>\xFF<String id=\"b\">y</String></Properties>"));
    // Unlike a bad value, a bad byte rejects the whole input: "a" is complete and stands before
    // the 0xFF, yet it is not stored.
    EXPECT_EQ(app.stringProps.count("a"), 0u);
}

TEST_F(PropertiesParserTest, ANewParseStartsWithoutTheOldError)
{
    // One parser is used twice here, which the fixture's Parse never does, so a leftover error
    // from the first run would show in the second.
    PropertiesParser parser(&app);
    EXPECT_FALSE(parser.ParseFromBuffer(BufferOf("<Bad/>")));
    EXPECT_TRUE(parser.ParseFromBuffer(BufferOf("<Properties><Boolean id=\"b\">on</Boolean></Properties>")));
    EXPECT_TRUE(parser.GetErrorText().Empty());
    EXPECT_TRUE(app.GetBoolean("b", false));
}

TEST_F(PropertiesParserTest, EmptyInputIsAnEmptyFile)
{
    // No Properties section is required; a lone byte order mark counts as empty too.
    EXPECT_TRUE(Parse(""));
    EXPECT_TRUE(Parse("\xEF\xBB\xBF"));
}

} // namespace
} // namespace Vorn
