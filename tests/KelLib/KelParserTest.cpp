/*
 * Tests how KelParser reads documents from disk: includes, conditional sections, stored
 * substitutions, limits, error texts and the retry box. The fixture writes files into a temporary
 * folder that is also the data folder, parses main.xml with a parser that records what it meets,
 * and hands back the error text for comparison. The same parser object is used again within a
 * test, so record, errors and included files must start afresh with each parse, while defines stay
 * until they are cleared. The last tests cover the process exit after Cancel and the path
 * resolution by itself.
 */
#include "KelLib/KelParser.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"
#include "VornAppFramework/resources/XMLParser.h"
#include "host/msgbox/MsgBox.h"
#include "tests/support/TestFolders.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Makes a folder the data folder for the life of the object.
class DataFolderScope {
public:
    // previous is initialised before the body runs, so it holds the folder in force before the
    // change. Scopes that overlap have to end in the reverse order of their creation.
    explicit DataFolderScope(const std::string& folder) : previous(DataFolder) { SetDataFolder(folder); }
    // Assigns the saved text directly, so the variable gets back exactly the value it had, without
    // going through SetDataFolder.
    ~DataFolderScope() { DataFolder = previous; }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    std::string previous;
};

// Walks every element of a document, following "Include" and "IfDef" elements. Start elements
// are recorded as "<name>" (with "@line" when lines are asked for), ends as "</name>" and text as
// it is. A "Fail" element throws with its "why"; a "Need" element requires its "what".
class WalkingParser : public KelParser {
public:
    void ParseDocument() override
    {
        // Clearing here limits the record to the latest parse. It also means one call has to cover
        // a document with all its includes: a call for each included file would wipe the elements
        // before it.
        seen.clear();
        // DefSub and DoSub have no branch in this loop. NextElement deals with them itself, and
        // the elements of an expanded text arrive here like those of the file.
        while (NextElement(true)) {
            // This branch and the next go on without recording, so the start tags of IfDef and
            // Include do not show up in seen.
            if (element.type == XMLElement::TypeStart && element.value == "IfDef") {
                HandleIfDef();
                continue;
            }
            if (element.type == XMLElement::TypeStart && element.value == "Include") {
                HandleInclude();
                continue;
            }
            std::string item = element.value.ToNarrowString();
            if (element.type == XMLElement::TypeStart) {
                item = "<" + item + ">";
                // The line is asked of the reader in use at this moment, so in an included file it
                // is that file's line.
                if (withLines)
                    item += "@" + std::to_string(current->GetLineNumber());
            } else if (element.type == XMLElement::TypeEnd) {
                item = "</" + item + ">";
            }
            // Recorded before Fail or Need can throw, so the element that stops a parse is still
            // the last one in seen.
            seen.push_back(item);
            if (element.type == XMLElement::TypeStart && element.value == "Fail")
                Fail("failed here: %s", element.GetString("why").c_str());
            // The value is dropped: only the error raised when the attribute is absent matters.
            if (element.type == XMLElement::TypeStart && element.value == "Need")
                static_cast<void>(element.GetStringRequired("what"));
        }
    }

    // The start elements seen, without the ends and the text.
    std::vector<std::string> Starts() const
    {
        std::vector<std::string> starts;
        for (const std::string& item : seen) {
            // The size test keeps item[1] within the string when a text is a single character.
            if (item.size() > 1 && item[0] == '<' && item[1] != '/')
                starts.push_back(item);
        }
        return starts;
    }

    bool withLines = false;
    std::vector<std::string> seen;
};

// A data folder with files written into it; the top document is "main.xml".
class KelParserFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) { return folder.Write(name, text); }
    // Name and folder are joined as they are, so folder.path has to end with a separator.
    std::string Path(const std::string& name) const { return folder.path + name; }
    // " (file:line)" for a file of the folder.
    std::string At(const std::string& name, int line) const
    {
        // Built in the same form as the parser's locations, so that expected errors can chain
        // calls: the innermost file first, then the file that included it.
        return " (" + Path(name) + ":" + std::to_string(line) + ")";
    }
    // Parses main.xml with that text; the error text, empty on success.
    std::string ParseMain(const std::string& text)
    {
        // Overwrites the main.xml of an earlier call, so a test can parse several documents in
        // turn while its other files stay in place.
        Write("main.xml", text);
        const bool ok = parser.Parse(Path("main.xml"));
        // Checked on every call, so each test also proves that the return value and HadError
        // agree.
        EXPECT_EQ(ok, !parser.HadError());
        return parser.GetErrorText().ToNarrowString();
    }

    // The order of these members matters: dataFolder reads folder.path when it is built, and since
    // members are destroyed in reverse, the old data folder is back before the temporary one goes.
    test::TempFolder folder;
    DataFolderScope dataFolder { folder.path };
    WalkingParser parser;
};

