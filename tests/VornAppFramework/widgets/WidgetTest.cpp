/*
 * Exercises the Widget base class: placing it by layout flags, looking up colours, decoding
 * clicks, passing keys and wheel turns on, marking repaints and drawing text and digits. Rules
 * that need only the widget itself run on a bare Widget or on one with a private log. Those that
 * involve focus, the pointer or repainting run inside a Scene, because the manager holds that
 * state. Expected values are mostly exact rectangles, strings or pixels, so a change in rounding
 * or call order fails a test.
 */
#include "VornAppFramework/widgets/Widget.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/graphics/Font.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using test::LogWidget;
using test::Scene;

// Flags can be combined, and a later one works from the rectangle the earlier ones left, so a row
// with two flags also pins their order.
TEST(Widget, LayoutAppliesItsFlagsInAscendingOrder)
{
    // The widget starts at (10, 20, 30, 40); the reference sibling lies at (100, 200, 50, 60).
    struct Row {
        // An offset is added to the result of the flag it belongs to; for the Set flags it is the
        // value itself.
        const char* name;
        int flags;
        int offsetX;
        int offsetY;
        int offsetWidth;
        int offsetHeight;
        Rect expected;
    };
    using namespace LayoutFlag;
    // The reference spans x 100 to 150 and y 200 to 260. Placing above gives 200 - 40 - 2 = 158,
    // aligning right 150 - 30 + 1 = 121, and stretching right 150 - 10 + 2 = 142. Centring a width
    // of 55 gives 100 + (50 - 55) / 2, where -2.5 becomes -2, so x is 98. Setting the width to 100
    // before aligning right gives 150 - 100 = 50; the old width would give 120.
    static const Row rows[] = {
        { "match width", MatchWidth, 0, 0, 5, 0, Rect(10, 20, 55, 40) },
        { "match height", MatchHeight, 0, 0, 0, -10, Rect(10, 20, 30, 50) },
        { "set x and y", SetX | SetY, 7, 8, 0, 0, Rect(7, 8, 30, 40) },
        { "set width and height", SetWidth | SetHeight, 0, 0, 11, 12, Rect(10, 20, 11, 12) },
        { "place above", PlaceAbove, 0, -2, 0, 0, Rect(10, 158, 30, 40) },
        { "place below", PlaceBelow, 0, 3, 0, 0, Rect(10, 263, 30, 40) },
        { "place right of", PlaceRightOf, 4, 0, 0, 0, Rect(154, 20, 30, 40) },
        { "place left of", PlaceLeftOf, -4, 0, 0, 0, Rect(66, 20, 30, 40) },
        { "align left", AlignLeft, 1, 0, 0, 0, Rect(101, 20, 30, 40) },
        { "align right", AlignRight, 1, 0, 0, 0, Rect(121, 20, 30, 40) },
        { "align top", AlignTop, 0, 1, 0, 0, Rect(10, 201, 30, 40) },
        { "align bottom", AlignBottom, 0, 1, 0, 0, Rect(10, 221, 30, 40) },
        { "stretch to right", StretchToRight, 0, 0, 2, 0, Rect(10, 20, 142, 40) },
        { "stretch to left", StretchToLeft, 0, 0, 2, 0, Rect(10, 20, 92, 40) },
        { "stretch to top", StretchToTop, 0, 0, 0, 2, Rect(10, 20, 30, 182) },
        { "stretch to bottom", StretchToBottom, 0, 0, 0, 2, Rect(10, 20, 30, 242) },
        { "centre horizontally", CenterHorizontally, 1, 0, 0, 0, Rect(111, 20, 30, 40) },
        { "centre of a wider widget truncates toward zero", SetWidth | CenterHorizontally, 0, 0, 55, 0,
          Rect(98, 20, 55, 40) },
        { "centre vertically, odd room truncated", CenterVertically | SetHeight, 0, 0, 0, 45, Rect(10, 207, 30, 45) },
        { "width set before the right alignment uses it", SetWidth | AlignRight, 0, 0, 100, 0, Rect(50, 20, 100, 40) },
        { "stretch sees the x placed before it", AlignLeft | StretchToRight, 10, 0, 0, 0, Rect(110, 20, 40, 40) },
        { "bits outside the table are ignored", 0x4 | 0x8 | 0x400000, 5, 5, 5, 5, Rect(10, 20, 30, 40) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new scene, since Layout changes the widget in place.
        Scene scene;
        LogWidget& widget = scene.Add("w", 10, 20, 30, 40);
        LogWidget& reference = scene.Add("ref", 100, 200, 50, 60);
        widget.Layout(row.flags, &reference, row.offsetX, row.offsetY, row.offsetWidth, row.offsetHeight);
        EXPECT_EQ(widget.GetRect(), row.expected);
    }

    // The parent as reference counts with its origin at (0, 0).
    Scene scene;
    LogWidget& parent = scene.Add("parent", 300, 300, 200, 100);
    LogWidget& child = scene.Add("child", 0, 0, 20, 10, &parent);
    // A child's position is relative to its parent, so x is 200 - 20 = 180 and y is 100 - 10 = 90.
    // Counting the parent's own position would give 480 and 390.
    child.Layout(AlignRight | AlignBottom, &parent, 0, 0, 0, 0);
    EXPECT_EQ(child.GetRect(), Rect(180, 90, 20, 10));
}

TEST(Widget, ColourTableGrowsWithTransparentEntriesAndAnswersBlackBeyondIt)
{
    Widget widget;
    static const int rows[][3] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 }, { 13, 14, 15 }, { 16, 17, 18 } };
    // Rows of three components become opaque colours with alpha 255.
    widget.SetColors(rows, 6);
    EXPECT_EQ(widget.GetColor(5), Color(16, 17, 18, 255));
    EXPECT_EQ(widget.GetColor(7), Color(0, 0, 0, 255));
    EXPECT_EQ(widget.GetColor(-1), Color(0, 0, 0, 255));
    // The second argument replaces black as the answer for an index outside the table.
    EXPECT_EQ(widget.GetColor(7, Color(1, 1, 1, 1)), Color(1, 1, 1, 1));

    // Writing entry 7 of a table of six grows it to eight, and the skipped entry 6 is filled with
    // transparent black.
    widget.SetColor(7, Color(9, 9, 9, 9));
    ASSERT_EQ(widget.colors.size(), 8u);
    EXPECT_EQ(widget.GetColor(6), Color(0, 0, 0, 0));
    // HasColor asks for more than a valid index: an entry with alpha 0 counts as having no colour.
    EXPECT_FALSE(widget.HasColor(6)) << "transparent";
    EXPECT_TRUE(widget.HasColor(7));
    EXPECT_FALSE(widget.HasColor(8));
    EXPECT_FALSE(widget.HasColor(-1));

    static const int withAlpha[][4] = { { 1, 2, 3, 4 } };
    // Rows of four carry their own alpha. The new colours replace the whole table, so it shrinks
    // from eight entries to one.
    widget.SetColors(withAlpha, 1);
    ASSERT_EQ(widget.colors.size(), 1u);
    EXPECT_EQ(widget.GetColor(0), Color(1, 2, 3, 4));
}

