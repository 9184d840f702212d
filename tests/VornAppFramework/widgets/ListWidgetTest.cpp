/*
 * Checks a list of text lines from its data up to its picture: sorted insertion, sorting, hit
 * testing, drawing, input, scrolling and the widgets attached to it. Some tests set fields and
 * call the list directly, others feed input through a scene's widget manager and read the shared
 * call log. Columns are separate lists linked by nextColumn and previousColumn, and the tests
 * expect sorting and scrolling on the first to carry over to the second. Much of the arithmetic
 * rests on insets of 4 pixels at the top and bottom, so a page is (height - 8) / lineHeight lines,
 * fractions included.
 */
#include "VornAppFramework/widgets/ListWidget.h"

#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/ListTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;
using test::LogListListener;

std::vector<std::string> Texts(ListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetLineCount(); ++i)
        texts.push_back(list.GetLine(i).ToNarrowString());
    return texts;
}

// Lines "0" to "count - 1" at the given line height.
void FillNumbered(ListWidget& list, int lineHeight, int count)
{
    // The line height is set before the callers resize the list, because the page size is derived
    // from both.
    list.lineHeight = lineHeight;
    for (int i = 0; i < count; ++i)
        list.AddLine(std::to_string(i), false);
}

TEST(ListWidget, SortedAddLineFindsItsPlaceWithTheBackgroundOfNewLines)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget list(1, &font, nullptr);
    // Backgrounds are switched on and colour 0 is set before the first AddLine, since a line takes
    // its background when it is added. 10, 20, 30 become 0A, 14, 1E under a full alpha of FF.
    list.useLineBackgrounds = true;
    list.SetColor(0, Color(10, 20, 30));
    list.AddLine("apple", false);
    list.AddLine("cherry", false);
    // The unsorted lines were added in alphabetical order, which gives the sorted insertion an
    // ordered list to search: banana goes between indexes 0 and 1, zebra past the end.
    EXPECT_EQ(list.AddLine("banana", true), 1);
    EXPECT_EQ(list.AddLine("zebra", true), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string> { "apple", "banana", "cherry", "zebra" }));
    EXPECT_EQ(list.lineBackgrounds, (std::vector<uint32_t>(4, 0xFF0A141Eu)));
    EXPECT_EQ(list.lineData, (std::vector<int>(4, 0)));
}

TEST(ListWidget, SortMovesEverythingALineCarriesAndTheSelectionFollows)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget names(1, &font, nullptr);
    ListWidget scores(2, &font, nullptr);
    names.nextColumn = &scores;
    scores.previousColumn = &names;
    names.useLineBackgrounds = true;
    for (const char* name : { "carol", "alice", "bob", "alice" })
        names.AddLine(name, false);
    // Score, data and background all encode the line's original index, so after a sort each array
    // shows which line ended up where.
    for (int i = 0; i < 4; ++i) {
        scores.SetLine(i, std::to_string(i));
        names.SetLineData(i, 10 + i);
        names.lineBackgrounds[static_cast<size_t>(i)] = 0xFF000000u + static_cast<uint32_t>(i);
    }
    names.SetLineColor(2, Color(1, 2, 3));
    names.SetSelect(2); // bob
    names.SetHilite(0, false); // carol

    // The original indexes end up in the order 1, 3, 2, 0. Bob stays at row 2, so his selection
    // and colour keep their index, while carol's hilite moves from 0 to 3.
    names.Sort(true);
    // The second column's text breaks the tie between the two alices.
    EXPECT_EQ(Texts(names), (std::vector<std::string> { "alice", "alice", "bob", "carol" }));
    EXPECT_EQ(Texts(scores), (std::vector<std::string> { "1", "3", "2", "0" }));
    EXPECT_EQ(names.lineData, (std::vector<int> { 11, 13, 12, 10 }));
    EXPECT_EQ(names.lineBackgrounds, (std::vector<uint32_t> { 0xFF000001u, 0xFF000003u, 0xFF000002u, 0xFF000000u }));
    EXPECT_EQ(names.lineColors[2], Color(1, 2, 3));
    EXPECT_EQ(scores.lineColors[2], Color(1, 2, 3));
    EXPECT_EQ(names.selected, 2);
    EXPECT_EQ(scores.selected, 2);
    EXPECT_EQ(names.hilite, 3);

    // The tie-break on the second column is reversed too, so alice 3 now precedes alice 1. Bob
    // moves to row 1 and the selection goes with him.
    names.Sort(false);
    EXPECT_EQ(Texts(scores), (std::vector<std::string> { "0", "2", "3", "1" }));
    EXPECT_EQ(names.selected, 1);
}

