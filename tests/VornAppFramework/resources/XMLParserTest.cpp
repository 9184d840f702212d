/*
 * Checks an XML pull parser, its element type and its attribute container, mostly by comparing
 * results with expected text. Parsed elements are flattened into one readable string, so a table
 * row needs just a document and the stream it should give. Short documents are read from a string
 * and from files, with the character-by-character reading as the reference for the faster ones,
 * and a long generated document repeats this across block boundaries. The attribute container is
 * compared with std::map, which supplies the expected order and values.
 */
#include "VornAppFramework/resources/XMLParser.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// Printable form of one character: itself when plain ASCII, else its code in angle brackets.
void AppendShown(std::string& out, int ch)
{
    // Angle brackets are coded although they are plain ASCII, so a bracket in the result can only
    // belong to a code: a literal '<' comes out as "<3C>".
    if (ch >= 0x20 && ch < 0x7F && ch != '<' && ch != '>') {
        out.push_back(static_cast<char>(ch));
        return;
    }
    // Sixteen bytes are enough for two brackets, the eight hex digits of a 32-bit value and the
    // terminator.
    char code[16];
    std::snprintf(code, sizeof code, "<%X>", static_cast<unsigned>(ch));
    out += code;
}

// Keeps the full code of a wide character, so 0x2013 gives "<2013>". The std::string overload
// works on bytes and never prints more than two hex digits.
std::string Shown(const DualString& text)
{
    std::string out;
    for (int i = 0; i < text.Length(); ++i)
        AppendShown(out, text.CharAt(i));
    return out;
}

std::string Shown(const std::string& text)
{
    std::string out;
    // Without the cast to unsigned char, a byte such as 0xE9 would be negative where char is
    // signed and would print as "<FFFFFFE9>".
    for (char ch : text)
        AppendShown(out, static_cast<unsigned char>(ch));
    return out;
}

// "S:name{a=1,b=2}", "E:name", "T:text", "I:instruction".
std::string Render(const XMLElement& element)
{
    // The type value is the index into this string: 1 gives 'S', 2 gives 'E', 3 gives 'T', 4 gives
    // 'I'. A value outside 0 to 5 gives '#' instead of reading past the letters.
    static const char Kinds[] = "?SETIC";
    std::string out(1, element.type >= 0 && element.type <= 5 ? Kinds[element.type] : '#');
    out += ":" + Shown(element.value);
    if (!element.attributes.empty()) {
        out += "{";
        bool first = true;
        // Attributes come out in the container's own order, which is by name, not in the order of
        // the document. Expected strings have to list them that way.
        for (const auto& [name, value] : element.attributes) {
            out += (first ? "" : ",") + Shown(name) + "=" + Shown(value);
            first = false;
        }
        out += "}";
    }
    return out;
}

// The whole element stream, " | " between elements, then "!" and the error text on failure.
// oneCharacterAtATime pushes nothing back after each element, which still tells the parser that
// its input was touched, so it reads every character through the rules, shortcuts off.
std::string ParseAll(XMLParser& parser, bool oneCharacterAtATime = false)
{
    std::string out;
    XMLElement element;
    int guard = 0;
    // The guard ends the loop if a broken parser keeps returning elements, so the test fails on a
    // mismatch instead of hanging. One element object is reused for all reads, which also checks
    // that nothing from the previous element stays behind.
    while (parser.NextElement(element) && ++guard < 1000000) {
        out += (out.empty() ? "" : " | ") + Render(element);
        if (oneCharacterAtATime)
            parser.PutBackString("");
    }
    // NextElement returns false both at a normal end and on an error, so HasFailed has to be asked
    // afterwards. Elements read before the error stay in the result, as in "S:a | !Unexpected End
    // of File".
    if (parser.HasFailed())
        out += (out.empty() ? "!" : " | !") + Shown(parser.GetErrorText());
    return out;
}

std::string Parse(const DualString& text, bool keepBlankRuns = false, bool oneCharacterAtATime = false)
{
    // A new parser for each call keeps open elements, errors and settings of one reading out of
    // the next. The blank-run setting is made before the source is set.
    XMLParser parser;
    parser.SetKeepBlankRuns(keepBlankRuns);
    parser.SetStringSource(text);
    return ParseAll(parser, oneCharacterAtATime);
}

