/*
 * Checks the rules for text on a drawn screen in two halves. The first test builds screens by hand
 * from picture and word parts, passes each to CheckDrawnTexts and compares the messages it
 * returns. The second goes through RecordDrawing instead, to show that real drawing calls yield
 * parts with the bounds and outline the rules work on. The order of the parts matters in both,
 * since it is the drawing order.
 */
#include "tools/datagen/DrawnTexts.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::datagen {
namespace {

DrawnPart DrawnPicture(const std::string& name, const Rect& shown, int32_t outline = 0)
{
    return { name, shown, false, Rect(), outline };
}

// An empty owner sets no limit: the tightest fit passes with one, though its text lies far outside
// an empty rectangle.
DrawnPart DrawnWords(const std::string& words, const Rect& shown, const Rect& owner = Rect())
{
    return { words, shown, true, owner, 0 };
}

// A box 200 x 100 at (100, 100) with a text 4 px inside it on every side is the tightest fit.
TEST(DrawnTexts, ATextKeepsItsMarginToItsGroundItsWidgetAndEveryOtherPicture)
{
    const Rect box(100, 100, 200, 100);
    struct Row {
        const char* name;
        // In drawing order: the same kind of picture is a neighbour when listed before the text
        // and a cover when listed after it.
        std::vector<DrawnPart> parts;
        // Pieces of the one expected message; empty: the screen passes.
        std::vector<std::string> fault;
    };
    // The gaps behind the less obvious rows: "low" ends at 180 + 30 = 210, 10 past the box's 200.
    // "rim" starts 5 px in, but the outline takes 3 and leaves 2. "beside" starts at 120 where
    // sparkle ends at 106 + 12 = 118. "wide" ends at 220, exactly where its widget ends, though
    // the box would leave it 80 px.
    const Row rows[] = {
        { "the tightest fit", { DrawnPicture("box", box), DrawnWords("fits", Rect(104, 104, 192, 92)) }, {} },
        { "one pixel nearer the left edge",
          { DrawnPicture("box", box), DrawnWords("close", Rect(103, 120, 100, 20)) },
          { "\"close\"", "keeps 3 px to the edge of box" } },
        { "out of the bottom of its box",
          { DrawnPicture("box", box), DrawnWords("low", Rect(120, 180, 100, 30)) },
          { "\"low\"", "runs 10 px out of box" } },
        { "an outline of 3 takes its own room",
          { DrawnPicture("box", box, 3), DrawnWords("rim", Rect(105, 120, 100, 20)) },
          { "keeps 5 px to the edge of box", "its outline 3 px" } },
        { "a picture drawn over the text",
          { DrawnPicture("box", box), DrawnWords("under", Rect(120, 120, 100, 20)), DrawnPicture("sparkle", Rect(110, 125, 14, 14)) },
          { "\"under\"", "is covered by sparkle" } },
        { "a picture drawn before it, beside it",
          { DrawnPicture("box", box), DrawnPicture("sparkle", Rect(106, 120, 12, 12)), DrawnWords("beside", Rect(120, 120, 100, 20)) },
          { "\"beside\"", "has less than 4 px to sparkle" } },
        { "the widget that draws it is narrower",
          { DrawnPicture("box", box), DrawnWords("wide", Rect(120, 120, 100, 20), Rect(110, 110, 110, 40)) },
          { "\"wide\"", "the widget that draws it" } },
        { "no ground, at the screen's edge", { DrawnWords("corner", Rect(2, 10, 50, 20)) }, { "keeps 2 px to the edge of the screen" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> faults = CheckDrawnTexts(DrawnScreen { "a screen", row.parts });
        if (row.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
            continue;
        }
        // Exactly one, so a row also fails when a second rule reports the same text.
        ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
        EXPECT_EQ(faults[0].rfind("a screen: ", 0), 0u) << faults[0];
        for (const std::string& piece : row.fault)
            EXPECT_NE(faults[0].find(piece), std::string::npos) << faults[0];
    }
}

// A recorded picture covers what its pixels cover, not the rectangle it was drawn into, and the
// dark rim of a box counts as its outline.
TEST(DrawnTexts, ARecordedPictureShowsItsOpaquePixelsAndItsRim)
{
    // 40 x 30: a clear border of 5, a black rim of 2 inside it, a white middle.
    MemoryImage picture;
    picture.Create(40, 30);
    {
        Graphics paint(&picture);
        paint.SetColor(Color(0, 0, 0));
        paint.FillRect(5, 5, 30, 20);
        paint.SetColor(Color(255, 255, 255));
        // Inset by 2 on every side of the black block: 5 + 2 = 7, 30 - 4 = 26 and 20 - 4 = 16.
        paint.FillRect(7, 7, 26, 16);
    }
    picture.CommitBits();
    const DrawnScreen screen = RecordDrawing("a picture", [&picture](Graphics& g) { g.DrawImage(&picture, 100, 50); });
    ASSERT_EQ(screen.parts.size(), 1u);
    const DrawnPart& part = screen.parts[0];
    EXPECT_FALSE(part.text);
    // The drawing position plus the clear border: 100 + 5, and 50 + 5 for y.
    EXPECT_EQ(part.shown.x, 105);
    EXPECT_EQ(part.shown.y, 55);
    EXPECT_EQ(part.shown.width, 30);
    EXPECT_EQ(part.shown.height, 20);
    EXPECT_EQ(part.outline, 2);
}

} // namespace
} // namespace Vorn::datagen
