/*
 * Runs the player dialogs against real players in a test folder, calling the button and key
 * handlers directly instead of clicking. A fixture builds the app, the skin, the player manager
 * and the dialog controller in the order they depend on each other. Each test opens a dialog,
 * answers it by dialog id and button number, and then checks the manager's players and which
 * dialogs are still open. Button 1000 accepts and 1001 declines, while the selection dialog's own
 * buttons arrive through a separate handler, 0 for Rename and 1 for Delete. Two last tests compare
 * rendered dialogs with pinned picture hashes.
 */
#include "VornAppFramework/userdata/ProfileDialogs.h"

#include "VornAppFramework/userdata/ProfileMgr.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

// Players on disk, the dialogs over them and a skin for their look.
struct DialogSetup {
    // The first name becomes the current player, so the order of the names matters: { "carl",
    // "Ada", "bea" } starts with carl current. An empty list leaves no player at all.
    explicit DialogSetup(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            manager->AddProfile(DualString(name), true);
        if (!names.empty())
            manager->SelectProfile(DualString(names.front()));
    }
    // Closes whatever a test left open while the app, skin, manager and controller still exist,
    // because members are destroyed only after this body. The ids 0 to 4 cover the selection,
    // name, delete and message dialogs.
    ~DialogSetup()
    {
        for (int id = 0; id <= 4; ++id)
            setup.app.KillDialog(id);
        setup.app.ProcessDelayedDeletes();
    }

    // Gives null when no dialog has the id or it is of another type, which the tests use as the
    // sign that a dialog is closed.
    ProfileNameDialog* NameDialog(int id) { return dynamic_cast<ProfileNameDialog*>(setup.app.GetDialog(id)); }
    ProfileUserDialog* UserDialog() { return dynamic_cast<ProfileUserDialog*>(setup.app.GetDialog(0)); }
    std::string Current() const
    {
        return manager->GetCurrent() != nullptr ? manager->GetCurrent()->name.ToNarrowString() : "(none)";
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const RefPtr<Profile>& profile : manager->GetProfiles())
            names.push_back(profile->name.ToNarrowString());
        return names;
    }
    // The placeholder "(none)" lets a test check with one comparison that no message is showing.
    std::string MessageHeader()
    {
        Dialog* message = setup.app.GetDialog(ProfileDialogs::MessageId);
        return message != nullptr ? message->headerText.ToNarrowString() : "(none)";
    }
    // Types into the name dialog of that id and presses Ok.
    void Answer(int id, const std::string& typed)
    {
        // The name dialog of this id must be open, since the lookup is not checked for null.
        NameDialog(id)->nameField->SetText(DualString(typed));
        dialogs.DialogButtonDepress(id, 1000);
    }

    // The order of these members matters: the manager takes the app's address and the dialogs take
    // both, so each must be built before its users. Destruction runs the other way round.
    test::PlayerDataSetup setup;
    test::SkinScope skinScope { new test::TestSkin };
    RefPtr<ProfileMgr> manager { new ProfileMgr(&setup.app, test::MakeGameProfile) };
    ProfileDialogs dialogs { *manager, setup.app };
};