TEST(ListWidget, SortKeysArePaddedAndEqualKeysKeepTheirOrder)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget list(1, &font, nullptr);
    // Keys are filled with zeros to three characters: "7" becomes "007" and sorts before "012",
    // whereas as plain text it would come after "12". "12" and "012" then share a key and stay in
    // the order they were added.
    list.sortKeyWidth = 3;
    for (const char* text : { "12", "7", "012" })
        list.AddLine(text, false);
    EXPECT_EQ(list.GetSortKey(1).ToNarrowString(), "007");
    list.Sort(true);
    EXPECT_EQ(Texts(list), (std::vector<std::string> { "7", "12", "012" }));
}

TEST(ListWidget, EqualKeysKeepTheirOrderInBothDirections)
{
    ListWidget list(1, nullptr, nullptr);
    int data = 1;
    for (const char* text : { "b", "a", "b", "c", "a" }) {
        list.AddLine(text, false);
        list.SetLineData(list.GetLineCount() - 1, data++);
    }
    struct Row {
        const char* name;
        bool ascending;
        std::vector<std::string> texts;
        std::vector<int> data;
    };
    // The rows sort the same list in turn, so the descending sort starts from the ascending
    // result. Merely reversing that would give 4, 3, 1, 5, 2; the expected 4, 1, 3, 2, 5 shows
    // that ties are not turned round.
    const Row rows[] = {
        { "ascending", true, { "a", "a", "b", "b", "c" }, { 2, 5, 1, 3, 4 } },
        { "descending", false, { "c", "b", "b", "a", "a" }, { 4, 1, 3, 2, 5 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        list.Sort(row.ascending);
        EXPECT_EQ(Texts(list), row.texts);
        std::vector<int> lineData;
        for (int i = 0; i < list.GetLineCount(); ++i)
            lineData.push_back(list.GetLineData(i));
        EXPECT_EQ(lineData, row.data);
    }
}

TEST(ListWidget, LinesUnderPointsAndThePageSize)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget list(1, &font, nullptr);
    FillNumbered(list, 20, 10);
    list.Resize(0, 0, 50, 100);
    EXPECT_DOUBLE_EQ(list.pageSize, 4.6);
    struct Row {
        const char* name;
        double scroll;
        int y;
        int expected;
    };
    static const Row rows[] = {
        { "top inset", 0.0, 1, 0 },
        { "first line", 0.0, 4, 0 },
        { "second line", 0.0, 24, 1 },
        { "scrolled by half", 0.5, 14, 1 },
        { "last line", 5.4, 95, 9 },
        { "below the last", 6.0, 95, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        list.scrollPosition = row.scroll;
        EXPECT_EQ(list.GetLineAt(0, row.y), row.expected);
    }
}

TEST(ListWidget, DrawsTheVisibleLinesWithTheirBars)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget list(1, &font, nullptr);
    FillNumbered(list, 12, 10);
    list.Resize(0, 0, 30, 40); // page 32 / 12 = 2.67 lines
    list.scrollPosition = 1.5;
    list.SetSelect(2);
    list.SetHilite(3, false);
    list.SetColor(1, Color(255, 0, 0));
    // Lines 1 to 4 at y = (i - 1.5) * 12 truncated + 4, baselines 8 + 1 below. Checked by eye
    // in the picture: a white list with a red outline and a navy bar over rows 10 to 21 for
    // the selected line, none for the hilite without its own colour; the font draws nothing.
    EXPECT_EQ(test::RenderAndHash(list, "List-scrolled"), 17103056829604490101u);
    EXPECT_EQ(log, (CallLog { "1@4,7", "2@4,19", "3@4,31", "4@4,43" }));
}

TEST(ListWidget, PointerHilitesAndClicksLines)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    LogListListener listener(scene.log);
    ListWidget list(3, &font, &listener);
    list.lineHeight = 10;
    for (const char* text : { "a", "b", "c" })
        list.AddLine(text, false);
    list.Resize(10, 10, 50, 60);
    scene.manager.AddWidget(&list);
    scene.Settle();
    test::FeedSteps(scene.manager, { { S::Move, 20, 25 }, { S::Press, 20, 25, 2 }, { S::Release, 20, 25, 2 },
                                     { S::Move, 20, 45 }, { S::Move, 200, 200 } });
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Hilite(3,-1,1)", "Clicked(3,1,2)", "Hilite(3,1,-1)" }));
    // The list lives on the stack, so it is taken out of the manager before it is destroyed.
    scene.manager.RemoveWidget(&list);
}