// Logs both forms of MouseUp, so the order of the pair shows.
class ClickWidget : public LogWidget {
public:
    using LogWidget::LogWidget;
    using LogWidget::MouseUp;
    // LogWidget leaves this form out of the log. Overriding it would hide the four-argument form
    // by name, which the using declaration keeps reachable.
    void MouseUp(int mouseX, int mouseY) override { Add("MouseUp" + test::Args({ mouseX, mouseY })); }
};

TEST(Widget, SignedClickCountsBecomeButtonAndCount)
{
    struct Row {
        int clicks;
        const char* down;
    };
    // Positive counts mean button 0, negative ones button 1, and 3 means a single click of button
    // 2. INT_MIN has no positive counterpart in an int, so its count is held at 2147483647.
    static const Row rows[] = {
        { 1, "c.MouseDown(3,4,0,1)" },  { 2, "c.MouseDown(3,4,0,2)" }, { -1, "c.MouseDown(3,4,1,1)" },
        { -2, "c.MouseDown(3,4,1,2)" }, { 3, "c.MouseDown(3,4,2,1)" }, { INT_MIN, "c.MouseDown(3,4,1,2147483647)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clicks);
        CallLog log;
        ClickWidget widget(log, "c");
        widget.MouseDownClicks(3, 4, row.clicks);
        widget.MouseUpClicks(3, 4, row.clicks);
        std::string up = row.down;
        // The release carries the same button and count as the press, so its expected text is made
        // from the press by replacing one word.
        up.replace(up.find("Down"), 4, "Up");
        // A release calls the short form of MouseUp first and the form with button and count after
        // it.
        EXPECT_EQ(log, (CallLog { row.down, "c.MouseUp(3,4)", up }));
    }
}

TEST(Widget, TabMovesTheFocusForwardAndShiftTabBack)
{
    Scene scene;
    LogWidget& previous = scene.Add("previous", 0, 0, 10, 10);
    LogWidget& current = scene.Add("current", 20, 0, 10, 10);
    LogWidget& next = scene.Add("next", 40, 0, 10, 10);
    current.tabPrev = &previous;
    current.tabNext = &next;
    scene.manager.SetFocus(&current);
    scene.manager.KeyDown(9);
    EXPECT_EQ(scene.manager.focusWidget, &next);

    scene.manager.SetFocus(&current);
    // The manager remembers Shift as held from this call until the matching KeyUp, and Tab looks
    // at that state to choose its direction.
    scene.manager.KeyDown(16);
    scene.manager.KeyDown(9);
    EXPECT_EQ(scene.manager.focusWidget, &previous);

    // Without a target the focus stays.
    scene.manager.KeyUp(16);
    // With Shift released, Tab looks for a next widget, and none was set for this one.
    previous.KeyDown(9);
    EXPECT_EQ(scene.manager.focusWidget, &previous);
}

TEST(Widget, WheelGoesOnToTheWheelTarget)
{
    CallLog log;
    LogWidget list(log, "list");
    LogWidget scrollbar(log, "scrollbar");
    list.wheelTarget = &scrollbar;
    // LogWidget logs the turn and then calls the base class, which hands the same delta to the
    // wheel target.
    list.MouseWheel(-2);
    // A widget that is its own target must not pass the turn on, or the call would recurse without
    // end; the log shows it once.
    scrollbar.wheelTarget = &scrollbar;
    scrollbar.MouseWheel(1);
    EXPECT_EQ(log, (CallLog { "list.MouseWheel(-2)", "scrollbar.MouseWheel(-2)", "scrollbar.MouseWheel(1)" }));
}

TEST(Widget, ShowingHidingAndMovingRepaintWhatTheyUncoverAndCover)
{
    Scene scene;
    LogWidget& back = scene.Add("back", 0, 0, 100, 100);
    LogWidget& middle = scene.Add("middle", 50, 50, 100, 100);
    LogWidget& front = scene.Add("front", 300, 300, 50, 50);
    scene.Settle();

    // The middle widget covers the back one from 50 to 100 on both axes and is far from the front
    // one, so only the back one is uncovered.
    middle.SetVisible(false);
    EXPECT_TRUE(back.dirty) << "uncovered by hiding";
    EXPECT_FALSE(front.dirty);
    scene.Settle();
    middle.SetVisible(true);
    EXPECT_TRUE(middle.dirty);
    EXPECT_FALSE(back.dirty) << "behind an opaque widget";
    scene.Settle();

    // The move touches two places: the old area uncovers part of the back widget, and the new one,
    // 280 to 380, lies beneath the front widget at 300 to 350.
    middle.Move(280, 280);
    EXPECT_TRUE(back.dirty) << "the old area";
    EXPECT_TRUE(front.dirty) << "the new area lies under it";
    scene.manager.DrawScreen();
    EXPECT_EQ(scene.TakeLog(), (CallLog { "back.Draw", "middle.Draw", "front.Draw" }));
    middle.Move(280, 280);
    EXPECT_FALSE(scene.manager.IsDirty()) << "an unchanged rectangle marks nothing";
}

TEST(Widget, EnablingUnderARestingPointerEntersAtOnce)
{
    Scene scene;
    LogWidget& outer = scene.Add("outer", 100, 100, 200, 200);
    LogWidget& button = scene.Add("button", 10, 10, 50, 50, &outer);
    button.SetDisabled(true);
    scene.manager.MouseMove(120, 130);
    // The pointer is inside both widgets, yet outer doesn't take the hover in place of its
    // disabled child.
    EXPECT_EQ(scene.manager.overWidget, nullptr) << "a disabled widget blocks the pointer";
    scene.log.clear();
    // No mouse event arrives here. The manager uses the last pointer position again, which is (120
    // - 110, 130 - 110) = (10, 20) within the button.
    button.SetDisabled(false);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "button.MouseEnter", "button.MouseMove(10,20)" }));
    button.SetDisabled(true);
    EXPECT_EQ(scene.TakeLog(), (CallLog { "button.MouseLeave" }));
}