TEST_F(KelParserFiles, IncludesResolveAgainstTheIncludingFile)
{
    std::filesystem::create_directory(Path("sub"));
    // From sub/a.xml, "../b.xml" is the b.xml at the top and "c.xml" is sub/c.xml. Resolved
    // against main.xml instead, the first would climb out of the data folder and the second would
    // not be found.
    Write("sub/a.xml", "<a/><Include path=\"../b.xml\"/><Include path=\"c.xml\"/>");
    Write("b.xml", "<b/>");
    Write("sub/c.xml", "<c/>");
    EXPECT_EQ(ParseMain("<m><Include path=\"sub/a.xml\"/></m>"), "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<m>", "<a>", "<b>", "<c>" }));
    // The end of m comes last, which shows that reading goes on in main.xml after the nested files
    // are done.
    EXPECT_EQ(parser.seen.back(), "</m>");
}

TEST_F(KelParserFiles, IncludeOnceSkipsAFileAlreadyIncluded)
{
    Write("part.xml", "<p/>");
    EXPECT_EQ(ParseMain("<Include path=\"part.xml\" once=\"true\"/>\n"
                        "<Include path=\"part.xml\" once=\"true\"/>\n"
                        "<Include path=\"part.xml\"/>\n"
                        "<Include path=\"./part.xml\" once=\"true\"/>"),
              "");
    // The first and third includes read the file. The second is skipped, and so is the fourth,
    // because "./part.xml" resolves to the same file; an include without once reads it however
    // often it was read before.
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<p>", "<p>" }));

    // Each parse starts with an empty set of included files.
    EXPECT_EQ(ParseMain("<Include path=\"part.xml\" once=\"true\"/>"), "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<p>" }));
}

TEST_F(KelParserFiles, IncludeErrors)
{
    struct Row {
        const char* name;
        std::string main;
        std::string error;
    };
    const Row rows[] = {
        { "absolute path", "<Include path=\"/etc/hostname\"/>",
          "Absolute path refused: /etc/hostname" + At("main.xml", 1) },
        { "climbing out of the data folder", "<x/>\n<Include path=\"../outside.xml\"/>",
          "Path climbs above the data folder: ../outside.xml" + At("main.xml", 2) },
        { "missing file", "<Include path=\"missing.xml\"/>",
          "Unable to open file " + Path("missing.xml") + At("missing.xml", 1) + At("main.xml", 1) },
        { "no path", "<Include/>", "path parameter required" + At("main.xml", 1) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseMain(row.main), row.error);
    }
}

TEST_F(KelParserFiles, IncludesNestAtMost32Deep)
{
    // The file includes itself, so nothing but the depth limit ends the parse. Only the start of
    // the error is compared, as a long list of locations follows it.
    const std::string error = ParseMain("<Include path=\"main.xml\"/>");
    const std::string expected = "Includes nested deeper than 32 files: " + Path("main.xml");
    EXPECT_EQ(error.substr(0, expected.size()), expected);
    // One location per open file.
    size_t locations = 0;
    // Each location begins with " (", and the message before them has none, so counting these
    // counts the open files.
    for (size_t at = error.find(" ("); at != std::string::npos; at = error.find(" (", at + 1))
        ++locations;
    // main.xml counts towards the limit: at 32, it and 31 nested includes are open when the next
    // one is refused.
    EXPECT_EQ(locations, KelParser::MaxIncludeDepth);
}

TEST_F(KelParserFiles, ErrorsCarryTheLocationOfEveryOpenFileInnermostFirst)
{
    Write("inc.xml", "<a/>\n<Fail why=\"bad\"/>");
    EXPECT_EQ(ParseMain("<m>\n<Include path=\"inc.xml\"/>\n</m>"),
              "failed here: bad" + At("inc.xml", 2) + At("main.xml", 2));

    // Errors of the XML reader get the locations too.
    EXPECT_EQ(ParseMain("<a>\n</b>"), "End 'b' Doesn't Match Start 'a'" + At("main.xml", 2));
    EXPECT_EQ(ParseMain("<Need/>"), "what parameter required" + At("main.xml", 1));
    EXPECT_EQ(ParseMain("<DoSub/>"), "id parameter required" + At("main.xml", 1));
    EXPECT_EQ(ParseMain("<Fail"), "Unexpected End of File" + At("main.xml", 1));

    // The parser is reused: a good file after a bad one parses clean.
    EXPECT_EQ(ParseMain("<ok/>"), "");
    EXPECT_FALSE(parser.HadError());
}

