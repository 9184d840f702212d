#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Vorn {

namespace host {
class Window;
}

// The crash report windows. Where the game's window still draws they are the framework's own
// widgets in it (CrashWindowWidgets.h); otherwise the system's message boxes: the report with
// "Send Report" (Yes) and "Close Now" (No), or only "Close Now" (OK) when no upload is offered;
// the details box with "Continue" (OK) and "Abort" (Cancel); while the upload runs the boxes wait
// for its result, and a failure asks Retry or Cancel. Without a display every box takes its safe
// default, which never sends. A message box can neither take typed text nor show a disabled
// button, so the details box sends the report without a description, and without an application
// object the report box offers no "Send Report" at all (CrashWindowScreen shows it disabled).

// The game's window while it can still show the crash windows, at the game's logical size;
// no window: the message boxes.
struct CrashWindowTarget {
    host::Window* window = nullptr;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
};

// Stores CrashTitle and CrashReportText, then runs the windows until the player is done.
void ShowCrashWindow(const std::string& title, const std::string& report);
void ShowCrashWindow(const std::string& title, const std::string& report, const CrashWindowTarget& target);
void ShowCrashDetailsWindow();
// Starts the upload and waits for its end, offering a retry after each failure.
void ShowCrashProgressWindow();

// The upload as the progress window sees it: running, ended (sent, or aborted by the player), or
// failed (the transfer has been reset, and a retry may start it again).
enum class CrashUploadPoll { Running, Ended, Failed };
// Starts CrashUploadThread on a thread of its own.
void StartCrashUpload();
// Stops the upload; a poll ends it once the thread that starts it has let go.
void AbortCrashUpload();
CrashUploadPoll PollCrashUpload();

// True when the report may be sent: uploads enabled, an application object, and a report server
// that is a host name or IPv4 address with an optional ":port" (no blanks, slashes, control
// characters or other text that could reach the request's head).
bool CrashUploadOffered();

// The text of the progress box after the given number of whole seconds.
std::string CrashProgressText(int seconds);

// The parts of the upload, in the order they are sent.
struct CrashUploadContent {
    std::map<std::string, std::string> extraFields;
    std::string product;
    std::string version;
    std::string userText;
    std::string errorTitle;
    std::string errorText;
    bool hasDemo = false;
    std::string demoBytes;
};
// The whole HTTP request: a multipart form POST to "/tamblix_error.php" on server.
std::string BuildCrashUploadRequest(const CrashUploadContent& content, const std::string& server);
// Builds the upload from the program-wide crash texts and the application, and starts it on
// CrashUploadTransfer. Runs on its own thread.
void CrashUploadThread();

} // namespace Vorn