// Every character 10 wide; ascent 8, height 12; records the drawn strings with their colours.
class FixedFont : public Font {
public:
    FixedFont()
    {
        ascent = 8;
        height = 12;
    }
    int StringWidth(const DualString& string) override { return 10 * string.Length(); }
    // Adds the translation of the graphics, so the record holds positions on the image. Of the
    // colour only red is kept, enough to tell text from shadow.
    void DrawString(Graphics* graphics, int drawX, int drawY, const DualString& string, const Color& color,
                    const Rect&) override
    {
        drawn.push_back(string.ToNarrowString() + test::Args({ drawX + static_cast<int>(graphics->transX),
                                                               drawY + static_cast<int>(graphics->transY),
                                                               color.red }));
    }
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<FixedFont>(*this); }

    std::vector<std::string> drawn;
};

TEST(Widget, CentredLinesAnswerTheAreaTheyDrewOver)
{
    MemoryImage image;
    image.Create(200, 50);
    Graphics g(&image);
    FixedFont font;
    g.SetFont(&font);
    Widget widget;
    widget.Resize(0, 0, 101, 40);

    // (101 - 30) / 2 = 35.
    EXPECT_EQ(widget.WriteCenteredLine(g, 20, "abc"), Rect(35, 12, 30, 12));
    // The shadow is drawn first, offset by (-2, 3), and the text over it. The area answered is the
    // union of both: x 33 to 65 and y 12 to 27, hence 32 by 15.
    EXPECT_EQ(widget.WriteCenteredLine(g, 20, "abc", Color(200, 0, 0), Color(50, 0, 0), Point(-2, 3)),
              Rect(33, 12, 32, 15));
    // (101 - 120) / 2 is -9.5, truncated to -9, so a line that is too wide sticks out on both
    // sides.
    EXPECT_EQ(widget.WriteCenteredLine(g, 20, "abcdefghijkl"), Rect(-9, 12, 120, 12)) << "wider than the widget";
    // The last line was given no colour and shows 200, because the colour set by the call before
    // it stays on the graphics.
    EXPECT_EQ(font.drawn, (std::vector<std::string> { "abc(35,20,0)", "abc(33,23,50)", "abc(35,20,200)",
                                                      "abcdefghijkl(-9,20,200)" }));

    // Colour codes are on for the call only.
    g.colorCodes = false;
    // The colour code takes up no room: the two letters alone make 20, while all ten characters
    // would make 100.
    EXPECT_EQ(widget.WriteString(g, "^FF0000^ab", 0, 10), 20);
    EXPECT_FALSE(g.colorCodes);
}

