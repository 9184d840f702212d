/*
 * Drives a FileDialog with simulated mouse and keyboard input and compares its results, its shown
 * folder and the stored settings with a small folder on disk. A test sets the dialog's options,
 * opens it, clicks or types through the widget manager, and then accepts or closes it. The helpers
 * stand in for the modal loop: they look at the dialog's result and call Accept themselves. Only
 * the test for a killed dialog runs DoModal, with a script of steps in place of the application's
 * loop.
 */
#include "VornAppFramework/devtools/FileDialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/widgets/ControlTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using S = test::StepKind;

// An application on a 640 x 480 screen whose message boxes answer from the test, and whose nested
// loop (UpdateAppUntilChange) runs one scripted step per pass, then the deferred deletions as the
// real loop does, and ends when the script is used up.
class DialogApp : public VornAppBase {
public:
    DialogApp()
    {
        screen.Create(640, 480);
        widgetManager->screenImage = &screen;
        widgetManager->GotFocus();
        registryKey = "VornTest\\FileDialogTest";
    }
    // The screen is a member here and is destroyed before the base class's destructor runs, so the
    // widget manager must let go of it first.
    ~DialogApp() override { widgetManager->screenImage = nullptr; }
    int MsgBox(const DualString& text, const DualString&, int) override
    {
        // Kept so that a test can count the questions; the number returned is the button, 7 for No
        // and 6 where a test agrees.
        asked.push_back(text.ToNarrowString());
        return answer;
    }
    // False tells the caller that nothing is left to run, which keeps a modal loop from spinning
    // forever on an empty script.
    bool UpdateAppUntilChange() override
    {
        if (loopSteps.empty())
            return false;
        // The step is moved out and erased before it runs, so it stays alive during its own call
        // and may itself change loopSteps.
        std::function<void()> step = std::move(loopSteps.front());
        loopSteps.erase(loopSteps.begin());
        step();
        // Deletions run after the step, so a dialog killed in one pass is already gone when the
        // modal loop looks again.
        ProcessDelayedDeletes();
        return true;
    }

    std::vector<std::function<void()>> loopSteps;
    MemoryImage screen;
    std::vector<std::string> asked;
    int answer = 7; // No
};