// A file is read in blocks with fast paths over plain runs; a string source goes one character
// at a time, and with its input touched after every element even the pushed-back end of a
// self-closing tag goes through the rules. Every way must give the same stream, with and without
// a UTF-8 mark.
std::string ParseEveryWay(const char* text, bool keepBlankRuns = false)
{
    // The reading with shortcuts off is the reference and the value returned, so the caller's
    // comparison with a literal covers the rules, while the checks here cover the shortcuts. They
    // use EXPECT because ASSERT macros cannot be used in a function that returns a value.
    const std::string fromString = Parse(text, keepBlankRuns, true);
    EXPECT_EQ(Parse(text, keepBlankRuns), fromString);
    test::TempFolder folder;
    // Inputs have to be ASCII for both passes to agree: a byte above 0x7F is one character without
    // the mark but part of a longer sequence with it.
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(*mark == '\0' ? "file without a mark" : "UTF-8 file");
        XMLParser parser;
        parser.SetKeepBlankRuns(keepBlankRuns);
        EXPECT_TRUE(parser.OpenFile(folder.Write("doc.xml", std::string(mark) + text), false));
        EXPECT_EQ(ParseAll(parser), fromString);
    }
    return fromString;
}

// One table case: the name appears in the failure trace, and expected is in the format that
// ParseAll builds.
struct ParseRow {
    const char* name;
    const char* input;
    const char* expected;
};

TEST(XMLParser, TagsAndAttributes)
{
    // A self-closing tag gives a start and an end element. The slash counts as closing after a
    // value or a blank, but directly after a bare attribute name it joins the name, so <a b/>
    // gives the attribute "b/" and no end. Text that follows a closing quote without a blank goes
    // to the element name: c="2" after b="1" turns "a" into "ac=2".
    const ParseRow rows[] = {
        {"quoted, slash at the end", R"(<Image id="1" path="a.png"/>)", "S:Image{id=1,path=a.png} | E:Image"},
        {"blank before the slash", R"(<Image id="1" path="a.png" />)", "S:Image{id=1,path=a.png} | E:Image"},
        {"unquoted values", R"(<Image id=1 path=a.png/>)", "S:Image{id=1,path=a.png} | E:Image"},
        {"unquoted value, blank before slash", R"(<Image id=1 path=a.png />)", "S:Image{id=1,path=a.png} | E:Image"},
        {"blanks around the equals sign", R"(<a b = "1" c= 2/>)", "S:a{b=1,c=2} | E:a"},
        {"bare attribute", R"(<a b></a>)", "S:a{b=} | E:a"},
        {"bare attribute then another", R"(<a b c="1"></a>)", "S:a{b=,c=1} | E:a"},
        {"bare attribute before the slash", R"(<a b/>)", "S:a{b/=}"},
        {"no blank after a closing quote", R"(<a b="1"c="2">)", "S:ac=2{b=1}"},
        {"equals sign inside a quoted value is kept", R"(<a b="x=y" c="=">)", "S:a{b=x=y,c==}"},
        {"equals sign in an unquoted value is dropped", R"(<a b=x=y>)", "S:a{b=xy}"},
        {"repeated name keeps the last value", R"(<a b="1" b="2">)", "S:a{b=2}"},
        {"blanks, markup and controls inside quotes", "<a b=\" <x> \x01\t\"/>", "S:a{b= <3C>x<3E> <1><9>} | E:a"},
        {"blank after the angle bracket", "< a>< /a>", "S:a | E:a"},
        {"nested elements", "<a><b><c/></b></a>", "S:a | S:b | S:c | E:c | E:b | E:a"},
        {"instruction", R"(<?xml version="1.0"?><a/>)", R"(I:xml version="1.0" | S:a | E:a)"},
        {"comment is dropped", "<!-- a <b> comment --><a/><!--\n-->", "S:a | E:a"},
        {"comment needs a blank after its opening", "<!--x-->", "S:!--x--"},
        {"elements left open are not reported", "<a><b>", "S:a | S:b"},
        {"entities in names and values", R"(<a&amp;b c&lt;="&quot;&gt;"/>)", "S:a&b{c<3C>=\"<3E>} | E:a&b"},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseEveryWay(row.input), row.expected);
    }
}