TEST_F(KelParserFiles, DataTextIsNeverAFormat)
{
    // Names and messages from a document may hold printf conversions. They must come back letter
    // for letter, which requires passing them as arguments; taken as the format, %s and %n would
    // look for arguments that were never passed.
    EXPECT_EQ(ParseMain("<DoSub id=\"%s%n%x\"/>"), "DefSub not found: %s%n%x" + At("main.xml", 1));
    EXPECT_EQ(ParseMain("<Fail why=\"%n%s\"/>"), "failed here: %n%s" + At("main.xml", 1));
    EXPECT_EQ(ParseMain("<Include path=\"/%n%s\"/>"), "Absolute path refused: /%n%s" + At("main.xml", 1));
}

TEST_F(KelParserFiles, IfDefChainsReadOneBranch)
{
    // A chain is a row of sibling IfDef elements: else="true" ties one to those before it, with
    // val as a further condition and without val as the last resort. With A and B both set only
    // the A branch is read, since the first match ends the choice.
    const std::string chain = "<IfDef val=\"A\"><a/></IfDef>"
                              "<IfDef else=\"true\" val=\"B\"><b/></IfDef>"
                              "<IfDef else=\"true\"><c/></IfDef>"
                              "<after/>";
    // invert turns the condition round: the first section is read when A is not defined, and the
    // else branch when it is.
    const std::string inverted = "<IfDef val=\"A\" invert=\"true\"><notA/></IfDef><IfDef else=\"true\"><isA/></IfDef>";
    struct Row {
        const char* name;
        std::set<std::string> defines;
        // A reference to one of the two strings above, which outlive the table.
        const std::string& document;
        std::vector<std::string> starts;
    };
    const Row rows[] = {
        { "neither", {}, chain, { "<c>", "<after>" } },
        { "only B", { "B" }, chain, { "<b>", "<after>" } },
        { "A and B", { "A", "B" }, chain, { "<a>", "<after>" } },
        { "only A", { "A" }, chain, { "<a>", "<after>" } },
        { "inverted, A absent", {}, inverted, { "<notA>" } },
        { "inverted, A set", { "A" }, inverted, { "<isA>" } },
        { "defines are case-sensitive", { "a" }, inverted, { "<notA>" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Defines outlast a parse, so without this the A of one row would still pick the branch in
        // the next.
        parser.ClearDefines();
        for (const std::string& define : row.defines)
            parser.AddDefine(define);
        EXPECT_EQ(ParseMain(row.document), "");
        EXPECT_EQ(parser.Starts(), row.starts);
    }
}

TEST_F(KelParserFiles, NestedIfDefsInsideASkippedSection)
{
    parser.AddDefine("B");
    // Only B is set. The outer A section is skipped with all it holds, although the B condition
    // inside it is true, and the inner end tag must not close the outer section, or y would be
    // read. The else then has to answer to the outer A, not to the inner B, so its section is read
    // and gives z.
    EXPECT_EQ(ParseMain("<IfDef val=\"A\"><IfDef val=\"B\"><x/></IfDef><y/></IfDef>"
                        "<IfDef else=\"true\"><IfDef val=\"B\"><z/></IfDef></IfDef><end/>"),
              "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<z>", "<end>" }));
}

TEST_F(KelParserFiles, MismatchedIfDefs)
{
    parser.AddDefine("A");
    Write("open.xml", "<x/>\n<IfDef val=\"A\">\n<y/>");
    Write("close.xml", "<x/>\n</IfDef>");
    struct Row {
        const char* name;
        std::string main;
        std::string error;
    };
    const Row rows[] = {
        { "included file leaves a section open", "<m/>\n<Include path=\"open.xml\"/>",
          "Mismatched IfDef from " + Path("open.xml") + ":2" + At("open.xml", 3) + At("main.xml", 2) },
        { "document leaves a section open", "<IfDef val=\"A\">\n<y/>",
          "Mismatched IfDef from " + Path("main.xml") + ":1" + At("main.xml", 2) },
        // The reader checks every end against the starts of its own file.
        { "end without a section", "<x/>\n</IfDef>", "Unexpected End" + At("main.xml", 2) },
        { "included file closes the includer's section", "<IfDef val=\"A\">\n<Include path=\"close.xml\"/>\n</IfDef>",
          "Unexpected End" + At("close.xml", 2) + At("main.xml", 2) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseMain(row.main), row.error);
    }
}

