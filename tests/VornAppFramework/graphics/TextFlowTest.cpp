/*
 * Checks how TextFlow breaks text into lines, places them and reports its measurements. A font
 * with fixed metrics notes the text and position of each string drawn, so the expected output can
 * be worked out by hand. The tests set the flow's public fields, call Layout or WriteLine with a
 * Graphics that holds this font, then compare the font's record with the flow's counters. Each
 * case builds a fresh font, since the record only grows.
 */
#include "VornAppFramework/graphics/TextFlow.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Every character 10 wide; ascent 8, height 12 (descent 4), line spacing 14. Records lines.
class LineRecordingFont : public Font {
public:
    LineRecordingFont()
    {
        ascent = 8;
        height = 12;
        lineSpacingOffset = 2;
    }

    int StringWidth(const DualString& string) override { return 10 * string.Length(); }
    void DrawString(Graphics*, int x, int y, const DualString& string, const Color&, const Rect&) override
    {
        drawn.push_back({string.ToNarrowString(), x, y});
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<LineRecordingFont>(*this); }

    struct Line {
        std::string text;
        int x = 0;
        int y = 0;
        bool operator==(const Line& other) const { return text == other.text && x == other.x && y == other.y; }
    };
    std::vector<Line> drawn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineRecordingFont; a failed comparison then prints text and coordinates.
static void PrintTo(const LineRecordingFont::Line& line, std::ostream* out)
{
    *out << "\"" << line.text << "\" at (" << line.x << ", " << line.y << ")";
}

TEST(TextFlow, LaysOutLinesAndReportsHeights)
{
    struct Row {
        const char* name;
        const char* text;
        int emptyLineSpacing;
        std::vector<LineRecordingFont::Line> lines;
        int lineCount;
        // With n lines the height is 8 + (n - 1) * 14 + 4: 26 for two, 40 for three. No lines at
        // all give -2, which the first row expects as it is. An empty-line spacing of 5 replaces
        // one step of 14, so 40 becomes 31.
        int height;
        int widest;
    };
    // Area (5, 10, 55 wide); baselines at 10 + 8, then every 14.
    const std::vector<Row> rows = {
        {"empty text", "", -1, {}, 0, 4 + 8 - 14, 0},
        {"one line", "abc", -1, {{"abc", 5, 18}}, 1, 12, 30},
        {"break at a blank", "aa bb cc", -1, {{"aa bb", 5, 18}, {"cc", 5, 32}}, 2, 26, 50},
        {"a long word is cut", "abcdefgh", -1, {{"abcde", 5, 18}, {"fgh", 5, 32}}, 2, 26, 50},
        {"after a hyphen", "well-known", -1, {{"well-", 5, 18}, {"known", 5, 32}}, 2, 26, 50},
        {"blanks at the wrap are skipped, inner ones stay", "a b   cc dd", -1,
         {{"a b  ", 5, 18}, {"cc dd", 5, 32}}, 2, 26, 50},
        {"two line feeds: an empty line", "ab\n\ncd", -1, {{"ab", 5, 18}, {"cd", 5, 46}}, 3, 40, 20},
        {"empty-line spacing", "ab\n\ncd", 5, {{"ab", 5, 18}, {"cd", 5, 37}}, 3, 31, 20},
        {"final line feed", "ab\n", -1, {{"ab", 5, 18}}, 2, 26, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineRecordingFont font;
        Graphics g;
        g.SetFont(&font);
        TextFlow flow;
        flow.area = Rect(5, 10, 55, 0);
        flow.emptyLineSpacing = row.emptyLineSpacing;
        EXPECT_EQ(flow.Layout(g, row.text), row.height);
        EXPECT_EQ(flow.usedHeight, row.height);
        EXPECT_EQ(flow.lineCount, row.lineCount);
        EXPECT_EQ(flow.widestLine, row.widest);
        EXPECT_EQ(font.drawn, row.lines);
    }
}

TEST(TextFlow, SingleCharacterWiderThanTheLineStandsAlone)
{
    LineRecordingFont font;
    Graphics g;
    g.SetFont(&font);
    TextFlow flow;
    flow.area = Rect(0, 0, 5, 0);
    EXPECT_EQ(flow.Layout(g, "abc"), 8 + 2 * 14 + 4);
    ASSERT_EQ(font.drawn.size(), 3u);
    EXPECT_EQ(font.drawn[2].text, "c");
}

TEST(TextFlow, InsetsNarrowEachLine)
{
    LineRecordingFont font;
    Graphics g;
    g.SetFont(&font);
    TextFlow flow;
    flow.area = Rect(0, 0, 80, 0);
    flow.leftInsets = {10, 20};
    flow.rightInsets = {0, 15};
    flow.lineSpacing = 20;
    EXPECT_EQ(flow.GetLineRect(), Rect(10, 0, 70, 0));
    flow.Layout(g, "aaa bbb ccc ddd");
    // Line 0: 70 wide at x 10; later lines: 45 wide at x 20.
    const std::vector<LineRecordingFont::Line> expected = {
        {"aaa bbb", 10, 8}, {"ccc", 20, 28}, {"ddd", 20, 48}};
    EXPECT_EQ(font.drawn, expected);
    EXPECT_EQ(flow.lineIndex, 2);
    EXPECT_EQ(flow.usedHeight, 8 + 2 * 20 + 4);

    TextFlow repeated;
    repeated.RepeatEntry(7, 2);
    repeated.RepeatEntry(9, 0);
    EXPECT_EQ(repeated.leftInsets, (std::vector<int32_t> {7, 7}));
    EXPECT_EQ(repeated.rightInsets, (std::vector<int32_t> {7, 7}));
}

TEST(TextFlow, WriteLineCutsToTheText)
{
    LineRecordingFont font;
    Graphics g;
    g.SetFont(&font);
    TextFlow flow;
    // From offset 4 a length of 10 is cut to the two characters left, "ef", so the width is 20.
    // Starting at the end, or with a length of 0, gives -1 and draws nothing.
    EXPECT_EQ(flow.WriteLine(g, "abcdef", 0, 0, 100, -1, 4, 10, -1, 6), 20);
    EXPECT_EQ(flow.WriteLine(g, "abcdef", 0, 0, 100, -1, 6, 3, -1, 6), -1);
    EXPECT_EQ(flow.WriteLine(g, "abcdef", 0, 0, 100, -1, 2, 0, -1, 6), -1);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].text, "ef");
}

TEST(TextFlow, ColourComesBackAfterCodes)
{
    LineRecordingFont font;
    Graphics g;
    g.SetFont(&font);
    g.SetColor(Color(9, 8, 7, 255));
    TextFlow flow;
    flow.area = Rect(0, 0, 500, 0);
    // The code switches the colour in the middle of the text; the caller's colour must be in place
    // again once Layout returns.
    flow.Layout(g, "a^FF0000^b");
    EXPECT_EQ(g.GetColor(), Color(9, 8, 7, 255));
}

} // namespace
} // namespace Vorn