// A folder holding a.dmo, b.dmo, c.txt and the folder sub/ (which holds d.dmo), settings kept in
// memory, and helpers that click the dialog's lines and buttons as a player would.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest()
    {
        for (const char* name : { "a.dmo", "b.dmo", "c.txt" })
            folder.Write(name, "x");
        std::filesystem::create_directory(folder.path + "sub");
        folder.Write("sub/d.dmo", "x");
        // The folder's path ends in a slash and root is the same path without it, the form in
        // which the dialog stores a folder: "/tmp/x/" gives "/tmp/x".
        root = folder.path.substr(0, folder.path.size() - 1);
    }

    // Opens the dialog with a font of known size for its list and its name field.
    void OpenAndFix(FileDialog& dialog)
    {
        dialog.Open();
        // A fatal assertion needs a function that returns void, which is why this helper hands
        // nothing back.
        ASSERT_NE(dialog.dialog, nullptr);
        dialog.list->font = &font;
        // ClickLine computes its rows with the same 12; change both together or the clicks land on
        // other lines.
        dialog.list->lineHeight = 12;
        dialog.nameField->SetFont(&font);
    }

    // Finds the line by its exact text, so folders need their slash ("sub/"). The click position
    // counts rows from the top of the list and knows no scroll offset, so the line must be visible
    // in an unscrolled list.
    void ClickLine(FileDialog& dialog, const std::string& text, int clicks)
    {
        int line = -1;
        for (int i = 0; i < dialog.list->GetLineCount(); ++i) {
            if (dialog.list->GetLine(i).ToNarrowString() == text)
                line = i;
        }
        ASSERT_NE(line, -1) << text;
        const Point at = dialog.list->GetAbsPos();
        const int x = at.x + 20;
        const int y = at.y + dialog.list->textInsets.top + 12 * line + 6;
        // The last number of a step is the click count. A double click is fed as a whole single
        // click followed by a press with count 2, so the line is also selected by the first click.
        test::FeedSteps(*app.widgetManager, { { S::Press, x, y, 1 }, { S::Release, x, y, 1 } });
        if (clicks == 2)
            test::FeedSteps(*app.widgetManager, { { S::Press, x, y, 2 }, { S::Release, x, y, 1 } });
    }

    // The characters name no target and go to the widget that has the focus. The typed names test
    // clicks nothing beforehand, so it relies on the opened dialog having its name field focused.
    void Type(const std::string& text)
    {
        for (char c : text)
            test::FeedSteps(*app.widgetManager, { { S::Char, c } });
    }

    // Presses the dialog's OK button and answers like DoModal: Accept when it was released.
    bool PressOk(FileDialog& dialog)
    {
        DialogButton* ok = dialog.dialog->yesButton.get();
        const int x = ok->x + ok->width / 2;
        const int y = ok->y + ok->height / 2;
        // Cleared first, because a double click on a file also leaves 1000 here and would pass for
        // a press of the button.
        dialog.dialog->result = Dialog::NoResult;
        test::FeedSteps(*app.widgetManager, { { S::Press, x, y, 1 }, { S::Release, x, y, 1 } });
        // Accept runs only if the button gave its result. False therefore means either that the
        // press did not arrive or that Accept refused the choice.
        return dialog.dialog->result == 1000 && dialog.Accept();
    }

    std::string Stored(const std::string& name)
    {
        std::string value;
        // The marker tells a value that was never written from one stored as an empty string.
        return app.RegistryReadString(name, value) ? value : "(none)";
    }

    std::vector<std::string> Lines(FileDialog& dialog)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.list->GetLineCount(); ++i)
            lines.push_back(dialog.list->GetLine(i).ToNarrowString());
        return lines;
    }

    // The order of these members matters: the store outlives the scope that installs it, and the
    // application is created after the scope and destroyed before it, so it works on the memory
    // store throughout.
    host::MemorySettingsStore store;
    host::SettingsStoreScope settings = host::InstallSettingsStore(store);
    test::TempFolder folder { "vorn-filedialog" };
    std::string root;
    DialogApp app;
    test::CallLog fontLog;
    test::LogFont font { fontLog };
};

TEST_F(FileDialogTest, OpenShowsTheRememberedFolderAndFileAndOkRemembersTheChoice)
{
    app.RegistryWriteString("FileDialog_DemoDir", root);
    app.RegistryWriteString("FileDialog_DemoName", "b.dmo");
    FileDialog dialog(false);
    dialog.SetTitle("Choose Demo File");
    // With false the remembered folder takes precedence, so "/" must not show up below.
    dialog.SetInitialDir("/", false);
    dialog.SetRegistryValues("FileDialog_DemoDir", "FileDialog_DemoName");
    dialog.filters = { { "*.dmo", "Demo files" } };
    OpenAndFix(dialog);
    EXPECT_EQ(dialog.folderShown, folder.path);
    EXPECT_EQ(Lines(dialog), (std::vector<std::string> { "../", "sub/", "a.dmo", "b.dmo" }));
    EXPECT_EQ(dialog.list->selected, 3);
    EXPECT_EQ(dialog.nameField->text.ToNarrowString(), "b.dmo");

    ClickLine(dialog, "a.dmo", 1);
    EXPECT_EQ(dialog.nameField->text.ToNarrowString(), "a.dmo");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.results, (std::vector<std::string> { folder.path + "a.dmo" }));
    EXPECT_EQ(dialog.GetFirstPath(), folder.path + "a.dmo");
    EXPECT_EQ(Stored("FileDialog_DemoName"), "a.dmo");
    EXPECT_EQ(Stored("FileDialog_DemoDir"), root);
    dialog.Close();
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(FileDialogTest, KeptInitialFolderIgnoresTheRememberedOneButTheChoiceIsStillStored)
{
    app.RegistryWriteString("Dir", "/");
    FileDialog dialog(false);
    // The backslash must come out as a slash: the folder shown below ends in "sub/".
    std::string withBackslashes = root + "\\sub";
    dialog.SetInitialDir(withBackslashes, true);
    dialog.SetRegistryValues("Dir", "Name");
    OpenAndFix(dialog);
    EXPECT_EQ(dialog.folderShown, folder.path + "sub/");
    ClickLine(dialog, "d.dmo", 2); // a double click takes the file
    EXPECT_EQ(dialog.dialog->result, 1000);
    // No modal loop runs here, so the test takes the step that follows a result of 1000 itself.
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.GetFirstPath(), folder.path + "sub/d.dmo");
    EXPECT_EQ(Stored("Dir"), folder.path + "sub");
    EXPECT_EQ(Stored("Name"), "d.dmo");
}