TEST_F(KelParserFiles, DoSubParsesTheStoredTextInPlace)
{
    parser.withLines = true;
    // The stored markup is escaped, so the XML reader sees it as plain text until a DoSub expands
    // it.
    EXPECT_EQ(ParseMain("<DefSub id=\"pair\">&lt;p a=&quot;1&quot;/&gt;&lt;q/&gt;</DefSub>\n"
                        "<x/>\n"
                        "<DoSub id=\"pair\"/><y/>\n"
                        "<DefSub id=\"pair\">&lt;r/&gt;</DefSub><DoSub id=\"pair\"/>"),
              "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<x>@2", "<p>@3", "<q>@3", "<y>@3", "<r>@4" }));
}

TEST_F(KelParserFiles, ProcessingWorksInABinaryCache)
{
    struct Row {
        const char* name;
        std::string document;
        std::vector<std::string> starts;
    };
    // In the first row s gives k, then expands t into l and m, and must then pick up its own text
    // again for n before the file goes on with z.
    const Row rows[] = {
        { "DoSub", "<DefSub id=\"s\">&lt;k/&gt;&lt;DoSub id=&quot;t&quot;/&gt;&lt;n/&gt;</DefSub>"
                   "<DefSub id=\"t\">&lt;l/&gt;&lt;m/&gt;</DefSub>"
                   "<DoSub id=\"s\"/><z/>",
          { "<k>", "<l>", "<m>", "<n>", "<z>" } },
        { "IfDef chain", "<IfDef val=\"A\"><a/></IfDef><IfDef else=\"true\" val=\"B\"><b/></IfDef><after/>",
          { "<b>", "<after>" } },
    };
    parser.AddDefine("B");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = Write("main.xml", row.document);
        std::vector<uint8_t> cache;
        std::string error;
        // Stops the test on failure, since the cache bytes would be of no use below.
        ASSERT_TRUE(WriteXMLBinaryCache(text, cache, error)) << error;
        // The cache takes the document's path with ".bin" added. The stream is a temporary, so it
        // is flushed and closed at the end of this statement, before the parse reads the file.
        std::ofstream(text + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(cache.data()), static_cast<std::streamsize>(cache.size()));
        // With the text gone, the elements can only come from the cache, though Parse is still
        // given the path of the text.
        std::filesystem::remove(text);

        EXPECT_TRUE(parser.Parse(text)) << parser.GetErrorText().ToNarrowString();
        EXPECT_EQ(parser.Starts(), row.starts);
    }
}

TEST_F(KelParserFiles, DefSubInsideASkippedSectionIsStillStored)
{
    // Z is not defined, so the section is skipped, yet the DoSub after it finds the text: skipping
    // hides elements but does not stop definitions.
    EXPECT_EQ(ParseMain("<IfDef val=\"Z\"><DefSub id=\"s\">&lt;k/&gt;</DefSub></IfDef><DoSub id=\"s\"/>"), "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<k>" }));
}

TEST_F(KelParserFiles, SubstitutionLimits)
{
    std::string nested;
    // One more DefSub than the limit allows, because of the <=. None is closed, so the depth error
    // has to come before the end of the file is reached.
    for (int i = 0; i <= KelParser::MaxDefSubNesting; ++i)
        nested += "<DefSub id=\"n\">";
    struct Row {
        const char* name;
        std::string main;
        std::string error;
    };
    // The text of x asks for x again, so it would expand without end if the expansions of a parse
    // were not counted. The error still has one location, as an expansion is not an open file.
    const Row rows[] = {
        { "a DoSub that expands itself", "<DefSub id=\"x\">&lt;DoSub id=&quot;x&quot;/&gt;</DefSub><DoSub id=\"x\"/>",
          "More than 10000 DoSub expansions in one parse" + At("main.xml", 1) },
        { "DefSub inside DefSub, too deep", nested, "DefSub nested deeper than 32" + At("main.xml", 1) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseMain(row.main), row.error);
    }

    // Below the limit a nested DefSub stores both texts.
    EXPECT_EQ(ParseMain("<DefSub id=\"o\"><DefSub id=\"i\">&lt;in/&gt;</DefSub>&lt;out/&gt;</DefSub>"
                        "<DoSub id=\"o\"/><DoSub id=\"i\"/>"),
              "");
    // The inner definition is stored under its own id and is no part of the outer text: o gives
    // out alone, and i gives in.
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<out>", "<in>" }));
}