TEST(ProfileNameDialog, MakesSingleBlanksAndTrimsTheName)
{
    DialogSetup players({});
    ProfileNameDialog dialog(false, 12);
    struct Row {
        const char* typed;
        const char* name;
    };
    // Runs of blanks shrink to one and blanks at the ends go, so "Ada  Lovelace " loses two
    // characters. Only blanks count: in "a \t b" the tab separates two single blanks, so nothing
    // changes.
    static const Row rows[] = {
        { "Ada  Lovelace ", "Ada Lovelace" },
        { "   ", "" },
        { "  Bo", "Bo" },
        { "a \t b", "a \t b" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        dialog.nameField->SetText(DualString(row.typed));
        EXPECT_EQ(dialog.GetName(), DualString(row.name));
    }
    // The second constructor argument is the length limit handed to the edit field; the first
    // picks the title, false for a new player and true for a rename.
    EXPECT_EQ(dialog.nameField->maxChars, 12);
    EXPECT_EQ(dialog.headerText, DualString("New Player"));
    EXPECT_EQ(ProfileNameDialog(true, 12).headerText, DualString("Rename Player"));
}

TEST(ProfileDialogs, ANewPlayerIsCreatedAndMadeCurrent)
{
    DialogSetup players({ "Ada" });
    ProfileNameDialog* dialog = players.dialogs.ShowNameDialog(false, "", nullptr);
    EXPECT_EQ(dialog->dialogId, ProfileDialogs::NewNameId);
    // The dialog is 400 wide on a 640 wide screen, so it is centred at x 120.
    EXPECT_EQ(dialog->GetRect(), Rect((640 - 400) / 2, 100, 400, 170));
    EXPECT_EQ(players.setup.app.widgetManager->focusWidget, dialog->nameField.get());
    // The typed blanks are cleaned before the player is created, so the stored name is "Grace
    // Hopper".
    players.Answer(1, "  Grace   Hopper ");
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Ada", "Grace Hopper" }));
    EXPECT_EQ(players.Current(), "Grace Hopper");
    EXPECT_EQ(players.setup.app.GetDialog(1), nullptr);
}

TEST(ProfileDialogs, EmptyAndTakenNamesAreRefusedWithTheirMessages)
{
    DialogSetup players({ "Ada" });
    ProfileNameDialog* dialog = players.dialogs.ShowNameDialog(false, "", nullptr);
    // Three blanks are trimmed to nothing, so this counts as an empty name.
    players.Answer(1, "   ");
    EXPECT_EQ(players.MessageHeader(), "Enter Name");
    players.dialogs.DialogButtonDepress(ProfileDialogs::MessageId, 1000);
    EXPECT_EQ(players.MessageHeader(), "(none)");
    // Closing the message gives the focus back to the name field.
    EXPECT_EQ(players.setup.app.widgetManager->focusWidget, dialog->nameField.get());

    // Names are compared without regard to case, so "ADA" collides with the existing "Ada".
    players.Answer(1, "ADA");
    EXPECT_EQ(players.MessageHeader(), "Name Conflict");
    Dialog* message = players.setup.app.GetDialog(ProfileDialogs::MessageId);
    // Stacked 40 pixels lower, centred on the name dialog.
    EXPECT_EQ(message->y, dialog->y + 40);
    EXPECT_EQ(message->x, dialog->x + (dialog->width - message->width) / 2);
    // A refusal leaves the name dialog open beneath the message, so the player can correct the
    // name.
    EXPECT_EQ(players.setup.app.GetDialog(1), dialog);
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Ada" }));
}

TEST(ProfileDialogs, CancellingTheNewPlayerDialogNeedsAPlayerToExist)
{
    DialogSetup none({});
    none.dialogs.ShowNameDialog(false, "", nullptr);
    // Without any player there is nothing to fall back on, so cancelling shows the message an
    // empty name would get and the dialog stays.
    none.dialogs.DialogButtonDepress(1, 1001);
    EXPECT_EQ(none.MessageHeader(), "Enter Name");
    EXPECT_NE(none.NameDialog(1), nullptr);

    DialogSetup some({ "Ada" });
    some.dialogs.ShowNameDialog(false, "", nullptr);
    some.dialogs.DialogButtonDepress(1, 1001);
    EXPECT_EQ(some.NameDialog(1), nullptr);
    EXPECT_EQ(some.MessageHeader(), "(none)");
}

TEST(ProfileDialogs, TheSelectionDialogListsSortedNamesAndChoosesOnOk)
{
    DialogSetup players({ "carl", "Ada", "bea" });
    ProfileUserDialog* dialog = players.dialogs.ShowUserDialog(nullptr);
    ASSERT_EQ(dialog->list->GetLineCount(), 3);
    EXPECT_EQ(dialog->list->GetLine(0), DualString("Ada"));
    EXPECT_EQ(dialog->list->GetLine(2), DualString("carl"));
    // The current player is preselected, here the last line, rather than the first one of the
    // sorted list.
    EXPECT_EQ(dialog->GetSelectedName(), DualString("carl"));
    EXPECT_EQ(dialog->width, 350);
    // Rename and Delete one row above Ok and Cancel, Create New Player one further up.
    const DialogButton* left = dialog->GetLeftButton();
    const DialogButton* right = dialog->GetRightButton();
    // The dialog's extra buttons are placed relative to the dialog, while Ok and Cancel are
    // compared in screen coordinates, hence the added dialog position. The two extra buttons
    // further down share one system and need no offset.
    EXPECT_EQ(dialog->renameButton->x + dialog->x, left->x);
    EXPECT_EQ(dialog->renameButton->y + dialog->y, left->y - dialog->buttonHeight - 10);
    EXPECT_EQ(dialog->deleteButton->x + dialog->x, right->x);
    EXPECT_EQ(dialog->createButton->width, right->x + right->width - left->x);
    EXPECT_EQ(dialog->createButton->y, dialog->renameButton->y - dialog->buttonHeight - 10);

    // Selecting a line only marks it; pressing Ok on dialog 0 makes bea current and closes the
    // dialog.
    dialog->SelectLine("bea");
    players.dialogs.DialogButtonDepress(0, 1000);
    EXPECT_EQ(players.Current(), "bea");
    EXPECT_EQ(players.UserDialog(), nullptr);
}

TEST(ProfileDialogs, RenamingAcceptsADifferentCaseButNotAnotherPlayersName)
{
    DialogSetup players({ "Ada", "Bea" });
    ProfileUserDialog* users = players.dialogs.ShowUserDialog(nullptr);
    users->SelectLine("Ada");
    // Opens the rename dialog for the selected line, with that player's name already in the field.
    players.dialogs.UserDialogButton(0);
    ProfileNameDialog* rename = players.NameDialog(ProfileDialogs::RenameId);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField->text, DualString("Ada"));
    players.Answer(2, "bea");
    EXPECT_EQ(players.MessageHeader(), "Name Conflict");
    players.dialogs.DialogButtonDepress(ProfileDialogs::MessageId, 1000);
    // This time the only match is the player being renamed, so a pure change of case is accepted.
    players.Answer(2, "ADA");
    EXPECT_EQ(players.NameDialog(2), nullptr);
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "ADA", "Bea" }));
    // The selection dialog stayed open during the rename, so its list must follow the new name and
    // keep it selected.
    EXPECT_EQ(users->GetSelectedName(), DualString("ADA"));
}