TEST(XMLParser, TextAndEntities)
{
    // Blanks are trimmed and collapsed before entities count: the space from &sp; and the line
    // ends from &cr; and &crlf; survive. An unknown entity loses its name and semicolon but keeps
    // the ampersand, so "x&#65;y" becomes "x&y". Decoded text is not scanned again, so "&amp;lt;"
    // ends as "&lt;".
    const ParseRow rows[] = {
        {"trimmed, runs become one space", "<a> \t hello \n\t  big   world \r\n</a>", "S:a | T:hello big world | E:a"},
        {"the ten entities", "<a>&lt;&gt;&amp;&quot;&apos;&sp;&cr;&crlf;&nbsp;&ndash;</a>",
         "S:a | T:<3C><3E>&\"' <A><D><A><A0><1> | E:a"},
        {"unknown names and numeric references leave the ampersand", "<a>x&#65;y&foo;z&;</a>", "S:a | T:x&y&z& | E:a"},
        {"ampersand without a semicolon stays", "<a>fish & chips</a>", "S:a | T:fish & chips | E:a"},
        {"decoding does not recurse", "<a>&amp;lt;</a>", "S:a | T:&lt; | E:a"},
        {"text between elements", "<a>x<b/>y</a>", "S:a | T:x | S:b | E:b | T:y | E:a"},
        {"quotes and slashes are plain text", R"(<a>"a/b?" = c</a>)", "S:a | T:\"a/b?\" = c | E:a"},
        {"only blanks between tags give no text", "<a>  \n  </a>", "S:a | E:a"},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseEveryWay(row.input), row.expected);
    }
}

TEST(XMLParser, KeepBlankRuns)
{
    // With the setting on, a run keeps its length only if it is made of spaces. A tab or line feed
    // in these runs still reduces them to one space, and blanks next to a tag are still removed.
    const ParseRow rows[] = {
        {"a run of spaces stays", "<a>x   y</a>", "S:a | T:x   y | E:a"},
        {"a run holding a line feed is one space", "<a>x \n y</a>", "S:a | T:x y | E:a"},
        {"a run starting with a tab is one space", "<a>x\t  y</a>", "S:a | T:x y | E:a"},
        {"the ends are still trimmed", "<a>  x  </a>", "S:a | T:x | E:a"},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseEveryWay(row.input, true), row.expected);
    }
}

TEST(XMLParser, Failures)
{
    // Input that ends between tags is no error even with elements open, but ending inside a tag, a
    // comment or text is. In the last row the quotes keep the tab in the start name. The end tag
    // made for the self-closing form is read again without quotes, where the tab counts as a
    // blank, so 'a b' no longer equals 'a<9>b'.
    const ParseRow rows[] = {
        {"greater-than in text", "<a>x > y</a>", "S:a | !Unexpected '<3E>'"},
        {"greater-than between elements", ">", "!Unexpected '<3E>'"},
        {"less-than inside a tag", "<a <b>", "!Unexpected '<3C>'"},
        {"end with nothing open", "</a>", "!Unexpected End"},
        {"end that does not match", "<a></b>", "S:a | !End 'b' Doesn't Match Start 'a'"},
        {"end of file inside a tag", R"(<a b="1")", "!Unexpected End of File"},
        {"end of file inside a comment", "<!-- x", "!Unexpected End of File"},
        {"end of file inside text", "<a>text", "S:a | !Unexpected End of File"},
        {"control character in a tag", "<a\x01>", "!Illegal Character"},
        {"control character in text", "<a>x\x02</a>", "S:a | !Illegal Character"},
        {"synthetic end of a self-closing name with a tab", "<\"a\tb\"/>", "S:a<9>b | !End 'a b' Doesn't Match Start 'a<9>b'"},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseEveryWay(row.input), row.expected);
    }
}

