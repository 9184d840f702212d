/*
 * Tests the crash windows' text box without a real window: wrapping, scrolling, editing and mouse
 * clicks. A font with fixed sizes turns the layout into plain arithmetic, so expected lines, caret
 * offsets and scroll positions can be worked out by hand. MakeArea builds a box of known size,
 * Type feeds it characters as the keyboard would, and Lines reads back how the text was broken up.
 */
#include "VornAppFramework/crash/CrashTextArea.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "host/events/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Every character 6 pixels wide, lines 10 pixels apart.
class FixedFont final : public Font {
public:
    FixedFont()
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 6 * string.Length(); }
    // MakeArea passes in a local font that is gone once it returns, so the box can't lean on the
    // original; this copy keeps the same ascent, height and widths.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<FixedFont>(*this); }
};

// 100 x 54: 100 - 16 (scroll bar) - 2 x 3 (inset) leaves 78 pixels, 13 characters, for the text,
// and (54 - 2 x 3) / 10 gives 4 visible lines.
std::unique_ptr<CrashTextArea> MakeArea(bool editable, int32_t maxChars = 100)
{
    const FixedFont font;
    auto area = std::make_unique<CrashTextArea>(font, editable, maxChars);
    area->Resize(0, 0, 100, 54);
    return area;
}

// These are the lines as displayed, after wrapping, so one line of text can appear here as
// several.
std::vector<std::string> Lines(const CrashTextArea& area)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < area.GetLineCount(); ++i)
        lines.push_back(area.GetLine(i).ToNarrowString());
    return lines;
}

// Only characters travel this way, with '\r' for Enter and '\b' for Backspace; arrows, Home, End
// and Delete go through KeyDown.
void Type(CrashTextArea& area, const std::string& keys)
{
    for (const char ch : keys)
        area.KeyChar(static_cast<char16_t>(ch));
}

TEST(CrashTextArea, LinesBreakAtLineFeedsAndWrapAtBlanksToTheRoomBesideTheScrollBar)
{
    struct Row {
        const char* text;
        std::vector<std::string> lines;
    };
    // A blank at the break stays on the upper line: "abcdefghijkl m" has 14 characters and splits
    // after its blank. Trailing blanks may run past the 13 character limit, while a word of 17 is
    // cut into 13 and 4. A carriage return before a line feed vanishes, and a final line feed
    // opens an empty last line.
    static const Row rows[] = {
        { "", { "" } },
        { "thirteen char", { "thirteen char" } },
        { "thirteen char   ", { "thirteen char   " } },
        { "abcdefghijkl m", { "abcdefghijkl ", "m" } },
        { "aaaa bbbb cccc dddd", { "aaaa bbbb ", "cccc dddd" } },
        { "abcdefghijklmnopq", { "abcdefghijklm", "nopq" } },
        { "one\r\ntwo\n\nthree\r\n", { "one", "two", "", "three", "" } },
        { "a   \r\n", { "a   ", "" } },
    };
    auto area = MakeArea(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        area->SetText(row.text);
        EXPECT_EQ(Lines(*area), row.lines);
    }
}

