/*
 * Drives list dialogs under a scripted application and a test skin, and checks layout, clicks,
 * scrolling, selection and a pinned picture. Clicks and keys go straight to the dialog's handlers
 * instead of through window input, so a result depends on the arguments alone. The tests create
 * the application first, then the skin, then the dialog, which suits destruction in reverse order.
 * The last test covers a table of dialog texts that outlives a single call and is therefore reset
 * before and after use.
 */
#include "VornAppFramework/widgets/ListDialog.h"

#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/ProfileDialogTexts.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vorn {
namespace {

using test::LogDialogListener;
using test::ScriptedLoopApp;
using test::SkinScope;
using test::TestSkin;

// A list dialog whose list shows 8 lines a page: (228 - 100 - 40) = 88 pixels of list.
std::unique_ptr<ListDialog> MakeListDialog(int lineCount)
{
    auto dialog = std::make_unique<ListDialog>(5, true, "Pick", "", "", 2);
    for (int i = 0; i < lineCount; ++i)
        dialog->list->AddLine(DualString("line " + std::to_string(i)), false);
    dialog->Resize(0, 0, 300, 228);
    return dialog;
}

TEST(ListDialog, TheListSitsBetweenTheHeaderAndTheSpaceKeptBelow)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto dialog = MakeListDialog(3);
    // Top inset 10 + header 10 + gap 20 = 40 down; 100 kept below.
    EXPECT_EQ(dialog->listbox->GetRect(), Rect(24, 40, 252, 88));
    // Both values are positions from the dialog's top, not margins: 150 - 30 gives the height of
    // 120. Setting the fields moves nothing until RefreshLayout runs.
    dialog->listTop = 30;
    dialog->listBottom = 150;
    dialog->RefreshLayout();
    EXPECT_EQ(dialog->listbox->GetRect(), Rect(24, 30, 252, 120));
}

TEST(ListDialog, ADoubleClickSelectsAndConfirmsAClickOnAnotherListIsIgnored)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto dialog = MakeListDialog(5);
    LogDialogListener listener;
    dialog->dialogListener = &listener;
    // The id is compared before anything else takes effect, so even a double click from a foreign
    // list leaves the selection at -1.
    dialog->ListClicked(dialog->list->id + 1, 3, 2);
    EXPECT_EQ(dialog->list->selected, -1);
    dialog->ListClicked(dialog->list->id, 1, 1);
    EXPECT_EQ(dialog->list->selected, 1);
    EXPECT_TRUE(listener.log.empty());
    dialog->ListClicked(dialog->list->id, 3, 2);
    EXPECT_EQ(dialog->list->selected, 3);
    EXPECT_EQ(dialog->result, 1000);
    EXPECT_EQ(listener.log, (test::CallLog { "Depress(5,1000)" }));
    // Enter reaches the listener as well, which makes a second entry after the double click's.
    dialog->KeyDown(13);
    EXPECT_EQ(listener.log.size(), 2u);
}

TEST(ListDialog, ScrollingToTheSelectionCentresItWithinTheScrollbarRange)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto dialog = MakeListDialog(20);
    ASSERT_EQ(dialog->list->pageSize, 8.0);
    struct Row {
        const char* name;
        int line;
        double expected;
    };
    // The target is line - 8 / 2, held within 0 and 20 - 8 = 12. The rows share one dialog, and
    // each line lies outside the view left by the row before, so scrolling is needed every time.
    static const Row rows[] = {
        { "line 15 gives 11", 15, 11.0 },
        { "line 19 asks for 15, clamped to 12", 19, 12.0 },
        { "line 2 asks for -2, clamped to 0", 2, 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(dialog->SelectIndex(row.line));
        EXPECT_EQ(dialog->listScrollbar->value, row.expected);
    }
}

TEST(ListDialog, SelectingOutsideTheLinesChangesNothing)
{
    ScriptedLoopApp app;
    SkinScope scope(new TestSkin);
    auto dialog = MakeListDialog(4);
    EXPECT_EQ(dialog->GetSelectedLine(), DualString());
    ASSERT_TRUE(dialog->SelectIndex(2));
    EXPECT_FALSE(dialog->SelectIndex(-1));
    EXPECT_FALSE(dialog->SelectIndex(4));
    EXPECT_FALSE(dialog->SelectLine("no such line"));
    EXPECT_EQ(dialog->GetSelectedLine(), DualString("line 2"));
    EXPECT_TRUE(dialog->SelectLine("line 3"));
    EXPECT_EQ(dialog->list->selected, 3);
}

TEST(ListDialog, AFramedSkinTurnsTheListBackgroundOff)
{
    ScriptedLoopApp app;
    auto* skin = new TestSkin;
    SkinScope scope(skin);
    EXPECT_TRUE(MakeListDialog(1)->list->drawBackground);
    skin->UsePictures();
    // A second dialog is built after the switch, so this shows what a new dialog picks up from the
    // skin, not that an existing one follows it.
    EXPECT_FALSE(MakeListDialog(1)->list->drawBackground);
}

TEST(ListDialog, LooksAsPinned)
{
    ScriptedLoopApp app;
    auto* skin = new TestSkin;
    skin->UsePictures();
    SkinScope scope(skin);
    // The application takes the dialog over from the unique_ptr, so it has to be killed by its id
    // and the delayed deletes run before the application goes away.
    auto* dialog = MakeListDialog(12).release();
    dialog->Move(10, 10);
    dialog->SelectIndex(4);
    app.AddDialog(dialog);
    MemoryImage canvas = test::RenderScreen(*app.widgetManager, 320, 250);
    test::WritePpm(canvas, "ListDialog.ppm");
    EXPECT_EQ(test::HashPixels(canvas), 2922048935245899349u);
    app.KillDialog(5);
    app.ProcessDelayedDeletes();
}

TEST(ProfileDialogTexts, KeepTheirMarkerAndReplaceFromTheStringTable)
{
    ResetProfileDialogTexts();
    EXPECT_EQ(GetProfileDialogText(1), DualString("Are you sure that you want to delete %s1?"));
    EXPECT_EQ(GetProfileDialogText(12), DualString("Create New Player"));
    EXPECT_EQ(GetProfileDialogText(13), DualString());
    EXPECT_EQ(GetProfileDialogText(-1), DualString());
    test::TestStrings strings(40, "text ");
    // Text i comes from string 5 + i, so text 12 is string 17. The range holds 20 strings but the
    // table ends at 12, and index 13 stays empty.
    SetProfileDialogTexts(strings, 5, 24);
    EXPECT_EQ(GetProfileDialogText(0), DualString("text 5"));
    EXPECT_EQ(GetProfileDialogText(12), DualString("text 17"));
    EXPECT_EQ(GetProfileDialogText(13), DualString());
    // The last id is inclusive: strings 30 and 31 replace texts 0 and 1, and text 2 keeps string 7
    // from the call before.
    SetProfileDialogTexts(strings, 30, 31);
    EXPECT_EQ(GetProfileDialogText(1), DualString("text 31"));
    EXPECT_EQ(GetProfileDialogText(2), DualString("text 7"));
    ResetProfileDialogTexts();
}

} // namespace
} // namespace Vorn