TEST(XMLParser, WideCharactersStayInTextAndNarrowInAttributes)
{
    // The same wide character is placed in an attribute value and in the text, so one document
    // shows both treatments: '?' in the attribute and the full code in the text.
    DualString text("<a b=\"");
    text.AppendChar(0x2013);
    text.Append("\">");
    text.AppendChar(0x2013);
    text.Append("</a>");
    EXPECT_EQ(Parse(text), "S:a{b=?} | T:<2013> | E:a");

    // The rendered string cannot show how the value is stored, so the document is read again up to
    // its second element, the text, to ask for its width directly.
    XMLParser parser;
    parser.SetStringSource(text);
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(element));
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_TRUE(element.value.IsWide());
}

TEST(XMLParser, OpenPathFollowsNesting)
{
    XMLParser parser;
    parser.SetStringSource("<a><b><c/>");
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(element));
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(parser.GetOpenPath(), "a/b");
    // The start of <c/> already counts as open. Its end arrives with the next call, although the
    // input holds no separate end tag, and takes the path back to "a/b".
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(parser.GetOpenPath(), "a/b/c");
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(element.type, XMLElement::TypeEnd);
    EXPECT_EQ(parser.GetOpenPath(), "a/b");
    // Two elements are still open here, so an empty path afterwards shows that Reset drops the
    // nesting.
    parser.Reset();
    EXPECT_EQ(parser.GetOpenPath(), "");
}

TEST(XMLParser, ElementKeepsStrictAndSuffixAcrossReads)
{
    XMLParser parser;
    parser.SetStringSource("<a b=\"1\">t</a>");
    // The strict flag and the suffix are the caller's settings. NextElement refills type, value
    // and attributes on each read but has to leave these two alone, or they would be lost after
    // the first element.
    XMLElement element(true);
    element.attrSuffix = "_x";
    while (parser.NextElement(element)) {
        EXPECT_TRUE(element.strict);
        EXPECT_EQ(element.attrSuffix, "_x");
    }
    // The loop also ends on a parse error, which would leave later elements unchecked without this
    // line.
    EXPECT_FALSE(parser.HasFailed());
}

// UTF-8 of characters below U+FFFF, after the UTF-8 mark.
std::string Utf8WithMark(const std::u16string& text)
{
    std::string utf8 = "\xEF\xBB\xBF";
    for (char16_t unit : text) {
        // The ranges decide the length: 0xE9 becomes C3 A9, and 0x2013 becomes E2 80 93. Each unit
        // is encoded on its own, so surrogate pairs would come out wrong and must not be passed
        // in.
        if (unit < 0x80) {
            utf8.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return utf8;
}

// The same document in every encoding the reader detects, as files.
TEST(XMLParser, ReadsEveryEncodingAlike)
{
    const std::u16string document = u"<a t=\"x\">caf\u00E9 \u2013 ok</a>";
    const std::string expected = "S:a{t=x} | T:caf<E9> <2013> ok | E:a";

    const std::string utf8 = Utf8WithMark(document);
    // The first two bytes tell the reader the byte order. The unit 0x2013 is then written as 13 20
    // in the little-endian file and as 20 13 in the big-endian one.
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    for (char16_t unit : document) {
        utf16le.push_back(static_cast<char>(unit & 0xFF));
        utf16le.push_back(static_cast<char>(unit >> 8));
        utf16be.push_back(static_cast<char>(unit >> 8));
        utf16be.push_back(static_cast<char>(unit & 0xFF));
    }
    test::TempFolder folder;
    // The bytes are kept in a std::string because ASCII characters in UTF-16 have a zero byte,
    // which would cut a C string short.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {{"UTF-8 with its mark", utf8}, {"UTF-16 LE", utf16le}, {"UTF-16 BE", utf16be}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(folder.Write("doc.xml", row.bytes), false));
        EXPECT_EQ(ParseAll(parser), expected);
    }

    // Without a mark every byte is one character.
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(folder.Write("doc.xml", "<a>\xC3\xA9</a>"), false));
    EXPECT_EQ(ParseAll(parser), "S:a | T:<C3><A9> | E:a");
}