TEST(Widget, DigitCountsAndStripNumbers)
{
    struct Row {
        int number;
        int digits;
    };
    // The pairs sit on either side of a power of ten, where the count steps up. Negative numbers,
    // INT_MIN included, answer 1.
    static const Row rows[] = { { 0, 1 }, { 9, 1 }, { 10, 2 }, { 99, 2 }, { 100, 3 }, { 999999999, 9 },
                                { 1000000000, 10 }, { INT_MAX, 10 }, { -5, 1 }, { INT_MIN, 1 } };
    Widget widget;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(widget.GetNumDigits(row.number), row.digits);
    }

    // Ten cells two pixels wide, one row; cell d holds the colour 0xFF0000d0 + d in both pixels.
    std::vector<uint32_t> cells;
    for (uint32_t digit = 0; digit < 10; ++digit)
        cells.insert(cells.end(), 2, 0xFF0000D0u + digit);
    auto strip = test::NewImage(20, 1, cells);
    auto target = test::NewFilled(12, 1, 0xFF000000u);
    Graphics g(target.get());
    // Each digit advances by its cell width of 2 plus the gap of 1, so 3, 0 and 5 start at x 1, 4
    // and 7. The zero in the middle has to be drawn too.
    widget.WriteNumberFromStrip(g, 305, 1, 0, strip.get(), 1);
    constexpr uint32_t black = 0xFF000000u;
    EXPECT_TRUE(test::HasPixels(*target, { black, 0xFF0000D3, 0xFF0000D3, black, 0xFF0000D0, 0xFF0000D0, black,
                                           0xFF0000D5, 0xFF0000D5, black, black, black }));

    auto negative = test::NewFilled(3, 1, black);
    Graphics negativeGraphics(negative.get());
    // The target is one pixel wider than a cell, so a second digit would have coloured the last
    // pixel.
    widget.WriteNumberFromStrip(negativeGraphics, -42, 0, 0, strip.get(), 0);
    EXPECT_TRUE(test::HasPixels(*negative, { 0xFF0000D0, 0xFF0000D0, black })) << "drawn as 0";
}

} // namespace
} // namespace Vorn
