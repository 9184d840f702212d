/*
 * Decides how a crash is shown and sends the report to the server. ShowCrashWindow stores the
 * title and report, tries the drawn windows and falls back to a chain of message boxes. Both ways
 * share the upload: StartCrashUpload lets a short-lived thread build an HTTP form request and
 * start the transfer, and PollCrashUpload turns the transfer's state and two atomic flags into
 * running, ended or failed. The caller must keep polling, since an abort or a failure is settled
 * only there.
 */
#include "VornAppFramework/crash/CrashWindows.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/CrashWindowWidgets.h"
#include "VornAppFramework/crash/HTTPTransfer.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/msgbox/MsgBox.h"
#include "host/text/Text.h"
#include "host/thread/Thread.h"
#include "host/time/Time.h"

#include <atomic>

namespace Vorn {

namespace {

const std::string Boundary = "---------------------------7d3e1f30eec";
constexpr uint32_t PollMs = 20;
// The report shown in a box is cut here; the whole text is in "crash.txt".
constexpr size_t ShownReportLines = 40;

// Ends the loop of the message box way; the drawn windows keep their own stage instead.
bool WindowsDone = false;
// Set while an upload thread builds its request; a transfer still idle after it has ended was
// never started.
std::atomic<bool> UploadThreadBusy { false };
// Remembers an abort that comes before the thread has started the transfer, when there is nothing
// to stop yet.
std::atomic<bool> UploadAbortRequested { false };

std::string BoxText(const DualString& text)
{
    std::u16string units;
    for (int i = 0; i < text.Length(); ++i)
        units += static_cast<char16_t>(text.CharAt(i));
    return host::Utf16ToUtf8(units);
}

std::string ShownReport(const std::string& report)
{
    std::string shown;
    size_t lines = 0;
    for (char ch : report) {
        // Carriage returns are left out, so only "\n" counts as a line end.
        if (ch == '\r')
            continue;
        // The count rises only at a line end. The 40th one stops the copy, so 40 lines are shown
        // with the dots on a line below.
        if (ch == '\n' && ++lines >= ShownReportLines) {
            shown += "\n...";
            break;
        }
        shown += ch;
    }
    // The report is narrow text; the box wants UTF-8.
    return host::Latin1ToUtf8(shown);
}

std::string Part(const std::string& header, const std::string& value)
{
    // The header brings its own line breaks at both ends, so the "\r\n" added here makes the blank
    // line that separates it from the value.
    return "--" + Boundary + header + "\r\n" + value + "\r\n";
}

std::string FieldHeader(const std::string& name)
{
    return "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n";
}

uint32_t UploadThreadEntry(void*)
{
    CrashUploadThread();
    // Cleared last: once the flag is false, the transfer has either been started or will not be.
    UploadThreadBusy = false;
    return 0;
}

} // namespace

void StartCrashUpload()
{
    // Both flags are set before the thread exists. Otherwise a poll could find an idle transfer
    // with no busy thread and report a failure.
    UploadAbortRequested = false;
    UploadThreadBusy = true;
    host::ThreadHandle thread = host::CreateThread(&UploadThreadEntry, nullptr);
    if (!thread.IsValid())
        UploadThreadEntry(nullptr);
    // The thread only builds the request and starts the transfer; it ends by itself.
}

void AbortCrashUpload()
{
    UploadAbortRequested = true;
    CrashUploadTransfer.Abort();
}

CrashUploadPoll PollCrashUpload()
{
    // The flag must be read before the result. The other way round, the thread could start the
    // transfer and end between the two reads, and an old Idle with a cleared flag would look like
    // an upload that never started.
    const bool threadBusy = UploadThreadBusy;
    const int32_t result = CrashUploadTransfer.GetResult();
    if (result == HTTPTransfer::Finished || result == HTTPTransfer::Aborted)
        return CrashUploadPoll::Ended;
    if (UploadAbortRequested) {
        // A transfer started after the abort was asked for is stopped as well.
        if (threadBusy)
            return CrashUploadPoll::Running;
        if (result == HTTPTransfer::InProgress) {
            CrashUploadTransfer.Abort();
            return CrashUploadPoll::Running;
        }
        // After an abort, an idle or failed transfer counts as ended, so the player gets no
        // failure box for an upload they stopped.
        CrashUploadTransfer.Reset();
        return CrashUploadPoll::Ended;
    }
    // Idle is normal while the thread still builds the request; idle with no thread left means it
    // gave up.
    const bool neverStarted = result == HTTPTransfer::Idle && !threadBusy;
    if (neverStarted || (result != HTTPTransfer::Idle && result != HTTPTransfer::InProgress)) {
        CrashUploadTransfer.Reset();
        return CrashUploadPoll::Failed;
    }
    return CrashUploadPoll::Running;
}

bool CrashUploadOffered()
{
    if (!CrashUploadEnabled || gVornApp == nullptr || CrashReportServer.empty() || CrashReportServer.size() > 255)
        return false;
    const size_t colon = CrashReportServer.find(':');
    // Without a colon, find gives npos and this takes the whole string.
    const std::string hostPart = CrashReportServer.substr(0, colon);
    if (hostPart.empty())
        return false;
    // The name goes into the request's Host line as it is, so blanks and line breaks must not
    // pass.
    for (char ch : hostPart) {
        const bool allowed = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                             ch == '.' || ch == '-' || ch == '_';
        if (!allowed)
            return false;
    }
    if (colon == std::string::npos)
        return true;
    const std::string portPart = CrashReportServer.substr(colon + 1);
    // At most five digits keep std::stoi from throwing. 99999 still converts and is then refused
    // by the range check.
    if (portPart.empty() || portPart.size() > 5 || portPart.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int port = std::stoi(portPart);
    return port >= 1 && port <= 65535;
}

std::string CrashProgressText(int seconds)
{
    std::string text = "Please Wait";
    // Starts over every ten seconds: 9 gives nine dots, 10 none, 13 three.
    for (int i = 0; i < seconds % 10; ++i)
        text += " .";
    return text;
}

std::string BuildCrashUploadRequest(const CrashUploadContent& content, const std::string& server)
{
    std::string body;
    for (const auto& [name, value] : content.extraFields)
        body += Part(FieldHeader(name), value);
    body += Part(FieldHeader("prod"), content.product);
    body += Part(FieldHeader("version"), content.version);
    body += Part(FieldHeader("usertext"), content.userText);
    body += Part(FieldHeader("errortitle"), content.errorTitle);
    body += Part(FieldHeader("errortext"), content.errorText);
    if (content.hasDemo)
        body += Part("\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"lumwix.dmo\"\r\n"
                     "Content-Type: application/octet-stream\r\n",
                     content.demoBytes);
    body += "--" + Boundary + "--\r\n";
    // The body is complete by now, as Content-Length must give its size in bytes without the
    // headers.
    return "POST /tamblix_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + Boundary +
           "\r\nUser-Agent: Mozilla/4.0 (compatible; lumwix)\r\nHost: " + server + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void CrashUploadThread()
{
    VornAppBase* app = gVornApp;
    // Returning here leaves the transfer idle, which PollCrashUpload reports as a failure once the
    // thread has ended.
    if (app == nullptr || !CrashUploadOffered())
        return;
    CrashUploadContent content;
    app->CrashReportHook(content.extraFields);
    content.product = app->productName;
    content.version = app->versionString;
    content.userText = CrashUserText;
    content.errorTitle = CrashTitle;
    content.errorText = CrashReportText;
    content.hasDemo = CrashDemoAvailable;
    if (content.hasDemo) {
        Buffer demo;
        // A demo that cannot be read is sent as an empty part.
        if (app->ReadBufferFromFile(CrashDemoFile, demo, true))
            content.demoBytes.assign(reinterpret_cast<const char*>(demo.GetDataPtr()),
                                     static_cast<size_t>(demo.GetDataLen()));
    }
    CrashUploadTransfer.SendRequest(CrashReportServer, BuildCrashUploadRequest(content, CrashReportServer));
}

void ShowCrashWindow(const std::string& title, const std::string& report)
{
    ShowCrashWindow(title, report, CrashWindowTarget());
}

void ShowCrashWindow(const std::string& title, const std::string& report, const CrashWindowTarget& target)
{
    // Stored first, because the report window and the upload thread read these globals, not the
    // parameters.
    CrashTitle = title;
    CrashReportText = report;
    WindowsDone = false;
    // A false result means nothing was shown, so the message boxes below take over.
    if (target.window != nullptr &&
        RunCrashWindowsInWindow(*target.window, target.logicalWidth, target.logicalHeight, CrashUploadOffered(),
                                gVornApp != nullptr))
        return;
    const std::string text = BoxText(CrashExplanationText) + "\n\n" + ShownReport(report);
    if (!CrashUploadOffered()) {
        host::ShowMessageBox(text, "Fatal Error!", host::MB_OK | host::MB_ICONERROR);
        return;
    }
    const int32_t answer = host::ShowMessageBox(text + "\n\nSend Report?", "Fatal Error!",
                                                host::MB_YESNO | host::MB_ICONERROR);
    if (answer == host::IDYES)
        ShowCrashDetailsWindow();
}

// Message boxes take no typed text, so CrashUserText is sent as it stands.
void ShowCrashDetailsWindow()
{
    const int32_t answer = host::ShowMessageBox(BoxText(CrashDetailsPromptText) + "\n\nContinue to send the report.",
                                                "Error Details", host::MB_OKCANCEL | host::MB_ICONERROR);
    if (answer != host::IDOK)
        return;
    ShowCrashProgressWindow();
}

void ShowCrashProgressWindow()
{
    StartCrashUpload();
    while (!WindowsDone) {
        switch (PollCrashUpload()) {
        case CrashUploadPoll::Ended:
            WindowsDone = true;
            break;
        case CrashUploadPoll::Failed:
            // The box blocks until it is answered. The failed transfer has been reset by then, so
            // a retry starts afresh.
            if (host::ShowMessageBox(BoxText(CrashConnectFailedText), "Connection Failed",
                                     host::MB_RETRYCANCEL | host::MB_ICONERROR) == host::IDRETRY)
                StartCrashUpload();
            else
                WindowsDone = true;
            break;
        case CrashUploadPoll::Running:
            host::SleepMs(PollMs);
            break;
        }
    }
}

} // namespace Vorn
