/*
 * Checks the application base class through its public fields and calls: construction defaults,
 * image errors, window size, dialogs and deferred deletion. Each test builds a ButtonRecordingApp
 * on the stack, whose overrides replace the button and modal callbacks with recorders, so a test
 * drives a dialog and then reads what reached the application. Dialogs are handed over as raw
 * pointers. A fully killed dialog leaves the manager and the id lookup at once, but is destroyed
 * only when ProcessDelayedDeletes runs at a suitable stepDepth, which the tests observe through
 * bool flags.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Records what reaches the application's button-listener operations.
class ButtonRecordingApp : public VornAppBase {
public:
    using VornAppBase::ButtonPress;
    // Overriding one overload hides the others of the same name, so without the using-declaration
    // above the call app.ButtonPress(42, 2) would not compile.
    void ButtonPress(int id) override { pressed.push_back(id); }
    void ButtonDepress(int id) override { depressed.push_back(id); }
    // Neither modal override calls the base version, so opening or closing a modal dialog only
    // moves a counter.
    void ModalOpen() override { ++modalOpens; }
    void ModalClose() override { ++modalCloses; }

    // Ids in order of arrival and as the application receives them, which for dialog buttons means
    // after tagging.
    std::vector<int> pressed;
    std::vector<int> depressed;
    int modalOpens = 0;
    int modalCloses = 0;
};

// A dialog that reports its own destruction.
class TrackedDialog : public Dialog {
public:
    // The flag is borrowed and must outlive the dialog, because the destructor writes through it.
    TrackedDialog(int id, bool isModal, bool* destroyedFlag)
        : Dialog(nullptr, nullptr, id, isModal, "header", "body", "", 2), destroyed(destroyedFlag)
    {
    }
    ~TrackedDialog() override { *destroyed = true; }

    bool* destroyed = nullptr;
};

using test::TrackedWidget;

// Searches the manager's own list by address, so it tells whether a widget is still registered
// there independently of the application's lookup by dialog id.
bool InManager(VornAppBase& app, Widget* widget)
{
    const auto& children = app.widgetManager->widgets;
    return std::find(children.begin(), children.end(), widget) != children.end();
}

TEST(VornAppBase, ConstructionSetsTheDefaultsAndTheProgramWidePointer)
{
    {
        // The inner scope ends the application before the last check, so the program-wide pointer
        // is seen both set and cleared.
        ButtonRecordingApp app;
        EXPECT_EQ(gVornApp, &app);
        EXPECT_EQ(app.width, 640);
        EXPECT_EQ(app.height, 480);
        EXPECT_EQ(app.colorDepth, 32);
        EXPECT_EQ(app.updateInterval, 10);
        EXPECT_DOUBLE_EQ(app.updateMultiplier, 1.0);
        EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
        EXPECT_DOUBLE_EQ(app.sfxVolume, 0.85);
        EXPECT_EQ(app.preferredX, -1);
        EXPECT_EQ(app.recordNum, -1);
        EXPECT_EQ(app.demoFileName, "vornapp.dmo");
        EXPECT_TRUE(app.updatedSinceRedraw);
        EXPECT_TRUE(app.softVSync);
        EXPECT_EQ(app.min3DValue2, 14);
        EXPECT_EQ(app.aspectRatio.numerator, 4);
        EXPECT_EQ(app.aspectRatio.denominator, 3);
        EXPECT_EQ(app.title, "VornApp");

        // The table saturates: an index up to 255 gives itself, a larger one gives 255. Two byte
        // channels of 200 and 100 would look up add8[300] and get 255, where a byte sum would wrap
        // to 44.
        EXPECT_EQ(app.add8[0], 0);
        EXPECT_EQ(app.add8[254], 254);
        EXPECT_EQ(app.add8[255], 255);
        EXPECT_EQ(app.add8[256], 255);
        EXPECT_EQ(app.add8[300], 255);
        EXPECT_EQ(app.add8[511], 255);

        EXPECT_NE(app.platform, nullptr);
        EXPECT_NE(app.userData, nullptr);
        EXPECT_NE(app.widgetManager, nullptr);
        EXPECT_NE(app.resourceManager, nullptr);
        EXPECT_EQ(app.widgetManager->app, &app);
        // Construction alone leaves the display null, unlike the platform, user data and managers
        // above.
        EXPECT_EQ(app.display, nullptr);

        // The size is taken before the lookups, because operator[] on a standard map adds a
        // missing key and would change the count.
        EXPECT_EQ(app.stringProps.size(), 8u);
        EXPECT_EQ(app.stringProps["DIALOG_BUTTON_OK"], "OK");
        EXPECT_EQ(app.stringProps["DIALOG_BUTTON_CANCEL"], "CANCEL");
        EXPECT_EQ(app.stringProps["NEW_VERSION_BODY"],
                  "There is an update available for this product.  Would you like to visit the web site to "
                  "download it?");
    }
    EXPECT_EQ(gVornApp, nullptr);
}

TEST(VornAppBase, IsTheSoundOwnerWhileItLivesAndGivesTheHiddenWindowFirst)
{
    // Only the addresses of these two ints matter: they serve as distinct window handles and are
    // not real windows.
    int mainWindow = 0;
    int hiddenWindow = 0;
    struct Row {
        const char* name;
        void* hwnd;
        void* hiddenHwnd;
        void* expected;
    };
    const Row rows[] = {
        { "no window", nullptr, nullptr, nullptr },
        { "main window only", &mainWindow, nullptr, &mainWindow },
        { "both windows", &mainWindow, &hiddenWindow, &hiddenWindow },
    };
    {
        ButtonRecordingApp app;
        SoundOwner* owner = InstalledSoundOwner();
        // ASSERT ends the test on a mismatch, since the loop below calls through owner.
        ASSERT_EQ(owner, static_cast<SoundOwner*>(&app));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            app.hwnd = row.hwnd;
            app.hiddenHwnd = row.hiddenHwnd;
            EXPECT_EQ(owner->SoundWindow(), row.expected);
        }
        // The fake handles are taken back before the destructor runs, so that it does not meet
        // addresses of local ints as windows.
        app.hwnd = nullptr;
        app.hiddenHwnd = nullptr;
    }
    EXPECT_EQ(InstalledSoundOwner(), nullptr);
}

TEST(VornAppBase, AMissingPictureTellsTheCallerWhichFile)
{
    ButtonRecordingApp app;
    const std::string path = "/nonexistent-vorn-folder/pictures/title";
    // Both loading modes must fail alike: null is returned and the request carries the path
    // exactly as given, with no file extension added.
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "immediate");
        ImageLoadRequest request(path, true);
        request.deferred = deferred;
        EXPECT_EQ(app.GetImage(request, false, false), nullptr);
        EXPECT_EQ(request.errorText, "Image not found: " + path);
    }
}

// The window size counts only when useWindowSize and windowed are both set; otherwise the mode
// size is taken. The choice comes before the fallback: with both flags set, a windowWidth of 0
// gives the logical 640 and does not move on to the modeWidth of 1024.
TEST(VornAppBase, WindowSizeInEffect)
{
    struct Row {
        const char* name;
        bool useWindowSize;
        bool windowed;
        int windowWidth;
        int modeWidth;
        int expected;
        int expectedHeight;
    };
    static const Row rows[] = {
        { "both sizes 0 give the logical size", false, true, 0, 0, 640, 480 },
        { "mode size without useWindowSize", false, true, 1000, 1024, 1024, 1024 },
        { "window size while windowed", true, true, 1000, 1024, 1000, 1000 },
        { "full screen ignores the window size", true, false, 1000, 1024, 1024, 1024 },
        { "window size 0 falls back to the logical size", true, true, 0, 1024, 640, 480 },
        { "negative mode size falls back", false, false, 0, -5, 640, 480 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ButtonRecordingApp app;
        app.useWindowSize = row.useWindowSize;
        app.windowed = row.windowed;
        app.windowWidth = row.windowWidth;
        // One number per row serves for width and height. Only the rows that fall back tell the
        // two apart, with 640 against 480.
        app.windowHeight = row.windowWidth;
        app.modeWidth = row.modeWidth;
        app.modeHeight = row.modeWidth;
        EXPECT_EQ(app.GetWindowWidth(), row.expected);
        EXPECT_EQ(app.GetWindowHeight(), row.expectedHeight);
        int w = 0;
        int h = 0;
        app.GetWindowSize(w, h);
        EXPECT_EQ(w, row.expected);
        EXPECT_EQ(h, row.expectedHeight);
    }
}

// Buttons 1000 and 1001 arrive at the application as 2000 and 3000 plus the dialog id, so dialog 7
// gives 2007 and 3007. The tag lets one listener tell several dialogs apart. Neighbouring ids such
// as 999 and 1002 are not passed on.
TEST(VornAppBase, DialogButtonsReachTheListenerUnderTaggedIds)
{
    ButtonRecordingApp app;
    Dialog* dialog = app.DoDialog(7, false, "header", "body", "", 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogListener, &app);

    dialog->ButtonPress(1000);
    dialog->ButtonPress(1001);
    dialog->ButtonPress(1002);
    dialog->ButtonPress(999);
    EXPECT_EQ(app.pressed, (std::vector<int> { 2007, 3007 }));

    dialog->ButtonDepress(1000);
    dialog->ButtonDepress(1001);
    dialog->ButtonDepress(1002);
    EXPECT_EQ(app.depressed, (std::vector<int> { 2007, 3007 }));
    // The result holds the raw button id, and is stored even for 1002, which the listener never
    // sees.
    EXPECT_EQ(dialog->result, 1002);

    // The two-argument press forwards to the one-argument one.
    app.ButtonPress(42, 2);
    EXPECT_EQ(app.pressed.back(), 42);
}

TEST(VornAppBase, UnsizedDialogIsCentredAtAFifthOfTheHeight)
{
    ButtonRecordingApp app;
    app.width = 800;
    app.height = 600;
    auto* dialog = new Dialog(nullptr, nullptr, 3, false, "h", "b", "", 0);
    app.AddDialog(dialog);

    // The dialog had no width, so it is laid out from 800 by 600: half the width is 400, x is (800
    // - 400) / 2 = 200, and y is 600 / 5 = 120.
    EXPECT_EQ(dialog->width, 400);
    EXPECT_EQ(dialog->x, 200);
    EXPECT_EQ(dialog->y, 120);
    EXPECT_EQ(dialog->height, dialog->GetPreferredHeight(400));
    EXPECT_EQ(app.GetDialog(3), dialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.dialogList.back(), dialog);
    EXPECT_TRUE(InManager(app, dialog));

    // A dialog that already has a width keeps its geometry.
    auto* sized = new Dialog(nullptr, nullptr, 4, false, "h", "b", "", 0);
    sized->Resize(10, 20, 300, 150);
    app.AddDialog(sized);
    EXPECT_EQ(sized->x, 10);
    EXPECT_EQ(sized->y, 20);
    EXPECT_EQ(sized->width, 300);
    EXPECT_EQ(sized->height, 150);
    EXPECT_EQ(app.GetDialogCount(), 2);
}

TEST(VornAppBase, AddingUnderAnIdInUseKillsTheOldDialogThroughDeferredDeletion)
{
    // Before the application, which destroys the dialog it still holds when it goes.
    bool oldDestroyed = false;
    bool newDestroyed = false;
    ButtonRecordingApp app;
    // The old dialog is modal and its replacement is not, so the exchange also has to end the
    // modal state: one close is counted and baseModalWidget becomes null.
    auto* oldDialog = new TrackedDialog(5, true, &oldDestroyed);
    app.AddDialog(oldDialog);
    EXPECT_EQ(app.widgetManager->baseModalWidget, oldDialog);
    EXPECT_EQ(app.modalOpens, 1);

    auto* newDialog = new TrackedDialog(5, false, &newDestroyed);
    app.AddDialog(newDialog);

    EXPECT_EQ(app.GetDialog(5), newDialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.dialogList.size(), 1u);
    EXPECT_FALSE(InManager(app, oldDialog));
    EXPECT_TRUE(InManager(app, newDialog));
    EXPECT_EQ(app.modalCloses, 1);
    EXPECT_EQ(app.widgetManager->baseModalWidget, nullptr);
    // Queued, not yet deleted: a running pass may still use it.
    EXPECT_FALSE(oldDestroyed);
    ASSERT_EQ(app.deferredDeletes.size(), 1u);

    app.ProcessDelayedDeletes();
    EXPECT_TRUE(oldDestroyed);
    EXPECT_FALSE(newDestroyed);
    EXPECT_TRUE(app.deferredDeletes.empty());
}

TEST(VornAppBase, KillDialogReportsAndSettlesTheResult)
{
    ButtonRecordingApp app;
    // An id that is not in use is an ordinary false result.
    EXPECT_FALSE(app.KillDialog(9));

    bool destroyed = false;
    auto* dialog = new TrackedDialog(9, false, &destroyed);
    dialog->result = -1;
    app.AddDialog(dialog);
    // Forget only: the dialog stays in the manager and alive, with its undecided result settled.
    EXPECT_TRUE(app.KillDialog(9, false, false));
    EXPECT_EQ(dialog->result, 0);
    EXPECT_EQ(app.GetDialog(9), nullptr);
    EXPECT_TRUE(InManager(app, dialog));
    EXPECT_TRUE(app.deferredDeletes.empty());

    // The two false arguments left the dialog registered, so it has to come out of the manager
    // before the delete; otherwise the manager would keep a pointer to freed memory.
    app.widgetManager->RemoveWidget(dialog);
    delete dialog;
    EXPECT_TRUE(destroyed);
}

// An entry remembers the stepDepth at which it was queued, and a pass deletes it unless the
// current depth is greater. Queued at 2, it survives a pass at 3 and goes at 2, 1 or 0.
TEST(VornAppBase, DeferredObjectDiesOnlyAtItsDepthOrShallower)
{
    struct Row {
        const char* name;
        int passDepth;
        bool deleted;
    };
    static const Row rows[] = {
        { "deeper pass keeps it", 3, false },
        { "same depth deletes it", 2, true },
        { "shallower depth deletes it", 1, true },
        { "outside the loop deletes it", 0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the application, because in the row that keeps the widget the flag is
        // written only when the application ends.
        bool destroyed = false;
        ButtonRecordingApp app;
        app.stepDepth = 2;
        app.SafeDeleteLater(new TrackedWidget(&destroyed));

        app.stepDepth = row.passDepth;
        app.ProcessDelayedDeletes();
        EXPECT_EQ(destroyed, row.deleted);
        EXPECT_EQ(app.deferredDeletes.empty(), row.deleted);
    }
}

// The pass at depth 2 deletes the entry queued at 3 and keeps the one queued at 1. The survivor
// stands first in the queue, so the pass must look beyond an entry that has to wait.
TEST(VornAppBase, DeferredDeletionKeepsDeeperEntriesInOrder)
{
    bool shallow = false;
    bool deep = false;
    ButtonRecordingApp app;
    app.stepDepth = 1;
    app.SafeDeleteLater(new TrackedWidget(&shallow));
    app.stepDepth = 3;
    app.SafeDeleteLater(new TrackedWidget(&deep));

    app.stepDepth = 2;
    app.ProcessDelayedDeletes();
    EXPECT_TRUE(deep);
    EXPECT_FALSE(shallow);
    ASSERT_EQ(app.deferredDeletes.size(), 1u);
    // The first member of the pair is the depth recorded at queueing, 1 for the survivor.
    EXPECT_EQ(app.deferredDeletes.front().first, 1);
    // What is still queued when the application ends is deleted with it (the leak check holds it).
}

} // namespace
} // namespace Vorn
