#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::host {

// Hands a link to the desktop's handler: `xdg-open <link>`, started with an argument vector
// (never through a shell) and not waited for. Only links starting with "http:", "https:" or
// "mailto:" (in any case), with something after the colon and no control character, are
// accepted; anything else is refused with false. link is UTF-8. True when the handler started.
// Documents and other schemes are refused because xdg-open hands them to whatever the desktop
// links to their type, which for a file can be a program or a script: a link from the game's data
// or a server's answer must never be able to start one.
[[nodiscard]] bool OpenLink(const std::string& link);

// The test double: accepted links are recorded here instead of being opened. Not locked: for
// tests on one thread.
class LinkRecorder {
public:
    std::vector<std::string> links;
};

class LinkRecorderScope;

// Records links in recorder until the returned scope ends.
[[nodiscard]] LinkRecorderScope InstallLinkRecorder(LinkRecorder& recorder);

class LinkRecorderScope {
public:
    ~LinkRecorderScope();
    LinkRecorderScope(const LinkRecorderScope&) = delete;
    LinkRecorderScope& operator=(const LinkRecorderScope&) = delete;

private:
    friend LinkRecorderScope InstallLinkRecorder(LinkRecorder& recorder);
    explicit LinkRecorderScope(LinkRecorder& recorder);

    LinkRecorder* previous = nullptr;
};

// What the open-file dialog shows: its title, the folder it starts in (ending in "/"), the name
// it proposes, and the patterns it offers ("*.dmo"), each with a description. UTF-8 throughout.
struct OpenFileRequest {
    std::string title;
    std::string startFolder;
    std::string startName;
    std::vector<std::pair<std::string, std::string>> filters;
};

enum class FileDialogOutcome { Chosen, Cancelled, Unavailable };

// Shows the desktop's open-file dialog and waits for it: `zenity --file-selection`, found in
// $PATH like the link handler and started with an argument vector. Chosen, with the file's path in
// chosen; Cancelled when the player cancels; Unavailable when no dialog could be shown (zenity
// missing, not startable, or ending with neither OK nor Cancel), with a sentence saying why in
// problem (empty otherwise). chosen is left alone unless a file was chosen.
[[nodiscard]] FileDialogOutcome ShowOpenFileDialog(const OpenFileRequest& request, std::string& chosen,
                                                   std::string& problem);

// The test double of the dialog: answers in order, an empty answer being a cancel, and a cancel
// once the answers are used up; records every request. While unavailable is set, every dialog is
// Unavailable with that as its problem. Not locked: for tests on one thread.
class FileDialogAnswerer {
public:
    std::deque<std::string> answers;
    std::string unavailable;
    std::vector<OpenFileRequest> requests;
};

class FileDialogAnswererScope;

// Lets answerer answer every open-file dialog until the returned scope ends.
[[nodiscard]] FileDialogAnswererScope InstallFileDialogAnswerer(FileDialogAnswerer& answerer);

class FileDialogAnswererScope {
public:
    ~FileDialogAnswererScope();
    FileDialogAnswererScope(const FileDialogAnswererScope&) = delete;
    FileDialogAnswererScope& operator=(const FileDialogAnswererScope&) = delete;

private:
    friend FileDialogAnswererScope InstallFileDialogAnswerer(FileDialogAnswerer& answerer);
    explicit FileDialogAnswererScope(FileDialogAnswerer& answerer);

    FileDialogAnswerer* previous = nullptr;
};

} // namespace Vorn::host
