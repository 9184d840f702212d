/*
 * Lets the user pick files or a folder through a dialog built from a list and a name field. Open
 * builds the window and ShowFolder fills the list from disk; LineClicked then turns clicks into a
 * new folder or into text in the field, and Accept turns that text into full paths in results.
 * DoModal runs these in a loop until an answer is accepted or the dialog goes away, and Close
 * takes it apart. The window can be deleted by the application, while the list and field belong to
 * FileDialog, so both sides hold pointers that are cleared when either lets go.
 */
#include "VornAppFramework/devtools/FileDialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "host/fs/Fs.h"

#include <algorithm>
#include <cctype>

namespace Vorn {

namespace {

// Close looks the window up in the application's registry under this id, which is why one file
// dialog at a time is the rule.
constexpr int32_t FileDialogId = 0x7E10;
constexpr int32_t ButtonOk = 1000;
constexpr int32_t IdYes = 6;
constexpr int32_t YesNoQuestion = 0x24;

// "*" any run, "?" any one character; everything else literal, without regard to ASCII case.
bool WildcardMatch(const char* pattern, const char* name)
{
    // The pattern must use up the whole name: "run" does not match "run.dmo".
    if (*pattern == '\0')
        return *name == '\0';
    // The star either stands for nothing, or swallows one character and is tried again. With
    // "*.dmo" and "a.dmo" the first try fails on "." against "a"; the second swallows "a" and the
    // rest matches.
    if (*pattern == '*')
        return WildcardMatch(pattern + 1, name) || (*name != '\0' && WildcardMatch(pattern, name + 1));
    if (*name == '\0')
        return false;
    // The casts keep bytes above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    const bool same = *pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                             std::tolower(static_cast<unsigned char>(*name));
    return same && WildcardMatch(pattern + 1, name + 1);
}

// Cuts the text at the separator, trims spaces from each piece and drops blank pieces: "a.dmo;
// ;b.dmo " gives "a.dmo" and "b.dmo". Empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        // Without a further separator find returns npos, which min turns into the text's end; at
        // then becomes size + 1 and the loop stops.
        const size_t end = std::min(text.find(separator, at), text.size());
        std::string part = text.substr(at, end - at);
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        if (first != std::string::npos)
            parts.push_back(part.substr(first, last - first + 1));
        at = end + 1;
    }
    return parts;
}

// Gives the form folderShown relies on: forward slashes and one at the end, so a name can be
// appended directly. "data\demos" becomes "data/demos/"; an empty folder means the current one, or
// "/" if that is empty too.
std::string WithSlash(std::string folder)
{
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty())
        folder = host::GetCurrentFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// A folder as an answer: without its trailing slash, but the root stays "/".
std::string FolderAnswer(const std::string& folder)
{
    const std::string answer = RemoveTrailingSlash(folder);
    return answer.empty() && !folder.empty() ? folder.substr(0, 1) : answer;
}

} // namespace

// The dialog tells its FileDialog when it is deleted, whoever deletes it: while DoModal waits,
// another party may kill it (KillDialog, or AddDialog with its id) and the application's deferred
// deletions then delete it.
class FileDialogWindow final : public Dialog {
public:
    FileDialogWindow(FileDialog& owner, const DualString& header)
        : Dialog(nullptr, nullptr, FileDialogId, true, header, "", "", 2), fileDialog(&owner)
    {
    }
    ~FileDialogWindow() override
    {
        // Null when Close let go first; the FileDialog may then already be gone by the time a
        // queued deletion runs.
        if (fileDialog != nullptr)
            fileDialog->DialogDeleted();
    }
    FileDialogWindow(const FileDialogWindow&) = delete;
    FileDialogWindow& operator=(const FileDialogWindow&) = delete;

    // Null once the FileDialog has let go of this dialog.
    FileDialog* fileDialog;
};

class FileDialogListener final : public ListListener {
public:
    explicit FileDialogListener(FileDialog& owner) : fileDialog(&owner) {}
    void ListClicked(int /*listId*/, int line, int clicks) override { fileDialog->LineClicked(line, clicks); }

    FileDialog* fileDialog;
};

class FileDialogEditListener final : public EditListener {};

// An open dialog starts out demanding existing files, a save dialog does not. The application is
// looked up once, here; when it is null, nothing is registered, remembered or asked.
FileDialog::FileDialog(bool saveDialog)
    : save(saveDialog), fileMustExist(!saveDialog), listener(std::make_unique<FileDialogListener>(*this)),
      editListener(std::make_unique<FileDialogEditListener>()), app(gVornApp)
{
}

FileDialog::~FileDialog()
{
    Close();
}

void FileDialog::SetTitle(const std::string& text)
{
    title = text;
}

void FileDialog::SetInitialDir(const std::string& folder, bool keep)
{
    initialDir = folder;
    keepInitialDir = keep;
}

