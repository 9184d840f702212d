/*
 * Checks a dialog with one text field, both directly and through ShowInputDialog, which runs the
 * application's loop until the dialog is gone. A test's scripted loop step runs inside that call,
 * where it reads the open dialog, types and presses a button; the results are checked after the
 * call returns. Settings go to an in-memory store, so remembered texts can be read back. Ok, or
 * Enter in the field, stores the text under the remembered name and hands it to the caller, while
 * any other ending leaves both alone.
 */
#include "VornAppFramework/widgets/SimpleInputDialog.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Vorn {
namespace {

using test::ScriptedLoopApp;
using test::SkinScope;
using test::TestSkin;

// An application with its settings in memory and a skin installed.
struct InputSetup {
    // Runs after all members are built, and names the registry key under which the tests' values
    // are kept.
    InputSetup() { app.registryKey = "Vorn\\InputTests"; }
    host::MemorySettingsStore settings;
    // The members' order matters: the store must exist before it is installed, and the application
    // and the skin come after it. Destruction runs the other way, so the store goes last.
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    ScriptedLoopApp app;
    SkinScope skinScope { new TestSkin };

    // Reads a value back through the application. A missing value gives "(none)", which keeps it
    // apart from one stored as an empty string.
    std::string Stored(const std::string& name)
    {
        std::string value;
        return app.RegistryReadString(name, value) ? value : "(none)";
    }
    // The input dialog opened by ShowInputDialog has id 0. The result is null if no such dialog is
    // open or if it is of another type.
    SimpleInputDialog* Open() { return dynamic_cast<SimpleInputDialog*>(app.GetDialog(0)); }
};

// "Zoë 中" and a character outside the Basic Multilingual Plane (a surrogate pair).
DualString NonLatinName()
{
    DualString text("Zo");
    text.AppendChar(0xEB);
    text.AppendChar(' ');
    text.AppendChar(0x4E2D);
    text.AppendChar(0xD83C);
    text.AppendChar(0xDF54);
    return text;
}

TEST(SimpleInputDialog, TheFieldSitsAboveTheButtonsAndTakesTheFocus)
{
    InputSetup setup;
    auto* dialog = new SimpleInputDialog(0, true, "Name", "", "", 2);
    // An ordinary dialog with the same texts and buttons serves as the measure, so only the room
    // added for the field is checked.
    const int plain = SimpleDialog(9, true, "Name", "", "", 2).GetPreferredHeight(300);
    EXPECT_EQ(dialog->GetPreferredHeight(300), plain + 40);
    dialog->Resize(100, 50, 300, 150);
    // The button row starts at 150 - 24 - 24 = 102; the field (14 high) ends 24 above it.
    EXPECT_EQ(dialog->editField->GetRect(), Rect(24, 102 - 24 - 14, 252, 14));
    setup.app.AddDialog(dialog);
    // The focus goes to the field as soon as the dialog is added, so typing works without a click.
    EXPECT_EQ(setup.app.widgetManager->focusWidget, dialog->editField.get());
    setup.app.KillDialog(0);
    setup.app.ProcessDelayedDeletes();
}

TEST(SimpleInputDialog, EnterConfirmsLikeOkAndStoresTheTextWithoutLoss)
{
    InputSetup setup;
    SimpleInputDialog dialog(0, true, "Name", "", "", 2);
    test::LogDialogListener listener;
    dialog.dialogListener = &listener;
    ASSERT_TRUE(dialog.LoadRememberedText("Player_Name2"));
    // The stored name is the given one behind a fixed prefix.
    EXPECT_EQ(dialog.rememberKey, "SimpleInputDialog_Player_Name2");
    dialog.editField->SetText(NonLatinName());
    // The call the field makes on Enter. It must come out as button 1000, the same as pressing Ok.
    dialog.EditWidgetText(0, dialog.editField->text);
    EXPECT_EQ(dialog.result, 1000);
    EXPECT_EQ(listener.log, (test::CallLog { "Depress(0,1000)" }));
    // The text is stored as UTF-8. The surrogate pair D83C DF54 is the one character U+1F354 and
    // becomes the four bytes F0 9F 8D 94, not two separate sequences.
    EXPECT_EQ(setup.Stored("SimpleInputDialog_Player_Name2"), "Zo\xC3\xAB \xE4\xB8\xAD\xF0\x9F\x8D\x94");

    // A second dialog reads the stored value, which proves the way back from UTF-8 as well.
    SimpleInputDialog again(0, true, "Name", "", "", 2);
    ASSERT_TRUE(again.LoadRememberedText("Player_Name2"));
    EXPECT_EQ(again.GetText(), NonLatinName());
    // All of it selected.
    EXPECT_EQ(std::min(again.editField->anchor, again.editField->cursor), 0);
    EXPECT_EQ(std::max(again.editField->anchor, again.editField->cursor), NonLatinName().Length());
}

TEST(SimpleInputDialog, CancelAndUnsafeNamesStoreNothing)
{
    InputSetup setup;
    struct Row {
        const char* name;
        const char* key;
        bool accepted;
    };
    // Only letters, digits and underscores are accepted, because the name becomes part of a
    // registry value's name. An empty name is turned down too.
    static const Row rows[] = {
        { "a path", "../../evil", false },
        { "a blank", "two words", false },
        { "a sub-key separator", "a\\b", false },
        { "empty", "", false },
        { "letters, digits and underscores", "ok_Name_1", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimpleInputDialog dialog(0, true, "", "", "", 2);
        test::LogDialogListener listener;
        dialog.dialogListener = &listener;
        EXPECT_EQ(dialog.LoadRememberedText(row.key), row.accepted);
        // A refused name leaves the key empty, so there is nothing to store under later.
        EXPECT_EQ(dialog.rememberKey.empty(), !row.accepted);
    }
    SimpleInputDialog dialog(0, true, "", "", "", 2);
    test::LogDialogListener listener;
    dialog.dialogListener = &listener;
    ASSERT_TRUE(dialog.LoadRememberedText("Kept"));
    dialog.editField->SetText("typed");
    // Button 1001 is Cancel: the key is valid and the field has text, yet nothing is written.
    dialog.ButtonDepress(1001);
    EXPECT_EQ(setup.Stored("SimpleInputDialog_Kept"), "(none)");
}

TEST(ShowInputDialog, StartsFromTheRememberedTextUnlessATextIsGiven)
{
    struct Row {
        const char* name;
        const char* given;
        const char* shown;
    };
    static const Row rows[] = {
        { "the remembered text, all selected", "", "Remembered" },
        { "a given text replaces it", "Given", "Given" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new set-up for each row, so the "Answer" stored by the first cannot be what the second
        // one remembers.
        InputSetup setup;
        ASSERT_TRUE(setup.app.RegistryWriteString("SimpleInputDialog_Who", "Remembered"));
        DualString text(row.given);
        DualString shown;
        int shownAnchor = -1;
        int shownEnd = -1;
        // Runs while ShowInputDialog is waiting. The values are copied into locals because the
        // dialog is closed by the time they are compared.
        setup.app.loopSteps = { [&] {
            SimpleInputDialog* dialog = setup.Open();
            shown = dialog->GetText();
            shownAnchor = std::min(dialog->editField->anchor, dialog->editField->cursor);
            shownEnd = std::max(dialog->editField->anchor, dialog->editField->cursor);
            dialog->editField->SetText("Answer");
            // Goes through the button's listener, as a click would, and so ends the loop.
            dialog->yesButton->listener->ButtonDepress(1000);
        } };
        EXPECT_TRUE(ShowInputDialog(text, "Who", "", 0, "Who", 300));
        EXPECT_EQ(shown, DualString(row.shown));
        // The whole text is selected in both rows, so typing replaces a given text just as it does
        // a remembered one.
        EXPECT_EQ(shownAnchor, 0);
        EXPECT_EQ(shownEnd, shown.Length());
        EXPECT_EQ(text, DualString("Answer"));
        EXPECT_EQ(setup.Stored("SimpleInputDialog_Who"), "Answer");
        EXPECT_EQ(setup.app.GetDialog(0), nullptr);
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(ShowInputDialog, IsAtLeastTheMinimumWideCentredAtTheTop)
{
    InputSetup setup;
    Rect placed;
    // The position has to be read here; once the button is pressed the dialog is no longer
    // registered.
    setup.app.loopSteps = { [&] {
        placed = setup.Open()->GetRect();
        setup.Open()->noButton->listener->ButtonDepress(1001);
    } };
    DualString text("unchanged");
    // Cancel returns false and does not touch the caller's text. The empty fifth argument means no
    // text is remembered.
    EXPECT_FALSE(ShowInputDialog(text, "Who", "", 0, "", 300));
    EXPECT_EQ(text, DualString("unchanged"));
    EXPECT_EQ(placed.x, (800 - 300) / 2);
    EXPECT_EQ(placed.y, 50);
    EXPECT_EQ(placed.width, 300);
    setup.app.ProcessDelayedDeletes();
}

TEST(ShowInputDialog, AShutDownOrAForeignCloseReturnsFalseAndLeavesTheText)
{
    struct Row {
        const char* name;
        void (*during)(InputSetup& setup);
    };
    // These lambdas capture nothing, which lets them convert to the plain function pointers of the
    // table.
    static const Row rows[] = {
        { "shut-down", [](InputSetup& setup) { setup.app.shutdown = true; } },
        { "closed by someone else", [](InputSetup& setup) { setup.app.KillDialog(0); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputSetup setup;
        setup.app.loopSteps = { [&setup, &row] {
            // Text typed before the interruption must not reach the caller.
            setup.Open()->editField->SetText("typed");
            row.during(setup);
        } };
        DualString text("kept");
        EXPECT_FALSE(ShowInputDialog(text, "Who", "", 0, "", 300));
        EXPECT_EQ(text, DualString("kept"));
        // After a shut-down the dialog has to be gone as well, although no button was pressed.
        EXPECT_EQ(setup.app.GetDialog(0), nullptr);
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(ShowInputDialog, GivesTheFocusBackOnlyToAWidgetStillOnScreen)
{
    for (const bool removeMeanwhile : { false, true }) {
        SCOPED_TRACE(removeMeanwhile ? "removed and deleted meanwhile" : "still there");
        InputSetup setup;
        // Declared before the widget that writes to it, so it outlives that widget.
        test::CallLog log;
        auto field = std::make_unique<test::LogWidget>(log, "field");
        field->wantsFocus = true;
        setup.app.widgetManager->AddWidget(field.get());
        setup.app.widgetManager->SetFocus(field.get());
        setup.app.loopSteps = { [&] {
            // Deletes the widget that had the focus before the dialog opened. A pointer remembered
            // from then would dangle, so the focus must end up empty.
            if (removeMeanwhile)
                field.reset();
            setup.Open()->yesButton->listener->ButtonDepress(1000);
        } };
        DualString text;
        EXPECT_TRUE(ShowInputDialog(text, "Who", "", 0, "", 300));
        if (removeMeanwhile)
            EXPECT_EQ(setup.app.widgetManager->focusWidget, nullptr);
        else
            EXPECT_EQ(setup.app.widgetManager->focusWidget, field.get());
        setup.app.ProcessDelayedDeletes();
    }
}

TEST(SimpleInputDialog, LooksAsPinned)
{
    InputSetup setup;
    // The cast holds because InputSetup installed a TestSkin. The pictures must be in before the
    // dialog below reads them.
    static_cast<TestSkin*>(GetCurrentDialogSkin())->UsePictures();
    auto* dialog = new SimpleInputDialog(0, true, "Your name", "Type it below.", "", 2);
    dialog->Resize(10, 10, 260, dialog->GetPreferredHeight(260));
    dialog->editField->SetText("Ada");
    setup.app.AddDialog(dialog);
    // The dialog stands at (10, 10) and the canvas is 20 larger each way, which leaves a border of
    // 10 pixels all round.
    MemoryImage canvas = test::RenderScreen(*setup.app.widgetManager, 280, dialog->height + 20);
    test::WritePpm(canvas, "SimpleInputDialog.ppm");
    EXPECT_EQ(test::HashPixels(canvas), 13235856726130899141u);
    setup.app.KillDialog(0);
    setup.app.ProcessDelayedDeletes();
}

} // namespace
} // namespace Vorn
