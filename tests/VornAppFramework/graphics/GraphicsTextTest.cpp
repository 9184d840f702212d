#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "tests/support/VornPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// One DrawString call the font received.
struct Drawn {
    std::string text;
    int x = 0;
    int y = 0;
    Color color;
};

// Every character 10 wide; ascent 8 with padding 2, height 12, line spacing 14. Records what it
// is asked to draw, in destination terms (translation added).
class FixedFont : public Font {
public:
    FixedFont()
    {
        ascent = 8;
        ascentPadding = 2;
        height = 12;
        lineSpacingOffset = 2;
    }

    int StringWidth(const DualString& string) override { return 10 * string.Length(); }
    void DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                    const Rect&) override
    {
        drawn.push_back({string.ToNarrowString(), x + static_cast<int>(graphics->transX),
                         y + static_cast<int>(graphics->transY), color});
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<FixedFont>(*this); }

    std::vector<Drawn> drawn;
};

// A Graphics on a 200 x 100 image with the fixed font, drawing in opaque white.
class GraphicsText : public ::testing::Test {
protected:
    GraphicsText()
    {
        destination.Create(200, 100);
        g.ResetClipToDestination();
        g.SetFont(&font);
        g.SetColor(Color::White);
    }

    std::vector<std::string> DrawnTexts() const
    {
        std::vector<std::string> texts;
        for (const Drawn& d : font.drawn)
            texts.push_back(d.text);
        return texts;
    }

    MemoryImage destination {nullptr};
    Graphics g {&destination};
    FixedFont font;
};

TEST_F(GraphicsText, DrawStringAndStringWidthGoThroughTheFont)
{
    g.Translate(3, 4);
    g.DrawString("abc", 10, 20);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].x, 13);
    EXPECT_EQ(font.drawn[0].y, 24);
    EXPECT_EQ(g.StringWidth("abc"), 30);

    Graphics noFont;
    EXPECT_EQ(noFont.StringWidth("abc"), 0);
    noFont.DrawString("abc", 0, 0);
}

TEST_F(GraphicsText, ColourCodesSwitchAndRestoreTheColour)
{
    EXPECT_EQ(g.WriteString("a^FF0000^b^oldclr^c", 5, 20), 30);
    ASSERT_EQ(font.drawn.size(), 3u);
    EXPECT_EQ(font.drawn[0].text, "a");
    EXPECT_EQ(font.drawn[0].x, 5);
    EXPECT_EQ(font.drawn[0].color, Color::White);
    EXPECT_EQ(font.drawn[1].text, "b");
    EXPECT_EQ(font.drawn[1].x, 15);
    EXPECT_EQ(font.drawn[1].color, Color(255, 0, 0, 255));
    EXPECT_EQ(font.drawn[2].text, "c");
    EXPECT_EQ(font.drawn[2].x, 25);
    EXPECT_EQ(font.drawn[2].color, Color::White);
}