void FileDialog::SetRegistryValues(const std::string& folderValue, const std::string& fileValue)
{
    dirRegistryValue = folderValue;
    fileRegistryValue = fileValue;
}

std::string FileDialog::GetFirstPath() const
{
    return results.empty() ? std::string() : results.front();
}

void FileDialog::Open()
{
    // Makes reopening possible: an earlier window and its widgets are gone before new ones are
    // made.
    Close();
    results.clear();
    std::string proposed = initialFile;
    // The remembered name takes precedence over initialFile unless keepInitialFile is set. Folder
    // mode has no use for a file name.
    if (!fileRegistryValue.empty() && app != nullptr && !keepInitialFile && !chooseFolder)
        app->RegistryReadString(fileRegistryValue, proposed);
    std::string start = initialDir;
    if (!dirRegistryValue.empty() && app != nullptr && !keepInitialDir)
        app->RegistryReadString(dirRegistryValue, start);

    const DualString header(title.c_str());
    window = new FileDialogWindow(*this, header);
    dialog = window;
    // Must come before the list is made, which takes the dialog's linesFont.
    dialog->EnsureDefaultFonts();
    if (!okButtonText.empty() && dialog->yesButton != nullptr)
        dialog->yesButton->label = okButtonText.c_str();
    list = std::make_unique<ListWidget>(1, dialog->linesFont.get(), listener.get());
    nameField = std::make_unique<EditWidget>(2, editListener.get());
    dialog->Resize(20, 20, 400, 340);
    list->Resize(24, 50, 352, 190);
    nameField->Resize(24, 250, 352, 22);
    dialog->AddWidget(list.get());
    dialog->AddWidget(nameField.get());
    dialog->initialFocusWidget = nameField.get();
    // Needs the list to exist, and must run before the selection below, which searches the lines
    // it adds.
    ShowFolder(start);
    nameField->SetText(DualString(proposed.c_str()), true, false);
    if (selectInitialFile && !chooseFolder) {
        // Exactly, case included: on Linux "Run.dmo" and "run.dmo" are two files.
        for (int line = 0; line < list->GetLineCount(); ++line) {
            if (list->GetLine(line).ToNarrowString() == proposed)
                list->SetSelect(line);
        }
    }
    if (app != nullptr)
        app->AddDialog(dialog);
}

// Can be called at any time, also when the dialog was never opened or is already deleted. It
// leaves results alone, so the answer outlives the window.
void FileDialog::Close()
{
    if (dialog != nullptr) {
        // Cut first, so that the window's destructor, now or later, does not call back into this
        // object.
        window->fileDialog = nullptr;
        // The widgets belong to the unique_ptrs here, so they leave the dialog before either is
        // destroyed.
        dialog->RemoveWidget(list.get());
        dialog->RemoveWidget(nameField.get());
        // Still in the registry: killing it queues its deletion. Taken out by another party: that
        // party's kill has queued it (or the party keeps it), so it is not deleted here. Never
        // registered (no application): it is ours alone.
        if (app == nullptr)
            delete dialog;
        else if (app->GetDialog(FileDialogId) == dialog)
            app->KillDialog(FileDialogId, true, true);
    }
    dialog = nullptr;
    window = nullptr;
    list.reset();
    nameField.reset();
}

// Runs from the window's destructor when someone else deletes it. The null dialog is what ends
// DoModal's loop and makes Accept refuse.
void FileDialog::DialogDeleted()
{
    // Its children, the list and the name field, are orphaned by its deletion and still ours.
    dialog = nullptr;
    window = nullptr;
}