TEST_F(KelParserFiles, ManyProcessingElementsInARowDoNotDeepenTheStack)
{
    std::string text;
    // None of these elements yields anything to ParseDocument, so one request for the next element
    // has to pass all 100000 of them. Done by a nested call for each, that would take as many
    // stack frames.
    for (int i = 0; i < 100000; ++i)
        text += "<DefSub id=\"a\">t</DefSub>";
    text += "<last/>";
    EXPECT_EQ(ParseMain(text), "");
    EXPECT_EQ(parser.Starts(), (std::vector<std::string> { "<last>" }));
}

TEST_F(KelParserFiles, ExpectOperations)
{
    // A reader of its own: each row's document is read with one operation sequence.
    class Expecting : public KelParser {
    public:
        void ParseDocument() override
        {
            // Reading a start, putting it back and reading again must give the same element; its
            // name then selects the operation under test.
            ExpectElement(XMLElement::TypeStart, true);
            PutBack();
            ExpectElement(XMLElement::TypeStart, false);
            if (element.value == "text")
                ExpectElement(XMLElement::TypeText, true);
            else if (element.value == "end")
                ExpectEnd(true);
            else
                ExpectElement(XMLElement::TypeInstruction, true);
            // False from ExpectOptional means the document has ended. Another kind of element in
            // that place is an error: after "hi" in the first row comes an end tag, hence
            // "Expecting start element".
            sawEnd = !ExpectOptional(XMLElement::TypeStart);
        }
        bool sawEnd = false;
    };
    struct Row {
        const char* document;
        const char* error;
        bool sawEnd;
    };
    static const Row rows[] = {
        { "<text>hi</text>", "Expecting start element", false },
        { "<end/>", "", true },
        { "<end/><more/>", "", false },
        { "<other/>", "Expecting instruction element", false },
        { "hi<x/>", "Expecting start element", false },
        { "<text><x/></text>", "Expecting element text", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.document);
        // A new parser for each row, because ParseDocument does not reset sawEnd and may fail
        // before it is assigned.
        Expecting expecting;
        Write("main.xml", row.document);
        expecting.Parse(Path("main.xml"));
        const std::string error = expecting.GetErrorText().ToNarrowString();
        // Cuts off the locations. An empty error has no " (", and substr with npos then returns it
        // whole.
        EXPECT_EQ(error.substr(0, error.find(" (")), row.error);
        EXPECT_EQ(expecting.sawEnd, row.sawEnd);
    }
}

// Fails its first parse and fixes the file before the second.
class FixingParser : public WalkingParser {
public:
    // Counts attempts, not calls: the outer call with retry true is passed on, and the base class
    // makes each attempt through this same virtual method with retry false. The file is mended
    // just before the second attempt.
    bool LoadFile(const std::string& path, bool retry) override
    {
        if (!retry && ++parses == 2)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << "<fixed/>";
        return WalkingParser::LoadFile(path, retry);
    }
    int parses = 0;
};

TEST_F(KelParserFiles, RetryReadsTheFileAgain)
{
    const std::string path = Write("broken.xml", "<a>\n</b>");
    host::MessageBoxAnswerer answerer;
    // One answer is enough: the first attempt fails and asks, the second succeeds and does not.
    answerer.answers = { host::IDRETRY };
    // scope is declared after answerer and so is destroyed before it; the answerer is still alive
    // when it is taken out of use.
    const auto scope = host::InstallMessageBoxAnswerer(answerer);

    FixingParser fixing;
    EXPECT_TRUE(fixing.LoadFile(path, true));
    EXPECT_EQ(fixing.parses, 2);
    EXPECT_EQ(fixing.Starts(), (std::vector<std::string> { "<fixed>" }));
    // An ASSERT, as the lines below index the first call.
    ASSERT_EQ(answerer.calls.size(), 1u);
    EXPECT_EQ(answerer.calls[0].caption, "broken.xml error");
    EXPECT_EQ(answerer.calls[0].text, "End 'b' Doesn't Match Start 'a'" + At("broken.xml", 2));
    EXPECT_EQ(answerer.calls[0].flags, host::MB_RETRYCANCEL);

    // Without retry a failure is only reported.
    Write("broken.xml", "</b>");
    // This is the third attempt, so FixingParser leaves the file broken and the failure stands.
    // The number of calls staying at 1 shows that no box came up.
    EXPECT_FALSE(fixing.LoadFile(path, false));
    EXPECT_EQ(answerer.calls.size(), 1u);
}