TEST(ProfileDialogs, DeletingTheCurrentPlayerMakesTheNewlySelectedOneCurrent)
{
    DialogSetup players({ "Ada", "Bea", "Cy" });
    ProfileUserDialog* users = players.dialogs.ShowUserDialog(nullptr);
    EXPECT_EQ(users->GetSelectedName(), DualString("Ada"));
    players.dialogs.UserDialogButton(1);
    Dialog* confirm = players.setup.app.GetDialog(ProfileDialogs::DeleteId);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->bodyText, DualString("Are you sure that you want to delete Ada?"));
    EXPECT_EQ(confirm->yesButton->label, DualString("Delete"));
    // Once Ada is gone the selection moves to Bea, and she becomes current at once without an Ok
    // in the selection dialog. Otherwise no player would be current after the deletion.
    players.dialogs.DialogButtonDepress(ProfileDialogs::DeleteId, 1000);
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Bea", "Cy" }));
    EXPECT_EQ(players.Current(), "Bea");
    EXPECT_EQ(users->GetSelectedName(), DualString("Bea"));
}

TEST(ProfileDialogs, DeletingTheLastPlayerAsksForANewOne)
{
    DialogSetup players({ "Ada" });
    players.dialogs.ShowUserDialog(nullptr);
    players.dialogs.UserDialogButton(1);
    players.dialogs.DialogButtonDepress(ProfileDialogs::DeleteId, 1000);
    EXPECT_TRUE(players.Names().empty());
    EXPECT_EQ(players.Current(), "(none)");
    // The request for a new name follows by itself, since the game would otherwise be left without
    // a player.
    EXPECT_NE(players.NameDialog(ProfileDialogs::NewNameId), nullptr);
}

TEST(ProfileDialogs, ADeleteThatIsCancelledKeepsThePlayer)
{
    DialogSetup players({ "Ada", "Bea" });
    players.dialogs.ShowUserDialog(nullptr);
    players.dialogs.UserDialogButton(1);
    players.dialogs.DialogButtonDepress(ProfileDialogs::DeleteId, 1001);
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Ada", "Bea" }));
    EXPECT_EQ(players.setup.app.GetDialog(ProfileDialogs::DeleteId), nullptr);
}

