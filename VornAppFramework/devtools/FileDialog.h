#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

class Dialog;
class EditWidget;
class FileDialogEditListener;
class FileDialogListener;
class FileDialogWindow;
class ListWidget;
class VornAppBase;

// Asks for a file to open or save, several files, or a folder, in a dialog of the framework's own
// widgets: the folder's entries in a list (folders first, then the files of the first filter) and
// a name field. A double click enters a folder (".." is the parent) or takes a file; a click puts
// a file's name in the field (with multiSelect, adds or removes it among the names, which the
// field separates by ';'). OK takes the field's names in the folder shown, or in folder mode the
// folder shown itself (without its trailing slash; the root is "/"). The last folder and name are remembered in the application's settings
// under dirRegistryValue and fileRegistryValue. One dialog at a time, on the main thread.
class FileDialog {
public:
    explicit FileDialog(bool saveDialog);
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    void SetTitle(const std::string& text);
    void SetInitialDir(const std::string& folder, bool keep);
    void SetRegistryValues(const std::string& folderValue, const std::string& fileValue);
    // Shows the dialog and waits for it; true when something was chosen (results then holds it).
    bool DoModal();
    // The first result, or empty.
    std::string GetFirstPath() const;

    // The parts of DoModal, for callers that drive the dialog themselves. Open shows it (in the
    // application's dialog registry) at the start folder with the proposed name; Accept takes
    // what it shows now as the answer (false when the answer is not acceptable: a missing file
    // to open, no name, or an overwrite the player refused); Close removes it.
    void Open();
    bool Accept();
    void Close();
    // The folder shown, ending in "/"; entering a folder relists.
    void ShowFolder(const std::string& folder);
    // Called by the list: a click (or double click) on a line.
    void LineClicked(int line, int clicks);

    bool save = false;
    bool chooseFolder = false;
    bool multiSelect = false;
    bool overwritePrompt = false;
    bool fileMustExist = true;
    // The process's folder never changes here; kept so that callers may set it.
    bool noChangeDir = false;
    // (pattern, description); a pattern may list several, separated by ';' ("*.dmo;*.txt").
    std::vector<std::pair<std::string, std::string>> filters;
    std::vector<std::string> results;
    std::string title;
    std::string okButtonText;
    std::string initialFile;
    std::string initialDir;
    bool keepInitialFile = false;
    bool keepInitialDir = false;
    bool selectInitialFile = true;
    std::string dirRegistryValue;
    std::string fileRegistryValue;

    // While open: the dialog (null once another party has deleted it), its list and its name field
    // (owned by this object).
    Dialog* dialog = nullptr;
    std::unique_ptr<ListWidget> list;
    std::unique_ptr<EditWidget> nameField;
    std::string folderShown;

private:
    friend class FileDialogWindow;
    void DialogDeleted();
    std::vector<std::string> NamesInField() const;
    void SetNamesInField(const std::vector<std::string>& names);
    void Remember();

    std::unique_ptr<FileDialogListener> listener;
    std::unique_ptr<FileDialogEditListener> editListener;
    VornAppBase* app = nullptr;
    // The dialog as made, while dialog is set.
    FileDialogWindow* window = nullptr;
};

} // namespace Vorn