// A document several blocks long whose runs, blanks, entities and multi-byte characters fall
// across the reader's block boundaries at every offset: the fast paths must give exactly what the
// rules give one character at a time.
TEST(XMLParser, LongFileReadsAsTheRulesSay)
{
    std::u16string document = u"<root>\n";
    // A fixed start value makes the same document on every run, so a failure can be repeated.
    uint32_t state = 12345;
    const auto next = [&state](uint32_t bound) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on all platforms.
        // The low eight bits are shifted out because they repeat after short periods in this kind
        // of generator.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    // None of the pieces holds a raw angle bracket, so any mix of them is valid text and the
    // document stays well formed.
    static const char16_t* const pieces[] = {u"word", u" ", u"  ", u"\t", u"\n ", u"&amp;", u"&lt;x&gt;", u"&bad;",
                                             u"caf\u00E9", u"\u2013", u"\"q\"", u"a=b", u"?/"};
    // Grows the document to at least 196608 units before the closing tag is added.
    for (int item = 0; document.size() < 3 * 64 * 1024; ++item) {
        document += u"  <item id=\"" + std::u16string(1, static_cast<char16_t>(u'0' + item % 10)) + u"\" v=\"";
        // Values of 0 to 39 letters shift everything that follows, which moves the later pieces to
        // varying positions within a block.
        for (uint32_t i = next(40); i > 0; --i)
            document += static_cast<char16_t>(u'a' + next(26));
        document += next(2) == 0 ? u"\" flag x = 1 >" : u"\">";
        for (uint32_t i = next(12); i > 0; --i)
            document += pieces[next(sizeof pieces / sizeof pieces[0])];
        document += next(3) == 0 ? u"<leaf a=\"1\"/>" : u"<!-- note -->";
        document += u"tail</item>\n";
    }
    document += u"</root>\n";

    DualString reference;
    for (char16_t unit : document)
        reference.AppendChar(unit);
    // Without a mark each byte is a character: the same document with "?" for the wide ones.
    DualString bytes = reference;
    bytes.Narrow();
    test::TempFolder folder;
    for (bool keepBlankRuns : {false, true}) {
        SCOPED_TRACE(keepBlankRuns ? "keeping blank runs" : "collapsing blank runs");
        const std::string expected = Parse(reference, keepBlankRuns, true);
        // The comments in the document are dropped and nothing else in it holds an exclamation
        // mark, so finding one means that ParseAll added an error. The last 200 characters are
        // printed because the error stands at the end.
        ASSERT_EQ(expected.find('!'), std::string::npos) << expected.substr(expected.size() - 200);
        XMLParser parser;
        parser.SetKeepBlankRuns(keepBlankRuns);
        ASSERT_TRUE(parser.OpenFile(folder.Write("long.xml", Utf8WithMark(document)), false));
        EXPECT_EQ(ParseAll(parser), expected);

        // The same parser goes straight on to the second file without a Reset, so OpenFile itself
        // has to start from a fresh state. The expected stream is computed anew because the dashes
        // are now question marks.
        ASSERT_TRUE(parser.OpenFile(folder.Write("long.xml", bytes.Bytes()), false));
        EXPECT_EQ(ParseAll(parser), Parse(bytes, keepBlankRuns, true));
    }
}

TEST(XMLParser, MalformedUtf8IsAnIllegalCharacter)
{
    test::TempFolder folder;
    XMLParser parser;
    // C0 80 is an overlong form of zero, which UTF-8 does not allow. Met inside text, it surfaces
    // as an end of file rather than as an illegal character.
    ASSERT_TRUE(parser.OpenFile(folder.Write("doc.xml", "\xEF\xBB\xBF<a>x\xC0\x80</a>"), false));
    EXPECT_EQ(ParseAll(parser), "S:a | !Unexpected End of File");

    // ED A0 80 would encode the surrogate D800, which is also invalid. Here it follows a closed
    // element and is reported as an illegal character. The parser failed just before, so this also
    // shows that opening a file clears the old error.
    ASSERT_TRUE(parser.OpenFile(folder.Write("doc.xml", "\xEF\xBB\xBF<a/>\xED\xA0\x80"), false));
    EXPECT_EQ(ParseAll(parser), "S:a | E:a | !Illegal Character");
}

