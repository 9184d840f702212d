/*
 * Tests the crash report's upload and the message box version of the crash windows. The upload
 * tests compare the request, the progress text and the check of the server name with fixed
 * results. The window tests call ShowCrashWindow with an answerer that records each message box
 * and supplies the replies, and with a loopback server where an upload may take place. The report
 * server, the crash texts and the transfer are globals, so ServerSetting puts the server and the
 * transfer back after each use.
 */
#include "VornAppFramework/crash/CrashWindows.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/crash/HTTPTransfer.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "host/msgbox/MsgBox.h"
#include "tests/VornAppFramework/crash/CrashTestApp.h"
#include "tests/VornAppFramework/crash/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

TEST(CrashUpload, TheMultipartRequestIsByteExact)
{
    CrashUploadContent content;
    // Given in the wrong order on purpose: the request below must list "level" before "zone".
    content.extraFields = { { "zone", "z1" }, { "level", "3" } };
    content.product = "Quorvane 2";
    content.version = "2.0.1";
    content.userText = "it broke";
    content.errorTitle = "Exception at 0002:00001234";
    content.errorText = "Exception: Access Violation\r\n";
    content.hasDemo = true;
    // The NUL in the middle checks that the demo is handled by length and not as a C string.
    content.demoBytes = std::string("x\0y", 3);

    // Written out by hand: the boundary is 27 dashes and "7d3e1f30eec"; each part starts with two
    // more dashes; extra fields come first, in the order of their names.
    const std::string body =
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"level\"\r\n"
        "\r\n"
        "3\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"zone\"\r\n"
        "\r\n"
        "z1\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"prod\"\r\n"
        "\r\n"
        "Quorvane 2\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"version\"\r\n"
        "\r\n"
        "2.0.1\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"usertext\"\r\n"
        "\r\n"
        "it broke\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"errortitle\"\r\n"
        "\r\n"
        "Exception at 0002:00001234\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"errortext\"\r\n"
        "\r\n"
        "Exception: Access Violation\r\n\r\n"
        "-----------------------------7d3e1f30eec\r\n"
        "Content-Disposition: form-data; name=\"demofile\"; filename=\"lumwix.dmo\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n"
        + std::string("x\0y", 3) + "\r\n"
        "-----------------------------7d3e1f30eec--\r\n";
    // The body above is 942 bytes; the length counts the body only.
    ASSERT_EQ(body.size(), 942u);
    // The server goes into the Host line as configured, port included.
    const std::string expected =
        "POST /tamblix_error.php HTTP/1.1\r\n"
        "Content-Type: multipart/form-data; boundary=---------------------------7d3e1f30eec\r\n"
        "User-Agent: Mozilla/4.0 (compatible; lumwix)\r\n"
        "Host: reports.example:8080\r\n"
        "Content-Length: 942\r\n"
        "Connection: close\r\n"
        "\r\n" + body;

    EXPECT_EQ(BuildCrashUploadRequest(content, "reports.example:8080"), expected);

    content.hasDemo = false;
    const std::string withoutDemo = BuildCrashUploadRequest(content, "r");
    EXPECT_EQ(withoutDemo.find("demofile"), std::string::npos);
    // The demo part takes up 161 bytes with its boundary line, headers, three data bytes and line
    // end, and 942 - 161 = 781.
    EXPECT_NE(withoutDemo.find("Content-Length: 781\r\n"), std::string::npos);
}