// A game's own look for the delete confirmation, made where the framework would make its own.
class OwnDeleteConfirmation : public ProfileDialogs {
public:
    using ProfileDialogs::ProfileDialogs;
    // Notes the name, lets the base class build the dialog and changes only the title, so the test
    // can tell that this override was used and that the rest of the confirmation still works.
    Dialog* CreateDeleteDialog(const DualString& name) override
    {
        askedFor = name;
        Dialog* confirm = ProfileDialogs::CreateDeleteDialog(name);
        confirm->headerText = DualString("Gone for good?");
        return confirm;
    }

    DualString askedFor;
};

TEST(ProfileDialogs, TheDeleteConfirmationComesFromItsReplaceableFactory)
{
    DialogSetup players({ "Ada", "Bea" });
    // A second controller over the same manager and app; the fixture's own controller stays idle,
    // so the dialogs opened here must report to this one.
    OwnDeleteConfirmation own(*players.manager, players.setup.app);
    own.ShowUserDialog(nullptr);
    own.UserDialogButton(1);
    Dialog* confirm = players.setup.app.GetDialog(ProfileDialogs::DeleteId);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(own.askedFor.ToNarrowString(), "Ada");
    EXPECT_EQ(confirm->headerText.ToNarrowString(), "Gone for good?");
    EXPECT_EQ(confirm->dialogId, ProfileDialogs::DeleteId);
    // The cast converts to the listener base class, so that both sides of the comparison have the
    // same pointer type.
    EXPECT_EQ(confirm->dialogListener, static_cast<DialogListener*>(&own));
    own.DialogButtonDepress(ProfileDialogs::DeleteId, 1000);
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Bea" }));
}

TEST(ProfileDialogs, CtrlPMakesOrRemovesDebugPlayersOnlyWithTheDebugKeys)
{
    DialogSetup players({ "Ada" });
    // Neither the debug keys nor Ctrl are on yet, so the key must leave the players alone.
    players.dialogs.ShowUserDialog(nullptr)->KeyDown('P');
    EXPECT_EQ(players.Names().size(), 1u);
    players.setup.app.debugKeysEnabled = true;
    players.setup.app.ctrlDown = true;
    // The dialog is looked up anew for each key press, because the previous Ctrl+P replaced it and
    // an older pointer would no longer be valid.
    players.UserDialog()->KeyDown('P');
    // Ada and twenty debug players make 21.
    EXPECT_EQ(players.Names().size(), 21u);
    // The selection dialog was opened afresh with the new list.
    EXPECT_EQ(players.UserDialog()->list->GetLineCount(), 21);
    // With Shift held as well, the same key removes the debug players and leaves the real one.
    players.setup.app.shiftDown = true;
    players.UserDialog()->KeyDown('P');
    EXPECT_EQ(players.Names(), (std::vector<std::string> { "Ada" }));
}

TEST(ProfileDialogs, ThePlayerDialogLooksAsPinned)
{
    DialogSetup players({ "Ada", "Bea", "Cy" });
    // The cast relies on the fixture having installed a TestSkin as the current skin.
    static_cast<test::TestSkin*>(GetCurrentDialogSkin())->UsePictures();
    ProfileUserDialog* users = players.dialogs.ShowUserDialog(nullptr);
    // The pinned hash belongs to the picture after exactly these twenty updates, so the count is
    // part of the expectation.
    for (int i = 0; i < 20; ++i)
        users->Update();
    MemoryImage canvas = test::RenderScreen(*players.setup.app.widgetManager, 640, 480);
    // Written before the hash is compared, so the picture can be looked at whether or not it
    // matches. An intended change of look needs a new hash here.
    test::WritePpm(canvas, "ProfileUserDialog.ppm");
    EXPECT_EQ(test::HashPixels(canvas), 5191476140352561045u);
}

TEST(ProfileDialogs, TheNameDialogLooksAsPinned)
{
    DialogSetup players({ "Ada" });
    static_cast<test::TestSkin*>(GetCurrentDialogSkin())->UsePictures();
    players.dialogs.ShowNameDialog(true, "Ada", nullptr);
    MemoryImage canvas = test::RenderScreen(*players.setup.app.widgetManager, 640, 300);
    test::WritePpm(canvas, "ProfileNameDialog.ppm");
    EXPECT_EQ(test::HashPixels(canvas), 5232139262028782213u);
}

} // namespace
} // namespace Vorn
