#pragma once

#include <map>
#include <string>

namespace Vorn {

// The crash report windows. The game's window is hidden by then and its drawing may be broken,
// so they are the system's message boxes: the report with "Send Report" (Yes) and "Close Now"
// (No), or only "Close Now" (OK) when no upload is offered; the details box with "Continue" (OK)
// and "Abort" (Cancel); while the upload runs the boxes wait for its result, and a failure asks
// Retry or Cancel. Without a display every box takes its safe default, which never sends.

// Stores CrashTitle and CrashReportText, then runs the windows until the player is done.
void ShowCrashWindow(const std::string& title, const std::string& report);
void ShowCrashDetailsWindow();
// Starts the upload and waits for its end, offering a retry after each failure.
void ShowCrashProgressWindow();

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
