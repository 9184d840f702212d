#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/ListDialog.h"
#include "VornAppFramework/widgets/RememberedFocus.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <memory>
#include <vector>

namespace Vorn {

class DialogButton;
class EditWidget;
class Profile;
class ProfileDialogs;
class ProfileMgr;
class VornAppBase;

// Hears the end of a name dialog opened with a listener.
class ProfileNameListener {
public:
    // The new player, or null when cancelled.
    virtual void NameDialogDone(Profile* profile);
    virtual void RenameDone(Profile* profile, bool accepted);

protected:
    ~ProfileNameListener() = default;
};

// Hears the end of the player-selection dialog.
class ProfileSelectionListener {
public:
    virtual void SelectionDone(bool accepted);

protected:
    ~ProfileSelectionListener() = default;
};

// The new-player and rename dialog: a name field above Ok and Cancel.
class ProfileNameDialog : public SimpleDialog, public EditListener {
public:
    ProfileNameDialog(bool rename, int nameLimit);
    ~ProfileNameDialog() override;

    void AddedToManager(WidgetManager* newManager) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    int GetPreferredHeight(int forWidth) override;
    void EditWidgetText(int id, const DualString& text) override;
    // The field's text with runs of blanks made single and both ends trimmed.
    DualString GetName();

    std::unique_ptr<EditWidget> nameField;
};

// The player-selection dialog: the players' names, sorted without regard to case, with Rename,
// Delete and Create New Player above Ok and Cancel. The three go to the owner.
class ProfileUserDialog : public ListDialog {
public:
    explicit ProfileUserDialog(ProfileDialogs* dialogOwner);
    ~ProfileUserDialog() override;

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int keyCode) override;
    void ButtonDepress(int id) override;
    using ListDialog::ButtonPress;

    void SetNames(const std::vector<RefPtr<Profile>>& profiles);
    // The selected line becomes name, stays selected and in view.
    void RenameSelected(const DualString& name);
    // Removes the selected line and selects the one now at its place (or the one before when the
    // last went); answers the new selection's text, empty when nothing was selected.
    DualString RemoveSelected();
    DualString GetSelectedName();

    std::unique_ptr<DialogButton> renameButton;
    std::unique_ptr<DialogButton> deleteButton;
    std::unique_ptr<DialogButton> createButton;
    ProfileDialogs* owner = nullptr;
};

// Chooses, creates, renames and deletes players through the player dialogs, on top of the player
// list, answering the dialogs as their listener. Dialog ids: 0 selection, 1 new name, 2 rename,
// 3 delete confirmation, 4 message. The manager and the application must outlive it.
class ProfileDialogs : public DialogListener {
public:
    static constexpr int SelectId = 0;
    static constexpr int NewNameId = 1;
    static constexpr int RenameId = 2;
    static constexpr int DeleteId = 3;
    static constexpr int MessageId = 4;

    ProfileDialogs(ProfileMgr& profileManager, VornAppBase& application);
    virtual ~ProfileDialogs();
    ProfileDialogs(const ProfileDialogs&) = delete;
    ProfileDialogs& operator=(const ProfileDialogs&) = delete;

    // Opens the new-player (or, with rename, the rename) dialog with name filled in.
    ProfileNameDialog* ShowNameDialog(bool rename, const DualString& name, ProfileNameListener* listener);
    ProfileUserDialog* ShowUserDialog(ProfileSelectionListener* listener);
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    // The selection dialog's Rename (0), Delete (1) and Create New Player (2).
    void UserDialogButton(int buttonId);
    // Closes the dialog and focuses what remains (or what had the focus before the first).
    void CloseDialog(int id);
    void ShowNameConflict();
    void ShowEnterName();
    // The dialog factories; a game overrides them for its own look.
    virtual ProfileNameDialog* CreateNameDialog(bool rename);
    virtual ProfileUserDialog* CreateUserDialog();
    // The confirmation asked before the named player is deleted; the caller gives it its id and
    // listener and shows it. Owned by the caller until it is added.
    virtual Dialog* CreateDeleteDialog(const DualString& name);
    // Ctrl+P (Shift: remove) in the selection dialog while the debug keys are on.
    void DebugProfiles(bool create);

    // Most characters a name may have.
    int nameLimit = 12;
    // Top of the name dialogs.
    int nameDialogTop = 100;
    // A new-player dialog opens when the last player was deleted.
    bool askForNameWhenEmpty = true;
    // Handed to the selection dialog.
    bool hideUnderOtherDialogs = false;

private:
    void SelectionDone(bool accepted);
    void NewNameDone(bool accepted);
    void RenameDone(bool accepted);
    void DeleteDone(bool accepted);
    void ShowMessage(int headerIndex, int bodyIndex);
    // The newest of two or more dialogs moves 40 pixels below the one before it, centred on it.
    void Stack();
    void RememberFocusIfFirst();
    ProfileUserDialog* OpenUserDialog();
    void MakeCurrent(Profile* profile);

    ProfileMgr& manager;
    VornAppBase& app;
    RefPtr<Profile> pending;
    ProfileNameListener* nameListener = nullptr;
    ProfileSelectionListener* selectionListener = nullptr;
    RememberedFocus focus;
};

} // namespace Vorn