TEST_F(FileDialogTest, SeveralFilesAreChosenByClicksAndComeBackInTheirFolder)
{
    FileDialog dialog(false);
    dialog.multiSelect = true;
    dialog.SetInitialDir(root, false);
    OpenAndFix(dialog);
    ClickLine(dialog, "a.dmo", 1);
    ClickLine(dialog, "c.txt", 1);
    ClickLine(dialog, "b.dmo", 1);
    ClickLine(dialog, "c.txt", 1); // a second click takes it out again
    // Clicks toggle names: a, c and b are added, then c is removed, which leaves two names joined
    // by "; ".
    EXPECT_EQ(dialog.nameField->text.ToNarrowString(), "a.dmo; b.dmo");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.results, (std::vector<std::string> { folder.path + "a.dmo", folder.path + "b.dmo" }));
}

TEST_F(FileDialogTest, FolderModeEntersFoldersByDoubleClickAndAnswersTheFolderShown)
{
    FileDialog dialog(false);
    dialog.chooseFolder = true;
    dialog.SetInitialDir(root, false);
    dialog.SetRegistryValues("Dir", "Name");
    OpenAndFix(dialog);
    EXPECT_EQ(Lines(dialog), (std::vector<std::string> { "../", "sub/" }));
    ClickLine(dialog, "sub/", 2);
    // d.dmo lies in this folder but is not listed, since folder mode shows folders only.
    EXPECT_EQ(Lines(dialog), (std::vector<std::string> { "../" }));
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.results, (std::vector<std::string> { folder.path + "sub" }));
    EXPECT_EQ(Stored("Dir"), folder.path + "sub");
    // A folder choice has no file name, so the name value stays unwritten although a registry name
    // was given for it.
    EXPECT_EQ(Stored("Name"), "(none)");
    ClickLine(dialog, "../", 2);
    EXPECT_EQ(dialog.folderShown, folder.path);
}

TEST_F(FileDialogTest, FolderModeAtTheRootAnswersTheRoot)
{
    FileDialog dialog(false);
    dialog.chooseFolder = true;
    dialog.SetInitialDir("/", false);
    dialog.SetRegistryValues("Dir", "");
    OpenAndFix(dialog);
    ASSERT_TRUE(PressOk(dialog));
    // Other folders are answered without their closing slash; the root has to keep it, or nothing
    // would be left of the path.
    EXPECT_EQ(dialog.results, (std::vector<std::string> { "/" }));
    EXPECT_EQ(Stored("Dir"), "/");

    dialog.Close();

    // So does a multiple choice of no names there (a folder is no file that must exist).
    FileDialog several(false);
    several.multiSelect = true;
    several.fileMustExist = false;
    several.SetInitialDir("/", false);
    OpenAndFix(several);
    ASSERT_TRUE(PressOk(several));
    EXPECT_EQ(several.results, (std::vector<std::string> { "/" }));
}

