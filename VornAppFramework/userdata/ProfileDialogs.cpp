/*
 * Builds the player dialogs and carries out what the user answers in them. Buttons reach
 * ProfileDialogs as the dialogs' listener, and DialogButtonDepress routes them by dialog id to a
 * handler that changes the player list through ProfileMgr, closes the dialog and brings an open
 * selection dialog up to date. Rename and Delete start in the selection dialog: UserDialogButton
 * stores the chosen player in pending, and RenameDone or DeleteDone works on it later. A refused
 * name leaves its dialog open under a message, so the user can correct it.
 */
#include "VornAppFramework/userdata/ProfileDialogs.h"

#include "KelLib/Localizer.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/userdata/Profile.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/ProfileDialogTexts.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <iterator>

namespace Vorn {

namespace {

int CompareNamesNoCase(const DualString& a, const DualString& b)
{
    return a.CompareNoCase(b);
}

} // namespace

// Empty defaults let a listener override just the calls it cares about.
void ProfileNameListener::NameDialogDone(Profile* /*profile*/) {}
void ProfileNameListener::RenameDone(Profile* /*profile*/, bool /*accepted*/) {}
void ProfileSelectionListener::SelectionDone(bool /*accepted*/) {}

ProfileNameDialog::ProfileNameDialog(bool rename, int nameLimit)
    : SimpleDialog(0, true, GetProfileDialogText(rename ? 9 : 10), GetProfileDialogText(8), DualString(), 2)
{
    // The unique_ptr owns the field and AddWidget attaches it to the dialog, so the destructor has
    // to detach it again.
    nameField.reset(skin->MakeEditWidget(0, this));
    nameField->maxChars = nameLimit;
    nameField->missingGlyphChar = '?';
    width = 400;
    height = 170;
    skin->AdjustDialog(this);
    AddWidget(nameField.get());
}

ProfileNameDialog::~ProfileNameDialog()
{
    // Runs before the members are destroyed, so the dialog does not keep a pointer to a deleted
    // field.
    RemoveWidget(nameField.get());
}

void ProfileNameDialog::AddedToManager(WidgetManager* newManager)
{
    SimpleDialog::AddedToManager(newManager);
    // Focus belongs to the manager, so it cannot be set in the constructor, before the dialog has
    // one.
    newManager->SetFocus(nameField.get());
}

void ProfileNameDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    const DialogButton* left = GetLeftButton();
    const DialogButton* right = GetRightButton();
    if (left == nullptr || right == nullptr)
        return;
    // The buttons have manager coordinates and the field has dialog coordinates, hence the
    // subtraction of x and y. With the dialog at x 100, the left button at x 130 and the right one
    // at x 300, 100 wide, the field starts at 30 and is 400 - 100 - 30 = 270 wide. It ends 16
    // pixels above the buttons.
    const int fieldLeft = left->x - x;
    const int fieldHeight = nameField->height;
    nameField->Resize(fieldLeft, left->y - y - 16 - fieldHeight, right->x + right->width - x - fieldLeft, fieldHeight);
}

int ProfileNameDialog::GetPreferredHeight(int forWidth)
{
    return SimpleDialog::GetPreferredHeight(forWidth) + 40;
}

void ProfileNameDialog::EditWidgetText(int /*id*/, const DualString& /*text*/)
{
    // Text reported by the field counts as a press of button 1000, the id that DialogButtonDepress
    // takes as acceptance.
    ButtonDepress(1000);
}

// The loop keeps the first blank of each run and drops the rest, then Trim removes one left at the
// end: "  Ann   Lee " becomes "Ann Lee " and then "Ann Lee". A text of blanks alone gives an empty
// name, which the handlers refuse.
DualString ProfileNameDialog::GetName()
{
    const DualString& typed = nameField->text;
    DualString collapsed;
    bool lastWasBlank = true; // drops a leading blank as well
    for (int i = 0; i < typed.Length(); ++i) {
        const int ch = typed.CharAt(i);
        const bool blank = ch == ' ';
        if (blank && lastWasBlank)
            continue;
        collapsed.AppendChar(ch);
        lastWasBlank = blank;
    }
    return Trim(collapsed);
}