// The number of dots is the seconds' remainder by ten, so the text grows up to nine dots and
// starts afresh: 10 seconds show none and 11 show one.
TEST(CrashUpload, ProgressTextCountsSecondsModuloTen)
{
    struct Row {
        int seconds;
        const char* text;
    };
    const Row rows[] = {
        { 0, "Please Wait" }, { 1, "Please Wait ." }, { 5, "Please Wait . . . . ." },
        { 9, "Please Wait . . . . . . . . ." }, { 10, "Please Wait" }, { 11, "Please Wait ." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(CrashProgressText(row.seconds), row.text);
    }
}

using HeadlessApp = test::CrashTestApp;

// Sets the report server for one test and empties it again.
struct ServerSetting {
    explicit ServerSetting(const std::string& server) { CrashReportServer = server; }
    // Without the reset a finished upload would carry over into the next test, and
    // TheDefaultAnswersSendNothing expects the transfer to be idle.
    ~ServerSetting()
    {
        CrashReportServer.clear();
        CrashUploadTransfer.Reset();
    }
};

// Accepted is a name that isn't empty, alone or with one colon and a port from 1 to 65535.
// Slashes, blanks and line breaks are refused; the name is copied into the request's Host line,
// where a line break would begin another header.
TEST(CrashUpload, OnlyAPlainServerNameOrAddressIsOffered)
{
    HeadlessApp app;
    struct Row {
        const char* server;
        bool offered;
    };
    const Row rows[] = {
        { "", false },
        { "reports.example.org", true },
        { "127.0.0.1:8080", true },
        { "host:65535", true },
        { "host:65536", false },
        { "host:0", false },
        { "host:", false },
        { ":80", false },
        { "host:80:81", false },
        { "host/path", false },
        { "host name", false },
        { "host\r\nX-Injected: 1", false },
        { "http://host", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.server);
        // Lives for one row only, so every row starts from an empty server name.
        ServerSetting setting(row.server);
        EXPECT_EQ(CrashUploadOffered(), row.offered);
    }
    ServerSetting setting("host");
    // Even a valid server isn't offered while this is off. ServerSetting doesn't cover the switch,
    // so it has to be turned on again by hand; the check in between is an EXPECT, which lets the
    // test reach that line when it fails.
    CrashUploadEnabled = false;
    EXPECT_FALSE(CrashUploadOffered());
    CrashUploadEnabled = true;
}

TEST(CrashWindows, WithoutAServerTheReportIsOnlyShown)
{
    HeadlessApp app;
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    ShowCrashWindow("Exception at 0002:00000010", "Exception: Access Violation\r\nModule: game\r\n");

    // The count must hold before calls[0] is read, or the index could lie outside the list.
    ASSERT_EQ(answerer.calls.size(), 1u);
    EXPECT_EQ(answerer.calls[0].caption, "Fatal Error!");
    EXPECT_EQ(answerer.calls[0].flags, host::MB_OK | host::MB_ICONERROR);
    // The box gets plain line feeds, while the stored report checked below keeps its carriage
    // returns.
    EXPECT_EQ(answerer.calls[0].text,
              "An unexpected error has occured!\n\nException: Access Violation\nModule: game\n");
    EXPECT_EQ(CrashTitle, "Exception at 0002:00000010");
    EXPECT_EQ(CrashReportText, "Exception: Access Violation\r\nModule: game\r\n");
}

// A server is set, yet the box has only an OK button: the upload takes its product and version
// from the application object, and here there is none.
TEST(CrashWindows, WithoutAnApplicationNothingCanBeSent)
{
    ServerSetting setting("127.0.0.1:9");
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    ShowCrashWindow("t", "r");
    ASSERT_EQ(answerer.calls.size(), 1u);
    EXPECT_EQ(answerer.calls[0].flags, host::MB_OK | host::MB_ICONERROR);
}

TEST(CrashWindows, TheDefaultAnswersSendNothing)
{
    HeadlessApp app;
    // This server never takes a connection, so an upload started by mistake couldn't finish.
    test::LoopbackServer server("", false, false);
    ServerSetting setting(server.Address());
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    ShowCrashWindow("t", "r");

    ASSERT_EQ(answerer.calls.size(), 1u);
    // Yes and No show that sending was offered; the idle transfer below shows that the answerer's
    // default reply didn't accept it.
    EXPECT_EQ(answerer.calls[0].flags, host::MB_YESNO | host::MB_ICONERROR);
    EXPECT_EQ(CrashUploadTransfer.GetResult(), HTTPTransfer::Idle);
}

TEST(CrashWindows, SendReportAndContinueUploadTheReport)
{
    HeadlessApp app;
    test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false);
    ServerSetting setting(server.Address());
    // A global that another test may have left set; cleared so that the request doesn't depend on
    // a demo.
    CrashDemoAvailable = false;
    host::MessageBoxAnswerer answerer;
    // The replies are used up in the order of the boxes: Yes sends the report from the first, OK
    // continues from the details.
    answerer.answers = { host::IDYES, host::IDOK };
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    ShowCrashWindow("Exception at 0002:00000010", "the report");

    ASSERT_EQ(answerer.calls.size(), 2u);
    EXPECT_EQ(answerer.calls[1].caption, "Error Details");
    EXPECT_EQ(answerer.calls[1].flags, host::MB_OKCANCEL | host::MB_ICONERROR);
    EXPECT_EQ(CrashUploadTransfer.GetResult(), HTTPTransfer::Finished);
    // Read from the server's side, so these checks cover what really went over the connection and
    // not just what was built.
    const std::string request = server.Request();
    EXPECT_EQ(request.rfind("POST /tamblix_error.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Host: " + server.Address() + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("name=\"prod\"\r\n\r\nQuorvane 2\r\n"), std::string::npos);
    EXPECT_NE(request.find("name=\"errortext\"\r\n\r\nthe report\r\n"), std::string::npos);
}

TEST(CrashWindows, AFailedUploadOffersRetryThenCancel)
{
    HeadlessApp app;
    // The server is set up for two connections, one for the first attempt and one for the retry.
    // Its 500 reply counts as a failure although the connection itself worked.
    test::LoopbackServer server("HTTP/1.1 500 Busy\r\n\r\n", false, true, 2);
    ServerSetting setting(server.Address());
    host::MessageBoxAnswerer answerer;
    // Send, continue, then Retry once: the server is still busy, so the retry fails too; Cancel.
    answerer.answers = { host::IDYES, host::IDOK, host::IDRETRY, host::IDCANCEL };
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    ShowCrashWindow("t", "r");

    // Report, details and two failure boxes make four: Retry repeats only the upload and doesn't
    // ask the first two questions again.
    ASSERT_EQ(answerer.calls.size(), 4u);
    for (size_t i : { 2u, 3u }) {
        EXPECT_EQ(answerer.calls[i].caption, "Connection Failed");
        EXPECT_EQ(answerer.calls[i].text, "Failed to connect to server.");
        EXPECT_EQ(answerer.calls[i].flags, host::MB_RETRYCANCEL | host::MB_ICONERROR);
    }
}

} // namespace
} // namespace Vorn
