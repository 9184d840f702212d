/*
 * Checks how descriptor text becomes commands and how their arguments become values. A recording
 * subclass of the parser plays the command handler: it notes how each command looked while it ran
 * and turns Define commands into stored defines. The tests follow the text's path: a command is
 * tokenised into a tree of lists and single elements, a file is split into commands that run until
 * one fails, and arguments are resolved against the defines into strings, lists and number
 * vectors. Trees are compared as text, with lists in parentheses. A parser keeps its defines and
 * last error between calls, so checks that share one depend on their order.
 */
#include "VornAppFramework/resources/DescParser.h"

#include "tests/support/TestFolders.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {

namespace {

struct SeenCommand {
    std::string text;  // ElementToText of the tokenised command
    std::string quoted; // GetCommandText while it ran
    // Line of the file where the command starts, counted from 1, even if the command goes on over
    // later lines.
    int line = 0;
};

// Records every command. "Define name value" stores a define; "Fail" reports an error.
class RecordingParser : public DescParser {
public:
    // Records first and acts second, so a command that fails here is still in the list. The cast
    // below relies on the first element being a single word; ProcessCommand turns away a leading
    // list and skips an empty command.
    bool HandleCommand(ListDataElement& command) override
    {
        seen.push_back({ ElementToText(command).ToNarrowString(), GetCommandText().ToNarrowString(), GetCommandLine() });
        const DualString& word = static_cast<const SingleDataElement&>(*command.elements[0]).value;
        // Only the three-part form defines something; other Define commands are just recorded. The
        // command goes on owning its elements, so the define gets a duplicate.
        if (word == "Define" && command.elements.size() == 3)
            SetDefine(ElementToText(*command.elements[1]), command.elements[2]->Duplicate());
        if (word == "Fail")
            return Error("handler failed");
        return true;
    }

    // The tokens of one command text, or "error: " + the message.
    std::string TokensOf(const std::string& text)
    {
        ListDataElement list;
        int position = 0;
        // Calls the tokeniser alone, without the check for a command word, so a text of separators
        // can give an empty list.
        if (!Tokenize(text, list, false, position))
            return "error: " + GetErrorText().ToNarrowString();
        return ElementToText(list).ToNarrowString();
    }

    // A single argument as the tokeniser makes it.
    static SingleDataElement Token(const char* text) { return SingleDataElement(DualString(text)); }