ProfileUserDialog::ProfileUserDialog(ProfileDialogs* dialogOwner)
    : ListDialog(0, true, GetProfileDialogText(11), DualString(), DualString(), 2), owner(dialogOwner)
{
    list->compare = CompareNamesNoCase;
    list->missingGlyphChar = '?';
    // Keeps room under the list for the two rows of buttons that Resize places there.
    listBottomSpace = 140;
    if (width == 0)
        width = 350;
    if (height == 0)
        height = 350;
    // The ids 0, 1 and 2 are the ones ButtonDepress passes to the owner and UserDialogButton tells
    // apart.
    renameButton.reset(skin->MakeButton(0, this, GetProfileDialogText(3), nullptr));
    deleteButton.reset(skin->MakeButton(1, this, GetProfileDialogText(2), nullptr));
    createButton.reset(skin->MakeButton(2, this, GetProfileDialogText(12), nullptr));
    AddWidget(renameButton.get());
    AddWidget(deleteButton.get());
    AddWidget(createButton.get());
}

ProfileUserDialog::~ProfileUserDialog()
{
    RemoveWidget(createButton.get());
    RemoveWidget(deleteButton.get());
    RemoveWidget(renameButton.get());
}

void ProfileUserDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    ListDialog::Resize(newX, newY, newWidth, newHeight);
    const DialogButton* left = GetLeftButton();
    const DialogButton* right = GetRightButton();
    if (left == nullptr || right == nullptr)
        return;
    // The three sit in the dialog; the Ok and Cancel buttons beside it in the manager.
    const int rowStep = buttonHeight + 10;
    const int leftX = left->x - x;
    const int rowY = left->y - y - rowStep;
    // With the dialog at (100, 50), Ok at (120, 350) and Cancel at x 280, both 140 wide, and a
    // button height of 30, Rename goes to (20, 260), Delete to (180, 260) and Create to (20, 220)
    // with a width of 300, spanning both columns.
    renameButton->Resize(leftX, rowY, left->width, left->height);
    deleteButton->Resize(right->x - x, rowY, left->width, left->height);
    createButton->Resize(leftX, rowY - rowStep, right->x + right->width - left->x, left->height);
}

void ProfileUserDialog::KeyDown(int keyCode)
{
    VornAppBase* app = App();
    if (keyCode == 'P' && owner != nullptr && app != nullptr && app->debugKeysEnabled && app->ctrlDown) {
        // The owner closes this very dialog and opens a new one, so nothing here may use the
        // dialog after the call.
        owner->DebugProfiles(!app->shiftDown);
        return;
    }
    ListDialog::KeyDown(keyCode);
}

void ProfileUserDialog::ButtonDepress(int id)
{
    // These ids stop here even without an owner; others, such as Ok and Cancel, take the base
    // class's way to the listener.
    if (id >= 0 && id <= 2) {
        if (owner != nullptr)
            owner->UserDialogButton(id);
        return;
    }
    ListDialog::ButtonDepress(id);
}

// The lines hold names alone and are sorted, so a line number says nothing about the position in
// profiles; a selected player has to be found again by name.
void ProfileUserDialog::SetNames(const std::vector<RefPtr<Profile>>& profiles)
{
    list->RemoveAll();
    for (const RefPtr<Profile>& profile : profiles)
        list->AddLine(profile->name, false);
    list->Sort(true);
}

void ProfileUserDialog::RenameSelected(const DualString& name)
{
    const int line = list->selected;
    if (line < 0 || line >= list->GetLineCount())
        return;
    list->SetLine(line, name);
    SelectIndex(line);
}

DualString ProfileUserDialog::RemoveSelected()
{
    const int line = list->selected;
    if (line < 0 || line >= list->GetLineCount())
        return DualString();
    list->RemoveLine(line);
    const int count = list->GetLineCount();
    if (count == 0) {
        list->SetSelect(-1);
        return DualString();
    }
    SelectIndex(line < count ? line : count - 1);
    return GetSelectedLine();
}