TEST_F(GraphicsText, CodeTextsDrawAndMeasure)
{
    struct Row {
        const char* name;
        const char* text;
        bool codes;
        std::vector<std::string> drawn;
        int width;
        Color after;
    };
    const std::vector<Row> rows = {
        {"two carets are one caret", "x^^y", true, {"x^y"}, 30, Color::White},
        {"a code cut short ends the text", "ab^FF", true, {"ab"}, 20, Color::White},
        {"a word other than oldclr is black", "^ozzzzz^q", true, {"", "q"}, 10, Color(0, 0, 0, 255)},
        {"lower case and bad digits", "^fF00zZ^x", true, {"", "x"}, 10, Color(255, 0, 0, 255)},
        {"the last code's colour stays", "a^00FF00^b", true, {"a", "b"}, 20, Color(0, 255, 0, 255)},
        {"codes off: carets are characters", "a^FF0000^b", false, {"a^FF0000^b"}, 100, Color::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        font.drawn.clear();
        g.SetColor(Color::White);
        g.colorCodes = row.codes;
        EXPECT_EQ(g.WriteString(row.text, 0, 0), row.width);
        EXPECT_EQ(DrawnTexts(), row.drawn);
        EXPECT_EQ(g.GetColor(), row.after);

        // Measuring alone draws nothing and leaves the colour.
        font.drawn.clear();
        g.SetColor(Color::White);
        EXPECT_EQ(g.WriteString(row.text, 0, 0, -1, -1, false), row.width);
        EXPECT_TRUE(font.drawn.empty());
        EXPECT_EQ(g.GetColor(), Color::White);
    }
}

TEST_F(GraphicsText, CodesKeepTheAlphaAndUseTheStartingColour)
{
    g.SetColor(Color(10, 20, 30, 128));
    g.SetAlphaScale(0.5f, false);
    g.WriteString("^FF0000^a^oldclr^b", 0, 0, -1, -1, true, 0, -1, 0x00123456);
    ASSERT_EQ(font.drawn.size(), 3u);
    // The unscaled alpha stays; the working colour has it scaled.
    EXPECT_EQ(font.drawn[1].color, Color(255, 0, 0, 64));
    EXPECT_EQ(font.drawn[2].color, Color(0x12, 0x34, 0x56, 64));
    EXPECT_EQ(g.GetColor(), Color(0x12, 0x34, 0x56, 128));
}

TEST_F(GraphicsText, JustificationAndRange)
{
    struct Row {
        const char* name;
        int justification;
        int offset;
        int length;
        int x;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"centred", 0, 0, -1, 30 + 7, "abcd"},      {"right", 1, 0, -1, 60 + 7, "abcd"},
        {"left", -1, 0, -1, 7, "abcd"},             {"range", -1, 1, 2, 7, "bc"},
        {"range past the end", -1, 2, 99, 7, "cd"}, {"centred range", 0, 1, 2, 40 + 7, "bc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        font.drawn.clear();
        EXPECT_EQ(g.WriteString("abcd", 7, 9, 100, row.justification, true, row.offset, row.length),
                  10 * static_cast<int>(row.text.size()));
        ASSERT_EQ(font.drawn.size(), 1u);
        EXPECT_EQ(font.drawn[0].text, row.text);
        EXPECT_EQ(font.drawn[0].x, row.x);
        EXPECT_EQ(font.drawn[0].y, 9);
    }
}

// Lines drawn by WriteWordWrapped: text, x, y.
struct Line {
    std::string text;
    int x;
    int y;
};

TEST_F(GraphicsText, WordWrapBreaksAndHeights)
{
    struct Row {
        const char* name;
        const char* text;
        int width;
        std::vector<Line> lines;
        int height;
        int maxWidth;
    };
    // Baselines at rect.y (10) + 6, then every 14; height = 6 + (lines - 1) * 14 + descent 4.
    const std::vector<Row> rows = {
        {"one short line", "abc", 100, {{"abc", 5, 16}}, 10, 30},
        {"break at a blank", "aa bb cc", 55, {{"aa bb", 5, 16}, {"cc", 5, 30}}, 24, 50},
        // The line ends at the blank that overflowed; the rest of the run is skipped.
        {"blanks at the break are skipped", "aa    bb", 35, {{"aa ", 5, 16}, {"bb", 5, 30}}, 24, 30},
        {"after a hyphen", "well-known", 60, {{"well-", 5, 16}, {"known", 5, 30}}, 24, 50},
        {"a long word is cut where it overflows", "abcdefgh", 35,
         {{"abc", 5, 16}, {"def", 5, 30}, {"gh", 5, 44}}, 38, 30},
        {"every line holds a character", "abc", 5, {{"a", 5, 16}, {"b", 5, 30}, {"c", 5, 44}}, 38, 10},
        {"a newline ends the line", "ab\ncd", 100, {{"ab", 5, 16}, {"cd", 5, 30}}, 24, 20},
        {"a final newline adds a line", "ab\n", 100, {{"ab", 5, 16}}, 24, 20},
        {"an empty line", "ab\n\ncd", 100, {{"ab", 5, 16}, {"", 5, 30}, {"cd", 5, 44}}, 38, 20},
        {"codes are not measured", "a^FF0000^b c", 25, {{"a^FF0000^b", 5, 16}, {"c", 5, 30}}, 24, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        font.drawn.clear();
        int maxWidth = -1;
        EXPECT_EQ(g.WriteWordWrapped(Rect(5, 10, row.width, 0), row.text, -1, -1, &maxWidth), row.height);
        EXPECT_EQ(maxWidth, row.maxWidth);
        // Pieces of one line (split by colour codes) are joined back.
        std::vector<Line> lines;
        for (const Drawn& d : font.drawn) {
            if (!lines.empty() && lines.back().y == d.y && d.x > lines.back().x)
                lines.back().text += "^FF0000^" + d.text;
            else
                lines.push_back({d.text, d.x, d.y});
        }
        ASSERT_EQ(lines.size(), row.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, row.lines[i].text);
            EXPECT_EQ(lines[i].x, row.lines[i].x);
            EXPECT_EQ(lines[i].y, row.lines[i].y);
        }
        EXPECT_EQ(g.GetWordWrappedHeight(row.width, row.text), row.height);
    }
}

TEST_F(GraphicsText, WordWrapLastWidthAndFinalNewline)
{
    int lastWidth = 40;
    // The first line starts 40 to the right and so holds only "aa".
    EXPECT_EQ(g.WriteWordWrapped(Rect(0, 0, 75, 0), "aa bb", -1, -1, nullptr, -1, &lastWidth), 24);
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_EQ(font.drawn[0].x, 40);
    EXPECT_EQ(font.drawn[1].x, 0);
    EXPECT_EQ(lastWidth, 20);

    lastWidth = 7;
    const int withoutNewline = g.WriteWordWrapped(Rect(0, 0, 100, 0), "ab", -1, -1, nullptr, -1, &lastWidth);
    EXPECT_EQ(lastWidth, 20);
    const int withNewline = g.WriteWordWrapped(Rect(0, 0, 100, 0), "ab\n", -1, -1, nullptr, -1, &lastWidth);
    EXPECT_EQ(withNewline, withoutNewline + 14);
    EXPECT_EQ(lastWidth, 0);
}

TEST_F(GraphicsText, WordWrapSkipsLinesBelowTheClipButCountsThem)
{
    g.SetClipRect(0, 0, 200, 20);
    int maxWidth = 0;
    // Baselines 6, 20, 34, 48: a line ended at a blank is drawn while its baseline lies above
    // clip bottom + line spacing (34); the last line is always drawn.
    EXPECT_EQ(g.WriteWordWrapped(Rect(0, 0, 35, 0), "aa bb ccc dd", -1, -1, &maxWidth), 6 + 3 * 14 + 4);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string> {"aa", "bb", "dd"}));
    // The skipped line still counts for the widths.
    EXPECT_EQ(maxWidth, 30);
}

TEST_F(GraphicsText, WordWrapRestoresTheColourAndHonoursTheLength)
{
    g.SetColor(Color(1, 2, 3, 255));
    g.WriteWordWrapped(Rect(0, 0, 100, 0), "a^FF0000^b");
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 255));

    font.drawn.clear();
    g.WriteWordWrapped(Rect(0, 0, 55, 0), "aa bb cc", -1, -1, nullptr, 4);
    // The first line is cut to the first four characters, and nothing of the next lies within.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string> {"aa b"}));
}

TEST(GraphicsTextNoFont, WordWrapWithoutAFontIsEmpty)
{
    Graphics g;
    int maxWidth = 5;
    EXPECT_EQ(g.WriteWordWrapped(Rect(0, 0, 100, 0), "abc", -1, -1, &maxWidth), 0);
    EXPECT_EQ(maxWidth, 0);
    EXPECT_EQ(g.WriteString("abc", 0, 0), 0);
}

} // namespace
} // namespace Vorn