    std::vector<SeenCommand> seen;
};

// A command whose argument is depth lists deep: Nested(2) gives "A ((x))". The command's own list
// comes on top and does not count towards the limit of 64.
std::string Nested(int depth)
{
    return "A " + std::string(static_cast<size_t>(depth), '(') + "x" + std::string(static_cast<size_t>(depth), ')');
}

TEST(DescParser, TokenizesCommands)
{
    struct Row {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The rules around lists are not symmetrical: in "(1)x" the list end also ends the element,
    // but "x(1)" is an error. A null expected text marks the row that is too long to spell out.
    static const Row rows[] = {
        { "commas and blanks separate alike", "A 1, 2", "(A, 1, 2)" },
        { "blanks only", "A 1 2", "(A, 1, 2)" },
        { "tab and line feed separate", "A\t1\n2", "(A, 1, 2)" },
        { "lists after the word", "A (1 2)(3)", "(A, (1, 2), (3))" },
        { "nested and empty lists", "A ((1) ()) x", "(A, ((1), ()), x)" },
        { "a token right after a list", "A (1)x", "(A, (1), x)" },
        { "quotes keep separators and stay", "A 'a b, c'", "(A, 'a b, c')" },
        { "single quote inside double quotes", "A \"it's\"", "(A, \"it's\")" },
        { "parentheses inside quotes", "A '(x)'", "(A, '(x)')" },
        { "escaped comma joins the token", "A a\\,b", "(A, a,b)" },
        { "escaped quote does not open quotes", "A \\'x", "(A, 'x)" },
        { "backslash at the very end is dropped", "A b\\", "(A, b)" },
        { "only separators", " , \t,", "()" },
        { "64 levels of lists", Nested(64), nullptr },
        { "list start right after a token", "A x(1)", "error: Unexpected List Start" },
        { "list end at the top level", "A 1)", "error: Unexpected List End" },
        { "open single quotes", "A 'x", "error: Unterminated Single Quotes" },
        { "open double quotes", "A \"x", "error: Unterminated Double Quotes" },
        { "open list", "A (1 (2)", "error: Unterminated List" },
        { "65 levels of lists", Nested(65), "error: Lists nested deeper than 64 levels" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingParser parser;
        const std::string tokens = parser.TokensOf(row.text);
        // rfind from position 0 can match only at the start, so the null case is a prefix test:
        // four lists opened after the word, and no "error: ".
        if (row.expected != nullptr)
            EXPECT_EQ(tokens, row.expected);
        else
            EXPECT_EQ(tokens.rfind("(A, ((((", 0), 0u) << tokens;
    }
}

TEST(DescParser, TokensKeepQuotesAndLoseEscapes)
{
    RecordingParser parser;
    ListDataElement list;
    int position = 0;
    // The last argument reads "q\"x" to the parser. The backslash keeps the inner quote from
    // ending the token and is then dropped; the outer quotes stay until Unquote.
    ASSERT_TRUE(parser.Tokenize("A 'a b, c' \"q\\\"x\"", list, false, position));
    ASSERT_EQ(list.elements.size(), 3u);
    EXPECT_EQ(static_cast<SingleDataElement&>(*list.elements[1]).value, "'a b, c'");
    EXPECT_EQ(static_cast<SingleDataElement&>(*list.elements[2]).value, "\"q\"x\"");
}

TEST(DescParser, UnquotesText)
{
    struct Row {
        const char* text;
        const char* expected;
    };
    // Only text that starts with a quote changes, and only that kind of quote is touched. The
    // outer pair goes, a doubled quote becomes one and a lone inner one vanishes: '''' leaves ''
    // inside and gives ', while 'a'b' gives ab.
    static const Row rows[] = {
        { "'a b, c'", "a b, c" },
        { "'it''s'", "it's" },
        { "\"say \"\"hi\"\"\"", "say \"hi\"" },
        { "\"it's\"", "it's" },
        { "plain", "plain" },
        { "x'y'", "x'y'" },
        { "'", "" },
        { "''", "" },
        { "''''", "'" },
        { "'a'b'", "ab" },
        { "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DescParser::Unquote(row.text), row.expected);
    }
}

TEST(DescParser, ProcessCommandNeedsACommandWord)
{
    RecordingParser parser;
    // A list in first place is an error, but a command of separators only succeeds without
    // reaching the handler. An earlier failure does not stop the parser from running the next
    // command.
    EXPECT_FALSE(parser.ProcessCommand("(A) 1"));
    EXPECT_EQ(parser.GetErrorText(), "Missing Command");
    EXPECT_TRUE(parser.ProcessCommand(" , "));
    EXPECT_TRUE(parser.seen.empty());
    EXPECT_TRUE(parser.ProcessCommand("Go (1) 'x'"));
    ASSERT_EQ(parser.seen.size(), 1u);
    EXPECT_EQ(parser.seen[0].text, "(Go, (1), 'x')");
}

TEST(DescParser, SplitsAFileIntoCommands)
{
    test::TempFolder folder;
    const std::string path = folder.Write("font.txt",
                                          "# a comment; not a command\r\n"
                                          "One 1, 2;   # after a semicolon: a comment\n"
                                          "Two a#b\n"
                                          "    (3 4);\n"
                                          "Three 'x;y' \"p\\\\q\";\n"
                                          "Four 'first\n"
                                          "      second\n"
                                          "#dropped\n"
                                          "end';\n"
                                          "\n"
                                          "Five last");
    RecordingParser parser;
    ASSERT_TRUE(parser.LoadDescriptor(path)) << parser.GetErrorText().ToNarrowString();
    EXPECT_EQ(parser.GetErrorText(), "");
    // Line and text are set only while a command runs, which is why the recorder copies them
    // inside the handler.
    EXPECT_EQ(parser.GetCommandLine(), 0);
    EXPECT_EQ(parser.GetCommandText(), "");

    ASSERT_EQ(parser.seen.size(), 5u);
    EXPECT_EQ(parser.seen[0].text, "(One, 1, 2)");
    EXPECT_EQ(parser.seen[0].line, 2);
    // Within a token "#" is an ordinary character. The line break before "(3 4)" stays in the
    // command text and acts as a separator, while the blanks after it are dropped.
    EXPECT_EQ(parser.seen[1].text, "(Two, a#b, (3, 4))");
    EXPECT_EQ(parser.seen[1].quoted, "Two a#b\n(3 4)");
    EXPECT_EQ(parser.seen[1].line, 3);
    // The splitter keeps both backslashes; the tokeniser makes one of them.
    EXPECT_EQ(parser.seen[2].quoted, "Three 'x;y' \"p\\\\q\"");
    EXPECT_EQ(parser.seen[2].text, "(Three, 'x;y', \"p\\q\")");
    // Line starts are handled whatever the quotes: blanks go, and "#" starts a comment.
    EXPECT_EQ(parser.seen[3].text, "(Four, 'first\nsecond\nend')");
    EXPECT_EQ(parser.seen[3].line, 6);
    EXPECT_EQ(parser.seen[4].text, "(Five, last)");
    EXPECT_EQ(parser.seen[4].line, 11);
}

TEST(DescParser, FirstFailingCommandStopsTheFile)
{
    test::TempFolder folder;
    const std::string tokenError = folder.Write("token.txt", "A 1;\nB x(1);\nC 2;");
    const std::string handlerError = folder.Write("handler.txt", "A 1;\nFail now;\nC 2;");
    struct Row {
        const char* name;
        std::string path;
        const char* error;
        size_t commandsRun;
    };
    // "B x(1)" fails before its handler is called, so only A is recorded. Fail is recorded and
    // then refuses, hence 2. A missing file leaves no message, so a caller has to look at the
    // result and not just at the error text.
    const Row rows[] = {
        { "tokeniser error", tokenError, "Unexpected List Start", 1 },
        { "handler error", handlerError, "handler failed", 2 },
        { "missing file", folder.path + "missing.txt", "", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingParser parser;
        EXPECT_FALSE(parser.LoadDescriptor(row.path));
        EXPECT_EQ(parser.GetErrorText(), row.error);
        EXPECT_EQ(parser.seen.size(), row.commandsRun);
        // The line is reset on failure too, so once LoadDescriptor has returned it no longer tells
        // where the file went wrong.
        EXPECT_EQ(parser.GetCommandLine(), 0);
    }
}

TEST(DescParser, MalformedEncodingIsAnError)
{
    // The literal below is cut after the mark because a hex escape takes in all hex digits that
    // follow, and the A of the command is one.
    test::TempFolder folder;
    // UTF-8 mark, one command, then a byte that starts no UTF-8 sequence.
    const std::string path = folder.Write("bad.txt", "\xEF\xBB\xBF" "A 1;\nB \x80 2;\nC 3;");
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadDescriptor(path));
    EXPECT_EQ(parser.GetErrorText(), "Illegal Character");
    // A had already run when the bad byte was met: a malformed file is not refused as a whole, and
    // the effects of its earlier commands remain.
    ASSERT_EQ(parser.seen.size(), 1u);
}

TEST(DescParser, ReadsUtf16Files)
{
    test::TempFolder folder;
    // The mark FF FE stands for little-endian units, so the loop writes the low byte first: U+0416
    // becomes 16 04.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : std::u16string(u"Name \u0416x;")) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    RecordingParser parser;
    ASSERT_TRUE(parser.LoadDescriptor(folder.Write("wide.txt", bytes)));
    ASSERT_EQ(parser.seen.size(), 1u);
    EXPECT_EQ(parser.seen[0].text, "(Name, ?x)");
}

// A parser holding the defines Width = 12, Names = ('a b', c, 3), Nested = ((1) 2), Text = 'hi'.
class DescParserDefines : public ::testing::Test {
protected:
    // Uses commands instead of SetDefine, so the defines hold tokens just as the tokeniser makes
    // them, quotes included.
    void SetUp() override
    {
        ASSERT_TRUE(parser.ProcessCommand("Define Width 12"));
        ASSERT_TRUE(parser.ProcessCommand("Define Names ('a b', c, 3)"));
        ASSERT_TRUE(parser.ProcessCommand("Define Nested ((1) 2)"));
        ASSERT_TRUE(parser.ProcessCommand("Define Text 'hi'"));
    }

    // The first argument of a command text.
    std::unique_ptr<DataElement> Argument(const char* text)
    {
        ListDataElement list;
        int position = 0;
        EXPECT_TRUE(parser.Tokenize(text, list, false, position));
        // Moved out of the list, which is destroyed on return. A text without an argument gives
        // null.
        return list.elements.size() > 1 ? std::move(list.elements[1]) : nullptr;
    }

    RecordingParser parser;
};

TEST_F(DescParserDefines, NamesAreCaseInsensitive)
{
    for (const char* name : { "Width", "WIDTH", "width" }) {
        SCOPED_TRACE(name);
        const DataElement* define = parser.GetDefine(name);
        ASSERT_NE(define, nullptr);
        EXPECT_EQ(DescParser::ElementToText(*define), "12");
    }
    EXPECT_EQ(parser.GetDefine("Height"), nullptr);
    // A later define of the same name replaces the first.
    ASSERT_TRUE(parser.ProcessCommand("Define width 14"));
    EXPECT_EQ(DescParser::ElementToText(*parser.GetDefine("Width")), "14");
}

TEST_F(DescParserDefines, ResolvesSingleArguments)
{
    struct Row {
        const char* command;
        bool ok;
        const char* expected;
    };
    // The value of a define is unquoted like a literal, and a name without a define stands for
    // itself. Lists are refused without a message and leave the output empty.
    static const Row rows[] = {
        { "X width", true, "12" },
        { "X text", true, "hi" },
        { "X 'it''s'", true, "it's" },
        { "X unknown", true, "unknown" },
        { "X names", false, "" },
        { "X (1)", false, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const std::unique_ptr<DataElement> argument = Argument(row.command);
        ASSERT_NE(argument, nullptr);
        std::string text;
        EXPECT_EQ(parser.DataToString(*argument, text), row.ok);
        EXPECT_EQ(text, row.expected);
    }
    EXPECT_EQ(parser.GetErrorText(), "");
}

TEST_F(DescParserDefines, DereferencesLists)
{
    struct Row {
        const char* command;
        const char* expected; // the list's text, or "error: " + the message, or "false"
    };
    // Inside a list each name must have a define, while quoted texts lose their quotes and -1 and
    // +2 pass as written. A list define goes in unchanged, so 'a b' keeps its quotes within names.
    // An argument that is itself a name must lead to a list; width and height both give a bare
    // false.
    static const Row rows[] = {
        { "X (width 'a b' -1 +2 names)", "(12, a b, -1, +2, ('a b', c, 3))" },
        { "X ((width) '')", "((12), )" },
        { "X names", "('a b', c, 3)" },
        { "X nested", "((1), 2)" },
        { "X (width height)", "error: Unable to Dereference \"height\"" },
        { "X width", "false" },
        { "X height", "false" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const std::unique_ptr<DataElement> argument = Argument(row.command);
        ASSERT_NE(argument, nullptr);
        ListDataElement list;
        std::string result;
        if (parser.DataToList(*argument, list))
            result = DescParser::ElementToText(list).ToNarrowString();
        else if (!parser.GetErrorText().Empty())
            result = "error: " + parser.GetErrorText().ToNarrowString();
        else
            result = "false";
        EXPECT_EQ(result, row.expected);
        // The rows share one parser. Without this the row after the height error would find the
        // old message and not give "false".
        parser.Error("");
    }
}

TEST_F(DescParserDefines, MakesStringAndNumberVectors)
{
    std::vector<DualString> strings;
    ASSERT_TRUE(parser.DataToStringVector(*Argument("X ('a b', width, 7)"), strings));
    EXPECT_EQ(strings, (std::vector<DualString> { "a b", "12", "7" }));
    // Children of a define stay as written.
    ASSERT_TRUE(parser.DataToStringList(*Argument("X names"), strings));
    EXPECT_EQ(strings, (std::vector<DualString> { "'a b'", "c", "3" }));

    // The child (1) is a list and has no string form. On this failure the vector is emptied, so
    // the previous strings do not linger.
    EXPECT_FALSE(parser.DataToStringVector(*Argument("X nested"), strings));
    EXPECT_TRUE(strings.empty());
    EXPECT_FALSE(parser.DataToStringVector(*Argument("X width"), strings));
    EXPECT_EQ(parser.GetErrorText(), "");
    // DataToList gives a bare false for the same unknown name; here it is reported.
    EXPECT_FALSE(parser.DataToStringVector(*Argument("X height"), strings));
    EXPECT_EQ(parser.GetErrorText(), "Unable to Dereference \"height\"");

    std::vector<int> ints;
    ASSERT_TRUE(parser.DataToIntVector(*Argument("X (1, -2, width)"), ints));
    EXPECT_EQ(ints, (std::vector<int> { 1, -2, 12 }));
    EXPECT_FALSE(parser.DataToIntVector(*Argument("X names"), ints));

    std::vector<double> doubles;
    ASSERT_TRUE(parser.DataToDoubleVector(*Argument("X (1.5, -2)"), doubles));
    EXPECT_EQ(doubles, (std::vector<double> { 1.5, -2.0 }));
    EXPECT_FALSE(parser.DataToDoubleVector(*Argument("X (1.5, 'x')"), doubles));
}

TEST(DescParser, DefinesCannotDeepenListsBeyondTheLimit)
{
    RecordingParser parser;
    const std::string deep = std::string(64, '(') + "x" + std::string(64, ')');
    ASSERT_TRUE(parser.ProcessCommand(DualString("Define Deep " + deep)));
    struct Row {
        const char* argument;
        bool ok;
    };
    // The outermost list is not counted, as with a command's own list. "(deep)" has 64 levels
    // below it and passes; "((deep))" has 65 and fails, although its own text is only two levels
    // deep.
    static const Row rows[] = {
        { "(deep)", true },
        { "((deep))", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        ListDataElement command;
        int position = 0;
        ASSERT_TRUE(parser.Tokenize(DualString(std::string("X ") + row.argument), command, false, position));
        ListDataElement list;
        EXPECT_EQ(parser.DataToList(*command.elements[1], list), row.ok);
        EXPECT_EQ(parser.GetErrorText(), row.ok ? "" : "Lists nested deeper than 64 levels");
    }
}

TEST(DescParser, ListsCopyDeeply)
{
    RecordingParser parser;
    ListDataElement source;
    int position = 0;
    ASSERT_TRUE(parser.Tokenize("a (b (c))", source, false, position));

    const std::unique_ptr<DataElement> copy = source.Duplicate();
    ListDataElement assigned;
    // The list starts with other contents to show that assignment replaces them. position is
    // passed by reference, so it is set back to 0 for the new text.
    ASSERT_TRUE(parser.Tokenize("old", assigned, false, position = 0));
    assigned = source;
    // Changed after both copies were made: a copy that shared elements with source would now start
    // with "changed".
    static_cast<SingleDataElement&>(*source.elements[0]).value = "changed";

    EXPECT_EQ(DescParser::ElementToText(*copy), "(a, (b, (c)))");
    EXPECT_EQ(DescParser::ElementToText(assigned), "(a, (b, (c)))");
    // Assigning a list its own child keeps the child's contents.
    assigned = static_cast<ListDataElement&>(*assigned.elements[1]);
    // The source belongs to the list being assigned to, so its contents must be taken before the
    // old elements are destroyed.
    EXPECT_EQ(DescParser::ElementToText(assigned), "(b, (c))");
}

TEST(DescParser, NumberStarts)
{
    // The first character decides: "-x" passes though it is no number, and "x1" fails despite its
    // digit. An opening quote counts as a start as well.
    for (const char* literal : { "1", "-x", "+", "'q'", "\"q\"" })
        EXPECT_TRUE(DescParser::IsNumberStart(literal)) << literal;
    for (const char* name : { "x1", "", "(", "_1" })
        EXPECT_FALSE(DescParser::IsNumberStart(name)) << name;
}

} // namespace
} // namespace Vorn