TEST(ListWidget, ArrowKeysMoveTheSelectionWithinTheList)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    ListWidget list(3, &font, nullptr);
    list.arrowKeys = true;
    list.lineHeight = 10;
    for (const char* text : { "a", "b", "c", "d" })
        list.AddLine(text, false);
    list.Resize(0, 0, 50, 28); // two lines
    scene.manager.AddWidget(&list);
    // Keys go to the focus widget, so without this the arrows would not reach the list.
    scene.manager.SetFocus(&list);
    struct Row {
        const char* name;
        int start;
        int key;
        int expected;
        double scroll;
    };
    static const Row rows[] = {
        { "up at the first", 0, 38, 0, 0.0 },
        { "down", 0, 40, 1, 0.0 },
        { "down past the page", 1, 40, 2, 1.0 },
        { "down at the last", 3, 40, 3, 1.0 },
        { "up above the page", 1, 38, 0, 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        list.SetSelect(row.start);
        test::FeedSteps(scene.manager, { { S::KeyDown, row.key }, { S::KeyUp, row.key } });
        EXPECT_EQ(list.selected, row.expected);
        EXPECT_DOUBLE_EQ(list.scrollPosition, row.scroll);
    }
    scene.manager.RemoveWidget(&list);
}

TEST(ListWidget, AScrollbarScrollsEveryColumnAndTheWheelStepsIt)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget left(1, &font, nullptr);
    ListWidget right(2, &font, nullptr);
    left.nextColumn = &right;
    right.previousColumn = &left;
    ScrollbarWidget bar(0, &left);
    // The positions are read straight after each MouseWheel call with no updates in between, so
    // the bar must not glide towards its value.
    bar.smoothSpeed = 0.0;
    // The link is needed in both directions: the list passes its page size and wheel steps to the
    // bar, and the bar reports its value back to the list it was built with. It is made before
    // Resize so that the bar receives the page of 4.
    left.scrollbar = &bar;
    FillNumbered(left, 10, 20);
    left.Resize(0, 0, 40, 48); // four lines
    EXPECT_DOUBLE_EQ(bar.pageSize, 4.0);
    struct Row {
        const char* name;
        int notches;
        double expected;
    };
    // Five arrow steps a notch, within 0 .. 20 - 4.
    static const Row rows[] = {
        { "down", -1, 5.0 },
        { "down again", -2, 10.0 },
        { "down to the end", -1, 15.0 },
        { "clamped", -1, 16.0 },
        { "up", 1, 11.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        left.MouseWheel(row.notches);
        EXPECT_DOUBLE_EQ(left.scrollPosition, row.expected);
        EXPECT_DOUBLE_EQ(right.scrollPosition, row.expected);
    }
    left.ScrollToLine(20.0f, true); // two lines of 10 pixels
    EXPECT_DOUBLE_EQ(right.scrollPosition, 2.0);
}

// Moved in the drawing order inside a panel (as in a dialog), a list brings its next column
// and its scrollbar along in its own container: the column straight in front of it, the
// scrollbar in front of the column.
TEST(ListWidget, MovedInItsContainerItKeepsItsColumnAndScrollbarInFront)
{
    CallLog log;
    test::LogFont font(log);
    Widget panel;
    ListWidget left(1, &font, nullptr);
    ListWidget right(2, &font, nullptr);
    left.nextColumn = &right;
    right.previousColumn = &left;
    ScrollbarWidget bar(0, &left);
    left.scrollbar = &bar;
    for (Widget* child : std::initializer_list<Widget*> { &bar, &right, &left })
        panel.AddWidget(child);

    // The end of the panel's list is the front. The children were added in the opposite order, so
    // the column and the scrollbar must both move for this to pass.
    panel.BringToFront(&left);
    EXPECT_EQ(panel.widgets, (std::list<Widget*> { &left, &right, &bar }));
    // This leaves bar, left, right. Putting left behind the bar would alone give left, bar, right;
    // the bar ends up last because it is moved in front of the column again.
    panel.BringToBack(&bar);
    panel.PutBehind(&left, &bar);
    EXPECT_EQ(panel.widgets, (std::list<Widget*> { &left, &right, &bar }));
    // The panel does not own these stack objects, so they are detached before any of them is
    // destroyed.
    for (Widget* child : std::initializer_list<Widget*> { &bar, &right, &left })
        panel.RemoveWidget(child);
}