TEST(XMLParser, LinesAreCountedAcrossFastRuns)
{
    test::TempFolder folder;
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(folder.Write("doc.xml", "<a>\n  <b c=\"1\n2\">\n\n</b>\n  text\n</a>\n"), false));
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(element));
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(element.attributes["c"], "1\n2");
    EXPECT_EQ(parser.GetLineNumber(), 3);
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(parser.GetLineNumber(), 5);
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(Render(element), "T:text");
    EXPECT_EQ(parser.GetLineNumber(), 7);
}

TEST(XMLParser, MissingFileIsReported)
{
    test::TempFolder folder;
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile(folder.path + "none.xml", false));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), DualString("Unable to open file " + folder.path + "none.xml"));
    // The error stays readable after the failed open until Reset clears both the flag and the
    // text.
    parser.Reset();
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "");
}

TEST(XMLElement, HasNonBlankText)
{
    XMLElement element;
    element.value = " \t\r\n";
    EXPECT_FALSE(element.HasNonBlankText());
    // A vertical tab is not one of the blanks, so it counts as text, unlike space, tab, carriage
    // return and line feed. An empty value counts as blank.
    element.value = " \v ";
    EXPECT_TRUE(element.HasNonBlankText());
    element.value = "";
    EXPECT_FALSE(element.HasNonBlankText());
}

TEST(XMLElement, AddAttributeNarrowsAndReplaces)
{
    XMLElement element;
    DualString wide("v");
    wide.AppendChar(0x2013);
    element.AddAttribute("n", wide);
    element.AddAttribute("n", "second");
    element.AddAttribute(wide, "x");
    // Three calls leave two attributes: the second "n" replaced the first, and the wide name was
    // narrowed to "v?".
    EXPECT_EQ(element.attributes.size(), 2u);
    EXPECT_EQ(element.attributes["n"], "second");
    EXPECT_EQ(element.attributes["v?"], "x");
}