// Says on the standard error stream that the application ended the process.
class ExitReportingPlatform : public Platform {
public:
    using Platform::Platform;
    // The exit test matches its pattern against the child process's standard error, so this text
    // is the proof that the exit went through the application.
    void BeforeExit() override { std::fputs("application exit\n", stderr); }
};

class TestApp : public VornAppBase {
public:
    // Replaces the platform in the constructor, so the reporting one is in place before anything
    // can end the process.
    TestApp() { platform = std::make_unique<ExitReportingPlatform>(this); }
};

TEST_F(KelParserFiles, CancelEndsTheProcessWithCode1)
{
    const std::string path = Write("broken.xml", "</b>");
    // EXPECT_EXIT runs the block in a child process, so the exit does not end the test run. If
    // LoadFile returned instead of exiting, the test would fail.
    EXPECT_EXIT(
        {
            TestApp app;
            host::MessageBoxAnswerer answerer;
            answerer.answers = { host::IDCANCEL };
            const auto scope = host::InstallMessageBoxAnswerer(answerer);
            WalkingParser walker;
            static_cast<void>(walker.LoadFile(path, true));
        },
        ::testing::ExitedWithCode(1), "application exit");

    // Without an application, and with nobody to answer (the box's safe answer is Cancel).
    EXPECT_EXIT(
        {
            WalkingParser walker;
            static_cast<void>(walker.LoadFile(path, true));
        },
        ::testing::ExitedWithCode(1), "broken.xml error");
}

TEST(ResolveDataPath, StaysInsideTheDataFolder)
{
    struct Row {
        const char* name;
        const char* dataFolder;
        const char* path;
        const char* fromFolder;
        const char* expected; // the resolved path, or "error: " + the message
    };
    // fromFolder is the folder of the file that names the path. For "x/../../b.xml" in levels/ the
    // steps are levels/x, levels, the top, then b.xml: going up is fine as long as the result
    // stays inside. "../../x.xml" from levels/ goes one step further and is refused. Results use
    // forward slashes even where the input has backslashes.
    static const Row rows[] = {
        { "plain name", "", "a.xml", "", "a.xml" },
        { "next to the naming file", "", "a.xml", "levels/", "levels/a.xml" },
        { "up into the data folder", "", "../common.xml", "levels/", "common.xml" },
        { "down and up again", "", "x/../../b.xml", "levels/", "b.xml" },
        { "dots and backslashes", "", "./x\\y.xml", "levels\\", "levels/x/y.xml" },
        { "absolute data folder", "/data/", "../a.xml", "/data/levels/", "/data/a.xml" },
        { "climbing above", "", "../../x.xml", "levels/", "error: Path climbs above the data folder: ../../x.xml" },
        { "climbing from the top", "/data/", "../x.xml", "/data/", "error: Path climbs above the data folder: ../x.xml" },
        { "absolute", "", "/etc/passwd", "levels/", "error: Absolute path refused: /etc/passwd" },
        { "absolute with backslash", "", "\\x.xml", "", "error: Absolute path refused: \\x.xml" },
        { "drive letter", "", "C:/x.xml", "", "error: Absolute path refused: C:/x.xml" },
        { "empty", "", "", "levels/", "error: Empty path" },
        { "the folder itself", "", "..", "levels/", "error: Path names no file: .." },
        { "naming file outside", "/data/", "a.xml", "/other/", "error: File outside the data folder: /other/" },
        { "naming file absolute", "", "a.xml", "/tmp/", "error: File outside the data folder: /tmp/" },
        { "naming file above", "", "a.xml", "../", "error: File outside the data folder: ../" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Lives for one pass of the loop, so each row starts from the original data folder.
        const DataFolderScope scope(row.dataFolder);
        // A marker that shows whether a failing call wrote to its result.
        std::string resolved = "untouched";
        std::string error;
        const bool ok = ResolveDataPath(row.path, row.fromFolder, resolved, error);
        // Puts path and message into one string, so that a row needs a single expected value and a
        // wrong outcome shows its text.
        EXPECT_EQ(ok ? resolved : "error: " + error, row.expected);
        if (!ok) {
            EXPECT_EQ(resolved, "untouched");
        }
    }
}

} // namespace
} // namespace Vorn