TEST(ListWidget, RemovingLinesLeavesTheSelectionAndDataCallsAreRangeChecked)
{
    CallLog log;
    test::LogFont font(log);
    ListWidget list(1, &font, nullptr);
    list.AddLine("a", false);
    list.AddLine("b", false);
    list.SetSelect(1);
    // One line remains, at index 0, while selected still says 1. Code that removes lines has to
    // choose a new selection itself; RemoveAll is the call that resets it to -1.
    list.RemoveLine(1);
    EXPECT_EQ(list.selected, 1);
    list.SetLineData(5, 9);
    EXPECT_EQ(list.GetLineData(5), 0);
    list.MouseWheel(1); // no scrollbar: nothing
    EXPECT_DOUBLE_EQ(list.scrollPosition, 0.0);
    list.RemoveAll();
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.GetLineCount(), 0);
}

// A touch overlay that says when it is destroyed.
class WatchedOverlay final : public Widget {
public:
    // The flag is written from the destructor, so it must outlive the overlay; the tests declare
    // it before the list.
    explicit WatchedOverlay(bool& destroyedFlag) : destroyed(&destroyedFlag) {}
    ~WatchedOverlay() override { *destroyed = true; }
    bool* destroyed;
};

TEST(ListWidget, TouchOverlayCoversTheListAndShowsOnlyWhileLinesOverflowThePage)
{
    CallLog log;
    test::LogFont font(log);
    // The flag stands outside the inner block, whose end destroys the list, so that it can still
    // be read afterwards.
    bool destroyed = false;
    {
        ListWidget list(1, &font, nullptr);
        list.lineHeight = 10;
        auto* overlay = new WatchedOverlay(destroyed);
        list.AddWidget(overlay);
        list.touchOverlay = overlay;
        list.Resize(5, 6, 60, 38); // insets 4 + 4: a page of 3 lines
        // The overlay's position is relative to the list, so it is 0, 0 although the list itself
        // is at 5, 6.
        EXPECT_EQ(overlay->GetRect(), Rect(0, 0, 60, 38));
        EXPECT_FALSE(overlay->visible);
        struct Step {
            const char* name;
            int lines;
            bool visible;
        };
        // The steps run on one list, so the overlay has to follow each AddLine and RemoveLine
        // without a new Resize. It shows when the line count exceeds the page: 3 against 3 hides
        // it, 4 against 3 shows it.
        const Step steps[] = { { "three lines fit", 3, false }, { "four overflow", 4, true },
                               { "back to three", 3, false }, { "none", 0, false }, { "five", 5, true } };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            while (list.GetLineCount() < step.lines)
                list.AddLine("x", false);
            while (list.GetLineCount() > step.lines)
                list.RemoveLine(list.GetLineCount() - 1);
            EXPECT_EQ(overlay->visible, step.visible);
        }
        list.Resize(0, 0, 60, 58); // a page of 5: five lines fit again
        EXPECT_FALSE(overlay->visible);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed); // no application: the list deletes its overlay itself
}

TEST(ListWidget, TouchOverlayOfAListInAnApplicationIsDeletedAfterThePass)
{
    test::Scene scene;
    bool destroyed = false;
    auto list = std::make_unique<ListWidget>(1, nullptr, nullptr);
    auto* overlay = new WatchedOverlay(destroyed);
    list->AddWidget(overlay);
    list->touchOverlay = overlay;
    // Being in a manager that belongs to an application is what separates this case from the one
    // above: the overlay is handed to the delayed deletes instead of being deleted on the spot.
    scene.manager.AddWidget(list.get());
    list.reset();
    EXPECT_FALSE(destroyed);
    // The overlay is detached as soon as the list goes, but its memory remains valid until the
    // delayed deletes run, which is why it can still be read here.
    EXPECT_EQ(overlay->parent, nullptr);
    scene.app.ProcessDelayedDeletes();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace Vorn
