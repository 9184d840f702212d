/*
 * Checks how a story file becomes chapters, panels and entries, and how picture names become
 * paths. Most tests write a small XML text to a temporary folder, load it through StoryFile and
 * then query the parser by chapter and panel index. A panel is a list of entries, its own text and
 * picture first when kept, then its captions. The load result has to be checked before panels are
 * read, since a failed load leaves no chapters and queries then answer null.
 */
#include "game/app/StoryParser.h"

#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorn {

namespace {

// A constructor cannot return the load result, so it is kept in loaded for the test to assert. The
// folder and parser stay available, which lets a test load a second file into the same parser.
struct StoryFile {
    test::TempFolder folder { "vorn-story" };
    StoryParser parser;
    bool loaded = false;

    explicit StoryFile(const std::string& body) { loaded = parser.LoadFile(folder.Write("story.xml", body), false); }
};

// Narrows the parsed text so that it can be compared with plain string literals.
std::string Text(const StoryElement& entry)
{
    return entry.text.ToNarrowString();
}

// An empty file is a valid story with no chapters: loading succeeds, and queries for chapter 0
// give zero or null.
TEST(StoryParser, AFileWithoutStoriesHasNoChapters)
{
    StoryFile file("");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_EQ(file.parser.GetChapterCount(), 0);
    EXPECT_EQ(file.parser.GetPanelCount(0), 0);
    EXPECT_EQ(file.parser.GetPanel(0, 0), nullptr);
}

TEST(StoryParser, ChaptersAndPanelsInFileOrder)
{
    // The empty middle story still takes an index, so the panel with "Bye" is found in chapter 2,
    // not 1.
    StoryFile file("<Story><Panel image=\"a.png\"/><Panel image=\"b.png\">Two</Panel></Story>\n"
                   "<Story></Story>\n"
                   "<Story><Panel image=\"!aliens\">Bye</Panel></Story>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    ASSERT_EQ(file.parser.GetChapterCount(), 3);
    EXPECT_EQ(file.parser.GetPanelCount(0), 2);
    EXPECT_EQ(file.parser.GetPanelCount(1), 0);
    EXPECT_EQ(file.parser.GetPanelCount(2), 1);

    // A panel of only a picture holds its own entry: kind text, no text, the picture.
    const StoryPanel* first = file.parser.GetPanel(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0]->kind, StoryElement::KindText);
    EXPECT_EQ(Text(*(*first)[0]), "");
    EXPECT_EQ((*first)[0]->imageName, "a.png");
    // The leading exclamation mark stays part of the stored name; the parser does not turn it into
    // anything else.
    EXPECT_EQ((*file.parser.GetPanel(2, 0))[0]->imageName, "!aliens");
}

struct QueryCase {
    const char* name;
    int32_t chapter;
    int32_t panel;
    bool found;
};

TEST(StoryParser, QueriesOutsideTheStoryAnswerNull)
{
    // Chapter 0 has two panels and chapter 1 has one. Panel 1 of chapter 0 is therefore the last
    // valid one there, and panel 2 is the first to answer null.
    StoryFile file("<Story><Panel image=\"a.png\"/><Panel/></Story><Story><Panel image=\"c.png\"/></Story>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    static const QueryCase cases[] = {
        { "first", 0, 0, true },          { "last panel", 0, 1, true },        { "panel = count", 0, 2, false },
        { "panel -1", 0, -1, false },     { "chapter -1", -1, 0, false },      { "chapter = count", 2, 0, false },
        { "last chapter", 1, 0, true },   { "far away", 1000000, 5, false },
    };
    for (const QueryCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(file.parser.GetPanel(row.chapter, row.panel) != nullptr, row.found);
    }
    EXPECT_EQ(file.parser.GetPanelCount(-1), 0);
    EXPECT_EQ(file.parser.GetPanelCount(2), 0);
}

TEST(StoryParser, OwnTextComesFirstThenCaptionsInFileOrder)
{
    // The line breaks and indentation around the captions belong to no entry: the panel's own text
    // comes out as "Hello" alone.
    StoryFile file("<Story><Panel image=\"p.png\" type=\"bubble\">Hello\n"
                   "  <Text x=\"5\" color=\"0xFF00FF00\">Line</Text>\n"
                   "  <Bubble type=\"Text\" px1=\"-2\">Hi there</Bubble>\n"
                   "</Panel></Story>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const StoryPanel* panel = file.parser.GetPanel(0, 0);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->size(), 3u);
    EXPECT_EQ(Text(*(*panel)[0]), "Hello");
    EXPECT_EQ((*panel)[0]->kind, StoryElement::KindBubble) << "the panel's own type attribute, any case";
    EXPECT_EQ((*panel)[0]->imageName, "p.png");
    EXPECT_EQ(Text(*(*panel)[1]), "Line");
    EXPECT_EQ((*panel)[1]->kind, StoryElement::KindText);
    // Attributes beyond kind, text and picture are read from the entry's element when needed, with
    // a default for missing ones.
    EXPECT_EQ((*panel)[1]->element.GetInt("x", 0), 5);
    // The value is too large for a positive int, so GetInt gives the negative number with the same
    // 32 bits, and the cast makes the expected side match.
    EXPECT_EQ((*panel)[1]->element.GetInt("color", 0), static_cast<int>(0xFF00FF00u));
    EXPECT_EQ((*panel)[1]->imageName, "");
    EXPECT_EQ(Text(*(*panel)[2]), "Hi there");
    EXPECT_EQ((*panel)[2]->kind, StoryElement::KindBubble) << "the element's name wins over its type";
    EXPECT_EQ((*panel)[2]->element.GetInt("px1", 0), -2);
}

TEST(StoryParser, APanelWithoutPictureTakesThePreviousPanelsWhenItKeptItsOwnEntry)
{
    // The third panel takes one.png from the second. The fourth has only a caption, so its own
    // entry is dropped and its first entry is the bubble, without a picture. The fifth looks back
    // just one panel, finds no own entry there and stays empty rather than reaching back to
    // one.png.
    StoryFile file("<Story>"
                   "<Panel/>"
                   "<Panel image=\"one.png\">Own</Panel>"
                   "<Panel>Same picture</Panel>"
                   "<Panel><Bubble>Only a bubble</Bubble></Panel>"
                   "<Panel>After the bubble</Panel>"
                   "</Story>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const char* const expected[] = { "", "one.png", "one.png", "", "" };
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const StoryPanel* panel = file.parser.GetPanel(0, i);
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->empty());
        EXPECT_EQ((*panel)[0]->imageName, expected[i]);
    }
    EXPECT_EQ(file.parser.GetPanel(0, 3)->size(), 1u) << "a panel with captions and no text drops its own entry";
}

TEST(StoryParser, BlankRunsStayAndLineBreaksBecomeOneBlank)
{
    // The two blanks after "Two" are kept, while the line break and the eight blanks after it
    // shrink to a single one.
    StoryFile file("<Story><Panel image=\"a.png\"><Text>Two  blanks and a\n        break</Text></Panel></Story>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_EQ(Text(*(*file.parser.GetPanel(0, 0))[0]), "Two  blanks and a break");
}

// A null message means that the load must fail with some message, whose wording is not fixed here.
struct BrokenCase {
    const char* name;
    const char* body;
    const char* message;
};

TEST(StoryParser, BrokenFilesFailWithTheirMessageAndLeaveNoStory)
{
    // Attribute values are checked while loading, not when first read: a bubble with x="left"
    // fails the whole file. An unclosed story fails too, although its panel was complete.
    static const BrokenCase cases[] = {
        { "top-level other", "<Chapter/>", "Expecting story section." },
        { "story holds text", "<Story>Hi</Story>", "Expecting end element" },
        { "story holds other", "<Story><Page/></Story>", "Expecting panel section." },
        { "panel holds other", "<Story><Panel><Image/></Panel></Story>", "Expecting text or bubble section." },
        { "empty text", "<Story><Panel><Text></Text></Panel></Story>", "Expecting element text" },
        { "text holds more", "<Story><Panel><Text>a<b/></Text></Panel></Story>", "Expecting end element" },
        { "unclosed story", "<Story><Panel/>", "Expecting end element" },
        { "bad number", "<Story><Panel><Bubble x=\"left\">a</Bubble></Panel></Story>", nullptr },
        { "bad switch", "<Story><Panel><Text tint=\"maybe\">a</Text></Panel></Story>", nullptr },
        { "bad panel number", "<Story><Panel valign=\"low\">a</Panel></Story>", nullptr },
    };
    for (const BrokenCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A good story first: a failed load must not keep it.
        StoryFile file("<Story><Panel image=\"a.png\"/></Story>");
        ASSERT_TRUE(file.loaded);
        // This loads into the parser that already holds the good story, so the zero chapters below
        // show that the old content was cleared.
        EXPECT_FALSE(file.parser.LoadFile(file.folder.Write("story.xml", row.body), false));
        const std::string message = test::ParserMessage(file.parser);
        if (row.message != nullptr)
            EXPECT_EQ(message, row.message);
        else
            EXPECT_FALSE(message.empty());
        EXPECT_EQ(file.parser.GetChapterCount(), 0);
    }
}

TEST(StoryParser, ConditionsAndSubstitutionsWorkAnywhere)
{
    // The substitution is defined outside any story and used inside a caption, which then reads
    // "Mia". As "never" is not defined, the bubble and the second story are skipped, leaving one
    // entry and one chapter.
    StoryFile file("<DefSub id=\"cook\">Mia</DefSub>\n"
                   "<Story><Panel image=\"a.png\"><Text><DoSub id=\"cook\"/></Text>"
                   "<IfDef val=\"never\"><Bubble>Hidden</Bubble></IfDef></Panel></Story>\n"
                   "<IfDef val=\"never\"><Story/></IfDef>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    ASSERT_EQ(file.parser.GetChapterCount(), 1);
    const StoryPanel* panel = file.parser.GetPanel(0, 0);
    ASSERT_EQ(panel->size(), 1u);
    EXPECT_EQ(Text(*(*panel)[0]), "Mia");
}

// An empty path means that the picture name was refused or was empty itself.
struct PathCase {
    const char* name;
    const char* picture;
    const char* path;
};

TEST(StoryParser, PicturePathsStayInTheStoryFolder)
{
    // Two dots are refused only as a whole path part, so a..b.png passes. They are refused even
    // where the path would stay inside the folder, as in night/.., and a leading slash or a
    // backslash is refused as well.
    static const PathCase cases[] = {
        { "plain", "diner.png", "images/story/diner.png" },
        { "sub-folder", "night/office.png", "images/story/night/office.png" },
        { "dots in a name", "a..b.png", "images/story/a..b.png" },
        { "empty", "", "" },
        { "absolute", "/etc/passwd", "" },
        { "up", "../title.png", "" },
        { "up inside", "night/../../title.png", "" },
        { "up at the end", "night/..", "" },
        { "backslash", "..\\title.png", "" },
    };
    for (const PathCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StoryPicturePath(row.picture), row.path);
    }
}

} // namespace

} // namespace Vorn