TEST(CrashTextArea, TheScrollBarIsOnlyEnabledWhileTheLinesDoNotFit)
{
    auto area = MakeArea(false);
    // Four lines fill the four visible ones exactly, which must still count as fitting.
    area->SetText("1\n2\n3\n4");
    EXPECT_TRUE(area->GetScrollbar().disabled);
    area->SetText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    EXPECT_FALSE(area->GetScrollbar().disabled);
    EXPECT_EQ(area->GetScrollbar().maximum, 10.0);
    EXPECT_EQ(area->GetScrollbar().pageSize, 4.0);

    // The bar moves the text, and the keys and the wheel move the bar.
    area->GetScrollbar().ScrollBy(1, true);
    EXPECT_EQ(area->GetFirstVisibleLine(), 1);
    // The last position is 10 lines less 4 visible, so 6; the Down key after it must not go
    // further.
    area->KeyDown(host::VK_END);
    EXPECT_EQ(area->GetFirstVisibleLine(), 6);
    EXPECT_EQ(area->GetScrollbar().value, 6.0);
    area->KeyDown(host::VK_DOWN);
    EXPECT_EQ(area->GetFirstVisibleLine(), 6);
    // One wheel step moves three lines, from 6 to 3, and a positive amount moves towards the
    // start.
    area->MouseWheel(1);
    EXPECT_EQ(area->GetFirstVisibleLine(), 3);
    area->KeyDown(host::VK_PRIOR);
    EXPECT_EQ(area->GetFirstVisibleLine(), 0);
    EXPECT_EQ(area->GetScrollbar().value, 0.0);

    // Read-only: typing changes nothing.
    Type(*area, "x\r");
    EXPECT_EQ(area->GetText().ToNarrowString(), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
}

TEST(CrashTextArea, TypingEditsAtTheCaretAndKeepsItInView)
{
    auto area = MakeArea(true);
    Type(*area, "one\rtwo\rthree\rfour\rfive\rsix");
    EXPECT_EQ(area->GetText().ToNarrowString(), "one\ntwo\nthree\nfour\nfive\nsix");
    // Six lines with four visible put the first one at 2 while the caret is on the last.
    EXPECT_EQ(area->GetFirstVisibleLine(), 2);
    EXPECT_FALSE(area->GetScrollbar().disabled);

    struct Step {
        const char* name;
        int key;
        const char* typed;
        const char* text;
        // An offset into the whole text, where each line break counts as one character: "six"
        // starts at 24 in the first row.
        int32_t caret;
        int32_t firstLine;
    };
    static const Step steps[] = {
        { "Home", host::VK_HOME, "", "one\ntwo\nthree\nfour\nfive\nsix", 24, 2 },
        { "up", host::VK_UP, "", "one\ntwo\nthree\nfour\nfive\nsix", 19, 2 },
        { "right", host::VK_RIGHT, "", "one\ntwo\nthree\nfour\nfive\nsix", 20, 2 },
        { "Backspace", 0, "\b", "one\ntwo\nthree\nfour\nive\nsix", 19, 2 },
        { "Backspace joins the line to the one before, and the view follows the shorter text", 0, "\b",
          "one\ntwo\nthree\nfourive\nsix", 18, 1 },
        { "Delete", host::VK_DELETE, "", "one\ntwo\nthree\nfourve\nsix", 18, 1 },
        { "up keeps the column", host::VK_UP, "", "one\ntwo\nthree\nfourve\nsix", 12, 1 },
        { "up to a shorter line ends at its end", host::VK_UP, "", "one\ntwo\nthree\nfourve\nsix", 7, 1 },
        { "up past the first visible line scrolls", host::VK_UP, "", "one\ntwo\nthree\nfourve\nsix", 3, 0 },
        { "Ctrl+Enter breaks the line too", 0, "\n", "one\n\ntwo\nthree\nfourve\nsix", 4, 0 },
        { "End of an empty line", host::VK_END, "", "one\n\ntwo\nthree\nfourve\nsix", 4, 0 },
        { "Page Down scrolls to the caret", host::VK_NEXT, "", "one\n\ntwo\nthree\nfourve\nsix", 15, 1 },
        { "left moves over the line break", host::VK_LEFT, "", "one\n\ntwo\nthree\nfourve\nsix", 14, 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Key 0 stands for a step that only types.
        if (step.key != 0)
            area->KeyDown(step.key);
        Type(*area, step.typed);
        EXPECT_EQ(area->GetText().ToNarrowString(), step.text);
        EXPECT_EQ(area->GetCaret(), step.caret);
        EXPECT_EQ(area->GetFirstVisibleLine(), step.firstLine);
    }
}

TEST(CrashTextArea, AClickPlacesTheCaretAndTypingStopsAtTheLimit)
{
    auto area = MakeArea(true, 8);
    // Six letters, the line break and "x" use up the 8 characters, so "y" and "z" are dropped.
    Type(*area, "abcdef\rxyz");
    EXPECT_EQ(area->GetText().ToNarrowString(), "abcdef\nx");
    // Line 0, between "ab" and "cd" (3 + 2 x 6 pixels, give or take half a character).
    area->MouseDown(3 + 13, 3 + 5, 1, 1);
    EXPECT_EQ(area->GetCaret(), 2);
    // Backspace removes the "b" and so makes room for the "Q"; at the limit it would have been
    // refused.
    area->KeyChar(u'\b');
    Type(*area, "Q");
    EXPECT_EQ(area->GetText().ToNarrowString(), "aQcdef\nx");
    // A click on the scroll bar moves no caret.
    area->MouseDown(95, 8, 1, 1);
    EXPECT_EQ(area->GetCaret(), 2);
}

} // namespace
} // namespace Vorn