// Another party kills the dialog (or takes its id) while it is open; the FileDialog neither
// touches it after its deletion nor deletes it a second time, and leaves a dialog of another owner
// alone.
TEST_F(FileDialogTest, ADialogKilledByAnotherPartyIsLetGoOnce)
{
    // Must equal the id under which FileDialog adds its dialog, because the steps below kill and
    // replace it by this number.
    constexpr int DialogId = 0x7E10;
    struct Row {
        const char* name;
        bool replaced;
    };
    static const Row rows[] = { { "killed", false }, { "replaced by a dialog with its id", true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dialog* other = nullptr;
        FileDialog waiting(false);
        waiting.SetInitialDir(root, false);
        // The first pass does nothing, so the dialog lives through one round of the loop before it
        // is taken away in the second. The captured references stay valid because DoModal runs the
        // steps before this row ends.
        app.loopSteps = { [] {}, [&] {
                             if (row.replaced) {
                                 other = new Dialog(nullptr, nullptr, DialogId, true, "", "", "", 1);
                                 app.AddDialog(other);
                             } else {
                                 app.KillDialog(DialogId);
                             }
                         } };
        EXPECT_FALSE(waiting.DoModal());
        EXPECT_TRUE(waiting.results.empty());
        EXPECT_EQ(waiting.dialog, nullptr);
        // Covers both rows: null after a plain kill, and the untouched newcomer after a
        // replacement.
        EXPECT_EQ(app.GetDialog(DialogId), other);
        if (other != nullptr) {
            // The replacement belongs to the test's scenario, not to the FileDialog, so it is
            // removed here before the next dialog opens with the same id.
            app.KillDialog(DialogId);
            app.ProcessDelayedDeletes();
        }
    }

    // Killed and queued for deletion, but not yet deleted, when its owner closes it.
    FileDialog driven(false);
    driven.SetInitialDir(root, false);
    driven.Open();
    app.KillDialog(DialogId, true, true);
    driven.Close();
    // The queued deletion runs only now, after Close, so a second deletion by the owner would show
    // here.
    app.ProcessDelayedDeletes();
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(FileDialogTest, TypedNamesAreCheckedAgainstTheDiskBeforeTheyAreTaken)
{
    struct Row {
        const char* name;
        bool save;
        bool overwritePrompt;
        const char* typed;
        int answer;
        bool accepted;
        size_t questions;
    };
    // The answer matters only where a question is asked. For "save over a file, refused", a.dmo
    // exists and the prompt is on, so one box appears, 7 answers No and the choice is refused;
    // with 6 the same name is taken. A missing file or an empty name is refused without asking.
    const Row rows[] = {
        { "open a missing file", false, false, "zzz.dmo", 7, false, 0 },
        { "open an existing file", false, false, "c.txt", 7, true, 0 },
        { "open without a name", false, false, "", 7, false, 0 },
        { "save a new file", true, true, "new.dmo", 7, true, 0 },
        { "save over a file, refused", true, true, "a.dmo", 7, false, 1 },
        { "save over a file, agreed", true, true, "a.dmo", 6, true, 1 },
        { "save over a file without the prompt", true, false, "a.dmo", 7, true, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.asked.clear();
        app.answer = row.answer;
        FileDialog dialog(row.save);
        dialog.overwritePrompt = row.overwritePrompt;
        dialog.SetInitialDir(root, false);
        OpenAndFix(dialog);
        // No registry names are set, so the field holds no remembered name that the typed text
        // would be added to.
        Type(row.typed);
        EXPECT_EQ(PressOk(dialog), row.accepted);
        EXPECT_EQ(dialog.results.empty(), !row.accepted);
        EXPECT_EQ(app.asked.size(), row.questions);
        // A refused dialog is still open, and has to go before the next row opens its own.
        dialog.Close();
    }
}

TEST_F(FileDialogTest, ClosingWithoutOkStoresNothing)
{
    FileDialog dialog(false);
    dialog.SetInitialDir(root, false);
    dialog.SetRegistryValues("Dir", "Name");
    OpenAndFix(dialog);
    // The click already puts a name into the dialog; the checks below show that only an accepted
    // choice reaches the settings.
    ClickLine(dialog, "a.dmo", 1);
    dialog.Close();
    EXPECT_TRUE(dialog.results.empty());
    EXPECT_EQ(Stored("Dir"), "(none)");
    EXPECT_EQ(Stored("Name"), "(none)");
    EXPECT_EQ(app.GetDialogCount(), 0);
}

} // namespace
} // namespace Vorn
