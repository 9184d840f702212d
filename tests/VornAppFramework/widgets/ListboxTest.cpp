/*
 * Checks how a list box shares its space and scroll position between its inner list and scrollbar,
 * and where its frame is drawn. The lines are put into the inner list first and the box is resized
 * afterwards, which settles the page size, the list's width and whether the bar shows. Scrolling
 * is requested from the box and read back from the list.
 */
#include "VornAppFramework/widgets/Listbox.h"

#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

using test::CallLog;

// lineCount lines 10 pixels high in the test font; the box is resized afterwards.
void Fill(Listbox& box, test::LogFont& font, int lineCount)
{
    // The inner list is set up directly, so the height and line count are final by the time the
    // caller's Resize compares them with the page.
    box.list->font = &font;
    box.list->lineHeight = 10;
    for (int i = 0; i < lineCount; ++i)
        box.list->AddLine(std::to_string(i), false);
}

TEST(Listbox, TheScrollbarTakesItsWidthOnlyWhileLinesOverflow)
{
    CallLog log;
    test::LogFont font(log);
    struct Row {
        const char* name;
        int lineCount;
        bool barShown;
        int listWidth;
    };
    // 60 high less the insets 4 + 4 holds 5.2 lines.
    static const Row rows[] = {
        { "empty", 0, false, 100 },
        { "five fit", 5, false, 100 },
        { "six overflow", 6, true, 84 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Listbox box(1, nullptr);
        Fill(box, font, row.lineCount);
        box.Resize(0, 0, 100, 60);
        EXPECT_EQ(box.scrollbar->visible, row.barShown);
        EXPECT_EQ(box.list->width, row.listWidth);
        // The bar keeps its place at 100 - 16 = 84 even while hidden; what changes is whether the
        // list gives up those 16 pixels.
        EXPECT_EQ(box.scrollbar->x, 84);
        EXPECT_EQ(box.scrollbar->height, 60);
    }
}

TEST(Listbox, ALineOutsideTheViewIsCentred)
{
    CallLog log;
    test::LogFont font(log);
    Listbox box(1, nullptr);
    Fill(box, font, 20);
    box.Resize(0, 0, 100, 60);
    struct Row {
        const char* name;
        int line;
        double expected;
    };
    // Page 5.2: a line below value + 4.2 is centred at line - 2.6, within 0 .. 14.8.
    static const Row rows[] = {
        { "negative", -1, 0.0 },
        { "in view", 3, 0.0 },
        { "last row of the view", 5, 2.4 },
        { "in view again", 6, 2.4 },
        { "near the end", 19, 14.8 },
        { "above the view", 1, 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box.EnsureLineVisible(row.line);
        EXPECT_NEAR(box.list->scrollPosition, row.expected, 1e-9);
    }
    box.list->SetSelect(12);
    box.EnsureSelectionVisible();
    EXPECT_NEAR(box.list->scrollPosition, 9.4, 1e-9);
}

TEST(Listbox, TheFrameDrawsOverTheChildrenOrBeneathThem)
{
    struct Row {
        const char* name;
        bool onTop;
        uint32_t expected;
    };
    static const Row rows[] = {
        { "on top", true, 0xFFFF0000u },
        { "beneath the white list", false, 0xFFFFFFFFu },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::Scene scene;
        test::LogFont font(scene.log);
        // A single colour makes it irrelevant which part of the image lands on the tested pixel.
        MemoryImage frame = test::MakeStripes(12, 12, { 0xFFFF0000u });
        Listbox box(1, nullptr);
        Fill(box, font, 2);
        box.frameImage = &frame;
        box.frameOnTop = row.onTop;
        box.Resize(20, 20, 100, 60);
        scene.manager.AddWidget(&box);
        scene.Settle();
        // The pixel is the middle of the box, 20 + 50 and 20 + 30, where list and frame overlap,
        // so its colour tells which was drawn last.
        EXPECT_EQ(test::PixelAt(scene.screen, 70, 50), row.expected);
        scene.manager.RemoveWidget(&box);
    }
}

} // namespace
} // namespace Vorn
