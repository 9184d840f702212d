/*
 * Opens a popup holding a three-line list in a widget manager and checks its rectangle, its
 * drawing and what its owner hears on a choice or Escape. The scene, the font and the listener
 * write to one shared log, so the order of entries in an expected log is itself part of the check.
 * By the end of each test the popup is closed again, by the test itself or by the input it is fed.
 */
#include "VornAppFramework/widgets/PopupList.h"

#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/VornAppFramework/widgets/ListTestSupport.h"
#include "tests/VornAppFramework/widgets/InputScripts.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using test::CallLog;
using S = test::StepKind;
using test::LogListListener;

TEST(PopupList, OpensNoHigherThanItsLinesInsideTheScreenAndBesideWhatItAvoids)
{
    struct Row {
        const char* name;
        int x, y;
        bool avoid;
        // The corner row ends 4 pixels short of the screen: x = 640 - 4 - 100 = 536 and y = 480 -
        // 4 - 53 = 423. The last row sits on the box: y = 450 - 53 = 397.
        Rect expected;
    };
    // 3 x 15 + 8 = 53 high whatever is asked; 4 pixels inside the 640 x 480 screen; the box at
    // (100, 450, 100, 20) pushes it above itself.
    const Row rows[] = {
        { "where asked", 50, 60, false, Rect(50, 60, 100, 53) },
        { "inside the corner", 630, 470, false, Rect(536, 423, 100, 53) },
        { "above the box", 100, 470, true, Rect(100, 397, 100, 53) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::Scene scene;
        test::LogFont font(scene.log);
        PopupList popup(4, nullptr);
        test::FillColourNames(*popup.list, font, 15);
        const Rect box(100, 450, 100, 20);
        popup.Open(&scene.manager, row.x, row.y, 100, 200, row.avoid ? &box : nullptr);
        EXPECT_EQ(popup.GetRect(), row.expected);
        EXPECT_EQ(scene.manager.popup, &popup);
        EXPECT_TRUE(scene.manager.HasWidget(&popup));
        popup.Close();
        EXPECT_FALSE(scene.manager.HasWidget(&popup));
    }
}

TEST(PopupList, AChoiceClosesThePopupBeforeTheOwnerHearsIt)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    LogListListener listener(scene.log);
    PopupList popup(4, &listener);
    test::FillColourNames(*popup.list, font, 15);
    popup.Open(&scene.manager, 50, 60, 100, 200);
    scene.Settle();
    // The second line: 60 + 4 + 15 and a few rows more.
    test::FeedSteps(scene.manager, { { S::Move, 70, 83 }, { S::Press, 70, 83, 1 }, { S::Release, 70, 83, 1 } });
    // Closed has to come first: an owner reacting to the click has then already been told that the
    // popup is shut.
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Closed(4)", "Clicked(4,1,1)" }));
    EXPECT_FALSE(popup.open);
    EXPECT_FALSE(scene.manager.HasWidget(&popup));
}

TEST(PopupList, EscapeClosesAndGivesTheFocusBack)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    LogListListener listener(scene.log);
    test::LogWidget& field = scene.Add("field", 300, 300, 50, 20);
    field.wantsFocus = true;
    PopupList popup(4, &listener);
    test::FillColourNames(*popup.list, font, 15);
    // Escape hands the focus to this widget, and does so before the owner hears Closed, as the log
    // below shows.
    popup.focusBack = &field;
    popup.Open(&scene.manager, 50, 60, 100, 200);
    scene.Settle();
    test::FeedSteps(scene.manager, { { S::KeyDown, 27 }, { S::KeyUp, 27 } });
    EXPECT_FALSE(popup.open);
    EXPECT_EQ(scene.manager.focusWidget, &field);
    // The key's release reaches the field that has the focus again.
    EXPECT_EQ(scene.TakeLog(), (CallLog { "field.GotFocus", "Closed(4)", "field.KeyUp(27)" }));
}

TEST(PopupList, ATitleBarTopsTheList)
{
    test::Scene scene;
    test::LogFont font(scene.log);
    PopupList popup(4, nullptr);
    test::FillColourNames(*popup.list, font, 15);
    // Set before Open, which works out the height: 73 with the title, 53 without.
    popup.title = "Pick";
    popup.Open(&scene.manager, 50, 60, 100, 200);
    // 20 for the title above 3 x 15 + 8.
    EXPECT_EQ(popup.GetRect(), Rect(50, 60, 100, 73));
    // In the popup's own coordinates; the list keeps its full height under the title.
    EXPECT_EQ(popup.listbox->GetRect(), Rect(0, 20, 100, 53));
    scene.log.clear();
    // "Pick" is 24 wide: x = (100 - 24) / 2 = 38, baseline (8 + 20) / 2 = 14. Checked by eye in the
    // picture: a slate-blue bar 20 rows high with a black outline over the blue-grey canvas.
    MemoryImage canvas = test::Render(popup);
    // No colour name is logged: the popup is rendered without its list, which is why row 20 below
    // still shows the canvas.
    EXPECT_EQ(scene.TakeLog(), (CallLog { "Pick@38,14" }));
    EXPECT_EQ(test::PixelAt(canvas, 50, 10), 0xFF404080u);
    EXPECT_EQ(test::PixelAt(canvas, 0, 10), 0xFF000000u);
    EXPECT_EQ(test::PixelAt(canvas, 50, 19), 0xFF000000u);
    EXPECT_EQ(test::PixelAt(canvas, 50, 20), 0xFF406080u);
    popup.Close();
}

} // namespace
} // namespace Vorn