DualString ProfileUserDialog::GetSelectedName()
{
    return GetSelectedLine();
}

ProfileDialogs::ProfileDialogs(ProfileMgr& profileManager, VornAppBase& application)
    : manager(profileManager), app(application)
{
}

ProfileDialogs::~ProfileDialogs()
{
    // The dialogs report here: none may outlive their listener.
    for (int id : { MessageId, DeleteId, RenameId, NewNameId, SelectId }) {
        // Another part of the program may show a dialog under the same small id, so the listener
        // decides whether it is one of ours.
        Dialog* dialog = app.GetDialog(id);
        if (dialog != nullptr && dialog->dialogListener == this)
            app.KillDialog(id);
    }
}

ProfileNameDialog* ProfileDialogs::CreateNameDialog(bool rename)
{
    return new ProfileNameDialog(rename, nameLimit);
}

// The owner given here receives Rename, Delete and Create; an override that passes null gets a
// dialog whose three buttons do nothing.
ProfileUserDialog* ProfileDialogs::CreateUserDialog()
{
    return new ProfileUserDialog(this);
}

Dialog* ProfileDialogs::CreateDeleteDialog(const DualString& name)
{
    Dialog* confirm = app.NewDialog(DeleteId, true, GetProfileDialogText(0),
                                    Localizer::FormatText(GetProfileDialogText(1), name), DualString(), 2);
    if (confirm->yesButton != nullptr)
        confirm->yesButton->label = GetProfileDialogText(2);
    return confirm;
}

// Must run before the new dialog is added. With a dialog already open the earlier memory is kept,
// so that CloseDialog returns the focus to the widget that had it before the first dialog.
void ProfileDialogs::RememberFocusIfFirst()
{
    if (app.GetDialogCount() == 0)
        focus.Remember(app.widgetManager.get());
}

ProfileNameDialog* ProfileDialogs::ShowNameDialog(bool rename, const DualString& name, ProfileNameListener* listener)
{
    // Replaces the listener of any earlier name dialog, also with null, in which case the handlers
    // finish the work themselves.
    nameListener = listener;
    RememberFocusIfFirst();
    ProfileNameDialog* dialog = CreateNameDialog(rename);
    dialog->dialogId = rename ? RenameId : NewNameId;
    // A text that the factory already put into the field wins over the given name. The filled-in
    // name is selected as a whole, so typing replaces it.
    if (!name.Empty() && dialog->nameField->text.Empty()) {
        dialog->nameField->SetText(name, true, true);
        dialog->nameField->SelectAll();
    }
    dialog->Move((app.width - dialog->width) / 2, nameDialogTop);
    dialog->dialogListener = this;
    app.AddDialog(dialog->dialogId, dialog);
    return dialog;
}

// Null when no dialog has the id or when it is of another class, so callers must test the result.
ProfileUserDialog* ProfileDialogs::OpenUserDialog()
{
    return dynamic_cast<ProfileUserDialog*>(app.GetDialog(SelectId));
}

ProfileUserDialog* ProfileDialogs::ShowUserDialog(ProfileSelectionListener* listener)
{
    selectionListener = listener;
    RememberFocusIfFirst();
    ProfileUserDialog* dialog = CreateUserDialog();
    dialog->dialogId = SelectId;
    dialog->showOnlyWhenTop = hideUnderOtherDialogs;
    // Centred across; in a window 600 high a dialog of 290 has its top at 100 and one of 350 at
    // 20.
    dialog->Move((app.width - dialog->width) / 2, dialog->height < app.height / 2 ? 100 : 20);
    dialog->dialogListener = this;
    dialog->SlideInFromTop();
    app.AddDialog(SelectId, dialog);
    dialog->SetNames(manager.GetProfiles());
    dialog->RefreshLayout();
    const Profile* current = manager.GetCurrent();
    // Falls back to the first line when there is no current player or its name is not in the list.
    if (current == nullptr || !dialog->SelectLine(current->name))
        dialog->SelectIndex(0);
    app.widgetManager->SetFocus(dialog);
    return dialog;
}