TEST(XMLElement, TypedGetters)
{
    XMLElement element(true);
    element.attributes = {{"hex", "0x1A"},   {"capitalX", "0X1A"}, {"trailing", "12abc"}, {"word", "abc"},
                          {"alpha", "0xFF000000"}, {"neg", " -7"}, {"yes", "YES"},      {"off", "Off"},
                          {"maybe", "maybe"},  {"f", "2.5x"},      {"v", "plain"},      {"v_fr", "suffixed"}};
    EXPECT_EQ(element.GetInt("hex", 0), 26);
    // Only a lower-case "0x" starts a hex number. "0X1A" is read as decimal and stops at the X,
    // giving 0 and not the default 5, since a digit was found.
    EXPECT_EQ(element.GetInt("capitalX", 5), 0);
    EXPECT_EQ(element.GetInt("trailing", 0), 12);
    // The value is larger than the biggest int and has to keep its bit pattern, giving -16777216
    // instead of being cut to the maximum.
    EXPECT_EQ(element.GetInt("alpha", 0), static_cast<int>(0xFF000000u));
    EXPECT_EQ(element.GetInt("neg", 0), -7);
    EXPECT_EQ(element.GetInt("absent", 9), 9);
    EXPECT_TRUE(element.GetBool("yes", false));
    EXPECT_FALSE(element.GetBool("off", true));
    EXPECT_FLOAT_EQ(element.GetFloat("f", 0.0f), 2.5f);

    // Turns a thrown error into its text, so a call that fails to throw shows up as "no exception"
    // in the comparison. Exceptions of other types pass through and fail the test.
    const auto message = [](auto call) -> std::string {
        try {
            call();
        } catch (const KelException& error) {
            return error.what();
        }
        return "no exception";
    };
    // In strict mode a default stands in only for an absent attribute; one that is present but
    // unreadable throws. GetInt leaves the value out of its message, while TryGetInt adds it.
    EXPECT_EQ(message([&] { element.GetInt("word", 0); }), "Integer expected");
    int out = 0;
    EXPECT_EQ(message([&] { element.TryGetInt("word", out); }), "Integer expected (word)");
    EXPECT_EQ(message([&] { element.GetBool("maybe", true); }), "Boolean expected (maybe)");
    EXPECT_EQ(message([&] { element.GetFloat("word", 1.0f); }), "Float expected (word)");
    EXPECT_EQ(message([&] { element.GetStringRequired("absent"); }), "absent parameter required");
    EXPECT_EQ(message([&] { element.GetIntRequired("absent"); }), "absent parameter required");
    EXPECT_EQ(message([&] { element.GetBoolRequired("absent"); }), "absent parameter required");

    XMLElement lenient = element;
    lenient.strict = false;
    EXPECT_EQ(lenient.GetInt("word", 4), 4);
    EXPECT_TRUE(lenient.GetBool("maybe", true));
    // Being lenient lets the getters with a default fall back to it, but a required value still
    // throws when it cannot be read.
    EXPECT_EQ(message([&] { lenient.GetIntRequired("word"); }), "Integer expected");

    element.attrSuffix = "_fr";
    // With a suffix set, "v" is looked up as "v_fr" first. "hex" has no such variant, so its plain
    // value is returned.
    EXPECT_EQ(element.GetString("v"), "suffixed");
    EXPECT_FALSE(element.HasAttribute("hex_fr"));
    EXPECT_EQ(element.GetString("hex"), "0x1A");
    EXPECT_FALSE(element.HasAttribute("v_fr_fr"));
    std::string text = "untouched";
    EXPECT_FALSE(element.TryGetString("absent", text));
    EXPECT_EQ(text, "untouched");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the pairs out in iteration order, so a comparison with the std::map overload checks order
// as well as content.
Pairs PairsOf(const XMLAttributes& attributes)
{
    return Pairs(attributes.begin(), attributes.end());
}

Pairs PairsOf(const std::map<std::string, std::string>& map)
{
    return Pairs(map.begin(), map.end());
}

struct AppendRow {
    const char* name;
    Pairs appended;  // in file order
};

// Pairs added in file order read like a map that kept the last value of each name, whether they
// come in order, out of order, few (placed at once) or many (left for Settle).
TEST(XMLAttributes, AppendedPairsReadLikeAMap)
{
    Pairs descending;
    Pairs manyWithRepeats;
    for (int i = 0; i < 100; ++i) {
        char name[8];
        // Zero padding makes byte order equal to number order, so the names n099 down to n000 are
        // strictly descending.
        std::snprintf(name, sizeof name, "n%03d", 99 - i);
        descending.emplace_back(name, std::to_string(i));
        // Since 37 and 41 share no factor, the names repeat only after 41 steps. r0 comes at i =
        // 0, 41 and 82 with values of length 0, 1 and 2, so the last one, "vv", has to win.
        std::snprintf(name, sizeof name, "r%d", (i * 37) % 41);
        manyWithRepeats.emplace_back(name, std::string(static_cast<size_t>(i % 20), 'v'));
    }
    const AppendRow rows[] = {
        {"none", {}},
        {"in order", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"reversed", {{"c", "3"}, {"b", "2"}, {"a", "1"}}},
        {"repeated name keeps the last value", {{"k", "1"}, {"a", "x"}, {"k", "2"}, {"k", ""}}},
        {"byte order: upper case, a prefix and a high byte", {{"b", "1"}, {"\xE9", "2"}, {"B", "3"}, {"bb", "4"}, {"", "5"}}},
        {"many, descending", descending},
        {"many, with repeats", manyWithRepeats},
    };
    for (const AppendRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> model;
        XMLAttributes attributes;
        for (const auto& [name, value] : row.appended) {
            model[name] = value;
            // The callback writes into strings that the container hands it. The captures are given
            // new names because C++17 does not let a lambda capture a structured binding directly.
            attributes.Append([&appendedName = name, &appendedValue = value](std::string& nameOut, std::string& valueOut) {
                nameOut = appendedName;
                valueOut = appendedValue;
            });
            // Before Settle a name already finds its latest value.
            ASSERT_NE(attributes.find(name), attributes.end());
            EXPECT_EQ(attributes.find(name)->second, value);
        }
        // Iteration order is compared only after Settle, while lookup by name has to work before
        // it as well.
        attributes.Settle();
        EXPECT_EQ(PairsOf(attributes), PairsOf(model));
        for (const auto& [name, value] : model) {
            ASSERT_NE(attributes.find(name), attributes.end()) << name;
            EXPECT_EQ(attributes.find(name)->second, value);
        }
        EXPECT_EQ(attributes.find("absent"), attributes.end());
    }
}

TEST(XMLAttributes, StoredPairsReuseSparesWithoutLeakingOldText)
{
    XMLAttributes attributes;
    const auto fill = [&](const Pairs& pairs) {
        attributes.clear();
        for (const auto& [name, value] : pairs) {
            attributes.Append([&appendedName = name, &appendedValue = value](std::string& nameOut, std::string& valueOut) {
                nameOut = appendedName;
                valueOut = appendedValue;
            });
        }
        attributes.Settle();
    };
    fill({{"long-name-of-the-first", std::string(100, 'x')}, {"m", "2"}, {"z", "3"}});
    // The second fill is smaller and shorter than the first, so any leftover pair or text from the
    // cleared ones would show in the comparison.
    fill({{"b", "1"}});
    EXPECT_EQ(PairsOf(attributes), (Pairs{{"b", "1"}}));
    // A throwing fill stores nothing.
    EXPECT_THROW(attributes.Append([](std::string& nameOut, std::string&) {
        // The name is written before the throw, so a half-filled pair exists at that moment and
        // must not become visible.
        nameOut = "c";
        throw KelException("cut");
    }),
                 KelException);
    EXPECT_EQ(PairsOf(attributes), (Pairs{{"b", "1"}}));
}

TEST(XMLAttributes, MapOperations)
{
    // In an initializer list the first value of a repeated name wins, as with std::map. Append and
    // Set work the other way round and keep the last.
    XMLAttributes attributes = {{"b", "2"}, {"a", "1"}, {"b", "ignored"}};
    EXPECT_EQ(PairsOf(attributes), (Pairs{{"a", "1"}, {"b", "2"}}));
    attributes["c"] = "3";
    attributes["a"] += "!";
    attributes.Set("0", "zero");
    attributes.Set("b", "two");
    EXPECT_EQ(PairsOf(attributes), (Pairs{{"0", "zero"}, {"a", "1!"}, {"b", "two"}, {"c", "3"}}));
    EXPECT_EQ(attributes.count("a"), 1u);
    EXPECT_EQ(attributes.count("d"), 0u);

    EXPECT_EQ(attributes.erase("a"), 1u);
    EXPECT_EQ(attributes.erase("a"), 0u);
    EXPECT_EQ(PairsOf(attributes), (Pairs{{"0", "zero"}, {"b", "two"}, {"c", "3"}}));

    const std::map<std::string, std::string> kept = attributes;
    EXPECT_EQ(PairsOf(kept), PairsOf(attributes));

    XMLAttributes copy = attributes;
    EXPECT_EQ(copy, attributes);
    // Changing the copy must leave the source as it was, so the two have to differ afterwards.
    copy["b"] = "changed";
    EXPECT_NE(copy, attributes);
    copy = attributes;
    EXPECT_EQ(copy, attributes);

    XMLAttributes moved = std::move(copy);
    EXPECT_EQ(moved, attributes);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from set is empty
    copy = std::move(moved);
    EXPECT_EQ(copy, attributes);

    attributes.clear();
    EXPECT_TRUE(attributes.empty());
    EXPECT_EQ(attributes.begin(), attributes.end());
}

// The text reader settles each element: a long tag out of order, with a repeated name, comes out
// in name order with the last value.
TEST(XMLParser, LongTagComesOutInNameOrder)
{
    std::string tag = "<t";
    std::map<std::string, std::string> model;
    // The remainder makes 45 names from 60 attributes: a15 to a1 come first with the values 60 to
    // 46 and return with 15 to 1, which are the values to keep. Byte order also puts a10 before
    // a2.
    for (int i = 60; i > 0; --i) {
        const std::string name = "a" + std::to_string(i % 45);
        tag += " " + name + "=\"" + std::to_string(i) + "\"";
        model[name] = std::to_string(i);
    }
    tag += "/>";
    XMLParser parser;
    parser.SetStringSource(tag);
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(element));
    EXPECT_EQ(PairsOf(element.attributes), PairsOf(model));
}

}  // namespace
}  // namespace Vorn