void FileDialog::ShowFolder(const std::string& folder)
{
    folderShown = WithSlash(folder);
    std::vector<host::FolderEntry> entries;
    // An unreadable folder is shown as an empty one, so "../" still leads out of it.
    if (!host::ListFolder(folderShown, entries))
        entries.clear();
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // No filter shows every file. "*.dmo;*.txt" becomes two patterns, and a file is listed if
    // either matches.
    const std::vector<std::string> patterns =
        filters.empty() ? std::vector<std::string> { "*" } : Split(filters.front().first, ';');
    for (const host::FolderEntry& entry : entries) {
        if (entry.isFolder) {
            // The trailing slash is the only mark of a folder in the list; LineClicked tests for
            // it.
            folders.push_back(entry.name + "/");
            continue;
        }
        const bool shown = std::any_of(patterns.begin(), patterns.end(), [&entry](const std::string& pattern) {
            return WildcardMatch(pattern.c_str(), entry.name.c_str());
        });
        if (shown && !chooseFolder)
            files.push_back(entry.name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // Inserted after sorting so that it stays on top; the root has no parent to offer.
    if (folderShown != "/")
        folders.insert(folders.begin(), "../");
    list->RemoveAll();
    for (const std::string& name : folders)
        list->AddLine(DualString(name.c_str()), false);
    for (const std::string& name : files)
        list->AddLine(DualString(name.c_str()), false);
}

void FileDialog::LineClicked(int line, int clicks)
{
    if (list == nullptr || line < 0 || line >= list->GetLineCount())
        return;
    // A copy, because ShowFolder empties the list while the name is still in use.
    const std::string name = list->GetLine(line).ToNarrowString();
    list->SetSelect(line);
    if (!name.empty() && name.back() == '/') {
        // A single click on a folder only selects the line.
        if (clicks != 2)
            return;
        if (name != "../") {
            ShowFolder(folderShown + name);
            return;
        }
        // The slash is removed first so that the last part is a folder name: from "/data/demos/"
        // the parent is "/data". An empty parent means the root.
        const std::string parent = GetFileDir(RemoveTrailingSlash(folderShown), true);
        ShowFolder(parent.empty() ? std::string("/") : parent);
        return;
    }
    // A click toggles the name: with "a.dmo; b.dmo" in the field, clicking b.dmo leaves "a.dmo". A
    // double click skips this and replaces all the names with the one clicked.
    if (multiSelect && clicks == 1) {
        std::vector<std::string> names = NamesInField();
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            names.push_back(name);
        else
            names.erase(found);
        SetNamesInField(names);
        return;
    }
    SetNamesInField({ name });
    // Goes through the OK button, so a double click meets the same checks in Accept as a press of
    // OK.
    if (clicks == 2 && dialog != nullptr)
        dialog->ButtonDepress(ButtonOk);
}

std::vector<std::string> FileDialog::NamesInField() const
{
    return nameField == nullptr ? std::vector<std::string>() : Split(nameField->text.ToNarrowString(), ';');
}

// Writes the names in the form NamesInField reads back: Split trims the space after each ";". The
// field must exist.
void FileDialog::SetNamesInField(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "; ") + name;
    nameField->SetText(DualString(text.c_str()), false, false);
}

bool FileDialog::Accept()
{
    results.clear();
    if (dialog == nullptr)
        return false;
    if (chooseFolder) {
        results.push_back(FolderAnswer(folderShown));
        Remember();
        return true;
    }
    std::vector<std::string> names = NamesInField();
    // With single selection just the first name counts: "a.dmo; b.dmo" means a.dmo.
    if (!multiSelect && names.size() > 1)
        names.resize(1);
    if (names.empty()) {
        if (!multiSelect)
            return false;
        // With multiSelect, no name means the folder itself. It does not count as an existing file
        // below, so an open dialog with fileMustExist still refuses it.
        results.push_back(FolderAnswer(folderShown));
    }
    // A name starting with "/" is a full path already; in "/data/", "x.dmo" becomes "/data/x.dmo".
    for (const std::string& name : names)
        results.push_back(!name.empty() && name.front() == '/' ? name : folderShown + name);
    for (const std::string& path : results) {
        host::FileStatus status;
        const bool exists = host::GetFileStatus(path, status) && !status.isFolder;
        // One missing file refuses the whole answer, and results is emptied so that no partial
        // choice remains.
        if (fileMustExist && !save && !exists) {
            results.clear();
            return false;
        }
        if (save && overwritePrompt && exists && app != nullptr &&
            app->MsgBox(DualString((GetFileName(path) + " already exists.\r\nDo you want to replace it?").c_str()),
                        DualString(title.c_str()), YesNoQuestion) != IdYes) {
            results.clear();
            return false;
        }
    }
    Remember();
    return true;
}

// Stores the first result only. "/data/run.dmo" gives the file setting "run.dmo" and the folder
// setting its folder; a setting without a name is skipped.
void FileDialog::Remember()
{
    if (results.empty() || app == nullptr)
        return;
    const std::string& first = results.front();
    if (chooseFolder) {
        if (!dirRegistryValue.empty())
            app->RegistryWriteString(dirRegistryValue, first);
        return;
    }
    if (!fileRegistryValue.empty())
        app->RegistryWriteString(fileRegistryValue, GetFileName(first));
    if (!dirRegistryValue.empty())
        app->RegistryWriteString(dirRegistryValue, GetFileDir(first));
}

bool FileDialog::DoModal()
{
    Open();
    bool chosen = false;
    while (dialog != nullptr) {
        // Reset on each round, so that the OK of a refused answer is not mistaken for a new one.
        dialog->result = Dialog::NoResult;
        const int answer = dialog->WaitForResult(false);
        // Any answer but OK cancels. After a refused OK the loop goes round with the dialog still
        // open.
        if (answer != ButtonOk) {
            results.clear();
            break;
        }
        if (Accept()) {
            chosen = true;
            break;
        }
    }
    Close();
    return chosen;
}

} // namespace Vorn