void ProfileDialogs::CloseDialog(int id)
{
    app.KillDialog(id);
    if (app.dialogList.empty()) {
        focus.Restore();
        return;
    }
    // What remains open gets the focus on the part that takes input: the name field or the list,
    // otherwise the dialog itself.
    Dialog* newest = app.dialogList.back();
    Widget* target = newest;
    if (auto* nameDialog = dynamic_cast<ProfileNameDialog*>(newest))
        target = nameDialog->nameField.get();
    else if (auto* userDialog = dynamic_cast<ProfileUserDialog*>(newest))
        target = userDialog->list;
    app.widgetManager->SetFocus(target);
}

void ProfileDialogs::Stack()
{
    if (app.dialogList.size() < 2)
        return;
    // Works on the last two in the list, so it is called after the new dialog was added. Over a
    // dialog at x 200, 400 wide, one 300 wide moves to x 250.
    auto newest = std::prev(app.dialogList.end());
    const Dialog* previous = *std::prev(newest);
    (*newest)->Move(previous->x + (previous->width - (*newest)->width) / 2, previous->y + 40);
}

void ProfileDialogs::ShowMessage(int headerIndex, int bodyIndex)
{
    Dialog* message = app.DoDialog(MessageId, true, GetProfileDialogText(headerIndex), GetProfileDialogText(bodyIndex),
                                   GetDialogDefaults().okLabel, 3);
    // The message's button falls into the default case of DialogButtonDepress, which closes it and
    // gives the focus back to the dialog beneath.
    message->dialogListener = this;
    Stack();
}

void ProfileDialogs::ShowNameConflict()
{
    ShowMessage(6, 7);
}

void ProfileDialogs::ShowEnterName()
{
    ShowMessage(4, 5);
}

void ProfileDialogs::UserDialogButton(int buttonId)
{
    ProfileUserDialog* dialog = OpenUserDialog();
    // Creating needs no selected player, so it is handled before the checks below.
    if (buttonId == 2) {
        ShowNameDialog(false, DualString(), nullptr);
        return;
    }
    if (dialog == nullptr)
        return;
    const DualString selected = dialog->GetSelectedName();
    // Holds a counted reference while the rename or delete dialog is open, so the player stays
    // alive until the answer comes.
    pending = selected.Empty() ? nullptr : manager.FindProfile(selected, false);
    if (!pending)
        return;
    if (buttonId == 0) {
        ShowNameDialog(true, selected, nullptr);
        return;
    }
    Dialog* confirm = CreateDeleteDialog(pending->name);
    // Set here because CreateDeleteDialog may be overridden and leaves id and listener to its
    // caller.
    confirm->dialogId = DeleteId;
    confirm->dialogListener = this;
    app.AddDialog(DeleteId, confirm);
    Stack();
}

void ProfileDialogs::DialogButtonPress(int /*dialogId*/, int /*buttonId*/) {}

void ProfileDialogs::DialogButtonDepress(int dialogId, int buttonId)
{
    const bool accepted = buttonId == 1000;
    switch (dialogId) {
    case SelectId:
        SelectionDone(accepted);
        break;
    case NewNameId:
        NewNameDone(accepted);
        break;
    case RenameId:
        RenameDone(accepted);
        break;
    case DeleteId:
        DeleteDone(accepted);
        break;
    default:
        CloseDialog(dialogId);
        break;
    }
}

void ProfileDialogs::MakeCurrent(Profile* profile)
{
    manager.SelectProfile(profile != nullptr ? profile->name : DualString());
}

void ProfileDialogs::SelectionDone(bool accepted)
{
    if (accepted) {
        ProfileUserDialog* dialog = OpenUserDialog();
        // The name has to be read before CloseDialog removes the dialog that holds it.
        manager.SelectProfile(dialog != nullptr ? dialog->GetSelectedName() : DualString());
    }
    CloseDialog(SelectId);
    ProfileSelectionListener* listener = selectionListener;
    // Cleared before the call, so a listener that opens the selection dialog again does not lose
    // the listener it just set.
    selectionListener = nullptr;
    if (listener != nullptr)
        listener->SelectionDone(accepted);
}

