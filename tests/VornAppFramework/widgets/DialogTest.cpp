/*
 * Pins the dialog's button modes, layout, dragging, z-order, forwarding of button ids, modal
 * waiting and drawn look. Most tests build a dialog through one helper that gives it fixed-width
 * block fonts, then resize it, since Resize is what places the buttons. Tests that need mouse
 * input or drawing put it into a scene's widget manager, while the waiting tests run it inside an
 * application whose loop is a list of scripted steps. There a button release stores a result in
 * the dialog, and WaitForResult returns it.
 */
#include "VornAppFramework/widgets/Dialog.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorn {
namespace {

using test::BlockFont;
using test::LogDialogListener;
using test::ScriptedLoopApp;

// A dialog with block fonts, so that measuring and drawing do not depend on system fonts.
std::unique_ptr<Dialog> MakeDialog(int mode, const DualString& header = "", const DualString& body = "",
                                   const DualString& footer = "")
{
    // Each dialog made here has id 7, which is the first number in the listener logs and the key
    // for GetDialog. A test with two dialogs has to give them different ids.
    auto dialog = std::make_unique<Dialog>(nullptr, nullptr, 7, true, header, body, footer, mode);
    // This font ends with the function, so the setters must not leave the dialog pointing at it.
    BlockFont font;
    dialog->SetHeaderFont(&font);
    dialog->SetLinesFont(&font);
    dialog->SetButtonFont(&font);
    return dialog;
}

// Restores the process-wide defaults a test changes.
class DefaultsScope {
public:
    // Keeps a whole copy of the defaults and assigns it back at the end of the scope, which also
    // happens when a failed ASSERT leaves the test early. Declare it before the first change.
    DefaultsScope() : saved(GetDialogDefaults()) {}
    ~DefaultsScope() { GetDialogDefaults() = saved; }
    DefaultsScope(const DefaultsScope&) = delete;
    DefaultsScope& operator=(const DefaultsScope&) = delete;

private:
    DialogDefaults saved;
};

TEST(Dialog, ButtonModesMakeTheirButtonsAndLabels)
{
    struct Row {
        const char* name;
        int mode;
        bool yes;
        bool no;
        const char* yesLabel;
        const char* noLabel;
    };
    static const Row rows[] = {
        { "mode 0 has no buttons", 0, false, false, "", "" },
        { "an unknown mode counts as 0", 9, false, false, "", "" },
        { "mode 1 asks yes or no", 1, true, true, "Yes", "No" },
        { "mode 2 asks ok or cancel", 2, true, true, "Ok", "Cancel" },
        { "mode 3 labels its one button with the footer", 3, true, false, "Close", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dialog = MakeDialog(row.mode, "", "", "Close");
        // Asserted rather than expected, because the pointers are followed just below and a wrong
        // mode would otherwise crash the test.
        ASSERT_EQ(dialog->yesButton != nullptr, row.yes);
        ASSERT_EQ(dialog->noButton != nullptr, row.no);
        if (row.yes) {
            EXPECT_EQ(dialog->yesButton->id, 1000);
            EXPECT_EQ(dialog->yesButton->label, DualString(row.yesLabel));
            // The dialog listens to its own buttons, which is how their presses and releases reach
            // its ButtonPress and ButtonDepress.
            EXPECT_EQ(dialog->yesButton->listener, dialog.get());
        }
        if (row.no) {
            EXPECT_EQ(dialog->noButton->id, 1001);
            EXPECT_EQ(dialog->noButton->label, DualString(row.noLabel));
        }
    }
}

// Labels are fixed when a dialog is built, so a dialog made before the change still says "Ok".
TEST(Dialog, ChangedDefaultLabelsReachOnlyLaterDialogs)
{
    DefaultsScope restore;
    auto before = MakeDialog(2);
    GetDialogDefaults().okLabel = "Fine";
    auto after = MakeDialog(2);
    EXPECT_EQ(before->yesButton->label, DualString("Ok"));
    EXPECT_EQ(after->yesButton->label, DualString("Fine"));
}

TEST(Dialog, TwoButtonsShareTheRowBetweenTheInsets)
{
    auto dialog = MakeDialog(2);
    dialog->Resize(100, 50, 400, 200);
    // (400 - 48 - 8) / 2 = 172 each; the row's top is 50 + 200 - 24 - 24.
    EXPECT_EQ(dialog->yesButton->GetRect(), Rect(124, 202, 172, 24));
    // The second button starts where the first ends plus the 8-pixel gap: 124 + 172 + 8 = 304.
    EXPECT_EQ(dialog->noButton->GetRect(), Rect(304, 202, 172, 24));
    EXPECT_EQ(dialog->GetLeftButton(), dialog->yesButton.get());
    EXPECT_EQ(dialog->GetRightButton(), dialog->noButton.get());
}

// Left and right name positions, while yes and no name roles, so reversing the order swaps what
// GetLeftButton and GetRightButton return but leaves the ids alone.
TEST(Dialog, ReversedOrderPutsTheNoButtonLeftButChangesNothingForOneButton)
{
    DefaultsScope restore;
    GetDialogDefaults().reversedButtonOrder = true;
    auto two = MakeDialog(1);
    two->Resize(100, 50, 400, 200);
    EXPECT_EQ(two->noButton->x, 124);
    EXPECT_EQ(two->yesButton->x, 304);
    EXPECT_EQ(two->GetLeftButton(), two->noButton.get());
    EXPECT_EQ(two->GetRightButton(), two->yesButton.get());

    auto one = MakeDialog(3, "", "", "Go");
    one->Resize(0, 0, 300, 100);
    // With a single button both getters return it. It fills the width between the insets, 300 - 48
    // = 252, and its top is 100 - 24 - 24 = 52.
    EXPECT_EQ(one->GetLeftButton(), one->yesButton.get());
    EXPECT_EQ(one->GetRightButton(), one->yesButton.get());
    EXPECT_EQ(one->yesButton->GetRect(), Rect(24, 52, 252, 24));
}

// The button is as wide as its label plus 50, but never below the minimum: 17 characters make 102
// + 50 = 152, which is raised to 200, and 29 make 174 + 50 = 224.
TEST(Dialog, CentredSingleButtonIsAtLeastItsMinimumWide)
{
    struct Row {
        const char* name;
        int labelChars; // 6 pixels each in the block font
        int expectedWidth;
    };
    static const Row rows[] = {
        { "a 102-pixel label stays at the minimum", 17, 200 },
        { "a 174-pixel label grows the button", 29, 224 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dialog = MakeDialog(3, "", "", DualString(std::string(static_cast<size_t>(row.labelChars), 'x')));
        // Set before Resize, which does the layout. The test above leaves it alone and gets a
        // button across the whole inner width.
        dialog->singleButtonMinWidth = 200;
        dialog->Resize(10, 0, 400, 100);
        EXPECT_EQ(dialog->yesButton->width, row.expectedWidth);
        // Centred in the inner width: 10 + 24 + (352 - w) / 2.
        EXPECT_EQ(dialog->yesButton->x, 10 + 24 + (352 - row.expectedWidth) / 2);
    }
}

TEST(Dialog, PreferredHeightCountsOnlyWhatIsThere)
{
    // Frame and button row only: 24 + 24 + button height 24 + 8, no gap before the row.
    EXPECT_EQ(MakeDialog(3)->GetPreferredHeight(300), 80);
    // With no buttons and no text only the two insets of 24 are left.
    EXPECT_EQ(MakeDialog(0)->GetPreferredHeight(300), 48);
    // A header alone: its height (10) less the ascent padding (0).
    EXPECT_EQ(MakeDialog(0, "Title")->GetPreferredHeight(300), 58);
    // A header before the buttons adds the 8-pixel gap.
    EXPECT_EQ(MakeDialog(2, "Title")->GetPreferredHeight(300), 58 + 8 + 32);
    // A footer outside mode 3 adds 8 and a header line spacing (10); in mode 3 it is the label.
    EXPECT_EQ(MakeDialog(0, "Title", "", "Foot")->GetPreferredHeight(300), 58 + 8 + 10);
    // The same 80 as without a footer, since in mode 3 the text sits inside the button.
    EXPECT_EQ(MakeDialog(3, "", "", "Foot")->GetPreferredHeight(300), 80);
}

TEST(Dialog, BodyHeightGrowsAsTheTextWrapsIntoMoreLines)
{
    auto narrowBody = MakeDialog(0, "", "aaaa bbbb cccc dddd");
    // Inner width 300 - 48 - 4 takes all four words on one line; 82 - 52 takes one word a line.
    const int oneLine = narrowBody->GetPreferredHeight(300);
    const int fourLines = narrowBody->GetPreferredHeight(82);
    // Taking the difference cancels the frame, so only three extra lines of 10 remain. At 30
    // pixels a 24-pixel word fits, but two words with their space need 54.
    EXPECT_EQ(fourLines - oneLine, 3 * 10);
}

TEST(Dialog, ButtonsLiveBesideTheDialogInTheManagerAndFollowItsZOrder)
{
    test::Scene scene;
    auto dialog = MakeDialog(2);
    dialog->Resize(100, 100, 300, 150);
    // Adding the dialog also adds its buttons, as siblings under the manager and not as children
    // of the dialog.
    scene.manager.AddWidget(dialog.get());
    EXPECT_EQ(dialog->yesButton->parent, &scene.manager);
    EXPECT_EQ(dialog->noButton->parent, &scene.manager);

    // Added last, so it starts in front of the dialog and both buttons, and BringToFront has
    // something to overtake.
    test::LogWidget& other = scene.Add("other", 0, 0, 10, 10);
    scene.manager.BringToFront(dialog.get());
    // The buttons stay directly in front of the dialog.
    std::vector<Widget*> order(scene.manager.widgets.begin(), scene.manager.widgets.end());
    // Guards the indexing below. The dialog, its two buttons and the other widget make four.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], &other);
    EXPECT_EQ(order[1], dialog.get());

    // Since the buttons are separate widgets in the manager, hiding or removing the dialog has to
    // be carried over to them.
    dialog->SetVisible(false);
    EXPECT_FALSE(dialog->yesButton->visible);
    EXPECT_FALSE(dialog->noButton->visible);

    scene.manager.RemoveWidget(dialog.get());
    EXPECT_EQ(dialog->yesButton->parent, nullptr);
    EXPECT_EQ(dialog->noButton->parent, nullptr);
}

// Presses and releases are filtered by id: 5 is dropped until forwardAnyButton is set. The id need
// not belong to an existing button, as 1002 passes although this dialog has only 1000 and 1001.
TEST(Dialog, ForwardsOnlyDialogButtonIdsUnlessAskedForAll)
{
    auto dialog = MakeDialog(2);
    LogDialogListener listener;
    dialog->dialogListener = &listener;
    dialog->ButtonPress(1001);
    dialog->ButtonPress(5);
    dialog->ButtonDepress(5);
    // The forwarded press of 1001 leaves the result alone; only a release sets it.
    EXPECT_EQ(dialog->result, Dialog::NoResult);
    dialog->ButtonDepress(1002);
    EXPECT_EQ(dialog->result, 1002);
    dialog->forwardAnyButton = true;
    dialog->ButtonDepress(5);
    EXPECT_EQ(dialog->result, 5);
    EXPECT_EQ(listener.log, (test::CallLog { "Press(7,1001)", "Depress(7,1002)", "Depress(7,5)" }));
}

TEST(Dialog, ColoursThreeAndFourReachBothButtons)
{
    auto dialog = MakeDialog(1);
    // No button picture: black labels.
    EXPECT_EQ(dialog->GetColor(3), Color(0, 0, 0));
    // Colours 3 and 4 of the dialog become colours 0 and 1 of each button.
    dialog->SetColor(3, Color(1, 2, 3));
    dialog->SetColor(4, Color(4, 5, 6));
    for (DialogButton* button : { dialog->yesButton.get(), dialog->noButton.get() }) {
        EXPECT_EQ(button->GetColor(0), Color(1, 2, 3));
        EXPECT_EQ(button->GetColor(1), Color(4, 5, 6));
    }
}

// The dialog may hang 8 pixels over each edge of the 640 x 480 screen. When it stops there, the
// grab point is pulled to between 8 and the size less 9.
TEST(Dialog, DraggingStopsAtTheBoundsAndKeepsTheGrabPointInside)
{
    test::Scene scene;
    auto dialog = MakeDialog(0, "Drag me");
    dialog->Resize(100, 100, 200, 100);
    scene.manager.AddWidget(dialog.get());
    scene.manager.MouseMove(150, 150);
    // Grabs the dialog at (50, 50) in its own coordinates; moving the pointer by (10, 20) then
    // moves its corner by the same amount.
    scene.manager.MouseDown(150, 150, 1);
    EXPECT_TRUE(dialog->beingDragged);
    scene.manager.MouseMove(160, 170);
    EXPECT_EQ(dialog->GetRect(), Rect(110, 120, 200, 100));
    scene.manager.MouseMove(-300, -300);
    EXPECT_EQ(dialog->x, -8);
    EXPECT_EQ(dialog->y, -8);
    EXPECT_EQ(dialog->dragGrabX, 8);
    EXPECT_EQ(dialog->dragGrabY, 8);
    scene.manager.MouseMove(2000, 2000);
    // The right edge stops at 648, so x is 448. The pointer would be 1552 pixels into the dialog,
    // which is cut to 200 - 9 = 191.
    EXPECT_EQ(dialog->x, 640 + 8 - 200);
    EXPECT_EQ(dialog->y, 480 + 8 - 100);
    EXPECT_EQ(dialog->dragGrabX, 200 - 9);
    EXPECT_EQ(dialog->dragGrabY, 100 - 9);
    scene.manager.MouseUp(2000, 2000, 1);
    EXPECT_FALSE(dialog->beingDragged);

    // The right button does not drag.
    scene.manager.MouseMove(500, 450);
    // The dialog now spans 448 to 648 across and 388 to 488 down, so this press does land on it
    // and only the button number, -1, keeps it from dragging.
    scene.manager.MouseDown(500, 450, -1);
    EXPECT_FALSE(dialog->beingDragged);
    scene.manager.MouseUp(500, 450, -1);
}

TEST(Dialog, WaitForResultReturnsTheReleasedButton)
{
    ScriptedLoopApp app;
    // Released because the application takes the dialog over in AddDialog, and WaitForResult(true)
    // closes it there.
    auto* dialog = MakeDialog(2).release();
    app.AddDialog(dialog);
    app.loopSteps = { [] {}, [dialog] { dialog->noButton->listener->ButtonDepress(1001); }, [] {} };
    EXPECT_EQ(dialog->WaitForResult(true), 1001);
    // The release comes in the second step, so the wait must end before the third one runs.
    EXPECT_EQ(app.passes, 2);
    EXPECT_EQ(app.GetDialog(7), nullptr);
}

TEST(Dialog, WaitForResultEndsWithoutAResult)
{
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // application and the dialog as arguments.
        void (*during)(ScriptedLoopApp& app, Dialog* dialog);
    };
    static const Row rows[] = {
        { "the application shuts down", [](ScriptedLoopApp& app, Dialog*) { app.shutdown = true; } },
        { "the dialog leaves the manager",
          [](ScriptedLoopApp& app, Dialog* dialog) { app.widgetManager->RemoveWidget(dialog); } },
        { "the loop ends", [](ScriptedLoopApp& app, Dialog*) { app.loopSteps.clear(); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedLoopApp app;
        auto dialog = MakeDialog(2);
        // Put straight into the manager instead of through AddDialog, so the unique_ptr stays the
        // owner whichever way the wait ends.
        app.widgetManager->AddWidget(dialog.get());
        Dialog* raw = dialog.get();
        ScriptedLoopApp* appPointer = &app;
        app.loopSteps = { [] {}, [appPointer, raw, &row] { row.during(*appPointer, raw); }, [] {}, [] {} };
        EXPECT_EQ(dialog->WaitForResult(false), Dialog::NoResult);
        // Takes the dialog out before it is destroyed, in the rows where it is still in the
        // manager.
        app.widgetManager->RemoveWidget(dialog.get());
    }
}

// WaitForResult is still running on the dialog when the step deletes it, so after that pass it
// must not touch the object, yet it has to return the result stored just before.
TEST(Dialog, WaitForResultSurvivesTheDialogBeingDeletedInsideTheLoop)
{
    ScriptedLoopApp app;
    auto* dialog = MakeDialog(2).release();
    app.AddDialog(dialog);
    // A button release that closes the dialog at once, as a listener may do.
    app.loopSteps = { [dialog] {
        dialog->result = 1000;
        delete dialog;
    } };
    EXPECT_EQ(dialog->WaitForResult(false), 1000);
    // The dialog was deleted behind the application's back, so both containers still hold its old
    // pointer. They are emptied before the application is torn down.
    app.dialogMap.clear();
    app.dialogList.clear();
}

TEST(Dialog, ShowOnlyWhenTopHidesTheDialogUnderANewerOne)
{
    ScriptedLoopApp app;
    auto* first = MakeDialog(0).release();
    first->showOnlyWhenTop = true;
    // The helper gives both dialogs id 7; distinct ids let KillDialog pick one of them.
    first->dialogId = 1;
    app.AddDialog(first);
    first->Update();
    EXPECT_TRUE(first->visible);
    auto* second = MakeDialog(0).release();
    second->dialogId = 2;
    app.AddDialog(second);
    // Visibility is worked out in Update, so each change in the stack needs a call before it
    // shows.
    first->Update();
    EXPECT_FALSE(first->visible);
    app.KillDialog(2);
    first->Update();
    EXPECT_TRUE(first->visible);
    app.KillDialog(1);
    // Killed dialogs are deleted later, so the pending deletes are run while the application still
    // exists.
    app.ProcessDelayedDeletes();
}

TEST(Dialog, KeysGoToTheKeyTarget)
{
    test::CallLog log;
    test::LogWidget target(log, "target");
    auto dialog = MakeDialog(0);
    // With no target the key goes nowhere: the log below starts with 66.
    dialog->KeyDown(65);
    dialog->keyTarget = &target;
    dialog->KeyDown(66);
    dialog->KeyChar(u'c');
    EXPECT_EQ(log, (test::CallLog { "target.KeyDown(66)", "target.KeyChar(99)" }));
}

TEST(Dialog, PlainFrameLooksAsPinned)
{
    test::Scene scene;
    auto dialog = MakeDialog(2, "Header", "Body text that wraps onto a second line", "");
    // The height is asked for at the same width the dialog gets, so the wrapped body fits exactly.
    dialog->Resize(10, 10, 200, dialog->GetPreferredHeight(200));
    scene.manager.AddWidget(dialog.get());
    MemoryImage canvas = test::RenderScreen(scene.manager, 220, dialog->height + 20);
    // Written before the checks, so the picture is there to look at when one of them fails.
    test::WritePpm(canvas, "Dialog_plain.ppm");
    // The outline at (12, 12) in the dialog's coordinates, the fill inside it, the shadow strip.
    EXPECT_EQ(test::PixelAt(canvas, 10 + 12, 10 + 12), 0xFFFFFFFFu);
    EXPECT_EQ(test::PixelAt(canvas, 10 + 13, 10 + 40), 0xFF505050u);
    EXPECT_EQ(test::HashPixels(canvas), 4819155444180890133u);
}

TEST(DialogButton, APictureWithoutCellsMovesWholeWhilePressedOneWithCellsOnlyItsLabel)
{
    BlockFont font;
    auto picture = test::MakeBands(20, 20, { 0xFFFF0000u, 0xFF00FF00u }, 1);
    struct Row {
        const char* name;
        bool cells;
        uint32_t topLeft; // pixel (0, 0) while pressed
    };
    // A pressed picture without cells shifts away from the corner, so pixel (0, 0) shows the
    // background that Render paints. With cells the lower, green band is drawn in place there.
    static const Row rows[] = {
        { "no cells: the box moves by the down offset", false, 0xFF406080u },
        { "cells: the down cell stays put", true, 0xFF00FF00u },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::CallLog log;
        test::LogButtonListener listener(log);
        DialogButton button(picture.get(), 1000, &listener);
        button.Resize(0, 0, 40, 20);
        button.SetFont(&font);
        button.label = "Ok";
        if (row.cells) {
            button.normalRect = Rect(0, 0, 20, 10);
            button.overRect = Rect(0, 0, 20, 10);
            button.downRect = Rect(0, 10, 20, 10);
        }
        // Sets the pressed state directly, with the button held and the pointer over it, so no
        // manager or mouse input is needed.
        button.isDown = true;
        button.isOver = true;
        MemoryImage canvas = test::Render(button);
        EXPECT_EQ(test::PixelAt(canvas, 0, 0), row.topLeft);
    }
}

TEST(DialogButton, TheIconSitsLeftOfTheLabelOnItsBaseline)
{
    BlockFont font;
    auto picture = test::MakeFilled(12, 12, 0xFF203040u);
    auto icon = test::MakeFilled(4, 4, 0xFFFF00FFu);
    test::CallLog log;
    test::LogButtonListener listener(log);
    DialogButton button(picture.get(), 1000, &listener);
    button.Resize(0, 0, 40, 20);
    button.SetFont(&font);
    button.label = "Ok";
    button.iconImage = icon.get();
    MemoryImage canvas = test::Render(button);
    // The 12-pixel label starts at 14, moved on by half the icon to 16; the icon's right edge is
    // there and its bottom on the baseline (20 - 1 - 1 + 8) / 2 = 13.
    EXPECT_EQ(test::PixelAt(canvas, 12, 9), 0xFFFF00FFu);
    // The 4 x 4 icon covers x 12 to 15 and y 9 to 12. The checks take two opposite corners of it,
    // the first label pixel to its right, and the picture still showing just to its left.
    EXPECT_EQ(test::PixelAt(canvas, 15, 12), 0xFFFF00FFu);
    EXPECT_EQ(test::PixelAt(canvas, 16, 12), 0xFFFFFFFFu);
    EXPECT_EQ(test::PixelAt(canvas, 11, 9), 0xFF203040u);
}

} // namespace
} // namespace Vorn