void ProfileDialogs::NewNameDone(bool accepted)
{
    auto* dialog = dynamic_cast<ProfileNameDialog*>(app.GetDialog(NewNameId));
    if (!accepted) {
        if (manager.GetCurrent() == nullptr) {
            // A player must exist: the dialog stays.
            ShowEnterName();
            return;
        }
        CloseDialog(NewNameId);
        if (nameListener != nullptr)
            nameListener->NameDialogDone(nullptr);
        return;
    }
    const DualString name = dialog != nullptr ? dialog->GetName() : DualString();
    if (name.Empty()) {
        ShowEnterName();
        return;
    }
    Profile* added = manager.AddProfile(name, true);
    // A null answer means the manager did not add the player; the name dialog stays open under the
    // message.
    if (added == nullptr) {
        ShowNameConflict();
        return;
    }
    CloseDialog(NewNameId);
    // A listener decides for itself what to do with the new player; without one the player becomes
    // current and the selection dialog closes too.
    if (nameListener != nullptr) {
        nameListener->NameDialogDone(added);
        return;
    }
    MakeCurrent(added);
    if (OpenUserDialog() != nullptr)
        CloseDialog(SelectId);
}

void ProfileDialogs::RenameDone(bool accepted)
{
    auto* dialog = dynamic_cast<ProfileNameDialog*>(app.GetDialog(RenameId));
    if (!accepted) {
        CloseDialog(RenameId);
        if (nameListener != nullptr)
            nameListener->RenameDone(pending.Get(), false);
        return;
    }
    const DualString name = dialog != nullptr ? dialog->GetName() : DualString();
    if (name.Empty()) {
        ShowEnterName();
        return;
    }
    const Profile* found = manager.FindProfile(name, true);
    // Finding the player being renamed is no conflict. The order matters: pending is tested before
    // it is handed to RenameProfile, which has the last word.
    if ((found != nullptr && found != pending.Get()) || !pending || !manager.RenameProfile(pending.Get(), name)) {
        ShowNameConflict();
        return;
    }
    CloseDialog(RenameId);
    if (ProfileUserDialog* users = OpenUserDialog(); users != nullptr)
        users->RenameSelected(name);
    if (nameListener != nullptr)
        nameListener->RenameDone(pending.Get(), true);
}

void ProfileDialogs::DeleteDone(bool accepted)
{
    CloseDialog(DeleteId);
    if (!accepted || !pending)
        return;
    // Keeps the player alive through DeleteProfile even if the manager drops its own reference,
    // while pending is emptied so no later answer acts on a deleted player.
    const RefPtr<Profile> doomed = pending;
    pending = nullptr;
    manager.DeleteProfile(doomed.Get());
    if (ProfileUserDialog* users = OpenUserDialog(); users != nullptr) {
        const DualString nextName = users->RemoveSelected();
        // If a current player remains, its line is selected again; if not, the neighbour that took
        // the deleted line's place becomes current. Deleting Bob, the current one of Ann, Bob and
        // Cid, moves on to Cid.
        if (const Profile* current = manager.GetCurrent(); current != nullptr)
            users->SelectLine(current->name);
        else
            manager.SelectProfile(nextName);
    }
    // Covers the case where the selection dialog is not open or its choice gave no current player.
    if (manager.GetCurrent() == nullptr && !manager.GetProfiles().empty())
        MakeCurrent(manager.GetProfiles().front().Get());
    // With no player left, cancelling this dialog is refused by NewNameDone.
    if (manager.GetCurrent() == nullptr && askForNameWhenEmpty)
        ShowNameDialog(false, DualString(), nullptr);
}

void ProfileDialogs::DebugProfiles(bool create)
{
    manager.DebugProfiles(create);
    CloseDialog(SelectId);
    // Opening the dialog anew refills the list; the same listener is passed on because CloseDialog
    // does not clear it.
    ShowUserDialog(selectionListener);
}

} // namespace Vorn
